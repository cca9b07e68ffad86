/*
 * Carries out the edits made at a view's cursor: typing, deleting, breaking paragraphs and
 * inserting objects. Typing and deleting check protection and record undo before they touch the
 * text, then change the story, mark the affected paragraph and hand it to layout. DeleteSelection
 * is the common first step when something is selected; it leaves a caret, and paragraph pointers
 * fetched before it may be gone afterwards. With change tracking on, inserted text is stamped with
 * a revision, and deleted text stays in the story, marked, unless the current cycle inserted it
 * and a single character is deleted.
 */
#include "docmodel/cursor_editing.h"
#include "docmodel/view_notifications.h"

#include <windows.h>

#include <cstring>
#include <initializer_list>

#include "base/text_helpers.h"
#include "services/language_table.h"
#include "base/base_hooks.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/styles.h"
#include "docmodel/text_position.h"
#include "docmodel/undo_kinds.h"
#include "services/language_file.h"
#include "docstruct/comment_changes.h"
#include "docstruct/comments.h"
#include "docstruct/field_record.h"
#include "docstruct/object_name.h"
#include "docstruct/revision_rewrite.h"
#include "docstruct/revisions.h"
#include "docstruct/tracked_deletion.h"
#include "docmodel/edit_options.h"
#include "docmodel/page_formats.h"
#include "docmodel/editing_view.h"

