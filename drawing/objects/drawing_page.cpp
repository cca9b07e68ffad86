/*
 * Keeps a drawing page's objects in a growing array in which each entry holds one reference, and
 * carries out the work on that set: adding, copying, moving, searching, naming, painting and the
 * clipboard. Operations that take a context mostly enter it for their own length and leave it on
 * return. Searches and walks hand a visitor to the objects, which carries it into groups, while
 * adding and removing act on the array's top level only. Where undo is wanted, the action is
 * recorded before the array changes.
 */
#include "drawing/objects/drawing_page.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <new>
#include <vector>

#include "base/memory.h"
#include "base/string_functions.h"
#include "base/text_helpers.h"
#include "docmodel/document.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "drawing/draw_undo.h"
#include "drawing/edit/drawing_selection.h"
#include "drawing/edit/drawing_undo.h"
#include "drawing/forms/form_controls.h"
#include "drawing/host/tracking_records.h"
#include "drawing/objects/drawing_container.h"
#include "drawing/objects/group_object.h"
#include "drawing/objects/object_traversal.h"
#include "drawing/objects/ole_frame.h"
#include "drawing/render/attribute_records.h"
#include "drawing/render/fill_paint.h"
#include "drawing/render/selection_handles.h"
#include "graphics/device_context.h"
#include "shapes/shape.h"
#include "shapes/shape_factory.h"
#include "services/language_file.h"

namespace {

// Enters the context with this page for the length of one operation.
struct PageScope {
    HostContextScope scope;
    // The destructor pairs this Enter with a Leave on every return path, early ones included.
    // Copying is deleted because a copy would leave the context a second time.
    PageScope(DrawContext* context, DrawingPage* page) { scope.Enter(context, page); }
    ~PageScope() { scope.Leave(); }
    PageScope(const PageScope&) = delete;
    PageScope& operator=(const PageScope&) = delete;
};

// Hands the host an undo action of the page's set of objects.
void RecordPageUndo(DrawingPage* page, int textId) {
    // Callers run this before they change the array. When no action can be made, nothing is
    // recorded and the change still goes ahead.
    if (DrawUndoAction* action = page->MakeUndoAction(textId, 0)) {
        HostRecordUndo(action);
        action->Release(1);
    }
}

int IndexOf(const DrawingPage* page, const DrawObject* object) {
    // Looks at the top level only, so a member of a group gives -1. The callers take that as "not
    // ours" and leave the page as it is.
    for (int32_t i = 0; i < page->count; ++i)
        if (page->objects[i] == object) return i;
    return -1;
}

// Takes the object out of the page's array without releasing it.
void Unlink(DrawingPage* page, int32_t i) {
    // Later entries move down one place, which keeps the order of the rest. The page's reference
    // passes to the calling code, which has to release it once the object is settled elsewhere or
    // dropped.
    for (int32_t j = i + 1; j < page->count; ++j) page->objects[j - 1] = page->objects[j];
    --page->count;
}

// Names compare on their first 99 characters, without regard to case.
constexpr uint32_t kNameCompareUnits = 99;
// Room for the 99 compared units and a terminator. The base text is held to 90 units, which leaves
// 9 for the digits of the counter.
constexpr int kNameBufferUnits = 100;
constexpr int kBaseTextUnits = 90;

bool SameName(const DrawObject* o, const wchar_t* name) {
    return CompareWideStringsN(o->Name(), name, kNameCompareUnits, 0) == 0;
}

// The finders leave what they found where values[1] points: a group's
// children see a copy of the visitor record.
int FindNamed(VisitorRecord* r) {
    // A visitor answers 1 to go on and 0 to stop. The zero comes back out of Visit, so the loop
    // over the page's top level ends as well.
    if (!SameName(r->visited, reinterpret_cast<const wchar_t*>(r->values[0]))) return 1;
    *reinterpret_cast<DrawObject**>(r->values[1]) = r->visited;
    return 0;
}

int FindHosted(VisitorRecord* r) {
    if (r->visited->hostItem != reinterpret_cast<const InlineObject*>(r->values[0])) return 1;
    *reinterpret_cast<DrawObject**>(r->values[1]) = r->values[2] ? r->topLevel : r->visited;
    return 0;
}

// The text the page names objects of a type after when the host names none.
int32_t NameBaseText(int32_t type) {
    // The order of the tests matters: 500 to 599 must be caught before the general test above 100.
    // Type 14 gives 25043, 520 gives 25044 and 130 gives 25042, while 102 is exempted and falls
    // through to 26102.
    if (type >= 50 && type <= 58) return 26050;
    if (type >= 13 && type <= 15) return 25043;
    if (type >= 500 && type <= 599) return 25044;
    if (type > 100 && type != 102 && type != 124) return 25042;
    return 26000 + type;
}

// True when the angle, in radians, lies nearer to a quarter or three-quarter turn than to none or
// a half. 60 degrees gives cos 120 = -0.5 and counts as turned; 30 degrees gives cos 60 = 0.5 and
// does not.
bool QuarterTurned(double rotation) { return std::cos(2 * rotation) < 0; }

}  // namespace

