// Linked picture files: the path check every link passes, the program's
// own file names, the loaded-picture cache and drawing links, moving
// pictures between files and the clipboard, and the page background fill.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/byte_order.h"
#include "pictures/picture_file_fill.h"
#include "graphics/bitmaps.h"
#include "graphics/device_context.h"
#include "pictures/linked_picture_files.h"
#include "graphics/pens_brushes.h"
#include "pictures/image_codec.h"
#include "pictures/linked_picture_path.h"
#include "pictures/linked_pictures.h"
#include "pictures/picture_handle.h"
#include "pictures/picture_load_save.h"
#include "tests/pictures/codec_fixtures.h"
#include "tests/support/compound_test_support.h"
#include "tests/support/graphics_canvas.h"
#include "tests/support/test_paths.h"

namespace {

// A 24-bit picture, red on the left half and blue on the right, saved.
void SavePictureFile(const std::wstring& path, int32_t w, int32_t h) {
    PictureHandle p = MakeTestPicture(w, h, 24);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint8_t* px = p.bits + size_t(y) * p.stride + 3 * x;
            px[0] = x < w / 2 ? 0 : 255, px[1] = 0, px[2] = x < w / 2 ? 255 : 0;
        }
    ASSERT_EQ(SavePicture(path.c_str(), L"png", &p, 0, 0, 0), 1);
    FreePictureData(&p);
}

// A link that keeps its colours.
LinkedPictureRecord LinkTo(const std::wstring& path) {
    LinkedPictureRecord r = {};
    wcsncpy(r.path, path.c_str(), 260);
    r.flags = kLinkKeepColours;
    return r;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

uint32_t Rgb(COLORREF c) { return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c); }

}  // namespace

TEST(LinkedPicturePath, OnlyFilesOnDrivesOrTheDocumentsShare) {
    struct Case {
        const wchar_t* path;
        const wchar_t* document;
        bool allowed;
    } cases[] = {
        {L"C:\\pictures\\a.png", nullptr, true},
        {L"C:/pictures/a.png", nullptr, true},  // "/" is "\"
        {L"z:\\tmp\\..\\a.png", nullptr, true},
        {L"pictures\\a.png", nullptr, false},  // relative
        {L"\\pictures\\a.png", nullptr, false},  // no drive
        {L"C:a.png", nullptr, false},
        {L"\\\\server\\share\\a.png", L"\\\\server\\share\\docs\\d.qlv", true},
        {L"\\\\SERVER\\Share\\a.png", L"\\\\server\\share\\d.qlv", true},
        {L"//server/share/a.png", L"\\\\server\\share\\d.qlv", true},
        {L"\\\\server\\other\\a.png", L"\\\\server\\share\\d.qlv", false},
        {L"\\\\elsewhere\\share\\a.png", L"\\\\server\\share\\d.qlv", false},
        {L"\\\\server\\share\\a.png", L"C:\\docs\\d.qlv", false},
        {L"\\\\server\\share\\a.png", nullptr, false},
        {L"\\\\.\\C:\\a.png", nullptr, false},
        {L"\\\\?\\C:\\a.png", nullptr, false},
        {L"//./pipe/x", nullptr, false},
        {L"\\??\\C:\\a.png", nullptr, false},
        {L"C:\\pictures\\CON", nullptr, false},
        {L"C:\\pictures\\nul.png", nullptr, false},
        {L"C:\\aux\\a.png", nullptr, false},
        {L"C:\\pictures\\COM1", nullptr, false},
        {L"C:\\pictures\\lpt9.txt", nullptr, false},
        {L"C:\\pictures\\CONIN$", nullptr, false},
        {L"C:\\pictures\\conout$.png", nullptr, false},
        {L"C:\\pictures\\prn .png", nullptr, false},
        {L"C:\\pictures\\COM10.png", nullptr, true},
        {L"C:\\pictures\\console.png", nullptr, true},
        {L"C:\\pictures\\a.png:stream", nullptr, false},
        {L"C:\\pictures\\a.png::$DATA", nullptr, false},
        {L"", nullptr, false},
    };
    for (const Case& c : cases) {
        wchar_t out[262];
        EXPECT_EQ(CheckLinkedPicturePath(c.path, c.document, out, 262), c.allowed) << c.path;
        if (c.allowed) {
            EXPECT_EQ(wcschr(out, L'/'), nullptr) << c.path;
        }
    }
    // The opened file must be a disk file.
    ScratchFolder folder;
    const std::wstring file = folder.File(L"a.png");
    SavePictureFile(file, 4, 4);
    EXPECT_TRUE(IsLinkedPathDiskFile(file.c_str()));
    EXPECT_FALSE(IsLinkedPathDiskFile(folder.Path().c_str()));
}

