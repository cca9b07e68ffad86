/*
 * Strokes a path solid, dashed or as parallel strips, then fills arrowheads at the ends of its
 * open figures. StrokePath works out the pixel width, builds an offset copy of the path for each
 * strip and hands it to StrokeSegments, which feeds the segments either to a plain move-and-line
 * callback or to a DashWalker that carries the dash phase from one segment to the next. Arrowheads
 * are outlined in a local space, rotated into place and filled as regions. Code that changes the
 * context's pen, raster operation or back colour puts the old one back before it returns.
 */
#include "drawing/render/line_paint.h"

#include <cmath>
#include <cstdlib>

#include "drawing/render/fill_paint.h"
#include "drawing/render/shape_path.h"
#include "drawing/render/shape_region.h"
#include "graphics/device_context.h"
#include "graphics/pens_brushes.h"
#include "graphics/primitives.h"

namespace {

// Square ends lengthen a stroke by half the pen width at both ends. Dashes are separate strokes,
// so with a wide pen they look one width longer and the gaps one width shorter than the tables
// below say.
constexpr uint32_t kThickPenStyle = 0x12100;  // geometric, square ends, mitred joins
// Longer dashed segments than this are drawn solid: walking them pixel by
// pixel would take too long to be of use.
constexpr int64_t kMaxDashWalk = 1 << 20;

// Entries are multiples of the walker's unit: odd entries are drawn, even ones skipped, and
// walking starts at entry 1. {2, 1, 0} at width 3 draws 3 pixels and skips 6. The number of
// entries before the zero must be even, or pen and index fall out of step when the index wraps.
const uint8_t kDash1[] = {2, 1, 0};
const uint8_t kDash2[] = {3, 2, 0};
const uint8_t kDash3[] = {4, 3, 0};
const uint8_t kDash4[] = {3, 5, 0};
const uint8_t kDash5[] = {2, 3, 2, 1, 0};
const uint8_t kDash6[] = {2, 8, 2, 1, 0};
const uint8_t kDash7[] = {2, 6, 2, 1, 2, 1, 0};
const uint8_t kDash8[] = {2, 8, 2, 1, 2, 1, 0};
const uint8_t kDash9[] = {3, 10, 3, 2, 3, 2, 0};

struct PlainStroke {
    DeviceContext* dc;
};

void PlainSegment(int32_t x0, int32_t y0, int32_t x1, int32_t y1, void* user) {
    auto* s = static_cast<PlainStroke*>(user);
    MoveToLogical(s->dc, x0, y0);
    LineToLogical(s->dc, x1, y1);
}

// Cuts a run of pixels into dashes. The line is only extended when a dash or gap ends or a segment
// is finished, so x and y hold the last pixel visited, which the context's current position may
// not have reached yet.
struct DashWalker {
    int32_t x = 0, y = 0;
    bool hasPoint = false;
    DeviceContext* dc = nullptr;
    const uint8_t* pattern = nullptr;
    int32_t index = 0;
    int32_t counter = 0;
    int32_t unit = 2;
    int32_t penDown = 0;

