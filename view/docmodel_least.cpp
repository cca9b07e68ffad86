#include "view/docmodel_least.h"

#include <cwchar>

#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/section.h"

void MakeDefaultPageFormat(Document* doc, PageFormat* out) {
    *out = PageFormat{};
    if (doc->sections.count > 0) {
        const Section& s = doc->sections.items[0];
        out->pageWidth = s.pageWidth;
        out->pageHeight = s.pageHeight;
        out->margins[0] = s.marginLeft;
        out->margins[1] = s.marginTop;
        out->margins[2] = s.marginRight;
        out->margins[3] = s.marginBottom;
    }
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

int AppendListItem(wchar_t* buffer, int capacity, const wchar_t* item) {
    const size_t used = wcslen(buffer);
    const size_t extra = (used ? 2 : 0) + wcslen(item);
    if (used + extra + 1 > size_t(capacity)) {
        if (used + 4 <= size_t(capacity)) wcscat(buffer, L"...");
        return 0;
    }
    if (used) wcscat(buffer, L", ");
    wcscat(buffer, item);
    return 1;
}
