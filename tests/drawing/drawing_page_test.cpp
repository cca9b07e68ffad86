// Drawing pages and the drawing container: objects added, named uniquely,
// copied, moved into pages and groups, replaced and removed, the searches,
// undo of the set of objects, shrinking to the page, rendering one object,
// and the document's container with its OLE container.
#include <gtest/gtest.h>
#include <windows.h>

#include <climits>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "base/memory.h"
#include "docmodel/document.h"
#include "drawing/draw_object.h"
#include "drawing/draw_undo.h"
#include "drawing/edit/drawing_clipboard.h"
#include "drawing/host/drawing_host.h"
#include "drawing/host/tracking_records.h"
#include "drawing/objects/drawing_container.h"
#include "drawing/objects/group_object.h"
#include "drawing/objects/object_traversal.h"
#include "docmodel/document_heaps.h"
#include "view/document_life.h"
#include "shapes/shape.h"
#include "shapes/shape_factory.h"
#include "docstruct/inline_object.h"
#include "services/untitled_count.h"
#include "tests/drawing/recording_host.h"
#include "tests/drawing/selection_desk.h"

namespace {

RECT Bounds(const DrawObject* o) {
    RECT r;
    o->GetBounds(&r);
    return r;
}

// A fresh object of the type at the frame; the caller owns its reference.
DrawObject* Make(int type, RECT frame = {0, 0, 100, 100}, const wchar_t* name = nullptr) {
    auto* o = new DrawObject(type);
    o->SetBounds(frame);
    if (name) o->SetName(name);
    return o;
}

// Puts the object on the page, which keeps the only reference.
DrawObject* Put(DrawingPage* page, DrawObject* o) {
    AddDrawingObject(page, o);
    // The page took a reference of its own when the object was added, so the maker's is given up
    // here. The returned pointer stays usable only while the page, or someone else, holds the
    // object.
    o->Release();
    return o;
}

// Owns a page for the length of a test. It must not be copied, since both copies would delete the
// same page. Objects that only the page refers to are gone once it is destroyed.
struct Page {
    DrawingPage* page = NewDrawingPage();
    ~Page() { DeleteDrawingPage(page); }
    DrawingPage* operator->() const { return page; }
};

// Lists the names from the bottom of the stacking order to the top: index 0 is the lowest object.
std::vector<std::wstring> Names(const DrawingPage* page) {
    std::vector<std::wstring> names;
    for (int i = 0; i < page->count; ++i) names.push_back(page->objects[i]->Name());
    return names;
}

DrawContext* FakeContext() {
    // Only the address counts: it is a unique value that is not null and can stand for a context.
    static int context;
    return reinterpret_cast<DrawContext*>(&context);
}

}  // namespace

TEST(DrawingPage, NamesAreUniqueAndFoundWithoutRegardToCase) {
    RecordingHost host;
    Page page;
    DrawObject* box = Put(page.page, Make(100, {0, 0, 10, 10}, L"Box"));
    // Copies are named by the page when no host names them: never a name in use.
    DrawObject* copy1 = page->AddObjectCopy(nullptr, box);
    // The second copy is made while the first is on the page, so its name has to avoid both "Box"
    // and the first copy's name.
    DrawObject* copy2 = page->AddObjectCopy(nullptr, box);
    ASSERT_NE(nullptr, copy2);
    EXPECT_NE(std::wstring(copy1->Name()), copy2->Name());
    EXPECT_NE(std::wstring(L"Box"), copy1->Name());
    EXPECT_EQ(copy2, page->objects[page->count - 1]) << "a copy goes on top";
    EXPECT_EQ(box, page->FindObjectByName(L"bOX", 0));

    // A name inside a group is found too, on its first 99 characters.
    std::wstring longName(120, L'x');
    auto* child = Make(100, {0, 0, 5, 5}, longName.c_str());
    auto* group = new GroupObject();
    group->AddMember(child);
    child->Release();
    Put(page.page, group);
    // The name stored has 120 letters and the one sought shares only its first 99, in the other
    // case. They still match, so names that differ only after the 99th character cannot be told
    // apart by this search.
    EXPECT_EQ(child, page->FindObjectByName((std::wstring(99, L'X') + L"different tail").c_str(), 0));
    EXPECT_EQ(nullptr, page->FindObjectByName(L"none", 0));
    EXPECT_EQ(nullptr, page->FindObjectByName(nullptr, 0));

    // Repeated and empty names are renamed; of two equal names the one met
    // first (the upper one) stays.
    Page twins;
    Put(twins.page, Make(100, {}, L"Same"));
    Put(twins.page, Make(100, {}, L"Same"));
    Put(twins.page, Make(100, {}, nullptr));
    Put(twins.page, Make(100, {}, L"Other"));
    // Two objects are renamed: the lower "Same" at index 0 and the nameless one at index 2. The
    // walk starts at the top, so index 1 is met first and keeps its name.
    EXPECT_EQ(2, twins->MakeNamesUnique(0));
    const std::vector<std::wstring> names = Names(twins.page);
    EXPECT_EQ(L"Same", names[1]);
    EXPECT_EQ(L"Other", names[3]);
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = i + 1; j < names.size(); ++j) EXPECT_NE(names[i], names[j]);
    EXPECT_FALSE(names[2].empty());
}

