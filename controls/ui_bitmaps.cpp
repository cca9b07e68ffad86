/*
 * Draws controls from a strip of small pictures read out of a file. Loading decodes the strip, can
 * swap its key colours for the current system colours, and splits it into an image and a mask held
 * in the application record; the drawing functions then copy or stretch cells from them, with
 * magenta as the transparent colour. Nothing is drawn until a load has succeeded. Alongside this,
 * one shared offscreen buffer lets nested controls paint without flicker, and a few helpers work
 * out the layout of device-independent bitmaps.
 */
#include "controls/ui_bitmaps.h"

#include <cstring>
#include <initializer_list>

#include "base/memory.h"
#include "controls/theme_metrics.h"
#include "graphics/bitmaps.h"
#include "graphics/device_context.h"
#include "graphics/fonts.h"
#include "graphics/pens_brushes.h"
#include "pictures/image_codec.h"
#include "pictures/picture_packing.h"
#include "pictures/picture_dib.h"
#include "services/application_record.h"
#include "controls/window_services.h"
#include "services/program_folders.h"

namespace {

// Kept after loading because StretchUiBitmapCell reads its pixels from here, while BlitUiBitmap
// uses the two device contexts; both must stem from the same load to match.
PngCodec* gPicture = nullptr;

struct KeyColour {
    uint8_t red, green, blue;
    int systemColour;
};

const KeyColour kKeyColours[7] = {
    {222, 222, 222, COLOR_BTNFACE}, {0, 0, 128, COLOR_BTNFACE},     {0, 0, 0, COLOR_BTNTEXT},
    {128, 128, 128, COLOR_BTNSHADOW}, {192, 192, 192, COLOR_BTNFACE}, {255, 255, 255, COLOR_BTNHIGHLIGHT},
    {0, 255, 0, COLOR_WINDOW},
};

// The replacement of every key colour; returns the first entry in force.
int ReplacementColours(COLORREF replacement[7]) {
    const COLORREF bar = GetSysColorOrNone(COLOR_SCROLLBAR);
    // When the scroll bar has the colour of the window or the button face, entry 1 becomes the
    // highlight colour and the result 1 makes callers skip entry 0, leaving (222, 222, 222) as it
    // is. Otherwise the result is 0 and the seven entries apply.
    const bool c = bar == GetSysColorOrNone(COLOR_WINDOW) || bar == GetSysColorOrNone(COLOR_BTNFACE);
    for (int e = 0; e < 7; ++e) {
        int index = kKeyColours[e].systemColour;
        if (e == 1 && c) index = COLOR_BTNHIGHLIGHT;
        replacement[e] = GetSysColorOrNone(index) & 0xFFFFFF;
    }
    return c ? 1 : 0;
}

// There is one buffer at a time, shared by nested drawing. dx and dy are the window position of
// the bitmap's top left pixel; depth counts the open begins and is 0 without a buffer.
struct OffscreenState {
    int depth;
    DeviceContext* windowDC;
    int32_t savedLeft, savedTop;
    int32_t dx, dy;
    DeviceContext* memoryDC;
    int32_t width, height;
};
OffscreenState gOffscreen;

void MoveRect(LONG* left, LONG* top, LONG* right, LONG* bottom, RECT* other, int32_t dx, int32_t dy) {
    *left += dx;
    *right += dx;
    *top += dy;
    *bottom += dy;
    if (other) OffsetRect(other, dx, dy);
}

// The pixel of the decoded picture at (x, y) counted from the top, as a
// COLORREF; magenta outside the picture.
COLORREF PicturePixel(const PngCodec* p, int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= p->picture.header.biWidth || y >= p->picture.header.biHeight) return kUiTransparent;
    const uint8_t* px = p->picture.bits + size_t(p->picture.header.biHeight - 1 - y) * p->picture.stride + size_t(x) * (p->picture.header.biBitCount / 8);
    return RGB(px[2], px[1], px[0]);
}

