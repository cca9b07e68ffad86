#include "shell/document_open.h"

#include <shellapi.h>

#include <cwchar>
#include <string>

#include "dialogs/message_box.h"
#include "dialogs/quick_path.h"
#include "docmodel/document.h"
#include "layout/relayout.h"
#include "nativefmt/load_dispatch.h"
#include "ole/other_programs.h"
#include "shell/default_page.h"
#include "services/application_record.h"
#include "services/untitled_count.h"
#include "services/busy_state.h"
#include "services/debug_log.h"
#include "shell/document_activation.h"
#include "view/document_life.h"
#include "shell/document_load.h"
#include "shell/document_load_ahead.h"
#include "controls/frame_strips.h"
#include "shell/frame_window.h"
#include "controls/key_table.h"
#include "services/language_file.h"
#include "shell/menu_state.h"
#include "shell/message_loop.h"
#include "services/settings.h"
#include "view/view_modes.h"
#include "view/view_cursor.h"
#include "view/paragraph_settings.h"
#include "view/view_caret_display.h"
#include "view/view_record.h"
#include "view/view_scrolling.h"
#include "view/view_status.h"
#include "view/view_window_layout.h"
#include "view/view_windows.h"
#include "layout/background_layout.h"
#include "shell/menus.h"
#include "shell/recent_files.h"
#include "controls/window_services.h"

namespace {

int& gUntitledCounter = UntitledDocumentCount();

// The folder of the document last read, for the file dialogs to start in;
// set (and saved with the settings) once the window has shown the page.
std::wstring gLoadedFolderPath;
UINT_PTR gLoadedFolderTimer = 0;

void CALLBACK TakeLoadedDocumentFolder(HWND, UINT, UINT_PTR, DWORD) {
    KillTimer(nullptr, gLoadedFolderTimer);
    gLoadedFolderTimer = 0;
    const std::wstring path = std::move(gLoadedFolderPath);
    gLoadedFolderPath.clear();
    if (!path.empty()) SetStandardFoldersFromPath(nullptr, path.c_str());
}

void RememberLoadedDocumentFolder(const wchar_t* path) {
    gLoadedFolderPath = path;
    if (!gLoadedFolderTimer) gLoadedFolderTimer = SetTimer(nullptr, 0, 0, TakeLoadedDocumentFolder);
    if (!gLoadedFolderTimer) TakeLoadedDocumentFolder(nullptr, 0, 0, 0);
}
// A load is running; loaded files are not to join the recent list.
constexpr uint32_t kLoadRunning = 0x10;
constexpr uint32_t kLoadDoNotRecord = 0x400;
uint32_t gLoadFlags = 0;
// Document option word 1: the document is being read.
constexpr uint16_t kDocumentLoading = 0x8000;
constexpr int32_t kRepaintAll = 0x40000000;
constexpr int kCommandClose = 5602;
// The word processor a document can be handed to, by its registered name.
constexpr wchar_t kWordProcessorName[] = L"Quillora";

}  // namespace

View* ViewOfWindow(HWND child) { return GetFrameChildView(child); }

bool IsDocumentLoading() { return (gLoadFlags & kLoadRunning) != 0; }
void SetDocumentLoading(bool loading) {
    if (loading) gLoadFlags |= kLoadRunning;
    else gLoadFlags &= ~kLoadRunning;
}

Document* DocumentOfWindow(HWND child) {
    View* view = GetFrameChildView(child);
    return view ? view->document : nullptr;
}

void FormatWindowTitle(const wchar_t* path, wchar_t* out, int capacity, int untitledNumber, uint32_t suffixTextId) {
    if (!out || capacity <= 0) return;
    std::wstring title;
    if (path && path[0]) {
        // The file's name as the user sees it; the file is never created
        // for the question.
        const wchar_t* name = wcsrchr(path, L'\\');
        title = name ? name + 1 : path;
    } else {
        wchar_t untitled[64] = L"";
        GetLanguageString(TEXT_ID(16145), untitled, 64);
        title = std::wstring(untitled) + L" " + std::to_wstring(untitledNumber);
    }
    wchar_t suffix[64] = L"";
    if (suffixTextId && GetLanguageString(TEXT_ID(suffixTextId), suffix, 64) > 0 && suffix[0])
        title += std::wstring(L" (") + suffix + L")";
    const size_t length = title.size() < size_t(capacity) ? title.size() : size_t(capacity) - 1;
    wmemcpy(out, title.c_str(), length);
    out[length] = 0;
}

