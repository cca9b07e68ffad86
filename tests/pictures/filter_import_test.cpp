// Graphic import filters through their protocol: the test filter library
// answers, imports a metafile as a handle, as global bits, as garbage or
// with an error; the cache, the Micrografx variant with its support
// library, the file description's path limit and the placeable file.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/byte_order.h"
#include "pictures/linked_picture_files.h"
#include "pictures/foreign_filter_links.h"
#include "pictures/foreign_filters.h"
#include "pictures/linked_pictures.h"
#include "pictures/foreign_preferences.h"
#include "tests/pictures/filter_fixture.h"
#include "tests/support/compound_test_support.h"
#include "tests/support/graphics_canvas.h"

namespace {

struct FilterFolder {
    ScratchFolder folder;
    std::wstring standard, onlyImportGR;
    ForeignFilterEntry entries[3] = {};
    FilterFolder() {
        standard = folder.File(L"qlvtest.flt");
        onlyImportGR = folder.File(L"qlvmgx.flt");
        EXPECT_TRUE(CopyBuiltLibrary(L"test_filter_ImportGr.dll", standard));
        EXPECT_TRUE(CopyBuiltLibrary(L"test_filter_ImportGR.dll", onlyImportGR));
        entries[0].kind = kFilterBuiltIn;
        wcscpy(entries[0].extension, L"bmp");
        entries[1].kind = kFilterSystemGraphics;
        wcscpy(entries[1].extension, L"qt?");
        wcscpy(entries[1].libraryPath, standard.c_str());
        entries[2].kind = kFilterMicrografx;
        wcscpy(entries[2].extension, L"mg*");
        wcscpy(entries[2].libraryPath, onlyImportGR.c_str());
        SetForeignFilterTable(entries, 3);
    }
    ~FilterFolder() { ResetForeignImports(); }
};

}  // namespace

TEST(ForeignFilterImport, ResultsOfTheFilterAsATable) {
    FilterFolder f;
    struct Case {
        const char* word;
        int32_t result;
        int32_t mapped;
    } cases[] = {{"HANDLE", 0, 0}, {"BITS", 0, 0}, {"GARBAGE", kImportNoMetafile, -3}, {"ERROR", 5304, -2}};
    std::printf("%-8s %7s %7s %9s\n", "import", "result", "mapped", "metafile");
    int n = 0;
    for (const Case& c : cases) {
        const std::wstring name = L"p" + std::to_wstring(n++) + L".qtf";
        const std::wstring picture = WriteFilterPicture(f.folder, name.c_str(), c.word, 100);
        ForeignPictureInfo info;
        const int32_t result = ImportWithFilterDll(nullptr, nullptr, 100, picture.c_str(), f.standard.c_str(),
                                                   kFilterSystemGraphics, &info);
        std::printf("%-8s %7d %7d %9s\n", c.word, int(result), int(MapImportResult(result)), info.metafile ? "yes" : "no");
        EXPECT_EQ(result, c.result) << c.word;
        EXPECT_EQ(MapImportResult(result), c.mapped) << c.word;
        if (result == 0) {
            ASSERT_NE(info.metafile, nullptr);
            EXPECT_GT(GetMetaFileBitsEx(static_cast<HMETAFILE>(info.metafile), 0, nullptr), 18u) << c.word;
            EXPECT_EQ(info.right, 1440);
            DeleteMetaFile(static_cast<HMETAFILE>(info.metafile));
        }
    }
}

TEST(ForeignFilterImport, BindingNeedsTheProtocolAndFullPaths) {
    FilterFolder f;
    HMODULE library = nullptr, support = nullptr;
    void* preferences = nullptr;
    // Version 2 is the only one answered; its preference bytes are copied.
    ASSERT_EQ(LoadForeignFilter(f.standard.c_str(), kFilterSystemGraphics, nullptr, nullptr, &preferences), 1);
    ASSERT_NE(preferences, nullptr);
    EXPECT_EQ(PreferenceSize(preferences), 8u);
    EXPECT_EQ(memcmp(PreferenceBytes(preferences), "PREFS01", 8), 0);
    FreePreferenceBlock(preferences);
    // A bare name is never loaded, nor a library that is no filter.
    EXPECT_EQ(LoadForeignFilter(L"qlvtest.flt", kFilterSystemGraphics, nullptr, nullptr, nullptr), 0);
    const std::wstring notAFilter = f.folder.File(L"plain.flt");
    ASSERT_TRUE(CopyBuiltLibrary(L"test_filter_support.dll", notAFilter));
    EXPECT_EQ(LoadForeignFilter(notAFilter.c_str(), kFilterSystemGraphics, nullptr, nullptr, nullptr), 0);
    // A Micrografx filter needs its support library in its own folder.
    EXPECT_EQ(LoadForeignFilter(f.onlyImportGR.c_str(), kFilterMicrografx, &library, &support, nullptr), 0);
    ASSERT_TRUE(CopyBuiltLibrary(L"test_filter_support.dll", f.folder.File(L"ISGDI9.DLL")));
    ASSERT_EQ(LoadForeignFilter(f.onlyImportGR.c_str(), kFilterMicrografx, &library, &support, nullptr), 1);
    EXPECT_NE(support, nullptr);
    FreeLibrary(library);
    FreeLibrary(support);
}