// The height is positive, so row 0 of *bits is the bottom one. The caller owns the bitmap.
HBITMAP MakeSection(HDC hdc, int32_t width, int32_t height, uint8_t** bits) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* p = nullptr;
    HBITMAP b = CreateDIBSection(hdc, &info, DIB_RGB_COLORS, &p, nullptr, 0);
    *bits = static_cast<uint8_t*>(p);
    if (b && !p) {
        DeleteObject(b);
        return nullptr;
    }
    return b;
}

}  // namespace

// Changes the decoded pixels in place and returns how many matched a key colour, or 0 without
// walking them when the replacements in force equal their keys. Pixels need at least three bytes,
// blue first.
int RecolourUiPicture(PngCodec* picture) {
    if (!picture || !picture->picture.bits) return 0;
    COLORREF replacement[7];
    const int first = ReplacementColours(replacement);
    bool anyChange = false;
    for (int e = first; e < 7; ++e) {
        const KeyColour& k = kKeyColours[e];
        if (replacement[e] != RGB(k.red, k.green, k.blue)) anyChange = true;
    }
    if (!anyChange) return 0;
    int changed = 0;
    const int step = picture->picture.header.biBitCount / 8;
    for (int32_t y = 0; y < picture->picture.header.biHeight; ++y) {
        uint8_t* row = picture->picture.bits + size_t(y) * picture->picture.stride;
        for (int32_t x = 0; x < picture->picture.header.biWidth; ++x) {
            uint8_t* px = row + size_t(x) * step;
            bool touched = false;
            // The loop does not stop at a match: a new colour equal to a later key is replaced
            // again, though the pixel is counted once.
            for (int e = first; e < 7; ++e) {
                const KeyColour& k = kKeyColours[e];
                if (px[2] == k.red && px[1] == k.green && px[0] == k.blue) {
                    px[2] = GetRValue(replacement[e]);
                    px[1] = GetGValue(replacement[e]);
                    px[0] = GetBValue(replacement[e]);
                    touched = true;
                }
            }
            if (touched) ++changed;
        }
    }
    return changed;
}

// The caller owns the returned bitmap. The old picture is released before the new one is read, so
// after a failed read no picture is kept and StretchUiBitmapCell draws nothing until a load
// succeeds.
HBITMAP LoadUiBitmap(int index, int recolour) {
    ApplicationRecord& app = App();
    if (index < 0 || index > 5 || !app.extraImagePositions || uint32_t(index) >= app.extraImageCount) return nullptr;
    wchar_t path[261] = {};
    GetProgramFileName(kFileButtonImages, path);
    if (gPicture) ReleaseCodecPicture(&gPicture->picture);
    delete gPicture;
    gPicture = new PngCodec;
    // Suspended from the read until the bitmap is built. Both outcomes run down to the resume; an
    // early return in between would skip it.
    SuspendPicturePacking();
    HBITMAP bitmap = nullptr;
    if (gPicture->Read(path, app.extraImagePositions[index], 0, 0) &&
        gPicture->picture.header.biWidth == kUiBitmapWidth && gPicture->picture.header.biHeight == kUiBitmapHeight) {
        if (recolour) RecolourUiPicture(gPicture);
        HDC screen = GetDC(nullptr);
        bitmap = CreatePictureDIBSection(&gPicture->picture, screen);
        ReleaseDC(nullptr, screen);
    } else {
        ReleaseCodecPicture(&gPicture->picture);
        delete gPicture;
        gPicture = nullptr;
    }
    ResumePicturePacking();
    return bitmap;
}

// Ownership of the loaded bitmap passes to BuildUiBitmapCells, which deletes it; a failed load
// hands over null and gives 0.
int LoadUiBitmapRecoloured(int index) { return BuildUiBitmapCells(LoadUiBitmap(index, 1)); }
int LoadUiBitmapPlain(int index) { return BuildUiBitmapCells(LoadUiBitmap(index, 0)); }

