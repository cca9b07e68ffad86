// Picture records and the picture store, packing of decoded pictures and
// the display bitmap cache.
#include <gtest/gtest.h>

#include <windows.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "base/byte_order.h"
#include "base/memory.h"
#include "pictures/image_codec.h"
#include "pictures/picture_handle.h"
#include "pictures/picture_load_save.h"
#include "pictures/picture_packing.h"
#include "pictures/picture_patterns.h"
#include "pictures/picture_record.h"
#include "services/application_record.h"
#include "services/language_file.h"
#include "services/settings.h"
#include "tests/pictures/codec_fixtures.h"
#include "tests/support/compound_test_support.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

namespace {

// Takes the first tab-separated column of each manifest row, such as "jpeg/a.jpg", and keeps it
// when the part before the slash is a picture folder. Rows of other folders drop out, and a file
// is listed once because the folder names are distinct. Without a manifest the list is empty, so
// callers that need files must check for that.
std::vector<std::string> CorpusPictureFiles() {
    static const char* kFolders[] = {"bmp", "gif", "jpeg", "png", "tiff", "pcx", "tga", "pcd",
                                     "iff", "ras", "pnm", "xbm", "ximg", "wmf", "emf"};
    std::vector<std::string> list;
    FILE* f = _wfopen(CorpusPath(L"MANIFEST.tsv").c_str(), L"rb");
    if (!f) return list;
    char line[4096];
    // A row longer than 4095 characters would arrive in pieces, and each piece would be taken as a
    // row of its own.
    while (fgets(line, sizeof line, f)) {
        std::stringstream row(line);
        std::string file;
        std::getline(row, file, '\t');
        const std::string folder = file.substr(0, file.find('/'));
        for (const char* k : kFolders)
            if (folder == k) list.push_back(file);
    }
    fclose(f);
    return list;
}

// Widens character by character without a code page, so names have to be plain ASCII.
std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// Bytes, not pixels, carry the gradient and wrap at 256. The result is a handle on the heap,
// released with FreePicture.
PictureHandle* Gradient24(int32_t w, int32_t h) {
    PictureHandle p = MakeTestPicture(w, h, 24);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w * 3; ++x) p.bits[size_t(y) * p.stride + x] = uint8_t(x * 7 + y * 13);
    // The struct is copied as it is, so the new handle takes over the bits of the local one.
    // Freeing p here as well would leave the result pointing at released memory.
    PictureHandle* out = NewPicture();
    *out = p;
    return out;
}

}  // namespace

TEST(PicturePacking, PixelsExactAndWhatStaysUnpacked) {
    // A row of 37 pixels is 111 bytes, not a multiple of four, so rows with padding are covered
    // too.
    PictureHandle* p = Gradient24(37, 11);
    std::vector<uint8_t> raw(p->bits, p->bits + p->bitsSize);
    SetPicturePacking(kPicturePng, p);
    ASSERT_EQ(p->packing, kPicturePng);
    EXPECT_EQ(p->bits, nullptr);
    // Remembered so that the comparisons below can tell whether the encoded data is kept or made
    // again.
    void* packed = p->packedData;
    ASSERT_NE(packed, nullptr);
    SetPicturePacking(0, p);
    ASSERT_NE(p->bits, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(p->bits, p->bits + p->bitsSize), raw);
    EXPECT_EQ(p->packedData, packed);  // kept after unpacking
    SetPicturePacking(kPicturePng, p);  // packing again only drops the bits
    EXPECT_EQ(p->packedData, packed);
    EXPECT_EQ(p->bits, nullptr);
    // While suspended nothing changes.
    SuspendPicturePacking();
    // Suspension holds back unpacking as well as packing, so code that needs the bits of a packed
    // picture must resume first.
    SetPicturePacking(0, p);
    EXPECT_EQ(p->bits, nullptr);
    ResumePicturePacking();

    // A broken packed stream: the picture stays packed, without bits.
    static_cast<uint8_t*>(p->packedData)[20] ^= 0xFF;
    // In a PNG stream that begins with its signature, byte 20 is the top byte of the height in the
    // IHDR chunk, which that chunk's checksum covers. Decoding fails, and the failure must not
    // leave the picture marked as unpacked without bits.
    SetPicturePacking(0, p);
    EXPECT_EQ(p->packing, kPicturePng);
    EXPECT_EQ(p->bits, nullptr);
    // A duplicate needs the pixels, so a picture that can't be unpacked gives null rather than an
    // empty copy.
    EXPECT_EQ(DuplicatePicture(p), nullptr);
    FreePicture(p);

    // A picture with a palette is left as it is: the call returns with packing still 0 and the
    // bits in place.
    PictureHandle palette = MakeTestPicture(4, 4, 8, 16);
    SetPicturePacking(kPicturePng, &palette);
    EXPECT_EQ(palette.packing, 0);
    EXPECT_NE(palette.bits, nullptr);
    FreePictureData(&palette);
    PictureHandle sixteen = MakeTestPicture(4, 4, 16);
    SetPicturePacking(kPicturePng, &sixteen);  // a PNG can't hold 16 bits as they are
    EXPECT_EQ(sixteen.packing, 0);
    FreePictureData(&sixteen);
    PictureHandle metafile = MakeTestPicture(4, 4, 24);
    // Only the format field is changed. The bits are a plain 24-bit bitmap like the one packed
    // above, so it is the format that keeps this picture unpacked.
    metafile.format = kPictureMetafile;
    SetPicturePacking(kPicturePng, &metafile);
    EXPECT_EQ(metafile.packing, 0);
    FreePictureData(&metafile);
}