TEST(DrawingPage, TheHostNamesObjectsWhileItWorksForAView) {
    RecordingHost host;
    host.answer = [](const HostRequest& r) -> intptr_t {
        if (r.code != kHostMakeObjectName) return INTPTR_MIN;
        // The host writes the name into the caller's buffer in p; returning 1 reports that it
        // supplied one.
        wcscpy(reinterpret_cast<wchar_t*>(r.p), L"Rectangle 7");
        return 1;
    };
    Page page;
    DrawObject* o = Put(page.page, Make(100));
    HostContextScope scope;
    // The scope has to be entered before the naming, because the host is asked only while there is
    // a context. Without one the page makes up the name itself.
    scope.Enter(FakeContext(), page.page);
    page->MakeUniqueObjectName(o, nullptr);
    scope.Leave();
    EXPECT_STREQ(L"Rectangle 7", o->Name());
    // The proposed name is not in use on the page, so one request is enough.
    EXPECT_EQ(1, host.Count(kHostMakeObjectName));
}

TEST(DrawingPage, CopiesMovesReplacementsAndRemovals) {
    RecordingHost host;
    Page source;
    Put(source.page, Make(100, {0, 0, 10, 10}, L"Bottom"));
    Put(source.page, Make(100, {5, 5, 20, 20}, L"Middle"));
    Put(source.page, Make(100, {10, 10, 30, 30}, L"Top"));
    source->Background().present = 1;
    source->Background().color = RGB(1, 2, 3);

    Page copy;
    Put(copy.page, Make(100, {}, L"Old"));
    // CopyFrom replaces what the page held: "Old" is missing from the names below, and the
    // background comes along with the objects.
    ASSERT_EQ(1, copy->CopyFrom(nullptr, *source.page));
    EXPECT_EQ((std::vector<std::wstring>{L"Bottom", L"Middle", L"Top"}), Names(copy.page)) << "the stacking order";
    EXPECT_NE(source->objects[0], copy->objects[0]);
    EXPECT_EQ(RGB(1, 2, 3), copy->Background().color);

    // Moving to another page or into a group takes the object along with
    // its reference; an object the page does not hold moves nowhere.
    DrawObject* top = copy->objects[2];
    // The test keeps a reference of its own, so it can go on reading top and its count while the
    // object changes hands.
    top->AddRef();
    Page other;
    copy->MoveObjectTo(nullptr, top, other.page);
    EXPECT_EQ(2, copy->count);
    ASSERT_EQ(1, other->count);
    EXPECT_EQ(top, other->objects[0]);
    EXPECT_EQ(2, top->RefCount()) << "the other page's and ours";
    // copy no longer holds top, so this second move does nothing, even though the target already
    // has the object. other stays at one object.
    copy->MoveObjectTo(nullptr, top, other.page);
    EXPECT_EQ(1, other->count);
    auto* group = new GroupObject();
    Put(other.page, group);
    // The target is a group this time. other held top and the group, two objects; afterwards only
    // the group is on the page itself, with top as its first member.
    other->MoveObjectTo(nullptr, top, group);
    EXPECT_EQ(1, other->count);
    EXPECT_EQ(top, group->Member(0));
    // ContainsObject looks inside groups, so it finds top although the page's own list no longer
    // has it.
    EXPECT_EQ(1, ContainsObject(other.page, top));

    // Replacing keeps the place; removing releases the page's reference.
    DrawObject* bottom = copy->objects[0];
    auto* replacement = Make(100, {}, L"New");
    EXPECT_EQ(1, copy->ReplaceObject(nullptr, bottom, replacement));
    EXPECT_EQ((std::vector<std::wstring>{L"New", L"Middle"}), Names(copy.page));
    EXPECT_EQ(0, copy->ReplaceObject(nullptr, bottom, replacement)) << "bottom is gone";
    // One reference is from Make and one was added by the page, so the caller still has to release
    // its own.
    EXPECT_EQ(2, replacement->RefCount());
    copy->RemoveObject(nullptr, replacement);
    EXPECT_EQ(1, replacement->RefCount());
    copy->RemoveObject(nullptr, replacement);  // not there: nothing happens
    EXPECT_EQ(1, copy->count);
    // Discarding an object the page does not hold drops the caller's reference.
    replacement->AddRef();
    // The count goes from 1 to 2 with the AddRef above and back to 1 here. DiscardObject uses up a
    // reference even for an object that is not on the page, which sets it apart from RemoveObject.
    copy->DiscardObject(nullptr, replacement);
    EXPECT_EQ(1, replacement->RefCount());
    copy->DiscardObject(nullptr, nullptr);
    replacement->Release();
    top->Release();
}

