#include "view/view_state.h"

#include "base/ref_counted.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/story.h"
#include "docmodel/story_walk.h"
#include "docmodel/text_frames.h"
#include "docstruct/table.h"
#include "layout/vertical_pages.h"
#include "layout/page_areas.h"
#include "layout/note_parts.h"
#include "view/view_caret_display.h"
#include "view/view_cursor.h"
#include "view/view_record.h"

#include <cstring>

#include "docstruct/comments.h"
#include "view/comment_commands.h"
#include "layout/paint_pages.h"
#include "layout/paint_snap.h"

namespace {

bool gDragRunning = false;

bool Busy(const View* view) { return gDragRunning || (view->toolFlags & 0x01); }

}  // namespace

bool IsViewDragRunning() { return gDragRunning; }

void ReturnFocusToParent(View* view) {
    if (!view || !view->window) return;
    // The view has it already, or keeps it while a drag goes on.
    if (GetFocus() == view->window || gDragRunning) return;
    // The document window hands the focus on to its view.
    if (HWND parent = GetParent(view->window)) SetFocus(parent);
}
void SetViewDragRunning(bool running) { gDragRunning = running; }

RefCounted* GetFirstSelectedObject(const ObjectList* list) {
    return list && list->count > 0 && list->head ? list->head->object : nullptr;
}

int GetViewState(const View* view, int code) {
    if (!view) return 0;
    const bool text = view->editMode == 0;
    const int mode = view->document ? view->document->viewMode : 0;
    switch (code) {
        case 0: return text;
        case 1: return (text && view->cursorKind == kCursorCaret) || view->cursorKind == kCursorSelection;
        case 2: return text && view->cursorKind == kCursorFrame;
        case 3: return text && view->cursorKind == kCursorCells;
        case 4: return view->editMode == 1;
        case 6: return mode == 0;
        case 7: return mode == 1;
        case 8: return mode == 3;
        case 9: return mode == 2;
        case 10: return mode == 0 || mode == 1;
        case 11: return mode == 2 || mode == 3;
        case 12: return (mode == 0 && !(GetViewOptionWordB() & 0x80)) || mode == 1;
        case 13: return (GetViewOptionWordB() & 0x4000) && (mode == 0 || mode == 1) && !view->embedded;
        case 14: return view->embedded || IsViewWrappedToWindow(view);
        default: return 0;
    }
}

int GetViewInteractionState(const View* view, int code) {
    if (!view) return 0;
    const bool objectMode = view->editMode == 1;
    const bool noTool = !(view->toolFlags & 0x01);
    switch (code) {
        case 0: return !Busy(view) && objectMode && noTool;
        case 1: return objectMode && noTool;
        case 2: return GetViewState(view, 1);
        case 3: return view->active && view->window && !Busy(view);
        case 4: return gDragRunning ? view->editMode == 0 : noTool;
        case 5: return !(view->active && Busy(view));
        case 6: return 1;
        default: return 0;
    }
}

int FindPreviousLaidOutLine(const Story* story, int area) { return GetLastLaidOutArea(story, area); }

namespace {

// The point turned from a text area's coordinates into its container's:
// the area's origin and axes as the painter turns them.
void TurnIntoContainer(int turns, int32_t w, int32_t h, int32_t* x, int32_t* y) {
    const int32_t px = *x, py = *y;
    switch (turns & 3) {
        case 1: *x = h - py; *y = px; break;
        case 2: *x = w - px; *y = h - py; break;
        case 3: *x = py; *y = w - px; break;
        default: break;
    }
}

// Where the painter puts an object run's box: its left and top edge.
void ObjectRunOrigin(Document* doc, const Paragraph* p, const TextRun& r, const InlineObject* o, int32_t* x,
                     int32_t* y) {
    *x = r.x;
    *y = (p->flags & kParaObject) ? r.y : r.y + (r.baseline & 0x7FFF) - GetBaselineOffset(doc, r.charFormat) - o->ascent;
}

// The run of an object's item in its anchor paragraph.
int ItemRun(const InlineObject* object) {
    const Paragraph* p = object->anchorParagraph;
    if (object->anchorRun >= 0 && object->anchorRun < p->runCount && (p->runs[object->anchorRun].flags & kRunObject))
        return object->anchorRun;
    for (int i = 0; i < p->runCount; ++i)
        if ((p->runs[i].flags & kRunObject) && p->runs[i].offset == object->anchorOffset) return i;
    return 0;
}

}  // namespace

