#include "graphics/fills.h"

#include <utility>

#include "graphics/bitmaps.h"
#include "graphics/device_context.h"
#include "graphics/gfx_arith.h"
#include "graphics/pens_brushes.h"
#include "services/application_record.h"
#include "graphics/colours.h"

namespace {

struct SchemeState {
    int current = 0, previous = 0, mode = 0;
    uint32_t seenBits = 0;
    bool seen = false;
    COLORREF face = 0xFFFFFFFF;
    int32_t factor[3] = {1000, 1000, 1000};
    COLORREF light = 0, dark = 0, tintedLight = 0, tintedDark = 0;
} gScheme;

// Bands of a gradient: mode 0 rectangles, 1 rounded rectangle, 2 ellipse;
// with shape set, the bands are clipped to whatever the shape paints.
int FillGradient(int mode, DeviceContext* dc, const RECT* r, int32_t cw, int32_t ch, BrushObject* brush,
                 GradientShapeProc shape, void* shapeData) {
    HDC hdc = dc->hdc;
    HGDIOBJ oldPen = nullptr;
    if (!shape && mode != 0) oldPen = SelectObject(hdc, GetStockObject(NULL_PEN));
    RECT clip = {};
    if (!shape) GetClipBox(hdc, &clip);
    RECT N = *r;
    OrderPair(&N.left, &N.right);
    OrderPair(&N.top, &N.bottom);
    int32_t W = N.right - N.left, H = N.bottom - N.top, E;
    RECT B = N;
    uint32_t kind = brush->style;
    switch (kind) {
        case 8: B.right = B.left; E = W; break;
        case 13: B.left = B.right; E = W; break;
        case 14: B.top = B.bottom; E = H; break;
        case 10: W >>= 1; H >>= 1; E = W > H ? W : H; break;
        case 11: W /= 2; E = W; break;
        case 12: H /= 2; E = H; break;
        default: B.bottom = B.top; E = H; break;
    }
    int32_t cap = (!shape && dc->kind == kDCPrinter) ? 64 : HasProgramPalette() ? 16 : 32;
    int32_t n = E < cap ? E : cap;
    int result = 1;
    if (n > 0 && kind >= 8 && kind <= 14) {
        COLORREF a = MixColours(brush->colour, 0xFFFFFF, int32_t(brush->hatch & 0xFF));
        COLORREF b = MixColours(brush->extra, 0xFFFFFF, int32_t((brush->hatch >> 8) & 0xFF));
        int32_t A[3] = {GetRValue(a), GetGValue(a), GetBValue(a)};
        int32_t D[3] = {A[0] - GetRValue(b), A[1] - GetGValue(b), A[2] - GetBValue(b)};
        if (shape) ApplyDCPen(dc, nullptr);
        for (int32_t i = 0; i < n; ++i) {
            switch (kind) {
                case 8: B.left = B.right; B.right = N.left + MulDivRound(W, i + 1, n); break;
                case 13: B.right = B.left; B.left = N.right - MulDivRound(W, i + 1, n); break;
                case 9: B.top = B.bottom; B.bottom = N.top + MulDivRound(H, i + 1, n); break;
                case 14: B.bottom = B.top; B.top = N.bottom - MulDivRound(H, i + 1, n); break;
                case 10: {
                    int32_t s = MulDivRound(W, i, n), t = MulDivRound(H, i, n);
                    B = {N.left + s, N.top + t, N.right - s, N.bottom - t};
                    break;
                }
                case 11: {
                    int32_t s = MulDivRound(W, i, n);
                    B.left = N.left + s;
                    B.right = N.right - s;
                    break;
                }
                case 12: {
                    int32_t t = MulDivRound(H, i, n);
                    B.top = N.top + t;
                    B.bottom = N.bottom - t;
                    break;
                }
                default: break;
            }
            COLORREF band = RGB(A[0] - MulDivRound(D[0], i + 1, n), A[1] - MulDivRound(D[1], i + 1, n),
                                A[2] - MulDivRound(D[2], i + 1, n));
            RECT hit;
            if (!shape && !IntersectRect(&hit, &B, &clip)) continue;
            HBRUSH bandBrush = CreateSolidBrush(band);
            if (!bandBrush) {
                result = 0;
                break;
            }
            if (shape) {
                SaveDC(hdc);
                if (kind == 10 && i + 1 < n) {
                    int32_t s = MulDivRound(W, i + 1, n), t = MulDivRound(H, i + 1, n);
                    ExcludeClipRect(hdc, N.left + s, N.top + t, N.right - s, N.bottom - t);
                }
                IntersectClipRect(hdc, B.left, B.top, B.right, B.bottom);
                HGDIOBJ old = SelectObject(hdc, bandBrush);
                int ok = shape(dc, shapeData);
                SelectObject(hdc, old);
                RestoreDC(hdc, -1);
                DeleteObject(bandBrush);
                if (!ok) {
                    result = 0;
                    break;
                }
            } else if (mode == 0) {
                FillRect(hdc, &B, bandBrush);
                DeleteObject(bandBrush);
            } else {
                SaveDC(hdc);
                IntersectClipRect(hdc, B.left, B.top, B.right, B.bottom);
                HGDIOBJ old = SelectObject(hdc, bandBrush);
                if (mode == 1)
                    RoundRect(hdc, N.left, N.top, N.right, N.bottom, cw, ch);
                else
                    Ellipse(hdc, N.left, N.top, N.right, N.bottom);
                SelectObject(hdc, old);
                RestoreDC(hdc, -1);
                DeleteObject(bandBrush);
            }
        }
    }
    if (oldPen) SelectObject(hdc, oldPen);
    return result;
}

int PolygonShape(DeviceContext* dc, void* data) {
    auto* poly = static_cast<std::pair<const POINT*, int32_t>*>(data);
    return Polygon(dc->hdc, poly->first, poly->second) ? 1 : 0;
}

struct PolygonListData {
    PolygonListEntry* entries;
    int32_t count;
};

int PolygonListShape(DeviceContext* dc, void* data) {
    auto* d = static_cast<PolygonListData*>(data);
    return DrawPolygonList(dc, d->entries, d->count);
}

}  // namespace

