#include "layout/relayout.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "base/hook_registry.h"
#include "base/memory.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/editing_view.h"
#include "docmodel/para_format.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "docstruct/bookmark.h"
#include "services/debug_log.h"
#include "docstruct/cross_reference.h"
#include "docstruct/field_record.h"
#include "docstruct/field_walk.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "docstruct/table.h"
#include "docmodel/section.h"
#include "layout/area_finishing.h"
#include "layout/background_layout.h"
#include "layout/fast_update.h"
#include "layout/field_text_header_footer.h"
#include "layout/field_text_page_refs.h"
#include "layout/header_footer_layout.h"
#include "layout/inline_sizing_objects.h"
#include "layout/layout_input.h"
#include "layout/printed_pages.h"
#include "layout/line_records.h"
#include "layout/page_areas.h"
#include "layout/page_refresh.h"
#include "layout/note_parts.h"
#include "layout/pagination.h"
#include "layout/positioned_object_anchors.h"
#include "services/language_file.h"
#include "services/service_hooks.h"
#include "docmodel/document_heaps.h"
#include "docmodel/list_paragraphs.h"

namespace {

constexpr int kAnchorDepth = 32;

// The inline object whose text the story is.
InlineObject* StoryOwnerObject(Story* story) {
    switch (story->kindFlags & kStoryKindMask) {
        case kStoryFrame: return static_cast<InlineObject*>(story->owner);
        case kStoryCell: {
            auto* table = static_cast<Table*>(story->owner);
            for (int depth = 0; table && table->kind == 2 && depth < kAnchorDepth; ++depth)
                table = static_cast<Table*>(table->owner);
            return table && table->kind == 1 ? static_cast<InlineObject*>(table->owner) : nullptr;
        }
        default: return nullptr;
    }
}

bool AddRun(Document* doc, Paragraph* para, int offset, int length, uint16_t flags) {
    if (!ReserveParagraphRuns(para, para->runCount + 1)) return false;
    TextRun& run = para->runs[para->runCount++];
    std::memset(&run, 0, sizeof run);
    run.offset = uint16_t(offset);
    run.length = uint16_t(length);
    run.flags = flags;
    const int format = GetCharFormatAt(doc, para, offset, nullptr);
    run.charFormat = uint16_t(format < 0 ? 0 : format);
    return true;
}

}  // namespace

Paragraph* BodyParagraphOf(Document* doc, Story* story, Paragraph* para) {
    for (int depth = 0; story && depth < kAnchorDepth; ++depth) {
        if (story == &doc->body) return para;
        InlineObject* owner = StoryOwnerObject(story);
        if (!owner) return nullptr;
        story = owner->anchorStory;
        para = owner->anchorParagraph;
    }
    return nullptr;
}

