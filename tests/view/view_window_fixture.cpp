/*
 * Builds a real frame, MDI client and document window around a test's document, so that tests can
 * send messages to the view and read back what it painted. The constructor registers the window
 * classes once, fills in the application record's window handles, creates the windows from the
 * outside in and paints the view; the destructor takes them down again. Those handles are shared
 * state, and the frame's own procedure reads one of them, so only one fixture can be alive at a
 * time. Keys are sent directly, followed by the queued messages and a repaint, so a test sees the
 * finished result when the call returns.
 */
#include "tests/view/view_window_fixture.h"

#include "controls/control_framework.h"
#include "docmodel/document.h"
#include "services/application_record.h"
#include "controls/window_services.h"
#include "tests/support/png_writer.h"
#include "tests/support/test_paths.h"
#include "view/clipboard_state.h"
#include "view/view_cursor.h"
#include "view/view_messages.h"
#include "view/view_windows.h"

namespace {

constexpr wchar_t kFrameClass[] = L"qlvViewTestFrame";

// The clipboard handler gets each message first. The client window is looked up anew every time
// because it is still null while the frame is being created, and a null client is allowed in
// DefFrameProcW.
LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND client = App().mdiClientWindow;
    if (HandleFrameClipboardMessage(message, wParam)) return 0;
    // Keeps the client as large as the frame; returning here prevents the default handling from
    // sizing it a second time.
    if (message == WM_SIZE && client) {
        MoveWindow(client, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    }
    return DefFrameProcW(window, client, message, wParam, lParam);
}

// Classes belong to the process while fixtures come and go with each test, so a static flag lets
// only the first one register.
void RegisterOnce(HINSTANCE instance) {
    static bool done = false;
    if (done) return;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = instance;
    wc.lpszClassName = kFrameClass;
    RegisterClassW(&wc);
    RegisterScrollBarClass(instance);
    wpInit(instance);
    done = true;
}

}  // namespace

ViewWindowFixture::ViewWindowFixture(Document* doc, int width, int height) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    RegisterOnce(instance);
    App().instance = instance;
    App().frameEnabled = 1;
    RECT r = {0, 0, width, height};
    // Turns the wanted client size into an outer size. A bare popup has no border, so 800 x 600
    // stays as it is.
    AdjustWindowRect(&r, WS_POPUP, FALSE);
    frame_ = CreateWindowExW(0, kFrameClass, L"view test", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                             r.right - r.left, r.bottom - r.top, nullptr, nullptr, instance, nullptr);
    // There is no window menu to list the children in; their identifiers start at 31100.
    CLIENTCREATESTRUCT ccs = {nullptr, 31100};
    App().frameWindow = frame_;
    // The program's MDI client, with the scroll bars it shows for
    // children that do not fit.
    App().mdiClientWindow = CreateWindowExW(0, L"MDICLIENT", nullptr, 0x56300000, 0, 0, width, height, frame_, HMENU(1),
                                            instance, &ccs);
    // The document travels in lParam to the view's frame window, which finds it while being
    // created.
    MDICREATESTRUCTW mdi = {};
    mdi.szClass = kViewFrameClass;
    mdi.szTitle = L"test document";
    mdi.hOwner = instance;
    mdi.x = mdi.y = mdi.cx = mdi.cy = CW_USEDEFAULT;
    // Maximized, so the view's size follows from the size passed to the fixture and not from a
    // default placement.
    mdi.style = WS_MAXIMIZE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    mdi.lParam = LPARAM(doc);
    child_ = HWND(SendMessageW(App().mdiClientWindow, WM_MDICREATE, 0, LPARAM(&mdi)));
    // Stays null if the child could not be created. The steps below and several methods check for
    // that, and tests assert on view() before using it.
    view_ = GetFrameChildView(child_);
    // The one window of the test is the active one, as in the program.
    if (view_) view_->active = 1;
    SetForegroundWindow(frame_);
    if (view_) SetFocus(view_->window);
    // Handles what activation and focus have queued before the full paint, so that the first
    // pixels read are settled ones.
    Pump();
    if (view_) {
        InvalidateRect(view_->window, nullptr, FALSE);
        UpdateWindow(view_->window);
    }
}

// The child goes first, through its MDI client, and takes the document with it. The handles are
// cleared only after the frame is gone, since its procedure still uses the client during
// destruction; the next fixture's frame then starts without one.
ViewWindowFixture::~ViewWindowFixture() {
    if (child_) SendMessageW(App().mdiClientWindow, WM_MDIDESTROY, WPARAM(child_), 0);
    if (frame_) DestroyWindow(frame_);
    App().mdiClientWindow = nullptr;
    App().frameWindow = nullptr;
    Pump();
}