TEST(LinkedPictures, ProgramFilesAreDeletedOnlyAtTheLastRelease) {
    ScratchFolder folder;
    const std::wstring scratch = folder.File(L"scratch.png");
    SavePictureFile(scratch, 4, 4);
    LinkedPictureRecord a = {}, b = {};
    SetLinkedPicturePath(&a, scratch.c_str(), 0, 1);
    CopyLinkedPicture(&a, &b);
    EXPECT_EQ(LinkedPictureNameCount(scratch.c_str()), 2);
    ReleaseLinkedPicture(&a);
    EXPECT_TRUE(Exists(scratch));
    ReleaseLinkedPicture(&b);
    EXPECT_FALSE(Exists(scratch));
    EXPECT_EQ(FindLinkedPictureName(scratch.c_str()), -1);

    // A document's link that carries the flag on someone's file leaves it.
    const std::wstring theirs = folder.File(L"theirs.png");
    SavePictureFile(theirs, 4, 4);
    LinkedPictureRecord fromDocument = LinkTo(theirs);
    fromDocument.flags = kLinkTemporary;
    EXPECT_EQ(LoadPictureWithBusyCursor(&fromDocument), 0);
    LinkedPictureRecord copy = {};
    CopyLinkedPicture(&fromDocument, &copy);
    ReleaseLinkedPicture(&copy);
    ReleaseLinkedPicture(&fromDocument);
    EXPECT_TRUE(Exists(theirs));
    EXPECT_EQ(ReleaseLinkedPictureName(theirs.c_str()), -1);
}

TEST(LinkedPictures, LoadingDrawingAndTheCache) {
    ScratchFolder folder;
    const std::wstring file = folder.File(L"p.png");
    SavePictureFile(file, 100, 80);
    // "/" separators load like "\".
    std::wstring forward = file;
    for (wchar_t& c : forward)
        if (c == L'\\') c = L'/';
    LinkedPictureRecord link = LinkTo(forward);
    ASSERT_EQ(LoadPictureWithBusyCursor(&link), 0);
    EXPECT_EQ(link.pixelWidth, 100);
    EXPECT_EQ(link.pixelHeight, 80);
    EXPECT_EQ(link.flags & kLinkLoadFailed, 0);

    GraphicsCanvas canvas(320, 260, 96, 96);
    // Into 300 x 240 without rotation: drawn at its own 100 x 80.
    EXPECT_EQ(DrawLinkedPicture(canvas.dc(), &link, 0, 0, 300, 240), 1);
    EXPECT_EQ(link.displayWidth, 100);
    EXPECT_EQ(link.displayHeight, 80);
    EXPECT_NE(link.flags & kLinkOwnSize, 0);
    EXPECT_EQ(Rgb(canvas.Pixel(10, 10)), 0xFF0000u);
    EXPECT_EQ(Rgb(canvas.Pixel(90, 70)), 0x0000FFu);
    EXPECT_EQ(Rgb(canvas.Pixel(150, 150)), 0xFFFFFFu);
    const uint32_t uses = LoadedPictureUseCounter();
    DrawLinkedPicture(canvas.dc(), &link, 0, 0, 300, 240);
    EXPECT_EQ(LoadedPictureUseCounter(), uses + 1);  // a hit, not a new load
    EXPECT_NE(GetCachedPicture(1, link.cacheSlot), nullptr);
    canvas.SavePng(L"pictures_linked_own_size.png");
    // Turned a quarter: the full display size stays.
    link.rotation = 9000;
    canvas.Clear();
    DrawLinkedPicture(canvas.dc(), &link, 0, 0, 300, 240);
    EXPECT_EQ(link.displayWidth, 240);
    EXPECT_EQ(link.displayHeight, 300);
    canvas.SavePng(L"pictures_linked_turned.png");

    // Missing files and refused links draw grey.
    for (const std::wstring& bad : {folder.File(L"missing.png"), std::wstring(L"C:\\pictures\\CON")}) {
        LinkedPictureRecord missing = LinkTo(bad);
        EXPECT_NE(LoadPictureWithBusyCursor(&missing), 0);
        EXPECT_NE(missing.flags & kLinkLoadFailed, 0);
        canvas.Clear();
        EXPECT_EQ(DrawLinkedPicture(canvas.dc(), &missing, 10, 10, 50, 50), 1);
        EXPECT_EQ(Rgb(canvas.Pixel(20, 20)), 0xC0C0C0u);
    }
    FreePictureCache();
}