void FillRectWithBrush(DeviceContext* dc, const RECT* r, BrushObject* brush) {
    if (!brush) return;
    if (gScheme.mode != 0 && (brush == GetStockBrush(9) || brush == GetStockBrush(14) || brush == GetStockBrush(15))) {
        FillSchemeGradient(dc, r->left, r->top, r->right, r->bottom);
        return;
    }
    COLORREF text = 0;
    if (brush->style == kBrushPattern) text = GetTextColor(dc->hdc);
    if (brush->style >= kBrushGradientFirst) {
        FillGradientRect(dc, r, brush);
    } else {
        ApplyDCBrush(dc, brush);
        static const DWORD kPatOps[4] = {0, 0xA000C9, 0xFA0089, 0x5A0049};
        if (dc->rasterOp > 0 && dc->rasterOp < 4)
            PatBlt(dc->hdc, r->left, r->top, r->right - r->left, r->bottom - r->top, kPatOps[dc->rasterOp]);
        else
            FillRect(dc->hdc, r, brush->hbrush);
    }
    if (brush->style == kBrushPattern) ApplyDCTextColour(dc, text);
}

void FillDeviceRect(DeviceContext* dc, int32_t left, int32_t top, int32_t right, int32_t bottom, BrushObject* brush) {
    RECT r = {left, top, right, bottom};
    FillRectWithBrush(dc, &r, brush);
}

void FillLogicalRect(DeviceContext* dc, const RECT* r, BrushObject* brush) {
    int32_t p[4] = {r->left, r->top, r->right, r->bottom};
    MapPointsToDevice(dc, p, 2);
    RECT d = {p[0], p[1], p[2], p[3]};
    FillRectWithBrush(dc, &d, brush);
}

BOOL FillRegionWithBrush(DeviceContext* dc, HRGN region, BrushObject* brush) {
    ApplyDCBrush(dc, brush);
    return brush ? FillRgn(dc->hdc, region, brush->hbrush) : FALSE;
}

int FillGradientRect(DeviceContext* dc, const RECT* r, BrushObject* brush) {
    return FillGradient(0, dc, r, 0, 0, brush, nullptr, nullptr);
}
int FillGradientEllipse(DeviceContext* dc, const RECT* r, BrushObject* brush) {
    return FillGradient(2, dc, r, 0, 0, brush, nullptr, nullptr);
}
int FillGradientRoundRect(DeviceContext* dc, const RECT* r, BrushObject* brush, int32_t cw, int32_t ch) {
    return FillGradient(1, dc, r, cw, ch, brush, nullptr, nullptr);
}
int FillGradientShape(DeviceContext* dc, const RECT* bounds, GradientShapeProc drawShape, void* shapeData,
                      BrushObject* brush) {
    return FillGradient(0, dc, bounds, 0, 0, brush, drawShape, shapeData);
}