TEST(DrawingPage, SearchesCommentFramesAndHostItems) {
    RecordingHost host;
    Page page;
    // Addresses without objects behind them: the searches compare them, and the callbacks below do
    // not follow them.
    InlineObject* items[3] = {reinterpret_cast<InlineObject*>(0x100), reinterpret_cast<InlineObject*>(0x200),
                              reinterpret_cast<InlineObject*>(0x300)};
    DrawObject* comment = Put(page.page, Make(18));
    // The flag, not the type, makes a comment frame. The group's child is also of type 18 but
    // lacks the flag, so it is neither listed nor removed as a comment.
    comment->flags |= kDrawFlagCommentFrame;
    comment->hostItem = items[0];
    auto* child = Make(18);
    child->hostItem = items[1];
    auto* group = new GroupObject();
    group->AddMember(child);
    child->Release();
    Put(page.page, group);
    DrawObject* linked = Put(page.page, Make(100));
    linked->hyperlink.kind = 3;
    for (DrawObject* o : {comment, static_cast<DrawObject*>(child)}) o->hostIsTextFrame = true;

    EXPECT_EQ(child, page->FindObjectByHostItem(items[1], 0));
    // The last argument picks the level of the answer: 0 gives the object that holds the item, 1
    // the object on the page that contains it, here the group.
    EXPECT_EQ(group, page->FindObjectByHostItem(items[1], 1));
    EXPECT_EQ(nullptr, page->FindObjectByHostItem(items[2], 1));
    // The list ends with a null entry, and the caller frees it.
    InlineObject** list = page->ListCommentItems();
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(items[0], list[0]);
    EXPECT_EQ(nullptr, list[1]);
    FreeMem(list);
    struct Count {
        int calls = 0;
        int withRecord = 0;
    } count;
    // The result is the total over all visits, 1 for the comment and 1 for the group's child. With
    // a last argument of 1 each visit also gets a render record; a capture-free lambda needs the
    // user pointer to reach its counter.
    EXPECT_EQ(2, page->ForEachHostItem([](InlineObject*, void* user, const ObjectRenderRecord* record) {
        auto* c = static_cast<Count*>(user);
        ++c->calls;
        c->withRecord += record != nullptr;
        return 1;
    }, &count, nullptr, 1));
    EXPECT_EQ(2, count.withRecord);
    EXPECT_EQ(1, page->ForEachHostItem([](InlineObject*, void*, const ObjectRenderRecord*) { return 1; }, nullptr,
                                       group, 0)) << "only the group's items";
    // Of the objects on the page only linked was given a hyperlink kind, 3, so a single hyperlink
    // is visited.
    EXPECT_EQ(1, page->ForEachHyperlink([](Hyperlink*, void*) { return 1; }, nullptr));

    page->RemoveCommentFrame(nullptr, items[1], 0);
    EXPECT_EQ(3, page->count) << "the group's child is not a comment frame";
    // The last argument asks for undo, which accounts for the one recorded action counted below.
    page->RemoveCommentFrame(nullptr, items[0], 1);
    EXPECT_EQ(2, page->count);
    EXPECT_EQ(1, host.Count(kHostRecordUndo));
    // The item's address is made up, so it is taken off the child before the page is deleted at
    // the end of the test.
    child->hostItem = nullptr;
}

