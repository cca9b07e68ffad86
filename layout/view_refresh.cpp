/*
 * Ties places in the text to the pages of the main layout and brings that layout forward or back
 * to a page. A place inside a frame or table cell is first traced through its anchors to a body
 * paragraph, whose order is then compared with the last paragraph and run of the stored page
 * areas. Editing restarts layout at the page found, while navigation runs it until the wanted
 * paragraph is stored. Paragraphs without runs can be given plain ones, and a separate pass
 * rebuilds bookmarks, note marks and references. Most layout entries do nothing while the
 * document's layout is locked.
 */
#include "layout/view_refresh.h"

#include <cstring>

#include "base/memory.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "docstruct/bookmark.h"
#include "docstruct/cross_reference.h"
#include "docstruct/field_record.h"
#include "docstruct/field_walk.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "docstruct/table.h"
#include "layout/fast_update.h"
#include "layout/field_text_page_refs.h"
#include "layout/pagination.h"
#include "layout/view_layout.h"
#include "shell/document_heaps.h"
#include "view/view_cursor.h"

namespace {

// Bounds the climbs through owners and anchors, so a chain that loops still ends; a place nested
// deeper counts as having no body paragraph.
constexpr int kAnchorDepth = 32;

// The inline object whose text the story is.
InlineObject* StoryOwnerObject(Story* story) {
    switch (story->kindFlags & kStoryKindMask) {
        case kStoryFrame: return static_cast<InlineObject*>(story->owner);
        case kStoryCell: {
            auto* table = static_cast<Table*>(story->owner);
            // A table of kind 2 is owned by another table record, so the climb goes on until kind
            // 1, whose owner is the inline object. Ending on another kind, or on null, gives no
            // owner.
            for (int depth = 0; table && table->kind == 2 && depth < kAnchorDepth; ++depth)
                table = static_cast<Table*>(table->owner);
            return table && table->kind == 1 ? static_cast<InlineObject*>(table->owner) : nullptr;
        }
        default: return nullptr;
    }
}

int VisitMark(Story* story, Paragraph* para, int, uint16_t* record, void*) {
    switch (FieldType(record)) {
        case kFieldBookmark: GetBookmarkFieldText(story, para, record, true, false); break;
        case kFieldNoteMark: {
            Document* doc = story->doc;
            InlineObject* note = NoteOfMark(doc, record);
            // A mark without its reference byte, or one that leads to no note, gets its text only;
            // the note lists stay as they are.
            if (!FieldByte(record, kNoteReferenceByte) || !note) {
                GetNoteMarkText(story, para, record, true);
                break;
            }
            // Its text is produced (the note takes its anchor), then it is
            // measured (numbered), then placed.
            MarkUnplacedNote(story, para, record);
            NumberNoteMark(doc, record);
            GetNoteMarkText(story, para, record, true);
            // A note already in the placed list is not added again, so a second visit keeps its
            // position.
            if (IndexOfPlacedNote(doc, note) < 0) {
                RemovePendingNote(doc, note);
                AddPlacedNote(doc, note);
            }
            // The note's own text comes next in the walk, once its number
            // is known.
            break;
        }
        default: break;
    }
    return 0;
}

bool AddRun(Document* doc, Paragraph* para, int& capacity, int offset, int length, uint16_t flags) {
    if (para->runCount >= capacity) {
        const int grown = capacity + 8;
        // The paragraph takes the new block only after success; on failure its earlier runs and
        // their count stay valid.
        auto* runs = static_cast<TextRun*>(ReallocDocumentBlock(para->runs, uint32_t(grown) * sizeof(TextRun)));
        if (!runs) return false;
        para->runs = runs;
        capacity = grown;
    }
    TextRun& run = para->runs[para->runCount++];
    std::memset(&run, 0, sizeof run);
    run.offset = uint16_t(offset);
    run.length = uint16_t(length);
    run.flags = flags;
    const int format = GetCharFormatAt(doc, para, offset, nullptr);
    run.charFormat = uint16_t(format < 0 ? 0 : format);
    return true;
}

// The body paragraph that holds the place or anchors its story.
Paragraph* BodyParagraphOf(Document* doc, Story* story, Paragraph* para) {
    // Each step replaces the place by the anchor of the object around it: text in a cell of a
    // table that is anchored in a frame reaches the body after two steps.
    for (int depth = 0; story && depth < kAnchorDepth; ++depth) {
        if (story == &doc->body) return para;
        InlineObject* owner = StoryOwnerObject(story);
        if (!owner) return nullptr;
        story = owner->anchorStory;
        para = owner->anchorParagraph;
    }
    return nullptr;
}

// The page whose stored areas reach the body paragraph's run: areas are
// kept in page order, each from its first paragraph and run to its last.
int PageOfRun(Document* doc, const Paragraph* para, int run) {
    Story* body = &doc->body;
    const int pages = doc->pageCount < body->areaCount ? doc->pageCount : body->areaCount;
    if (pages <= 0 || !para) return 0;
    for (int i = 0; i < pages; ++i) {
        const StoryArea& a = body->areas[i];
        if (!a.lastParagraph) continue;
        const Paragraph* last = a.lastParagraph;
        // The first area that ends at or after the run is its page. If page 0 ends with run 2 of a
        // paragraph, run 2 gives page 0 and run 3 goes on to page 1.
        if (para->order < last->order || (para == last && run <= a.lastRun)) return i;
    }
    return pages - 1;
}

// The paragraph's last run lies on a page that is stored.
bool ParagraphOnStoredPage(Document* doc, const Paragraph* para) {
    Story* body = &doc->body;
    const int pages = doc->pageCount < body->areaCount ? doc->pageCount : body->areaCount;
    if (pages <= 0) return false;
    const StoryArea& a = body->areas[pages - 1];
    if (!a.lastParagraph) return false;
    // lastRun is an index, so a paragraph of 4 runs that ends the last page is complete when
    // lastRun is 3; with 2 its rest still waits for the next page.
    return para->order < a.lastParagraph->order || (para == a.lastParagraph && a.lastRun + 1 >= para->runCount);
}

}  // namespace

