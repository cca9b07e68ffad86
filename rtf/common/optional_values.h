// Setting an optional property value: the one setter of every kind of
// value a property set holds, over the model's property slots.
#pragma once
#include "docstruct/property_slots.h"

// Stores the value and marks it given; returns the value stored. A value
// of 0 is given as well: readers see it, not the owner's default.
template <typename Value>
Value SetOptionalValue(PropertySlot<Value>* slot, Value value) {
    slot->value = value;
    slot->set = 1;
    return value;
}
