/*
 * Creates and draws GDI bitmaps and packed DIBs, and keeps one palette for displays that need it.
 * DrawBitmapAt and DrawPackedDIB first map logical coordinates to device pixels and then let
 * ClipBlitRects trim destination and source together. CreateProgramPalette fills the shared
 * palette and its matching colour table, and SyncPaletteWithSystem later updates both; while no
 * palette exists, the selecting, realizing and syncing functions do nothing and return 0. The
 * scratch device context is made on first use and kept until ReleaseScratchBitmapDC.
 */
#include "graphics/bitmaps.h"

#include <cstring>

#include "graphics/device_context.h"
#include "graphics/smoothed_text.h"

int32_t gTileOriginX = 0, gTileOriginY = 0;

namespace {

HPALETTE gProgramPalette = nullptr;
bool paletteOrMonoDisplay = false;
// The palette's 256 colours again, in the blue-first order of a DIB colour table; code that
// changes palette entries must change these as well.
RGBQUAD gProgramColourTable[256];
DeviceContext* gScratchDC = nullptr;

}  // namespace

HBITMAP CreateTrueColourSection(HDC hdc, int32_t width, int32_t height, uint32_t** bits) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the rows run top-down, so the first pixel in bits is the top left
    // one.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    HBITMAP section = CreateDIBSection(hdc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (section && !pixels) {
        DeleteObject(section);
        section = nullptr;
    }
    if (bits) *bits = section ? static_cast<uint32_t*>(pixels) : nullptr;
    return section;
}

HBITMAP CreateScreenBitmap(HDC screen, int32_t width, int32_t height) {
    // Only a 32-bit screen gets a section with directly reachable pixels; if that fails, the
    // compatible bitmap below is used instead.
    if (width > 0 && height > 0 && ScreenColourBits(screen) == 32)
        if (HBITMAP section = CreateTrueColourSection(screen, width, height)) return section;
    return CreateCompatibleBitmap(screen, width, height);
}

// Trims both rectangles to the clip box, each axis on its own. An axis is trimmed only when its
// two lengths are equal, since one destination pixel then matches one source pixel; a stretched
// axis is left to GDI. Returns false when nothing remains to draw.
bool ClipBlitRects(HDC hdc, BlitRect* d, BlitRect* s, int32_t* fromBottom) {
    if (fromBottom) *fromBottom = s->y;
    RECT clip;
    GetClipBox(hdc, &clip);
    if (d->w == s->w) {
        if (clip.left > d->x) {
            // With the destination at x 10, width 100 and the clip starting at 30, the cut is 20:
            // the source also moves right by 20 and both widths become 80.
            int32_t cut = clip.left - d->x;
            d->x += cut;
            s->x += cut;
            d->w -= cut;
            s->w -= cut;
        }
        if (d->x + d->w > clip.right) {
            int32_t cut = d->x + d->w - clip.right;
            d->w -= cut;
            s->w -= cut;
        }
    }
    if (d->h == s->h) {
        int32_t sourceEnd = s->y + s->h;
        if (clip.top > d->y) {
            int32_t cut = clip.top - d->y;
            d->y += cut;
            s->y += cut;
            d->h -= cut;
            s->h -= cut;
        }
        if (d->y + d->h > clip.bottom) {
            int32_t cut = d->y + d->h - clip.bottom;
            d->h -= cut;
            s->h -= cut;
        }
        // This is the number of rows trimmed from the source's lower end: 100 rows with the last
        // 30 clipped give 30. On a stretched axis it stays the source y set at the start.
        if (fromBottom) *fromBottom = sourceEnd - (s->y + s->h);
    }
    // A cut larger than the rectangle leaves a negative length, which the non-zero tests below
    // would accept, so both rectangles are cleared.
    if (d->w <= 0 || d->h <= 0) {
        *d = {0, 0, 0, 0};
        *s = {0, 0, 0, 0};
    }
    return d->w && d->h && s->w && s->h;
}

