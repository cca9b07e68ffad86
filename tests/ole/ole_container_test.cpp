// The OLE container with the test prefix's own server: objects made, run,
// saved with a document's storage, read back and drawn; names, sizes,
// handles, monikers and the container's interfaces.
#include <gtest/gtest.h>

#include <cstring>

#include "base/byte_order.h"
#include "base/file_layer.h"
#include "ole/ole_app_state.h"
#include "ole/ole_client_site.h"
#include "ole/ole_commands.h"
#include "ole/ole_container.h"
#include "ole/ole_object_life.h"
#include "ole/ole_object_site.h"
#include "tests/ole/ole_test_support.h"
#include "tests/support/graphics_canvas.h"

namespace {

// Drives the OLE container through its public calls and checks what they leave in the object
// state, the compound files and the drawn pixels. Tests usually make a container, put a server
// object in it as a site, act on it, and read results back through the site's state. The two
// interface tests that create no object run even where the server is not registered. The base
// fixture supplies the containers and collects the notices in a list that the tests compare by
// size and last entry. Files are committed and closed before they are opened again, so later
// checks see only what reached the disk.
class OleContainerTest : public OleTest {};

// A macro and not a helper function, because GTEST_SKIP returns from the function it stands in:
// inside a helper it would leave only the helper, and the test body would run on without a server.
#define REQUIRE_SERVER()                                                          \
    if (!TestServerRegistered()) GTEST_SKIP() << "the test OLE server could not be registered"

// Pixels of the colour inside the canvas.
int CountColour(const GraphicsCanvas& canvas, COLORREF colour) {
    return canvas.CountPixels(RECT{0, 0, canvas.width, canvas.height}, colour);
}

// Two containers take part: the first makes, changes and saves the object, the second reads it
// from the closed file. Colour tells the object's state apart: a new object is red and one whose
// verb has run is green, so green in the second container proves that the changed contents
// travelled with the file.
TEST_F(OleContainerTest, TestServerObjectIsRunSavedWithTheDocumentReadBackAndDrawn) {
    REQUIRE_SERVER();
    OleContainer* c = NewContainer();
    ASSERT_NE(c, nullptr);
    OleObjectSite* site = NewTestObject(c);
    ASSERT_NE(site, nullptr);
    ASSERT_NE(site->state->oleObject, nullptr);
    EXPECT_EQ(site->state->isBusy, 0u);
    EXPECT_STREQ(site->state->shortTypeName, L"Test");

    // A fresh object draws red; the user's verb turns it green.
    GraphicsCanvas before(200, 100);
    before.Clear();
    // Drawing boxes count 1200 units to the inch, while extents count 2540, so this box equals an
    // extent of 2540 by 1270.
    const int32_t box[4] = {0, 0, 1200, 600};  // an inch by half an inch
    EXPECT_EQ(DrawOleObject(c, site, before.dc(), box, 0), 1);
    EXPECT_GT(CountColour(before, kTestServerNewColour), 1000);
    EXPECT_EQ(DoOleVerb(c, site, OLEIVERB_PRIMARY), 1);
    // Two inches by one, set after the verb and unlike the drawing box, so the sizes checked after
    // reading can come only from the saved record and object.
    ASSERT_EQ(SetOleObjectExtent(c, site, 5080, 2540), 1);

    // Saved into the document's compound file with its 52-byte record.
    FileObject* target = CreateCompound(L"doc.qlv");
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(SaveObjectSite(c, site, target), 1);
    // The commit has to succeed before the close, since the read below starts from the file on
    // disk and not from this handle.
    ASSERT_EQ(FileCommit(target), 0);
    FileClose(target);

    FileObject* source = OpenCompound(L"doc.qlv");
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(source->kind, kFileKindStorageStream);
    OleContainer* other = NewContainer(L"Second document");
    OleObjectSite* back = ReadObjectSite(other, source);
    // Closed before the site is used: the load further down must work from what the site took over
    // while reading, without the source file.
    FileClose(source);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->state->storageName, site->state->storageName);
    EXPECT_EQ(back->state->drawAspect, DVASPECT_CONTENT);
    EXPECT_EQ(back->state->extent[0], 5080);
    EXPECT_EQ(back->state->extent[1], 2540);
    // Read from a document, the object is not loaded until the user acts:
    // its verb menu comes from the registry, the object stays unloaded.
    EXPECT_EQ(back->state->oleObject, nullptr);
    HMENU menu = CreatePopupMenu();
    HMENU popup = nullptr;
    // The verbs get command ids from 26811 to 26820. The popup handle may stay null, in which case
    // the verb is looked for in the menu itself.
    EXPECT_TRUE(AddObjectVerbMenu(1, back, menu, 0, 26811, 26820, FALSE, 0, &popup));
    wchar_t verbText[96] = L"";
    EXPECT_GT(GetMenuStringW(popup ? popup : menu, 26811, verbText, 96, MF_BYCOMMAND), 0)
        << "the registered verb is offered";
    EXPECT_EQ(back->state->oleObject, nullptr) << "building the verb menu loaded the object";
    DestroyMenu(menu);

