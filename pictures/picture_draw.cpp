/*
 * Draws pictures through a bitmap kept in a cache entry of the picture. A draw first drops an
 * entry that doesn't suit the request, then reuses or makes the bitmap, maps the source rectangle
 * onto it and copies it to the device. Transparent drawing needs a mask as well and an image whose
 * transparent pixels are black. The size, part, printing and mask colour fields of the picture
 * describe the cached bitmap and have to be set whenever a new one is stored. Metafiles may bypass
 * the cache and play straight into a printer, and DrawPictureDIB sends the bits to the device
 * without any cache.
 */
#include "pictures/picture_draw.h"

#include <cmath>
#include <cctype>
#include <cstring>

#include "base/memory.h"
#include "pictures/metafile.h"
#include "pictures/crop_scale.h"
#include "pictures/image_codec.h"
#include "pictures/picture_dib.h"
#include "pictures/picture_handle.h"
#include "pictures/picture_packing.h"

namespace {

// The code below changes only renderCount: it goes up when a metafile is played into a bitmap or a
// raster picture is scaled for the screen, not when a plain section of the whole picture is made.
PictureDrawingState drawingState = {0, 0, 0};

// In pixels. Larger metafile renderings for anything but a printer are made smaller and stretched
// when copied.
constexpr int64_t kMetafileRenderCap = 4000000;

// One pixel of difference is let through, so that a rectangle rounded differently from one draw to
// the next still finds its cached bitmap.
bool Near(int32_t a, int32_t b) { return a - b <= 1 && b - a <= 1; }

bool OnPrinter(HDC hdc) {
    const int tech = GetDeviceCaps(hdc, TECHNOLOGY);
    return tech == DT_RASPRINTER || tech == DT_PLOTTER;
}

// Fetch the entry again after AddCachedBitmap or RemoveCachedBitmap, since a pointer taken earlier
// may no longer be the picture's entry.
CachedBitmapEntry* EntryOf(const PictureHandle* p) { return static_cast<CachedBitmapEntry*>(p->cacheEntry); }

// Both rectangles include their right and bottom edges, hence the added 1: 0 to 99 is 100 pixels.
void Copy(HDC to, const RECT& d, HDC from, const RECT& s, DWORD rop) {
    const int dw = d.right - d.left + 1, dh = d.bottom - d.top + 1;
    const int sw = s.right - s.left + 1, sh = s.bottom - s.top + 1;
    if (dw == sw && dh == sh) {
        BitBlt(to, d.left, d.top, dw, dh, from, s.left, s.top, rop);
        return;
    }
    // A context's default mode ANDs the rows and columns a shrink drops,
    // which darkens a colour picture: they are dropped whole instead.
    const int mode = SetStretchBltMode(to, COLORONCOLOR);
    StretchBlt(to, d.left, d.top, dw, dh, from, s.left, s.top, sw, sh, rop);
    if (mode) SetStretchBltMode(to, mode);
}

// A compatible copy of the bitmap whose pixels of the colour are white
// (image) and the matching mask, made pixel by pixel: the way when no DIB
// section of the device's depth can be had.
HBITMAP PixelMask(HDC hdc, HBITMAP image, int32_t w, int32_t h, COLORREF colour, bool blackenImage) {
    // The image is selected into a context here, and GDI allows a bitmap in only one memory
    // context at a time, so the caller must have deselected it. With blackenImage the caller's
    // bitmap itself is changed.
    HBITMAP mask = CreateCompatibleBitmap(hdc, w, h);
    if (!mask) return nullptr;
    HDC mi = CreateCompatibleDC(hdc), mm = CreateCompatibleDC(hdc);
    HGDIOBJ oi = SelectObject(mi, image), om = SelectObject(mm, mask);
    RECT all = {0, 0, w, h};
    FillRect(mm, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            if (GetPixel(mi, x, y) == colour) {
                SetPixel(mm, x, y, RGB(255, 255, 255));
                if (blackenImage) SetPixel(mi, x, y, RGB(0, 0, 0));
            }
    SelectObject(mi, oi);
    SelectObject(mm, om);
    DeleteDC(mi);
    DeleteDC(mm);
    return mask;
}

HBITMAP WhiteWhereColour(HDC hdc, HBITMAP source, int32_t w, int32_t h, COLORREF colour) {
    HBITMAP image = nullptr;
    // Passing no mask makes CreateTransparencyMasks paint the matching pixels white instead of
    // black. The slow loop below does the same on a copy, so the source stays as it is in both
    // cases, and the caller deletes the result.
    if (CreateTransparencyMasks(hdc, nullptr, &image, source, w, h, colour)) return image;
    image = CreateCompatibleBitmap(hdc, w, h);
    if (!image) return nullptr;
    HDC ms = CreateCompatibleDC(hdc), mi = CreateCompatibleDC(hdc);
    HGDIOBJ os = SelectObject(ms, source), oi = SelectObject(mi, image);
    BitBlt(mi, 0, 0, w, h, ms, 0, 0, SRCCOPY);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            if (GetPixel(mi, x, y) == colour) SetPixel(mi, x, y, RGB(255, 255, 255));
    SelectObject(ms, os);
    SelectObject(mi, oi);
    DeleteDC(ms);
    DeleteDC(mi);
    return image;
}

}  // namespace

PictureDrawingState& PictureDrawing() { return drawingState; }

int IsPostScriptPrinter(HDC hdc) {
    if (!hdc) return 0;
    int escape = POSTSCRIPT_PASSTHROUGH;
    // The driver is first asked whether it knows the PostScript passthrough escape; one that
    // doesn't is not asked for its technology name.
    if (ExtEscape(hdc, QUERYESCSUPPORT, sizeof escape, reinterpret_cast<LPCSTR>(&escape), 0, nullptr) <= 0) return 0;
    char technology[256] = {};
    if (ExtEscape(hdc, GETTECHNOLOGY, 0, nullptr, 255, technology) <= 0) return 0;
    technology[255] = 0;
    // Drivers spell it "PostScript" or "POSTSCRIPT".
    for (char* c = technology; *c; ++c) *c = char(toupper(static_cast<unsigned char>(*c)));
    return strstr(technology, "POSTSCRIPT") ? 1 : 0;
}

// Makes an image bitmap and, if asked for, a mask by comparing raw pixel bytes in DIB sections. It
// returns 0 with nothing left allocated when the device's format or memory doesn't allow it, and
// callers then go pixel by pixel. On success both bitmaps are the caller's.
int CreateTransparencyMasks(HDC hdc, HBITMAP* mask, HBITMAP* image, HBITMAP source, int32_t width, int32_t height,
                            uint32_t colour) {
    if (!hdc || !image || !source || width <= 0 || height <= 0) return 0;
    int bpp = GetDeviceCaps(hdc, BITSPIXEL);
    // A device that reports 1 bit per pixel but more than 7 colours is treated as a 32-bit one.
    if (bpp == 1 && GetDeviceCaps(hdc, NUMCOLORS) > 7) bpp = 32;
    if ((bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) || GetDeviceCaps(hdc, PLANES) != 1) return 0;
    // An 8-bit section would need the device's palette as its colour table.
    if (bpp == 8) bpp = 24;
    void* imageBits = nullptr;
    void* maskBits = nullptr;
    HBITMAP img = nullptr, msk = nullptr;
    // Runs twice at most: the device's own depth is tried first, then 24 bits, and a failure at 24
    // bits gives up. A half-made pair is deleted before the next try.
    for (;;) {
        BITMAPINFO info = {};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, WORD(bpp), BI_RGB, 0, 0, 0, 0, 0};
        img = CreateDIBSection(hdc, &info, DIB_RGB_COLORS, &imageBits, nullptr, 0);
        if (mask) msk = CreateDIBSection(hdc, &info, DIB_RGB_COLORS, &maskBits, nullptr, 0);
        if (img && (!mask || msk)) break;
        if (img) DeleteObject(img);
        if (msk) DeleteObject(msk);
        img = msk = nullptr;
        if (bpp == 24) return 0;
        bpp = 24;
    }
    HDC ms = CreateCompatibleDC(hdc), mi = CreateCompatibleDC(hdc);
    HGDIOBJ os = SelectObject(ms, source), oi = SelectObject(mi, img);
    // The colour as the section stores it: the first bytes of its bottom
    // row. A source of fewer bits per pixel holds it as the source would,
    // brought over by the same copy as the pixels.
    BITMAP sourceInfo = {};
    GetObjectW(source, sizeof sourceInfo, &sourceInfo);
    HBITMAP probe = nullptr;
    // A 16-bit source keeps a channel in fewer than 8 bits, so red 200 may come over as a nearby
    // value and an exact comparison with 200 would miss it. Sending the key through a 16-bit pixel
    // gives it the same rounding as the source's pixels.
    if (sourceInfo.bmBitsPixel == 16) {
        BITMAPINFO one = {};
        one.bmiHeader = {sizeof(BITMAPINFOHEADER), 1, 1, 1, 16, BI_RGB, 0, 0, 0, 0, 0};
        void* probeBits = nullptr;
        probe = CreateDIBSection(hdc, &one, DIB_RGB_COLORS, &probeBits, nullptr, 0);
    }
    if (probe) {
        HDC mp = CreateCompatibleDC(hdc);
        HGDIOBJ op = SelectObject(mp, probe);
        SetPixel(mp, 0, 0, colour & 0xFFFFFF);
        // The positive height makes the section bottom-up, so the pixel at x 0 and y height - 1 is
        // the first one in memory.
        BitBlt(mi, 0, height - 1, 1, 1, mp, 0, 0, SRCCOPY);
        SelectObject(mp, op);
        DeleteDC(mp);
        DeleteObject(probe);
    } else {
        SetPixel(mi, 0, height - 1, colour & 0xFFFFFF);
    }
    // GDI may still hold the drawing in its batch; it must be finished before the section's memory
    // is read directly.
    GdiFlush();
    const int bytes = bpp / 8;
    uint8_t key[4] = {};
    memcpy(key, imageBits, size_t(bytes));
    // This overwrites the pixel that served to find the key, so the key has to be saved before it.
    BitBlt(mi, 0, 0, width, height, ms, 0, 0, SRCCOPY);
    GdiFlush();
    // Rows are padded to four bytes: 5 pixels of 24 bits take 15 bytes and the stride is 16.
    const size_t stride = (size_t(width) * size_t(bpp) + 31) / 32 * 4;
    auto* ib = static_cast<uint8_t*>(imageBits);
    auto* mb = static_cast<uint8_t*>(maskBits);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* ir = ib + size_t(y) * stride;
        uint8_t* mr = mb ? mb + size_t(y) * stride : nullptr;
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* px = ir + size_t(x) * bytes;
            const bool hit = memcmp(px, key, size_t(bytes)) == 0;
            // With a mask, a match is white in the mask and black in the image, as the AND and OR
            // copies of DrawPictureStretched need. Without one, a match simply turns white.
            if (mr) {
                memset(mr + size_t(x) * bytes, hit ? 0xFF : 0, size_t(bytes));
                if (hit) memset(px, 0, size_t(bytes));
            } else if (hit) {
                memset(px, 0xFF, size_t(bytes));
            }
        }
    }
    SelectObject(ms, os);
    SelectObject(mi, oi);
    DeleteDC(ms);
    DeleteDC(mi);
    *image = img;
    if (mask) *mask = msk;
    return 1;
}