TEST(PicturePacking, DuplicatesAreUnpackedCopies) {
    PictureHandle* p = Gradient24(5, 3);
    SetPicturePacking(kPicturePng, p);
    PictureHandle* copy = DuplicatePicture(p);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->packing, 0);
    EXPECT_EQ(copy->packedData, nullptr);
    EXPECT_EQ(p->packing, kPicturePng);  // the source is packed again
    // A packed picture has no bits, so the source must be unpacked before the two can be compared.
    SetPicturePacking(0, p);
    EXPECT_EQ(memcmp(copy->bits, p->bits, size_t(p->bitsSize)), 0);
    FreePicture(copy);
    FreePicture(p);
    PictureHandle metafile;
    InitCodecPicture(&metafile);
    metafile.format = kPictureMetafile;
    EXPECT_EQ(DuplicatePicture(&metafile), nullptr);
}

// Loads each corpus picture, unpacks those that came packed and compares them with a load made
// while packing is suspended. A refused file is printed and passed over, not counted as a failure.
// Each packed picture must end up counted as exact.
TEST(PicturePacking, TheLoaderChainOnTheCorpus) {
    if (!CorpusAvailable()) GTEST_SKIP() << "the corpus folder is absent";
    const std::vector<std::string> files = CorpusPictureFiles();
    // With an empty list the loop would check nothing and the test would still pass.
    ASSERT_FALSE(files.empty());
    int loaded = 0, packed = 0, exact = 0;
    std::printf("%-58s %7s %4s %8s %9s %9s %s\n", "file", "format", "bits", "state", "packed", "raw", "pixels");
    for (const std::string& name : files) {
        const std::wstring path = CorpusPath(Wide(name).c_str());
        PictureHandle* p = LoadPictureAnyFormat(path.c_str(), 0, 0, 0);
        if (!p) {
            std::printf("%-58s refused\n", name.c_str());
            continue;
        }
        ++loaded;
        // State and packed size are read before the picture is unpacked below, because unpacking
        // clears the packing field. The order of the conditions matters: a metafile is named as
        // such even if it has a palette.
        const char* state = p->format == kPictureMetafile ? "metafile" : p->palette ? "palette" : p->packing ? "packed" : "raw";
        const uint32_t packedBytes = p->packedData ? GetMemSize(p->packedData) : 0;
        const char* verdict = "-";
        if (p->packing) {
            ++packed;
            EXPECT_EQ(p->bits, nullptr) << name;
            // The reference is the same load never packed; a PNG file that
            // the loader kept as it came is decoded in full instead.
            SuspendPicturePacking();
            PictureHandle* reference = LoadPictureAnyFormat(path.c_str(), 0, 0, 0);
            if (reference && !reference->bits) {
                FreePicture(reference);
                reference = LoadPictureByType(path.c_str(), 0, 0, -1, 0);
            }
            // Packing must be resumed before the next line, since SetPicturePacking does nothing
            // while it is suspended.
            ResumePicturePacking();
            SetPicturePacking(0, p);
            if (!p->bits) {
                // A PNG kept as it came whose rows don't decode stays packed.
                EXPECT_EQ(reference, nullptr) << name;
                EXPECT_EQ(p->packing, kPicturePng) << name;
                // Counted as exact because both loads agree that the file can't be decoded;
                // otherwise the totals at the end would differ. The reference is expected to be
                // null here, so only p is freed.
                ++exact;
                std::printf("%-58s %7d %4d %8s %9u %9s %s\n", name.c_str(), p->format, p->header.biBitCount, state,
                            packedBytes, "-", "rows unreadable, stays packed");
                FreePicture(p);
                continue;
            }
            ASSERT_NE(reference, nullptr) << name;
            // Row by row: the padding after each row is not the picture's.
            const size_t rowBytes = size_t(p->header.biWidth) * p->header.biBitCount / 8;
            // Depth and height are settled first. The loop tests same before each row, so it never
            // starts on a mismatch and stops at the first row that differs.
            bool same = reference->header.biBitCount == p->header.biBitCount &&
                        reference->header.biHeight == p->header.biHeight;
            for (int32_t y = 0; same && y < p->header.biHeight; ++y)
                same = memcmp(p->bits + size_t(y) * p->stride, reference->bits + size_t(y) * reference->stride,
                              rowBytes) == 0;
            EXPECT_TRUE(same) << name;
            exact += same;
            verdict = same ? "exact" : "DIFFER";
            FreePicture(reference);
        } else if (p->format != kPictureMetafile) {
            // A picture left unpacked must have one of the reasons seen in the first packing test:
            // a palette or 16 bits.
            EXPECT_TRUE(p->palette || p->header.biBitCount == 16) << name << " left unpacked";
        }
        std::printf("%-58s %7d %4d %8s %9u %9d %s\n", name.c_str(), p->format, p->header.biBitCount, state, packedBytes,
                    p->bitsSize, verdict);
        FreePicture(p);
    }
    std::printf("%d files, %d loaded, %d packed, %d exact after unpacking\n", int(files.size()), loaded, packed, exact);
    EXPECT_EQ(exact, packed);
}

