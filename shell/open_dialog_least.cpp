/*
 * Shows the system's open dialog and passes each chosen path to OpenDocumentWindow, joining folder
 * and name when several were picked.
 */
#include "shell/open_dialog_least.h"

#include <commdlg.h>

#include <string>

#include "shell/document_open.h"

void RunOpenFilesCommand(HWND frame) {
    std::wstring buffer(32768, L'\0');
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = frame;
    ofn.lpstrFilter = L"*.*\0*.*\0";
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = DWORD(buffer.size());
    ofn.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    if (!GetOpenFileNameW(&ofn)) return;
    // One full path, or a folder followed by names, each zero-terminated.
    const wchar_t* first = buffer.c_str();
    const wchar_t* next = first + wcslen(first) + 1;
    // A single choice has an empty string after it; with several, the first string is the folder
    // and an empty name ends the list.
    if (!*next) {
        OpenDocumentWindow(first);
        return;
    }
    for (; *next; next += wcslen(next) + 1) OpenDocumentWindow((std::wstring(first) + L"\\" + next).c_str());
}
