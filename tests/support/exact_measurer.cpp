/*
 * Gives layout fixed character widths and simple font heights, so tests can work out positions by
 * hand. Each scope restores the measurer it replaced, so nested scopes must end in reverse order.
 */
#include "tests/support/exact_measurer.h"

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "layout/layout_measure.h"

namespace {

int Select(Document* doc, int format, wchar_t, int* ascent, int* descent) {
    int size = 167;
    if (format >= 0 && format < doc->charFormats.count && doc->charFormats.items[format].westernSize > 0)
        size = doc->charFormats.items[format].westernSize;
    *ascent = (size * 6 + 4) / 5;
    *descent = (size * 3 + 5) / 10;
    return 1;
}

int Width(Document*, wchar_t c) { return ExactCharWidth(c); }

const LayoutMeasurer kExact = {Select, Width};

}  // namespace

int ExactCharWidth(wchar_t c) {
    if (c == 9 || c == 10 || c == 0) return 0;
    if (c == 172 || c == 182) return 80;
    if (c == L' ' || c == L'-' || c == L'.' || c == L',' || c == L';' || c == L':' || c == L'!' || c == L'?')
        return 50;
    return 100;
}

ScopedExactMeasurer::ScopedExactMeasurer() : previous_(SetLayoutMeasurer(&kExact)) {}
ScopedExactMeasurer::~ScopedExactMeasurer() { SetLayoutMeasurer(previous_); }