// The fixed values are checked before the skip, so they are covered even without the corpus.
// 0xCBF43926 is the usual check value of CRC-32 for the digits 1 to 9.
TEST(PictureRecords, CrcEqualsZlibsOnCorpusFiles) {
    EXPECT_EQ(ComputeCrc32("123456789", 9), 0xCBF43926u);
    // Bit 0 of eight trades places with bit 7, giving 0x80.
    EXPECT_EQ(ReflectBits(0x1, 8), 0x80u);
    if (!CorpusAvailable()) GTEST_SKIP() << "the corpus folder is absent";
    int n = 0;
    for (const std::string& name : CorpusPictureFiles()) {
        const std::vector<uint8_t> bytes = ReadWholeFile(CorpusPath(Wide(name).c_str()));
        if (bytes.empty()) continue;
        EXPECT_EQ(ComputeCrc32(bytes.data(), uint32_t(bytes.size())),
                  uint32_t(crc32(0, bytes.data(), uInt(bytes.size()))))
            << name;
        ++n;
    }
    // Empty or unreadable files are passed over above, so this makes sure that enough of them were
    // compared.
    EXPECT_GT(n, 20);
}

TEST(PictureRecords, KindsBytesAndUndecodableRecords) {
    // The extension is matched without regard to case and needs its dot, so "bmp" alone gives 0.
    // The longer spellings "jpeg" and "tiff" give 0 as well, as does a null name.
    struct Case {
        const wchar_t* name;
        int32_t kind;
    } cases[] = {{L"a.BMP", 1}, {L"bmp", 0}, {L"x.jpg", 2}, {L"x.jpeg", 0}, {L"x.tiff", 0},
                 {L"x.Png", 3}, {L"x.wmf", 6}, {L"x.tga", 10}, {L"x.pct", 4}, {nullptr, 0}};
    for (const Case& c : cases) EXPECT_EQ(PictureKindFromExtension(c.name), c.kind) << (c.name ? c.name : L"null");
    EXPECT_EQ(PictureKindFromFormat(kPictureMetafile), kKindWmf);
    EXPECT_EQ(PictureKindFromFormat(kPicturePhotoCd), kKindOther);

    const uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Bytes that don't decode still make a record, with the kind it was given and the checksum of
    // the raw bytes. Callers must therefore expect decoded to be null.
    PictureRecord* r = CreatePictureRecord(junk, sizeof junk, kKindPng, nullptr);
    EXPECT_EQ(r->decoded, nullptr);
    EXPECT_EQ(r->kind, kKindPng);
    HDC screen = GetDC(nullptr);
    // With no picture to measure, the width falls back to one logical inch of the screen, 96 on a
    // display at normal scaling.
    EXPECT_EQ(r->width, GetDeviceCaps(screen, LOGPIXELSX));
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(r->crc, uint32_t(crc32(0, junk, sizeof junk)));
    r->kind = kKindWmf;  // no placeable key: every byte
    EXPECT_EQ(GetPictureFileBytes(r, nullptr), 8);
    DestroyPictureRecord(r);
    // No bytes at all still give a record rather than null, and it has to be destroyed like any
    // other.
    PictureRecord* empty = CreatePictureRecord(nullptr, 0, 3, nullptr);
    EXPECT_EQ(empty->bytes, nullptr);
    EXPECT_EQ(empty->crc, 0u);
    DestroyPictureRecord(empty);
}

