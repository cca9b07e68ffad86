/*
 * Takes shapes in logical units, maps their corners to device pixels through MapPointsToDevice,
 * applies the pen and brush of the DeviceContext or the caller, and then calls GDI. Gradient
 * brushes take a second path, where the fill is painted first and the outline drawn over it. Lines
 * work on GDI's current position, so MoveToLogical must come before the first LineToLogical.
 * Frames are built from strips, lines or dots, and the inverting ones are erased by drawing them
 * again. Icons and button pictures depend on gImageHooks, which SetButtonImageHooks fills and
 * which is kept between calls.
 */
#include "graphics/primitives.h"
#include "base/hook_registry.h"

#include <cwchar>

#include "base/memory.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/fonts.h"
#include "graphics/pens_brushes.h"
#include "graphics/text_runs.h"
#include "services/application_record.h"

namespace {

// The corners come back as mapped, not sorted: on a turned context out[0] may exceed out[2], so
// code that needs left below right must order them itself, as DrawFrameRect does.
void MapCorners(const DeviceContext* dc, int32_t l, int32_t t, int32_t r, int32_t b, int32_t out[4]) {
    out[0] = l;
    out[1] = t;
    out[2] = r;
    out[3] = b;
    MapPointsToDevice(dc, out, 2);
}

// Rounded rectangles and ellipses with a gradient brush: bands clipped to
// the shape's region on windows, clipped band by band elsewhere.
void GradientShapeFill(DeviceContext* dc, const int32_t p[4], int32_t w, int32_t h, BrushObject* brush, bool ellipse) {
    RECT r = {p[0], p[1], p[2], p[3]};
    HRGN region = nullptr;
    if (dc->kind == kDCWindow)
        region = ellipse ? CreateEllipticRgn(p[0], p[1], p[2], p[3]) : CreateRoundRectRgn(p[0], p[1], p[2], p[3], w, h);
    // A failed region creation leaves the handle null, so a window then takes the band-by-band
    // path as well.
    if (region) {
        // SelectClipRgn replaces the clip region instead of narrowing it, so the saved state is
        // what brings the caller's clipping back. GDI keeps its own copy of the region, which is
        // why ours is deleted here.
        SaveDC(dc->hdc);
        if (SelectClipRgn(dc->hdc, region) != NULLREGION) FillGradientRect(dc, &r, brush);
        RestoreDC(dc->hdc, -1);
        DeleteObject(region);
    } else if (ellipse) {
        FillGradientEllipse(dc, &r, brush);
    } else {
        FillGradientRoundRect(dc, &r, brush, w, h);
    }
}

}  // namespace

// Starts at the position left by the previous move or line and leaves the end point itself
// unpainted, as LineTo does. DrawBevelFrame counts on that.
BOOL LineToLogical(DeviceContext* dc, int32_t x, int32_t y) {
    ApplyDCPen(dc, dc->currentPen);
    int32_t p[2] = {x, y};
    MapPointsToDevice(dc, p, 1);
    return LineTo(dc->hdc, p[0], p[1]);
}

int MoveToLogical(DeviceContext* dc, int32_t x, int32_t y) {
    int32_t p[2] = {x, y};
    MapPointsToDevice(dc, p, 1);
    MoveToEx(dc->hdc, p[0], p[1], nullptr);
    return 1;
}

BOOL DrawRectangleLogical(DeviceContext* dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    int32_t p[4];
    MapCorners(dc, left, top, right, bottom, p);
    BrushObject* brush = dc->currentBrush;
    if (IsGradientBrush(brush)) {
        RECT r = {p[0], p[1], p[2], p[3]};
        // The gradient goes down before Rectangle runs, because the outline has to end up on top
        // of it.
        FillRectWithBrush(dc, &r, brush);
        brush = nullptr;
    }
    ApplyDCBrush(dc, brush);
    ApplyDCPen(dc, dc->currentPen);
    return Rectangle(dc->hdc, p[0], p[1], p[2], p[3]);
}

