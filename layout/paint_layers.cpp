#include "layout/paint_layers.h"

#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/border_format.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "layout/paint_borders.h"
#include "drawing/paint_layers_least.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/primitives.h"
#include "layout/paint_flags.h"
#include "layout/paint_frames.h"
#include "layout/paint_pages.h"
#include "layout/paint_paragraph_borders.h"
#include "layout/paint_snap.h"
#include "layout/field_text_header_footer.h"
#include "layout/view_device_contexts.h"
#include "shell/header_footer_sets.h"
#include "shell/painting_resources.h"
#include "view/view_cursor.h"

namespace {

// The body layer keeps all pages stacked without gaps.
int32_t BodyLayerShift(Document* doc, int page) {
    if (page < 0 || page >= doc->pageCount) return 0;
    return doc->pages[page].y - GetFirstPageTop(doc) - page * 2 * GetPageGap(doc);
}

struct KeepLayerFlag {
    View* view;
    uint32_t kept;
    explicit KeepLayerFlag(View* v) : view(v), kept(v->stateFlags & kViewPaintLayers) {
        view->stateFlags &= ~kViewPaintLayers;
    }
    ~KeepLayerFlag() { view->stateFlags |= kept; }
};

void PaintBodyLayer(View* view, DeviceContext* dc, int page, int pass, uint32_t flags, bool selectionOnly) {
    Document* doc = view->doc;
    DrawingSelection* layer = GetDocumentBodyLayer(doc);
    if (!layer || page >= doc->body.areaCount) return;
    if (!SaveDCState(dc)) return;
    const StoryArea& a = doc->body.areas[page];
    IntersectClipLogicalRect(dc, 0, 0, a.width, a.height);
    LayerPaintRecord record = {pass == 1 ? (flags | kPaintInFront) : (flags & ~kPaintInFront), page, 0, 0};
    DrawContext context;
    InitDrawContext(&context, view, doc, dc);
    context.spare = &record;
    const int32_t shift = SnapHeightToDevice(dc, BodyLayerShift(doc, page));
    ShiftLogicalOrigin(dc, 0, shift, nullptr);
    RECT clip = {0, 0, a.width, a.height};
    OffsetRect(&clip, 0, shift);
    RECT visible = clip;
    if (!(flags & kPaintPrinter) && view->window) GetVisiblePagePart(view->window, dc, shift, &clip, &visible);
    if (selectionOnly)
        layer->PaintSelectionInRect(&context, dc, 1, 2, nullptr);
    else
        layer->PaintLayer(&context, dc, 1, pass, (flags & kPaintPrinter) ? nullptr : &visible);
    RestoreDCState(dc, -1);
}

}  // namespace

void DrawPageHeaderFooterLayer(View* view, DeviceContext* dc, int page, uint32_t flags) {
    KeepLayerFlag keep(view);
    Document* doc = view->doc;
    const int slot = GetPageHeaderSlot(doc, page);
    HeaderFooterSet* set = slot >= 0 ? GetPageHeaderFooterSet(doc, page, 2) : nullptr;
    const bool borderPass = doc->viewMode != 1 && (doc->paintLayoutOptions & kLayoutOptBorderPassInHeaderLayer);
    if (!set) {
        if (borderPass && page < doc->body.areaCount) DrawStoryPass(view, dc, &doc->body, page, flags, 1);
        return;
    }
    RelayoutPageHeaderFooter(doc, page);
    if (set->header) DrawFrameObject(view, dc, set->header, flags | kPaintHeaderFooter);
    if (set->footer) DrawFrameObject(view, dc, set->footer, flags | kPaintHeaderFooter);
    if (borderPass && page < doc->body.areaCount) DrawStoryPass(view, dc, &doc->body, page, flags, 1);
}

void DrawPageNotes(View* view, DeviceContext* dc, int page, uint32_t flags) {
    Document* doc = view->doc;
    bool first = true;
    for (int i = 0, n = PlacedNoteCount(doc); i < n; ++i) {
        InlineObject* note = PlacedNoteAt(doc, i);
        if (!note || note->placementPage < page) continue;
        if (note->placementPage > page + 1) break;
        if (note->placementPage != page) continue;
        if (first && page < doc->body.areaCount && doc->body.areas[page].firstParagraph) {
            // The separator above the first note of the page.
            const StoryArea& a = doc->body.areas[page];
            const NoteSettings& s = doc->notes;
            const int32_t left = a.insets[0] + s.distances[0];
            const int32_t right = a.width - a.insets[2] - s.distances[2];
            const int32_t y = note->y - GetBorderLineWidth(&s.separator) - s.distances[3];
            if (s.separator.type && right > left)
                DrawBoxHorizontalLine(dc, left, right, y, &s.separator, nullptr, nullptr,
                                      PaintColourBrush(uint16_t(s.separator.colour < 0 ? 0 : s.separator.colour)), 1);
        }
        first = false;
        DrawFrameObject(view, dc, note, flags);
    }
}

