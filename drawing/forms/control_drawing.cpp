/*
 * Paints frames, arrow buttons and banded bars out of filled rectangles, pen lines and a polygon.
 * DrawOutline draws one bevelled ring; Draw3DFrame and the 3-D arrow button nest such rings by
 * shrinking a copy of the caller's rectangle. The functions share no state of their own, only the
 * device context's current pen, which Draw3DFrame and DrawArrowButton put back before they return.
 */
#include "drawing/forms/control_drawing.h"

#include "drawing/render/selection_handles.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/pens_brushes.h"
#include "graphics/primitives.h"

namespace {

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The left and top sides with one pen, the right and bottom with another.
void DrawOutline(DeviceContext* dc, const RECT& r, PenObject* topLeft, PenObject* bottomRight) {
    // The last pixel column and row lie one inside the exclusive edges: a rectangle from 0 to 10
    // is outlined at 0 and 9.
    const LONG right = r.right - 1, bottom = r.bottom - 1;
    SetDCPen(dc, topLeft);
    MoveToLogical(dc, r.left, bottom);
    LineToLogical(dc, r.left, r.top);
    LineToLogical(dc, right, r.top);
    // Only the pen changes here. The second half goes on from the top right corner where the first
    // half stopped, so nothing may move the position in between.
    SetDCPen(dc, bottomRight);
    LineToLogical(dc, right, bottom);
    LineToLogical(dc, r.left, bottom);
}

}  // namespace

void Draw3DFrame(DeviceContext* dc, const RECT& rect, int threeD, int sunken, COLORREF colour, int count) {
    if (!dc) return;
    PenObject* a = CreatePenObject(PS_SOLID, 1, threeD ? AddToColorChannels(colour, sunken ? 127 : 240) : colour);
    PenObject* b = threeD ? CreatePenObject(PS_SOLID, 1, AddToColorChannels(colour, sunken ? 240 : 127)) : a;
    PenObject* previous = SetDCPen(dc, a);
    RECT r = rect;
    // A rectangle too small for the count simply gets fewer outlines: 4 x 4 with a count of 5 gets
    // two, 4 and 2 pixels wide.
    for (int k = 0; k < count && !IsEmpty(r); ++k) {
        DrawOutline(dc, r, a, b);
        InflateRect(&r, -1, -1);
    }
    // The old pen goes back before the new ones are destroyed. For a flat frame b is the same
    // object as a, hence the test.
    SetDCPen(dc, previous);
    if (b != a) DestroyPen(b);
    DestroyPen(a);
}

void DrawArrowButton(DeviceContext* dc, const RECT& rect, int pressed, int threeD, int direction, int disabled) {
    if (!dc || IsEmpty(rect)) return;
    PixelMappingScope pixels(dc);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    const int smaller = width < height ? width : height;
    const int basis = direction == kArrowLeft || direction == kArrowRight ? height
                      : direction == kArrowNone                           ? smaller
                                                                          : width;
    // The edge grows with the button: a basis of 40 gives 1, one of 120 gives 3.
    int e = basis / 50 + 1;
    if (e < 1) e = 1;
    RECT r = rect;
    BrushObject* arrowBrush;
    PenObject* arrowPen;
    PenObject* previous = dc->currentPen;
    if (!threeD) {
        FillDeviceRect(dc, r.left, r.top, r.right, r.bottom, GetStockBrush(pressed ? 17 : 8));
        DrawFrameRect(dc, r.left, r.top, r.right, r.bottom, e, e, GetStockBrush(17));
        InflateRect(&r, -e, -e);
        arrowBrush = GetStockBrush(pressed ? 8 : 17);
        arrowPen = GetStockPen(pressed ? 27 : 26);
    } else {
        for (int k = 0; k < e + 2 && !IsEmpty(r); ++k) {
            if (k > 0) InflateRect(&r, -1, -1);
            if (k == 0)
                DrawOutline(dc, r, GetStockPen(28), GetStockPen(28));
            else if (pressed)
                DrawOutline(dc, r, GetStockPen(30), GetStockPen(30));
            else
                DrawOutline(dc, r, GetStockPen(29), GetStockPen(28));
        }
        SetDCPen(dc, previous);
        // The loop leaves r on the last ring it drew, so the face starts one step further in.
        InflateRect(&r, -1, -1);
        if (!IsEmpty(r)) FillDeviceRect(dc, r.left, r.top, r.right, r.bottom, GetStockBrush(9));
        arrowBrush = GetStockBrush(disabled ? 3 : 17);
        // Grey for a disabled arrow, as its brush.
        arrowPen = GetStockPen(disabled ? 23 : 26);
    }
    if (direction == kArrowNone || IsEmpty(r)) return;
    const int w = r.right - r.left, h = r.bottom - r.top;
    // An eighth of the shorter side, rounded: 16 x 20 gives (16 + 4) / 8 = 2, a triangle 8 wide
    // and 4 deep.
    int k = ((w < h ? w : h) + 4) / 8;
    if (k < 1) k = 1;
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    if (pressed && threeD) {
        ++cx;
        ++cy;
    }
    POINT p[3];
    if (direction == kArrowLeft || direction == kArrowRight) {
        // A negative k mirrors the points about the centre, so one set of formulas serves both
        // directions.
        if (direction == kArrowLeft) k = -k;
        p[0] = {cx - k, cy - 2 * k};
        p[1] = {cx - k, cy + 2 * k};
        p[2] = {cx + k, cy};
    } else {
        if (direction == kArrowUp) k = -k;
        p[0] = {cx - 2 * k, cy - k};
        p[1] = {cx + 2 * k, cy - k};
        p[2] = {cx, cy + k};
    }
    DrawPolygon(dc, p, 3, arrowPen, arrowBrush);
    SetDCPen(dc, previous);
}

void DrawBandedBar(DeviceContext* dc, const RECT& rect, int dark, int shadowed, int horizontal, int disabled) {
    if (!dc || IsEmpty(rect)) return;
    PixelMappingScope pixels(dc);
    const RECT& r = rect;
    FillDeviceRect(dc, r.left, r.top, r.right, r.bottom, GetStockBrush(disabled ? 8 : dark ? 17 : 13));
    int e = (horizontal ? r.right - r.left : r.bottom - r.top) / 50 + 1;
    if (e < 1) e = 1;
    BrushObject* band = GetStockBrush(shadowed ? 10 : 17);
    // With a shadow the right or bottom band reaches one pixel past the rectangle.
    const int out = shadowed ? 1 : 0;
    if (horizontal) {
        FillDeviceRect(dc, r.left, r.top, r.left + e, r.bottom, band);
        FillDeviceRect(dc, r.right - e, r.top, r.right + out, r.bottom, band);
    } else {
        FillDeviceRect(dc, r.left, r.top, r.right, r.top + e, band);
        FillDeviceRect(dc, r.left, r.bottom - e, r.right, r.bottom + out, band);
    }
}
