#include "view/view_objects.h"

#include <windows.h>

#include <initializer_list>
#include <algorithm>
#include <cwchar>
#include <new>

#include "base/int_math.h"
#include "shell/frame_strips.h"
#include "docmodel/document.h"
#include "docstruct/commands/comment_commands.h"
#include "docstruct/inline_object.h"
#include "docmodel/undo_drawing.h"
#include "docstruct/drawing_host_context.h"
#include "drawing/draw_object.h"
#include "drawing/edit/layer_editor.h"
#include "drawing/object_box_undo.h"
#include "drawing/object_hit.h"
#include "drawing/object_mode.h"
#include "layout/background_layout.h"
#include "layout/paint_layers.h"
#include "layout/positioned_object_anchors.h"
#include "layout/positioned_object_position.h"
#include "docmodel/section.h"
#include "shell/document_activation.h"
#include "docstruct/header_footer_sets.h"
#include "view/guide_lines.h"
#include "view/view_cursor.h"
#include "view/view_hit_test.h"
#include "view/view_hover.h"
#include "view/view_record.h"
#include "view/view_scrolling.h"
#include "view/view_state.h"
#include "view/view_windows.h"

namespace {

constexpr uint16_t kDocHidesComments = 0x400;
constexpr uint16_t kDocSectionLayerInPageMode = 0x100;
constexpr uint16_t kDocNoGuides = 0x200;
// Handles answer within this many pixels of their centre.
constexpr int kHandlePixels = 4;
constexpr int kCursorObjects = 6;
constexpr int kCursorMove = 16;

int32_t HandleTolerance(const View* view) {
    const int32_t scale = view->scale > 0 ? view->scale : 1200;
    return MulDivRound(kHandlePixels, scale, ViewDpiX());
}

bool OnPage(const View* view, const HitResult& at) {
    return at.kind != kHitNone && at.page >= 0 && view->document && at.page < view->document->pageCount;
}

// A point on one of the runs of the text that the hit found: inside a
// run's box, right and bottom edges excluded.
bool IsPointOnTextLine(const HitResult& at) {
    if (at.kind != kHitText || !at.position.paragraph) return false;
    const Paragraph* p = at.position.paragraph;
    for (int i = 0; i < p->runCount; ++i) {
        const TextRun& r = p->runs[i];
        if ((r.areaColumn & 0xFFF) != at.page) continue;
        if (at.x >= r.x && at.x < r.x + r.width && at.y >= r.lineTop && at.y < r.lineTop + r.lineHeight) return true;
    }
    return false;
}

InlineObject* HostOf(DrawObject* object) { return object ? object->hostItem : nullptr; }

constexpr uint16_t kHostInFront = 0x8000;

// The section whose layer holds the header/footer objects the page shows,
// with the page's slot in it; -1 when the page shows none.
int PageSectionLayer(const View* view, int32_t page, int* slot) {
    Document* doc = view->document;
    *slot = GetPageHeaderSlot(doc, page);
    if (*slot < 0) return -1;
    const int section = doc->pages[page].section;
    if (section < 0 || section >= doc->sections.count || !doc->sections.items[section].objectLayer) return -1;
    return section;
}

// A page point on a layer: the body layer takes the page's own points;
// a section's layer keeps slot 1 one area height below slot 0 (as it is
// painted).
struct LayerPoint {
    int32_t part, x, y;
};

LayerPoint ToLayer(const View* view, int32_t page, int32_t x, int32_t y, int section) {
    if (section < 0) return {page, x, y};
    int slot = 0;
    PageSectionLayer(view, page, &slot);
    const Story& body = view->document->body;
    if (slot > 0 && page < body.areaCount) y += body.areas[page].height;
    return {slot < 0 ? 0 : slot, x, y};
}

DrawingPage* SectionLayer(const View* view, int section) {
    return section >= 0 ? view->document->sections.items[section].objectLayer : view->document->objectLayer;
}

// The layer's selection made current; the layer left drops its selection,
// so that one selection shows.
void MakeLayerCurrent(View* view, int section) {
    if (section == view->drawingLayerSection) return;
    if (auto* old = static_cast<LayerSelection*>(GetViewDrawingLayer(view, view->drawingLayerSection, 0)))
        LayerHandleCommand(old, kLayerDeselect);
    SetActiveDrawingLayer(view, section);
}

// The layer's object at the point, as a view answer: in text mode a frame
// answers as an item (its text is edited), other objects and any object in
// object mode as drawing objects.
int LayerAnswer(const View* view, DrawObject* object, int answer, InlineObject** out) {
    InlineObject* host = HostOf(object);
    if (!host) return kObjectAnswerText;
    *out = host;
    return host->type == kObjectFrame && view->editMode != 1 ? kObjectAnswerItem : answer;
}

void Repaint(View* view) {
    if (view->window) InvalidateRect(view->window, nullptr, FALSE);
}

void ShowSelected(View* view, LayerSelection* s) {
    view->selectedFrame = s->selected;
    view->objectMode = s->selected ? 1 : 0;
}

}  // namespace