namespace {

// The body paragraph that holds a note's referring mark (a note whose
// anchor layout has not set yet).
Paragraph* NoteMarkParagraph(Document* doc, InlineObject* note) {
    if (!note || !(note->flags & kObjectNote)) return nullptr;
    Story* story = nullptr;
    TextPosition pos{};
    if (!FindNoteMark(doc, note, &story, &pos) || !story) return nullptr;
    return BodyParagraphOf(doc, story, pos.paragraph);
}

// Where a change of a note's text takes effect: notes kept for the end of
// their section stand after the section's last paragraph, those for the
// document's end after the body's last; null for other stories and for
// notes at the foot of their page (their anchor paragraph decides).
Paragraph* FindNoteAnchorParagraph(Document* doc, Story* story) {
    InlineObject* note = story ? StoryOwnerObject(story) : nullptr;
    if (!note || !(note->flags & kObjectNote)) return nullptr;
    const int placement = NoteSettingsOf(doc, note).placement;
    if (placement == kNotesAtPageFoot) return nullptr;
    Paragraph* last = doc->body.first;
    while (last && last->next && last->next->next) last = last->next;
    if (placement != kNotesAtSectionEnd) return last;
    Paragraph* anchor = BodyParagraphOf(doc, note->anchorStory, note->anchorParagraph);
    if (!anchor) anchor = NoteMarkParagraph(doc, note);
    if (!anchor) return last;
    Paragraph* p = anchor;
    while (p->next && p->next->next && !(p->next->flags & kParaSectionStart)) p = p->next;
    return p;
}

// The page whose stored areas reach the body paragraph's run: areas are
// kept in page order, each from its first paragraph and run to its last.
int PageOfRun(Document* doc, const Paragraph* para, int run) {
    Story* body = &doc->body;
    const int pages = doc->pageCount < body->areaCount ? doc->pageCount : body->areaCount;
    if (pages <= 0 || !para) return 0;
    // The body's first paragraph begins the first page; the stored pages
    // are not read for it (after a deletion from the very start they may
    // still name the paragraphs it took).
    if (!para->prev && run == 0) return 0;
    // Reaches: the page's last run is at or past the run. Pages without a
    // paragraph (nothing of the body on them) are passed over; over the
    // others the answer only turns from no to yes, so the first page that
    // reaches is found by halving.
    auto reaches = [&](int i) {
        const StoryArea& a = body->areas[i];
        const Paragraph* last = a.lastParagraph;
        return para->order < last->order || (para == last && run <= a.lastRun);
    };
    int low = 0, high = pages;  // the first reaching page lies in [low, high]; pages: none
    while (low < high) {
        int mid = low + (high - low) / 2;
        int probe = mid;
        while (probe >= low && !body->areas[probe].lastParagraph) --probe;
        if (probe < low) {
            low = mid + 1;
        } else if (reaches(probe)) {
            high = probe;
        } else {
            low = mid + 1;
        }
    }
    return low < pages ? low : pages - 1;
}

// The paragraph's last run lies on a page that is stored.
bool ParagraphOnStoredPage(Document* doc, const Paragraph* para) {
    Story* body = &doc->body;
    const int pages = doc->pageCount < body->areaCount ? doc->pageCount : body->areaCount;
    if (pages <= 0) return false;
    const StoryArea& a = body->areas[pages - 1];
    if (!a.lastParagraph) return false;
    return para->order < a.lastParagraph->order || (para == a.lastParagraph && a.lastRun + 1 >= para->runCount);
}

constexpr uint32_t kStoryPageFlagsFull = 0x2000;
// Paragraph flags that put a break before the paragraph: section, page,
// column.
constexpr uint16_t kParaBreakFlags = 0x0004 | kParaOwnPageFormat | 0x0040;
constexpr uint32_t kCursorPlaceCached = kCursorRunResolved | kCursorLayoutValid;

// What tells whether an in-place layout left the body's pages as they are.
struct InPlaceCheck {
    int32_t width, height;
    uint32_t pageFlags;
    int notesPlaced;
    bool operator==(const InPlaceCheck&) const = default;
};

// Lays the frame's story out again where it stands; true when the body's
// pages stay as they are (the frame kept its size, its page flags and the
// notes placed).
bool RelayoutFrameInPlace(Document* doc, FrameObject* frame) {
    Story* story = frame->story;
    if (!story || !story->first || story->areaCount < 1 || doc->pageCount <= 0) return false;
    const int kind = ClassifyFrameChange(frame);
    if (kind == 2) return false;
    // A header or footer showing page numbers is laid out for each page it
    // serves, which only its section's layout does.
    if ((frame->flags & (kObjectHeaderFrame | kObjectFooterFrame)) && StoryDependsOnPage(doc, story)) return false;
    if (kind == 0) {
        LayoutWholeStory(doc, story, 0, 0);
        return true;
    }
    const InPlaceCheck before{frame->width, frame->height, story->layoutState[0], PlacedNoteCount(doc)};
    story->layoutState[0] = 0;
    doc->stateFlags |= kDocFrameRelayout;
    if (frame->flags & kObjectNote) {
        // A note keeps the text width and open height it was laid out at;
        // it stays in place while it shows all its lines as high as before
        // (a note that goes on to the next page is laid out with its pages).
        LayoutWholeStory(doc, story, 0, 0);
        frame->height = TakeStoryLines(story, 0, 0, INT32_MAX).height;
    } else {
        SizeFrameToContent(doc, frame, nullptr, 0, 0);
    }
    doc->stateFlags &= ~kDocFrameRelayout;
    const InPlaceCheck after{frame->width, frame->height, story->layoutState[0], PlacedNoteCount(doc)};
    return before == after;
}

// Lays a cell's story out again in its one area; true when the cell's
// content still fills the area's height exactly, its page flags and the
// notes placed are unchanged (so the row and the pages keep their shape).
bool RelayoutCellInPlace(Document* doc, Story* story) {
    if ((story->layoutState[0] & kStoryPageFlagsFull) || story->areaCount != 1 || !story->first) return false;
    StoryArea& area = story->areas[0];
    const InPlaceCheck before{area.width, area.height, story->layoutState[0], PlacedNoteCount(doc)};
    if (!FindListParagraphInRange(doc, story, nullptr, nullptr)) {
        const int page = GetLayoutViewHooks().positionPageInfo(story, 0, -1, nullptr);
        if (page < 0 || page >= doc->pageCount) return false;
    }
    story->layoutState[0] = 0;
    doc->stateFlags |= kDocFrameRelayout;
    LayoutWholeStory(doc, story, 0, 0);
    int size[2] = {0, 0};
    if (story->areaCount == 1) MeasureAreaContent(story, 0, 0, size, nullptr);
    doc->stateFlags &= ~kDocFrameRelayout;
    if (story->areaCount != 1) return false;
    const StoryArea& now = story->areas[0];
    const int32_t content = size[1] + now.insets[1] + now.insets[3];
    const InPlaceCheck after{now.width, content == now.height ? now.height : -1, story->layoutState[0],
                             PlacedNoteCount(doc)};
    return before == after;
}

// A frame or cell story laid out again where it stands: the views in it
// find their cursor places anew, the objects of its areas are refreshed
// and the views repaint.
void RepaintStoryInPlace(Document* doc, Story* story) {
    for (View* v = doc->firstView; v; v = v->nextInDocument) {
        if (v->story != story) continue;
        v->cursor.flags &= ~kCursorPlaceCached;
        v->anchor.flags &= ~kCursorPlaceCached;
        v->flags |= kViewCursorInvalid;
    }
    for (int k = 0; k < story->areaCount; ++k) RefreshAreaObjects(doc, story, k);
    InvalidateViewsFromPage(doc, 0);
}

// The body paragraph the layout formats now and its index in the body.
struct BodyParagraphInLayout {
    const Document* doc = nullptr;
    const Paragraph* para = nullptr;
    int index = -1;
};

BodyParagraphInLayout gInLayout;

}  // namespace