TEST(DrawingPage, UndoPutsTheSetOfObjectsBack) {
    RecordingHost host;
    Page page;
    DrawObject* kept = Put(page.page, Make(100, {}, L"Kept"));
    // The action records the set of objects as it is now, so it has to be made before the changes
    // it is to undo.
    DrawUndoAction* action = page->MakeUndoAction(kUndoAddObjects, 0);
    ASSERT_NE(nullptr, action);
    Put(page.page, Make(100, {}, L"Added"));
    // This drops the page's reference to Kept. Apply can bring the object back only because the
    // action refers to it too.
    page->RemoveObject(nullptr, kept);
    // Apply swaps the recorded set with the present one and returns the opposite action: first
    // Kept is back and Added is gone, then the redo turns that round.
    DrawUndoAction* redo = action->Apply();
    EXPECT_EQ((std::vector<std::wstring>{L"Kept"}), Names(page.page));
    ASSERT_NE(nullptr, redo);
    DrawUndoAction* again = redo->Apply();
    EXPECT_EQ((std::vector<std::wstring>{L"Added"}), Names(page.page));
    // Applying does not use an action up; each of the three still has to be released.
    for (DrawUndoAction* a : {action, redo, again}) a->Release(1);
    // Adding a copy with undo hands the action to the host first.
    page->AddCopyWithUndo(nullptr, page->objects[0], 1);
    EXPECT_EQ(1, host.Count(kHostRecordUndo));
    EXPECT_EQ(2, host.Last(kHostRecordUndo)->p) << "an action that adds objects";
    // With no object to copy the result is null.
    EXPECT_EQ(nullptr, page->AddCopyWithUndo(nullptr, nullptr, 1));
}

TEST(DrawingPage, ShrinkToThePageAndDrawOneObject) {
    RecordingHost host;
    host.answer = [](const HostRequest& r) -> intptr_t {
        // The host reports a page of 1000 by 1000 and builds rectangles by adding a size to the
        // corner already in the rectangle.
        if (r.code == kHostGetItemPageSize) {
            *reinterpret_cast<SIZE*>(r.q) = {1000, 1000};
            return 0;
        }
        if (r.code == kHostRectFromSize) {
            auto* rect = reinterpret_cast<RECT*>(r.p);
            const auto* size = reinterpret_cast<const SIZE*>(r.q);
            rect->right = rect->left + size->cx;
            rect->bottom = rect->top + size->cy;
            return 0;
        }
        return INTPTR_MIN;
    };
    Page page;
    DrawObject* wide = Put(page.page, Make(100, {100, 100, 2100, 1100}));
    page->ShrinkObjectToPage(nullptr, wide, 1);
    EXPECT_EQ(2100, Bounds(wide).right) << "without a context nothing happens";
    page->ShrinkObjectToPage(FakeContext(), wide, 1);
    RECT r = Bounds(wide);
    // The object is 2000 wide and 1000 high. Fitting the width to 1000 halves it, and the height
    // goes to 500 by the same factor.
    EXPECT_EQ(1000, r.right - r.left);
    EXPECT_EQ(500, r.bottom - r.top) << "proportions kept";
    DrawObject* fits = Put(page.page, Make(100, {0, 0, 500, 500}));
    page->ShrinkObjectToPage(FakeContext(), fits, 0);
    // An object already smaller than the page is not enlarged.
    EXPECT_EQ(500, Bounds(fits).right);

    // One object drawn into a size of its own, at the origin; a group's
    // children follow it there.
    auto* child = Make(100, {1000, 1000, 1500, 2000});
    auto* group = new GroupObject();
    group->AddMember(child);
    child->Release();
    // The child has to be in the group before the anchoring, and the anchoring done before the
    // group is placed, so that the child can follow the group's new frame.
    group->AnchorChildren();
    Put(page.page, group);
    // The child fills the whole group, so it ends up with the group's new frame: left edge 0 and
    // bottom edge 100.
    page->PlaceObjectInRect(nullptr, group, {50, 100}, nullptr, 0);
    r = Bounds(child);
    EXPECT_EQ(0, r.left);
    EXPECT_EQ(100, r.bottom);
}

