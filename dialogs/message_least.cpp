#include "dialogs/message_least.h"

#include "shell/language_file.h"

namespace {
bool gQuiet = false;
MessageHook gHook = nullptr;
}  // namespace

void SetMessagesQuiet(bool quiet) { gQuiet = quiet; }
void SetMessageHook(MessageHook hook) { gHook = hook; }

int ShowErrorMessage(HWND owner, uint32_t textId) {
    if (gHook) return gHook(textId);
    if (gQuiet) return 0;
    wchar_t text[1024];
    wchar_t title[256];
    if (GetLanguageString(textId, text, 1024) == 0) return 2;
    if (GetLanguageString(kTextErrorTitle, title, 256) == 0) title[0] = 0;
    if (!owner) owner = GetFocus();
    return MessageBoxW(owner, text, title, MB_OK | MB_ICONSTOP);
}
