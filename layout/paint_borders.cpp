/*
 * Turns border lines into filled rectangles for one device. MakeBorderSegment reduces a line to a
 * small record and NormalizeBorderSegment rounds its widths to that device's pixels, so a segment
 * must be made for the device context it is drawn on. The two segment drawing functions then ask
 * ClassifyBorderJoin who wins at each end, lengthen or shorten the line by the crossing lines'
 * pixel extents, and hand the result to FillLine. Boxes of frames and objects take a separate
 * path: DrawObjectBorders works straight from the border lines, snapping corner points instead of
 * using segments and joints.
 */
#include "layout/paint_flags.h"
#include "layout/paint_borders.h"

#include <cstring>

#include "docmodel/border_format.h"
#include "graphics/colours.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "layout/paint_snap.h"

namespace {

bool Real(const BorderSegment& s) { return s.type == 1 || s.type == 2; }
bool Double(const BorderSegment& s) { return s.type == 2; }
int Max(int a, int b) { return a > b ? a : b; }

// Segment fields are single bytes, so a larger value must be limited here: 300 becomes 255, where
// a plain cast would leave 44.
uint8_t ClampByte(int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }

// One line of a segment: `from`..`to` along the line in device pixels (as
// lengths), `start` and `thickness` across it in logical units. keepLogical
// 0 puts the start corner on a device pixel and keeps the logical length.
void FillLine(DeviceContext* dc, bool horizontal, int32_t from, int32_t to, int32_t start, int32_t thickness,
              BrushObject* brush, int keepLogical) {
    // The ends arrive in pixels because the joint rules count in pixels; they go back to logical
    // units here since the fill takes a logical rectangle.
    RECT r;
    if (horizontal) {
        r = {DeviceToLogicalWidth(dc, from), start, DeviceToLogicalWidth(dc, to), start + thickness};
    } else {
        r = {start, DeviceToLogicalHeight(dc, from), start + thickness, DeviceToLogicalHeight(dc, to)};
    }
    if (!keepLogical) {
        // The length is taken before the corner moves, then laid off again from the snapped
        // corner. Moving the corner alone would change the line's length and thickness by the
        // rounding.
        const int32_t along = horizontal ? r.right - r.left : r.bottom - r.top;
        int32_t corner[2] = {r.left, r.top};
        MapPointsToDevice(dc, corner, 1);
        MapPointsToLogical(dc, corner, 1);
        r.left = corner[0];
        r.top = corner[1];
        if (horizontal) {
            r.right = r.left + along;
            r.bottom = r.top + thickness;
        } else {
            r.bottom = r.top + along;
            r.right = r.left + thickness;
        }
    }
    // Cutting back both ends of a short line can leave it with no length or a negative one; such a
    // line draws nothing, as does a missing brush.
    if (r.right > r.left && r.bottom > r.top && brush) FillLogicalRect(dc, &r, brush);
}

// Whether a single line is cut back at an end whose class is `cls`, with
// the two crossing lines a and b and the line that continues it.
bool CutSingle(int cls, int cutClass, const BorderSegment& a, const BorderSegment& b, const BorderSegment& next) {
    // The cut class is the one in which the crossing line wins: 2 for a horizontal line, 1 for a
    // vertical one.
    if (cls == cutClass) return true;
    if (cls != 3) return false;
    // With no winner, a double crossing line stops the single one only if something else meets
    // there too: a line on the other side, or a double continuation. Double above and single below
    // cuts it; double below with nothing above and no continuation does not, so the single line
    // runs on to the outer edge of that corner.
    return (Double(a) && (b.type != 0 || Double(next))) || (Double(b) && (a.type != 0 || Double(next)));
}

}  // namespace

// Compares the pixel extents as well as the widths, so both segments should have been normalised
// for the same device.
bool SameBorderSegment(const BorderSegment& a, const BorderSegment& b) {
    return a.type == b.type && a.horizontal == b.horizontal && a.colour == b.colour && a.width == b.width &&
           a.gap == b.gap && a.width2 == b.width2 && a.gapBefore == b.gapBefore && a.gapAfter == b.gapAfter &&
           a.extentBefore == b.extentBefore && a.extentAfter == b.extentAfter;
}