    ASSERT_EQ(LoadOleObject(back->state), 1);
    SIZEL size{};
    // The view is asked directly, not the state's extent field, so this shows that the loaded
    // object has the size of 5080 too.
    ASSERT_EQ(back->state->viewObject->GetExtent(DVASPECT_CONTENT, -1, nullptr, &size), S_OK);
    EXPECT_EQ(size.cx, 5080);
    GraphicsCanvas after(200, 100);
    after.Clear();
    EXPECT_EQ(DrawOleObject(other, back, after.dc(), box, 0), 1);
    EXPECT_GT(CountColour(after, kTestServerActiveColour), 1000);
    // Without this check, a picture mixing both colours would pass; no red pixel means the fresh
    // state is entirely gone.
    EXPECT_EQ(CountColour(after, kTestServerNewColour), 0);
    after.SavePng(L"ole_round_trip.png");

    wchar_t progId[64];
    ASSERT_EQ(GetObjectProgId(other, back, progId, 64), 1);
    EXPECT_STREQ(progId, kTestServerProgId);
    wchar_t type[64];
    ASSERT_EQ(GetObjectTypeName(back, type, 64), 1);
    EXPECT_STREQ(type, kTestServerUserType);
}

// Opening the server window sets isOpen and sends a presentation notice; drawing then lays a black
// hatch over the object. Closing the object resets the flag.
TEST_F(OleContainerTest, AnOpenServerWindowShadesTheObjectAndItsClosingClearsIt) {
    REQUIRE_SERVER();
    OleContainer* c = NewContainer();
    OleObjectSite* site = NewTestObject(c);
    ASSERT_NE(site, nullptr);
    ASSERT_EQ(DoOleVerb(c, site, OLEIVERB_OPEN), 1);
    EXPECT_EQ(site->state->isOpen, 1u);
    // Checked first because back() on an empty list is undefined; only the latest notice matters
    // here, however many came before it.
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back().code, kNotifyPresentationChanged);
    GraphicsCanvas canvas(200, 100);
    canvas.Clear();
    const int32_t box[4] = {0, 0, 1200, 600};
    DrawOleObject(c, site, canvas.dc(), box, 0);
    EXPECT_GT(CountColour(canvas, RGB(0, 0, 0)), 200);  // the hatch
    EXPECT_EQ(CloseOleObject(site->state, 0), 1);
    EXPECT_EQ(site->state->isOpen, 0u);
}

// Numbering belongs to each container: A and B both start at "Obj 1", and a clash arises only when
// the object of A is copied into B, where the copy becomes "Obj 2".
TEST_F(OleContainerTest, NamesAreUniqueAndACopyIntoAClashingContainerTakesTheNextOne) {
    REQUIRE_SERVER();
    OleContainer* a = NewContainer(L"A");
    OleContainer* b = NewContainer(L"B");
    OleObjectSite* first = NewTestObject(a);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->state->storageName, L"Obj 1");
    // B already holds an "Obj 1" of its own.
    OleObjectSite* own = NewTestObject(b);
    ASSERT_NE(own, nullptr);
    OleObjectSite* copy = AddObjectSiteCopy(a, first, b);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->state->storageName, L"Obj 2");
    EXPECT_EQ(b->objects, copy);  // new sites go to the head
    EXPECT_EQ(FindObjectByStorageName(b, L"obj 1"), 0);  // exact names only
    EXPECT_EQ(FindObjectByStorageName(b, L"Obj 1"), 1);
}

