// Drawing decoded pictures with real GDI: stretched, cropped and
// transparent rasters, metafiles through their cached bitmap, the display
// attributes of picture records, tiling; pictures saved to look at.
#include <gtest/gtest.h>

#include <windows.h>
#include <winspool.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/device_context.h"
#include "pictures/image_codec.h"
#include "pictures/picture_attributes.h"
#include "pictures/picture_draw.h"
#include "pictures/picture_handle.h"
#include "pictures/picture_load_save.h"
#include "pictures/picture_packing.h"
#include "pictures/picture_record.h"
#include "tests/pictures/codec_fixtures.h"
#include "tests/support/graphics_canvas.h"

namespace {

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00;

// Four quadrants (red, green / blue, yellow), 0xRRGGBB, as a BMP file.
std::vector<uint8_t> QuadrantBmp(int32_t w, int32_t h, int bits = 24, uint32_t keyAt = 0xFFFFFFFF) {
    PictureHandle p = MakeTestPicture(w, h, bits);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint32_t c = y < h / 2 ? (x < w / 2 ? kRed : kGreen) : (x < w / 2 ? kBlue : kYellow);
            if (keyAt != 0xFFFFFFFF && x == w / 4 && y == h / 4) c = keyAt;
            uint8_t* row = p.bits + size_t(h - 1 - y) * p.stride;
            if (bits == 24) {
                row[3 * x] = uint8_t(c), row[3 * x + 1] = uint8_t(c >> 8), row[3 * x + 2] = uint8_t(c >> 16);
            } else {  // 5-5-5
                const uint16_t v = uint16_t(((c >> 19) & 31) << 10 | ((c >> 11) & 31) << 5 | ((c >> 3) & 31));
                row[2 * x] = uint8_t(v), row[2 * x + 1] = uint8_t(v >> 8);
            }
        }
    // The file by hand: file header, info header, rows.
    const uint32_t bitsAt = 54 + (bits == 16 ? 0 : 0);
    std::vector<uint8_t> file(bitsAt + size_t(p.bitsSize));
    file[0] = 'B', file[1] = 'M';
    const uint32_t size = uint32_t(file.size());
    memcpy(&file[2], &size, 4);
    memcpy(&file[10], &bitsAt, 4);
    BITMAPINFOHEADER info = {40, w, h, 1, WORD(bits), BI_RGB, uint32_t(p.bitsSize), 2953, 2953, 0, 0};
    memcpy(&file[14], &info, 40);
    memcpy(&file[bitsAt], p.bits, size_t(p.bitsSize));
    FreePictureData(&p);
    return file;
}

// A Windows metafile: a red left half and a blue right half over 100 x 50.
std::vector<uint8_t> HalvesMetafile() {
    HDC mf = CreateMetaFileW(nullptr);
    SetWindowOrgEx(mf, 0, 0, nullptr);
    SetWindowExtEx(mf, 100, 50, nullptr);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), blue = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(mf, GetStockObject(NULL_PEN));
    SelectObject(mf, red);
    Rectangle(mf, 0, 0, 51, 51);
    SelectObject(mf, blue);
    Rectangle(mf, 50, 0, 101, 51);
    HMETAFILE h = CloseMetaFile(mf);
    DeleteObject(red);
    DeleteObject(blue);
    std::vector<uint8_t> bytes(GetMetaFileBitsEx(h, 0, nullptr));
    GetMetaFileBitsEx(h, UINT(bytes.size()), bytes.data());
    DeleteMetaFile(h);
    return bytes;
}

// A metafile with a word in it over a blue box, 100 x 50.
std::vector<uint8_t> WordMetafile() {
    HDC mf = CreateMetaFileW(nullptr);
    SetWindowOrgEx(mf, 0, 0, nullptr);
    SetWindowExtEx(mf, 100, 50, nullptr);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(mf, GetStockObject(NULL_PEN));
    SelectObject(mf, blue);
    Rectangle(mf, 0, 0, 101, 26);
    TextOutW(mf, 5, 30, L"Vector", 6);
    HMETAFILE h = CloseMetaFile(mf);
    DeleteObject(blue);
    std::vector<uint8_t> bytes(GetMetaFileBitsEx(h, 0, nullptr));
    GetMetaFileBitsEx(h, UINT(bytes.size()), bytes.data());
    DeleteMetaFile(h);
    return bytes;
}

