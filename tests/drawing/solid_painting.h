// Painting a test outline as the shape painter does: its shadow layers
// through the four-corner mapping, then either the extruded solid or the
// filled and stroked outline. Outlines are drawn in shape space.
#pragma once
#include <windows.h>

#include "drawing/render/attribute_records.h"

struct DeviceContext;
class CoordinateMapping;
class PathBuilder;

using OutlineBuilder = void (*)(PathBuilder* builder);

void RectangleOutline(PathBuilder* builder);
void EllipseOutline(PathBuilder* builder);
void ArrowOutline(PathBuilder* builder);

struct TestSolid {
    OutlineBuilder outline = RectangleOutline;
    double cx = 0, cy = 0, width = 0, height = 0;  // document units
    double angle = 0;                              // radians
    int flipH = 0, flipV = 0;
    FillAttributes fill;
    LineAttributes line;
    ShadowAttributes shadow;
    VolumeAttributes volume;
    TestSolid();
};

// The solid's unrotated frame.
RECT SolidRect(const TestSolid& solid);
void PaintSolid(DeviceContext* dc, const TestSolid& solid);
// The shadow handle and the 3-D handle where a drag would take them.
void PaintSolidHandles(DeviceContext* dc, const TestSolid& solid);
