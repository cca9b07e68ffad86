// Objects on the OLE clipboard, the one-format presentation data object,
// OLE1 object streams, the paste lists and the start-up checks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/byte_order.h"
#include "base/file_layer.h"
#include "base/memory_stream.h"
#include "drawing/objects/ole_object_streams.h"
#include "ole/drawing_ole_services.h"
#include "ole/ole1_stream.h"
#include "ole/ole_app_state.h"
#include "ole/ole_clipboard.h"
#include "ole/ole_commands.h"
#include "ole/ole_container.h"
#include "ole/ole_object_life.h"
#include "ole/ole_object_site.h"
#include "ole/ole_ui_routines.h"
#include "tests/ole/ole_test_support.h"

namespace {

// Drives the OLE transfer code on real containers and checks what comes out: clipboard copies, a
// one-format data object, OLE1 streams, object files and paste lists. Tests that need a live
// object take it from the test server and skip when that server cannot be registered; the others
// run without it. ByteStream with its two callbacks stands in for an OLE1 stream, so the bytes one
// call writes can be cut, compared and fed to the next. The application state from GetOleAppState
// is shared by the tests, so a test that changes it must put it back.
class OleDataTest : public OleTest {};

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test body and
// before the first use of the server; inside a helper it would leave just the helper.
#define REQUIRE_SERVER()                                                          \
    if (!TestServerRegistered()) GTEST_SKIP() << "the test OLE server could not be registered"

// Asks for one format at a time, which is what allows the null count pointer. A failed enumeration
// gives an empty vector, so the caller's size check reports it.
std::vector<FORMATETC> Enumerate(IDataObject* data) {
    std::vector<FORMATETC> out;
    IEnumFORMATETC* e = nullptr;
    if (FAILED(data->EnumFormatEtc(DATADIR_GET, &e)) || !e) return out;
    FORMATETC f;
    while (e->Next(1, &f, nullptr) == S_OK) out.push_back(f);
    e->Release();
    return out;
}

TEST_F(OleDataTest, AClipboardCopyOffersThreeFormatsAndOnlyTheDescriptorOfANeverLoadedObject) {
    REQUIRE_SERVER();
    OleContainer* c = NewContainer();
    OleObjectSite* site = NewTestObject(c);
    ASSERT_NE(site, nullptr);
    const OleAppState& app = GetOleAppState();
    // The loaded pass has to come first, because the second pass unloads the same site and nothing
    // loads it again.
    for (bool loaded : {true, false}) {
        SCOPED_TRACE(loaded);
        if (!loaded) {
            // The storage is written before the unload, since OLECLOSE_NOSAVE drops whatever the
            // object has not saved yet.
            ASSERT_EQ(CopyObjectStorage(site->state, site->state->storage, site->state->storage, 1), 1);
            UnloadOleObject(site->state, OLECLOSE_NOSAVE);
        }
        OleContainer* copy = MakeClipboardCopy(c, site);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->hasSourceObject, loaded ? 1 : 0);
        // The interface belongs to a member of the copy, so it must not be used after the copy is
        // closed and released below.
        auto* data = AsInterface<IDataObject>(&copy->dataObjectImpl);
        const std::vector<FORMATETC> formats = Enumerate(data);
        // Both passes list three formats, although the embedded object cannot be delivered in the
        // second one: the enumeration is an offer, and GetData decides. The assert also guards the
        // indexing that follows.
        ASSERT_EQ(formats.size(), 3u);
        EXPECT_EQ(formats[0].cfFormat, app.cfEmbeddedObject);
        EXPECT_EQ(formats[1].cfFormat, app.cfObjectDescriptor);
        EXPECT_EQ(formats[2].cfFormat, CF_METAFILEPICT);
        FORMATETC embedded = {CLIPFORMAT(app.cfEmbeddedObject), nullptr, DVASPECT_CONTENT, -1, TYMED_ISTORAGE};
        STGMEDIUM medium{};
        const HRESULT hr = data->GetData(&embedded, &medium);
        // An unloaded source has no object to store, so the storage is refused while the
        // descriptor below still comes.
        EXPECT_EQ(hr, loaded ? S_OK : DV_E_FORMATETC);
        if (SUCCEEDED(hr)) {
            CLSID id{};
            ReadClassStg(medium.pstg, &id);
            EXPECT_TRUE(id == kTestServerClassId);
            ReleaseStgMedium(&medium);
        }
        FORMATETC descriptor = {CLIPFORMAT(app.cfObjectDescriptor), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        ASSERT_EQ(data->GetData(&descriptor, &medium), S_OK);
        auto* d = static_cast<OBJECTDESCRIPTOR*>(GlobalLock(medium.hGlobal));
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->clsid == kTestServerClassId);
        // The descriptor's strings lie behind the structure at offsets counted in bytes from its
        // start. Adding the offset to d itself would scale it by the structure's size, hence the
        // cast to a byte pointer first.
        EXPECT_STREQ(reinterpret_cast<const wchar_t*>(reinterpret_cast<uint8_t*>(d) + d->dwFullUserTypeName),
                     kTestServerUserType);
        EXPECT_STREQ(reinterpret_cast<const wchar_t*>(reinterpret_cast<uint8_t*>(d) + d->dwSrcOfCopy),
                     L"Test document");
        // Unlocked before the release, which frees the memory that d points into.
        GlobalUnlock(medium.hGlobal);
        ReleaseStgMedium(&medium);
        // An icon picture of a content object is not there.
        FORMATETC icon = {CF_METAFILEPICT, nullptr, DVASPECT_ICON, -1, TYMED_MFPICT};
        EXPECT_EQ(data->GetData(&icon, &medium), DV_E_FORMATETC);
        CloseOleContainer(copy);
        ReleaseContainer(copy);
    }
}

