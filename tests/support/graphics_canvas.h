// A memory bitmap to paint on in logical units (1/1200 inch) at 96 pixels
// per inch, with pixel reads and a BMP dump for a person to look at.
#pragma once
#include <windows.h>

#include <string>

struct DeviceContext;

class GraphicsCanvas {
public:
    GraphicsCanvas(int width, int height, int logicalScale = 1200, int deviceScale = 96);
    ~GraphicsCanvas();
    GraphicsCanvas(const GraphicsCanvas&) = delete;
    GraphicsCanvas& operator=(const GraphicsCanvas&) = delete;

    DeviceContext* dc() const { return context; }
    HDC hdc() const;
    void Clear(COLORREF colour = RGB(255, 255, 255));
    COLORREF Pixel(int x, int y) const;
    int CountPixels(const RECT& area, COLORREF colour) const;
    // Bounding box of pixels other than background inside the canvas.
    RECT InkBounds(COLORREF background = RGB(255, 255, 255)) const;
    bool SaveBmp(const wchar_t* name) const;  // under the build folder's test output
    // A 24-bit PNG under the build folder's test output (a relative name)
    // or at an absolute path.
    bool SavePng(const wchar_t* name) const;

    int width, height;

private:
    DeviceContext* context;
};
