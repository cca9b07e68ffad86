// Text of played metafiles: the player's font is realised as a system font
// at the canvas's scale, the text drawn with the system's text output into
// a memory bitmap, scaled to the canvas grid and copied into the canvas:
// opaque as a box (or the turned character cells), transparent by using
// the rendered grey level as coverage of the text colour.
#include <windows.h>

#include <gd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/code_pages.h"
#include "pictures/mf_raster_device.h"

namespace {

// The pen has the box's own colour because Rectangle outlines with the pen and fills with the
// brush; together they cover all width by height pixels. Both objects are selected out before they
// are deleted, since GDI does not delete an object that a device context still holds.
void FillTextBox(HDC dc, int width, int height, COLORREF colour) {
    HPEN pen = CreatePen(PS_SOLID, 0, colour);
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    Rectangle(dc, 0, 0, width, height);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

// Owns a memory device context and the bitmap selected into it for one scope. The destructor puts
// the old bitmap back first so that its own can be deleted, then drops the context. Copying is
// disabled because two owners would delete the same handles.
struct MemoryBitmap {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    MemoryBitmap(HDC screen, int width, int height) {
        dc = CreateCompatibleDC(screen);
        // Compatible with the screen, not with dc: a new memory context holds a one-bit bitmap, so
        // a bitmap made to match it would be monochrome.
        bitmap = CreateCompatibleBitmap(screen, std::max(width, 1), std::max(height, 1));
        old = SelectObject(dc, bitmap);
    }
    ~MemoryBitmap() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    MemoryBitmap(const MemoryBitmap&) = delete;
    MemoryBitmap& operator=(const MemoryBitmap&) = delete;
};

// The pixels of a bitmap as COLORREF values (red in the low byte), row by
// row from the top: what GetPixel gives for each of them.
uint32_t* ReadPixels(HDC dc, HBITMAP bitmap, int width, int height) {
    // The caller frees this block; a null result means failure. Rows of 32-bit pixels need no
    // padding, so pixel x of row y is at y * width + x.
    auto* pixels = static_cast<uint32_t*>(std::malloc(size_t(width) * size_t(height) * 4));
    if (!pixels) return nullptr;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = width;
    // A negative height asks GDI for the top row first, which the row order promised above depends
    // on.
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    if (!GetDIBits(dc, bitmap, 0, UINT(height), pixels, &bi, DIB_RGB_COLORS)) {
        std::free(pixels);
        return nullptr;
    }
    // DIB pixels are blue, green, red; COLORREF has red in the low byte.
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
        const uint32_t v = pixels[i];
        pixels[i] = (v & 0xFF) << 16 | (v & 0xFF00) | (v >> 16 & 0xFF);
    }
    return pixels;
}

}  // namespace

