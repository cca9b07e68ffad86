// The host's answers by the page rules: the objects of the body layer and
// of the sections' header/footer layers, anchored to pages and paragraphs.
//
// The layout paints each page's objects with the device context mapped to
// that page, so the rectangles the module keeps and asks for are those of
// the object on its page (the anchor's page-relative x and y), not points
// of the document's column of pages.
#include <cstring>

#include "docmodel/document.h"
#include "docmodel/editing_view.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/undo_drawing.h"
#include "docmodel/undo_records.h"
#include "drawing/text_host/drawing_anchors.h"
#include "drawing/text_host/drawing_frames.h"
#include "drawing/text_host/drawing_host.h"
#include "drawing/text_host/drawing_host_answers.h"
#include "docstruct/frame_chain.h"
#include "docstruct/inline_object.h"
#include "docstruct/object_name.h"
#include "docstruct/object_walk.h"
#include "drawing/draw_object.h"
#include "drawing/object_mode.h"
#include "drawing/body_drawing_page.h"
#include "drawing/host/drawing_host.h"
#include "graphics/device_context.h"

namespace {

// The document's drawing state while the module changes objects.
constexpr uint32_t kDocDrawingBatch = 0x80;
constexpr uint32_t kDocFeedbackDrawn = 0x100;
constexpr uint32_t kDocObjectsChanged = 0x20000;
constexpr uint32_t kDocStatusRefreshPending = 0x400000;
// The document's option word: form controls repaint the views.
constexpr uint16_t kOptionRepaintFormControls = 0x4000;
constexpr uint16_t kOptionShowHiddenObjects = 0x1000;
constexpr uint16_t kOptionPrintHiddenObjects = 0x2000;
// The host item's placement flag of an object layout has not placed yet.
constexpr uint32_t kPlacementPositionPending = 0x0002;
constexpr int kUndoTextDrawing = 16952;
constexpr int kUndoTextCommentFrame = 16712;
constexpr int kUndoTextUnlinkFrames = 25082;
constexpr int kNewAnchorWrapKind = 0x200;

const DrawingHostViewHooks& Hooks() { return GetDrawingHostViewHooks(); }
View* ViewOf(const DrawContext* c) { return c ? c->view : nullptr; }
Document* DocOf(const DrawContext* c) { return c ? c->document : nullptr; }
ObjectAnchor* AnchorAt(intptr_t v) { return reinterpret_cast<ObjectAnchor*>(v); }

FrameObject* FrameOf(intptr_t item) {
    auto* object = reinterpret_cast<InlineObject*>(item);
    return object && object->type == kObjectFrame ? static_cast<FrameObject*>(object) : nullptr;
}

// The undo group the module opened (code 50) and the document it is for.
UndoCollection gHostUndoGroup = {};
Document* gHostUndoDocument = nullptr;

// The section of an anchor: a header/footer anchor names it, a page
// anchor's page (clamped to the laid-out pages) lies in it, any other
// anchor's body paragraph belongs to it; 0 when that section is missing.
int AnchorSection(const Document* doc, const ObjectAnchor& a) {
    int section = 0;
    if (a.flags & kAnchorHeaderFooter) {
        section = a.section;
    } else if (a.flags & kAnchorPageOnly) {
        int page = a.paragraph;
        if (page >= doc->pageCount) page = doc->pageCount - 1;
        if (page >= 0 && doc->pages) section = doc->pages[page].section;
    } else if (const Paragraph* p = ParagraphAtIndex(&doc->body, a.paragraph)) {
        section = p->section;
    }
    return section >= 0 && section < doc->sections.count ? section : 0;
}

// Codes 63 and 64: the page of the anchor's section, less its margins for 64.
void AnchorPageSize(const Document* doc, const ObjectAnchor& anchor, bool lessMargins, SIZE* out) {
    if (!doc || doc->sections.count <= 0) return;
    const Section& s = doc->sections.items[AnchorSection(doc, anchor)];
    *out = {s.pageWidth, s.pageHeight};
    if (!lessMargins) return;
    out->cx -= s.marginLeft + s.marginRight;
    out->cy -= s.marginTop + s.marginBottom;
}

// The object's rectangle on its page.
RECT PageRectOfAnchor(const ObjectAnchor& a) { return {a.x, a.y, a.x + a.width, a.y + a.height}; }

// 0 when the anchored object belongs to the page pass being painted (or
// when no pass is set), 2 when it belongs elsewhere.
int AnchorPassMatch(const DrawContext* context, const ObjectAnchor& a) {
    if (a.flags & kAnchorAbsolute) return 2;
    const PagePaintPass* pass = context ? context->spare : nullptr;
    if (!pass) return 0;
    if (a.flags & kAnchorNotShown) return 2;
    const bool inFrontPass = (pass->flags & kPassInFront) != 0;
    const bool behind = (a.flags & kAnchorBehindText) != 0;
    if (!(pass->flags & kPassBothLayers) && inFrontPass == behind) return 2;
    if (a.flags & kAnchorHeaderFooter) return a.page == pass->slot ? 0 : 2;
    return a.page == pass->page ? 0 : 2;
}

// Code 32: 1 when the object belongs to the page pass being painted. The
// layout keeps an object's placement in its host item (page or
// header/footer slot, in front of or behind the text, hidden, not shown);
// an object without one answers by its anchor. Outside a page pass every
// object counts as on the page.
int ObjectOnPaintedPass(const DrawContext* context, DrawObject* object) {
    const PagePaintPass* pass = context ? context->spare : nullptr;
    if (!object || !pass) return object ? 1 : 0;
    const InlineObject* host = object->hostItem;
    if (!host) {
        const auto* anchor = static_cast<const ObjectAnchor*>(object->hostItemData);
        return anchor && AnchorPassMatch(context, *anchor) == 0 ? 1 : 0;
    }
    if (host->flags & kObjectHiddenHost) return 0;
    if (!(pass->flags & kPassBothLayers) &&
        ((host->flags & kObjectInFrontOfText) != 0) != ((pass->flags & kPassInFront) != 0))
        return 0;
    const Document* doc = context->document;
    const bool bodyLayer = !doc || HostGetCurrentPage() == doc->objectLayer;
    if (bodyLayer ? host->placementPage != pass->page : host->headerKind != pass->slot) return 0;
    // An object of the body has no page before layout places it.
    if (bodyLayer && (host->placementFlags & kPlacementPositionPending)) return 0;
    return object->alwaysShown || !doc || IsObjectShown(doc, host, (pass->flags & kPassPrinting) != 0) ? 1 : 0;
}

void ConvertPairs(DeviceContext* dc, POINT* pairs, intptr_t n, bool toDocument) {
    if (!dc || !pairs) return;
    for (intptr_t i = 0; i < n; ++i) {
        if (toDocument) {
            pairs[i].x = DeviceToLogicalWidth(dc, pairs[i].x);
            pairs[i].y = DeviceToLogicalHeight(dc, pairs[i].y);
        } else {
            pairs[i].x = LogicalToDeviceWidth(dc, pairs[i].x);
            pairs[i].y = LogicalToDeviceHeight(dc, pairs[i].y);
        }
    }
}

// The top-level object of a layer that answers the test: the module's
// current page first, then the document's layers.
template <class Test>
DrawObject* FindLayerObject(const Document* doc, Test test) {
    auto in = [&test](const DrawingPage* layer) -> DrawObject* {
        for (int32_t i = 0, n = DrawingPageObjectCount(layer); i < n; ++i)
            if (DrawObject* o = DrawingPageObjectAt(layer, i); o && test(o)) return o;
        return nullptr;
    };
    if (DrawObject* o = in(HostGetCurrentPage())) return o;
    if (!doc) return nullptr;
    if (DrawObject* o = in(doc->objectLayer)) return o;
    for (int32_t s = 0; s < doc->sections.count; ++s)
        if (DrawObject* o = in(doc->sections.items[s].objectLayer)) return o;
    return nullptr;
}

// Position specs as the layout reads them: alignment, reference, offset.
constexpr int32_t kSpecAlignStart = 0;
constexpr int32_t kSpecFromPage = 0;

// A position spec follows a move of its object from `from` to `to` (page
// positions): an offset from its reference moves by the same way; an
// alignment becomes an offset from the page's edge.
void MoveSpec(int32_t spec[3], int32_t from, int32_t to) {
    if (spec[0] == kSpecAlignStart) {
        spec[2] += to - from;
        return;
    }
    spec[0] = kSpecAlignStart;
    spec[1] = kSpecFromPage;
    spec[2] = to;
}

// The layout places a layer object from its host item (page-relative, as
// the anchor): the item takes the frame, and its position specs the move,
// so that a new layout leaves the object there. A text frame inside a
// shape is placed from the shape itself.
void PlaceHostItem(DrawObject* object, const RECT& r) {
    InlineObject* host = object ? object->hostItem : nullptr;
    if (!host || object->hostIsTextFrame) return;
    if (r.left != host->x) MoveSpec(host->horizontalSpec, host->x, r.left);
    if (r.top != host->y) MoveSpec(host->verticalSpec, host->y, r.top);
    host->x = r.left;
    host->y = r.top;
    host->width = r.right - r.left;
    host->height = r.bottom - r.top;
}

// Codes 44 and 45 for the host item of a shape (not a text frame): after a
// move, a size or an undo the item takes the frame the object holds.
void FollowObjectFrame(const DrawContext* c, InlineObject* host) {
    if (!c || !c->dc || !host) return;
    DrawObject* object = FindLayerObject(c->document, [host](const DrawObject* o) { return o->hostItem == host; });
    if (object) PlaceHostItem(object, object->bounds);
}

// Codes 7 and 15: the module placed the object anew on its page.
void StoreObjectRect(DrawContext* c, intptr_t p, intptr_t q) {
    if (!p || !q || !c || !c->dc) return;
    const auto* r = reinterpret_cast<const RECT*>(p);
    ObjectAnchor* a = AnchorAt(q);
    a->x = r->left;
    a->y = r->top;
    a->width = r->right - r->left;
    a->height = r->bottom - r->top;
    PlaceHostItem(FindLayerObject(c->document, [a](const DrawObject* o) { return o->hostItemData == a; }), *r);
}

int LinkedFrame(FrameObject* linked, intptr_t out) {
    if (!linked) return 0;
    if (out) *reinterpret_cast<InlineObject**>(out) = linked;
    return linked->number;
}

void RefreshStatus(View* view) {
    if (view && Hooks().refreshStatus) Hooks().refreshStatus(view);
}

// Code 2 for an object on an inline drawing's own page: the drawing in the
// text whose object carries the anchor.
struct InlineDrawingSearch {
    const void* anchor;
    InlineObject* found;
};

int FindInlineDrawing(Document*, InlineObject* object, void* user, void*) {
    auto* search = static_cast<InlineDrawingSearch*>(user);
    if (object->type != kObjectDrawing) return 1;
    const DrawObject* drawing = static_cast<DrawingInlineObject*>(object)->drawObject;
    if (!drawing || drawing->hostItemData != search->anchor) return 1;
    search->found = object;
    return 0;
}

}  // namespace

