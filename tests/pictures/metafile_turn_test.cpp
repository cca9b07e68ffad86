// Bitmap records of a linked metafile turn with the drawing: a quarter
// turn clockwise takes the picture's right side down, for the vector
// records and for the bitmap inside the bitmap record alike.
#include <gtest/gtest.h>
#include <windows.h>
#include <vector>
#include "base/memory_stream.h"
#include "pictures/metafile.h"
#include "tests/support/graphics_canvas.h"
TEST(MetafileTurn, BitmapRecordsTurnWithTheDrawing) {
    HDC mf = CreateMetaFileW(nullptr);
    SetWindowOrgEx(mf, 0, 0, nullptr);
    SetWindowExtEx(mf, 200, 100, nullptr);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(mf, red);
    Rectangle(mf, 0, 0, 50, 50);  // red square at the top-left
    // A 2 x 1 bitmap: left green, right blue, over the right half.
    struct { BITMAPINFOHEADER h; uint32_t px[2]; } dib = {{40, 2, 1, 1, 32, BI_RGB, 8, 0, 0, 0, 0}, {0x00FF00, 0x0000FF}};
    StretchDIBits(mf, 100, 0, 100, 100, 0, 0, 2, 1, dib.px, reinterpret_cast<BITMAPINFO*>(&dib.h), DIB_RGB_COLORS, SRCCOPY);
    HMETAFILE h = CloseMetaFile(mf);
    std::vector<uint8_t> bits(GetMetaFileBitsEx(h, 0, nullptr));
    GetMetaFileBitsEx(h, UINT(bits.size()), bits.data());
    // Placeable header in front.
    std::vector<uint8_t> file(22, 0);
    uint32_t key = 0x9AC6CDD7; memcpy(&file[0], &key, 4);
    int16_t box[4] = {0, 0, 200, 100}; memcpy(&file[6], box, 8);
    uint16_t inch = 96; memcpy(&file[14], &inch, 2);
    uint16_t sum = 0; for (int i = 0; i < 10; ++i) sum ^= uint16_t(file[2*i] | file[2*i+1] << 8); memcpy(&file[20], &sum, 2);
    file.insert(file.end(), bits.begin(), bits.end());
    for (uint32_t angle : {0u, 9000u}) {
        GraphicsCanvas canvas(300, 300, 96, 96);
        MemoryReader reader(file.data(), int32_t(file.size()));
        MetafileLink link = {};
        link.background = RGB(255, 255, 255);
        DrawMetafileFile(canvas.dc(), reader, &link, 10, 10, 200, 100, angle);
        canvas.SavePng(angle ? L"pictures_metafile_turn_90.png" : L"pictures_metafile_turn_0.png");
        if (angle == 0) {
            EXPECT_EQ(canvas.Pixel(130, 50), RGB(0, 255, 0));
            EXPECT_EQ(canvas.Pixel(190, 50), RGB(0, 0, 255));
        } else {
            // The bitmap's left (green) above its right (blue).
            EXPECT_EQ(canvas.Pixel(5, 130), RGB(0, 255, 0));
            EXPECT_EQ(canvas.Pixel(5, 190), RGB(0, 0, 255));
        }
    }
    DeleteMetaFile(h);
    DeleteObject(red);
}
