// Searching documents built in code (10, 100 and 1000 pages): a word that
// is nowhere (the whole text is walked) and a frequent word found hit after
// hit to the end; prints milliseconds, milliseconds per page and the ratio
// of the per-page cost at 1000 pages to that at 10 (linear: about 1), and
// the longest stretch between two passes of the message pump. The frequent
// word is searched once more in a document window that is painted after
// every hit, as the program shows each one (needs a display): its first
// hits give the cost of one hit, which must stay the same at any length.
#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "docmodel/document.h"
#include "layout/paint_pages.h"
#include "view/document_life.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/paged_documents.h"
#include "tools/find_replace.h"
#include "tools/search_walk.h"
#include "view/view_cursor.h"
#include "view/view_text_services.h"

namespace {

double Seconds() {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return double(now.QuadPart) / double(frequency.QuadPart);
}

double gLastPoll = 0, gLongestGap = 0;
int gPolls = 0;
int NotePoll() {
    const double now = Seconds();
    if (gLastPoll > 0 && now - gLastPoll > gLongestGap) gLongestGap = now - gLastPoll;
    gLastPoll = now;
    ++gPolls;
    return 1;
}

struct Result {
    double ms;
    int hits;
    int pages;
};

View* gPainted = nullptr;
constexpr int kShownHits = 400;

LRESULT CALLBACK SearchWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT && gPainted) {
        PaintViewWindow(gPainted);
        return 0;
    }
    if (message == WM_ERASEBKGND) return 1;
    return DefWindowProcW(window, message, wParam, lParam);
}

// The fastest of a few runs: the machine is shared. With a window, each
// hit is painted.
Result Search(int asked, const wchar_t* word, HWND window) {
    Result best{0, 0, 0};
    const int repeats = asked >= 1000 ? 3 : 5;
    for (int r = 0; r < repeats; ++r) {
        Document* doc = BuildPagedDocument(asked);
        const int pages = LayOutAllPages(doc);
        View* view = NewView(doc);
        view->window = window;
        gPainted = window ? view : nullptr;
        SearchParameters p{};
        std::wcsncpy(p.findText, word, kSearchTextUnits - 1);
        gLastPoll = Seconds();
        const double start = Seconds();
        int hits = 0;
        // Shown hits are painted one by one: the first kShownHits of them
        // give the cost of a hit, which must not grow with the document.
        while ((!window || hits < kShownHits) && FindText(view, &p, p.findText)) {
            ++hits;
            if (window) UpdateWindow(window);
        }
        const double ms = (Seconds() - start) * 1000.0;
        if (r == 0 || ms < best.ms) best = Result{ms, hits, pages};
        gPainted = nullptr;
        view->window = nullptr;
        FreeView(view);
        FreeDocument(doc);
    }
    return best;
}

void Series(const wchar_t* word, const char* label, HWND window = nullptr) {
    double at10 = 0, at1000 = 0;
    for (int pages : {10, 100, 1000}) {
        const Result r = Search(pages, word, window);
        const double perPage = r.pages > 0 ? r.ms / r.pages : 0;
        const double perHit = r.hits > 0 ? r.ms / r.hits : 0;
        std::printf("%-9s %5d pages %7d hits %10.2f ms %9.4f ms/page %9.4f ms/hit\n", label, r.pages, r.hits, r.ms,
                    perPage, r.hits > 0 ? r.ms / r.hits : 0.0);
        if (pages == 10) at10 = window ? perHit : perPage;
        if (pages == 1000) at1000 = window ? perHit : perPage;
    }
    std::printf("%-9s ratio of ms/%s at 1000 pages to 10: %.2f\n", label, window ? "hit" : "page",
                at10 > 0 ? at1000 / at10 : 0.0);
}

}  // namespace

int wmain() {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    InstallSearchHooks();
    ScopedExactMeasurer exact;
    SetEscapePollHook(NotePoll);
    Series(L"zqxjv", "absent");
    Series(L"column", "frequent");
    WNDCLASSW wc = {};
    wc.lpfnWndProc = SearchWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"SearchBench";
    RegisterClassW(&wc);
    if (HWND window = CreateWindowExW(0, L"SearchBench", L"search", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1000,
                                      800, nullptr, nullptr, wc.hInstance, nullptr)) {
        Series(L"column", "shown", window);
        DestroyWindow(window);
    } else {
        std::printf("no display: the shown series is left out\n");
    }
    std::printf("message pump: %d passes, longest gap %.0f ms\n", gPolls, gLongestGap * 1000.0);
    SetEscapePollHook(nullptr);
    return 0;
}