TEST(PictureStore, PatternsLibraryAndOneRecordForEqualFiles) {
    PictureStore* store = GetPictureStore();
    ASSERT_NE(store, nullptr);
    // The first built-in pattern stands at the head of the store. Valid pattern numbers are 0 to
    // 47, and those on either side give null instead of an identifier.
    EXPECT_EQ(PictureStoreIndexOf(store, GetBuiltInPatternID(0)), 0);
    EXPECT_EQ(GetBuiltInPatternID(48), nullptr);
    EXPECT_EQ(GetBuiltInPatternID(-1), nullptr);
    // Pattern 47's file, byte for byte, and its decoded rows.
    PictureRecord* p47 = FindPictureByUID(store, GetBuiltInPatternID(47));
    ASSERT_NE(p47, nullptr);
    EXPECT_EQ(p47->builtIn, 1);
    // 14 bytes of file header, 40 of info header, 8 of palette and 8 rows of 4 bytes make 94.
    ASSERT_EQ(p47->byteCount, 94);
    const uint8_t head[] = {'B', 'M', 94, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 8, 0, 0, 0, 8, 0, 0, 0, 1, 0, 1, 0};
    EXPECT_EQ(memcmp(p47->bytes, head, sizeof head), 0);
    // In a BMP file offset 34 is the image size, 8 x 4 = 32 bytes, offset 38 the horizontal
    // resolution in pixels per metre, about 75 dots per inch, and offset 46 the number of colours
    // used.
    EXPECT_EQ(LoadU32(p47->bytes + 34), 32u);
    EXPECT_EQ(LoadU32(p47->bytes + 38), 2953u);
    EXPECT_EQ(LoadU32(p47->bytes + 46), 2u);
    const uint8_t palette[] = {0, 0, 0, 0, 255, 255, 255, 0};
    EXPECT_EQ(memcmp(p47->bytes + 54, palette, 8), 0);
    for (int r = 0; r < 8; ++r) {
        // Eight 1-bit pixels fill one byte, and three zero bytes pad the row to four. Row r starts
        // at 62 + 4 * r, so row 7 starts at 90 and ends with the file at 93.
        EXPECT_EQ(p47->bytes[62 + 4 * r], kBuiltInPatternRows[47][r]);
        EXPECT_EQ(p47->bytes[63 + 4 * r] | p47->bytes[64 + 4 * r] | p47->bytes[65 + 4 * r], 0);
    }
    int decodedPatterns = 0;
    for (int i = 0; i < 48; ++i) {
        PictureRecord* r = FindPictureByUID(store, GetBuiltInPatternID(i));
        ASSERT_NE(r, nullptr) << i;
        // A pattern without a decoded picture is passed over here and shows up in the count after
        // the loop.
        if (!r->decoded) continue;
        ++decodedPatterns;
        EXPECT_EQ(r->kind, kKindBmp);
        EXPECT_EQ(r->colourCount, 2);
        EXPECT_EQ(r->width, 8);
        // Row 0 of the stored order is the bottom row: pixel (x, 7).
        const uint8_t row0 = kBuiltInPatternRows[i][0];
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(PixelAt(r->decoded, x, 7), (row0 & (0x80 >> x)) ? 0xFFFFFFu : 0u) << i << " x " << x;
    }
    EXPECT_EQ(decodedPatterns, 48);
    HBITMAP bitmap = CreateBuiltInPatternBitmap(3);
    ASSERT_NE(bitmap, nullptr);
    BITMAP info = {};
    GetObjectW(bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 8);
    EXPECT_EQ(info.bmBitsPixel, 1);
    DeleteObject(bitmap);
    EXPECT_EQ(CreateBuiltInPatternBitmap(48), nullptr);

    // The library beside the program, by full path.
    wchar_t library[MAX_PATH + 1];
    GetPictureLibraryPath(library, MAX_PATH + 1);
    // A colon in second place means the path starts with a drive letter.
    EXPECT_EQ(library[1], L':');
    EXPECT_NE(wcsstr(library, L"\\pics.dll"), nullptr);
    EXPECT_EQ(LoadPictureLibrary(store, L"no_such_library.dll", 0, 0), -1);
    // Its "JPG" pictures joined the store once, under identifiers made of
    // the template and their CRC-32.
    int libraryCount = 0;
    PictureRecord* sky = nullptr;
    for (ObjectListNode* n = store->records.head; n; n = n->next) {
        auto* r = static_cast<PictureRecord*>(n->object);
        // Bytes 0 to 2 and 7 are fixed in the template and pick out the library's pictures. Bytes
        // 3 to 6 hold the checksum, so they differ from picture to picture and are compared with
        // the record's crc below.
        if (r->uid[0] != 0xD3 || r->uid[1] != 0x7E || r->uid[2] != 0x88 || r->uid[7] != 0xD6) continue;
        ++libraryCount;
        EXPECT_EQ(r->kind, kKindJpg);
        EXPECT_EQ(LoadU32(r->uid + 3), r->crc);
        if (r->width == 48 && r->height == 32 && !sky) sky = r;
    }
    EXPECT_EQ(libraryCount, 6);
    ASSERT_NE(sky, nullptr);
    // 0 means that nothing was added because the picture is already in the store; -1 further down
    // means that the library could not be used.
    EXPECT_EQ(AddPictureFromLibrary(store, L"pics.dll", L"SKY"), 0);
    EXPECT_EQ(LoadPictureLibrary(store, library, 0, 0), 0);  // nothing new
    EXPECT_EQ(AddPictureFromLibrary(store, L"no_such_library.dll", L"SKY"), -1);

    // Two files with the same bytes: one record.
    ScratchFolder folder;
    PictureHandle* g = Gradient24(6, 5);
    const std::wstring a = folder.File(L"a.png"), b = folder.File(L"b.PNG");
    // The same pixels are written twice so that the files have equal bytes under different names.
    // The extensions differ in case to show that only the content counts.
    ASSERT_EQ(SavePicture(a.c_str(), L"png", g, 0, 0, 0), 1);
    ASSERT_EQ(SavePicture(b.c_str(), L"png", g, 0, 0, 0), 1);
    FreePicture(g);
    // The store already holds patterns and library pictures, so the test measures growth and not
    // an absolute count.
    const int32_t before = store->records.count;
    PictureRecord* first = PictureStoreAddFile(store, a.c_str(), 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->kind, kKindPng);
    // The second file gives back the very record of the first, so a caller must not take the
    // result for a new one of its own.
    EXPECT_EQ(PictureStoreAddFile(store, b.c_str(), 0), first);
    EXPECT_EQ(store->records.count, before + 1);
    EXPECT_EQ(PictureStoreAddFile(store, folder.File(L"missing.png").c_str(), 0), nullptr);
    PictureStoreSnapshot snapshot;
    TakePictureStoreSnapshot(&snapshot, store, 1);
    EXPECT_EQ(NextStorePicture(&snapshot, -1), first);  // reversed: the newest first
    FreePictureStoreSnapshot(&snapshot);
}

