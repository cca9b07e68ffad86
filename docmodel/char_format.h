// Character formats: the interned record that says how characters look,
// doubling as a partial format (overlay) in which any field can be not set,
// and the 16-bit field utilities that the other partial records share.
#pragma once
#include <cstdint>

constexpr int16_t kNotSet16 = int16_t(0x8000);
constexpr uint8_t kNotSet8 = 0xFF;
constexpr int8_t kShiftNotSet = 0x7F;

struct CharFormat {
    int16_t charStyle;          // id 0
    int16_t westernFont;        // id 1
    int16_t westernSize;        // id 2, document units (10 pt = 167)
    int16_t textColour;         // id 3
    int16_t backgroundColour;   // id 17, colour index + 1, 0 = none
    int16_t hyperlink;          // id 19, 0 = none
    int16_t westernLanguage;    // id 26
    int16_t asianLanguage;      // id 27
    int16_t asianFont;          // id 28
    int16_t asianSize;          // id 29
    int16_t complexLanguage;    // id 30
    int16_t complexFont;        // id 31
    int16_t complexSize;        // id 32
    int16_t insertionRevision;  // id 23
    int16_t deletionRevision;   // id 24
    int16_t formatRevision;     // id 25
    uint16_t attrFlags;         // flag groups, see kCharGroup*
    uint16_t attrMask;          // set bit = that group is not set
    uint16_t extraFlags;        // bits 0x01-0x20, ids 33-38
    uint16_t extraMask;
    uint8_t widthScaling;       // id 15, percent, 0 = normal
    uint8_t attrByteB;          // id 4
    uint8_t attrByteC;          // id 5
    uint8_t raisedSize;         // id 7, percent of the size while shifted
    uint8_t attrByteE;          // id 22
    int8_t baselineShift;       // id 6, percent; > 0 raised, < 0 lowered
    uint8_t fontCacheSlot;      // hint into the font cache, not identity
    uint8_t reserved;
};
static_assert(sizeof(CharFormat) == 48, "character formats are 48-byte records");

// Flag groups of attrFlags: bits, instruction id, difference bit, mask bit.
struct CharFlagGroup {
    uint16_t bits;
    uint8_t id;
    uint32_t diffBit;
    uint16_t maskBit;
};
constexpr int kCharFlagGroupCount = 9;
extern const CharFlagGroup kCharFlagGroups[kCharFlagGroupCount];

constexpr uint16_t kCharWeightBits = 0x000F;
constexpr uint16_t kCharItalic = 0x0080;
constexpr uint16_t kCharStrike = 0x0800;
constexpr uint16_t kCharProtected = 0x4000;

// Attribute ids of format instructions.
constexpr int kCharAttributeCount = 39;

void InitCharFormat(CharFormat* f);
int CharFormatsEqual(const CharFormat* a, const CharFormat* b);
uint32_t CharFormatDiffMask(const CharFormat* a, const CharFormat* b);
uint32_t CharFormatSetMask(const CharFormat* f);
void KeepCharFormatFieldsByMask(CharFormat* f, uint32_t mask);
void UnsetDifferingCharFormatFields(const CharFormat* a, CharFormat* b);
void ApplyCharFormatOverlay(const CharFormat* overlay, CharFormat* target);
void OverlayCharFormatFields(const CharFormat* overlay, CharFormat* target);
void CharFormatToAttributeArray(const CharFormat* f, int32_t* values, uint32_t mask);

// {1, id, value, 1}; returns the position after it.
uint16_t* WriteFormatInstruction(int id, int value, uint16_t* position);

struct Document;
struct Paragraph;
// The base format for reset instructions: the paragraph's mark format.
const CharFormat* GetStyleBaseFormat(Document* doc, int styleIndex, int paraFormatIndex);
// Applies one {1, id, value, 1} instruction to the format in place; may
// rewrite the instruction's value (revision ids out of range become 0).
void ApplyFormatInstruction(Document* doc, const Paragraph* para, uint16_t* instruction, CharFormat* format);
// The format in effect before the unit offset: copied to out (result 0),
// or interned when out is null (its index, or -1).
int GetCharFormatAt(Document* doc, const Paragraph* para, int unitOffset, CharFormat* out);

// Copies format `index`, lays the overlay over it and interns the result;
// its index, or a value with bit 0x8000 on failure.
int ApplyOverlayToCharFormatIndex(Document* doc, const CharFormat* overlay, int index);
void CopyCharFormatExcept(const CharFormat* source, CharFormat* target, uint32_t mask, int percent);
bool SizeEqualsScaled(const CharFormat* a, const CharFormat* b, int percent);
// The format after the paragraph's leading instructions (interned) and the
// units those take.
int GetParagraphStartFormat(Document* doc, const Paragraph* para, int* units);
// Makes reset instructions explicit where the two base formats differ, so
// that text moved onto another paragraph format keeps its look.
void ResolveResetInstructions(Document* doc, int newBase, int oldBase, Paragraph* para);
// Writes the instructions that turn `from` into `to` in a paragraph of the
// given format; the number of units written (at most 4 per attribute).
int BuildCharFormatInstructions(Document* doc, int paraFormat, const CharFormat* from, const CharFormat* to,
                                uint16_t* out);

// Appends a readable description of the set fields to the buffer; 0 when
// it overflowed (the buffer then ends with "...").
int DescribeCharFormat(Document* doc, const CharFormat* f, wchar_t* buffer, int capacity);
// The base language id of the character's script in the format.
int GetCharLanguage(const CharFormat* f, wchar_t c);

// Generic operations on records made of 16-bit fields.
void SetFieldsNotSet(int16_t* record, int n);
int UnsetDifferingFields(const int16_t* a, int16_t* b, int n);
int FieldsCompatible(const int16_t* a, const int16_t* b, int n);
int FieldsCompatibleSigned(const int16_t* a, const int16_t* b, int n);
void CopySetFields(const int16_t* source, int16_t* target, int n);
void UnsetDifferingFields4(const int16_t* a, int16_t* b);
void CopySetFields4(const int16_t* source, int16_t* target);
uint32_t FlagGroupDiffMask(uint32_t a, uint32_t b, const uint32_t* groupMasks, const uint32_t* markerBits, int n);
