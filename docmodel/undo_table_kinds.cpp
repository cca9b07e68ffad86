// Undo kinds that exchange whole tables or values of the document: the
// comment table (12), the format and style tables (17, 18) and the
// settings block (22).
#include <cstring>
#include <utility>

#include "base/memory.h"
#include "docmodel/char_format.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/styles.h"
#include "docmodel/undo_kinds.h"
#include "shell/language_file.h"
#include "shell/document_heaps.h"
#include "view/view_cursor.h"

namespace {

constexpr int kDocumentBlockName = TEXT_ID(17100);

void* CopyTable(Document* doc, const void* items, int count, int entrySize) {
    if (count <= 0 || !items) return nullptr;
    void* copy = GrowDocumentTable(doc, nullptr, 0, entrySize, count, false);
    if (copy) std::memcpy(copy, items, size_t(count) * size_t(entrySize));
    return copy;
}

Comment* DuplicateComments(Document* doc, int count) {
    if (count <= 0) return nullptr;
    auto* copy = static_cast<Comment*>(CopyTable(doc, doc->comments.items, count, sizeof(Comment)));
    if (!copy) return nullptr;
    for (int i = 0; i < count; ++i) {
        Comment& c = copy[i];
        if (c.cellAnchorCount <= 0 || !c.cellAnchors) continue;
        const uint32_t bytes = uint32_t(c.cellAnchorCount) * 8;
        auto* list = static_cast<int32_t*>(AllocDocumentBlock(doc, bytes));
        if (list) std::memcpy(list, c.cellAnchors, bytes);
        c.cellAnchors = list;
        if (!list) c.cellAnchorCount = 0;
    }
    return copy;
}

void FreeComments(Comment* comments, int count) {
    if (!comments) return;
    for (int i = 0; i < count; ++i) PoolFree(comments[i].cellAnchors);
    PoolFree(comments);
}

int RecordFormatTables(Document* doc, int kind, int name) {
    auto* r = reinterpret_cast<FormatTablesUndo*>(NewUndoRecord(doc, sizeof(FormatTablesUndo), kind, name));
    if (!r) return 0;
    bool ok;
    if (kind == kUndoParagraphStyles) {
        r->formatCount = doc->paraFormats.count;
        r->formats = CopyTable(doc, doc->paraFormats.items, r->formatCount, sizeof(ParaFormat));
        r->styleCount = doc->paraStyles.count;
        r->styles = CopyTable(doc, doc->paraStyles.items, r->styleCount, sizeof(ParagraphStyle));
    } else {
        r->formatCount = doc->charFormats.count;
        r->formats = CopyTable(doc, doc->charFormats.items, r->formatCount, sizeof(CharFormat));
        r->styleCount = doc->charStyles.count;
        r->styles = CopyTable(doc, doc->charStyles.items, r->styleCount, sizeof(CharacterStyle));
    }
    ok = (r->formats || r->formatCount == 0) && (r->styles || r->styleCount == 0);
    if (!ok || !CommitUndoRecord(1, &r->header)) {
        FreeUndoRecord(&r->header);
        return 0;
    }
    return 1;
}

template <typename T>
void SwapTable(DocTable<T>& table, void*& items, int32_t& count) {
    T* held = static_cast<T*>(items);
    items = table.items;
    table.items = held;
    std::swap(table.count, count);
}

}  // namespace

CommentsUndo* RecordCommentsUndo(Document* doc, int name, View* view) {
    auto* r = reinterpret_cast<CommentsUndo*>(NewUndoRecord(doc, sizeof(CommentsUndo), kUndoComments, name));
    if (!r) return nullptr;
    r->count = doc->comments.count;
    r->comments = DuplicateComments(doc, r->count);
    if (r->count > 0 && !r->comments) {
        FreeUndoRecord(&r->header);
        return nullptr;
    }
    if (view) SaveSelection(view, &r->selection);
    return r;
}

int ApplyCommentsUndo(View* view, UndoRecord* record, int state) {
    auto* r = reinterpret_cast<CommentsUndo*>(record);
    Document* doc = record->doc;
    std::swap(doc->comments.items, r->comments);
    std::swap(doc->comments.count, r->count);
    if (state && r->selection.valid) RestoreSavedSelection(view, &r->selection);
    doc->body.first->flags |= kParaChanged;
    return RefileUndoRecord(record, state);
}

void FreeCommentsUndo(UndoRecord* record) {
    auto* r = reinterpret_cast<CommentsUndo*>(record);
    FreeComments(r->comments, r->count);
}

int RecordParagraphStylesUndo(Document* doc, int name) { return RecordFormatTables(doc, kUndoParagraphStyles, name); }
int RecordCharacterStylesUndo(Document* doc, int name) { return RecordFormatTables(doc, kUndoCharacterStyles, name); }

int ApplyFormatTablesUndo(View* view, UndoRecord* record, int state) {
    auto* r = reinterpret_cast<FormatTablesUndo*>(record);
    Document* doc = record->doc;
    if (UndoKind(record) == kUndoParagraphStyles) {
        SwapTable(doc->paraFormats, r->formats, r->formatCount);
        SwapTable(doc->paraStyles, r->styles, r->styleCount);
    } else {
        SwapTable(doc->charFormats, r->formats, r->formatCount);
        SwapTable(doc->charStyles, r->styles, r->styleCount);
    }
    for (Paragraph* p = doc->body.first; p; p = p->next) p->flags |= kParaChanged;
    view->updateFlags |= kViewRelayout;
    return RefileUndoRecord(record, state);
}

void FreeFormatTablesUndo(UndoRecord* record) {
    auto* r = reinterpret_cast<FormatTablesUndo*>(record);
    PoolFree(r->formats);
    PoolFree(r->styles);
}

int RecordDocumentBlockUndo(Document* doc) {
    auto* r = reinterpret_cast<DocumentBlockUndo*>(
        NewUndoRecord(doc, sizeof(DocumentBlockUndo), kUndoDocumentBlock, kDocumentBlockName));
    if (!r) return 0;
    r->block = doc->notes;
    if (!CommitUndoRecord(1, &r->header)) {
        FreeUndoRecord(&r->header);
        return 0;
    }
    return 1;
}

// The block is exchanged like every other kind's state, so the record
// serves undo and redo.
int ApplyDocumentBlockUndo(View*, UndoRecord* record, int state) {
    auto* r = reinterpret_cast<DocumentBlockUndo*>(record);
    std::swap(record->doc->notes, r->block);
    return RefileUndoRecord(record, state);
}
