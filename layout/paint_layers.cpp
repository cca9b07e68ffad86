#include "layout/paint_layers.h"

#include <algorithm>

#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/border_format.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "layout/paint_borders.h"
#include "layout/positioned_object_anchors.h"
#include "drawing/draw_object.h"
#include "drawing/text_host/drawing_host.h"
#include "drawing/text_host/drawing_host_context.h"
#include "drawing/body_drawing_page.h"
#include "drawing/object_mode.h"
#include "drawing/objects/drawing_page.h"
#include "drawing/objects/object_traversal.h"
#include "drawing/host/drawing_host.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/pens_brushes.h"
#include "graphics/primitives.h"
#include "layout/paint_flags.h"
#include "layout/paint_frames.h"
#include "layout/paint_lines.h"
#include "layout/page_areas.h"
#include "layout/text_box_layout.h"
#include "layout/paint_pages.h"
#include "layout/paint_paragraph_borders.h"
#include "layout/paint_snap.h"
#include "layout/field_text_header_footer.h"
#include "layout/vertical_pages.h"
#include "graphics/screen_contexts.h"
#include "docstruct/header_footer_sets.h"
#include "graphics/painting_resources.h"
#include "docmodel/editing_view.h"

namespace {

struct KeepLayerFlag {
    View* view;
    uint32_t kept;
    explicit KeepLayerFlag(View* v) : view(v), kept(v->flags & kViewPaintLayers) {
        view->flags &= ~kViewPaintLayers;
    }
    ~KeepLayerFlag() { view->flags |= kept; }
};

// Which objects of a layer one paint takes: those of a page of the body
// layer or of a header/footer slot of a section's layer.
struct LayerFilter {
    bool section;
    int32_t pageOrSlot;
};

// Half a selection mark, and a pixel more.
constexpr int32_t kSelectionMarkPixels = 5;

bool HostOnLayerPart(const InlineObject* host, const LayerFilter& f) {
    if (!host || (host->flags & kObjectHiddenHost)) return false;
    if (f.section) return host->headerKind == f.pageOrSlot;
    // An object of the body that layout has not placed yet has no page:
    // it shows once the page of its anchor is laid out.
    return !(host->placementFlags & kHostPositionPending) && host->placementPage == f.pageOrSlot;
}

// Where the host record places its object.
RECT HostRect(const InlineObject* host) {
    return {LONG(host->x), LONG(host->y), LONG(host->x + host->width), LONG(host->y + host->height)};
}

bool InPass(const InlineObject* host, int pass) { return ((host->flags & kObjectInFrontOfText) != 0) == (pass == 1); }

// The text of a shape's host frame, inside the text rectangle that the
// shape's render information gives, turned by its quarter turns.
void DrawShapeText(View* view, DeviceContext* dc, DrawObject* object, const RECT& b, uint32_t flags) {
    InlineObject* host = object->hostItem;
    if (!host || host->type != kObjectFrame) return;
    auto* frame = static_cast<FrameObject*>(host);
    Story* story = frame->story;
    if (!story || story->areaCount <= 0) return;
    // A frame that continues a chain shows its own part of the shared story.
    const int area = std::max(IndexOfTextNode(story, frame), 0);
    if (area >= story->areaCount || !story->areas[area].firstParagraph) return;
    DrawRenderInfo info;
    object->GetRenderInfo(&info);
    const int32_t w = b.right - b.left, h = b.bottom - b.top;
    // The frame's own inset (inside the shape's line) on every side, as its text was laid out.
    const int32_t in = frame->inset;
    const int32_t left = b.left + MulDiv(w, info.textRect[0], kRenderFractionOne) + info.insets[0] + in;
    const int32_t top = b.top + MulDiv(h, info.textRect[1], kRenderFractionOne) + info.insets[1] + in;
    const int32_t right = b.left + MulDiv(w, info.textRect[2], kRenderFractionOne) - info.insets[2] - in;
    const int32_t bottom = b.top + MulDiv(h, info.textRect[3], kRenderFractionOne) - info.insets[3] - in;
    if (right <= left || bottom <= top || !SaveDCState(dc)) return;
    IntersectClipLogicalRect(dc, left, top, right, bottom);
    const SIZE size = {right - left, bottom - top};
    MoveOriginAndTurn(dc, left, top, &size, info.quarterTurns & 3);
    DrawStoryOnPage(view, dc, story, area, flags);
    RestoreDCState(dc, -1);
}

// One pass over a layer's objects, through the page's walk: the host says
// which objects belong to the page pass (the context's), and each object
// asks for the text of its text frame as it paints.
void PaintLayerObjects(DeviceContext* dc, DrawContext* context, DrawingPage* layer, const RECT* clip,
                       uint32_t flags) {
    HostContextScope scope;
    scope.Enter(context, layer);
    layer->UpdateGeometry(context);
    DrawPageLayers(layer, dc, clip, (flags & kPaintPrinter) ? 0 : 1);
    scope.Leave();
}

// The view's drawing selection of the layer, or null when the view has
// not made one for it.
LayerSelection* ViewLayerSelection(View* view, DrawingPage* layer, int section) {
    const int slot = section + 1;
    if (!view->layers || slot < 0 || slot > view->document->sections.count || slot >= view->layerSlots) return nullptr;
    auto* choice = static_cast<LayerSelection*>(view->layers[slot]);
    return choice && choice->layer == layer ? choice : nullptr;
}

// Paints one pass of a layer part, or with selectionOnly the selection
// frames of the view's selected objects in it, with the origin moved down
// by shift.
void PaintLayerPart(View* view, DeviceContext* dc, DrawingPage* layer, int section, PagePaintPass record,
                    const RECT& area, int32_t shift, uint32_t flags, bool selectionOnly) {
    if (!layer || !SaveDCState(dc)) return;
    Document* doc = view->document;
    // The selection marks stand half outside the objects' boxes: an object
    // at the area's edge keeps them whole.
    const int32_t markX = selectionOnly ? DeviceToLogicalWidth(dc, kSelectionMarkPixels) : 0;
    const int32_t markY = selectionOnly ? DeviceToLogicalHeight(dc, kSelectionMarkPixels) : 0;
    IntersectClipLogicalRect(dc, area.left - markX, area.top - markY, area.right + markX, area.bottom + markY);
    DrawContext context;
    InitDrawContext(&context, view, doc, dc);
    context.spare = &record;
    ShiftLogicalOrigin(dc, 0, shift, nullptr);
    RECT clip = area;
    OffsetRect(&clip, 0, shift);
    RECT visible = clip;
    if (!(flags & kPaintPrinter) && view->window) GetVisiblePagePart(view->window, dc, shift, &clip, &visible);
    InflateRect(&visible, markX, markY);
    if (selectionOnly) {
        // Objects behind the text are framed as well as those in front.
        record.flags |= kPassBothLayers;
        if (LayerSelection* choice = ViewLayerSelection(view, layer, section))
            PaintLayerSelectionFrames(choice, view->window, view->selectedFrame, &context, dc,
                                      (flags & kPaintPrinter) ? nullptr : &visible);
    } else {
        PaintLayerObjects(dc, &context, layer, (flags & kPaintPrinter) ? nullptr : &visible, flags);
    }
    RestoreDCState(dc, -1);
}

void PaintBodyLayer(View* view, DeviceContext* dc, int page, int pass, uint32_t flags, bool selectionOnly) {
    Document* doc = view->document;
    if (!doc->objectLayer || page >= doc->body.areaCount) return;
    const StoryArea& a = doc->body.areas[page];
    const PagePaintPass record = {pass == 1 ? (flags | kPaintInFront) : (flags & ~kPaintInFront), page, 0, 0};
    const RECT area = {0, 0, a.width, a.height};
    // The layout places each body-layer object inside its own page (its
    // host item holds page coordinates and the page it stands on), so the
    // layer is painted in the page's own coordinates.
    PaintLayerPart(view, dc, doc->objectLayer, -1, record, area, 0, flags, selectionOnly);
}

bool LayerHasObjects(const DrawingPage* layer) { return layer && layer->count > 0; }

// The section's layer of a page with the slot of its header/footer set;
// the header and footer layout places the objects of both slots at the
// page's own coordinates.
void PaintSectionLayer(View* view, DeviceContext* dc, int page, int slot, int pass, uint32_t flags,
                       bool selectionOnly) {
    Document* doc = view->document;
    if (page < 0 || page >= doc->pageCount || page >= doc->body.areaCount) return;
    const int section = doc->pages[page].section;
    if (section < 0 || section >= doc->sections.count) return;
    const Section& s = doc->sections.items[section];
    if (!LayerHasObjects(s.objectLayer)) return;
    const StoryArea& a = doc->body.areas[page];
    const PagePaintPass record = {pass == 1 ? (flags | kPaintInFront) : (flags & ~kPaintInFront), page,
                                     page - s.firstPage, slot};
    const RECT area = {0, 0, a.width, a.height};
    PaintLayerPart(view, dc, s.objectLayer, section, record, area, 0, flags, selectionOnly);
}

}  // namespace