TEST_F(OleDataTest, ThePresentationEnumeratorGivesItsFormatOnceUntilReset) {
    IDataObject* data = CreatePresentationDataObject();
    ASSERT_NE(data, nullptr);
    HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE, 64);
    FORMATETC f = {CF_DIB, nullptr, DVASPECT_ICON, -1, TYMED_HGLOBAL};
    STGMEDIUM m{};
    m.tymed = TYMED_HGLOBAL;
    m.hGlobal = dib;
    // With FALSE the caller would keep the handle, and the data object refuses that. The DIB
    // therefore still belongs to the test and can be offered again.
    EXPECT_EQ(data->SetData(&f, &m, FALSE), E_FAIL);
    // TRUE hands the handle over, so the test does not free it from here on.
    ASSERT_EQ(data->SetData(&f, &m, TRUE), S_OK);
    // A DIB is held for the content aspect.
    FORMATETC content = {CF_DIB, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    EXPECT_EQ(data->QueryGetData(&content), S_OK);
    EXPECT_EQ(data->QueryGetData(&f), DV_E_FORMATETC);
    IEnumFORMATETC* e = nullptr;
    ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &e), S_OK);
    FORMATETC got{};
    ULONG n = 0;
    EXPECT_EQ(e->Next(1, &got, &n), S_OK);
    EXPECT_EQ(n, 1u);
    EXPECT_EQ(got.cfFormat, CF_DIB);
    // One format is held, so after one Next both Next and Skip report S_FALSE until Reset goes
    // back to the start.
    EXPECT_EQ(e->Next(1, &got, &n), S_FALSE);
    EXPECT_EQ(e->Skip(1), S_FALSE);
    EXPECT_EQ(e->Reset(), S_OK);
    EXPECT_EQ(e->Next(1, &got, &n), S_OK);
    e->Release();
    STGMEDIUM out{};
    ASSERT_EQ(data->GetData(&content, &out), S_OK);
    // The same handle comes back, not a duplicate, so releasing the medium must not free the DIB.
    EXPECT_EQ(out.hGlobal, dib);
    ReleaseStgMedium(&out);  // drops the data object's own reference only
    // A count of zero shows that neither the enumerator nor the released medium still holds the
    // data object.
    EXPECT_EQ(data->Release(), 0u);
}

