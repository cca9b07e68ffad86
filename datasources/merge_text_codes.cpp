/*
 * Maps 8-bit text to wide characters, one byte at a time or through a prepared table that gives
 * the same Windows-1252 result.
 */
#include "datasources/merge_text_codes.h"

#include "base/code_pages.h"

namespace {

// U+0000 marks the five bytes that Windows-1252 leaves undefined.
const wchar_t kAnsiHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

wchar_t AnsiByteAsChar(uint32_t byte) {
    // 0x80 gives U+20AC; 0x81 has a zero entry and stays 0x81.
    if (byte >= 0x80 && byte <= 0x9F && kAnsiHigh[byte - 0x80]) return kAnsiHigh[byte - 0x80];
    return wchar_t(byte);
}

void BuildByteCharTable(wchar_t* table, bool fromOem, uint32_t euroAt) {
    for (uint32_t b = 0; b < 256; ++b) {
        const uint32_t code = fromOem ? OemToAnsiChar(b) : b;
        // The euro position is compared after the OEM conversion, not with the original byte.
        table[b] = euroAt && code == euroAt ? wchar_t(0x20AC) : AnsiByteAsChar(code);
    }
}
