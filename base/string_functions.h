// Free functions over NUL-terminated 8-bit and UTF-16 strings. Case
// handling goes through the system's case mapping (CharUpperW and
// CharLowerW), also for 8-bit text; name look-ups compare code-unit values,
// never a locale collation.
#pragma once
#include <cstdint>

// ---- 8-bit strings (file names for the C run time, keys, format strings)
uint32_t GetAnsiLength(const char* text);
// AllocMem copy; null for a null source or a failed allocation.
char* DuplicateAnsiString(const char* text);
// A null source writes an empty string.
char* CopyAnsiString(char* target, const char* source);
// At most n bytes; a shorter source is padded with 0 bytes, a longer one is
// not terminated.
char* CopyAnsiN(char* target, const char* source, uint32_t n);
char* AppendAnsi(char* target, const char* source);
// The terminator itself can be sought.
char* FindAnsiChar(const char* text, int c);
char* FindLastAnsiChar(const char* text, int c);
char* FindAnsiSubstringExact(const char* text, const char* pattern);
char* FindAnsiSubstring(const char* text, const char* pattern);
// Differences of the first differing bytes as unsigned values, 0 if equal.
int CompareAnsi(const char* a, const char* b);
int CompareAnsiN(const char* a, const char* b, uint32_t n);
int CompareAnsiNoCase(const char* a, const char* b);
int CompareAnsiNoCaseN(const char* a, const char* b, uint32_t n);
char* LowerAnsiString(char* text);
char* UpperAnsiString(char* text);
int32_t ParseAnsiLong(const char* text, char** end, int base);
// The byte's capital by the system's case mapping (bytes taken as U+0000 to
// U+00FF), cut to its low byte.
uint8_t FoldAnsiByte(uint8_t c);

// ---- UTF-16 strings
// AllocMem copy of length + 1 units; null for a null source or failure.
wchar_t* DuplicateWideString(const wchar_t* text);
// Exact (exact != 0) or case-folded comparison in code-unit order: the
// difference of the first differing units, 0 when equal. Both non-null.
int CompareWideStrings(const wchar_t* a, const wchar_t* b, int exact);
int CompareWideStringsN(const wchar_t* a, const wchar_t* b, uint32_t n, int exact);
// The folded form the case-folded comparisons compare: `count` units of
// source, terminated (target holds count + 1). Two texts compare equal
// folded exactly when their folded forms are equal.
void FoldWideCopy(wchar_t* target, const wchar_t* source, uint32_t count);
// The system's locale-aware comparisons (lstrcmpW, lstrcmpiW).
int CompareWideLocale(const wchar_t* a, const wchar_t* b);
int CompareWideNoCaseLocale(const wchar_t* a, const wchar_t* b);
int CompareWideLocaleN(const wchar_t* a, const wchar_t* b, uint32_t n);
int CompareWideNoCaseLocaleN(const wchar_t* a, const wchar_t* b, uint32_t n);
wchar_t* FindWideStringNoCase(const wchar_t* text, const wchar_t* pattern);
// A string is changed in place; a single character is returned changed.
wchar_t* UpperWide(wchar_t* text);
wchar_t* LowerWide(wchar_t* text);
wchar_t UpperWide(wchar_t c);
wchar_t LowerWide(wchar_t c);
// The value of a text made only of decimal digits below `base`; 0 when the
// walk stops anywhere but at the terminator. `end` gets where it stopped.
uint32_t ParseWideDigits(const wchar_t* text, const wchar_t** end, int base);
// Appends c unless the text is empty or ends with it already; the buffer
// must have room for one more unit.
wchar_t* AppendWideCharUnlessLast(wchar_t* text, wchar_t c);
// The position just behind the number that begins the text, or the start
// of the text when none begins there.
const wchar_t* ScanHexNumber(const wchar_t* text);
const wchar_t* ScanOctalNumber(const wchar_t* text);
// Uses the locale's decimal and thousands separators.
const wchar_t* ScanDecimalNumber(const wchar_t* text);
