// Drawing objects to shape properties: one property set filled from one
// drawing object, with the shape type, every property its attributes can
// express, the system's own native blocks, the client block and the anchor
// record. The reader's ShapePropertiesToObject maps back.
#pragma once
#include <cstdint>

class BlipStore;
class DrawObject;
class ShapePropertySet;

// Anchor modes: none, the host's anchor rectangle (stand-alone streams),
// the share of the enclosing group (members), the host's client record
// (Word output).
enum ShapeAnchorMode : int32_t {
    kAnchorModeNone = 0,
    kAnchorModeRectangle = 1,
    kAnchorModeChild = 2,
    kAnchorModeClient = 3,
};

// A picture's BLIP number is its index in the store + 1, found by its UID.
void ObjectToShapeProperties(ShapePropertySet* set, DrawObject* object, int32_t anchorMode, const BlipStore* store);

// Document length (1/1200 inch) to EMU, rounded half away from zero.
int32_t DocumentToEmu(int32_t length);
