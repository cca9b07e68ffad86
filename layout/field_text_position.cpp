/*
 * Keeps the page and section being laid out on the document; code that lays out another page saves
 * them, sets its own and puts the old ones back.
 */
#include "layout/field_text_position.h"

#include "base/memory.h"
#include "docmodel/document.h"
#include "layout/printed_pages.h"

void SetLayoutPosition(Document* doc, int pageIndex, int sectionIndex) {
    if (doc) {
        doc->layoutPage = pageIndex;
        doc->layoutSection = sectionIndex;
    }
}

void GetLayoutPosition(const Document* doc, int* pageIndex, int* sectionIndex) {
    *pageIndex = doc ? doc->layoutPage : 0;
    *sectionIndex = doc ? doc->layoutSection : 0;
}

void SetTotalPageCount(Document* doc, int count) {
    if (doc) doc->totalPageCount = count;
}

int GetTotalPageCount(const Document* doc) {
    if (PrintedPagesShown(doc)) return PrintedPageCount(doc);
    const int counted = doc ? doc->totalPageCount : 0;
    // A last count of 12 holds while 5 pages exist; 14 pages give 14.
    return counted > doc->pageCount ? counted : doc->pageCount;
}