void DrawPageObjects(View* view, DeviceContext* dc, int page, int inFront, uint32_t flags) {
    KeepLayerFlag keep(view);
    Document* doc = view->doc;
    if (inFront) DrawPageNotes(view, dc, page, flags);
    if (PageHasLayerObjects(doc, page, inFront)) PaintBodyLayer(view, dc, page, inFront ? 1 : 2, flags, false);
}

int PageHasLayerObjects(Document* doc, int page, int inFront) {
    const DrawingSelection* layer = GetDocumentBodyLayer(doc);
    if (!layer) return 0;
    for (int32_t i = 0; i < layer->count; ++i) {
        const LayerShape& s = layer->shapes[i];
        if ((s.flags & kShapeHidden) || s.page != page) continue;
        if (((s.flags & kShapeInFront) != 0) == (inFront != 0)) return 1;
    }
    return 0;
}

void DrawObjectSelection(View* view, DeviceContext* dc, int page, uint32_t flags) {
    KeepLayerFlag keep(view);
    DrawingSelection* layer = GetDocumentBodyLayer(view->doc);
    if (!layer || layer->selected < 0 || layer->selected >= layer->count) return;
    if (layer->shapes[layer->selected].page != page || (layer->shapes[layer->selected].flags & kShapeHidden)) return;
    PaintBodyLayer(view, dc, page, 1, flags, true);
}

void GetVisiblePagePart(HWND window, DeviceContext* dc, int32_t yShift, const RECT* area, RECT* out) {
    RECT client = {};
    GetClientRect(window, &client);
    int32_t p[4] = {client.left, client.top, client.right, client.bottom};
    MapPointsToLogical(dc, p, 2);
    RECT r = {p[0], p[1], p[2], p[3]};
    if (r.left < 0) r.left = 0;
    if (r.top < 0) r.top = 0;
    if (r.right > area->right) r.right = area->right;
    if (r.bottom > yShift + (area->bottom - area->top)) r.bottom = yShift + (area->bottom - area->top);
    RECT clip = {};
    GetClipBoxLogical(dc, &clip);
    if (!IntersectRect(out, &r, &clip)) *out = {0, 0, 0, 0};
}

void DrawTrackingFrame(DeviceContext* dc, const RECT* rect) {
    RECT r = *rect;
    OrderPair(&r.left, &r.right);
    OrderPair(&r.top, &r.bottom);
    const int32_t p = DeviceToLogicalWidth(dc, 1), q = DeviceToLogicalHeight(dc, 1);
    if (r.left == r.right) {
        RECT line = {r.left, r.top, r.left + p, r.bottom};
        InvertLogicalRect(dc, &line);
    } else if (r.top == r.bottom) {
        RECT line = {r.left, r.top, r.right, r.top + q};
        InvertLogicalRect(dc, &line);
    } else {
        const int32_t old = SetDCRasterOp(dc, 3);
        DrawFrameRect(dc, r.left, r.top, r.right + p, r.bottom + q, p, q, GetPaintingResources().whiteBrush);
        SetDCRasterOp(dc, old);
    }
}

int DrawViewDrawingLayer(View* view, DeviceContext* dc, const RECT* rect) {
    Document* doc = view->doc;
    for (int page = 0; page < doc->pageCount && page < doc->body.areaCount; ++page) {
        if (GetStoryAreaVisibility(view, &doc->body, page) != 2) continue;
        if (!SaveDCState(dc)) continue;
        MapDCToViewPage(view, page, dc);
        IntersectClipLogicalRect(dc, 0, 0, doc->body.areas[page].width, doc->body.areas[page].height);
        if (rect)
            DrawTrackingFrame(dc, rect);
        else
            DrawObjectSelection(view, dc, page, GetPageDrawFlags(view, dc, 0));
        RestoreDCState(dc, -1);
    }
    return 1;
}

void InvalidateDocumentViews(Document* doc, const RECT* rect, int32_t margin) {
    for (View* v = FirstView(); v; v = v->nextView) {
        if (v->doc != doc || !v->window) continue;
        if (!rect) {
            InvalidateRect(v->window, nullptr, FALSE);
            continue;
        }
        DeviceContext* dc = AcquireViewDC(v);
        if (!dc) continue;
        int32_t p[4] = {rect->left, rect->top, rect->right, rect->bottom};
        MapPointsToDevice(dc, p, 2);
        RECT r = {p[0] - margin, p[1] - margin, p[2] + margin, p[3] + margin};
        InvalidateRect(v->window, &r, FALSE);
        ReleaseViewDC(v);
    }
}

void DrawAfterTextHook() {}
