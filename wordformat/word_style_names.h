// English and localised names of the built-in Word styles (sti 0 to 90).
#pragma once
#include <cstdint>

constexpr uint32_t kBuiltInStyleCount = 91;
// A new copy (FreeMem) of the language file's name of sti, or none.
wchar_t* GetBuiltInStyleName(uint32_t sti);
// localised 0: the English built-in name; 1: the language file's (empty
// when it has none). 1 when the name fits the buffer.
int CopyBuiltinStyleName(uint32_t sti, int localised, wchar_t* buffer, uint32_t capacity);
