/*
 * Keeps two shared tables of bitmap handles, one for the screen and one for print, which are
 * filled from resources, replaced singly and freed together. Indexes outside the tables read as
 * null and are ignored on writing.
 */
#include "graphics/pattern_tables.h"

namespace {
HBITMAP gScreenPatterns[kPatternCount];
HBITMAP gPrintPatterns[kPatternCount];
}  // namespace

HBITMAP GetPatternBitmap(int index, bool print) {
    if (index < 0 || index >= kPatternCount) return nullptr;
    return print ? gPrintPatterns[index] : gScreenPatterns[index];
}

// The handle replaced is not deleted here; the one stored is deleted by FreePatternBitmaps.
void SetPatternBitmap(int index, bool print, HBITMAP bitmap) {
    if (index < 0 || index >= kPatternCount) return;
    (print ? gPrintPatterns : gScreenPatterns)[index] = bitmap;
}

int LoadPatternBitmaps(HINSTANCE instance) {
    int loaded = 1;
    for (int i = 0; i < kDefaultPatternIndex; ++i) {
        // Entries already filled are kept, so a repeated call tries only the missing ones.
        if (!gScreenPatterns[i]) gScreenPatterns[i] = LoadBitmapW(instance, MAKEINTRESOURCEW(4011 + i));
        if (!gPrintPatterns[i]) gPrintPatterns[i] = LoadBitmapW(instance, MAKEINTRESOURCEW(4024 + i));
        if (!gScreenPatterns[i] || !gPrintPatterns[i]) loaded = 0;
    }
    return loaded;
}

void FreePatternBitmaps() {
    for (int i = 0; i < kPatternCount; ++i) {
        if (gScreenPatterns[i]) DeleteObject(gScreenPatterns[i]);
        if (gPrintPatterns[i]) DeleteObject(gPrintPatterns[i]);
        gScreenPatterns[i] = gPrintPatterns[i] = nullptr;
    }
}
