#include "view/view_objects.h"

#include <windows.h>

#include <initializer_list>
#include <new>

#include "base/int_math.h"
#include "shell/frame_strips.h"
#include "docmodel/document.h"
#include "docstruct/comment_commands.h"
#include "docstruct/inline_object.h"
#include "docmodel/undo_drawing.h"
#include "drawing/draw_object.h"
#include "drawing/object_box_undo.h"
#include "drawing/object_hit.h"
#include "drawing/object_mode.h"
#include "layout/paint_layers.h"
#include "shell/document_activation.h"
#include "shell/header_footer_sets.h"
#include "view/guide_lines.h"
#include "view/view_cursor.h"
#include "view/view_hit_test.h"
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

// The layer's object at the point, as a view answer: a frame answers as
// an item (its text is edited), other objects as drawing objects.
int LayerAnswer(DrawObject* object, int answer, InlineObject** out) {
    InlineObject* host = HostOf(object);
    if (!host) return kObjectAnswerText;
    *out = host;
    return host->type == kObjectFrame ? kObjectAnswerItem : answer;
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

// Body-layer objects hold the coordinates of the page they stand on.
void PageToBodyLayer(View*, int32_t, int32_t*, int32_t*) {}

namespace {
// The guide the last hit found: one mouse runs the whole program.
int gGuideIndex = -1;
}  // namespace

int GuideIndexOfLastHit() { return gGuideIndex; }

int HitTestViewObjects(View* view, const HitResult& at, int ignoreSelection, InlineObject** out) {
    *out = nullptr;
    if (!OnPage(view, at)) return kObjectAnswerText;
    const uint32_t f = ComputeObjectHitFlags(view, ignoreSelection);
    int32_t lx = at.x, ly = at.y;
    PageToBodyLayer(view, at.page, &lx, &ly);
    LayerSelection* s = GetViewLayerSelection(view);
    if ((f & kObjectHitHandlesFirst) && s && s->selected && s->part == at.page &&
        LayerHandleAt(s, lx, ly, HandleTolerance(view)) != kHandleNone) {
        *out = s->selected;
        return kObjectAnswerSelectedBox;
    }
    if (f & kObjectHitComments) {
        const PagePoint point = {&view->document->body, at.page, at.x, at.y};
        if (InlineObject* comment = FindCommentFrameAtPagePoint(view, &point)) {
            *out = comment;
            return kObjectAnswerItem;
        }
    }
    if (f & kObjectHitBody) {
        if (DrawObject* o = HitLayerObject(view->document->objectLayer, false, at.page, lx, ly, kTrackInFront))
            return LayerAnswer(o, kObjectAnswerInFront, out);
        if ((f & kObjectHitTextWins) && IsPointOnTextLine(at)) return kObjectAnswerText;
        if (DrawObject* o = HitLayerObject(view->document->objectLayer, false, at.page, lx, ly, kTrackBehind))
            return LayerAnswer(o, kObjectAnswerBehind, out);
    }
    if (f & kObjectHitHeaderFooter) {
        // The page's header and footer frames stand on it in page units.
        if (HeaderFooterSet* set = GetPageHeaderFooterSet(view->document, at.page, kSetSkipLeadPages)) {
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
        if (HeaderFooterSet* set = GetPageHeaderFooterSet(view->document, at.page, 0)) {
            // The tolerance is in pixels: the zoom value is the units one
            // inch of screen shows, so more units when zoomed out.
            const int32_t unitsPerInch = view->zoom > 0 ? view->zoom : 1200;
            const int tolerance = MulDivRound(view->document->snapTolerance ? view->document->snapTolerance : 8,
                                              unitsPerInch, ViewDpiY());
            int index = FindNearestPositionIndex(set->headerTabs, at.y, tolerance);
            if (index >= 0) {
                gGuideIndex = index;
                return kObjectAnswerHorizontalGuide;
            }
            index = FindNearestPositionIndex(set->footerTabs, at.x, tolerance);
            if (index >= 0) {
                gGuideIndex = index;
                return kObjectAnswerVerticalGuide;
            }
        }
    }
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

void LeaveViewObjectMode(View* view) {
    if (LayerSelection* s = GetViewLayerSelection(view)) LayerHandleCommand(s, kLayerDeselect);
    const bool had = view->objectMode != 0;
    view->objectMode = 0;
    if (view->editMode == 1) {
        LeaveObjectMode(view, false, false);
        view->selectedFrame = nullptr;
    }
    if (had) Repaint(view);
}

int ObjectModeMouseDown(View* view, const HitResult& at, uint32_t keys) {
    LayerSelection* s = GetViewLayerSelection(view);
    if (view->editMode != 1) EnterObjectMode(view);
    if (!s || !OnPage(view, at)) return 0;
    int32_t lx = at.x, ly = at.y;
    PageToBodyLayer(view, at.page, &lx, &ly);
    const int answer = LayerMouseDown(s, at.page, lx, ly, keys, HandleTolerance(view));
    ShowSelected(view, s);
    view->drawingLayerPage = at.page;
    if (answer & kLayerDragStarted) view->toolFlags |= 0x10;
    Repaint(view);
    return answer & kLayerDragStarted;
}

void ObjectModeMouseMove(View* view, const HitResult& at, uint32_t keys) {
    LayerSelection* s = GetViewLayerSelection(view);
    if (!s || !s->dragged) return;
    // The drag stays on the page it began on.
    int32_t lx = at.x, ly = at.y;
    PageToBodyLayer(view, s->part, &lx, &ly);
    if (at.page != s->part && OnPage(view, at)) ly += BodyLayerPageTop(view->document, at.page) - BodyLayerPageTop(view->document, s->part);
    wchar_t status[80] = L"";
    if (LayerMouseMove(s, lx, ly, keys, status, 80)) Repaint(view);
    SetItemTextOnStrips(1, reinterpret_cast<intptr_t>(status), 0);
    SetCursor(GetViewCursorSlot(kCursorMove));
}

void ObjectModeMouseUp(View* view, const HitResult& at, uint32_t keys) {
    LayerSelection* s = GetViewLayerSelection(view);
    view->toolFlags &= ~0x10;
    if (!s || !s->dragged) return;
    int32_t lx = at.x, ly = at.y;
    PageToBodyLayer(view, s->part, &lx, &ly);
    if (at.page != s->part && OnPage(view, at)) ly += BodyLayerPageTop(view->document, at.page) - BodyLayerPageTop(view->document, s->part);
    InlineObject* dragged = s->dragged;
    const RECT before = s->startBox;
    const bool moved = s->handle == kHandleNone;
    if (LayerMouseUp(s, lx, ly, keys) & kLayerBoxChanged) {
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
        LayerSelection* s = GetViewLayerSelection(view);
        int32_t lx = at.x, ly = at.y;
        PageToBodyLayer(view, at.page, &lx, &ly);
        // Opposite handles share a sizing pointer.
        static const LPCWSTR kSizing[4] = {IDC_SIZENWSE, IDC_SIZENS, IDC_SIZENESW, IDC_SIZEWE};
        const int handle = s ? LayerHandleAt(s, lx, ly, HandleTolerance(view)) : kHandleNone;
        if (handle != kHandleNone) SetCursor(LoadCursorW(nullptr, kSizing[handle % 4]));
        return;
    }
    if (answer == kObjectAnswerInFront || answer == kObjectAnswerBehind) SetCursor(GetViewCursorSlot(kCursorMove));
    else SetCursor(GetViewCursorSlot(kCursorObjects));
}
