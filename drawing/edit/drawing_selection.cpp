/*
 * Turns mouse input on a drawing page into selection changes, drags, link clicks and new objects.
 * A press stores the start point in `track` and what lies under it in `hit`; moves update the
 * point, and the release applies the whole drag at once from those two. While the edit mode is
 * creating, the same events feed the creation tool instead, and the finished object is then put on
 * the page and selected. Entry points that take a context open an EntryScope first, so bounds and
 * hit tests work on current geometry. Changes to objects build their undo action beforehand.
 */
#include "drawing/edit/drawing_selection.h"

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "docstruct/drawing_object_lists.h"
#include "drawing/draw_object.h"
#include "drawing/draw_undo.h"
#include "drawing/edit/creation_tool.h"
#include "drawing/edit/drawing_undo.h"
#include "drawing/objects/drawing_container.h"
#include "drawing/forms/form_controls.h"
#include "drawing/objects/connector_object.h"
#include "drawing/objects/ole_frame.h"
#include "drawing/edit/selection_render_cache.h"
#include "shapes/shape.h"

namespace {

constexpr int32_t kBothLayers = kPaintInFront | kPaintBehind;

bool IsCommentFrame(const DrawObject* o) { return o && (o->flags & kDrawFlagCommentFrame) != 0; }
bool IsFormControl(const DrawObject* o) {
    const int32_t t = o ? o->GetTypeCode() : 0;
    return t >= kFormControlFirst && t <= kFormControlLast;
}
bool IsControlKind(int32_t kind) { return kind == kTrackControl || kind == kTrackControlSecond; }

// The page's objects, topmost first, each counted for the walk's length:
// callbacks may take objects off the page meanwhile.
struct PageWalk {
    std::vector<DrawObject*> objects;
    // A null page gives an empty walk, so callers can loop without testing the page themselves.
    // Null slots are left out, so the vector can be shorter than the page's count.
    explicit PageWalk(const DrawingPage* page) {
        if (!page) return;
        objects.reserve(size_t(page->count));
        for (int32_t i = page->count - 1; i >= 0; --i)
            if (DrawObject* o = page->objects[i]) {
                o->AddRef();
                objects.push_back(o);
            }
    }
    ~PageWalk() {
        for (DrawObject* o : objects) o->Release();
    }
    // A copy would hold the same pointers without its own AddRef, and the two destructors would
    // release each object twice.
    PageWalk(const PageWalk&) = delete;
    PageWalk& operator=(const PageWalk&) = delete;
};

// The selection's members in list order (head first), counted likewise.
struct ListWalk {
    std::vector<DrawObject*> objects;
    // The snapshot lets the loop go on when the selection list itself changes. Nodes are expected
    // to hold an object: unlike PageWalk, no null test is made.
    explicit ListWalk(const ObjectList& list) {
        for (ObjectListNode* n = list.head; n; n = n->next) {
            auto* o = static_cast<DrawObject*>(n->object);
            o->AddRef();
            objects.push_back(o);
        }
    }
    ~ListWalk() {
        for (DrawObject* o : objects) o->Release();
    }
    ListWalk(const ListWalk&) = delete;
    ListWalk& operator=(const ListWalk&) = delete;
};

// Scope of one entry from outside: the caller's context and this page.
struct EntryScope {
    HostContextScope scope;
    EntryScope(DrawContext* ctx, DrawingPage* page) {
        scope.Enter(ctx, page);
        // Runs after Enter, so the geometry update already sees the caller's context. Leaving
        // happens in the destructor, which covers the many early returns of the entry points.
        if (page) UpdateAllGeometry(page);
    }
    ~EntryScope() { scope.Leave(); }
    EntryScope(const EntryScope&) = delete;
    EntryScope& operator=(const EntryScope&) = delete;
};

// Visitor for VisitObjects: 1 goes on to the next object, 0 ends the walk. The two values are the
// addresses of FirstPlainHit's local hit record and drag state, valid because the visit finishes
// before that function returns.
int FirstHit(VisitorRecord* r) {
    DrawObject* o = r->visited;
    if (o->GetTypeCode() == kDrawGroupKind) return 1;
    auto* hit = reinterpret_cast<ObjectHit*>(r->values[0]);
    const auto* drag = reinterpret_cast<const DragState*>(r->values[1]);
    // The qualified call runs the base class test even where a derived type has its own, which
    // makes this a plain bounds test.
    o->DrawObject::HitTest(*drag, hit);
    if (hit->kind == kTrackNothing) return 1;
    hit->object = o;
    return 0;
}

// The first object, group members included and groups passed over, whose
// plain bounds test holds the point.
DrawObject* FirstPlainHit(const DrawingPage* page, const DragState& drag) {
    ObjectHit probe{};
    probe.handle = -1;
    VisitObjects(page, FirstHit, 0, reinterpret_cast<intptr_t>(&probe), reinterpret_cast<intptr_t>(&drag));
    return probe.kind != kTrackNothing ? probe.object : nullptr;
}

// Folds top, left and index into one sortable number, top weighing most. Top 200, left 300, index
// 2 gives 200.0030002, which sorts before an object at top 200, left 5000 (200.05). One unit of
// top equals 100000 units of left, and one unit of left equals 100 index steps, so the order holds
// for smaller values than these.
double ReadingOrderKey(const DrawObject* o, int32_t index) {
    RECT b;
    o->GetBounds(&b);
    return double(b.top) + double(b.left) / 100000.0 + double(index) / 10000000.0;
}

}  // namespace