int DrawPolygonList(DeviceContext* dc, PolygonListEntry* entries, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        PolygonListEntry& e = entries[i];
        if (e.polygonCount == 0) continue;
        if (e.polygonCount == 1)
            Polygon(dc->hdc, e.points, e.counts[0]);
        else if (!PolyPolygon(dc->hdc, e.points, e.counts, e.polygonCount))
            return 0;
    }
    return 1;
}

void OffsetPolygonList(PolygonListEntry* entries, int32_t count, int32_t dx, int32_t dy) {
    for (int32_t i = 0; i < count; ++i) {
        if (entries[i].polygonCount == 0) continue;
        for (int32_t k = 0; k < entries[i].pointCount; ++k) {
            entries[i].points[k].x += dx;
            entries[i].points[k].y += dy;
        }
    }
}

int DrawPolygonListAt(DeviceContext* dc, int32_t dx, int32_t dy, const RECT* bounds, PolygonListEntry* entries,
                      int32_t count, BrushObject* brush, PenObject* pen) {
    OffsetViewportOrgEx(dc->hdc, dx, dy, nullptr);
    int result;
    if (IsGradientBrush(brush)) {
        RECT b = {bounds->left - dx, bounds->top - dy, bounds->right - dx + 1, bounds->bottom - dy + 1};
        PolygonListData data = {entries, count};
        result = FillGradientShape(dc, &b, PolygonListShape, &data, brush);
        if (pen && result) {
            ApplyDCPen(dc, pen);
            ApplyDCBrush(dc, nullptr);
            result = DrawPolygonList(dc, entries, count);
        }
    } else {
        ApplyDCBrush(dc, brush);
        ApplyDCPen(dc, pen);
        result = DrawPolygonList(dc, entries, count);
    }
    OffsetViewportOrgEx(dc->hdc, -dx, -dy, nullptr);
    return result;
}

int FillGradientPolygon(DeviceContext* dc, BrushObject* brush, const POINT* points, int32_t n) {
    if (n <= 0) return 0;
    RECT b = {points[0].x, points[0].y, points[0].x, points[0].y};
    for (int32_t i = 1; i < n; ++i) {
        if (points[i].x < b.left)
            b.left = points[i].x;
        else if (points[i].x >= b.right)
            b.right = points[i].x + 1;
        if (points[i].y < b.top)
            b.top = points[i].y;
        else if (points[i].y >= b.bottom)
            b.bottom = points[i].y + 1;
    }
    std::pair<const POINT*, int32_t> data = {points, n};
    return FillGradientShape(dc, &b, PolygonShape, &data, brush);
}

void BuildRectPolygon(DeviceContext* dc, const RECT* r, POINT out[5]) {
    int32_t p[10] = {r->left, r->top, r->right - 1, r->top, r->right - 1, r->bottom - 1, r->left, r->bottom - 1,
                     r->left, r->top};
    MapPointsToDevice(dc, p, 5);
    for (int i = 0; i < 5; ++i) out[i] = {p[2 * i], p[2 * i + 1]};
}

void DrawRectAsPolygon(DeviceContext* dc, const RECT* r, BrushObject* brush, PenObject* pen) {
    POINT pts[5];
    BuildRectPolygon(dc, r, pts);
    if (IsGradientBrush(brush)) {
        FillGradientPolygon(dc, brush, pts, 5);
        return;
    }
    ApplyDCBrush(dc, brush);
    ApplyDCPen(dc, pen);
    Polygon(dc->hdc, pts, 5);
}

int DrawFrameAsPolygons(DeviceContext* dc, const RECT* r, int32_t a, int32_t b, BrushObject* brush) {
    RECT strips[4] = {{r->left, r->top, r->right, r->top + b},
                      {r->left, r->bottom - b, r->right, r->bottom},
                      {r->left, r->top + b, r->left + a, r->bottom - b},
                      {r->right - a, r->top + b, r->right, r->bottom - b}};
    for (const RECT& s : strips) DrawRectAsPolygon(dc, &s, brush, nullptr);
    return 1;
}

COLORREF TintSchemeColour(COLORREF colour, int32_t percent) {
    auto ch = [percent](int c, int32_t factor) {
        int v = int(int64_t(c) * factor * percent / 100000);
        return uint8_t(v > 255 ? 255 : v);
    };
    return RGB(ch(GetRValue(colour), gScheme.factor[0]), ch(GetGValue(colour), gScheme.factor[1]),
               ch(GetBValue(colour), gScheme.factor[2]));
}

