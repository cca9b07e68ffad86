#include "view/docmodel_least.h"

#include <cstring>
#include <cwchar>

#include "base/hyperlink.h"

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

void HyperlinkFromEntry(const HyperlinkEntry& entry, Hyperlink* out) {
    ClearHyperlink(*out);
    out->kind = HyperlinkEntryKind(entry);
    if (entry.target) out->target.Assign(entry.target);
    if (entry.subAddress[0]) out->secondText.Assign(entry.subAddress);
}

int AddPageFormat(Document* doc, const PageFormat* format) {
    auto* items = static_cast<PageFormat*>(GrowDocumentTable(doc, doc->pageFormats.items, doc->pageFormats.count,
                                                             sizeof(PageFormat), doc->pageFormats.count + 4, true));
    if (!items) return -1;
    doc->pageFormats.items = items;
    items[doc->pageFormats.count] = *format;
    return doc->pageFormats.count++;
}

int AddHyperlink(Document* doc, const HyperlinkEntry* entry) {
    auto* items = static_cast<HyperlinkEntry*>(GrowDocumentTable(
        doc, doc->hyperlinks.items, doc->hyperlinks.count, sizeof(HyperlinkEntry), doc->hyperlinks.count + 4, false));
    if (!items) return -1;
    doc->hyperlinks.items = items;
    items[doc->hyperlinks.count] = *entry;
    return doc->hyperlinks.count++;
}

void PageFormatChangedHook(Document*, int) {}
