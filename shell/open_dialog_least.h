// The least of the open command: the system's file dialog with multiple
// selection; every chosen file opens in a document window of its own.
#pragma once
#include <windows.h>

void RunOpenFilesCommand(HWND frame);
