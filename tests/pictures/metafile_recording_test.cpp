// Metafiles played into a recording metafile context, as the page dump
// records a page to read its text back.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "pictures/metafile_player.h"
#include "tests/support/metafile_writer.h"

namespace {

// A 4 x 2 run-length bitmap of red pixels, in either compression, whose
// stored size is `extra` (0 or 2) bytes past a whole number of 32-bit
// words.
std::vector<uint8_t> RunLengthRedDib(uint32_t compression, uint32_t extra) {
    const uint8_t red = compression == BI_RLE8 ? 1 : 0x11;
    // Two rows of four, each ending its row, then the bitmap's end: 10
    // bytes; the first row's run in two halves makes 12.
    std::vector<uint8_t> runs = {4, red, 0, 0, 4, red, 0, 0, 0, 1};
    if (extra == 0) runs = {2, red, 2, red, 0, 0, 4, red, 0, 0, 0, 1};
    std::vector<uint8_t> dib(40 + 8, 0);
    auto put32 = [&dib](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) dib[at + i] = uint8_t(v >> (8 * i));
    };
    put32(0, 40);
    put32(4, 4);
    put32(8, 2);
    dib[12] = 1;
    dib[14] = compression == BI_RLE8 ? 8 : 4;
    put32(16, compression);
    put32(20, uint32_t(runs.size()));
    put32(32, 2);
    put32(44, 0xFF0000);  // entry 1: red (stored blue, green, red, 0)
    dib.insert(dib.end(), runs.begin(), runs.end());
    if (dib.size() % 2) dib.push_back(0);  // the record holds whole words
    return dib;
}

// The metafile played through the record check into a recording context
// mapped as a picture's frame is; null when it cannot be.
HENHMETAFILE RecordPlayback(const std::vector<uint8_t>& wmf, int windowX, int windowY, int viewportX, int viewportY) {
    HMETAFILE hmf = SetMetaFileBitsEx(UINT(wmf.size()), wmf.data());
    HDC recording = hmf ? CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr) : nullptr;
    if (!recording) {
        if (hmf) DeleteMetaFile(hmf);
        return nullptr;
    }
    SetMapMode(recording, MM_ANISOTROPIC);
    SetWindowExtEx(recording, windowX, windowY, nullptr);
    SetViewportExtEx(recording, viewportX, viewportY, nullptr);
    PlayMetafileFiltered(recording, hmf, 0);
    DeleteMetaFile(hmf);
    return CloseEnhMetaFile(recording);
}

// The text records of an enhanced metafile.
int TextRecordsOf(HENHMETAFILE emf) {
    const UINT size = GetEnhMetaFileBits(emf, 0, nullptr);
    std::vector<uint8_t> bits(size);
    GetEnhMetaFileBits(emf, size, bits.data());
    int texts = 0;
    for (size_t at = 0; at + 8 <= bits.size();) {
        uint32_t type, bytes;
        std::memcpy(&type, &bits[at], 4);
        std::memcpy(&bytes, &bits[at + 4], 4);
        if (type == EMR_EXTTEXTOUTW || type == EMR_EXTTEXTOUTA) ++texts;
        if (bytes < 8) break;
        at += bytes;
    }
    return texts;
}

}  // namespace

// A recording context stores a bitmap record's bitmap at the size its
// header gives and fails on a record that is not whole 32-bit words: a
// run-length bitmap of any size plays into it, and the recording draws it.
TEST(MetafileRecording, RunLengthBitmapsOfEverySizePlayIntoARecording) {
    for (uint32_t compression : {uint32_t(BI_RLE8), uint32_t(BI_RLE4)}) {
        for (uint32_t extra : {0u, 2u}) {
            SCOPED_TRACE(testing::Message() << "compression " << compression << ", size 4n + " << extra);
            const std::vector<uint8_t> wmf = MetafileWriter::Plain()
                                                 .SetMapMode(MM_ANISOTROPIC)
                                                 .WindowOrg(0, 0)
                                                 .WindowExt(40, 20)
                                                 .StretchDib(0, 0, 40, 20, 0, 0, 4, 2, RunLengthRedDib(compression, extra))
                                                 .Finish();
            HENHMETAFILE emf = RecordPlayback(wmf, 40, 20, 40, 20);
            ASSERT_NE(emf, nullptr);

            HDC screen = GetDC(nullptr);
            HDC mem = CreateCompatibleDC(screen);
            HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 20);
            ReleaseDC(nullptr, screen);
            HGDIOBJ old = SelectObject(mem, bitmap);
            RECT all = {0, 0, 40, 20};
            FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            EXPECT_TRUE(PlayEnhMetaFile(mem, emf, &all));
            EXPECT_EQ(GetPixel(mem, 20, 10), RGB(255, 0, 0));
            SelectObject(mem, old);
            DeleteObject(bitmap);
            DeleteDC(mem);
            DeleteEnhMetaFile(emf);
        }
    }
}

// The system renders every glyph whole whatever the device clips: a
// mapping that makes the letters hundreds of pictures tall (a window one
// unit high, from one damaged value) grew the program past a gigabyte.
// Such text is left out; letters of a picture's own size stay, however
// large the picture is on the device.
TEST(MetafileRecording, LettersFarTallerThanThePictureAreLeftOut) {
    struct Case {
        const char* what;
        int16_t windowX, windowY, fontHeight;
        int32_t viewport;
        int texts;
    } cases[] = {
        {"letters a tenth of the picture", 1000, 1000, -100, 600, 1},
        {"a window one unit high: letters 400 pictures tall", 14000, -1, -400, 600, 0},
        {"letters the picture's height, the picture 20,000 pixels", 1000, 1000, -1000, 20000, 1},
        {"letters five pictures tall", 1000, 1000, -5000, 2000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> wmf = MetafileWriter::Plain()
                                             .Objects(1)
                                             .WindowOrg(0, 0)
                                             .WindowExt(c.windowX, c.windowY)
                                             .Font(c.fontHeight, 0, "Arial")
                                             .Record(0x012D, {0})  // SELECTOBJECT
                                             .Text(10, 10, "ab")
                                             .Finish();
        HENHMETAFILE emf = RecordPlayback(wmf, c.windowX, c.windowY, c.viewport, c.viewport);
        ASSERT_NE(emf, nullptr);
        EXPECT_EQ(c.texts, TextRecordsOf(emf));
        DeleteEnhMetaFile(emf);
    }
}
