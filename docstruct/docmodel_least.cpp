#include "docstruct/docmodel_least.h"

#include <cwchar>

#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docstruct/revisions.h"
#include "shell/document_heaps.h"

int AddAuthor(Document* doc, const wchar_t* name) {
    DocTable<wchar_t*>& t = doc->authors;
    for (int i = 0; i < t.count; ++i)
        if (t.items[i] && _wcsicmp(t.items[i], name) == 0) return i;
    const size_t length = wcslen(name);
    auto* copy = static_cast<wchar_t*>(AllocDocumentSmallBlock(doc, uint32_t(length + 1) * sizeof(wchar_t)));
    if (!copy) return -1;
    wmemcpy(copy, name, length + 1);
    auto* items = static_cast<wchar_t**>(GrowDocumentTable(doc, t.items, t.count, sizeof(wchar_t*), t.count + 4, true));
    if (!items) {
        PoolFree(copy);
        return -1;
    }
    t.items = items;
    items[t.count] = copy;
    return t.count++;
}

int AddEmptyRevision(Document* doc) {
    auto* record = static_cast<Revision*>(AllocDocumentBlock(doc, sizeof(Revision)));
    if (!record) return -1;
    DocTable<Revision*>& t = doc->revisions;
    auto* items = static_cast<Revision**>(GrowDocumentTable(doc, t.items, t.count, sizeof(Revision*), t.count + 8, false));
    if (!items) {
        PoolFree(record);
        return -1;
    }
    t.items = items;
    items[t.count] = record;
    return t.count++;
}
