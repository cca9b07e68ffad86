/*
 * Paints a region with a solid, see-through, pattern, picture or gradient fill, and offers the
 * colour arithmetic this needs. PaintFill sends solid fills to FillRegionTransparent and clips the
 * others to the region before PaintComplexFill draws them. A gradient becomes a sorted list of
 * stops, each neighbouring pair a run of bands, painted from the outermost inward so that later
 * bands cover the middle of earlier ones. See-through colour goes through AlphaBlend first, then
 * through mixing the rows of a scratch copy, then through single pixels; whether AlphaBlend works
 * is remembered in one variable shared by all targets.
 */
#include "drawing/render/fill_paint.h"

#include <algorithm>

#include <cmath>
#include <vector>

#include "drawing/host/drawing_host.h"
#include "drawing/render/drawing_numbers.h"
#include "drawing/render/shape_path.h"
#include "drawing/render/shape_region.h"
#include "graphics/colours.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/pens_brushes.h"
#include "graphics/primitives.h"
#include "pictures/picture_attributes.h"
#include "pictures/picture_record.h"
#include "services/alpha_blend.h"

namespace {


// 0: not tried yet, 1: AlphaBlend worked, 2: it failed and is not called again. The first attempt
// that gets its source pixel decides; once the state is 1, a later failure does not change it.
uint8_t gAlphaBlendState = 0;

int Channel(COLORREF c, int shift) { return int((c >> shift) & 0xFF); }

// Nothing is masked here, so each channel must already lie in 0..255; a larger value would spill
// into the next channel's byte.
COLORREF FromChannels(int r, int g, int b) { return COLORREF(r | (g << 8) | (b << 16)); }

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A computed offset as a coordinate step, truncated toward zero.
int32_t Trunc(double v) {
    // Converting a NaN or an out-of-range double to an integer is undefined in C++, so these cases
    // are settled first. The limit of 1e9 also leaves room in 32 bits for the centre coordinate
    // that PaintBand adds to the result.
    if (!std::isfinite(v)) return 0;
    if (v > 1e9) return 1000000000;
    if (v < -1e9) return -1000000000;
    return int32_t(v);
}

void DrawBand(DeviceContext* dc, const POINT* p, int n, BrushObject* brush) {
    DrawPolygon(dc, p, n, GetStockPen(38), brush);
}

// What all bands of one gradient share. (cx, cy) is the centre; along and across are the largest
// distances from it to a corner of the rectangle, measured on the axes turned by the angle, whose
// cosine and sine are c and s. reach is twice the larger of the two, long enough for band edges to
// end outside the rectangle.
struct GradientFrame {
    int32_t cx, cy;
    double along, across, reach, c, s, angle;
    double sx, sy, ox, oy;  // outline gradient: the path's box onto the object's
};

// Paints one band as a full figure, not as a ring: q is its size, 1 for the outermost and falling
// toward 0 inward. The caller must therefore go from large q to small, or a big band would hide
// the smaller ones.
void PaintBand(DeviceContext* dc, const FillAttributes& fill, const GradientFrame& g, const ShapePath* path, double q,
               BrushObject* brush) {
    const double r = 1 - q;
    int kind = fill.kind;
    // The shape and outline kinds scale a path; without points to scale they are painted as turned
    // rectangles.
    if ((kind == kFillShape || kind == kFillOutline) && (!path || path->count == 0)) kind = kFillRectangular;
    switch (kind) {
    // A strip through the centre, q * along wide to either side and running out to reach at both
    // ends, so the gradient is symmetric about the centre line.
    case kFillLinear: {
        const double u = q * g.along, y = g.reach;
        const POINT p[4] = {{g.cx + Trunc(u * g.c + y * g.s), g.cy + Trunc(y * g.c - u * g.s)},
                            {g.cx + Trunc(u * g.c - y * g.s), g.cy + Trunc(-y * g.c - u * g.s)},
                            {g.cx + Trunc(-u * g.c - y * g.s), g.cy + Trunc(-y * g.c + u * g.s)},
                            {g.cx + Trunc(-u * g.c + y * g.s), g.cy + Trunc(y * g.c + u * g.s)}};
        DrawBand(dc, p, 4, brush);
        break;
    }
    case kFillRectangular: {
        const double h = q * g.along * g.c, gg = q * g.across * g.c, f = q * g.along * g.s, e = q * g.across * g.s;
        const POINT p[4] = {{g.cx + Trunc(h + e), g.cy + Trunc(gg - f)},
                            {g.cx + Trunc(h - e), g.cy + Trunc(-gg - f)},
                            {g.cx + Trunc(-h - e), g.cy + Trunc(-gg + f)},
                            {g.cx + Trunc(-h + e), g.cy + Trunc(gg + f)}};
        DrawBand(dc, p, 4, brush);
        break;
    }
    // A wedge with its tip at the centre that leaves out r * 180 degrees on either side of the
    // angle. At q = 1 it covers everything, at q = 0.5 the half plane turned away from the angle,
    // and toward q = 0 it closes on the opposite direction. The four points at twice the reach
    // keep the wedge's far side outside the rectangle while it narrows.
    case kFillAngular: {
        auto at = [&](double distance, double angle) {
            return POINT{g.cx + Trunc(distance * std::cos(angle)), g.cy + Trunc(distance * std::sin(angle))};
        };
        const double a = g.angle, outer = 2 * g.reach;
        const POINT p[7] = {{g.cx, g.cy},
                            at(g.reach, a + r * kPi),
                            at(outer, a + r * kPi / 2 + 0.7853981633975),
                            at(outer, a + 2.3561944901925003),
                            at(outer, a - 2.3561944901925003),
                            at(outer, a - r * kPi / 2 - 0.7853981633975),
                            at(g.reach, a - r * kPi)};
        DrawBand(dc, p, 7, brush);
        break;
    }
    // The ellipse's axes stay horizontal and vertical whatever the angle. Even at q = 1 it leaves
    // the corners of its box free, where the colour laid down by PaintComplexFill remains visible.
    case kFillElliptical: {
        const int32_t ax = Trunc(q * g.along), ay = Trunc(q * g.across);
        DrawEllipse(dc, g.cx - ax, g.cy - ay, g.cx + ax, g.cy + ay, GetStockPen(38), brush);
        break;
    }
    // Shrinks the path toward the centre: a coordinate x becomes q * x + (1 - q) * cx, so q = 1
    // gives the path itself.
    case kFillShape: {
        const float t[6] = {float(q), 0, 0, float(q), float(r * g.cx), float(r * g.cy)};
        ShapePath scaled;
        scaled.CopyFrom(*path, t);
        DrawPathPolygons(dc, scaled, GetStockPen(38), brush);
        break;
    }
    // Blends between the path itself at q = 0 and the path stretched onto the object's box at q =
    // 1. With a path from 20 to 60 in an object from 0 to 100, sx is 2.5 and ox is -50; at q = 0.5
    // the scale is 1.75 and the offset -25, so the band runs from 10 to 80.
    case kFillOutline: {
        const float t[6] = {float(q * (g.sx - 1) + 1), 0, 0, float(q * (g.sy - 1) + 1), float(q * g.ox), float(q * g.oy)};
        ShapePath grown;
        grown.CopyFrom(*path, t);
        DrawPathPolygons(dc, grown, GetStockPen(38), brush);
        break;
    }
    default:
        break;
    }
}

void PaintGradient(DeviceContext* dc, const FillAttributes& fill, const RECT& b, const ShapePath* path) {
    GradientFrame g = {};
    // The centre is a percentage from -100 (left or top) over 0 (middle) to 100 (right or bottom).
    // The 64-bit product keeps wide rectangles from overflowing.
    const int64_t cx = b.left + (int64_t(b.right) - b.left + 1) * (Clamp(fill.centerX, -100, 100) + 100) / 200;
    const int64_t cy = b.top + (int64_t(b.bottom) - b.top + 1) * (Clamp(fill.centerY, -100, 100) + 100) / 200;
    g.cx = int32_t(cx);
    g.cy = int32_t(cy);
    g.sx = g.sy = 1;
    RECT pb;
    if (fill.kind == kFillOutline && path && path->GetBounds(&pb)) {
        // A path without width or height keeps the scale 1 on that axis, which avoids a division
        // by zero.
        if (pb.right != pb.left) g.sx = double(b.right - b.left) / double(pb.right - pb.left);
        if (pb.bottom != pb.top) g.sy = double(b.bottom - b.top) / double(pb.bottom - pb.top);
        g.ox = b.left - pb.left * g.sx;
        g.oy = b.top - pb.top * g.sy;
    }
    g.angle = fill.angle * kPi / 180;
    g.s = std::sin(g.angle);
    g.c = std::cos(g.angle);
    // The farthest corner on each turned axis sets the extent, so the band at q = 1 reaches every
    // corner even with the centre at an edge. For a rectangle 100 by 50 with its centre at the top
    // left and angle 0, along is 100, across 50 and reach 200.
    const double corners[4][2] = {{double(b.left) - g.cx, double(b.top) - g.cy},
                                  {double(b.right) - g.cx, double(b.top) - g.cy},
                                  {double(b.right) - g.cx, double(b.bottom) - g.cy},
                                  {double(b.left) - g.cx, double(b.bottom) - g.cy}};
    for (const auto& d : corners) {
        const double along = std::fabs(d[0] * g.c - d[1] * g.s), across = std::fabs(d[1] * g.c + d[0] * g.s);
        if (along > g.along) g.along = along;
        if (across > g.across) g.across = across;
    }
    g.reach = 2 * (g.along > g.across ? g.along : g.across);

    GradientStop stops[kMaxBuiltStops];
    const int n = BuildGradientStops(fill, stops);
    for (int i = 0; i + 1 < n; ++i) {
        const double p0 = stops[i].position, p1 = stops[i + 1].position;
        const COLORREF c0 = stops[i].colour, c1 = stops[i + 1].colour;
        // A pair can come out with no bands at all; the loop below then does not run, so nothing
        // is divided by zero and the colour already painted stays.
        int32_t bands = fill.autoSteps ? GradientStepCount(c0, c1, p0, p1) : (fill.stepCount & 0xFFFF);
        if (bands > kMaxBandsPerStopPair) bands = kMaxBandsPerStopPair;
        for (int32_t k = 0; k < bands; ++k) {
            double t = double(k) / bands;
            // The colour is taken from the even t, before the spread changes it: the spread moves
            // the bands but not their colours.
            BrushObject* brush = CreateBrush(kBrushSolid, GradientColorAt(c0, c1, t, 0, nullptr), 0, 0);
            if (!brush) continue;
            // Raises the distance from the middle of the pair to the power spread / 100. A spread
            // of 200 turns t = 0 into 0.25 (0.5 squared) and leaves 0.5 in place, so the bands
            // crowd around the middle; below 100 they move outward and q may exceed 1. The
            // tiny-distance test keeps log away from zero.
            if (fill.gradientSpread != 100) {
                double u = std::fabs(t - 0.5);
                if (u > 1e-6) u = std::exp(std::log(u) * fill.gradientSpread / 100);
                t = t >= 0.5 ? 0.5 + u : 0.5 - u;
            }
            // Stop position 0 is the outer edge and 1 the centre. Two stops at 0 and 1 with four
            // bands give q = 1, 0.75, 0.5 and 0.25.
            const double q = 1 - (p0 + (p1 - p0) * t);
            PaintBand(dc, fill, g, path, q, brush);
            DestroyBrush(brush);
        }
    }
}

// The DIB fallback: every byte of the 24-bit rows mixed with the colour.
bool BlendBitmapRows(HDC hdc, HBITMAP bitmap, COLORREF colour, int32_t weight) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // With a bit count of zero and no buffer, GetDIBits only fills in the header, which yields the
    // bitmap's size.
    if (!GetDIBits(hdc, bitmap, 0, 0, nullptr, &info, DIB_RGB_COLORS)) return false;
    const int32_t width = info.bmiHeader.biWidth, height = std::abs(info.bmiHeader.biHeight);
    if (width <= 0 || height <= 0) return false;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = 0;
    info.bmiHeader.biClrUsed = 0;
    // DIB rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
    std::vector<uint8_t> row(stride + 5, 0);
    HBITMAP stand = CreateCompatibleBitmap(hdc, width, height);
    if (!stand) return false;
    HGDIOBJ previous = SelectObject(hdc, stand);
    // One row is read and written back unchanged as a trial. If that fails, nothing has been mixed
    // yet and the caller can turn to BlendPixels without mixing twice.
    bool ok = GetDIBits(hdc, bitmap, 0, 1, row.data(), &info, DIB_RGB_COLORS) == 1 &&
              SetDIBits(hdc, bitmap, 0, 1, row.data(), &info, DIB_RGB_COLORS) == 1;
    if (ok) {
        const int channel[3] = {Channel(colour, 16), Channel(colour, 8), Channel(colour, 0)};  // blue, green, red
        // The weight is the share of the old pixel in 256ths: colour 200 over 100 with weight 64
        // gives (200 * 192 + 64 * 100) >> 8 = 175.
        for (int32_t y = 0; y < height; ++y) {
            if (GetDIBits(hdc, bitmap, UINT(y), 1, row.data(), &info, DIB_RGB_COLORS) != 1) continue;
            for (int32_t i = 0; i < width * 3; ++i)
                row[size_t(i)] = uint8_t((channel[i % 3] * (256 - weight) + weight * row[size_t(i)]) >> 8);
            SetDIBits(hdc, bitmap, UINT(y), 1, row.data(), &info, DIB_RGB_COLORS);
        }
    }
    SelectObject(hdc, previous);
    DeleteObject(stand);
    return ok;
}