// Leaves both segments as type 0, which the drawing functions skip and the joint rules treat as
// absent; their zero extents add nothing to a neighbour's length.
void ClearBorderSegments(BorderSegment* vertical, BorderSegment* horizontal) {
    std::memset(vertical, 0, sizeof *vertical);
    std::memset(horizontal, 0, sizeof *horizontal);
    horizontal->horizontal = 1;
}

void MakeBorderSegment(DeviceContext* dc, const BorderLine* line, int horizontal, BorderSegment* out) {
    std::memset(out, 0, sizeof *out);
    if (!line) return;
    // Types above 2 are drawn as single lines, so the rest of the code has just 0, 1 and 2 to deal
    // with. A null line has already returned as type 0.
    out->type = line->type <= 2 ? line->type : 1;
    if (out->type) {
        out->horizontal = uint8_t(horizontal ? 1 : 0);
        out->colour = line->colour;
        out->width = ClampByte(line->width);
        out->gap = ClampByte(line->gap);
        out->width2 = ClampByte(line->secondWidth);
    }
    NormalizeBorderSegment(out, dc);
}

void NormalizeBorderSegment(BorderSegment* s, DeviceContext* dc) {
    // The extents are derived values and are cleared first, so that a segment of type 0 keeps none
    // from earlier use.
    s->gapBefore = s->gapAfter = s->extentBefore = s->extentAfter = 0;
    if (!s->type) return;
    const bool h = s->horizontal != 0;
    // Rounds one thickness to whole pixels, stores it back in logical units and returns the pixel
    // count. The axis is the one across the line: heights for a horizontal line, widths for a
    // vertical one.
    auto toPixels = [&](uint8_t* value) {
        int32_t px = h ? LogicalToDeviceHeight(dc, *value) : LogicalToDeviceWidth(dc, *value);
        // Thin lines stay visible at a coarse scale. The same floor holds for the gap of a double
        // line, so its two lines do not merge even when the gap is 0.
        if (px < 1) px = 1;
        *value = ClampByte(h ? DeviceToLogicalHeight(dc, px) : DeviceToLogicalWidth(dc, px));
        return px;
    };
    const int32_t widthPx = toPixels(&s->width);
    if (s->type == 2) {
        const int32_t gapPx = toPixels(&s->gap);
        const int32_t width2Px = toPixels(&s->width2);
        // The centre line runs through the gap, and an odd pixel goes after it. With lines of 1
        // pixel and a gap of 3, gapBefore is 1, gapAfter 2, extentBefore 2 and extentAfter 3,
        // together the full 5 pixels.
        s->gapBefore = ClampByte(gapPx / 2);
        s->gapAfter = ClampByte((gapPx + 1) / 2);
        s->extentBefore = ClampByte(widthPx + s->gapBefore);
        s->extentAfter = ClampByte(width2Px + s->gapAfter);
    } else {
        // A single line is split the same way about its centre: 3 pixels give 1 before and 2
        // after, and 1 pixel gives 0 and 1.
        s->extentBefore = ClampByte(widthPx / 2);
        s->extentAfter = ClampByte((widthPx + 1) / 2);
    }
}

// Decides between two lines that claim the same edge. A missing line loses, then the greater width
// wins, then the higher type (double over single), then the lower colour number. The result does
// not depend on the order of the arguments except that equal lines give a; two nulls give null.
const BorderLine* ChooseDominantBorderLine(const BorderLine* a, const BorderLine* b) {
    if (!a) return b;
    if (!b) return a;
    const int wa = GetBorderLineWidth(a), wb = GetBorderLineWidth(b);
    if (wa != wb) return wa > wb ? a : b;
    if (a->type != b->type) return a->type > b->type ? a : b;
    if (a->colour != b->colour) return a->colour < b->colour ? a : b;
    return a;
}

