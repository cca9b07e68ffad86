// A plain top-level window for the tests of the drawing module's own
// child windows: it records the commands and messages its children send
// and has room for a dialog record.
#pragma once
#include <windows.h>

#include <functional>
#include <vector>

struct DeviceContext;

class FormsTestWindow {
public:
    explicit FormsTestWindow(int width = 400, int height = 300, bool shown = false);
    ~FormsTestWindow();
    FormsTestWindow(const FormsTestWindow&) = delete;
    FormsTestWindow& operator=(const FormsTestWindow&) = delete;

    int CountCommands(WPARAM wParam) const;
    int CountMessages(UINT message) const;

    struct Received {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    HWND window = nullptr;
    std::vector<Received> received;
    // Paints the client area on WM_PAINT when set (a paint context of the
    // window's own mapping).
    std::function<void(DeviceContext*)> paint;
};
