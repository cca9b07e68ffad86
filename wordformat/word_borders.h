// Shading and border records of Word binary documents: SHD80, SHD, BRC80
// (4 bytes from Word 97 on, 2 in Word 6/95), BRC and the old BRC10. Every
// unpack takes the bytes available and answers 0 when they are too few.
#pragma once
#include <cstdint>

// The set top byte keeps the automatic colour distinct from explicit black, which is 0.
constexpr uint32_t kWordAutoColour = 0xFF000000;

// Both colours take 0 to 31 and the pattern 0 to 63 in the stored word. Colour 0 means none was
// chosen.
struct Shd80 {
    uint8_t icoFore = 0;
    uint8_t icoBack = 0;
    uint8_t ipat = 0;
};

// A record left at these defaults counts as not set: ConvertWordShading then uses the Shd80
// instead.
struct Shd {
    uint32_t cvFore = kWordAutoColour;
    uint32_t cvBack = kWordAutoColour;
    uint16_t ipat = 0;
};

struct Brc {
    uint32_t cv = kWordAutoColour;
    uint8_t dptLineWidth = 0;
    uint8_t brcType = 0;
    uint16_t word3 = 0;  // dptSpace bits 0-4, fShadow 5, fFrame 6, reserved 7-15
    uint8_t DptSpace() const { return uint8_t(word3 & 31); }
    bool Shadow() const { return (word3 >> 5) & 1; }
    bool Frame() const { return (word3 >> 6) & 1; }
};

// Serves both stored sizes. After reading the two-byte form, fFrame and reserved are 0 and brcType
// is at most 3.
struct Brc80 {
    uint8_t dptLineWidth = 0;
    uint8_t brcType = 0;
    // One above the colour index, with 0 for no explicit colour: 3 means index 2.
    uint8_t ico = 0;
    uint8_t dptSpace = 0;
    uint8_t fShadow = 0;
    uint8_t fFrame = 0;
    uint8_t reserved = 0;
};

// Describes a border as two line widths with a gap between them, each 0 to 7, instead of naming a
// type. dxpSpace ranges from 0 to 31.
struct Brc10 {
    uint8_t dxpLine2Width = 0;
    uint8_t dxpSpaceBetween = 0;
    uint8_t dxpLine1Width = 0;
    uint8_t dxpSpace = 0;
    uint8_t fShadow = 0;
    uint8_t fSpare = 0;
};

void ResetShading(Shd80* shd);
void CopyShading(Shd80* to, const Shd80* from);
uint32_t UnpackShading(Shd80* shd, const uint8_t* bytes, uint32_t available);
int PackShading(const Shd80* shd, uint8_t* out, uint32_t capacity, uint32_t* length);

void ResetColorShading(Shd* shd);
void CopyColorShading(Shd* to, const Shd* from);
uint32_t UnpackColorShading(Shd* shd, const uint8_t* bytes, uint32_t available);
int PackColorShading(const Shd* shd, uint8_t* out, uint32_t capacity, uint32_t* length);

void ResetBorder(Brc* brc);
void CopyBorder(Brc* to, const Brc* from);
uint32_t UnpackBorder(Brc* brc, const uint8_t* bytes, uint32_t available);
int PackBorder(const Brc* brc, uint8_t* out, uint32_t capacity, uint32_t* length);

void ResetBorder80(Brc80* brc);
void CopyBorder80(Brc80* to, const Brc80* from);
uint32_t Border80Size(int version);  // 4 from Word 97 on, 2 before
// Answers the bytes consumed, 4 or 2 by version, or 0 with the record reset.
uint32_t UnpackBorder80(Brc80* brc, const uint8_t* bytes, uint32_t available, int version);
int PackBorder80(const Brc80* brc, uint8_t* out, uint32_t capacity, uint32_t* length, int version);

void ResetBrc10(Brc10* brc);
void CopyBrc10(Brc10* to, const Brc10* from);
uint32_t UnpackBrc10(Brc10* brc, const uint8_t* bytes, uint32_t available);
void Brc10ToBorder80(Brc80* to, const Brc10* from);
