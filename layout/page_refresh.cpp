#include "layout/page_refresh.h"

#include <algorithm>
#include <vector>

#include "base/int_math.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "docmodel/story_walk.h"
#include "docmodel/text_position.h"
#include "docstruct/comment_headers.h"
#include "docstruct/comments.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "docstruct/table.h"
#include "layout/note_parts.h"
#include "drawing/draw_object.h"
#include "graphics/device_context.h"
#include "docmodel/editing_view.h"
#include "docmodel/view_notifications.h"
#include "layout/area_finishing.h"
#include "layout/balloon_heading.h"
#include "layout/balloon_placement.h"
#include "layout/inline_sizing_objects.h"
#include "layout/layout_measure.h"
#include "layout/pagination.h"
#include "layout/paint_revisions.h"
#include "layout/relayout.h"

namespace {

constexpr int kChainDepth = 256;
// Host flags of a drawing object still waiting to be placed or hidden.
constexpr uint16_t kObjectWaitingOrHidden = 0x0006;
constexpr int16_t kBalloonInsets[4] = {94, 34, 94, 51};

// The area of the story that holds the index: the nearest one at or
// before it that has text.
const StoryArea* AreaWithText(const Story* story, int area) {
    for (int i = area < story->areaCount ? area : story->areaCount - 1; i >= 0; --i)
        if (story->areas[i].lastParagraph) return &story->areas[i];
    return nullptr;
}

int ChainIndex(const FrameObject* frame) {
    int n = 0;
    for (const FrameObject* f = frame->previousFrame; f && n < kChainDepth; f = f->previousFrame) ++n;
    return n;
}

InlineObject* ObjectOfRun(Document* doc, const Paragraph* p, const TextRun& r) {
    if (r.offset + kObjectEscUnits > p->length || p->text[r.offset] != kEscObject) return nullptr;
    return ObjectFromHandle(doc, HandleAt(p->text + r.offset + 2));
}

bool BalloonsShown(const Document* doc) {
    return doc->commentLayer && doc->comments.count > 0 && !(doc->optionsB & kOptionCommentsHidden) &&
           doc->viewMode != 1 && doc->viewMode != 3;
}

// The run of the body paragraph p that holds a text comment's start, and
// its page.
const TextRun* AnchorRun(const Paragraph* p, const Comment& c, int* page) {
    if (!p || p->runCount <= 0) return nullptr;
    const int offset = AnchorLowBits(c.start);
    int i = 0;
    while (i + 1 < p->runCount && p->runs[i + 1].offset <= offset) ++i;
    *page = p->runs[i].areaColumn & 0x0FFF;
    return &p->runs[i];
}

bool CellExists(const Table* table, int row, int cell) {
    return row >= 0 && row < table->rowCount && cell >= 0 && cell < table->rows[row].cellCount;
}

Table* TableOfParagraph(Document* doc, Paragraph* p) {
    InlineObject* object = p && (p->flags & kParaObject) ? GetParagraphObject(doc, p) : nullptr;
    return object && object->type == kObjectTable ? static_cast<TableObject*>(object)->table : nullptr;
}

// The origin of the last laid-out area of the anchored cell's story, when
// that area lies on the page.
bool CellPagePoint(Document* doc, Table* table, const TextAnchor& anchor, int page, int32_t* x, int32_t* y) {
    if (!table || !CellExists(table, AnchorLowBits(anchor), anchor.cell)) return false;
    Story* story = GetCellStory(doc, table, AnchorLowBits(anchor), anchor.cell, false, nullptr);
    if (!story || story->areaCount <= 0) return false;
    PositionPageInfo info{};
    if (GetLayoutViewHooks().positionPageInfo(story, story->areaCount - 1, page, &info) != page) return false;
    *x = info.originX;
    *y = info.originY;
    return true;
}

// A comment on table cells: the top of the last laid-out area of its cell's
// story, when that area lies on the page. An anchor naming a row or cell
// the table no longer has moves to the comment's last listed cell.
bool CellAnchorY(Document* doc, Paragraph* anchor, Comment* c, int page, int32_t* y) {
    Table* table = TableOfParagraph(doc, anchor);
    if (!table) return false;
    if (!CellExists(table, AnchorLowBits(c->start), c->start.cell)) {
        if (c->cellCount <= 0 || !c->cells) return false;
        c->start = CellAnchorOf(c->start.paragraph, c->cells[c->cellCount - 1]);
    }
    int32_t x = 0;
    return CellPagePoint(doc, table, c->start, page, &x, y);
}

// The body paragraph of each comment's anchor (null when the body has none
// at its index), found in one walk of the body: looked up one by one, each
// comment walked the body from its start again for every page.
std::vector<Paragraph*> CommentAnchorParagraphs(Document* doc) {
    std::vector<Paragraph*> found(size_t(doc->comments.count), nullptr);
    std::vector<std::pair<int32_t, int>> wanted;
    for (int i = 0; i < doc->comments.count; ++i)
        if (doc->comments.items[i].start.paragraph >= 0) wanted.push_back({doc->comments.items[i].start.paragraph, i});
    std::sort(wanted.begin(), wanted.end());
    size_t w = 0;
    int32_t index = 0;
    for (Paragraph* p = doc->body.first; p && w < wanted.size(); p = p->next, ++index)
        for (; w < wanted.size() && wanted[w].first == index; ++w) found[size_t(wanted[w].second)] = p;
    return found;
}

bool LaidOutBefore(Document* doc, int page, const Story* story, const Paragraph* para) {
    const Paragraph* p = BodyParagraphOf(doc, const_cast<Story*>(story), const_cast<Paragraph*>(para));
    return p && page > 0 && ParagraphLaidOut(&doc->body, page - 1, p, -1);
}

// A selection that holds objects: their places move with the layout.
bool SelectionHoldsObjects(const View* v) {
    const Paragraph* a = v->cursor.pos.paragraph;
    const Paragraph* b = v->anchor.pos.paragraph;
    if (!a || !b) return false;
    if (a->order > b->order) std::swap(a, b);
    for (const Paragraph* p = a; p; p = p->next) {
        if (p->flags & (kParaObject | kParaOwnsEscapes)) return true;
        if (p == b) break;
    }
    return false;
}

}  // namespace

