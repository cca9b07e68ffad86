// Page formats and hyperlink entries of a document, as far as a new
// document needs them; the view's page and hyperlink code extends them.
#pragma once
#include <cstdint>

struct Document;

struct PageFormat {
    int16_t pageWidth;
    int16_t pageHeight;
    int16_t margins[4];
    uint16_t flags;
};

struct HyperlinkEntry {
    wchar_t* target;
    uint32_t flags;
};

void MakeDefaultPageFormat(Document* doc, PageFormat* out);
int AddPageFormat(Document* doc, const PageFormat* format);
int AddHyperlink(Document* doc, const HyperlinkEntry* entry);
// A paragraph's own page format is about to go away.
void PageFormatChangedHook(Document* doc, int index);

// Appends ", " and the item (the item alone into an empty buffer), or
// "..." when it does not fit; 0 when the buffer is full.
int AppendListItem(wchar_t* buffer, int capacity, const wchar_t* item);