// p and q are the vertical lines above and below the joint, r and s the horizontal ones to its
// left and right. A direction runs through when both its halves are present and identical; if just
// one direction does, it wins.
int ClassifyBorderJoin(const BorderSegment& p, const BorderSegment& q, const BorderSegment& r, const BorderSegment& s) {
    const bool A = Real(r) && Real(s) && SameBorderSegment(r, s);
    const bool B = Real(p) && Real(q) && SameBorderSegment(p, q);
    if (A && !B) return 1;
    if (B && !A) return 2;
    if (!A && !B) return 3;
    if (s.type == p.type) return 3;
    // Both directions run through but differ in type, so the double one wins: a double vertical
    // line across a single horizontal one gives 2, the reverse gives 1.
    return Double(p) ? 2 : 1;
}

// Converts each edge as a length, not as a mapped point. FillLine converts back in the same way,
// so the pixel offsets added in between stay consistent.
void RectToDevicePixels(DeviceContext* dc, RECT* r) {
    r->left = LogicalToDeviceWidth(dc, r->left);
    r->right = LogicalToDeviceWidth(dc, r->right);
    r->top = LogicalToDeviceHeight(dc, r->top);
    r->bottom = LogicalToDeviceHeight(dc, r->bottom);
}

void RectToLogicalUnits(DeviceContext* dc, RECT* r) {
    r->left = DeviceToLogicalWidth(dc, r->left);
    r->right = DeviceToLogicalWidth(dc, r->right);
    r->top = DeviceToLogicalHeight(dc, r->top);
    r->bottom = DeviceToLogicalHeight(dc, r->bottom);
}

// Each amount is added to its own edge, so a rectangle grows with negative left and top and
// positive right and bottom.
void AddRect(RECT* r, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    r->left += left;
    r->top += top;
    r->right += right;
    r->bottom += bottom;
}

int DrawHorizontalBorderSegment(DeviceContext* dc, const RECT* rect, const BorderSegment& s,
                                const BorderSegment& leftNext, const BorderSegment& rightNext,
                                const BorderSegment& upLeft, const BorderSegment& upRight,
                                const BorderSegment& downLeft, const BorderSegment& downRight, BrushObject* brush,
                                int anchorTop, int keepLogical) {
    if (!s.type) return 1;
    int32_t L1, R1, L2 = 0, R2 = 0;
    // Each end is classed with this segment as one half of the horizontal line: the right half at
    // its left end, the left half at its right end.
    const int e = ClassifyBorderJoin(upLeft, downLeft, leftNext, s);
    const int f = ClassifyBorderJoin(upRight, downRight, s, rightNext);
    if (s.type == 1) {
        // Offsets from the rectangle's ends, in pixels. Uncut, the line covers the crossing lines
        // to their far edge; cut, it starts at their near edge. Against a vertical line with
        // extents 2 and 3, L1 is -2 uncut and 3 when cut.
        L1 = -Max(upLeft.extentBefore, downLeft.extentBefore);
        R1 = Max(upRight.extentAfter, downRight.extentAfter);
        if (CutSingle(e, 2, upLeft, downLeft, leftNext)) L1 = Max(upLeft.extentAfter, downLeft.extentAfter);
        if (CutSingle(f, 2, upRight, downRight, rightNext)) R1 = -Max(upRight.extentBefore, downRight.extentBefore);
    } else {
        // L1 and R1 belong to the upper line, L2 and R2 to the lower one. Each looks to the
        // vertical line on its own side and falls back on the other, so at a top left corner, with
        // nothing above, the upper line still reaches the outer edge of the vertical line below.
        L1 = -(upLeft.type ? upLeft : downLeft).extentBefore;
        L2 = -(downLeft.type ? downLeft : upLeft).extentBefore;
        R1 = (upRight.type ? upRight : downRight).extentAfter;
        R2 = (downRight.type ? downRight : upRight).extentAfter;
        if (e == 2) {
            // The vertical line wins, so both lines stop at its near edge: with extents 2 and 3,
            // -2 + 5 gives 3.
            L1 += upLeft.extentBefore + upLeft.extentAfter;
            L2 += downLeft.extentBefore + downLeft.extentAfter;
        } else {
            // Otherwise each line that meets a double vertical on its own side runs on to the
            // nearer of its two lines. The sum leaves gapAfter, where that line begins: with
            // extentBefore 2 and gapAfter 2, -2 + 4 gives 2.
            if (Double(upLeft)) L1 += upLeft.extentBefore + upLeft.gapAfter;
            if (Double(downLeft)) L2 += downLeft.extentBefore + downLeft.gapAfter;
        }
        if (f == 2) {
            R1 -= upRight.extentBefore + upRight.extentAfter;
            R2 -= downRight.extentBefore + downRight.extentAfter;
        } else {
            // The mirror case leaves -gapBefore, the right edge of the vertical's first line.
            if (Double(upRight)) R1 -= upRight.gapBefore + upRight.extentAfter;
            if (Double(downRight)) R2 -= downRight.gapBefore + downRight.extentAfter;
        }
    }
    RECT px = *rect;
    RectToDevicePixels(dc, &px);
    const int32_t bandTop = DeviceToLogicalHeight(dc, px.top - s.extentBefore);
    const int32_t bandBottom = DeviceToLogicalHeight(dc, px.bottom + s.extentAfter);
    // The band's edges convert to logical units separately, so its height may differ from the sum
    // of the line widths by rounding. anchorTop chooses the edge the lines are measured from, and
    // with it the edge that is met exactly.
    int32_t top1 = anchorTop ? bandTop : bandBottom - (s.type == 2 ? s.gap + s.width2 : 0) - s.width;
    FillLine(dc, true, px.left + L1, px.right + R1, top1, s.width, brush, keepLogical);
    if (s.type == 2) {
        const int32_t top2 = anchorTop ? bandTop + s.width + s.gap : bandBottom - s.width2;
        FillLine(dc, true, px.left + L2, px.right + R2, top2, s.width2, brush, keepLogical);
    }
    return 1;
}

