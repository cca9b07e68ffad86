// Searching documents built in code (10, 100 and 1000 pages): a word that
// is nowhere (the whole text is walked) and a frequent word found hit after
// hit to the end; prints milliseconds, milliseconds per page and the ratio
// of the per-page cost at 1000 pages to that at 10 (linear: about 1), and
// the longest stretch between two passes of the message pump.
#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "docmodel/document.h"
#include "shell/document_life.h"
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

// The fastest of a few runs: the machine is shared.
Result Search(int asked, const wchar_t* word) {
    Result best{0, 0, 0};
    const int repeats = asked >= 1000 ? 3 : 5;
    for (int r = 0; r < repeats; ++r) {
        Document* doc = BuildPagedDocument(asked);
        const int pages = LayOutAllPages(doc);
        View* view = NewView(doc);
        SearchParameters p{};
        std::wcsncpy(p.findText, word, kSearchTextUnits - 1);
        gLastPoll = Seconds();
        const double start = Seconds();
        int hits = 0;
        while (FindText(view, &p, p.findText)) ++hits;
        const double ms = (Seconds() - start) * 1000.0;
        if (r == 0 || ms < best.ms) best = Result{ms, hits, pages};
        FreeView(view);
        FreeDocument(doc);
    }
    return best;
}

void Series(const wchar_t* word, const char* label) {
    double at10 = 0, at1000 = 0;
    for (int pages : {10, 100, 1000}) {
        const Result r = Search(pages, word);
        const double perPage = r.pages > 0 ? r.ms / r.pages : 0;
        std::printf("%-9s %5d pages %7d hits %10.2f ms %9.4f ms/page\n", label, r.pages, r.hits, r.ms, perPage);
        if (pages == 10) at10 = perPage;
        if (pages == 1000) at1000 = perPage;
    }
    std::printf("%-9s ratio of ms/page at 1000 pages to 10: %.2f\n", label, at10 > 0 ? at1000 / at10 : 0.0);
}

}  // namespace

int wmain() {
    InstallSearchHooks();
    ScopedExactMeasurer exact;
    SetEscapePollHook(NotePoll);
    Series(L"zqxjv", "absent");
    Series(L"column", "frequent");
    std::printf("message pump: %d passes, longest gap %.0f ms\n", gPolls, gLongestGap * 1000.0);
    SetEscapePollHook(nullptr);
    return 0;
}
