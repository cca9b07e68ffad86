// The least of the drawing module's renderer that page painting needs
// until the module paints its own shapes: one drawing object painted into
// a rectangle by its kind (groups through their members, each placed by
// its share of the group's bounds; filled shapes with their fill and
// outline; kinds without a look of their own paint nothing), and the
// selection handles around an object. A half-transparent fill is
// reported to the print pass the way the module's host request does.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

#include "drawing/draw_object.h"

struct DeviceContext;
struct DrawContext;

constexpr int kPaintedShapeKind = 0x7F21;

class PaintedShape : public DrawObject {
public:
    PaintedShape() : DrawObject(kPaintedShapeKind) {}
    DrawObject* Clone() const override;
    COLORREF fillColour = COLORREF(-1);  // -1: not filled
    COLORREF lineColour = COLORREF(-1);  // -1: no outline
    int32_t lineWidth = 0;               // logical units; 0: one device pixel
    uint8_t transparency = 0;            // percent of the page that shows through the fill
    bool ellipse = false;
    // A straight line from corner to corner of the bounds: top left to
    // bottom right, or, flipped one way, top right to bottom left. Its
    // arrowheads at the start and end (0 none).
    bool line = false;
    bool flipped = false;
    uint8_t arrowheads[2] = {0, 0};
    // A closed outline in a box of kShapePathSpace units on each side,
    // laid onto the bounds; empty for a rectangle or an ellipse. With
    // `open` the line is drawn without its closing side (a polyline or an
    // arc; the fill still closes it).
    std::vector<POINT> outline;
    bool open = false;
    // A callout's pointer: an open line in the same space, which may reach
    // outside the bounds.
    std::vector<POINT> pointer;
    // A rectangle with rounded corners.
    bool rounded = false;
    // The text rectangle's distances from the bounds: left, top, right,
    // bottom, in logical units.
    int16_t textInsets[4] = {0, 0, 0, 0};
    void GetRenderInfo(DrawRenderInfo* out) const override;
};

constexpr int32_t kShapePathSpace = 21600;

// Paints the object with its bounds laid onto `target` (logical units of
// dc); 1 when something was painted.
int PaintDrawObject(DrawContext* context, DeviceContext* dc, DrawObject* object, const RECT* target);
// The eight handles of a selected object around the rectangle, limited to
// `limit` when given.
void PaintDrawObjectHandles(DeviceContext* dc, const RECT* rect, const RECT* limit);