DrawingSelection::DrawingSelection(DrawingPage* p, HWND window) : page(p), ownerWindow(window) {
    renderCaches[0] = NewSelectionRenderCache();
    // `renderCaches[0]` is the cache this object owns and frees; `renderCache` is the one in use,
    // which CopyTrackingFrom can point at another selection's cache.
    renderCache = renderCaches[0];
    track = DragState{};
    hit = ObjectHit{};
    hit.handle = -1;
    if (window && page) LinkOleWindow(window, nullptr, 1);
}

DrawingSelection::~DrawingSelection() {
    if (ownerWindow) LinkOleWindow(ownerWindow, nullptr, 0);
    delete tool;
    tool = nullptr;
    if (hoverObject) hoverObject->Release();
    hoverObject = nullptr;
    FreeSelectionRenderCache(renderCaches[0]);
    renderCaches[0] = renderCache = nullptr;
    selected.Destroy();
}

int LinkOleWindow(HWND, OleContainer*, int) { return 0; }

// Returns null when memory runs out. Otherwise the reference taken here belongs to the caller, who
// gives it back through ReleaseDrawingSelection.
DrawingSelection* NewDrawingSelection(DrawingPage* page, HWND ownerWindow) {
    auto* s = new (std::nothrow) DrawingSelection(page, ownerWindow);
    if (s) s->AddRef();
    return s;
}

void ReleaseDrawingSelection(DrawingSelection* selection) {
    if (selection) selection->Release(1);
}

// ---- state ----

void DrawingSelection::EmptySelection() { selected.Destroy(); }

// The selected objects belong to the old page, so a change of page drops them; setting the same
// page again keeps them. Neither a repaint nor a notification follows, in contrast to
// ClearSelection.
void DrawingSelection::SetPage(DrawingPage* p) {
    if (p != page) EmptySelection();
    page = p;
}

// Copies the drag, not the selected objects, which end up empty here. The render cache is
// borrowed: the destructor frees just its own, so `other` has to outlive the use of it.
void DrawingSelection::CopyTrackingFrom(const DrawingSelection& other) {
    EmptySelection();
    hit = other.hit;
    track = other.track;
    renderCache = other.renderCache;
}

// Moves the tool together with the edit mode, since the creating mode sends mouse events to the
// tool. Clearing `other.tool` leaves one owner, so the tool is deleted once.
void DrawingSelection::TakeToolFrom(DrawingSelection& other) {
    delete tool;
    track.mode = other.track.mode;
    track.hoverObject = other.track.hoverObject;
    tool = other.tool;
    other.tool = nullptr;
    other.track.mode = 0;
    other.track.hoverObject = nullptr;
}

void DrawingSelection::SetEditMode(DrawContext* ctx, int mode) {
    EntryScope scope(ctx, page);
    track.mode = mode;
    InvalidateAllObjects(&selected);
}

// While an item is set and the view has the focus, Decide tests nothing but the object holding
// this item.
void DrawingSelection::SetEditItem(DrawContext* ctx, InlineObject* item) {
    if (item == editItem) return;
    EntryScope scope(ctx, page);
    editItem = item;
    InvalidateAllObjects(&selected);
}

void DrawingSelection::SetHoverObject(InlineObject* item) {
    DrawObject* o = item && page ? page->FindObjectByHostItem(item, 0) : nullptr;
    // A selected object does not become the hover object; the previous one then stays. Past this
    // line the old and new objects differ, so releasing the old one first cannot drop the new one.
    if (o == hoverObject || (o && IsSelected(o))) return;
    if (hoverObject) hoverObject->Release();
    hoverObject = o;
    if (o) o->AddRef();
}

int DrawingSelection::GetToolType() const { return tool ? tool->type : 0; }

DrawObject* DrawingSelection::GetFirstSelected() const {
    return selected.head ? static_cast<DrawObject*>(selected.head->object) : nullptr;
}

InlineObject* DrawingSelection::GetHitHostItem() const { return hit.object ? hit.object->hostItem : nullptr; }

// Zeroes all `n` characters, not just the first, and reports 0. A null buffer is accepted.
int DrawingSelection::GetSelectedText(DrawContext*, wchar_t* buffer, int n) const {
    for (int i = 0; buffer && i < n; ++i) buffer[i] = 0;
    return 0;
}

int DrawingSelection::IsBodyDrag() const {
    return track.active && (hit.kind == kTrackInside || hit.kind == kTrackSegment) ? 1 : 0;
}

// Left and top are the current point, right and bottom the start of the drag, so the rectangle can
// be inverted: from (10,10) to (40,60) it is left 40, top 60, right 10, bottom 10. Without a band
// it shrinks to the current point, and the result is 1 either way.
int DrawingSelection::GetRubberBand(RECT* out) const {
    out->left = track.x;
    out->top = track.y;
    const bool band = track.mode != kEditCreating && track.active && hit.kind == kTrackNothing;
    out->right = band ? track.startX : track.x;
    out->bottom = band ? track.startY : track.y;
    return 1;
}