// OLE1 streams over a byte buffer.
struct ByteStream {
    // Must stay the first member: the callbacks receive a pointer to it and cast that to the whole
    // ByteStream.
    OLESTREAM stream;
    OLESTREAMVTBL table;
    std::string bytes;
    // Read position. Writing ignores it and appends.
    size_t at = 0;
};
// Gives all n bytes or none. With 12 bytes and at = 8, a request for 4 succeeds and moves at to
// 12, while a request for 5 returns 0 and leaves at where it was.
DWORD CALLBACK StreamGet(LPOLESTREAM s, void* out, DWORD n) {
    auto* b = reinterpret_cast<ByteStream*>(s);
    if (b->at + n > b->bytes.size()) return 0;
    std::memcpy(out, b->bytes.data() + b->at, n);
    b->at += n;
    return n;
}
DWORD CALLBACK StreamPut(LPOLESTREAM s, const void* in, DWORD n) {
    reinterpret_cast<ByteStream*>(s)->bytes.append(static_cast<const char*>(in), n);
    return n;
}
// The stream points at the table inside the same structure, so a ByteStream must not be copied
// once this has run; the copy would still use the first one's table. That is why the test below
// copies just the bytes.
void InitStream(ByteStream* b) {
    b->table.Get = StreamGet;
    b->table.Put = StreamPut;
    b->stream.lpstbl = &b->table;
}

TEST_F(OleDataTest, AnObjectWrittenAsAnOle1StreamEndsWithItsClassAndReadsBackAsALink) {
    REQUIRE_SERVER();
    OleContainer* c = NewContainer();
    OleObjectSite* site = NewTestObject(c);
    ASSERT_NE(site, nullptr);
    ByteStream out;
    InitStream(&out);
    HGLOBAL presentation = nullptr;
    // Starts at -1 so that the 0 expected later can only have been set by the export.
    int isDib = -1;
    const int written = ExportOle1Object(c, site, &out.stream, &presentation, nullptr, &isDib, 0);
    if (written) {
        // Checked first, because the comparison and the resize below both subtract the trailer's
        // size from the length.
        ASSERT_GE(out.bytes.size(), size_t(kOle1TrailerSize));
        BYTE expected[kOle1TrailerSize];
        BuildOle1Trailer(kTestServerClassId, expected);
        EXPECT_EQ(std::memcmp(out.bytes.data() + out.bytes.size() - kOle1TrailerSize, expected, kOle1TrailerSize), 0);
        EXPECT_EQ(isDib, 0);
        // Without the trailer the bytes have the same form as those of the other branch, which
        // writes none, and one import serves both.
        out.bytes.resize(out.bytes.size() - kOle1TrailerSize);
    } else {
        // The platform writes OLE1 streams only without a presentation.
        ASSERT_EQ(CopyObjectStorage(site->state, site->state->storage, site->state->storage, 1), 1);
        ASSERT_EQ(OleConvertIStorageToOLESTREAM(site->state->storage, &out.stream), S_OK);
    }
    if (presentation) GlobalFree(presentation);

    ByteStream in;
    InitStream(&in);
    in.bytes = out.bytes;
    OleObjectSite* back = ImportOle1Object(c, &in.stream, 2);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->state->linkUpdateOption, OLEUPDATE_ONCALL);
    EXPECT_EQ(GetOleObjectKind(c, back), 2);
    // The import puts its site at the head of the list, before the object made at the start of the
    // test.
    EXPECT_EQ(c->objects, back);
    // The trailer: the class id after "OBJCLASSID".
    BYTE trailer[kOle1TrailerSize];
    // The layout checked here: the version word at 0, the name at 12 with its closing zero (11
    // bytes, up to 22), and the 16 bytes of the class id at 35, up to 50.
    BuildOle1Trailer(kTestServerClassId, trailer);
    EXPECT_EQ(LoadU32(trailer), 0x501u);
    EXPECT_EQ(std::memcmp(trailer + 12, "OBJCLASSID", 11), 0);
    EXPECT_EQ(std::memcmp(trailer + 35, &kTestServerClassId, 16), 0);
}

