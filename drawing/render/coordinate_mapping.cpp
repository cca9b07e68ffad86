/*
 * Carries points from shape space to the page, each mapping rewriting a pair of doubles in place.
 * The affine matrix is built by Set and may then be re-based by SetSourceRect, in that order,
 * since Set overwrites every coefficient. In the chain NewWarpedTransform builds, an envelope warp
 * bends the -1..1 square first and the affine transform places the result. Inverting such a chain
 * undoes just its affine part.
 */
#include "drawing/render/coordinate_mapping.h"

#include <cmath>
#include <new>

#include "drawing/render/drawing_numbers.h"

// Looks at the corners alone, so a warp that bulges between its corners may reach outside the
// result.
MappedBounds GetSquareBounds(const CoordinateMapping& mapping) {
    static const double kCorners[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    MappedBounds out{};
    for (int i = 0; i < 4; ++i) {
        double x = kCorners[i][0], y = kCorners[i][1];
        mapping.Apply(&x, &y);
        if (i == 0 || x < out.left) out.left = x;
        if (i == 0 || x > out.right) out.right = x;
        if (i == 0 || y < out.top) out.top = y;
        if (i == 0 || y > out.bottom) out.bottom = y;
    }
    return out;
}

// ---- affine -------------------------------------------------------------

void AffineMapping::Set(double cx, double cy, double w, double h, double angle, int flipH, int flipV) {
    // The flips scale whole rows of the matrix, so mirroring happens after the turn. With w 200, h
    // 100 and a quarter turn, a and d come to about 0, b to 50 and c to -100, and (1, 0) lands 100
    // above the centre.
    const double sH = flipH ? -1 : 1, sV = flipV ? -1 : 1;
    if (angle != 0) {
        const double cs = std::cos(angle), sn = std::sin(angle);
        a = sH * w / 2 * cs;
        b = sH * h / 2 * sn;
        c = -sV * w / 2 * sn;
        d = sV * h / 2 * cs;
    } else {
        a = sH * w / 2;
        d = sV * h / 2;
        b = c = 0;
    }
    e = cx;
    f = cy;
}

void AffineMapping::SetSourceRect(double x1, double y1, double x2, double y2) {
    const double w = x2 - x1, h = y2 - y1;
    if (!(w != 0) || !(h != 0)) return;
    // Substitutes (2x - x1 - x2) / w for x, and likewise for y. The offsets need the old a to d
    // and must change before those are scaled. From the identity, a source of 0..100 gives a =
    // 0.02 and e = -1, so 100 goes to 1.
    const double g = (x2 + x1) / w, m = (y2 + y1) / h;
    e -= g * a + m * b;
    f -= m * d + g * c;
    a *= 2 / w;
    c *= 2 / w;
    b *= 2 / h;
    d *= 2 / h;
}

void AffineMapping::CopyMatrix(const AffineMapping& other) {
    a = other.a;
    b = other.b;
    c = other.c;
    d = other.d;
    e = other.e;
    f = other.f;
}

double AffineMapping::ScaleX() const { return 2 * std::sqrt(a * a + c * c); }
double AffineMapping::ScaleY() const { return 2 * std::sqrt(b * b + d * d); }

void AffineMapping::Apply(double* x, double* y) const {
    const double px = *x, py = *y;
    *x = a * px + b * py + e;
    *y = c * px + d * py + f;
}

void AffineMapping::ApplyInverse(double* x, double* y) const {
    const double det = a * d - b * c;
    if (det == 0) {
        *x = *y = 0;
        return;
    }
    const double dx = *x - e, dy = *y - f;
    *x = (d * dx - b * dy) / det;
    *y = (a * dy - c * dx) / det;
}

// ---- composition --------------------------------------------------------

ComposedMapping::~ComposedMapping() {
    if (!owns_) return;
    delete first_;
    delete second_;
}

void ComposedMapping::Apply(double* x, double* y) const {
    if (first_) first_->Apply(x, y);
    if (second_) second_->Apply(x, y);
}

void ComposedMapping::ApplyInverse(double* x, double* y) const {
    if (second_) second_->ApplyInverse(x, y);
    if (first_) first_->ApplyInverse(x, y);
}

ComposedMapping* NewWarpedTransform(AffineMapping* transform, const double* adjusts, int32_t kind) {
    auto* warp = new (std::nothrow) EnvelopeWarp(kind, adjusts);
    auto* chain = warp ? new (std::nothrow) ComposedMapping(warp, 1, transform) : nullptr;
    if (!chain) {
        delete warp;
        delete transform;
    }
    return chain;
}

// ---- four corners -------------------------------------------------------

void FourCornerMapping::Set(double sx1, double sy1, double sx2, double sy2, MappedPoint p0, MappedPoint p1,
                            MappedPoint p2, MappedPoint p3) {
    x1 = sx1;
    y1 = sy1;
    x2 = sx2;
    y2 = sy2;
    // A source of no width would divide by zero.
    if (!(x2 - x1 >= 0.001)) x2 = x1 + 0.001;
    if (!(y2 - y1 >= 0.001)) y2 = y1 + 0.001;
    // The factors of s, t, s * t and the constant. At s = t = 1 they add up to p2.
    ax = p1.x - p0.x;
    bx = p3.x - p0.x;
    cx = p0.x + p2.x - p1.x - p3.x;
    ex = p0.x;
    ay = p1.y - p0.y;
    by = p3.y - p0.y;
    cy = p0.y + p2.y - p1.y - p3.y;
    ey = p0.y;
}

void FourCornerMapping::Apply(double* x, double* y) const {
    // y runs downward, so t is turned over: y2 gives 0 and lands on the side from p0 to p1.
    const double s = (*x - x1) / (x2 - x1), t = 1 - (*y - y1) / (y2 - y1);
    *x = s * ax + t * bx + s * t * cx + ex;
    *y = s * ay + t * by + s * t * cy + ey;
}

// ---- envelope warps -----------------------------------------------------

namespace {

// The height of a circular arc through (0, 0) and (+-1, c), c = 1 - |a|.
double CircularRise(double a, double x, double* c) {
    *c = 1 - std::fabs(a);
    // A rise this small needs a radius of 500 or more, so the arc is taken as flat. With a = 0.5,
    // c is 0.5 and r 1.25, and x = 1 gives 1.25 - 0.75 = 0.5, which is c.
    if (*c <= 0.001) return 0;
    const double r = (1 / *c + *c) / 2, q = r * r - x * x;
    return q > 0 ? r - std::sqrt(q) : r;
}

// Angles count in units of pi. The end mirrors the start, about the horizontal axis for kind 31
// and the vertical one otherwise, with whole turns added. For k = 0.75 the other kinds end at
// 2.25, a sweep of 1.5 over the top.
double ArcAngleEnd(int32_t kind, double k) {
    if (kind == 31) return k < 0 ? -k : 2 - k;
    if (k < -0.5) return -1 - k;
    if (k > 0.5) return 3 - k;
    return 1 - k;
}

}  // namespace

// A kind that breaks out of the switch has set top and bottom for this x, and v then picks the
// height between them; the others write the point themselves and return.
void EnvelopeWarp::Apply(double* px, double* py) const {
    if (!adjusts_ || kind_ <= 0 || kind_ >= kEnvelopeWarpKinds) return;
    const double a = adjusts_[0], b = adjusts_[1];
    double x = *px;
    const double y = *py;
    double u = (x + 1) / 2;
    const double v = (y + 1) / 2;
    double top = 0, bottom = 0;  // the curves the y range runs between
    switch (kind_) {
        case 1: *px = (1 - std::fabs(a)) * x + a * y; return;
        case 2: {
            if (std::fabs(x) <= 0.333) return;
            const double t = (std::fabs(x) - 0.333) / 0.666;
            top = -1 + t * (1 + a);
            bottom = 1 - t * (1 + a);
            break;
        }
        case 3:
            top = a * (1 - u) - u;
            bottom = top + 1 - a;
            break;
        case 4:
            top = -1 + u * (1 - a);
            bottom = top + 1 + a;
            break;
        case 5: *py = (u - a * (1 - u)) * y; return;
        case 6: *py = ((1 - u) - a * u) * y; return;
        case 7: *px = (v - a * (1 - v)) * x; return;
        case 8: *px = ((1 - v) - a * v) * x; return;
        case 9:
        case 10: {
            if (kind_ == 10) u = 1 - u;
            const double h = (a + 1) / 2;
            top = -(1 - u) * (1 + h) / 2 - u;
            bottom = 1 - 2 * u * (1 - h);
            break;
        }
        case 11:
            top = -1 + std::fabs(x) * (1 + a);
            bottom = 1;
            break;
        case 12:
            top = -1;
            bottom = 1 - std::fabs(x) * (1 - a);
            break;
        case 13:
            top = -1 + std::fabs(x) * (1 + a);
            bottom = top + 1 - a;
            break;
        case 14:
            top = -a * (1 - std::fabs(x)) - std::fabs(x);
            bottom = top + 1 + a;
            break;
        case 15: case 16: case 17: case 18: case 19: case 20: case 21: case 22: {
            double c = 0;
            const double w = CircularRise(a, x, &c), over = c - w;
            // {top, bottom} rise of each kind: w the arc, c - w turned over.
            const double rises[8][2] = {{w, w}, {over, over}, {0, w}, {0, over},
                                        {w, 0}, {over, 0}, {w, over}, {over, w}};
            top = -1 + rises[kind_ - 15][0];
            bottom = 1 - rises[kind_ - 15][1];
            break;
        }
        case 23:
        case 24: {
            // Only the local copy is turned, so the curves are mirrored while the point keeps its
            // x.
            if (kind_ == 24) x = -x;
            const double g = (a + 1) / 1.13;
            top = -0.635 * g * x * x - 0.635 * 0.89 * g * x + 0.2 * g - (1 - g);
            bottom = 1 - 0.426 * g * x * x;
            break;
        }
        case 25: case 26: case 27: case 28: {
            static const double kWaves[4][2] = {{0.5, 1}, {0, 1}, {0.25, 0.5}, {0, 0.5}};
            // p is the phase and q the wavelength in units of u: q = 0.5 fits two waves across the
            // shape.
            const double p = kWaves[kind_ - 25][0], q = kWaves[kind_ - 25][1];
            *px = (1 - std::fabs(b)) * x + b * y;
            *py = a + (1 + a) * std::sin(2 * kPi * (u + p) / q) - 2 * a * v;
            return;
        }
        case 29:
        case 30:
            // Cosine is even, so turning x over changes only y: kind 29 starts along the upper
            // half of the ring and kind 30 along the lower.
            if (kind_ == 30) x = -x;
            *px = std::cos(kPi * x);
            *py = (std::sin(kPi * x) + 1) * (1 - (1 - a) / 2) - 1 + (1 - a) * v;
            return;
        default: {  // 31..33: the square bent round onto a ring
            const double k = 2 * a - 1, e = ArcAngleEnd(kind_, k);
            if (kind_ == 33) u = 1 - u;
            // u sweeps the angle and v the radius between b and 1. Kind 33 runs both the other
            // way, which puts its top edge on the inner circle.
            const double angle = (k + (e - k) * u) * kPi;
            const double r = kind_ == 33 ? b + (1 - b) * v : b + (1 - b) * (1 - v);
            *px = r * std::cos(angle);
            *py = r * std::sin(angle);
            return;
        }
    }
    *py = top + (bottom - top) * v;
}
