/*
 * Exchanges the bytes of numbers in place, so that records read in the opposite byte order can be
 * used where they lie. Two plain loops, one for 16-bit and one for 32-bit values, do the work for
 * the fixed records, whose routines only choose offsets and counts. The text stream has to be
 * walked instead, because a field's length must be turned before the next unit can be found.
 * Nothing marks data as done: a second pass over a fixed record puts the old order back.
 */
#include "nativefmt/byte_swap.h"

namespace {

// The outer cast drops what the left shift pushes above 16 bits: 0x1234 gives 0x12 | 0x123400, cut
// to 0x3412.
void SwapUnit(wchar_t* unit) { *unit = wchar_t(uint16_t((uint16_t(*unit) >> 8) | (uint16_t(*unit) << 8))); }

}  // namespace

void SwapWordBytes(void* data, int32_t count) {
    uint8_t* p = static_cast<uint8_t*>(data);
    for (int32_t i = 0; i < count; ++i, p += 2) {
        uint8_t t = p[0];
        p[0] = p[1];
        p[1] = t;
    }
}

void ReverseDwordBytes(void* data, int32_t count) {
    uint8_t* p = static_cast<uint8_t*>(data);
    for (int32_t i = 0; i < count; ++i, p += 4) {
        uint8_t t = p[0];
        p[0] = p[3];
        p[3] = t;
        t = p[1];
        p[1] = p[2];
        p[2] = t;
    }
}

void SwapRects(void* data, int32_t count) { SwapWordBytes(data, count * 4); }

void SwapLineWidths(void* data, int32_t count) {
    uint8_t* p = static_cast<uint8_t*>(data);
    for (int32_t i = 0; i < count; ++i, p += 10) SwapWordBytes(p + 2, 3);
}

void SwapTextStreamNumbers(wchar_t* text, int32_t units) {
    int32_t at = 0;
    // Codes are compared as they stand, so the units must already be in native order apart from
    // the embedded numbers.
    while (at < units && text[at] != 0) {
        wchar_t code = text[at];
        if (code == 1) {
            if (at + 4 > units) return;
            SwapUnit(text + at + 2);
            SwapUnit(text + at + 3);
            at += 4;
        } else if (code == 2) {
            at += 5;
        } else if (code == 3) {
            if (at + 3 > units) return;
            SwapUnit(text + at + 1);
            int32_t n = uint16_t(text[at + 1]);
            if (int64_t(at) + n + 6 > units) return;
            int subtype = text[at + 2] & 0xFF;
            if (subtype == 0) {
                SwapWordBytes(text + at + 3, 3);
            } else if (subtype == 1) {
                SwapUnit(text + at + 3);
            } else if (subtype == 2) {
                SwapWordBytes(text + at + 3, 2);
                // The dword of units 5 and 6: reversing its four bytes is
                // swapping each unit and exchanging the two.
                SwapUnit(text + at + 5);
                SwapUnit(text + at + 6);
                wchar_t t = text[at + 5];
                text[at + 5] = text[at + 6];
                text[at + 6] = t;
            }
            // With n = 4 this turns unit 8 of a record of 10 units, and the walk goes on at at +
            // 10.
            SwapUnit(text + at + n + 3 + 1);
            at += n + 6;
        } else {
            at += 1;
        }
    }
}

void SwapFileHeader(uint8_t* header) { SwapWordBytes(header + 4, 4); }

void SwapBlockHead(uint8_t* head) {
    ReverseDwordBytes(head, 1);
    SwapWordBytes(head + 4, 3);
}

void SwapDirectoryEntries(uint8_t* entries, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        SwapWordBytes(entries + 8 * i, 2);
        ReverseDwordBytes(entries + 8 * i + 4, 1);
    }
}

void SwapOldLineWidths(void* data, int32_t count) {
    auto* p = static_cast<uint8_t*>(data);
    for (int32_t i = 0; i < count; ++i) SwapWordBytes(p + 8 * i + 2, 3);
}

void SwapOldBorderSet(void* data) {
    SwapOldLineWidths(data, 4);
    SwapWordBytes(static_cast<uint8_t*>(data) + 32, 1);
}
