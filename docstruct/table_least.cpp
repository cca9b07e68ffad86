/*
 * Finds the table an object paragraph holds by stepping through its text to the first object item
 * and resolving the handle stored there.
 */
#include "docstruct/table_least.h"

#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/story.h"

Table* GetParagraphTable(const Document* doc, const Paragraph* para) {
    if (!para || !(para->flags & kParaObject)) return nullptr;
    for (int pos = 0; pos + kObjectEscUnits <= para->length; pos += EscapeUnitsAt(para->text, pos)) {
        if (para->text[pos] != kEscObject) continue;
        // The handle spans two units, low half first: 0x0005 then 0x0001 gives 0x00010005.
        const uint32_t handle = uint32_t(para->text[pos + 2]) | (uint32_t(para->text[pos + 3]) << 16);
        InlineObject* object = ObjectFromHandle(doc, handle);
        // Only a record made as a table object carries the table.
        if (object && object->type == kObjectTable && GetPoolBlockSize(object) >= sizeof(TableObject))
            return reinterpret_cast<TableObject*>(object)->table;
        // The first object item decides the result.
        return nullptr;
    }
    return nullptr;
}