// The text of a drawing object's text frame, asked by the object as it
// paints in a page pass: in the rectangle of the object, or of a group's
// member inside its group's.
void DrawLayerItemText(DrawContext* context, InlineObject* item) {
    const PagePaintPass* pass = context ? context->spare : nullptr;
    DrawingPage* page = CurrentHostDrawingPage();
    if (!pass || pass->page < 0 || !context->view || !context->dc || !page) return;
    DrawObject* object = page->FindObjectByHostItem(item, 0);
    if (!object) return;
    RECT b = HostRect(item);
    if (object->hostIsTextFrame) {
        DrawObject* top = page->FindObjectByHostItem(item, 1);
        if (!top || top == object || !top->hostItem) return;
        b = GroupMemberRect(top, object, HostRect(top->hostItem));
    }
    DrawShapeText(context->view, context->dc, object, b, pass->flags & ~kPaintInFront);
}

void DrawPageHeaderFooterLayer(View* view, DeviceContext* dc, int page, uint32_t flags) {
    KeepLayerFlag keep(view);
    Document* doc = view->document;
    const int slot = GetPageHeaderSlot(doc, page);
    HeaderFooterSet* set = slot >= 0 ? GetPageHeaderFooterSet(doc, page, 2) : nullptr;
    const bool borderPass = doc->viewMode != 1 && (doc->paintLayoutOptions & kLayoutOptBorderPassInHeaderLayer);
    if (!set) {
        if (borderPass && page < doc->body.areaCount) DrawStoryPass(view, dc, &doc->body, page, flags, 1);
        return;
    }
    RelayoutPageHeaderFooter(doc, page);
    // Objects behind the header and footer, the frames, then those in front.
    PaintSectionLayer(view, dc, page, slot, 2, flags, false);
    if (set->header) DrawFrameObject(view, dc, set->header, flags | kPaintHeaderFooter);
    if (set->footer) DrawFrameObject(view, dc, set->footer, flags | kPaintHeaderFooter);
    if (borderPass && page < doc->body.areaCount) DrawStoryPass(view, dc, &doc->body, page, flags, 1);
    PaintSectionLayer(view, dc, page, slot, 1, flags, false);
}