int DrawBitmapAt(DeviceContext* dc, int32_t x, int32_t y, int32_t w, int32_t h, bool tile, HBITMAP bitmap) {
    BITMAP bm;
    if (!GetObjectW(bitmap, sizeof(bm), &bm)) return 0;
    HDC mem = CreateCompatibleDC(dc->hdc);
    if (!mem) return 0;
    int32_t p[2] = {x, y};
    MapPointsToDevice(dc, p, 1);
    int32_t dw = LogicalToDeviceWidth(dc, w), dh = LogicalToDeviceHeight(dc, h);
    // GDI paints a monochrome bitmap in the destination's text and background colours, so these
    // are set for the blit, with black and white standing in when the context has none, and put
    // back at the end.
    COLORREF oldBack = SetBkColor(dc->hdc, dc->backColour == kTransparent ? 0xFFFFFF : dc->backColour);
    COLORREF oldText = SetTextColor(dc->hdc, dc->textColour == kNoColour ? 0 : dc->textColour);
    int result = 0;
    HGDIOBJ old = SelectObject(mem, bitmap);
    if (old && old != HGDI_ERROR) {
        int32_t bw = bm.bmWidth, bh = bm.bmHeight;
        BlitRect D = {p[0], p[1], dw, dh};
        // For tiling, the source is a copy of the destination so that the lengths match and
        // clipping applies on both axes; the real source positions come from the phase below.
        BlitRect S = tile ? D : BlitRect{0, 0, bw, bh};
        if (!ClipBlitRects(dc->hdc, &D, &S, nullptr)) {
            // Being clipped away entirely counts as success.
            result = 1;
        } else if (!tile) {
            if (D.w == S.w && D.h == S.h)
                result = BitBlt(dc->hdc, D.x, D.y, D.w, D.h, mem, S.x, S.y, SRCCOPY) ? 1 : 0;
            else
                result = StretchBlt(dc->hdc, D.x, D.y, D.w, D.h, mem, S.x, S.y, S.w, S.h, SRCCOPY) ? 1 : 0;
        } else if (bw > 0 && bh > 0) {
            // The far edges are fixed before the start is raised to 0, so that raising it does not
            // move them.
            int32_t right = D.x + D.w, bottom = D.y + D.h;
            // The phase follows the device position, not the corner of the drawn area, so
            // neighbouring areas continue one pattern: with a tile 8 wide, origin 0 and x 21,
            // drawing starts at tile column 5. Negative values are raised first because the
            // remainder of a negative number is not positive in C++.
            int32_t phaseX = D.x + gTileOriginX, phaseY = D.y + gTileOriginY;
            while (phaseX < 0) phaseX += bw;
            while (phaseY < 0) phaseY += bh;
            phaseX %= bw;
            phaseY %= bh;
            if (D.x < 0) D.x = 0;
            if (D.y < 0) D.y = 0;
            int16_t yy = int16_t(D.y);
            int32_t sy = phaseY;
            while (yy < bottom) {
                // The first row of tiles takes only what lies below the phase: height 8 and phase
                // 5 give 3 rows, after which sy is 0 and whole tiles follow. Columns work the same
                // way.
                int32_t th = bh - sy;
                if (yy + th > bottom) th = bottom - yy;
                int16_t xx = int16_t(D.x);
                int32_t sx = phaseX;
                while (xx < right) {
                    int32_t tw = bw - sx;
                    if (xx + tw > right) tw = right - xx;
                    BitBlt(dc->hdc, xx, yy, tw, th, mem, sx, sy, SRCCOPY);
                    xx = int16_t(xx + tw);
                    sx = 0;
                    if (xx <= D.x) break;  // 16-bit wrap: stop
                }
                int16_t nextY = int16_t(yy + th);
                // Positions are 16-bit, so one that passes 32767 turns negative; stopping when it
                // no longer advances prevents an endless loop.
                if (nextY <= yy) break;
                yy = nextY;
                sy = 0;
            }
            result = 1;
        }
        // The caller's bitmap is taken out of the context because GDI does not let a bitmap be
        // selected into two contexts at once.
        SelectObject(mem, old);
    }
    SetBkColor(dc->hdc, oldBack);
    SetTextColor(dc->hdc, oldText);
    DeleteDC(mem);
    return result;
}

BOOL BlitBetweenDCs(DeviceContext* dest, int32_t x, int32_t y, int32_t w, int32_t h, DeviceContext* source, int32_t sx,
                    int32_t sy, DWORD rop) {
    if (!dest || !source) return 0;
    // Both corners are mapped, rather than a corner and a width, so rectangles that share a
    // logical edge also share it in pixels. The source is read at the resulting device size,
    // without stretching.
    int32_t p[4] = {x, y, x + w, y + h};
    MapPointsToDevice(dest, p, 2);
    int32_t s[2] = {sx, sy};
    MapPointsToDevice(source, s, 1);
    return BitBlt(dest->hdc, p[0], p[1], p[2] - p[0], p[3] - p[1], source->hdc, s[0], s[1], rop);
}

bool CreateScratchBitmapDC() {
    // Later calls reuse the context, so callers can ask for it before each use.
    if (!gScratchDC) gScratchDC = CreateMemoryDeviceContext(nullptr, 32, 32);
    return gScratchDC != nullptr;
}

