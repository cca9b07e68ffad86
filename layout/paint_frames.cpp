/*
 * Draws a frame or positioned table by moving the device context's origin to its place, so that
 * decoration and contents are both laid out from 0, 0. Every move, turn and clip stands between a
 * save and a restore of the context, which leaves the page's own mapping as it was. A whole object
 * goes through DrawFrameObject, a stretch of a note's areas through DrawFrameStoryPart, and both
 * share DrawFrameDecoration.
 */
#include "layout/paint_frames.h"

#include <algorithm>

#include "docmodel/border_format.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/primitives.h"
#include "layout/note_parts.h"
#include "layout/page_areas.h"
#include "layout/paint_borders.h"
#include "layout/paint_flags.h"
#include "layout/paint_lines.h"
#include "layout/paint_snap.h"
#include "layout/paint_tables.h"
#include "graphics/painting_resources.h"
#include "docmodel/editing_view.h"

namespace {

// Counts the frames before this one; the count is also the index of the story area this frame
// shows. The limit of 4096 ends the walk if the links ever form a ring.
int IndexInChain(FrameObject* frame) {
    int i = 0;
    for (FrameObject* p = frame->previousFrame; p && i < 4096; p = p->previousFrame) ++i;
    return i;
}

}  // namespace

void DrawFrameBoundary(InlineObject* object, const RECT* rect, DeviceContext* dc, int sides) {
    (void)object;
    // One device pixel in logical units, so the lines stay one pixel thick at any zoom. The top
    // and left lines lie just outside the rectangle, the right and bottom ones just inside it.
    const int32_t px = DeviceToLogicalWidth(dc, 1), py = DeviceToLogicalHeight(dc, 1);
    BrushObject* brush = GetPaintingResources().lightGreyBrush;
    auto fill = [&](RECT r) {
        SnapRectToDevice(dc, &r);
        FillLogicalRect(dc, &r, brush);
    };
    if (sides & 1) fill({rect->left - px, rect->top - py, rect->right, rect->top});
    if (sides & 8) fill({rect->right - px, rect->top, rect->right, rect->bottom});
    if (sides & 4) fill({rect->left, rect->bottom - py, rect->right, rect->bottom});
    if (sides & 2) fill({rect->left - px, rect->top, rect->left, rect->bottom});
}

void DrawFrameLinkMarks(InlineObject* object, const RECT* rect, DeviceContext* dc) {
    if (object->type != 1) return;
    auto* frame = static_cast<FrameObject*>(object);
    const int32_t px = DeviceToLogicalWidth(dc, 1), py = DeviceToLogicalHeight(dc, 1);
    const int32_t left = rect->left - px, right = rect->right + px, top = rect->top - py, bottom = rect->bottom + py;
    const int32_t x = (left + right) / 2 - 4 * px;
    // The two marks are loaded once and kept for the program's life.
    static uintptr_t previousMark = 0, nextMark = 0;
    if (frame->previousFrame) {
        // A lookup that gave 0 is tried again at the next draw, and no mark appears until it
        // succeeds.
        if (!previousMark) previousMark = FindButtonImageNumberById(6115);
        if (previousMark) DrawIconAt(dc, x, top - 4 * py, previousMark, nullptr, 1);
    }
    if (frame->nextFrame) {
        if (!nextMark) nextMark = FindButtonImageNumberById(6114);
        if (nextMark) DrawIconAt(dc, x, bottom - py, nextMark, nullptr, 1);
    }
}

int DrawFrameDecoration(View* view, DeviceContext* dc, InlineObject* object, const SIZE* size, uint32_t flags) {
    if (object->type != 1) return 1;
    Document* doc = view->document;
    auto* frame = static_cast<FrameObject*>(object);
    const ObjectFormat* format = nullptr;
    // The mask covers three bits and one of them is enough. The index is checked against the
    // table, and a frame without a usable format gets no borders or shading.
    if ((object->flags & kFrameHasFormat) && frame->objectFormat >= 0 && frame->objectFormat < doc->objectFormats.count)
        format = &doc->objectFormats.items[frame->objectFormat];
    RECT box = {0, 0, size->cx, size->cy};
    if ((GetPaintViewOptions() & kViewOptFrameBoundaries) && !(flags & kPaintPrinter)) {
        int sides = 15;
        if (AllBits(object->flags, kFrameLinkMarks | kFrameSidesByPlacement)) {
            // A side is drawn only where the placement box stops short of the open limit. With x
            // 0, y 500, width 40000 and height 3000, left is at 0 and right reaches 40000, so both
            // are left out; top (1) and bottom (4) give sides 5.
            const int32_t* p = object->textArea;  // the placement box x, y, width, height
            sides = 0;
            if (p[0] != 0) sides |= 2;
            if (p[1] != 0) sides |= 1;
            if (p[0] + p[2] < kPlacementOpen) sides |= 8;
            if (p[1] + p[3] < kPlacementOpen) sides |= 4;
        }
        if (sides) DrawFrameBoundary(object, &box, dc, sides);
    }
    // Unlike the boundary above, borders and shading are drawn on the printer too.
    if (format) DrawObjectBorders(doc, dc, &box, &format->borders, &format->shading, int(flags & kPaintPrinter));
    return 1;
}

