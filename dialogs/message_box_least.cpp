/*
 * Looks up a text and a caption by id and shows them in the Windows message box, unless a hook is
 * set and answers instead.
 */
#include "dialogs/message_box_least.h"

#include "shell/language_file.h"

namespace {
MessageBoxHook gHook = nullptr;
}  // namespace

void SetMessageBoxHook(MessageBoxHook hook) { gHook = hook; }

int ShowMessageBox(HWND owner, uint32_t textId, uint32_t captionId, UINT flags) {
    if (gHook) return gHook(textId, captionId);
    wchar_t text[1024];
    wchar_t caption[256];
    if (GetLanguageString(textId, text, 1024) == 0) return 2;
    // A missing caption just leaves the title empty.
    if (GetLanguageString(captionId, caption, 256) == 0) caption[0] = 0;
    if (!owner) owner = GetFocus();
    return MessageBoxW(owner, text, caption, flags);
}