int SelectFrameColourScheme(int s) {
    int entry = gScheme.current;
    const ApplicationRecord& app = App();
    if (!gScheme.seen || uint32_t(app.uiStyle) != gScheme.seenBits) {
        gScheme.seen = true;
        gScheme.seenBits = uint32_t(app.uiStyle);
        gScheme.previous = gScheme.current;
        if (s == 1) s = gScheme.previous;
        gScheme.current = -1;
    } else {
        if (s == 1) s = gScheme.previous;
        gScheme.previous = gScheme.current;
    }
    bool active = !(uint32_t(app.uiStyle) & 0x400) && ((uint32_t(app.uiStyle) & 8) || (app.flatLook && (uint32_t(app.uiStyle) & 0x1000)));
    if (!active) {
        gScheme.current = s;
        gScheme.mode = 0;
        gScheme.light = gScheme.dark = gScheme.tintedLight = gScheme.tintedDark = 0;
        return entry;
    }
    COLORREF face = GetSysColorOrNone(COLOR_BTNFACE);
    if (face != gScheme.face) {
        gScheme.face = face;
        int c[3] = {GetRValue(face), GetGValue(face), GetBValue(face)};
        int m = c[0] > c[1] ? (c[0] > c[2] ? c[0] : c[2]) : (c[1] > c[2] ? c[1] : c[2]);
        m = m + (255 - m) / 3;
        for (int i = 0; i < 3; ++i) gScheme.factor[i] = m ? c[i] * 1000 / m : 1000;
        gScheme.tintedLight = gScheme.tintedDark = 0;
        gScheme.light = gScheme.dark = 0;
    }
    if (s == gScheme.current) return entry;
    gScheme.current = s;
    static const struct {
        COLORREF light, dark;
        int mode;
    } kTable[10] = {{0xFFFFFF, 0xCDCDCD, 2}, {0xFFFFFF, 0xCDCDCD, 3}, {0xFFFFFF, 0xB7B7B7, 2}, {0xFFFFFF, 0xB7B7B7, 3},
                    {0xD8D8D8, 0xC8C8C8, 2}, {0xD8D8D8, 0xC8C8C8, 3}, {0xFFFFFF, 0xE6E6E6, 2}, {0xFFFFFF, 0xE6E6E6, 2},
                    {0xF6F6F6, 0xE1E1E1, 2}, {0xF6F6F6, 0xE1E1E1, 3}};
    if (s < 2 || s > 11) {
        gScheme.mode = 0;
        return entry;
    }
    const auto& row = kTable[s - 2];
    gScheme.mode = row.mode;
    if (row.light != gScheme.light || !gScheme.tintedLight) gScheme.tintedLight = TintSchemeColour(row.light, 100);
    if (row.dark != gScheme.dark || !gScheme.tintedDark) gScheme.tintedDark = TintSchemeColour(row.dark, 100);
    gScheme.light = row.light;
    gScheme.dark = row.dark;
    return entry;
}

int GetFrameColourScheme() { return gScheme.current; }

void FillSchemeGradient(DeviceContext* dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    OrderPair(&left, &right);
    OrderPair(&top, &bottom);
    int32_t count = gScheme.mode == 2 ? bottom - top : right - left;
    if (count <= 0 || gScheme.mode == 0) return;
    float c[3] = {float(GetRValue(gScheme.tintedLight)), float(GetGValue(gScheme.tintedLight)),
                  float(GetBValue(gScheme.tintedLight))};
    int32_t div = count > 1 ? count - 1 : 1;
    float step[3] = {(float(GetRValue(gScheme.tintedDark)) - c[0]) / float(div),
                     (float(GetGValue(gScheme.tintedDark)) - c[1]) / float(div),
                     (float(GetBValue(gScheme.tintedDark)) - c[2]) / float(div)};
    // Each line's colour, filled opaque once per run of lines of one colour:
    // a pen and a brush made for every line of every strip cost thousands
    // of calls a paint.
    const COLORREF oldBackground = GetBkColor(dc->hdc);
    COLORREF runColour = RGB(int(c[0]), int(c[1]), int(c[2]));
    int32_t runStart = 0;
    for (int32_t i = 1; i <= count; ++i) {
        for (int k = 0; k < 3; ++k) c[k] += step[k];
        const COLORREF colour = i < count ? RGB(int(c[0]), int(c[1]), int(c[2])) : CLR_INVALID;
        if (colour == runColour) continue;
        const RECT run = gScheme.mode == 2 ? RECT{left, top + runStart, right, top + i}
                                           : RECT{left + runStart, top, left + i, bottom};
        SetBkColor(dc->hdc, runColour);
        ExtTextOutW(dc->hdc, 0, 0, ETO_OPAQUE, &run, nullptr, 0, nullptr);
        runColour = colour;
        runStart = i;
    }
    SetBkColor(dc->hdc, oldBackground);
}