BodyParagraphWalk::BodyParagraphWalk(const Document* doc)
    : doc(doc), savedDoc(gInLayout.doc), savedPara(gInLayout.para), savedIndex(gInLayout.index) {}

BodyParagraphWalk::~BodyParagraphWalk() {
    if (doc) gInLayout = {savedDoc, savedPara, savedIndex};
}

void BodyParagraphWalk::Reach(const Paragraph* para) {
    if (!doc) return;
    // Counted on only while the paragraph follows the one reached before;
    // anything else (a paragraph put in between) is counted afresh.
    const bool follows = last ? para && para->prev == last : para == doc->body.first;
    lastIndex = follows ? lastIndex + 1 : IndexOfParagraph(&doc->body, para);
    last = para;
    SetBodyParagraphInLayout(doc, para, lastIndex);
}

void SetBodyParagraphInLayout(const Document* doc, const Paragraph* para, int index) {
    gInLayout = {para ? doc : nullptr, para, index};
}

const Paragraph* BodyParagraphInLayout(const Document* doc) { return doc && gInLayout.doc == doc ? gInLayout.para : nullptr; }

int GetAnchorParagraphIndex(Document* doc, Story* story, Paragraph* para, InlineObject* object) {
    if (object) {
        story = object->anchorStory;
        para = object->anchorParagraph;
    }
    Paragraph* body = BodyParagraphOf(doc, story, para);
    // Each bookmark the layout meets asks for its paragraph's index: the
    // walk from the body's start made a long document's layout quadratic.
    const bool inLayout = body && body == gInLayout.para && doc == gInLayout.doc;
    const int index = inLayout ? gInLayout.index : body ? IndexOfParagraph(&doc->body, body) : -1;
    return index < 0 ? kBookmarkNoParagraph : index;
}