void DrawPageNotes(View* view, DeviceContext* dc, int page, uint32_t flags) {
    Document* doc = view->document;
    // A separator above the page's first footnote and above its first endnote.
    bool first[2] = {true, true};
    auto separator = [&](InlineObject* note, int32_t top) {
        const int kind = IsEndnote(note) ? 1 : 0;
        if (first[kind] && page < doc->body.areaCount && doc->body.areas[page].firstParagraph) {
            const StoryArea& a = doc->body.areas[page];
            const NoteSettings s = NoteSettingsOf(doc, note);
            const int32_t left = a.insets[0] + s.distances[0];
            const int32_t right = a.width - a.insets[2] - s.distances[2];
            const int32_t y = top - GetBorderLineWidth(&s.separator) - s.distances[3];
            if (s.separator.type && right > left)
                DrawBoxHorizontalLine(dc, left, right, y, &s.separator, nullptr, nullptr,
                                      PaintColourBrush(uint16_t(s.separator.colour < 0 ? 0 : s.separator.colour)), 1);
        }
        first[kind] = false;
    };
    // The rest of a note begun on a page before stands above the page's own.
    if (page >= 0 && page < doc->pageCount)
        if (const NoteContinuation& on = doc->pages[page].noteGoingOn; on.note && on.note->type == kObjectFrame) {
            separator(on.note, on.y);
            DrawFrameStoryPart(view, dc, on.note, {on.note->x, on.y, on.height, on.area, on.from}, flags);
        }
    for (int i = 0, n = PlacedNoteCount(doc); i < n; ++i) {
        InlineObject* note = PlacedNoteAt(doc, i);
        if (!note || note->placementPage < page) continue;
        if (note->placementPage > page + 1) break;
        if (note->placementPage != page) continue;
        separator(note, note->y);
        // Its first lines, as many as its frame is high.
        if (note->type == kObjectFrame) DrawFrameStoryPart(view, dc, note, {note->x, note->y, note->height, 0, 0}, flags);
        else DrawFrameObject(view, dc, note, flags);
    }
}

