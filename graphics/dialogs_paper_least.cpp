#include "graphics/dialogs_paper_least.h"

void* GetConfiguredPrinter() { return nullptr; }
PaperSizeTable* GetPrinterPaperSizes(void*, uint32_t) { return nullptr; }