const PngCodec* GetUiBitmapPicture() { return gPicture; }

// Splits the bitmap so that a cell can be drawn over a background with two plain blits: a magenta
// pixel ends up white in the mask and black in the image, a red one black in the mask and red in
// the image. The bitmap passed in is deleted on success and failure alike.
int BuildUiBitmapCells(HBITMAP loaded) {
    if (!loaded) return 0;
    const int w = kUiBitmapWidth, h = kUiBitmapHeight;
    HDC screen = GetDC(nullptr);
    HDC source = CreateCompatibleDC(screen), fdc = CreateCompatibleDC(screen), mdc = CreateCompatibleDC(screen);
    HDC work = CreateCompatibleDC(screen);
    HBITMAP f = CreateScreenBitmap(screen, w, h), m = CreateBitmap(w, h, 1, 1, nullptr);
    HBITMAP mask = CreateScreenBitmap(screen, w, h), image = CreateScreenBitmap(screen, w, h);
    int result = 0;
    if (source && fdc && mdc && work && f && m && mask && image) {
        HGDIOBJ oldSource = SelectObject(source, loaded);
        HGDIOBJ oldF = SelectObject(fdc, f);
        BitBlt(fdc, 0, 0, w, h, source, 0, 0, SRCCOPY);
        SelectObject(source, oldSource);
        // M: 1 where F is opaque, 0 where it is magenta.
        HGDIOBJ oldM = SelectObject(mdc, m);
        SetTextColor(mdc, 0);
        SetBkColor(mdc, 0xFFFFFF);
        PatBlt(mdc, 0, 0, w, h, WHITENESS);
        // A blit from colour to monochrome sets pixels equal to the source's background colour to
        // 1 and others to 0; NOTSRCCOPY turns that round, so magenta gives 0.
        SetBkColor(fdc, kUiTransparent);
        BitBlt(mdc, 0, 0, w, h, fdc, 0, 0, NOTSRCCOPY);
        // The mask: black where opaque, white where transparent.
        HGDIOBJ oldWork = SelectObject(work, mask);
        // From monochrome to colour, 0 takes the destination's text colour and 1 its background
        // colour, so these must be black and white for the masks to work.
        SetTextColor(work, 0);
        SetBkColor(work, 0xFFFFFF);
        BitBlt(work, 0, 0, w, h, mdc, 0, 0, NOTSRCCOPY);
        // The image: transparent pixels black.
        SelectObject(work, image);
        BitBlt(work, 0, 0, w, h, fdc, 0, 0, SRCCOPY);
        BitBlt(work, 0, 0, w, h, mdc, 0, 0, SRCAND);
        SelectObject(work, oldWork);
        SelectObject(mdc, oldM);
        SelectObject(fdc, oldF);
        // The old cells go only now that the new bitmaps are finished; a failure before this point
        // leaves them in use.
        FreeUiBitmapCells();
        ApplicationRecord& app = App();
        app.uiBitmapDC = CreateCompatibleDC(screen);
        app.uiMaskDC = CreateCompatibleDC(screen);
        if (app.uiBitmapDC && app.uiMaskDC) {
            app.uiImageReplaced = static_cast<HBITMAP>(SelectObject(app.uiBitmapDC, image));
            app.uiMaskReplaced = static_cast<HBITMAP>(SelectObject(app.uiMaskDC, mask));
            // The contexts hold them from here on; null keeps the cleanup below from deleting
            // them.
            image = mask = nullptr;
            result = 1;
        } else {
            if (app.uiBitmapDC) DeleteDC(app.uiBitmapDC);
            if (app.uiMaskDC) DeleteDC(app.uiMaskDC);
            app.uiBitmapDC = app.uiMaskDC = nullptr;
        }
    }
    DeleteObject(loaded);
    for (HBITMAP b : {f, m, mask, image})
        if (b) DeleteObject(b);
    for (HDC d : {source, fdc, mdc, work})
        if (d) DeleteDC(d);
    ReleaseDC(nullptr, screen);
    if (result) {
        // The dialog background textures are cells of the strip.
        GetSystemColourBrush(14, 1);
        GetSystemColourBrush(15, 1);
    }
    return result;
}

