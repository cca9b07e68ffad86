// The papers and paper bins a printer offers, from its driver or, where the
// driver gives no list, from the language file; and the program's own
// paper-bin codes (stored in documents), translated into the driver's bin
// numbers through one table.
#pragma once
#include <cstdint>


// One capability list of the printer ("name,port"): DC_PAPERS (2),
// DC_PAPERSIZE (3), DC_BINS (6, handed out as program bin codes),
// DC_BINNAMES (12) or DC_PAPERNAMES (16); a block (FreeMem) or null.
void* GetPrinterCapabilityList(const wchar_t* printerText, int capability, int* count, int* entrySize);
// The printer's papers without ids 0 and 256: ids (u16), sizes (width and
// length pairs in tenths of a millimetre) and names (64 units each), each
// a block (FreeMem) when asked for; customSize 1 when the printer takes a
// size of the user's own. The count, 0 on failure.
int GetPrinterPaperSizes(const wchar_t* printerText, uint16_t** ids, int32_t** sizes, wchar_t** names,
                         int* customSize, int reserved);
// The bin codes and names (24 units each) of the printer; count 0 when it
// offers no bin choice. False when not even the language file's lists
// could be read.
bool GetPrinterBins(const wchar_t* printerText, int16_t** codes, wchar_t** names, int* count);

int16_t BinCodeToSystemBin(int16_t code);
int16_t SystemBinToCode(int16_t bin);
bool BinListContains(int16_t code, const int16_t* codes, int count);
// The length of a bin name in the lists of the printer's bin names.
constexpr int kBinNameLength = 24;
// Entry 0's bin: the default bin of the printer opened last.
void SetDefaultPrinterBin(int16_t bin);


// The paper table of the dialogs' paper-size groups.
struct PaperSizeEntry {
    wchar_t name[64];
    int32_t width, height;  // tenths of a millimetre
};

struct PaperSizeTable {
    int32_t count;
    int32_t customSize;  // the printer takes a size of the user's own
    PaperSizeEntry entries[1];
};

// The printer's papers (printer null or empty: the language file's) as a
// table (FreeMem), or null.
PaperSizeTable* GetPrinterPaperTable(const wchar_t* printerText, uint32_t option);