void ReleaseScratchBitmapDC() {
    if (gScratchDC) ReleaseMemoryDeviceContext(gScratchDC);
    // Cleared so that the next request makes a new context.
    gScratchDC = nullptr;
}

int DrawPatternBitmap(DeviceContext* dc, int32_t x, int32_t y, int32_t cx, int32_t cy, HBITMAP bitmap) {
    if (!CreateScratchBitmapDC()) return 0;
    // The device context's text colour may lag behind the wanted one, and a monochrome pattern is
    // painted with it.
    if (dc->textColour != dc->hdcTextColour) ApplyDCTextColour(dc, dc->textColour);
    int32_t p[2] = {x, y};
    // Only the corner is mapped; cx and cy go to BitBlt as device pixels.
    MapPointsToDevice(dc, p, 1);
    HGDIOBJ old = SelectObject(gScratchDC->hdc, bitmap);
    BitBlt(dc->hdc, p[0], p[1], cx, cy, gScratchDC->hdc, 0, 0, SRCCOPY);
    SelectObject(gScratchDC->hdc, old);
    return 1;
}

// Four bytes for each colour: 4 bits give 64 bytes and 8 bits give 1024, unless a used count is
// given. Deeper formats have no table here.
uint32_t GetColourTableBytes(uint32_t bits, uint32_t used) {
    if (bits > 8) return 0;
    if (used) return 4 * used;
    return 4u << bits;
}

// Builds one movable block holding the header, the colour table and the pixels. On success the
// bitmap is deleted and the caller owns the block; on failure the result is null and the bitmap
// still belongs to the caller.
HGLOBAL BitmapToPackedDIB(HDC hdc, HBITMAP bitmap) {
    BITMAP bm;
    if (!GetObjectW(bitmap, sizeof(bm), &bm)) return nullptr;
    uint32_t bits = uint32_t(bm.bmPlanes) * bm.bmBitsPixel;
    // Depths are rounded up to 1, 4, 8 or 24, and anything above 8, 32-bit included, is stored as
    // 24.
    bits = bits <= 1 ? 1 : bits <= 4 ? 4 : bits <= 8 ? 8 : 24;
    uint32_t headerBytes = 40 + GetColourTableBytes(bits, 0);
    HGLOBAL first = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, headerBytes);
    if (!first) return nullptr;
    auto* info = static_cast<BITMAPINFO*>(GlobalLock(first));
    info->bmiHeader.biSize = 40;
    info->bmiHeader.biWidth = bm.bmWidth;
    info->bmiHeader.biHeight = bm.bmHeight;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = WORD(bits);
    info->bmiHeader.biCompression = BI_RGB;
    // Without a pixel buffer, GetDIBits only fills in the header, which yields the image size
    // needed for the real block.
    GetDIBits(hdc, bitmap, 0, 0, nullptr, info, DIB_RGB_COLORS);
    uint32_t image = info->bmiHeader.biSizeImage;
    // Rows are padded to 4 bytes: 10 pixels of 24 bits are 240 bits, rounded up to 8 units or 32
    // bytes.
    if (!image) image = ((bits * uint32_t(bm.bmWidth) + 31) >> 5) * uint32_t(bm.bmHeight) * 4;
    BITMAPINFOHEADER header = info->bmiHeader;
    GlobalUnlock(first);
    GlobalFree(first);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, headerBytes + image);
    if (!block) return nullptr;
    auto* out = static_cast<BITMAPINFO*>(GlobalLock(block));
    out->bmiHeader = header;
    out->bmiHeader.biSizeImage = image;
    // This call writes the pixels behind the table and, for 8 bits or fewer, the table itself.
    int lines = GetDIBits(hdc, bitmap, 0, UINT(bm.bmHeight), reinterpret_cast<uint8_t*>(out) + headerBytes, out,
                          DIB_RGB_COLORS);
    GlobalUnlock(block);
    if (lines == 0) {
        GlobalFree(block);
        return nullptr;
    }
    DeleteObject(bitmap);
    return block;
}

HGLOBAL DCBitmapToPackedDIB(DeviceContext* dc, HBITMAP bitmap) { return BitmapToPackedDIB(dc->hdc, bitmap); }

