/*
 * Puts the cells of the clipboard's table over those of the selected table, position by position
 * from the upper left selected cell, or pastes the table as text, as the user chooses. The target
 * never grows: what does not fit is left out. Undo and tracking are recorded before the first
 * replacement, because ReplaceCellContent frees the old content. The cursor also leaves the cells
 * first and returns as a selection of the pasted range.
 */
#include "view/paste_cells.h"

#include <algorithm>

#include "docmodel/copy_between_documents.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/undo_object_paragraph.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "docstruct/table_selection.h"
#include "docstruct/table_tracking.h"
#include "view/table_view_commands.h"
#include "docstruct/view_selection.h"
#include "layout/table_layout.h"
#include "view/view_refresh.h"
#include "services/language_file.h"
#include "view/clipboard_state.h"
#include "view/paste_dialogs.h"
#include "view/paste_text.h"
#include "view/view_cursor.h"

namespace {

uint16_t CellKind(const TableCell& cell) { return cell.flags & kCellKindMask; }

// The content of `from` (in the clipboard's document) in place of what
// `to` holds; false without memory, with `to` unchanged.
bool ReplaceCellContent(Document* doc, Table* table, TableCell* to, Document* source, const TableCell* from) {
    void* copy = nullptr;
    uint16_t kind = 0;
    if (CellKind(*from) == kCellHoldsStory && from->story) {
        copy = CopyStory(doc, kStoryCell, table, source, from->story, 1, 0);
        kind = kCellHoldsStory;
    } else if (CellKind(*from) == kCellHoldsTable && from->nested) {
        copy = CopyTable(source, from->nested, doc, kTableNested, table);
        kind = kCellHoldsTable;
    }
    // An empty source cell has kind 0 and passes this test, so it empties the target. The copy is
    // complete before the old content is freed.
    if (kind && !copy) return false;
    if (CellKind(*to) == kCellHoldsStory) DeleteStory(to->story);
    else if (CellKind(*to) == kCellHoldsTable) FreeTable(to->nested);
    to->content = copy;
    // The kind bits must change together with the content, since they decide whether it is later
    // freed as a story or as a table.
    to->flags = uint16_t((to->flags & ~kCellKindMask) | kind);
    return true;
}

}  // namespace

int PasteCellsIntoTable(View* view) {
    ClipboardState* clip = GetClipboardState();
    const Table* source = ClipboardTable(clip);
    if (!view || !view->document || !source || !clip->document) return 0;
    Document* doc = view->document;
    CellRange range{};
    Table* table = GetSelectedTable(view, &range);
    if (!table || table->rowCount <= 0) return 0;
    const int row0 = std::min(range.firstRow, range.lastRow);
    // kRangeToRowEnd is a marker, not a cell index, so it must stay out of the minimum.
    const int cell0 = range.lastCell == kRangeToRowEnd ? range.firstCell : std::min(range.firstCell, range.lastCell);
    if (row0 < 0 || cell0 < 0 || row0 >= table->rowCount) return 0;
    TableObject* object = GetTableObjectOf(table);
    if (!RecordTableFrameUndo(view, table, TEXT_ID(kUndoNamePaste))) return 0;
    RecordTrackedTableChange(doc, table);
    SetCaretVisible(view, 0);
    // The caret's cell story may be replaced: it waits at the table's
    // paragraph until the pasted cells are selected.
    if (object && object->anchorStory && object->anchorParagraph)
        SetViewCursorSimple(view, object->anchorStory, nullptr, nullptr);
    CellRange pasted{cell0, row0, cell0, row0};
    bool complete = true;
    // Three source rows pasted at the last but one row of the target fill two rows, and the third
    // is dropped.
    for (int r = 0; r < source->rowCount && row0 + r < table->rowCount; ++r) {
        const TableRow& from = source->rows[r];
        TableRow& to = table->rows[row0 + r];
        for (int c = 0; c < from.cellCount && cell0 + c < to.cellCount; ++c) {
            const TableCell& f = from.cells[c];
            TableCell& t = to.cells[cell0 + c];
            // Merged blocks keep their content in the origin cell.
            if ((f.flags | t.flags) & kCellMerged) continue;
            // A failed copy leaves this cell as it was and the loop goes on. The result is then 0
            // although other cells have changed.
            if (!ReplaceCellContent(doc, table, &t, clip->document, &f)) complete = false;
            pasted.lastRow = std::max(pasted.lastRow, row0 + r);
            pasted.lastCell = std::max(pasted.lastCell, cell0 + c);
        }
    }
    SetDocumentModified(doc);
    LayoutTableWidthsAgain(doc, table);
    if (object && object->anchorStory && object->anchorParagraph)
        InvalidateParagraphLayout(doc, object->anchorStory, object->anchorParagraph);
    view->updateFlags |= kViewRelayout | kViewTextChanged;
    SelectTableCells(view, table, &pasted);
    return complete ? 1 : 0;
}

int PasteClipboardCells(View* view) {
    // Any other answer pastes nothing and returns 0.
    switch (AskTablePasteMode(view)) {
        case kTablePasteIntoCells: return PasteCellsIntoTable(view);
        case kTablePasteAsText: return PasteTableFromClipboard(view);
        default: return 0;
    }
}