namespace host_answer {

intptr_t HostInvalidateRect(DrawContext* c, intptr_t p, intptr_t q) {
    Document* doc = DocOf(c);
    if (!doc) return 0;
    MergeSelectionAnchors(ViewOf(c));
    doc->stateFlags &= ~kDocFeedbackDrawn;
    if (Hooks().invalidateDocument) Hooks().invalidateDocument(doc, reinterpret_cast<const RECT*>(p), int(q));
    return 0;
}

intptr_t HostObjectLayoutChanged(DrawContext* c, intptr_t p, intptr_t) {
    Document* doc = DocOf(c);
    if (!doc) return 0;
    const ObjectAnchor* a = AnchorAt(p);
    if (a && (a->flags & kAnchorInlineDrawing)) {
        InlineDrawingSearch search = {a, nullptr};
        ForEachInlineObject(FindInlineDrawing, doc, true, &search, nullptr);
        if (search.found && Hooks().relayoutInlineDrawing) Hooks().relayoutInlineDrawing(doc, search.found);
    } else {
        doc->stateFlags |= kDocObjectsChanged;
    }
    if (Hooks().invalidateDocument) Hooks().invalidateDocument(doc, nullptr, 0);
    return 0;
}

intptr_t HostDrawLayer(DrawContext* c, intptr_t, intptr_t) {
    if (View* view = ViewOf(c); view && Hooks().redrawDrawingLayer) Hooks().redrawDrawingLayer(view, c->dc);
    return 0;
}

intptr_t HostSnapPoints(DrawContext* c, intptr_t p, intptr_t q) {
    const uint32_t word = uint32_t(q);
    SnapPoints(DocOf(c), reinterpret_cast<POINT*>(p), int(word & 0x7FFFFFFF), (word & 0x80000000u) ? 1 : 0);
    return 0;
}

intptr_t HostGetObjectRect(DrawContext* c, intptr_t p, intptr_t q) {
    if (!q) return 2;
    if (p) *reinterpret_cast<RECT*>(p) = PageRectOfAnchor(*AnchorAt(q));
    return AnchorPassMatch(c, *AnchorAt(q));
}

intptr_t HostSetObjectRect(DrawContext* c, intptr_t p, intptr_t q) {
    StoreObjectRect(c, p, q);
    return 0;
}

intptr_t HostSetObjectRectLoose(DrawContext* c, intptr_t p, intptr_t q) {
    StoreObjectRect(c, p, q);
    return 0;
}

intptr_t HostDeviceToLogical(DrawContext* c, intptr_t p, intptr_t q) {
    ConvertPairs(c ? c->dc : nullptr, reinterpret_cast<POINT*>(p), q, true);
    return 0;
}

intptr_t HostDeviceToLogicalDistances(DrawContext* c, intptr_t p, intptr_t q) { return HostDeviceToLogical(c, p, q); }

intptr_t HostLogicalToDevice(DrawContext* c, intptr_t p, intptr_t q) {
    ConvertPairs(c ? c->dc : nullptr, reinterpret_cast<POINT*>(p), q, false);
    return 0;
}

intptr_t HostLogicalToDeviceDistances(DrawContext* c, intptr_t p, intptr_t q) { return HostLogicalToDevice(c, p, q); }

intptr_t HostSetAnchorData(DrawContext*, intptr_t p, intptr_t q) {
    if (p && q) std::memcpy(AnchorAt(q), reinterpret_cast<const void*>(p), sizeof(ObjectAnchor));
    return 0;
}

intptr_t HostGetAnchorData(DrawContext*, intptr_t p, intptr_t q) {
    if (p && q) std::memcpy(reinterpret_cast<void*>(q), AnchorAt(p), sizeof(ObjectAnchor));
    return 0;
}

intptr_t HostPointToPagePosition(DrawContext* c, intptr_t p, intptr_t q) {
    // The module's points are already relative to the object's page.
    if (p && q && c && c->dc) *reinterpret_cast<POINT*>(q) = *reinterpret_cast<const POINT*>(p);
    return 0;
}

intptr_t HostGetWrapKind(DrawContext*, intptr_t p, intptr_t q) {
    if (p && q) *reinterpret_cast<int32_t*>(p) = int32_t(AnchorAt(q)->flags & kAnchorWrapKinds);
    return 0;
}

intptr_t HostSetWrapKind(DrawContext*, intptr_t p, intptr_t q) {
    if (ObjectAnchor* a = AnchorAt(q)) a->flags = (a->flags & ~kAnchorWrapKinds) | (uint32_t(p) & kAnchorWrapKinds);
    return 0;
}

intptr_t HostIsInFrontOfText(DrawContext*, intptr_t p, intptr_t) {
    return p && !(AnchorAt(p)->flags & kAnchorBehindText) ? 1 : 0;
}

intptr_t HostSetInFrontOfText(DrawContext*, intptr_t p, intptr_t q) {
    if (ObjectAnchor* a = AnchorAt(q)) a->flags = (a->flags & ~kAnchorBehindText) | (p == 0 ? kAnchorBehindText : 0);
    return 0;
}

intptr_t HostInitAnchor(DrawContext*, intptr_t p, intptr_t) {
    if (ObjectAnchor* a = AnchorAt(p)) {
        a->flags |= kAnchorBehindText | kNewAnchorWrapKind;
        a->horizontalMode = a->horizontalReference = 0;
        a->verticalMode = a->verticalReference = 0;
    }
    return 0;
}

intptr_t HostGetObjectSize(DrawContext*, intptr_t p, intptr_t q) {
    if (p && q) *reinterpret_cast<SIZE*>(q) = {AnchorAt(p)->width, AnchorAt(p)->height};
    return 0;
}

intptr_t HostSetObjectSize(DrawContext*, intptr_t p, intptr_t q) {
    if (!p || !q) return 0;
    const auto* size = reinterpret_cast<const SIZE*>(q);
    AnchorAt(p)->width = size->cx;
    AnchorAt(p)->height = size->cy;
    return 0;
}

intptr_t HostIsReadOnly(DrawContext*, intptr_t, intptr_t) { return 1; }

intptr_t HostGetObjectArea(DrawContext* c, intptr_t p, intptr_t) {
    if (!p) return 0;
    auto* r = reinterpret_cast<RECT*>(p);
    ObjectArea(ViewOf(c), r);
    // The body layer's objects lie on their own page: the area of the
    // current page starts at its top.
    View* view = ViewOf(c);
    if (view && view->document && view->drawingLayerSection < 0 && r->top > 0) {
        r->bottom -= r->top;
        r->top = 0;
    }
    return 0;
}

intptr_t HostFindLayerAtScreenPoint(DrawContext*, intptr_t p, intptr_t) {
    if (!p || !Hooks().layerAtScreenPoint) return 0;
    return reinterpret_cast<intptr_t>(Hooks().layerAtScreenPoint(reinterpret_cast<POINT*>(p)));
}

intptr_t HostToLayerPoint(DrawContext* c, intptr_t p, intptr_t) {
    if (p) DevicePointToLayerPoint(ViewOf(c), reinterpret_cast<POINT*>(p));
    return 0;
}

intptr_t HostGetDefaultPosition(DrawContext* c, intptr_t p, intptr_t) {
    if (p) DefaultAnchor(ViewOf(c), nullptr, reinterpret_cast<POINT*>(p));
    return 0;
}

intptr_t HostFindSelectionOfContainer(DrawContext*, intptr_t p, intptr_t) {
    return reinterpret_cast<intptr_t>(FindSelectionOfContainer(reinterpret_cast<const DrawingContainer*>(p)));
}

intptr_t HostIsObjectOnPaintedPage(DrawContext* c, intptr_t p, intptr_t) {
    return ObjectOnPaintedPass(c, reinterpret_cast<DrawObject*>(p));
}

intptr_t HostAnswerYes(DrawContext*, intptr_t, intptr_t) { return 1; }

intptr_t HostRefreshViewState(DrawContext* c, intptr_t, intptr_t) {
    Document* doc = DocOf(c);
    if (doc && (doc->stateFlags & kDocDrawingBatch))
        doc->stateFlags |= kDocStatusRefreshPending;
    else
        RefreshStatus(ViewOf(c));
    return 0;
}

intptr_t HostRecordUndo(DrawContext* c, intptr_t p, intptr_t q) {
    View* view = ViewOf(c);
    if (!view || !q || (p != 1 && p != 2)) return 0;
    RecordDrawingUndo(view, reinterpret_cast<DrawUndoAction*>(q), p == 1 ? kUndoTextDrawing : kUndoTextCommentFrame);
    Document* modified = p == 1 ? view->document : c->document;
    if (modified && Hooks().markModified) Hooks().markModified(modified);
    return 0;
}

intptr_t HostEditItemText(DrawContext* c, intptr_t p, intptr_t) {
    EditItemText(ViewOf(c), reinterpret_cast<InlineObject*>(p));
    return 0;
}

intptr_t HostSetItemPosition(DrawContext* c, intptr_t p, intptr_t q) {
    Document* doc = DocOf(c);
    if (FrameObject* frame = FrameOf(p); frame && q && doc)
        SetFramePosition(doc, frame, *reinterpret_cast<const FrameProperties*>(q));
    else
        FollowObjectFrame(c, reinterpret_cast<InlineObject*>(p));
    if (doc) doc->stateFlags |= kDocObjectsChanged;
    return 0;
}

intptr_t HostSetItemProperties(DrawContext* c, intptr_t p, intptr_t q) {
    Document* doc = DocOf(c);
    if (FrameObject* frame = FrameOf(p); frame && q && doc)
        SetFrameProperties(doc, frame, *reinterpret_cast<const FrameProperties*>(q));
    else
        FollowObjectFrame(c, reinterpret_cast<InlineObject*>(p));
    if (doc) doc->stateFlags |= kDocObjectsChanged;
    return 0;
}

intptr_t HostGetItemRect(DrawContext* c, intptr_t p, intptr_t q) {
    if (FrameObject* frame = FrameOf(p); frame && q) FrameRect(DocOf(c), frame, reinterpret_cast<RECT*>(q));
    return 0;
}

intptr_t HostObjectsChanged(DrawContext* c, intptr_t, intptr_t) {
    if (Document* doc = DocOf(c)) doc->stateFlags |= kDocObjectsChanged;
    return 0;
}

intptr_t HostBeginBatch(DrawContext* c, intptr_t, intptr_t) {
    Document* doc = DocOf(c);
    if (!doc) return 0;
    MergeSelectionAnchors(ViewOf(c));
    doc->stateFlags |= kDocDrawingBatch;
    return 0;
}

intptr_t HostEndBatch(DrawContext* c, intptr_t, intptr_t) {
    Document* doc = DocOf(c);
    View* view = ViewOf(c);
    if (!doc) return 0;
    if (!view) {
        doc->stateFlags &= ~kDocDrawingBatch;
        return 0;
    }
    // The text around changed objects is laid out again from the earliest
    // place the batch touched.
    if ((doc->stateFlags & kDocObjectsChanged) && Hooks().relayoutAtAnchor)
        Hooks().relayoutAtAnchor(view, &BatchEarliestAnchor());
    ResetEarliestAnchor();
    doc->stateFlags &= ~(kDocFeedbackDrawn | kDocObjectsChanged | kDocDrawingBatch);
    if (Hooks().invalidateDocument) Hooks().invalidateDocument(doc, nullptr, 0);
    if (doc->stateFlags & kDocStatusRefreshPending) {
        RefreshStatus(view);
        doc->stateFlags &= ~kDocStatusRefreshPending;
    }
    return 0;
}

intptr_t HostBeginUndoGroup(DrawContext* c, intptr_t, intptr_t) {
    // An undo group already open (the module's or the text engine's) takes
    // the records; its owner commits it.
    Document* doc = DocOf(c);
    if (!doc || (doc->stateFlags & kDocCollectingUndo)) return 0;
    if (BeginUndoCollection(doc, kUndoTextDrawing, &gHostUndoGroup)) gHostUndoDocument = doc;
    return 0;
}

intptr_t HostUnchainItem(DrawContext* c, intptr_t p, intptr_t) {
    UnchainFrame(DocOf(c), FrameOf(p));
    return 0;
}

// A group with no child is dropped, one with a single child commits that
// child alone.
intptr_t HostEndUndoGroup(DrawContext* c, intptr_t, intptr_t) {
    Document* doc = DocOf(c);
    if (!doc || doc != gHostUndoDocument) return 0;
    GroupUndo* group = gHostUndoGroup.group;
    UndoRecord* single = group && group->count == 1 ? group->children[0] : nullptr;
    if (single) group->count = 0;
    UndoRecord* outer = gHostUndoGroup.outer;
    EndUndoCollection(doc, &gHostUndoGroup);
    if (single) {
        if (outer)
            AddChildUndoRecord(reinterpret_cast<GroupUndo*>(outer), single);
        else
            CommitUndoRecord(1, single);
    }
    gHostUndoDocument = nullptr;
    return 0;
}

// Mode 0 either link, 1 a previous one, 2 a next one, 3 both.
intptr_t HostHasLinkedItem(DrawContext*, intptr_t p, intptr_t q) {
    const FrameObject* frame = FrameOf(p);
    if (!frame) return 0;
    const bool previous = frame->previousFrame != nullptr, next = frame->nextFrame != nullptr;
    switch (q) {
    case 0: return previous || next;
    case 1: return previous;
    case 2: return next;
    case 3: return previous && next;
    default: return 0;
    }
}

intptr_t HostGetNextLinkedItem(DrawContext*, intptr_t p, intptr_t q) {
    FrameObject* frame = FrameOf(p);
    return frame ? LinkedFrame(frame->nextFrame, q) : 0;
}

intptr_t HostGetPreviousLinkedItem(DrawContext*, intptr_t p, intptr_t q) {
    FrameObject* frame = FrameOf(p);
    return frame ? LinkedFrame(frame->previousFrame, q) : 0;
}

intptr_t HostSetItemId(DrawContext*, intptr_t p, intptr_t q) {
    if (p) reinterpret_cast<InlineObject*>(p)->number = int32_t(q);
    return 0;
}

intptr_t HostGetItemId(DrawContext*, intptr_t p, intptr_t) { return p ? reinterpret_cast<InlineObject*>(p)->number : 0; }

intptr_t HostLinkItems(DrawContext* c, intptr_t p, intptr_t q) {
    Document* doc = DocOf(c);
    return doc ? LinkTextFrames(doc, FrameOf(p), FrameOf(q), nullptr, 1) : 0;
}

intptr_t HostUnlinkItem(DrawContext* c, intptr_t p, intptr_t) {
    Document* doc = DocOf(c);
    return doc ? UnlinkTextFrames(doc, FrameOf(p), nullptr, 1) : 0;
}

intptr_t HostUnlinkItemWithUndo(DrawContext* c, intptr_t p, intptr_t q) {
    Document* doc = DocOf(c);
    return doc ? UnlinkFrameWithUndo(doc, FrameOf(p), FrameOf(q), kUndoTextUnlinkFrames) : 0;
}

intptr_t HostGetItemExtent(DrawContext*, intptr_t, intptr_t q) {
    // Text frames add nothing to their object's bounds.
    if (q) *reinterpret_cast<SIZE*>(q) = {0, 0};
    return 0;
}

intptr_t HostGetPageSize(DrawContext* c, intptr_t p, intptr_t q) {
    if (p && q) AnchorPageSize(DocOf(c), *AnchorAt(p), false, reinterpret_cast<SIZE*>(q));
    return 0;
}

intptr_t HostGetTextAreaSize(DrawContext* c, intptr_t p, intptr_t q) {
    if (p && q) AnchorPageSize(DocOf(c), *AnchorAt(p), true, reinterpret_cast<SIZE*>(q));
    return 0;
}

intptr_t HostReleaseClipboard(DrawContext*, intptr_t, intptr_t) {
    if (Hooks().releaseClipboard) Hooks().releaseClipboard();
    return 0;
}

intptr_t HostViewHasWindow(DrawContext* c, intptr_t, intptr_t) {
    View* view = ViewOf(c);
    return view && Hooks().viewHasWindow ? Hooks().viewHasWindow(view) : 0;
}

intptr_t HostDrawFeedback(DrawContext* c, intptr_t, intptr_t) {
    // The renderer's after-text step has nothing to draw.
    if (Document* doc = DocOf(c)) doc->stateFlags |= kDocFeedbackDrawn;
    return 0;
}

intptr_t HostPlaceNewObject(DrawContext* c, intptr_t p, intptr_t) {
    PlaceNewObject(ViewOf(c), AnchorAt(p));
    return 0;
}

// An object reaching past the text area of its section's page moves
// inside it, horizontally and then vertically: a reference not set yet
// becomes an offset of the margin from the page; a set one the margin
// itself with no offset.
intptr_t HostKeepInsideMargins(DrawContext* c, intptr_t p, intptr_t q) {
    Document* doc = DocOf(c);
    if (!p || !q || !doc || doc->sections.count <= 0) return 0;
    ObjectAnchor* a = AnchorAt(p);
    const SIZE& size = *reinterpret_cast<const SIZE*>(q);
    const Section& s = doc->sections.items[AnchorSection(doc, *a)];
    struct Axis {
        int32_t *mode, *reference, *offset;
        int32_t at, extent, page, lowMargin, highMargin;
    };
    const Axis axes[2] = {
        {&a->horizontalMode, &a->horizontalReference, &a->horizontalOffset, a->x, size.cx, s.pageWidth, s.marginLeft,
         s.marginRight},
        {&a->verticalMode, &a->verticalReference, &a->verticalOffset, a->y, size.cy, s.pageHeight, s.marginTop,
         s.marginBottom},
    };
    for (const Axis& axis : axes) {
        if (axis.at >= axis.lowMargin && axis.at + axis.extent <= axis.page - axis.highMargin) continue;
        if (*axis.mode == 0) {
            *axis.mode = 1;
            *axis.offset = axis.lowMargin;
        } else {
            *axis.mode = 1;
            *axis.reference = 1;
            *axis.offset = 0;
        }
    }
    return 0;
}

intptr_t HostMakeObjectName(DrawContext* c, intptr_t p, intptr_t q) {
    Document* doc = DocOf(c);
    return doc && p ? MakeDefaultObjectName(doc, reinterpret_cast<wchar_t*>(p), 40, reinterpret_cast<const void*>(q), 1)
                    : 0;
}

intptr_t HostBeginObjectNames(DrawContext* c, intptr_t, intptr_t) {
    if (Document* doc = DocOf(c)) BeginDefaultObjectNames(doc);
    return 0;
}

intptr_t HostEndObjectNames(DrawContext* c, intptr_t, intptr_t) {
    if (Document* doc = DocOf(c)) EndDefaultObjectNames(doc);
    return 0;
}

intptr_t HostValidateObjectName(DrawContext* c, intptr_t p, intptr_t q) {
    Document* doc = DocOf(c);
    if (!doc || !p) return 0;
    struct NameAndObject {
        const wchar_t* name;
        const void* object;
    };
    const auto* n = reinterpret_cast<const NameAndObject*>(p);
    return ValidateObjectName(doc, n->name, n->object, int(q));
}

// The control's rectangle in device pixels of the view, the context mapped
// to the control's page first.
intptr_t HostGetObjectDeviceRect(DrawContext* c, intptr_t p, intptr_t q) {
    if (!p || !q || !c || !c->dc) return 0;
    const ObjectAnchor* a = AnchorAt(p);
    if (c->view && Hooks().mapToAnchorPage) Hooks().mapToAnchorPage(c->view, c->dc, reinterpret_cast<const uint8_t*>(a));
    const RECT r = PageRectOfAnchor(*a);
    int32_t points[4] = {r.left, r.top, r.right, r.bottom};
    MapPointsToDevice(c->dc, points, 2);
    *reinterpret_cast<RECT*>(q) = {points[0], points[1], points[2], points[3]};
    return 0;
}

intptr_t HostChooseFromList(DrawContext* c, intptr_t p, intptr_t q) {
    if (!p || !q || !c || !c->view || !Hooks().chooseFromList) return -1;
    RECT device = {};
    HostGetObjectDeviceRect(c, q, reinterpret_cast<intptr_t>(&device));
    return Hooks().chooseFromList(c->view, reinterpret_cast<const wchar_t* const*>(p), &device);
}

intptr_t HostFormControlChanged(DrawContext* c, intptr_t, intptr_t) {
    View* view = ViewOf(c);
    Document* doc = view ? view->document : nullptr;
    if (doc && (doc->optionsA & kOptionRepaintFormControls) && Hooks().repaintDocument) Hooks().repaintDocument(doc, 2);
    return 0;
}

intptr_t HostShowHiddenObjects(DrawContext* c, intptr_t, intptr_t) {
    Document* doc = DocOf(c);
    return doc ? doc->optionsA & kOptionShowHiddenObjects : 0;
}

intptr_t HostPrintHiddenObjects(DrawContext* c, intptr_t, intptr_t) {
    Document* doc = DocOf(c);
    return doc ? doc->optionsA & kOptionPrintHiddenObjects : 0;
}

}  // namespace host_answer