int PageIndexOfParagraph(Document* doc, Paragraph* para) { return para ? AdjustRestartPage(doc, PageOfRun(doc, para, 0)) : 0; }

int GetPositionPage(Document* doc, Story* story, Paragraph* para, int unitOffset) {
    Paragraph* bodyPara = BodyParagraphOf(doc, story, para);
    if (!bodyPara) return 0;
    const int run = bodyPara == para ? FindRunAtOffset(para, unitOffset) : 0;
    return PageOfRun(doc, bodyPara, run);
}

int GetPageSection(Document* doc, int pageIndex) {
    if (doc->pageCount > 0 && doc->pages) {
        const int i = pageIndex < 0 ? 0 : pageIndex >= doc->pageCount ? doc->pageCount - 1 : pageIndex;
        return doc->pages[i].section;
    }
    return doc->sections.count > 0 ? 0 : -1;
}

void InvalidateParagraphLayout(Document* doc, Story* story, Paragraph* para) {
    if (!para || (doc->stateFlags & kDocLayoutLocked)) return;
    FlushFastUpdate(doc);
    para->flags |= kParaChanged;
    const int ordinal = GetAnchorParagraphIndex(doc, story, para);
    DropBookmarksFrom(doc, uint32_t(ordinal));
    DropPageRefFieldsFrom(doc, ordinal);
    const int kind = story ? story->kindFlags & kStoryKindMask : kStoryBody;
    int page = -1;
    if (kind == kStoryFrame && story->owner) {
        auto* frame = static_cast<FrameObject*>(story->owner);
        if (RelayoutFrameInPlace(doc, frame)) {
            RepaintStoryInPlace(doc, story);
            return;
        }
        if (frame->flags & (kObjectHeaderFrame | kObjectFooterFrame)) {
            // Not anchored in the body: its section's pages show it.
            if (doc->pageCount > 0) RelayoutSection(doc, frame->placementPage / 2);
            return;
        }
    } else if (kind == kStoryCell) {
        if (RelayoutCellInPlace(doc, story)) {
            RepaintStoryInPlace(doc, story);
            return;
        }
        // The page of the cell's own text, not of the table's start.
        InlineObject* owner = StoryOwnerObject(story);
        if (owner && owner->anchorStory == &doc->body && para->runCount > 0) {
            const int at = GetLayoutViewHooks().positionPageInfo(story, para->runs[0].areaColumn & 0x0FFF, -1, nullptr);
            if (at >= 0 && at < doc->pageCount) page = AdjustRestartPage(doc, at);
        }
    }
    if (page < 0) {
        Paragraph* bodyPara = kind == kStoryFrame ? FindNoteAnchorParagraph(doc, story) : nullptr;
        if (!bodyPara) bodyPara = BodyParagraphOf(doc, story, para);
        if (!bodyPara && kind == kStoryFrame) bodyPara = NoteMarkParagraph(doc, static_cast<InlineObject*>(story->owner));
        // A run that has stored no page yet begins again: it may stand in
        // a paragraph that the change took out of the story.
        if (doc->pageCount <= 0 && doc->mainLayout) return RestartLayoutAtPage(doc, 0, 0);
        if (!bodyPara || doc->pageCount <= 0) return;
        page = PageIndexOfParagraph(doc, bodyPara);
    }
    if (doc->pageCount > 0) RestartLayoutAtPage(doc, page, 0);
}

