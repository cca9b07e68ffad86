// English and localised names of the built-in Word styles (sti 0 to 90).
#pragma once
#include <cstdint>

constexpr uint32_t kBuiltInStyleCount = 91;
// The language file's name of sti (at most 254 units), cut to the buffer
// with its terminator; its length, 0 for sti beyond 90 or a missing text.
// With no buffer only the length.
int GetBuiltinStyleName(uint32_t sti, wchar_t* buffer, uint32_t capacity);
// A new copy (FreeMem) of the language file's name of sti, or none.
wchar_t* DuplicateBuiltinStyleName(uint32_t sti);
// localised 0: the English built-in name; 1: the language file's (empty
// when it has none). 1 when the name fits the buffer, else 0 and nothing
// written.
int GetStiName(uint32_t sti, int localised, wchar_t* buffer, uint32_t capacity);
// The former name of GetStiName, kept while the Word style mapping calls it.
inline int CopyBuiltinStyleName(uint32_t sti, int localised, wchar_t* buffer, uint32_t capacity) {
    return GetStiName(sti, localised, buffer, capacity);
}