// Selecting the original bitmap again hands back ours, which GDI can then delete. The fields are
// nulled at the end, so a second call does nothing.
void FreeUiBitmapCells() {
    ApplicationRecord& app = App();
    if (app.uiBitmapDC && app.uiImageReplaced) {
        HGDIOBJ b = SelectObject(app.uiBitmapDC, app.uiImageReplaced);
        DeleteObject(b);
        DeleteDC(app.uiBitmapDC);
    }
    if (app.uiMaskDC && app.uiMaskReplaced) {
        HGDIOBJ b = SelectObject(app.uiMaskDC, app.uiMaskReplaced);
        DeleteObject(b);
        DeleteDC(app.uiMaskDC);
    }
    app.uiBitmapDC = app.uiMaskDC = nullptr;
    app.uiImageReplaced = app.uiMaskReplaced = nullptr;
}

void FreeUiBitmaps() {
    FreeUiBitmapCells();
    if (gPicture) ReleaseCodecPicture(&gPicture->picture);
    delete gPicture;
    gPicture = nullptr;
}

// With a mask, the first blit blackens the opaque pixels and the second ORs the image in. SRCAND
// keeps the destination where the mask is white; MERGECOPY puts the selected brush there instead.
// The two background modes select brush 14 or 15 here, while kUiBrush takes the brush dc already
// has. Without a mask context the cell is copied whole.
int BlitUiBitmap(DeviceContext* dc, int32_t x, int32_t y, int32_t width, int32_t height, int32_t cellX,
                 int32_t cellY, int mode) {
    const ApplicationRecord& app = App();
    if (!dc || width <= 0 || height <= 0 || !app.uiBitmapDC) return 0;
    HDC hdc = dc->hdc;
    if (mode != kUiOpaque && app.uiMaskDC) {
        if (mode == kUiDialogBack || mode == kUiAlternateBack)
            ApplyDCBrush(dc, GetStockBrush(mode == kUiDialogBack ? 14 : 15));
        BitBlt(hdc, x, y, width, height, app.uiMaskDC, cellX, cellY, mode == kUiTransparentMode ? SRCAND : MERGECOPY);
        return BitBlt(hdc, x, y, width, height, app.uiBitmapDC, cellX, cellY, SRCPAINT);
    }
    return BitBlt(hdc, x, y, width, height, app.uiBitmapDC, cellX, cellY, SRCCOPY);
}

