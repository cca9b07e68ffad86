// The font family name record (FFN) of a Word font table, in its Word 6/95
// and Word 97 stored forms; the name is UTF-16 in memory.
#pragma once
#include <cstdint>

constexpr uint32_t kFfnNameUnits = 65;

// The PANOSE classification of the font, ten bytes as stored.
struct Panose {
    uint8_t bytes[10] = {};
};

// The font signature: the Unicode ranges and the code pages it covers.
struct FontSignature {
    uint32_t fsUsb[4] = {};
    uint32_t fsCsb[2] = {};
};

struct FontNameRecord {
    uint8_t cbFfnM1 = 0;
    uint8_t flags = 0;  // prq 0-1, fTrueType 2, ff 4-6
    uint16_t wWeight = 0;
    uint8_t chs = 0;
    uint8_t ixchSzAlt = 0;
    Panose panose;
    FontSignature fs;
    wchar_t xszFfn[kFfnNameUnits] = {};
};

void ResetFontNameRecord(FontNameRecord* ffn);
// From the stored entry with its count byte; bytes used, 0 when the bytes
// available do not hold the entry the count byte gives.
uint32_t UnpackFontNameRecord6(FontNameRecord* ffn, const uint8_t* bytes, uint32_t available);
uint32_t UnpackFontNameRecord97(FontNameRecord* ffn, const uint8_t* bytes, uint32_t available);
int PackFontNameRecord(const FontNameRecord* ffn, uint8_t* out, uint32_t capacity, uint32_t* size, int version,
                       int withCount);

void ResetPanose(Panose* panose);
// 10, or 0 when fewer bytes are given.
uint32_t UnpackPanose(Panose* panose, const uint8_t* bytes, uint32_t available);
int PackPanose(const Panose* panose, uint8_t* out, uint32_t capacity, uint32_t* size);
void ResetFontSignature(FontSignature* fs);
// 24, or 0 when fewer bytes are given.
uint32_t UnpackFontSignature(FontSignature* fs, const uint8_t* bytes, uint32_t available);
int PackFontSignature(const FontSignature* fs, uint8_t* out, uint32_t capacity, uint32_t* size);
