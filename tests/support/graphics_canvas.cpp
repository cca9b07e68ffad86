/*
 * Draws into an off-screen 32-bit bitmap and lets tests read it back as single pixels, counts,
 * bounds or image files. The constructor makes the context, swaps in its own bitmap and clears it;
 * the other methods go through that context's HDC, so they need the creation to have succeeded.
 */
#include "tests/support/graphics_canvas.h"

#include <cstdio>
#include <vector>

#include "graphics/device_context.h"
#include "tests/support/png_writer.h"
#include "tests/support/test_paths.h"

GraphicsCanvas::GraphicsCanvas(int w, int h, int logicalScale, int deviceScale) : width(w), height(h) {
    context = CreateMemoryDeviceContext(nullptr, w, h);
    // Pixels of 32 bits whatever the display's depth: a bitmap like the
    // screen's would round colours on a display of 8 or 16 bits (as
    // xvfb-run gives by default), and exact pixel checks would fail there.
    BITMAPINFO info = {};
    // The negative height makes the bitmap top-down, with row 0 first in memory.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP own = context ? CreateDIBSection(GetDCHandle(context), &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (own) {
        // SelectObject returns the bitmap that was selected before, which can be deleted only now
        // that it is out of the context. ownBitmap must then name the new one, as the old handle
        // is gone.
        DeleteObject(SelectObject(GetDCHandle(context), own));
        context->ownBitmap = own;
    }
    if (context) {
        SetLogicalScale(context, logicalScale, logicalScale, nullptr);
        SetDeviceScale(context, deviceScale, deviceScale, nullptr);
        Clear();
    }
}

GraphicsCanvas::~GraphicsCanvas() {
    if (context) ReleaseMemoryDeviceContext(context);
}

HDC GraphicsCanvas::hdc() const { return GetDCHandle(context); }

void GraphicsCanvas::Clear(COLORREF colour) {
    HBRUSH b = CreateSolidBrush(colour);
    RECT all = {0, 0, width, height};
    FillRect(hdc(), &all, b);
    DeleteObject(b);
}

COLORREF GraphicsCanvas::Pixel(int x, int y) const { return GetPixel(hdc(), x, y); }

// The right and bottom edges are left out, so {0, 0, 2, 3} covers 6 pixels.
int GraphicsCanvas::CountPixels(const RECT& a, COLORREF colour) const {
    int n = 0;
    for (int y = a.top; y < a.bottom; ++y)
        for (int x = a.left; x < a.right; ++x)
            if (Pixel(x, y) == colour) ++n;
    return n;
}

RECT GraphicsCanvas::InkBounds(COLORREF background) const {
    // The bounds start inside out, so the first ink pixel sets all four. Right and bottom are the
    // last ink pixels themselves: a single dot at (3, 4) gives {3, 4, 3, 4}, and CountPixels needs
    // 1 added to both. A blank canvas returns the starting values.
    RECT r = {width, height, -1, -1};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (Pixel(x, y) != background) {
                if (x < r.left) r.left = x;
                if (y < r.top) r.top = y;
                if (x > r.right) r.right = x;
                if (y > r.bottom) r.bottom = y;
            }
    return r;
}

bool GraphicsCanvas::SaveBmp(const wchar_t* name) const {
    std::wstring path = BuildOutputPath(name);
    size_t slash = path.find_last_of(L"\\/");
    // Makes the last folder level only; the result is ignored because the call also fails when the
    // folder exists.
    if (slash != std::wstring::npos) CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);
    // The positive height asks GetDIBits for bottom-up rows, the usual order in a BMP file.
    BITMAPINFOHEADER bih = {40, width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    // BMP rows are padded to 4 bytes: a width of 5 needs 15 and takes 16.
    int stride = ((width * 3) + 3) & ~3;
    std::vector<unsigned char> rows(size_t(stride) * size_t(height));
    HBITMAP bitmap = static_cast<HBITMAP>(GetCurrentObject(hdc(), OBJ_BITMAP));
    GetDIBits(hdc(), bitmap, 0, UINT(height), rows.data(), reinterpret_cast<BITMAPINFO*>(&bih), DIB_RGB_COLORS);
    // The pixels start at byte 54, after the 14-byte file header and the 40-byte info header.
    BITMAPFILEHEADER bfh = {0x4D42, DWORD(14 + 40 + rows.size()), 0, 0, 54};
    FILE* f = _wfopen(path.c_str(), L"wb");
    if (!f) return false;
    fwrite(&bfh, 14, 1, f);
    fwrite(&bih, 40, 1, f);
    fwrite(rows.data(), rows.size(), 1, f);
    fclose(f);
    return true;
}

bool GraphicsCanvas::SavePng(const wchar_t* name) const {
    // A name with a drive letter is used as it stands. Testing name[0] first keeps an empty name
    // from being read past its end.
    std::wstring path = name[0] && name[1] == L':' ? std::wstring(name) : BuildOutputPath(name);
    size_t slash = path.find_last_of(L"\\/");
    if (slash != std::wstring::npos) CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);
    return SaveBitmapAsPng(hdc(), width, height, path);
}