    void Init(DeviceContext* context, const uint8_t* dashes, int32_t width) {
        dc = context;
        pattern = dashes;
        unit = width > 2 ? width : 2;
        penDown = 0;
    }
    // Brings the context's position up to the last pixel: with a line inside a dash, with a move
    // inside a gap.
    void Flush() {
        if (!hasPoint) return;
        if (penDown)
            LineToLogical(dc, x, y);
        else
            MoveToLogical(dc, x, y);
    }
    void Restart(int32_t sx, int32_t sy) {
        x = sx;
        y = sy;
        hasPoint = true;
        index = 0;
        // Larger than the first gap at ordinary widths, so the first step after a restart ends the
        // "gap" at once: it moves to that pixel, puts the pen down and goes on to entry 1. A
        // figure therefore starts with a dash.
        counter = 10000;
        penDown = 0;
    }
    void Step(int32_t sx, int32_t sy) {
        x = sx;
        y = sy;
        ++counter;
        if (counter >= pattern[index] * unit) {
            // The flush must come before the toggle, because it finishes the stretch that ends
            // here with the pen state that stretch had.
            Flush();
            penDown = !penDown;
            ++index;
            if (pattern[index] == 0) index = 0;
            counter = 0;
        }
    }
};

int DashStepCallback(int32_t x, int32_t y, void* user) {
    static_cast<DashWalker*>(user)->Step(x, y);
    return 1;
}

void DashSegmentCallback(int32_t x0, int32_t y0, int32_t x1, int32_t y1, void* user) {
    auto* w = static_cast<DashWalker*>(user);
    // The differences are taken in 64 bits, since the distance between two far 32-bit coordinates
    // can overflow.
    if (std::llabs(int64_t(x1) - x0) > kMaxDashWalk || std::llabs(int64_t(y1) - y0) > kMaxDashWalk) {
        w->Flush();
        MoveToLogical(w->dc, x0, y0);
        LineToLogical(w->dc, x1, y1);
        // Forgets the position, so that the next segment starts the pattern afresh instead of
        // continuing from a pixel the walker never reached.
        w->hasPoint = false;
        return;
    }
    // A segment that starts where the last one ended keeps the dash phase, so dashes run on round
    // corners and along flattened curves. Otherwise a new figure has begun and the pattern
    // restarts.
    if (!w->hasPoint || w->x != x0 || w->y != y0) {
        w->Flush();
        w->Restart(x0, y0);
    }
    WalkLineInclusive(x0, y0, x1, y1, DashStepCallback, w);
    // Draws up to the segment's end even in mid-dash. Without this, a dash that spans a corner
    // would be drawn as a straight cut across it.
    w->Flush();
}

int32_t ManhattanPixels(DeviceContext* dc, const POINT& a, const POINT& b) {
    return LogicalToDeviceWidth(dc, std::abs(a.x - b.x)) + LogicalToDeviceHeight(dc, std::abs(a.y - b.y));
}

// The point an arrowhead at `tip` points away from: the line's overall
// direction over its first few pixels, past tiny flattened steps.
POINT ArrowDirectionPoint(DeviceContext* dc, const POINT* p, int32_t tip, int32_t step, int32_t end) {
    // The neighbour must exist: the caller passes only figures of at least two points.
    int32_t dir = tip + step;
    // Stops before a step longer than 5 pixels, or once the point is more than 15 pixels from the
    // tip. With points 4, 8 and 30 pixels along a straight line, the 4 pixel step to the second is
    // taken, the 22 pixel step to the third is not, and the point at 8 gives the direction.
    for (int32_t j = dir + step; step > 0 ? j <= end : j >= end; j += step) {
        if (ManhattanPixels(dc, p[j], p[dir]) > 5) break;
        dir = j;
        if (ManhattanPixels(dc, p[dir], p[tip]) > 15) break;
    }
    return p[dir];
}

void StrokeArrowheads(DeviceContext* dc, const ShapePath& path, const LineAttributes& line, double scale, bool hairline) {
    // Arrow lengths and widths are percentages of this base size: with a base of 12, a length of
    // 150 gives 18 pixels.
    const int32_t base = int32_t(scale * LogicalToDeviceWidth(dc, ArrowBaseSize(line.width)));
    const int32_t startLength = int32_t(int64_t(base) * line.startArrowLength / 100);
    const int32_t startWidth = int32_t(int64_t(base) * line.startArrowWidth / 100);
    const int32_t endLength = int32_t(int64_t(base) * line.endArrowLength / 100);
    const int32_t endWidth = int32_t(int64_t(base) * line.endArrowWidth / 100);
    for (int32_t first = 0; first < path.count;) {
        int32_t last = first;
        while (last + 1 < path.count && (path.kinds[last + 1] & kPathKindMask) != kPathMoveTo) ++last;
        // A figure runs up to the next move-to. Closed figures and single points have no free end
        // and get no arrowheads.
        if (last > first && !(path.kinds[last] & kPathClose)) {
            auto paint = [&](int32_t kind, int32_t tipIndex, int32_t step, int32_t end, int32_t length, int32_t width) {
                if (!kind) return;
                POINT pair[2] = {path.points[tipIndex], ArrowDirectionPoint(dc, path.points, tipIndex, step, end)};
                MapPointsToDevice(dc, reinterpret_cast<int32_t*>(pair), 2);
                FillArrowHead(dc, kind, pair[0].x, pair[0].y, pair[1].x, pair[1].y, length, width, line.color, hairline);
            };
            // The start arrow searches forwards and the end arrow backwards, both bounded by the
            // figure's own points.
            paint(line.startArrow, first, 1, last, startLength, startWidth);
            paint(line.endArrow, last, -1, first, endLength, endWidth);
        }
        first = last + 1;
    }
}

// Local figures of an arrowhead: x back along the line (200 = one
// length), y across it (100 = half a width).
void AddFigure(ShapePath* path, const POINT* p, int n) {
    path->MoveTo(p[0].x, p[0].y);
    for (int i = 1; i < n; ++i) path->LineTo(p[i].x, p[i].y);
    path->CloseFigure();
    // Each figure on its own part, so that figures that cross (the cross)
    // unite instead of cutting a hole where they overlap.
    path->MarkPartEnd();
}

// The line's end point lies at x = 0 and negative x lies beyond it, so most heads reach past the
// end: the tip at -50 overshoots by a quarter of the length. The hairline triangle alone puts its
// tip exactly on the end point. The side bar fills -80 to -50 and so touches the tip of the head
// it accompanies. A kind not listed adds nothing.
void BuildArrowFigures(ShapePath* path, int32_t kind, bool hairline) {
    static const POINT stealth[] = {{50, 0}, {150, 100}, {-50, 0}, {150, -100}, {50, 0}};
    static const POINT hairTriangle[] = {{200, 100}, {0, 0}, {200, -100}, {200, 100}};
    static const POINT triangle[] = {{150, 100}, {-50, 0}, {150, -100}, {150, 100}};
    static const POINT open[] = {{0, 0}, {150, 100}, {100, 100}, {-50, 0}, {100, -100}, {150, -100}, {0, 0}};
    static const POINT square[] = {{-70, 70}, {70, 70}, {70, -70}, {-70, -70}, {-70, 70}};
    static const POINT diamond[] = {{-100, 0}, {0, 100}, {100, 0}, {0, -100}, {-100, 0}};
    static const POINT bar[] = {{-15, -100}, {15, -100}, {15, 100}, {-15, 100}, {-15, -100}};
    static const POINT sideBar[] = {{-50, -100}, {-80, -100}, {-80, 100}, {-50, 100}, {-50, -100}};
    static const POINT chevron[] = {{-120, -100}, {-20, 0}, {-120, 100}, {-80, 100}, {20, 0}, {-80, -100}, {-120, -100}};
    static const POINT slash[] = {{-120, -100}, {80, 100}, {120, 100}, {-80, -100}, {-120, -100}};
    static const POINT backSlash[] = {{-120, 100}, {80, -100}, {120, -100}, {-80, 100}, {-120, 100}};
    switch (kind) {
    case kArrowStealth: AddFigure(path, stealth, 5); break;
    case kArrowTriangle:
        if (hairline)
            AddFigure(path, hairTriangle, 4);
        else
            AddFigure(path, triangle, 4);
        break;
    case kArrowOpen: AddFigure(path, open, 7); break;
    case kArrowOval:
        path->MoveTo(-90, 0);
        // Four Bezier quarters of a circle of radius 90; the control offset 49 is about 0.55 of
        // the radius.
        path->CurveTo(-90, -49, -49, -90, 0, -90);
        path->CurveTo(49, -90, 90, -49, 90, 0);
        path->CurveTo(90, 49, 49, 90, 0, 90);
        path->CurveTo(-49, 90, -90, 49, -90, 0);
        path->CloseFigure();
        break;
    case kArrowSquare: AddFigure(path, square, 5); break;
    case kArrowDiamond: AddFigure(path, diamond, 5); break;
    case kArrowBar: AddFigure(path, bar, 5); break;
    case kArrowStealthBar:
        AddFigure(path, stealth, 5);
        AddFigure(path, sideBar, 5);
        break;
    case kArrowTriangleBar:
        AddFigure(path, triangle, 4);
        AddFigure(path, sideBar, 5);
        break;
    case kArrowOpenBar:
        AddFigure(path, open, 7);
        AddFigure(path, sideBar, 5);
        break;
    case kArrowReversedChevron: AddFigure(path, chevron, 7); break;
    case kArrowSlash: AddFigure(path, slash, 5); break;
    case kArrowBackSlash: AddFigure(path, backSlash, 5); break;
    case kArrowCross:
        AddFigure(path, slash, 5);
        AddFigure(path, backSlash, 5);
        break;
    default: break;
    }
}

void DrawSegmentsWithPen(DeviceContext* dc, const ShapePath& path, PenObject* pen) {
    PenObject* previous = SetDCPen(dc, pen);
    PlainStroke stroke = {dc};
    path.ForEachSegment(PlainSegment, &stroke);
    // The caller destroys its pen after this, so the pen must not stay selected.
    SetDCPen(dc, previous);
}

void RectPath(ShapePath* path, const RECT& r) {
    path->subdivide = 0;
    path->MoveTo(r.left, r.top);
    path->LineTo(r.right, r.top);
    path->LineTo(r.right, r.bottom);
    path->LineTo(r.left, r.bottom);
    path->LineTo(r.left, r.top);
}

}  // namespace

