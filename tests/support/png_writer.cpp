/*
 * Copies the bitmap selected in a device context out as 24-bit rows and has libpng write them to a
 * file. False means that the copy, the opening of the file or the encoding failed.
 */
#include "tests/support/png_writer.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace {

// libpng leaves by longjmp on failure: nothing here changes after setjmp.
bool WritePngRows(FILE* file, int width, int height, const unsigned char* rows, int stride) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // GetDIBits delivers blue first, while PNG stores red first.
    png_set_bgr(png);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, rows + size_t(y) * size_t(stride));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool SaveBitmapAsPng(HDC hdc, int width, int height, const std::wstring& path) {
    // The negative height asks for top-down rows, the order png_write_row expects.
    BITMAPINFOHEADER bih = {40, width, -height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    // GDI pads rows to 4 bytes: 5 pixels take 16.
    const int stride = ((width * 3) + 3) & ~3;
    std::vector<unsigned char> rows(size_t(stride) * size_t(height));
    HBITMAP bitmap = static_cast<HBITMAP>(GetCurrentObject(hdc, OBJ_BITMAP));
    if (!GetDIBits(hdc, bitmap, 0, UINT(height), rows.data(), reinterpret_cast<BITMAPINFO*>(&bih), DIB_RGB_COLORS))
        return false;
    FILE* f = _wfopen(path.c_str(), L"wb");
    if (!f) return false;
    // A libpng failure comes back as false, not as a jump out of this function, so the file is
    // closed either way.
    const bool ok = WritePngRows(f, width, height, rows.data(), stride);
    fclose(f);
    return ok;
}