Table* AnchorTable(Document* doc, const TextAnchor& anchor) {
    return TableOfParagraph(doc, ParagraphAtIndex(&doc->body, anchor.paragraph));
}

bool CellAnchorPagePoint(Document* doc, const TextAnchor& anchor, int page, int32_t* x, int32_t* y) {
    return CellPagePoint(doc, AnchorTable(doc, anchor), anchor, page, x, y);
}

void UpdateViewCursorsBeyond(Document* doc, int page) {
    for (View* v = doc->firstView; v; v = v->nextInDocument) {
        v->flags |= kViewCursorInvalid;
        bool keep = true;
        switch (v->cursorKind) {
            case kCursorCaret: keep = LaidOutBefore(doc, page, v->story, v->cursor.pos.paragraph); break;
            case kCursorSelection:
                keep = LaidOutBefore(doc, page, v->story, v->cursor.pos.paragraph) &&
                       LaidOutBefore(doc, page, v->story, v->anchor.pos.paragraph) && !SelectionHoldsObjects(v);
                break;
            case kCursorCells: {
                const auto* table = static_cast<const Table*>(v->selectedTable);
                for (int k = 0; table && table->kind == kTableNested && k < kChainDepth; ++k)
                    table = static_cast<const Table*>(table->owner);
                const auto* owner =
                    table && table->kind == kTableOfObject ? static_cast<const InlineObject*>(table->owner) : nullptr;
                keep = owner && LaidOutBefore(doc, page, owner->anchorStory, owner->anchorParagraph);
                break;
            }
            case kCursorFrame:
                keep = v->selectedFrame &&
                       LaidOutBefore(doc, page, v->selectedFrame->anchorStory, v->selectedFrame->anchorParagraph);
                break;
            default: break;
        }
        if (keep) continue;
        v->cursor.flags &= ~(kCursorRunResolved | kCursorLayoutValid);
        v->anchor.flags &= ~(kCursorRunResolved | kCursorLayoutValid);
    }
}

int PositionInArea(Story* story, int area, const TextPosition& pos) {
    const StoryArea* a = AreaWithText(story, area);
    if (!a || !pos.paragraph) return 0;
    for (const Paragraph* p = a->firstParagraph; p; p = p->next) {
        if (p == pos.paragraph) {
            const int from = p == a->firstParagraph ? a->firstRun : 0;
            const int to = p == a->lastParagraph ? a->lastRun : p->runCount - 1;
            for (int i = from; i <= to && i < p->runCount; ++i) {
                const TextRun& r = p->runs[i];
                if (pos.offset < r.offset) return 1;  // before this run, after the one before
                if (pos.offset <= r.offset + r.length) return 1;
            }
            return 0;
        }
        if (p == a->lastParagraph) break;
    }
    return 0;
}