const uint8_t* GetDashPattern(int32_t style) {
    static const uint8_t* const patterns[] = {kDash1, kDash2, kDash3, kDash4, kDash5, kDash6, kDash7, kDash8, kDash9};
    // Style 0 and styles outside the table give null, which strokes solid.
    return style >= 1 && style <= 9 ? patterns[style - 1] : nullptr;
}

void StrokeSegments(DeviceContext* dc, const ShapePath& path, int32_t width, COLORREF colour, const uint8_t* pattern) {
    if (!dc) return;
    // The pen itself is solid even for dashed lines, as the walker makes the gaps. The mask keeps
    // only the RGB bytes of the colour.
    PenObject* pen = CreatePenObject(width > 1 ? kThickPenStyle : 0, width, colour & 0xFFFFFF);
    if (!pen) return;
    PenObject* previous = SetDCPen(dc, pen);
    if (!pattern) {
        PlainStroke stroke = {dc};
        path.ForEachSegment(PlainSegment, &stroke);
    } else {
        DashWalker walker;
        walker.Init(dc, pattern, width);
        path.ForEachSegment(DashSegmentCallback, &walker);
    }
    SetDCPen(dc, previous);
    DestroyPen(pen);
}

void StrokePath(DeviceContext* dc, const ShapePath& path, const LineAttributes& line, double scale) {
    if (!dc || !line.present || path.count == 0 || !std::isfinite(scale)) return;
    const uint8_t* pattern = GetDashPattern(line.dashStyle);
    const double w = LogicalToDeviceWidth(dc, line.width) * scale;
    const double total = CompoundLineWidth(line);
    // Parallel strips need at least a pixel for each strip and each gap between them: 3 pixels for
    // two, 5 for three. Thinner lines are drawn as one stroke. The test on the total also guards
    // the division below.
    if (line.lineCount <= 1 || w < 2.0 * line.lineCount - 1 || total <= 0) {
        StrokeSegments(dc, path, int32_t(w + 0.5), line.color, pattern);
    } else {
        const double k = w / total, gap = line.lineGap * k;
        // Strips are laid from one outer edge to the other, each centred half its own width inside
        // the current edge. With w = 9, a total of 3 and widths and gap of 1, k is 3 and the two
        // centres lie at +3 and -3.
        double edge = w / 2;
        for (int32_t i = 0; i < line.lineCount; ++i) {
            const double wi = line.lineWidths[i < 2 ? i : 2] * k;
            ShapePath sub;
            path.BuildOffsetPath(&sub, edge - wi / 2);
            StrokeSegments(dc, sub, int32_t(wi + 0.5), line.color, pattern);
            edge -= wi + gap;
        }
    }
    // Heads come after the stroke so that they cover the line's ends. Lines up to one pixel wide
    // count as hairlines.
    if (line.startArrow || line.endArrow) StrokeArrowheads(dc, path, line, scale, w <= 1.0);
}