namespace {

constexpr uint16_t kObjectNamedFlag = 0x4000;
// One row for each quote style 1 to 4, holding the single opening, single closing, double opening
// and double closing mark in that order; ApplyTypographicQuotes adds 0 or 2 for the typed key and
// 1 for closing.
constexpr wchar_t kQuoteStyles[4][4] = {
    {8216, 8217, 8222, 8220}, {8250, 8249, 187, 171}, {8216, 8217, 8220, 8221}, {8249, 8250, 171, 187}};
constexpr int kBreakNames[5] = {TEXT_ID(16651), TEXT_ID(16678), TEXT_ID(16677), TEXT_ID(16657), TEXT_ID(16684)};

bool IsProtected(const CharFormat& f) {
    return (f.attrFlags & kCharProtected) != 0;
}

bool ParaFormatProtected(const View* view) {
    const int index = view->paraFormat.markFormat;
    Document* doc = view->document;
    return index != kNotSet16 && index >= 0 && index < doc->charFormats.count &&
           IsProtected(doc->charFormats.items[index]);
}

bool IsHiddenParagraph(const Paragraph* p) { return p && (p->flags2 & kParaHidden); }

// The start of the paragraph's text, whether layout has made runs or not.
bool AtParagraphStart(const TextPosition& pos) {
    if (pos.paragraph->runCount) return IsAtParagraphStart(&pos);
    // Works on a copy so that the caller's position does not move. Format instructions are no
    // characters, so a caret that has only such instructions in front of it still is at the start.
    TextPosition copy = pos;
    SkipFormatCodesBackward(&copy);
    return copy.offset == 0;
}

// One character back; without runs the stream's own steps serve.
int StepBackOneCharacter(Story* story, TextPosition* pos) {
    if (pos->paragraph->runCount) {
        const int result = RetreatPosition(story, pos);
        if (result != kStepNothing) return result;
    }
    SkipFormatCodesBackward(pos);
    // Going back over a paragraph break lands at the end of the previous paragraph, yet reports
    // kStepNextParagraph, which stands for a crossed break in either direction. The start of the
    // story reports kStepNoMove.
    if (pos->offset == 0) {
        if (!pos->paragraph->prev) return kStepNoMove;
        pos->paragraph = pos->paragraph->prev;
        pos->offset = pos->paragraph->length;
        return kStepNextParagraph;
    }
    // Objects and fields are characters here, however the plain step
    // reports them.
    do StepTextPositionBack(pos);
    // Goes on past format instructions and markers so that the position rests on the unit that
    // begins a character.
    while (pos->offset > 0 && (pos->paragraph->text[pos->offset] == kEscFormat ||
                               pos->paragraph->text[pos->offset] == kEscMarker));
    return kStepPassedChar;
}

// A paragraph with no character left may still hold format instructions. Their final format is
// moved into the paragraph mark and the text is emptied, so the format outlives its instructions.
// It is read before the units that define it go; if reading or storing it fails, the text is left
// as it was.
void FoldInstructionsIntoMark(Document* doc, Paragraph* p) {
    if (p->length == 0 || !IsTextEmpty(p)) return;
    CharFormat f;
    if (GetCharFormatAt(doc, p, p->length, &f) < 0) return;
    if (!SetParagraphCharFormat(doc, p, &f)) return;
    ResizeParagraphText(p, 0);
    p->text[0] = 0;
}

// Size of the item at the offset as Delete removes it.
int DeletionSize(const Paragraph* p, int offset) {
    const uint16_t* t = p->text;
    const uint16_t u = t[offset];
    const int rest = p->length - offset;
    int size;
    if (u == kEscObject) size = kObjectEscUnits;
    else if (u == kEscField) size = rest >= 2 ? t[offset + 1] + kFieldEscOverhead : 1;
    else if (u == kEscMarker) size = (rest > 1 && t[offset + 1] > kEscMarker) ? 2 : 1;
    else size = (rest > 1 && t[offset + 1] == kEscMarker) ? 2 : 1;
    // An item cut off by the end of the text cannot reach past it, which the memmove in
    // DeleteCharacter depends on.
    return size > rest ? rest : size;
}

// Frees what the item owns (object, form-field object, bookmark, revision
// length) through the paragraph's own escape release.
void ReleaseItem(Document* doc, Paragraph* p, int offset, int size) {
    const uint16_t u = p->text[offset];
    if (u != kEscObject && u != kEscField) return;
    // A temporary paragraph laid over just this item's units lets FreeParagraphEscapes release it
    // without touching the rest of the text. It borrows the text pointer and owns no memory.
    Paragraph item{};
    item.text = p->text + offset;
    item.length = uint16_t(size);
    item.flags = kParaOwnsEscapes;
    if (u == kEscField && (p->text[offset + 2] & 0xFF) == kFieldNamedItem && size > 4) {
        p->text[offset + 3 + 2] = 0;  // the revision's length word
        return;
    }
    FreeParagraphEscapes(doc, &item);
}

// Second half of a pair with CommentAnchorsToUnits: DeleteCharacter turns the anchors of this
// paragraph into unit offsets before the text changes, and here they are shifted and turned back
// into character indices.
void ShiftAnchorsAfterDelete(Document* doc, Story* story, Paragraph* p, int offset, int size) {
    if (story != &doc->body || doc->comments.count == 0) return;
    const int index = IndexOfParagraph(story, p);
    for (int i = 0; i < doc->comments.count; ++i) {
        Comment& c = doc->comments.items[i];
        if (c.frame < 0) continue;
        for (TextAnchor* a : {&c.start, &c.end}) {
            if (a->paragraph != index || (a->offset & int32_t(0x80000000u))) continue;
            // An anchor inside the removed units falls back to their start. With 5 units removed
            // at 10, an anchor at 12 goes to 10 and one at 20 to 15; one at 10 stays.
            if (a->offset > offset) a->offset = a->offset - size < offset ? offset : a->offset - size;
            a->offset = CharIndexFromUnits(p, a->offset);
        }
    }
}

// Change tracking records this story's edits: on, and not a comment's text.
bool Tracking(const View* view) {
    return view->document->tracking.trackChanges && !IsInCommentFrame(view->story, nullptr, nullptr);
}

struct InsertionStamp {
    int revision;
    int unitsLeft;  // the calls for the inserted units; the one after them is the paragraph's end
};

bool StampInserted(Document*, CharFormat* f, void* context) {
    auto* stamp = static_cast<InsertionStamp*>(context);
    // With three characters typed, unitsLeft starts at 3: calls one to three stamp the format, and
    // the fourth finds 0 and changes nothing.
    if (stamp->unitsLeft-- <= 0) return true;  // the end keeps its format
    f->insertionRevision = int16_t(stamp->revision);
    f->deletionRevision = 0;
    f->formatRevision = 0;
    return true;
}

// Typed text carries the cycle's insertion revision. The instructions are
// written anew: the end of the text's units moves with them, and is
// returned.
int StampInsertedUnits(Document* doc, Paragraph* p, int from, int to) {
    InsertionStamp stamp{StampRevision(doc, kRevisionInsertedText, nullptr), 0};
    if (stamp.revision <= 0) return to;
    // Counts the items that will get a call. An object or field counts once, because the walk
    // steps over it as a whole; instructions and markers do not count.
    for (int pos = from; pos < to; pos += EscapeUnitsAt(p->text, pos))
        if (p->text[pos] != kEscFormat && p->text[pos] != kEscMarker) ++stamp.unitsLeft;
    RewriteParagraphFormats(doc, p, &from, &to, StampInserted, &stamp);
    return to;
}

// Gives the format at the paragraph's end (its mark) a revision field:
// through the mark format when the paragraph has no character, else by
// instructions appended at its end.
void SetEndRevision(Document* doc, Story* story, Paragraph* p, int16_t CharFormat::*field, int revision) {
    if (IsTextEmpty(p)) {
        CharFormat overlay;
        InitCharFormat(&overlay);
        overlay.*field = int16_t(revision);
        if (field == &CharFormat::insertionRevision) overlay.deletionRevision = overlay.formatRevision = 0;
        SetParagraphCharFormat(doc, p, &overlay);
        return;
    }
    CharFormat end;
    if (GetCharFormatAt(doc, p, p->length, &end) < 0) return;
    CharFormat marked = end;
    marked.*field = int16_t(revision);
    if (field == &CharFormat::insertionRevision) marked.deletionRevision = marked.formatRevision = 0;
    uint16_t units[4 * (kCharAttributeCount + 2)];
    // Only the difference between the two formats is written, behind the last unit, so the
    // characters before it keep their format. No difference gives no units and no insertion.
    const int n = BuildCharFormatInstructions(doc, p->paraFormat, &end, &marked, units);
    if (n > 0) InsertTextUnits(story, p, p->length, units, n);
}

// The normal re-layout of an edited paragraph, and the view repainted.
void RelayoutEditedParagraph(View* view, Story* story, Paragraph* para) {
    // A document that was never laid out waits for its first layout.
    if (view->document->pageCount == 0 && !view->document->mainLayout) return;
    GetViewNotifications().invalidateParagraphLayout(view->document, story, para);
    if (view->window) InvalidateRect(HWND(view->window), nullptr, FALSE);
}

// A removed unit that the fast update may re-break around: a plain
// character, not an object item, field, marker or format instruction.
bool IsPlainUnit(uint16_t u) { return u != kEscFormat && u != kEscObject && u != kEscField && u != kEscMarker; }

// Two object paragraphs join only if TablesMergeable agrees, and an object paragraph joins text
// only if the text paragraph is empty, since a table stands alone in its paragraph. Two text
// paragraphs can join in any case.
bool CanJoin(Document* doc, const Paragraph* p, const Paragraph* next) {
    const bool pObject = (p->flags & kParaObject) != 0, nextObject = (next->flags & kParaObject) != 0;
    if (pObject && nextObject) return TablesMergeable(doc, p, next) != 0;
    if (pObject) return IsTextEmpty(next);
    if (nextObject) return IsTextEmpty(p);
    return true;
}

}  // namespace

