// The drawing commands of a selection (ids 26808 to 26931): when each is
// offered, when it shows as checked, and what it does with one undo step.
#include <algorithm>
#include <new>
#include <vector>

#include "docstruct/drawing_object_lists.h"
#include "drawing/draw_object.h"
#include "drawing/draw_undo.h"
#include "drawing/edit/drawing_selection.h"
#include "drawing/edit/drawing_undo.h"
#include "drawing/edit/selection_render_cache.h"
#include "drawing/forms/form_controls.h"
#include "drawing/forms/popup_list.h"
#include "drawing/objects/connector_object.h"
#include "drawing/objects/group_object.h"
#include "drawing/objects/line_object.h"
#include "drawing/objects/ole_frame.h"
#include "drawing/objects/picture_frame.h"
#include "shapes/shape.h"

namespace {

constexpr double kQuarterTurn = 3.14159265359 / 2;

int32_t TypeOf(const DrawObject* o) { return o ? o->GetTypeCode() : 0; }
bool IsLineType(int32_t t) { return t >= 10 && t <= 12; }
bool IsConnectorType(int32_t t) { return t >= 13 && t <= 15; }
bool IsOleType(int32_t t) { return t >= 50 && t <= 58; }
bool IsPictureOrOle(int32_t t) { return t == 17 || IsOleType(t); }
bool IsCommentFrame(const DrawObject* o) { return o && (o->flags & kDrawFlagCommentFrame) != 0; }

struct Nudge {
    int id;
    int32_t dx, dy;
};
// Three step sizes, 50, 200 and 12, in four directions each; id 26924 gives (-200, 0).
// CommandUndoText, GetCommandState and HandleCommand test for the range 26920 to 26931, so an id
// outside it would not reach this table.
constexpr Nudge kNudges[] = {
    {26920, -50, 0},  {26921, 50, 0},  {26922, 0, -50},  {26923, 0, 50},  {26924, -200, 0}, {26925, 200, 0},
    {26926, 0, -200}, {26927, 0, 200}, {26928, -12, 0},  {26929, 12, 0},  {26930, 0, -12},  {26931, 0, 12},
};

// The undo text of a command; 0 for none.
int CommandUndoText(int id, int selectedCount) {
    // The 0 has a second effect in HandleCommand: a command without a text gets no undo action and
    // is not checked against GetCommandState first, so its case must test its own conditions.
    switch (id) {
    case 26810: return 25082;
    case 26822: return 25111;
    case 26830: return 25089;
    case 26831: return 25087;
    case 26832: return 25088;
    // One id serves both directions: fewer than two objects take the text of 26832, more take that
    // of 26831. HandleCommand picks the operation with the same test.
    case 26833: return selectedCount < 2 ? 25088 : 25087;
    case 26834: return 25091;
    case 26835: return 25093;
    case 26837: return 25094;
    case 26840: return 25085;
    case 26841: return 25086;
    case 26842: case 26843: return 25080;
    case 26844: case 26845: return 25077;
    case 26852: case 26853: return 25084;
    case 26860: return 25096;
    case 26861: return 25095;
    case 26862: return 25099;
    case 26863: return 25100;
    case 26868: return 25102;
    case 26869: return 25101;
    case 26870: case 26871: case 26872: case 26873: return 25109;
    default: break;
    }
    if (id >= 26811 && id <= 26820) return 25111;
    if (id >= 26846 && id <= 26851) return 25083;
    if (id >= 26864 && id <= 26867) return 25098;
    if (id >= 26900 && id <= 26909) return 25110;
    if (id >= 26920 && id <= 26931) return 25075;
    return 0;
}

// The type alone is not enough: the frame must also have both its item and its container, or the
// verb and convert commands stay off.
bool OleReady(const DrawObject* o) {
    const OleFrameObject* f = AsOleFrame(o);
    return f && IsOleType(TypeOf(o)) && f->item && f->container;
}

}  // namespace

// ---- what is selected ----

