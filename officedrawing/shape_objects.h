// Shapes to drawing objects: the object for one decoded shape, with its
// geometry, placement and attributes.
#pragma once
#include <cstdint>

class BlipStore;
class DrawObject;
class ShapePropertySet;

// A new object (the caller's), or none when the shape is skipped.
DrawObject* ShapePropertiesToObject(ShapePropertySet* set, const BlipStore* blipStore);

// EMU to 1/1200 inch, rounded half away from zero.
int32_t EmuToDocument(int32_t emu);