TEST(LinkedPictures, MemoryLimitNeedsThreeOtherSlots) {
    ScratchFolder folder;
    std::vector<LinkedPictureRecord> links;
    for (int i = 0; i < 4; ++i) {
        const std::wstring f = folder.File((L"m" + std::to_wstring(i) + L".png").c_str());
        SavePictureFile(f, 4, 4);
        links.push_back(LinkTo(f));
    }
    FreePictureCache();
    SetLoadedPictureLimit(100);
    // Each picture is loaded and charged in turn.
    auto loadAndCharge = [&](int i) {
        LoadedPictureKey key = {&links[size_t(i)], 0, 0, 10, 10, 0};
        ChargeLoadedPictureMemory(LookUpLoadedPicture(1, &key, &links[size_t(i)].cacheSlot), 60);
    };
    loadAndCharge(0);
    loadAndCharge(1);  // over the limit with one other slot in use: it stays
    loadAndCharge(2);  // two others: still stays
    EXPECT_NE(GetCachedPicture(1, links[0].cacheSlot), nullptr);
    loadAndCharge(3);  // three others: the oldest goes
    EXPECT_EQ(GetCachedPicture(1, links[0].cacheSlot), nullptr);
    EXPECT_NE(GetCachedPicture(1, links[1].cacheSlot), nullptr);
    EXPECT_NE(GetCachedPicture(1, links[3].cacheSlot), nullptr);
    // Drawn links are charged what their pictures hold: 4 x 4 at 24 bits
    // is 48 bytes of rows and a 40-byte header, so the fourth passes 300.
    FreePictureCache();
    SetLoadedPictureLimit(300);
    GraphicsCanvas canvas(10, 10, 96, 96);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(DrawLinkedPicture(canvas.dc(), &links[size_t(i)], 0, 0, 4, 4), 1);
    EXPECT_NE(GetCachedPicture(1, links[0].cacheSlot), nullptr);
    ASSERT_EQ(DrawLinkedPicture(canvas.dc(), &links[3], 0, 0, 4, 4), 1);
    EXPECT_EQ(GetCachedPicture(1, links[0].cacheSlot), nullptr);
    EXPECT_NE(GetCachedPicture(1, links[1].cacheSlot), nullptr);
    SetLoadedPictureLimit(0);
    FreePictureCache();
}