int InsertText(View* view, const uint16_t* units, int count, const CharFormat* format, int relayout) {
    if ((format && IsProtected(*format)) || !RequestViewEditing(view)) return 0;
    Document* doc = view->document;
    SetDocumentModified(doc);
    int caretWanted = 0;
    switch (view->cursorKind) {
        case kCursorCaret:
            // Remembered now because the caret is hidden here or by DeleteSelection, and shown
            // again at the end.
            caretWanted = view->caretWanted;
            if (view->caretShown) GetViewNotifications().setCaretVisible(view, 0);
            break;
        case kCursorSelection: {
            caretWanted = view->caretWanted;
            // The flag holds for this one deletion: it is cleared before the result is tested, so
            // a failure cannot leave it set.
            doc->stateFlags |= kDocNoSmartCut;
            const int ok = DeleteSelection(view);
            doc->stateFlags &= ~kDocNoSmartCut;
            if (!ok) return 0;
            break;
        }
        case kCursorCells:
        case kCursorFrame: return 0;
        default: break;
    }
    // Fetched after the selection is gone, since DeleteSelection frees paragraphs.
    Paragraph* start = relayout ? GetSelectionStartParagraph(view) : nullptr;
    TextPosition pos = view->cursor.pos;
    const int result = InsertTextAt(view->story, &pos, units, count, format);
    // A positive result is the number of a message to show.
    if (result > 0) {
        BaseErrorMessage(view->window, uint32_t(result));
        return 0;
    }
    if (result < 0) return 0;  // nothing was inserted (no room or no memory)
    // The position now stands behind the inserted units: with 3 units ending at offset 8, the
    // range from 5 to 8 is stamped. Stamping can add instructions, so the cursor takes the end it
    // returns.
    if (Tracking(view) && pos.offset >= count)
        pos.offset = uint16_t(StampInsertedUnits(doc, pos.paragraph, pos.offset - count, pos.offset));
    view->cursor.pos = pos;
    view->updateFlags |= kViewTextChanged;
    // With relayout the paragraph is marked as changed for a full layout; without it the caller
    // updates the lines itself, and the view flag says so.
    if (start) start->flags |= kParaChanged;
    else view->updateFlags |= kViewFastUpdateDone;
    if (caretWanted) GetViewNotifications().setCaretVisible(view, 1);
    NotifyFormatChanged(view);
    // The caret moved on with the text: the status line's column follows.
    GetViewNotifications().requestViewUpdate(view);
    return 1;
}

int InsertTextAtCursor(Story*, View* view, const uint16_t* units, int count, const CharFormat* format, int relayout) {
    return InsertText(view, units, count, format, relayout ? 1 : 0);
}

// Either replaces the typed quote or corrects the quote before the caret. A result of 0 in *c
// means that the key is used up by such a correction and nothing is to be inserted.
void ApplyTypographicQuotes(View* view, wchar_t* c) {
    const int option = GetTypographicQuoteOption();
    if (option == 0) return;
    TextPosition pos, end;
    GetOrderedSelection(view, &pos, &end);
    int style = option;
    // Option 5 takes the style from the language of the text at the caret, or of the format chosen
    // for the next character; options 1 to 4 name a row directly.
    if (option == 5) {
        CharFormat f = view->charFormat;
        if (!view->pendingFormatChosen) GetCharFormatAt(view->document, pos.paragraph, pos.offset, &f);
        style = GetLanguageMinorValue(GetCharLanguage(&f, L'a'));
    }
    if (style < 1 || style > 4) return;
    const wchar_t* q = kQuoteStyles[style - 1];
    TextPosition back = pos;
    SkipFormatCodesBackward(&back);
    uint16_t* prev = back.offset > 0 ? &back.paragraph->text[back.offset - 1] : nullptr;
    const wchar_t typed = *c;
    if (typed == L'\'' && prev && (*prev == q[0] || *prev == q[1])) {
        *prev = 8217;
        *c = 0;
        return;
    }
    if (typed == L'\'' || typed == L'"') {
        const int open = typed == L'\'' ? 0 : 2;
        // A quote closes after a character other than space, tab, hyphen or opening bracket, and
        // opens at the paragraph's start. In style 3 a double quote gives 8220 at the start and
        // 8221 after a letter.
        const bool closing = prev && *prev != L' ' && *prev != L'\t' && *prev != L'-' && *prev != L'(';
        *c = q[open + (closing ? 1 : 0)];
        return;
    }
    if (!prev) return;
    // The next key shows whether the last single quote was an apostrophe: an opening one before a
    // digit or blank was, as in '90, and a closing one before a letter was, as in it's. In style 4
    // the mark after "it" is 8250 until the s turns it into 8217.
    if (*prev == q[0] && (typed <= 32 || (typed >= L'0' && typed <= L'9'))) *prev = 8217;
    else if (*prev == q[1] && typed > 32 && !wcschr(L".,;:-?!", typed)) *prev = 8217;
}