TEST_F(OleDataTest, ADamagedOle1StreamLeavesNothingBehind) {
    OleContainer* c = NewContainer();
    ASSERT_NE(c, nullptr);
    ByteStream in;
    InitStream(&in);
    // A version, the embedded format and a name length of 0x7FFFFFFF with nothing behind it. The
    // explicit 12 is needed because the literal holds zero bytes, and a plain conversion would
    // stop after the first two.
    in.bytes = std::string("\x01\x05\x00\x00\x02\x00\x00\x00\xff\xff\xff\x7f", 12);
    EXPECT_EQ(ImportOle1Object(c, &in.stream, 0), nullptr);
    EXPECT_EQ(c->objects, nullptr);
}

// Two caller items give four entries: the object at 0, the items at 1 and 2 in their order, the
// link at 3. An item's medium follows from its format, so a bitmap gets TYMED_GDI and text gets
// TYMED_HGLOBAL.
TEST_F(OleDataTest, ThePasteListFramesTheCallersFormatsWithTheObjectAndTheLink) {
    const PasteItem items[] = {{CF_BITMAP, L"Bitmap", L"a bitmap"}, {CF_UNICODETEXT, L"Text", L"text"}};
    OLEUIPASTEENTRYW* list = BuildPasteEntryList(items, 2);
    ASSERT_NE(list, nullptr);
    const OleAppState& app = GetOleAppState();
    EXPECT_EQ(list[0].fmtetc.cfFormat, app.cfEmbeddedObject);
    EXPECT_EQ(list[0].dwFlags, 0xA00u);
    EXPECT_EQ(list[1].fmtetc.tymed, DWORD(TYMED_GDI));
    EXPECT_EQ(list[2].fmtetc.tymed, DWORD(TYMED_HGLOBAL));
    EXPECT_EQ(list[3].fmtetc.cfFormat, app.cfLinkSource);
    EXPECT_EQ(list[3].fmtetc.tymed, DWORD(TYMED_ISTREAM));
    EXPECT_EQ(list[3].dwFlags, 0x801u);
    // The list belongs to the caller, who frees it with this call.
    FreeOleRecord(list);
    // The application's own list, as start-up filled it.
    EXPECT_EQ(app.pasteEntryCount, 5);
    EXPECT_STREQ(app.pasteEntries[1].lpstrFormatName, L"Picture (Metafile)");
    EXPECT_EQ(app.linkTypes[0], app.cfLinkSource);
}

TEST_F(OleDataTest, AnUnknownClassNameCreatesNothing) {
    OleContainer* c = NewContainer();
    EXPECT_EQ(CreateOleObjectFromProgId(c, L"No.Such.Class.1"), nullptr);
    EXPECT_EQ(GetLastOleCommandStatus(), kOleStatusFailed);
    EXPECT_EQ(c->objects, nullptr);
}

TEST_F(OleDataTest, AnObjectMadeFromItsClassNameIsShownAndSaved) {
    REQUIRE_SERVER();
    OleContainer* c = NewContainer();
    OleObjectSite* site = CreateOleObjectFromProgId(c, kTestServerProgId);
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(c->objects, site);
    // The container is marked changed because it gained an object, while the object itself counts
    // as saved.
    EXPECT_EQ(c->isDirty, 1);
    EXPECT_EQ(site->state->persistStorage->IsDirty(), S_FALSE);  // saved after the show verb
    EXPECT_EQ(ObjectHasVerbs(0, site), 0);
    EXPECT_EQ(ObjectHasNoData(c, site), 0);
}

// The major number must match exactly, so 24.639 is refused although it is higher; within 23 the
// minor number counts from 639 upwards.
TEST_F(OleDataTest, TheVersionCheckWantsMajor23AndMinorFrom639) {
    struct {
        WORD major, minor;
        int usable;
    } cases[] = {{23, 638, 0}, {23, 639, 1}, {23, 700, 1}, {22, 900, 0}, {24, 639, 0}};
    // MAKELONG takes the low word first, so the minor number goes there: 23.639 becomes
    // 0x0017027F.
    for (const auto& k : cases) EXPECT_EQ(IsOleVersionUsable(MAKELONG(k.minor, k.major)), k.usable);
}