// Background() reads the bytes of backgroundRecord as a FillAttributes, so a change in the size of
// either must stop the build.
static_assert(sizeof(FillAttributes) == sizeof(DrawingPage::backgroundRecord), "background record");

DrawingPage::DrawingPage(DrawingContainer* owner) : owner(owner) {
    InitFillAttributes(&Background());
    // A new page has no background: DrawBackground paints nothing until present is set.
    Background().present = 0;
}

FillAttributes& DrawingPage::Background() { return *reinterpret_cast<FillAttributes*>(backgroundRecord); }
const FillAttributes& DrawingPage::Background() const {
    return *reinterpret_cast<const FillAttributes*>(backgroundRecord);
}

DrawingPage::~DrawingPage() {
    // Only the page's own references go here; an object that is also held elsewhere lives on.
    for (int i = 0; i < count; ++i) objects[i]->Release();
    FreeMem(objects);
}

DrawingPage* NewDrawingPage(DrawingContainer* owner) {
    auto* page = new (std::nothrow) DrawingPage(owner);
    // The page is handed out with one reference, which DeleteDrawingPage gives back. Null means
    // there was no memory.
    if (page) page->AddRef();
    return page;
}

void DeleteDrawingPage(DrawingPage* page) {
    if (page) page->Release(1);
}

int AddDrawingObject(DrawingPage* page, DrawObject* object) {
    if (!page || !object) return 0;
    // Eight slots are added at a time, so a ninth object takes the capacity from 8 to 16. The
    // fields change only after the growth has succeeded; on failure the page stays as it was and
    // no reference to the object is taken.
    if (page->count == page->capacity) {
        const int capacity = page->capacity + 8;
        auto* grown = static_cast<DrawObject**>(ReallocMem(page->objects, uint32_t(capacity) * sizeof(DrawObject*)));
        if (!grown) return 0;
        page->objects = grown;
        page->capacity = capacity;
    }
    // The page takes a reference of its own. Code that has just created the object still holds its
    // first one and must release it, as the functions below do.
    object->AddRef();
    page->objects[page->count++] = object;
    return 1;
}

DrawObject* AddCloneOf(DrawingPage* page, const DrawObject* object) {
    return page ? page->AddCloneOf(nullptr, object) : nullptr;
}

void DeleteDrawingObject(DrawingPage* page, DrawObject* object) {
    if (page) page->RemoveObject(nullptr, object);
}

DrawObject* FindObjectByHostItem(const DrawingPage* page, const InlineObject* host) {
    if (!page) return nullptr;
    // Unlike the member function of the same name, this does not look inside groups, and a null
    // host matches the first object that has no host item.
    for (int i = 0; i < page->count; ++i)
        if (page->objects[i]->hostItem == host) return page->objects[i];
    return nullptr;
}

namespace {
struct HostVisit {
    HostItemVisitor visitor;
    void* user;
    int calls;
};

int VisitHost(DrawObject* object, void* user) {
    auto* v = static_cast<HostVisit*>(user);
    // Objects without a host item are passed over and not counted. For the others the caller's
    // visitor decides whether the walk goes on.
    if (!object->hostItem) return 1;
    ++v->calls;
    return v->visitor(object, object->hostItem, v->user);
}
}  // namespace

int ForEachHostItem(DrawingPage* page, HostItemVisitor visitor, void* user) {
    HostVisit v{visitor, user, 0};
    if (!page) return 0;
    // A zero from the visitor ends the walk over the whole page, not just over the current object.
    // The call that stopped it is included in the returned count.
    for (int i = 0; i < page->count; ++i)
        if (!page->objects[i]->Visit(VisitHost, &v)) break;
    return v.calls;
}

int ForEachHostItemOf(DrawObject* object, HostItemVisitor visitor, void* user) {
    HostVisit v{visitor, user, 0};
    if (object) object->Visit(VisitHost, &v);
    return v.calls;
}

DrawingPage* GetInlineDrawingPage(Document* doc) {
    if (!doc->inlineDrawingPage) doc->inlineDrawingPage = NewDrawingPage(DocumentDrawingContainer(doc));
    return doc->inlineDrawingPage;
}