TEST(DrawingContainer, TheDocumentHoldsItsContainerAndItsPagesPointToIt) {
    RecordingHost host;
    // These are static because the services are plain function pointers: the lambdas may not
    // capture, and can reach only variables with static storage.
    static std::wstring createdName;
    static int removed = 0;
    static void* userData = nullptr;
    static int container;
    DrawingOleServices services = {};
    services.createContainer = [](void*, const wchar_t* name, DrawingOleNotify notify) -> OleContainer* {
        createdName = name;
        // The container is handed out only if a notify function came along, so the check on
        // oleContainer also proves that one was passed.
        return notify ? reinterpret_cast<OleContainer*>(&container) : nullptr;
    };
    services.setUserData = [](OleContainer*, void* data) { userData = data; };
    services.removeAllObjects = [](OleContainer*) { ++removed; };
    SetDrawingOleServices(&services);
    // Read before the document is created, because its container's name uses the next number: with
    // 4 untitled documents the name ends in 5.
    const int untitled = UntitledDocumentCount();
    Document* doc = NewDocument(nullptr, 0);
    ASSERT_NE(nullptr, doc);
    DrawingContainer* c = DocumentDrawingContainer(doc);
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(c, DocumentDrawingContainer(doc)) << "made once";
    EXPECT_EQ(reinterpret_cast<OleContainer*>(&container), c->oleContainer);
    // The container registers itself as the user data of its OLE container.
    EXPECT_EQ(c, userData);
    // Takes what follows the last space, so the wording in front of the number does not matter.
    EXPECT_EQ(std::to_wstring(untitled + 1), createdName.substr(createdName.rfind(L' ') + 1));
    EXPECT_EQ(c, GetInlineDrawingPage(doc)->owner);
    FreeDocument(doc);
    EXPECT_EQ(1, removed) << "the document's objects go with it";

    // Without the OLE layer a container has no OLE container, and goes quietly.
    SetDrawingOleServices(nullptr);
    DrawingContainer* plain = NewDrawingContainer();
    ASSERT_NE(nullptr, plain);
    EXPECT_EQ(nullptr, plain->oleContainer);
    EXPECT_EQ(0, DrawingContainerOnOleEvent(nullptr, nullptr, 7, 0, nullptr));
    DeleteDrawingContainer(plain, 1);
    // The count is still 1: no removal is requested for a container that has no OLE container.
    EXPECT_EQ(1, removed);
}