TEST(PictureBitmapCache, BudgetEvictionAndMasks) {
    // The budget is shared by the whole process, so it is put back at the end for the tests that
    // follow.
    const uint64_t saved = GetPictureMemoryBudget();
    InitPictureMemoryBudget(1);
    // However small the request, the budget does not go below 0x1000000 bytes, 16 MB.
    EXPECT_GE(GetPictureMemoryBudget(), 0x1000000u);
    InitPictureMemoryBudget(0);
    HDC screen = GetDC(nullptr);
    // Rounds up to whole bytes: a 32-bit screen gives 39 / 8 = 4.
    const uint64_t bpp = uint64_t(GetDeviceCaps(screen, BITSPIXEL) + 7) / 8;
    auto bitmap = [&] { return CreateCompatibleBitmap(screen, 10, 10); };
    // Sums are taken relative to this, in case the cache already holds something.
    const uint64_t base = CachedBitmapTotal();
    PictureHandle a = MakeTestPicture(10, 10, 24), b = MakeTestPicture(10, 10, 24), big = MakeTestPicture(10, 10, 24);
    a.bitmapWidth = a.bitmapHeight = b.bitmapWidth = b.bitmapHeight = 10;
    // One 10 x 10 bitmap counts as 100 * bpp, so two fit into 250 and three don't.
    SetPictureMemoryBudget(base + 250 * bpp);
    AddCachedBitmap(&a, bitmap(), nullptr, 0);
    AddCachedBitmap(&b, bitmap(), nullptr, 0);
    EXPECT_EQ(CachedBitmapTotal(), base + 200 * bpp);
    // A mask doubles b's share: a, the oldest, goes.
    AddCachedBitmap(&b, nullptr, bitmap(), 1);
    // With the mask b counts 200 and a still 100. That makes 300, over 250, and dropping a brings
    // the sum back to 200.
    EXPECT_EQ(a.cacheEntry, nullptr);
    EXPECT_EQ(CachedBitmapTotal(), base + 200 * bpp);
    // One bitmap over the whole budget stays, alone.
    big.bitmapWidth = big.bitmapHeight = 100;
    // The cost comes from the picture's bitmapWidth and bitmapHeight, not from the bitmap handed
    // in, which is only 10 x 10. It is 10000 * bpp against a budget of 250, so the others go, but
    // the newest entry is kept.
    AddCachedBitmap(&big, bitmap(), nullptr, 0);
    EXPECT_NE(big.cacheEntry, nullptr);
    EXPECT_EQ(b.cacheEntry, nullptr);
    EXPECT_EQ(CachedBitmapCount(), 1);
    FreePictureData(&big);  // frees the entry
    EXPECT_EQ(CachedBitmapTotal(), base);
    // Their cache entries are gone by now, but the pictures still own their pixels.
    FreePictureData(&a);
    FreePictureData(&b);
    ReleaseDC(nullptr, screen);
    SetPictureMemoryBudget(saved);
}

