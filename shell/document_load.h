// A file just read into a document reaches the view that shows it: the
// view mode and zoom the file was saved with, the layout options of its
// format, its creation time, its data source, the title and the recent
// list.
#pragma once

struct Document;
struct View;

// The format a loaded document came from: 0 native, 1 viewer document,
// 2, 13 and 15 Word, 4 RTF, 6 Pocket Word, 12 HTML and the other readers'
// codes.
int LoadedFormatCode(const Document* doc);
// The layout options a format's documents are laid out with, added to the
// reader's own (native files older than version 3.10 take the old set).
void SetFormatCompatibilityFlags(Document* doc, int formatCode, int version);
// After a successful read. asNew: the file was a template or opens as a
// new document (no file name, a new creation time); setTitle: the window
// is titled by the file, which joins the recent list.
void ApplyLoadedDocumentToView(View* view, int asNew, int setTitle);
// The document's file joins the top of the recent list (a document read
// from a temporary copy is listed by its own name). 1.
int AddDocumentToRecentFiles(Document* doc, View* view, int always);