int DrawingSelection::AreAllPictures() const {
    // An empty selection answers 0, although no member speaks against it.
    if (!selected.count) return 0;
    for (ObjectListNode* n = selected.head; n; n = n->next)
        if (static_cast<DrawObject*>(n->object)->GetTypeCode() != 17) return 0;
    return 1;
}

int DrawingSelection::ForEachObjectName(DrawContext* ctx, NameCallback callback, void* user) const {
    EntryScope scope(ctx, page);
    int calls = 0;
    if (!page || !callback) return 0;
    // Page order: the bottom-most object first.
    PageWalk walk(page);
    for (auto it = walk.objects.rbegin(); it != walk.objects.rend(); ++it) {
        wchar_t name[100];
        (*it)->CopyName(name, 100);
        // Counted before the call, so the result includes the call that ended the walk by
        // returning 0.
        ++calls;
        if (!callback(name, IsSelected(*it), user)) break;
    }
    return calls;
}

int DrawingSelection::ForEachSelectedHostItem(HostItemCallback callback, void* user, int extra) const {
    if (!page) return 0;
    int sum = 0;
    // The callback may change the selection; the snapshot keeps the loop and its objects valid
    // until the sum is complete.
    ListWalk walk(selected);
    for (DrawObject* o : walk.objects) sum += page->ForEachHostItem(callback, user, o, extra);
    return sum;
}

void DrawingSelection::RepeatControlPress(DrawContext* ctx) {
    EntryScope scope(ctx, page);
    // Only controls of types 25, 26 and 28 repeat while pressed; none of
    // them exists, so there is nothing to repeat.
    const int32_t t = hit.object ? hit.object->GetTypeCode() : 0;
    if (!track.active || hit.kind != kTrackControl || (t != 25 && t != 26 && t != 28)) return;
    track.shift = 1;
    hit.object->BeginTracking(track);
    track.shift = 0;
}

int DrawingSelection::IsSelected(const DrawObject* object) const {
    return object && ObjectListContains(&selected, object) ? 1 : 0;
}

void DrawingSelection::ReplaceSelection(const ObjectList& objects) {
    // `objects` may be the selection list itself, which EmptySelection would destroy before it was
    // read; hence the detour through a copy. Repaint and notification are left to the caller.
    ObjectList copy;
    for (ObjectListNode* n = objects.head; n; n = n->next) AppendToObjectList(&copy, n->object, 0);
    EmptySelection();
    for (ObjectListNode* n = copy.head; n; n = n->next) AppendToObjectList(&selected, n->object, 0);
}

// ---- selection operations ----

void DrawingSelection::NotifySelectionChanged() { HostSelectionChanged(); }

void DrawingSelection::RedrawSelection() { InvalidateAllObjects(&selected); }

// The object must not be null. Select tests membership before coming here.
void DrawingSelection::AddSelected(DrawObject* object) {
    AppendToObjectList(&selected, object, 1);
    object->Invalidate();
}

// With `toggle` the object is added or taken out, otherwise it replaces the selection. An object
// that is already one of several selected changes nothing without `toggle`, so pressing on one
// member lets the whole selection be dragged. With A selected, toggling B gives A and B; toggling
// B again gives A.
void DrawingSelection::Select(DrawObject* object, int toggle) {
    if (!object) return;
    // This also means that toggling the sole selected object leaves it selected.
    if (selected.count == 1 && GetFirstSelected() == object) return;
    // In a read-only document form controls can still be selected.
    if (HostIsReadOnly() == 1 && !IsFormControl(object)) return;
    // Single mode and comment frames do not mix with other objects: dropping `toggle` makes a new
    // object replace the old selection.
    if (track.mode == kEditSingle || IsCommentFrame(object) || IsCommentFrame(GetFirstSelected())) toggle = 0;
    const int32_t before = selected.count;
    if (IsSelected(object)) {
        if (toggle) {
            object->Invalidate();
            selected.Remove(object);
        }
    } else {
        // ClearSelection notifies as well, so replacing a selection notifies the host twice, the
        // first time with an empty list.
        if (!toggle) ClearSelection();
        AddSelected(object);
    }
    const int32_t after = selected.count;
    // Single and multiple selection frames differ.
    if ((before == 1 && after > 1) || (before > 1 && after == 1)) RedrawSelection();
    NotifySelectionChanged();
}

void DrawingSelection::ClearSelection() {
    // Must come before emptying: the repaint walks the list, and afterwards the old frames could
    // no longer be found.
    RedrawSelection();
    EmptySelection();
    NotifySelectionChanged();
}

void DrawingSelection::SelectAll() {
    EmptySelection();
    PageWalk walk(page);
    // The walk runs topmost first, so going through it backwards appends the bottom-most object
    // first.
    for (auto it = walk.objects.rbegin(); it != walk.objects.rend(); ++it)
        if (!IsCommentFrame(*it)) AppendToObjectList(&selected, *it, 1);
    RedrawSelection();
    NotifySelectionChanged();
}