// Scales by nearest pixel from the kept picture, then draws mask and image as BlitUiBitmap does.
// It selects no brush itself, so for modes other than opaque and transparent the caller must
// already have one in hdc.
int StretchUiBitmapCell(HDC hdc, int32_t x, int32_t y, int32_t width, int32_t height, int32_t cellX, int32_t cellY,
                        int32_t cellWidth, int32_t cellHeight, int mode) {
    const PngCodec* p = gPicture;
    if (!p || !p->picture.bits || width <= 0 || height <= 0 || cellWidth <= 0 || cellHeight <= 0) return 0;
    HDC mem = CreateCompatibleDC(hdc);
    uint8_t *colourBits = nullptr, *maskBits = nullptr;
    HBITMAP colour = MakeSection(hdc, width, height, &colourBits);
    HBITMAP mask = mode != kUiOpaque ? MakeSection(hdc, width, height, &maskBits) : nullptr;
    int result = 0;
    if (mem && colour && (mode == kUiOpaque || mask)) {
        const int32_t stride = (width * 24 + 31) / 32 * 4;
        for (int32_t r = 0; r < height; ++r) {
            // Row r counted from the bottom takes the cell's row r * cellHeight / height from its bottom.
            const int32_t sourceY = cellY + cellHeight - 1 - int32_t(int64_t(r) * cellHeight / height);
            uint8_t* c = colourBits + size_t(r) * stride;
            uint8_t* m = maskBits ? maskBits + size_t(r) * stride : nullptr;
            for (int32_t k = 0; k < width; ++k) {
                COLORREF v = PicturePixel(p, cellX + int32_t(int64_t(k) * cellWidth / width), sourceY);
                const bool clear = v == kUiTransparent;
                if (m) {
                    const uint8_t mv = clear ? 255 : 0;
                    m[3 * k] = m[3 * k + 1] = m[3 * k + 2] = mv;
                    if (clear) v = 0;
                }
                c[3 * k] = GetBValue(v);
                c[3 * k + 1] = GetGValue(v);
                c[3 * k + 2] = GetRValue(v);
            }
        }
        GdiFlush();
        HGDIOBJ old = SelectObject(mem, colour);
        if (mode == kUiOpaque) {
            result = BitBlt(hdc, x, y, width, height, mem, 0, 0, SRCCOPY);
        } else {
            SelectObject(mem, mask);
            BitBlt(hdc, x, y, width, height, mem, 0, 0, mode == kUiTransparentMode ? SRCAND : MERGECOPY);
            SelectObject(mem, colour);
            result = BitBlt(hdc, x, y, width, height, mem, 0, 0, SRCPAINT);
        }
        SelectObject(mem, old);
    }
    if (colour) DeleteObject(colour);
    if (mask) DeleteObject(mask);
    if (mem) DeleteDC(mem);
    return result;
}

// Corners are copied at their own size, edges stretched along their length, and the middle
// stretched or, when flags has 1 set, tiled.
void DrawUiNineGrid(DeviceContext* dc, const RECT* rect, int32_t cellX, int32_t cellY, const UiGrid& grid, int mode) {
    if (!dc || !App().uiBitmapDC) return;
    // Settled once for the nine parts: StretchUiBitmapCell cannot select the brush, so it is
    // applied here and the mode becomes kUiBrush. With 8 set in uiStyle the existing background
    // shows through instead.
    if (mode == kUiDialogBack || mode == kUiAlternateBack) {
        if (App().uiStyle & 8) {
            mode = kUiTransparentMode;
        } else {
            ApplyDCBrush(dc, GetStockBrush(mode == kUiDialogBack ? 14 : 15));
            mode = kUiBrush;
        }
    }
    HDC hdc = dc->hdc;
    const int32_t x = rect->left, y = rect->top, w = rect->right - rect->left, h = rect->bottom - rect->top;
    int32_t left = grid.left, right = grid.right, top = grid.top, bottom = grid.bottom;
    // Borders that do not fit share the width: 10 with borders 8 and 8 becomes 5 and 5, with 2 and
    // 20 it becomes 2 and 8. The middle is then 0 wide and nothing is drawn for it.
    if (w < left + right) {
        left = left < w / 2 ? left : w / 2;
        right = w - left;
    }
    if (h < top + bottom) {
        top = top < h / 2 ? top : h / 2;
        bottom = h - top;
    }
    // Taken from the grid's own margins, not the shortened ones. The minimum of 1 also keeps the
    // tiling loops below moving, as these are their steps.
    int32_t midSourceW = grid.cellWidth - grid.left - grid.right, midSourceH = grid.cellHeight - grid.top - grid.bottom;
    if (midSourceW <= 0) midSourceW = 1;
    if (midSourceH <= 0) midSourceH = 1;
    const int32_t midW = w - left - right, midH = h - top - bottom;
    const int32_t cellRight = cellX + grid.cellWidth, cellBottom = cellY + grid.cellHeight;
    if (top) {
        BlitUiBitmap(dc, x, y, left, top, cellX, cellY, mode);
        BlitUiBitmap(dc, x + w - right, y, right, top, cellRight - right, cellY, mode);
        StretchUiBitmapCell(hdc, x + left, y, midW, top, cellX + grid.left, cellY, midSourceW, top, mode);
    }
    if (bottom) {
        BlitUiBitmap(dc, x, y + h - bottom, left, bottom, cellX, cellBottom - bottom, mode);
        BlitUiBitmap(dc, x + w - right, y + h - bottom, right, bottom, cellRight - right, cellBottom - bottom, mode);
        StretchUiBitmapCell(hdc, x + left, y + h - bottom, midW, bottom, cellX + grid.left, cellBottom - bottom,
                            midSourceW, bottom, mode);
    }
    if (left) StretchUiBitmapCell(hdc, x, y + top, left, midH, cellX, cellY + grid.top, left, midSourceH, mode);
    if (right)
        StretchUiBitmapCell(hdc, x + w - right, y + top, right, midH, cellRight - right, cellY + grid.top, right,
                            midSourceH, mode);
    if (midW < 0 || midH < 0) return;
    if (!(grid.flags & 1)) {
        StretchUiBitmapCell(hdc, x + left, y + top, midW, midH, cellX + grid.left, cellY + grid.top, midSourceW,
                            midSourceH, mode);
        return;
    }
    for (int32_t ty = 0; ty < midH; ty += midSourceH) {
        const int32_t th = midH - ty < midSourceH ? midH - ty : midSourceH;
        for (int32_t tx = 0; tx < midW; tx += midSourceW) {
            const int32_t tw = midW - tx < midSourceW ? midW - tx : midSourceW;
            BlitUiBitmap(dc, x + left + tx, y + top + ty, tw, th, cellX + grid.left, cellY + grid.top, mode);
        }
    }
}