int ClassifyFrameChange(const FrameObject* frame) {
    const uint16_t w = frame->flags;
    const uint16_t b = frame->frameFlags;
    const uint32_t pageFlags = frame->story ? frame->story->layoutState[0] : 0;
    if (pageFlags & kStoryPageFlagsFull) return 2;
    if (w & (kObjectHeaderFrame | kObjectFooterFrame)) {
        if (!(b & kFrameSizeAutoHeight)) return 0;
        return (pageFlags & kStoryDependsOnPage) && (b & kFrameSizeChanged) ? 2 : 1;
    }
    if (w & (kObjectNote | kObjectCommentFrame)) return 1;
    if (!(w & kObjectHostItem) || frame->previousFrame || frame->nextFrame ||
        (b & (kFrameSizeAutoHeight | kFrameSizeAutoWidth)))
        return 2;
    return 1;
}

namespace {

constexpr int kBusyParagraphLead = 80;
// As many frames as a chain may hold (the chain walks' own guard).
constexpr int kChainFramesLimit = 4096;

// The last body paragraph of the stored pages; null before the first page.
const Paragraph* LastLaidOutParagraph(const Document* doc) {
    for (int i = doc->pageCount < doc->body.areaCount ? doc->pageCount : doc->body.areaCount; i-- > 0;)
        if (doc->body.areas[i].lastParagraph) return doc->body.areas[i].lastParagraph;
    return nullptr;
}

}  // namespace

int AdjustRestartPage(Document* doc, int page) {
    Story* body = &doc->body;
    if (page <= 0) return 0;
    if (page >= body->areaCount || page >= doc->pageCount) return page;
    const StoryArea& a = body->areas[page];
    const Paragraph* first = a.firstParagraph;
    if (!first) return page;
    if (a.firstRun == 0) {
        // A hard break before the page's first paragraph: nothing of it
        // can move back to the page before.
        if (first->flags & (kParaBreakFlags | kParaSectionStart)) return page;
        if (first->prev && first->prev->section != first->section) return page;
    }
    return page - 1;
}

int LayoutToParagraph(Document* doc, Story* story, Paragraph* para) {
    if (doc->stateFlags & kDocLayoutLocked) return 0;
    FlushFastUpdate(doc);
    Paragraph* bodyPara = BodyParagraphOf(doc, story, para);
    if (!doc->mainLayout && doc->pageCount == 0) GetLayoutViewHooks().startViewLayout(doc);
    int result = 0;
    // A paragraph far beyond the pages laid out shows the layout as busy.
    bool busy = false;
    if (bodyPara && doc->mainLayout) {
        // Counted by walking on from the last laid-out paragraph (the
        // orders of paragraphs not laid out yet may be stale).
        const Paragraph* p = LastLaidOutParagraph(doc);
        if (!p) p = doc->body.first;
        int between = 0;
        while (p && p != bodyPara && between <= kBusyParagraphLead) {
            p = p->next;
            ++between;
        }
        busy = p && between > kBusyParagraphLead;
    }
    if (busy) SetLayoutBusy(1);
    // Page by page until the paragraph has its runs on a stored page.
    BeginLayoutRunScope();
    while (doc->mainLayout) {
        if (bodyPara && bodyPara->runCount > 0 && ParagraphOnStoredPage(doc, bodyPara)) break;
        const int before = doc->pageCount;
        result = RelayoutToPage(doc, bodyPara ? doc->pageCount : 0x7FFF, 1);
        if (!result && doc->pageCount == before) break;
    }
    EndLayoutRunScope();
    if (busy) SetLayoutBusy(0);
    return result;
}

