/*
 * Keeps one status text in a 256-character buffer, with null stored as empty text.
 */
#include "view/status_line_least.h"

#include "shell/shell_text.h"

namespace {
wchar_t gText[256] = {};
}  // namespace

void SetStatusLineText(const wchar_t* text) { CopyWideText(gText, text ? text : L"", 256); }
const wchar_t* GetStatusLineText() { return gText; }
