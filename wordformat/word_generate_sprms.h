// Property-modifier lists generated from property records: the modifiers
// that turn a base record into a new one (or, for sections, a reset SEP into
// the given one), and the modifiers of the properties a mask names. Every
// generated modifier reads back to the same field.
#pragma once
#include <cstdint>
#include <vector>

class WordGrpprl;
struct Chp;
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
