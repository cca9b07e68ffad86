#include "control_host.h"


#include <cstring>

#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/fonts.h"
#include "graphics/pens_brushes.h"
#include "tests/support/png_writer.h"
#include "tests/support/test_paths.h"

namespace {

const wchar_t kHostClass[] = L"qlvControlHost";

LRESULT CALLBACK HostProcedure(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    // The host is attached once its record stands.
    auto* host = reinterpret_cast<ControlHost*>(GetWindowLongPtrW(w, GWLP_USERDATA));
    if (!host) return DefWindowProcW(w, m, wp, lp);
    return host->Deliver(m, wp, lp);
}

void RegisterHostClass() {
    static bool done = false;
    if (done) return;
    WNDCLASSW wc = {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = HostProcedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kHostClass;
    wc.cbWndExtra = kDialogWindowExtra;
    RegisterClassW(&wc);
    done = true;
}

}  // namespace

namespace {
HWND CreateHostWindow(int w, int h, DWORD style, ControlHost* host) {
    RegisterHostClass();
    return CreateWindowExW(0, kHostClass, L"host", style, 0, 0, w, h, nullptr, nullptr, GetModuleHandleW(nullptr), host);
}
}  // namespace

ControlHost::ControlHost(int w, int h, DWORD style)
    : width(w), height(h), window(CreateHostWindow(w, h, style, this)), record(*CreateHostDialogRecord(window)) {
    // The host stands for a dialog that has the keyboard focus.
    record.flags |= kRecordHasFocus;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    HDC screen = GetDC(nullptr);
    memory = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(nullptr, screen);
    previous = SelectObject(memory, bitmap);
}

ControlHost::~ControlHost() {
    DestroyHostDialogRecord(&record);
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

ControlRecord* ControlHost::Add(uint32_t kind, const wchar_t* text, RECT rect, uint32_t id, uint32_t style) {
    ControlRecord* c = CreateWindowlessControl(&record, text, &rect, id, style, kind, nullptr, DefDialogHandler);
    return c ? Adopt(c, kind, rect, id, style) : nullptr;
}

ControlRecord* ControlHost::Adopt(ControlRecord* c, uint32_t kind, RECT rect, uint32_t id, uint32_t style) {
    const int slot = record.count;
    if (!SetDialogControlCount(&record, slot + 1)) return nullptr;
    DialogControlEntry& e = record.controls[slot];
    e.handler = c;
    e.kind = int32_t(kind);
    e.id = int32_t(id);
    e.rect = rect;
    e.style = style | kStyleVisible;
    e.isPushButton = kind == kControlButton && (style & 7) <= 1 ? 1 : 0;
    return c;
}

LRESULT ControlHost::Send(ControlRecord* control, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallControlHandler(&record, control, message, wParam, lParam);
}

void ControlHost::Type(const wchar_t* text) {
    for (; *text; ++text) Deliver(WM_CHAR, WPARAM(*text), 1);
}

void ControlHost::Focus(ControlRecord* control) {
    for (int i = 0; i < record.count; ++i)
        if (record.controls[i].handler == control) SetFocusToControl(&record, i);
}

void ControlHost::Pump() {
    MSG msg;
    while (PeekMessageW(&msg, window, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

ControlRecord* ControlHost::ControlAt(int x, int y) const {
    POINT p = {x, y};
    for (int32_t i = record.count - 1; i >= 0; --i) {
        ControlRecord* c = record.controls[i].handler;
        RECT r = ControlRect(c);
        if (PtInRect(&r, p) && !(c->style & kControlDisabled)) return c;
    }
    return nullptr;
}

LRESULT ControlHost::Deliver(UINT message, WPARAM wParam, LPARAM lParam) { return Route(message, wParam, lParam); }

LRESULT ControlHost::Route(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN: {
            ControlRecord* target = record.captureControl ? record.captureControl : ControlAt(PointX(lParam), PointY(lParam));
            return target ? CallControlHandler(&record, target, message, wParam, lParam) : 0;
        }
        case WM_CHAR:
        case WM_SYSCHAR:
        case kMsgKey:
            return FocusedControl() ? CallControlHandler(&record, FocusedControl(), message, wParam, lParam) : 0;
        case WM_TIMER:
            if (record.timerControl && wParam == record.timerId)
                return CallControlHandler(&record, record.timerControl, message, wParam, lParam);
            KillTimer(window, wParam);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            DeviceContext* dc = BeginPaintDC(window, &ps);
            if (dc) {
                for (int32_t i = 0; i < record.count; ++i)
                    CallControlHandler(&record, record.controls[i].handler, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
                EndPaintDC(window, &ps);
            }
            return 0;
        }
        case WM_ERASEBKGND: {
            RECT r;
            GetClientRect(window, &r);
            FillRect(reinterpret_cast<HDC>(wParam), &r, GetSysColorBrush(COLOR_BTNFACE));
            return 1;
        }
        case WM_COMMAND:
        case WM_HSCROLL:
        case WM_VSCROLL:
        case kMsgUnusedKey:
        case kMsgUnusedChar:
        case kMsgUnusedSysChar:
        case kMsgRangeEmptied:
        case kMsgOwnerDraw:
            messages.push_back({message, wParam, lParam});
            return 0;
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

void ControlHost::PaintAll(COLORREF background) {
    RECT all = {0, 0, width, height};
    DeviceContext* dc = GetDeviceContextForHDC(nullptr, memory, kDCMemory);
    if (background == kDialogBackground) {
        FillLogicalRect(dc, &all, GetStockBrush(14));
    } else {
        HBRUSH brush = CreateSolidBrush(background);
        FillRect(memory, &all, brush);
        DeleteObject(brush);
    }
    for (int32_t i = 0; i < record.count; ++i)
        CallControlHandler(&record, record.controls[i].handler, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    ForgetDCInFonts(dc);
    DeleteDeviceContext(dc);
    GdiFlush();
}

COLORREF ControlHost::Pixel(int x, int y) const { return GetPixel(memory, x, y); }

int ControlHost::CountPixels(const RECT& area, COLORREF colour) const {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (GetPixel(memory, x, y) == colour) ++n;
    return n;
}

bool SaveDCAsPng(HDC hdc, int width, int height, const std::wstring& path) {
    return SaveBitmapAsPng(hdc, width, height, path);
}

bool ControlHost::SavePng(const wchar_t* name, int scale) const {
    if (scale <= 1) return SaveDCAsPng(memory, width, height, BuildOutputPath(name));
    HDC screen = GetDC(nullptr);
    HDC big = CreateCompatibleDC(screen);
    HBITMAP bits = CreateCompatibleBitmap(screen, width * scale, height * scale);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(big, bits);
    StretchBlt(big, 0, 0, width * scale, height * scale, memory, 0, 0, width, height, SRCCOPY);
    const bool ok = SaveDCAsPng(big, width * scale, height * scale, BuildOutputPath(name));
    SelectObject(big, old);
    DeleteObject(bits);
    DeleteDC(big);
    return ok;
}

std::vector<HostMessage> ControlHost::Taken(UINT message) const {
    std::vector<HostMessage> out;
    for (const HostMessage& m : messages)
        if (m.message == message) out.push_back(m);
    return out;
}

std::vector<uint32_t> ControlHost::Codes(uint32_t id) const {
    std::vector<uint32_t> out;
    for (const HostMessage& m : messages)
        if (m.message == WM_COMMAND && LOWORD(m.wParam) == id) out.push_back(HIWORD(m.wParam));
    return out;
}
