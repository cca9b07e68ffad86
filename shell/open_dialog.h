// The open command's file dialog and what the chosen file type means for
// the reader; the open command itself.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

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
struct Document;
struct View;

// The open command: the first chosen file replaces the current document
// unless the dialog asked for a new window or there is none; the others
// open in windows of their own.
void OpenFilesCommand(HWND frame, Document* doc, View* view);
// What the open command does with the files the dialog gave.
void OpenChosenFiles(const std::vector<std::wstring>& files, int type, bool newWindow, Document* doc, View* view);
// Entry `index` of the recent list: into the current document when files
// are not to open in new windows (a file that can't be read is reported),
// else in a new window. 1 when there is no such entry.
int OpenRecentFile(Document* doc, View* view, int index);
// The recent-file commands (1020 and up) reopen their file, into the
// document's first view or a window of their own; 0 for other commands.
int OpenRecentFileOfCommand(Document* doc, int command);