bool ObjectsFirst(const View* view) { return (view->viewOptions & 2u) != 0; }

uint32_t ComputeObjectHitFlags(View* view, int ignoreSelection) {
    Document* doc = view->document;
    const int m = doc ? doc->viewMode : 0;
    const uint16_t options = doc ? doc->optionsB : 0;
    uint32_t r = m == 0 ? kObjectHitBody : 0;
    if ((m == 0 || m == 2) && !(options & kDocHidesComments)) {
        if (m == 0 || !GetViewState(view, 14)) r |= kObjectHitComments;
    }
    if (IsSelectionInComment(view)) r |= kObjectHitComments;
    if ((options & kDocSectionLayerInPageMode) ? m == 1 : m != 2) r |= kObjectHitSection;
    const bool objectSelection = ObjectsFirst(view);
    if (!ignoreSelection) {
        if (!(options & kDocNoGuides) && (m == 1 || (m == 0 && objectSelection))) r |= kObjectHitGuides;
        LayerSelection* s = static_cast<LayerSelection*>(GetViewDrawingLayer(view, view->drawingLayerSection, 0));
        if ((r & (kObjectHitBody | kObjectHitSection)) && s && s->selected) r |= kObjectHitHandlesFirst;
    }
    if (objectSelection) return r;
    if (m == 0 || m == 1) r |= kObjectHitHeaderFooter;
    if (m == 0 || m == 2) r |= kObjectHitPageAnchored;
    if (m != 1) r |= kObjectHitTextWins;
    return r;
}

namespace {
// The guide the last press found, for the drag or dialog that the press
// starts: one mouse runs the whole program. Hover hits leave it alone, so
// that a hover timer firing inside a dialog's loop cannot change the guide
// its press chose.
int gGuideIndex = -1;
}  // namespace

int GuideIndexOfLastHit() { return gGuideIndex; }

