// The frame and its document windows stand above the view: opening another
// document, the recent-files list, the frame's menu bar, the active
// document's menus and key table, the state of a popup as it opens and
// popup tracking. The view reaches them through this table, which the
// program's start-up fills in. Call it through CallViewShell.
#pragma once
#include <windows.h>

struct Document;
struct View;

struct ViewShellHooks {
    // The document's menus and key table on the frame as its window becomes
    // active; `deactivating`: its window goes (the frame's own menu after the
    // last one).
    void (*activateDocumentMenus)(Document* doc, View* view, bool deactivating);
    // The application's key table plus the document's style shortcuts; 1, or
    // 0 with the old table left in place.
    int (*buildDocumentKeyTable)(Document* doc);
    // The frame's menu bar and its window popup (null: the frame's own).
    void (*setFrameMenu)(HMENU menu, HMENU windowPopup, int helpBase);
    // WM_INITMENUPOPUP of a document window.
    void (*initViewMenuPopup)(View* view, HMENU menu, LPARAM positionWord);
    // The states and key texts of a popup the view shows itself.
    void (*updateMenuState)(View* view, HMENU menu);
    // The document's file joins the top of the recent list. 1.
    int (*addDocumentToRecentFiles)(Document* doc, View* view, int always);
    // The document window that shows `path`, other than the one of
    // exceptView; 0 when none.
    HWND (*findDocumentByPath)(const wchar_t* path, const View* exceptView);
    // A document window for `path`, brought forward when one shows it; 0 when
    // the file could not be read.
    HWND (*openDocumentWindow)(const wchar_t* path);
    // Reads `path` into a fresh document that no window shows; 1 when read.
    int (*loadDocument)(Document* doc, const wchar_t* path, int typeCode);
    // Loads `path` into the document of a view, which shows it from then on.
    int (*loadDocumentIntoView)(Document* doc, View* view, const wchar_t* path, int type, int asNew, int setTitle,
                                int noReuseCheck);
    // A popup menu tracked with the program's timing and test hook; the
    // command chosen, 0 for none.
    int (*trackPopupMenu)(HMENU menu, UINT flags, int x, int y, HWND window, const RECT* exclude, int menuId,
                          int keyWait);
    int (*isPopupMenuActive)();
    // Frees a menu built from the language file with its items' data.
    int (*destroyMenu)(HMENU menu);
};
ViewShellHooks& GetViewShellHooks();

// Calls a slot of the table; an unset slot (a tool or test that installs no
// shell) does nothing and answers 0.
template <typename Slot, typename... Args>
auto CallViewShell(Slot ViewShellHooks::*slot, Args... args) {
    const Slot function = GetViewShellHooks().*slot;
    using Result = decltype(function(args...));
    if (!function) return Result();
    return function(args...);
}