void BlendPixels(HDC hdc, int32_t x, int32_t y, int32_t width, int32_t height, COLORREF colour, int32_t weight) {
    auto mix = [&](int c, int v) { return (c * (256 - weight) + weight * v) >> 8; };
    for (int32_t j = y; j < y + height; ++j) {
        for (int32_t i = x; i < x + width; ++i) {
            const COLORREF p = GetPixel(hdc, i, j);
            // GetPixel reports this for points outside the clipping region; they are left alone.
            if (p == CLR_INVALID) continue;
            SetPixel(hdc, i, j,
                     FromChannels(mix(Channel(colour, 0), Channel(p, 0)), mix(Channel(colour, 8), Channel(p, 8)),
                                  mix(Channel(colour, 16), Channel(p, 16))));
        }
    }
}

}  // namespace

int GetAlphaBlendState() { return gAlphaBlendState; }
// Setting 2 forces the paths without AlphaBlend; setting 0 lets the next blend decide again.
void SetAlphaBlendState(int state) { gAlphaBlendState = uint8_t(state); }

// Without a stop list the two colours are mixed directly, t = 1 giving exactly c1. With one, t is
// cut to a whole percent, a stop at that percent gives its own colour, and otherwise the nearest
// stops below and above are mixed, c0 and c1 standing in at 0 and 100. The list need not be
// sorted.
COLORREF GradientColorAt(COLORREF c0, COLORREF c1, double t, int32_t stopCount, const FillStop* stops) {
    c0 &= 0xFFFFFF;
    c1 &= 0xFFFFFF;
    COLORREF lower = c0, upper = c1;
    int32_t f;
    if (stopCount <= 0 || !stops) {
        f = int32_t(t * 256);
    } else {
        const int32_t m = int32_t(t * 100);
        int32_t lowerAt = 0, upperAt = 100;
        for (int32_t i = 0; i < stopCount && i < kMaxGradientStops; ++i) {
            const int32_t at = stops[i].position;
            if (at == m) return stops[i].colour & 0xFFFFFF;
            if (at < m && at > lowerAt) {
                lowerAt = at;
                lower = stops[i].colour & 0xFFFFFF;
            } else if (at > m && at < upperAt) {
                upperAt = at;
                upper = stops[i].colour & 0xFFFFFF;
            }
        }
        f = upperAt == lowerAt ? 0 : ((m - lowerAt) * 256) / (upperAt - lowerAt);
    }
    auto mix = [&](int shift) {
        const int lo = Channel(lower, shift), hi = Channel(upper, shift);
        return lo + (hi - lo) * f / 256;
    };
    return FromChannels(mix(0), mix(8), mix(16));
}

