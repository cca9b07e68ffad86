/*
 * Prints a file through a document and a windowless view that exist only for the call; both are
 * freed whether or not loading and printing succeed.
 */
#include "shell/print_file.h"

#include <cwchar>

#include "docmodel/document.h"
#include "printing/print_document.h"
#include "view/document_life.h"
#include "shell/document_open.h"
#include "view/view_cursor.h"

bool PrintDocumentFile(HWND parent, const wchar_t* path, const wchar_t* printerText, uint32_t flags) {
    if (!path || !path[0]) return false;
    Document* doc = NewDocument(nullptr, 0);
    if (!doc) return false;
    View* view = NewView(doc);
    bool result = false;
    if (view) {
        view->windowless = 1;
        // wcsncpy adds no terminator after 260 characters, so the zeroed last element ends the
        // string.
        wchar_t copy[261] = {};
        wcsncpy(copy, path, 260);
        if (LoadDocument(doc, copy, 0))
            result = PrintDocument(view, parent, parent, printerText && printerText[0] ? printerText : nullptr,
                                   nullptr, flags | kPrintNoDialog);
        FreeView(view);
    }
    FreeDocument(doc);
    return result;
}
