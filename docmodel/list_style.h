// List styles, kept as an array of pointers to records in the large pool.
// So far the empty list style 0 of a new document.
#pragma once
#include <cstdint>

struct Document;

struct ListStyle {
    uint16_t flags;
    int16_t levelCount;
};

int AddListStyle(Document* doc, const ListStyle* style);
