// Page layout of documents built in code (1, 10, 100 and 1000 pages of
// headings, widow-controlled paragraphs, notes at the page foot and
// two-column sections), laid out
// anew with the exact measurer and with the installed fonts; prints the
// pages, milliseconds per page and the ratio of the per-page time at 1000
// pages to that at 10 (cost should grow linearly: about 1). Then the same
// for RTF documents of 1 to 1000 sections that open with a contents list
// of page references to bookmarked headings, read by the RTF reader ("refs").
#include <windows.h>

#include <cstdio>

#include <functional>
#include <string>

#include "docmodel/document.h"
#include "view/document_life.h"
#include "tests/support/document_loading.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/field_fixtures.h"
#include "tests/support/long_documents.h"
#include "tests/support/paged_documents.h"
#include "tests/support/test_paths.h"

namespace {

double Seconds() {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return double(now.QuadPart) / double(frequency.QuadPart);
}

// The machine is shared: each size is laid out anew several times and
// the fastest run counts; the small ones, which one busy moment weighs on
// most, more often.
double PerPage(int asked, const char* label, const std::function<Document*(int)>& build) {
    const int repeats = asked >= 1000 ? 5 : asked >= 100 ? 9 : 31;
    double best = 0, bestAgain = 0;
    int pages = 0;
    for (int r = 0; r < repeats; ++r) {
        Document* doc = build(asked);
        if (!doc) break;
        const double start = Seconds();
        pages = LayOutAllPages(doc);
        const double ms = (Seconds() - start) * 1000.0;
        // Once more over the same document: the stored forms have their room.
        const double again = Seconds();
        LayOutAllPages(doc);
        const double againMs = (Seconds() - again) * 1000.0;
        if (r == 0 || ms < best) best = ms;
        if (r == 0 || againMs < bestAgain) bestAgain = againMs;
        FreeDocument(doc);
    }
    const double perPage = pages > 0 ? best / pages : 0;
    std::printf("%-6s %5d pages asked %5d laid out %9.2f ms %8.4f ms/page (again: %8.4f ms/page)\n", label, asked,
                pages, best, perPage, pages > 0 ? bestAgain / pages : 0);
    return perPage;
}

Document* PagedDocument(int pages) { return BuildPagedDocument(pages, true); }

void Series(const char* label, const std::function<Document*(int)>& build = PagedDocument) {
    double at10 = 0, at1000 = 0;
    for (int pages : {1, 10, 100, 1000}) {
        const double p = PerPage(pages, label, build);
        if (pages == 10) at10 = p;
        if (pages == 1000) at1000 = p;
    }
    std::printf("%-6s ratio of ms/page at 1000 pages to 10: %.2f\n", label, at10 > 0 ? at1000 / at10 : 0.0);
}

}  // namespace

int wmain() {
    {
        ScopedExactMeasurer exact;
        Series("exact");
    }
    Series("fonts");
    // Each bookmark the layout meets is entered with its paragraph's place
    // in the body: a cost per bookmark that grows with the document shows here.
    // The RTF reader takes its control words from the language file.
    static BuiltLanguageScope* const language = new BuiltLanguageScope;  // freed by the process's end
    (void)language;
    ScopedExactMeasurer exact;
    ScratchFolder scratch;
    Series("refs", [&](int sections) {
        return LoadBytesIntoNewDocument(scratch.File(L"refs.rtf"), LongRtf(sections));
    });
    return 0;
}
