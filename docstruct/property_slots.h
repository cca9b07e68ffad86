// Optional property slots of shape property sets: a flag that tells
// whether the property was given, and its value.
#pragma once
#include <cstdint>

class WideTextHolder;

template <typename Value>
struct PropertySlot {
    int32_t set = 0;  // non-zero when the property was given
    Value value = Value(0);

    // The value word, whether the slot is set or not.
    Value GetValue() const { return value; }
};

static_assert(sizeof(PropertySlot<int32_t>) == 8);

// 1 when the two texts are equal by an ordinal compare; a null holder
// counts as an empty text.
int WideStringEquals(const WideTextHolder& a, const WideTextHolder& b);
