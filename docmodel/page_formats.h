// Page formats: the column layout of a section (column count, widths and
// gaps, the line between columns), interned in the document's table so
// that equal formats share one entry; their comparison and merge for the
// common format of a selection, the change applied to a format, the copy
// between documents, the default, and section counting.
#pragma once
#include <cstdint>

#include "docmodel/border_format.h"

struct Document;
struct Paragraph;
struct Story;

// Flags: five switches, each with an undetermined bit one place higher.
constexpr uint16_t kPageSwitch1 = 0x0001;
constexpr uint16_t kPageSwitch4 = 0x0004;
constexpr uint16_t kPageWidthUnset = 0x0040;
constexpr uint16_t kPageSwitch10 = 0x0010;
constexpr uint16_t kPageColumnsEven = 0x0100;
constexpr uint16_t kPageTwoBitValue = 0x3000;  // undetermined: 0x4000
constexpr uint16_t kPageSwitch400 = 0x0400;    // undetermined: 0x0800
constexpr uint16_t kPageFormatFree = 0x8000;
constexpr uint16_t kPageFieldNotSet = 0x8000;
constexpr int kPageColumnsMax = 16;

// The column layout of a page, held as native files store it (94 bytes).
struct PageFormat {
    uint16_t flags;
    uint16_t columnCount;    // 1 to 16
    uint16_t columnSpacing;  // gap of equal columns, 1/1200 inch
    uint16_t widthValue;     // significant while switches 0x10 and 0x40 are off
    BorderLine separator;    // the line between columns
    uint16_t number;         // set by the reader that made the format; not compared
    uint16_t value20;
    uint16_t value22;
    uint16_t columnWidths[kPageColumnsMax];
    uint16_t columnGaps[kPageColumnsMax];
    uint16_t value88;
    uint16_t value90;
    uint16_t value92;
};
static_assert(sizeof(PageFormat) == 94, "page formats are 94 bytes");

bool PageFormatsEqual(const PageFormat* a, const PageFormat* b);
// The table's equal entry, else the first free slot, else a new entry;
// the search stops at the first free slot. -1 without memory.
int FindOrAddPageFormat(Document* doc, const PageFormat* format, int ignored);
// Appends the format as it is, for a table read from a file whose
// paragraphs name its entries by position; -1 without memory.
int AddPageFormat(Document* doc, const PageFormat* format);
// Without `out`: the index of the interned default. With it: the default
// copied out, and -1.
int MakeDefaultPageFormat(Document* doc, PageFormat* out);
// A paragraph gives up a page format.
void PageFormatChangedHook(Document* doc, int index);
// Marks in `common` what `format` has otherwise: undetermined switches and
// not-set fields. True when anything differed.
bool MergePageFormatDifferences(const PageFormat* format, PageFormat* common);
// Takes into `format` what the change has determined.
void ApplyPageFormatChange(const PageFormat* change, PageFormat* format);
// The source's entry interned in the target, its column line's colours
// taken into the target's colour list.
int CopyPageFormatToDocument(Document* target, Document* source, int index);

// The paragraph itself or the nearest earlier section start (flags 0x10
// or 0x20), or the story's first paragraph.
Paragraph* FindSectionStart(Story* story, Paragraph* paragraph);
// Paragraphs that are the story's first or carry flag 0x10.
int CountSectionStarts(const Story* story);
// The same up to and including the paragraph: its 1-based section number.
int CountParagraphsUpTo(const Story* story, const Paragraph* paragraph);
