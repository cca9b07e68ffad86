/*
 * Searches a document from the view's cursor and replaces hits with text, formatting or both.
 * Dialog text is first translated into 16-bit code strings, and the search options are packed into
 * a SearchMatchData record that the forward and backward matchers receive. A hit becomes the
 * view's selection, and the replacing functions work on that selection, so a search has to come
 * before a replacement. Single and bulk replacement share ReplaceSelection, which records undo and
 * then picks between inserting text and only applying formats.
 */
#include "tools/find_replace.h"

#include <cstring>

#include "docmodel/char_format.h"
#include "docmodel/cursor_editing.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/apply_format_state.h"
#include "docmodel/format_state.h"
#include "docmodel/story.h"
#include "docmodel/undo_kinds.h"
#include "docmodel/undo_records.h"
#include "layout/background_layout.h"
#include "view/view_refresh.h"
#include "services/busy_state.h"
#include "services/language_file.h"
#include "view/format_cursor.h"
#include "view/format_selection.h"
#include "view/paragraph_settings.h"
#include "view/view_cursor.h"
#include "view/view_scrolling.h"

namespace {

constexpr int kTextSearching = TEXT_ID(16009);
constexpr int kPatternUnits = 260;
constexpr int kReplacementUnits = 262;
constexpr int kMaxReplacements = 1 << 22;  // a guard: every hit is replaced once


// With all stories chosen, the start is in the body whatever story the cursor is in; otherwise the
// current story is kept. A backward search starts from the story's end. Without a story the cursor
// stays where it is.
void MoveToSearchStart(View* view, const SearchParameters* params) {
    Document* doc = view->document;
    Story* story = params->allStories ? &doc->body : view->story;
    if (!story) return;
    const TextPosition at = params->backward ? SearchStoryEnd(story) : SearchStoryStart(story);
    SetViewCursorSimple(view, story, &at, nullptr);
}

int Flags(const SearchParameters* params, int base) { return base | (params->allStories ? kSearchNextStories : 0); }

// Inserts the replacement at the selection, a paragraph split at every
// paragraph mark code; 1 when anything changed.
int InsertReplacementText(View* view, const uint16_t* text, const CharFormat* charFormat, FormatState* paraState) {
    Document* doc = view->document;
    TextPosition start{}, end{};
    GetOrderedSelection(view, &start, &end);
    CharFormat format;
    // The format is read at the start of the selection before anything is deleted, so the new text
    // takes on the look of the first replaced character. Failing here leaves the document
    // untouched.
    if (GetCharFormatAt(doc, start.paragraph, start.offset, &format) < 0) return 0;
    // Every part the replacement format sets, its attributes (bold,
    // italic ...) as well as its fields.
    if (charFormat) ApplyCharFormatOverlay(charFormat, &format);
    // Splitting moves the cursor into later paragraphs, so the first one is kept as the place from
    // which layout is invalidated.
    Paragraph* first = start.paragraph;
    int changed = 0;
    bool firstPiece = true;
    // Each pass handles the text up to the next paragraph mark code. For "ab", mark, "cd" it
    // inserts "ab", splits, then inserts "cd" and ends at the terminator. A failing step breaks
    // out but keeps the earlier pieces, and the result is still 1 if any of them changed
    // something.
    for (const uint16_t* piece = text;;) {
        const uint16_t* stop = piece;
        while (*stop && *stop != kCodeParagraphMark) ++stop;
        const int count = int(stop - piece);
        if (count > 0) {
            if (!InsertTextAtCursor(view->story, view, piece, count, &format, 0)) break;
            changed = 1;
        } else if (firstPiece && view->cursorKind == kCursorSelection) {
            // An empty first piece inserts nothing that could take the selection's place, so the
            // selection is deleted explicitly. Later empty pieces need nothing: two marks in a row
            // simply leave an empty paragraph.
            if (!DeleteSelection(view)) break;
            changed = 1;
        }
        firstPiece = false;
        if (!*stop) {
            if (paraState) ApplyFormatStateToParagraph(doc, view->story, view->cursor.pos.paragraph, paraState);
            break;
        }
        TextPosition at = view->cursor.pos;
        if (!SplitParagraph(doc, view->story, &at, 0)) break;
        changed = 1;
        SetViewCursorSimple(view, view->story, &at, nullptr);
        // After a split the cursor stands in the second half, so the finished paragraph is the
        // previous one. The last piece has no split after it and gets its format at the
        // terminator.
        if (paraState && at.paragraph && at.paragraph->prev)
            ApplyFormatStateToParagraph(doc, view->story, at.paragraph->prev, paraState);
        piece = stop + 1;
    }
    if (changed) {
        SetDocumentModified(doc);
        InvalidateParagraphLayout(doc, view->story, first);
    }
    return changed;
}

int ApplyReplacementFormats(View* view, const CharFormat* charFormat, FormatState* paraState) {
    Document* doc = view->document;
    TextPosition start{}, end{};
    GetOrderedSelection(view, &start, &end);
    int changed = 0;
    if (charFormat) {
        // Works on a copy because the caller's record is const and the call takes a modifiable
        // one.
        CharFormat change = *charFormat;
        if (ApplyCharFormatToRange(doc, view->story, &start, &end, &change, 0)) changed = 1;
        view->flags |= 1;
    }
    if (paraState) {
        for (Paragraph* p = start.paragraph; p; p = p->next) {
            // A selection ending at offset 0 holds nothing of its last paragraph, which is
            // therefore left alone. From paragraph 1, offset 3, to paragraph 3, offset 0, only
            // paragraphs 1 and 2 are formatted.
            if (p == end.paragraph && end.offset == 0 && p != start.paragraph) break;
            if (ApplyFormatStateToParagraph(doc, view->story, p, paraState)) changed = 1;
            if (p == end.paragraph) break;
        }
    }
    if (changed) {
        SetDocumentModified(doc);
        InvalidateParagraphLayout(doc, view->story, start.paragraph);
    }
    return changed;
}

}  // namespace