void DeleteDocumentDrawing(Document* doc) {
    // The pages go first because they point to the container as their owner. Clearing the pointers
    // afterwards lets the getters start afresh and makes a second call harmless.
    DeleteDrawingPage(doc->inlineDrawingPage);
    DeleteDrawingPage(doc->objectLayer);
    DeleteDrawingPage(doc->commentLayer);
    doc->inlineDrawingPage = doc->objectLayer = doc->commentLayer = nullptr;
    DeleteDrawingContainer(doc->drawing, 1);
    doc->drawing = nullptr;
}

// ---- objects in and out -----------------------------------------------------

DrawObject* DrawingPage::AddObjectCopy(DrawContext* context, const DrawObject* source) {
    if (!source) return nullptr;
    PageScope scope(context, this);
    DrawObject* clone = source->Clone();
    if (!clone) return nullptr;
    // The clone is named before it joins the page, so that a search of the page for a free name
    // does not run into the name the clone brought from its source.
    MakeUniqueObjectName(clone, nullptr);
    const int added = AddDrawingObject(this, clone);
    clone->Release();  // the page's reference keeps it
    // The returned pointer is borrowed from the page and carries no reference for the caller.
    return added ? clone : nullptr;
}

DrawObject* DrawingPage::AddCopyWithUndo(DrawContext* context, const DrawObject* source, int withUndo) {
    if (!source) return nullptr;
    if (withUndo) {
        // This inner block leaves the context again before AddObjectCopy enters it for itself.
        PageScope scope(context, this);
        RecordPageUndo(this, kUndoAddObjects);
    }
    return AddObjectCopy(context, source);
}

DrawObject* DrawingPage::AddCloneOf(DrawContext* context, const DrawObject* source) {
    if (!source) return nullptr;
    PageScope scope(context, this);
    // The clone keeps its source's name here, whereas AddObjectCopy gives it a new one.
    DrawObject* clone = source->Clone();
    if (!clone) return nullptr;
    const int added = AddDrawingObject(this, clone);
    clone->Release();
    return added ? clone : nullptr;
}

void DrawingPage::RemoveObject(DrawContext* context, DrawObject* object) {
    const int i = IndexOf(this, object);
    if (i < 0) return;
    PageScope scope(context, this);
    // The entry leaves the array before the release, which may destroy the object, so the page
    // never lists a dead one.
    Unlink(this, i);
    object->Release();
}

void DrawingPage::DiscardObject(DrawContext* context, DrawObject* object) {
    if (!object) return;
    // Which reference is dropped depends on where the object is: on the page it is the page's,
    // otherwise it is the caller's own. A caller must therefore hold a reference to an object that
    // never reached the page.
    if (IndexOf(this, object) >= 0)
        RemoveObject(context, object);
    else
        object->Release();
}

void DrawingPage::MoveObjectTo(DrawContext* context, DrawObject* object, DrawingPage* target) {
    const int i = IndexOf(this, object);
    if (i < 0 || !target || target == this) return;
    PageScope scope(context, this);
    // The target takes its reference before this page gives up its own, so the object is held
    // throughout. If the target cannot grow, the object stays here.
    if (!AddDrawingObject(target, object)) return;
    Unlink(this, i);
    object->Release();
}

void DrawingPage::MoveObjectTo(DrawContext* context, DrawObject* object, GroupObject* target) {
    const int i = IndexOf(this, object);
    // A group cannot be moved into itself, and an object that is not in this page's array is left
    // alone.
    if (i < 0 || !target || target == object) return;
    PageScope scope(context, this);
    // Inside a group the topmost child is the list's tail.
    if (!target->AddMember(object)) return;
    Unlink(this, i);
    object->Release();
}

int DrawingPage::ReplaceObject(DrawContext* context, DrawObject* old, DrawObject* replacement) {
    const int i = IndexOf(this, old);
    if (i < 0 || !replacement) return 0;
    PageScope scope(context, this);
    // Taking the new reference before dropping the old one keeps the object alive even when old
    // and replacement are the same. The slot is reused, so the stacking order does not change, and
    // neither does the replacement's name.
    replacement->AddRef();
    objects[i] = replacement;
    old->Release();
    return 1;
}