void DrawingSelection::SelectInRect(const RECT& rect, int add) {
    if (track.mode == kEditSingle || !add) {
        ClearSelection();
        // A rectangle can catch several objects, so single mode ends here.
        if (track.mode == kEditSingle) track.mode = kEditNormal;
    }
    RECT r = rect;
    NormalizeRect(&r);
    int found = 0;
    PageWalk walk(page);
    for (DrawObject* o : walk.objects) {
        if (IsCommentFrame(o)) continue;
        RECT b;
        o->GetBounds(&b);
        // Only objects lying wholly inside count, shared edges included: for a rectangle from 0 to
        // 100 an object from 0 to 100 is taken, one from 0 to 101 is not. Objects that are not
        // shown are passed over.
        if (b.left < r.left || b.top < r.top || b.right > r.right || b.bottom > r.bottom || !o->IsShown()) continue;
        // Objects already selected count too, so the frames are redrawn even when nothing was
        // added.
        ++found;
        if (!IsSelected(o)) AppendToObjectList(&selected, o, 1);
    }
    if (found) RedrawSelection();
    NotifySelectionChanged();
}

void DrawingSelection::SelectByName(DrawContext* ctx, const wchar_t* name) {
    EntryScope scope(ctx, page);
    if (!name) {
        ClearSelection();
        return;
    }
    DrawObject* o = page ? page->FindObjectByName(name, 0) : nullptr;
    if (!o || !ContainsObject(page, o)) return;
    bool top = false;
    // The name search can return an object that is not directly on the page; just the page's own
    // entries are accepted for selection.
    for (int32_t i = 0; i < page->count; ++i) top = top || page->objects[i] == o;
    if (!top) return;
    // Select leaves a multiple selection alone when the object is part of it, so the list is
    // emptied first to end with this object by itself.
    if (IsSelected(o)) ClearSelection();
    Select(o, 0);
}

void DrawingSelection::SelectByHostItem(DrawContext* ctx, InlineObject* item, int flag) {
    EntryScope scope(ctx, page);
    // No clearing beforehand, unlike SelectByName: an object that is already one of several
    // selected leaves the selection as it is.
    if (DrawObject* o = page ? page->FindObjectByHostItem(item, flag) : nullptr) Select(o, 0);
}

// Steps through the page in reading order, starting from the head of the selection. The candidate
// is the nearest key beyond the current one; the fallback is the extreme key at the other end,
// which makes the step wrap around. With keys 10, 20 and 30 and the current one at 30, `next`
// finds no candidate and takes 10; stepping back from 10 takes 30.
void DrawingSelection::SelectNextObject(int next) {
    if (!page || page->count == 0) return;
    if (!selected.count) {
        Select(page->GetFirstObject(), 0);
        return;
    }
    DrawObject* first = GetFirstSelected();
    // List positions from the head (the topmost object) down.
    auto position = [&](const DrawObject* o) {
        for (int32_t i = 0; i < page->count; ++i)
            if (page->objects[page->count - 1 - i] == o) return i;
        return int32_t(0);
    };
    // The index must be counted the same way as in the loop below. Then the current object gets
    // exactly the key `k` there, and the strict comparisons keep it from being its own candidate.
    const double k = ReadingOrderKey(first, position(first));
    DrawObject* candidate = nullptr;
    DrawObject* fallback = nullptr;
    double ck = 0, fk = 0;
    for (int32_t i = 0; i < page->count; ++i) {
        DrawObject* o = page->objects[page->count - 1 - i];
        if ((o->flags & kDrawFlagVisible) && !o->IsShown()) continue;
        const double key = ReadingOrderKey(o, i);
        if (next) {
            if (key > k && (!candidate || key < ck)) candidate = o, ck = key;
            if (!fallback || key < fk) fallback = o, fk = key;
        } else {
            if (key < k && (!candidate || key > ck)) candidate = o, ck = key;
            if (!fallback || key > fk) fallback = o, fk = key;
        }
    }
    DrawObject* chosen = candidate ? candidate : fallback;
    if (!chosen) return;
    if (IsSelected(chosen)) ClearSelection();
    Select(chosen, 0);
}

// Run after objects have moved. A displaced connector end whose object is selected follows that
// object, because the object moved; if the object is not selected, the connector itself was pulled
// away and the end is detached. Dragging box A of a link A-B reroutes the connector, while
// dragging the connector alone frees its ends. Routing waits until the visit is over, so
// connectors do not change shape during the walk.
void DrawingSelection::FixConnectors() {
    struct Fix {
        DrawingSelection* self;
        std::vector<ConnectorObject*> marked;
    } fix{this, {}};
    VisitObjects(page, [](VisitorRecord* r) {
        auto* f = reinterpret_cast<Fix*>(r->values[0]);
        ConnectorObject* c = AsConnector(r->visited);
        const int32_t t = r->visited->GetTypeCode();
        if (!c || t < 13 || t > 15) return 1;
        bool mark = false;
        for (int end = 0; end < 2; ++end) {
            if (!c->ends[end].object || !c->IsEndDisplaced(end)) continue;
            if (ContainsObject(&f->self->selected, c->ends[end].object))
                mark = true;
            else
                c->ends[end].object = nullptr;
        }
        if (mark) f->marked.push_back(c);
        return 1;
    }, 0, reinterpret_cast<intptr_t>(&fix));
    for (ConnectorObject* c : fix.marked) {
        // Invalidated before and after routing, to repaint both the old and the new course.
        c->Invalidate();
        c->Route(nullptr);
        c->Invalidate();
    }
}

