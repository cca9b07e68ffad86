/*
 * Copies the text of item 1, cut at 127 characters, into a static buffer that GetStripStatusText
 * returns directly; null empties it.
 */
#include "controls/rtf_strip_text_least.h"

#include <cwchar>

namespace {
wchar_t gStatus[128];
}  // namespace

intptr_t SetItemTextOnStrips(int item, intptr_t textOrId, int) {
    if (item != 1) return 1;
    const auto* text = reinterpret_cast<const wchar_t*>(textOrId);
    wcsncpy(gStatus, text ? text : L"", 127);
    gStatus[127] = 0;
    return 1;
}

const wchar_t* GetStripStatusText() { return gStatus; }
