/*
 * Appends one revision record to the document's table and returns its index, the old count.
 */
#include "docstruct/docmodel_least.h"

#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docstruct/revisions.h"
#include "shell/document_heaps.h"

int AddEmptyRevision(Document* doc) {
    auto* record = static_cast<Revision*>(AllocDocumentBlock(doc, sizeof(Revision)));
    if (!record) return -1;
    DocTable<Revision*>& t = doc->revisions;
    auto* items = static_cast<Revision**>(GrowDocumentTable(doc, t.items, t.count, sizeof(Revision*), t.count + 8, false));
    if (!items) {
        PoolFree(record);
        return -1;
    }
    // The table fields change only once both allocations have succeeded; until then a failure
    // returns -1 with the count untouched.
    t.items = items;
    items[t.count] = record;
    return t.count++;
}
