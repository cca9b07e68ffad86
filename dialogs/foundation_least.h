// What the foundation's unit helpers touch of a dialog item, until the
// dialog framework defines its items.
#pragma once
#include <cstdint>

// Item flags: the two undetermined bits are set together and the first is
// the one tested; the value-set bit marks a stored value.
constexpr uint32_t kItemUndetermined = 0x10000000;
constexpr uint32_t kItemUndeterminedToo = 0x20000000;
constexpr uint32_t kItemValueSet = 0x04000000;
// Items of this kind hold values one above their packed bit field.
constexpr uint16_t kItemKindOneBased = 4;

struct DialogItem {
    uint16_t kind;
    uint32_t flags;
    uint16_t value;
    uint16_t secondValue;
};
