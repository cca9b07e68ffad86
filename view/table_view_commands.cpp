/*
 * Carries out a view's table commands: inserting, deleting, splitting, merging, copying and
 * pasting. Most of them find the selected table and its range, ask a dialog where the range does
 * not settle the matter, record undo and tracking, hide the caret, change the table, lay it out
 * again and place the cursor. The undo record has to come before the first change, since it must
 * hold the table as it stood. SaveTableCursor and RestoreTableCursor carry the cursor over
 * inserting and deleting, with the paragraph that anchors the table as the fallback.
 */
#include "view/table_view_commands.h"

#include "base/memory.h"
#include "dialogs/docstruct/table_dialogs.h"
#include "docmodel/cursor_editing.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/story.h"
#include "docmodel/undo_kinds.h"
#include "docmodel/undo_object_paragraph.h"
#include "docstruct/table.h"
#include "docstruct/comment_changes.h"
#include "docstruct/bookmark.h"
#include "docstruct/comment_transfer.h"
#include "docstruct/object_name.h"
#include "docstruct/table_commands.h"
#include "docstruct/table_edit.h"
#include "docstruct/table_selection.h"
#include "docstruct/table_tracking.h"
#include "layout/relayout.h"
#include "layout/table_layout.h"
#include "view/view_refresh.h"
#include "services/language_file.h"
#include "view/clipboard_state.h"
#include "view/view_cursor.h"

namespace {

bool HasTextCursor(const View* view) {
    return view->cursorKind == kCursorCaret || view->cursorKind == kCursorSelection;
}

// The table is laid out again after its rows or cells changed: its widths
// at once, its rows' heights and its pages with the text that anchors the
// outermost table (the view showed the table as it was until something
// else laid that text again).
void RelayoutTableObject(View* view, Table* table) {
    Document* doc = view->document;
    LayoutTableWidthsAgain(doc, table);
    TableObject* object = GetTableObjectOf(table);
    // A table without an object or an anchor paragraph gets only its widths, as there is no text
    // to lay out again.
    if (!object || !object->anchorParagraph) return;
    view->updateFlags |= kViewRelayout;
    InvalidateParagraphLayout(doc, object->anchorStory, object->anchorParagraph);
}

void CaretToParagraphStart(View* view, Story* story, Paragraph* para) {
    if (!story || !para) return;
    TextPosition at{para, 0, 0, 0};
    SetViewCursorSimple(view, story, &at, nullptr);
}

// The new object in text takes its place in the paragraph the insertion
// made, and the caret goes into the cell that holds the story of the new
// table's first cell (a join may have put that cell lower down).
TableObject* SettleInsertedTable(View* view, Story* story, Paragraph* para, Story* firstCell) {
    Document* doc = view->document;
    TableObject* object = GetParagraphTableObject(doc, para);
    if (!object) return nullptr;
    object->anchorStory = story;
    object->anchorParagraph = para;
    object->anchorRun = 0;
    object->anchorOffset = 0;
    SetDocumentModified(doc);
    // The cell is looked up by its story because indexes do not survive a join: behind a table of
    // 3 rows, the former row 0 is row 3.
    CellPlace place{0, 0};
    if (firstCell && object->table) FindCellOfStory(object->table, firstCell, &place);
    if (object->table) MoveCursorToCell(view, object->table, place.row, place.cell, 4);
    return object;
}

// True for rows 0 to 4 of a table with 5 rows. Callers ask this after ruling out whole rows, so
// true then means a block of columns.
bool CoversWholeHeight(const Table* table, const CellRange& range) {
    return range.firstRow == 0 && range.lastRow == table->rowCount - 1;
}

// The number of cells each row of the range covers when it is the same
// for every row; 0 otherwise.
int EqualCellsPerRow(const Table* table, const CellRange& range) {
    int n = 0;
    // The spans are allocated for the caller and have to be given back with FreeMem.
    CellSpan* spans = GetRangeRowSpans(table, &range, &n);
    if (!spans) return 0;
    // -1 means no row has been seen yet. Rows covering 2, 2 and 3 cells take the value through 2
    // and 2 to 0, which ends the loop, and a row covering no cell does the same.
    int cells = -1;
    for (int i = 0; i < n && cells != 0; ++i) {
        const int here = spans[i].first < 0 ? 0 : spans[i].last - spans[i].first + 1;
        cells = cells < 0 || cells == here ? here : 0;
    }
    FreeMem(spans);
    return cells > 0 ? cells : 0;
}

// Both ends of a span count: first 1 and last 3 are 3 cells. Rows with a negative first are left
// out.
int CoveredCells(const Table* table, const CellRange& range) {
    int n = 0;
    CellSpan* spans = GetRangeRowSpans(table, &range, &n);
    if (!spans) return 0;
    int cells = 0;
    for (int i = 0; i < n; ++i)
        if (spans[i].first >= 0) cells += spans[i].last - spans[i].first + 1;
    FreeMem(spans);
    return cells;
}

// Bookmarks and notes in a pasted table's cells that are named like ones
// of the document lose or change their names.
void ResolveTableNames(Document* doc, Table* table, int depth) {
    // The depth limit bounds the recursion: levels 0 to 15 are handled and deeper nested tables
    // are left as they are. A null nested table ends the loop at once.
    for (int r = 0; table && depth < 16 && r < table->rowCount; ++r)
        for (int c = 0; c < table->rows[r].cellCount; ++c) {
            TableCell& cell = table->rows[r].cells[c];
            switch (cell.flags & kCellKindMask) {
                case kCellHoldsStory:
                    if (cell.story) ResolvePastedNames(doc, cell.story->first);
                    break;
                case kCellHoldsTable: ResolveTableNames(doc, cell.nested, depth + 1); break;
                default: break;
            }
        }
}

void AfterStructureEdit(View* view) {
    SetCaretVisible(view, 1);
    SetDocumentModified(view->document);
}

}  // namespace