int GetAnchorParagraphIndex(Document* doc, Story* story, Paragraph* para, InlineObject* object) {
    if (object) {
        story = object->anchorStory;
        para = object->anchorParagraph;
    }
    for (int depth = 0; story && depth < kAnchorDepth; ++depth) {
        if (story == &doc->body) {
            const int index = IndexOfParagraph(story, para);
            return index < 0 ? kBookmarkNoParagraph : index;
        }
        InlineObject* owner = StoryOwnerObject(story);
        if (!owner) return kBookmarkNoParagraph;
        story = owner->anchorStory;
        para = owner->anchorParagraph;
    }
    return kBookmarkNoParagraph;
}

int LayOutMarks(Document* doc) {
    // Both lists are emptied before the walk fills them again, and references are refreshed last
    // because they may point to marks that stand later in the text.
    DropBookmarksFrom(doc, 0);
    ResetNoteLists(doc);
    ForEachFieldInDocument(doc, VisitMark, nullptr);
    return RefreshAllReferences(doc);
}

int PageIndexOfParagraph(Document* doc, Paragraph* para) { return para ? PageOfRun(doc, para, 0) : 0; }

int GetPositionPage(Document* doc, Story* story, Paragraph* para, int unitOffset) {
    Paragraph* bodyPara = BodyParagraphOf(doc, story, para);
    if (!bodyPara) return 0;
    // The offset counts in the paragraph given, so it selects a run only when that paragraph is
    // the body's own; for text in a frame or cell the anchor paragraph's run 0 stands in.
    const int run = bodyPara == para ? FindRunAtOffset(para, unitOffset) : 0;
    return PageOfRun(doc, bodyPara, run);
}

int GetPageSection(Document* doc, int pageIndex) {
    if (doc->pageCount > 0 && doc->pages) {
        // Indexes outside the pages are clamped: with 3 pages, -1 reads page 0 and 7 reads page 2.
        // Before any page exists the answer is section 0, or -1 without sections.
        const int i = pageIndex < 0 ? 0 : pageIndex >= doc->pageCount ? doc->pageCount - 1 : pageIndex;
        return doc->pages[i].section;
    }
    return doc->sections.count > 0 ? 0 : -1;
}

void InvalidateParagraphLayout(Document* doc, Story* story, Paragraph* para) {
    if (!para || (doc->stateFlags & kDocLayoutLocked)) return;
    FlushFastUpdate(doc);
    para->flags |= kParaChanged;
    // The same ordinal cuts both lists, so a change inside a frame drops entries from the frame's
    // anchor paragraph on.
    const int ordinal = GetAnchorParagraphIndex(doc, story, para);
    DropBookmarksFrom(doc, uint32_t(ordinal));
    DropPageRefFieldsFrom(doc, ordinal);
    Paragraph* bodyPara = BodyParagraphOf(doc, story, para);
    // A place that reaches no body paragraph is still marked changed, but no page restarts for it.
    if (bodyPara && doc->pageCount > 0) RestartLayoutAtPage(doc, PageIndexOfParagraph(doc, bodyPara), 0);
}