namespace {

// The single selected object as the commands see it.
struct Single {
    // Everything stays null or false unless exactly one object is selected, so a test of one field
    // covers the count as well.
    DrawObject* object = nullptr;
    LineObject* line = nullptr;
    LineVertex* vertex = nullptr;  // the hit vertex of the line, when it is the hit object
    bool vertexHit = false, segmentHit = false;
    ConnectorObject* connector = nullptr;
    OleFrameObject* ole = nullptr;
};

Single Classify(const DrawingSelection& s) {
    Single one;
    if (s.selected.count != 1) return one;
    one.object = s.GetFirstSelected();
    const int32_t t = TypeOf(one.object);
    if (IsLineType(t)) {
        one.line = AsLineObject(one.object);
        const ObjectHit& h = s.hit;
        // The hit counts when it lies on the selected line itself and names a vertex; a hit on
        // another object is ignored. Either flag being set therefore means that line and vertex
        // are both non-null, which GetCommandCheck relies on when it dereferences them.
        if (one.line && h.object == one.object && h.vertex) {
            one.vertex = h.vertex;
            one.vertexHit = h.kind >= kTrackVertex && h.kind <= kTrackVertexOut;
            one.segmentHit = h.kind == kTrackSegment;
        }
    }
    if (IsConnectorType(t)) one.connector = AsConnector(one.object);
    if (IsOleType(t)) one.ole = AsOleFrame(one.object);
    return one;
}

}  // namespace

BOOL DrawingSelection::AddVerbMenu(HMENU menu, UINT position, UINT firstId, UINT lastId, int flag) {
    return AddOleFrameVerbMenu(Classify(*this).ole, menu, position, firstId, lastId, flag);
}

// Returns 0 for nothing and 2 for several objects, otherwise a number for the type of the one
// object, with 1 for types that have none of their own. A line gives 4, or with useHit 6 on a
// vertex and 7 on a segment.
int DrawingSelection::GetSelectionKind(int useHit) const {
    if (!selected.count) return 0;
    if (selected.count > 1) return 2;
    DrawObject* o = GetFirstSelected();
    const int32_t t = TypeOf(o);
    if (t >= kFormControlFirst && t <= kFormControlLast) return 11;
    if (IsConnectorType(t)) return 5;
    if (IsOleType(t)) return 8;
    if (t == kDrawGroupKind) return 3;
    if (t == 17) return 9;
    if (t == 19) return 10;
    if (!IsLineType(t)) return 1;
    if (useHit && hit.object == o && hit.vertex) {
        if (hit.kind == kTrackSegment) return 7;
        if (hit.kind >= kTrackVertex && hit.kind <= kTrackVertexOut) return 6;
    }
    return 4;
}

// Returns 1 when the command is offered, 0 when not. An open popup list turns everything off; then
// come the ids that ignore the read-only state, the read-only check itself, and last the editing
// commands. An id moved across that check changes what a read-only document offers.
int DrawingSelection::GetCommandState(DrawContext* ctx, int id) {
    const EnteredHostContext entered(ctx, page);
    if (IsPopupListOpen()) return 0;
    const Single one = Classify(*this);
    const int32_t n = selected.count;
    const int32_t t = TypeOf(one.object);
    DrawObject* first = GetFirstSelected();
    auto allPictures = [&] {
        if (!n) return false;
        for (ObjectListNode* node = selected.head; node; node = node->next)
            if (!IsPictureOrOle(TypeOf(static_cast<DrawObject*>(node->object)))) return false;
        return true;
    };
    // What a read-only document offers.
    switch (id) {
    case 26885: case 26886: return 1;
    case 26875: return t == kFormList ? 1 : 0;
    case 26876: case 26877: case 26878: return t == kFormCheckBox ? 1 : 0;
    case 26891: return one.object && one.object->hostItem ? 1 : 0;
    default: break;
    }
    if (HostIsReadOnly() != 0) return 0;
    if (id >= 26811 && id <= 26820) return OleReady(one.object) ? 1 : 0;
    if (id >= 26846 && id <= 26851) return n >= 2 ? 1 : 0;
    if (id >= 26864 && id <= 26867) return one.vertexHit ? 1 : 0;
    if (id >= 26900 && id <= 26909) return allPictures() ? 1 : 0;
    if (id >= 26920 && id <= 26931) return n ? 1 : 0;
    switch (id) {
    case 26808: case 26810: case 26830: case 26840: case 26841: case 26898: return n ? 1 : 0;
    case 26821: return 0;  // no linked objects are kept by this module
    case 26822: return OleReady(one.object) ? 1 : 0;
    case 26831: return n >= 2 ? 1 : 0;
    case 26832: return t == kDrawGroupKind ? 1 : 0;
    // On when either direction is possible: two shapes pass by count, a single group by its type,
    // and a single plain shape not at all.
    case 26833: return n >= 2 || t == kDrawGroupKind ? 1 : 0;
    case 26834: case 26835: case 26836: return n && !IsCommentFrame(first) ? 1 : 0;
    case 26837: return 1;
    case 26842: case 26843: case 26844: case 26845: return n && AreAllOrdinaryShapes(&selected) ? 1 : 0;
    case 26852: case 26853: return n >= 3 ? 1 : 0;
    case 26860: case 26861: return one.line ? 1 : 0;
    case 26862: case 26868: case 26869: return one.segmentHit ? 1 : 0;
    case 26863: return one.vertexHit ? 1 : 0;
    case 26870: case 26871: case 26872: return one.connector ? 1 : 0;
    case 26873: return one.connector && one.connector->ends[0].object && one.connector->ends[1].object ? 1 : 0;
    case 26890: case 26892: return t == 18 || t >= 100 ? 1 : 0;
    case 26893: return one.object && one.object->hostItem ? 1 : 0;
    default:
        if ((id >= 26801 && id <= 26805) || id == 26932 || id == 26974 || id >= 27000) return 1;
        return 0;
    }
}