int TypeTextAtCursor(View* view, wchar_t c) {
    if (IsProtected(view->charFormat) || ParaFormatProtected(view) || !RequestViewEditing(view)) return 0;
    // Recorded before the quote handling, which may already change the unit in front of the caret.
    TextChangeUndo* record = RecordTextChangeUndo(view, TEXT_ID(16651), 0);
    if (!record) return 0;
    ApplyTypographicQuotes(view, &c);
    const bool overtype = IsOvertypeMode(view->document);
    // Overtyping selects the item ahead, so that the insertion replaces it. At the end of a
    // paragraph there is nothing to replace, and the anchor goes back so that the break survives.
    if (overtype && view->cursorKind == kCursorCaret) {
        view->anchor = view->cursor;
        const int step = StepTextPosition(&view->anchor.pos);
        if (!(step & (kStepNextParagraph | kStepNoMove))) view->cursorKind = kCursorSelection;
        else view->anchor = view->cursor;
    }
    view->updateFlags |= kViewTextChanged;
    if (c == 0) {
        GetSelectionStartParagraph(view)->flags |= kParaChanged;
        SetUndoMergePosition(view, &record->header);
        return 1;
    }
    const uint16_t unit = uint16_t(c);
    const CharFormat pending = view->charFormat;
    const CharFormat* format = (view->pendingFormatChosen || view->cursorKind == kCursorSelection) ? &pending : nullptr;
    if (view->immediateUpdate || overtype || view->cursorKind != kCursorCaret || !GetViewNotifications().fastUpdateEnabled()) {
        if (!InsertTextAtCursor(view->story, view, &unit, 1, format, 1)) return 0;
        RelayoutEditedParagraph(view, view->story, GetSelectionStartParagraph(view));
    } else {
        Paragraph* para = view->cursor.pos.paragraph;
        // Compared after the insertion: from offset 5 the caret must be at 6. Format instructions
        // or a revision stamp can add units, and the edit then gets the full layout.
        const int offset = view->cursor.pos.offset;
        if (!InsertTextAtCursor(view->story, view, &unit, 1, format, 0)) return 0;
        // One unit typed where the caret stood: only the lines around it
        // are broken again until typing pauses.
        if (view->cursor.pos.paragraph == para && view->cursor.pos.offset == offset + 1)
            GetViewNotifications().fastInsertUpdate(view, view->story, para, offset);
        else
            RelayoutEditedParagraph(view, view->story, GetSelectionStartParagraph(view));
    }
    SetUndoMergePosition(view, &record->header);
    return 1;
}

int DeleteSelection(View* view) {
    Document* doc = view->document;
    Story* story = view->story;
    // Callers that want the caret back read caretWanted before calling.
    GetViewNotifications().setCaretVisible(view, 0);
    TextPosition start, end;
    GetOrderedSelection(view, &start, &end);
    // Collapsed before any change, so a failure below leaves a caret and no selection over altered
    // text.
    view->cursorKind = kCursorCaret;
    view->cursor.pos = start;
    view->anchor = view->cursor;
    if (Tracking(view)) {
        // The text stays, marked deleted; the cursor goes behind it.
        if (!MarkRangeDeleted(doc, story, &start, &end)) return 0;
        view->cursor.pos = end;
        view->anchor = view->cursor;
        return 1;
    }
    // The end is split first, because splitting at the start would move the end's text into a new
    // paragraph and make its offset wrong. In "abcdef" with units 2 to 4 selected, this gives
    // "abcd" and "ef", then "ab", "cd" and "ef"; "cd" is removed and the join gives "abef" with
    // the caret at 2.
    if (!SplitParagraph(doc, story, &end, 0)) return 0;
    if (!SplitParagraph(doc, story, &start, 0)) return 0;
    Paragraph* first = start.paragraph;
    Paragraph* before = first->prev;
    Paragraph* stop = end.paragraph;
    if (first != stop) {
        if (!UnlinkNodeChain(story, first, stop)) return 0;
        GetViewNotifications().adjustSpacesAtJoin(doc, stop, nullptr);
        FreeParagraphChain(doc, first);
    }
    int offset = 0;
    Paragraph* joined = MergeWithNextParagraph(doc, story, before, kJoinNeighbourObjects, &offset);
    if (!joined) return 0;
    view->cursor.pos = TextPosition{joined, uint16_t(offset), 0, 0};
    view->anchor = view->cursor;
    return 1;
}

