/*
 * Draws a push button with bevelled edges as five frame polygons, and its symbol as one or two
 * further parts. BuildPath runs for one part at a time: it turns adjust 0 into the inner corner
 * (X, Y), emits a frame face for parts 0 to 4, and for later parts works out a box that is square
 * on the page and passes it to the virtual DrawSymbol. A symbol class therefore needs its part
 * count raised in the descriptor as well as a DrawSymbol. BuildPath also closes the last figure
 * and ends the part, so DrawSymbol leaves both to it.
 */
#include "shapes/presets/action_buttons.h"

#include "drawing/render/path_builder.h"
#include "shapes/presets/preset_geometry.h"

namespace {

// Points of a symbol as multiples of the box corner: (k, j) lies at
// (k sx, j sy). A run of points is MoveTo the first, LineTo the rest.
struct SymbolPen {
    // Borrowed from the caller of DrawSymbol; the pen does not free it.
    PathBuilder* b;
    // Both are negative, so a positive k lies to the left and a positive j towards the top. With
    // sx = -0.35, k = 0.75 lands at x = -0.2625.
    double sx, sy;

    // Reads n pairs from kj. The tables passed in here repeat their first point at the end, so the
    // outline comes back to its start before it is closed.
    void Run(const double* kj, int n) const {
        for (int i = 0; i < n; ++i) {
            const double x = kj[2 * i] * sx, y = kj[2 * i + 1] * sy;
            if (i == 0)
                b->MoveTo(x, y);
            else
                b->LineTo(x, y);
        }
    }
    void Close() const { b->CloseFigure(); }
    void Line(double k, double j) const { b->LineTo(k * sx, j * sy); }
    void Move(double k, double j) const { b->MoveTo(k * sx, j * sy); }
    // Negating both axes is a half turn and not a mirror, so an arc that is clockwise in the
    // page's sense keeps that sense after scaling.
    void Arc(double k, double j, int clockwise) const { b->QuarterArcLinesTo(k * sx, j * sy, clockwise); }
    void Ellipse(double k1, double j1, double k2, double j2) const { b->Ellipse(k1 * sx, j1 * sy, k2 * sx, j2 * sy, 1); }
};

template <int N>
int Count(const double (&)[N]) {
    // N counts doubles and a point takes two: the 18 values of the house table give 9 points.
    // Taking the array by reference means a bare pointer will not compile here.
    return N / 2;
}

}  // namespace

// ---- the frame ----

void ActionButtonShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    SetDescriptor(d, 1257, 1257, 5, 0);
    SetHandle(d, 0, -0.85, -0.85, 5);
}

int ActionButtonShape::BuildPath(PathBuilder* b, int part) const {
    const double w = FrameWidth(*this), h = FrameHeight(*this);
    double X, Y;
    EqualInsetPoint(GetAdjust(0), w, h, &X, &Y);
    if (part >= 0 && part < 5) {
        // The order is flat face, left, top, bottom and right edge. AdjustPartAttributes picks the
        // shading by the same indices, so the two must change together. X and Y are negative,
        // which makes -X and -Y the right and bottom of the face.
        const double faces[5][10] = {
            {X, Y, -X, Y, -X, -Y, X, -Y, X, Y},     {-1, -1, X, Y, X, -Y, -1, 1, -1, -1},
            {-1, -1, 1, -1, -X, Y, X, Y, -1, -1},   {-1, 1, X, -Y, -X, -Y, 1, 1, -1, 1},
            {1, -1, 1, 1, -X, -Y, -X, Y, 1, -1},
        };
        EmitPolyline(b, faces[part], 5);
    } else if (part >= 5) {
        // A tiny frame gets a single-point figure instead of a symbol, and the divisions below
        // never see a zero side.
        if (w > 1 && h > 1) {
            // Shortens the box along the longer side of the frame so that it measures the same
            // both ways on the page. With w = 200, h = 100 and Y = -0.7, sx becomes -0.35: 0.35 of
            // the half width 100 and 0.7 of the half height 50 are both 35.
            double sx = X, sy = Y;
            if (w > h)
                sx = h * Y / w;
            else
                sy = w * X / h;
            DrawSymbol(b, part, sx, sy);
        } else {
            b->MoveTo(0, 0);
            b->LineTo(0, 0);
        }
    }
    b->CloseFigure();
    b->EndPart();
    return 1;
}