void SaveTableCursor(View* view, Table* table, const CellRange* range, SavedTableCursor* saved) {
    *saved = SavedTableCursor{};
    saved->cursorKind = view->cursorKind;
    // The anchor is saved apart from the table so that the caret still has somewhere to go once
    // the table is gone.
    if (TableObject* object = GetTableObjectOf(table)) {
        saved->anchorStory = object->anchorStory;
        saved->anchorParagraph = object->anchorParagraph;
    }
    if (HasTextCursor(view)) {
        saved->story = view->story;
        CellPlace place{0, 0};
        if (!FindCellOfStory(table, view->story, &place)) place = CellPlace{0, 0};
        saved->row = place.row;
        saved->cell = place.cell;
    } else if (view->cursorKind == kCursorCells && range) {
        saved->row = range->firstRow;
        saved->cell = range->firstCell;
    }
}

void RestoreTableCursor(View* view, Table* table, const SavedTableCursor* saved, int tableGone) {
    // With the table gone, `table` may have no rows left to index, so the caret goes to the start
    // of the saved anchor paragraph.
    if (tableGone || !table || table->rowCount <= 0) {
        CaretToParagraphStart(view, saved->anchorStory, saved->anchorParagraph);
        return;
    }
    const bool textCursor = saved->cursorKind == kCursorCaret || saved->cursorKind == kCursorSelection;
    // A text cursor whose story still lies in the table is left alone, which keeps its offset
    // within the cell.
    if (textCursor && view->story == saved->story && FindCellOfStory(table, saved->story, nullptr)) return;
    int row = saved->row, cell = saved->cell;
    // The saved place is fitted to the table as it is now. Saved row 5, cell 2 in a table of 3
    // rows becomes row 2, cell 0.
    if (row >= table->rowCount) {
        row = table->rowCount - 1;
        cell = 0;
    }
    if (row < 0) row = 0;
    const int cells = table->rows[row].cellCount;
    // Saved cell 4 in a row of 3 cells becomes cell 2. A row without cells gives -1, which sends
    // the caret to the anchor paragraph.
    if (cell >= cells) cell = cells - 1;
    if (cell < 0 || !MoveCursorToCell(view, table, row, cell, kCellPlaceStart))
        CaretToParagraphStart(view, saved->anchorStory, saved->anchorParagraph);
}