TEST(LinkedPictures, ClipboardRoundTrips) {
    ScratchFolder folder;
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // A DIB only: the file gets it behind a 14-byte file header.
    std::vector<uint8_t> dib(40 + 4 * 2 * 2, 0);
    BITMAPINFOHEADER h = {40, 2, 2, 1, 32, BI_RGB, 16, 0, 0, 0, 0};
    memcpy(dib.data(), &h, 40);
    dib[40 + 2] = 255;  // bottom-left red
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, dib.size());
    memcpy(GlobalLock(block), dib.data(), dib.size());
    GlobalUnlock(block);
    SetClipboardData(CF_DIB, block);
    LinkedPictureRecord link = LinkTo(folder.File(L"clip.bmp"));
    EXPECT_EQ(SaveClipboardPictureToFile(&link, 0), 0);
    const std::vector<uint8_t> bytes = ReadWholeFile(link.path);
    ASSERT_GE(bytes.size(), 14u + dib.size());
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(LoadU32(&bytes[2]), uint32_t(bytes.size()));
    EXPECT_EQ(memcmp(&bytes[14], dib.data(), dib.size()), 0);
    EXPECT_EQ(link.pixelWidth, 2);

    // A 1-bit CF_BITMAP is written with 8 bits per pixel.
    EmptyClipboard();
    const uint16_t rows[2] = {0x8000, 0x4000};
    SetClipboardData(CF_BITMAP, CreateBitmap(2, 2, 1, 1, rows));
    LinkedPictureRecord mono = LinkTo(folder.File(L"mono.bmp"));
    EXPECT_EQ(SaveClipboardPictureToFile(&mono, CF_BITMAP), 0);
    const std::vector<uint8_t> monoBytes = ReadWholeFile(mono.path);
    ASSERT_GE(monoBytes.size(), 54u);
    EXPECT_EQ(LoadU16(&monoBytes[28]), 8);

    // A metafile picture first of all: a placeable metafile file that
    // loads as a metafile.
    EmptyClipboard();
    HDC recorder = CreateMetaFileW(nullptr);
    Rectangle(recorder, 0, 0, 100, 50);
    HGLOBAL pict = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, sizeof(METAFILEPICT));
    auto* mfp = static_cast<METAFILEPICT*>(GlobalLock(pict));
    *mfp = {MM_ANISOTROPIC, 2540, 1270, CloseMetaFile(recorder)};
    GlobalUnlock(pict);
    SetClipboardData(CF_METAFILEPICT, pict);
    SetClipboardData(CF_DIB, GlobalAlloc(GMEM_MOVEABLE, 8));  // ignored: the metafile comes first
    LinkedPictureRecord drawing = LinkTo(folder.File(L"clip.wmf"));
    EXPECT_EQ(SaveClipboardPictureToFile(&drawing, 0), 0);
    const std::vector<uint8_t> wmf = ReadWholeFile(drawing.path);
    ASSERT_GE(wmf.size(), 22u);
    EXPECT_EQ(LoadU32(&wmf[0]), 0x9AC6CDD7u);
    EXPECT_EQ(drawing.type, 1);

    // Back onto the clipboard from the linked file: a metafile as one.
    EmptyClipboard();
    EXPECT_EQ(CopyLinkedPictureToClipboard(&drawing), 1);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_METAFILEPICT));
    if (auto* back = static_cast<METAFILEPICT*>(GlobalLock(GetClipboardData(CF_METAFILEPICT)))) {
        EXPECT_EQ(back->mm, MM_ANISOTROPIC);
        EXPECT_GT(back->xExt, 0);
        EXPECT_NE(back->hMF, nullptr);
        GlobalUnlock(GetClipboardData(CF_METAFILEPICT));
    }
    EmptyClipboard();
    EXPECT_EQ(CopyLinkedPictureToClipboard(&link), 1);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    EmptyClipboard();
    CloseClipboard();
    // A refused link is neither read nor written.
    LinkedPictureRecord refused = LinkTo(L"C:\\pictures\\nul");
    EXPECT_EQ(SaveClipboardPictureToFile(&refused, 0), -3);
}

// The page background: the brush under a picture tiled from the
// rectangle's top left and cut at its edges; the brush alone without a
// picture or when it does not load.
TEST(PictureFileFill, PictureTiledOverTheBrush) {
    ScratchFolder folder;
    const std::wstring file = folder.File(L"back.png");
    SavePictureFile(file, 40, 40);  // red left half, blue right half
    GraphicsCanvas canvas(120, 60, 96, 96);
    const RECT r = {5, 5, 105, 45};
    const wchar_t* withPicture[3] = {file.c_str(), nullptr, nullptr};
    EXPECT_EQ(DrawPictureFileOrFill(canvas.dc(), &r, withPicture, 0, 0, GetStockBrush(1)), 1);
    struct Spot {
        int x, y;
        uint32_t rgb;
    };
    const Spot spots[] = {
        {10, 10, 0xFF0000u}, {40, 40, 0x0000FFu},   // the first tile
        {50, 10, 0xFF0000u}, {70, 30, 0x0000FFu},   // the second, right after it
        {90, 44, 0xFF0000u},                        // the third, its right half cut off
        {110, 10, 0xFFFFFFu}, {50, 50, 0xFFFFFFu},  // nothing drawn outside
    };
    for (const Spot& s : spots) EXPECT_EQ(Rgb(canvas.Pixel(s.x, s.y)), s.rgb) << s.x << "," << s.y;
    const wchar_t* none[3] = {nullptr, nullptr, nullptr};
    EXPECT_EQ(DrawPictureFileOrFill(canvas.dc(), &r, none, 0, 0, GetStockBrush(1)), 1);
    EXPECT_EQ(Rgb(canvas.Pixel(10, 10)), 0xC0C0C0u);
    const std::wstring missing = folder.File(L"gone.png");
    const wchar_t* gone[3] = {missing.c_str(), nullptr, nullptr};
    canvas.Clear();
    EXPECT_EQ(DrawPictureFileOrFill(canvas.dc(), &r, gone, 0, 0, GetStockBrush(1)), 0);
    EXPECT_EQ(Rgb(canvas.Pixel(10, 10)), 0xC0C0C0u);  // the page keeps its colour
}

