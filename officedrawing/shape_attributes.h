// The fill, line, 3-D and shadow records of a shape from its properties
// (or whole from its native blocks). Each starts from the record as the
// object holds it, so fields the properties do not name keep their values.
#pragma once
#include <cstdint>

#include "drawing/render/attribute_records.h"

class BlipStore;
class ShapePropertySet;

void FillFromShapeProperties(const ShapePropertySet& set, const BlipStore* blips, FillAttributes* fill);
// objectType: the drawing object's type code (picture and OLE frames lose
// a line that the properties do not ask for).
void LineFromShapeProperties(const ShapePropertySet& set, int32_t objectType, LineAttributes* line);
void VolumeFromShapeProperties(const ShapePropertySet& set, VolumeAttributes* volume);
void ShadowFromShapeProperties(const ShapePropertySet& set, ShadowAttributes* shadow);