int DrawVerticalBorderSegment(DeviceContext* dc, const RECT* rect, const BorderSegment& s,
                              const BorderSegment& upNext, const BorderSegment& downNext,
                              const BorderSegment& leftTop, const BorderSegment& rightTop,
                              const BorderSegment& leftBottom, const BorderSegment& rightBottom, BrushObject* brush,
                              int anchorLeft, int keepLogical) {
    if (!s.type) return 1;
    int32_t T1, B1, T2 = 0, B2 = 0;
    // Here this segment is the vertical half: the lower one at its top end, the upper one at its
    // bottom end.
    const int h = ClassifyBorderJoin(upNext, s, leftTop, rightTop);
    const int l = ClassifyBorderJoin(s, downNext, leftBottom, rightBottom);
    if (s.type == 1) {
        T1 = -Max(leftTop.extentBefore, rightTop.extentBefore);
        B1 = Max(leftBottom.extentAfter, rightBottom.extentAfter);
        if (CutSingle(h, 1, leftTop, rightTop, upNext)) T1 = Max(leftTop.extentAfter, rightTop.extentAfter);
        if (CutSingle(l, 1, leftBottom, rightBottom, downNext))
            B1 = -Max(leftBottom.extentBefore, rightBottom.extentBefore);
    } else {
        // T1 and B1 belong to the left line, T2 and B2 to the right one, each with the other
        // side's horizontal line as fallback. Where the side line is absent its zero extents leave
        // the fallback uncut, so the outer line of a corner reaches the outer edge.
        T1 = -(leftTop.type ? leftTop : rightTop).extentBefore;
        T2 = -(rightTop.type ? rightTop : leftTop).extentBefore;
        B1 = (leftBottom.type ? leftBottom : rightBottom).extentAfter;
        B2 = (rightBottom.type ? rightBottom : leftBottom).extentAfter;
        // Fully cut back where the horizontal line wins (or at a corner with
        // a double line); cut to the nearer line where the vertical wins.
        auto top = [&](const BorderSegment& side, int32_t* t) {
            if (h == 1 || (h == 3 && Double(side))) *t += side.extentBefore + side.extentAfter;
            else if (h == 2 && Double(side)) *t += side.extentBefore + side.gapAfter;
        };
        auto bottom = [&](const BorderSegment& side, int32_t* b) {
            if (l == 1 || (l == 3 && Double(side))) *b -= side.extentBefore + side.extentAfter;
            else if (l == 2 && Double(side)) *b -= side.gapBefore + side.extentAfter;
        };
        top(leftTop, &T1);
        top(rightTop, &T2);
        bottom(leftBottom, &B1);
        bottom(rightBottom, &B2);
    }
    RECT px = *rect;
    RectToDevicePixels(dc, &px);
    const int32_t bandLeft = DeviceToLogicalWidth(dc, px.left - s.extentBefore);
    const int32_t bandRight = DeviceToLogicalWidth(dc, px.right + s.extentAfter);
    // The same choice as for horizontal lines: from the left edge of the band, or back from its
    // right edge by everything that lies to the right of the first line.
    const int32_t left1 = anchorLeft ? bandLeft : bandRight - (s.type == 2 ? s.gap + s.width2 : 0) - s.width;
    FillLine(dc, false, px.top + T1, px.bottom + B1, left1, s.width, brush, keepLogical);
    if (s.type == 2) {
        const int32_t left2 = anchorLeft ? bandLeft + s.width + s.gap : bandRight - s.width2;
        FillLine(dc, false, px.top + T2, px.bottom + B2, left2, s.width2, brush, keepLogical);
    }
    return 1;
}

