// Paragraph formats: the interned record of everything that belongs to a
// paragraph as a whole. Only the record and its initialiser live here so
// far; the operations over it come with the paragraph-format code.
#pragma once
#include <cstdint>

struct ParaFormat {
    uint16_t flags;  // groups: alignment 0x3, hyphenation 0xC, ...; 0x8000 free slot
    uint16_t mask;   // set bit = that group is not set
    uint8_t outlineLevel;  // 255 = not set
    uint8_t pad;
    int16_t leftIndent;
    int16_t rightIndent;
    int16_t firstLineIndent;
    int16_t spaceBefore;
    int16_t spaceAfter;
    int16_t lineSpacing;  // 0-0x3FFF percent; 0x4000 + h at least; 0x8000 + h exactly
    int16_t paraStyle;
    int16_t markFormat;   // CharFormat of the paragraph mark
    int16_t tabList;
    int16_t numberingDef;
    int16_t formatRecord;
    int16_t borderFormat;
    int16_t listStyle;
    int16_t listLevel;
    int16_t breakInsertionRevision;
    int16_t breakDeletionRevision;
    int16_t formatRevision;
};
static_assert(sizeof(ParaFormat) == 40, "paragraph formats are 40 bytes");

constexpr uint16_t kParaFormatFree = 0x8000;
constexpr uint16_t kParaHyphenationOn = 0x0004;

void InitParaFormat(ParaFormat* f);