// Works in three stages: settle the transparency mode and drop an unfit cache entry, find or make
// a bitmap together with the matching src rectangle, then copy it with or without a mask. A
// failure on the way ends the draw without a report to the caller.
void DrawPictureStretched(PictureHandle* picture, HDC hdc, const RECT* destination, const RECT* source,
                          int transparent, uint32_t colour, int scalingOption, int printing) {
    if (!picture || !hdc || !destination) return;
    const int32_t W = destination->right - destination->left + 1;
    const int32_t H = destination->bottom - destination->top + 1;
    if (W <= 0 || H <= 0) return;
    const bool printer = OnPrinter(hdc);
    const bool metafile = picture->format == kPictureMetafile;
    // A page painted as printed plays metafiles as the printer gets them.
    const bool vector = metafile && (printer || printing);
    TouchCachedBitmap(EntryOf(picture));
    // Mode tells ScaleMetafileIntoRect how to treat the background. A metafile with its own
    // background as the transparent colour gets 2 when it is played directly. Otherwise it gets 1
    // and the key colour, which then also serves as the mask colour further down.
    int mode = 0;
    if (metafile && transparent && colour == kMetafileBackground) {
        if (vector) mode = 2;
        else mode = 1, colour = uint32_t(kPictureKeyColour);
    } else if (transparent && colour != 0xFFFFFF) {
        mode = 1;
    }
    CachedBitmapEntry* entry = EntryOf(picture);
    // An entry with a mask holds an image whose transparent pixels were blackened, so it can't
    // serve an opaque draw. An entry without a mask, or with one for another colour, can't serve a
    // transparent draw.
    if (entry && ((transparent && (!entry->mask || uint32_t(picture->maskColour) != colour)) ||
                  (!transparent && entry->mask)))
        RemoveCachedBitmap(picture);

    bool madeNow = false;
    RECT src = {0, 0, 0, 0};
    int32_t nominalW = W, nominalH = H;
    if (metafile) {
        if (!picture->metafile) return;
        RECT bounds = {picture->metafileFrame[0], picture->metafileFrame[1], picture->metafileFrame[2],
                       picture->metafileFrame[3]};
        if (bounds.right == bounds.left || bounds.bottom == bounds.top)
            bounds = {0, 0, picture->header.biWidth, picture->header.biHeight};
        HMETAFILE hmf = picture->metafile;
        if (vector && mode != 1) {
            // The last two members are width and height here, not the right and bottom edges.
            // Nothing is cached on this path.
            RECT at = {destination->left, destination->top, W, H};
            ScaleMetafileIntoRect(nullptr, 0, hdc, &hmf, &at, &bounds, false, mode);
            return;
        }
        // With a source rectangle the whole metafile is rendered at its own size and src cuts the
        // part out; without one it is rendered at the destination's size.
        int32_t rw = source ? picture->header.biWidth : W, rh = source ? picture->header.biHeight : H;
        if (rw <= 0 || rh <= 0) return;
        nominalW = rw, nominalH = rh;
        src = source ? *source : RECT{0, 0, rw - 1, rh - 1};
        entry = EntryOf(picture);
        if (!(entry && Near(picture->bitmapWidth, rw) && Near(picture->bitmapHeight, rh))) {
            if (!printer && int64_t(rw) * rh > kMetafileRenderCap) {
                // Both sides shrink by the same factor: 4000 by 4000 is 16 million pixels, so f is
                // 0.5 and the rendering becomes 2000 by 2000.
                const double f = std::sqrt(double(kMetafileRenderCap) / (double(rw) * double(rh)));
                rw = int32_t(rw * f), rh = int32_t(rh * f);
                if (rw < 1) rw = 1;
                if (rh < 1) rh = 1;
            }
            // Checked again with the reduced size, because a capped bitmap from an earlier draw
            // can only match after the reduction.
            if (!(entry && Near(picture->bitmapWidth, rw) && Near(picture->bitmapHeight, rh))) {
                RECT size = {0, 0, rw, rh};
                auto* bitmap = static_cast<HBITMAP>(
                    ScaleMetafileIntoRect(nullptr, 0, nullptr, &hmf, &size, &bounds, false, mode));
                if (!bitmap) return;
                // The reduced size is recorded, while nominalW and nominalH keep the full one, so
                // that src can be converted below.
                picture->bitmapWidth = rw, picture->bitmapHeight = rh;
                picture->bitmapPartFlag = 0;
                AddCachedBitmap(picture, bitmap, nullptr, 0);
                ++drawingState.renderCount;
                madeNow = true;
            }
        }
    } else {
        const int32_t w = picture->header.biWidth, h = picture->header.biHeight;
        if (w <= 0 || h <= 0) return;
        const RECT S = source ? *source : RECT{0, 0, w - 1, h - 1};
        const RECT D = {0, 0, W - 1, H - 1};
        entry = EntryOf(picture);
        // A bitmap holding only a part of the picture serves that same part and no other, nor the
        // whole picture.
        if (entry && picture->bitmapPartFlag &&
            (!source || memcmp(source, picture->bitmapPart, sizeof(RECT)) != 0))
            RemoveCachedBitmap(picture);
        if (EntryOf(picture) && picture->bitmapPrinting != printing) RemoveCachedBitmap(picture);
        picture->bitmapPrinting = printing;
        entry = EntryOf(picture);
        if (entry && Near(picture->bitmapWidth, W) && Near(picture->bitmapHeight, H)) {
            src = {0, 0, picture->bitmapWidth - 1, picture->bitmapHeight - 1};
        } else if (entry && !(picture->bitmapWidth == w && picture->bitmapHeight == h && (printer || printing))) {
            RemoveCachedBitmap(picture);
            entry = nullptr;
        }
        if (!EntryOf(picture)) {
            // D starts at 0, so its right and bottom can be compared directly with the extents of
            // S. Equal sizes need no scaling, and a plain section will do.
            const bool same = S.right - S.left == D.right && S.bottom - S.top == D.bottom;
            if (!printer && !printing && !same) {
                // Cropping and scaling change the picture they work on, so they get a duplicate,
                // which is no longer needed once the section exists.
                PictureHandle* copy = DuplicatePicture(picture);
                if (!copy) return;
                RECT s = S, d = D;
                HBITMAP section = CropAndScaleImage(copy, &d, &s, scalingOption, 0) ? CreatePictureDIBSection(copy, hdc)
                                                                                   : nullptr;
                FreePicture(copy);
                if (!section) return;
                picture->bitmapWidth = W, picture->bitmapHeight = H;
                AddCachedBitmap(picture, section, nullptr, 0);
                picture->bitmapPartFlag = source ? 1 : 0;
                memcpy(picture->bitmapPart, &S, sizeof S);
                // The section holds just the scaled part, so all of it is the source of the copy.
                src = D;
                ++drawingState.renderCount;
            } else {
                // The section holds the whole picture at its own size; src picks the part, and any
                // scaling is left to the final copy.
                HBITMAP section = CreatePictureDIBSection(picture, hdc);
                if (!section) return;
                picture->bitmapWidth = w, picture->bitmapHeight = h;
                AddCachedBitmap(picture, section, nullptr, 0);
                picture->bitmapPartFlag = 0;
                src = S;
            }
            madeNow = true;
        } else if (!(Near(picture->bitmapWidth, W) && Near(picture->bitmapHeight, H))) {
            src = S;  // the whole picture, kept for printing
        }
        nominalW = picture->bitmapWidth, nominalH = picture->bitmapHeight;  // src is in bitmap pixels
    }
    entry = EntryOf(picture);
    if (!entry || !entry->image) return;
    const int32_t bw = picture->bitmapWidth, bh = picture->bitmapHeight;
    // A capped or nearly matching rendering differs from the size src was given in. With a nominal
    // width of 4000 and a bitmap width of 2000, src.right goes from 3999 to 1999.
    if (nominalW != bw || nominalH != bh) {
        src.left = int32_t(int64_t(src.left) * bw / nominalW);
        src.right = int32_t(int64_t(src.right) * bw / nominalW);
        src.top = int32_t(int64_t(src.top) * bh / nominalH);
        src.bottom = int32_t(int64_t(src.bottom) * bh / nominalH);
    }
    const RECT dst = *destination;
    HDC mem = CreateCompatibleDC(hdc);
    if (!mem) return;
    const COLORREF key = colour & 0xFFFFFF;
    // PostScript printers get one opaque copy with the transparent pixels turned white instead of
    // the AND and OR copies, so whatever lies beneath those pixels is covered with white.
    if (transparent && IsPostScriptPrinter(hdc)) {
        HBITMAP white = WhiteWhereColour(hdc, entry->image, bw, bh, key);
        if (white) {
            HGDIOBJ old = SelectObject(mem, white);
            Copy(hdc, dst, mem, src, SRCCOPY);
            SelectObject(mem, old);
            DeleteObject(white);
        }
        DeleteDC(mem);
        return;
    }
    HPALETTE palette = static_cast<HPALETTE>(GetCurrentObject(hdc, OBJ_PAL));
    HPALETTE oldPalette = palette ? SelectPalette(mem, palette, TRUE) : nullptr;
    if (madeNow && transparent) {
        HBITMAP image = nullptr, mask = nullptr;
        // Must run before the image is selected into mem, because CreateTransparencyMasks selects
        // it into a context of its own. If it fails, the entry stays without a mask and the slower
        // way below makes one.
        if (CreateTransparencyMasks(hdc, &mask, &image, entry->image, bw, bh, key)) {
            AddCachedBitmap(picture, image, mask, 0);
            picture->maskColour = int32_t(colour);
            entry = EntryOf(picture);
            if (!entry) {
                DeleteDC(mem);
                return;
            }
        }
    }
    HGDIOBJ old = SelectObject(mem, entry->image);
    if (!transparent) {
        Copy(hdc, dst, mem, src, SRCCOPY);
    } else {
        if (!entry->mask) {
            // PixelMask selects the image itself, so it is taken out of mem for that time and put
            // back afterwards.
            SelectObject(mem, old);
            HBITMAP mask = PixelMask(hdc, entry->image, bw, bh, key, true);
            old = SelectObject(mem, entry->image);
            if (mask) {
                // Only the mask is added; the image already in the entry was blackened in place by
                // PixelMask.
                AddCachedBitmap(picture, nullptr, mask, 1);
                picture->maskColour = int32_t(colour);
            }
        }
        entry = EntryOf(picture);
        if (entry && entry->mask) {
            HDC maskDC = CreateCompatibleDC(hdc);
            HGDIOBJ oldMask = SelectObject(maskDC, entry->mask);
            // The order matters. AND with the mask keeps the background where the mask is white
            // and clears it elsewhere; OR then fills the cleared pixels. A background of 90 stays
            // 90 & 255 | 0 = 90 under a transparent pixel and becomes 90 & 0 | 200 = 200 under an
            // opaque one.
            Copy(hdc, dst, maskDC, src, SRCAND);
            SelectObject(maskDC, oldMask);
            DeleteDC(maskDC);
            Copy(hdc, dst, mem, src, SRCPAINT);
        }
    }
    // The cached bitmap outlives this context and has to be deselected, or GDI could not delete it
    // or select it elsewhere.
    SelectObject(mem, old);
    if (oldPalette) SelectPalette(mem, oldPalette, TRUE);
    DeleteDC(mem);
}

