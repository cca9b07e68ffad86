#include "layout/printed_pages.h"

#include <unordered_map>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "docstruct/field_evaluation.h"
#include "layout/fast_update.h"
#include "layout/field_text_position.h"
#include "layout/page_areas.h"
#include "layout/pagination.h"
#include "layout/relayout.h"

struct PrintedPages {
    struct Page {
        const Paragraph* paragraph;  // null: no text of the body begins on it
        uint16_t offset;             // where in the paragraph the page begins
        int16_t section;
        int32_t number;  // as a page field shows it
    };
    std::vector<Page> pages;
    // The first page that begins in a paragraph; the pages that begin in it
    // follow that one.
    std::unordered_map<const Paragraph*, int> firstPageIn;
    // The document's change count the pages are of.
    uint32_t changeCount = 0;
};

namespace {

constexpr int kAllPages = 0x7FFF;
int gKept = 0;

bool OwnPagesMode(const Document* doc) {
    return (doc->viewMode == 2 || doc->viewMode == 3) && !doc->noPageDisplay &&
           !(doc->layoutFlags & kStateSecondOptions);
}

// The last page that begins in the paragraph at or before the offset; -1
// when the paragraph's first page begins after it.
int PageWithin(const PrintedPages& m, int first, const Paragraph* para, int offset) {
    int found = -1;
    for (int i = first; i < int(m.pages.size()) && m.pages[size_t(i)].paragraph == para; ++i) {
        if (m.pages[size_t(i)].paragraph && m.pages[size_t(i)].offset > offset) break;
        found = i;
    }
    return found;
}

// The last page that begins in the paragraph.
int LastPageIn(const PrintedPages& m, int first) {
    int i = first;
    while (i + 1 < int(m.pages.size()) && m.pages[size_t(i + 1)].paragraph == m.pages[size_t(first)].paragraph) ++i;
    return i;
}

// Body paragraph and offset of a place: a place in another story stands
// where the body paragraph that anchors it begins.
int PageOfBodyPlace(const PrintedPages& m, const Paragraph* para, int offset) {
    if (!para || m.pages.empty()) return 0;
    const auto at = m.firstPageIn.find(para);
    if (at != m.firstPageIn.end()) {
        const int page = PageWithin(m, at->second, para, offset);
        if (page >= 0) return page;
    }
    // Back to the paragraph the place's page begins in: at most the
    // paragraphs of one page.
    for (const Paragraph* p = para->prev; p; p = p->prev) {
        const auto before = m.firstPageIn.find(p);
        if (before != m.firstPageIn.end()) return LastPageIn(m, before->second);
    }
    return 0;
}

}  // namespace

void RecordPrintedPages(Document* doc) {
    if (!doc || (doc->viewMode != 0 && doc->viewMode != 1) || (doc->layoutFlags & kStateSecondOptions)) return;
    if (!doc->printedPages) doc->printedPages = new PrintedPages;
    PrintedPages& m = *doc->printedPages;
    m.pages.clear();
    m.firstPageIn.clear();
    m.changeCount = doc->changeCount;
    const int count = doc->pageCount < doc->body.areaCount ? doc->pageCount : doc->body.areaCount;
    for (int i = 0; i < count && doc->pages; ++i) {
        const StoryArea& area = doc->body.areas[i];
        const Paragraph* p = area.firstParagraph;
        const int section = doc->pages[i].section;
        PrintedPages::Page page{p, 0, int16_t(section), ComputePageNumber(doc, section, i)};
        if (p) {
            // A page the paragraph begins on holds all of its start (marks
            // and codes before its first line's first run among them).
            const bool continued = i > 0 && doc->body.areas[i - 1].lastParagraph == p;
            page.offset = continued && area.firstRun < p->runCount ? p->runs[area.firstRun].offset : 0;
            m.firstPageIn.emplace(p, i);
        }
        m.pages.push_back(page);
    }
}

void DropPrintedPages(Document* doc) {
    if (doc && doc->printedPages) {
        doc->printedPages->pages.clear();
        doc->printedPages->firstPageIn.clear();
    }
}

KeepPrintedPages::KeepPrintedPages() { ++gKept; }
KeepPrintedPages::~KeepPrintedPages() { --gKept; }

void RestartDropsPrintedPages(Document* doc) {
    if (!gKept) DropPrintedPages(doc);
}