// Begin swaps *dc for a memory context and moves the rectangle into its coordinates; the matching
// end copies the bitmap to the window and puts both back, so pass the same variables to both. Only
// the outermost pair copies. A result of 1 does not mean that a buffer is in use: without the
// option, a device context or the memory, drawing goes straight to the window.
int ToggleOffscreenDrawing(int begin, int copyBackground, int32_t margin, DeviceContext** dc, LONG* left, LONG* top,
                           LONG* right, LONG* bottom, RECT* other) {
    if (*right < *left || *bottom < *top) return 0;
    if (!App().option18322) return 1;
    OffscreenState& s = gOffscreen;
    if (begin) {
        if (s.depth > 0) {
            // Nested controls draw into the same bitmap, moved by the same offsets.
            ++s.depth;
            MoveRect(left, top, right, bottom, other, -s.dx, -s.dy);
            return 1;
        }
        if (!*dc) return 1;
        // With left 100, right 149 and margin 2, dx is 98 and the bitmap 54 wide, as right counts
        // as inside; left becomes 2 and right 51.
        const int32_t dx = *left - margin, dy = *top - margin;
        const int32_t width = *right - *left + 2 * margin + 1, height = *bottom - *top + 2 * margin + 1;
        DeviceContext* window = *dc;
        DeviceContext* memory = CreatePaintBufferDeviceContext(window, width, height);
        if (!memory) return 1;
        s = OffscreenState{1, window, int32_t(*left), int32_t(*top), dx, dy, memory, width, height};
        MoveRect(left, top, right, bottom, other, -dx, -dy);
        HDC w = window->hdc, m = memory->hdc;
        if (copyBackground) {
            BitBlt(m, 0, 0, width, height, w, dx, dy, SRCCOPY);
        } else if (margin > 0) {
            // Only the frame around the rectangle is copied; the caller has to paint the inside.
            // The right and bottom strips are one pixel thicker: with width 54 and margin 2 the
            // right one covers 51 to 53.
            BitBlt(m, 0, 0, width, margin, w, dx, dy, SRCCOPY);
            BitBlt(m, 0, height - margin - 1, width, margin + 1, w, dx, dy + height - margin - 1, SRCCOPY);
            BitBlt(m, 0, margin, margin, height - 2 * margin - 1, w, dx, dy + margin, SRCCOPY);
            BitBlt(m, width - margin - 1, margin, margin + 1, height - 2 * margin - 1, w, dx + width - margin - 1,
                   dy + margin, SRCCOPY);
        }
        SetDCFont(memory, window->currentFont);
        if (window->selectedBrush) ApplyDCBrush(memory, window->selectedBrush);
        *dc = memory;
        return 1;
    }
    // No buffer is open, for example because the begin could not make one, so there is nothing to
    // copy or move back.
    if (s.depth <= 0) return 1;
    if (--s.depth > 0) {
        MoveRect(left, top, right, bottom, other, s.dx, s.dy);
        return 1;
    }
    BitBlt(s.windowDC->hdc, s.dx, s.dy, s.width, s.height, s.memoryDC->hdc, 0, 0, SRCCOPY);
    ReleaseMemoryDeviceContext(s.memoryDC);
    *dc = s.windowDC;
    MoveRect(left, top, right, bottom, other, s.dx, s.dy);
    s = OffscreenState{};
    return 1;
}