// Both refusals are checked against a container that already holds one site, so a half-made site
// left in the list would show as a changed head or a non-null next pointer.
TEST_F(OleContainerTest, AShortRecordOrAPlainFileGivesNoSiteAndLeavesTheListAsItWas) {
    REQUIRE_SERVER();
    OleContainer* c = NewContainer();
    OleObjectSite* kept = NewTestObject(c);
    ASSERT_NE(kept, nullptr);
    FileObject* file = CreateCompound(L"short.qlv");
    ASSERT_NE(file, nullptr);
    // One byte short of the 52-byte record. The array is zero after the five name bytes, so the
    // write itself is complete and only the record's length is wrong.
    uint8_t record[51] = {'O', 'b', 'j', ' ', '1'};
    ASSERT_EQ(FileWrite(record, 1, 51, file), 51);
    ASSERT_EQ(FileCommit(file), 0);
    EXPECT_EQ(ReadObjectSite(c, file), nullptr);
    FileClose(file);
    EXPECT_EQ(c->objects, kept);
    EXPECT_EQ(kept->next, nullptr);

    const std::wstring plain = ScratchPath(L"plain.txt");
    FileObject* text = FileOpen(plain.c_str(), L"wb");
    ASSERT_NE(text, nullptr);
    FileWrite("text", 1, 4, text);
    // A plain file has no storages to look into, so the object pool route and the record route
    // must both return null, even with a valid size given.
    EXPECT_EQ(CreateOleObjectSite(c, text, nullptr, 0, 0, 1200, 600), nullptr);
    EXPECT_EQ(ReadObjectSite(c, text), nullptr);
    FileClose(text);
    EXPECT_EQ(c->objects, kept);
}

// A Word-style compound file: "ObjectPool" with the object's storage.
TEST_F(OleContainerTest, SitesFromAnObjectPoolCutLongNamesAndTakeTheGivenSize) {
    REQUIRE_SERVER();
    OleContainer* c = NewContainer();
    OleObjectSite* site = NewTestObject(c);
    ASSERT_NE(site, nullptr);
    FileObject* file = CreateCompound(L"pool.doc");
    ASSERT_NE(file, nullptr);
    // Storage names hold 31 characters: a longer name given is cut to them.
    const wchar_t* longName = L"_1234567890123456789012345678901234567890";  // 41 characters
    // The first 31 of the 41 characters, the underscore and 30 digits. The object is stored under
    // this cut name but asked for by the long one, so it is found only if the lookup cuts in the
    // same way.
    const std::wstring stored(longName, 31);
    ASSERT_EQ(CopyObjectStorage(site->state, site->state->storage, site->state->storage, 1), 1);
    SaveObjectToObjectPool(site, file, stored.c_str());
    ASSERT_EQ(FileCommit(file), 0);
    FileClose(file);

    file = OpenCompound(L"pool.doc");
    ASSERT_NE(file, nullptr);
    OleContainer* doc = NewContainer(L"Imported");
    // The size is given in 1200ths of an inch and kept in 2540ths: 1200 becomes 2540 and 600
    // becomes 1270. The second site passes no size and takes the default extent, and its flag of 1
    // makes it show as an icon.
    OleObjectSite* sized = CreateOleObjectSite(doc, file, longName, 0, 0, 1200, 600);
    OleObjectSite* unsized = CreateOleObjectSite(doc, file, longName, 0, 1, 0, 0);
    FileClose(file);
    ASSERT_NE(sized, nullptr);
    EXPECT_EQ(std::wcslen(sized->state->storageName), 31u);
    EXPECT_EQ(sized->state->extent[0], 2540);
    EXPECT_EQ(sized->state->extent[1], 1270);
    ASSERT_NE(unsized, nullptr);
    EXPECT_EQ(unsized->state->extent[0], kDefaultObjectExtent);
    EXPECT_EQ(IsObjectShownAsIcon(unsized), 1);
    // Nothing of a document's object runs before the user's verb.
    EXPECT_EQ(sized->state->oleObject, nullptr);
    int32_t w = 0, h = 0;
    // No object is loaded yet, so the new size is held in the state. The getter returns 0 here but
    // still fills in both values from it.
    EXPECT_EQ(SetOleObjectExtent(doc, sized, 4000, 3000), 1);
    EXPECT_EQ(GetOleObjectExtent(doc, sized, &w, &h), 0);
    EXPECT_EQ(w, 4000);
    EXPECT_EQ(h, 3000);
    ASSERT_EQ(LoadOleObject(sized->state), 1);
    EXPECT_EQ(RunOleObject(sized->state), S_OK);
    // Running the object hands the waiting size over and clears the mark; the object's own answer
    // of 4000 below confirms that it arrived.
    EXPECT_EQ(sized->state->extentPending, 0u);
    SIZEL size{};
    sized->state->oleObject->GetExtent(DVASPECT_CONTENT, &size);
    EXPECT_EQ(size.cx, 4000);
}

