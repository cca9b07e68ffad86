// The selection's painting: the page's objects in two layers through the
// selection's render cache, the selection frames, and the XOR feedback of
// a drag, a rubber band and the drop marker.
#include <initializer_list>
#include <new>

#include "drawing/draw_object.h"
#include "drawing/draw_undo.h"
#include "drawing/edit/drawing_selection.h"
#include "drawing/edit/creation_tool.h"
#include "drawing/edit/drawing_undo.h"
#include "drawing/objects/drawing_container.h"
#include "drawing/objects/drawing_page.h"
#include "drawing/objects/ole_frame.h"
#include "drawing/render/line_paint.h"
#include "drawing/render/shape_path.h"
#include "graphics/device_context.h"
#include "shapes/shape_factory.h"
#include "drawing/edit/selection_render_cache.h"

namespace {

// XOR drawing has no erase step: the same path in the same colour and pen width drawn a second
// time restores the pixels. The marker and the rubber band therefore share these constants, so
// that both passes match.
constexpr COLORREF kFeedbackColour = 0xFF0000;
constexpr uint32_t kFeedbackPen = 2;
constexpr int32_t kMarkerPixels = 50;

bool IsCommentFrame(const DrawObject* o) { return o && (o->flags & kDrawFlagCommentFrame) != 0; }

}  // namespace

// A shown marker, an active drag or creation mode asks the host for a redraw, unless the host is
// read-only. In the other cases a flag of 0 makes the call do nothing, so a caller passing 0 must
// call while one of those states still holds.
void DrawingSelection::RequestFeedbackRepaint(int flag) {
    if (HostIsReadOnly() == 0 && (markerShown || track.active || track.mode == kEditCreating))
        HostRedrawDrawingLayer();
    else if (flag)
        HostSelectionDrawn(0);
}

// The loop can touch slot 0 only: going from two caches to none empties it once, going from two to
// one empties nothing. Whatever the index, renderCache points at slot 0 afterwards; the index is
// merely remembered.
void DrawingSelection::SetRenderCache(int index, int count) {
    for (int i = count; i < cacheCount && i < 1; ++i)
        EmptySelectionRenderCache(renderCaches[i]);
    cacheCount = count;
    cacheIndex = index;
    renderCache = renderCaches[0];
}

void DrawingSelection::ClearRenderCaches() {
    EmptySelectionRenderCache(renderCaches[0]);
}