int InsertTableCommand(View* view) {
    if (!HasTextCursor(view)) return 0;
    Document* doc = view->document;
    int rows = kNewTableRows, columns = kNewTableColumns;
    int16_t margins[4] = {kDefaultCellMargin, kDefaultCellMargin, kDefaultCellMargin, kDefaultCellMargin};
    if (!RunInsertTableDialog(&rows, &columns, margins, kMaxTableRows)) return 0;
    TableObject* object = CreateTableObject(doc, nullptr, rows, columns, margins);
    if (!object) return 0;
    MakeDefaultObjectName(doc, object->name, kObjectNameUnits, object, 0);
    // The object is made before the undo step is recorded, so a failure up to here has not touched
    // the text and only the object has to be freed.
    if (!RecordTextChangeUndo(view, kUndoNameInsertTable, 0)) {
        FreeInlineObject(doc, object);
        return 0;
    }
    SetCaretVisible(view, 0);
    Story* story = view->story;
    // Fetched before the insertion, because this story is the mark by which SettleInsertedTable
    // finds the cell again if the table is joined to another.
    Story* firstCell = GetCellStory(doc, object->table, 0, 0, true, nullptr);
    Paragraph* para = InsertObjectAtCursor(view, object, 1);
    // Until the insertion succeeds the object still belongs to this method, which must free it and
    // show the caret again.
    if (!para) {
        FreeInlineObject(doc, object);
        SetCaretVisible(view, 1);
        return 0;
    }
    ResetViewCursor(view);
    view->updateFlags |= kViewRelayout;
    InvalidateParagraphLayout(doc, story, para);
    SettleInsertedTable(view, story, para, firstCell);
    SetCaretVisible(view, 1);
    return 1;
}