void FillShadingRect(Document* doc, DeviceContext* dc, const RECT* rect, const Shading* shading, int printing) {
    // Patterns 0 and 0xFF paint nothing, so the background stays as it is.
    if (!shading || !shading->pattern || shading->pattern == 0xFF) return;
    BrushObject* brush = CreateShadingBrush(doc, shading, printing != 0);
    if (brush) FillLogicalRect(dc, rect, brush);
}

namespace {

// Maps a point to the device and back, which puts it on a device pixel. Returns x and, if wanted,
// the matching y.
int32_t SnapPointX(DeviceContext* dc, int32_t x, int32_t y, int32_t* outY) {
    int32_t p[2] = {x, y};
    MapPointsToDevice(dc, p, 1);
    MapPointsToLogical(dc, p, 1);
    if (outY) *outY = p[1];
    return p[0];
}

int32_t AtLeastOnePixel(DeviceContext* dc, int32_t length, bool acrossHeight) {
    int32_t px = acrossHeight ? LogicalToDeviceHeight(dc, length) : LogicalToDeviceWidth(dc, length);
    if (px < 1) px = 1;
    return acrossHeight ? DeviceToLogicalHeight(dc, px) : DeviceToLogicalWidth(dc, px);
}

// How far the inner line of a double border lies from the box's edge; 0 for a single or missing
// line, whose neighbours then need no inset.
int32_t DoubleRoom(const BorderLine* line) {
    return line && line->type == 2 ? line->gap + line->secondWidth : 0;
}

}  // namespace