TEST_F(OleDataTest, NestedDialogsRejectCallsUntilTheOuterOneCloses) {
    OleAppState& app = GetOleAppState();
    ASSERT_NE(app.messageFilter, nullptr) << "OLE was started by the test programs' first fixture";
    BeginOleModal(&app);
    EXPECT_EQ(GetFilterCallStatus(app.messageFilter), DWORD(SERVERCALL_RETRYLATER));
    BeginOleModal(&app);
    // Ends the inner dialog alone. The filter must go on rejecting calls, since the outer dialog
    // is still open.
    EndOleModal(&app);
    EXPECT_EQ(GetFilterCallStatus(app.messageFilter), DWORD(SERVERCALL_RETRYLATER));
    EndOleModal(&app);
    EXPECT_EQ(GetFilterCallStatus(app.messageFilter), DWORD(SERVERCALL_ISHANDLED));
    EXPECT_EQ(app.modalDepth, 0);
    // Without a visible frame window the OLE message box stays shut.
    ShowOleMessage(&app, kTextCreateObjectFailed);
    // The message that was not shown must leave the depth balanced too, or later calls would stay
    // rejected.
    EXPECT_EQ(app.modalDepth, 0);
}

}  // namespace

// The route of objects that no OLE 1.0 conversion writes: a copy of the
// object saved as an object file (its storage and its record), the storage
// taken out of it, and the OLE 1.0 records made from that.
TEST_F(OleDataTest, AnObjectFileHoldsACopyOfTheObjectAndItsRecordAndBecomesOle1Records) {
    REQUIRE_SERVER();
    InstallDrawingOleServices();
    OleContainer* c = NewContainer();
    OleObjectSite* site = NewTestObject(c);
    ASSERT_NE(site, nullptr);
    // Width and height differ, so a swapped pair would show when the record is read back.
    ASSERT_EQ(SetOleObjectExtent(c, site, 5080, 2540), 1);
    wchar_t path[MAX_PATH];
    wcscpy(path, ScratchPath(L"object.stg").c_str());
    ASSERT_EQ(WriteOleObjectToFile(c, site, path), 1);
    // The document's own object stays where it was.
    EXPECT_EQ(c->objects, site);
    // The copy made for the file is not left behind in the document's container.
    EXPECT_EQ(site->next, nullptr);

    FileObject* file = FileOpen(path, L"r");
    ASSERT_NE(file, nullptr);
    // A second container, so that the extent and the class name below can only have come from the
    // file.
    OleContainer* other = NewContainer(L"Reader");
    OleObjectSite* read = ReadObjectSite(other, file);
    FileClose(file);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->state->extent[0], 5080);
    EXPECT_EQ(read->state->extent[1], 2540);
    wchar_t progId[64] = L"";
    ASSERT_TRUE(GetObjectProgId(other, read, progId, 64));
    EXPECT_STREQ(progId, kTestServerProgId);

    // Rewrites path in place with the name of the storage it took out, which is why path is a
    // plain buffer. The read and the delete below act on that new file.
    ExtractObjectStorage(path);
    EXPECT_NE(std::wstring(path), ScratchPath(L"object.stg"));
    MemoryWriter out;
    EXPECT_EQ(ReadOleCompoundFile(path, nullptr, &out), 1);
    DeleteFileW(path);
    const uint8_t* bytes = nullptr;
    // Eight bytes are needed for the two words loaded next.
    ASSERT_GE(out.GetData(&bytes, 0), 8);
    EXPECT_EQ(LoadU32(bytes), 0x501u);
    EXPECT_EQ(LoadU32(bytes + 4), 2u);  // embedded
    MemoryReader in(out);
    EXPECT_NE(ReadOleObject(&in, other), nullptr);

    // With no site nothing is saved, and that is no failure.
    wcscpy(path, ScratchPath(L"empty.stg").c_str());
    EXPECT_EQ(WriteOleObjectToFile(c, nullptr, path), 1);
}
