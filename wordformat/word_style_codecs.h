// The stored stylesheet header (STSHI) and style descriptions (STD): header
// defaults by Word version, the fixed base of a style, and unpacking a whole
// stylesheet from memory. Every unpack takes the bytes available.
#pragma once
#include <cstdint>
#include <vector>

constexpr uint16_t kNoStyle = 4095;

struct Stshi {
    uint16_t cstd = 0;
    uint16_t cbSTDBaseInFile = 0;
    uint16_t flags = 0;  // bit 0 fStdStylenamesWritten
    uint16_t stiMaxWhenSaved = 0;
    uint16_t istdMaxFixedWhenSaved = 0;
    uint16_t nVerBuiltInNamesWhenSaved = 0;
    uint16_t ftcAsci = 0, ftcFE = 0, ftcOther = 0;
};

struct StdBase {
    uint16_t sti = 0;  // bits 0-11; fScratch 12, fInvalHeight 13, fHasUpe 14, fMassCopy 15 kept in word0
    uint16_t word0 = 0;
    uint8_t stk = 0;
    uint16_t istdBase = kNoStyle;
    uint8_t cupx = 0;
    uint16_t istdNext = 0;
    uint16_t bchUpe = 0;
    uint16_t word4 = 0;  // fAutoRedef 0, fHidden 1, reserved 2-15
    void SetWord0(uint16_t w) { word0 = w; sti = w & 0xFFF; }
    void SetWord1(uint16_t w) { stk = w & 15; istdBase = w >> 4; }
    void SetWord2(uint16_t w) { cupx = w & 15; istdNext = w >> 4; }
    uint16_t Word1() const { return uint16_t((stk & 15) | istdBase << 4); }
    uint16_t Word2() const { return uint16_t((cupx & 15) | istdNext << 4); }
};

struct UpxBlock {
    uint16_t length = 0;  // cbUPX as stored
    uint16_t istd = 0;    // block 0 of a paragraph style
    std::vector<uint8_t> data;
};

struct UnpackedStd {
    StdBase base;
    std::vector<wchar_t> name;  // zero-terminated, empty when none
    std::vector<UpxBlock> blocks;
};

struct UnpackedStylesheet {
    Stshi header;
    std::vector<UnpackedStd> styles;
};

void ResetStshi(Stshi* header);
void InitStshi(Stshi* header, int version);
void CopyStshi(Stshi* to, const Stshi* from);
// Bytes consumed: cbStshi for a header that fits, 0 when the bytes end
// before the six fixed words or before cbStshi.
uint32_t UnpackStshi(Stshi* header, uint32_t cbStshi, const uint8_t* bytes, uint32_t available);
int PackStshi(Stshi* header, uint8_t* out, uint32_t capacity, uint32_t* length, int version);

void ResetStdBase(StdBase* style);
// Bytes consumed; cbSTDBaseInFile exactly when the base was read whole.
uint32_t ReadStdBase(StdBase* style, uint32_t cbSTDBaseInFile, const uint8_t* bytes, uint32_t available);
int PackStdBase(const StdBase* style, uint8_t* out, uint32_t capacity, uint32_t* length, int version);
// Base, name and blocks of one STD of cbStd bytes; bytes consumed.
uint32_t UnpackStd(UnpackedStd* style, uint32_t cbSTDBaseInFile, uint32_t cbStd, const uint8_t* bytes);
void FreeStd(UnpackedStd* style);
void ResetUnpackedStylesheet(UnpackedStylesheet* sheet);
uint32_t UnpackStylesheet(UnpackedStylesheet* sheet, const uint8_t* bytes, uint32_t available);