int DrawPackedDIB(DeviceContext* dc, const BITMAPINFO* info, const RECT* src, const RECT* dest) {
    const BITMAPINFOHEADER& h = info->bmiHeader;
    BlitRect D = {MapXToDevice(dc, dest->left), MapYToDevice(dc, dest->top),
                  LogicalToDeviceWidth(dc, dest->right - dest->left), LogicalToDeviceHeight(dc, dest->bottom - dest->top)};
    uint32_t entries = h.biClrUsed ? h.biClrUsed : (h.biBitCount < 24 ? (1u << h.biBitCount) : 0);
    // The pixels follow the colour table: with a 40-byte header, 8 bits and no used count, they
    // start at byte 1064.
    const uint8_t* pixels = reinterpret_cast<const uint8_t*>(info) + h.biSize + 4 * entries;
    BlitRect S = src ? BlitRect{src->left, src->top, src->right - src->left, src->bottom - src->top}
                     : BlitRect{0, 0, h.biWidth, h.biHeight};
    int32_t fromBottom = 0;
    if (!ClipBlitRects(dc->hdc, &D, &S, &fromBottom)) return 1;
    // COLORONCOLOR drops surplus rows and columns instead of combining them, which would distort
    // colours.
    int oldMode = SetStretchBltMode(dc->hdc, COLORONCOLOR);
    // StretchDIBits counts the source rows of a bottom-up DIB from its lower edge, hence
    // fromBottom and not S.y.
    int r = StretchDIBits(dc->hdc, D.x, D.y, D.w, D.h, S.x, fromBottom, S.w, S.h, pixels, info, DIB_RGB_COLORS, SRCCOPY);
    SetStretchBltMode(dc->hdc, oldMode);
    return r == int(GDI_ERROR) ? 0 : 1;
}

int DrawPackedDIBHandle(DeviceContext* dc, HGLOBAL handle, const RECT* source, const RECT* dest) {
    auto* info = static_cast<const BITMAPINFO*>(GlobalLock(handle));
    if (!info) return 0;
    int r = DrawPackedDIB(dc, info, source, dest);
    GlobalUnlock(handle);
    return r;
}

