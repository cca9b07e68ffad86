// The document's page table as far as the native reader fills it before
// pagination exists: one entry per page with the section in force and the
// values that layout keeps for the page. Pagination replaces this with the
// real page records and their use.
#pragma once
#include <cstdint>

struct Document;

struct PageEntry {
    int32_t top;           // top of the page in the document's page column
    int32_t secondValue;   // a second 32-bit page value
    int32_t section;       // index of the section in force on the page
    uint16_t firstWord;    // first 16-bit page value
    uint16_t words[2];     // two further 16-bit page values
    int32_t thirdValue;    // a further 32-bit page value
    int32_t layoutValues[2];  // kept by layout, 0 when read from a file
};

// Frees the document's page table and installs the given one (which may be
// null) with its count.
void InstallPageTable(Document* doc, PageEntry* pages, int32_t count);
