// OLE 1.0 object streams: link kinds, the metafile presentation scan, the
// rewrite of records as a compound object file and back through an
// object-pool file, damaged records, and the small stream operations.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/compound_storage.h"
#include "base/memory_stream.h"
#include "base/byte_order.h"
#include "base/int_math.h"
#include "drawing/text_host/drawing_inline.h"
#include "drawing/objects/ole_object_streams.h"
#include "graphics/device_context.h"
#include "pictures/picture_record.h"
#include "tests/support/picture_bytes.h"

namespace {

// Builds OLE 1.0 records byte by byte. The methods return the object itself, so that the fields
// and records of a stream can be written as one chain.
struct Bytes {
    std::vector<uint8_t> b;
    // Writes the lowest byte first, whatever the machine's own order: 0x502 becomes 02 05 00 00.
    Bytes& U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
        return *this;
    }
    Bytes& Raw(const void* p, size_t n) {
        b.insert(b.end(), (const uint8_t*)p, (const uint8_t*)p + n);
        return *this;
    }
    // The length includes the closing zero, so "Paint" is written as 6 and then six bytes.
    Bytes& Name(const char* s) { return U32(uint32_t(strlen(s) + 1)).Raw(s, strlen(s) + 1); }
    // The two zero lengths after the class are the empty topic and item names. The native data
    // follow their size directly, without padding.
    Bytes& Embedded(const char* cls, const std::vector<uint8_t>& native) {
        return U32(kOle1Version).U32(kOle1FormatEmbedded).Name(cls).U32(0).U32(0).U32(uint32_t(native.size()))
            .Raw(native.data(), native.size());
    }
    Bytes& Link(uint32_t option) {
        return U32(kOle1Version).U32(kOle1FormatLink).Name("Sheet").Name("C:\\a.xls").U32(0).U32(0).U32(0).U32(option);
    }
    // The size field covers an eight-byte header as well as the metafile, so a reader must take 8
    // off to get the metafile's length. The metafile bytes count up from 0, which lets a test
    // check a copy by position.
    Bytes& Presentation(uint32_t metafileBytes) {
        U32(kOle1Version).U32(kOle1FormatPresentation).Name("METAFILEPICT").U32(100).U32(uint32_t(-50));
        U32(metafileBytes + 8);
        const uint16_t header[4] = {8, 100, 50, 0};
        Raw(header, 8);
        for (uint32_t i = 0; i < metafileBytes; ++i) b.push_back(uint8_t(i));
        return *this;
    }
};

bool Exists(const wchar_t* path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

// A file that cannot be opened gives an empty vector, just as an empty file does. A caller that
// needs to know the difference must check the size.
std::vector<uint8_t> FileBytes(const wchar_t* path) {
    std::vector<uint8_t> out;
    HANDLE h = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return out;
    out.resize(GetFileSize(h, nullptr));
    DWORD read = 0;
    if (!out.empty()) ReadFile(h, out.data(), DWORD(out.size()), &read, nullptr);
    CloseHandle(h);
    return out;
}

// What the fake container saw of the object-pool file.
std::wstring gPoolName, gPoolPath;
bool gPoolHeldObject = false;
// Runs while ReadOleObject is at work, the one moment when the object-pool file exists. It
// therefore looks into the file here and leaves its findings in the globals for the test to check
// later.
OleObjectSite* FakeSiteFromPool(OleContainer*, const wchar_t* path, const wchar_t* name, int) {
    gPoolName = name;
    gPoolPath = path;
    StorageRef* root = nullptr;
    // Cleared first, so that a failure at any level below leaves it false. It becomes true only
    // when the root, ObjectPool, the named storage and its native stream all open.
    gPoolHeldObject = false;
    if (SUCCEEDED(OpenCompoundStorage(path, nullptr, 16, nullptr, 0, &root)) && root) {
        StorageRef* pool = nullptr;
        if (SUCCEEDED(root->OpenStorage(L"ObjectPool", nullptr, 16, nullptr, 0, &pool)) && pool) {
            StorageRef* object = nullptr;
            if (SUCCEEDED(pool->OpenStorage(name, nullptr, 16, nullptr, 0, &object)) && object) {
                StreamRef* native = nullptr;
                gPoolHeldObject = SUCCEEDED(object->OpenStream(L"\x01Ole10Native", nullptr, 16, 0, &native));
                if (native) native->Release();
                object->Release();
            }
            pool->Release();
        }
        root->Release();
    }
    // The caller is given something other than null to show success. The address is of a plain int
    // and is not to be read as a site.
    static int site;
    return reinterpret_cast<OleObjectSite*>(&site);
}

}  // namespace