struct RecordKinds {
    std::wstring text;
    int rasters = 0;
};

int CALLBACK CollectRecord(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM user) {
    auto* kinds = reinterpret_cast<RecordKinds*>(user);
    if (record->iType == EMR_EXTTEXTOUTW) {
        const auto* t = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
        kinds->text.append(reinterpret_cast<const wchar_t*>(reinterpret_cast<const uint8_t*>(record) + t->emrtext.offString),
                           t->emrtext.nChars);
    }
    // A fill goes as a blit without a source bitmap; a picture with one.
    if (record->iType == EMR_BITBLT || record->iType == EMR_STRETCHBLT) {
        if (reinterpret_cast<const EMRBITBLT*>(record)->cbBmiSrc) ++kinds->rasters;
    } else if (record->iType == EMR_STRETCHDIBITS || record->iType == EMR_SETDIBITSTODEVICE) {
        ++kinds->rasters;
    }
    return 1;
}

uint32_t Rgb(COLORREF c) { return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c); }

}  // namespace

TEST(PictureDrawing, StretchedCroppedAndOneRenderForTwoDraws) {
    const std::vector<uint8_t> bmp = QuadrantBmp(8, 8);
    PictureHandle* p = LoadPictureFromMemory(bmp.data(), uint32_t(bmp.size()));
    ASSERT_NE(p, nullptr);
    GraphicsCanvas canvas(100, 100, 96, 96);
    const int before = PictureDrawing().renderCount;
    const RECT whole = {10, 10, 49, 49};
    DrawPicture(p, canvas.hdc(), &whole, nullptr, 0, 0);
    DrawPicture(p, canvas.hdc(), &whole, nullptr, 0, 0);
    EXPECT_EQ(PictureDrawing().renderCount - before, 1);  // scaled once, blitted twice
    const RECT wider = {10, 10, 50, 49};
    DrawPicture(p, canvas.hdc(), &wider, nullptr, 0, 0);
    EXPECT_EQ(PictureDrawing().renderCount - before, 1);  // one pixel wider reuses it
    EXPECT_EQ(Rgb(canvas.Pixel(15, 15)), kRed);
    EXPECT_EQ(Rgb(canvas.Pixel(45, 15)), kGreen);
    EXPECT_EQ(Rgb(canvas.Pixel(15, 45)), kBlue);
    EXPECT_EQ(Rgb(canvas.Pixel(45, 45)), kYellow);
    EXPECT_EQ(Rgb(canvas.Pixel(5, 5)), 0xFFFFFFu);
    // Only the right half of the picture, stretched over 40 x 20.
    const RECT part = {4, 0, 7, 7}, at = {55, 60, 94, 79};
    DrawPicture(p, canvas.hdc(), &at, &part, 0, 0);
    EXPECT_EQ(Rgb(canvas.Pixel(60, 62)), kGreen);
    EXPECT_EQ(Rgb(canvas.Pixel(90, 77)), kYellow);
    EXPECT_EQ(canvas.CountPixels(RECT{55, 60, 95, 80}, RGB(255, 0, 0)), 0);
    // Without any cache, straight from the bits.
    const RECT dibAt = {10, 60, 25, 75};
    DrawPictureDIB(p, canvas.hdc(), &dibAt, nullptr);
    EXPECT_EQ(Rgb(canvas.Pixel(12, 62)), kRed);
    EXPECT_EQ(Rgb(canvas.Pixel(23, 73)), kYellow);
    EXPECT_TRUE(canvas.SavePng(L"pictures_draw_stretched_cropped.png"));
    FreePicture(p);
}