BOOL DrawRoundRect(DeviceContext* dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t cw, int32_t ch,
                   PenObject* pen, BrushObject* brush) {
    int32_t p[4];
    MapCorners(dc, left, top, right, bottom, p);
    ApplyDCPen(dc, pen);
    ApplyDCBrush(dc, brush);
    int32_t w = LogicalToDeviceWidth(dc, cw), h = LogicalToDeviceHeight(dc, ch);
    HGDIOBJ previous = nullptr;
    if (IsGradientBrush(brush)) {
        GradientShapeFill(dc, p, w, h, brush, false);
        // With the null brush selected, RoundRect draws just the outline and leaves the gradient
        // under it intact. The brush that was selected before goes back afterwards.
        previous = SelectObject(dc->hdc, GetStockObject(NULL_BRUSH));
    }
    BOOL result = RoundRect(dc->hdc, p[0], p[1], p[2], p[3], w, h);
    if (previous) SelectObject(dc->hdc, previous);
    return result;
}

int DrawEllipse(DeviceContext* dc, int32_t left, int32_t top, int32_t right, int32_t bottom, PenObject* pen,
                BrushObject* brush) {
    int32_t p[4];
    MapCorners(dc, left, top, right, bottom, p);
    ApplyDCPen(dc, pen);
    ApplyDCBrush(dc, brush);
    HGDIOBJ previous = nullptr;
    if (IsGradientBrush(brush)) {
        GradientShapeFill(dc, p, 0, 0, brush, true);
        previous = SelectObject(dc->hdc, GetStockObject(NULL_BRUSH));
    }
    Ellipse(dc->hdc, p[0], p[1], p[2], p[3]);
    if (previous) SelectObject(dc->hdc, previous);
    return 1;
}

int DrawPolygon(DeviceContext* dc, const POINT* points, int32_t n, PenObject* pen, BrushObject* brush) {
    if (n <= 0) return 0;
    // The points are mapped in a copy because the caller's array is const and must stay in logical
    // units. Each point takes 8 bytes, so 5 points need 40; zeroing is skipped as the loop writes
    // every value.
    auto* copy = static_cast<int32_t*>(AllocMem(uint32_t(n) * 8, kMemNoZero));
    if (!copy) return 0;
    for (int32_t i = 0; i < n; ++i) {
        copy[2 * i] = points[i].x;
        copy[2 * i + 1] = points[i].y;
    }
    MapPointsToDevice(dc, copy, n);
    ApplyDCBrush(dc, brush);
    ApplyDCPen(dc, pen);
    static_assert(sizeof(POINT) == 8, "POINT is two 32-bit values");
    int result = Polygon(dc->hdc, reinterpret_cast<POINT*>(copy), n);
    FreeMem(copy);
    return result;
}

// With logical false the points are already device pixels and go to GDI unmapped, with no copy
// made.
int DrawPolygonPoints(DeviceContext* dc, const POINT* points, int32_t n, PenObject* pen, BrushObject* brush,
                      bool logical) {
    if (logical) return DrawPolygon(dc, points, n, pen, brush);
    ApplyDCBrush(dc, brush);
    ApplyDCPen(dc, pen);
    return Polygon(dc->hdc, points, n);
}

int DrawFrameRect(DeviceContext* dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t tx, int32_t ty,
                  BrushObject* brush) {
    int32_t p[4];
    MapCorners(dc, left, top, right, bottom, p);
    if (dc->turns == 1 || dc->turns == 2 || dc->turns == 3) {
        // A turned context can swap the mapped corners, and the strip arithmetic below needs left
        // under right and top under bottom.
        OrderPair(&p[0], &p[2]);
        OrderPair(&p[1], &p[3]);
    }
    int32_t c = LogicalToDeviceWidth(dc, tx), d = LogicalToDeviceHeight(dc, ty);
    // The upper limit comes first and the minimum second, so even an empty rectangle gets a
    // one-pixel line. With a width of 10, a thickness of 15 becomes 10; with a width of 0, it
    // becomes 0 and then 1.
    if (c > p[2] - p[0]) c = p[2] - p[0];
    if (c < 1) c = 1;
    if (d > p[3] - p[1]) d = p[3] - p[1];
    if (d < 1) d = 1;
    FillDeviceRect(dc, p[0], p[1], p[2], p[1] + d, brush);
    FillDeviceRect(dc, p[0], p[3] - d, p[2], p[3], brush);
    // The sides fill just the gap between the top and bottom strips, so they do not paint the
    // corners again, which matters for raster operations that combine with the destination. With
    // height 10 and d 5 there is no gap and they are skipped.
    if (p[3] - d > p[1] + d) {
        FillDeviceRect(dc, p[0], p[1] + d, p[0] + c, p[3] - d, brush);
        FillDeviceRect(dc, p[2] - c, p[1] + d, p[2], p[3] - d, brush);
    }
    return 1;
}