int HitTestViewObjects(View* view, const HitResult& at, int ignoreSelection, InlineObject** out, int maySwitch) {
    *out = nullptr;
    Document* doc = view->document;
    if (!OnPage(view, at)) {
        if (maySwitch && ObjectsFirst(view) && doc && doc->viewMode == 0) MakeLayerCurrent(view, -1);
        return kObjectAnswerText;
    }
    const uint32_t f = ComputeObjectHitFlags(view, ignoreSelection);
    int slot = -1;
    const int section = PageSectionLayer(view, at.page, &slot);
    const int current = view->drawingLayerSection;
    // The answer of a layer, made current when switching is allowed.
    auto answered = [&](int layer, DrawObject* object, int answer) {
        const int result = LayerAnswer(view, object, answer, out);
        if (result != kObjectAnswerText && maySwitch) MakeLayerCurrent(view, layer);
        return result;
    };
    if (f & kObjectHitHandlesFirst) {
        // The single selected object of the current layer: its handles, or
        // for an object anchored to its page its whole box (moved across
        // pages).
        auto* s = static_cast<LayerSelection*>(GetViewDrawingLayer(view, current, 0));
        if (s && s->selected && (current < 0 || current == section)) {
            const LayerPoint p = ToLayer(view, at.page, at.x, at.y, current);
            if (s->part == p.part && (LayerHandleAt(s, p.x, p.y, HandleTolerance(view)) != kHandleNone ||
                                      (current < 0 && IsPageObjectMoveAt(view, at)))) {
                *out = s->selected;
                return kObjectAnswerSelectedBox;
            }
        }
    }
    if (f & kObjectHitComments) {
        const PagePoint point = {&doc->body, at.page, at.x, at.y};
        if (InlineObject* comment = FindCommentFrameAtPagePoint(view, &point)) {
            *out = comment;
            return kObjectAnswerItem;
        }
    }
    const LayerPoint sp = ToLayer(view, at.page, at.x, at.y, section);
    DrawingPage* sectionLayer = section >= 0 ? SectionLayer(view, section) : nullptr;
    if ((f & kObjectHitSection) && (f & kObjectHitBody) && sectionLayer && current == section) {
        // The current section layer answers before the body's objects.
        if (DrawObject* o = HitLayerObject(sectionLayer, true, sp.part, sp.x, sp.y, kTrackAny)) {
            const bool front = (o->hostItem->flags & kHostInFront) != 0;
            return answered(section, o, front ? kObjectAnswerInFront : kObjectAnswerBehind);
        }
    }
    if (f & kObjectHitBody) {
        if (DrawObject* o = HitLayerObject(doc->objectLayer, false, at.page, at.x, at.y, kTrackInFront))
            return answered(-1, o, kObjectAnswerInFront);
        if ((f & kObjectHitTextWins) && IsPointOnTextLine(at)) return kObjectAnswerText;
    }
    if (f & kObjectHitBody) {
        if (DrawObject* o = HitLayerObject(doc->objectLayer, false, at.page, at.x, at.y, kTrackBehind))
            return answered(-1, o, kObjectAnswerBehind);
    }
    if ((f & kObjectHitSection) && sectionLayer) {
        if (DrawObject* o = HitLayerObject(sectionLayer, true, sp.part, sp.x, sp.y, kTrackInFront))
            return answered(section, o, kObjectAnswerInFront);
        if (DrawObject* o = HitLayerObject(sectionLayer, true, sp.part, sp.x, sp.y, kTrackBehind))
            return answered(section, o, kObjectAnswerBehind);
    }
    if (f & kObjectHitHeaderFooter) {
        // The page's header and footer frames stand on it in page units.
        if (HeaderFooterSet* set = GetPageHeaderFooterSet(doc, at.page, kSetSkipLeadPages)) {
            for (InlineObject* frame : {set->header, set->footer}) {
                if (frame && at.x >= frame->x && at.x < frame->x + frame->width && at.y >= frame->y &&
                    at.y < frame->y + frame->height) {
                    *out = frame;
                    return kObjectAnswerItem;
                }
            }
        }
    }
    if (f & kObjectHitGuides) {
        // Guides of the page's set: the horizontal ones first.
        if (HeaderFooterSet* set = GetPageHeaderFooterSet(doc, at.page, 0)) {
            // The tolerance is in pixels: the zoom value is the units one
            // inch of screen shows, so more units when zoomed out.
            const int32_t unitsPerInch = view->zoom > 0 ? view->zoom : 1200;
            const int tolerance =
                MulDivRound(doc->snapTolerance ? doc->snapTolerance : 8, unitsPerInch, ViewDpiY());
            int index = FindNearestPositionIndex(set->headerTabs, at.y, tolerance);
            if (index >= 0) {
                if (maySwitch) gGuideIndex = index;
                return kObjectAnswerHorizontalGuide;
            }
            index = FindNearestPositionIndex(set->footerTabs, at.x, tolerance);
            if (index >= 0) {
                if (maySwitch) gGuideIndex = index;
                return kObjectAnswerVerticalGuide;
            }
        }
    }
    if (maySwitch && ObjectsFirst(view) && doc->viewMode == 0) MakeLayerCurrent(view, -1);
    return kObjectAnswerText;
}

int ClassifyClick(View* view, int answer, const InlineObject* object) {
    if (ObjectsFirst(view)) return 1;
    const bool pageless = view->document && view->document->viewMode == 1;
    const bool frame = object && object->type == kObjectFrame;
    switch (answer) {
        case kObjectAnswerText: return pageless ? 1 : 0;
        case kObjectAnswerItem: return frame ? 0 : 1;
        default: return 1;
    }
}

LayerSelection* GetViewLayerSelection(View* view) {
    if (!view->document || !view->document->objectLayer) return nullptr;
    auto* s = static_cast<LayerSelection*>(GetViewDrawingLayer(view, -1, 1));
    // The document may have taken another page since the view made it.
    if (s && s->layer != view->document->objectLayer) InitLayerSelection(s, view->document->objectLayer, false);
    return s;
}

LayerSelection* GetCurrentLayerSelection(View* view) {
    const int section = view->drawingLayerSection;
    if (section < 0) return GetViewLayerSelection(view);
    Document* doc = view->document;
    if (!doc || section >= doc->sections.count || !doc->sections.items[section].objectLayer) return nullptr;
    auto* s = static_cast<LayerSelection*>(GetViewDrawingLayer(view, section, 1));
    DrawingPage* layer = doc->sections.items[section].objectLayer;
    if (s && s->layer != layer) InitLayerSelection(s, layer, true);
    return s;
}