// The walk out from a story to the page: a frame's text into its frame,
// an inline frame or a table to the line that holds its item, a cell into
// its row of the table's page fragment, up to the body (whose area is the
// page) or a frame placed on a page.
void ClampBoxToArea(int32_t box[4], int32_t x, int32_t y, int32_t width, int32_t height, int turns) {
    // A turned area lies across: its width runs down the container.
    const int32_t w = (turns & 1) ? height : width, h = (turns & 1) ? width : height;
    if (box[0] < x) box[0] = x;
    if (box[1] < y) box[1] = y;
    if (box[2] > x + w) box[2] = x + w;
    if (box[3] > y + h) box[3] = y + h;
    if (box[2] < box[0]) box[2] = box[0];
    if (box[3] < box[1]) box[3] = box[1];
}

namespace {

// The first page on which the comment of a comment frame lies; -1 when
// none of the laid-out pages holds it.
int PageOfCommentFrame(Document* doc, const InlineObject* frame) {
    const int comment = GetCommentOfFrame(doc, frame);
    if (comment < 0) return -1;
    for (int page = 0; page < doc->body.areaCount; ++page)
        if (IsCommentOnPage(doc, comment, page)) return page;
    return -1;
}

// One step of the walk out: the story and area left, and how a point of
// that area lands in its container (turned within the area's size, then
// moved by dx, dy).
struct PositionStep {
    Story* story;
    int area;
    int32_t dx, dy;
    int32_t width, height;
    int turns;
};
using PositionStepVisitor = void (*)(const PositionStep& step, void* user);

// The walk out from a story to the page: a frame's text into its frame,
// an inline frame or a table to the line that holds its item, a cell into
// its row of the table's page fragment, up to the body (whose area is the
// page) or a frame placed on a page.
int WalkPositionOut(Story* story, int area, int pageHint, PositionPageInfo* info, PositionStepVisitor visit,
                    void* user) {
    const bool clamping = info->clamp[2] > info->clamp[0] && info->clamp[3] > info->clamp[1];
    info->page = -1;
    if (!story) return -1;
    int32_t x = 0, y = 0;
    bool innermost = true;
    for (int depth = 0; story && depth < 100; ++depth) {
        const int count = story->areaCount;
        if (area >= count) {
            area = count - 1;
            info->beyondLayout = 1;
        }
        if (area < 0) area = 0;
        const int kind = story->kindFlags & kStoryKindMask;
        if (kind == kStoryBody) {
            info->page = area;
            // A vertical page: its lines lie a quarter turn away from it.
            if (area < count && BodyPageTurns(story->doc, area)) {
                const int32_t w = story->areas[area].height, h = story->areas[area].width;
                if (innermost) info->orientation = 1;
                TurnIntoContainer(1, w, h, &x, &y);
                if (clamping) ClampBoxToArea(info->clamp, 0, 0, w, h, 1);
                const PositionStep step{story, area, 0, 0, w, h, 1};
                if (visit) visit(step, user);
            }
            break;
        }
        Document* doc = story->doc;
        const int32_t w = area < count ? story->areas[area].width : 0, h = area < count ? story->areas[area].height : 0;
        int align[3] = {0, 0, 0};
        const int turns = GetAreaTextAlignment(story, area, align) ? align[1] & 3 : 0;
        if (innermost) info->orientation = turns;
        innermost = false;
        PositionStep step{story, area, 0, 0, w, h, turns};
        if (kind == kStoryFrame) {
            FrameObject* frame = FindLinkedFrame(story, area, nullptr);
            if (!frame) frame = static_cast<FrameObject*>(story->owner);
            if (!frame) break;
            TurnIntoContainer(turns, w, h, &x, &y);
            Paragraph* anchor = frame->anchorParagraph;
            if ((frame->flags & kObjectInText) && frame->anchorStory && anchor && anchor->runCount > 0) {
                // An inline frame: its box on the line of its item.
                const int r = ItemRun(frame);
                ObjectRunOrigin(doc, anchor, anchor->runs[r], frame, &step.dx, &step.dy);
                x += step.dx;
                y += step.dy;
                if (clamping) ClampBoxToArea(info->clamp, step.dx, step.dy, w, h, turns);
                if (visit) visit(step, user);
                story = frame->anchorStory;
                area = anchor->runs[r].areaColumn & 0x0FFF;
                continue;
            }
            // A frame placed on a page: headers, footers and frames repeated
            // on every page take the page asked for; a comment frame the
            // first page its comment lies on.
            const bool everyPage =
                (frame->flags & (kObjectHeaderFrame | kObjectFooterFrame)) || (frame->placementFlags & 0x10);
            int page = frame->placementPage;
            if (!everyPage && page < 0 && (frame->flags & kObjectCommentFrame)) page = PageOfCommentFrame(doc, frame);
            info->page = everyPage || page < 0 ? pageHint : page;
            step.dx = frame->x;
            step.dy = frame->y;
            x += step.dx;
            y += step.dy;
            if (visit) visit(step, user);
            break;
        }
        if (kind == kStoryCell) {
            Table* table = static_cast<Table*>(story->owner);
            CellPlace place{};
            if (!table || !FindCellOfStory(table, story, &place) || table->fragmentCount <= 0) {
                info->page = pageHint;
                break;
            }
            const int fragment = FindNthFragmentOfCell(table, story, area);
            const TableFragment& f = table->fragments[fragment];
            TurnIntoContainer(turns, w, h, &x, &y);
            int32_t top = 0;
            for (int i = 0; i < f.headingRows && i < table->rowCount; ++i) top += table->rows[i].height;
            for (int r = f.firstRow; r < place.row && r < table->rowCount; ++r) top += GetFragmentRowHeight(table, &f, r);
            step.dx = table->rows[place.row].cells[place.cell].x;
            step.dy = top;
            auto* object = table->kind == kTableOfObject ? static_cast<InlineObject*>(table->owner) : nullptr;
            Paragraph* anchor = object ? object->anchorParagraph : nullptr;
            if (!object || !object->anchorStory || !anchor || fragment >= anchor->runCount) {
                x += step.dx;
                y += step.dy;
                if (visit) visit(step, user);
                info->page = pageHint;
                break;
            }
            int32_t ox = 0, oy = 0;
            ObjectRunOrigin(doc, anchor, anchor->runs[fragment], object, &ox, &oy);
            step.dx += ox;
            step.dy += oy;
            x += step.dx;
            y += step.dy;
            if (visit) visit(step, user);
            story = object->anchorStory;
            area = anchor->runs[fragment].areaColumn & 0x0FFF;
            continue;
        }
        info->page = pageHint;
        break;
    }
    info->originX = x;
    info->originY = y;
    return info->page;
}

}  // namespace