TEST(OleObjectStreams, LinkKinds) {
    const struct {
        const char* name;
        Bytes record;
        int kind;
    } cases[] = {
        {"embedded, plain native data", Bytes().Embedded("Paint", {1, 2, 3}), kOleEmbedded},
        {"link updated on request", Bytes().Link(2), kOleLinkOnRequest},
        {"link updated otherwise", Bytes().Link(3), kOleLinkAutomatic},
    };
    for (const auto& c : cases) {
        MemoryReader in(c.record.b.data(), int32_t(c.record.b.size()));
        EXPECT_EQ(c.kind, GetOle1ObjectKind(&in)) << c.name;
        // The kind is found by looking ahead: the position is put back, so the caller can read the
        // same record afterwards.
        EXPECT_EQ(0, in.GetPosition()) << c.name;
    }
}

TEST(OleObjectStreams, FindsTheMetafilePresentation) {
    Bytes object = Bytes().Embedded("Paint", {9, 9, 9, 9}).Presentation(100);
    uint8_t buffer[10] = {};
    // The answer is the full length of 100 although the buffer takes 10 bytes. A caller can tell
    // from this that the copy was cut.
    EXPECT_EQ(100, FindOle1PresentationMetafile(object.b.data(), int32_t(object.b.size()), buffer, 10));
    // The metafile's bytes count up from 0, so 9 in the last place shows that the copy starts
    // behind the eight-byte header.
    EXPECT_EQ(9, buffer[9]);
    // Without a buffer the call just measures.
    EXPECT_EQ(100, FindOle1PresentationMetafile(object.b.data(), int32_t(object.b.size()), nullptr, 0));
    Bytes none = Bytes().Embedded("Paint", {1});
    EXPECT_EQ(0, FindOle1PresentationMetafile(none.b.data(), int32_t(none.b.size()), nullptr, 0));
}