// A 40 x 20 picture, dark red on the left half and light yellow on the right.
void SaveDarkLightFile(const std::wstring& path) {
    PictureHandle p = MakeTestPicture(40, 20, 24);
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 40; ++x) {
            uint8_t* px = p.bits + size_t(y) * p.stride + 3 * x;
            px[0] = x < 20 ? 0 : 160, px[1] = x < 20 ? 0 : 255, px[2] = x < 20 ? 120 : 255;
        }
    ASSERT_EQ(SavePicture(path.c_str(), L"png", &p, 0, 0, 0), 1);
    FreePictureData(&p);
}

// A link without its colours is drawn in its foreground (the picture's
// darker colour) and background (white for none); the cache keeps the
// looks apart.
TEST(LinkedPictures, TwoColourLinks) {
    ScratchFolder folder;
    const std::wstring file = folder.File(L"two.png");
    SaveDarkLightFile(file);
    FreePictureCache();
    const struct {
        int32_t background;
        uint32_t left, right;
    } cases[] = {{int32_t(RGB(255, 255, 0)), 0x0000FFu, 0xFFFF00u}, {-1, 0x0000FFu, 0xFFFFFFu}};
    for (const auto& k : cases) {
        LinkedPictureRecord link = LinkTo(file);
        link.flags = 0;  // two colours
        link.values[0] = int32_t(RGB(0, 0, 255));
        link.values[1] = k.background;
        ASSERT_EQ(LoadPictureWithBusyCursor(&link), 0);
        GraphicsCanvas canvas(60, 30, 96, 96);
        ASSERT_EQ(DrawLinkedPicture(canvas.dc(), &link, 0, 0, 40, 20), 1);
        canvas.SavePng(k.background == -1 ? L"pictures_linked_two_colours_no_back.png" : L"pictures_linked_two_colours.png");
        EXPECT_EQ(Rgb(canvas.Pixel(5, 10)), k.left);
        EXPECT_EQ(Rgb(canvas.Pixel(35, 10)), k.right);
        LoadedPicture* loaded = GetCachedPicture(1, link.cacheSlot);
        ASSERT_NE(loaded, nullptr);
        ASSERT_NE(loaded->picture, nullptr);
        EXPECT_EQ(loaded->picture->header.biBitCount, 1) << "kept as a one-bit picture drawn in the link's colours";
    }
    // Kept colours: the picture's own, in another cache slot.
    LinkedPictureRecord colour = LinkTo(file);
    ASSERT_EQ(LoadPictureWithBusyCursor(&colour), 0);
    GraphicsCanvas canvas(60, 30, 96, 96);
    ASSERT_EQ(DrawLinkedPicture(canvas.dc(), &colour, 0, 0, 40, 20), 1);
    EXPECT_EQ(Rgb(canvas.Pixel(5, 10)), 0x780000u);
    // A loaded picture is made ready to draw by locking it.
    LoadedPicture* loaded = GetCachedPicture(1, colour.cacheSlot);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(LockLinkedPicture(loaded));
    EXPECT_NE(loaded->picture->bits, nullptr);
    UnlockLinkedPicture(loaded);
    FreePictureCache();
}

// A preview drawn into a rectangle: the crop's sides follow the context's
// turn; a two-colour link is drawn in its colours.
TEST(LinkedPictures, PaletteAndMonoScreensGetDibsOfAtMost256Colours) {
    ScratchFolder folder;
    const std::wstring file = folder.File(L"deep.png");
    SaveDarkLightFile(file);
    FreePictureCache();
    SetPaletteOrMonoDisplay(true);
    LinkedPictureRecord link = LinkTo(file);
    ASSERT_EQ(LoadPictureWithBusyCursor(&link), 0);
    GraphicsCanvas canvas(60, 30, 96, 96);
    ASSERT_EQ(DrawLinkedPicture(canvas.dc(), &link, 0, 0, 40, 20), 1);
    SetPaletteOrMonoDisplay(false);
    canvas.SavePng(L"pictures_linked_palette_screen.png");
    LoadedPicture* loaded = GetCachedPicture(1, link.cacheSlot);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->picture, nullptr);
    EXPECT_EQ(loaded->picture->header.biBitCount, 8);
    EXPECT_NE(loaded->picture->palette, nullptr);
    // The two halves keep their colours through the reduction and the DIB blit.
    const uint32_t left = Rgb(canvas.Pixel(5, 10)), right = Rgb(canvas.Pixel(35, 10));
    EXPECT_NEAR(int(left >> 16), 0x78, 24);
    EXPECT_LT(int(left & 0xFFFF), 48);
    EXPECT_GT(int(right & 0xFF), 0x80);
    EXPECT_GT(int((right >> 8) & 0xFF), 0xD0);
    FreePictureCache();
}

