// The paper-bin choice of a print or page dialog: its list of the printer's
// bins and its value for a bin code.
#pragma once
#include <cstdint>

struct DialogItem;

// A choice item's texts: the printer's default bin, then the names.
void FillPrinterBinList(DialogItem* item, int reserved, int count, const wchar_t* names);
// The choice's value for a bin code (undetermined for 0x8000 or a code the
// printer doesn't list).
void SetPrinterBinChoice(DialogItem* item, int16_t code, int count, const int16_t* codes);
