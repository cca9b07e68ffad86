// Paragraph formats: the interned record of everything that belongs to a
// paragraph as a whole. The same record serves as a partial format in which
// any field can be not set (0x8000, outline level 255, or the group's bit
// in the mask word).
#pragma once
#include <cstdint>

struct Document;
struct Paragraph;
struct CharFormat;
struct TabList;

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
// Space between East Asian text and Latin letters, and digits, beside it.
// Only readers set them, outside the flag groups: overlays keep them.
constexpr uint16_t kParaAutoSpaceLatin = 0x0800;
constexpr uint16_t kParaAutoSpaceDigits = 0x1000;
// No space before or after the paragraph where the paragraph beside it has
// the same style (lists kept tight). Set by readers, as the two above.
constexpr uint16_t kParaContextualSpacing = 0x2000;
// The paragraph's lines keep their own heights in a section with a line
// grid. Set by readers, as the ones above.
constexpr uint16_t kParaNoGridSnap = 0x4000;
constexpr uint16_t kParaFormatColumnBreakBefore = 0x0010;
constexpr uint16_t kParaFormatPageBreakBefore = 0x0040;
constexpr int kParaFormatFieldCount = 17;

// Flag groups of the flags word: bits and the mask bit that marks the group
// not set.
struct ParaFlagGroup {
    uint16_t bits;
    uint16_t maskBit;
};
constexpr int kParaFlagGroupCount = 8;
extern const ParaFlagGroup kParaFlagGroups[kParaFlagGroupCount];

// Difference bits of ParaFormatDiffMask that other code tests.
constexpr uint32_t kParaDiffLeftIndent = 0x1;
constexpr uint32_t kParaDiffMarkFormat = 0x80;
constexpr uint32_t kParaDiffOutlineLevel = 0x80000;
constexpr uint32_t kParaDiffListStyle = 0x400000;

// Compatibility flag of the document: tab stops ignore the hanging indent.
constexpr uint32_t kCompatTabsIgnoreIndent = 0x200;

void InitParaFormat(ParaFormat* f);
inline int16_t* ParaFormatFields(ParaFormat* f) { return &f->leftIndent; }
inline const int16_t* ParaFormatFields(const ParaFormat* f) { return &f->leftIndent; }

// b keeps only what equals a.
void UnsetDifferingParaFormatFields(const ParaFormat* a, ParaFormat* b);
// Copies every set field, the outline level when set and each set group.
void ApplyParaFormatOverlay(const ParaFormat* overlay, ParaFormat* target);

// The paragraph's format, or format 0 when its index is out of range.
const ParaFormat* GetParagraphFormat(const Document* doc, const Paragraph* para);

// Applies a partial character format to the paragraph mark's format and
// stores the resulting paragraph format; 1, or 0 when interning fails.
int SetParagraphCharFormat(Document* doc, Paragraph* para, const CharFormat* overlay);

// Common format of the paragraphs from `first` up to the paragraph of
// (endParagraph, endRunIndex, endRunOffset); a null end paragraph takes the
// whole chain (sentinel excluded). With takeFirst the first paragraph's
// format is copied, otherwise merged into `out`.
struct TextPosition;
void CollectRangeParaFormat(const Document* doc, const Paragraph* first, const TextPosition* end, ParaFormat* out,
                            int takeFirst);

// The spacing of the default stops after a list's last stop: its own, else
// the document's, else half an inch.
int DefaultTabInterval(const Document* doc, const TabList* tabs);
// The next tab stop after x for a line whose reference edge is at origin,
// with the implicit stop (hanging indent) at c relative to the origin.
int FindNextTabStop(const Document* doc, const TabList* tabs, int x, int origin, int implicitStop, int* kind,
                    int* leader);