// Collects the answer in checked and returns once at the end, so that scope.Leave() is reached
// whatever the id. An id without a check mark, or a selection that does not fit it, gives 0.
int DrawingSelection::GetCommandCheck(DrawContext* ctx, int id) {
    HostContextScope scope;
    scope.Enter(ctx, page);
    const Single one = Classify(*this);
    int checked = 0;
    if (id == 26860 && one.line) checked = one.line->IsClosed() ? 1 : 0;
    if (id == 26861 && one.line) checked = one.line->IsClosed() ? 0 : 1;
    // Vertex kinds 0 to 3 map onto 26864 to 26867 in order; HandleCommand sets the kind with the
    // same subtraction.
    if (id >= 26864 && id <= 26867 && one.vertexHit) checked = one.vertex->kind == id - 26864 ? 1 : 0;
    if ((id == 26868 || id == 26869) && one.segmentHit)
        checked = (one.line->IsSegmentCurved(one.vertex) != 0) == (id == 26869) ? 1 : 0;
    if (id >= 26870 && id <= 26872 && one.connector) checked = TypeOf(one.connector) == 13 + (id - 26870) ? 1 : 0;
    if (id >= 26900 && id <= 26902 && selected.count) {
        // Taken as checked until one object differs or is no picture frame. Two pictures in modes
        // 0 and 1 leave all three ids unchecked.
        checked = 1;
        for (ObjectListNode* n = selected.head; n; n = n->next) {
            const PictureFrameObject* f = AsPictureFrame(static_cast<DrawObject*>(n->object));
            if (!f || f->pictureAttributes.colourMode != id - 26900) checked = 0;
        }
    }
    scope.Leave();
    return checked;
}

// ---- the operations ----

void DrawingSelection::DeleteSelected() {
    // Works on a copy of the pointers, so that removals cannot disturb the walk. The first pass
    // hands the host items of all objects to the host's undo group before anything is removed; the
    // caller has to open that group beforehand, as HandleCommand does.
    std::vector<DrawObject*> objects;
    for (ObjectListNode* n = selected.head; n; n = n->next) objects.push_back(static_cast<DrawObject*>(n->object));
    for (DrawObject* o : objects) {
        DropFromRenderCache(renderCache, o);
        ForEachHostItemOf(o, [](DrawObject*, InlineObject* item, void*) {
            HostAddItemToUndoGroup(item);
            return 1;
        }, nullptr);
    }
    // Detaching comes before the removal, so that a connector does not keep an end on an object
    // that has gone. The page is scanned anew for each object, because removals change its array.
    for (DrawObject* o : objects) {
        // Connectors glued to the object let go of it.
        for (int32_t i = 0; page && i < page->count; ++i)
            if (ConnectorObject* c = AsConnector(page->objects[i])) c->Detach(o);
        if (page) page->RemoveObject(HostGetContext(), o);
    }
    ClearSelection();
}