void LeaveViewObjectMode(View* view) {
    if (LayerSelection* s = GetViewLayerSelection(view)) LayerHandleCommand(s, kLayerDeselect);
    if (view->drawingLayerSection >= 0)
        if (LayerSelection* s = GetCurrentLayerSelection(view)) LayerHandleCommand(s, kLayerDeselect);
    const bool had = view->objectMode != 0;
    view->objectMode = 0;
    if (view->editMode == 1) {
        LeaveObjectMode(view, false, false);
        view->selectedFrame = nullptr;
    }
    if (had) Repaint(view);
}

namespace {

// The page the layer drag began on: it stays on that page's part.
int32_t gDragPage = -1;

LayerPoint DragPoint(View* view, const HitResult& at) {
    int32_t y = at.y;
    if (at.page != gDragPage && OnPage(view, at) && gDragPage >= 0)
        y += BodyLayerPageTop(view->document, at.page) - BodyLayerPageTop(view->document, gDragPage);
    return ToLayer(view, gDragPage, at.x, y, view->drawingLayerSection);
}

// A press on a form control goes to the layer's drawing selection, which
// keeps it until the release: the control toggles or opens its list (in a
// read-only document too) and is not dragged.
DrawingSelection* gControlPress = nullptr;

// The selection's mouse events take the layer's part as their page pass.
void SendToControls(View* view, const LayerPoint& p, int event, uint32_t keys) {
    PagePaintPass pass = {0, gDragPage, 0, view->drawingLayerSection >= 0 ? p.part : 0};
    DrawContext context;
    InitDrawContext(&context, view, nullptr, nullptr);
    context.spare = &pass;
    SendLayerEditorMouse(gControlPress, &context, event, p.x, p.y, keys);
}

bool PressFormControl(View* view, const HitResult& at, uint32_t keys) {
    LayerSelection* s = GetCurrentLayerSelection(view);
    if (!s || !OnPage(view, at)) return false;
    const LayerPoint p = ToLayer(view, at.page, at.x, at.y, view->drawingLayerSection);
    if (!IsFormControlObject(HitLayerObject(s->layer, s->section, p.part, p.x, p.y, kTrackAny))) return false;
    gControlPress = LayerEditor(s, view->window);
    if (!gControlPress) return false;
    gDragPage = at.page;
    SendToControls(view, p, 0, keys);
    return true;
}

}  // namespace

int ObjectModeMouseDown(View* view, const HitResult& at, uint32_t keys) {
    if (PressFormControl(view, at, keys)) return 1;
    if (view->editMode != 1) EnterObjectMode(view);
    LayerSelection* s = GetCurrentLayerSelection(view);
    if (!s || !OnPage(view, at)) return 0;
    const LayerPoint p = ToLayer(view, at.page, at.x, at.y, view->drawingLayerSection);
    const int answer = LayerMouseDown(s, p.part, p.x, p.y, keys, HandleTolerance(view));
    gDragPage = at.page;
    ShowSelected(view, s);
    view->drawingLayerPage = at.page;
    if (answer & kLayerDragStarted) view->toolFlags |= 0x10;
    Repaint(view);
    return answer & kLayerDragStarted;
}

void ObjectModeMouseMove(View* view, const HitResult& at, uint32_t keys) {
    if (gControlPress) {
        SendToControls(view, DragPoint(view, at), 1, keys);
        return;
    }
    LayerSelection* s = GetCurrentLayerSelection(view);
    if (!s || !s->dragged) return;
    const LayerPoint p = DragPoint(view, at);
    wchar_t status[80] = L"";
    if (LayerMouseMove(s, p.x, p.y, keys, status, 80)) Repaint(view);
    SetItemTextOnStrips(1, reinterpret_cast<intptr_t>(status), 0);
    SetCursor(GetViewCursorSlot(kCursorMove));
}

