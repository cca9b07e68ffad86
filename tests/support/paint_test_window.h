// A top-level test window whose WM_PAINT paints a view through the
// document window's painting path, and a reader of its client pixels.
#pragma once
#include <windows.h>

#include <vector>

struct View;

class PaintTestWindow {
public:
    PaintTestWindow(View* view, int width, int height);
    ~PaintTestWindow();
    PaintTestWindow(const PaintTestWindow&) = delete;
    PaintTestWindow& operator=(const PaintTestWindow&) = delete;

    HWND hwnd() const { return window; }
    // Invalidates the client area and paints it now.
    void Repaint();
    // The client area's pixels, row by row (COLORREF values).
    std::vector<COLORREF> ReadPixels(int* width, int* height) const;

private:
    HWND window = nullptr;
};
