// Reads of a property modifier's operand that never pass its end (0, or
// null, beyond it).
#pragma once
#include <cstdint>

#include "base/byte_order.h"

struct SprmOperand {
    const uint8_t* p;
    uint32_t n;
    uint8_t U8(uint32_t at) const { return at < n ? p[at] : 0; }
    uint16_t U16(uint32_t at) const { return at + 2 <= n ? LoadU16(p + at) : 0; }
    int16_t I16(uint32_t at) const { return int16_t(U16(at)); }
    uint32_t U32(uint32_t at) const { return at + 4 <= n ? LoadU32(p + at) : 0; }
    const uint8_t* At(uint32_t at) const { return at < n ? p + at : nullptr; }
    uint32_t Left(uint32_t at) const { return at < n ? n - at : 0; }
};
