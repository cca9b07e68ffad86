// The one table between Office Drawing shape types with their adjust
// properties and the system's preset shapes with their adjust values.
#pragma once
#include <cstdint>

// Joins adjust property k (adjustValues[k]) with the shape's adjust value
// i: value = (property - offset) / scale on import, property =
// trunc(value x scale + offset) on export.
struct AdjustLink {
    int8_t property;
    int8_t adjust;
    int32_t offset;
    double scale;
};

struct PresetEntry {
    int32_t spt;
    int32_t type;
    int32_t variant;  // the envelope kind of a text effect (type 16), else 0
    int32_t linkCount;
    AdjustLink links[6];
};

// The first entry for the shape type; none when no preset stands for it.
const PresetEntry* FindPresetByShapeType(int32_t spt);
// The first entry for the preset type (and, for type 16, the variant).
const PresetEntry* FindPresetByType(int32_t type, int32_t variant);
int32_t PresetEntryCount();
const PresetEntry* PresetEntryAt(int32_t i);

double ImportAdjustValue(const AdjustLink& link, int32_t property);
int32_t ExportAdjustValue(const AdjustLink& link, double value);

class DrawObject;
class ShapePropertySet;

// Import (direction non-zero): a new preset shape (the caller's) for the
// set's shape type with its adjust values, or none. Export (direction 0):
// 1 and the set's shape type and adjust properties from the object, or 0
// with the set untouched. The result of an import is the object's address.
intptr_t MapPresetShape(int direction, DrawObject* object, ShapePropertySet* properties);
DrawObject* ImportPresetShape(ShapePropertySet* properties);
int ExportPresetShape(DrawObject* object, ShapePropertySet* properties);