// Metrics 32 and 33 are Win32's SM_CXSIZEFRAME and SM_CYSIZEFRAME. The raster operation is left at
// 0 afterwards, not at whatever the caller had set.
void DrawSizingFrame(DeviceContext* dc, const RECT* r, bool systemThickness) {
    int32_t tx = systemThickness ? GetSystemMetrics(32) : 1, ty = systemThickness ? GetSystemMetrics(33) : 1;
    SetDCRasterOp(dc, 3);
    DrawFrameRect(dc, r->left, r->top, r->right, r->bottom, tx, ty, GetStockBrush(0));
    SetDCRasterOp(dc, 0);
}

BOOL InvalidateFrame(HWND window, const RECT* r, bool systemThickness) {
    int32_t tx = systemThickness ? GetSystemMetrics(32) : 1, ty = systemThickness ? GetSystemMetrics(33) : 1;
    // Invalidating strips keeps the interior from being repainted. For a rectangle of 100 by 50
    // and thickness 4, the top is rows 0 to 4, the bottom 46 to 50 and the sides 4 to 46. The
    // result is that of the last strip.
    RECT strips[4] = {{r->left, r->top, r->right, r->top + ty},
                      {r->left, r->bottom - ty, r->right, r->bottom},
                      {r->left, r->top + ty, r->left + tx, r->bottom - ty},
                      {r->right - tx, r->top + ty, r->right, r->bottom - ty}};
    BOOL result = FALSE;
    for (const RECT& s : strips) result = InvalidateRect(window, &s, FALSE);
    return result;
}

void DrawBevelFrame(DeviceContext* dc, const RECT* r, int32_t n) {
    if (n == 0) return;
    uint32_t look = uint32_t(App().uiStyle);
    // These looks replace the bevel by a single frame one unit thick, whatever n is. If both bits
    // are set, 16 decides the brush.
    if (look & (4 | 16)) {
        DrawFrameRect(dc, r->left, r->top, r->right, r->bottom, 1, 1, GetStockBrush((look & 16) ? 47 : 16));
        return;
    }
    int32_t left = r->left, top = r->top, right = r->right - 1, bottom = r->bottom - 1;
    SetDCPen(dc, GetStockPen(28));
    for (int32_t i = 0; i < n; ++i) {
        MoveToLogical(dc, left + i, bottom - i);
        LineToLogical(dc, left + i, top + i);
        LineToLogical(dc, right - i, top + i);
    }
    SetDCPen(dc, GetStockPen(29));
    for (int32_t i = 0; i < n; ++i) {
        MoveToLogical(dc, left + i, bottom - i);
        LineToLogical(dc, right - i, bottom - i);
        // LineTo omits its end point, so the line aims one above the corner: with top 0 and i 0 it
        // ends at -1 and row 0 still gets painted. That also fills the top right corner, which the
        // first loop left out.
        LineToLogical(dc, right - i, top + i - 1);
    }
}

