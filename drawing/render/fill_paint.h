// Painting a fill record into a region: solid colours with transparency,
// patterns and pictures of the picture store, and seven kinds of gradient
// built from bands of solid colour; with the colour arithmetic the
// painters share. Coordinates are the context's units, device pixels in
// practice (the callers paint inside a PixelMappingScope).
#pragma once
#include <windows.h>

#include <cstdint>

#include "drawing/render/attribute_records.h"

struct DeviceContext;
struct PenObject;
struct BrushObject;
struct ShapePath;
struct ShapeRegion;

struct GradientStop {
    double position;  // 0..1
    COLORREF colour;
};
constexpr int kMaxBuiltStops = 2 + 2 * kMaxGradientStops + 1;
// Bands painted between two stops at most, whatever the record asks: finer
// bands than this cannot be told apart and would only cost time.
constexpr int32_t kMaxBandsPerStopPair = 1024;

COLORREF GradientColorAt(COLORREF c0, COLORREF c1, double t, int32_t stopCount, const FillStop* stops);
COLORREF ShadeColor(COLORREF colour, int32_t amount);
COLORREF TintColor(COLORREF colour, int32_t amount);
COLORREF DesaturateColor(COLORREF colour, int32_t amount);

void PaintFill(DeviceContext* dc, const ShapeRegion& region, const FillAttributes& fill, const RECT* objectRect,
               const ShapePath* path, int pixelSize);
// transparency in percent: 0 opaque, 100 nothing painted.
void FillRegionTransparent(DeviceContext* dc, const ShapeRegion& region, COLORREF colour, int32_t transparency);
// Mixes the colour into the rectangle; weight (1..255) is the existing
// pixels' share in 1/256. 0 when the context has no bitmap to work on.
int BlendRectangle(DeviceContext* dc, int32_t x, int32_t y, int32_t width, int32_t height, COLORREF colour,
                   int32_t weight);
void PaintComplexFill(DeviceContext* dc, const RECT& rect, const FillAttributes& fill, const RECT* objectRect,
                      const ShapePath* path, int pixelSize);
// Each figure of the path as one polygon.
void DrawPathPolygons(DeviceContext* dc, const ShapePath& path, PenObject* pen, BrushObject* brush);

int BuildGradientStops(const FillAttributes& fill, GradientStop* stops);
void SortGradientStops(GradientStop* stops, int first, int last);
int32_t GradientStepCount(COLORREF c0, COLORREF c1, double p0, double p1);

// Whether the system's blend works: 0 not yet known, 1 works, 2 failed
// (then it is never tried again). The setter is for tests of the fallback.
int GetAlphaBlendState();
void SetAlphaBlendState(int state);