HWND ViewWindowFixture::inner() const { return view_ ? view_->window : nullptr; }

// Returns as soon as the queue is empty and never waits for a message.
void ViewWindowFixture::Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// The packed key sits in the high word of lParam: VK_END alone, 0x23, becomes 0x00230000. The
// result is that of the key message itself, not of the messages pumped after it.
LRESULT ViewWindowFixture::Key(int packedKey) {
    const LRESULT r = SendMessageW(inner(), kViewMessageKey, 0, LPARAM(uint32_t(packedKey) << 16));
    Pump();
    UpdateWindow(inner());
    return r;
}

// Copies the client area into a bitmap first, as GetDIBits reads bitmaps and not windows. The
// result is in rows from the top, so pixel (x, y) is at y * width + x.
std::vector<COLORREF> ViewWindowFixture::Pixels(int* width, int* height) const {
    RECT client = {};
    GetClientRect(inner(), &client);
    *width = client.right;
    *height = client.bottom;
    std::vector<COLORREF> out(size_t(client.right) * size_t(client.bottom));
    HDC dc = GetDC(inner());
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
    HGDIOBJ old = SelectObject(mem, bitmap);
    BitBlt(mem, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    BITMAPINFO bi = {};
    // The negative height asks for the top row first, and 32 bits per pixel leave no padding at
    // the row ends.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), client.right, -client.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    GetDIBits(mem, bitmap, 0, UINT(client.bottom), out.data(), &bi, DIB_RGB_COLORS);
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
    ReleaseDC(inner(), dc);
    // The bitmap holds red and blue in the opposite places to a COLORREF. Pure red arrives as
    // 0x00FF0000 and leaves as 0x000000FF, so it can be compared with RGB values.
    for (COLORREF& c : out) c = RGB(GetBValue(c), GetGValue(c), GetRValue(c));
    return out;
}

// Searches a square, not a circle: radius 2 looks at 5 x 5 pixels. The colour must match exactly,
// and positions outside the window are skipped.
bool ViewWindowFixture::ColourNear(POINT p, int radius, COLORREF colour) const {
    UpdateWindow(inner());
    int width = 0, height = 0;
    const std::vector<COLORREF> pixels = Pixels(&width, &height);
    for (int y = p.y - radius; y <= p.y + radius; ++y)
        for (int x = p.x - radius; x <= p.x + radius; ++x)
            if (x >= 0 && y >= 0 && x < width && y < height && pixels[size_t(y) * size_t(width) + size_t(x)] == colour)
                return true;
    return false;
}

bool ViewWindowFixture::SavePng(const std::wstring& name) const {
    // The whole document window, view, scroll bars and all, as the screen
    // shows it.
    RECT client = {};
    GetClientRect(child_, &client);
    // The child's client origin in screen coordinates, the place in the screen's picture where the
    // copy starts.
    POINT corner = {0, 0};
    ClientToScreen(child_, &corner);
    // Repaints the child and all windows inside it at once, so the copy does not catch stale
    // parts.
    RedrawWindow(child_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    HDC dc = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
    HGDIOBJ old = SelectObject(mem, bitmap);
    BitBlt(mem, 0, 0, client.right, client.bottom, dc, corner.x, corner.y, SRCCOPY);
    const bool ok = SaveBitmapAsPng(mem, client.right, client.bottom, BuildOutputPath(name.c_str()));
    // The bitmap has to leave the device context before it can be deleted.
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
    ReleaseDC(nullptr, dc);
    return ok;
}

bool ViewWindowFixture::SaveInnerPng(const std::wstring& name) const {
    RECT client = {};
    GetClientRect(inner(), &client);
    // Only what is pending gets painted, unlike the full redraw of SavePng.
    UpdateWindow(inner());
    HDC dc = GetDC(inner());
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
    HGDIOBJ old = SelectObject(mem, bitmap);
    BitBlt(mem, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    const bool ok = SaveBitmapAsPng(mem, client.right, client.bottom, BuildOutputPath(name.c_str()));
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
    ReleaseDC(inner(), dc);
    return ok;
}

// Gives -1 when there is no view.
int32_t ViewWindowFixture::Thumb() const { return view_ ? GetScrollBarPos(view_->verticalScrollBar) : -1; }

// The layout run counts as unfinished while mainLayout is set. The limit keeps a run that never
// ends from hanging the test, and the last message is sent in any case, so a document already laid
// out still gets one idle turn.
void RunIdleLayout(View* view, int limit) {
    for (int i = 0; i < limit && view->document->mainLayout; ++i) SendMessageW(view->window, kViewMessageIdle, 0, 0);
    SendMessageW(view->window, kViewMessageIdle, 0, 0);
}