TEST(LinkedPictures, PreviewInARectangle) {
    ScratchFolder folder;
    const std::wstring file = folder.File(L"preview.png");
    SavePictureFile(file, 100, 80);  // red left, blue right
    LinkedPictureRecord link = LinkTo(file);
    link.crop[0] = 5000;  // the left half cut away: all blue
    GraphicsCanvas canvas(120, 100, 96, 96);
    ASSERT_EQ(DrawLinkedPictureInRect(canvas.dc(), &link, 0, 0, 100, 80, 0, 0), 1);
    canvas.SavePng(L"pictures_linked_preview_cropped.png");
    EXPECT_EQ(Rgb(canvas.Pixel(10, 40)), 0x0000FFu);
    EXPECT_EQ(Rgb(canvas.Pixel(90, 40)), 0x0000FFu);
    EXPECT_EQ(Rgb(canvas.Pixel(110, 90)), 0xFFFFFFu);
    // Two colours: the dark half in the foreground, the light one in the
    // background.
    const std::wstring twoTone = folder.File(L"two.png");
    SaveDarkLightFile(twoTone);
    LinkedPictureRecord two = LinkTo(twoTone);
    two.flags = 0;
    two.values[0] = int32_t(RGB(0, 128, 0));
    two.values[1] = int32_t(RGB(255, 0, 255));
    canvas.Clear();
    ASSERT_EQ(DrawLinkedPictureInRect(canvas.dc(), &two, 0, 0, 100, 80, 0, 0), 1);
    canvas.SavePng(L"pictures_linked_preview_two_colours.png");
    EXPECT_EQ(Rgb(canvas.Pixel(10, 40)), 0x008000u);
    EXPECT_EQ(Rgb(canvas.Pixel(90, 40)), 0xFF00FFu);
    LinkedPictureRecord missing = LinkTo(folder.File(L"none.png"));
    EXPECT_EQ(DrawLinkedPictureInRect(canvas.dc(), &missing, 0, 0, 10, 10, 0, 0), 0);
}

