// Document windows (the view's "WP" MDI children): opening a file (or an
// empty document) in a new child, loading a file into a document and the
// titles.
#pragma once
#include <windows.h>

#include <cstdint>

struct Document;
struct View;

// The child that shows `path` is brought forward and returned; otherwise a
// new child opens with the file (or, for a null path, an empty untitled
// document). 0 when the file could not be read (the reader said why).
// type: the reader to try first (0: the file's content decides).
HWND OpenDocumentWindow(const wchar_t* path, int type = 0);
// A new child window showing `doc`, maximised like the active one (or as
// the setting says when there is none); it owns the document from now on,
// which is freed when the window cannot be made.
HWND CreateDocumentChildWindow(Document* doc, const wchar_t* title);
// Reads `path` into a fresh `doc` that no window shows yet; 1 when the
// document holds the file.
int LoadDocument(Document* doc, const wchar_t* path, int typeCode);
// Loads `path` (none: an empty untitled document) into the document of a
// view, which shows it from then on. A file another window shows comes
// forward there instead (0) unless noReuseCheck; a file that cannot be read
// leaves an empty untitled document (0; the reader said why). asNew: the
// file is a template or opens as a new document; setTitle: the window is
// titled by the file, which joins the recent list.
int LoadDocument(Document* doc, View* view, const wchar_t* path, int type, int asNew, int setTitle, int noReuseCheck);
// A document with a view of no window holding the file (printing, merging,
// pasting); null when it cannot be read. The caller destroys the view and
// frees the document.
View* LoadDocumentWithoutWindow(const wchar_t* path, int type);
// The document window that shows `path` as its file name or source
// (case-folded), other than the one of exceptView; 0 when none.
HWND FindDocumentByPath(const wchar_t* path, const View* exceptView = nullptr);
// FindDocumentByPath, and the window found brought forward (restored unless
// maximised).
HWND ActivateWindowOfPath(const wchar_t* path, const View* exceptView);
// Loaded files join the recent list unless a caller said otherwise.
void SetRecordLoadedFiles(bool record);
bool RecordsLoadedFiles();
// The place of the next document window: mode 0 a cascade step (a caption
// height right and down), 1 the MDI client's size as its far corner; a
// rectangle too small for a window starts again at the corner.
void AdvanceDocumentRect(RECT* rect, int mode);
// The text every document window's title ends with, in brackets, unless
// the language file leaves it empty.
constexpr uint32_t kDocumentTitleSuffixText = 16147;
// The title of a document window: the file's name, or "Untitled n"; with
// the text of suffixTextId, when it is not empty, in brackets after it.
void FormatWindowTitle(const wchar_t* path, wchar_t* out, int capacity, int untitledNumber, uint32_t suffixTextId);
// The title of the document window of a view's window, from `path`.
void SetDocumentWindowTitle(Document* doc, HWND window, const wchar_t* path, uint32_t suffixTextId);
Document* DocumentOfWindow(HWND child);
View* ViewOfWindow(HWND child);
// Set while a file is read into a document (menus grey then).
bool IsDocumentLoading();
// Hands the document's file to the word processor (saved first); 1 when
// it was started, 0 when it is not installed or the document has no file.
int EditInWordProcessor(HWND window, Document* doc, View* view);
void SetDocumentLoading(bool loading);