// Scales each channel toward black; only the low byte of the amount counts. Channel 200 with
// amount 127 becomes 200 * 128 / 256 = 100.
COLORREF ShadeColor(COLORREF colour, int32_t amount) {
    const int k = 255 - (amount & 0xFF);
    return FromChannels(Channel(colour, 0) * k / 256, Channel(colour, 8) * k / 256, Channel(colour, 16) * k / 256);
}

// The counterpart of ShadeColor toward white: the distance to 255 is scaled, so channel 200 with
// amount 127 becomes 255 - 27 = 228.
COLORREF TintColor(COLORREF colour, int32_t amount) {
    const int k = 255 - (amount & 0xFF);
    auto tint = [&](int c) { return 255 - (255 - c) * k / 256; };
    return FromChannels(tint(Channel(colour, 0)), tint(Channel(colour, 8)), tint(Channel(colour, 16)));
}

// Moves each channel toward the mean of the three. The amount is not masked as in ShadeColor, so
// the result is clamped in case it lies outside 0..255. Pure red at amount 255 has the mean 85 and
// ends as 84 in all channels.
COLORREF DesaturateColor(COLORREF colour, int32_t amount) {
    const int r = Channel(colour, 0), g = Channel(colour, 8), b = Channel(colour, 16);
    const int avg = (r + g + b) / 3;
    auto mix = [&](int c) {
        const int v = (c * (255 - amount) + avg * amount) / 256;
        return v > 255 ? 255 : (v < 0 ? 0 : v);
    };
    return FromChannels(mix(r), mix(g), mix(b));
}