// Fits each growing object that shows `item` to a text size of `width` by `height`, while the grid
// point `anchor` stays where it was on the page.
void DrawingSelection::ResizeItemObjects(DrawContext* ctx, InlineObject* item, int32_t width, int32_t height,
                                         int anchor) {
    EntryScope scope(ctx, page);
    PageWalk walk(page);
    for (DrawObject* o : walk.objects) {
        if (o->hostItem != item || !(o->flags & kDrawFlagGrowsToText)) continue;
        o->ComputeGroupGeometry();
        POINT p0;
        {
            ObjectTransform t(*o, 0, 0);
            p0 = t.MapGridPoint(anchor);
        }
        ObjectRenderRecord info{};
        o->GetRenderInfo(&info, o->hostItemData, nullptr);
        // The text box is given as fractions of the object, so dividing by its share yields the
        // outer size: a box from 0.1 to 0.9 and a text width of 800 give 800 / 0.8 = 1000. The
        // lower bound 0.01 avoids a division by zero and limits the enlargement to a hundredfold.
        const double fw = std::fmax(info.textBox[2] - info.textBox[0], 0.01);
        const double fh = std::fmax(info.textBox[3] - info.textBox[1], 0.01);
        ObjectGeometry& g = o->geometry;
        g.right = g.left + width / fw;
        g.bottom = g.top + height / fh;
        o->RecomputeGeometry();
        POINT p1;
        {
            // A fresh transform is needed, as the first one was built from the old geometry.
            // Changing right and bottom shifts the anchor; moving by the difference of the two
            // points brings it back.
            ObjectTransform t(*o, 0, 0);
            p1 = t.MapGridPoint(anchor);
        }
        o->Move(p0.x - p1.x, p0.y - p1.y, 1);
    }
}

// ---- tracking ----

bool DrawingSelection::Moved() const {
    // The tolerance of 1 keeps a click with a slight tremor from counting as a drag.
    return !IsPointNearPoint({track.startX, track.startY}, {track.x, track.y}, 1);
}

void DrawingSelection::UpdateTrackPoint(int32_t x, int32_t y, uint32_t flags, int buttonDown) {
    markerShown = 0;
    RequestFeedbackRepaint(buttonDown);
    SetDragModifiers(&track, flags);
    track.x = x;
    track.y = y;
    // Snapping comes before the start point is taken, so a new object's start is snapped as well.
    if (track.mode == kEditCreating) {
        POINT p = {x, y};
        HostSnapPoints(&p, 1, track.gridInvert != 0);
        track.x = p.x;
        track.y = p.y;
    }
    // The start point is set just on the change from released to pressed. Moves during a drag pass
    // the active state along and leave it untouched.
    if (buttonDown == 1 && !track.active) {
        track.startX = track.x;
        track.startY = track.y;
    }
    track.active = buttonDown;
    track.hoverObject = ObjectUnderPoint({track.x, track.y});
    RequestFeedbackRepaint(0);
}

// Fills `out` with the first match in a fixed order: the object being edited, the handles of the
// selection, a lone selected comment frame, then the objects of the page. With `handlesOnly` the
// last two are left out. A field not reset here, such as the handle, means something only for the
// matching kind.
void DrawingSelection::Decide(ObjectHit* out, int handlesOnly, int32_t layerMask) {
    out->kind = kTrackNothing;
    out->object = nullptr;
    out->vertex = nullptr;
    out->hyperlink = nullptr;
    if (HostViewHasFocus()) {
        if (editItem) {
            if (DrawObject* top = page ? page->FindObjectByHostItem(editItem, 1) : nullptr)
                top->ComputeGroupGeometry();
            if (DrawObject* own = page ? page->FindObjectByHostItem(editItem, 0) : nullptr) own->HitTest(track, out);
            // Returns even when nothing was hit, so during editing no other object reacts.
            return;
        }
        if (HostIsReadOnly() == 0) HitTestSelectionHandles(&selected, track, out, 0);
    }
    if (handlesOnly) return;
    const int showComments = HostIsItemHidden(nullptr) != 0;
    if (out->kind == kTrackNothing && !showComments && selected.count == 1 && IsCommentFrame(GetFirstSelected())) {
        HitTestObjects(&selected, track, out, 0, kBothLayers);
        // A hit on text is turned into one on the object's inside, so HandleTrackingHit answers 2
        // and the press moves the frame instead of going to the text. The page test below does the
        // same for selected objects.
        if (out->kind == kTrackHostItem) out->kind = kTrackInside;
    }
    if (out->kind == kTrackNothing && page) {
        HitTestObjects(page, track, out, showComments ? 0 : 1, layerMask);
        if (out->kind == kTrackHostItem && (HostIsViewFlagged() || IsSelected(out->object))) out->kind = kTrackInside;
    }
}

