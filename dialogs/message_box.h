// Message boxes by text id: the program's own modal box (template 11600 of
// the language file) with the button sets, icons and result codes of the
// Windows message box. Text and title are text ids (below 65536) or
// pointers to ready texts.
#pragma once
#include <windows.h>

#include <cstdint>

#include "services/language_file.h"

constexpr int kMessageBoxTemplate = 11600;
constexpr uint32_t kTextErrorTitle = TEXT_ID(18015);
constexpr int kMessageTextCapacity = 512;
constexpr int kMessageTitleCapacity = 128;

// The result code of the button pressed; 0 when the text or the title
// yields no text (nothing is shown), -1 when the box cannot be made.
int ShowMessageBox(HWND owner, uintptr_t text, uintptr_t title, uint32_t flags);
// Error with the standard error title and the stop icon, owned by the
// focus window when no owner is given.
int ShowErrorMessage(HWND owner, uintptr_t text);
// The format (text id or text) filled with the arguments by the wide
// printf rules; 2 when the format or title yields no text.
int ShowFormattedMessage(HWND owner, uintptr_t format, uintptr_t title, uint32_t flags, ...);
// "File %s not found or invalid\n" with the file's name, over the focus
// window, captioned with the program's name.
void ShowFileNotFoundMessage(const wchar_t* path);
// A text argument: a value of 65536 or more is a ready text and is
// returned as it is; a smaller one is a text id read into the buffer
// (null when the file has no such text).
const wchar_t* ResolveTextArg(uintptr_t value, wchar_t* buffer, int capacity);
// A format of the language file, where "%s" and "%c" stand for wide texts
// and characters, in the form the C library's wide printf reads ("%ls").
void WidenPrintfFormat(const wchar_t* format, wchar_t* out, int capacity);
// Copies the text with every "&" doubled; always terminated.
void EscapeAmpersands(wchar_t* destination, const wchar_t* source, int capacity);
int ShowNoticeDialog(HWND owner, int templateId, uint32_t textId, uint16_t* valueOut);
LRESULT MessageBoxDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Tests of other subsystems answer boxes without showing them: while a
// hook is set it answers every box by its text id (0 for a ready text);
// while messages are quiet every box answers No or Cancel (OK for a box
// with one button) unshown.
// Installs the message boxes into the foundation's hooks.
void InstallMessageBoxHooks();

using MessageHook = int (*)(uint32_t textId);
void SetMessageHook(MessageHook hook);
void SetMessagesQuiet(bool quiet);