// A comment frame is a light yellow text box with a black shadow carrying
// the anchor it was given; the host makes its text frame from the box's
// render information, and with undo the page's set of objects is recorded.
TEST(DrawingPage, CommentFramesAreShadowedTextBoxesWithTheirHostItem) {
    RecordingHost host;
    static InlineObject made;
    host.answer = [](const HostRequest& r) -> intptr_t {
        // Only a request with 1 in the low 16 bits of p gets the item, so asking for another kind
        // would show up as a null result.
        if (r.code == kHostCreateItem) return (r.p & 0xFFFF) == 1 ? reinterpret_cast<intptr_t>(&made) : 0;
        return INTPTR_MIN;
    };
    Page page;
    uint8_t anchor[56];
    // Bytes 1 to 56 are all different and none is zero, so a shifted, shortened or missing copy
    // fails the comparison.
    for (int i = 0; i < 56; ++i) anchor[i] = uint8_t(i + 1);
    InlineObject* first = page->AddCommentFrame(nullptr, anchor, 1);
    ASSERT_EQ(&made, first);
    ASSERT_EQ(1, page->count);
    auto* box = dynamic_cast<Shape*>(page->objects[0]);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(kTypeTextBox, box->GetTypeCode());
    EXPECT_NE(0u, box->flags & kDrawFlagCommentFrame);
    EXPECT_EQ(1, box->fill.present);
    // A COLORREF holds blue, green, red from the high byte down: blue E1, green FF, red FF is a
    // light yellow.
    EXPECT_EQ(COLORREF(0xE1FFFF), box->fill.color);
    EXPECT_EQ(1, box->shadow.present);
    EXPECT_EQ(COLORREF(0), box->shadow.sets[0].color);
    EXPECT_EQ(0, memcmp(anchor, box->hostItemData, sizeof anchor));
    EXPECT_EQ(&made, box->hostItem);
    const HostRequest* create = host.Last(kHostCreateItem);
    ASSERT_NE(nullptr, create);
    EXPECT_EQ(1, create->p & 0xFFFF);
    EXPECT_EQ(1, host.Count(kHostRecordUndo)) << "the undo of the page's objects";
    EXPECT_EQ(2, host.Last(kHostRecordUndo)->p) << "kind 2: a comment frame's action";
    InlineObject** items = page->ListCommentItems();
    ASSERT_NE(nullptr, items);
    EXPECT_EQ(&made, items[0]);
    EXPECT_EQ(nullptr, items[1]);
    FreeMem(items);

    // Neither an anchor nor undo is required: the frame is still added, and the number of recorded
    // actions stays at 1.
    page->AddCommentFrame(nullptr, nullptr, 0);
    ASSERT_EQ(2, page->count);
    EXPECT_NE(std::wstring(page->objects[0]->Name()), page->objects[1]->Name());
    EXPECT_EQ(1, host.Count(kHostRecordUndo));
    // Without the host's item the frame stays, without a host item.
    host.answer = nullptr;
    EXPECT_EQ(nullptr, page->AddCommentFrame(nullptr, nullptr, 0));
    // made is no item the page could own, so the frames let go of it before the page is deleted.
    page->objects[0]->hostItem = nullptr;
    page->objects[1]->hostItem = nullptr;
}

// What lies behind a host item's text: its shape's fill, else the page's
// background, else white; an object that is no shape asks the background.
TEST(DrawingPage, TheColourBehindAHostItem) {
    RecordingHost host;
    Page page;
    InlineObject filled = {}, empty = {}, plain = {}, unknown = {};
    // The four items cover the cases in turn: a shape with a fill, a shape without one, an object
    // that is no shape, and an item no object holds.
    auto* a = AsShape(CreateDrawObject(kTypeRectangle, 0));
    a->fill.present = 1;
    a->fill.color = RGB(10, 20, 30);
    a->hostItem = &filled;
    auto* b = AsShape(CreateDrawObject(kTypeRectangle, 0));
    b->fill.present = 0;
    b->hostItem = &empty;
    DrawObject* c = Make(1);
    c->hostItem = &plain;
    Put(page.page, a);
    Put(page.page, b);
    Put(page.page, c);
    EXPECT_EQ(RGB(10, 20, 30), page->GetColorBehindItem(&filled));
    // At this point the page has no background either, so the answer is white; the same item gives
    // the background's colour once one is set.
    EXPECT_EQ(COLORREF(0xFFFFFF), page->GetColorBehindItem(&empty));
    page->Background().present = 1;
    page->Background().color = RGB(200, 100, 50);
    const InlineObject* items[] = {&empty, &plain, &unknown, nullptr};
    for (const InlineObject* item : items) EXPECT_EQ(RGB(200, 100, 50), page->GetColorBehindItem(item));
    EXPECT_EQ(RGB(10, 20, 30), page->GetColorBehindItem(&filled));
    // The items are declared after the page and so are destroyed before it. Clearing the pointers
    // keeps the page's destructor from meeting items that no longer exist.
    for (int i = 0; i < page->count; ++i) page->objects[i]->hostItem = nullptr;
}

