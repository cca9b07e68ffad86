// The cell descriptor (TC) of a table row, 20 bytes from Word 97 on and 10
// before (old-style borders when asked), and the table look (TLP).
#pragma once
#include <cstdint>

#include "wordformat/word_borders.h"

struct Tc {
    uint16_t flags = 0;  // fFirstMerged 0, fMerged 1; Word 97: fVertical 2, fBackward 3, fRotateFont 4,
                         // fVertMerge 5, fVertRestart 6, vertAlign 7-8
    uint16_t wUnused = 0;
    Brc80 brcTop, brcLeft, brcBottom, brcRight;
};

struct Tlp {
    uint16_t itl = 0;
    uint16_t flags = 0;  // fatlBorders 0 ... fatlLastCol 8, the rest kept
};

void ResetTc(Tc* tc);
void CopyTc(Tc* to, const Tc* from);
uint32_t TcSize(int version, int word2Borders);
uint32_t UnpackTc(Tc* tc, const uint8_t* bytes, uint32_t available, int version, int word2Borders);
int PackTc(const Tc* tc, uint8_t* out, uint32_t capacity, uint32_t* length, int version);
void ResetTlp(Tlp* tlp);
uint32_t UnpackTlp(Tlp* tlp, const uint8_t* bytes, uint32_t available);
void CopyTlp(Tlp* to, const Tlp* from);
int PackTlp(const Tlp* tlp, uint8_t* out, uint32_t capacity, uint32_t* length);
