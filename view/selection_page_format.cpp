/*
 * Finds the column layout that the sections under a selection share, and lays a change over the
 * part of the story the user picked. GetSelectionPageFormat answers a scope code, which
 * ApplyPageFormatToSelection takes back together with the user's choice. A section runs from a
 * paragraph that opens the story or carries kParaOwnPageFormat up to the next such paragraph, and
 * its format is an index into the document's table. Applying keeps a fixed order: undo record,
 * splits that make section starts, new formats on those starts, then the index carried to the
 * paragraphs between them.
 */
#include "view/selection_page_format.h"

#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/format_state.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "docmodel/undo_kinds.h"
#include "view/view_refresh.h"
#include "services/language_file.h"
#include "docmodel/page_formats.h"
#include "view/view_cursor.h"

namespace {

enum Scope { kWholeStory, kFromCursor, kSelectedText, kCurrentSections };

// An index outside the table gives a default format, so callers pass a paragraph's stored index
// unchecked.
PageFormat FormatOf(Document* doc, int index) {
    if (index >= 0 && index < doc->pageFormats.count) return doc->pageFormats.items[index];
    PageFormat f;
    MakeDefaultPageFormat(doc, &f);
    return f;
}

bool StartsSection(const Story* story, const Paragraph* p) {
    return p == story->first || (p->flags & kParaOwnPageFormat);
}

// Both values stay kNotSet16 when the paragraph's section index is past the table. Otherwise a
// page 12000 wide with side margins of 1000 and 1500 gives a text width of 9500.
void TextSizeOf(Document* doc, const Paragraph* p, int* size) {
    size[0] = size[1] = kNotSet16;
    if (p->section >= doc->sections.count) return;
    const Section& s = doc->sections.items[p->section];
    size[0] = s.pageWidth - s.marginLeft - s.marginRight;
    size[1] = s.pageHeight - s.marginTop - s.marginBottom;
}

// The modulo drops the mark for stories outside the body: code 7 is read as 2, and choice 1 then
// means from the cursor on.
Scope ScopeOf(int code, int choice) {
    switch (code % kScopeNotBody) {
        case 0: return choice == 0 ? kWholeStory : kFromCursor;
        case 1: return choice == 0 ? kSelectedText : kWholeStory;
        case 2: return choice == 0 ? kCurrentSections : choice == 1 ? kFromCursor : kWholeStory;
        case 3: return choice == 0 ? kSelectedText : choice == 1 ? kCurrentSections : kWholeStory;
        default: return choice == 0 ? kCurrentSections : kWholeStory;
    }
}

// Makes the paragraph a section start that keeps the format in effect
// there (the change is then laid over it).
void MakeSectionStart(Paragraph* p, int formatIndex) {
    p->flags |= kParaOwnPageFormat;
    p->pageFormat = uint16_t(formatIndex);
}

}  // namespace

int GetSelectionPageFormat(View* view, PageFormat* common, int* textSize, int stopAtDifference) {
    if (!view || !view->document || !view->story) return -1;
    if (view->cursorKind != kCursorCaret && view->cursorKind != kCursorSelection) return -1;
    Document* doc = view->document;
    Story* story = view->story;
    Paragraph *first = nullptr, *stop = nullptr;
    GetSelectedParagraphRange(view, &first, &stop);
    // The selection can begin in the middle of a section, so the format comes from the section's
    // start and not from the first selected paragraph.
    Paragraph* section = first ? FindSectionStart(story, first) : nullptr;
    if (!section) return -1;
    PageFormat merged = FormatOf(doc, section->pageFormat);
    int size[2];
    TextSizeOf(doc, first, size);
    int sections = 1;
    bool differ = false;
    for (Paragraph* p = first ? first->next : nullptr; p && p != stop; p = p->next) {
        // The size is compared at each paragraph, not just at column section starts, because it
        // comes from the document section the paragraph belongs to. An axis once marked kNotSet16
        // keeps that mark to the end.
        int other[2];
        TextSizeOf(doc, p, other);
        for (int i = 0; i < 2; ++i)
            if (other[i] != size[i]) {
                if (stopAtDifference) return -1;
                size[i] = kNotSet16;
            }
        if (p->flags & kParaOwnPageFormat) {
            ++sections;
            const PageFormat f = FormatOf(doc, p->pageFormat);
            if (MergePageFormatDifferences(&f, &merged)) differ = true;
        }
    }
    if (common) *common = merged;
    if (textSize) {
        textSize[0] = size[0];
        textSize[1] = size[1];
    }
    // A selection over two differing sections gives 4 in the body and 9 in another story.
    const bool oneInStory = CountSectionStarts(story) <= 1;
    int code;
    if (view->cursorKind == kCursorCaret) code = oneInStory ? 0 : 2;
    else if (sections == 1) code = oneInStory ? 1 : 3;
    else code = differ ? 4 : 3;
    return story == &doc->body ? code : code + kScopeNotBody;
}