void ActionButtonShape::AdjustPartAttributes(FillAttributes* fill, LineAttributes*, int part) const {
    // Left and top edges are tinted, bottom and right shaded, which gives the raised look. Part 0
    // keeps the plain fill, and so does part 6 unless a subclass handles it: the information
    // button's dot and stem stay in the face colour against the shaded disc of part 5.
    switch (part) {
    case 1: TintPart(fill, 96); break;
    case 2: TintPart(fill, 32); break;
    case 3: ShadePart(fill, 64); break;
    case 4:
    case 5: ShadePart(fill, 96); break;
    default: break;
    }
}

void ActionButtonShape::GetHandlePosition(int, double* x, double* y) const {
    EqualInsetPoint(GetAdjust(0), FrameWidth(*this), FrameHeight(*this), x, y);
}

void ActionButtonShape::SetHandlePosition(int, double x, double y) {
    // Takes the dragged point back to the one inset that GetHandlePosition and BuildPath read, so
    // the bevel keeps a single adjust for both axes.
    SetAdjust(0, EqualInsetAdjust(x, y, FrameWidth(*this), FrameHeight(*this)));
}

void ActionButtonShape::GetTextRect(double rect[4]) const {
    double X, Y;
    EqualInsetPoint(GetAdjust(0), FrameWidth(*this), FrameHeight(*this), &X, &Y);
    SetRect(rect, X, Y, -X, -Y);
}

int ActionButtonShape::GetConnectionPoint(int i, double* x, double* y) const {
    double X, Y;
    EqualInsetPoint(GetAdjust(0), FrameWidth(*this), FrameHeight(*this), &X, &Y);
    // Outer and inner edge midpoints alternate, going left, bottom, right, top. The inner ones
    // move with the bevel.
    const double sites[16] = {-1, 0, X, 0, 0, 1, 0, -Y, 1, 0, -X, 0, 0, -1, 0, Y};
    return TablePoint(sites, 8, i, x, y);
}

// The blank button counts no parts past the frame, so there is nothing to draw.
void ActionButtonShape::DrawSymbol(PathBuilder*, int, double, double) const {}

// ---- descriptors of the symbol buttons ----

void ActionButtonForwardShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    ActionButtonShape::GetGeometryDescriptor(d);
    // Builds on the count the base call has just set, so that call must come first. The extra part
    // is number 5.
    d->partCount += 1;
}

void ActionButtonInformationShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    ActionButtonShape::GetGeometryDescriptor(d);
    // Two parts, because the disc and the letter on it are painted in different shades.
    d->partCount += 2;
}

void ActionButtonDocumentShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    ActionButtonShape::GetGeometryDescriptor(d);
    d->partCount += 2;
}

// Parts 5 and 6 are caught here because the base would shade part 5 by 96 and leave part 6
// unshaded. ActionButtonHomeShape inherits both this and the part count.
void ActionButtonDocumentShape::AdjustPartAttributes(FillAttributes* fill, LineAttributes* line, int part) const {
    if (part == 5)
        ShadePart(fill, 64);
    else if (part == 6)
        ShadePart(fill, 96);
    else
        ActionButtonShape::AdjustPartAttributes(fill, line, part);
}

// ---- the symbols ----

void ActionButtonHomeShape::DrawSymbol(PathBuilder* b, int part, double sx, double sy) const {
    const SymbolPen pen{b, sx, sy};
    if (part == 5) {
        // Walls with a chimney on the right, since k is negative there. The wall tops at j = 0.1
        // stay under the roof slope, which is still at 0.17 where k = 0.53.
        static const double house[] = {-0.27, 0.1,  -0.27, 0.63, -0.43, 0.63, -0.43, 0.1, -0.53,
                                       0.1,   -0.53, -0.71, 0.53, -0.71, 0.53,  0.1,   -0.27, 0.1};
        pen.Run(house, Count(house));
    } else if (part == 6) {
        static const double roof[] = {0.7, 0, 0, 0.7, -0.7, 0, 0.7, 0};
        static const double door[] = {0.09, -0.71, 0.09, -0.35, -0.09, -0.35, -0.09, -0.71, 0.09, -0.71};
        pen.Run(roof, Count(roof));
        // Ends the roof so that the door becomes a figure of its own within the same part.
        pen.Close();
        pen.Run(door, Count(door));
    }
}

