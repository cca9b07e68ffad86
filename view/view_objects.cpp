#include "view/view_objects.h"

#include <windows.h>

#include <initializer_list>
#include <algorithm>
#include <cwchar>
#include <new>

#include "base/int_math.h"
#include "controls/frame_strips.h"
#include "docmodel/document.h"
#include "view/anchor_markers.h"
#include "view/comment_commands.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "docmodel/undo_drawing.h"
#include "drawing/text_host/drawing_host_context.h"
#include "drawing/draw_object.h"
#include "drawing/draw_undo.h"
#include "drawing/object_box_undo.h"
#include "drawing/edit/drawing_selection.h"
#include "drawing/edit/layer_editor.h"
#include "drawing/host/drawing_host.h"
#include "drawing/objects/object_traversal.h"
#include "drawing/object_hit.h"
#include "drawing/object_mode.h"
#include "graphics/colours.h"
#include "layout/background_layout.h"
#include "view/view_device_contexts.h"
#include "view/view_refresh.h"
#include "layout/paint_layers.h"
#include "layout/positioned_object_anchors.h"
#include "layout/positioned_object_position.h"
#include "docmodel/section.h"
#include "view/view_edit_modes.h"
#include "docstruct/header_footer_sets.h"
#include "view/guide_lines.h"
#include "view/view_cursor.h"
#include "view/view_drawing_tools.h"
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
constexpr int kCursorObjects = 6;
constexpr int kCursorMove = 16;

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

// A page point on a layer: the page's own point, with the page (body
// layer) or the page's header/footer slot (a section's layer).
struct LayerPoint {
    int32_t part, x, y;
};

LayerPoint ToLayer(const View* view, int32_t page, int32_t x, int32_t y, int section) {
    if (section < 0) return {page, x, y};
    int slot = 0;
    PageSectionLayer(view, page, &slot);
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
// with text of its own answers as an item (its text is edited); a frame
// that only carries a drawing (the shapes and pictures the readers give
// frames), other objects and any object in object mode answer as drawing
// objects, so that a click selects them.
int LayerAnswer(const View* view, DrawObject* object, int answer, InlineObject** out) {
    InlineObject* host = HostOf(object);
    if (!host) return kObjectAnswerText;
    *out = host;
    const Story* story = host->type == kObjectFrame ? static_cast<const FrameObject*>(host)->story : nullptr;
    return story && !IsStoryEmpty(story, false) && view->editMode != 1 ? kObjectAnswerItem : answer;
}

void Repaint(View* view) {
    if (view->window) InvalidateRect(view->window, nullptr, FALSE);
}

void ShowSelected(View* view, LayerSelection* s) {
    InlineObject* before = view->selectedFrame;
    view->selectedFrame = SyncLayerSelected(s);
    view->objectMode = s->selected ? 1 : 0;
    if (view->selectedFrame != before) CaptureSelectedAnchorGeometry(view);
}

// A call into a layer's drawing selection: the view, and the page pass of
// the part a point lies on (`front` 1 the objects in front of the text, 0
// those behind it, -1 both).
// The view's device context goes with the call: the host converts the
// module's pixels with it and takes the frames it places.
struct LayerCall {
    PagePaintPass pass;
    DrawContext context;
    View* view;
    LayerCall(View* v, int32_t page, int section, int32_t part, int front = -1) : view(v) {
        pass = {front < 0 ? kPassBothLayers : front ? kPassInFront : 0u, page, 0, section >= 0 ? part : 0};
        InitDrawContext(&context, view, nullptr, AcquireViewDC(view));
        context.spare = &pass;
    }
    ~LayerCall() {
        if (context.dc) ReleaseViewDC(view);
    }
    LayerCall(const LayerCall&) = delete;
    LayerCall& operator=(const LayerCall&) = delete;
};

LayerSelection* LayerOf(View* view, int section) {
    return static_cast<LayerSelection*>(GetViewDrawingLayer(view, section, 1));
}

// The object of a layer part at a layer point, as the layer's drawing
// selection hits it (the handles of its selection first); *handle set when
// a handle of a selected object answered.
DrawObject* LayerObjectAt(View* view, int section, int32_t page, const LayerPoint& p, int front, bool* handle) {
    if (handle) *handle = false;
    LayerSelection* s = LayerOf(view, section);
    DrawingSelection* editor = s ? LayerEditor(s, view->window) : nullptr;
    if (!editor) return nullptr;
    LayerCall call(view, page, section, p.part, front);
    // The objects stand where the text engine placed them.
    UpdateAllGeometry(s->layer);
    InlineObject* item = nullptr;
    if (!editor->HandleTrackingHit(&call.context, p.x, p.y, 0, kPaintInFront | kPaintBehind, &item)) return nullptr;
    const ObjectHit& hit = editor->Hit();
    DrawObject* o = hit.object;
    if (!o || !o->hostItem) return nullptr;
    const int k = hit.kind;
    if (handle) *handle = k != kTrackInside && k != kTrackOutsidePart && k != kTrackHostItem && k != kTrackControl &&
                          k != kTrackControlSecond && editor->IsSelected(o);
    return o;
}

}  // namespace

