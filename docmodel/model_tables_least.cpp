// Appending the entries a new document starts with to the tables whose
// interning comes with their own code (styles, sections, tab lists,
// numbering definitions, list styles).
#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/list_style.h"
#include "docmodel/numbering.h"
#include "docmodel/section.h"
#include "docmodel/styles.h"
#include "docmodel/tab_list.h"
#include "shell/document_heaps.h"

namespace {
template <typename T>
int Append(Document* doc, DocTable<T>& table, const T& entry, bool smallPool) {
    auto* items = static_cast<T*>(GrowDocumentTable(doc, table.items, table.count, sizeof(T), table.count + 4, smallPool));
    if (!items) return -1;
    table.items = items;
    items[table.count] = entry;
    return table.count++;
}
}  // namespace

int AddCharacterStyle(Document* doc, const CharacterStyle* style) { return Append(doc, doc->charStyles, *style, true); }
int AddParagraphStyle(Document* doc, const ParagraphStyle* style) { return Append(doc, doc->paraStyles, *style, true); }
int AddSection(Document* doc, const Section* section) { return Append(doc, doc->sections, *section, true); }
int AddTabList(Document* doc, const TabList* list) { return Append(doc, doc->tabLists, *list, true); }
int AddNumberingDef(Document* doc, const NumberingDef* def) { return Append(doc, doc->numberingDefs, *def, true); }

void ReleaseSectionReference(Document* doc, int index) {
    if (index >= 0 && index < doc->sections.count && doc->sections.items[index].references > 0)
        --doc->sections.items[index].references;
}

void InitDefaultNumberingDef(NumberingDef* def) { *def = NumberingDef{0, int16_t(0x8000), 1, 0}; }

int AddListStyle(Document* doc, const ListStyle* style) {
    auto* record = static_cast<ListStyle*>(AllocDocumentBlock(doc, sizeof(ListStyle)));
    if (!record) return -1;
    *record = *style;
    int index = Append(doc, doc->listStyles, record, true);
    if (index < 0) PoolFree(record);
    return index;
}