TEST(ForeignFilterImport, FileDescriptionLayoutsAndThePathLimit) {
    FilterFolder f;
    ASSERT_TRUE(CopyBuiltLibrary(L"test_filter_support.dll", f.folder.File(L"ISGDI9.DLL")));
    const std::wstring picture = WriteFilterPicture(f.folder, L"m.mgx", "HANDLE", 7);
    ForeignPictureInfo info;
    // Only "ImportGR": the Micrografx layout, read by the filter at byte 12.
    ASSERT_EQ(ImportWithFilterDll(nullptr, nullptr, 7, picture.c_str(), f.onlyImportGR.c_str(), kFilterMicrografx, &info), 0);
    DeleteMetaFile(static_cast<HMETAFILE>(info.metafile));
    // A path longer than the description holds fails; it is never cut.
    std::wstring deep = f.folder.Path();
    while (deep.size() < 130) deep += L"\\deeper";
    EXPECT_EQ(ImportWithFilterDll(nullptr, nullptr, 0, deep.c_str(), f.standard.c_str(), kFilterSystemGraphics, &info),
              kImportNoFilter);
}

TEST(ForeignFilterImport, TheCacheServesRepeatsAndKeepsTwenty) {
    FilterFolder f;
    const std::wstring picture = WriteFilterPicture(f.folder, L"c.qtf", "HANDLE");
    ForeignPictureInfo first, second;
    ASSERT_EQ(ImportForeignPicture(0, nullptr, picture.c_str(), L"qtf", L"qlvtest.flt", nullptr, 0, &first), 0);
    ASSERT_EQ(ImportForeignPicture(0, nullptr, picture.c_str(), L"qtf", L"QLVTEST.FLT", nullptr, 0, &second), 0);
    EXPECT_EQ(first.metafile, second.metafile);  // served from the cache
    EXPECT_EQ(CachedImportCount(), 1);
    // A changed file is imported again.
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t;
    t.LowPart = now.dwLowDateTime, t.HighPart = now.dwHighDateTime;
    t.QuadPart += 10ull * 10000000ull * 3600;
    FILETIME later = {t.LowPart, t.HighPart};
    HANDLE h = CreateFileW(picture.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    SetFileTime(h, nullptr, nullptr, &later);
    CloseHandle(h);
    ASSERT_EQ(ImportForeignPicture(0, nullptr, picture.c_str(), L"qtf", L"qlvtest.flt", nullptr, 0, &second), 0);
    EXPECT_NE(first.metafile, second.metafile);
    // Twenty-one numbers: the least recently used goes.
    for (uint16_t number = 1; number <= 21; ++number)
        ASSERT_EQ(ImportForeignPicture(0, nullptr, picture.c_str(), L"qtf", L"qlvtest.flt", nullptr, number, &second), 0);
    EXPECT_EQ(CachedImportCount(), 20);
    EXPECT_EQ(NextImportNumberForName(picture.c_str()), 22);
    DropImportsOfFile(picture.c_str());
    EXPECT_EQ(CachedImportCount(), 0);
    // An extension no filter has.
    EXPECT_EQ(ImportForeignPicture(0, nullptr, picture.c_str(), L"zzz", L"", nullptr, 0, &second), kImportNoFilter);
}

// The clipboard form is left out: the system clipboard is shared by the
// tests that run at the same time.
TEST(ForeignFilterImport, PlaceableFileAndPreferences) {
    FilterFolder f;
    const std::wstring picture = WriteFilterPicture(f.folder, L"w.qtf", "BITS");
    const std::wstring target = f.folder.File(L"out.wmf");
    ASSERT_EQ(ConvertForeignToWmf(L"qtf", L"qlvtest.flt", nullptr, 0, picture.c_str(), target.c_str()), 1);
    const std::vector<uint8_t> bytes = ReadWholeFile(target);
    ASSERT_GT(bytes.size(), 40u);
    EXPECT_EQ(LoadU32(bytes.data()), 0x9AC6CDD7u);
    EXPECT_EQ(LoadU16(bytes.data() + 14), 1440);
    EXPECT_EQ(LoadU32(bytes.data() + 22), 0x00090001u);
    // The filter's preference dialog changes the bytes it is given.
    void* block = NewPreferenceBlock("AAAAAAAA", 8);
    ASSERT_EQ(EditForeignFilterPreferences(nullptr, 1, block), 1);
    EXPECT_EQ(memcmp(PreferenceBytes(block), "BBBBBBBB", 8), 0);
    EXPECT_EQ(EditForeignFilterPreferences(nullptr, 0, block), 0);  // built in
    FreePreferenceBlock(block);
}

TEST(ForeignFilterImport, PatternsMatchLikeFileNames) {
    struct Case {
        const wchar_t* pattern;
        const wchar_t* name;
        bool match;
    } cases[] = {{L"tif*", L"TIFF", true}, {L"p?m", L"pgm", true}, {L"p?m", L"pm", false}, {L"*", L"", true},
                 {L"jpg", L"jpeg", false}, {L"*g", L"jpeg", true}};
    for (const Case& c : cases) EXPECT_EQ(MatchFilterPattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(ForeignFilterImport, LinkedPicturesThroughAFilter) {
    FilterFolder f;
    const std::wstring picture = WriteFilterPicture(f.folder, L"drawing.qtf", "HANDLE");
    LinkedPictureRecord link = {};
    wcscpy(link.path, picture.c_str());
    wcscpy(link.filterLibrary, L"qlvtest.flt");
    wcscpy(link.filterExtension, L"qtf");
    // Size and type from the import: 1440 x 720 units at 1440 per inch.
    ASSERT_EQ(ImportWithForeignFilter(&link), 0);
    EXPECT_EQ(link.type, 3);
    EXPECT_EQ(link.bitsPerPixel, 1);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(link.pixelWidth, dpi);
    EXPECT_EQ(link.pixelHeight, dpi / 2);
    EXPECT_EQ(ProbeLinkedPicture(&link), 0);  // the probe asks the filter too

    // Rendered into a bitmap: the rectangle's black outline on white.
    ForeignFrame frame = {};
    frame.link = &link;
    frame.background = 0xFFFFFF;
    frame.bitmapWidth = 96, frame.bitmapHeight = 48;
    frame.viewportExt[0] = 96, frame.viewportExt[1] = 48;
    ASSERT_EQ(ForeignMetafileToPicture(&frame), 1);
    EXPECT_EQ(frame.windowExt[0], 1440);
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, frame.bitmap);
    EXPECT_EQ(GetPixel(mem, 0, 20), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(mem, 48, 24), RGB(255, 255, 255));
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(frame.bitmap);

    // Played straight into a device context, and drawn as a link on screen.
    GraphicsCanvas canvas(200, 120, 96, 96);
    canvas.Clear(RGB(0, 255, 0));
    // No background: what is white is the metafile's own rectangle, drawn
    // with the pen and brush the device context holds.
    SelectObject(canvas.hdc(), GetStockObject(WHITE_BRUSH));
    SelectObject(canvas.hdc(), GetStockObject(BLACK_PEN));
    EXPECT_EQ(DrawWithForeignFilter(canvas.dc(), &link, 10, 10, 96, 48, 0), 1);
    canvas.SavePng(L"pictures_foreign_played.png");
    EXPECT_EQ(canvas.Pixel(50, 30), RGB(255, 255, 255));
    EXPECT_EQ(canvas.Pixel(5, 5), RGB(0, 255, 0));
    EXPECT_EQ(canvas.Pixel(150, 100), RGB(0, 255, 0));
    canvas.Clear(RGB(0, 255, 0));
    EXPECT_EQ(DrawLinkedPicture(canvas.dc(), &link, 0, 60, 96, 48), 1);
    EXPECT_EQ(canvas.Pixel(48, 84), RGB(255, 255, 255));
    canvas.SavePng(L"pictures_foreign_link.png");
    FreePictureCache();

    // A link the path check refuses never reaches the filter.
    LinkedPictureRecord refused = link;
    wcscpy(refused.path, L"C:\\pictures\\aux.qtf");
    EXPECT_EQ(ImportWithForeignFilter(&refused), -2);
}
