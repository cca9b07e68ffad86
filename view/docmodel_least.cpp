/*
 * Fills in the page format a new document starts with and appends formats to the document's table,
 * where each is known by its index.
 */
#include "view/docmodel_least.h"

#include <cstring>
#include <cwchar>

#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/section.h"

void MakeDefaultPageFormat(Document*, PageFormat* out) {
    std::memset(out, 0, sizeof *out);
    // One column over the text width, evenly spaced.
    out->flags = kPageColumnsEven;
    out->columnCount = 1;
    out->widthValue = 10800;
    out->number = 1;
    out->value20 = 142;
    out->value22 = 1;
    out->value92 = 1;
}

int AddPageFormat(Document* doc, const PageFormat* format) {
    // Growing may move the table, so the returned address is stored before the entry is written;
    // on failure the count stays and -1 comes back.
    auto* items = static_cast<PageFormat*>(GrowDocumentTable(doc, doc->pageFormats.items, doc->pageFormats.count,
                                                             sizeof(PageFormat), doc->pageFormats.count + 4, true));
    if (!items) return -1;
    doc->pageFormats.items = items;
    items[doc->pageFormats.count] = *format;
    return doc->pageFormats.count++;
}

void PageFormatChangedHook(Document*, int) {}