// Tells who gets the mouse event: 0 nobody here, 1 the text returned in `item`, 2 this selection.
int DrawingSelection::HandleTrackingHit(DrawContext* ctx, int32_t x, int32_t y, int handlesOnly, int32_t layerMask,
                                        InlineObject** item) {
    if (item) *item = nullptr;
    // A running drag keeps the mouse, and `hit` must stay what the press found, since the release
    // applies the drag by it.
    if (track.active) return 2;
    EntryScope scope(ctx, page);
    track.x = x;
    track.y = y;
    Decide(&hit, handlesOnly, layerMask);
    if (hit.kind == kTrackNothing) return 0;
    const int readOnly = HostIsReadOnly() == 1;
    if (hit.kind == kTrackHostItem) {
        if (readOnly && (!hit.object || (hit.object->flags & kDrawFlagKept))) return 0;
        if (item) *item = hit.hostItem;
        return 1;
    }
    // Read-only reduces what the caller sees in `hit` to a plain part. MouseDown decides anew and
    // so still finds form controls.
    if (readOnly) hit.kind = kTrackOutsidePart;
    return 2;
}

DrawObject* DrawingSelection::ObjectUnderPoint(POINT point) {
    // Works on a copy and a local hit record, so UpdateTrackPoint can call it in the middle of a
    // drag without disturbing `track` or `hit`.
    DragState probe = track;
    probe.x = point.x;
    probe.y = point.y;
    ObjectHit h{};
    h.handle = -1;
    if (page) HitTestObjects(page, probe, &h, HostIsItemHidden(nullptr) ? 0 : 1, kBothLayers);
    if (h.kind != kTrackNothing && h.object && h.object->GetTypeCode() != kDrawGroupKind) return h.object;
    // A group, or no exact hit, falls through to the bounds test, which passes over groups and
    // reaches their members.
    return FirstPlainHit(page, probe);
}

// Overwrites the tracking point and, with `full`, also `hit`. `full` applies the same decision as
// a mouse press; otherwise the plain bounds test answers.
DrawObject* DrawingSelection::ObjectAtPoint(DrawContext* ctx, int32_t x, int32_t y, int full) {
    EntryScope scope(ctx, page);
    track.x = x;
    track.y = y;
    if (full) {
        Decide(&hit, 0, kBothLayers);
        return hit.kind != kTrackNothing ? hit.object : nullptr;
    }
    return FirstPlainHit(page, track);
}

int DrawingSelection::MouseDown(DrawContext* ctx, int32_t x, int32_t y, uint32_t flags, int linksInactive) {
    EntryScope scope(ctx, page);
    UpdateTrackPoint(x, y, flags, 1);
    const bool editable = HostIsReadOnly() == 0;
    if (track.mode == kEditCreating) {
        if (tool) {
            tool->Track(track);
            tool->AddPoint();
        }
        return 0;
    }
    Decide(&hit, 0, kBothLayers);
    switch (hit.kind) {
    case kTrackControl:
    case kTrackControlSecond:
        Select(hit.object, 0);
        break;
    case kTrackOutsidePart:
    case kTrackInside:
    case kTrackHostItem:
        // An object with a hyperlink is not selected by a press while links are active, as the
        // click is meant for the link.
        if (editable && hit.object && (linksInactive || hit.object->hyperlink.kind == kLinkNone)) Select(hit.object, track.shift);
        break;
    case kTrackNothing:
        // Shift keeps the selection, so that the rectangle drawn from here adds to it on release.
        if (editable && !track.shift) ClearSelection();
        break;
    default:
        break;
    }
    int result = 0;
    if (hit.object) {
        hit.object->BeginTracking(track);
        if (hit.kind == kTrackRotate) result |= kMouseRotationBegan;
    }
    if (hit.hyperlink) result |= kMouseHyperlink;
    UpdateCursor(linksInactive ? 0 : 1);
    return result;
}

int DrawingSelection::MouseMove(DrawContext* ctx, int32_t x, int32_t y, uint32_t flags, int linksInactive) {
    EntryScope scope(ctx, page);
    // When the selection cannot be moved, the drag holds its last point and takes in just the
    // modifier keys, so no movement is shown or applied.
    if (!track.active || track.mode == kEditCreating || CanMoveObjects(&selected)) {
        UpdateTrackPoint(x, y, flags, track.active);
        // The tool follows every move, also where no feedback is painted.
        if (track.mode == kEditCreating && tool && HostIsReadOnly() == 0) tool->Track(track);
        // Decided anew just while no button is down; during a drag the hit of the press stays in
        // force.
        if (!track.active && track.mode != kEditCreating) Decide(&hit, 0, kBothLayers);
        UpdateCursor(linksInactive ? 0 : 1);
    } else {
        UpdateTrackPoint(track.x, track.y, flags, track.active);
    }
    return 0;
}