void SetDocumentWindowTitle(Document* doc, HWND window, const wchar_t* path, uint32_t suffixTextId) {
    if (!doc || !window) return;
    wchar_t title[300];
    FormatWindowTitle(path, title, 300, doc->untitledNumber, suffixTextId);
    if (HWND child = GetParent(window)) SendMessageW(child, WM_SETTEXT, 0, LPARAM(title));
}

HWND FindDocumentByPath(const wchar_t* path, const View* exceptView) {
    if (!path || !path[0]) return nullptr;
    const Document* except = exceptView ? exceptView->document : nullptr;
    for (View* view = FirstView(); view; view = view->nextView) {
        const Document* doc = view->document;
        if (!view->window || !doc || doc == except) continue;
        // Document windows only: a control's own little document is not a file.
        HWND child = GetParent(view->window);
        if (!child || GetParent(child) != App().mdiClientWindow) continue;
        const bool byName = _wcsicmp(doc->fileName, path) == 0;
        const bool bySource = (doc->requestedType <= 1 || doc->requestedType == kTypeHtml) &&
                              _wcsicmp(doc->sourcePath, path) == 0;
        if (byName || bySource) return child;
    }
    return nullptr;
}

HWND ActivateWindowOfPath(const wchar_t* path, const View* exceptView) {
    HWND shown = FindDocumentByPath(path, exceptView);
    if (!shown || !App().mdiClientWindow) return shown;
    SendMessageW(App().mdiClientWindow, WM_MDIACTIVATE, WPARAM(shown), 0);
    // A minimised window showing the file comes back to be seen.
    if (!IsZoomed(shown)) SendMessageW(shown, WM_SYSCOMMAND, SC_RESTORE, 0);
    return shown;
}

void SetRecordLoadedFiles(bool record) {
    if (record) gLoadFlags &= ~kLoadDoNotRecord;
    else gLoadFlags |= kLoadDoNotRecord;
}
bool RecordsLoadedFiles() { return (gLoadFlags & kLoadDoNotRecord) == 0; }

int LoadDocument(Document* doc, const wchar_t* path, int typeCode) {
    if (!path || !path[0]) return 1;
    wchar_t buffer[262];
    swprintf(buffer, 262, L"%ls", path);
    const uint32_t before = gLoadFlags;
    gLoadFlags |= kLoadRunning;
    const int loaded = LoadDocumentByType(doc, buffer, typeCode, 0) ? 1 : 0;
    gLoadFlags = (gLoadFlags & ~kLoadRunning) | (before & kLoadRunning);
    return loaded;
}

