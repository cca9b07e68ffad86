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

// The layout run stopped after every page and resumed; the runs it took.
int LayOutPageByPage(Document* doc) {
    RestartLayoutAtPage(doc, 0, 1);
    int slices = 0;
    while (doc->mainLayout && slices < 100000) {
        LayoutContext* c = doc->mainLayout;
        c->flags = (c->flags & ~kRunStopMask) | kRunStopPage;
        c->targetPage = doc->pageCount - 1;
        ++slices;
        if (RunLayoutGuarded(c)) break;
    }
    return slices;
}

Document* Build(int pages, bool notes) {
    Document* doc = BuildPagedDocument(pages, notes);
    AddAnchoredTestObjects(doc, 7);
    AddPagedHeaders(doc);
    return doc;
}

// One document laid out in one run, and a copy of it page by page.
struct Timing {
    int pages = 0, objectsPlaced = 0, slices = 0;
    double wholeMs = 0, slicedMs = 0;
    std::string difference;
};

template <typename Make>
Timing TimeBothWays(Make make) {
    Timing t;
    Document* whole = make();
    double start = Seconds();
    t.pages = LayOutAllPages(whole);
    t.wholeMs = (Seconds() - start) * 1000.0;
    const LayoutSnapshot expected = TakeLayoutSnapshot(whole);
    t.objectsPlaced = expected.objectsPlaced;
    FreeDocument(whole);
    Document* byPage = make();
    start = Seconds();
    t.slices = LayOutPageByPage(byPage);
    t.slicedMs = (Seconds() - start) * 1000.0;
    t.difference = CompareLayoutSnapshots(expected, TakeLayoutSnapshot(byPage));
    FreeDocument(byPage);
    return t;
}

double PerPage(double ms, int pages) { return pages > 0 ? ms / pages : 0; }
const char* Resumed(const Timing& t) { return t.difference.empty() ? "equal to one run" : t.difference.c_str(); }

double Measure(int asked, bool notes) {
    const Timing t = TimeBothWays([&] { return Build(asked, notes); });
    std::printf("%-8s %5d pages asked %5d laid out, %4d objects placed: %9.2f ms %7.4f ms/page; %5d slices %7.4f ms/page; "
                "resumed %s\n",
                notes ? "notes" : "no notes", asked, t.pages, t.objectsPlaced, t.wholeMs, PerPage(t.wholeMs, t.pages),
                t.slices, PerPage(t.slicedMs, t.pages), Resumed(t));
    return PerPage(t.wholeMs, t.pages);
}

// A note that goes on over many pages, the same way: the time a page
// should not grow with the note's length.
double MeasureLongNote(int noteParagraphs) {
    const Timing t = TimeBothWays([&] { return BuildLongNoteDocument(noteParagraphs, 200); });
    std::printf("long note %6d lines: %5d pages %9.2f ms %7.4f ms/page; %5d slices %7.4f ms/page; resumed %s\n",
                noteParagraphs, t.pages, t.wholeMs, PerPage(t.wholeMs, t.pages), t.slices, PerPage(t.slicedMs, t.pages),
                Resumed(t));
    return PerPage(t.wholeMs, t.pages);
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
