/*
 * Loads a text and a caption, formats the text with the caller's arguments and shows a message
 * box, unless InterceptMessage answers first.
 */
#include "dialogs/formatted_message.h"

#include <cstdarg>
#include <cwchar>

#include "dialogs/message_least.h"
#include "shell/language_file.h"

namespace {
bool LoadText(uintptr_t id, wchar_t* buffer, int capacity) {
    // Ids stay below 65536, so a larger number is taken as a pointer; its text is cut to the
    // buffer and terminated.
    if (id >= 65536) {
        wcsncpy(buffer, reinterpret_cast<const wchar_t*>(id), size_t(capacity - 1));
        buffer[capacity - 1] = 0;
        return true;
    }
    return GetLanguageString(uint32_t(id), buffer, capacity) > 0;
}
}  // namespace

int ShowFormattedMessage(HWND owner, uintptr_t text, uintptr_t title, uint32_t flags, ...) {
    int answer = 0;
    const int declined = (flags & 0x0F) == MB_YESNO || (flags & 0x0F) == MB_YESNOCANCEL ? IDNO : IDCANCEL;
    // Asked before any text is loaded, so an intercepted id is answered even when its text cannot
    // be loaded.
    if (text < 65536 && InterceptMessage(uint32_t(text), declined, &answer)) return answer;
    wchar_t format[1024], caption[256], message[2048];
    if (!LoadText(text, format, 1024) || !LoadText(title, caption, 256)) return 2;
    va_list args;
    va_start(args, flags);
    vswprintf(message, 2048, format, args);
    va_end(args);
    if (!owner) owner = GetFocus();
    UINT type = (flags & 0x0F) | (flags & 0xF0) | ((flags & 0x100) ? MB_DEFBUTTON2 : 0);
    return MessageBoxW(owner, message, caption, type | MB_TASKMODAL);
}
