/*
 * Saves a copy of the document's string list in an undo record and exchanges it with the live list
 * on apply, so one record serves undo and redo in turn. Each list owns its strings and its pointer
 * array.
 */
#include "view/string_list_undo.h"

#include <cwchar>
#include <utility>

#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/undo_records.h"
#include "docmodel/document_heaps.h"

namespace {

// The header must stay the first member, because records are cast between UndoRecord and this
// type.
struct StringListUndo {
    UndoRecord header;
    SortedStringList list;
};

}  // namespace

void FreeStringArray(SortedStringList* list) {
    if (!list) return;
    for (int i = 0; list->strings && i < list->count; ++i) PoolFree(list->strings[i]);
    PoolFree(list->strings);
    *list = SortedStringList{};
}

int CopyStringList(Document* doc, SortedStringList* to, const SortedStringList* from) {
    *to = SortedStringList{from->byteValue, 0, 0, nullptr};
    if (from->count <= 0 || !from->strings) return 1;
    to->strings = static_cast<wchar_t**>(AllocDocumentSmallBlock(doc, uint32_t(from->count) * sizeof(wchar_t*)));
    if (!to->strings) return 0;
    to->capacity = from->count;
    // The count grows only when a string is stored, which leaves no gaps: three entries with a
    // null in the middle give count 2 and capacity 3.
    for (int i = 0; i < from->count; ++i) {
        if (!from->strings[i]) continue;
        const size_t n = wcslen(from->strings[i]) + 1;
        auto* s = static_cast<wchar_t*>(AllocDocumentSmallBlock(doc, uint32_t(n * sizeof(wchar_t))));
        if (!s) continue;
        wmemcpy(s, from->strings[i], n);
        to->strings[to->count++] = s;
    }
    return 1;
}

int RecordStringListUndo(Document* doc, int name) {
    auto* r = reinterpret_cast<StringListUndo*>(NewUndoRecord(doc, sizeof(StringListUndo), kUndoStringList, name));
    if (!r) return 0;
    if (!CopyStringList(doc, &r->list, &doc->strings) || !CommitUndoRecord(1, &r->header)) {
        FreeUndoRecord(&r->header);
        return 0;
    }
    return 1;
}

int ApplyStringListUndo(View*, UndoRecord* record, int state) {
    auto* r = reinterpret_cast<StringListUndo*>(record);
    // The swap moves ownership of the strings and allocates nothing.
    std::swap(record->doc->strings, r->list);
    return CommitUndoRecord(!state, record);
}

void FreeStringListUndo(UndoRecord* record) { FreeStringArray(&reinterpret_cast<StringListUndo*>(record)->list); }