int DeleteCharacter(View* view, UndoRecord* record) {
    if (IsProtected(view->charFormat) || !RequestViewEditing(view)) return 0;
    Document* doc = view->document;
    Story* story = view->story;
    const bool selection = view->cursorKind == kCursorSelection;
    // Joining would pull a hidden paragraph into the visible text, so the key is refused.
    if (!selection && IsAtParagraphEnd(&view->cursor.pos) && IsHiddenParagraph(view->cursor.pos.paragraph->next)) {
        MessageBeep(0xFFFFFFFF);
        return 0;
    }
    // DeleteCharacterBefore passes its own record, so that its step back and this deletion share
    // one undo entry.
    if (!record) {
        TextChangeUndo* r = RecordTextChangeUndo(view, selection ? TEXT_ID(16958) : TEXT_ID(16651), 0);
        if (!r) return 0;
        record = &r->header;
    }
    SetDocumentModified(doc);
    NotifyFormatChanged(view);
    Paragraph* start = GetSelectionStartParagraph(view);
    // Kept because a deletion or join may replace the start paragraph. Further down, a changed
    // successor of startPrev tells that this happened, and layout then starts at startPrev.
    Paragraph* startPrev = start->prev;
    Paragraph* relayout = start;
    int caretWanted = view->caretWanted;
    bool fast = false;
    if (selection) {
        if (!DeleteSelection(view)) return 0;
    } else {
        TextPosition& pos = view->cursor.pos;
        SkipFormatCodesForward(&pos);
        Paragraph* p = pos.paragraph;
        p->flags |= kParaChanged;
        const int rest = p->length - pos.offset;
        // An object paragraph's own units are out of bounds for this key; at the paragraph's end
        // the break can still be removed.
        if ((p->flags & kParaObject) && rest > 0) {
            BaseErrorMessage(view->window, kTextEditInsideObject);
            return 0;
        }
        CharFormat at;
        const bool haveFormat = rest > 0 && GetCharFormatAt(doc, p, pos.offset, &at) >= 0;
        // Text this cycle inserted goes at once; other text stays, marked.
        const bool tracked = Tracking(view) && haveFormat && !IsOwnRevision(doc, at.insertionRevision);
        if (rest > 0 && tracked) {
            const int offset = pos.offset;
            const int size = DeletionSize(p, offset);
            // Marking puts format instructions around the item, which moves it. endOut follows its
            // end; stepping back over the closing instructions and then by size finds its new
            // start. An item already marked deleted is just passed.
            if (at.deletionRevision == 0) {
                int endOut = offset + size;
                MarkTextDeleted(doc, p, offset, offset + size, &at, nullptr, &endOut, 0);
                pos.offset = uint16_t(endOut);
                SkipFormatCodesBackward(&pos);
                pos.offset = uint16_t(pos.offset - size);
            }
            // The cursor ends behind the marked character.
            SkipFormatCodesForward(&pos);
            pos.offset = uint16_t(pos.offset + size);
            SkipFormatCodesForward(&pos);
            ResolvePositionRun(&pos);
            view->updateFlags |= kViewTextChanged;
        } else if (rest > 0) {
            const int offset = pos.offset;
            const int size = DeletionSize(p, offset);
            const bool plain = size == 1 && IsPlainUnit(p->text[offset]);
            // Release and anchor conversion both read the old text, so they must come before the
            // memmove.
            ReleaseItem(doc, p, offset, size);
            if (story == &doc->body) CommentAnchorsToUnits(story, p, 0, 0);
            std::memmove(p->text + offset, p->text + offset + size, size_t(p->length - offset - size) * 2);
            ResizeParagraphText(p, p->length - size);
            p->text[p->length] = 0;
            bool folded = false;
            // When only instructions remain they are folded into the mark. That changes more than
            // one unit, so the fast update is ruled out.
            if (p->length > 0 && IsTextEmpty(p)) {
                FoldInstructionsIntoMark(doc, p);
                pos.offset = 0;
                folded = true;
            }
            SkipFormatCodesForward(&pos);
            ResolvePositionRun(&pos);
            ShiftAnchorsAfterDelete(doc, story, p, offset, size);
            view->updateFlags |= kViewTextChanged;
            if (plain && !folded && !view->immediateUpdate && GetViewNotifications().fastUpdateEnabled()) {
                GetViewNotifications().fastDeleteUpdate(view, story, p, offset);
                fast = true;
            }
        } else if (p->next && p->next->next) {
            // At the end of the paragraph the key removes the break, so the undo record must take
            // in the next paragraph before either changes.
            if (!ExtendRangeForward(story, p, record)) return 0;
            FoldInstructionsIntoMark(doc, p);
            Paragraph* next = p->next;
            const ParaFormat* nextFormat = GetParagraphFormat(doc, next);
            CharFormat mark;
            const bool markDeleted = GetCharFormatAt(doc, p, p->length, &mark) >= 0 && mark.deletionRevision != 0;
            // A break's revisions are kept in the format of the paragraph behind it. A break that
            // this cycle inserted is joined at once, unless the mark in front is already marked
            // deleted.
            if (Tracking(view) && (markDeleted || !IsOwnRevision(doc, nextFormat->breakInsertionRevision))) {
                // The break stays, marked deleted in the next paragraph's
                // format and in this paragraph's mark.
                if (!markDeleted && CanJoin(doc, p, next) && nextFormat->breakDeletionRevision == 0) {
                    // Table entries can be shared between paragraphs, so the change is made to a
                    // copy that is then found or added under its own index.
                    ParaFormat f = *nextFormat;
                    f.breakDeletionRevision = int16_t(StampRevision(doc, kRevisionDeletedBreak, nullptr));
                    const int index = FindOrAddParaFormat(doc, &f, next->paraFormat);
                    if (index >= 0) next->paraFormat = uint16_t(index);
                    SetEndRevision(doc, story, p, &CharFormat::deletionRevision,
                                   StampRevision(doc, kRevisionDeletedText, nullptr));
                }
                pos = TextPosition{next, 0, 0, 0};
                SkipFormatCodesForward(&pos);
            } else {
                int offset = 0;
                Paragraph* joined = MergeWithNextParagraph(doc, story, p, kJoinNeighbourObjects, &offset);
                if (!joined) return 0;
                pos = TextPosition{joined, uint16_t(offset), 0, 0};
            }
        }
        view->anchor = view->cursor;
    }
    if (startPrev && startPrev->next != start) relayout = startPrev;
    if (relayout) {
        view->updateFlags |= kViewTextChanged;
        relayout->flags |= kParaChanged;
        if (!fast) RelayoutEditedParagraph(view, story, relayout);
    }
    SetUndoMergePosition(view, record);
    NotifyFormatChanged(view);
    GetViewNotifications().requestViewUpdate(view);
    if (caretWanted) GetViewNotifications().setCaretVisible(view, 1);
    return 1;
}

