// What a window shows on the screen, read back pixel by pixel (0x00RRGGBB),
// for scenarios that look at the pages as a user does.
#pragma once
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

struct ScreenPixels {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x] & 0xFFFFFF; }
    bool operator==(const ScreenPixels& o) const {
        return width == o.width && height == o.height && pixels == o.pixels;
    }
};

// Whether two captures of one window agree inside the rectangle.
inline bool SamePixelsIn(const ScreenPixels& a, const ScreenPixels& b, const RECT& r) {
    if (a.width != b.width || a.height != b.height) return false;
    for (int y = std::max(0, int(r.top)); y < std::min(a.height, int(r.bottom)); ++y)
        for (int x = std::max(0, int(r.left)); x < std::min(a.width, int(r.right)); ++x)
            if (a.At(x, y) != b.At(x, y)) return false;
    return true;
}

// The widest run of white (paper) across the rows, every 8th row looked at:
// how wide the page shows.
inline int PaperAcross(const ScreenPixels& p) {
    int best = 0;
    for (int y = 0; y < p.height; y += 8) {
        int first = -1, last = -1;
        for (int x = 0; x < p.width; ++x)
            if (p.At(x, y) == 0xFFFFFF) (first < 0 ? first : last) = x, last = x;
        if (first >= 0 && last - first + 1 > best) best = last - first + 1;
    }
    return best;
}

// The window's client area (or, with `client` false, its whole rectangle).
inline ScreenPixels CaptureWindowPixels(HWND window, bool client = true) {
    ScreenPixels p;
    RECT r;
    POINT origin{0, 0};
    if (client) {
        GetClientRect(window, &r);
        ClientToScreen(window, &origin);
    } else {
        GetWindowRect(window, &r);
        origin = {r.left, r.top};
        r = {0, 0, r.right - r.left, r.bottom - r.top};
    }
    p.width = r.right;
    p.height = r.bottom;
    if (p.width <= 0 || p.height <= 0) return p;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), p.width, -p.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, p.width, p.height, screen, origin.x, origin.y, SRCCOPY);
    ReleaseDC(nullptr, screen);
    GdiFlush();
    const auto* px = static_cast<const uint32_t*>(bits);
    p.pixels.assign(px, px + size_t(p.width) * p.height);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return p;
}

// The horizontal spans of ink across the middle half of a window's height
// (texts whose words lie closer than `gap` pixels count as one), left to
// right.
inline std::vector<std::pair<int, int>> InkSpans(HWND window, int gap) {
    const ScreenPixels p = CaptureWindowPixels(window, true);
    std::vector<std::pair<int, int>> spans;
    for (int x = 0; x < p.width; ++x) {
        bool ink = false;
        for (int y = p.height / 4; y < p.height * 3 / 4 && !ink; ++y) ink = (p.At(x, y) & 0xFF) < 0x60;
        if (!ink) continue;
        if (!spans.empty() && x - spans.back().second <= gap) spans.back().second = x;
        else spans.push_back({x, x});
    }
    return spans;
}

// The white fields of the strip's lists along its middle row (or the row
// given), left to right, as spans of x.
inline std::vector<std::pair<int, int>> ListFields(const ScreenPixels& p, int row = -1) {
    std::vector<std::pair<int, int>> fields;
    const int y = row >= 0 && row < p.height ? row : p.height / 2;
    for (int x = 0; x < p.width; ++x) {
        if (p.At(x, y) != 0xFFFFFF) continue;
        int end = x;
        while (end + 1 < p.width && p.At(end + 1, y) == 0xFFFFFF) ++end;
        if (end - x >= 20) fields.push_back({x, end});
        x = end;
    }
    return fields;
}

// The point inside a strip's one narrow white field (its list box, the
// View strip's zoom box): the first row that crosses a field narrower than
// half the strip (its top row is a white edge all along), a little below
// it. {-1, -1} when the strip shows no such field or more than one.
inline POINT NarrowListFieldPoint(const ScreenPixels& strip) {
    for (int row = 1; row < strip.height; ++row) {
        std::vector<std::pair<int, int>> fields = ListFields(strip, row);
        std::erase_if(fields, [&](const std::pair<int, int>& f) { return f.second - f.first > strip.width / 2; });
        if (fields.size() > 1) break;
        if (fields.size() == 1) return POINT{(fields[0].first + fields[0].second) / 2, row + 3};
    }
    return POINT{-1, -1};
}
