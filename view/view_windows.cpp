/*
 * Runs the two nested windows of an open document: an MDI child as the frame and, inside it, the
 * window that holds the view. wpInit registers their classes and has to succeed first; creating a
 * frame then builds the inner window, the view, its rulers and scroll bars, and links them through
 * the windows' extra bytes. The frame procedure handles layout, closing and menus and forwards
 * commands to the inner window, whose procedure catches up on pending font and time changes before
 * HandleViewMessage gets the message. Destroying the inner window takes down the view, and the
 * document once it has no view left.
 */
#include "view/view_windows.h"

#include "controls/button_popup_hold.h"
#include "controls/frame_strips.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "layout/paint_pages.h"
#include "view/view_device_contexts.h"
#include "view/view_layout.h"
#include "drawing/render/render_caches.h"
#include "services/application_record.h"
#include "view/view_edit_modes.h"
#include "view/view_shell_hooks.h"
#include "view/document_life.h"
#include "controls/key_table.h"
#include "controls/window_services.h"
#include "view/clipboard_state.h"
#include "view/view_caret_display.h"
#include "view/view_cursor.h"
#include "view/view_messages.h"
#include "view/view_window_layout.h"
#include "view/view_record.h"
#include "view/view_scrolling.h"
#include "view/view_state.h"
#include "view/ruler_vertical.h"