TEST(PictureBitmapCache, BudgetFromTheSetting) {
    const uint64_t saved = GetPictureMemoryBudget();
    ScratchFolder folder;
    LanguageFolderScope scope(folder.Path());
    // The name of the setting is itself a text of the language file, so the file must be written
    // and opened before any setting can be read or written.
    LanguageFileBuilder file;
    file.AddString(18445, "454");
    // The first text is the same "454" that OpenLanguageResourceFile is given below together with
    // kBuildCheckTextId.
    file.AddString(1012, "Viewer");
    file.AddString(18495, "PictureMemoryBudget");
    WriteBytesFile(folder.File(L"qlv_us.dwr"), file.Build());
    ASSERT_EQ(1, OpenLanguageResourceFile(1033, L"454", kBuildCheckTextId));
    SetSettingsFilePath(folder.File(L"qlvconfig.ini").c_str());
    // A known value unlike the one written later, so that each of the two loads shows whether it
    // changed the budget.
    SetPictureMemoryBudget(0x2000000);
    LoadPictureMemoryBudget();  // no setting: the budget stays
    EXPECT_EQ(GetPictureMemoryBudget(), 0x2000000u);
    WriteSettingInt(SettingId(kProgramSectionId), SettingId(TEXT_ID(18495)), 12345678);
    LoadPictureMemoryBudget();
    EXPECT_EQ(GetPictureMemoryBudget(), 12345678u);
    // Settings path, language texts and budget are shared with other tests, so all three are reset
    // before leaving.
    SetSettingsFilePath(L"");
    FreeLanguageResources();
    SetPictureMemoryBudget(saved);
}
