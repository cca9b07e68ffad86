// Hit testing of a drawing page's objects: the topmost object whose box
// holds a layer point, split by whether it lies in front of the text or
// behind it, and the eight sizing handles of a selected object.
#pragma once
#include <windows.h>

#include <cstdint>

#include "drawing/objects/object_traversal.h"

struct Document;
struct DrawingPage;
struct InlineObject;
class DrawObject;

// Tracking kinds of a layer hit.
constexpr int kTrackInFront = 1;  // objects painted over the text
constexpr int kTrackBehind = 2;   // objects the text covers
constexpr int kTrackAny = 3;

// Handles, clockwise from the top-left corner (the order they are painted).
constexpr int kHandleNone = -1;
constexpr int kHandleTopLeft = 0;
constexpr int kHandleTop = 1;
constexpr int kHandleTopRight = 2;
constexpr int kHandleRight = 3;
constexpr int kHandleBottomRight = 4;
constexpr int kHandleBottom = 5;
constexpr int kHandleBottomLeft = 6;
constexpr int kHandleLeft = 7;

// The box the host record gives its object on the layer.
RECT HostItemBox(const InlineObject* host);
// The handle of the box within `tolerance` of the point, or kHandleNone.
int HitObjectHandle(const RECT& box, int32_t x, int32_t y, int32_t tolerance);
// The topmost object of a layer part (a page of the body layer, or a
// header/footer slot of a section's layer) of the tracking kind whose box
// holds the point (edges included); null when none does. Hidden objects
// are never hit.
DrawObject* HitLayerObject(DrawingPage* layer, bool section, int32_t pageOrSlot, int32_t x, int32_t y, int kind);