int DrawingSelection::DuplicateSelected(double dx, double dy) {
    if (!page || !selected.count) return 0;
    std::vector<DrawObject*> objects;
    for (ObjectListNode* n = selected.head; n; n = n->next) {
        auto* o = static_cast<DrawObject*>(n->object);
        // This reference keeps the source alive after EmptySelection until it has been cloned. It
        // is given back before the test for a failed copy, so that path leaks nothing.
        o->AddRef();
        objects.push_back(o);
    }
    EmptySelection();
    // From the last in the list to the first, each copy on top and at the
    // head of the selection: the copies keep the selection's order.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        // With A, B, C selected the loop runs C, B, A, and inserting at the head yields A', B',
        // C'. A failed clone is skipped and the rest go on.
        DrawObject* copy = (*it)->Clone();
        (*it)->Release();
        if (!copy) continue;
        page->MakeUniqueObjectName(copy, nullptr);
        AddDrawingObject(page, copy);
        AppendToObjectList(&selected, copy, 1);
        // Gives back the reference that came with the clone. Move still uses the copy afterwards,
        // so the page or the selection must hold it by now.
        copy->Release();
        if (dx != 0 || dy != 0) copy->Move(dx, dy, 0);
    }
    FixConnectors();
    HostRequestRelayout();
    SyncHostItems(&selected, 1, 0, nullptr);
    NotifySelectionChanged();
    return 1;
}

namespace {

int32_t PageIndex(const DrawingPage* page, const DrawObject* o) {
    for (int32_t i = 0; i < page->count; ++i)
        if (page->objects[i] == o) return i;
    return -1;
}

}  // namespace

int DrawingSelection::GroupSelected() {
    if (!page || selected.count < 2) return 0;
    RECT frame;
    GroupBoundsAndAnchors(&selected, &frame);
    // Created before the page is touched, so running out of memory leaves the page as it was.
    auto* group = new (std::nothrow) GroupObject;
    if (!group) return 0;
    group->SetBounds(frame);
    // The selected objects from the topmost in the page down; each goes to
    // the head of the children, so that the list ends with the topmost.
    std::vector<DrawObject*> members;
    // With A, B, C, D on the page and B and D selected, members becomes D, B and the children list
    // B, D. The group then takes the slot of D and B is removed, leaving A, C, group: it stands
    // where its topmost member stood.
    for (int32_t i = page->count - 1; i >= 0; --i)
        if (IsSelected(page->objects[i])) members.push_back(page->objects[i]);
    for (DrawObject* o : members) AppendToObjectList(&group->children, o, 1);
    page->MakeUniqueObjectName(group, nullptr);
    page->ReplaceObject(HostGetContext(), members.front(), group);
    for (size_t i = 1; i < members.size(); ++i) page->RemoveObject(HostGetContext(), members[i]);
    group->ComputeGroupGeometry();
    EmptySelection();
    AppendToObjectList(&selected, group, 1);
    group->Release();
    NotifySelectionChanged();
    return 1;
}

int DrawingSelection::UngroupSelected() {
    if (!page || selected.count != 1) return 0;
    GroupObject* group = AsGroupObject(GetFirstSelected());
    if (!group || group->GetTypeCode() != kDrawGroupKind) return 0;
    const int32_t place = PageIndex(page, group);
    if (place < 0) return 0;
    // Holds the group while the page removes it and its children are placed; given back near the
    // end. The children get references of their own for the same reason.
    group->AddRef();
    group->PrepareUngroup();
    std::vector<DrawObject*> children;
    for (ObjectListNode* n = group->children.head; n; n = n->next) {
        auto* c = static_cast<DrawObject*>(n->object);
        c->AddRef();
        children.push_back(c);
    }
    // The children stand where the group stood, the bottom-most first.
    page->RemoveObject(HostGetContext(), group);
    EmptySelection();
    // Take A, G, B on the page, with the group G at 1 and children c0, c1. Removing G leaves A, B;
    // c0 is added at 2 and moved to 1, c1 is added at 3 and moved to 2, giving A, c0, c1, B.
    // Swapping neighbours keeps the other objects in order.
    for (size_t i = 0; i < children.size(); ++i) {
        DrawObject* c = children[i];
        if (AddDrawingObject(page, c)) {
            // Move it down from the top to the group's place.
            const int32_t at = page->count - 1, target = place + int32_t(i);
            for (int32_t k = at; k > target; --k) std::swap(page->objects[k], page->objects[k - 1]);
        }
        AppendToObjectList(&selected, c, 1);
    }
    page->MakeNamesUnique(1);
    // Routing waits until the loop above has put the children back on the page and the names are
    // settled.
    for (DrawObject* c : children) {
        if (ConnectorObject* connector = IsConnectorType(TypeOf(c)) ? AsConnector(c) : nullptr)
            connector->Route(nullptr);
        c->Release();
    }
    group->Release();
    NotifySelectionChanged();
    return 1;
}

