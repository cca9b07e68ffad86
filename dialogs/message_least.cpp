/*
 * Shows Windows message boxes by text id, with one shared gate in front: InterceptMessage lets a
 * hook, or else quiet mode, supply the answer before any text is loaded.
 */
#include "dialogs/message_least.h"

#include <cwchar>

#include "shell/language_file.h"

namespace {
bool gQuiet = false;
MessageHook gHook = nullptr;
}  // namespace

void SetMessagesQuiet(bool quiet) { gQuiet = quiet; }
void SetMessageHook(MessageHook hook) { gHook = hook; }

// The hook wins when both are set, and quietAnswer is then ignored. On false, answer is left
// untouched.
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

void ShowFileNotFoundMessage(const wchar_t* path) {
    int answer = 0;
    // No text id exists for this message, so a hook receives 0.
    if (InterceptMessage(0, 0, &answer)) return;
    const wchar_t* name = path ? path : L"";
    // Moves past each separator, so "a\b/c.doc" ends as "c.doc".
    for (const wchar_t* p = name; *p; ++p)
        if (*p == L'\\' || *p == L'/') name = p + 1;
    wchar_t text[400];
    swprintf(text, 400, L"File %ls not found or invalid\n", name);
    MessageBoxW(GetFocus(), text, L"Quillora Viewer", MB_OK);
}