int DeleteCellsCommand(View* view) {
    Document* doc = view->document;
    CellRange range;
    Table* table = GetSelectedTable(view, &range);
    if (!table) return 1;
    int mode = 0;
    // Mode 0 removes rows, 1 whole columns, and any other value just the cells of the range. Whole
    // rows and blocks of full height decide the mode themselves; a smaller block asks the user.
    if (IsWholeRowsRange(table, &range)) {
        mode = 0;
    } else if (!CoversWholeHeight(table, range)) {
        if (!RunDeleteCellsDialog(view->window, &mode)) return 1;
    } else {
        mode = 1;
    }
    SavedTableCursor saved;
    // Has to come before the deletion, since the row, cell and anchor are read from the table and
    // range as they still are.
    SaveTableCursor(view, table, &range, &saved);
    RecordTableFrameUndo(view, table, kUndoNameDeleteCells);
    RecordTrackedTableChange(doc, table);
    // Under tracking a table that loses every row stays visible as it was,
    // marked deleted: keep it whole until then.
    Table* whole = AreTableChangesTracked(doc, table) ? CopyTable(doc, table, doc, kTableOfObject, nullptr) : nullptr;
    SetCaretVisible(view, 0);
    switch (mode) {
        case 0: DeleteTableRows(doc, table, range.firstRow, range.lastRow); break;
        case 1:
            // A block chosen in the dialog may cover only some of the rows, so the range is first
            // widened to the full height of its columns.
            ExtendRangeToFullColumns(table, &range, false);
            DeleteRangeCells(doc, table, &range);
            break;
        default: DeleteRangeCells(doc, table, &range); break;
    }
    // The result picks the next step: 1 refills the table's paragraph, 2 removes the table.
    // Deleting whole rows can leave no empty row to find, so 0 is raised to 1 in that mode, as the
    // paragraph must still follow the new row count.
    int result = RemoveEmptyRows(table);
    if (mode == 0 && result == 0) result = 1;
    const bool gone = table->rowCount == 0;
    if (!gone) RelayoutTableObject(view, table);
    view->updateFlags |= kViewFastUpdateDone;
    // The cursor is moved while `table` still exists; further down the table may be freed.
    RestoreTableCursor(view, table, &saved, gone);
    if (result == 1) {
        RefillTableParagraph(doc, table);
    } else if (result == 2) {
        TableObject* object = GetTableObjectOf(table);
        Paragraph* para = object ? object->anchorParagraph : nullptr;
        // The full copy takes the emptied table's place, with the owner and the object's pointer
        // set to match. Clearing `whole` keeps the free at the end from releasing a table that is
        // now in use.
        if (object && whole && table->kind == kTableOfObject) {
            whole->owner = object;
            object->table = whole;
            FreeTable(table);
            table = whole;
            whole = nullptr;
        }
        if (table->kind == kTableNested) {
            // A nested table without rows would stay in its cell as an empty
            // shell: the cell is emptied instead.
            CellPlace place;
            // The owner of a nested table is the table around it, which is why the cast and the
            // search for the holding cell work.
            if (TableCell* cell = FindCellOfStory(static_cast<Table*>(table->owner), table, &place))
                FreeCellContent(cell);
            table = nullptr;
        } else {
            DeleteTableObject(doc, table);
        }
        InvalidateParagraphLayout(doc, saved.anchorStory, para);
    }
    RelayoutAtCursor(view);
    SetCaretVisible(view, 1);
    SetDocumentModified(doc);
    RequestViewUpdate(view);
    NotifyFormatChanged(view);
    // Still set when the copy was not needed, for example because the table kept some of its rows.
    if (whole) FreeTable(whole);
    return 1;
}

int InsertCellsCommand(View* view) {
    Document* doc = view->document;
    CellRange range;
    Table* table = GetSelectedTable(view, &range);
    if (!table) return 1;
    int mode = 0, count = 1, atEnd = 0;
    const bool cellMode = view->cursorKind == kCursorCells;
    int sameCells = 0;
    // The selection gives the number to insert: rows 2 to 4 selected means 3 new rows, and a
    // full-height block 2 cells wide means 2 columns. Any other range, and a text cursor, goes to
    // the dialog.
    if (cellMode && IsWholeRowsRange(table, &range)) {
        count = range.lastRow - range.firstRow + 1;
    } else if (cellMode && CoversWholeHeight(table, range) && (sameCells = EqualCellsPerRow(table, range)) > 0) {
        mode = 1;
        count = sameCells;
    } else if (!RunInsertCellsDialog(view->window, &mode, &count, &atEnd)) {
        return 1;
    }
    static const int kNames[3] = {kUndoNameInsertRows, kUndoNameInsertColumns,
                                  kUndoNameInsertCells};
    SavedTableCursor saved;
    SaveTableCursor(view, table, &range, &saved);
    // A mode outside 0 to 2 takes the name for rows, which keeps the index inside the array.
    RecordTableFrameUndo(view, table, kNames[mode < 0 || mode > 2 ? 0 : mode]);
    RecordTrackedTableChange(doc, table);
    SetCaretVisible(view, 0);
    struct {
        int32_t row, cell;
    } current = {view->cellRow, view->cellColumn};
    if (mode == 0) {
        // New rows go behind the given row. A range starting at row 0 gives -1, which puts them
        // before the first row.
        const int after = atEnd ? table->rowCount - 1 : range.firstRow - 1;
        // Only as many rows as the limit leaves room for.
        InsertTableRows(doc, table, after, count);
        RefillTableParagraph(doc, table);
        // Rows put in front push the view's current cell down: row 2 becomes 5 after 3 new rows.
        // Rows at the end move nothing, and -1 stays as it is.
        if (!atEnd && current.row >= 0) current.row += count;
    } else {
        if (mode == 1 && !atEnd) ExtendRangeToFullColumns(table, &range, false);
        InsertTableColumns(doc, table, &range, count, atEnd != 0);
        if (!atEnd && current.cell >= 0) current.cell += count;
    }
    view->cellRow = current.row;
    view->cellColumn = current.cell;
    RelayoutTableObject(view, table);
    view->updateFlags |= kViewFastUpdateDone;
    RestoreTableCursor(view, table, &saved, 0);
    AfterStructureEdit(view);
    return 1;
}