// Splits the page's array into selected and unselected objects and rewrites it in place, so
// nothing is added or removed. With A, B, C, D and B and D selected, front gives A, C, B, D and
// back gives B, D, A, C. An order that was already right still returns 1.
int DrawingSelection::ReorderSelected(int front) {
    if (!page || !selected.count) return 0;
    std::vector<DrawObject*> moving;
    for (int32_t i = 0; i < page->count; ++i)
        if (IsSelected(page->objects[i])) moving.push_back(page->objects[i]);
    // Taken out and put back at the top (in page order) or the bottom (in
    // reverse): their order among themselves stays.
    std::vector<DrawObject*> rest;
    for (int32_t i = 0; i < page->count; ++i)
        if (!IsSelected(page->objects[i])) rest.push_back(page->objects[i]);
    std::vector<DrawObject*> order;
    if (front) {
        order = rest;
        order.insert(order.end(), moving.begin(), moving.end());
    } else {
        order = moving;
        order.insert(order.end(), rest.begin(), rest.end());
    }
    for (int32_t i = 0; i < page->count; ++i) page->objects[i] = order[size_t(i)];
    return 1;
}

namespace {

template <class Change>
void ForEachPictureOf(const ObjectList& list, Change change) {
    for (ObjectListNode* n = list.head; n; n = n->next)
        if (PictureFrameObject* f = AsPictureFrame(static_cast<DrawObject*>(n->object))) {
            change(f->pictureAttributes);
            f->TouchGeometry();
        }
}

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

void DrawingSelection::SetPictureColourMode(int mode) {
    ForEachPictureOf(selected, [mode](PictureAttributes& a) { a.colourMode = mode; });
}
// A nonzero set replaces the old value, otherwise value is added to it. The result is held to the
// limits, so 95 plus 10 gives 100. Contrast and gamma work the same way with their own limits.
void DrawingSelection::AdjustPictureBrightness(int value, int set) {
    ForEachPictureOf(selected, [=](PictureAttributes& a) { a.brightness = Clamp(set ? value : a.brightness + value, -100, 100); });
}
void DrawingSelection::AdjustPictureContrast(int value, int set) {
    ForEachPictureOf(selected, [=](PictureAttributes& a) { a.contrast = Clamp(set ? value : a.contrast + value, 10, 1000); });
}
void DrawingSelection::AdjustPictureGamma(int value, int set) {
    ForEachPictureOf(selected, [=](PictureAttributes& a) { a.gamma = Clamp(set ? value : a.gamma + value, 20, 500); });
}

// ---- running a command ----

int DrawingSelection::HandleCommand(DrawContext* ctx, int id) {
    // The order matters: classify the selection, check the state, make the undo action, run the
    // case, then update connectors and host and record the undo. Each case reports through done,
    // geometry and connectors, and the common tail acts on them.
    const EnteredHostContext entered(ctx, page);
    if (page) UpdateAllGeometry(page);
    if (IsPopupListOpen()) return 0;
    Single one = Classify(*this);
    // Opening a path from a segment hit uses the vertex after the one that was hit. If there is
    // none, vertex becomes null and case 26861 does nothing.
    if (id == 26861 && one.segmentHit && one.vertex) one.vertex = one.vertex->next;
    // Taken before the command runs, because grouping and ungrouping change selected.count, on
    // which the text of 26833 depends.
    const int undoText = CommandUndoText(id, selected.count);
    if (undoText && !GetCommandState(ctx, id)) return 0;
    // Redrawn before the change as well as after, as the selection may cover a different area by
    // then. Copying (26836) needs neither.
    if (id != 26810 && id != 26836) RedrawSelection();
    DrawUndoAction* action = undoText ? MakeUndoAction(undoText, 1) : nullptr;
    int done = 0;
    bool geometry = false, connectors = false;
    const int32_t t = TypeOf(one.object);
    switch (id) {
    case 26808: SelectAll(); done = 1; break;
    case 26809: ClearSelection(); done = 1; break;
    case 26810:
        HostBeginUndoGroup();
        done = LoadPropertiesModel(nullptr);
        if (done) SyncHostItems(&selected, 1, 0, nullptr);
        break;
    case 26822:
        if (one.ole && one.ole->Convert(HostGetViewWindow())) {
            HostRequestRelayout();
            SyncHostItems(&selected, 1, 0, nullptr);
            done = 1;
        }
        break;
    case 26830:
        // DeleteSelected adds host items to this group, so it has to be open before the call.
        HostBeginUndoGroup();
        DeleteSelected();
        geometry = true;
        done = 1;
        break;
    case 26831: done = GroupSelected(); geometry = true; break;
    case 26832: done = UngroupSelected(); geometry = true; break;
    case 26833: done = selected.count < 2 ? UngroupSelected() : GroupSelected(); geometry = true; break;
    case 26834: done = DuplicateSelected(100, 100); break;
    case 26835:
        // The copy has to come first, since DeleteSelected clears the selection.
        CopyToClipboard();
        HostBeginUndoGroup();
        DeleteSelected();
        geometry = true;
        done = 1;
        break;
    case 26836: done = CopyToClipboard(); break;
    case 26837: done = PasteFromClipboard(0); break;
    case 26840: case 26841: done = ReorderSelected(id == 26840); geometry = true; break;
    case 26842: case 26843: FlipObjects(&selected, id == 26842, id == 26843); done = connectors = geometry = true; break;
    case 26844: case 26845:
        RotateObjects(&selected, id == 26844 ? -kQuarterTurn : kQuarterTurn);
        done = connectors = geometry = true;
        break;
    case 26852: case 26853: DistributeObjects(&selected, id == 26853); done = connectors = geometry = true; break;
    case 26860: done = one.line && one.line->ClosePath(1); geometry = true; break;
    case 26861: done = one.line && one.vertex && one.line->OpenPath(one.vertex); geometry = true; break;
    case 26862: done = one.line && one.line->InsertVertexAtPoint({track.x, track.y}); geometry = true; break;
    case 26863:
        done = one.line && one.vertex && one.line->DeleteVertex(one.vertex, 1);
        if (done) FixConnectors();
        geometry = true;
        break;
    case 26868: done = one.line && one.vertex && one.line->StraightenSegment(one.vertex); geometry = true; break;
    case 26869: done = one.line && one.vertex && one.line->CurveSegment(one.vertex); geometry = true; break;
    case 26870: case 26871: case 26872:
        if (one.connector) {
            one.connector->SetConnectorType(13 + (id - 26870));
            done = geometry = true;
        }
        break;
    case 26873:
        if (one.connector) {
            one.connector->Reroute();
            done = geometry = true;
        }
        break;
    case 26875:
        if (t == kFormList) {
            DragState press = track;
            static_cast<FormControlObject*>(one.object)->Activate(press);
            done = 1;
        }
        break;
    case 26876: case 26877: case 26878:
        if (auto* box = t == kFormCheckBox ? static_cast<CheckBoxFormControl*>(one.object) : nullptr) {
            // Toggle is the one way the state changes here, so it runs just when needed: 26876
            // wants the box checked, 26877 unchecked, and 26878 flips it in any case. A box
            // already in the wanted state leaves done at 0; one that is not defined is toggled
            // whatever the id.
            const bool undefined = !box->defined;
            if (id == 26878 || undefined || (id == 26876 && !box->checked) || (id == 26877 && box->checked)) {
                box->Toggle();
                done = 1;
            }
        }
        break;
    case 26885: case 26886: SelectNextObject(id == 26885); done = 1; break;
    case 26890: case 26892:
        if (DrawObject* o = GetFirstSelected()) {
            // The host item is made on first use from the object's render record. If none results,
            // there is nothing to edit and done stays 0.
            if (!o->hostItem) {
                ObjectRenderRecord render{};
                o->GetRenderInfo(&render, o->hostItemData, nullptr);
                o->hostItem = HostCreateItem(1, &render);
            }
            if (o->hostItem) {
                HostEditItemText(o->hostItem);
                done = 1;
            }
        }
        break;
    case 26893:
        if (DrawObject* o = GetFirstSelected(); o && o->hostItem) {
            HostReleaseItem(o->hostItem);
            o->hostItem = nullptr;
            done = 1;
        }
        break;
    case 26898: {
        std::vector<DrawObject*> objects;
        for (ObjectListNode* n = selected.head; n; n = n->next) objects.push_back(static_cast<DrawObject*>(n->object));
        // Takes the objects out of the selection but leaves them on the page. Remove changes the
        // list, hence the copy, and the RedrawSelection at the end no longer finds these objects,
        // hence the Invalidate here.
        for (DrawObject* o : objects) {
            o->Invalidate();
            selected.Remove(o);
        }
        done = 1;
        break;
    }
    default:
        if (id >= 26811 && id <= 26820) {
            if (one.ole && one.ole->DoVerb(id - 26811)) {
                HostRequestRelayout();
                SyncHostItems(&selected, 1, 0, nullptr);
                done = 1;
            }
        } else if (id >= 26846 && id <= 26851) {
            // One row per id, pairing 0 or 1 with -1, 0 or 1, each pair once and in mixed order.
            // Id 26849 takes row 3 and calls AlignObjects with 0 and -1.
            static const int kSides[6][2] = {{1, -1}, {0, 0}, {1, 1}, {0, -1}, {1, 0}, {0, 1}};
            AlignObjects(&selected, kSides[id - 26846][0], kSides[id - 26846][1]);
            done = connectors = geometry = true;
        } else if (id >= 26864 && id <= 26867) {
            done = one.line && one.vertex && one.line->SetVertexKind(one.vertex, id - 26864);
            geometry = true;
        } else if (id >= 26900 && id <= 26909) {
            if (id <= 26902) SetPictureColourMode(id - 26900);
            if (id == 26903 || id == 26904) AdjustPictureBrightness(id == 26903 ? 10 : -10, 0);
            if (id == 26905 || id == 26906) AdjustPictureContrast(id == 26905 ? 10 : -10, 0);
            if (id == 26907 || id == 26908) AdjustPictureGamma(id == 26907 ? 10 : -10, 0);
            // The calls below pass 1 for set, so 0, 100 and 100 are absolute values and not steps.
            if (id == 26909) {
                SetPictureColourMode(0);
                AdjustPictureBrightness(0, 1);
                AdjustPictureContrast(100, 1);
                AdjustPictureGamma(100, 1);
            }
            done = 1;
        } else if (id >= 26920 && id <= 26931) {
            // All or nothing: if the check refuses, no object moves, done stays 0 and no undo step
            // is recorded.
            if (CanMoveObjects(&selected)) {
                for (const Nudge& n : kNudges)
                    if (n.id == id) MoveObjects(&selected, n.dx, n.dy);
                done = connectors = geometry = true;
            }
        }
        break;
    }
    // Connectors are adjusted first, so that relayout and host sync come after the last change of
    // geometry.
    if (done && connectors) FixConnectors();
    if (done && geometry) {
        HostRequestRelayout();
        SyncHostItems(&selected, 1, 0, nullptr);
    }
    if (id != 26836) RedrawSelection();
    if (action) {
        if (done) {
            HostRecordUndo(action);
            if (id >= 26831 && id <= 26833) NotifySelectionChanged();
        }
        action->Release(1);
    }
    // These ids must match the cases that call HostBeginUndoGroup, or a group would stay open. The
    // commit comes after HostRecordUndo and runs even when the command failed.
    if (id == 26810 || id == 26830 || id == 26835) HostCommitUndoGroup();
    return done ? 1 : 0;
}