// Records whose lengths and counts pass the stream, or stop short: each is
// refused without reading or allocating past the end.
TEST(OleObjectStreams, DamagedRecordsAreRefused) {
    const Bytes good = Bytes().Embedded("Paint", {1, 2, 3, 4, 5, 6, 7, 8, 9}).Presentation(20);
    // Works on a copy, so that each case has exactly one damaged field.
    auto patched = [&](size_t at, uint32_t v) {
        Bytes b = good;
        memcpy(&b.b[at], &v, 4);
        return b;
    };
    // Offsets into the good stream. The class name's length stands behind version and format, at
    // 8. The native size follows the length word, the six bytes of "Paint" and two empty names: 8
    // + 4 + 6 + 8 = 26.
    const size_t nameLength = 8, nativeSize = 8 + 4 + 6 + 8;
    // From 26 on: the size word, nine native bytes, version and format, the name's length word,
    // the 13 bytes of "METAFILEPICT", then width and height. That gives 72.
    const size_t presentationSize = nativeSize + 4 + 9 + 8 + 4 + 13 + 8;
    // The first cut stops at 30, right behind the native size word, so none of the nine promised
    // bytes is there. The second keeps the last 30 bytes, which begin at offset 74, in the middle
    // of the presentation's size word and not at the start of a record.
    const struct {
        const char* name;
        Bytes record;
    } cases[] = {
        {"empty", Bytes()},
        {"version only", Bytes().U32(kOle1Version)},
        {"wrong version", patched(0, 0x502)},
        {"class name longer than the stream", patched(nameLength, 0xFFFFFFF0)},
        {"native size past the end", patched(nativeSize, 0x7FFFFFFF)},
        {"native size of 4 GB", patched(nativeSize, 0xFFFFFFFF)},
        {"presentation size past the end", patched(presentationSize, 0x10000000)},
        {"presentation size below its header", patched(presentationSize, 4)},
        {"cut in the native data", Bytes{std::vector<uint8_t>(good.b.begin(), good.b.begin() + 30)}},
        {"cut in the presentation", Bytes{std::vector<uint8_t>(good.b.end() - 10 - 20, good.b.end())}},
    };
    for (const auto& c : cases) {
        const uint8_t* p = c.record.b.empty() ? nullptr : c.record.b.data();
        const int32_t n = int32_t(c.record.b.size());
        MemoryReader kind(p, n);
        // A damaged record is reported as embedded, the same answer as for a good one, so the kind
        // alone says nothing about whether the record can be read.
        EXPECT_EQ(kOleEmbedded, GetOle1ObjectKind(&kind) == kOleEmbedded ? kOleEmbedded : -1) << c.name;
        EXPECT_EQ(0, kind.GetPosition()) << c.name;
        uint8_t buffer[64];
        const int32_t found = FindOle1PresentationMetafile(p, n, buffer, sizeof buffer);
        // Damage may hide the presentation or leave it intact, so both 0 and the true length of 20
        // will do. Another number would mean that a damaged length was believed.
        EXPECT_TRUE(found == 0 || found == 20) << c.name;
        MemoryReader extract(p, n);
        wchar_t path[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, path);
        wcscat(path, L"qlv_ole_damage.bin");
        EXPECT_EQ(0, ExtractEmbeddedCompoundFile(&extract, path)) << c.name;
        DeleteFileW(path);
        MemoryReader rewrite(p, n);
        wchar_t out[MAX_PATH] = {};
        const int written = WriteOleCompoundFile(&rewrite, out);
        // 1 would mean that the native data already were a compound file and were written
        // unchanged, which none of these is. Building a file from what could be read, answered
        // with -1, is allowed.
        EXPECT_NE(1, written) << c.name;
        // out starts empty, so a name in it means that a file may have been made and has to be
        // removed.
        if (out[0]) DeleteFileW(out);
    }
}