int LoadDocument(Document* doc, View* view, const wchar_t* path, int type, int asNew, int setTitle, int noReuseCheck) {
    LogPrintf(1, L"LoadDocument <%s>", path && path[0] ? path : L"-");
    if (!doc || !view) return 0;
    const bool withPath = path && path[0];
    // A file another window shows comes forward there.
    if (!noReuseCheck && !asNew && withPath && ActivateWindowOfPath(path, view)) return 0;
    // The reset takes the key table with it; the message loop may still hold it.
    KeyTable* oldKeys = doc->keyTable;
    doc->keyTable = nullptr;
    if (!ResetDocument(doc, GetDefaultPageRecord())) {
        doc->keyTable = oldKeys;
        return 0;
    }
    InitView(view);
    if (view->window) SetViewEditMode(view, kCommandTextMode, false);
    int result = 1;
    if (withPath) {
        wchar_t buffer[262];
        swprintf(buffer, 262, L"%ls", path);
        doc->optionWord1 |= kDocumentLoading;
        gLoadFlags |= kLoadRunning;
        const bool read = LoadDocumentByType(doc, buffer, type, asNew) != 0;
        doc->optionWord1 &= ~kDocumentLoading;
        gLoadFlags &= ~kLoadRunning;
        // A layout started on the empty document before the read holds its
        // paragraphs, which the reader has replaced: it goes, and the view
        // starts one over what was read.
        FreeDocumentLayout(doc);
        if (read) {
            ApplyLoadedDocumentToView(view, asNew, setTitle);
            if (setTitle && !asNew && doc->fileName[0]) RememberLoadedDocumentFolder(doc->fileName);
        } else {
            // The reader said why; the window stays with an empty untitled
            // document, numbered without using up a number.
            result = 0;
            if (!ResetDocument(doc, GetDefaultPageRecord())) {
                doc->keyTable = oldKeys;
                return 0;
            }
            InitView(view);
            doc->fileName[0] = 0;
            doc->untitledNumber = gUntitledCounter;
            if (view->window) SetDocumentWindowTitle(doc, view->window, nullptr, kDocumentTitleSuffixText);
            RepaintDocumentViews(doc, kRepaintAll);
            SetViewCursor(view, &doc->body, nullptr, nullptr, 0);
        }
    } else {
        doc->fileName[0] = 0;
        doc->untitledNumber = ++gUntitledCounter;
        if (view->window) SetDocumentWindowTitle(doc, view->window, nullptr, kDocumentTitleSuffixText);
        RepaintDocumentViews(doc, kRepaintAll);
        SetViewCursor(view, &doc->body, nullptr, nullptr, 0);
    }
    if (!view->windowless) {
        BuildDocumentKeyTable(doc);
        if (App().activeKeyTable == oldKeys && oldKeys) SetActiveKeyTable(doc->keyTable);
        if (view->active) ActivateDocumentMenus(doc, view, false);
        UpdateStatusLine(view);
        if (view->window) LayoutDocumentWindow(view);
    }
    FreeKeyTable(oldKeys);
    if (view->window) {
        ShowViewCaret(view);
        UpdateViewScrollBars(view);
        UpdateRulerPosition(view);
        InvalidateRect(view->window, nullptr, FALSE);
    }
    return result;
}

View* LoadDocumentWithoutWindow(const wchar_t* path, int type) {
    Document* doc = NewDocument(GetDefaultPageRecord(), 0);
    if (!doc) return nullptr;
    View* view = CreateView(nullptr, doc);
    if (!view) {
        FreeDocument(doc);
        return nullptr;
    }
    view->windowless = 1;
    if (path && path[0] && !LoadDocument(doc, view, path, type, 0, 0, 1)) {
        DestroyView(view);
        FreeDocument(doc);
        return nullptr;
    }
    return view;
}

void AdvanceDocumentRect(RECT* rect, int mode) {
    if (!rect) return;
    const ApplicationRecord& app = App();
    if (mode == 0) {
        // A caption's height further down and right, inside the document
        // area: the window gives up what would reach out of it.
        const int step = GetSystemMetrics(SM_CYCAPTION) + 2;
        OffsetRect(rect, step, step);
        RECT client = {0, 0, 0, 0};
        if (app.mdiClientWindow) GetClientRect(app.mdiClientWindow, &client);
        if (client.right > 0 && rect->right > client.right) rect->right = client.right;
        if (client.bottom > 0 && rect->bottom > client.bottom) rect->bottom = client.bottom;
    } else if (mode == 1 && app.mdiClientWindow && !(app.frameWindow && IsIconic(app.frameWindow))) {
        RECT client;
        GetClientRect(app.mdiClientWindow, &client);
        rect->right = client.right;
        rect->bottom = client.bottom;
    }
    if (rect->right - rect->left < 100 || rect->bottom - rect->top < 75) {
        rect->left = 0;
        rect->top = 0;
    }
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
    // Each new window a caption's height further down and right, back to
    // the corner when too little room is left.
    RECT& next = app.nextDocumentRect;
    if (next.right - next.left >= 100 && next.bottom - next.top >= 75) {
        mdi.x = next.left;
        mdi.y = next.top;
        mdi.cx = next.right - next.left;
        mdi.cy = next.bottom - next.top;
    } else {
        mdi.x = mdi.y = mdi.cx = mdi.cy = CW_USEDEFAULT;
    }
    mdi.style = style;
    mdi.lParam = LPARAM(doc);
    // A maximised window fills the MDI client, whose scroll bars then go:
    // gone first, the window is maximised once, at its final size.
    if ((style & WS_MAXIMIZE) && (GetWindowLongW(app.mdiClientWindow, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL)))
        ShowScrollBar(app.mdiClientWindow, SB_BOTH, FALSE);
    // The frame is not painted while the child and its view are made.
    const bool frameShown = app.frameWindow && IsWindowVisible(app.frameWindow);
    if (frameShown) SendMessageW(app.frameWindow, WM_SETREDRAW, FALSE, 0);
    // The window brings the document's menu when it activates: put on the
    // frame first, the maximised window's buttons join that menu bar once
    // (and draw it) instead of joining the frame's own and then moving.
    const HMENU menuBefore = app.currentFrameMenu;
    const int helpBefore = app.menuHelpBase;
    if (app.documentMenu && (style & WS_MAXIMIZE))
        SetFrameMenuUndrawn(app.documentMenu, GetSubMenu(app.documentMenu, 4), 20000);
    else if (app.documentMenu)
        SetFrameMenu(app.documentMenu, GetSubMenu(app.documentMenu, 4), 20000);
    HWND child = HWND(SendMessageW(app.mdiClientWindow, WM_MDICREATE, 0, LPARAM(&mdi)));
    if (!child && menuBefore != app.currentFrameMenu) {
        if (menuBefore == app.frameMenu) SetFrameMenu(nullptr, nullptr, 0);
        SetMenuHelpBase(helpBefore);
    }
    if (frameShown) EndFrameRedraw();
    if (!child) FreeDocument(doc);
    return child;
}