int DrawingPage::CopyFrom(DrawContext* context, const DrawingPage& source) {
    // Without this test, copying a page onto itself would release its objects before they were
    // read.
    if (&source == this) return 1;
    PageScope scope(context, this);
    for (int32_t i = 0; i < count; ++i) objects[i]->Release();
    count = 0;
    // A failure does not stop the copy: the object concerned is left out, the rest follow, and the
    // result is 0 to show that the page is incomplete.
    int all = 1;
    for (int32_t i = 0; i < source.count; ++i) {
        DrawObject* clone = source.objects[i]->Clone();
        if (!clone) {
            all = 0;
            continue;
        }
        if (!AddDrawingObject(this, clone)) all = 0;
        clone->Release();
    }
    // Clones bring their source's names along, so repeated, empty or host-refused ones are
    // replaced once all the objects are in.
    MakeNamesUnique(1);
    Background() = source.Background();
    return all;
}

InlineObject* DrawingPage::AddCommentFrame(DrawContext* context, const void* itemData, int withUndo) {
    PageScope scope(context, this);
    Shape* box = AsShape(CreateDrawObject(kTypeTextBox, 0));
    if (!box) return nullptr;
    if (withUndo) RecordPageUndo(this, kUndoCommentFrame);
    // Light yellow with a black shadow.
    box->flags |= kDrawFlagCommentFrame;
    box->fill.present = 1;
    box->fill.color = 0xE1FFFF;
    box->shadow.present = 1;
    box->shadow.sets[0].color = 0;
    if (itemData && box->hostItemData && HostItemDataSize() > 0)
        std::memcpy(box->hostItemData, itemData, size_t(HostItemDataSize()));
    // commentNaming remembers the last number given, so the next comment continues from there and
    // need not try every name from 1 again.
    MakePageUniqueObjectName(box, &commentNaming);
    const int added = AddDrawingObject(this, box);
    box->Release();  // the page's reference keeps it
    if (!added) return nullptr;
    ObjectRenderRecord record;
    box->GetRenderInfo(&record, nullptr, nullptr);
    // The host item is made last, from the finished box, so a box that could not be added leaves
    // no host item behind.
    box->hostItem = HostCreateItem(1, &record);
    return box->hostItem;
}

void DrawingPage::RemoveCommentFrame(DrawContext* context, InlineObject* item, int withUndo) {
    PageScope scope(context, this);
    if (withUndo) RecordPageUndo(this, kUndoRemoveObjects);
    DrawObject* object = FindObjectByHostItem(item, 0);
    // The flag is tested because the item may belong to some other kind of object, which must
    // stay.
    if (object && (object->flags & kDrawFlagCommentFrame)) RemoveObject(context, object);
}

InlineObject** DrawingPage::ListCommentItems() const {
    // The items are gathered first because the size of the result is known only after the walk.
    std::vector<InlineObject*> items;
    ObjectListSnapshot s;
    TakeObjectSnapshot(&s, this, 0);
    while (auto* o = static_cast<DrawObject*>(NextSnapshotItem(&s, -1)))
        if ((o->flags & kDrawFlagCommentFrame) && o->hostItem) items.push_back(o->hostItem);
    FreeObjectListSnapshot(&s);
    // The caller owns this array, which ends with a null entry. A page without comments gives an
    // array holding just that entry; a null result means there was no memory.
    auto* out = static_cast<InlineObject**>(AllocMem(uint32_t(items.size() + 1) * sizeof(InlineObject*)));
    if (!out) return nullptr;
    for (size_t i = 0; i < items.size(); ++i) out[i] = items[i];
    out[items.size()] = nullptr;
    return out;
}

// ---- searches ----------------------------------------------------------------

DrawObject* DrawingPage::FindObjectByName(const wchar_t* name, int reversed) const {
    if (!name) return nullptr;
    ObjectListSnapshot s;
    // The direction is given to the snapshot and to Visit alike, so a reversed search also runs
    // backwards inside groups. With repeated names it decides which object is found.
    TakeObjectSnapshot(&s, this, reversed);
    DrawObject* found = nullptr;
    VisitorRecord record{};
    record.values[0] = reinterpret_cast<intptr_t>(name);
    record.values[1] = reinterpret_cast<intptr_t>(&found);
    while (auto* o = static_cast<DrawObject*>(NextSnapshotItem(&s, -1))) {
        record.topLevel = o;
        if (!o->Visit(FindNamed, &record, reversed)) break;
    }
    FreeObjectListSnapshot(&s);
    return found;
}

DrawObject* DrawingPage::FindObjectByHostItem(const InlineObject* item, int wantTop) const {
    if (!item) return nullptr;
    ObjectListSnapshot s;
    TakeObjectSnapshot(&s, this, 0);
    DrawObject* found = nullptr;
    VisitorRecord record{};
    record.values[0] = reinterpret_cast<intptr_t>(item);
    record.values[1] = reinterpret_cast<intptr_t>(&found);
    // For an item inside a group, 0 asks for the member that owns it and any other value for the
    // outermost group. That is why topLevel is set anew before each Visit.
    record.values[2] = wantTop;
    while (auto* o = static_cast<DrawObject*>(NextSnapshotItem(&s, -1))) {
        record.topLevel = o;
        if (!o->Visit(FindHosted, &record, 0)) break;
    }
    FreeObjectListSnapshot(&s);
    return found;
}