// The pen stays the caller's. A single point only moves the position and draws nothing.
void DrawPolyline(DeviceContext* dc, const POINT* points, int32_t n, PenObject* pen) {
    if (!dc || n <= 0 || !points) return;
    PenObject* previous = SetDCPen(dc, pen);
    MoveToLogical(dc, points[0].x, points[0].y);
    for (int32_t i = 1; i < n; ++i) LineToLogical(dc, points[i].x, points[i].y);
    SetDCPen(dc, previous);
}

ShapeRegion* BuildArrowHead(int32_t kind, int32_t tipX, int32_t tipY, int32_t towardsX, int32_t towardsY,
                            int32_t length, int32_t width, bool hairline) {
    if (kind == kArrowNone) return nullptr;
    ShapeRegion* region = NewShapeRegion();
    if (!region) return nullptr;
    ShapePath local;
    local.subdivide = 0;
    BuildArrowFigures(&local, kind, hairline);
    if (local.count == 0) return region;  // kinds past the table: an empty region
    // With both points equal there is no direction, and angle 0 makes the head point left.
    const double a = (towardsX == tipX && towardsY == tipY) ? 0 : std::atan2(double(towardsY) - tipY, double(towardsX) - tipX);
    const double l = length / 200.0, wd = width / 200.0;
    // Scales, turns by the angle and moves to the tip. For length 20, width 10 and a line running
    // off to the right, the factors are 0.1 and 0.05, so the local point (150, 100) lands 15 right
    // of the tip and 5 below it.
    const float transform[6] = {float(std::cos(a) * l), float(-std::sin(a) * wd), float(std::sin(a) * l),
                                float(std::cos(a) * wd), float(tipX), float(tipY)};
    ShapePath placed;
    placed.CopyFrom(local, transform);
    region->SetPolygons(placed.count, placed.points, placed.kinds);
    return region;
}

