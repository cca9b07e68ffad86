/*
 * Swaps in a new page table; a null one gets count 0.
 */
#include "layout/page_table_least.h"

#include "base/memory.h"
#include "docmodel/document.h"

void InstallPageTable(Document* doc, PageEntry* pages, int32_t count) {
    if (doc->pages) PoolFree(doc->pages);
    doc->pages = pages;
    doc->pageCount = pages ? count : 0;
}
