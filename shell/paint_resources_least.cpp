/*
 * Looks up the header and footer of a page by way of its section; GetHeaderFooterPair supplies
 * both the set and the odd/even slot.
 */
#include "shell/paint_resources_least.h"

#include "docmodel/document.h"
#include "docmodel/section.h"
#include "layout/page_areas.h"
#include "shell/header_footer_least.h"

int GetPageHeaderSlot(Document* doc, int page) {
    if (!doc || page < 0 || page >= doc->pageCount) return -1;
    int odd = 0;
    GetHeaderFooterPair(doc, doc->pages[page].section, page, page, &odd);
    return odd;
}

HeaderFooterSet* GetPageHeaderFooterSet(Document* doc, int page, int flag) {
    if (!doc || page < 0 || page >= doc->pageCount) return nullptr;
    const int section = doc->pages[page].section;
    // The title page test applies only when the section index lies inside the document's section
    // table.
    if (flag == 2 && section >= 0 && section < doc->sections.count && doc->sections.items[section].titlePage > 0 &&
        page == doc->sections.items[section].firstPage)
        return nullptr;
    int odd = 0;
    return GetHeaderFooterPair(doc, section, page, page, &odd);
}