// After a resize, makes the dragged size the new minimum of objects that adapt to their text, so
// that the next layout does not shrink them again. The grid indexes run 0 to 8 in rows of three: 1
// and 7 are the top and bottom sides, 3 and 5 the left and right ones. A corner counts per axis
// that moved: corner 8 dragged from (100,100) to (140,100) changes the width alone.
void DrawingSelection::FollowDraggedSides() {
    const int g = hit.gridIndex;
    bool height = g == 1 || g == 7, width = g == 3 || g == 5;
    if (g == 0 || g == 2 || g == 6 || g == 8) {
        height = track.startY != track.y;
        width = track.startX != track.x;
    }
    ListWalk walk(selected);
    for (DrawObject* o : walk.objects) {
        RECT b;
        o->GetBounds(&b);
        bool heightDone = false, widthDone = false;
        if (height && (o->flags & kDrawFlagGrowsToText)) {
            o->minHeight = int32_t(b.bottom - b.top);
            // Keeps the maximum at or above the minimum: a dragged height of 500 with a maximum of
            // 400 raises the maximum to 500.
            if (o->maxHeight < o->minHeight) o->maxHeight = o->minHeight;
            heightDone = true;
        }
        if (width && o->textWrapping == 2) {
            o->minWidth = int32_t(b.right - b.left);
            if (o->maxWidth < o->minWidth) o->maxWidth = o->minWidth;
            widthDone = true;
        }
        o->ClearWrapFlags(width && !widthDone, height && !heightDone);
    }
}

int DrawingSelection::MouseUp(DrawContext* ctx, int32_t x, int32_t y, uint32_t flags, int /*linksInactive*/,
                              HyperlinkTarget* target) {
    if (!track.active) return 0;
    EntryScope scope(ctx, page);
    // Ends the drag at its last point without applying anything. Form controls are exempt, as
    // pressing them moves no object.
    if (track.mode != kEditCreating && !IsControlKind(hit.kind) && !CanMoveObjects(&selected)) {
        UpdateTrackPoint(track.x, track.y, flags, 0);
        return 0;
    }
    UpdateTrackPoint(x, y, flags, 0);
    int result = 0;
    int undoText = 0;
    const bool readOnly = HostIsReadOnly() == 1;
    if (!readOnly || IsControlKind(hit.kind)) {
        if (track.mode == kEditCreating) {
            if (!tool) return 0;
            // The release point closes the dragged rectangle too.
            DragState released = track;
            // UpdateTrackPoint has already cleared the active state; the copy restores it so the
            // tool still treats this point as part of the drag. Type 12 gets the released state
            // instead.
            released.active = 1;
            tool->Track(tool->type == 12 ? track : released);
            tool->AddPoint();
            if (tool->IsComplete()) result = kMouseToolFinished | (CommitCreation() ? kMouseCreatedHostItem : 0);
            return result;
        }
        const bool moved = Moved();
        undoText = moved ? TrackingUndoText(hit.kind) : 0;
        if (undoText && selected.count) {
            RedrawSelection();
            DrawUndoAction* action = nullptr;
            // Ctrl turns a move into a copy: the duplicate is made without an offset, and the drag
            // is applied afterwards. The undo action is built before either step and recorded only
            // when the drag had an effect.
            if (track.ctrl && undoText == kUndoMove && !IsCommentFrame(GetFirstSelected())) {
                action = MakeUndoAction(kUndoCopyDrag, 1);
                DuplicateSelected(0, 0);
            } else {
                action = MakeUndoAction(undoText, 1);
            }
            dragResult = ApplyTrackingDrag(&selected, hit, &track);
            if (dragResult) {
                // Comes before the relayout, which then already works with the new minimum sizes.
                if (undoText == kUndoResize) FollowDraggedSides();
                RedrawSelection();
                HostRequestRelayout();
                SyncHostItems(&selected, 1, 1, nullptr);
                FixConnectors();
                HostRecordUndo(action);
            }
            // Drops the reference held here, whether or not the action was recorded.
            if (action) action->Release(1);
        } else if (moved && hit.kind == kTrackNothing) {
            SelectInRect({track.startX, track.startY, track.x, track.y}, track.shift);
        }
        if (track.mode != kEditCreating && hit.object) {
            hit.object->EndTracking();
            Decide(&hit, 0, kBothLayers);
        }
    }
    // A release that carried out a drag does not follow the link under it.
    if (hit.hyperlink && !undoText) {
        if (target) FormatHyperlinkText(*hit.hyperlink, target);
        result |= kMouseHyperlink;
    }
    UpdateCursor(0);
    return result;
}

int DrawingSelection::DoubleClick(DrawContext* ctx, int32_t x, int32_t y, uint32_t flags) {
    EntryScope scope(ctx, page);
    UpdateTrackPoint(x, y, flags, track.active);
    if (track.mode == kEditCreating) {
        if (!tool) return 0;
        tool->Track(track);
        tool->AddPoint();
        // A double click finishes the object without asking the tool whether it is complete.
        return kMouseToolFinished | (CommitCreation() ? kMouseCreatedHostItem : 0);
    }
    Decide(&hit, 0, kBothLayers);
    const bool editable = HostIsReadOnly() == 0;
    DrawObject* o = hit.object;
    switch (hit.kind) {
    case kTrackNothing:
        track.mode = kEditNormal;
        break;
    case kTrackAdjust:
        if (!editable || !o) break;
        // A handle index of 0 or more puts that adjustment back to its default; a negative one
        // means no particular handle and leads to the properties.
        if (hit.handle >= 0) {
            if (Shape* shape = AsShape(o)) {
                DrawUndoAction* action = MakeUndoAction(kUndoAdjust, 1);
                HostRecordUndo(action);
                if (action) action->Release(1);
                o->Invalidate();
                shape->ResetAdjust(hit.handle);
                o->TouchGeometry();
                o->Invalidate();
                HostRequestRelayout();
                SyncHostItems(&selected, 1, 0, o);
                FixConnectors();
            }
        }
        if (hit.handle < 0) PropertiesPath();
        break;
    case kTrackRotate:
    case kTrackPivot:
        if (!editable || !o) break;
        {
            DrawUndoAction* action = MakeUndoAction(kUndoPivot, 1);
            HostRecordUndo(action);
            if (action) action->Release(1);
            o->Invalidate();
            o->pivotX = o->pivotY = 0;
            o->Invalidate();
        }
        break;
    case kTrackControl:
    case kTrackControlSecond:
        break;
    default:
        if (!editable || !o) break;
        if (OleFrameObject* ole = o->GetTypeCode() >= 50 && o->GetTypeCode() <= 58 ? AsOleFrame(o) : nullptr;
            ole && ole->item && ole->container) {
            // Built before the verb runs but recorded only if the verb succeeds.
            DrawUndoAction* action = MakeUndoAction(kUndoOleVerb, 1);
            if (ole->DoVerb(0)) HostRecordUndo(action);
            if (action) action->Release(1);
        } else {
            PropertiesPath();
        }
        RedrawSelection();
        break;
    }
    return 0;
}

