// Documents of 10, 100 and 1000 pages with (and without) notes at the page foot, odd and
// even headers and footers with page numbers and objects, and square
// objects anchored to paragraphs and pages: laid out in one run and again
// page by page (a run stopped after every page and resumed), with the
// exact measurer. Prints the pages, milliseconds per page of both, the
// ratio of the per-page time at 1000 pages to 10, and whether the resumed
// run came out as the uninterrupted one, field by field. Then a note that
// goes on over pages, of 1,000, 10,000 and 100,000 lines, the same way.
#include <windows.h>

#include <cstdio>
#include <string>

#include "docmodel/document.h"
#include "layout/line_records.h"
#include "layout/pagination.h"
#include "view/document_life.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/paged_documents.h"

namespace {

double Seconds() {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return double(now.QuadPart) / double(frequency.QuadPart);
}

Document* Build(int pages, bool notes) {
    Document* doc = BuildPagedDocument(pages, notes);
    AddAnchoredTestObjects(doc, 7);
    AddPagedHeaders(doc);
    return doc;
}

double Measure(int asked, bool notes) {
    Document* whole = Build(asked, notes);
    double start = Seconds();
    const int pages = LayOutAllPages(whole);
    const double wholeMs = (Seconds() - start) * 1000.0;
    const LayoutSnapshot expected = TakeLayoutSnapshot(whole);
    FreeDocument(whole);

    Document* byPage = Build(asked, notes);
    start = Seconds();
    RestartLayoutAtPage(byPage, 0, 1);
    int slices = 0;
    while (byPage->mainLayout && slices < 100000) {
        LayoutContext* c = byPage->mainLayout;
        c->flags = (c->flags & ~kRunStopMask) | kRunStopPage;
        c->targetPage = byPage->pageCount - 1;
        ++slices;
        if (RunLayoutGuarded(c)) break;
    }
    const double slicedMs = (Seconds() - start) * 1000.0;
    const std::string difference = CompareLayoutSnapshots(expected, TakeLayoutSnapshot(byPage));
    FreeDocument(byPage);
    const double perPage = pages > 0 ? wholeMs / pages : 0;
    std::printf("%-8s %5d pages asked %5d laid out, %4d objects placed: %9.2f ms %7.4f ms/page; %5d slices %7.4f ms/page; "
                "resumed %s\n",
                notes ? "notes" : "no notes", asked, pages, expected.objectsPlaced, wholeMs, perPage, slices, pages > 0 ? slicedMs / pages : 0,
                difference.empty() ? "equal to one run" : difference.c_str());
    return perPage;
}

// A note that goes on over many pages: laid out in one run and page by
// page, as above; the time a page should not grow with the note's length.
double MeasureLongNote(int noteParagraphs) {
    Document* whole = BuildLongNoteDocument(noteParagraphs, 200);
    double start = Seconds();
    const int pages = LayOutAllPages(whole);
    const double wholeMs = (Seconds() - start) * 1000.0;
    const LayoutSnapshot expected = TakeLayoutSnapshot(whole);
    FreeDocument(whole);
    Document* byPage = BuildLongNoteDocument(noteParagraphs, 200);
    start = Seconds();
    RestartLayoutAtPage(byPage, 0, 1);
    int slices = 0;
    while (byPage->mainLayout && slices < 100000) {
        LayoutContext* c = byPage->mainLayout;
        c->flags = (c->flags & ~kRunStopMask) | kRunStopPage;
        c->targetPage = byPage->pageCount - 1;
        ++slices;
        if (RunLayoutGuarded(c)) break;
    }
    const double slicedMs = (Seconds() - start) * 1000.0;
    const std::string difference = CompareLayoutSnapshots(expected, TakeLayoutSnapshot(byPage));
    FreeDocument(byPage);
    const double perPage = pages > 0 ? wholeMs / pages : 0;
    std::printf("long note %6d lines: %5d pages %9.2f ms %7.4f ms/page; %5d slices %7.4f ms/page; resumed %s\n",
                noteParagraphs, pages, wholeMs, perPage, slices, pages > 0 ? slicedMs / pages : 0,
                difference.empty() ? "equal to one run" : difference.c_str());
    return perPage;
}

}  // namespace

int wmain() {
    ScopedExactMeasurer exact;
    for (bool notes : {true, false}) {
        double at10 = 0, at1000 = 0;
        for (int pages : {10, 100, 1000}) {
            const double p = Measure(pages, notes);
            if (pages == 10) at10 = p;
            if (pages == 1000) at1000 = p;
        }
        std::printf("%-8s ratio of ms/page at 1000 pages to 10: %.2f\n", notes ? "notes" : "no notes",
                    at10 > 0 ? at1000 / at10 : 0.0);
    }
    const double shortNote = MeasureLongNote(1000);
    (void)MeasureLongNote(10000);
    const double longNote = MeasureLongNote(100000);
    std::printf("long note ratio of ms/page at 100000 lines to 1000: %.2f\n", shortNote > 0 ? longNote / shortNote : 0.0);
    return 0;
}