// When advances is given it must hold strlen(text) + 1 entries, one per byte and the total width
// last; they are rescaled in place, so the caller's values are gone afterwards.
void RasterDrawText(MetafilePlayer* player, const TextArgs* a, int32_t* advances) {
    RasterDeviceState* s = RasterDevice(player);
    gdImagePtr canvas = s->images->canvas;
    if (!canvas || !a->text) return;
    const PlayerDC* dcState = a->dc;
    const PlayerFont* font = dcState->font;
    const int32_t h = TruncToInt32(a->fontHeight);
    if (h == 0) return;
    const int32_t w = std::fabs(a->fontRatio) > 0.0001 ? TruncToInt32(h * a->fontRatio) : 0;
    double scale = CanvasScaleY(player, h) / h;
    // The font is realised at the larger of the two axis scales and shrunk along the other one
    // later. If a height of 100 maps to 50 and a width of 40 maps to 32, the scales are 0.5 and
    // 0.8, and the font is made 80 high and 32 wide.
    if (w != 0 && CanvasScaleX(player, w) / w > scale) scale = CanvasScaleX(player, w) / w;
    if (!(scale > 0) || !std::isfinite(scale)) return;
    LOGFONTA lf = {};
    lf.lfHeight = LONG(std::clamp(h * scale, -1e6, 1e6));
    lf.lfWidth = LONG(std::clamp(w * scale, -1e6, 1e6));
    FillPlayerLogFont(font, &lf);
    const int hp = lf.lfHeight;
    const int n = int(std::strlen(a->text));
    if (n == 0) return;
    auto* wide = static_cast<wchar_t*>(std::malloc((size_t(n) + 1) * sizeof(wchar_t)));
    if (!wide) return;
    const int units = MultiByteToWide(CharsetToCodePage(font->charset), a->text, n + 1, wide, n + 1);
    // The terminator is converted too and taken off here. Three bytes that form one double-byte
    // and one single-byte character give three units with the terminator, so count is 2.
    const int count = std::min(n, std::max(units - 1, 0));
    int spaces = 0;
    for (int i = 0; i < n; ++i) spaces += a->text[i] == ' ';

    HDC screen = GetDC(nullptr);
    HFONT hfont = CreateFontIndirectA(&lf);
    HDC textDC = CreateCompatibleDC(screen);
    HGDIOBJ oldFont = SelectObject(textDC, hfont);
    SIZE extent = {};
    // Measured before the character and break extras are set on the context; they are added to cx
    // by hand further down.
    GetTextExtentPoint32W(textDC, wide, count, &extent);
    double cx = extent.cx, cy = extent.cy;
    SetTextCharacterExtra(textDC, dcState->charExtra);
    SetTextJustification(textDC, dcState->breakExtra, spaces);
    INT* dx = nullptr;
    if (advances) {
        const double f = a->fontHeight ? hp / a->fontHeight : 0.0;
        double sum = 0;
        for (int i = 0; i <= n; ++i) {
            const double v = double(uint32_t(advances[i])) * f;
            advances[i] = TruncToInt32(v);
            sum += v - std::trunc(v);
            // Carries the lost fractions into later advances so that rounding does not shorten the
            // line: with f = 0.5, two advances of 5 become 2.5 each and are stored as 2 and 3.
            if (sum >= 1) {
                if (advances[i] != -1) advances[i] += 1;
                sum -= 1;
            }
        }
        cx = uint32_t(advances[n]);
        dx = reinterpret_cast<INT*>(advances);
    }
    cx += double(dcState->charExtra) * n + dcState->breakExtra;
    const double angle = font->escapement / 10.0 * 3.14159265358979323846 / 180.0;
    double tw, th, y0 = 0, yoff = 0;
    if (angle != 0) {
        // The corners of the unturned box, with y growing upwards, are turned about the origin to
        // find the size of the enclosing bitmap. At 90 degrees a text of 100 by 20 gives tw 20, th
        // 100 and y0 100: drawing starts at the bottom and runs up.
        const double xs[4] = {0, cx, cx, 0}, ys[4] = {0, 0, -cy, -cy};
        double left = 0, right = 0, top = 0, bottom = 0;
        for (int i = 0; i < 4; ++i) {
            const double x = std::trunc(xs[i] * std::cos(angle) - ys[i] * std::sin(angle));
            const double y = std::trunc(xs[i] * std::sin(angle) + ys[i] * std::cos(angle));
            if (i == 0 || x < left) left = x;
            if (i == 0 || x > right) right = x;
            if (i == 0 || y < top) top = y;
            if (i == 0 || y > bottom) bottom = y;
        }
        tw = right - left, th = bottom - top, y0 = bottom;
        yoff = std::trunc(CanvasScaleY(player, (th - cy) / scale));
    } else {
        tw = cx, th = cy;
    }
    // Dividing by scale returns from font pixels to device units before each axis is mapped on its
    // own; this is where the two axes may shrink differently.
    const double dh = std::trunc(CanvasScaleY(player, th / scale)), dw = std::trunc(CanvasScaleX(player, tw / scale));
    // Text bitmaps are never much larger than the canvas: text beyond that
    // size is not drawn.
    const double limit = 2.0 * std::max(s->width, s->height) + 512;
    // Written as conditions that must hold, so a NaN size fails as well. A canvas of 800 by 600
    // gives a limit of 2112.
    const bool fits = tw >= 1 && th >= 1 && dw >= 1 && dh >= 1 && tw <= limit && th <= limit && dw <= limit && dh <= limit;
    if (!fits) {
        SelectObject(textDC, oldFont);
        DeleteObject(hfont);
        DeleteDC(textDC);
        ReleaseDC(nullptr, screen);
        std::free(wide);
        return;
    }
    const int bw = int(tw), bh = int(th), sw = int(dw), sh = int(dh);
    const bool opaque = dcState->bkMode == 2;
    // Transparent text is rendered black on white whatever its real colour, so that a pixel's grey
    // level tells how much of the canvas shows through.
    const COLORREF text = opaque ? RGB(dcState->textColour.red, dcState->textColour.green, dcState->textColour.blue)
                                 : RGB(0, 0, 0);
    const COLORREF back = opaque ? RGB(dcState->bkColour.red, dcState->bkColour.green, dcState->bkColour.blue)
                                 : RGB(255, 255, 255);
    SetTextColor(textDC, text);
    SetBkColor(textDC, back);
    HBITMAP textBitmap = CreateCompatibleBitmap(screen, bw, bh);
    HGDIOBJ oldTextBitmap = SelectObject(textDC, textBitmap);
    uint32_t* mask = nullptr;
    // Turned opaque text leaves corners of its bitmap outside the character cells. White on white
    // makes each cell solid, so the mask is non-zero where a cell lies and black in the corners,
    // whose canvas pixels must stay.
    if (angle != 0 && opaque) {
        FillTextBox(textDC, bw, bh, RGB(0, 0, 0));
        // The turned character cells: white text on white, stretched to the target grid.
        MemoryBitmap cells(screen, bw, bh);
        HGDIOBJ cellFont = SelectObject(cells.dc, hfont);
        SetTextCharacterExtra(cells.dc, dcState->charExtra);
        SetTextJustification(cells.dc, dcState->breakExtra, spaces);
        SetTextColor(cells.dc, RGB(255, 255, 255));
        SetBkColor(cells.dc, RGB(255, 255, 255));
        FillTextBox(cells.dc, bw, bh, RGB(0, 0, 0));
        ExtTextOutW(cells.dc, 0, int(y0), ETO_OPAQUE, nullptr, wide, UINT(count), dx);
        SelectObject(cells.dc, cellFont);
        MemoryBitmap scaledMask(screen, sw, sh);
        StretchBlt(scaledMask.dc, 0, 0, sw, sh, cells.dc, 0, 0, bw, bh, SRCCOPY);
        mask = ReadPixels(scaledMask.dc, scaledMask.bitmap, sw, sh);
    } else if (angle != 0 || (advances && bw != 0)) {
        FillTextBox(textDC, bw, bh, back);
    }
    ExtTextOutW(textDC, 0, int(y0), ETO_OPAQUE, nullptr, wide, UINT(count), dx);
    int32_t px, py;
    MapToCanvas(player, a->reference.x, a->reference.y, &px, &py);
    const int64_t top = int64_t(py) - int64_t(yoff);
    uint32_t* pixels = nullptr;
    {
        MemoryBitmap scaled(screen, sw, sh);
        StretchBlt(scaled.dc, 0, 0, sw, sh, textDC, 0, 0, bw, bh, SRCCOPY);
        SelectObject(textDC, oldTextBitmap);
        DeleteObject(textBitmap);
        SelectObject(textDC, oldFont);
        DeleteObject(hfont);
        DeleteDC(textDC);
        pixels = ReadPixels(scaled.dc, scaled.bitmap, sw, sh);
    }
    ReleaseDC(nullptr, screen);
    std::free(wide);
    if (pixels) {
        const PlayerColour tc = dcState->textColour;
        // Rows are written directly, past gd's own clipping, so the clip rectangle is applied
        // here; its far edges are inclusive. With cy1 = 0 and top = -5 the first row copied is j =
        // 5.
        for (int64_t j = std::max<int64_t>(0, canvas->cy1 - top); j < sh && top + j <= canvas->cy2; ++j) {
            int* row = canvas->tpixels[top + j];
            for (int64_t l = std::max<int64_t>(0, int64_t(canvas->cx1) - px); l < sw && px + l <= canvas->cx2; ++l) {
                const uint32_t c = pixels[size_t(j) * size_t(sw) + size_t(l)];
                int& target = row[px + l];
                if (opaque) {
                    // Without a mask the whole box is copied. COLORREF and gd keep red and blue at
                    // opposite ends, hence the swap.
                    if (angle == 0 || !mask || (mask[size_t(j) * size_t(sw) + size_t(l)] & 0xFFFFFF) != 0)
                        target = int((c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF));
                } else {
                    const uint32_t v = c & 0xFF;
                    if (v == 255) continue;
                    if (v == 0) {
                        target = tc.red << 16 | tc.green << 8 | tc.blue;
                        continue;
                    }
                    // The remaining greys blend: t = 0 is pure text colour, t = 1 the old canvas.
                    // Black text with v = 51 over a red of 200 gives t = 0.2 and a red of 40.
                    const float t = v / 255.0f;
                    const int r = int(tc.red + (gdTrueColorGetRed(target) - tc.red) * t);
                    const int g = int(tc.green + (gdTrueColorGetGreen(target) - tc.green) * t);
                    const int b = int(tc.blue + (gdTrueColorGetBlue(target) - tc.blue) * t);
                    target = r << 16 | g << 8 | b;
                }
            }
        }
    }
    std::free(pixels);
    std::free(mask);
}