int RelayoutStoryItems(Story* story, int n) {
    Document* doc = story->doc;
    const int kind = story->kindFlags & kStoryKindMask;
    if (story == &doc->body) {
        if (!doc->mainLayout && doc->pageCount == 0) GetLayoutViewHooks().startViewLayout(doc);
        if (doc->mainLayout) RelayoutToPage(doc, n, 1);
    } else if (kind == kStoryFrame) {
        // The body is laid out far enough to place the first n + 1 frames
        // of the chain, each by the paragraph that anchors it.
        for (int k = 0; k <= n && k < kChainFramesLimit; ++k) {
            int found = 0;
            FrameObject* frame = FindLinkedFrame(story, k, &found);
            if (!frame || !found) break;
            if (Paragraph* anchor = BodyParagraphOf(doc, frame->anchorStory, frame->anchorParagraph))
                LayoutToParagraph(doc, &doc->body, anchor);
        }
    } else if (kind == kStoryCell) {
        InlineObject* owner = StoryOwnerObject(story);
        if (Paragraph* anchor = owner ? BodyParagraphOf(doc, owner->anchorStory, owner->anchorParagraph) : nullptr)
            LayoutToParagraph(doc, &doc->body, anchor);
    }
    // Paragraphs that no page holds yet still get their runs.
    for (Paragraph* p = story->first; p; p = p->next)
        if (p->runCount == 0 && !BuildParagraphRuns(doc, p)) return 0;
    return 1;
}

void UpdateViewsAfterLayoutRun(Document* doc, int complete) {
    constexpr int kAbandonedLead = 10;
    constexpr int kPageRefRounds = 5;
    // The scroll bars follow the pages laid out, and the active view's
    // status shows the new page count, in steps that grow with the count
    // (an eighth more, at least ten pages): each showing repaints the status
    // line and the scroll bars, which steps of ten pages did dozens of
    // times in a long document's layout.
    const int lead = std::max(kAbandonedLead, doc->knownPageCount / 8);
    if (complete || doc->pageCount > doc->knownPageCount + lead) {
        GetLayoutViewHooks().showLayoutProgress(doc, complete);
        if (!complete) doc->knownPageCount = doc->pageCount;
    }
    if (!complete) return;
    int changed = 0;
    int page;
    {
        const BookmarkLookupPass pass(doc);
        page = RefreshPageRefFields(doc, &changed);
    }
    if (changed) ForgetLayoutRun();
    // A reference whose new text moves the pages lays out again from its
    // page; references that keep moving each other are given up after a few
    // rounds, as when the whole document is laid out at once.
    if (page >= 0 && page < doc->pageCount && doc->pageRefPasses < kPageRefRounds) {
        ++doc->pageRefPasses;
        RestartLayoutForPageRefs(doc, page);
    } else {
        doc->pageRefPasses = 0;
        LogPrintf(1, L"Layout complete: %d pages", doc->pageCount);
    }
}

int BuildParagraphRuns(Document* doc, Paragraph* para) {
    para->runCount = 0;
    const uint16_t* t = para->text;
    const int length = para->length;
    int pos = 0;
    while (true) {
        while (pos < length && t[pos] == kEscFormat) pos += kFormatEscUnits;
        if (pos >= length) break;
        const int step = EscapeUnitsAt(t, pos);
        if (t[pos] == kEscObject || t[pos] == kEscField) {
            if (!AddRun(doc, para, pos, step, t[pos] == kEscObject ? kRunObject : kRunField)) return 0;
            pos += step;
            continue;
        }
        const int start = pos;
        while (pos < length && t[pos] != kEscFormat && t[pos] != kEscObject && t[pos] != kEscField) ++pos;
        if (!AddRun(doc, para, start, pos - start, 0)) return 0;
    }
    if (para->runCount == 0) {
        if (!AddRun(doc, para, pos > length ? length : pos, 0, 0)) return 0;
        if (length == 0) {
            const ParaFormat* pf = GetParagraphFormat(doc, para);
            para->runs[0].charFormat = uint16_t(pf->markFormat < 0 ? 0 : pf->markFormat);
        }
    }
    return 1;
}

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
            para = IsPositionBefore(view->cursor.pos, view->anchor.pos) ? view->anchor.pos.paragraph
                                                                         : view->cursor.pos.paragraph;
            break;
        default: break;
    }
    if (story && para) LayoutToParagraph(doc, story, para);
}