int DrawFrameObject(View* view, DeviceContext* dc, InlineObject* object, uint32_t flags) {
    const int32_t x = SnapWidthToDevice(dc, object->x), y = SnapHeightToDevice(dc, object->y);
    const int32_t w = SnapWidthToDevice(dc, object->width), h = SnapHeightToDevice(dc, object->height);
    // The link marks use page coordinates and lie outside the frame, so they are drawn before the
    // origin moves and the clip is set.
    if ((object->flags & kFrameLinkMarks) && !(flags & kPaintPrinter)) {
        RECT r = {x, y, x + w, y + h};
        DrawFrameLinkMarks(object, &r, dc);
    }
    Story* story = object->type == 1 ? static_cast<FrameObject*>(object)->story : nullptr;
    const int index = object->type == 1 ? IndexInChain(static_cast<FrameObject*>(object)) : 0;
    int turns = 0;
    SIZE box = {w, h};
    if (story) {
        int align[3] = {0, 0, 0};
        if (GetAreaTextAlignment(story, index, align)) turns = align[1] & 3;
        // A laid-out area already has its size in the direction of its text. Without one, an odd
        // number of quarter turns swaps the sides: a frame 3000 wide and 1000 high gets a box of
        // 1000 by 3000.
        if (index < story->areaCount) box = {story->areas[index].width, story->areas[index].height};
        else if (turns & 1) box = {h, w};
    }
    const int saved = SaveDCState(dc);
    if (saved) {
        int32_t ox = x, oy = y;
        // The print offsets are in device pixels and must be converted before they are added to
        // the logical origin.
        if (view->offscreenPrint) {
            ox += DeviceToLogicalWidth(dc, view->printOffsets[0]);
            oy += DeviceToLogicalHeight(dc, view->printOffsets[1]);
        }
        MoveOriginAndTurn(dc, ox, oy, story ? &box : nullptr, turns);
        // This comes before the clip, which would cut off the boundary lines lying one pixel
        // outside the box at the top and left.
        DrawFrameDecoration(view, dc, object, &box, flags);
        // A header or footer is as tall as its text, the rule of an empty
        // paragraph's border at its very edge: the device pixel that edge
        // falls in stays inside, so that the rule is not cut away at every
        // other resolution.
        const bool pageFrame = (object->flags & (kObjectHeaderFrame | kObjectFooterFrame)) != 0;
        const int32_t slack = pageFrame ? std::max<int32_t>(DeviceToLogicalHeight(dc, 1), 1) : 0;
        IntersectClipLogicalRect(dc, 0, -slack, box.cx, box.cy + slack);
    } else {
        DrawFrameDecoration(view, dc, object, &box, flags);
    }
    // A frame whose place in the chain has no area yet, or an area without a paragraph, shows its
    // decoration alone.
    if (story && index < story->areaCount && story->areas[index].firstParagraph)
        DrawStoryOnPage(view, dc, story, index, flags);
    else if (object->type == 2 && static_cast<TableObject*>(object)->table)
        DrawTableFragment(view, dc, static_cast<TableObject*>(object)->table, 0, flags);
    // Undoes the origin, the turn and the clip together.
    if (saved) RestoreDCState(dc, -1);
    return 1;
}

int DrawFrameStoryPart(View* view, DeviceContext* dc, InlineObject* object, const FrameStoryPart& part, uint32_t flags) {
    if (object->type != 1) return 0;
    Story* story = static_cast<FrameObject*>(object)->story;
    int32_t x = SnapWidthToDevice(dc, part.x), y = SnapHeightToDevice(dc, part.y);
    if (view->offscreenPrint) {
        x += DeviceToLogicalWidth(dc, view->printOffsets[0]);
        y += DeviceToLogicalHeight(dc, view->printOffsets[1]);
    }
    const int32_t width = SnapWidthToDevice(dc, object->width);
    // The height is the part's, not the object's, so the border encloses just the stretch shown
    // here.
    const SIZE box = {width, SnapHeightToDevice(dc, part.height)};
    // The decoration has its own save and restore, because each stretch below sets its origin from
    // the page's again.
    if (const int saved = SaveDCState(dc)) {
        MoveOriginAndTurn(dc, x, y, nullptr, 0);
        DrawFrameDecoration(view, dc, object, &box, flags);
        RestoreDCState(dc, -1);
    }
    // Each area's stretch at its place below the one before, cut to it.
    ForEachNoteStretch(story, part.area, part.from, part.height, [&](const NoteStretch& s) {
        const int saved = SaveDCState(dc);
        if (!saved) return true;
        // Lines keep their area coordinates, so the origin is raised by the stretch's top. With y
        // 1000, shown 300 and top 200 it lies at 1100, and the line at 200 lands at 1300, which is
        // y plus shown.
        MoveOriginAndTurn(dc, x, y + s.shown - s.top, nullptr, 0);
        // The wider of frame and area is used, so that text in an area wider than its frame is not
        // cut at the side.
        IntersectClipLogicalRect(dc, 0, s.top, std::max(width, story->areas[s.area].width), s.top + s.height);
        DrawStoryOnPage(view, dc, story, s.area, flags, {s.top, s.top + s.height});
        RestoreDCState(dc, -1);
        return false;
    });
    return 1;
}