namespace {
struct ItemWalk {
    DrawingPage::HostItemCallback callback;
    void* user;
    const DrawObject* only;
    int withRenderInfo;
    int count;
};

int VisitItem(VisitorRecord* r) {
    auto* w = reinterpret_cast<ItemWalk*>(r->values[0]);
    DrawObject* o = r->visited;
    // The filter compares the top-level object: passing a group takes in its members, while
    // passing a member by itself matches nothing.
    if (!o->hostItem || (w->only && r->topLevel != w->only)) return 1;
    ObjectRenderRecord record;
    if (w->withRenderInfo) o->GetRenderInfo(&record, r->topLevel->hostItemData, r->box ? &r->box->left : nullptr);
    ++w->count;
    // The record lives on this function's stack, so the callback must copy whatever it wants to
    // keep. The callback cannot end the walk, since 1 is returned in any case.
    w->callback(o->hostItem, w->user, w->withRenderInfo ? &record : nullptr);
    return 1;
}

struct LinkWalk {
    DrawingPage::HyperlinkCallback callback;
    void* user;
    int count;
};

int VisitLink(VisitorRecord* r) {
    auto* w = reinterpret_cast<LinkWalk*>(r->values[0]);
    if (r->visited->hyperlink.kind == kLinkNone) return 1;
    ++w->count;
    // The callback receives the object's own link, not a copy of it.
    w->callback(&r->visited->hyperlink, w->user);
    return 1;
}

struct OleWalk {
    DrawingPage::OleObjectCallback callback;
    void* user;
    int count;
};

// Linked objects only: an embedded object answers kind 0.
int VisitOle(VisitorRecord* r) {
    auto* w = reinterpret_cast<OleWalk*>(r->values[0]);
    const OleFrameObject* frame = AsOleFrame(r->visited);
    if (!frame || !frame->GetOleKind()) return 1;
    ++w->count;
    w->callback(frame->item, w->user);
    return 1;
}

bool IsShapeType(int32_t type) { return (type >= 10 && type <= 18) || (type >= 50 && type <= 58) || type >= 100; }
}  // namespace

int DrawingPage::ForEachHostItem(HostItemCallback callback, void* user, const DrawObject* only,
                                 int withRenderInfo) const {
    if (!callback) return 0;
    // The walk record stays on this stack frame and its address travels in an integer slot of the
    // visitor record. Counts made inside groups thus reach the same place, though the members see
    // a copy of the visitor record.
    ItemWalk walk{callback, user, only, withRenderInfo, 0};
    VisitObjects(this, VisitItem, 0, reinterpret_cast<intptr_t>(&walk));
    return walk.count;
}

int DrawingPage::ForEachHyperlink(HyperlinkCallback callback, void* user) const {
    if (!callback) return 0;
    LinkWalk walk{callback, user, 0};
    VisitObjects(this, VisitLink, 0, reinterpret_cast<intptr_t>(&walk));
    return walk.count;
}

int DrawingPage::ForEachOleObject(OleObjectCallback callback, void* user) const {
    if (!callback) return 0;
    OleWalk walk{callback, user, 0};
    VisitObjects(this, VisitOle, 0, reinterpret_cast<intptr_t>(&walk));
    return walk.count;
}

COLORREF DrawingPage::GetColorBehindItem(const InlineObject* item) const {
    COLORREF colour = 0xFFFFFF;
    const DrawObject* object = item ? FindObjectByHostItem(item, 0) : nullptr;
    // A shape's own fill comes first. If the item is not found, belongs to something other than a
    // shape, or its fill has no dominant colour, the page background decides, and after that
    // white.
    const Shape* shape = object && IsShapeType(object->GetTypeCode()) ? AsShape(object) : nullptr;
    if (shape && GetFillDominantColor(shape->fill, &colour)) return colour;
    if (GetFillDominantColor(Background(), &colour)) return colour;
    return 0xFFFFFF;
}

// ---- host synchronisation and geometry ----------------------------------------

void DrawingPage::SyncHostItems(DrawContext* context, int placement, int properties, const DrawObject* only) {
    if (!placement && !properties) return;
    PageScope scope(context, this);
    ::SyncHostItems(this, placement, properties, only);
}

