// A window that hosts windowless controls the way a dialog does: it keeps
// their dialog record, routes the mouse to the control under the point (or
// the one holding the capture), keys and characters to the focus control and
// timers to the timer control, and records what the controls report.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "controls/control_framework.h"

constexpr COLORREF kDialogBackground = 0xFF000001;

struct HostMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class ControlHost {
public:
    explicit ControlHost(int width = 400, int height = 300, DWORD style = WS_POPUP | WS_VISIBLE);
    ~ControlHost();
    ControlHost(const ControlHost&) = delete;
    ControlHost& operator=(const ControlHost&) = delete;

    ControlRecord* Add(uint32_t kind, const wchar_t* text, RECT rect, uint32_t id, uint32_t style);
    // Enters a control made elsewhere (its own owner procedure) in the table.
    ControlRecord* Adopt(ControlRecord* control, uint32_t kind, RECT rect, uint32_t id, uint32_t style);
    LRESULT Send(ControlRecord* control, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Messages to the host window, as the system would deliver them.
    LRESULT Deliver(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void MouseDown(int x, int y) { Deliver(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
    void MouseMove(int x, int y, bool held = true) { Deliver(WM_MOUSEMOVE, held ? MK_LBUTTON : 0, MAKELPARAM(x, y)); }
    void MouseUp(int x, int y) { Deliver(WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }
    void Click(int x, int y) {
        MouseDown(x, y);
        MouseUp(x, y);
    }
    // A key as the program's keyboard layer sends it: message 1125 with the
    // virtual key and the modifier bits (Shift 0x100, Ctrl 0x200, Alt 0x400).
    void Key(uint32_t keyWithModifiers) { Deliver(kMsgKey, 0, LPARAM(uintptr_t(keyWithModifiers) << 16)); }
    void Type(const wchar_t* text);
    void Focus(ControlRecord* control);
    // Runs the posted messages of the host window.
    void Pump();

    // Paints every control into a memory bitmap of the host's size over
    // the given background (kDialogBackground: the dialog background brush);
    // Pixel reads it back.
    void PaintAll(COLORREF background = GetSysColor(COLOR_BTNFACE));
    COLORREF Pixel(int x, int y) const;
    int CountPixels(const RECT& area, COLORREF colour) const;
    // Under the build folder's test output, enlarged `scale` times.
    bool SavePng(const wchar_t* name, int scale = 1) const;

    std::vector<HostMessage> Taken(UINT message) const;
    // The notification codes of WM_COMMAND for a control id, in order.
    std::vector<uint32_t> Codes(uint32_t id) const;
    void ClearMessages() { messages.clear(); }

    // The controls in the order they were added, and the one holding the
    // keyboard focus (null for none).
    int ControlCount() const { return record.count; }
    ControlRecord* Control(int i) const { return record.controls[i].handler; }
    ControlRecord* FocusedControl() const {
        return record.focused >= 0 && record.focused < record.count ? record.controls[record.focused].handler : nullptr;
    }

    int width, height;
    HWND window = nullptr;
    DialogRecord& record;
    std::vector<HostMessage> messages;

private:
    LRESULT Route(UINT message, WPARAM wParam, LPARAM lParam);
    ControlRecord* ControlAt(int x, int y) const;
    HDC memory = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
};

// Saves the bitmap selected in a memory DC as a PNG.
bool SaveDCAsPng(HDC hdc, int width, int height, const std::wstring& path);