TEST(PictureDrawing, TransparentByMasksAndInAWindow) {
    const std::vector<uint8_t> bmp = QuadrantBmp(8, 8, 24, 0xFEFDFE);
    PictureHandle* p = LoadPictureFromMemory(bmp.data(), uint32_t(bmp.size()));
    ASSERT_NE(p, nullptr);
    GraphicsCanvas canvas(100, 60, 96, 96);
    canvas.Clear(RGB(0, 0, 0));
    const RECT at = {0, 0, 79, 39};
    DrawPictureTransparent(p, canvas.hdc(), &at, nullptr, 0xFEFDFE, 0, 0);
    // The key pixel (2, 2) covers (20..29, 10..14): the black background shows.
    EXPECT_EQ(Rgb(canvas.Pixel(24, 12)), 0u);
    EXPECT_EQ(Rgb(canvas.Pixel(5, 5)), kRed);
    EXPECT_EQ(Rgb(canvas.Pixel(75, 35)), kYellow);
    ASSERT_NE(p->cacheEntry, nullptr);
    EXPECT_NE(static_cast<CachedBitmapEntry*>(p->cacheEntry)->mask, nullptr);
    // The pixel fallback gives the same: a mask made from the device's pixels.
    HBITMAP image = nullptr, mask = nullptr;
    HBITMAP source = CreateCompatibleBitmap(canvas.hdc(), 4, 4);
    EXPECT_EQ(CreateTransparencyMasks(canvas.hdc(), &mask, &image, source, 4, 4, 0), 1);
    DeleteObject(image);
    DeleteObject(mask);
    DeleteObject(source);
    EXPECT_TRUE(canvas.SavePng(L"pictures_draw_transparent.png"));

    // A real window on the display.
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 120, 80, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    UpdateWindow(window);
    HDC wdc = GetDC(window);
    const RECT inWindow = {10, 10, 89, 49};
    DrawPictureTransparent(p, wdc, &inWindow, nullptr, 0xFEFDFE, 0, 0);
    GdiFlush();
    EXPECT_EQ(Rgb(GetPixel(wdc, 15, 15)), kRed);
    EXPECT_EQ(Rgb(GetPixel(wdc, 85, 45)), kYellow);
    ReleaseDC(window, wdc);
    DestroyWindow(window);
    FreePicture(p);
}

TEST(PictureDrawing, MetafilesThroughTheCachedBitmap) {
    const std::vector<uint8_t> wmf = HalvesMetafile();
    PictureHandle* p = LoadPictureFromMemory(wmf.data(), uint32_t(wmf.size()));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->format, kPictureMetafile);
    GraphicsCanvas canvas(120, 60, 96, 96);
    const int before = PictureDrawing().renderCount;
    const RECT at = {0, 0, 99, 49};
    DrawPicture(p, canvas.hdc(), &at, nullptr, 0, 0);
    DrawPicture(p, canvas.hdc(), &at, nullptr, 0, 0);
    EXPECT_EQ(PictureDrawing().renderCount - before, 1);
    EXPECT_EQ(Rgb(canvas.Pixel(20, 25)), kRed);
    EXPECT_EQ(Rgb(canvas.Pixel(80, 25)), kBlue);
    // Transparent: rendered on the key colour, which is masked out.
    canvas.Clear(RGB(0, 255, 0));
    const RECT small = {0, 0, 49, 24};
    DrawPictureTransparent(p, canvas.hdc(), &small, nullptr, kMetafileBackground, 0, 0);
    EXPECT_EQ(Rgb(canvas.Pixel(10, 10)), kRed);
    EXPECT_EQ(Rgb(canvas.Pixel(100, 40)), kGreen);
    EXPECT_TRUE(canvas.SavePng(L"pictures_draw_metafile.png"));
    // A huge destination is rendered at no more than 4,000,000 pixels.
    const RECT huge = {0, 0, 3999, 1999};
    DrawPicture(p, canvas.hdc(), &huge, nullptr, 0, 0);
    EXPECT_LE(int64_t(p->bitmapWidth) * p->bitmapHeight, 4000000);
    EXPECT_GE(int64_t(p->bitmapWidth) * p->bitmapHeight, 3990000);
    EXPECT_EQ(Rgb(canvas.Pixel(20, 25)), kRed);
    FreePicture(p);
}