void ObjectModeMouseUp(View* view, const HitResult& at, uint32_t keys) {
    if (gControlPress) {
        SendToControls(view, DragPoint(view, at), 2, keys);
        gControlPress = nullptr;
        return;
    }
    LayerSelection* s = GetCurrentLayerSelection(view);
    view->toolFlags &= ~0x10;
    if (!s || !s->dragged) return;
    const LayerPoint p = DragPoint(view, at);
    InlineObject* dragged = s->dragged;
    const RECT before = s->startBox;
    const bool moved = s->handle == kHandleNone;
    if (LayerMouseUp(s, p.x, p.y, keys) & kLayerBoxChanged) {
        // One undo step for the whole drag.
        if (auto* step = new (std::nothrow) ObjectBoxUndo(moved ? kTextObjectMoveUndo : kTextObjectSizeUndo, dragged, before)) {
            step->AddRef();
            RecordDrawingUndo(view, step, step->Name());
            step->Release(1);
        }
        SetDocumentModified(view->document);
        view->updateFlags |= kViewRelayout;
    }
    Repaint(view);
}

void ObjectModeHover(View* view, const HitResult& at) {
    InlineObject* object = nullptr;
    const int answer = HitTestViewObjects(view, at, 0, &object);
    if (answer == kObjectAnswerSelectedBox) {
        LayerSelection* s = GetCurrentLayerSelection(view);
        const LayerPoint p = ToLayer(view, at.page, at.x, at.y, view->drawingLayerSection);
        // Opposite handles share a sizing pointer; inside the box of an
        // object anchored to its page the pointer moves it.
        static const LPCWSTR kSizing[4] = {IDC_SIZENWSE, IDC_SIZENS, IDC_SIZENESW, IDC_SIZEWE};
        const int handle = s ? LayerHandleAt(s, p.x, p.y, HandleTolerance(view)) : kHandleNone;
        if (handle != kHandleNone) SetCursor(LoadCursorW(nullptr, kSizing[handle % 4]));
        else SetCursor(GetViewCursorSlot(kCursorMove));
        return;
    }
    if (answer == kObjectAnswerInFront || answer == kObjectAnswerBehind) SetCursor(GetViewCursorSlot(kCursorMove));
    else SetCursor(GetViewCursorSlot(kCursorObjects));
    // The layer has nothing to say while the pointer only rests: the
    // status line names the selected object, as over the text.
    if (answer != kObjectAnswerVerticalGuide && answer != kObjectAnswerHorizontalGuide) ShowSelectedObjectStatus(view);
}

// Moving an object anchored to its page: it follows the mouse from page to
// page, keeping the place where it was grabbed under the pointer, and on
// release stands at its new place on that page.
namespace {

struct PagePlacement {
    int16_t page;
    int32_t order;  // the page it is anchored to
    int32_t x, y;
    int32_t horizontal[3], vertical[3];
};

PagePlacement TakePlacement(const InlineObject* host) {
    PagePlacement p{host->placementPage, host->placementParagraph, host->x, host->y, {}, {}};
    for (int i = 0; i < 3; ++i) {
        p.horizontal[i] = host->horizontalSpec[i];
        p.vertical[i] = host->verticalSpec[i];
    }
    return p;
}

bool SamePlacement(const PagePlacement& a, const PagePlacement& b) {
    return a.page == b.page && a.order == b.order && a.x == b.x && a.y == b.y;
}

// The object and its items at a page and a place on it.
void PutAt(DrawObject* object, InlineObject* host, int page, int32_t x, int32_t y) {
    host->placementPage = int16_t(page);
    if (object) MoveObjectItems(object, x, y);
    host->x = x;
    host->y = y;
}

void PutPlacement(DrawObject* object, InlineObject* host, const PagePlacement& p) {
    PutAt(object, host, p.page, p.x, p.y);
    host->placementParagraph = p.order;
    for (int i = 0; i < 3; ++i) {
        host->horizontalSpec[i] = p.horizontal[i];
        host->verticalSpec[i] = p.vertical[i];
    }
}

// Undo of a move: the placement before it, laid out again from the
// earlier of the two pages.
class PagePlacementUndo : public DrawUndoAction {
public:
    PagePlacementUndo(Document* doc, DrawObject* object, InlineObject* host, const PagePlacement& placement)
        : DrawUndoAction(kTextObjectMoveUndo), doc_(doc), object_(object), host_(host), placement_(placement) {}
    DrawUndoAction* Apply() override {
        if (!host_) return nullptr;
        const PagePlacement now = TakePlacement(host_);
        auto* inverse = new (std::nothrow) PagePlacementUndo(doc_, object_, host_, now);
        if (!inverse) return nullptr;
        PutPlacement(object_, host_, placement_);
        if (doc_) RelayoutFromPage(doc_, now.page < placement_.page ? now.page : placement_.page);
        inverse->AddRef();
        return inverse;
    }

private:
    Document* doc_;
    DrawObject* object_;
    InlineObject* host_;
    PagePlacement placement_;
};

struct PageObjectMove {
    View* view;
    InlineObject* host;
    DrawObject* object;
    PagePlacement start;
    int32_t grabX, grabY;  // the press point in the object's box
};
PageObjectMove gMove = {};

bool IsHeaderOrFooterObject(const InlineObject* host) {
    return (host->flags & (kObjectHeaderFrame | kObjectFooterFrame)) || (host->placementFlags & kHostHeaderFooterPage);
}

}  // namespace