// Copies the window's pixels over the whole bitmap again, which also wipes out what has been drawn
// there so far.
void RefreshOffscreenBackground() {
    const OffscreenState& s = gOffscreen;
    if (s.depth > 0)
        BitBlt(s.memoryDC->hdc, 0, 0, s.width, s.height, s.windowDC->hdc, s.dx, s.dy, SRCCOPY);
}

int GetOffscreenDepth() { return gOffscreen.depth; }

// biClrUsed wins when it is set; otherwise depths other than 1, 4 and 8 count as having no
// palette.
uint32_t DibColourCount(const BITMAPINFOHEADER* h) {
    if (h->biClrUsed) return h->biClrUsed;
    switch (h->biBitCount) {
        case 1: return 2;
        case 4: return 16;
        case 8: return 256;
        default: return 0;
    }
}

uint32_t DibPaletteSize(const BITMAPINFOHEADER* h) { return DibColourCount(h) * 4; }

// Rounded up to four bytes: 8 bits and width 5 give (40 + 31) / 32 * 4 = 8.
uint32_t DibRowStride(const BITMAPINFOHEADER* h) {
    return (uint32_t(h->biPlanes) * uint32_t(h->biWidth) * h->biBitCount + 31) / 32 * 4;
}

const uint8_t* DibBits(const BITMAPINFOHEADER* h) {
    return reinterpret_cast<const uint8_t*>(h) + h->biSize + DibPaletteSize(h);
}

// The result holds a header and a palette with room for 256 colours; the pixels stay with the
// source, and colours past 256 are dropped. The caller owns the memory, and null means the
// allocation failed.
BITMAPINFOHEADER* RecolourDibPalette(const BITMAPINFOHEADER* header) {
    const uint32_t size = 40 + 256 * 4;
    auto* copy = static_cast<BITMAPINFOHEADER*>(AllocMem(size));
    if (!copy) return nullptr;
    const uint32_t colours = DibColourCount(header) < 256 ? DibColourCount(header) : 256;
    memcpy(copy, header, 40);
    memcpy(reinterpret_cast<uint8_t*>(copy) + 40, reinterpret_cast<const uint8_t*>(header) + header->biSize,
           colours * 4);
    COLORREF replacement[7];
    const int first = ReplacementColours(replacement);
    auto* quads = reinterpret_cast<RGBQUAD*>(reinterpret_cast<uint8_t*>(copy) + 40);
    for (uint32_t i = 0; i < colours; ++i) {
        for (int e = first; e < 7; ++e) {
            const KeyColour& k = kKeyColours[e];
            if (quads[i].rgbRed == k.red && quads[i].rgbGreen == k.green && quads[i].rgbBlue == k.blue) {
                quads[i].rgbRed = GetRValue(replacement[e]);
                quads[i].rgbGreen = GetGValue(replacement[e]);
                quads[i].rgbBlue = GetBValue(replacement[e]);
            }
        }
    }
    return copy;
}