// The frame message carries a handle id and not a pointer, so a message still queued when its
// object is removed finds no state and is dropped. The notice count staying at 1 shows this.
TEST_F(OleContainerTest, AViewChangeOfAFreedStateReachesNoOne) {
    REQUIRE_SERVER();
    OleContainer* c = NewContainer();
    OleObjectSite* site = NewTestObject(c);
    ASSERT_NE(site, nullptr);
    const uint32_t id = site->state->handleId;
    ASSERT_NE(id, 0u);
    EXPECT_EQ(FindObjectStateByHandle(id), site->state);
    HandleOleFrameMessage(kMessageOleViewChanged, 0, LPARAM(id));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].code, kNotifyViewChanged);
    RemoveOleObject(c, site);
    EXPECT_EQ(FindObjectStateByHandle(id), nullptr);
    HandleOleFrameMessage(kMessageOleViewChanged, 0, LPARAM(id));
    EXPECT_EQ(notices.size(), 1u);
    // Ids are not handed out again.
    OleObjectSite* next = NewTestObject(c);
    ASSERT_NE(next, nullptr);
    // A reused id would let a late message for the removed object reach the new one, so ids must
    // keep growing.
    EXPECT_GT(next->state->handleId, id);
}

TEST_F(OleContainerTest, ADocumentAndAClipboardCopyAnswerTheirOwnInterfacesOnly) {
    OleContainer* doc = NewContainer();
    OleContainer* copy = CreateOleContainer(nullptr, nullptr, nullptr, kClipboardCopyContainer);
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(copy, nullptr);
    // This container was not made through NewContainer, so it is added to the fixture's list by
    // hand.
    containers.push_back(copy);
    struct Case {
        OleContainer* container;
        const IID* iid;
        HRESULT expected;
    } cases[] = {
        {doc, &IID_IPersistFile, S_OK},          {doc, &IID_IOleItemContainer, S_OK},
        {doc, &IID_IParseDisplayName, S_OK},     {doc, &IID_IExternalConnection, S_OK},
        {doc, &IID_IDataObject, E_NOINTERFACE},  {copy, &IID_IDataObject, S_OK},
        {copy, &IID_IPersistFile, E_NOINTERFACE}, {copy, &IID_IOleItemContainer, E_NOINTERFACE},
    };
    for (const Case& k : cases) {
        void* out = nullptr;
        EXPECT_EQ(QueryContainerInterface(k.container, *k.iid, &out), k.expected);
        // A successful query adds a reference that must be given back; a refused one leaves the
        // pointer null.
        if (out) static_cast<IUnknown*>(out)->Release();
    }
    IPersistFile* file = nullptr;
    ASSERT_EQ(QueryContainerInterface(doc, IID_IPersistFile, reinterpret_cast<void**>(&file)), S_OK);
    LPOLESTR name = nullptr;
    // S_FALSE means that the document has no file yet, and the name returned is then the default
    // save prompt. The caller owns that string and frees it with CoTaskMemFree.
    EXPECT_EQ(file->GetCurFile(&name), S_FALSE);
    EXPECT_STREQ(name, L"*.xxx");
    CoTaskMemFree(name);
    CLSID id{};
    EXPECT_EQ(file->GetClassID(&id), S_OK);
    EXPECT_TRUE(id == kQlvLinkSourceClassId);
    file->Release();
}