void RefreshViewCursorsOnArea(Story* story, int area) {
    Document* doc = story->doc;
    for (View* v = doc->firstView; v; v = v->nextInDocument) {
        if (v->story != story) continue;
        if (v->cursorKind == kCursorSelection && v->cursor.pos.paragraph == v->anchor.pos.paragraph &&
            v->cursor.pos.offset == v->anchor.pos.offset) {
            v->cursorKind = kCursorCaret;
            v->flags |= kViewCursorInvalid;
        }
        if (!(v->flags & kViewCursorInvalid) || v->cursorKind > kCursorSelection) continue;
        ViewCursor* ends[2] = {&v->cursor, v->cursorKind == kCursorSelection ? &v->anchor : nullptr};
        for (ViewCursor* c : ends) {
            if (!c || !c->pos.paragraph) continue;
            Paragraph* p = c->pos.paragraph;
            if ((p->flags & kParaObject) && c->pos.offset > p->length) c->pos.offset = uint16_t(p->length);
            if (area < 0 || PositionInArea(story, area, c->pos)) {
                ResolvePositionRun(&c->pos);
                GetLayoutViewHooks().updateCursorLayout(doc, story, c, 0);
                c->flags |= kCursorRunResolved;
            }
        }
        const bool known = (v->cursor.flags & kCursorRunResolved) &&
                           (v->cursorKind == kCursorCaret || (v->anchor.flags & kCursorRunResolved));
        if (!known) continue;
        v->flags &= ~kViewCursorInvalid;
        if (v->cursorKind == kCursorCaret && v->caretWanted && !(v->flags & kViewPaintActive)) GetViewNotifications().setCaretVisible(v, 1);
    }
}

void RefreshAreaObjects(Document* doc, Story* story, int area) {
    if (!story || area < 0 || area >= story->areaCount) return;
    RefreshViewCursorsOnArea(story, area);
    const StoryArea& a = story->areas[area];
    for (Paragraph* p = a.firstParagraph; p; p = p->next) {
        const int from = p == a.firstParagraph ? a.firstRun : 0;
        const int to = p == a.lastParagraph ? a.lastRun : p->runCount - 1;
        if (p->flags & kParaObject) {
            InlineObject* object = GetParagraphObject(doc, p);
            if (object && object->type == kObjectTable)
                // One run of the table's paragraph for each of its fragments.
                for (int i = from; i <= to && i < p->runCount; ++i)
                    RefreshTableCells(doc, static_cast<TableObject*>(object)->table, i);
        } else {
            for (int i = from; i <= to && i < p->runCount; ++i)
                if (p->runs[i].flags & kRunObject)
                    if (InlineObject* object = ObjectOfRun(doc, p, p->runs[i])) RefreshObject(doc, object);
        }
        if (p == a.lastParagraph) break;
    }
}

void RefreshObject(Document* doc, InlineObject* object) {
    if (!object) return;
    for (View* v = doc->firstView; v; v = v->nextInDocument)
        if (v->cursorKind == kCursorFrame && v->selectedFrame == object) v->flags &= ~kViewCursorInvalid;
    if (object->type != kObjectFrame) return;
    auto* frame = static_cast<FrameObject*>(object);
    Story* story = frame->story;
    if (!story) return;
    const int area = ChainIndex(frame);
    if (area >= story->areaCount) return;
    RefreshAreaObjects(doc, story, area);
    // The text that the chain's last frame cannot hold.
    if (!frame->nextFrame && story->areaCount == area + 2) RefreshAreaObjects(doc, story, area + 1);
}

void RefreshTableCells(Document* doc, Table* table, int fragment) {
    if (!table || fragment < 0 || fragment >= table->fragmentCount) return;
    const TableFragment& f = table->fragments[fragment];
    for (int row = f.firstRow; row < f.firstRow + f.rowCount && row < table->rowCount; ++row) {
        const TableRow& r = table->rows[row];
        for (int k = 0; r.cells && k < r.cellCount; ++k) {
            CellPlace origin{row, k};
            const TableCell* cell = &r.cells[k];
            if (cell->flags & kCellMerged) cell = FindMergedCellOrigin(table, row, k, &origin);
            if (!cell || (cell->flags & kCellKindMask) != kCellHoldsStory || !cell->story) continue;
            const int area = CountRowContinuations(table, fragment, origin.row);
            if (area < cell->story->areaCount) RefreshAreaObjects(doc, cell->story, area);
        }
    }
}

