// One optional property slot: a flag that tells whether the property was
// given, and its value. Kept apart from the shape property sets'
// value kinds (docstruct/property_slots.h) so that any reader may use it.
#pragma once
#include <cstdint>

template <typename Value>
struct PropertySlot {
    // Non-zero once the property was given; the owner's default applies
    // before. (`present` is its former name, which the RTF writer's setter
    // still uses.)
    union {
        int32_t set = 0;
        int32_t present;
    };
    Value value = Value(0);

    // The value word, whether the slot is set or not.
    Value GetValue() const { return value; }
    void Clear() { present = 0, value = Value(0); }
    Value Set(Value v) {
        value = v;
        present = 1;
        return v;
    }
    // Back to not given, with the default as its value word.
    void Reset(Value defaultValue) { value = defaultValue, present = 0; }
    void CopyFrom(const PropertySlot& other) { *this = other; }
    // Both not given, or both given with the same value.
    bool Equals(const PropertySlot& other) const {
        if (!present && !other.present) return true;
        return present && other.present && value == other.value;
    }
};
