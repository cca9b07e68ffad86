// The text services of the file code in the shapes it calls them:
// case-folded comparison, 8-bit and UTF-8 conversions, the DOS code-page
// map and calendar time values, on the foundation's string, code-page and
// time functions.
#pragma once
#include <cstdint>

struct _SYSTEMTIME;

namespace filetext {

// The process-wide code page for 8-bit text of no stated origin.
uint32_t CurrentCodePage();
// 0 when equal after case folding.
int CompareNoCase(const wchar_t* a, const wchar_t* b);
int CompareNoCaseN(const wchar_t* a, const wchar_t* b, int n);
wchar_t UpperChar(wchar_t c);
// 8-bit text of a code page to UTF-16 and back; counts as the system
// functions give them. WideToBytes with code page 0xFFFF guesses the code
// page from the text.
int BytesToWide(uint32_t codePage, const char* source, int sourceLength, wchar_t* target, int targetSize);
int WideToBytes(uint32_t codePage, const wchar_t* source, int sourceLength, char* target, int targetSize);
// One UTF-8 sequence of at most `available` bytes; 0xFFFF with *used 0
// when the sequence runs past them.
uint16_t DecodeUtf8(const uint8_t* bytes, int available, int* used);
// 1 to 3 bytes and a terminator into a target of at least 4.
int EncodeUtf8(uint16_t code, uint8_t* target);
// Code page 850 to Windows-1252 and back, for codes 0 to 255.
int OemToAnsi(int code);
int AnsiToOem(int code);
// Seconds since 1970 of the calendar fields as they stand.
int32_t CalendarToTimeValue(const _SYSTEMTIME& date);

}  // namespace filetext