// Moves the caret one character back and lets DeleteCharacter remove what is then ahead. The
// result is 0 whether or not something was deleted.
int DeleteCharacterBefore(View* view) {
    if (IsProtected(view->charFormat) || !RequestViewEditing(view)) return 0;
    switch (view->cursorKind) {
        case kCursorSelection: DeleteCharacter(view, nullptr); return 0;
        case kCursorCells:
        case kCursorFrame:
        case kCursorNone: return 0;
        default: break;
    }
    if (AtParagraphStart(view->cursor.pos) && IsHiddenParagraph(view->cursor.pos.paragraph->prev)) {
        MessageBeep(0xFFFFFFFF);
        return 0;
    }
    TextChangeUndo* record = RecordTextChangeUndo(view, TEXT_ID(16651), 0);
    if (!record) return 0;
    TextPosition& pos = view->cursor.pos;
    const int step = StepBackOneCharacter(view->story, &pos);
    if (step & kStepNoMove) return 0;
    SkipFieldRecord(&pos, 0);
    view->anchor = view->cursor;
    // The format of the character about to go is kept for the next typed text, without its
    // revisions, which belong to the deleted character.
    view->pendingFormatChosen = 1;
    CharFormat f;
    if (GetCharFormatAt(view->document, pos.paragraph, pos.offset, &f) >= 0) {
        f.insertionRevision = f.deletionRevision = f.formatRevision = 0;
        view->charFormat = f;
    }
    if ((step & kStepNextParagraph) && !ExtendRangeBackward(view->story, pos.paragraph, &record->header)) return 0;
    const TextPosition before = pos;
    if (!DeleteCharacter(view, &record->header)) return 0;
    // DeleteCharacter leaves the caret behind a marked character; without this step a repeated key
    // would find the same one again instead of moving on.
    if (Tracking(view)) {
        // The cursor stays before the character it marked.
        view->cursor.pos = before;
        view->anchor = view->cursor;
    }
    view->formatsStale = 0;
    return 0;
}

