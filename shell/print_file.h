// Printing a file named on the command line or by DDE.
#pragma once
#include <windows.h>

#include <cstdint>

// Command line and DDE: loads the file into a hidden view and prints it.
bool PrintDocumentFile(HWND parent, const wchar_t* path, const wchar_t* printerText, uint32_t flags);
