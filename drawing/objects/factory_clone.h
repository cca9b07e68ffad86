// The copy of a special drawing object: the factory's object of the same
// code and variant, with the source copied into it.
#pragma once
#include "shapes/shape_factory.h"

class DrawObject;

template <typename T>
DrawObject* CloneThroughFactory(const T& source) {
    DrawObject* made = CreateDrawObject(source.typeCode, source.variant);
    T* copy = dynamic_cast<T*>(made);
    if (!copy) {
        if (made) made->Release();
        return nullptr;
    }
    copy->CopyFrom(source);
    return copy;
}