int SplitCellsCommand(View* view) {
    Document* doc = view->document;
    CellRange range;
    Table* table = GetSelectedTable(view, &range);
    if (!table) return 1;
    SplitCellsParameters p{};
    const bool rectangular = IsRectangularRange(table, &range);
    p.hasMergedCells = RangeHasMergedCells(table, &range) ? 1 : 0;
    // A single merged block counts as one cell and is preset to come apart into its rows: a block
    // over 3 rows gets 3 rows and 1 column. Otherwise the preset is 1 row and 2 columns.
    p.mergedBlock = rectangular && p.hasMergedCells && IsSingleMergedBlock(table, &range) ? 1 : 0;
    const bool oneCell = range.firstRow == range.lastRow && range.firstCell == range.lastCell;
    p.singleCell = HasTextCursor(view) || oneCell || p.mergedBlock ? 1 : 0;
    p.rangeRows = range.lastRow - range.firstRow + 1;
    // Mode 1 is preset only for a rectangular range of several cells.
    p.mode = rectangular && !p.singleCell ? 1 : 0;
    p.rows = p.mergedBlock ? p.rangeRows : 1;
    p.columns = p.mergedBlock ? 1 : 2;
    if (!RunSplitCellsDialog(view->window, &p, table, &range)) return 1;
    RecordTableFrameUndo(view, table, kUndoNameSplitCells);
    RecordTrackedTableChange(doc, table);
    SetCaretVisible(view, 0);
    SplitTableCells(doc, table, &range, &p);
    // Done before the paragraph is refilled and the table laid out, so that both work on the final
    // rows.
    RemoveFullyMergedRows(table, -1, 0);
    RefillTableParagraph(doc, table);
    RelayoutTableObject(view, table);
    SetDocumentModified(doc);
    MoveCursorToCell(view, table, range.firstRow, range.firstCell, kCellPlaceStart);
    SetCaretVisible(view, 1);
    return 1;
}

int MergeCellsCommand(View* view) {
    if (view->cursorKind != kCursorCells) return 1;
    Document* doc = view->document;
    CellRange range;
    Table* table = GetSelectedTable(view, &range);
    if (!table) return 1;
    // A single cell has nothing to merge with, and leaving here records no undo step.
    if (CoveredCells(table, range) < 2) return 0;
    RecordTableFrameUndo(view, table, kUndoNameMergeCells);
    RecordTrackedTableChange(doc, table);
    SetCaretVisible(view, 0);
    MergeTableCells(doc, table, &range);
    // The first row is left out because it keeps the merged cell: for rows 2 to 4, only 3 and 4
    // are looked at.
    RemoveFullyMergedRows(table, range.firstRow + 1, range.lastRow);
    SetDocumentModified(doc);
    RelayoutTableObject(view, table);
    MoveCursorToCell(view, table, range.firstRow, range.firstCell, kCellPlaceStart);
    SetCaretVisible(view, 1);
    return 1;
}

