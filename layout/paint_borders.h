// Border lines as device-ready segments: one or two filled rectangles on
// whole device pixels, joined to the lines that meet their ends (corners,
// T-joints, crossings) by fixed rules; boxes of frames and objects; shading.
#pragma once
#include <windows.h>

#include <cstdint>

struct Document;
struct DeviceContext;
struct BrushObject;
struct BorderLine;
struct BorderSet;
struct Shading;

// A packed value record; two segments are equal only when every field is.
struct BorderSegment {
    uint8_t type;        // 0 none, 1 single, 2 double
    uint8_t horizontal;  // 1: thickness measured on the vertical axis
    int16_t colour;
    uint8_t width;   // logical units, whole device pixels, at least one pixel
    uint8_t gap;
    uint8_t width2;
    uint8_t gapBefore;     // double: pixels of the gap before the centre line
    uint8_t gapAfter;      // double: pixels of the gap after it
    uint8_t extentBefore;  // pixels from the centre line to the top or left edge
    uint8_t extentAfter;   // pixels from the centre line to the bottom or right edge
};

bool SameBorderSegment(const BorderSegment& a, const BorderSegment& b);
void ClearBorderSegments(BorderSegment* vertical, BorderSegment* horizontal);
// Widths above 255 logical units are clamped to 255.
void MakeBorderSegment(DeviceContext* dc, const BorderLine* line, int horizontal, BorderSegment* out);
void NormalizeBorderSegment(BorderSegment* segment, DeviceContext* dc);
const BorderLine* ChooseDominantBorderLine(const BorderLine* a, const BorderLine* b);
// 1 the horizontal line wins the joint, 2 the vertical one, 3 neither.
int ClassifyBorderJoin(const BorderSegment& p, const BorderSegment& q, const BorderSegment& r, const BorderSegment& s);

int DrawHorizontalBorderSegment(DeviceContext* dc, const RECT* rect, const BorderSegment& segment,
                                const BorderSegment& leftNext, const BorderSegment& rightNext,
                                const BorderSegment& upLeft, const BorderSegment& upRight,
                                const BorderSegment& downLeft, const BorderSegment& downRight, BrushObject* brush,
                                int anchorTop, int keepLogical);
int DrawVerticalBorderSegment(DeviceContext* dc, const RECT* rect, const BorderSegment& segment,
                              const BorderSegment& upNext, const BorderSegment& downNext,
                              const BorderSegment& leftTop, const BorderSegment& rightTop,
                              const BorderSegment& leftBottom, const BorderSegment& rightBottom, BrushObject* brush,
                              int anchorLeft, int keepLogical);

void RectToDevicePixels(DeviceContext* dc, RECT* rect);
void RectToLogicalUnits(DeviceContext* dc, RECT* rect);
void AddRect(RECT* rect, int32_t left, int32_t top, int32_t right, int32_t bottom);

void FillShadingRect(Document* doc, DeviceContext* dc, const RECT* rect, const Shading* shading, int printing);
// Shading, then the four lines of a frame's or object's box; the sides
// overlap at the corners.
void DrawObjectBorders(Document* doc, DeviceContext* dc, const RECT* rect, const BorderSet* borders,
                       const Shading* shading, int printing);
int DrawBoxHorizontalLine(DeviceContext* dc, int32_t x1, int32_t x2, int32_t y, const BorderLine* line,
                          const BorderLine* leftLine, const BorderLine* rightLine, BrushObject* brush, int side);
int DrawBoxVerticalLine(DeviceContext* dc, int32_t x, int32_t y1, int32_t y2, const BorderLine* line,
                        const BorderLine* topLine, const BorderLine* bottomLine, BrushObject* brush, int side);
