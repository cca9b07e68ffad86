// Property-modifier lists generated from property records: the modifiers
// that turn a base record into a new one (or, for sections, a reset SEP into
// the given one), and the modifiers of the properties a mask names. Every
// generated modifier reads back to the same field.
#pragma once
#include <cstdint>
#include <vector>

class WordGrpprl;
struct Chp;
struct Lvl;
struct Pap;
struct Sep;
struct Tap;

// One modifier with its operand appended to the list; 0 when it could not be.
int AddSprm(WordGrpprl* list, uint16_t code, const std::vector<uint8_t>& operand, int version);

int GenerateTableSprms(const Tap* base, const Tap* tap, WordGrpprl* list, int version);
int GenerateParagraphSprms(const Pap* base, const Pap* pap, WordGrpprl* list, int version);
int GenerateCharacterSprms(const Chp* base, const Chp* chp, WordGrpprl* list, int version, int toggleForm);
int GenerateSectionSprms(const Sep* sep, uint16_t resetLid, WordGrpprl* list, int version);
int GenerateParagraphSprmsByMask(uint32_t mask, const Pap* pap, WordGrpprl* list, int version);
int GenerateCharacterSprmsByMask(uint32_t mask, const Chp* chp, WordGrpprl* list, int version);

// The callbacks the Word format's item arrays are made with: releasing an
// item, taking its key, comparing two keys (the user value is unused).
//
// A string table entry kept as 8-bit text; the entry and both blocks come
// from a pool.
struct WordStringTableEntry {
    char* text;
    uint8_t* extra;
};
void FreeStringTableEntry(void* entry, uintptr_t user);
// The entry's text, none for no entry.
const void* GetStringTableKey(void* entry, uintptr_t user);
// Byte-wise; a missing text sorts as an empty one.
int CompareStringTableKeys(const void* a, const void* b, uintptr_t user);
// Two 32-bit integers: negative, 0 or positive as the first is smaller,
// equal or larger.
int CompareIntKeys(const void* a, const void* b, uintptr_t user);
// Drops the list's reference to a WordSprm.
void DeleteSprmItem(void* sprm, uintptr_t user);
void DeleteGrpprlItem(void* list, uintptr_t user);
// A list level record and the blocks it owns.
void FreeLevelItem(void* level, uintptr_t user);
void DeleteStyleItem(void* style, uintptr_t user);
// A block of the general allocator.
void FreeBlockItem(void* block, uintptr_t user);
const void* IdentityKey(void* item, uintptr_t user);
// A pool block; none is ignored.
void FreePoolItem(void* block, uintptr_t user);
