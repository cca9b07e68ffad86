// Typing into a document window: a character typed in the middle of a
// 500-page and of a 50-page document, timed from WM_CHAR to the end of the
// window's repaint, with the fast update after typing and with it off.
// Between keys the idle work runs to its end untimed (the pending update is
// flushed and the layout completed), as when a typist pauses. Prints the
// median of 50 keys (and of the edit alone, before the repaint), one full
// layout of the document, and their ratio.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "docmodel/cursor_editing.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "layout/fast_update.h"
#include "layout/paint_pages.h"
#include "layout/pagination.h"
#include "view/document_life.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/paged_documents.h"
#include "view/view_cursor.h"

namespace {

View* gView = nullptr;

double Seconds() {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return double(now.QuadPart) / double(frequency.QuadPart);
}

LRESULT CALLBACK TypingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CHAR:
            if (gView) TypeTextAtCursor(gView, wchar_t(wParam));
            return 0;
        case WM_PAINT:
            if (gView) {
                PaintViewWindow(gView);
                return 0;
            }
            break;
        case WM_ERASEBKGND: return 1;
        default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// The idle work of a pause: the pending update flushed, the layout done.
void Pause(Document* doc) {
    FlushFastUpdate(doc);
    while (doc->mainLayout)
        if (!RelayoutToPage(doc, 0x7FFF, 1) && doc->mainLayout) break;
    Pump();
}

// A place in the middle of a text run of the middle page.
TextPosition MiddlePlace(Document* doc) {
    const int page = doc->pageCount / 2;
    for (Paragraph* p = doc->body.areas[page].firstParagraph; p; p = p->next) {
        for (int k = 0; k < p->runCount; ++k) {
            const TextRun& r = p->runs[k];
            if ((r.areaColumn & 0x0FFF) == page && r.length > 20 && !(r.flags & 0x0020))
                return TextPosition{p, uint16_t(r.offset + r.length / 2), 0, 0};
        }
        if (p == doc->body.areas[page].lastParagraph) break;
    }
    return TextPosition{doc->body.areas[page].firstParagraph, 0, 0, 0};
}

struct Result {
    int pages;
    double layoutMs;
    double keyMs;
    double editMs;  // WM_CHAR alone
};

Result Measure(HWND window, int asked, bool fast) {
    Document* doc = BuildPagedDocument(asked);
    double start = Seconds();
    const int pages = LayOutAllPages(doc);
    const double layoutMs = (Seconds() - start) * 1000.0;
    View* view = NewView(doc);
    view->window = window;
    gView = view;
    TextPosition at = MiddlePlace(doc);
    SetViewCursorSimple(view, &doc->body, &at, nullptr);
    view->scrollY = doc->pages[doc->pageCount / 2].y;
    SetFastUpdateEnabled(fast ? 1 : 0);
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    std::vector<double> keys, edits;
    for (int i = 0; i < 50; ++i) {
        Pause(doc);
        start = Seconds();
        SendMessageW(window, WM_CHAR, WPARAM(L'a' + i % 26), 1);
        edits.push_back((Seconds() - start) * 1000.0);
        UpdateWindow(window);
        keys.push_back((Seconds() - start) * 1000.0);
    }
    std::sort(edits.begin(), edits.end());
    Pause(doc);
    std::sort(keys.begin(), keys.end());
    gView = nullptr;
    view->window = nullptr;
    FreeView(view);
    FreeDocument(doc);
    SetFastUpdateEnabled(1);
    return {pages, layoutMs, keys[keys.size() / 2], edits[edits.size() / 2]};
}

}  // namespace

int wmain() {
    ScopedExactMeasurer exact;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = TypingWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TypingBench";
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, L"TypingBench", L"typing", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1000, 800,
                                  nullptr, nullptr, wc.hInstance, nullptr);
    if (!window) {
        std::printf("no window\n");
        return 1;
    }
    std::printf("%-6s %-9s %12s %12s %12s %10s\n", "pages", "fast path", "layout ms", "key ms", "of it edit", "ratio");
    for (int asked : {500, 50}) {
        for (bool fast : {true, false}) {
            const Result r = Measure(window, asked, fast);
            std::printf("%-6d %-9s %12.1f %12.3f %12.3f %9.2f%%\n", r.pages, fast ? "on" : "off", r.layoutMs, r.keyMs,
                        r.editMs, r.layoutMs > 0 ? 100.0 * r.keyMs / r.layoutMs : 0.0);
        }
    }
    DestroyWindow(window);
    return 0;
}