void DrawPageObjects(View* view, DeviceContext* dc, int page, int inFront, uint32_t flags) {
    KeepLayerFlag keep(view);
    Document* doc = view->document;
    if (inFront) {
        // A vertical page's notes are laid out with its lines.
        const int saved = BeginDrawingPageLines(doc, dc, page);
        DrawPageNotes(view, dc, page, flags);
        EndDrawingPageLines(doc, dc, page, saved);
    }
    if (PageHasLayerObjects(doc, page, inFront)) PaintBodyLayer(view, dc, page, inFront ? 1 : 2, flags, false);
}

int PageHasLayerObjects(Document* doc, int page, int inFront) {
    const DrawingPage* layer = doc->objectLayer;
    if (!layer) return 0;
    for (int32_t i = 0; i < layer->count; ++i) {
        const InlineObject* host = layer->objects[i] ? layer->objects[i]->hostItem : nullptr;
        if (HostOnLayerPart(host, {false, page}) && InPass(host, inFront ? 1 : 2)) return 1;
    }
    return 0;
}

void DrawObjectSelection(View* view, DeviceContext* dc, int page, uint32_t flags) {
    KeepLayerFlag keep(view);
    if (view->drawingLayerSection < 0) {
        PaintBodyLayer(view, dc, page, 1, flags, true);
    } else {
        const int slot = GetPageHeaderSlot(view->document, page);
        if (slot >= 0 && page < view->document->pageCount &&
            view->document->pages[page].section == view->drawingLayerSection)
            PaintSectionLayer(view, dc, page, slot, 1, flags, true);
    }
    // The marker lies in the page's own coordinates, also for an object of
    // a header/footer layer, and never goes to the printer.
    if (!(flags & kPaintPrinter))
        if (auto paint = GetDrawingHostViewHooks().paintAnchorMarker) paint(view->document, page, dc);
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
    Document* doc = view->document;
    // The body layer: every page; a section's layer: the pages of the
    // section, where facing pages keep the odd pages' objects one page
    // height lower.
    const int section = view->drawingLayerSection;
    const Section* s = section >= 0 && section < doc->sections.count ? &doc->sections.items[section] : nullptr;
    if (section >= 0 && !s) return 1;
    const int first = s ? (s->firstPage > 0 ? s->firstPage : 0) : 0;
    for (int page = first; page < doc->pageCount && page < doc->body.areaCount; ++page) {
        if (s && doc->pages[page].section != section) {
            if (page > first) break;
            continue;
        }
        if (GetStoryAreaVisibility(view, &doc->body, page) != 2) continue;
        if (!SaveDCState(dc)) continue;
        MapDCToViewPage(view, page, dc);
        IntersectClipLogicalRect(dc, 0, 0, doc->body.areas[page].width, doc->body.areas[page].height);
        if (rect) {
            if (s && (s->flags & kSectionFacingPages) && (page & 1))
                ShiftLogicalOrigin(dc, 0, SnapHeightToDevice(dc, s->pageHeight), nullptr);
            DrawTrackingFrame(dc, rect);
        } else {
            DrawObjectSelection(view, dc, page, GetPageDrawFlags(view, dc, 0));
        }
        RestoreDCState(dc, -1);
    }
    return 1;
}

void InvalidateDocumentViews(Document* doc, const RECT* rect, int32_t margin) {
    for (View* v = FirstView(); v; v = v->nextView) {
        if (v->document != doc || !v->window) continue;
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

int32_t BodyLayerPageTop(const Document* doc, int32_t page) {
    if (!doc || page < 0 || page >= doc->pageCount) return 0;
    return doc->pages[page].y - GetFirstPageTop(doc) - page * 2 * GetPageGap(doc);
}

void DrawAfterTextHook() {}