int InsertParagraphBreak(Story* story, View* view, int kind) {
    Document* doc = view->document;
    SetDocumentModified(doc);
    const int plainKind = kind & ~kBreakNoUndo;
    const int k = plainKind >= 0 && plainKind <= 4 ? plainKind : 0;
    Paragraph* cameFrom = nullptr;
    if (view->cursorKind == kCursorCaret && IsAtParagraphEnd(&view->cursor.pos)) {
        Paragraph* p = view->cursor.pos.paragraph;
        // The break goes behind hidden paragraphs that follow, so that they stay with the
        // paragraph they come after. The search stops before the sentinel.
        Paragraph* last = p;
        while (last->next && last->next->next && IsHiddenParagraph(last->next)) last = last->next;
        if (last != p) {
            cameFrom = p;
            view->cursor.pos = TextPosition{last, last->length, 0, 0};
            view->anchor = view->cursor;
        }
    }
    TextChangeUndo* record = nullptr;
    if (!(kind & kBreakNoUndo)) {
        record = RecordTextChangeUndo(view, kBreakNames[k], 0);
        if (!record) return 0;
    }
    Paragraph* start = GetSelectionStartParagraph(view);
    int caretWanted = view->caretWanted;
    if (view->cursorKind == kCursorSelection && !DeleteSelection(view)) return 0;
    if (!SplitParagraph(doc, story, &view->cursor.pos, kSplitEmptyBetweenTables)) return 0;
    view->cursorKind = kCursorCaret;
    view->anchor = view->cursor;
    Paragraph* np = view->cursor.pos.paragraph;
    int breakRevision = 0;
    if (Tracking(view) && np->prev) {
        // The mark of the front half and the break itself get two separate revisions: one goes
        // into that half's end format, the other into the new paragraph's format below.
        SetEndRevision(doc, story, np->prev, &CharFormat::insertionRevision,
                       StampRevision(doc, kRevisionInsertedText, nullptr));
        breakRevision = StampRevision(doc, kRevisionInsertedBreak, nullptr);
    }

    int formatIndex = np->paraFormat;
    if (IsTextEmpty(np) && !cameFrom) {
        const ParaFormat* pf = GetParagraphFormat(doc, np);
        const int style = pf->paraStyle;
        if (style >= 0 && style < doc->paraStyles.count) {
            const ParagraphStyle& s = doc->paraStyles.items[style];
            // A break at the end of a paragraph leaves an empty one, which takes the next style's
            // format if the style names a different one. Otherwise the old format stays, with a
            // character format chosen beforehand applied to the mark.
            if (s.nextStyle == style || s.nextStyle < 0 || s.nextStyle >= doc->paraStyles.count) {
                if (view->pendingFormatChosen) SetParagraphCharFormat(doc, np, &view->charFormat);
                formatIndex = np->paraFormat;
            } else {
                view->pendingFormatChosen = 0;
                formatIndex = doc->paraStyles.items[s.nextStyle].paraFormat;
            }
        }
    } else if (cameFrom) {
        formatIndex = cameFrom->paraFormat;
    }
    if (formatIndex >= 0 && formatIndex < doc->paraFormats.count) {
        // The revisions are set even when breakRevision is 0, which removes any taken over with
        // the old format.
        ParaFormat f = doc->paraFormats.items[formatIndex];
        f.breakInsertionRevision = int16_t(breakRevision);
        f.breakDeletionRevision = 0;
        f.formatRevision = 0;
        const int index = FindOrAddParaFormat(doc, &f, formatIndex);
        if (index >= 0 && index != np->paraFormat) {
            np->paraFormat = uint16_t(index);
            GetViewNotifications().requestViewUpdate(view);
        }
    }
    if (k == 1) np->flags |= kParaBreakKind1;
    if (k == 3) np->flags |= kParaBreakPage;
    // Kinds 2 and 4 give the paragraph a page format entry of its own, starting from the one in
    // force; kind 4 also copies the section. If an entry cannot be added, the break stays in place
    // without it.
    if (k == 2 || k == 4) {
        PageFormat page{};
        if (np->pageFormat < doc->pageFormats.count) page = doc->pageFormats.items[np->pageFormat];
        else MakeDefaultPageFormat(doc, &page);
        const int index = AddPageFormat(doc, &page);
        if (index >= 0) {
            np->pageFormat = uint16_t(index);
            np->flags |= kParaOwnPageFormat;
        }
        if (k == 4) {
            const int section = CopySectionToDocument(doc, doc, np->section < doc->sections.count ? np->section : 0);
            if (section >= 0) {
                np->section = uint16_t(section);
                np->flags |= kParaSectionStart;
            }
        }
    }
    if (start) {
        view->updateFlags |= kViewTextChanged;
        start->flags |= kParaChanged;
    }
    if (record) SetUndoMergePosition(view, &record->header);
    if (caretWanted) GetViewNotifications().setCaretVisible(view, 1);
    NotifyFormatChanged(view);
    return 1;
}

