// Character classes of UTF-16 characters by the program's own tables
// (Unicode general categories and blocks), never by the system.
#pragma once

// Category numbers: 0 Cn, 1 Lu, 2 Ll, 3 Lt, 4 Lm, 5 Lo, 6 Mn, 7 Me, 8 Mc,
// 9 Nd, 10 Nl, 11 No, 12 Zs, 13 Zl, 14 Zp, 15 Cc, 16 Cf, 17 Co, 18 Cs,
// 19 Pd, 20 Ps, 21 Pe, 22 Pc, 23 Po, 24 Sm, 25 Sc, 26 Sk, 27 So, 28 Pi, 29 Pf.
int GetUnicodeCategory(wchar_t c);

// Class mask bits.
enum CharClassBits {
    kClassDigit = 0x001,
    kClassUpper = 0x002,
    kClassLower = 0x004,
    kClassTitle = 0x008,
    kClassControl = 0x010,
    kClassGraphic = 0x020,
    kClassWord = 0x040,
    kClassLetter = 0x080,
    kClassPunctuation = 0x100,
    kClassSpace = 0x200,
};

int GetCharClassMask(wchar_t c);
int TestCharClass(wchar_t c, int mask);
int IsDigitChar(wchar_t c);
int IsUpperCaseChar(wchar_t c);
int IsLowerCaseChar(wchar_t c);
int IsTitleCaseChar(wchar_t c);
int IsControlChar(wchar_t c);
int IsGraphicChar(wchar_t c);
int IsWordChar(wchar_t c);
int IsLetterChar(wchar_t c);
int IsAlphanumericChar(wchar_t c);
int IsPunctuationChar(wchar_t c);
int IsSpaceChar(wchar_t c);

// Index of the character's block; GetUnicodeBlockCount() for none.
int FindUnicodeBlock(wchar_t c);
int GetUnicodeBlockCount();
// Script kind of the character's Unicode block: 0 neutral, 1 Western,
// 2 Asian, 3 complex script.
int GetCharBlockKind(wchar_t c);
int AreCharsInSameBlock(wchar_t a, wchar_t b);