void RefreshViewLayout(View* view) {
    if (!view || !view->document) return;
    Document* doc = view->document;
    const int page = view->drawingLayerPage;
    if (page < 0) return;
    RelayoutToPage(doc, page + 1, 0);
    // Header and footer objects stand where the pair was last laid: for
    // another page they may sit elsewhere (text boxes with page numbers).
    if (view->drawingLayerSection >= 0 && page < doc->pageCount) RelayoutPageHeaderFooter(doc, page);
}

namespace {

bool LayoutLocked(const Document* doc) { return (doc->stateFlags & kDocLayoutLocked) != 0; }

// The first page of the section; -1 when the layout has not reached it.
int FirstPageOfSection(const Document* doc, int section) {
    for (int i = 0; i < doc->pageCount; ++i)
        if (doc->pages[i].section == section) return i;
    return -1;
}

// The first body paragraph of the page, or of the nearest later page that
// has one; the last page's when the page lies beyond.
Paragraph* FirstParagraphOfPage(Document* doc, int page) {
    Story* body = &doc->body;
    const int pages = doc->pageCount < body->areaCount ? doc->pageCount : body->areaCount;
    if (pages <= 0) return body->first;
    if (page < 0) page = 0;
    if (page >= pages) page = pages - 1;
    for (int i = page; i < pages; ++i)
        if (body->areas[i].firstParagraph) return body->areas[i].firstParagraph;
    for (int i = page; i >= 0; --i)
        if (body->areas[i].firstParagraph) return body->areas[i].firstParagraph;
    return body->first;
}

bool InHeaderOrFooter(const InlineObject* host) { return (host->placementFlags & kHostHeaderFooterPage) != 0; }
bool PageAnchored(const InlineObject* host) { return (host->placementFlags & kHostPageAnchored) != 0; }

// The body paragraph a positioned object is anchored to by its ordinal.
Paragraph* AnchorOrdinalParagraph(Document* doc, const InlineObject* host) {
    const int ordinal = host->placementParagraph;
    if (ordinal < 0) return doc->body.first;
    Paragraph* p = ParagraphAtIndex(&doc->body, ordinal);
    return p ? p : doc->body.first;
}

}  // namespace

void RelayoutPages(Document* doc, int section, int odd) {
    if (!doc || !doc->mainLayout) return;
    int page = FirstPageOfSection(doc, section);
    // One page at a time until the section has a page.
    while (page < 0 && doc->mainLayout) {
        const int before = doc->pageCount;
        RelayoutToPage(doc, doc->pageCount + 1, 0);
        page = FirstPageOfSection(doc, section);
        if (doc->pageCount == before) break;
    }
    if (page < 0 || section < 0 || section >= doc->sections.count) return;
    const Section& s = doc->sections.items[section];
    if (doc->viewMode != 1 && s.titlePage > 0) page += s.titlePage;
    if (s.flags & kSectionFacingPages) {
        // Page indexes count from 0: the first page is odd.
        const bool pageIsOdd = (page & 1) == 0;
        if (pageIsOdd != (odd != 0)) ++page;
    }
    if (page >= doc->pageCount && doc->mainLayout) RelayoutToPage(doc, page, 0);
}

