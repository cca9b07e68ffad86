#include "officedrawing/shape_objects.h"

#include <cmath>
#include <cstdint>
#include <new>

#include "drawing/draw_object.h"
#include "officedrawing/shape_properties.h"

int32_t EmuToDocument(int32_t emu) {
    const double v = double(emu) * 0.001312336;
    return int32_t(emu > 0 ? v + 0.5 : v - 0.5);
}

namespace {

int32_t AnchorToDocument(int32_t v) {
    const double d = double(v) * 0.012;
    return int32_t(v > 0 ? d + 0.5 : d - 0.5);
}

}  // namespace

DrawObject* ShapePropertiesToObject(ShapePropertySet* set, const BlipStore* blips) {
    (void)blips;
    if (set->client.Flags() & 0x20) return nullptr;
    DrawObject* object = nullptr;
    if (set->shapeFlags & kShapeGroup) object = new (std::nothrow) DrawGroup;
    else if (set->spt != 0 || set->vertices.count > 1) object = new (std::nothrow) DrawObject;
    if (!object) return nullptr;
    object->ownRotation = -FixedToDouble(set->Value(prop::rotation)) * 3.14159265359 / 180;
    object->ownFlipHorizontal = (set->shapeFlags & kShapeFlipH) ? 1 : 0;
    object->ownFlipVertical = (set->shapeFlags & kShapeFlipV) ? 1 : 0;
    if (set->anchorKind == 1) {
        RECT r = {AnchorToDocument(set->anchorRect[0]), AnchorToDocument(set->anchorRect[1]),
                  AnchorToDocument(set->anchorRect[2]), AnchorToDocument(set->anchorRect[3])};
        object->bounds = r;
    } else if (set->anchorKind == 2) {
        const double w = double(set->groupRect[2]) - set->groupRect[0];
        const double h = double(set->groupRect[3]) - set->groupRect[1];
        // A group space without extent places its children at its origin.
        auto part = [](double v, double origin, double extent) { return extent != 0 ? (v - origin) / extent : 0.0; };
        object->groupAnchor = {part(set->anchorRect[0], set->groupRect[0], w), part(set->anchorRect[1], set->groupRect[1], h),
                               part(set->anchorRect[2], set->groupRect[0], w), part(set->anchorRect[3], set->groupRect[1], h)};
    }
    if (set->name.GetLength()) object->SetName(set->name.GetText());
    return object;
}