HWND OpenDocumentWindow(const wchar_t* path, int type) {
    ApplicationRecord& app = App();
    if (!app.mdiClientWindow) return nullptr;
    if (HWND shown = ActivateWindowOfPath(path, nullptr)) {
        AdvanceDocumentRect(&app.nextDocumentRect, 0);
        return shown;
    }
    SetBusyCursor(app.frameWindow, 16009);
    // The start may have read it already, beside the making of the windows.
    Document* doc = TakeReadAhead(path, type);
    if (!doc) {
        doc = NewDocument(GetDefaultPageRecord(), 0);
        if (!doc || !LoadDocument(doc, path, type)) {
            FreeDocument(doc);
            SetBusyCursor(nullptr, 0);
            return nullptr;
        }
    }
    SetBusyCursor(nullptr, 0);
    BuildDocumentKeyTable(doc);
    wchar_t title[300];
    const bool untitled = !path || !path[0];
    FormatWindowTitle(doc->fileName[0] ? doc->fileName : path, title, 300, untitled ? gUntitledCounter + 1 : 0,
                      kDocumentTitleSuffixText);
    if (untitled) ++gUntitledCounter;
    doc->untitledNumber = untitled ? gUntitledCounter : 0;

    // The frame is not painted until the window shows the file as saved:
    // its title (which the maximised window gives the frame too) and its
    // view mode and zoom would each repaint it.
    const bool frameShown = app.frameWindow && IsWindowVisible(app.frameWindow);
    if (frameShown) SendMessageW(app.frameWindow, WM_SETREDRAW, FALSE, 0);
    HWND child = CreateDocumentChildWindow(doc, title);
    if (!child) {
        if (frameShown) EndFrameRedraw();
        return nullptr;
    }
    // The view shows the file as it was saved: view mode, zoom, title.
    if (!untitled) {
        if (View* view = ViewOfWindow(child)) ApplyLoadedDocumentToView(view, 0, 1);
        if (doc->fileName[0]) RememberLoadedDocumentFolder(doc->fileName);
    }
    if (frameShown) {
        EndFrameRedraw();
        // The caption and the menu bar changed meanwhile too.
        RedrawWindow(app.frameWindow, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    }
    AdvanceDocumentRect(&app.nextDocumentRect, 0);
    return child;
}

int EditInWordProcessor(HWND, Document* doc, View*) {
    // An untitled document has no file to hand over.
    if (!doc || !doc->fileName[0]) return 0;
    // Taken before the window closes: the document goes with it.
    const std::wstring parameter = std::wstring(L"\"") + doc->fileName + L"\"";
    if (App().frameWindow) SendMessageW(App().frameWindow, WM_COMMAND, kCommandClose, 0);
    wchar_t program[262];
    if (!GetProgramCommandPath(kWordProcessorName, program, 262)) return 0;
    const auto started = reinterpret_cast<INT_PTR>(
        ShellExecuteW(GetFocus(), L"open", program, parameter.c_str(), nullptr, SW_SHOW));
    return started > 32 ? 1 : 0;
}

