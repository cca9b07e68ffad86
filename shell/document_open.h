// Document windows (the view's "WP" MDI children): opening a file (or an
// empty document) in a new child, loading a file into a document and the
// titles.
#pragma once
#include <windows.h>

struct Document;
struct View;

// The child that shows `path` is brought forward and returned; otherwise a
// new child opens with the file (or, for a null path, an empty untitled
// document). 0 when the file could not be read (the reader said why).
HWND OpenDocumentWindow(const wchar_t* path);
// A new child window showing `doc`, maximised like the active one (or as
// the setting says when there is none); it owns the document from now on,
// which is freed when the window cannot be made.
HWND CreateDocumentChildWindow(Document* doc, const wchar_t* title);
// Loads `path` into `doc`; 1 when the document holds the file.
int LoadDocument(Document* doc, const wchar_t* path, int typeCode);
// The window that shows `path` (case-folded), 0 when none.
HWND FindDocumentByPath(const wchar_t* path);
// The title of a document window: the file's name, or "Untitled n".
void FormatWindowTitle(const wchar_t* path, wchar_t* out, int capacity, int untitledNumber);
Document* DocumentOfWindow(HWND child);
View* ViewOfWindow(HWND child);
// Set while a file is read into a document (menus grey then).
bool IsDocumentLoading();
// Asks whether to switch to the normal view mode (Yes/No) and switches the
// view's document to it; true when switched.
bool AskSwitchToNormalView(View* view);
void SetDocumentLoading(bool loading);
