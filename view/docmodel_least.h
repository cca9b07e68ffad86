// Page formats of a document, as far as a new document needs them; the
// view's page code extends them.
#pragma once
#include <cstdint>

struct Document;

#include "docmodel/border_format.h"

// The column layout of a page, held as native files store it (94 bytes).
constexpr uint16_t kPageColumnsEven = 0x100;
constexpr uint16_t kPageWidthUnset = 0x40;  // the width value is 0x7FFF
constexpr int kPageColumnsMax = 16;
struct PageFormat {
    uint16_t flags;
    uint16_t columnCount;    // 1 to 16
    uint16_t columnSpacing;  // 1/1200 inch
    uint16_t widthValue;     // 1/1200 inch
    BorderLine separator;
    uint16_t number;  // 1-based
    uint16_t value20;
    uint16_t value22;
    uint16_t columnWidths[kPageColumnsMax];
    uint16_t columnGaps[kPageColumnsMax];
    uint16_t value88;
    uint16_t value90;
    uint16_t value92;
};
static_assert(sizeof(PageFormat) == 94, "page formats are 94 bytes");

void MakeDefaultPageFormat(Document* doc, PageFormat* out);
int AddPageFormat(Document* doc, const PageFormat* format);
// A paragraph's own page format is about to go away.
void PageFormatChangedHook(Document* doc, int index);