void FillArrowHead(DeviceContext* dc, int32_t kind, int32_t tipX, int32_t tipY, int32_t towardsX, int32_t towardsY,
                   int32_t length, int32_t width, COLORREF colour, bool hairline) {
    ShapeRegion* region = BuildArrowHead(kind, tipX, tipY, towardsX, towardsY, length, width, hairline);
    if (!region) return;
    FillRegionTransparent(dc, *region, colour, 0);
    DeletingDestroy(region);
}

void DrawXorPath(DeviceContext* dc, const ShapePath& path, COLORREF colour, uint32_t penStyle) {
    if (!dc) return;
    const int previousOp = GetROP2(GetDCHandle(dc));
    // This operation stores NOT (pen XOR screen). On white it shows the pen's own colour, and a
    // second identical stroke restores the pixels; path, colour and style must therefore be the
    // same both times.
    SetDCRasterOpRaw(dc, R2_NOTXORPEN);
    if (PenObject* pen = CreatePenObject(penStyle, 1, colour & 0xFFFFFF)) {
        DrawSegmentsWithPen(dc, path, pen);
        DestroyPen(pen);
    }
    SetDCRasterOpRaw(dc, previousOp);
}

void DrawXorRect(DeviceContext* dc, const RECT& rect, COLORREF colour, uint32_t penStyle) {
    ShapePath path;
    RectPath(&path, rect);
    DrawXorPath(dc, path, colour, penStyle);
}

void DrawDottedPath(DeviceContext* dc, const ShapePath& path, COLORREF colour, COLORREF backColour) {
    if (!dc) return;
    // In opaque background mode GDI fills the gaps of a dotted pen with the back colour, so it is
    // set for the stroke. Styled pens of this kind need width 1.
    const COLORREF previousBack = SetDCBackColour(dc, backColour);
    if (PenObject* pen = CreatePenObject(PS_DOT, 1, colour & 0xFFFFFF)) {
        DrawSegmentsWithPen(dc, path, pen);
        DestroyPen(pen);
    }
    SetDCBackColour(dc, previousBack);
}

void DrawDottedRect(DeviceContext* dc, const RECT& rect, COLORREF colour, COLORREF backColour) {
    ShapePath path;
    RectPath(&path, rect);
    DrawDottedPath(dc, path, colour, backColour);
}
