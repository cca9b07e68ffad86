// Page formats and hyperlink entries of a document, as far as a new
// document needs them; the view's page and hyperlink code extends them.
#pragma once
#include <cstdint>

struct Document;

#include "docmodel/border_format.h"
#include "view/page_formats.h"

struct Hyperlink;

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

int AddHyperlink(Document* doc, const HyperlinkEntry* entry);

