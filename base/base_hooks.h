// What the foundation needs of the layers above it: a message box, the debug
// log, texts by id, the program's character classes and the locale's number
// separators. The foundation declares the table and calls through it; the
// layers that own these things install their entries at start-up (the
// application services and the dialog framework) and the tests install what
// they need. An entry left unset has a quiet default, given with each entry.
#pragma once
#include <windows.h>

#include <cstdint>

struct BaseHooks {
    // ShowFormattedMessage with at most two text arguments (null where the
    // format has fewer): the format and the title are text ids or string
    // pointers. The button pressed; unset, 0.
    int (*formattedMessage)(HWND owner, uintptr_t format, uintptr_t title, uint32_t flags, const wchar_t* argument,
                            const wchar_t* second);
    // ShowMessageBox: a box of the text and title (ids or string pointers)
    // with the system's button and icon flags. The button pressed; unset, 0.
    int (*messageBox)(HWND owner, uintptr_t text, uintptr_t title, uint32_t flags);
    // ShowErrorMessage: an error box of the text (an id or a string
    // pointer) over the owner, or the focus window. Unset, 0.
    int (*errorMessage)(HWND owner, uintptr_t text);
    // One line of the debug log at the level; unset, nothing is written.
    void (*logLine)(int level, const wchar_t* text);
    // The text of the id into the buffer (terminated); nonzero when found.
    // Unset, no text is found.
    int (*languageString)(uint32_t id, wchar_t* buffer, int capacity);
    // The program's character classes; unset, the system's.
    int (*isUpperCase)(wchar_t c);
    int (*isLowerCase)(wchar_t c);
    int (*isAlphanumeric)(wchar_t c);
    // The locale's decimal and thousands separators; unset, ',' and '.'.
    void (*numberSeparators)(wchar_t* decimal, wchar_t* thousands);
};

// The table that the layers above fill in, entry by entry.
BaseHooks& GetBaseHooks();

// The foundation's calls through the table, each with its default.
int BaseFormattedMessage(HWND owner, uintptr_t format, uintptr_t title, uint32_t flags, const wchar_t* argument,
                         const wchar_t* second = nullptr);
int BaseMessageBox(HWND owner, uintptr_t text, uintptr_t title, uint32_t flags);
int BaseErrorMessage(HWND owner, uintptr_t text);
void BaseLogPrintf(int level, const wchar_t* format, ...);
int BaseLanguageString(uint32_t id, wchar_t* buffer, int capacity);
int BaseIsUpperCase(wchar_t c);
int BaseIsLowerCase(wchar_t c);
int BaseIsAlphanumeric(wchar_t c);
void BaseNumberSeparators(wchar_t* decimal, wchar_t* thousands);