void ActionButtonHelpShape::DrawSymbol(PathBuilder* b, int part, double sx, double sy) const {
    if (part != 5) return;
    const SymbolPen pen{b, sx, sy};
    pen.Ellipse(0.16, -0.41, -0.16, -0.73);
    // The outline runs clockwise over the outside of the hook, down one side of the stem, up the
    // other and back along the inside. Hook and stem are both 0.2 thick: 0.7 against 0.5 at the
    // top, 0.1 to -0.1 at the stem.
    pen.Move(0.4, 0.3);
    pen.Arc(0, 0.7, 1);
    pen.Arc(-0.4, 0.3, 1);
    pen.Arc(-0.25, 0, 1);
    pen.Arc(-0.1, -0.15, 0);
    pen.Line(-0.1, -0.36);
    pen.Line(0.1, -0.36);
    pen.Line(0.1, -0.15);
    pen.Arc(-0.1, 0.13, 1);
    pen.Arc(-0.2, 0.3, 0);
    pen.Arc(0, 0.5, 0);
    pen.Arc(0.2, 0.3, 0);
    pen.Line(0.4, 0.3);
}

void ActionButtonInformationShape::DrawSymbol(PathBuilder* b, int part, double sx, double sy) const {
    const SymbolPen pen{b, sx, sy};
    if (part == 5) {
        pen.Ellipse(-0.75, -0.75, 0.75, 0.75);
    } else if (part == 6) {
        pen.Ellipse(-0.19, 0.7, 0.19, 0.32);
        // The letter's stem with a flag to the left at the top and a foot on both sides, below the
        // dot.
        static const double stem[] = {0.28,  0.28,  -0.14, 0.28,  -0.14, -0.48, -0.28, -0.48, -0.28, -0.58, 0.28,
                                      -0.58, 0.28,  -0.48, 0.14,  -0.48, 0.14,  0.18,  0.28,  0.18,  0.28,  0.28};
        pen.Run(stem, Count(stem));
    }
}

void ActionButtonForwardShape::DrawSymbol(PathBuilder* b, int part, double sx, double sy) const {
    if (part != 5) return;
    // Points right: the tip has k = -0.75, and sx is negative.
    static const double head[] = {0.75, 0.75, -0.75, 0, 0.75, -0.75, 0.75, 0.75};
    SymbolPen{b, sx, sy}.Run(head, Count(head));
}

void ActionButtonBackShape::DrawSymbol(PathBuilder* b, int part, double sx, double sy) const {
    if (part != 5) return;
    static const double head[] = {-0.75, 0.75, 0.75, 0, -0.75, -0.75, -0.75, 0.75};
    SymbolPen{b, sx, sy}.Run(head, Count(head));
}

void ActionButtonEndShape::DrawSymbol(PathBuilder* b, int part, double sx, double sy) const {
    if (part != 5) return;
    const SymbolPen pen{b, sx, sy};
    // The tip stops at -0.45 and the bar begins at -0.6, leaving a gap of 0.15.
    // ActionButtonBeginningShape uses the same numbers with the sign of k turned.
    static const double head[] = {0.75, 0.75, -0.45, 0, 0.75, -0.75, 0.75, 0.75};
    static const double bar[] = {-0.6, 0.75, -0.75, 0.75, -0.75, -0.75, -0.6, -0.75, -0.6, 0.75};
    pen.Run(head, Count(head));
    pen.Close();
    pen.Run(bar, Count(bar));
}

void ActionButtonBeginningShape::DrawSymbol(PathBuilder* b, int part, double sx, double sy) const {
    if (part != 5) return;
    const SymbolPen pen{b, sx, sy};
    static const double head[] = {-0.75, 0.75, 0.45, 0, -0.75, -0.75, -0.75, 0.75};
    static const double bar[] = {0.6, 0.75, 0.75, 0.75, 0.75, -0.75, 0.6, -0.75, 0.6, 0.75};
    pen.Run(head, Count(head));
    pen.Close();
    pen.Run(bar, Count(bar));
}

