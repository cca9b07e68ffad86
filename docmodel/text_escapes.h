// Two escapes of the text stream read as records: a format instruction
// {1, attribute id, value, 1} and a field record {3, n, type, n payload
// units, 255, n, 3}. The stream keeps them as units; these read them field
// by field where a walk needs their parts.
#pragma once
#include <cstdint>

#include "docmodel/story.h"

struct FormatInstruction {
    uint8_t attribute;  // the attribute id (low byte of the second unit)
    uint16_t value;     // 0x8000: back to the paragraph style's value
};

struct FieldRecord {
    uint16_t payloadUnits;   // n
    uint8_t type;            // low byte of the third unit
    const uint16_t* record;  // the record's first unit (the payload starts at byte 6)
    int32_t Units() const { return payloadUnits + kFieldEscOverhead; }
};

// The escape at `at`, which holds the escape's code.
inline FormatInstruction ReadFormatInstruction(const uint16_t* at) {
    return {uint8_t(at[1] & 0xFF), at[2]};
}
inline FieldRecord ReadFieldRecord(const uint16_t* at) { return {at[1], uint8_t(at[2] & 0xFF), at}; }