int SplitTableCommand(View* view) {
    Document* doc = view->document;
    CellRange range;
    Table* table = GetSelectedTable(view, &range);
    // A split at row 0 would leave nothing above it. The check of the kind also makes the cast
    // below valid, since a nested table is owned by a table and not by an object.
    if (!table || range.firstRow <= 0 || table->kind != kTableOfObject) return 0;
    auto* object = static_cast<TableObject*>(table->owner);
    Story* story = object ? object->anchorStory : nullptr;
    Paragraph* para = object ? object->anchorParagraph : nullptr;
    if (!story || !para) return 0;
    RecordParagraphRangeUndo(view, story, para, para, kUndoNameSplitTable);
    RecordTrackedTableChange(doc, table);
    // The paragraph for the second table is made before the rows are parted, so a failure here
    // leaves the table in one piece.
    Paragraph* np = NewParagraph(doc, kObjectEscUnits, 1);
    if (!np) return 0;
    SetCaretVisible(view, 0);
    // `table` keeps the rows above the split and `part` takes the rest: 7 rows split at row 3 give
    // rows 0 to 2 and rows 3 to 6.
    Table* part = SplitTableAtRow(doc, table, range.firstRow);
    if (!part) {
        FreeParagraph(doc, np);
        SetCaretVisible(view, 1);
        return 0;
    }
    TableObject* second = CreateTableObject(doc, part, 0, 0, nullptr);
    if (second) {
        MakeDefaultObjectName(doc, second->name, kObjectNameUnits, second, 0);
        second->anchorStory = story;
        second->anchorParagraph = np;
        second->anchorRun = 0;
        if (!FillObjectParagraph(doc, np, second, 1)) {
            // The object would take its table along when freed, so `part` is detached first; its
            // rows are still needed to go back into `table`.
            second->table = nullptr;
            FreeInlineObject(doc, second);
            second = nullptr;
        }
    }
    if (!second) {
        // The rows go back where they came from rather than being lost.
        AppendTableRows(doc, table, part);
        FreeParagraph(doc, np);
        SetCaretVisible(view, 1);
        return 0;
    }
    np->paraFormat = para->paraFormat;
    np->pageFormat = para->pageFormat;
    np->section = para->section;
    // The flags are set outright and not copied from `para`. A copied kParaOwnPageFormat would
    // make the second table start a section of its own.
    np->flags = uint16_t(kParaObject | kParaChanged);
    if (AreTableChangesTracked(doc, table)) MarkTableParagraphInserted(doc, np);
    ShiftCommentAnchors(story, para, np);
    SplitTableComments(doc, table, range.firstRow);
    SpliceNodeChain(story, para, np);
    // The caret goes to the end of the first table's paragraph so that the break falls between the
    // two tables and leaves a line of text there. The break records no undo, as this command has
    // its own record.
    TextPosition end{para, para->length, 0, 0};
    SetViewCursorSimple(view, story, &end, nullptr);
    InsertParagraphBreak(story, view, kBreakNoUndo);
    view->updateFlags |= kViewRelayout | kViewFastUpdateDone;
    InvalidateParagraphLayout(doc, story, para);
    SetCaretVisible(view, 1);
    return 1;
}

int AppendTableRow(View* view, Table* table) {
    if (!table) return 0;
    // Checked before anything is recorded, so a full table leaves no undo step that changes
    // nothing.
    if (table->rowCount >= kMaxTableRows) {
        ShowTableLimitMessage(kTextTableRowsLimit);
        return 0;
    }
    Document* doc = view->document;
    RecordTableFrameUndo(view, table, kUndoNameInsertRows);
    RecordTrackedTableChange(doc, table);
    if (InsertTableRows(doc, table, table->rowCount - 1, 1) <= 0) return 0;
    RefillTableParagraph(doc, table);
    RelayoutTableObject(view, table);
    return 1;
}