void PaintFill(DeviceContext* dc, const ShapeRegion& region, const FillAttributes& fill, const RECT* objectRect,
               const ShapePath* path, int pixelSize) {
    if (!dc || !fill.present) return;
    if (fill.kind == kFillSolid) {
        FillRegionTransparent(dc, region, fill.color, fill.transparency);
        return;
    }
    if (region.IsEmpty()) return;
    // PaintComplexFill covers at least the whole bounding rectangle, so only this clip gives the
    // fill the region's shape.
    region.SelectClip(dc);
    PaintComplexFill(dc, region.bounds, fill, objectRect, path, pixelSize);
    region.RestoreClip(dc);
}

namespace {

// The colour mixed over the rectangle by AlphaBlend, from one pixel of the
// colour stretched over it: nothing of the target is read back, so it
// works on printers and metafiles too and costs no copy of the target at
// any resolution. False without AlphaBlend.
bool AlphaBlendRectangle(HDC hdc, int32_t x, int32_t y, int32_t width, int32_t height, COLORREF colour,
                         int32_t weight) {
    if (gAlphaBlendState == 2) return false;
    HDC source = CreateCompatibleDC(hdc);
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 1, 1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP pixel = source ? CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    int done = 0;
    // A 32-bit DIB pixel holds blue in its lowest byte while a COLORREF holds red there, hence the
    // swapped shifts.
    if (pixel && bits) {
        *static_cast<uint32_t*>(bits) = uint32_t(Channel(colour, 0)) << 16 | uint32_t(Channel(colour, 8)) << 8 |
                                        uint32_t(Channel(colour, 16));
        HGDIOBJ previous = SelectObject(source, pixel);
        // The alpha is the new colour's share, the complement of the weight. The weight must be 1
        // to 255, since 256 - 0 would wrap to 0 in a byte. With the format 0 the pixel's own top
        // byte is not used.
        const BLENDFUNCTION blend = {AC_SRC_OVER, 0, BYTE(256 - weight), 0};
        done = CallAlphaBlend(hdc, x, y, width, height, source, 0, 0, 1, 1, blend);
        // A bitmap cannot be deleted while it is selected, so the previous one goes back first.
        SelectObject(source, previous);
        if (gAlphaBlendState == 0) gAlphaBlendState = done ? 1 : 2;
    }
    if (pixel) DeleteObject(pixel);
    if (source) DeleteDC(source);
    return done != 0;
}

}  // namespace