TEST(PictureDrawing, MetafilesOnAPagePaintedAsPrintedGoAsTheirRecords) {
    const std::vector<uint8_t> wmf = WordMetafile();
    PictureRecord* record = CreatePictureRecord(wmf.data(), int32_t(wmf.size()), kKindWmf, nullptr);
    ASSERT_TRUE(record && record->decoded);
    // Into a recording that stands for the printer: the word stays a word.
    HDC recording = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(recording, nullptr);
    DeviceContext* dc = GetDeviceContextForHDC(nullptr, recording, kDCPrinterLike);
    ASSERT_NE(dc, nullptr);
    // As a picture frame draws it: the metafile's own background is clear.
    PictureAttributes initial;
    InitPictureAttributes(&initial);
    const RECT r = {0, 0, 199, 99};
    EXPECT_EQ(DrawPictureRecord(record, dc, &r, &initial, 1, 0), 1);
    EXPECT_EQ(PictureDrawing().printing, 0);
    DeleteDeviceContext(dc);
    HENHMETAFILE emf = CloseEnhMetaFile(recording);
    ASSERT_NE(emf, nullptr);
    RecordKinds kinds;
    EnumEnhMetaFile(nullptr, emf, CollectRecord, &kinds, nullptr);
    DeleteEnhMetaFile(emf);
    EXPECT_EQ(kinds.text, L"Vector");
    EXPECT_EQ(kinds.rasters, 0);
    // On a bitmap that stands for the printer it looks as on the screen,
    // whatever state the page's text left in the context.
    GraphicsCanvas canvas(200, 100, 96, 96);
    canvas.dc()->kind = kDCPrinterLike;
    SetTextAlign(canvas.hdc(), TA_BASELINE);
    EXPECT_EQ(DrawPictureRecord(record, canvas.dc(), &r, nullptr, 1, 0), 1);
    EXPECT_EQ(Rgb(canvas.Pixel(100, 20)), kBlue);
    EXPECT_GT(canvas.CountPixels(RECT{0, 60, 200, 100}, RGB(0, 0, 0)), 40);
    EXPECT_TRUE(canvas.SavePng(L"pictures_draw_metafile_as_printed.png"));
    DestroyPictureRecord(record);
}

// A picture shrunk for print keeps its colours: the context's default
// stretch mode would AND neighbouring rows together (red and green to black).
TEST(PictureDrawing, PicturesShrunkForPrintKeepTheirColours) {
    PictureHandle stripes = MakeTestPicture(8, 8, 24);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x) {
            uint8_t* px = stripes.bits + size_t(y) * stripes.stride + 3 * size_t(x);
            px[0] = 0, px[1] = (y & 1) ? 0xFF : 0, px[2] = (y & 1) ? 0 : 0xFF;
        }
    GraphicsCanvas canvas(40, 40, 96, 96);
    canvas.dc()->kind = kDCPrinterLike;
    const RECT half = {10, 10, 17, 13};
    EXPECT_EQ(DrawPicture(&stripes, canvas.hdc(), &half, nullptr, 0, 1), 1);
    EXPECT_EQ(canvas.CountPixels(RECT{10, 10, 18, 14}, RGB(0, 0, 0)), 0);
    EXPECT_EQ(canvas.CountPixels(RECT{10, 10, 18, 14}, RGB(255, 0, 0)) +
                  canvas.CountPixels(RECT{10, 10, 18, 14}, RGB(0, 255, 0)), 32);
    RemoveCachedBitmap(&stripes);
    FreePictureData(&stripes);
}