bool IsPageObjectMoveAt(View* view, const HitResult& at) {
    if (view->drawingLayerSection >= 0 || !OnPage(view, at)) return false;
    auto* s = static_cast<LayerSelection*>(GetViewDrawingLayer(view, -1, 0));
    const InlineObject* host = s ? s->selected : nullptr;
    if (!host || !(host->placementFlags & kHostPageAnchored) || IsHeaderOrFooterObject(host)) return false;
    if (host->placementPage != at.page) return false;
    const RECT b = HostItemBox(host);
    return at.x >= b.left && at.x <= b.right && at.y >= b.top && at.y <= b.bottom;
}

bool BeginPageObjectMove(View* view, const HitResult& at) {
    if (!IsPageObjectMoveAt(view, at)) return false;
    LayerSelection* s = GetViewLayerSelection(view);
    // Its handles size it through the layer.
    if (!s || LayerHandleAt(s, at.x, at.y, HandleTolerance(view)) != kHandleNone) return false;
    InlineObject* host = s->selected;
    gMove = PageObjectMove{view, host, FindObjectByHostItem(s->layer, host), TakePlacement(host), at.x - host->x,
                           at.y - host->y};
    view->tool = kToolPageObjectMove;
    view->drawingLayerPage = at.page;
    SetCursor(GetViewCursorSlot(kCursorMove));
    return true;
}

void TrackPageObjectMove(View* view, const HitResult& at) {
    if (view->tool != kToolPageObjectMove || gMove.view != view || !gMove.host) return;
    SetCursor(GetViewCursorSlot(kCursorMove));
    // Beside every page the object waits where it was last shown.
    if (!OnPage(view, at) || at.page >= view->document->body.areaCount) return;
    InlineObject* host = gMove.host;
    const StoryArea& area = view->document->body.areas[at.page];
    // Kept on the page, as the layout keeps it.
    const int32_t x = std::max(0, std::min(at.x - gMove.grabX, area.width - host->width));
    const int32_t y = std::max(0, std::min(at.y - gMove.grabY, area.height - host->height));
    if (host->placementPage == at.page && host->x == x && host->y == y) return;
    PutAt(gMove.object, host, at.page, x, y);
    view->drawingLayerPage = at.page;
    wchar_t status[80];
    swprintf(status, 80, L"%d: %ld, %ld", at.page + 1, long(x), long(y));
    SetItemTextOnStrips(1, reinterpret_cast<intptr_t>(status), 0);
    Repaint(view);
}

void EndPageObjectMove(View* view, const HitResult& at) {
    if (view->tool != kToolPageObjectMove) return;
    TrackPageObjectMove(view, at);
    view->tool = 0;
    InlineObject* host = gMove.host;
    if (gMove.view != view || !host) return;
    gMove.view = nullptr;
    const PagePlacement before = gMove.start;
    PagePlacement now = TakePlacement(host);
    if (SamePlacement(before, now)) return;
    // The object is anchored to the page it was dropped on, at the place
    // it was dropped: measured from the page's edges, so that a new
    // layout keeps it there.
    now.order = now.page;
    now.horizontal[0] = kAlignStart;
    now.horizontal[1] = kRefPage;
    now.horizontal[2] = now.x;
    now.vertical[0] = kAlignStart;
    now.vertical[1] = kRefPage;
    now.vertical[2] = now.y;
    PutPlacement(gMove.object, host, now);
    if (auto* step = new (std::nothrow) PagePlacementUndo(view->document, gMove.object, host, before)) {
        step->AddRef();
        RecordDrawingUndo(view, step, step->Name());
        step->Release(1);
    }
    SetDocumentModified(view->document);
    RelayoutFromPage(view->document, before.page < now.page ? before.page : now.page);
    Repaint(view);
}