void UpdatePageMarks(Document* doc, int page) {
    if (doc->comments.count <= 0 || !doc->commentLayer) return;
    Story* body = &doc->body;
    if (page < 0 || page >= body->areaCount) return;
    struct Entry {
        int comment;
        FrameObject* frame;
        int32_t anchorY;
    };
    std::vector<Entry> onPage;
    const std::vector<Paragraph*> anchors = CommentAnchorParagraphs(doc);
    for (int i = 0; i < doc->comments.count; ++i) {
        Comment& c = doc->comments.items[i];
        InlineObject* object = IsLiveComment(c) ? GetCommentFrame(doc, c.frame) : nullptr;
        if (!object || object->type != kObjectFrame) continue;
        auto* frame = static_cast<FrameObject*>(object);
        int32_t y = 0;
        if (IsCellAnchor(c.start)) {
            if (CellAnchorY(doc, anchors[size_t(i)], &c, page, &y)) onPage.push_back({i, frame, y});
            continue;
        }
        int at = -1;
        const TextRun* run = AnchorRun(anchors[size_t(i)], c, &at);
        if (run && at == page) onPage.push_back({i, frame, run->y});
    }
    if (onPage.empty()) return;
    std::stable_sort(onPage.begin(), onPage.end(), [doc](const Entry& a, const Entry& b) {
        return CompareTextAnchors(doc->comments.items[a.comment].start, doc->comments.items[b.comment].start) < 0;
    });
    const StoryArea& area = body->areas[page];
    const DCPair dpi = GetScreenResolution();
    BalloonPage geometry{area.insets[1],         area.height - area.insets[1] - area.insets[3],
                         area.width,             doc->commentAreaWidth,
                         BalloonGap(dpi.y),      doc->balloonSide,
                         page};
    // The balloon of the current view's object (or of the comment it edits)
    // is shown whole.
    InlineObject* currentObject = nullptr;
    if (View* v = doc->firstView) {
        if (v->story && (v->story->kindFlags & kStoryKindMask) == kStoryFrame)
            currentObject = static_cast<InlineObject*>(v->story->owner);
        else currentObject = GetViewNotifications().objectAtCursor(v);
    }
    std::vector<Balloon> balloons;
    for (const Entry& e : onPage) {
        FrameObject* frame = e.frame;
        if (frame == currentObject) geometry.current = int32_t(balloons.size());
        for (int k = 0; k < 4; ++k) frame->innerDistances[k] = kBalloonInsets[k];
        frame->innerDistances[1] = int16_t(kBalloonInsets[1] + BalloonHeadingHeight(doc, doc->comments.items[e.comment],
                                                                                 geometry.balloonWidth - kBalloonInsets[0] -
                                                                                     kBalloonInsets[2]));
        frame->frameWidth = frame->maxWidth = geometry.balloonWidth;
        // As tall as its text.
        frame->frameFlags = uint16_t((frame->frameFlags | kFrameSizeAutoHeight) & ~kFrameSizeAutoWidth);
        frame->frameHeight = 0;
        frame->minHeight = frame->maxHeight = 0;
        frame->width = geometry.balloonWidth;
        frame->placementPage = int16_t(page);
        int32_t size[2] = {0, 0};
        SizeFrameToContent(doc, frame, size, 0, 0);
        balloons.push_back({e.anchorY, frame->height});
    }
    PlaceBalloons(geometry, balloons);
    for (size_t i = 0; i < onPage.size(); ++i) {
        FrameObject* frame = onPage[i].frame;
        if (balloons[i].placedHeight != balloons[i].height) {
            // A shrunk balloon is laid out again at its new height, so that
            // its text is cut where the balloon ends.
            frame->frameFlags = uint16_t(frame->frameFlags & ~kFrameSizeAutoHeight);
            frame->frameHeight = frame->maxHeight = balloons[i].placedHeight;
            int32_t size[2] = {0, 0};
            SizeFrameToContent(doc, frame, size, 0, 0);
        }
        frame->x = balloons[i].x;
        frame->y = balloons[i].y;
        frame->height = balloons[i].placedHeight;
    }
    for (size_t i = 0; i < onPage.size(); ++i) RefreshObject(doc, onPage[i].frame);
}