void DrawingPage::OffsetObjects(DrawContext* context, int all, DrawObject* const* list, int n, const POINT* offset) {
    PageScope scope(context, this);
    auto place = [&](DrawObject* object) {
        if (!object) return;
        // With a null or zero offset the object does not move, but its host item's placement is
        // still brought up to date below, so the call can also be used just for that.
        if (offset && (offset->x || offset->y)) object->Move(offset->x, offset->y, 1);
        ::SyncHostItems(this, 1, 0, object);
    };
    // When all is set, list and n are ignored. Otherwise a null list does nothing and null entries
    // are skipped.
    if (all)
        for (int i = 0; i < count; ++i) place(objects[i]);
    else
        for (int i = 0; list && i < n; ++i) place(list[i]);
}

void DrawingPage::UpdateGeometry(DrawContext* context) {
    PageScope scope(context, this);
    UpdateAllGeometry(this);
}

void DrawingPage::ShrinkObjectToPage(DrawContext* context, DrawObject* object, int keepProportions) {
    // A null context is accepted only if the host already has one to work in.
    if (!object || (!context && !HostHasContext())) return;
    RECT b;
    object->GetBounds(&b);
    const double w = b.right - b.left, h = b.bottom - b.top;
    SIZE largest = {0, 0};
    {
        // The size limit is asked for in a scope of its own with no page, which is left before the
        // object is changed under this page.
        HostContextScope scope;
        if (context) scope.Enter(context, nullptr);
        HostGetItemMaxSize(object->hostItemData, &largest, false);
        if (context) scope.Leave();
    }
    // A limit of zero or an empty box leaves the object alone, which also keeps the divisions
    // below from dividing by zero.
    if (largest.cx == 0 || largest.cy == 0 || w <= 0 || h <= 0) return;
    if (w <= largest.cx && h <= largest.cy) return;
    double fx = largest.cx / w, fy = largest.cy / h;
    // The smaller factor has to serve both directions or one side would still be too long. A 400
    // by 100 object with a limit of 200 by 100 has factors 0.5 and 1, and becomes 200 by 50.
    if (keepProportions) fx = fy = std::min(fx, fy);
    const SIZE size = {RoundToNearest(w * fx), RoundToNearest(h * fy)};
    HostContextScope scope;
    if (context) scope.Enter(context, this);
    // The top left corner stays where it is; the host works out the other two edges from the size.
    RECT r = {b.left, b.top, 0, 0};
    HostRectFromSize(&r, &size);
    object->SetBounds(r);
    if (context) scope.Leave();
}

int DrawingPage::PlaceObjectInRect(DrawContext* context, DrawObject* object, SIZE size, DeviceContext* dc,
                                int viewFlag) {
    if (!object) return 0;
    PageScope scope(context, this);
    object->ComputeGroupGeometry(nullptr);
    ObjectGeometry& g = object->geometry;
    g.pageMatch = 0;
    g.rotation = object->ownRotation;
    g.flipHorizontal = object->ownFlipHorizontal;
    g.flipVertical = object->ownFlipVertical;
    double f[4] = {0, 0, double(size.cx), double(size.cy)};
    // The frame is stored unrotated, so for a turned object width and height change places around
    // the same centre. A size of 400 by 200 gives left 100, right 300, top -100 and bottom 300:
    // 200 wide and 400 high, which covers 400 by 200 once turned by 90 degrees.
    if (QuarterTurned(object->ownRotation)) {
        const double w = f[2], h = f[3];
        f[0] = (w - h) / 2;
        f[2] = (w + h) / 2;
        f[1] = (h - w) / 2;
        f[3] = (h + w) / 2;
    }
    g.left = f[0];
    g.top = f[1];
    g.right = f[2];
    g.bottom = f[3];
    // The frame and bounds set here start at the origin and remain in the object after the call.
    object->bounds = {0, 0, size.cx, size.cy};
    // A group's children follow the frame it is drawn in.
    if (GroupObject* group = AsGroupObject(object))
        for (ObjectListNode* n = group->children.head; n; n = n->next)
            static_cast<DrawObject*>(n->object)->ComputeGroupGeometry(&g);
    ObjectPaintRequest request{};
    request.dc = dc;
    request.useCache = viewFlag;
    // Both layers are asked for, so the object is drawn whichever of the two it belongs to.
    request.layerMask = kPaintInFront | kPaintBehind;
    object->Draw(request);
    return 0;
}