TEST_F(OleContainerTest, ItemsAreFoundByTheirExactStorageName) {
    REQUIRE_SERVER();
    OleContainer* c = NewContainer();
    OleObjectSite* site = NewTestObject(c);
    ASSERT_NE(site, nullptr);
    IOleItemContainer* items = nullptr;
    ASSERT_EQ(QueryContainerInterface(c, IID_IOleItemContainer, reinterpret_cast<void**>(&items)), S_OK);
    // Writable arrays, because these interface methods take a non-const LPOLESTR. The two names
    // differ only in case.
    wchar_t exact[] = L"Obj 1", other[] = L"OBJ 1";
    EXPECT_EQ(items->IsRunning(exact), S_OK);
    EXPECT_EQ(items->IsRunning(other), MK_E_NOOBJECT);
    IStorage* storage = nullptr;
    EXPECT_EQ(items->GetObjectStorage(exact, nullptr, IID_IStorage, reinterpret_cast<void**>(&storage)), S_OK);
    if (storage) storage->Release();
    EXPECT_EQ(items->GetObjectStorage(other, nullptr, IID_IStorage, reinterpret_cast<void**>(&storage)), MK_E_NOOBJECT);
    ULONG eaten = 0;
    IMoniker* moniker = nullptr;
    wchar_t display[] = L"!Obj 1";
    ASSERT_EQ(items->ParseDisplayName(nullptr, display, &eaten, &moniker), S_OK);
    // All six characters are consumed, the leading "!" included. The moniker nevertheless shows
    // itself with a backslash before the name, so the delimiter parsed is not the one displayed.
    EXPECT_EQ(eaten, 6u);
    ASSERT_NE(moniker, nullptr);
    IBindCtx* bind = nullptr;
    CreateBindCtx(0, &bind);
    LPOLESTR text = nullptr;
    moniker->GetDisplayName(bind, nullptr, &text);
    EXPECT_STREQ(text, L"\\Obj 1");
    CoTaskMemFree(text);
    bind->Release();
    moniker->Release();
    items->Release();
}

TEST_F(OleContainerTest, TheLastStrongConnectionWithTheClosingFlagClosesTheContainer) {
    OleContainer* c = NewContainer();
    IExternalConnection* connection = nullptr;
    ASSERT_EQ(QueryContainerInterface(c, IID_IExternalConnection, reinterpret_cast<void**>(&connection)), S_OK);
    // The container's own external lock counts as one strong connection.
    const DWORD held = DWORD(c->strongConnections);
    EXPECT_EQ(connection->AddConnection(EXTCONN_STRONG, 0), held + 1);
    // Weak connections are not counted: the call returns 0 and the strong count stays at held + 1.
    EXPECT_EQ(connection->AddConnection(EXTCONN_WEAK, 0), 0u);
    // Releases down to one remaining connection. If held is 1, the loop runs once and returns 1.
    // The closing flag is TRUE each time, yet the container stays open until the count reaches 0.
    for (DWORD n = held + 1; n > 1; --n) EXPECT_EQ(connection->ReleaseConnection(EXTCONN_STRONG, 0, TRUE), n - 1);
    EXPECT_EQ(c->isClosed, 0);
    EXPECT_EQ(connection->ReleaseConnection(EXTCONN_STRONG, 0, TRUE), 0u);
    EXPECT_EQ(c->isClosed, 1);
    void* unknown = nullptr;
    // The interface pointer still holds its own reference, so it must answer after the container
    // has closed: closing and the end of its lifetime are separate.
    EXPECT_EQ(connection->QueryInterface(IID_IUnknown, &unknown), S_OK);
    static_cast<IUnknown*>(unknown)->Release();
    connection->Release();
}

}  // namespace