TEST(PictureDrawing, AttributesOfPictureRecords) {
    const std::vector<uint8_t> bmp = QuadrantBmp(16, 16), wmf = HalvesMetafile();
    const std::vector<uint8_t> bmp16 = QuadrantBmp(16, 16, 16, 0x00FF00);
    PictureRecord* raster = CreatePictureRecord(bmp.data(), int32_t(bmp.size()), kKindBmp, nullptr);
    PictureRecord* metafile = CreatePictureRecord(wmf.data(), int32_t(wmf.size()), kKindWmf, nullptr);
    // Records decode to 24 bits; a 16-bit picture is put in by hand.
    PictureRecord* sixteen = CreatePictureRecord(bmp16.data(), int32_t(bmp16.size()), kKindBmp, nullptr);
    ASSERT_TRUE(raster->decoded && metafile->decoded && sixteen->decoded);
    FreePicture(sixteen->decoded);
    sixteen->decoded = LoadPictureByType(bmp16.data(), 0, uint32_t(bmp16.size()), -1, kCodecMemory | kLoadKeepDepth);
    ASSERT_NE(sixteen->decoded, nullptr);
    ASSERT_EQ(sixteen->decoded->header.biBitCount, 16);
    struct Case {
        const char* name;
        PictureRecord* record;
        void (*set)(PictureAttributes*);
        // A probe in the 80 x 80 picture and the colour expected there.
        int x, y;
        uint32_t rgb;
    } cases[] = {
        {"crop_left_half", raster, [](PictureAttributes* a) { a->cropLeft = 5000; }, 10, 10, kGreen},
        {"rotate_90_metafile", metafile, [](PictureAttributes* a) { a->rotation = 90; }, 40, 10, kRed},  // clockwise
        {"rotate_45_metafile", metafile, [](PictureAttributes* a) { a->rotation = 45; }, 40, 40, 0xFFFFFF + 1},
        {"grey", raster, [](PictureAttributes* a) { a->colourMode = 1; }, 10, 10, 0xFFFFFF + 1},
        {"duotone", raster,
         [](PictureAttributes* a) {
             a->colourMode = 2, a->duotone1 = 0x800000, a->duotone2 = 0x00FFFF;  // dark blue, yellow
         },
         70, 70, kYellow},
        {"brightness", raster, [](PictureAttributes* a) { a->brightness = -50; }, 10, 10, 0x7F0000},  // 255 - 128
        {"contrast", raster, [](PictureAttributes* a) { a->contrast = 50; }, 10, 10, 0xFFFFFF + 1},
        {"gamma", raster, [](PictureAttributes* a) { a->gamma = 200; }, 10, 10, 0xFFFFFF + 1},
        {"transparent_16_bit", sixteen,
         [](PictureAttributes* a) { a->transparencyMode = 2, a->transparentColour = 0x00FF00; }, 70, 10, 0x202020},
    };
    for (const Case& c : cases) {
        GraphicsCanvas canvas(80, 80, 96, 96);
        canvas.Clear(RGB(32, 32, 32));
        PictureAttributes a;
        InitPictureAttributes(&a);
        c.set(&a);
        const RECT r = {0, 0, 79, 79};
        EXPECT_EQ(DrawPictureRecord(c.record, canvas.dc(), &r, &a, 1, 0), 1) << c.name;
        const uint32_t got = Rgb(canvas.Pixel(c.x, c.y));
        if (c.rgb <= 0xFFFFFF) {
            EXPECT_EQ(got, c.rgb) << c.name;
        }
        if (std::string(c.name) == "grey") {
            EXPECT_EQ(got >> 16, got & 0xFF) << c.name;
            EXPECT_EQ((got >> 8) & 0xFF, got & 0xFF) << c.name;
        }
        if (std::string(c.name) == "rotate_45_metafile") {
            EXPECT_NE(got, 0x202020u) << c.name;
        }
        if (std::string(c.name) == "contrast") {
            EXPECT_LT(got >> 16, 0xFFu) << c.name;
        }
        EXPECT_TRUE(canvas.SavePng((L"pictures_attr_" + std::wstring(c.name, c.name + strlen(c.name)) + L".png").c_str()));
        // Drawn again with the same attributes: the derived picture is reused.
        PictureHandle* derived = c.record->derived;
        DrawPictureRecord(c.record, canvas.dc(), &r, &a, 1, 0);
        EXPECT_EQ(c.record->derived, derived) << c.name;
    }
    // Initial attributes draw the decoded picture itself; nothing is kept.
    PictureRecord* plain = CreatePictureRecord(bmp.data(), int32_t(bmp.size()), kKindBmp, nullptr);
    PictureAttributes initial;
    InitPictureAttributes(&initial);
    GraphicsCanvas canvas(80, 80, 96, 96);
    const RECT r = {0, 0, 79, 79};
    DrawPictureRecord(plain, canvas.dc(), &r, &initial, 1, 0);
    EXPECT_EQ(plain->derived, nullptr);
    EXPECT_EQ(PictureDrawing().printing, 0);
    DestroyPictureRecord(plain);
    DestroyPictureRecord(raster);
    DestroyPictureRecord(metafile);
    DestroyPictureRecord(sixteen);
}