void DrawingSelection::PropertiesPath() {
    DrawUndoAction* action = MakeUndoAction(kUndoProperties, 1);
    HostBeginUndoGroup();
    if (LoadPropertiesModel(nullptr)) HostRecordUndo(action);
    if (action) action->Release(1);
    // Committed also when no properties were loaded, so each opened undo group is closed.
    HostCommitUndoGroup();
}

// ---- the creation tool ----

int DrawingSelection::StartCreationTool(DrawContext* ctx, int type) {
    EntryScope scope(ctx, page);
    // Starting a tool discards an unfinished one.
    delete tool;
    tool = new (std::nothrow) CreationTool;
    if (!tool) {
        track.mode = kEditNormal;
        return 0;
    }
    const DrawingContainer* container = page ? page->owner : nullptr;
    tool->Init(type, container ? &container->defaultAttributes : nullptr);
    track.mode = kEditCreating;
    track.hoverObject = nullptr;
    UpdateCursor(0);
    return 1;
}

void DrawingSelection::CancelCreationTool(DrawContext* ctx) {
    EntryScope scope(ctx, page);
    if (track.mode == kEditCreating) {
        RequestFeedbackRepaint(0);
        delete tool;
        tool = nullptr;
        track.mode = kEditNormal;
    }
    // Cleared in every mode, so an ordinary drag is given up too: the following MouseUp returns at
    // once and moves nothing.
    track.active = 0;
}

// Returns 1 just when a host item was created for the object. 0 covers both failure and objects
// without one, so callers report the finished tool separately. The tool itself stays until it is
// replaced, cancelled or handed over.
int DrawingSelection::CommitCreation() {
    if (!tool || !page) return 0;
    DrawObject* o = tool->MakeObject();
    if (!o) return 0;
    const int32_t t = tool->type;
    int text = kUndoNewObject;
    if (t == 10) text = 25103;
    if (t == 11 || t == 12) text = 25104;
    if (t == 19) text = 25107;
    if (t >= kFormControlFirst && t <= kFormControlLast) text = 25108;
    if (t >= 13 && t <= 15)
        for (DrawObject* end : tool->endObjects)
            if (end) end->Invalidate();
    o->extraFlags |= 0x100;
    // Recorded before the object joins the page: undo takes it off again.
    if (DrawUndoAction* action = MakeUndoAction(text, 1)) {
        HostRecordUndo(action);
        action->Release(1);
    }
    page->MakeUniqueObjectName(o, nullptr);
    AddDrawingObject(page, o);
    o->Release();  // the page's reference keeps it
    Select(o, 0);
    int result = 0;
    if (t == 18 && o->hostItemData) {
        o->flags |= kDrawFlagGrowsToText;
        RECT b;
        o->GetBounds(&b);
        // The drawn height becomes the minimum: a text box drawn 300 high grows with its text but
        // does not fall below 300.
        o->minHeight = int32_t(b.bottom - b.top);
        SetItemDataFlags(o->hostItemData, ItemDataFlags(o->hostItemData) | kItemGrowsWithText);
        if (Shape* s = AsShape(o)) s->line.present = 0;
    }
    if (t == 18 || (t >= 500 && t <= 599)) {
        ObjectRenderRecord render{};
        o->GetRenderInfo(&render, o->hostItemData, nullptr);
        if (HostItem* item = HostCreateItem(1, &render)) {
            o->hostItem = item;
            result = 1;
        }
    }
    HostBeginBatch();
    HostRequestRelayout();
    HostEndBatch();
    // A mere click gives no usable size, so form controls take their default one. Fitting to the
    // page follows, as it needs the final size.
    if (!Moved()) {
        if (t == 16) o->flags |= kDrawFlagAspectLocked;
        if (t >= kFormControlFirst && t <= kFormControlLast) static_cast<FormControlObject*>(o)->FitToDefaultSize(1);
    }
    page->ShrinkObjectToPage(HostGetContext(), o, 1);
    tool->created = 1;
    hit.object = o;
    return result;
}
