// Character classes of UTF-16 characters by the program's own tables.
#pragma once

int IsAlphanumericChar(wchar_t c);
int IsDigitChar(wchar_t c);
int IsLowerCaseChar(wchar_t c);
int IsUpperCaseChar(wchar_t c);
// Script kind of the character's Unicode block: 0 neutral, 1 Western,
// 2 Asian, 3 complex script.
int GetCharBlockKind(wchar_t c);
