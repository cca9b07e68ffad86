// The Word 6/95 automatic numbering records that later versions still
// carry: one level (ANLV), a paragraph's numbering (ANLD), a section's
// outline numbering (OLST) and the numbering before a revision (NUMRM).
#pragma once
#include <cstdint>

#include "wordformat/word_descriptors.h"

struct Anlv {
    uint8_t nfc = 0, cxchTextBefore = 0, cxchTextAfter = 0;
    uint8_t byte3 = 0;  // jc 0-1, fPrev 2, fHang 3, fSetBold 4, fSetItalic 5, fSetSmallCaps 6, fSetCaps 7
    uint8_t byte4 = 0;  // fSetStrike 0, fSetKul 1, fPrevSpace 2, fBold 3, fItalic 4, fSmallCaps 5, fCaps 6, fStrike 7
    uint8_t kul = 0, ico = 0;
    uint16_t ftc = 0, hps = 0, iStartAt = 0, dxaIndent = 0, dxaSpace = 0;
};

struct Anld {
    Anlv anlv;
    uint8_t fNumber1 = 0, fNumberAcross = 0, fRestartHdn = 0, fSpareX = 0;
    uint16_t rgxch[32] = {};
};

struct Olst {
    Anlv rganlv[9];
    uint8_t fRestartHdr = 0;
    uint8_t spare[3] = {};
    uint8_t rgxch[64] = {};  // 32 UTF-16 units from Word 95 on; the older 64 bytes unconverted
};

struct Numrm {
    uint8_t fNumRM = 0, spare1 = 0;
    uint16_t ibstNumRM = 0;
    Dttm dttmNumRM;
    uint8_t rgbxchNums[9] = {};
    uint8_t rgnfc[9] = {};
    uint16_t spare2 = 0;
    uint32_t pnbr[9] = {};
    uint16_t xst[32] = {};
};

void ResetAnlv(Anlv* anlv);
uint32_t UnpackAnlv(Anlv* anlv, const uint8_t* bytes, uint32_t available);
int PackAnlv(const Anlv* anlv, uint8_t* out, uint32_t capacity, uint32_t* length);
void ResetNumberingDescriptor(Anld* anld);
uint32_t NumberingDescriptorSize(int version);  // 84 from Word 97 on, 52 before
uint32_t UnpackNumberingDescriptor(Anld* anld, const uint8_t* bytes, uint32_t available, int version);
int PackNumberingDescriptor(const Anld* anld, uint8_t* out, uint32_t capacity, uint32_t* length, int version);
void ResetOutlineList(Olst* olst);
uint32_t UnpackOutlineList(Olst* olst, const uint8_t* bytes, uint32_t available, int version);
int PackOutlineList(const Olst* olst, uint8_t* out, uint32_t capacity, uint32_t* length, int version);
void ResetNumberRevision(Numrm* numrm);
uint32_t UnpackNumberRevision(Numrm* numrm, const uint8_t* bytes, uint32_t available);
int PackNumberRevision(const Numrm* numrm, uint8_t* out, uint32_t capacity, uint32_t* length);