int DrawingPage::DrawBackground(DrawContext* context, DeviceContext* dc, int noPixelSize, const RECT& rect) {
    if (!Background().present || !dc) return 0;
    PageScope scope(context, this);
    const int pixel = noPixelSize ? 0 : DeviceToLogicalWidth(dc, 1);
    // Colours are resolved in a copy, which leaves the page's own record as it was set.
    FillAttributes fill = Background();
    ResolveFillColors(&fill);
    int32_t corners[4] = {rect.left, rect.top, rect.right, rect.bottom};
    MapPointsToDevice(dc, corners, 2);
    // The mapping may flip an axis, for example when logical y grows upwards, so the mapped
    // corners are sorted to give a proper rectangle.
    const RECT device = {std::min(corners[0], corners[2]), std::min(corners[1], corners[3]),
                         std::max(corners[0], corners[2]), std::max(corners[1], corners[3])};
    const int32_t saved = SaveDCState(dc);
    // The clip is given in logical coordinates and must be set before the pixel mapping takes
    // over. The inner block ends that mapping before the saved state is restored.
    IntersectClipLogicalRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    {
        PixelMappingScope pixels(dc);
        PaintComplexFill(dc, device, fill, &device, nullptr, pixel);
    }
    if (saved) RestoreDCState(dc, saved);
    return 1;
}

// ---- names -------------------------------------------------------------------

int DrawingPage::MakeUniqueObjectName(DrawObject* object, ObjectNamingState* state) {
    if (!object) return 0;
    wchar_t name[kNameBufferUnits] = {};
    // The host chooses the name when it has a context; only without one does the page number its
    // own objects, and only then is state used.
    if (!HostHasContext()) return MakePageUniqueObjectName(object, state);
    HostMakeObjectName(name, object);
    // Ends the text even if the host filled the whole buffer.
    name[kNameBufferUnits - 1] = 0;
    return object->SetName(name);
}

int DrawingPage::MakePageUniqueObjectName(DrawObject* object, ObjectNamingState* state) {
    if (!object) return 0;
    wchar_t name[kNameBufferUnits] = {};
    const int32_t base = NameBaseText(object->GetTypeCode());
    wchar_t text[kBaseTextUnits + 1] = {};
    GetLanguageString(uint32_t(base), text, kBaseTextUnits);
    // The stored counter is used only for the same base text. After number 7 was given, the next
    // object of that kind starts at 8, and one with another text starts at 1.
    int32_t counter = state && state->baseText == base && state->counter > 0 ? state->counter : 1;
    // The counter cannot run past the number of objects the page holds
    // plus one before a free name turns up.
    for (;; ++counter) {
        swprintf(name, kNameBufferUnits, L"%ls%d", text, counter);
        // The search goes into groups, so a number used by a group's member counts as taken.
        if (!FindObjectByName(name, 0)) break;
    }
    if (state) {
        state->baseText = base;
        state->counter = counter + 1;
    }
    name[kNameBufferUnits - 1] = 0;
    return object->SetName(name);
}

namespace {
int CollectObject(VisitorRecord* r) {
    reinterpret_cast<std::vector<DrawObject*>*>(r->values[0])->push_back(r->visited);
    return 1;
}
}  // namespace

int DrawingPage::MakeNamesUnique(int validate) {
    std::vector<DrawObject*> all;
    VisitObjects(this, CollectObject, 0, reinterpret_cast<intptr_t>(&all));
    // Sorting puts equal names side by side, and its stability keeps them in the order of the
    // walk, so the first one met keeps its name. Of A, A and B only the second A is renamed.
    std::stable_sort(all.begin(), all.end(),
                     [](const DrawObject* a, const DrawObject* b) { return a->name.Compare(b->name) < 0; });
    ObjectNamingState state{0, 0};
    int renamed = 0;
    const DrawObject* previous = nullptr;
    // Only this page's objects change names in the loop.
    const bool hosted = HostHasContext();
    // The answer is kept in hosted so that the Begin and End calls stay paired whatever happens in
    // the loop.
    if (hosted) HostBeginObjectNames();
    for (DrawObject* o : all) {
        const bool empty = o->name.GetLength() == 0;
        const bool repeated = previous && previous->name.Compare(o->name) == 0;
        bool rename = empty || repeated;
        // The host is asked only about names that passed the page's own tests; an answer of 0
        // means it refuses the name.
        if (!rename && validate && HostHasContext()) {
            wchar_t name[kNameCompareUnits + 1];
            o->CopyName(name, kNameCompareUnits + 1);
            rename = HostValidateItemName(name, o, 0) == 0;
        }
        // The previous name stays the one the sort saw.
        if (!rename) previous = o;
        if (!rename) continue;
        MakeUniqueObjectName(o, &state);
        ++renamed;
    }
    if (hosted) HostEndObjectNames();
    return renamed;
}

// ---- undo --------------------------------------------------------------------

