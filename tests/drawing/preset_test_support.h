// Helpers of the preset shape tests: a shape of a type on a frame of a
// size, its outline parts as points in thousandths of shape space, and
// checks against tables of points computed by hand.
#pragma once
#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "shapes/shape.h"

struct ShapeRelease {
    void operator()(DrawObject* object) const {
        if (object) object->Release();
    }
};
using PresetHolder = std::unique_ptr<Shape, ShapeRelease>;

// The preset of the type on the frame (0, 0)-(w, h) in document units,
// adjusts as made.
PresetHolder MakePreset(int32_t type, double w = 2000, double h = 2000);
// The same with every handle reset to its default position.
PresetHolder MakeResetPreset(int32_t type, double w = 2000, double h = 2000);

struct OutlinePoint {
    double x, y;  // shape space
    uint8_t kind;
};
// Part of the outline, mapped 1000 to 1 and rounded by the builder, with
// curves kept as their three points.
std::vector<OutlinePoint> BuildOutline(const Shape& shape, int part);

struct XY {
    double x, y;
};
// The part's points equal the table to the builder's rounding (a number
// plus 0.5 truncated toward zero: negative points lie up to 1.5
// thousandths off).
void ExpectOutline(const Shape& shape, int part, std::initializer_list<XY> expected);
// The figure is closed on its last point.
bool EndsClosed(const Shape& shape, int part);

void ExpectTextRect(const Shape& shape, double left, double top, double right, double bottom);
void ExpectHandle(const Shape& shape, int i, double x, double y);
// Sites 0 .. n-1 are the table and site n is missing.
void ExpectSites(const Shape& shape, std::initializer_list<XY> expected);

// Whether the painted region of part 0 contains the shape-space point.
bool PartContains(const Shape& shape, int part, double x, double y);
