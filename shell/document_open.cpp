#include "shell/document_open.h"

#include <cwchar>

#include "docmodel/document.h"
#include "nativefmt/load_dispatch.h"
#include "shell/application_record.h"
#include "shell/debug_log.h"
#include "shell/document_heaps.h"
#include "shell/language_file.h"
#include "shell/settings.h"
#include "shell/window_services_least.h"

namespace {

constexpr wchar_t kDocumentClass[] = L"WP";
constexpr int kDocumentSlot = 0;  // the document of the child window
int gUntitledCounter = 0;

LRESULT CALLBACK DocumentWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
            auto* mdi = static_cast<MDICREATESTRUCTW*>(create->lpCreateParams);
            SetWindowLongPtrW(window, kDocumentSlot, mdi ? mdi->lParam : 0);
            break;
        }
        case WM_MDIACTIVATE:
            // The document menus while a document window is active; the
            // frame's own menu when the last one goes.
            if (HWND(lParam) == window && App().documentMenu) {
                SendMessageW(App().mdiClientWindow, WM_MDISETMENU, WPARAM(App().documentMenu),
                             LPARAM(GetSubMenu(App().documentMenu, 4)));
                App().currentFrameMenu = App().documentMenu;
                DrawMenuBar(App().frameWindow);
            }
            break;
        case WM_DESTROY: {
            FreeDocument(DocumentOfWindow(window));
            SetWindowLongPtrW(window, kDocumentSlot, 0);
            break;
        }
        case WM_NCDESTROY: {
            // After the last child the frame's own menu comes back.
            HWND client = App().mdiClientWindow;
            bool others = false;
            for (HWND c = GetWindow(client, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
                if (c != window && GetWindow(c, GW_OWNER) == nullptr) others = true;
            if (!others && !App().shuttingDown && App().frameMenu) {
                SendMessageW(client, WM_MDISETMENU, WPARAM(App().frameMenu), LPARAM(App().windowMenu));
                App().currentFrameMenu = App().frameMenu;
                DrawMenuBar(App().frameWindow);
            }
            break;
        }
        default:
            break;
    }
    return DefMDIChildProcW(window, message, wParam, lParam);
}

}  // namespace

int RegisterDocumentWindowClass(HINSTANCE instance) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DocumentWindowProc;
    wc.cbWndExtra = 28;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(904));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpszClassName = kDocumentClass;
    return RegisterClassW(&wc) ? 1 : 0;
}

Document* DocumentOfWindow(HWND child) {
    return reinterpret_cast<Document*>(GetWindowLongPtrW(child, kDocumentSlot));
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
    return LoadDocumentByType(doc, buffer, typeCode, 0) ? 1 : 0;
}

HWND OpenDocumentWindow(const wchar_t* path) {
    ApplicationRecord& app = App();
    if (!app.mdiClientWindow) return nullptr;
    if (HWND shown = FindDocumentByPath(path)) {
        SendMessageW(app.mdiClientWindow, WM_MDIACTIVATE, WPARAM(shown), 0);
        return shown;
    }
    Document* doc = NewDocument(nullptr, 0);
    if (!doc) return nullptr;
    if (!LoadDocument(doc, path, 0)) {
        FreeDocument(doc);
        return nullptr;
    }
    wchar_t title[300];
    const bool untitled = !path || !path[0];
    FormatWindowTitle(doc->fileName[0] ? doc->fileName : path, title, 300, untitled ? gUntitledCounter + 1 : 0);
    if (untitled) ++gUntitledCounter;

    BOOL maximised = FALSE;
    HWND active = HWND(SendMessageW(app.mdiClientWindow, WM_MDIGETACTIVE, 0, LPARAM(&maximised)));
    DWORD style = WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (active ? maximised : GetSettingInt(SettingId(1012), SettingId(18325), 1) != 0) style |= WS_MAXIMIZE;
    MDICREATESTRUCTW mdi = {};
    mdi.szClass = kDocumentClass;
    mdi.szTitle = title;
    mdi.hOwner = app.instance;
    mdi.x = mdi.y = mdi.cx = mdi.cy = CW_USEDEFAULT;
    mdi.style = style;
    mdi.lParam = LPARAM(doc);
    HWND child = HWND(SendMessageW(app.mdiClientWindow, WM_MDICREATE, 0, LPARAM(&mdi)));
    if (!child) FreeDocument(doc);
    return child;
}