TEST(PictureDrawing, TileScales) {
    const std::vector<uint8_t> bmp = QuadrantBmp(8, 8);
    PictureRecord* r = CreatePictureRecord(bmp.data(), int32_t(bmp.size()), kKindBmp, nullptr);
    struct Case {
        int scale;
        int tile;
    } cases[] = {{0, 8}, {1, 42}, {2, 32}, {3, 25}, {4, 8}};  // 8 x 16 / (scale + 2)
    SetPictureTileOrigin(0, 0);
    for (const Case& c : cases) {
        GraphicsCanvas canvas(100, 100, 96, 96);
        const RECT all = {0, 0, 99, 99};
        EXPECT_EQ(DrawPictureRecord(r, canvas.dc(), &all, nullptr, 0, c.scale), 1);
        // Red starts each tile; the next tile starts red again one tile on.
        EXPECT_EQ(Rgb(canvas.Pixel(0, 0)), kRed) << c.scale;
        EXPECT_EQ(Rgb(canvas.Pixel(c.tile - 1, 0)), kGreen) << c.scale;
        EXPECT_EQ(Rgb(canvas.Pixel(c.tile, 0)), kRed) << c.scale;
        canvas.SavePng((L"pictures_tile_scale_" + std::to_wstring(c.scale) + L".png").c_str());
    }
    DestroyPictureRecord(r);
}

TEST(PictureDrawing, PrinterPaths) {
    // The screen is no PostScript printer.
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(IsPostScriptPrinter(screen), 0);
    ReleaseDC(nullptr, screen);
    wchar_t name[256];
    DWORD size = 256;
    if (!GetDefaultPrinterW(name, &size))
        GTEST_SKIP() << "no printer in the test prefix (the printing tests' printer has not landed)";
    HDC printer = CreateDCW(L"WINSPOOL", name, nullptr, nullptr);
    if (!printer) GTEST_SKIP() << "the default printer opens no device context";
    if (!IsPostScriptPrinter(printer)) {
        DeleteDC(printer);
        GTEST_SKIP() << "the default printer is not a PostScript printer";
    }
    // A transparent picture on a PostScript printer goes as an opaque image
    // with white where the colour was; nothing to read back from the page,
    // so the call must simply come through.
    const std::vector<uint8_t> bmp = QuadrantBmp(8, 8, 24, 0xFEFDFE);
    PictureHandle* p = LoadPictureFromMemory(bmp.data(), uint32_t(bmp.size()));
    const RECT at = {0, 0, 79, 79};
    EXPECT_EQ(DrawPictureTransparent(p, printer, &at, nullptr, 0xFEFDFE, 0, 1), 1);
    FreePicture(p);
    DeleteDC(printer);
}
