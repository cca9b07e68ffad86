/*
 * Computes where a shadow lies by blending two parameter sets and applying the result to the
 * object's rectangle about an anchor point. ComputeShadowQuad is the core: SetShadowMapping passes
 * its corners to a four-corner mapping, and ShadowHandlePoint averages them into the handle.
 * DragShadowHandle goes the other way, changing a set's offset, scale or skew so that
 * ShadowHandlePoint lands near the pointer. GetShadowLayer gives the blend position to use for a
 * layer, along with its colour and transparency.
 */
#include "drawing/render/shadow_geometry.h"

#include <cmath>
#include <cstdlib>

#include "drawing/render/coordinate_mapping.h"
#include "drawing/render/drawing_numbers.h"
#include "drawing/render/fill_paint.h"

namespace {

double Blend(double a, double b, double t) { return a * (1 - t) + t * b; }

int32_t Clamp(int64_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : int32_t(v)); }

// The anchor's column and row in the 3 x 3 grid; anchors outside it are
// taken as the centre.
void AnchorCell(int32_t anchor, int32_t* col, int32_t* row) {
    if (anchor < 0 || anchor > 8) anchor = 4;
    *col = anchor % 3;
    *row = anchor / 3;
}

}  // namespace

// How far a point at distance a from the anchor line lies from the vanishing point, as a multiple
// of the anchor line's own distance b. With b = 300, a = 100 gives 0.75, a = 0 gives 1 and a =
// -100 gives 1.33. For opposite signs the linear form avoids the pole that b / (a + b) has at a =
// -b.
double PerspectiveFactor(double a, double b) {
    if (a * b > 0) return b / (a + b);
    if (std::fabs(b) > 1) return 1 - a / b;
    return 0;
}

int ComputeShadowQuad(const ShadowAttributes& shadow, const RECT& rect, double t, ShadowQuad* quad) {
    if (!shadow.present) return 0;
    // With a single layer the second set plays no part, whatever t is passed.
    if (shadow.layerCount == 1) t = 0;
    const ShadowSet& s0 = shadow.sets[0];
    const ShadowSet& s1 = shadow.sets[1];
    const double offX = Blend(s0.offsetX, s1.offsetX, t), offY = Blend(s0.offsetY, s1.offsetY, t);
    const double sx = Blend(s0.scaleX, s1.scaleX, t) / 100, sy = Blend(s0.scaleY, s1.scaleY, t) / 100;
    const double k = std::tan(Blend(s0.skew, s1.skew, t) * kRadiansPerCentidegree);
    int32_t col, row;
    AnchorCell(shadow.anchor, &col, &row);
    const double left = rect.left, right = rect.right, top = rect.top, bottom = rect.bottom;
    // Column and row 0, 1, 2 pick the near edge, the middle and the far edge: anchor 7 is column
    // 1, row 2, the middle of the bottom edge.
    const double ax = left + (right - left) * col / 2, ay = top + (bottom - top) * row / 2;
    // Example: in a rectangle 200 wide and 100 high at the origin, anchor 7 with vertical scale 50
    // and offset y 10 puts the top at 100 - 50 + 10 = 60 and the bottom at 110. The skew uses the
    // unscaled height, so the vertical scale does not change the sideways shift.
    if (!shadow.perspective) {
        quad->bottomY = ToCoordinate(ay + sy * (bottom - ay) + offY);
        quad->topY = ToCoordinate(ay + sy * (top - ay) + offY);
        quad->bottomLeftX = ToCoordinate(ax + sx * (left - ax) + k * (bottom - ay) + offX);
        quad->bottomRightX = ToCoordinate(ax + sx * (right - ax) + k * (bottom - ay) + offX);
        quad->topLeftX = ToCoordinate(ax + sx * (left - ax) + k * (top - ay) + offX);
        quad->topRightX = ToCoordinate(ax + sx * (right - ax) + k * (top - ay) + offX);
        return 1;
    }
    const double distance = shadow.perspectiveDistance;
    // A negative vertical scale throws the shadow to the other side of the anchor, and the
    // vanishing point moves there with it.
    const double dd = sy < 0 ? -distance : distance;
    const double xl = ax + (left - ax) * sx + offX, xr = ax + sx * (right - ax) + offX;
    const double yt = ay + (top - ay) * sy + offY, yb = offY + ay + sy * (bottom - ay);
    const double y0 = ay + offY;
    // Both edges are pulled towards (vx, vy). With a top anchor at y 0, bottom 100, scale 100,
    // distance 300 and no offset, the bottom's factor is 0.75: it lands at 300 - 300 * 0.75 = 75
    // and its width shrinks to three quarters.
    const double fb = std::fmin(PerspectiveFactor(yb - y0, dd), kMaxPerspectiveFactor);
    const double ft = std::fmin(PerspectiveFactor(yt - y0, dd), kMaxPerspectiveFactor);
    const double vx = ax + k * distance, vy = ay + dd;
    quad->bottomLeftX = ToCoordinate(vx + (xl - vx) * fb);
    quad->bottomRightX = ToCoordinate(vx + (xr - vx) * fb);
    quad->topLeftX = ToCoordinate(vx + (xl - vx) * ft);
    quad->topRightX = ToCoordinate(vx + (xr - vx) * ft);
    quad->bottomY = ToCoordinate(vy + (y0 - vy) * fb);
    quad->topY = ToCoordinate(vy + (y0 - vy) * ft);
    return 1;
}