namespace {

// Counts frames from WM_CREATE to WM_DESTROY; PrepareDocumentWindowClose uses it to recognise the
// last one.
int gDocumentWindows = 0;
HWND gLastViewWindow = nullptr;
// Compared with a document's measuring device but not used for drawing here; a font change resets
// it to null, so that the next check records the device anew.
DeviceContext* gFontRefreshDC = nullptr;
HCURSOR gCursors[18] = {};

constexpr uint32_t kPendingFonts = 0x1;
constexpr uint32_t kPendingTime = 0x2;
constexpr int kCommandClose = 5602;
constexpr UINT kMessageSettingsChanged = 1292;

// Null before CreateDocumentViewWindow has linked the windows and again after the inner one is
// destroyed; callers have to test for it.
HWND InnerWindow(HWND frameChild) { return HWND(GetWindowLongPtrW(frameChild, FrameChildSlot(0))); }

// A cursor loads the first time the view asks for it: most of them show
// only for a drawing's handles or a table's borders, and none before page 1.
HCURSOR LoadViewCursor(int slot) {
    // Slots without an entry, such as 6, get the system arrow, and so does a slot whose resource
    // fails to load.
    static const struct {
        int slot;
        int resource;
    } kResources[] = {{2, 8015}, {3, 8014}, {4, 8033}, {5, 8012}, {7, 8010}, {8, 8028}, {9, 8029}, {10, 8008},
                      {11, 8009}, {12, 8013}, {13, 8030}, {14, 8031}, {15, 8032}, {16, 8034}, {17, 8035}};
    if (slot == 0) return LoadCursorW(nullptr, IDC_NO);
    if (slot == 1) return LoadCursorW(nullptr, IDC_IBEAM);
    for (const auto& r : kResources)
        if (r.slot == slot)
            if (HCURSOR cursor = LoadCursorW(App().instance, MAKEINTRESOURCEW(r.resource))) return cursor;
    return LoadCursorW(nullptr, IDC_ARROW);
}

void RefreshFontsIfNeeded(Document* doc) {
    if (doc->measuringDevice == gFontRefreshDC) return;
    // Fonts are realised on demand for each device: remembering the device
    // is all the refresh needs.
    gFontRefreshDC = doc->measuringDevice;
}

// Set while a hidden document window waits to be laid out.
constexpr int kLayoutPendingSlot = FrameChildSlot(20);

void LayOutFrameChild(HWND frameChild, HWND inner) {
    View* view = GetViewOfWindow(inner);
    if (!view) return;
    CallViewShell(&ViewShellHooks::activateDocumentMenus, view->document, view, IsIconic(frameChild) != 0);
    LayoutDocumentWindow(view);
    ReleaseViewDC(view);
}

// The maximised window then grows into the room the bars took.
void HideClientScrollBars(HWND frameChild) {
    HWND client = GetParent(frameChild);
    // The move at the end can send the frame another WM_SIZE for a maximised window. By then the
    // bars are hidden and the style bits gone, so this test ends the recursion.
    if (!client || !(GetWindowLongW(client, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL))) return;
    ShowScrollBar(client, SB_BOTH, FALSE);
    RECT r = {};
    GetClientRect(client, &r);
    // The client rectangle is grown by the frame's own borders, so that these fall outside the MDI
    // client and the frame's inside fills it: with borders of 4 pixels, the left edge goes from 0
    // to -4.
    AdjustWindowRectEx(&r, DWORD(GetWindowLongW(frameChild, GWL_STYLE)), FALSE,
                       DWORD(GetWindowLongW(frameChild, GWL_EXSTYLE)));
    MoveWindow(frameChild, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

}  // namespace

HCURSOR GetViewCursorSlot(int slot) {
    if (slot < 0 || slot >= 18) return nullptr;
    // Loaded once and then shared by the views for as long as the program runs.
    if (!gCursors[slot]) gCursors[slot] = LoadViewCursor(slot);
    return gCursors[slot];
}
int GetDocumentWindowCount() { return gDocumentWindows; }

int wpInit(HINSTANCE instance) {
    RegisterClipboardFormats();
    SetPageRelayoutHook(RelayoutForPaint);
    WNDCLASSW frame = {};
    frame.lpfnWndProc = ChildFrameWndProc;
    // Room for the frame's slots up to and including slot 24; a slot with a higher number needs
    // this size raised first.
    frame.cbWndExtra = FrameChildSlot(24) + int(sizeof(LONG_PTR));
    frame.hInstance = instance;
    frame.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(904));
    frame.hCursor = ArrowCursor();
    frame.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
    frame.lpszClassName = kViewFrameClass;
    WNDCLASSW inner = {};
    // Without this style the system sends the view no double-click messages.
    inner.style = CS_DBLCLKS;
    inner.lpfnWndProc = ViewWndProc;
    inner.cbWndExtra = int(sizeof(LONG_PTR));
    inner.hInstance = instance;
    inner.hCursor = nullptr;  // the view sets the cursor by what lies under it
    inner.lpszClassName = kViewInnerClass;
    if (!RegisterClassW(&frame) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return 0;
    if (!RegisterClassW(&inner) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return 0;
    if (!RegisterVerticalButtonClass(instance)) return 0;
    return RegisterViewRulerClasses(instance);
}

View* GetFrameChildView(HWND frameChild) {
    // Just a window that runs this procedure has the frame's slots; for another MDI child, or a
    // null handle, the answer is null instead of a misread slot.
    if (!frameChild || GetWindowLongPtrW(frameChild, GWLP_WNDPROC) != LONG_PTR(ChildFrameWndProc)) return nullptr;
    HWND inner = InnerWindow(frameChild);
    return inner ? reinterpret_cast<View*>(GetWindowLongPtrW(inner, 0)) : nullptr;
}

int CreateDocumentViewWindow(HWND frameChild, Document* doc, const wchar_t* innerClass) {
    if (!doc) return 0;
    RECT client = {};
    GetClientRect(frameChild, &client);
    HINSTANCE instance = HINSTANCE(GetWindowLongPtrW(frameChild, GWLP_HINSTANCE));
    HWND inner = CreateWindowLogged(innerClass, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, client.right, client.bottom,
                                    frameChild, nullptr, instance, nullptr);
    if (!inner) return 0;
    ShowWindow(inner, SW_SHOWNA);
    View* view = CreateView(inner, doc);
    if (!view) return 0;
    view->creating = 1;
    view->horizontalRuler = CreateRuler(frameChild, inner, view);
    view->verticalRuler = view->horizontalRuler ? CreateVerticalRuler(frameChild, inner, view) : nullptr;
    // The vertical ruler is not tried when the horizontal one failed, so this one test covers
    // both, and the view is destroyed before anything links to it.
    if (!view->horizontalRuler || !view->verticalRuler) {
        DestroyView(view);
        return 0;
    }
    SetWindowLongPtrW(frameChild, FrameChildSlot(8), LONG_PTR(view->verticalRuler));
    SetWindowLongPtrW(inner, 0, LONG_PTR(view));
    // From here on the frame procedure sees an inner window and starts to lay out and forward.
    // After an earlier failure this slot stays null, and the frame acts as a plain MDI child.
    SetWindowLongPtrW(frameChild, FrameChildSlot(0), LONG_PTR(inner));
    SetWindowLongPtrW(frameChild, FrameChildSlot(4), LONG_PTR(view->horizontalRuler));
    CreateViewScrollBars(view, frameChild);
    // The document is loaded before its window opens: the view is ready.
    view->creating = 0;
    return 1;
}

LRESULT CALLBACK ChildFrameWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        ++gDocumentWindows;
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        // The MDI client passes its MDICREATESTRUCT as the creation parameter, and the document
        // travels in its lParam. Without one, CreateDocumentViewWindow gets null and creates
        // nothing.
        auto* mdi = static_cast<MDICREATESTRUCTW*>(create->lpCreateParams);
        CreateDocumentViewWindow(window, reinterpret_cast<Document*>(mdi ? mdi->lParam : 0), kViewInnerClass);
        return DefMDIChildProcW(window, message, wParam, lParam);
    }
    if (message == WM_DESTROY) {
        --gDocumentWindows;
        return DefMDIChildProcW(window, message, wParam, lParam);
    }
    HWND inner = InnerWindow(window);
    if (!inner) return DefMDIChildProcW(window, message, wParam, lParam);
    switch (message) {
        case WM_SIZE:
        case kMessageRelayout: {
            // A window made hidden is sized, maximised and sized again before
            // it shows: it is laid out once, when it shows.
            if (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) LayOutFrameChild(window, inner);
            else SetWindowLongPtrW(window, kLayoutPendingSlot, 1);
            // A maximised document window fills the MDI client, whose own
            // scroll bars then have nothing to scroll; the system recomputes
            // them only for windows that are not maximised.
            if (message == WM_SIZE && wParam == SIZE_MAXIMIZED) HideClientScrollBars(window);
            break;
        }
        case WM_SHOWWINDOW:
            if (wParam && GetWindowLongPtrW(window, kLayoutPendingSlot)) {
                // The mark is cleared before the layout, so a later showing lays out again just
                // when another size arrived while the window was hidden.
                SetWindowLongPtrW(window, kLayoutPendingSlot, 0);
                LayOutFrameChild(window, inner);
            }
            break;
        case WM_SETFOCUS: SetFocus(inner); break;
        case WM_COMMAND:
            // Commands belong to the view, except close, which goes on into the WM_CLOSE branch so
            // that both ways of closing ask the same question.
            if (LOWORD(wParam) != kCommandClose) return SendMessageW(inner, message, wParam, lParam);
            [[fallthrough]];
        case WM_CLOSE: {
            // The inner window decides: 0 lets the frame go, and another answer keeps it open and
            // is handed back to the sender. An MDI child has to be destroyed through its client,
            // which keeps the list of children and the active one.
            const LRESULT answer = SendMessageW(inner, WM_CLOSE, 0, 0) & 0xFFFF;
            if (answer == 0) SendMessageW(App().mdiClientWindow, WM_MDIDESTROY, WPARAM(window), 0);
            return answer;
        }
        case WM_QUERYOPEN:
        case WM_QUERYENDSESSION:
        case WM_FONTCHANGE:
        case WM_TIMECHANGE:
        case WM_HSCROLL:
        case WM_VSCROLL:
        case WM_INITMENUPOPUP:
        case 1124:
        case 1143:
        case 1144:
        // The inner window's answer is returned as it is, so the MDI default handling does not see
        // these messages.
        case 1151: return SendMessageW(inner, message, wParam, lParam);
        case WM_NCMOUSEMOVE: SetItemTextOnStrips(1, 0, 0); break;
        case WM_NCLBUTTONDOWN:
        case WM_LBUTTONDOWN: ResetPressedButton(); break;
        case WM_SYSCOMMAND:
            // The low four bits of a system command are used by the system itself and are masked
            // off before comparing. Maximising a minimised document restores it instead.
            if ((wParam & 0xFFF0) == SC_MAXIMIZE && IsIconic(window)) {
                SendMessageW(App().mdiClientWindow, WM_MDIRESTORE, WPARAM(window), 0);
                return 0;
            }
            if ((wParam & 0xFFF0) == SC_CLOSE) {
                // The close box does nothing while a modal operation holds the frame.
                if (!App().frameEnabled && App().frameWindow) return 0;
                return SendMessageW(window, WM_CLOSE, 0, 0) & 0xFFFF;
            }
            break;
        case WM_MDIACTIVATE:
            if (IsIconic(window)) {
                POINT p;
                GetCursorPos(&p);
                // Asks which part of the minimised window lies under the mouse. The frame menu is
                // set to null on a hit, except on the minimise and maximise buttons; with the
                // mouse elsewhere the menu stays.
                const LRESULT hit = DefWindowProcW(window, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
                if (hit != HTNOWHERE && hit != HTMINBUTTON && hit != HTMAXBUTTON) CallViewShell(&ViewShellHooks::setFrameMenu, nullptr, nullptr, 0);
            }
            SendMessageW(inner, message, wParam, lParam);
            break;
        case kMessageSettingsChanged: InvalidateRect(inner, nullptr, TRUE); return 0;
        default: break;
    }
    // Messages that merely break out of the switch end here on purpose: the MDI default handling
    // needs WM_SIZE, WM_SETFOCUS and WM_SYSCOMMAND for its own work on maximised and active
    // children.
    return DefMDIChildProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK ViewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    gLastViewWindow = window;
    // Wrap outlines unused for a while go; between passes this reads the clock only.
    AgeRegionCache();
    if (message == WM_NCPAINT && HasNoNonClientArea(window)) return 0;
    View* view = GetViewOfWindow(window);
    if (!view) return DefWindowProcW(window, message, wParam, lParam);
    Document* doc = view->document;
    switch (message) {
        case WM_DESTROY: {
            if (view->dc) ReleaseMeasureContext(view->dc);
            // Holds may still be open when the window goes, so the count is forced to one and this
            // single release is the last.
            view->dcUseCount = 1;
            ReleaseViewDC(view);
            FreeKeyTable(doc->keyTable);
            // Other views of the same document may live on, so the pointer must not keep the freed
            // table.
            doc->keyTable = nullptr;
            DestroyView(view);
            // Tested after DestroyView, since this view would otherwise still count as one of the
            // document's.
            if (!doc->firstView) FreeDocument(doc);
            // Both links are cut: later messages to this window find no view, and the frame stops
            // forwarding to it.
            SetWindowLongPtrW(window, 0, 0);
            if (HWND parent = GetParent(window)) SetWindowLongPtrW(parent, FrameChildSlot(0), 0);
            return 0;
        }
        case WM_FONTCHANGE:
            // The active view repaints at once. Otherwise the change is noted on the document and
            // made up for at the next focus or paint of one of its views.
            if (view->active) {
                RepaintDocumentViews(doc, 0x1000);
                InvalidateRect(window, nullptr, TRUE);
                gFontRefreshDC = nullptr;
            } else {
                gFontRefreshDC = nullptr;
                doc->viewPendingChanges |= kPendingFonts;
            }
            ReleaseViewDC(view);
            return DefWindowProcW(window, message, wParam, lParam);
        case WM_TIMECHANGE:
            if (view->hasFocus) {
                RepaintDocumentViews(doc, 6);
                InvalidateRect(window, nullptr, TRUE);
            } else {
                doc->viewPendingChanges |= kPendingTime;
            }
            ReleaseViewDC(view);
            return DefWindowProcW(window, message, wParam, lParam);
        default: break;
    }
    // Has to come before the block below, which clears the pending bits that this test reads.
    if (message == WM_SETFOCUS || (message == WM_PAINT && (doc->viewPendingChanges & kPendingFonts))) RefreshFontsIfNeeded(doc);
    if ((message == WM_SETFOCUS || message == WM_PAINT) && doc->viewPendingChanges) {
        int32_t flags = 0x1000;
        // A pending time change gives 0x1004, or 0x1006 with the document's option bit 0x4000;
        // pending fonts alone leave 0x1000.
        if (doc->viewPendingChanges & kPendingTime) flags = (doc->optionsB & 0x4000) ? 0x1006 : 0x1004;
        RepaintDocumentViews(doc, flags);
        InvalidateRect(window, nullptr, TRUE);
        doc->viewPendingChanges = 0;
    }
    const uint32_t answer = HandleViewMessage(doc, view, message, wParam, lParam);
    // The view may be gone when the message closed its window.
    if (GetWindowLongPtrW(window, 0) == LONG_PTR(view)) ReleaseViewDC(view);
    // A nonzero high word means handled, with the result in the low word: 0x10000 returns 0 to the
    // system, while a plain 0 goes on to the default handling.
    if (answer >> 16) return LRESULT(answer & 0xFFFF);
    return DefWindowProcW(window, message, wParam, lParam);
}

int PrepareDocumentWindowClose(Document* doc, View* view) {
    CallViewShell(&ViewShellHooks::addDocumentToRecentFiles, doc, view, 1);
    if (gDocumentWindows <= 1) {
        // Closing the last window makes the number negative: 3 becomes -3, while 0 or an already
        // negative number becomes -1. The menus are then set with the flag that a minimised window
        // gets in LayOutFrameChild.
        doc->untitledNumber = doc->untitledNumber > 0 ? -doc->untitledNumber : -1;
        CallViewShell(&ViewShellHooks::activateDocumentMenus, doc, view, true);
    }
    return 0;
}

void SetCaretVisible(View* view, int visible) {
    if (!view) return;
    view->caretShown = visible ? 1 : 0;
    // With an invalid cursor there is no place to draw at, so the wish is just remembered in
    // caretWanted.
    if (view->flags & kViewCursorInvalid) {
        view->caretWanted = visible;
        return;
    }
    if (!GetViewState(view, 0)) return;
    switch (view->cursorKind) {
        case kCursorCaret:
            // The system has one caret per input queue, so a view without the focus leaves it
            // alone and records the wish.
            if (view->hasFocus && view->window) {
                if (visible) ShowViewCaret(view);
                else DestroyViewCaret(view);
            }
            view->caretWanted = visible;
            break;
        case kCursorSelection:
        case kCursorCells:
        case kCursorFrame:
            // Repainting only on a change spares the window a needless redraw when the same state
            // is set again.
            if (view->caretWanted != visible) {
                view->caretWanted = visible;
                // The highlight is painted with the pages.
                if (view->window) InvalidateRect(view->window, nullptr, FALSE);
            }
            break;
        default: break;
    }
}