void ActionButtonReturnShape::DrawSymbol(PathBuilder* b, int part, double sx, double sy) const {
    if (part != 5) return;
    const SymbolPen pen{b, sx, sy};
    // A bent arrow whose head points up on the right. Its band is 0.34 wide throughout, so the
    // outer bends of radius 0.5 and the inner ones of 0.16 share their centres; changing one
    // radius means changing the other.
    pen.Move(-0.16, 0.37);
    pen.Line(0, 0.37);
    pen.Line(-0.33, 0.7);
    pen.Line(-0.67, 0.37);
    pen.Line(-0.5, 0.37);
    pen.Line(-0.5, -0.2);
    pen.Arc(0, -0.7, 1);
    pen.Line(0.2, -0.7);
    pen.Arc(0.7, -0.2, 1);
    pen.Line(0.7, 0.37);
    pen.Line(0.36, 0.37);
    pen.Line(0.36, -0.2);
    pen.Arc(0.2, -0.36, 0);
    pen.Line(0, -0.36);
    pen.Arc(-0.16, -0.2, 0);
    pen.Line(-0.16, 0.37);
}

void ActionButtonDocumentShape::DrawSymbol(PathBuilder* b, int part, double sx, double sy) const {
    const SymbolPen pen{b, sx, sy};
    if (part == 5) {
        static const double page[] = {0.53, 0.72, -0.18, 0.72, -0.53, 0.37, -0.53, -0.72, 0.53, -0.72, 0.53, 0.72};
        pen.Run(page, Count(page));
    } else if (part == 6) {
        // Fills the corner that the page outline cuts off at the top right. Its slanted side
        // repeats the page's points (-0.18, 0.72) and (-0.53, 0.37), so the two must move
        // together.
        static const double corner[] = {-0.18, 0.72, -0.53, 0.37, -0.18, 0.37, -0.18, 0.72};
        pen.Run(corner, Count(corner));
    }
}

void ActionButtonSoundShape::DrawSymbol(PathBuilder* b, int part, double sx, double sy) const {
    if (part != 5) return;
    const SymbolPen pen{b, sx, sy};
    static const double speaker[] = {0.71, 0.27, 0.27, 0.27, -0.17, 0.71, -0.17, -0.71, 0.27, -0.27, 0.71, -0.27,
                                     0.71, 0.27};
    // The three sound lines are thin filled figures, 0.02 high, because the symbol is painted by
    // its fill.
    static const double upper[] = {-0.35, 0.19, -0.71, 0.55, -0.71, 0.53, -0.35, 0.17, -0.35, 0.19};
    static const double middle[] = {-0.35, 0.01, -0.71, 0.01, -0.71, -0.01, -0.35, -0.01, -0.35, 0.01};
    static const double lower[] = {-0.35, -0.19, -0.71, -0.55, -0.71, -0.53, -0.35, -0.17, -0.35, -0.19};
    pen.Run(speaker, Count(speaker));
    pen.Close();
    pen.Run(upper, Count(upper));
    pen.Close();
    pen.Run(middle, Count(middle));
    pen.Close();
    pen.Run(lower, Count(lower));
}

void ActionButtonMovieShape::DrawSymbol(PathBuilder* b, int part, double sx, double sy) const {
    if (part != 5) return;
    // One closed outline of 20 points, so no inner Close is needed.
    static const double camera[] = {-0.34, 0.33,  -0.4,  0.27,  -0.4,  0.22,  -0.58, 0.22, -0.64, 0.28,
                                    -0.72, 0.28,  -0.72, -0.28, -0.64, -0.28, -0.58, -0.22, -0.4, -0.22,
                                    -0.4,  -0.32, 0.54,  -0.32, 0.54,  0.12,  0.58,  0.12,  0.62, 0.08,
                                    0.72,  0.08,  0.72,  0.37,  0.62,  0.37,  0.58,  0.33,  -0.34, 0.33};
    SymbolPen{b, sx, sy}.Run(camera, Count(camera));
}
