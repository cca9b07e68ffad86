// Reading a whole text file as wide lines, the encoding taken from its
// byte-order mark (UTF-8, UTF-16 little or big endian), else the ANSI code
// page. Lines end at CR, LF or CR LF; a last line without an end counts.
#pragma once
#include <cstdint>

struct TextLines {
    wchar_t* text;     // all lines, each terminated
    int32_t count;
    wchar_t** lines;
};

// maxLength: a longer line is handed out in pieces of that many characters.
// 0 when the file can't be opened or read.
int ReadTextLines(const wchar_t* path, int maxLength, TextLines* out);
void FreeTextLines(TextLines* lines);
// The whole file in one AllocMem block; null when missing, unreadable or
// larger than maxBytes.
uint8_t* ReadWholeFile(const wchar_t* path, uint32_t maxBytes, uint32_t* size);