void RefreshFrameAreas(InlineObject* object, Document* doc) {
    if (!object) return;
    if (object->type == kObjectFrame)
        if (Story* story = static_cast<FrameObject*>(object)->story)
            for (int i = 0; i < story->areaCount; ++i) RefreshAreaObjects(doc, story, i);
    RefreshObject(doc, object);
}

namespace {

struct PageObjects {
    Document* doc;
    int page;
};

// Objects of the page layer placed on the page, neither waiting for their
// size nor hidden.
int RefreshPlacedObject(DrawObject*, InlineObject* host, void* user) {
    const auto* at = static_cast<PageObjects*>(user);
    if (host && host->placementPage == at->page && !(host->flags & kObjectWaitingOrHidden))
        RefreshFrameAreas(host, at->doc);
    return 1;
}

}  // namespace

namespace {

// The placed notes before the page's own: as many as were placed when the
// page before was stored. A count that does not fit the list starts at 0.
int FirstNoteOfPage(const Document* doc, int page) {
    if (page < 1 || page - 1 >= doc->pageCount || !doc->pages) return 0;
    const int before = doc->pages[page - 1].notesPlaced;
    return before <= PlacedNoteCount(doc) ? before : 0;
}

}  // namespace

void RefreshPageAfterLayout(Document* doc, int page) {
    Story* body = &doc->body;
    if (page < 0 || page >= body->areaCount) return;
    RefreshAreaObjects(doc, body, page);
    UpdatePageLineNumberState(doc, page);
    if (BalloonsShown(doc)) UpdatePageMarks(doc, page);
    if (doc->objectLayer) {
        PageObjects at{doc, page};
        ForEachHostItem(doc->objectLayer, RefreshPlacedObject, &at);
    }
    // Notes at the page foot: the texts of those placed on this page. The
    // layout appends a page's notes to the placed list as it places them,
    // after those of the pages before (the page store counts them), so the
    // walk starts there: from the list's start it visited every note of
    // the document for each page.
    if (doc->notes.placement == 0)
        for (int i = FirstNoteOfPage(doc, page), n = PlacedNoteCount(doc); i < n; ++i) {
            InlineObject* note = PlacedNoteAt(doc, i);
            if (!note || note->placementPage != page || note->type != kObjectFrame) continue;
            if (Story* story = static_cast<FrameObject*>(note)->story) RefreshAreaObjects(doc, story, 0);
        }
    // The areas of a note begun before that the page shows.
    if (page >= doc->pageCount) return;
    if (const NoteContinuation& on = doc->pages[page].noteGoingOn; on.note && on.note->type == kObjectFrame)
        if (Story* story = static_cast<FrameObject*>(on.note)->story) {
            const NoteSpan shown = TakeStoryLines(story, on.area, on.from, on.height);
            for (int a = on.area; a <= shown.endArea && a < story->areaCount; ++a) RefreshAreaObjects(doc, story, a);
        }
}

namespace {

// The area of a story that holds the run of the unit offset; -1 before
// the paragraph has runs.
int AreaOfOffset(Paragraph* para, int offset) {
    if (!para || para->runCount <= 0) return -1;
    TextPosition at{para, uint16_t(offset), 0, 0};
    ResolvePositionRun(&at);
    const int run = at.runIndex < para->runCount ? at.runIndex : para->runCount - 1;
    return para->runs[run].areaColumn & 0x0FFF;
}

// An object anchored in a story: the area that holds its item.
int FinishAnchorArea(void*, int event, void* element, void* parent) {
    if (event != kWalkObjectInStory || !parent) return 0;
    const auto* object = static_cast<InlineObject*>(element);
    auto* story = static_cast<Story*>(parent);
    const int area = AreaOfOffset(object->anchorParagraph, object->anchorOffset);
    if (area >= 0 && area < story->areaCount) FinishArea(story, area);
    return 0;
}

}  // namespace

void FinishAreasAtPosition(Story* story, const TextPosition& pos) {
    if (!story || !pos.paragraph) return;
    LayoutToParagraph(story->doc, story, pos.paragraph);
    const int area = AreaOfOffset(pos.paragraph, pos.offset);
    if (area >= 0 && area < story->areaCount) FinishArea(story, area);
    // Out through the frames and tables that hold the story: their lines
    // place the story's text on the page.
    WalkStories(story, nullptr, nullptr, FinishAnchorArea, nullptr, kWalkObjectInStory);
}