// An EPS link shows the TIFF preview of its binary header; one without a
// preview loads as an EPS link and draws the grey placeholder.
TEST(LinkedPictures, EpsLinksShowTheirPreview) {
    ScratchFolder folder;
    const std::wstring tiff = folder.File(L"preview.tif");
    SavePictureFile(tiff, 60, 40);
    const std::vector<uint8_t> preview = ReadWholeFile(tiff);
    ASSERT_FALSE(preview.empty());
    const std::string postscript = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 60 40\nshowpage\n";
    std::vector<uint8_t> eps(32 + postscript.size() + preview.size(), 0);
    auto put32 = [&](size_t at, uint32_t v) { memcpy(&eps[at], &v, 4); };
    put32(0, 0xC6D3D0C5u);
    put32(4, 32);
    put32(8, uint32_t(postscript.size()));
    put32(20, uint32_t(32 + postscript.size()));
    put32(24, uint32_t(preview.size()));
    eps[28] = eps[29] = 0xFF;
    memcpy(&eps[32], postscript.data(), postscript.size());
    memcpy(&eps[32 + postscript.size()], preview.data(), preview.size());
    const std::wstring file = folder.File(L"figure.eps");
    WriteWholeFile(file, eps);
    LinkedPictureRecord link = LinkTo(file);
    ASSERT_EQ(LoadPictureWithBusyCursor(&link), 0);
    EXPECT_EQ(link.type, 2);
    EXPECT_EQ(link.pixelWidth, 60);
    EXPECT_EQ(link.pixelHeight, 40);
    GraphicsCanvas canvas(80, 60, 96, 96);
    ASSERT_EQ(DrawLinkedPicture(canvas.dc(), &link, 0, 0, 60, 40), 1);
    canvas.SavePng(L"pictures_linked_eps_preview.png");
    EXPECT_EQ(Rgb(canvas.Pixel(10, 20)), 0xFF0000u);
    EXPECT_EQ(Rgb(canvas.Pixel(50, 20)), 0x0000FFu);
    // Straight into a device that takes no PostScript: the preview from its
    // place in the file, the link pointed back at the EPS file after.
    canvas.Clear();
    const int32_t offset = link.offset;
    ASSERT_EQ(DrawLinkedVectorFile(canvas.dc(), &link, 0, 0, 60, 40), 1);
    EXPECT_EQ(link.offset, offset);
    EXPECT_EQ(std::wstring(link.path), file);
    EXPECT_EQ(Rgb(canvas.Pixel(10, 20)), 0xFF0000u);
    EXPECT_EQ(Rgb(canvas.Pixel(50, 20)), 0x0000FFu);

    const std::wstring plain = folder.File(L"plain.eps");
    WriteWholeFile(plain, std::vector<uint8_t>(postscript.begin(), postscript.end()));
    LinkedPictureRecord bare = LinkTo(plain);
    ASSERT_EQ(LoadPictureWithBusyCursor(&bare), 0);
    EXPECT_EQ(bare.type, 2);
    canvas.Clear();
    EXPECT_EQ(DrawLinkedPicture(canvas.dc(), &bare, 0, 0, 40, 40), 0);
    EXPECT_NE(bare.flags & kLinkLoadFailed, 0);
    EXPECT_EQ(DrawLinkedPicture(canvas.dc(), &bare, 0, 0, 40, 40), 1);
    EXPECT_EQ(Rgb(canvas.Pixel(20, 20)), 0xC0C0C0u);
    FreePictureCache();
}

// On a printer a linked metafile is played into the device itself, laid
// into the frame by its header's box.
TEST(LinkedPictures, MetafileLinksPlayIntoAPrinter) {
    ScratchFolder folder;
    HDC recorder = CreateMetaFileW(nullptr);
    HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
    RECT half = {0, 0, 100, 100};
    FillRect(recorder, &half, green);
    HMETAFILE h = CloseMetaFile(recorder);
    std::vector<uint8_t> bits(GetMetaFileBitsEx(h, 0, nullptr));
    GetMetaFileBitsEx(h, UINT(bits.size()), bits.data());
    DeleteMetaFile(h);
    DeleteObject(green);
    // A placeable header: box 0, 0, 200, 100 at 96 units an inch.
    std::vector<uint8_t> file(22 + bits.size(), 0);
    const uint32_t key = 0x9AC6CDD7;
    memcpy(&file[0], &key, 4);
    const int16_t box[4] = {0, 0, 200, 100};
    memcpy(&file[6], box, 8);
    const uint16_t inch = 96;
    memcpy(&file[14], &inch, 2);
    uint16_t sum = 0;
    for (int i = 0; i < 10; ++i) sum ^= uint16_t(file[2 * i] | file[2 * i + 1] << 8);
    memcpy(&file[20], &sum, 2);
    memcpy(&file[22], bits.data(), bits.size());
    const std::wstring path = folder.File(L"half.wmf");
    ASSERT_TRUE(WriteWholeFile(path, file));
    LinkedPictureRecord link = LinkTo(path);
    ASSERT_EQ(LoadPictureWithBusyCursor(&link), 0);
    EXPECT_EQ(link.type, 1);
    GraphicsCanvas printed(120, 80, 96, 96);
    printed.dc()->kind = kDCPrinter;
    EXPECT_EQ(DrawLinkedPicture(printed.dc(), &link, 10, 10, 100, 50), 1);
    printed.dc()->kind = kDCMemory;
    printed.SavePng(L"pictures_linked_metafile_printed.png");
    // The left half of the box is green: 10..60 across, 10..60 down.
    EXPECT_EQ(Rgb(printed.Pixel(30, 30)), 0x00A000u);
    EXPECT_EQ(Rgb(printed.Pixel(90, 30)), 0xFFFFFFu);
    EXPECT_EQ(Rgb(printed.Pixel(5, 5)), 0xFFFFFFu);
}