namespace {

// Replaces the clipboard's contents with one format. Returns false if the clipboard cannot be
// opened, the memory cannot be allocated or the data is refused.
bool PutBytesOnClipboard(UINT format, const std::vector<uint8_t>& bytes) {
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    bool put = false;
    if (HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size())) {
        std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
        GlobalUnlock(h);
        put = SetClipboardData(format, h) != nullptr;
        // Once SetClipboardData succeeds the system owns the memory, so it is freed here only
        // after a failure.
        if (!put) GlobalFree(h);
    }
    CloseClipboard();
    return put;
}

// Three rectangles for any stream of the shape format.
int ReadThreeShapes(MemoryReader*, int32_t, DrawingContainer*, ObjectList* out) {
    for (int i = 0; i < 3; ++i) {
        DrawObject* o = CreateDrawObject(100, 0);
        if (!o) return 0;
        // The left edges are 0, 100 and 200, which lets a test tell which of the three it was
        // given.
        o->SetBounds({100 * i, 0, 100 * i + 50, 50});
        AppendToObjectList(out, o, 0);
        // The list keeps its own reference; the one from creating the object is dropped.
        o->Release();
    }
    return 1;
}

}  // namespace

// A page pastes one object however many the clipboard holds, copies one
// object alone, and refreshes its form controls' lists only when it has
// controls and is not locked.
TEST(DrawingPage, PastesOneObjectAndRefreshesItsControls) {
    SelectionDesk desk;
    DrawingHostSetup setup = HostCopySetup();
    // Registering a name that already exists returns the same number, and registered formats lie
    // between 0xC000 and 0xFFFF, so the value fits 16 bits.
    setup.shapeClipboardFormat = uint16_t(RegisterClipboardFormatA("Office Drawing Shape Format"));
    InstallDrawingHost(&setup);
    DrawingClipboardServices& services = GetDrawingClipboardServices();
    // services refers to the shared table, so a real copy is needed to put the old functions back
    // at the end.
    const DrawingClipboardServices savedServices = services;
    services.readDrawingStream = ReadThreeShapes;
    DrawingPage* page = desk.page;
    // The four bytes mean nothing: the reader installed above ignores its stream. They only make
    // the format present on the clipboard.
    ASSERT_TRUE(PutBytesOnClipboard(setup.shapeClipboardFormat, {1, 2, 3, 4}));
    DrawObject* pasted = page->PasteObject(nullptr, 0);
    ASSERT_NE(nullptr, pasted);
    ASSERT_EQ(1, page->count) << "only the first of three stays";
    EXPECT_EQ(pasted, page->objects[0]);
    RECT b;
    pasted->GetBounds(&b);
    EXPECT_EQ(0, b.left) << "the first the stream held";

    EXPECT_EQ(nullptr, page->ApplyToFormControls(nullptr, nullptr, nullptr)) << "no control on the page";
    // Type 21 is a form control, so from here on the page has something to visit.
    DrawObject* box = CreateDrawObject(21, 0);
    ASSERT_NE(nullptr, box);
    AddDrawingObject(page, box);
    box->Release();
    DrawUndoAction* action = page->ApplyToFormControls(nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, action) << "a control was visited";
    EXPECT_EQ(25082, action->Name());
    // The caller receives the action with a reference and has to release it.
    action->Release(1);
    page->formControlsLocked = 1;
    // The control is still on the page; the lock alone makes the result null.
    EXPECT_EQ(nullptr, page->ApplyToFormControls(nullptr, nullptr, nullptr));
    page->formControlsLocked = 0;

    services = savedServices;
}