int RelayoutObjectRecord(Document* doc, InlineObject* host, int page) {
    if (!doc || !host) return 1;
    if (InHeaderOrFooter(host)) {
        if (page < 0) RelayoutPages(doc, host->headerSection, host->headerKind);
        else RelayoutToPage(doc, page, 0);
    } else if (PageAnchored(host)) {
        LayoutToParagraph(doc, &doc->body, FirstParagraphOfPage(doc, host->placementPage));
    } else {
        LayoutToParagraph(doc, &doc->body, AnchorOrdinalParagraph(doc, host));
    }
    return 1;
}

void RelayoutObjectAnchor(Document* doc, InlineObject* object) {
    if (!doc || !object || LayoutLocked(doc)) return;
    FlushFastUpdate(doc);
    Paragraph* para = nullptr;
    if (object->flags & kObjectHostItem) {
        if (InHeaderOrFooter(object)) return RelayoutSection(doc, object->headerSection);
        if (PageAnchored(object)) return RelayoutFromPage(doc, object->placementPage);
        para = AnchorOrdinalParagraph(doc, object);
    } else if (object->flags & (kObjectHeaderFrame | kObjectFooterFrame)) {
        return RelayoutSection(doc, object->placementPage / 2);
    } else if (object->flags & (kObjectInText | kObjectNote)) {
        para = BodyParagraphOf(doc, object->anchorStory, object->anchorParagraph);
    }
    if (!para || doc->pageCount <= 0) return;
    const int page = PageIndexOfParagraph(doc, para);
    if (page >= 0) RestartLayoutAtPage(doc, page, 0);
}

void RelayoutObjectText(Document* doc, InlineObject* host) {
    if (!doc || !host || LayoutLocked(doc)) return;
    FlushFastUpdate(doc);
    if (InHeaderOrFooter(host)) return RelayoutSection(doc, host->headerSection);
    if (PageAnchored(host)) return RelayoutFromPage(doc, host->placementPage);
    Paragraph* anchor = AnchorOrdinalParagraph(doc, host);
    if (anchor) InvalidateParagraphLayout(doc, &doc->body, anchor->prev ? anchor->prev : anchor);
}

void RelayoutSection(Document* doc, int section) {
    if (!doc || LayoutLocked(doc)) return;
    FlushFastUpdate(doc);
    const int page = FirstPageOfSection(doc, section);
    // A section the layout has not reached yet is laid out when it gets
    // there; a complete layout without it starts again at its last page.
    if (page >= 0) RestartLayoutAtPage(doc, page, 0);
    else if (!doc->mainLayout && doc->pageCount > 0) RestartLayoutAtPage(doc, doc->pageCount - 1, 0);
}

void FreeDocumentLayout(Document* doc) {
    if (!doc) return;
    FreePrintedPages(doc);
    if (doc->mainLayout) ReleaseLayoutContext(doc->mainLayout);
    doc->mainLayout = nullptr;
    if (FastUpdateState* s = doc->fastUpdate) {
        if (s->runs) PoolFree(s->runs);
        if (s->paragraphs) PoolFree(s->paragraphs);
        s->runs = nullptr;
        s->paragraphs = nullptr;
        s->count = s->capacity = 0;
        s->pending = 0;
    }
}

void ShowPageNumberInStrip(Document* doc, int page, int pageCount, int repaintNow) {
    wchar_t text[100] = L"";
    if (doc && doc->viewMode == 1) {
        GetLanguageString(16152, text, 100);
    } else {
        wchar_t format[80] = L"";
        GetLanguageString(16150, format, 80);
        swprintf(text, 100, format, page, pageCount);
    }
    ShowStripItemText(7763, reinterpret_cast<intptr_t>(text), repaintNow);
}

LayoutViewHooks& GetLayoutViewHooks() {
    static LayoutViewHooks hooks;
    return hooks;
}
QLV_HOOK_TABLE("LayoutViewHooks", GetLayoutViewHooks())
