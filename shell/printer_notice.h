// The notices at start-up about the printer documents are laid out for:
// none is set up, or it prints text only. Each shows until the user ticks
// its do-not-show-again box.
#pragma once
#include <windows.h>

// The notice's text id for a printer ("name,port"; empty when none is set
// up), or 0 when none is due; `noPrinterSeen` and `textOnlySeen` are the
// two do-not-show-again settings.
int PrinterNoticeFor(const wchar_t* printer, int noPrinterSeen, int textOnlySeen);
// Shows the notice that is due, over the frame, and stores its box.
void ShowPrinterNotices(HWND owner);