// Fills entries 0 to 9 and 246 to 255 with the fixed colours, where Windows keeps its own. The 216
// cube colours take 10 to 225, and 20 greys from 8 to 160 fill 226 to 245.
void GetDefaultPaletteColours(PALETTEENTRY out[256]) {
    static const uint8_t kStatic[20][3] = {
        {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
        {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
        {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
        {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    memset(out, 0, sizeof(PALETTEENTRY) * 256);
    for (int i = 0; i < 10; ++i) out[i] = {kStatic[i][0], kStatic[i][1], kStatic[i][2], 0};
    for (int i = 0; i < 10; ++i) out[246 + i] = {kStatic[10 + i][0], kStatic[10 + i][1], kStatic[10 + i][2], 0};
    // A 6x6x6 colour cube, then greys.
    int n = 10;
    // Six levels in steps of 51 reach exactly 255.
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) out[n++] = {BYTE(r * 51), BYTE(g * 51), BYTE(b * 51), 0};
    for (int i = 0; n < 246; ++i, ++n) {
        BYTE v = BYTE(8 + i * 8);
        out[n] = {v, v, v, 0};
    }
}

// Returns 0 also when the display uses no palette; -1 means that no screen context or no palette
// could be had.
int CreateProgramPalette() {
    HDC desktop = GetDC(nullptr);
    if (!desktop) return -1;
    int caps = GetDeviceCaps(desktop, RASTERCAPS);
    int planes = GetDeviceCaps(desktop, PLANES), bits = GetDeviceCaps(desktop, BITSPIXEL);
    ReleaseDC(nullptr, desktop);
    int result = 0;
    if (caps & RC_PALETTE) {
        // LOGPALETTE already contains one entry, so 255 more make 256.
        alignas(LOGPALETTE) uint8_t storage[sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY)];
        auto* lp = reinterpret_cast<LOGPALETTE*>(storage);
        lp->palVersion = 0x300;
        lp->palNumEntries = 256;
        GetDefaultPaletteColours(lp->palPalEntry);
        HRSRC res = FindResourceW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(15000), MAKEINTRESOURCEW(10));
        HGLOBAL loaded = res ? LoadResource(GetModuleHandleW(nullptr), res) : nullptr;
        // A resource of at least 1024 bytes, 256 entries of 4, replaces the built-in colours;
        // otherwise they stand.
        if (loaded && SizeofResource(GetModuleHandleW(nullptr), res) >= 1024)
            memcpy(lp->palPalEntry, LockResource(loaded), 1024);
        for (int i = 0; i < 256; ++i) {
            // PC_NOCOLLAPSE asks for a separate system entry instead of a match with an existing
            // one. Flags that came with the resource are overwritten.
            lp->palPalEntry[i].peFlags = i < 16 ? 0 : PC_NOCOLLAPSE;
            gProgramColourTable[i] = {lp->palPalEntry[i].peBlue, lp->palPalEntry[i].peGreen, lp->palPalEntry[i].peRed, 0};
        }
        gProgramPalette = CreatePalette(lp);
        // Must follow CreatePalette, since it writes into the finished palette, and the loop
        // above, whose end entries it replaces in the colour table.
        SyncPaletteWithSystem();
        if (!gProgramPalette) result = -1;
    }
    paletteOrMonoDisplay = planes * bits == 1 || gProgramPalette;
    return result;
}

int DeleteProgramPalette() {
    if (gProgramPalette) DeleteObject(gProgramPalette);
    gProgramPalette = nullptr;
    return 0;
}

bool HasProgramPalette() { return gProgramPalette != nullptr; }
bool IsPaletteOrMonoDisplay() { return paletteOrMonoDisplay; }
void SetPaletteOrMonoDisplay(bool on) { paletteOrMonoDisplay = on; }

// Leaves the palette selected in the context and does not hand back the previous one.
int SelectProgramPalette(HDC hdc) {
    if (gProgramPalette) {
        SelectPalette(hdc, gProgramPalette, FALSE);
        RealizePalette(hdc);
    }
    return 0;
}

void SelectProgramPaletteDC(DeviceContext* dc) { SelectProgramPalette(dc->hdc); }

int RealizeProgramPalette(HWND window) {
    if (!gProgramPalette) return 0;
    HDC hdc = GetDC(window);
    if (!hdc) return -1;
    HPALETTE old = SelectPalette(hdc, gProgramPalette, FALSE);
    UINT n = RealizePalette(hdc);
    // The window's context gets its earlier palette back before release; only the realized system
    // colours remain. The result is the number of entries changed, with zero reported as -1.
    SelectPalette(hdc, old, FALSE);
    ReleaseDC(window, hdc);
    return n == GDI_ERROR || n == 0 ? -1 : int(n);
}

// Copies the system's first and last ten colours into the palette and the colour table, so that
// these entries match what the display really shows.
int SyncPaletteWithSystem() {
    if (!gProgramPalette) return 0;
    HDC desktop = GetDC(nullptr);
    if (!desktop) return -1;
    PALETTEENTRY low[10], high[10];
    GetSystemPaletteEntries(desktop, 0, 10, low);
    GetSystemPaletteEntries(desktop, 246, 10, high);
    ReleaseDC(nullptr, desktop);
    SetPaletteEntries(gProgramPalette, 0, 10, low);
    SetPaletteEntries(gProgramPalette, 246, 10, high);
    for (int i = 0; i < 10; ++i) {
        gProgramColourTable[i] = {low[i].peBlue, low[i].peGreen, low[i].peRed, 0};
        gProgramColourTable[246 + i] = {high[i].peBlue, high[i].peGreen, high[i].peRed, 0};
    }
    return 0;
}

// The distance stays squared, which saves the root; callers compare with a squared limit.
int32_t ColourDistance2(int32_t dr, int32_t dg, int32_t db) { return dr * dr + dg * dg + db * db; }

COLORREF GetNearestPaletteColour(uint8_t r, uint8_t g, uint8_t b) {
    COLORREF plain = RGB(r, g, b);
    if (!gProgramPalette || (r == 255 && g == 255 && b == 255)) return plain;
    UINT index = GetNearestPaletteIndex(gProgramPalette, plain);
    PALETTEENTRY e;
    if (index == CLR_INVALID || !GetPaletteEntries(gProgramPalette, index, 1, &e)) return plain;
    // The limit is a distance of 6: differences of 4, 4 and 2 sum to 36 and pass, while 5, 4 and 0
    // give 41 and fail. The high byte 2 is the PALETTERGB form, which makes GDI use the nearest
    // palette entry.
    if (ColourDistance2(e.peRed - r, e.peGreen - g, e.peBlue - b) <= 36) return plain | 0x2000000;
    return plain;
}

COLORREF MarkPaletteColour(COLORREF colour, bool asPaletteColour) {
    // kNoColour is a marker, so masking it would turn it into a real colour.
    if (!gProgramPalette || colour == kNoColour) return colour;
    return (colour & 0xFFFFFF) | (asPaletteColour ? 0x2000000 : 0);
}

int SetProgramColourTable(DeviceContext* dc) {
    // Acts on the DIB section currently selected in the context, so that must be selected first.
    SetDIBColorTable(dc->hdc, 0, 256, gProgramColourTable);
    return 0;
}
