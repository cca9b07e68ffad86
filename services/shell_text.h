// Small text helpers of the shell's data services: UTF-8 and 8-bit
// conversions and bounded copies of wide texts.
#pragma once
#include <cstdint>

// Converts n bytes of UTF-8 into a terminated wide text of at most
// capacity - 1 characters; the number of characters written.
int Utf8ToWideText(const char* source, int n, wchar_t* target, int capacity);
// Converts a terminated wide text into terminated UTF-8 of at most
// capacity - 1 bytes (never splitting a character); the byte count.
int WideToUtf8Text(const wchar_t* source, char* target, int capacity);
// Bytes of the UTF-8 form of the terminated wide text.
int Utf8LengthOfWide(const wchar_t* source);
// Copies at most capacity - 1 characters and terminates; the length copied.
int CopyWideText(wchar_t* target, const wchar_t* source, int capacity);
// Reads a leading sign and decimal digits; 0 when there are none.
int ParseDecimalInt(const wchar_t* text);
int ParseDecimalIntUtf8(const char* text);
