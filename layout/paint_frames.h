// A text frame or positioned table on a page: shading, border box, its
// boundary when frame boundaries are shown, the link marks of a chained
// frame, then its contents turned by the story's text direction.
#pragma once
#include <windows.h>

#include <cstdint>

struct View;
struct DeviceContext;
struct InlineObject;

int DrawFrameObject(View* view, DeviceContext* dc, InlineObject* object, uint32_t flags);
// A stretch of a frame's story laid out in areas one below the other (a
// note's, which can go on over pages): `height` of its lines from `from`
// in area `area` down, standing at x, y.
struct FrameStoryPart {
    int32_t x, y, height;
    int area;
    int32_t from;
};
int DrawFrameStoryPart(View* view, DeviceContext* dc, InlineObject* object, const FrameStoryPart& part, uint32_t flags);
int DrawFrameDecoration(View* view, DeviceContext* dc, InlineObject* object, const SIZE* size, uint32_t flags);
// Sides: 1 top, 2 left, 4 bottom, 8 right.
void DrawFrameBoundary(InlineObject* object, const RECT* rect, DeviceContext* dc, int sides);
void DrawFrameLinkMarks(InlineObject* object, const RECT* rect, DeviceContext* dc);

// Frame flags read here.
constexpr uint16_t kFrameLinkMarks = 0x0008;
constexpr uint16_t kFrameHasFormat = 0x7000;
constexpr uint16_t kFrameSidesByPlacement = 0x8000;
constexpr int32_t kPlacementOpen = 40000;
