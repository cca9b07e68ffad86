// Appending the sections a new document starts with, until the section
// table's own code replaces it.
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/section.h"

int AddSection(Document* doc, const Section* section) {
    DocTable<Section>& table = doc->sections;
    auto* items = static_cast<Section*>(
        GrowDocumentTable(doc, table.items, table.count, sizeof(Section), table.count + 4, true));
    if (!items) return -1;
    table.items = items;
    items[table.count] = *section;
    return table.count++;
}

void ReleaseSectionReference(Document* doc, int index) {
    if (index >= 0 && index < doc->sections.count && doc->sections.items[index].references > 0)
        --doc->sections.items[index].references;
}