TEST(OleObjectStreams, RecordsBecomeACompoundFileAndComeBackThroughTheObjectPool) {
    // Plain native data: a compound object file is built from the records.
    Bytes object = Bytes().Embedded("Paint.Picture", {1, 2, 3, 4}).Presentation(40);
    // The class id travels as one more record behind the presentation, under the name OBJCLASSID
    // and with 16 bytes of data.
    object.U32(kOle1Version).U32(kOle1FormatClassId).Name("OBJCLASSID").U32(0).U32(0).U32(16);
    const uint8_t id[16] = {0x11, 0x22, 0x33, 0x44, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
    object.Raw(id, 16);
    MemoryReader in(object.b.data(), int32_t(object.b.size()));
    wchar_t path[MAX_PATH] = {};
    // -1 says that the file was put together from the records, as opposed to 1 for native data
    // copied unchanged and 0 for a refusal.
    ASSERT_EQ(-1, WriteOleCompoundFile(&in, path));
    ASSERT_TRUE(path[0]);
    EXPECT_EQ(kOleEmbedded, GetCompoundOle1Kind(path));
    {
        StorageRef* root = nullptr;
        ASSERT_TRUE(SUCCEEDED(OpenCompoundStorage(path, nullptr, 16, nullptr, 0, &root)));
        uint8_t got[16] = {};
        // The id from the OBJCLASSID record must have become the class of the root storage.
        root->GetClass(got);
        EXPECT_EQ(0, memcmp(id, got, 16));
        StreamRef* pres = nullptr;
        EXPECT_TRUE(SUCCEEDED(root->OpenStream(L"\x02OlePres000", nullptr, 16, 0, &pres)));
        if (pres) pres->Release();
        root->Release();
    }

    // And back as records: the same object record, its presentation and
    // the class id.
    {
        MemoryWriter records;
        ASSERT_EQ(1, ReadOleCompoundFile(path, nullptr, &records));
        const uint8_t* bytes = nullptr;
        const int32_t n = records.GetData(&bytes, 0);
        // Version, format, name length, the 14 bytes of "Paint.Picture", two empty names, native
        // size and four native bytes: 42 in all. Up to there the result must equal the input byte
        // for byte.
        const size_t objectRecord = 4 + 4 + 4 + 14 + 8 + 4 + 4;
        ASSERT_GE(size_t(n), objectRecord);
        EXPECT_EQ(0, memcmp(object.b.data(), bytes, objectRecord));
        EXPECT_EQ(40, FindOle1PresentationMetafile(bytes, n, nullptr, 0));
        // The class id record comes last, so its 16 bytes are the end of the stream.
        EXPECT_EQ(0, memcmp(id, bytes + n - 16, 16));
    }
    EXPECT_EQ(0, ReadOleCompoundFile(L"", nullptr, nullptr));

    // That file as the native data of an embedded record: read back through
    // an object-pool file, which is gone afterwards.
    const std::vector<uint8_t> file = FileBytes(path);
    // The header of a compound file alone takes 512 bytes. This also catches a file that could not
    // be opened, for which FileBytes gives nothing.
    ASSERT_GT(file.size(), 512u);
    // Deleted before the way back begins, so that what is read can come only from the bytes inside
    // the record.
    DeleteFileW(path);
    Bytes wrapped = Bytes().Embedded("Paint.Picture", file);
    MemoryReader kindIn(wrapped.b.data(), int32_t(wrapped.b.size()));
    EXPECT_EQ(kOleEmbedded, GetOle1ObjectKind(&kindIn));
    OleStreamHooks hooks = {};
    hooks.createSiteFromPool = FakeSiteFromPool;
    SetOleStreamHooks(hooks);
    MemoryReader read(wrapped.b.data(), int32_t(wrapped.b.size()));
    gPoolName.clear();
    EXPECT_NE(nullptr, ReadOleObject(&read, nullptr));
    // The hooks are global, so the fake is taken out as soon as the read is over. The results stay
    // behind in the globals.
    SetOleStreamHooks({});
    // The empty name is handled first, since its first character may not be asked for if the fake
    // was not called.
    EXPECT_EQ(L'_', gPoolName.empty() ? 0 : gPoolName[0]);
    EXPECT_TRUE(gPoolHeldObject);
    // The path must be known, which shows that the fake did run, and the file at that path must be
    // gone.
    EXPECT_FALSE(gPoolPath.empty() || Exists(gPoolPath.c_str())) << "the object-pool file is removed";

    // Records whose native data already are a compound file are written as
    // they are.
    MemoryReader again(wrapped.b.data(), int32_t(wrapped.b.size()));
    wchar_t copy[MAX_PATH] = {};
    ASSERT_EQ(1, WriteOleCompoundFile(&again, copy));
    EXPECT_EQ(file, FileBytes(copy));
    DeleteFileW(copy);
    // A link is refused and the input left where it was.
    Bytes link = Bytes().Link(2);
    MemoryReader linkIn(link.b.data(), int32_t(link.b.size()));
    wchar_t none[MAX_PATH] = {};
    EXPECT_EQ(0, WriteOleCompoundFile(&linkIn, none));
    EXPECT_EQ(0, linkIn.GetPosition());
    if (none[0]) DeleteFileW(none);
}

TEST(OleObjectStreams, SmallStreamOperations) {
    MemoryWriter out;
    WideTextHolder text;
    text.Assign(L"Label");
    ASSERT_EQ(1, WriteWideStringRecord(&out, text));
    const uint32_t patch = 0xABCD;
    // A write of no bytes succeeds and changes nothing: the size stays the same, and the text
    // still reads as Label.
    ASSERT_EQ(1, WriteStreamAt(&out, 0, &patch, 0));
    // Four bytes for the length and two for each of the five characters. No closing zero is
    // stored.
    EXPECT_EQ(4 + 10, out.GetSize());
    MemoryReader in(out);
    WideTextHolder back;
    ASSERT_EQ(1, ReadWideStringRecord(&in, &back));
    EXPECT_STREQ(L"Label", back.GetText());
    EXPECT_EQ(0, ReadWideStringRecord(&in, &back));  // the stream ends
    // Read lowest byte first this is 0x7FFFFFFF, the largest positive 32-bit length, with no data
    // behind it. It must be refused before memory is set aside for it.
    const uint8_t huge[4] = {0xFF, 0xFF, 0xFF, 0x7F};
    MemoryReader hostile(huge, 4);
    EXPECT_EQ(0, ReadWideStringRecord(&hostile, &back));

    const uint8_t two[2] = {7, 8};
    MemoryReader short_(two, 2);
    MemoryWriter copied;
    // Three bytes are asked for and two are there. The call reports failure, but the two bytes
    // have already reached the writer, so a caller must not take the output as untouched.
    EXPECT_EQ(0, CopyReaderToWriter(&copied, &short_, 3));
    EXPECT_EQ(2, copied.GetSize());
}

namespace {

// Keeps the function code of a record and leaves its parameters aside. Returning 1 lets the
// enumeration go on to the next record.
int CollectFunction(void* user, uint16_t function, const uint8_t*, uint32_t) {
    static_cast<std::vector<uint16_t>*>(user)->push_back(function);
    return 1;
}

// Gives the codes in file order, with the closing 0 of the end record among them.
std::vector<uint16_t> FunctionsOf(const PictureRecord* p) {
    std::vector<uint16_t> f;
    ForEachMetafileRecord(CollectFunction, p->bytes, uint32_t(p->byteCount), &f);
    return f;
}

}  // namespace

TEST(PlaceableMetafiles, BitmapsAndEnhancedMetafilesBecomeWindowsMetafiles) {
    DCPair dpi = GetScreenResolution();
    // The size expected below depends on the screen, so a resolution that is not known is taken as
    // 96.
    if (dpi.x <= 0) dpi.x = 96;
    if (dpi.y <= 0) dpi.y = 96;
    const std::string bmp = BmpFileBytes(8, 6);
    PictureRecord* bitmap = CreatePictureRecord(bmp.data(), int32_t(bmp.size()), kKindBmp, nullptr);
    ASSERT_TRUE(bitmap && bitmap->decoded);
    PictureRecord* wmf = ToPlaceableMetafile(bitmap);
    ASSERT_TRUE(wmf);
    EXPECT_EQ(wmf->kind, kKindWmf);
    ASSERT_GT(wmf->byteCount, 22);
    EXPECT_EQ(LoadU32(wmf->bytes), 0x9AC6CDD7u);
    // The size in pixels is turned into hundredths of a millimetre: at 96 dots per inch, 8 pixels
    // are 8 * 2540 / 96 = 211.7, so 212, and 6 pixels are 159. The 2540 units per inch stored
    // behind them say the same.
    EXPECT_EQ(LoadI16(wmf->bytes + 10), MulDivRound(8, 2540, dpi.x));
    EXPECT_EQ(LoadI16(wmf->bytes + 12), MulDivRound(6, 2540, dpi.y));
    EXPECT_EQ(LoadU16(wmf->bytes + 14), 2540);
    uint16_t sum = 0;
    // The eleventh word is the XOR of the ten before it, so running over all eleven must cancel
    // out to 0.
    for (int i = 0; i < 11; ++i) sum ^= LoadU16(wmf->bytes + 2 * i);
    EXPECT_EQ(sum, 0) << "the checksum covers the ten words before it";
    // In order: window origin, window extent, text colour, background colour, stretch mode, the
    // bitmap itself, and the end record.
    EXPECT_EQ(FunctionsOf(wmf), (std::vector<uint16_t>{0x020B, 0x020C, 0x0209, 0x0201, 0x0107, 0x0F43, 0x0000}));
    // The metafile's own header counts its words, the bitmap's record the largest.
    EXPECT_EQ(LoadU32(wmf->bytes + 22 + 6) * 2, uint32_t(wmf->byteCount - 22));
    EXPECT_TRUE(wmf->decoded) << "the new metafile decodes";
    // A Windows metafile is its own answer.
    EXPECT_EQ(ToPlaceableMetafile(wmf), wmf);
    EXPECT_EQ(ToPlaceableMetafile(nullptr), nullptr);

    // An enhanced metafile drawn here converts through the system.
    HDC ref = GetDC(nullptr);
    const RECT frame = {0, 0, 2540, 1270};  // 1 x 0.5 inch in 0.01 mm
    HDC emfDc = CreateEnhMetaFileW(ref, nullptr, &frame, nullptr);
    ReleaseDC(nullptr, ref);
    ASSERT_TRUE(emfDc);
    Rectangle(emfDc, 0, 0, 50, 25);
    HENHMETAFILE emf = CloseEnhMetaFile(emfDc);
    // The first call has no buffer and gives the size, and the second fills it. The handle can go
    // after that, since the picture record is made from the bytes.
    std::vector<uint8_t> emfBytes(GetEnhMetaFileBits(emf, 0, nullptr));
    GetEnhMetaFileBits(emf, UINT(emfBytes.size()), emfBytes.data());
    DeleteEnhMetaFile(emf);
    PictureRecord* enhanced = CreatePictureRecord(emfBytes.data(), int32_t(emfBytes.size()), kKindEmf, nullptr);
    PictureRecord* converted = ToPlaceableMetafile(enhanced);
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->kind, kKindWmf);
    EXPECT_EQ(LoadU32(converted->bytes), 0x9AC6CDD7u);
    EXPECT_FALSE(FunctionsOf(converted).empty());

    // Bitmaps that do not fit the records are refused.
    std::vector<uint8_t> dib(40, 0);
    StoreU32(dib.data(), 40);
    // Width 0 has no pixels, -4 is no valid width, and 40000 is more than the 32767 that a signed
    // 16-bit extent can hold. The height of 4 is valid, so the width decides.
    for (int32_t width : {0, -4, 40000}) {
        StoreU32(dib.data() + 4, uint32_t(width));
        StoreU32(dib.data() + 8, 4);
        EXPECT_EQ(DibToPlaceableMetafile(dib.data(), uint32_t(dib.size())), nullptr) << width;
    }
    // One byte less than the 40 bytes of a bitmap info header.
    EXPECT_EQ(DibToPlaceableMetafile(dib.data(), 39), nullptr);

    // A compound object file without presentation streams takes the
    // picture's as its presentation, sized from its pixels.
    Bytes object = Bytes().Embedded("Paint.Picture", {1, 2, 3, 4});
    MemoryReader in(object.b.data(), int32_t(object.b.size()));
    wchar_t path[MAX_PATH] = {};
    ASSERT_EQ(-1, WriteOleCompoundFile(&in, path));
    MemoryWriter records;
    ASSERT_EQ(1, ReadOleCompoundFile(path, bitmap, &records));
    DeleteFileW(path);
    const uint8_t* bytes = nullptr;
    const int32_t n = records.GetData(&bytes, 0);
    // The presentation holds the metafile without its placeable header, hence 22 bytes less than
    // the record made from the same bitmap above. That record is kept until here for this
    // comparison.
    EXPECT_EQ(FindOle1PresentationMetafile(bytes, n, nullptr, 0), wmf->byteCount - 22);
    DestroyPictureRecord(converted);
    DestroyPictureRecord(enhanced);
    DestroyPictureRecord(wmf);
    DestroyPictureRecord(bitmap);
}

