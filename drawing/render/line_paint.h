// Stroking a path with a line record: solid or dashed, one line or two or
// three parallel ones, with arrowheads at the ends of open figures; and the
// XOR and dotted feedback strokes of the editing code.
#pragma once
#include <windows.h>

#include <cstdint>

#include "drawing/render/attribute_records.h"

struct DeviceContext;
struct PenObject;
struct ShapePath;
struct ShapeRegion;

// The dash pattern of styles 1..9 (zero-ended; entry 0 the gap that ends
// each repeat); null for solid.
const uint8_t* GetDashPattern(int32_t style);

// The path in device pixels; scale = device pixels per document unit,
// taken before entering the pixel mapping.
void StrokePath(DeviceContext* dc, const ShapePath& path, const LineAttributes& line, double scale);
void StrokeSegments(DeviceContext* dc, const ShapePath& path, int32_t width, COLORREF colour, const uint8_t* pattern);
void DrawPolyline(DeviceContext* dc, const POINT* points, int32_t n, PenObject* pen);

enum ArrowKind : int32_t {
    kArrowNone = 0,
    kArrowStealth = 1,
    kArrowTriangle = 2,
    kArrowOpen = 3,
    kArrowOval = 4,
    kArrowSquare = 5,
    kArrowDiamond = 6,
    kArrowBar = 7,
    kArrowStealthBar = 8,
    kArrowTriangleBar = 9,
    kArrowOpenBar = 10,
    kArrowReversedChevron = 11,
    kArrowSlash = 12,
    kArrowBackSlash = 13,
    kArrowCross = 14,
};

// The arrowhead at the tip pointing away from the towards point; null for
// kind 0. The caller deletes it (DeletingDestroy).
ShapeRegion* BuildArrowHead(int32_t kind, int32_t tipX, int32_t tipY, int32_t towardsX, int32_t towardsY,
                            int32_t length, int32_t width, bool hairline);
void FillArrowHead(DeviceContext* dc, int32_t kind, int32_t tipX, int32_t tipY, int32_t towardsX, int32_t towardsY,
                   int32_t length, int32_t width, COLORREF colour, bool hairline);

// Feedback: drawn once it shows, drawn again it is gone.
void DrawXorPath(DeviceContext* dc, const ShapePath& path, COLORREF colour, uint32_t penStyle);
void DrawXorRect(DeviceContext* dc, const RECT& rect, COLORREF colour, uint32_t penStyle);
void DrawDottedPath(DeviceContext* dc, const ShapePath& path, COLORREF colour, COLORREF backColour);
void DrawDottedRect(DeviceContext* dc, const RECT& rect, COLORREF colour, COLORREF backColour);