namespace {

// Steps 1 to 3 of both paints: the scope, the geometry, the OLE
// container's window and the drop marker erased.
struct PaintScope {
    HostContextScope scope;
    PaintScope(DrawingSelection* s, DrawContext* ctx) {
        // Entered before the page test, so the destructor's Leave has a matching Enter even when
        // there is no page.
        scope.Enter(ctx, s->page);
        if (!s->page) return;
        UpdateAllGeometry(s->page);
        const DrawingOleServices& ole = GetDrawingOleServices();
        if (s->page->owner && s->page->owner->oleContainer && ole.setWindow)
            ole.setWindow(s->page->owner->oleContainer, HostGetViewWindow());
        // The request has to go out while markerShown is still set: RequestFeedbackRepaint tests
        // it, and PaintTrackingFeedback draws the marker, and so erases it, only while it is set.
        if (s->markerShown) {
            s->RequestFeedbackRepaint(0);
            s->markerShown = 0;
        }
    }
    ~PaintScope() { scope.Leave(); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
};

void FillRequest(ObjectPaintRequest* r, DeviceContext* dc, const RECT* clip, int useCache, int32_t layerMask,
                 int32_t mode, RenderCache* cache) {
    // A null clip reaches the request as a null pointer, not as an empty box; the zeros only keep
    // the initialiser from reading through null.
    const int32_t box[4] = {clip ? clip->left : 0, clip ? clip->top : 0, clip ? clip->right : 0,
                            clip ? clip->bottom : 0};
    InitPaintRequest(r, dc, clip ? box : nullptr, useCache, layerMask, mode, cache);
}

}  // namespace

void DrawingSelection::PaintObjects(DrawContext* ctx, DeviceContext* dc, int useCache, int32_t layerMask,
                                    const RECT* clip) {
    PaintScope scope(this, ctx);
    if (!page || !dc) return;
    ObjectPaintRequest request;
    FillRequest(&request, dc, clip, useCache, layerMask, track.mode, renderCache);
    // The key is set before anything is drawn, so pictures kept for another zoom are dropped and
    // not reused at the wrong scale.
    if (useCache && renderCache) {
        DCPair scale;
        GetLogicalScale(dc, &scale);
        KeySelectionRenderCache(renderCache, scale.x, scale.y);
    }
    const int showComments = HostIsItemHidden(nullptr) != 0;
    DrawObjects(page, request, showComments ? 0 : 1);
    // With comments left out of the page pass, a comment frame that is the sole selected object is
    // still drawn here, so it stays visible while the user works on it.
    if (!showComments && selected.count == 1 && IsCommentFrame(GetFirstSelected())) GetFirstSelected()->Draw(request);
    DrawObject* editObject = editItem ? page->FindObjectByHostItem(editItem, 0) : nullptr;
    // Drawn once more after the whole page, which puts the object being edited on top of any that
    // overlap it. The selection frames are left out below while such an object exists.
    if (editObject) editObject->Draw(request);
    if (useCache && HostViewHasFocus()) {
        if (!editObject) DrawSelectionFrames(&selected, request, 0);
        if (hoverObject) hoverObject->Draw(request);
    }
}

void DrawingSelection::PaintSelectionFrames(DrawContext* ctx, DeviceContext* dc, int useCache, int32_t layerMask,
                                            const RECT* clip) {
    PaintScope scope(this, ctx);
    if (!page || !dc) return;
    ObjectPaintRequest request;
    FillRequest(&request, dc, clip, useCache, layerMask, track.mode, renderCache);
    if (useCache && HostViewHasFocus()) {
        DrawSelectionFrames(&selected, request, 0);
        HostSelectionDrawn(1);
    }
}

// One kind of feedback is drawn per call, in this order of precedence: the drop marker, the
// preview of an object being created, then a drag or rubber band. The objects and the selection
// frames are left to the other two paints.
void DrawingSelection::PaintTrackingFeedback(DrawContext* ctx, DeviceContext* dc) {
    if (!dc) return;
    HostContextScope scope;
    scope.Enter(ctx, page);
    if (markerShown) {
        // Two open lines: a flat rectangle would run each twice and so
        // take itself out again in XOR.
        const int32_t n = DeviceToLogicalWidth(dc, kMarkerPixels);
        const int32_t x = markerPoint[0], y = markerPoint[1];
        for (const POINT end : {POINT{x + n, y}, POINT{x, y + n}}) {
            ShapePath line;
            line.MoveTo(x, y);
            line.LineTo(end.x, end.y);
            DrawXorPath(dc, line, kFeedbackColour, kFeedbackPen);
        }
    } else if (track.mode == kEditCreating && tool) {
        const int32_t t = tool->type;
        if (t >= 13 && t <= 15 && track.hoverObject) track.hoverObject->DrawConnectionSites(dc);
        // The tool takes in the current track before MakePreview, so the preview follows the
        // latest pointer position.
        tool->Track(track);
        const bool line = t >= 10 && t <= 12;
        // Types other than 10 to 12 need an extent in both directions: a drag from (10, 10) to
        // (50, 10) gives no preview for them, but does for types 10 to 12, which may be flat.
        if ((track.active && track.x != track.startX && track.y != track.startY) || line) {
            if (DrawObject* preview = tool->MakePreview()) {
                preview->DrawOutline(dc, nullptr, track);
                preview->Release();
            }
        }
    } else if (track.active && !IsPointNearPoint({track.startX, track.startY}, {track.x, track.y}, 1)) {
        const int text = TrackingUndoText(hit.kind);
        if (hit.kind == kTrackNothing) {
            const RECT band = {track.startX, track.startY, track.x, track.y};
            DrawXorRect(dc, band, kFeedbackColour, kFeedbackPen);
        } else if (text && selected.count) {
            // The drag applied for the moment: the outlines drawn, the
            // objects put back from the snapshot in the same call.
            DrawUndoAction* snapshot = MakeUndoAction(text, 0);
            // ApplyTrackingDrag gets a copy, so whatever it adjusts for this one drawing does not
            // leak into the track that the next mouse move continues from.
            DragState drag = track;
            dragResult = ApplyTrackingDrag(&selected, hit, &drag);
            if (dragResult) {
                // The outlines must be drawn between the drag and Restore, as the objects hold the
                // dragged geometry only in that interval.
                DrawOutlines(&selected, dc, &hit, drag);
                HostSelectionDrawn(0);
                if (auto* a = dynamic_cast<RecordUndoAction*>(snapshot)) a->Restore(nullptr, 0);
            }
            if (snapshot) snapshot->Release(1);
        }
    }
    scope.Leave();
}

// Serves two calls: without a site it shows, moves or hides the drop marker, with one it places a
// new OLE frame at the point. The result is 0 outside a window view, without a page, or when the
// frame cannot take the item; in that last case the new object is released again.
int DrawingSelection::DropOleObject(POINT point, int show, OleObjectSite* site) {
    if (!HostIsWindowView()) return 0;
    if (!site) {
        // The marker is drawn in XOR: a shown one is drawn once more to go.
        if (markerShown) RequestFeedbackRepaint(0);
        // The old marker has been requested away at its old point by now; changing markerPoint
        // earlier would make the second XOR pass hit other pixels and leave the first one
        // standing.
        markerShown = show;
        if (show) {
            markerPoint[0] = point.x;
            markerPoint[1] = point.y;
            RequestFeedbackRepaint(0);
        }
        return 1;
    }
    if (!page) return 0;
    DrawObject* o = CreateDrawObject(kTypeOleFrameFirst, 0);
    OleFrameObject* frame = AsOleFrame(o);
    OleContainer* container = page->owner ? page->owner->oleContainer : nullptr;
    if (!frame || !frame->SetOleItem(container, site)) {
        if (o) o->Release();
        return 0;
    }
    // The 10 by 10 box only fixes the top left corner; the next call replaces the size with the
    // picture's.
    frame->SetBounds({point.x, point.y, point.x + 10, point.y + 10});
    frame->ResetToPictureSize();
    // Recorded before the frame joins the page: undo takes it off again.
    if (DrawUndoAction* action = MakeUndoAction(kUndoNewObject, 1)) {
        HostRecordUndo(action);
        action->Release(1);
    }
    AddDrawingObject(page, frame);
    page->MakeUniqueObjectName(frame, nullptr);
    frame->Invalidate();
    frame->Release();  // the page's reference keeps it
    return 1;
}