Paragraph* InsertObjectAtCursor(View* view, InlineObject* object, int asParagraph) {
    Document* doc = view->document;
    Story* story = view->story;
    object->flags |= kObjectNamedFlag;
    if (view->cursorKind == kCursorSelection) {
        doc->stateFlags |= kDocInsertingObject | kDocNoSmartCut;
        const int ok = DeleteSelection(view);
        doc->stateFlags &= ~(kDocInsertingObject | kDocNoSmartCut);
        if (!ok) return nullptr;
    }
    if (!view->cursor.pos.paragraph->next) StepBackOneCharacter(story, &view->cursor.pos);
    EnsureObjectName(doc, object, 0);
    const uint32_t handle = RegisterObjectHandle(doc, object);
    if (!handle) return nullptr;
    // The handle is split into a low and a high unit: 0x00012345 is stored as 0x2345, 0x0001.
    // Walks over the text, such as CopyParagraphEscapes, read it from the third unit on.
    const uint16_t item[kObjectEscUnits] = {kEscObject, 0, uint16_t(handle), uint16_t(handle >> 16), kEscObject};
    if (!asParagraph) {
        SetAnchor(object, ObjectItemAnchor{story, view->cursor.pos.paragraph, 0, view->cursor.pos.offset});
        const CharFormat pending = view->charFormat;
        if (!InsertTextAtCursor(story, view, item, kObjectEscUnits,
                                view->pendingFormatChosen ? &pending : nullptr, 1)) {
            ReleaseObjectHandle(doc, handle);
            return nullptr;
        }
        return view->cursor.pos.paragraph;
    }
    // Allocated before the split, so running out of memory leaves the story uncut.
    Paragraph* objectPara = NewParagraph(doc, kObjectEscUnits, 1);
    if (!objectPara) {
        ReleaseObjectHandle(doc, handle);
        return nullptr;
    }
    Paragraph* first = view->cursor.pos.paragraph;
    if (!SplitParagraph(doc, story, &view->cursor.pos, 0)) {
        FreeParagraph(doc, objectPara);
        ReleaseObjectHandle(doc, handle);
        return nullptr;
    }
    objectPara->paraFormat = first->paraFormat;
    objectPara->pageFormat = first->pageFormat;
    objectPara->section = first->section;
    if (Tracking(view)) {
        // Both breaks around the object paragraph are new, and so is its
        // paragraph mark.
        const int breakRevision = StampRevision(doc, kRevisionInsertedBreak, nullptr);
        if (Paragraph* second = first->next; second && breakRevision > 0) {
            ParaFormat f = *GetParagraphFormat(doc, second);
            f.breakInsertionRevision = int16_t(breakRevision);
            const int index = FindOrAddParaFormat(doc, &f, second->paraFormat);
            if (index >= 0) second->paraFormat = uint16_t(index);
        }
        ParaFormat f = *GetParagraphFormat(doc, first);
        f.breakInsertionRevision = int16_t(breakRevision > 0 ? breakRevision : 0);
        CharFormat overlay;
        InitCharFormat(&overlay);
        overlay.insertionRevision = int16_t(StampRevision(doc, kRevisionInsertedText, nullptr));
        overlay.deletionRevision = overlay.formatRevision = 0;
        const int mark = ApplyOverlayToCharFormatIndex(doc, &overlay, f.markFormat);
        if (mark >= 0 && mark != 0x8000) f.markFormat = int16_t(mark);
        const int index = FindOrAddParaFormat(doc, &f, -1);
        if (index >= 0) objectPara->paraFormat = uint16_t(index);
    }
    // A table stands alone in an object paragraph; any other object is an
    // item of a text paragraph of its own, which owns (and frees) it.
    objectPara->flags = uint16_t((first->flags & ~(kParaKeepWithFirstHalf | kParaObject)) | kParaChanged);
    objectPara->flags |= object->type == kObjectTable ? kParaObject : kParaOwnsEscapes;
    std::memcpy(objectPara->text, item, sizeof(item));
    objectPara->text[kObjectEscUnits] = 0;
    // Comment anchors name paragraphs by index, so those behind the split must move on when a
    // paragraph is put in.
    ShiftCommentAnchors(story, first, objectPara);
    SpliceNodeChain(story, first, objectPara);
    SetAnchor(object, ObjectItemAnchor{story, objectPara, 0, 0});
    Paragraph* holder = objectPara;
    Paragraph* joined = nullptr;
    if (object->type == kObjectTable) {
        // A table joins the tables next to it; the object that survives a
        // join is the first table's.
        if (objectPara->next && objectPara->next->next && objectPara->next->next->next)
            MergeWithNextParagraph(doc, story, objectPara, kJoinNeighbourObjects, nullptr);
        // If r is still followed by the object paragraph, no join took place and the object stays
        // where it is.
        Paragraph* r = MergeWithNextParagraph(doc, story, first, kJoinNeighbourObjects, nullptr);
        if (r && r->next != objectPara) holder = joined = r;
    } else if (object->type == kObjectHorizontalRule && first->length == 0) {
        // A rule put at an empty paragraph is joined with it, so no blank paragraph is left above
        // the rule.
        Paragraph* r = MergeWithNextParagraph(doc, story, first, 0, nullptr);
        if (r && r->next != objectPara) holder = joined = r;
    }
    // After a join the object sits in another paragraph, so the anchor is set anew from the first
    // object item found there.
    if (holder != objectPara) {
        for (int pos = 0; pos + kObjectEscUnits <= holder->length; pos += EscapeUnitsAt(holder->text, pos)) {
            if (holder->text[pos] != kEscObject) continue;
            if (InlineObject* held = ObjectFromHandle(doc, HandleAt(holder->text + pos + 2)))
                SetAnchor(held, ObjectItemAnchor{story, holder, 0, pos});
            break;
        }
    }
    if (joined) {
        // Carets left in the first half move to the paragraph that holds it now.
        for (View* v = GetViewNotifications().firstView(); v; v = v->nextView) {
            if (v->document != doc || v->story != story) continue;
            if ((v->cursorKind == kCursorCaret || v->cursorKind == kCursorSelection) && v->cursor.pos.paragraph == first)
                v->cursor.pos = TextPosition{joined, 0, 0, 0};
            if (v->cursorKind == kCursorSelection && v->anchor.pos.paragraph == first)
                v->anchor.pos = TextPosition{joined, 0, 0, 0};
        }
    }
    view->cursor.pos = TextPosition{holder, 0, 0, 0};
    view->anchor = view->cursor;
    return holder;
}

int SelectWholeStory(View* view, Story* story) {
    // With runs the selection begins at the first run's offset, which need not be 0; without them
    // it begins at 0.
    TextPosition anchor{story->first, uint16_t(story->first->runCount ? story->first->runs[0].offset : 0), 0, 0};
    TextPosition cursor = anchor;
    MoveToStoryEnd(story, &cursor, 0);
    // Also catches a motion that stopped early: the end is right only if nothing but the sentinel
    // follows the paragraph.
    if (!cursor.paragraph->runCount || (cursor.paragraph->next && cursor.paragraph->next->next)) {
        // The motion walks the runs that layout made; without them the
        // chain gives the last paragraph before the sentinel.
        Paragraph* last = cursor.paragraph;
        while (last->next && last->next->next) last = last->next;
        cursor = TextPosition{last, last->length, 0, 0};
    }
    return GetViewNotifications().setViewCursorSimple(view, story, &cursor, &anchor);
}