// The record keeps pointers, so the pattern buffer and the formats must outlive the search. An
// empty pattern becomes null, as does a format whose use flag is off.
void FillSearchMatchData(SearchMatchData* data, const SearchParameters* params, const uint16_t* pattern) {
    data->pattern = pattern && pattern[0] ? pattern : nullptr;
    data->charFormat = params->useSearchCharFormat ? params->searchCharFormat : nullptr;
    data->paraState = params->useSearchParaFormat ? params->searchParaFormat : nullptr;
    data->ignoreCase = params->ignoreCase;
    data->wholeWords = params->wholeWords;
    data->replacing = params->replacing;
    data->hitReplaceable = 1;
}

int FindText(View* view, SearchParameters* params, const wchar_t* findText) {
    if (!view || !params) return 0;
    uint16_t pattern[kPatternUnits];
    TranslateSearchCodes(pattern, kPatternUnits, findText, 1);
    SetCaretVisible(view, 0);
    if (view->cursorKind != kCursorCaret && view->cursorKind != kCursorSelection) {
        SetCaretVisible(view, 1);
        return 0;
    }
    // Story, cursor and anchor are saved before the move to the start, so that a failed search can
    // put the user's caret or selection back, even from another story.
    Story* story = view->story;
    const TextPosition cursor = view->cursor.pos;
    const TextPosition anchor = view->cursorKind == kCursorSelection ? view->anchor.pos : view->cursor.pos;
    if (params->fromStart) MoveToSearchStart(view, params);
    SearchMatchData data;
    FillSearchMatchData(&data, params, pattern);
    const int found =
        SearchWithCallbacks(view, SearchForward, SearchBackward, &data, params->backward, Flags(params, kSearchBusy));
    if (!found) {
        SetViewCursorSimple(view, story, &cursor, &anchor);
    } else {
        params->hitReplaceable = data.hitReplaceable;
        ShowSearchHit(view, !params->backward && pattern[0] != 0);
        UpdateCursorFormat(view);
        RefreshFormatControls(view);
    }
    SetCaretVisible(view, 1);
    return found;
}