void DrawCaptionBar(DeviceContext* dc, const RECT* r, const wchar_t* text, bool active) {
    BrushObject* brush = GetStockBrush(active ? 18 : 19);
    FillLogicalRect(dc, r, brush);
    SetDCTextColour(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    SetDCBackColour(dc, kTransparent);
    int32_t length = text ? int32_t(wcslen(text)) : 0;
    SIZE size = {0, 0};
    MeasureTextRun(dc, text, length, &size);
    // Centring counts from x 0: with right at 200, a text 80 wide starts at 60. Text that does not
    // fit starts at 0 and is clipped at the end.
    int32_t x = size.cx < r->right ? (r->right - size.cx) / 2 : 0;
    DrawTextRun(dc, x, r->top, ETO_CLIPPED, r, text, length, nullptr, 0);
}

void DrawDottedFrame(HDC hdc, const RECT* r, int index, bool extendLeft) {
    // The xor is done by hand on each dot; SetPixel itself copies (some
    // systems apply the raster operation to SetPixel too).
    int oldRop = SetROP2(hdc, R2_COPYPEN);
    COLORREF c = GetSysColor(index);
    int32_t L = r->left - (extendLeft ? 1 : 0), T = r->top, R = r->right - 1, B = r->bottom - 1;
    // The parities of width and height decide where each side starts and stops, so the dots
    // alternate evenly around the corners and no corner is hit twice, since a second xor would
    // cancel the first.
    int32_t fx = (R - L) & 1, fy = (B - T) & 1;
    const uint32_t bits = uint32_t(App().uiStyle);
    auto dot = [hdc, c](int32_t x, int32_t y) {
        COLORREF old = GetPixel(hdc, x, y);
        // Xor with the same colour undoes itself, so a second call on the same rectangle restores
        // the pixels. Points outside the clip region read as CLR_INVALID and are skipped; the mask
        // keeps the COLORREF's high byte zero.
        if (old != CLR_INVALID) SetPixel(hdc, x, y, (old ^ c) & 0xFFFFFF);
    };
    if ((bits & 0x800) && (bits & 0x10)) {
        for (int32_t x = L + 1; x <= R; x += 2) dot(x, T);
        for (int32_t x = fy ? L : L + 1; x <= R; x += 2) dot(x, B);
        for (int32_t y = T + 1; y <= (fy ? B - 2 : B); y += 2) dot(L, y);
        for (int32_t y = fx ? T + 2 : T + 1; y <= B - 1; y += 2) dot(R, y);
    } else {
        // Dots fall where the distances from L and T add up to an even number; the branch above
        // takes the odd ones. For L 0, T 0, R 4, B 3 the top has x 0, 2, 4, the bottom 1, 3, and
        // both sides y 2.
        for (int32_t x = L; x <= (fx ? R - 1 : R); x += 2) dot(x, T);
        for (int32_t x = fy ? L + 1 : L; x <= R; x += 2) dot(x, B);
        for (int32_t y = T + 2; y <= (fy ? B - 1 : B - 2); y += 2) dot(L, y);
        for (int32_t y = fx ? T + 1 : T + 2; y <= (fx == fy ? B - 2 : B - 1); y += 2) dot(R, y);
    }
    SetROP2(hdc, oldRop);
}

void DrawFocusFrame(DeviceContext* dc, const RECT* r) {
    // The hand-made dots suit upright rectangles; for turns 1 to 3 the frame is drawn as a polygon
    // through BuildRectPolygon's points.
    if (dc->turns == 0 || dc->turns >= 4) {
        int32_t p[4];
        MapCorners(dc, r->left, r->top, r->right, r->bottom, p);
        RECT m = {p[0], p[1], p[2], p[3]};
        DrawDottedFrame(dc->hdc, &m, COLOR_WINDOW, false);
        return;
    }
    SetDCRasterOp(dc, 3);
    HPEN dotted = ::CreatePen(PS_DOT, 1, 0);
    HGDIOBJ oldBrush = SelectObject(dc->hdc, GetStockObject(NULL_BRUSH));
    HGDIOBJ oldPen = SelectObject(dc->hdc, dotted);
    POINT pts[5];
    BuildRectPolygon(dc, r, pts);
    Polygon(dc->hdc, pts, 5);
    // The old objects go back first, because a pen must not be deleted while it is selected into a
    // device context.
    SelectObject(dc->hdc, oldBrush);
    SelectObject(dc->hdc, oldPen);
    DeleteObject(dotted);
    SetDCRasterOp(dc, 0);
}

void DrawFocusFrameMapped(DeviceContext* dc, const RECT* r, int index) {
    int32_t p[4];
    MapCorners(dc, r->left, r->top, r->right, r->bottom, p);
    RECT m = {p[0], p[1], p[2], p[3]};
    DrawDottedFrame(dc->hdc, &m, index, true);
}

void InvertLogicalRect(DeviceContext* dc, const RECT* r) {
    int32_t p[4];
    MapCorners(dc, r->left, r->top, r->right, r->bottom, p);
    RECT m = {p[0], p[1], p[2], p[3]};
    InvertRect(dc->hdc, &m);
}

BOOL InvertFrame(DeviceContext* dc, const RECT* r, int32_t a, int32_t b) {
    int32_t p[4];
    MapCorners(dc, r->left, r->top, r->right, r->bottom, p);
    int32_t c = LogicalToDeviceWidth(dc, a), d = LogicalToDeviceHeight(dc, b);
    if (c < 1) c = 1;
    if (d < 1) d = 1;
    RECT m = {p[0], p[1], p[2], p[3]};
    // A rectangle that maps to zero width or height would invert nothing, so it is widened to a
    // line one pixel thick.
    if (m.right == m.left) {
        m.right += 1;
        return InvertRect(dc->hdc, &m);
    }
    if (m.bottom == m.top) {
        m.bottom += 1;
        return InvertRect(dc->hdc, &m);
    }
    // The thicknesses a and b shape just the left and top strips. The bottom and right ones are
    // one pixel thick and lie just past the mapped rectangle.
    RECT parts[4] = {{m.left, m.top, m.right, m.top + d},
                     {m.left, m.bottom, m.right, m.bottom + 1},
                     {m.left, m.top + 1, m.left + c, m.bottom},
                     {m.right, m.top + 1, m.right + 1, m.bottom}};
    BOOL result = FALSE;
    for (const RECT& s : parts) result = InvertRect(dc->hdc, &s);
    return result;
}

COLORREF GetPixelLogical(DeviceContext* dc, int32_t x, int32_t y) {
    int32_t p[2] = {x, y};
    MapPointsToDevice(dc, p, 1);
    return GetPixel(dc->hdc, p[0], p[1]);
}

void SetPixelLogical(DeviceContext* dc, int32_t x, int32_t y, COLORREF colour) {
    int32_t p[2] = {x, y};
    MapPointsToDevice(dc, p, 1);
    SetPixel(dc->hdc, p[0], p[1], colour);
}

// Values below 0x10000 are image numbers of the image file; others are the
// pseudo handles of the icon cache or icon handles.
namespace {
ButtonImageHooks gImageHooks = {};
}  // namespace

// Replaces the whole table, so a slot left null in the new one is cleared as well.
void SetButtonImageHooks(const ButtonImageHooks& hooks) { gImageHooks = hooks; }

// The 0 given for id 0, or while the hook is unset, can go straight to DrawIconAt, which draws
// nothing for it.
uint32_t FindButtonImageNumberById(int imageId) {
    return gImageHooks.findButtonImageNumber && imageId ? gImageHooks.findButtonImageNumber(imageId) : 0;
}

int DrawIconAt(DeviceContext* dc, int32_t x, int32_t y, uintptr_t image, const RECT* clip, uint32_t enabled) {
    if (!dc || !image) return 0;
    int32_t p[2] = {x, y};
    MapPointsToDevice(dc, p, 1);
    int saved = 0;
    if (clip) {
        // IntersectClipRect can only narrow the clipping, so the state is saved and restored at
        // the end, once the picture is drawn.
        saved = SaveDC(dc->hdc);
        int32_t c[4];
        MapCorners(dc, clip->left, clip->top, clip->right, clip->bottom, c);
        IntersectClipRect(dc->hdc, c[0], c[1], c[2], c[3]);
    }
    int result;
    if (image < 0x10000) {
        result = gImageHooks.drawButtonImage ? gImageHooks.drawButtonImage(dc, p[0], p[1], uint32_t(image), enabled ? 1 : 0) : 0;
    } else {
        HICON icon = gImageHooks.lookUpCachedIcon ? gImageHooks.lookUpCachedIcon(image, false) : nullptr;
        if (!icon) icon = reinterpret_cast<HICON>(image);
        ICONINFO info = {};
        int32_t w = 16, h = 16;
        if (GetIconInfo(icon, &info)) {
            BITMAP bm = {};
            if (info.hbmColor && GetObjectW(info.hbmColor, sizeof bm, &bm)) {
                w = bm.bmWidth;
                h = bm.bmHeight;
            } else if (info.hbmMask && GetObjectW(info.hbmMask, sizeof bm, &bm)) {
                w = bm.bmWidth;
                // An icon without a colour bitmap stacks its AND and XOR masks in one bitmap, so a
                // mask 64 high belongs to an icon 32 high.
                h = bm.bmHeight / 2;
            }
            // GetIconInfo creates both bitmaps for the caller, so each call would leak GDI objects
            // without these deletes.
            if (info.hbmColor) DeleteObject(info.hbmColor);
            if (info.hbmMask) DeleteObject(info.hbmMask);
        }
        result = enabled ? DrawIconEx(dc->hdc, p[0], p[1], icon, w, h, 0, nullptr, DI_NORMAL)
                         : DrawDisabledIcon(dc->hdc, p[0], p[1], icon, w, h);
    }
    if (clip) RestoreDC(dc->hdc, saved);
    return result;
}

// Draws an engraved silhouette: a highlight copy one pixel down and right, then a shadow copy over
// it. It returns 1 even when a bitmap or context could not be created and nothing was drawn.
int DrawDisabledIcon(HDC hdc, int32_t x, int32_t y, HICON icon, int32_t w, int32_t h) {
    HDC colourDC = CreateCompatibleDC(hdc), monoDC = CreateCompatibleDC(hdc);
    HBITMAP colour = CreateCompatibleBitmap(hdc, w, h), mono = CreateBitmap(w, h, 1, 1, nullptr);
    if (colourDC && monoDC && colour && mono) {
        HGDIOBJ oldColour = SelectObject(colourDC, colour), oldMono = SelectObject(monoDC, mono);
        PatBlt(colourDC, 0, 0, w, h, WHITENESS);
        DrawIcon(colourDC, 0, 0, icon);
        PatBlt(monoDC, 0, 0, w, h, WHITENESS);
        SetBkColor(colourDC, GetSysColor(COLOR_BTNFACE));
        // A colour to mono blit turns pixels equal to the source's background colour into 1 and
        // others into 0. This pass marks the button face and the next adds white, so the zeros
        // left are the icon's visible shape.
        BitBlt(monoDC, 0, 0, w, h, colourDC, 0, 0, SRCCOPY);
        SetBkColor(colourDC, 0xFFFFFF);
        BitBlt(monoDC, 0, 0, w, h, colourDC, 0, 0, SRCPAINT);
        // Black text and white background make the mono bits expand to all zeros and all ones,
        // which the raster operation below needs: it paints the brush where the mask is 0 and
        // keeps the destination where it is 1.
        COLORREF oldText = SetTextColor(hdc, 0), oldBack = SetBkColor(hdc, 0xFFFFFF);
        HBRUSH highlight = CreateSolidBrush(GetSysColor(COLOR_BTNHIGHLIGHT));
        HBRUSH shadow = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
        HGDIOBJ oldBrush = SelectObject(hdc, highlight);
        BitBlt(hdc, x + 1, y + 1, w, h, monoDC, 0, 0, 0xB8074A);
        SelectObject(hdc, shadow);
        BitBlt(hdc, x, y, w, h, monoDC, 0, 0, 0xB8074A);
        SelectObject(hdc, oldBrush);
        SetTextColor(hdc, oldText);
        SetBkColor(hdc, oldBack);
        DeleteObject(highlight);
        DeleteObject(shadow);
        SelectObject(colourDC, oldColour);
        SelectObject(monoDC, oldMono);
    }
    if (colour) DeleteObject(colour);
    if (mono) DeleteObject(mono);
    if (colourDC) DeleteDC(colourDC);
    if (monoDC) DeleteDC(monoDC);
    return 1;
}

int GetIconSize(HWND, RECT* rect) {
    *rect = {0, 0, 16, 16};
    return 1;
}

// The program fills every slot at start-up (the wiring check looks).
QLV_HOOK_TABLE("ButtonImageHooks", gImageHooks)
