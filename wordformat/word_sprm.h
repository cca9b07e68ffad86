// Property modifiers (sprms) and lists of them (grpprls) in their stored
// forms: two-byte codes from Word 97 on, one-byte numbers mapped to codes in
// Word 6/95. Sizing takes the bytes left, so a modifier whose length or
// counts run past them is never taken.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "wordformat/word_descriptors.h"

class CompoundStream;

uint16_t MapPrm0Sprm(uint32_t isprm);
uint16_t MapWord6SprmCode(uint32_t number);
uint8_t FindWord6SprmCode(uint16_t code);

// Bytes the stored sprm at bytes occupies (code and operand): -1 for no
// bytes; 0 for code 0, an unmapped Word 6/95 number, or a sprm that does not
// fit in the bytes available.
int32_t GetSprmSize(const uint8_t* bytes, uint32_t available, int version);

struct TableDefView {
    uint16_t code = 0;
    uint16_t cb = 0;
    uint8_t itcMac = 0;
    const uint8_t* rgdxaCenter = nullptr;
    const uint8_t* rgTc = nullptr;
};

struct ChgTabsView {
    uint16_t code = 0;
    uint8_t cb = 0;
    uint8_t itbdDelMax = 0;
    const uint8_t* rgdxaDel = nullptr;
    const uint8_t* rgdxaClose = nullptr;
    uint8_t itbdAddMax = 0;
    const uint8_t* rgdxaAdd = nullptr;
    const uint8_t* rgtbdAdd = nullptr;
};

class WordSprm {
public:
    WordSprm();
    ~WordSprm();
    WordSprm(const WordSprm&) = delete;
    WordSprm& operator=(const WordSprm&) = delete;

    int Set(uint16_t code, uint32_t length, const uint8_t* bytes, int version);
    int Parse(const uint8_t* bytes, uint32_t available, int version);
    uint16_t GetCode() const { return code; }
    int32_t GetStoredSize() const;
    friend uint8_t GetSprmGroup(const WordSprm* sprm);
    const uint8_t* Operand() const { return operand; }
    uint32_t OperandLength() const { return operandLength; }
    int Version() const { return version; }
    int GetTableDefView(TableDefView* view) const;
    int GetTableDefViewChecked(TableDefView* view) const;
    int GetChgTabsView(ChgTabsView* view) const;
    WordSprm* AddRef() { ++refCount; return this; }

    int32_t refCount = 1;

private:
    void FreeOperand();

    uint16_t code = 0;
    int32_t storedSize = 2;
    SprmCode bits;
    int32_t version = 8;
    uint8_t inlineOperand[8] = {};
    uint8_t* operand = nullptr;
    uint32_t operandLength = 0;
};

// The sprm's group (sgc): 1 paragraph, 2 character, 3 picture, 4 section,
// 5 table.
inline uint8_t GetSprmGroup(const WordSprm* sprm) { return sprm->bits.sgc; }

int32_t ReleaseSprm(WordSprm* sprm);
// Stored size in the two-byte form, from the operand; -1 without one.
int32_t ComputeSprmStoredSize(const WordSprm* sprm);

class WordGrpprl {
public:
    WordGrpprl() = default;
    ~WordGrpprl();
    WordGrpprl(const WordGrpprl&) = delete;
    WordGrpprl& operator=(const WordGrpprl&) = delete;

    int Load(CompoundStream* stream, uint32_t length, uint32_t offset, int version, int writeMode);
    // Parses stored bytes already in memory (a PAPX of a page, a style's UPX).
    int ParseBytes(const uint8_t* bytes, uint32_t length, int version);
    uint16_t GetCount() const { return uint16_t(sprms.size()); }
    WordSprm* GetSprm(uint32_t i) const;  // with a reference added, or none
    const WordSprm* PeekSprm(uint32_t i) const { return i < sprms.size() ? sprms[i] : nullptr; }
    int Add(WordSprm* sprm);
    int InsertAt(WordSprm* sprm, uint32_t i);
    WordSprm* Remove(uint32_t i);
    int32_t GetByteSize();
    int Pack(uint8_t* out, uint32_t capacity, uint32_t* outSize);
    int Write();
    int Flush() { return writeMode ? Write() : 1; }
    void Clear();
    int Version() const { return version; }

private:
    bool Parsed(const WordSprm* sprm) const;
    WordSprm* CopyOut(uint32_t i) const;

    std::vector<WordSprm*> sprms;
    // The parsed modifiers, which sprms points into; added ones stand alone.
    std::unique_ptr<WordSprm[]> parsed;
    uint32_t parsedCount = 0;
    CompoundStream* stream = nullptr;
    uint32_t length = 0;
    uint32_t offset = 0;
    bool writeMode = false;
    int version = 8;
};
