#include "pictures/picture_dib.h"

#include <cstring>

#include "base/memory.h"
#include "pictures/picture_handle.h"

HBITMAP CreatePictureDIBSection(const PictureHandle* picture, HDC hdc) {
    if (!picture || !picture->bits || picture->header.biWidth <= 0 || picture->header.biHeight <= 0) return nullptr;
    const uint32_t entries = picture->palette && picture->paletteCount > 0 && picture->paletteCount <= 256
                                 ? uint32_t(picture->paletteCount)
                                 : 0;
    auto* info = static_cast<BITMAPINFO*>(AllocMem(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD)));
    if (!info) return nullptr;
    info->bmiHeader = picture->header;
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biCompression = BI_RGB;
    info->bmiHeader.biClrUsed = entries;
    if (entries) memcpy(info->bmiColors, picture->palette, entries * 4);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(hdc, info, DIB_RGB_COLORS, &bits, nullptr, 0);
    FreeMem(info);
    if (!bitmap || !bits) {
        if (bitmap) DeleteObject(bitmap);
        return nullptr;
    }
    const uint32_t size = GetDibImageSize(picture->header);
    const uint32_t have = uint32_t(picture->bitsSize);
    memcpy(bits, picture->bits, size < have ? size : have);
    GdiFlush();
    return bitmap;
}
