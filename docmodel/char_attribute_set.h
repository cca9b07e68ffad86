// Character attribute sets: partial character formats in their own
// interned table, added on top of another format by numbering labels, list
// levels and format changes.
#pragma once
#include <cstdint>

struct Document;
struct CharFormat;

struct CharAttributeSet {
    int16_t fields[13];  // CharFormat fields 1-13, 0x8000 = not set
    uint16_t attrFlags;
    uint16_t attrMask;
    uint16_t extraFlags;
    uint16_t extraMask;
    uint8_t bytes[5];  // width scaling, byte B, byte C, raised size, byte E
    int8_t baselineShift;
    uint16_t slotFlags;  // bit 0 free, bit 1 hand over complete
};
static_assert(sizeof(CharAttributeSet) == 42, "attribute sets are 42 bytes");

constexpr uint16_t kAttrSetFree = 0x0001;
constexpr uint16_t kAttrSetComplete = 0x0002;

void InitCharAttributeSet(CharAttributeSet* s);
int CharAttributeSetsEqual(const CharAttributeSet* a, const CharAttributeSet* b);
int FindOrAddCharAttributeSet(Document* doc, const CharAttributeSet* s, int hint);
void AttributeSetToCharFormat(const CharAttributeSet* s, CharFormat* out);
void CharFormatToAttributeSet(const CharFormat* f, CharAttributeSet* out);
void ApplyAttributeSetToCharFormat(CharFormat* f, const CharAttributeSet* s);
int MergeCharAttributeSet(Document* doc, const CharAttributeSet* overlay, int index);
int CopyCharAttributeSetToDocument(Document* source, Document* target, int index);
void UnsetDifferingAttributes(const CharAttributeSet* a, CharAttributeSet* b);
int CharFormatAttributeDiff(Document* doc, const CharFormat* a, const CharFormat* b);
int CompareCharFormatsByIndex(Document* doc, int a, int b);
