#include "dialogs/message_least.h"

#include "shell/language_file.h"

namespace {
bool gQuiet = false;
MessageHook gHook = nullptr;
}  // namespace

void SetMessagesQuiet(bool quiet) { gQuiet = quiet; }
void SetMessageHook(MessageHook hook) { gHook = hook; }

bool InterceptMessage(uint32_t textId, int quietAnswer, int* answer) {
    if (gHook) {
        *answer = gHook(textId);
        return true;
    }
    if (gQuiet) {
        *answer = quietAnswer;
        return true;
    }
    return false;
}

int ShowTextMessage(HWND owner, uint32_t textId, uint32_t captionId, UINT flags) {
    int answer = 0;
    if (InterceptMessage(textId, 0, &answer)) return answer;
    wchar_t text[1024];
    wchar_t caption[256];
    if (GetLanguageString(textId, text, 1024) == 0) return 2;
    if (GetLanguageString(captionId, caption, 256) == 0) caption[0] = 0;
    if (!owner) owner = GetFocus();
    return MessageBoxW(owner, text, caption, flags);
}

int ShowErrorMessage(HWND owner, uint32_t textId) { return ShowTextMessage(owner, textId, kTextErrorTitle, MB_OK | MB_ICONSTOP); }
