#include "layout/layout1_table_widths_least.h"

#include "docstruct/table.h"
#include "layout/table_layout_least.h"

void LayoutTableWidths(Document* doc, Table* table, int, int width) {
    if (!table) return;
    if (width > 0) table->referenceWidth = width;
    RelayoutTableObject(doc, table);
}
