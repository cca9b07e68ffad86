// Tables generated at build time from the Unicode data files.
#pragma once
#include <cstdint>

struct UnicodeBlock {
    uint16_t first;
    uint16_t last;
    uint8_t kind;  // 0 neutral, 1 Western, 2 East Asian, 3 complex script
};

// A page index value below 5 names a uniform page (kUniformCategories);
// v >= 5 names kCategoryPages[v - 5].
extern const uint8_t kCategoryPageIndex[256];
extern const uint8_t kUniformCategories[5];
extern const int kCategoryPageCount;
extern const uint8_t kCategoryPages[][256];
// Basic Multilingual Plane blocks sorted by first code; control characters
// belong to none.
extern const int kUnicodeBlockCount;
extern const UnicodeBlock kUnicodeBlocks[];