int GetPositionPageInfo(Story* story, int area, int pageHint, PositionPageInfo* out) {
    PositionPageInfo info = {};
    // A box handed in asks for clamping to the areas on the way out.
    if (out) std::memcpy(info.clamp, out->clamp, sizeof info.clamp);
    const int page = WalkPositionOut(story, area, pageHint, &info, nullptr, nullptr);
    if (out) *out = info;
    return page;
}

int GetLinePageInfo(Story* story, int area, int32_t y, int pageHint, PositionPageInfo* out) {
    const int page = GetPositionPageInfo(story, area, pageHint, out);
    const auto* note = story && (story->kindFlags & kStoryKindMask) == kStoryFrame
                           ? static_cast<const InlineObject*>(story->owner) : nullptr;
    NoteLinePlace place{};
    if (!note || !(note->flags & kObjectNote) || !FindPageOfNoteLine(story->doc, note, area, y, &place)) return page;
    if (out) {
        out->page = place.page;
        out->originX = place.originX;
        out->originY = place.originY;
    }
    return place.page;
}

Story* FindStoryByValue(Story* story, int area) {
    // Each story on the way out with the area the position takes in it; the
    // last (outermost) one whose layout does not reach that area is kept.
    Story* found = nullptr;
    Story* s = story;
    int a = area;
    for (int depth = 0; s && depth < 100; ++depth) {
        if (a >= s->areaCount || GetLastLaidOutArea(s, a) != a) found = s;
        if (a >= s->areaCount) a = s->areaCount - 1;
        if (a < 0) a = 0;
        const int kind = s->kindFlags & kStoryKindMask;
        InlineObject* object = nullptr;
        int run = -1;
        if (kind == kStoryFrame) {
            FrameObject* frame = FindLinkedFrame(s, a, nullptr);
            if (!frame) frame = static_cast<FrameObject*>(s->owner);
            if (!frame || !(frame->flags & kObjectInText) || !frame->anchorParagraph) break;
            object = frame;
            run = frame->anchorParagraph->runCount > 0 ? ItemRun(frame) : -1;
        } else if (kind == kStoryCell) {
            Table* table = static_cast<Table*>(s->owner);
            if (!table || table->kind != kTableOfObject || table->fragmentCount <= 0) break;
            object = static_cast<InlineObject*>(table->owner);
            run = FindNthFragmentOfCell(table, s, a);
        } else {
            break;
        }
        Paragraph* anchor = object ? object->anchorParagraph : nullptr;
        if (!object || !object->anchorStory || !anchor || run < 0 || run >= anchor->runCount) break;
        s = object->anchorStory;
        a = anchor->runs[run].areaColumn & 0x0FFF;
    }
    return found;
}

