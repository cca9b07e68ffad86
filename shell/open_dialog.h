// The open command's file dialog and what the chosen file type means for
// the reader; the open command itself.
#pragma once
#include <windows.h>

// The document type of a file-dialog filter index: -1 for the first two
// (any file, any document: the reader decides), then the table's types,
// above 16 the index plus 16367.
int FilterIndexToDocumentType(int filterIndex);
// The file dialog of the open command (11007) or of insert file (11008).
// pathOut: 261 characters, the chosen file of a single selection;
// multipleOut: 2610 characters in the common dialog's form, its first-name
// position through *multipleOffset. 0 cancelled, 3 ended by button 14, 1 chosen.
int RunOpenFileDialog(HWND frame, wchar_t* pathOut, wchar_t* multipleOut, int* multipleOffset, int* typeOut,
                      int* newWindowOut, int dialogId);
// The open command: every chosen file opens in a document window.
void RunOpenFilesCommand(HWND frame);
