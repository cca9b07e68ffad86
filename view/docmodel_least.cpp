#include "view/docmodel_least.h"

#include <cstring>
#include <cwchar>

#include "base/hyperlink.h"

#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/section.h"

void HyperlinkFromEntry(const HyperlinkEntry& entry, Hyperlink* out) {
    ClearHyperlink(*out);
    out->kind = HyperlinkEntryKind(entry);
    if (entry.target) out->target.Assign(entry.target);
    if (entry.subAddress[0]) out->secondText.Assign(entry.subAddress);
}

int AddHyperlink(Document* doc, const HyperlinkEntry* entry) {
    auto* items = static_cast<HyperlinkEntry*>(GrowDocumentTable(
        doc, doc->hyperlinks.items, doc->hyperlinks.count, sizeof(HyperlinkEntry), doc->hyperlinks.count + 4, false));
    if (!items) return -1;
    doc->hyperlinks.items = items;
    items[doc->hyperlinks.count] = *entry;
    return doc->hyperlinks.count++;
}