int GetPositionLayoutInfo(Story* story, int area, int pageHint, PositionPageInfo* out, View* view,
                          DeviceContext* dc) {
    struct Path {
        PositionStep steps[100];
        int count;
    } path{};
    path.count = 0;
    PositionPageInfo info = {};
    const int page = WalkPositionOut(
        story, area, pageHint, &info,
        [](const PositionStep& step, void* user) {
            auto* p = static_cast<Path*>(user);
            if (p->count < 100) p->steps[p->count++] = step;
        },
        &path);
    if (out) *out = info;
    if (page < 0 || !view || !dc) return page;
    MapDCToViewPage(view, page, dc);
    // From the page inwards: each container's origin moves to the area and
    // turns with it.
    for (int i = path.count - 1; i >= 0; --i) {
        const PositionStep& st = path.steps[i];
        const SIZE size = {st.width, st.height};
        MoveOriginAndTurn(dc, st.dx, SnapHeightToDevice(dc, st.dy), &size, st.turns);
    }
    return page;
}

int GetCursorPage(View* view) {
    if (!view) return -1;
    if (view->cursorKind == kCursorCaret || view->cursorKind == kCursorSelection) {
        if (!(view->cursor.flags & kCursorLayoutValid)) UpdateCursorLayout(view->document, view->story, &view->cursor, 0);
        return GetLinePageInfo(view->story, view->cursor.areaIndex, view->cursor.y, view->pageHint, nullptr);
    }
    if (view->editMode == 1) return GetPageAtWindowY(view, 0);
    return -1;
}

InlineObject* GetObjectAtCursor(View* view) {
    switch (view->cursorKind) {
        case kCursorFrame: return view->selectedFrame;
        case kCursorCells: {
            auto* table = static_cast<Table*>(view->selectedTable);
            return table && table->kind == kTableOfObject ? static_cast<InlineObject*>(table->owner) : nullptr;
        }
        case kCursorCaret:
        case kCursorSelection:
            if (view->story && (view->story->kindFlags & kStoryKindMask) == kStoryFrame)
                return static_cast<InlineObject*>(view->story->owner);
            return nullptr;
        default: return nullptr;
    }
}

namespace {
struct EnclosingSearch {
    bool (*test)(const InlineObject* object);
    InlineObject* found;
};

int TakeEnclosing(void* user, int event, void* element, void*) {
    if ((event & 0x0F) != 1 || !element) return 0;
    auto* search = static_cast<EnclosingSearch*>(user);
    auto* object = static_cast<InlineObject*>(element);
    if (!search->test(object)) return 0;
    search->found = object;
    return 1;
}

InlineObject* FindEnclosing(Story* story, Table* table, InlineObject* object, bool (*test)(const InlineObject*)) {
    if (object && test(object)) return object;
    EnclosingSearch search{test, nullptr};
    WalkStories(story, table, object, TakeEnclosing, &search, 0xFF);
    return search.found;
}

constexpr uint16_t kObjectMarked = 0x0008;
constexpr uint32_t kPlacedOnEveryPage = 0x10;
}  // namespace

InlineObject* FindEnclosingMarkedFrame(Document*, Story* story, Table* table, InlineObject* object) {
    return FindEnclosing(story, table, object, [](const InlineObject* o) { return (o->flags & kObjectMarked) != 0; });
}

InlineObject* FindEnclosingPageFrame(Document*, Story* story, Table* table, InlineObject* object) {
    return FindEnclosing(story, table, object, [](const InlineObject* o) {
        return (o->type == kObjectFrame && (o->flags & (kObjectHeaderFrame | kObjectFooterFrame))) ||
               (o->placementFlags & kPlacedOnEveryPage) != 0;
    });
}
