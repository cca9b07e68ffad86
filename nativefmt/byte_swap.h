// Repairs of numbers read from a byte-swapped native file: 16-bit values
// with their two bytes exchanged, 32-bit values with their four reversed.
#pragma once
#include <cstdint>

void SwapWordBytes(void* data, int32_t count);
void ReverseDwordBytes(void* data, int32_t count);
// Groups of four words (a rectangle or four distances).
void SwapRects(void* data, int32_t count);
// 10-byte border lines: the width, gap and second width words at 2, 4, 6.
void SwapLineWidths(void* data, int32_t count);
// The numbers inside a paragraph's text stream (format instructions and
// field records), walked unit by unit up to the terminating 0 or `units`.
void SwapTextStreamNumbers(wchar_t* text, int32_t units);

// Fix-ups of the container: the 12-byte file header (words at 4 to 10),
// the 10-byte document block head (dword at 0, words at 4 to 8) and
// directory entries (words at 0 and 2, dword at 4).
void SwapFileHeader(uint8_t* header);
void SwapBlockHead(uint8_t* head);
void SwapDirectoryEntries(uint8_t* entries, int32_t count);
// 8-byte border lines of old files: the three width words at 2, 4, 6; and
// the 34-byte old border set (four such lines and a word).
void SwapOldLineWidths(void* data, int32_t count);
void SwapOldBorderSet(void* data);
