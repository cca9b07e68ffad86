// Numbers in the patterns of outline levels, and the readers that turn
// roman numerals and letter labels back into numbers. Roman numerals and
// letter labels themselves are written by docstruct/number_text.h.
#pragma once

// The number in the pattern of outline level 1 to 16, cut to capacity - 1
// characters; any other level gives the empty text. 1 (0 for capacity 0).
int OutlineNumberText(int level, int n, wchar_t* out, int capacity);
// Upper or lower case; characters other than the roman letters count 1.
int ParseRoman(const wchar_t* text);
// A label of one repeated letter: A 1, Z 26, AA 27, BB 28; 1 when the text
// does not start with a letter.
int LettersToNumber(const wchar_t* text);
