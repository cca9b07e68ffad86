// The least of the printer layer that the dialogs' paper-size groups ask
// for: the configured printer and its paper list. No printer is known to
// this least, so the list is always empty and the groups offer only the
// entry for a size of the user's own.
#pragma once
#include <cstdint>

struct PaperSizeEntry {
    wchar_t name[64];
    int32_t width, height;  // tenths of a millimetre
};

struct PaperSizeTable {
    int32_t count;
    PaperSizeEntry entries[1];
};

void* GetConfiguredPrinter();
// A table (FreeMem) of the printer's papers, or null.
PaperSizeTable* GetPrinterPaperSizes(void* printer, uint32_t option);
