#include "shell/document_open.h"

#include <cwchar>

#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "nativefmt/load_dispatch.h"
#include "shell/default_page.h"
#include "shell/application_record.h"
#include "shell/busy_state.h"
#include "shell/debug_log.h"
#include "shell/document_activation.h"
#include "shell/document_heaps.h"
#include "shell/document_load.h"
#include "shell/frame_strips.h"
#include "shell/frame_window.h"
#include "shell/key_table.h"
#include "shell/language_file.h"
#include "shell/menu_state.h"
#include "shell/message_loop.h"
#include "shell/settings.h"
#include "view/view_modes.h"
#include "view/view_cursor.h"
#include "view/view_windows.h"
#include "shell/menus.h"
#include "shell/recent_files.h"
#include "shell/window_services.h"

namespace {

int gUntitledCounter = 0;
bool gLoading = false;

}  // namespace

View* ViewOfWindow(HWND child) { return GetFrameChildView(child); }

bool IsDocumentLoading() { return gLoading; }
void SetDocumentLoading(bool loading) { gLoading = loading; }

Document* DocumentOfWindow(HWND child) {
    View* view = GetFrameChildView(child);
    return view ? view->document : nullptr;
}

void FormatWindowTitle(const wchar_t* path, wchar_t* out, int capacity, int untitledNumber) {
    if (path && path[0]) {
        // The file's name as the user sees it; the file is never created
        // for the question.
        const wchar_t* name = wcsrchr(path, L'\\');
        name = name ? name + 1 : path;
        swprintf(out, capacity, L"%ls", name);
        return;
    }
    wchar_t untitled[64] = L"";
    GetLanguageString(TEXT_ID(16145), untitled, 64);
    swprintf(out, capacity, L"%ls %d", untitled, untitledNumber);
}

HWND FindDocumentByPath(const wchar_t* path) {
    if (!path || !path[0] || !App().mdiClientWindow) return nullptr;
    for (HWND c = GetWindow(App().mdiClientWindow, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        const Document* doc = DocumentOfWindow(c);
        if (doc && _wcsicmp(doc->fileName, path) == 0) return c;
    }
    return nullptr;
}

int LoadDocument(Document* doc, const wchar_t* path, int typeCode) {
    LogPrintf(1, L"LoadDocument <%s>", path && path[0] ? path : L"-");
    if (!path || !path[0]) return 1;
    wchar_t buffer[262];
    swprintf(buffer, 262, L"%ls", path);
    gLoading = true;
    const int loaded = LoadDocumentByType(doc, buffer, typeCode, 0) ? 1 : 0;
    gLoading = false;
    return loaded;
}

HWND CreateDocumentChildWindow(Document* doc, const wchar_t* title) {
    ApplicationRecord& app = App();
    BOOL maximised = FALSE;
    HWND active = HWND(SendMessageW(app.mdiClientWindow, WM_MDIGETACTIVE, 0, LPARAM(&maximised)));
    DWORD style = WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (active ? maximised : GetSettingInt(SettingId(1012), SettingId(18325), 1) != 0) style |= WS_MAXIMIZE;
    MDICREATESTRUCTW mdi = {};
    mdi.szClass = kViewFrameClass;
    mdi.szTitle = title;
    mdi.hOwner = app.instance;
    mdi.x = mdi.y = mdi.cx = mdi.cy = CW_USEDEFAULT;
    mdi.style = style;
    mdi.lParam = LPARAM(doc);
    HWND child = HWND(SendMessageW(app.mdiClientWindow, WM_MDICREATE, 0, LPARAM(&mdi)));
    if (!child) FreeDocument(doc);
    return child;
}

HWND OpenDocumentWindow(const wchar_t* path) {
    ApplicationRecord& app = App();
    if (!app.mdiClientWindow) return nullptr;
    if (HWND shown = FindDocumentByPath(path)) {
        SendMessageW(app.mdiClientWindow, WM_MDIACTIVATE, WPARAM(shown), 0);
        // A minimised window showing the file comes back to be seen.
        if (!IsZoomed(shown)) SendMessageW(shown, WM_SYSCOMMAND, SC_RESTORE, 0);
        return shown;
    }
    SetBusyCursor(app.frameWindow, 16009);
    Document* doc = NewDocument(GetDefaultPageRecord(), 0);
    if (!doc || !LoadDocument(doc, path, 0)) {
        FreeDocument(doc);
        SetBusyCursor(nullptr, 0);
        return nullptr;
    }
    SetBusyCursor(nullptr, 0);
    BuildDocumentKeyTable(doc);
    wchar_t title[300];
    const bool untitled = !path || !path[0];
    FormatWindowTitle(doc->fileName[0] ? doc->fileName : path, title, 300, untitled ? gUntitledCounter + 1 : 0);
    if (untitled) ++gUntitledCounter;
    doc->untitledNumber = untitled ? gUntitledCounter : 0;

    HWND child = CreateDocumentChildWindow(doc, title);
    if (!child) return nullptr;
    // The view shows the file as it was saved: view mode, zoom, title.
    if (!untitled)
        if (View* view = ViewOfWindow(child)) ApplyLoadedDocumentToView(view, 0, 1);
    return child;
}

bool AskSwitchToNormalView(View* view) {
    if (!view || !view->document) return false;
    if (ShowFormattedMessage(nullptr, TEXT_ID(16264), TEXT_ID(16001), MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
    SetViewMode(view, 0);
    return true;
}