void FillRegionTransparent(DeviceContext* dc, const ShapeRegion& region, COLORREF colour, int32_t transparency) {
    if (!dc || transparency >= 100 || region.IsEmpty()) return;
    if (transparency <= 0) {
        region.FillSolid(dc, colour);
        return;
    }
    // The percentage becomes the share of the target that stays visible, in 256ths: 50 gives 128.
    const int32_t weight = Clamp(transparency * 256 / 100, 1, 255);
    HDC target = GetDCHandle(dc);
    // Only what the target shows is mixed (a page painted for the printer
    // shows all of a large shape, a window a part of it).
    RECT b = region.bounds;
    RECT shown;
    // The clip box excludes its right and bottom edges while the region's bounds include theirs,
    // hence the - 1. An empty clip box ends with right below left and returns just after.
    if (GetClipBox(target, &shown) != ERROR) {
        b.left = std::max(b.left, shown.left);
        b.top = std::max(b.top, shown.top);
        b.right = std::min(b.right, shown.right - 1);
        b.bottom = std::min(b.bottom, shown.bottom - 1);
    }
    if (b.right < b.left || b.bottom < b.top) return;
    const int32_t w = int32_t(b.right - b.left + 1), h = int32_t(b.bottom - b.top + 1);
    // The blend works on a full rectangle; the clip confines it to the region.
    region.SelectClip(dc);
    const bool blended = AlphaBlendRectangle(target, int32_t(b.left), int32_t(b.top), w, h, colour, weight);
    region.RestoreClip(dc);
    // A target that took the blend shows it (a window, a bitmap, a metafile
    // that records it); only one that did not needs the printing pass that
    // paints the area off the screen, which costs a bitmap of it at the
    // device's resolution.
    if (blended) return;
    HostAddTransparentArea(&region.bounds);
    // Without AlphaBlend the shown part is copied, mixed row by row and put
    // back, in bands of rows so that the copies stay small.
    constexpr int64_t kBandPixels = 1 << 21;
    // A width of 2000 gives bands of 1048 rows; a width above the limit still gets one row at a
    // time.
    const int32_t bandRows = int32_t(std::max<int64_t>(1, kBandPixels / w));
    for (int32_t top = int32_t(b.top); top <= b.bottom; top += bandRows) {
        const int32_t rows = std::min<int32_t>(bandRows, int32_t(b.bottom) - top + 1);
        DeviceContext* memory = CreateMemoryDeviceContext(dc, w, rows);
        if (!memory) return;
        HDC scratch = GetDCHandle(memory);
        BitBlt(scratch, 0, 0, w, rows, target, b.left, top, SRCCOPY);
        // AlphaBlend is tried again here unless the state is 2, because a memory bitmap may take a
        // blend that the target refused.
        BlendRectangle(memory, 0, 0, w, rows, colour, weight);
        // The copy was taken as a rectangle, so the clip is needed on the way back to leave pixels
        // outside the region untouched.
        region.SelectClip(dc);
        BitBlt(target, b.left, top, w, rows, scratch, 0, 0, SRCCOPY);
        region.RestoreClip(dc);
        ReleaseMemoryDeviceContext(memory);
    }
}