int LayoutToParagraph(Document* doc, Story* story, Paragraph* para) {
    if (doc->stateFlags & kDocLayoutLocked) return 0;
    FlushFastUpdate(doc);
    Paragraph* bodyPara = BodyParagraphOf(doc, story, para);
    if (!doc->mainLayout && doc->pageCount == 0) StartViewLayout(doc);
    int result = 0;
    // Page by page until the paragraph has its runs on a stored page.
    while (doc->mainLayout) {
        // The check for runs comes first because ParagraphOnStoredPage compares order and run
        // numbers only, and would accept a paragraph whose runs are not built.
        if (bodyPara && bodyPara->runCount > 0 && ParagraphOnStoredPage(doc, bodyPara)) break;
        const int before = doc->pageCount;
        // Page indexes start at 0, so pageCount names the first page not stored yet: with 3 pages
        // it asks for page 3. Without a body paragraph the whole body is requested.
        result = RelayoutToPage(doc, bodyPara ? doc->pageCount : 0x7FFF, 1);
        // A run that returns 0 and adds no page ends the loop, which would otherwise repeat the
        // same request forever.
        if (!result && doc->pageCount == before) break;
    }
    return result;
}

int RelayoutStoryItems(Story* story, int n) {
    Document* doc = story->doc;
    if (story == &doc->body) {
        if (!doc->mainLayout && doc->pageCount == 0) StartViewLayout(doc);
        if (doc->mainLayout) RelayoutToPage(doc, n, 1);
    }
    // Paragraphs that no page holds yet still get their runs.
    for (Paragraph* p = story->first; p; p = p->next)
        if (p->runCount == 0 && !BuildParagraphRuns(doc, p)) return 0;
    return 1;
}

void UpdateViewsAfterLayoutRun(Document* doc, int complete) {
    if (!complete) return;
    int changed = 0;
    const int page = RefreshPageRefFields(doc, &changed);
    // New page numbers can change the length of the text that shows them, so layout starts again
    // at the page reported; a result outside the stored pages restarts nothing.
    if (page >= 0 && page < doc->pageCount) RestartLayoutAtPage(doc, page, 0);
}

int BuildParagraphRuns(Document* doc, Paragraph* para) {
    para->runCount = 0;
    // The existing block is reused, and its real size tells how many runs fit before AddRun must
    // enlarge it.
    int capacity = int(GetPoolBlockSize(para->runs) / sizeof(TextRun));
    const uint16_t* t = para->text;
    const int length = para->length;
    int pos = 0;
    while (true) {
        while (pos < length && t[pos] == kEscFormat) pos += kFormatEscUnits;
        if (pos >= length) break;
        // Objects and fields take their whole escape as one run. Text "ab", a format escape, "cd"
        // and an object give three runs: "ab", "cd" and the object; the format escape belongs to
        // none.
        const int step = EscapeUnitsAt(t, pos);
        if (t[pos] == kEscObject || t[pos] == kEscField) {
            if (!AddRun(doc, para, capacity, pos, step, t[pos] == kEscObject ? kRunObject : kRunField)) return 0;
            pos += step;
            continue;
        }
        const int start = pos;
        while (pos < length && t[pos] != kEscFormat && t[pos] != kEscObject && t[pos] != kEscField) ++pos;
        if (!AddRun(doc, para, capacity, start, pos - start, 0)) return 0;
    }
    // A successful build leaves at least one run: a paragraph that is empty or holds only format
    // escapes gets one of length 0 at its end.
    if (para->runCount == 0) {
        if (!AddRun(doc, para, capacity, pos > length ? length : pos, 0, 0)) return 0;
        if (length == 0) {
            const ParaFormat* pf = GetParagraphFormat(doc, para);
            // With no text to take a format from, the empty run shows the format of the paragraph
            // mark, or format 0 when that is negative.
            para->runs[0].charFormat = uint16_t(pf->markFormat < 0 ? 0 : pf->markFormat);
        }
    }
    return 1;
}

// An offset on a format escape between two runs gives the run after it, since the earlier run ends
// before that offset. A paragraph without runs gives 0 too, so callers must check runCount before
// using the index.
int FindRunAtOffset(const Paragraph* para, int offset) {
    if (para->runCount == 0) return 0;
    for (int i = 0; i < para->runCount; ++i)
        if (offset < para->runs[i].offset + para->runs[i].length) return i;
    return para->runCount - 1;
}

void RelayoutAtCursor(View* view) {
    if (!view || !view->document) return;
    Document* doc = view->document;
    Story* story = view->story;
    Paragraph* para = nullptr;
    switch (view->cursorKind) {
        case kCursorFrame:
            if (InlineObject* frame = view->selectedFrame) {
                story = frame->anchorStory;
                para = frame->anchorParagraph;
            }
            break;
        case kCursorCaret:
        case kCursorCells: para = view->cursor.pos.paragraph; break;
        case kCursorSelection:
            // The later end is chosen whichever way the selection was made, so layout reaches past
            // all of the selected text.
            para = IsPositionBefore(view->cursor.pos, view->anchor.pos) ? view->anchor.pos.paragraph
                                                                         : view->cursor.pos.paragraph;
            break;
        default: break;
    }
    // A frame cursor without a selected frame, or a cursor kind not handled above, leaves para
    // null and runs no layout.
    if (story && para) LayoutToParagraph(doc, story, para);
}