int CopyTableSelection(View* view, int mode) {
    Document* doc = view->document;
    CellRange range;
    Table* table = GetSelectedTable(view, &range);
    if (!table) return 0;
    // Only cutting and deleting change the table; a plain copy records no undo and does not mark
    // the document modified.
    const bool changes = mode == kCutCells || mode == kDeleteCells;
    if (changes) {
        const int name = mode == kCutCells ? kUndoNameCutCells : kUndoNameDeleteCells;
        if (!RecordTableFrameUndo(view, table, name)) return 0;
        SetCaretVisible(view, 0);
    }
    Comment* comments = nullptr;
    InlineObject** frames = nullptr;
    int authorCount = 0;
    wchar_t** authors = nullptr;
    // Comments are gathered before CopyTablePart runs with the same mode, since a cut may take
    // away the cells they belong to.
    const int commentCount = CopyCellRangeComments(view, table, &range, mode, &comments, &frames, &authorCount, &authors);
    Table* copy = CopyTablePart(doc, table, &range, mode);
    if (copy) {
        // The old clipboard content is released only once the new copy exists, so a failed copy
        // leaves it in place. The clipboard then owns the table, the comments, the frames and the
        // author names; without a copy, the other branch frees them.
        ReleaseClipboardData();
        ClipboardState* clipboard = GetClipboardState();
        clipboard->kind = kClipboardTableCells;
        clipboard->data = copy;
        clipboard->document = doc;
        clipboard->commentCount = commentCount;
        clipboard->comments = comments;
        clipboard->commentFrames = frames;
        clipboard->authorCount = authorCount;
        clipboard->authorNames = authors;
        AnnounceClipboardFormats(view->window, CF_TEXT);
    } else {
        FreeCommentCopies(doc, comments, commentCount, frames, authors, authorCount);
    }
    if (changes) {
        SetCaretVisible(view, 1);
        SetDocumentModified(doc);
        RelayoutTableObject(view, table);
    }
    // A copy or cut that could not put the cells on the clipboard did not
    // do what was asked.
    return copy || mode == kDeleteCells ? 1 : 0;
}

int PasteTableFromClipboard(View* view) {
    if (!HasTextCursor(view)) return 0;
    Document* doc = view->document;
    ClipboardState* clipboard = GetClipboardState();
    if (clipboard->kind != kClipboardTableCells || !ClipboardTable(clipboard) || !clipboard->document) return 0;
    // The new table may join a table right before it; its cell comments
    // then start below that table's rows.
    TextPosition start, end;
    GetOrderedSelection(view, &start, &end);
    const Table* before = start.paragraph ? GetParagraphTable(doc, start.paragraph->prev) : nullptr;
    const int rowOffset = before ? before->rowCount : 0;
    // The clipboard keeps its own table and the document gets a fresh copy, so the same cells can
    // be pasted again.
    Table* copy = CopyTable(clipboard->document, ClipboardTable(clipboard), doc, kTableOfObject, nullptr);
    if (!copy) return 0;
    ResolveTableNames(doc, copy, 0);
    TableObject* object = CreateTableObject(doc, copy, 0, 0, nullptr);
    // Without an object the copy has to be freed by itself; from here on, freeing the object also
    // frees the table.
    if (!object) {
        FreeTable(copy);
        return 0;
    }
    MakeDefaultObjectName(doc, object->name, kObjectNameUnits, object, 0);
    if (!RecordTextChangeUndo(view, kUndoNamePasteTable, 1)) {
        FreeInlineObject(doc, object);
        return 0;
    }
    Story* story = view->story;
    Story* firstCell = GetCellStory(doc, copy, 0, 0, true, nullptr);
    Paragraph* para = InsertObjectAtCursor(view, object, 1);
    if (!para) {
        FreeInlineObject(doc, object);
        return 0;
    }
    PasteTableComments(view, story, para, 1, 1, rowOffset);
    // The paragraph's object is read again, because after a join it can be another one than was
    // made here. The cleanup therefore works on its table and not on `copy`.
    object = SettleInsertedTable(view, story, para, firstCell);
    if (object && object->table) RemoveFullyMergedRows(object->table, -1, 0);
    InvalidateParagraphLayout(doc, story, para);
    return 1;
}
