// The least of the printer layer that the dialogs' paper-size groups ask
// for: the configured printer (the system's default one) and its paper
// list, from the printer's driver or, without a printer or a list from the
// driver, from the language file's paper lists.
#pragma once
#include <cstdint>

struct PaperSizeEntry {
    wchar_t name[64];
    int32_t width, height;  // tenths of a millimetre
};

struct PaperSizeTable {
    int32_t count;
    int32_t customSize;  // the printer takes a size of the user's own
    PaperSizeEntry entries[1];
};

// 1 with "name,port" of the default printer in `out`; 0 when there is none.
int GetConfiguredPrinter(wchar_t* out, int length);
// A table (FreeMem) of the printer's papers (printer null or empty: the
// language file's), or null. Papers of id 0 and the user-defined size
// (256) are left out.
PaperSizeTable* GetPrinterPaperSizes(const wchar_t* printer, uint32_t option);
// The table of `count` paper ids with their names and sizes, or null; ids
// outside the language file's lists are left out. For tests and the
// driver path alike.
PaperSizeTable* BuildPaperSizeTable(const uint16_t* ids, int count, const wchar_t* names, const int32_t* sizes);
