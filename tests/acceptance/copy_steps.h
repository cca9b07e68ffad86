// The readers' scenarios: the whole document copied from the program as a
// user copies it (Edit, Select All, then Copy), with the clipboard emptied
// first so that what is read is the program's copy.
#pragma once
#include <windows.h>

#include "tests/acceptance/acceptance_driver.h"

// True once the copy's text is on the clipboard.
inline bool CopyWholeDocument(ProgramSession& qlv) {
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    qlv.Menu(L"&Edit", L"Select &All");
    if (!qlv.Settle()) return false;
    qlv.Menu(L"&Edit", L"&Copy");
    if (!qlv.Settle()) return false;
    return WaitUntil([] { return IsClipboardFormatAvailable(CF_UNICODETEXT) != 0; }, 10000);
}
