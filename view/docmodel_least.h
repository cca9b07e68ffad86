// Page formats and hyperlink entries of a document, as far as a new
// document needs them; the view's page and hyperlink code extends them.
#pragma once
#include <cstdint>

struct Document;

#include "docmodel/border_format.h"

struct Hyperlink;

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

// A hyperlink of the document's table: the stored kind word (the values of
// HyperlinkKind) and value, the address (a block of its own, shared by
// nothing, null when empty), a short text and the sub-address (the place
// inside the address). Kept by value so that the table can move.
constexpr int kLinkAddressUnits = 255;
constexpr int kLinkTextUnits = 20;
struct HyperlinkEntry {
    wchar_t* target;  // the address
    uint32_t flags;   // kind word in the low half, value in the high half
    wchar_t text[kLinkTextUnits + 1];
    wchar_t subAddress[kLinkAddressUnits + 1];
};
inline uint16_t HyperlinkEntryKind(const HyperlinkEntry& e) { return uint16_t(e.flags & 0xFFFF); }
inline uint16_t HyperlinkEntryValue(const HyperlinkEntry& e) { return uint16_t(e.flags >> 16); }
// The entry as a link to follow: its kind, address and sub-address.
void HyperlinkFromEntry(const HyperlinkEntry& entry, Hyperlink* out);

void MakeDefaultPageFormat(Document* doc, PageFormat* out);
int AddPageFormat(Document* doc, const PageFormat* format);
int AddHyperlink(Document* doc, const HyperlinkEntry* entry);
// A paragraph's own page format is about to go away.
void PageFormatChangedHook(Document* doc, int index);

