// The border sides of a frame taken onto a drawing layer: when the four
// lines differ, the text box that shows the frame has no outline and each
// side that has a line becomes a line object of its own.
#pragma once
#include <cstdint>

class DrawObject;
struct Document;
struct FrameObject;
struct PlacementAnchor;

// Sides as they are numbered here: left, right, top, bottom.
constexpr int kSideLeft = 0;
constexpr int kSideRight = 1;
constexpr int kSideTop = 2;
constexpr int kSideBottom = 3;

// A straight line (type 10) of the border line type (1 single, 2 double),
// total width and colour index, and the frame's anchor moved onto that
// side in place: the line runs through the middle of the border, so the
// anchor moves inwards by half the width and loses the width once along
// the line (a vertical side has no width, a horizontal one no height).
// The line's bounds follow the anchor. Null without memory.
DrawObject* MakeSideLine(Document* doc, int lineType, int32_t totalWidth, int16_t colour, int side,
                         PlacementAnchor* anchor);

// Part 0 is the frame's own text box (ConvertFrameToDrawing); parts 1 to 4
// the lines of the sides left, right, top and bottom: null when all four
// lines are equal (the box carries them as its outline) or that side has
// no line. The anchor is the frame's and is changed as MakeSideLine says.
DrawObject* ConvertFramePartToDrawing(Document* doc, FrameObject* frame, int part, PlacementAnchor* anchor,
                                      uint32_t frameFlagValue);