int ApplyPageFormatToSelection(View* view, const PageFormat* change, int code, int choice) {
    if (!view || !view->document || !view->story || !change) return 0;
    if (view->cursorKind != kCursorCaret && view->cursorKind != kCursorSelection) return 0;
    Document* doc = view->document;
    Story* story = view->story;
    const Scope scope = ScopeOf(code, choice);
    TextPosition start, end;
    GetOrderedSelection(view, &start, &end);
    Paragraph *first = nullptr, *stop = nullptr;
    GetSelectedParagraphRange(view, &first, &stop);
    // The undo step covers every paragraph that can change.
    Paragraph* undoFirst = scope == kWholeStory ? story->first
                           : scope == kCurrentSections ? FindSectionStart(story, first)
                                                       : start.paragraph;
    // To the end: a changed section start changes the paragraphs after it.
    Paragraph* undoLast = GetLastParagraph(story->first);
    // Recorded before the first split or flag change, so a failure here leaves the story
    // untouched.
    if (!RecordParagraphRangeUndo(view, story, undoFirst, undoLast, TEXT_ID(kUndoNamePageFormat))) return 0;

    Paragraph* rangeFirst = nullptr;
    Paragraph* rangeStop = nullptr;  // exclusive; null: to the end of the story
    switch (scope) {
        case kWholeStory: rangeFirst = story->first; break;
        case kFromCursor: {
            TextPosition at = view->cursor.pos;
            const int index = FindSectionStart(story, at.paragraph)->pageFormat;
            // With nothing but format codes before the cursor, or with the cursor at the
            // paragraph's end, no split is made and the whole paragraph starts the new section.
            if (!IsAtParagraphEnd(&at) && at.offset > 0) {
                TextPosition back = at;
                SkipFormatCodesBackward(&back);
                if (back.offset > 0) {
                    if (!SplitParagraph(doc, story, &at, 0)) return 0;
                    SetViewCursorSimple(view, story, &at, nullptr);
                }
            }
            MakeSectionStart(at.paragraph, index);
            rangeFirst = at.paragraph;
            break;
        }
        case kSelectedText: {
            const int startIndex = FindSectionStart(story, start.paragraph)->pageFormat;
            TextPosition e = end;
            Paragraph* after = nullptr;
            // The end is cut before the start. With offsets 5 and 12 in one paragraph, cutting at
            // 5 first would move the text at 12 into another paragraph and leave the end position
            // stale.
            if (!IsAtParagraphEnd(&e) && e.offset > 0) {
                const int endIndex = FindSectionStart(story, e.paragraph)->pageFormat;
                if (!SplitParagraph(doc, story, &e, 0)) return 0;
                after = e.paragraph;
                MakeSectionStart(after, endIndex);
            } else {
                // The selection ends on a paragraph boundary, so the paragraph behind it becomes a
                // section start with the format it already has, which stops the change there. Null
                // means the selection reaches the story's end.
                after = stop;
                if (after && !(after->flags & kParaOwnPageFormat))
                    MakeSectionStart(after, FindSectionStart(story, after)->pageFormat);
            }
            TextPosition s = start;
            TextPosition back = s;
            SkipFormatCodesBackward(&back);
            if (back.offset > 0 && !SplitParagraph(doc, story, &s, 0)) return 0;
            MakeSectionStart(s.paragraph, startIndex);
            rangeFirst = s.paragraph;
            rangeStop = after;
            // The splits moved the text, so the selection is set anew, from the new section's
            // start to the end of the last paragraph before `after`.
            TextPosition selEnd{after ? after->prev : GetLastParagraph(story->first), 0, 0, 0};
            selEnd.offset = selEnd.paragraph->length;
            SetViewCursorSimple(view, story, &selEnd, &s);
            break;
        }
        case kCurrentSections:
            rangeFirst = FindSectionStart(story, first);
            rangeStop = stop;
            break;
    }

    // Set only by sections handled in this loop, so the first start in the range is never joined
    // to the section before the range.
    int previous = -1;
    PageFormat previousFormat{};
    for (Paragraph* p = rangeFirst; p && p != rangeStop; p = p->next) {
        if (!StartsSection(story, p)) continue;
        PageFormat f = FormatOf(doc, p->pageFormat);
        ApplyPageFormatChange(change, &f);
        // If sections of 2 and 3 columns both become 1 column, the second now equals the first,
        // loses its flag and takes the first one's index.
        if (previous >= 0 && PageFormatsEqual(&f, &previousFormat) && p != story->first) {
            // The same columns as the section before: one section.
            PageFormatChangedHook(doc, p->pageFormat);
            p->flags &= uint16_t(~kParaOwnPageFormat);
            p->pageFormat = uint16_t(previous);
            continue;
        }
        const int index = FindOrAddPageFormat(doc, &f, 0);
        if (index < 0) break;
        if (p->pageFormat != index) PageFormatChangedHook(doc, p->pageFormat);
        p->pageFormat = uint16_t(index);
        p->flags |= kParaChanged;
        previous = index;
        previousFormat = f;
    }
    // Paragraphs inside a section carry their section's index too.
    uint16_t current = story->first ? story->first->pageFormat : 0;
    // Walks the whole story, because a new start or a cleared flag changes which section the
    // paragraphs after it belong to, also beyond the range.
    for (Paragraph* p = story->first; p; p = p->next) {
        if (StartsSection(story, p)) current = p->pageFormat;
        else p->pageFormat = current;
    }
    InvalidateParagraphLayout(doc, story, rangeFirst ? rangeFirst : story->first);
    view->updateFlags |= kViewRelayout;
    SetDocumentModified(doc);
    return 1;
}
