// A frame of the test with its MDI client, and a real document window
// ("WP" with its "WPCHILD" view window) on a laid-out document.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

struct Document;
struct View;

class ViewWindowFixture {
public:
    // The frame's client size in pixels; the document is the test's (the
    // window frees it).
    ViewWindowFixture(Document* doc, int width, int height);
    ~ViewWindowFixture();
    ViewWindowFixture(const ViewWindowFixture&) = delete;
    ViewWindowFixture& operator=(const ViewWindowFixture&) = delete;

    View* view() const { return view_; }
    HWND child() const { return child_; }
    HWND inner() const;
    // Dispatches what is queued (posted keys of commands among it).
    static void Pump();
    // A key as the message loop sends it: message 1125 with the packed key.
    LRESULT Key(int packedKey);
    // The inner window's pixels, read from its device context.
    std::vector<COLORREF> Pixels(int* width, int* height) const;
    // A pixel of the colour within `radius` pixels of the point (after the
    // window painted what is pending): a selection handle's outline.
    bool ColourNear(POINT p, int radius, COLORREF colour) const;
    bool SavePng(const std::wstring& name) const;
    // The inner window alone, read from its device context (what the view
    // painted, without the caret).
    bool SaveInnerPng(const std::wstring& name) const;
    int32_t Thumb() const;

private:
    HWND frame_ = nullptr;
    HWND child_ = nullptr;
    View* view_ = nullptr;
};

// Idle messages as the message loop sends them while its queue is empty,
// until the document's layout run has ended (at most `limit` slices).
void RunIdleLayout(View* view, int limit = 4000);