int SetShadowMapping(const ShadowAttributes& shadow, const RECT& rect, double t, FourCornerMapping* mapping) {
    ShadowQuad q;
    if (!ComputeShadowQuad(shadow, rect, t, &q)) return 0;
    mapping->Set(rect.left, rect.top, rect.right, rect.bottom, {double(q.bottomLeftX), double(q.bottomY)},
                 {double(q.bottomRightX), double(q.bottomY)}, {double(q.topRightX), double(q.topY)},
                 {double(q.topLeftX), double(q.topY)});
    return 1;
}

int ShadowHandlePoint(const ShadowAttributes& shadow, const RECT& rect, int set, POINT* point) {
    ShadowQuad q;
    // The set number serves directly as the blend position, 0 or 1. The sums below use 64 bits
    // because four 32-bit coordinates could overflow.
    if (!ComputeShadowQuad(shadow, rect, set, &q)) return 0;
    const int64_t sumX = int64_t(q.bottomLeftX) + q.bottomRightX + q.topRightX + q.topLeftX;
    point->x = LONG(sumX / 4);
    point->y = LONG((int64_t(q.topY) + q.bottomY) / 2);
    return 1;
}

void DragShadowHandle(ShadowAttributes* shadow, const RECT& rect, int set, int32_t x, int32_t y, int moveOnly) {
    if (set < 0 || set > 1) return;
    ShadowSet& s = shadow->sets[set];
    int32_t col, row;
    AnchorCell(shadow->anchor, &col, &row);
    const int64_t ax = rect.left + (int64_t(rect.right) - rect.left) * col / 2;
    const int64_t ay = rect.top + (int64_t(rect.bottom) - rect.top) * row / 2;
    const int64_t cx = (int64_t(rect.right) + rect.left) / 2, cy = (int64_t(rect.bottom) + rect.top) / 2;
    POINT handle;
    if (shadow->anchor == 4 || moveOnly) {
        // Without perspective the handle moves one for one with the offset, so adding the
        // pointer's distance from the handle brings it there in one step.
        if (ShadowHandlePoint(*shadow, rect, set, &handle)) {
            s.offsetX = Clamp(int64_t(s.offsetX) + x - handle.x, INT32_MIN, INT32_MAX);
            s.offsetY = Clamp(int64_t(s.offsetY) + y - handle.y, INT32_MIN, INT32_MAX);
        }
        return;
    }
    if (!shadow->perspective && row <= 1) {
        if (cx != ax) s.scaleX = Clamp((int64_t(x) - s.offsetX - ax) * 100 / (cx - ax), -500, 500);
        // The handle is the quad's centre, so its distance from the anchor is the scaled distance
        // of the rectangle's centre. With anchor y 0, centre y 50 and no offset, a pointer at 75
        // gives 150 percent. When centre and anchor coincide the scale cannot move the handle, and
        // the division would be by zero.
        if (cy != ay) s.scaleY = Clamp((int64_t(y) - s.offsetY - ay) * 100 / (cy - ay), -500, 500);
        return;
    }
    // Search the vertical scale first, then the skew, each for the first
    // value that brings the handle nearest.
    const int32_t oldScaleY = s.scaleY, oldSkew = s.skew;
    s.skew = 0;
    auto search = [&](int32_t* field, int32_t from, int32_t to, int32_t step, bool alongY, int32_t old) {
        int64_t best = -1;
        int32_t bestValue = old;
        for (int32_t v = from; v <= to; v += step) {
            *field = v;
            if (!ShadowHandlePoint(*shadow, rect, set, &handle)) continue;
            const int64_t miss = std::llabs(alongY ? int64_t(handle.y) - y : int64_t(handle.x) - x);
            // The strict comparison keeps the lowest value among equals. best stays -1 when no
            // quad could be computed, which makes the caller restore both old values.
            if (best < 0 || miss < best) {
                best = miss;
                bestValue = v;
            }
        }
        *field = bestValue;
        return best >= 0;
    };
    if (!search(&s.scaleY, -500, 500, 1, true, oldScaleY)) {
        s.scaleY = oldScaleY;
        s.skew = oldSkew;
        return;
    }
    // The skew moves the handle sideways alone, so this search, in steps of one degree, leaves the
    // height found by the first one intact. In perspective the sideways position depends on the
    // scale, which is why the scale comes first.
    search(&s.skew, -18000, 18000, 100, false, oldSkew);
}

ShadowLayer GetShadowLayer(const ShadowAttributes& shadow, int32_t j) {
    ShadowLayer layer;
    // Three layers get t = 1, 0.5 and 0. A lone layer gets 0, which also avoids dividing by zero.
    layer.t = shadow.layerCount > 1 ? 1 - double(j) / (shadow.layerCount - 1) : 0;
    layer.colour = GradientColorAt(shadow.sets[0].color, shadow.sets[1].color, layer.t, 0, nullptr);
    layer.transparency =
        ToCoordinate(shadow.sets[0].transparency * (1 - layer.t) + layer.t * shadow.sets[1].transparency);
    return layer;
}
