#include "dialogs/message_box_least.h"

#include "shell/language_file.h"

namespace {

MessageBoxHook gHook = nullptr;

// A text id is copied from the language file; anything else is a text.
const wchar_t* TextOf(uintptr_t value, wchar_t* buffer, int capacity) {
    if (value >= 65536) return reinterpret_cast<const wchar_t*>(value);
    buffer[0] = 0;
    GetLanguageString(uint32_t(value), buffer, capacity);
    return buffer;
}

}  // namespace

void SetMessageBoxHook(MessageBoxHook hook) { gHook = hook; }

int ShowMessageBox(HWND owner, uintptr_t text, uintptr_t caption, uint32_t flags) {
    if (gHook) return gHook(text < 65536 ? uint32_t(text) : 0, caption < 65536 ? uint32_t(caption) : 0, flags);
    wchar_t textBuffer[1024], captionBuffer[256];
    const wchar_t* message = TextOf(text, textBuffer, 1024);
    const wchar_t* title = TextOf(caption, captionBuffer, 256);
    if (!owner) owner = GetFocus();
    return MessageBoxW(owner, message, title, flags & 0xFF);
}
