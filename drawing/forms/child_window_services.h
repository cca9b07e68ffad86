// What the drawing module's own child windows and form controls take from
// the layers above it: the dialog framework (a control's place, style,
// focus and window inside a dialog), the window controls' off-screen
// drawing, the shell's window creation and destruction, and the layout's
// rounding to whole device pixels. The program's start-up fills the table;
// an empty entry means the service is absent.
#pragma once
#include <windows.h>

#include <cstdint>

struct DeviceContext;

struct ChildWindowServices {
    // The window's dialog record exists and belongs to a tabbed dialog.
    int (*isTabbedDialog)(HWND window) = nullptr;
    // Creates the window of the dialog's control with that id in its slot
    // and gives it back; null without a dialog record or such a control.
    HWND (*createDialogControlWindow)(HWND dialog, int id, const wchar_t* className, const wchar_t* name,
                                      uint32_t style, int x, int y, int width, int height,
                                      HINSTANCE instance) = nullptr;
    // The dialog's focus moves to the control with that id, when it exists.
    void (*moveDialogFocus)(HWND dialog, int id) = nullptr;
    int (*enableDialogControl)(HWND dialog, int id, int enable) = nullptr;
    int (*focusDialogControl)(HWND dialog, int id) = nullptr;
    int (*getFocusedControlId)(HWND dialog) = nullptr;
    int (*getDialogControlRect)(HWND dialog, int id, RECT* out) = nullptr;
    uint32_t (*getDialogControlStyle)(HWND dialog, int id) = nullptr;
    // Begins (1) or ends (0) drawing the rectangle off screen: the context
    // and the rectangle are replaced while it lasts; 0 when refused.
    int (*toggleOffscreenDrawing)(int begin, DeviceContext** dc, RECT* rect) = nullptr;
    HWND (*createWindow)(const wchar_t* className, const wchar_t* name, DWORD style, int x, int y, int width,
                         int height, HWND parent, HMENU menu, HINSTANCE instance) = nullptr;
    int (*destroyWindow)(HWND window) = nullptr;
    // A logical length rounded so that it maps to whole device pixels.
    int32_t (*deviceToLogicalWidthRounded)(const DeviceContext* dc, int32_t width) = nullptr;
};

ChildWindowServices& GetChildWindowServices();