// The weight is the share of the existing pixels in 256ths, clamped to what AlphaBlendRectangle
// can take. Returns 0 for an empty rectangle or when AlphaBlend fails and the context has no
// bitmap to mix.
int BlendRectangle(DeviceContext* dc, int32_t x, int32_t y, int32_t width, int32_t height, COLORREF colour,
                   int32_t weight) {
    if (!dc || width <= 0 || height <= 0) return 0;
    weight = Clamp(weight, 1, 255);
    HDC hdc = GetDCHandle(dc);
    if (AlphaBlendRectangle(hdc, x, y, width, height, colour, weight)) return 1;
    HBITMAP bitmap = static_cast<HBITMAP>(GetCurrentObject(hdc, OBJ_BITMAP));
    if (!bitmap) return 0;
    if (!BlendBitmapRows(hdc, bitmap, colour, weight)) BlendPixels(hdc, x, y, width, height, colour, weight);
    return 1;
}

// Pictures and the base colour are placed in device coordinates, while the gradient gets the
// rectangle as it was passed. Clipping is left to the caller.
void PaintComplexFill(DeviceContext* dc, const RECT& rect, const FillAttributes& fill, const RECT* objectRect,
                      const ShapePath* path, int pixelSize) {
    if (!dc || !fill.present) return;
    int32_t p[4] = {rect.left, rect.top, rect.right, rect.bottom};
    MapPointsToDevice(dc, p, 2);
    const RECT device = {p[0], p[1], p[2], p[3]};
    if (fill.kind == kFillPattern || fill.kind == kFillPicture) {
        PictureRecord* picture = FindPictureByUID(GetPictureStore(), fill.pictureId);
        if (!picture) {
            FillLogicalRect(dc, &rect, GetStockBrush(15));
            return;
        }
        if (fill.kind == kFillPicture) {
            DrawPictureRecord(picture, dc, &device, nullptr, fill.pictureMode, pixelSize);
        } else {
            PictureAttributes pattern;
            InitPictureAttributes(&pattern);
            pattern.colourMode = 2;
            pattern.duotone1 = int32_t(fill.color);
            pattern.duotone2 = int32_t(fill.color2);
            pattern.transparencyMode = 1;
            DrawPictureRecord(picture, dc, &device, &pattern, 0, pixelSize);
        }
        return;
    }
    // The first colour goes down under the whole gradient, two pixels beyond the rectangle, and
    // shows wherever the bands do not reach.
    if (BrushObject* brush = CreateBrush(kBrushSolid, fill.color & 0xFFFFFF, 0, 0)) {
        FillDeviceRect(dc, device.left - 2, device.top - 2, device.right + 2, device.bottom + 2, brush);
        DestroyBrush(brush);
    }
    if (fill.kind == kFillSolid) return;
    // The object's rectangle, when given, sets the gradient's frame, so separately painted parts
    // of one object continue the same gradient.
    PaintGradient(dc, fill, objectRect ? *objectRect : rect, path);
}

