// Numbering definitions: what label a paragraph gets (none, a bullet
// shape, a bullet character, a number), how far its text sits behind the
// label and the texts around the number. Interned in the document's table;
// the same record with type 0 and fields 0x8000 is the not-set form.
#pragma once
#include <cstdint>

struct Document;

constexpr int kNumberingTextLength = 21;  // units including the terminator

struct NumberingDef {
    uint16_t type;  // 1 none, 2-8 bullets (4 character), 9 indent only, 10 numbered, 11 switched off; 0x80 free
    int16_t indent;
    int16_t labelOffset;
    int16_t attributeSet;
    uint16_t character;
    uint16_t labelAlignment;  // kLabelAlignLeft, kLabelAlignCentre or kLabelAlignRight; other values left
    int16_t start;
    // 0 "1.", 1 "1", 2 "A", 3 "a", 4 "I", 5 "i", 6 no number, 7 "01", and the
    // East Asian styles kNumberStems ... kNumberCircled.
    int16_t numberStyle;
    wchar_t prefix[kNumberingTextLength];
    wchar_t suffix[kNumberingTextLength];
};
static_assert(sizeof(NumberingDef) == 100, "numbering definitions are 100 bytes");

// East Asian number styles: the ten heavenly stems, the twelve earthly
// branches, ideographs counted (one, ten, ten-one, two-ten ...), ideographs
// digit by digit (one-zero for 10), full-width digits and digits in a
// circle (above 20 plain digits).
constexpr int16_t kNumberStems = 8;
constexpr int16_t kNumberBranches = 9;
constexpr int16_t kNumberIdeographCounting = 10;
constexpr int16_t kNumberIdeographDigits = 11;
constexpr int16_t kNumberFullWidth = 12;
constexpr int16_t kNumberCircled = 13;

constexpr uint16_t kNumberingNone = 1;
constexpr uint16_t kNumberingBulletChar = 4;
constexpr uint16_t kNumberingIndentOnly = 9;
constexpr uint16_t kNumberingNumbered = 10;
constexpr uint16_t kNumberingSwitchedOff = 11;
constexpr uint16_t kNumberingFree = 0x80;
constexpr wchar_t kNumberingTextNotSet = 1;
// Where the label stands against its start: left from it, centred on it or
// ending at it (the values of the Word and RTF level justification).
constexpr uint16_t kLabelAlignLeft = 0;
constexpr uint16_t kLabelAlignCentre = 1;
constexpr uint16_t kLabelAlignRight = 2;

int AddNumberingDef(Document* doc, const NumberingDef* def);
void InitNumberingDef(NumberingDef* def);
// Type 1 with the default values and an attribute set with nothing set,
// interned in the document (attribute set -1 when that fails).
void InitDefaultNumberingDef(Document* doc, NumberingDef* def);
int AddDefaultNumberingDef(Document* doc);
void MergeNumberingDefs(const NumberingDef* def, NumberingDef* common);
int ApplyNumberingDefChanges(Document* doc, int index, const NumberingDef* changes);
int CopyNumberingDefToDocument(Document* source, Document* target, int index);
// The label of a number; at most capacity - 1 units, always terminated.
int FormatNumberingText(const NumberingDef* def, int number, wchar_t* out, int capacity);
// Width of a label in the paragraph's character format with the
// definition's attribute set laid over it, on the measuring device; 0 when
// it cannot be measured.
struct Paragraph;
int MeasureLabelWidth(Document* doc, const Paragraph* para, const NumberingDef* def, const wchar_t* label);
// How far a label of that width starts left of its start point by the
// definition's alignment (0, half the width or the width).
int LabelAlignmentShift(const NumberingDef* def, int width);
// The room the label stands in before the text: imports and the numbering
// commands put the text the definition's indent behind the label's start,
// so it is at least that indent, whatever the label offset says.
int LabelRoom(const NumberingDef* def);
// How far a label of that width reaches beyond the definition's indent,
// which pushes the first line's text right; 0 when it fits.
int LabelOverrun(const NumberingDef* def, int width);
// The space the paragraph's own label takes before its text: 0 for types
// 0 and 1, else the indent plus what a numbered label needs beyond it.
int MeasureNumberingLabel(Document* doc, Paragraph* para, int withText);
// The definition at index, or entry 0 when the index is out of range.
const NumberingDef* GetNumberingDef(const Document* doc, int index);

struct BulletFavourite {
    uint16_t character;
    wchar_t font[31];
};
constexpr int kBulletFavouriteCount = 6;
extern BulletFavourite gBulletFavourites[kBulletFavouriteCount];
void LoadBulletFavourites();
void SaveBulletFavourites();
