/*
 * Splits, joins and removes tables together with the paragraphs that show them. A paragraph names
 * its table through object items that hold a handle and a part number; the handle is found from
 * the table object's place in the document's handle list. Moving the rows is left to the table
 * editing functions, while the code here keeps paragraph items, object, handle and table pointing
 * at one another. Change tracking decides whether a table really goes or its paragraph is marked
 * deleted.
 */
#include "docstruct/table_commands.h"

#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/table_edit.h"
#include "docstruct/table_tracking.h"

namespace {

// Handles are 1-based places in the list: the object at index 0 has handle 1, and 0 stands for an
// object that isn't listed.
uint32_t HandleOf(const Document* doc, const InlineObject* object) {
    for (int i = 0; i < doc->objectHandles.count; ++i)
        if (doc->objectHandles.objects[i] == object) return uint32_t(i) + 1;
    return 0;
}

// Points every object item of the paragraph at the handle, numbered 0, 1, 2...
void RenumberItems(Paragraph* para, uint32_t handle) {
    uint16_t part = 0;
    for (int pos = 0; pos + kObjectEscUnits <= para->length; pos += EscapeUnitsAt(para->text, pos)) {
        if (para->text[pos] != kEscObject) continue;
        para->text[pos + 1] = part++;
        SetHandleAt(para->text + pos + 2, handle);
    }
}

// -1 when the paragraph has no object item.
int FirstItemPart(const Paragraph* para) {
    for (int pos = 0; pos + kObjectEscUnits <= para->length; pos += EscapeUnitsAt(para->text, pos))
        if (para->text[pos] == kEscObject) return para->text[pos + 1];
    return -1;
}

}  // namespace

int SplitTableParagraph(Document* doc, Paragraph* para) {
    TableObject* old = GetParagraphTableObject(doc, para);
    if (!old || !old->table) return 0;
    Table* table = old->table;
    const int fragment = FirstItemPart(para);
    if (fragment < 0 || fragment >= table->fragmentCount) return 0;
    auto* object = static_cast<TableObject*>(NewInlineObject(doc, kObjectTable, sizeof(TableObject), old->flags));
    if (!object) return 0;
    RecordTrackedTableChange(doc, table);
    // A fragment that starts at row 0 yields no part, because nothing would stay in the old table;
    // the new object is then given back.
    Table* part = SplitTableAtRow(doc, table, table->fragments[fragment].firstRow);
    const uint32_t handle = part ? RegisterObjectHandle(doc, object) : 0;
    if (!handle) {
        if (part) AppendTableRows(doc, table, part);
        PoolFree(object);
        return 0;
    }
    *object = *old;
    // The copy above also brought the old object's table and paragraph, so these are set after it.
    object->table = part;
    object->anchorParagraph = para;
    part->kind = kTableOfObject;
    part->owner = object;
    RenumberItems(para, handle);
    return 1;
}

int JoinAdjacentTables(Document* doc, Paragraph* para, Paragraph* next) {
    TableObject* first = GetParagraphTableObject(doc, para);
    TableObject* second = GetParagraphTableObject(doc, next);
    if (!first || !second || first == second || !first->table || !second->table) return 0;
    if (first->table->rowCount + second->table->rowCount > kMaxTableRows) {
        ShowTableLimitMessage(kTextTableRowsLimit);
        return 0;
    }
    // Under tracking the second table stays for its paragraph, which shows
    // it deleted; the first gets a copy of its rows.
    const bool tracked = AreTableChangesTracked(doc, first->table);
    if (tracked) {
        RecordTrackedTableChange(doc, first->table);
        Table* copy = CopyTable(doc, second->table, doc, kTableOfObject, nullptr);
        if (!copy) return 0;
        if (AppendTableRows(doc, first->table, copy) < 0) {
            FreeTable(copy);
            return 0;
        }
    } else {
        if (AppendTableRows(doc, first->table, second->table) < 0) return 0;
        // The append has freed this table after taking its rows, so the pointer must go before the
        // object is freed below.
        second->table = nullptr;
    }
    RenumberItems(para, HandleOf(doc, first));
    if (tracked && !IsDeletedParagraph(doc, next) && !IsOwnInsertedParagraph(doc, next) &&
        MarkTableParagraphDeleted(doc, next, 0))
        return 1;
    const uint32_t secondHandle = HandleOf(doc, second);
    ResizeParagraphText(next, 0);
    next->text[0] = 0;
    next->flags &= uint16_t(~kParaObject);
    FreeInlineObject(doc, second);
    ReleaseObjectHandle(doc, secondHandle);
    return 1;
}

void DeleteTableObject(Document* doc, Table* table) {
    if (!table || table->kind != kTableOfObject || !table->owner) return;
    auto* object = static_cast<TableObject*>(table->owner);
    Paragraph* para = object->anchorParagraph;
    if (!(object->flags & kObjectInText) || !para) return;
    if (AreTableChangesTracked(doc, table)) {
        // Another author's table (or one already deleted) stays, marked
        // deleted; if the mark can't be made it stays as it is.
        if (IsDeletedParagraph(doc, para)) return;
        if (!IsOwnInsertedParagraph(doc, para)) {
            MarkTableParagraphDeleted(doc, para, 1);
            return;
        }
    }
    // Looked up first, since the search needs the object's address and the object is freed before
    // its handle is released.
    const uint32_t handle = HandleOf(doc, object);
    FillObjectParagraph(doc, para, object, 0);
    para->flags &= uint16_t(~0x0003);
    FreeInlineObject(doc, object);
    ReleaseObjectHandle(doc, handle);
}
