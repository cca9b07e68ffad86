// The editing tools (find and replace, go-to, the properties sheet, the
// browse targets) and printing stand above the view: the view's commands and its browse
// buttons reach them through this table, which the program's start-up
// fills in. An unset entry does nothing and answers 0.
#pragma once
#include <windows.h>

struct Document;
struct View;

struct ViewToolHooks {
    int (*runFindReplaceDialog)(View* view, int startPage, int mode);
    int (*findAgain)(View* view);
    int (*hasRememberedSearch)();
    // The document's contents are freed: a search that remembered formats
    // of its tables forgets them.
    void (*forgetDocumentSearch)(Document* doc);
    int (*runGoToDialog)(View* view, int preset);
    int (*showDocumentProperties)(Document* doc, View* view);
    int (*showDocumentPropertiesPage8)(Document* doc, View* view);
    int (*showDocumentPropertiesSheet)(View* view);
    int (*stepToBrowseTarget)(View* view, int target, int forward);
    // Printing the view's document with the print flags (0 with the print
    // dialog, 1 a mail merge, 2 a fax, 3 a merged fax, 4 without the dialog).
    void (*printDocument)(View* view, unsigned flags);
    // The program's own commands: opening files, handing the document to
    // the word processor, the options dialog, reopening a recent file.
    void (*openFiles)(Document* doc, View* view);
    int (*editInWordProcessor)(HWND window, Document* doc, View* view);
    int (*runOptionsDialog)(View* view);
    int (*runZoomDialog)(View* view);
    int (*openRecentFileOfCommand)(Document* doc, int command);
};
ViewToolHooks& GetViewToolHooks();
