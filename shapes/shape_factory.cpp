/*
 * Turns a numeric type code into a newly allocated drawing object. Construct tests the code
 * against one family after another, and Make then stores the code and the variant in the result if
 * it is a shape. Both public makers go through Make: CreateDrawObject logs a null result, while
 * CanCreateDrawObject builds a real object, drops it and reports only whether it came to exist.
 */
#include "shapes/shape_factory.h"

#include <new>

#include "drawing/forms/form_control_factory.h"
#include "drawing/objects/connector_object.h"
#include "drawing/objects/line_object.h"
#include "drawing/objects/ole_frame.h"
#include "drawing/objects/text_effect.h"
#include "drawing/objects/picture_frame.h"
#include "shapes/presets/preset_factory.h"
#include "shapes/shape.h"
#include "services/debug_log.h"

namespace {

struct TypeRange {
    int32_t first, last;
};

// The preset ranges, each served by the preset classes.
constexpr TypeRange kPresetRanges[] = {{101, 131}, {200, 227}, {300, 328}, {400, 415},
                                       {500, 519}, {600, 603}, {700, 711}};

// The object of the code as constructed, before the type code and the
// variant are stored; null when no class serves the code.
DrawObject* Construct(int32_t type, bool* isShape) {
    *isShape = true;
    if (type == kTypeTextBox || type == kTypeRectangle) return new (std::nothrow) RectangleShape();
    if (type >= kTypeFormControlFirst && type <= kTypeFormControlLast) {
        *isShape = false;
        // Form controls.
        return CreateFormControl(type);
    }
    if (IsPresetShapeType(type)) return CreatePresetShape(type);
    if (type == kTypePictureFrame) return new (std::nothrow) PictureFrameObject();
    if (type >= kTypeOleFrameFirst && type <= kTypeOleFrameLast) return new (std::nothrow) OleFrameObject();
    if (type >= kTypeLine && type <= kTypePolyline) return new (std::nothrow) LineObject();
    if (type >= kTypeConnectorFirst && type <= kTypeConnectorLast) return new (std::nothrow) ConnectorObject();
    if (type == kTypeTextEffect) return new (std::nothrow) TextEffectObject();
    return nullptr;
}

DrawObject* Make(int32_t type, int32_t variant) {
    bool isShape = false;
    DrawObject* object = Construct(type, &isShape);
    if (!object || !isShape) return object;
    Shape* shape = AsShape(object);
    if (!shape) return object;
    shape->typeCode = type;
    shape->SetFactoryVariant(variant);
    return object;
}

}  // namespace

bool IsPresetShapeType(int32_t type) {
    // Both ends count: 131 is a preset code, 132 falls in the gap before 200 and is not.
    for (const TypeRange& r : kPresetRanges)
        if (type >= r.first && type <= r.last) return true;
    return false;
}

DrawObject* CreateDrawObject(int32_t type, int32_t variant) {
    DrawObject* object = Make(type, variant);
    if (!object) LogPrintf(1, L"drawing object of type %d not made (no class for the code, or no memory)", int(type));
    return object;
}

int CanCreateDrawObject(int32_t type, int32_t variant) {
    DrawObject* object = Make(type, variant);
    if (!object) return 0;
    // The trial object was put on no page, so giving up the creator's reference is all the cleanup
    // it needs. Running out of memory also answers 0.
    object->Release();
    return 1;
}
