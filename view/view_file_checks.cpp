/*
 * Tests a path in turn against the other windows, the view's own file and the disk, and returns
 * the first reason against taking it.
 */
#include "view/view_file_checks.h"

#include <windows.h>

#include <cwchar>

#include "docmodel/document.h"
#include "nativefmt/native_openable.h"
#include "view/view_cursor.h"
#include "view/view_shell_hooks.h"

uint32_t CheckFileAlreadyOpen(const wchar_t* path, const View* view) {
    if (!path || !path[0]) return 0;
    if (CallViewShell(&ViewShellHooks::findDocumentByPath, path, view)) return kTextFileOpenElsewhere;
    if (view && view->document && _wcsicmp(view->document->fileName, path) == 0) return 0;
    // A path whose attributes cannot be read, such as a new file's, passes here.
    if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) return 0;
    return CheckDocumentOpenable(path, false);
}
