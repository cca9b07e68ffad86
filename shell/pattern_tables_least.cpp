/*
 * Keeps bitmap handles in two tables, screen and print, which start out null; an index outside 0
 * to 12 reads as null and is ignored on writing.
 */
#include "shell/pattern_tables_least.h"

namespace {
HBITMAP gScreenPatterns[kPatternCount];
HBITMAP gPrintPatterns[kPatternCount];
}  // namespace

HBITMAP GetPatternBitmap(int index, bool print) {
    if (index < 0 || index >= kPatternCount) return nullptr;
    return print ? gPrintPatterns[index] : gScreenPatterns[index];
}

void SetPatternBitmap(int index, bool print, HBITMAP bitmap) {
    if (index < 0 || index >= kPatternCount) return;
    (print ? gPrintPatterns : gScreenPatterns)[index] = bitmap;
}