DrawUndoAction* DrawingPage::MakeUndoAction(int textId, int) {
    // These three ids mark changes in which objects the page holds. RecordPageUndo is called here
    // with no others.
    const bool objectSet = textId == kUndoRemoveObjects || textId == kUndoAddObjects || textId == kUndoCommentFrame;
    return NewPageUndoAction(this, textId, objectSet);
}

// ---- the clipboard through a selection of the page made for one call,
// and the refresh of the form controls' linked item lists ----

namespace {

constexpr int kUndoControlLists = 25082;

struct ControlRefresh {
    DrawingPage::ControlSourceCallback callback;
    void* argument;
    RecordUndoAction* action;
    int visited;
};

int RefreshControl(VisitorRecord* record) {
    auto* refresh = reinterpret_cast<ControlRefresh*>(record->values[0]);
    DrawObject* object = record->visited;
    const int type = object ? object->GetTypeCode() : 0;
    // This range test is what makes the cast to FormControlObject below valid.
    if (type < kFormControlFirst || type > kFormControlLast) return 1;
    ++refresh->visited;
    // The record has to be made before the refresh, while the control still has its old lists. It
    // goes to the action only if something changed and is released otherwise.
    DrawUndoRecord* undo = NewControlListUndoRecord(object);
    const int changed = static_cast<FormControlObject*>(object)->RefreshItemLists(refresh->callback, refresh->argument);
    if (undo && changed)
        refresh->action->AddRecord(undo);
    else if (undo)
        undo->Release(1);
    return 1;
}

}  // namespace

DrawObject* DrawingPage::PasteObject(DrawContext* context, int format) {
    PageScope scope(context, this);
    DrawingSelection* selection = NewDrawingSelection(this, HostGetViewWindow());
    if (!selection) return nullptr;
    DrawObject* first = nullptr;
    // The objects the paste brings are those that were not on the page: a
    // selection that takes none (a read-only document) leaves them there
    // all the same, and they must not stay.
    std::vector<DrawObject*> before(objects, objects + count);
    selection->PasteFromClipboard(format);
    ObjectList pasted;
    // New objects are told apart by pointer: whatever was not in the array before the paste must
    // have come from it.
    for (int32_t i = 0; i < count; ++i)
        if (std::find(before.begin(), before.end(), objects[i]) == before.end()) AppendToObjectList(&pasted, objects[i], 0);
    // Only one object comes in this way, the first pasted (the lowest):
    // chains of text frames among the pasted objects are broken and every
    // further object goes.
    if (pasted.head) first = static_cast<DrawObject*>(pasted.head->object);
    // All links are cut before anything is removed, the first object's included, since it is to
    // stand alone on the page.
    for (ObjectListNode* n = pasted.head; n; n = n->next)
        if (HostItem* item = static_cast<DrawObject*>(n->object)->hostItem) HostUnlinkItem(item);
    // The loop follows the pasted list and not the page's array, because RemoveObject shifts that
    // array as it goes.
    for (ObjectListNode* n = pasted.head; n; n = n->next)
        if (n->object != first) RemoveObject(context, static_cast<DrawObject*>(n->object));
    ReleaseDrawingSelection(selection);
    return first;
}

int DrawingPage::CopyObjectToClipboard(DrawContext* context, DrawObject* object) {
    PageScope scope(context, nullptr);
    if (!object) return 0;
    DrawingSelection* selection = NewDrawingSelection(this, HostGetViewWindow());
    if (!selection) return 0;
    {
        // The list is needed only until the selection has taken its content, and is gone before
        // the clipboard copy starts.
        ObjectList only;
        AppendToObjectList(&only, object, 1);
        selection->ReplaceSelection(only);
    }
    const int copied = selection->CopyToClipboard();
    ReleaseDrawingSelection(selection);
    return copied;
}

DrawUndoAction* DrawingPage::ApplyToFormControls(DrawContext* context, ControlSourceCallback callback, void* argument) {
    PageScope scope(context, this);
    // While the controls are locked, the callback is not called and no list changes.
    if (formControlsLocked) return nullptr;
    RecordUndoAction* action = NewRecordUndoAction(this, nullptr, kUndoControlLists);
    if (!action) return nullptr;
    ControlRefresh refresh = {callback, argument, action, 0};
    VisitObjects(this, RefreshControl, 0, reinterpret_cast<intptr_t>(&refresh));
    // Null tells the caller that the page has no form controls. If there are some but none
    // changed, the action is still returned, without records, and is the caller's to release.
    if (refresh.visited == 0) {
        action->Release(1);
        return nullptr;
    }
    return action;
}
