#include "base/base_hooks.h"
#include "base/thread_roles.h"
#include "base/hook_registry.h"

#include <cstdarg>
#include <cwchar>

namespace {
BaseHooks gHooks;
}  // namespace

BaseHooks& GetBaseHooks() { return gHooks; }

namespace {

// A message asked for beside the main thread is not shown: that thread's
// work is done again on the main thread, which shows it.
bool MessageOffMainThread() {
    if (!IsOffMainThread()) return false;
    NoteMainThreadNeeded("a message");
    return true;
}

}  // namespace

int BaseFormattedMessage(HWND owner, uintptr_t format, uintptr_t title, uint32_t flags, const wchar_t* argument,
                         const wchar_t* second) {
    if (MessageOffMainThread()) return 0;
    return gHooks.formattedMessage ? gHooks.formattedMessage(owner, format, title, flags, argument, second) : 0;
}

int BaseMessageBox(HWND owner, uintptr_t text, uintptr_t title, uint32_t flags) {
    if (MessageOffMainThread()) return 0;
    return gHooks.messageBox ? gHooks.messageBox(owner, text, title, flags) : 0;
}

int BaseErrorMessage(HWND owner, uintptr_t text) {
    if (MessageOffMainThread()) return 0;
    return gHooks.errorMessage ? gHooks.errorMessage(owner, text) : 0;
}

void BaseLogPrintf(int level, const wchar_t* format, ...) {
    if (!gHooks.logLine) return;
    wchar_t text[1024];
    va_list args;
    va_start(args, format);
    // The runtime's own formatter, where "%s" takes a wide text.
    const int n = _vsnwprintf(text, 1023, format, args);
    va_end(args);
    text[n < 0 ? 1023 : n] = 0;
    gHooks.logLine(level, text);
}

int BaseLanguageString(uint32_t id, wchar_t* buffer, int capacity) {
    if (capacity > 0) buffer[0] = 0;
    return gHooks.languageString ? gHooks.languageString(id, buffer, capacity) : 0;
}

int BaseIsUpperCase(wchar_t c) { return gHooks.isUpperCase ? gHooks.isUpperCase(c) : IsCharUpperW(c) ? 1 : 0; }
int BaseIsLowerCase(wchar_t c) { return gHooks.isLowerCase ? gHooks.isLowerCase(c) : IsCharLowerW(c) ? 1 : 0; }
int BaseIsAlphanumeric(wchar_t c) {
    return gHooks.isAlphanumeric ? gHooks.isAlphanumeric(c) : IsCharAlphaNumericW(c) ? 1 : 0;
}

void BaseNumberSeparators(wchar_t* decimal, wchar_t* thousands) {
    *decimal = L',';
    *thousands = L'.';
    if (gHooks.numberSeparators) gHooks.numberSeparators(decimal, thousands);
}

// The program fills every slot at start-up (the wiring check looks).
QLV_HOOK_TABLE("BaseHooks", GetBaseHooks())