int DrawBoxHorizontalLine(DeviceContext* dc, int32_t x1, int32_t x2, int32_t y, const BorderLine* line,
                          const BorderLine* leftLine, const BorderLine* rightLine, BrushObject* brush, int side) {
    if (!line || !line->type) return 1;
    int32_t sy = 0;
    const int32_t sx1 = SnapPointX(dc, x1, y, &sy);
    const int32_t sx2 = SnapPointX(dc, x2, y, nullptr);
    const bool dbl = line->type == 2;
    // In a box the second width of a double line lies on the edge and the first width inside it.
    // side 1 lets the thickness grow downwards, as for a top edge, and 0 upwards, as for a bottom
    // edge.
    const int32_t outer = AtLeastOnePixel(dc, dbl ? line->secondWidth : line->width, true);
    RECT r = {sx1, side ? sy : sy - outer, sx2, side ? sy + outer : sy};
    FillLogicalRect(dc, &r, brush);
    if (dbl) {
        const int32_t inner = AtLeastOnePixel(dc, line->width, true);
        const int32_t room = line->gap + line->secondWidth;
        // The inner line is shortened by the room of double side lines so that the inner lines
        // meet at the corners. With gap 30 and second width 15 on the left, it starts 45 units
        // after x1.
        RECT in = {x1 + DoubleRoom(leftLine), 0, x2 - DoubleRoom(rightLine), 0};
        if (side) {
            in.top = y + room;
            in.bottom = in.top + inner;
        } else {
            in.bottom = y - room;
            in.top = in.bottom - inner;
        }
        int32_t top = 0;
        const int32_t left = SnapPointX(dc, in.left, in.top, &top);
        // The right end is snapped before in.top is replaced, so both ends are mapped with the
        // same unsnapped y.
        in.right = SnapPointX(dc, in.right, in.top, nullptr);
        in.left = left;
        in.top = top;
        in.bottom = top + inner;
        if (in.right > in.left) FillLogicalRect(dc, &in, brush);
    }
    return 1;
}

int DrawBoxVerticalLine(DeviceContext* dc, int32_t x, int32_t y1, int32_t y2, const BorderLine* line,
                        const BorderLine* topLine, const BorderLine* bottomLine, BrushObject* brush, int side) {
    if (!line || !line->type) return 1;
    int32_t sy1 = 0, sy2 = 0;
    const int32_t sx = SnapPointX(dc, x, y1, &sy1);
    SnapPointX(dc, x, y2, &sy2);
    const bool dbl = line->type == 2;
    const int32_t outer = AtLeastOnePixel(dc, dbl ? line->secondWidth : line->width, false);
    // side has the opposite sense to the horizontal case: 0 grows to the right, for a left edge,
    // and 1 to the left, for a right edge.
    RECT r = {side ? sx - outer : sx, sy1, side ? sx : sx + outer, sy2};
    FillLogicalRect(dc, &r, brush);
    if (dbl) {
        const int32_t inner = AtLeastOnePixel(dc, line->width, false);
        const int32_t room = line->gap + line->secondWidth;
        // Gives the inner line's left edge in both cases. For a right edge its own thickness is
        // taken off too: x 1000, room 45 and thickness 15 give 940.
        const int32_t ix = side ? x - room - inner : x + room;
        int32_t top = 0, bottom = 0;
        const int32_t left = SnapPointX(dc, ix, y1 + DoubleRoom(topLine), &top);
        SnapPointX(dc, ix, y2 - DoubleRoom(bottomLine), &bottom);
        RECT in = {left, top, left + inner, bottom};
        if (in.bottom > in.top) FillLogicalRect(dc, &in, brush);
    }
    return 1;
}

void DrawObjectBorders(Document* doc, DeviceContext* dc, const RECT* rect, const BorderSet* borders,
                       const Shading* shading, int printing) {
    // Shading comes first, since the lines overlap the rectangle's edges and would be painted
    // over. It does not depend on there being borders.
    if (shading) FillShadingRect(doc, dc, rect, shading, printing);
    if (!borders) return;
    const BorderLine* top = &borders->top;
    const BorderLine* bottom = &borders->bottom;
    const BorderLine* left = &borders->left;
    const BorderLine* right = &borders->right;
    if (top->type)
        DrawBoxHorizontalLine(dc, rect->left, rect->right, rect->top, top, left, right,
                              PaintColourBrush(uint16_t(top->colour)), 1);
    if (bottom->type)
        DrawBoxHorizontalLine(dc, rect->left, rect->right, rect->bottom, bottom, left, right,
                              PaintColourBrush(uint16_t(bottom->colour)), 0);
    if (left->type)
        DrawBoxVerticalLine(dc, rect->left, rect->top, rect->bottom, left, top, bottom,
                            PaintColourBrush(uint16_t(left->colour)), 0);
    if (right->type)
        DrawBoxVerticalLine(dc, rect->right, rect->top, rect->bottom, right, top, bottom,
                            PaintColourBrush(uint16_t(right->colour)), 1);
}