int DrawPicture(PictureHandle* picture, HDC hdc, const RECT* destination, const RECT* source, int scalingOption,
                int printing) {
    DrawPictureStretched(picture, hdc, destination, source, 0, 0, scalingOption, printing);
    return 1;
}

int DrawPictureTransparent(PictureHandle* picture, HDC hdc, const RECT* destination, const RECT* source,
                           uint32_t colour, int scalingOption, int printing) {
    // This state is shared, not passed along, so it holds only for the call below and the flag is
    // lowered right after it. The colour 0x0000FF, red as a COLORREF, is stored as 0xFF0000.
    transparentScaling.flag = 1;
    // The pixels' byte order: red and blue exchanged.
    transparentScaling.colour = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
    DrawPictureStretched(picture, hdc, destination, source, 1, colour, scalingOption, printing);
    transparentScaling.flag = 0;
    return 1;
}

// Returns 1 in every case, also when there was nothing to draw.
int DrawPictureDIB(PictureHandle* picture, HDC hdc, const RECT* destination, const RECT* source) {
    if (!picture || !hdc || !destination) return 1;
    SetPicturePacking(0, picture);
    const int32_t w = picture->header.biWidth, h = picture->header.biHeight;
    if (picture->bits && w > 0 && h > 0) {
        auto* info = static_cast<BITMAPINFO*>(AllocMem(sizeof(BITMAPINFOHEADER) + 256 * 4));
        if (info) {
            info->bmiHeader = picture->header;
            info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            info->bmiHeader.biCompression = BI_RGB;
            const int32_t entries = picture->palette && picture->paletteCount <= 256 ? picture->paletteCount : 0;
            info->bmiHeader.biClrUsed = uint32_t(entries);
            if (entries) memcpy(info->bmiColors, picture->palette, size_t(entries) * 4);
            const RECT s = source ? *source : RECT{0, 0, w - 1, h - 1};
            // The rows are stored bottom first and StretchDIBits counts the source's y from the
            // bottom. For rows 10 to 29 of a picture 100 high, y is 100 - 29 - 1 = 70 and the
            // height is 20.
            StretchDIBits(hdc, destination->left, destination->top, destination->right - destination->left + 1,
                          destination->bottom - destination->top + 1, s.left, h - s.bottom - 1, s.right - s.left + 1,
                          s.bottom - s.top + 1, picture->bits, info, DIB_RGB_COLORS, SRCCOPY);
            FreeMem(info);
        }
    }
    SetPicturePacking(kPicturePng, picture);
    return 1;
}