void FreePrintedPages(Document* doc) {
    if (!doc) return;
    delete doc->printedPages;
    doc->printedPages = nullptr;
}

bool PrintedPagesShown(const Document* doc) {
    return doc && OwnPagesMode(doc) && doc->printedPages && !doc->printedPages->pages.empty() &&
           doc->printedPages->changeCount == doc->changeCount;
}

bool PrintedPagesWanted(const Document* doc) { return doc && OwnPagesMode(doc) && !PrintedPagesShown(doc); }

int PrintedPageCount(const Document* doc) { return PrintedPagesShown(doc) ? int(doc->printedPages->pages.size()) : 0; }

int PrintedPageOfPosition(Document* doc, Story* story, const Paragraph* para, int unitOffset) {
    if (!PrintedPagesShown(doc)) return -1;
    const Paragraph* body = BodyParagraphOf(doc, story, const_cast<Paragraph*>(para));
    return PageOfBodyPlace(*doc->printedPages, body, body == para ? unitOffset : 0);
}

int PrintedPageOfViewPage(Document* doc, int viewPage) {
    if (!PrintedPagesShown(doc)) return -1;
    if (viewPage < 0 || viewPage >= doc->body.areaCount) return 0;
    const StoryArea& area = doc->body.areas[viewPage];
    const Paragraph* p = area.firstParagraph;
    if (!p) return 0;
    return PageOfBodyPlace(*doc->printedPages, p, area.firstRun < p->runCount ? p->runs[area.firstRun].offset : 0);
}

int PrintedPageNumber(const Document* doc, int index) {
    if (!PrintedPagesShown(doc) || index < 0 || index >= PrintedPageCount(doc)) return index + 1;
    return doc->printedPages->pages[size_t(index)].number;
}

int PrintedPageSection(const Document* doc, int index) {
    if (!PrintedPagesShown(doc) || index < 0 || index >= PrintedPageCount(doc)) return -1;
    return doc->printedPages->pages[size_t(index)].section;
}

int PrintedFirstPageOfSection(const Document* doc, int section) {
    for (int i = 0; i < PrintedPageCount(doc); ++i)
        if (doc->printedPages->pages[size_t(i)].section == section) return i;
    return -1;
}

bool PrintedPageStart(Document* doc, int index, TextPosition* at) {
    if (!PrintedPagesShown(doc) || index < 0) return false;
    const auto& pages = doc->printedPages->pages;
    for (size_t i = size_t(index); i < pages.size(); ++i) {
        if (!pages[i].paragraph) continue;
        // The paragraph is the body's still (the pages go with any change).
        for (Paragraph* p = doc->body.first; p; p = p->next)
            if (p == pages[i].paragraph) {
                *at = TextPosition{p, pages[i].offset, 0, 0};
                return true;
            }
        return false;
    }
    return false;
}

int PositionPageNumber(Document* doc, Story* story, Paragraph* para, int unitOffset) {
    if (PrintedPagesShown(doc)) return PrintedPageNumber(doc, PrintedPageOfPosition(doc, story, para, unitOffset));
    const int page = GetPositionPage(doc, story, para, unitOffset);
    return ComputePageNumber(doc, GetPageSection(doc, page), page);
}

int LayoutPageNumber(const Document* doc) {
    if (const Paragraph* para = PrintedPagesShown(doc) ? BodyParagraphInLayout(doc) : nullptr)
        return PrintedPageNumber(doc, PageOfBodyPlace(*doc->printedPages, para, 0));
    int page = 0, section = 0;
    GetLayoutPosition(doc, &page, &section);
    return ComputePageNumber(doc, section, page);
}

bool MakePrintedPages(Document* doc) {
    if (!doc || !OwnPagesMode(doc) || (doc->stateFlags & kDocLayoutLocked)) return false;
    FlushFastUpdate(doc);
    const KeepPrintedPages keep;
    const int32_t mode = doc->viewMode;
    doc->viewMode = 0;
    RestartLayoutAtPage(doc, 0, 1);
    RelayoutToPage(doc, kAllPages, 1);
    doc->viewMode = mode;
    RestartLayoutAtPage(doc, 0, 1);
    RelayoutToPage(doc, kAllPages, 1);
    // What the layouts marked changed (fields brought up to date) is of the
    // pages just taken.
    if (doc->printedPages) doc->printedPages->changeCount = doc->changeCount;
    return true;
}
