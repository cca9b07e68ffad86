// Fills of rectangles, regions and polygons with brush objects, gradient
// bands, and the frame colour schemes of the interface looks.
#pragma once
#include <windows.h>

#include <cstdint>

struct DeviceContext;
struct BrushObject;
struct PenObject;

struct PolygonListEntry {
    int32_t pointCount;
    POINT* points;
    int32_t polygonCount;
    INT* counts;
};

using GradientShapeProc = int (*)(DeviceContext* dc, void* shapeData);

void FillRectWithBrush(DeviceContext* dc, const RECT* r, BrushObject* brush);
void FillDeviceRect(DeviceContext* dc, int32_t left, int32_t top, int32_t right, int32_t bottom, BrushObject* brush);
void FillLogicalRect(DeviceContext* dc, const RECT* r, BrushObject* brush);
BOOL FillRegionWithBrush(DeviceContext* dc, HRGN region, BrushObject* brush);
int FillGradientRect(DeviceContext* dc, const RECT* r, BrushObject* brush);
int FillGradientEllipse(DeviceContext* dc, const RECT* r, BrushObject* brush);
int FillGradientRoundRect(DeviceContext* dc, const RECT* r, BrushObject* brush, int32_t cornerWidth, int32_t cornerHeight);
int FillGradientShape(DeviceContext* dc, const RECT* bounds, GradientShapeProc drawShape, void* shapeData, BrushObject* brush);
int DrawPolygonList(DeviceContext* dc, PolygonListEntry* entries, int32_t count);
void OffsetPolygonList(PolygonListEntry* entries, int32_t count, int32_t dx, int32_t dy);
int DrawPolygonListAt(DeviceContext* dc, int32_t dx, int32_t dy, const RECT* bounds, PolygonListEntry* entries,
                      int32_t count, BrushObject* brush, PenObject* pen);
int FillGradientPolygon(DeviceContext* dc, BrushObject* brush, const POINT* points, int32_t n);
void BuildRectPolygon(DeviceContext* dc, const RECT* r, POINT out[5]);
void DrawRectAsPolygon(DeviceContext* dc, const RECT* r, BrushObject* brush, PenObject* pen);
int DrawFrameAsPolygons(DeviceContext* dc, const RECT* r, int32_t thicknessX, int32_t thicknessY, BrushObject* brush);

int SelectFrameColourScheme(int scheme);
int GetFrameColourScheme();
COLORREF TintSchemeColour(COLORREF colour, int32_t percent);
void FillSchemeGradient(DeviceContext* dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
