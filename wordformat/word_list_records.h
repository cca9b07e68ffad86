// List definitions (LSTF with its levels, LVL) and list overrides (LFO with
// their level overrides, LFOLVL) of Word 97 and later documents. Unpacks
// take the bytes available and answer 0 for a record that passes them.
#pragma once
#include <cstdint>
#include <vector>

#include "wordformat/word_style_codecs.h"

class CompoundStream;

struct Lstf {
    int32_t lsid = 0, tplc = 0;
    uint16_t rgistdPara[9] = {kNoStyle, kNoStyle, kNoStyle, kNoStyle, kNoStyle, kNoStyle, kNoStyle, kNoStyle, kNoStyle};
    uint8_t flags = 0;  // fSimpleList 0, fRestartHdn 1
    uint8_t grfhic = 0;
    bool SimpleList() const { return flags & 1; }
};

struct Lvlf {
    int32_t iStartAt = 1;
    uint8_t nfc = 0;
    uint8_t flags = 0;  // jc 0-1, fLegal 2, fNoRestart 3, fIndentSav 4, fConverted 5
    uint8_t rgbxchNums[9] = {};
    uint8_t ixchFollow = 0;
    int32_t dxaSpace = 0, dxaIndent = 0;
    uint8_t cbGrpprlChpx = 0, cbGrpprlPapx = 0;
    int16_t reserved = 0;
};

struct Lvl {
    Lvlf header;
    std::vector<uint8_t> grpprlPapx, grpprlChpx;
    std::vector<uint16_t> text;  // the number text's units, without count or terminator
};

struct WordList {
    Lstf lstf;
    Lvl levels[9];
    int32_t current[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
};

struct Lfo {
    int32_t lsid = 0, reserved1 = 0, reserved2 = 0;
    uint8_t clfolvl = 0, ibstFltAutoNum = 0, grfhic = 0, reserved3 = 0;
};

struct Lfolvl {
    int32_t iStartAt = 0;
    uint8_t flags = 0;  // iLvl 0-3, fStartAt 4, fFormatting 5
    uint8_t rest[3] = {};
    uint8_t Level() const { return flags & 15; }
    bool Formatting() const { return (flags >> 5) & 1; }
};

void ResetListDefinition(Lstf* lstf);
uint32_t UnpackListDefinition(Lstf* lstf, const uint8_t* bytes, uint32_t available);
int PackListDefinition(const Lstf* lstf, uint8_t* out, uint32_t capacity, uint32_t* size);
void ResetLevelHeader(Lvlf* lvlf);
uint32_t UnpackLevelHeader(Lvlf* lvlf, const uint8_t* bytes, uint32_t available);
int PackLevelHeader(const Lvlf* lvlf, uint8_t* out, uint32_t capacity, uint32_t* size);
void CopyLevelHeader(Lvlf* to, const Lvlf* from);
void FreeLevel(Lvl* lvl);
// 28 + both groups + 2 + 2 x count, or 0 when the level passes the bytes.
uint32_t UnpackLevel(Lvl* lvl, const uint8_t* bytes, uint32_t available);
int PackLevel(const Lvl* lvl, uint8_t* out, uint32_t capacity, uint32_t* size);
uint32_t LevelStoredSize(const Lvl* lvl);
void CopyLevel(Lvl* to, const Lvl* from);
void ResetList(WordList* list);
void ResetListOverride(Lfo* lfo);
uint32_t UnpackListOverride(Lfo* lfo, const uint8_t* bytes, uint32_t available);
int PackListOverride(const Lfo* lfo, uint8_t* out, uint32_t capacity, uint32_t* size);
void ResetLevelOverride(Lfolvl* lfolvl);
uint32_t UnpackLevelOverride(Lfolvl* lfolvl, const uint8_t* bytes, uint32_t available);
int PackLevelOverride(const Lfolvl* lfolvl, uint8_t* out, uint32_t capacity, uint32_t* size);

// A list made with new: its levels' blocks and the record.
void DeleteList(WordList* list);

// The same records read from a stream positioned at them, in stored order;
// the bytes read (the record is reset first; 0 without a stream). A record
// that does not arrive whole is left reset or, for a level, without the
// parts that did not arrive.
uint32_t ReadListDefinition(Lstf* lstf, CompoundStream* stream);
uint32_t ReadLevel(Lvl* lvl, CompoundStream* stream);
uint32_t ReadListOverride(Lfo* lfo, CompoundStream* stream);
uint32_t ReadLevelOverride(Lfolvl* lfolvl, CompoundStream* stream);