namespace {

// A small Windows metafile: its header and the end record, `bytes` long.
std::vector<uint8_t> SmallMetafile(uint32_t bytes) {
    std::vector<uint8_t> m(bytes, 0);
    const uint32_t words = bytes / 2;
    // Type, header size of 9 words, version, file size in words as a low and a high half, object
    // count, largest record of 3 words as two halves, and an unused word. For 100 bytes the size
    // is 50 words.
    const uint16_t header[9] = {1, 9, 0x300, uint16_t(words), uint16_t(words >> 16), 0, 3, 0, 0};
    memcpy(m.data(), header, sizeof header);
    // Filler records of 3 words (function 0x001E, save DC), then the end.
    for (uint32_t at = 18; at + 6 <= bytes - 6; at += 6) {
        const uint16_t r[3] = {3, 0, 0x001E};
        memcpy(&m[at], r, 6);
    }
    const uint16_t end[3] = {3, 0, 0};
    // The end record fills the last six bytes, 94..99 of 100, and the loop above stops short of
    // them.
    memcpy(&m[bytes - 6], end, 6);
    return m;
}

// Succeeds when the stream was created and took all the bytes, so a short write counts as a
// failure. For empty contents creating the stream is enough. The stream is released either way.
bool PutStream(StorageRef* storage, const wchar_t* name, const std::vector<uint8_t>& bytes) {
    StreamRef* s = nullptr;
    if (FAILED(storage->CreateStream(name, 4113, 0, 0, &s)) || !s) return false;
    uint32_t written = 0;
    const bool ok = bytes.empty() || (SUCCEEDED(s->Write(bytes.data(), uint32_t(bytes.size()), &written)) &&
                                      written == bytes.size());
    s->Release();
    return ok;
}

// Reads pieces of 256 bytes until a read fails or brings nothing. A stream that does not open
// gives the same empty result as an empty one.
std::vector<uint8_t> StreamBytes(StorageRef* storage, const wchar_t* name) {
    std::vector<uint8_t> out;
    StreamRef* s = nullptr;
    if (FAILED(storage->OpenStream(name, nullptr, 16, 0, &s)) || !s) return out;
    uint8_t piece[256];
    uint32_t read = 0;
    while (SUCCEEDED(s->Read(piece, sizeof piece, &read)) && read) out.insert(out.end(), piece, piece + read);
    s->Release();
    return out;
}

}  // namespace