bool ObjectsFirst(const View* view) { return (view->viewOptions & 2u) != 0; }

ObjectHitFlags ComputeObjectHitFlags(View* view, int ignoreSelection) {
    Document* doc = view->document;
    const int m = doc ? doc->viewMode : 0;
    const uint16_t options = doc ? doc->optionsB : 0;
    // The body's floating objects, shown in page layout and, for a page
    // read from HTML, in the view it shows in.
    uint32_t r = m == 0 || (m == 2 && FloatingObjectsShown(doc)) ? kObjectHitBody : 0;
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
    const ObjectHitFlags f = ComputeObjectHitFlags(view, ignoreSelection);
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
        // The handles of the current layer's selection, or for an object
        // anchored to its page its whole box (moved across pages).
        auto* s = static_cast<LayerSelection*>(GetViewDrawingLayer(view, current, 0));
        if (s && s->selected && (current < 0 || current == section)) {
            // The anchor marker of the selected object: its anchor is dragged.
            RECT marker;
            int kind = kMarkerOrdinary;
            DeviceContext* dc = AcquireViewDC(view);
            const int shown = dc && AnchorMarkerRect(doc, at.page, dc, &marker, &kind);
            if (dc) ReleaseViewDC(view);
            if (shown && kind != kMarkerPageCorner && at.x >= marker.left && at.x < marker.right &&
                at.y >= marker.top && at.y < marker.bottom) {
                *out = s->selected;
                return kObjectAnswerAnchorMarker;
            }
            const LayerPoint p = ToLayer(view, at.page, at.x, at.y, current);
            bool handle = false;
            DrawObject* o = s->part == p.part ? LayerObjectAt(view, current, at.page, p, -1, &handle) : nullptr;
            if ((o && handle) || (current < 0 && IsPageObjectMoveAt(view, at))) {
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
    const LayerPoint bp = {at.page, at.x, at.y};
    const bool sectionLayer = section >= 0 && SectionLayer(view, section);
    auto frontOrBehind = [](const DrawObject* o) {
        return (o->hostItem->flags & kObjectInFrontOfText) ? kObjectAnswerInFront : kObjectAnswerBehind;
    };
    if ((f & kObjectHitSection) && (f & kObjectHitBody) && sectionLayer && current == section) {
        // The current section layer answers before the body's objects.
        if (DrawObject* o = LayerObjectAt(view, section, at.page, sp, -1, nullptr))
            return answered(section, o, frontOrBehind(o));
    }
    if (f & kObjectHitBody) {
        if (DrawObject* o = LayerObjectAt(view, -1, at.page, bp, 1, nullptr))
            return answered(-1, o, kObjectAnswerInFront);
        if ((f & kObjectHitTextWins) && IsPointOnTextLine(at)) return kObjectAnswerText;
        if (DrawObject* o = LayerObjectAt(view, -1, at.page, bp, 0, nullptr))
            return answered(-1, o, kObjectAnswerBehind);
    }
    if ((f & kObjectHitSection) && sectionLayer) {
        if (DrawObject* o = LayerObjectAt(view, section, at.page, sp, 1, nullptr))
            return answered(section, o, kObjectAnswerInFront);
        if (DrawObject* o = LayerObjectAt(view, section, at.page, sp, 0, nullptr))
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

// The page the layer press began on: the drag stays on that page's part.
int32_t gDragPage = -1;
// The drawing selection a press went to, until the release.
DrawingSelection* gPressed = nullptr;
// The form control the press went to, until the release.
DrawObject* gPressedControl = nullptr;

LayerPoint DragPoint(View* view, const HitResult& at) {
    int32_t y = at.y;
    if (at.page != gDragPage && OnPage(view, at) && gDragPage >= 0)
        y += BodyLayerPageTop(view->document, at.page) - BodyLayerPageTop(view->document, gDragPage);
    return ToLayer(view, gDragPage, at.x, y, view->drawingLayerSection);
}

// The status line of the layer's selection: what the pointer is over or
// what a drag does.
// A drawing made: the layer's creation tool goes (a new press selects
// again) and the strip's tool button comes up.
void EndFinishedCreation(View* view, DrawingSelection* editor, DrawContext* context) {
    view->tool = 0;
    editor->CancelCreationTool(context);
    UpdateDrawingToolStates(view, kToolStatesModes);
}

void ShowLayerStatus(View* view, DrawingSelection* editor, DrawContext* context) {
    wchar_t status[256] = L"";
    // At rest the selected object is named; the drawing selection speaks
    // while it tracks or creates.
    if (!editor->Track().active && editor->Selected().count) {
        ShowSelectedObjectStatus(view);
        return;
    }
    if (editor->GetStatusText(context, status, 256, 0) > 0 || status[0])
        SetItemTextOnStrips(1, reinterpret_cast<intptr_t>(status), 0);
    else
        ShowSelectedObjectStatus(view);
}

}  // namespace

bool IsPageOpenForObjects(View* view, int page) {
    Document* doc = view->document;
    if (!doc || doc->viewMode != 1) return true;
    // A new object goes onto the section's layer of headers and footers.
    LayerSelection* s = GetCurrentLayerSelection(view);
    DrawingSelection* editor = s ? s->editor : nullptr;
    if (!editor || !editor->GetTool()) return true;
    return GetPageHeaderSlot(doc, page) >= 0;
}

void ClickFormControl(View* view, DrawObject* object) {
    if (!view || !view->document || !IsFormControlObject(object)) return;
    if (object->hostItem) RelayoutObjectAnchor(view->document, object->hostItem);
    view->updateFlags |= kViewRelayout;
    Repaint(view);
}

int ObjectModeMouseDown(View* view, const HitResult& at, uint32_t keys) {
    gPressed = nullptr;
    gPressedControl = nullptr;
    const int section = view->drawingLayerSection;
    const LayerPoint p = ToLayer(view, at.page, at.x, at.y, section);
    // A form control toggles or opens its list (in a read-only document
    // too) and leaves the view as it is.
    const bool control = OnPage(view, at) && IsFormControlObject(LayerObjectAt(view, section, at.page, p, -1, nullptr));
    if (!control && view->editMode != 1) EnterObjectMode(view);
    LayerSelection* s = GetCurrentLayerSelection(view);
    DrawingSelection* editor = s ? LayerEditor(s, view->window) : nullptr;
    if (!editor || !OnPage(view, at)) return 0;
    if (!IsPageOpenForObjects(view, at.page)) {
        // A refused page ends the tool.
        DrawContext context;
        InitDrawContext(&context, view, nullptr, nullptr);
        editor->CancelCreationTool(&context);
        return 0;
    }
    DrawObject* pressed = control ? nullptr : LayerObjectAt(view, section, at.page, p, -1, nullptr);
    if (control) gPressedControl = LayerObjectAt(view, section, at.page, p, -1, nullptr);
    LayerCall call(view, at.page, section, p.part);
    editor->MouseDown(&call.context, p.x, p.y, keys, 1);
    gDragPage = at.page;
    s->part = p.part;
    if (control) {
        SyncLayerSelected(s);
    } else if (HostIsReadOnly() == 1) {
        // The drawing selection takes no shape of a read-only document:
        // the view shows the pressed one selected (its handles and name),
        // unchanged by the mouse.
        s->selected = pressed ? pressed->hostItem : nullptr;
        ShowSelected(view, s);
    } else {
        ShowSelected(view, s);
    }
    view->drawingLayerPage = at.page;
    ShowLayerStatus(view, editor, &call.context);
    if (!editor->Track().active) return 0;
    gPressed = editor;
    view->toolFlags |= 0x10;
    Repaint(view);
    return 1;
}

void ObjectModeMouseMove(View* view, const HitResult& at, uint32_t keys) {
    if (!gPressed) return;
    const LayerPoint p = DragPoint(view, at);
    LayerCall call(view, gDragPage, view->drawingLayerSection, p.part);
    gPressed->MouseMove(&call.context, p.x, p.y, keys, 1);
    ShowLayerStatus(view, gPressed, &call.context);
}

void ObjectModeMouseUp(View* view, const HitResult& at, uint32_t keys) {
    view->toolFlags &= ~0x10;
    DrawingSelection* editor = gPressed;
    gPressed = nullptr;
    LayerSelection* s = GetCurrentLayerSelection(view);
    if (!editor || !s || s->editor != editor) return;
    const LayerPoint p = DragPoint(view, at);
    LayerCall call(view, gDragPage, view->drawingLayerSection, p.part);
    editor->dragResult = 0;
    const int result = editor->MouseUp(&call.context, p.x, p.y, keys, 1, nullptr);
    if (editor->dragResult) view->updateFlags |= kViewRelayout;
    if (result & kMouseToolFinished) EndFinishedCreation(view, editor, &call.context);
    if (view->editMode == 1) ShowSelected(view, s);
    else SyncLayerSelected(s);
    ShowLayerStatus(view, editor, &call.context);
    DrawObject* control = gPressedControl;
    gPressedControl = nullptr;
    // Only while the control is still on the layer the press found it on.
    for (int i = 0; control && s->layer && i < s->layer->count; ++i)
        if (s->layer->objects[i] == control) ClickFormControl(view, control);
    Repaint(view);
}

bool ObjectCreationRunning(View* view) {
    LayerSelection* s = GetCurrentLayerSelection(view);
    return s && s->editor && s->editor->GetTool();
}

int ObjectModeDoubleClick(View* view, const HitResult& at, uint32_t keys) {
    LayerSelection* s = GetCurrentLayerSelection(view);
    DrawingSelection* editor = s ? LayerEditor(s, view->window) : nullptr;
    if (!editor || !OnPage(view, at)) return 0;
    const int section = view->drawingLayerSection;
    // A drawing being created keeps to the page part its first press chose.
    const bool creating = editor->GetTool() && gDragPage >= 0;
    const int32_t page = creating ? gDragPage : at.page;
    const LayerPoint p = creating ? DragPoint(view, at) : ToLayer(view, at.page, at.x, at.y, section);
    view->drawingLayerPage = page;
    s->part = p.part;
    // The objects stand where the layout puts them on that page before
    // the layer hit-tests them.
    RefreshViewLayout(view);
    LayerCall call(view, page, section, p.part);
    PushColourDocument(&view->document->colours);
    const int result = editor->DoubleClick(&call.context, p.x, p.y, keys);
    PushColourDocument(nullptr);
    if (result & kMouseToolFinished) EndFinishedCreation(view, editor, &call.context);
    if (view->editMode == 1) ShowSelected(view, s);
    else SyncLayerSelected(s);
    ShowLayerStatus(view, editor, &call.context);
    Repaint(view);
    return result;
}

void ObjectModeHover(View* view, const HitResult& at) {
    InlineObject* object = nullptr;
    const int answer = HitTestViewObjects(view, at, 0, &object);
    LayerSelection* s = GetCurrentLayerSelection(view);
    DrawingSelection* editor = s ? LayerEditor(s, view->window) : nullptr;
    if (answer == kObjectAnswerVerticalGuide || answer == kObjectAnswerHorizontalGuide) return;
    if (answer == kObjectAnswerSelectedBox && IsPageObjectMoveAt(view, at)) {
        SetCursor(GetViewCursorSlot(kCursorMove));
        return;
    }
    if (!editor || !OnPage(view, at)) {
        SetCursor(GetViewCursorSlot(kCursorObjects));
        return;
    }
    // The layer's selection follows the pointer: its cursor and status.
    const LayerPoint p = ToLayer(view, at.page, at.x, at.y, view->drawingLayerSection);
    LayerCall call(view, at.page, view->drawingLayerSection, p.part);
    editor->MouseMove(&call.context, p.x, p.y, 0, 1);
    ShowLayerStatus(view, editor, &call.context);
}

void SelectLayerObject(View* view, LayerSelection* s, DrawObject* object) {
    if (!s || !object) return;
    if (DrawingSelection* editor = LayerEditor(s, view->window)) {
        editor->ClearSelection();
        editor->Select(object, 0);
    }
    // The view shows the object selected also where the document can't be
    // edited (the drawing selection then holds no shapes).
    s->selected = object->hostItem;
    s->part = object->hostItem ? (s->section ? object->hostItem->headerKind : object->hostItem->placementPage) : 0;
    view->selectedFrame = s->selected;
    view->objectMode = 1;
    view->drawingLayerPage = s->part;
}

DrawUndoAction* ApplyViewDrawingUndo(View* view, int section, DrawUndoAction* action) {
    LayerSelection* s = section < 0 ? GetViewLayerSelection(view)
                                    : static_cast<LayerSelection*>(GetViewDrawingLayer(view, section, 1));
    DrawingSelection* editor = s ? LayerEditor(s, view->window) : nullptr;
    if (!editor) return action ? action->Apply() : nullptr;
    DrawContext context;
    InitDrawContext(&context, view, nullptr, AcquireViewDC(view));
    DrawUndoAction* inverse = editor->ApplyUndo(&context, action);
    if (context.dc) ReleaseViewDC(view);
    if (view->editMode == 1) ShowSelected(view, s);
    return inverse;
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

int GetPageObjectBox(const Document*, int page, DeviceContext*, const InlineObject* object, RECT* box,
                     uint32_t* flags) {
    if (flags) *flags = 0;
    if (!object || !(object->placementFlags & kHostPageAnchored) || object->placementPage != page) return 0;
    if (box) *box = HostItemBox(object);
    if (flags && IsHeaderOrFooterObject(object)) *flags = 1;
    return 1;
}

bool IsPageObjectMoveAt(View* view, const HitResult& at) {
    if (view->drawingLayerSection >= 0 || !OnPage(view, at)) return false;
    auto* s = static_cast<LayerSelection*>(GetViewDrawingLayer(view, -1, 0));
    RECT b;
    uint32_t flags = 0;
    if (!s || !GetPageObjectBox(view->document, at.page, nullptr, s->selected, &b, &flags) || flags) return false;
    return at.x >= b.left && at.x <= b.right && at.y >= b.top && at.y <= b.bottom;
}

bool BeginPageObjectMove(View* view, const HitResult& at) {
    // A read-only document's objects stay where they are.
    if (HostIsReadOnly() == 1 || !IsPageObjectMoveAt(view, at)) return false;
    LayerSelection* s = GetViewLayerSelection(view);
    // Its handles size it through the layer.
    bool handle = false;
    if (!s || (LayerObjectAt(view, -1, at.page, {at.page, at.x, at.y}, -1, &handle) && handle)) return false;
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
