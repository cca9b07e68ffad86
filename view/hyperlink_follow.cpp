/*
 * Carries out one entry of the document's hyperlink table, and takes a link off selected text.
 * Following tests the address in a fixed order, URL, then mailto, then file path, and the first
 * match decides. A file is loaded through the ViewShellHooks calls, and the view that ends up
 * showing it becomes the target of the bookmark jump. Removing a link is a character format change
 * that sets the index of an empty table entry.
 */
#include "view/hyperlink_follow.h"

#include <windows.h>

#include <cstring>
#include <cwchar>

#include "base/hyperlink.h"
#include "base/paths.h"
#include "base/string_functions.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docstruct/bookmark.h"
#include "ole/other_programs.h"
#include "services/application_record.h"
#include "view/format_cursor.h"
#include "view/format_selection.h"
#include "view/view_cursor.h"
#include "view/view_record.h"
#include "view/view_shell_hooks.h"
#include "view/view_windows.h"

namespace {

HWND DocumentWindowOf(const View* view) {
    HWND w = view ? view->window : nullptr;
    // Climbs the parent chain until the window sits directly under the MDI client. If the parents
    // run out first, the view's own window is the answer.
    const HWND client = App().mdiClientWindow;
    while (w && client && GetParent(w) != client) w = GetParent(w);
    return w ? w : (view ? view->window : nullptr);
}

}  // namespace

int FollowHyperlink(Document* doc, View* view, const HyperlinkTableEntry* entry) {
    if (!entry) return 0;
    wchar_t address[kLinkAddressUnits + 1];
    wchar_t location[kLinkLocationUnits + 1];
    // The bookmark jump at the end reads these local copies and not the entry, so it doesn't
    // depend on the entry outliving a load that empties the document.
    CopyLinkFieldText(entry->address, kLinkAddressUnits, address);
    CopyLinkFieldText(entry->location, kLinkLocationUnits, location);
    if (IsUrl(address)) {
        OpenFileWithHtmlHandler(address);
        return 1;
    }
    if (IsMailtoLink(address)) {
        OpenMailtoWithMailClient(address);
        return 1;
    }
    // With an empty address the whole file branch is skipped, and the link is a jump inside the
    // view it was followed from.
    View* target = view;
    HWND opened = nullptr;
    if (address[0]) {
        wchar_t path[262];
        if (!ResolveLinkPath(doc, address, path)) return 0;
        wchar_t extension[262] = L"";
        GetExtension(path, extension);
        // The extension is compared with and without its dot, so the test holds for either form.
        // Both give type 1, all other extensions 0.
        const int type = CompareWideStrings(extension, L".qld", 0) == 0 || CompareWideStrings(extension, L"qld", 0) == 0
                             ? 1 : 0;
        // Unsaved changes are never replaced: such a link opens a window of
        // its own, as does a file another window already shows.
        const bool ownWindow = (GetViewOptionWordA() & kViewOptionLinksInNewWindow) || !doc || !view ||
                               doc->modified || CallViewShell(&ViewShellHooks::findDocumentByPath, path, view);
        if (ownWindow) {
            opened = CallViewShell(&ViewShellHooks::openDocumentWindow, path);
            if (!opened) return 0;
            // The bookmark has to be looked up in the document of the new window, so the target
            // moves to that window's view.
            target = GetFrameChildView(opened);
            if (!target) return 0;
        } else {
            // A link to nothing leaves the document as it is.
            const DWORD attributes = GetFileAttributesW(path);
            if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return 0;
            // Comes before the load, because the load empties this same document.
            if (!CallViewShell(&ViewShellHooks::addDocumentToRecentFiles, doc, view, 1)) return 0;
            // The document is emptied before the file is read into it.
            if (!CallViewShell(&ViewShellHooks::loadDocumentIntoView, doc, view, path, type, 0, 1, 1)) return 0;
            if (view->window) InvalidateRect(view->window, nullptr, TRUE);
            HWND window = DocumentWindowOf(view);
            if (window && IsIconic(window)) SendMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
        }
    }
    // The result of the jump isn't used: once the file is open, the function returns 1 even if the
    // bookmark isn't found.
    if (location[0] && target && target->document) GoToBookmark(target->document, target, location);
    return 1;
}

int RemoveHyperlinkFromSelection(View* view) {
    if (!view || !view->document) return 0;
    if (!view->formatsKnown || view->formatsStale) UpdateCursorFormat(view);
    HyperlinkTableEntry empty{};
    int index = FindOrAddHyperlink(view->document, &empty);
    if (index < 0) index = 0;  // no memory for the table: index 0 is no link all the same
    return ChangeSelectionCharFormat(view, kSetHyperlink, index, 0);
}