// An object file as the container saves it (the object's storage under its
// name, "CONTENTS" naming it) for an object of a program that is not here:
// its storage comes out as a compound file our own reader opens, and as
// records whose native data are that whole file, not one of its streams.
TEST(OleObjectStreams, AnObjectFileBecomesRecordsOfTheWholeObjectStorage) {
    wchar_t path[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, path);
    wcscat(path, L"qlv_ole_object_file.bin");
    // The name is fixed, so a file left by an earlier run is removed before the storage is
    // created.
    DeleteFileW(path);
    const std::vector<uint8_t> contents = {'w', 'o', 'r', 'd', ' ', 'd', 'a', 't', 'a', 0, 1, 2, 3};
    const std::vector<uint8_t> info = {0x40, 0, 3, 0, 4, 0};
    // The same eight-byte header as in Bytes::Presentation, as four words with the low byte first:
    // 8, then 0x0E10 = 3600 and 0x05A0 = 1440 for the size, then 0. The metafile follows it.
    std::vector<uint8_t> meta = {8, 0, 0x10, 0x0E, 0xA0, 0x05, 0, 0};
    const std::vector<uint8_t> metafile = SmallMetafile(100);
    meta.insert(meta.end(), metafile.begin(), metafile.end());
    {
        StorageRef* root = nullptr;
        ASSERT_TRUE(SUCCEEDED(CreateCompoundStorage(path, 4113, 0, &root)) && root);
        StorageRef* object = nullptr;
        ASSERT_TRUE(SUCCEEDED(root->CreateStorage(L"_1093", 4113, 0, 0, &object)) && object);
        EXPECT_TRUE(PutStream(object, L"\x03ObjInfo", info));
        EXPECT_TRUE(PutStream(object, L"\x03META", meta));
        // The object has a stream called CONTENTS as well as the root. A reader that mixes them up
        // would take these 13 bytes for the name of the storage, or for the whole object.
        EXPECT_TRUE(PutStream(object, L"CONTENTS", contents));
        // The object's storage is committed and released before the root, so that the root's
        // commit takes in its finished contents.
        EXPECT_TRUE(SUCCEEDED(object->Commit(0)));
        object->Release();
        std::vector<uint8_t> name(32, 0);
        // The name is stored in single-byte characters and filled up with zeros to 32 bytes, while
        // the storage itself has a wide name.
        memcpy(name.data(), "_1093", 5);
        EXPECT_TRUE(PutStream(root, L"CONTENTS", name));
        EXPECT_TRUE(SUCCEEDED(root->Commit(0)));
        root->Release();
    }
    wchar_t extracted[MAX_PATH];
    // ExtractObjectStorage replaces the path in the buffer it is given, so it gets a copy, and the
    // old path is kept for the comparison.
    wcscpy(extracted, path);
    ExtractObjectStorage(extracted);
    ASSERT_NE(0, wcscmp(extracted, path)) << "the object storage was not taken out";
    // The extraction also removes the file it started from.
    EXPECT_FALSE(Exists(path));
    {
        StorageRef* root = nullptr;
        ASSERT_TRUE(SUCCEEDED(OpenCompoundStorage(extracted, nullptr, 16, nullptr, 0, &root)) && root)
            << "our own reader refuses the extracted file";
        // The streams of _1093 now lie directly under the root, so CONTENTS is the object's data
        // here and no longer the storage's name.
        EXPECT_EQ(contents, StreamBytes(root, L"CONTENTS"));
        EXPECT_EQ(meta, StreamBytes(root, L"\x03META"));
        root->Release();
    }
    MemoryWriter records;
    ASSERT_EQ(1, ReadOleCompoundFile(extracted, nullptr, &records));
    // Read before the file is deleted, because the records are compared with exactly these bytes.
    const std::vector<uint8_t> file = FileBytes(extracted);
    DeleteFileW(extracted);
    const uint8_t* bytes = nullptr;
    const int32_t n = records.GetData(&bytes, 0);
    // The object record: class "Unknown", then the file's size and bytes.
    const size_t head = 4 + 4 + 4 + 8 + 4 + 4;
    ASSERT_GE(size_t(n), head + 4 + file.size());
    // The name starts at 12, behind version, format and its length. Comparing eight bytes includes
    // the closing zero.
    EXPECT_EQ(0, memcmp(bytes + 12, "Unknown", 8));
    uint32_t nativeSize = 0;
    memcpy(&nativeSize, bytes + head, 4);
    EXPECT_EQ(file.size(), nativeSize);
    EXPECT_TRUE(std::equal(file.begin(), file.end(), bytes + head + 4)) << "the native data are not the file";
    // The presentation from "\3META": its metafile, with the size it gives.
    uint8_t got[100] = {};
    // 100 is the metafile alone: the eight-byte header in front of it in the stream is not counted
    // and not copied.
    EXPECT_EQ(100, FindOle1PresentationMetafile(bytes, n, got, sizeof got));
    EXPECT_EQ(0, memcmp(metafile.data(), got, 100));
}
