// The revision field that heads an object's chain of tracked changes.
#pragma once
#include <cstdint>

#include "docstruct/inline_object.h"

// The object's revision field (signed 16-bit revision index, 0 = none), or
// null for a null object.
inline int16_t* ObjectRevisionField(InlineObject* object) { return object ? &object->revision : nullptr; }
inline int GetObjectRevision(const InlineObject* object) { return object ? object->revision : 0; }
