// Characters of the 8-bit texts of data sources: the bytes 0x80 to 0x9F of
// Windows-1252 (which a byte taken as its own character number would turn
// into control characters), and the byte tables that the readers build once
// per source.
#pragma once
#include <cstdint>

// The Windows-1252 character of a byte; bytes that code page leaves
// undefined stay as they are.
wchar_t AnsiByteAsChar(uint32_t byte);

// Fills a table of 256 characters: bytes as Windows-1252, or DOS 850 bytes
// through the 850-to-1252 table first; with euroAt (0 for none), the
// result euroAt becomes the euro sign.
void BuildByteCharTable(wchar_t* table, bool fromOem, uint32_t euroAt);