// Draws each figure of the path as its own polygon; without kinds all points form one.
void DrawPathPolygons(DeviceContext* dc, const ShapePath& path, PenObject* pen, BrushObject* brush) {
    if (path.count <= 0) return;
    if (!path.kinds) {
        DrawPolygon(dc, path.points, path.count, pen, brush);
        return;
    }
    int32_t from = 0;
    for (int32_t i = 0; i < path.count; ++i) {
        const bool nextStarts = i + 1 < path.count && (path.kinds[i + 1] & kPathKindMask) == kPathMoveTo;
        // A figure ends at a closing point, before the next move, or with the path. Figures of a
        // single point are dropped.
        if ((path.kinds[i] & kPathClose) || nextStarts || i + 1 == path.count) {
            if (i - from + 1 > 1) DrawPolygon(dc, path.points + from, i - from + 1, pen, brush);
            from = i + 1;
        }
    }
}

// Fills the array with the record's stops between the two end colours and returns the count, at
// least 2. Mirrored, color stands at both 0 and 1 and color2 at 0.5, and the array needs room for
// 2 * count + 3 entries.
int BuildGradientStops(const FillAttributes& fill, GradientStop* stops) {
    const int32_t count = Clamp(fill.stopCount, 0, kMaxGradientStops);
    const bool mirrored = fill.mirrored != 0;
    int n = 0;
    stops[n++] = {0.0, fill.color};
    for (int32_t i = 0; i < count; ++i)
        stops[n++] = {fill.stops[i].position / (mirrored ? 200.0 : 100.0), fill.stops[i].colour};
    stops[n++] = {mirrored ? 0.5 : 1.0, fill.color2};
    if (mirrored) {
        for (int32_t i = 0; i < count; ++i) stops[n++] = {fill.stops[i].position / 200.0 + 0.5, fill.stops[i].colour};
        stops[n++] = {1.0, fill.color};
    }
    // The record's stops may come in any order, but PaintGradient pairs neighbours and relies on
    // rising positions.
    SortGradientStops(stops, 0, n - 1);
    return n;
}

// Quicksort over the inclusive range first..last. The pivot is kept by value because the swaps may
// move its entry, and the strict comparisons stop both scans at entries equal to it. Stops at the
// same position may change places.
void SortGradientStops(GradientStop* stops, int first, int last) {
    if (first >= last) return;
    const double pivot = stops[(first + last) / 2].position;
    int i = first, j = last;
    while (i <= j) {
        while (stops[i].position < pivot) ++i;
        while (stops[j].position > pivot) --j;
        if (i <= j) {
            const GradientStop t = stops[i];
            stops[i] = stops[j];
            stops[j] = t;
            ++i;
            --j;
        }
    }
    if (first < j) SortGradientStops(stops, first, j);
    if (i < last) SortGradientStops(stops, i, last);
}

// Bands for one pair: 130 for the full way from 0 to 1, proportionally fewer for a shorter
// stretch, and fewer again when the colours differ by 50 or less. A stretch of 0.5 gives 65 bands,
// and with a distance of 25 only 32. Equal colours give none.
int32_t GradientStepCount(COLORREF c0, COLORREF c1, double p0, double p1) {
    const int32_t e = ColourDistance(c0, c1) & 0xFFFF;
    if (e == 0) return 0;
    const double f = (p1 - p0) * 130;
    const int32_t whole = Trunc(f);
    return e <= 50 ? whole * e / 50 : whole;
}