int ReplaceSelection(View* view, const uint16_t* replacement, const CharFormat* charFormat, FormatState* paraState,
                     uint32_t undoTextId, int forward) {
    if (!view || IsViewEditingLocked(view)) return 0;
    if (view->cursorKind != kCursorCaret && view->cursorKind != kCursorSelection) return 0;
    RecordReplaceUndo(view, int(undoTextId), forward);
    if (paraState) paraState->validParts = 0xFFF;
    // Empty text with a format given means that the found text stays and is only reformatted.
    // Empty text without any format deletes the selection.
    if ((replacement && replacement[0]) || (!charFormat && !paraState))
        return InsertReplacementText(view, replacement ? replacement : reinterpret_cast<const uint16_t*>(L""),
                                     charFormat, paraState);
    return ApplyReplacementFormats(view, charFormat, paraState);
}

// Needs a non-null params, and acts on whatever is selected without checking that it is a hit.
int ReplaceOnce(View* view, const wchar_t* replacement, SearchParameters* params) {
    uint16_t text[kReplacementUnits];
    TranslateSearchCodes(text, kReplacementUnits, replacement, 0);
    return ReplaceSelection(view, text, params->useReplaceCharFormat ? params->replaceCharFormat : nullptr,
                            params->useReplaceParaFormat ? params->replaceParaFormat : nullptr, kUndoTextReplace,
                            params->backward ? 0 : 1);
}

int ReplaceAll(View* view, const wchar_t* findText, const wchar_t* replacement, SearchParameters* params) {
    if (!view || !params || IsViewEditingLocked(view)) return 0;
    Document* doc = view->document;
    SetBusyCursor(view->window, kTextSearching);
    uint16_t pattern[kSearchTextUnits];
    uint16_t text[kReplacementUnits];
    TranslateSearchCodes(pattern, kSearchTextUnits, findText, 1);
    TranslateSearchCodes(text, kReplacementUnits, replacement, 0);
    params->replacing = 1;
    SearchMatchData data;
    FillSearchMatchData(&data, params, pattern);
    view->flags &= ~1u;
    if (params->fromStart) {
        MoveToSearchStart(view, params);
        // The cursor has just moved away, so an earlier hit no longer counts as selected.
        params->hitSelected = 0;
    }
    const CharFormat* charFormat = params->useReplaceCharFormat ? params->replaceCharFormat : nullptr;
    FormatState* paraState = params->useReplaceParaFormat ? params->replaceParaFormat : nullptr;
    const int flags = Flags(params, 0);
    const bool backward = params->backward != 0;
    int count = 0;
    // A hit already selected by a previous find is replaced first instead of being skipped by a
    // new search.
    bool hit = params->hitSelected && view->cursorKind == kCursorSelection;
    if (!hit) hit = SearchWithCallbacks(view, SearchForward, SearchBackward, &data, params->backward, flags) != 0;
    TextPosition lastStart{}, lastEnd{};
    Story* lastStory = nullptr;
    // Only successful replacements count towards the limit of 4,194,304.
    while (hit && count < kMaxReplacements) {
        TextPosition start{}, end{};
        GetOrderedSelection(view, &start, &end);
        // The same place again (a hit the replacement did not move past) ends the run.
        if (lastStory == view->story && start.paragraph == lastStart.paragraph && start.offset == lastStart.offset &&
            end.paragraph == lastEnd.paragraph && end.offset == lastEnd.offset)
            break;
        lastStory = view->story;
        lastStart = start;
        if (!ReplaceSelection(view, text, charFormat, paraState, kUndoTextReplace, backward ? 0 : 1)) {
            // A failed replacement: search on behind (before) the hit.
            const TextPosition& past = backward ? start : end;
            SetViewCursorSimple(view, view->story, &past, nullptr);
        } else {
            ++count;
            // Going backward, the cursor returns to the start of the hit so that the next search
            // does not run into the text just inserted.
            if (backward) SetViewCursorSimple(view, view->story, &start, nullptr);
        }
        lastEnd = end;
        // Applying replacement formats without text sets this bit, so it is cleared again before
        // every search.
        view->flags &= ~1u;
        hit = SearchWithCallbacks(view, SearchForward, SearchBackward, &data, params->backward, flags) != 0;
    }
    SealLastUndoRecord(doc);
    // A run over all stories can end outside the body, so the view is brought back to it.
    SetViewCursor(view, &doc->body, nullptr, nullptr, 0);
    RepaintDocumentViews(doc, 0x40000000);
    SyncCursorWithLayout(view, 0, 1);
    params->replacing = 0;
    SetBusyCursor(nullptr, 0);
    return count;
}
