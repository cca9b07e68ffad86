// Numbers as letters (A..Z, then AA, BB, ...) and as roman numerals, as the
// numbering labels and fields show them. Both write at most capacity - 1
// characters and terminate; the result is the length.
#pragma once

int FormatLetters(int number, wchar_t* out, int capacity);
// Nothing (length 0) when the numeral does not fit.
int FormatRoman(int number, wchar_t* out, int capacity);
