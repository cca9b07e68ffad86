/*
 * Creates, copies, frees and queries tables: a table has rows, rows have cells, and a cell holds a
 * story, a nested table or nothing yet. NewTable and AllocRowCells supply zeroed records that the
 * creating and copying functions fill, and FreeTable takes even a half-filled table apart again. A
 * table placed in text belongs to a TableObject, which paragraphs name by handle in one item per
 * fragment. Copying and freeing recurse through FreeCellContent and CopyTableCell for nested
 * tables. The remaining functions follow merged cells from row to row and work out how rows spread
 * over fragments.
 */
#include "docstruct/table.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/copy_between_documents.h"
#include "docstruct/table_tracking.h"

namespace {

// Table records report nothing when the heap is full; callers do.
void* TableAlloc(Document* doc, uint32_t size) {
    void* block = PoolAlloc(doc->largePool, size);
    // The code relies on zeroed records: cells start with no content and rows with a count of 0,
    // so a table can go to FreeTable at any stage of its making.
    if (block) std::memset(block, 0, size);
    return block;
}


// Frees what the cells hold and then the cell arrays; the row array itself stays for the caller to
// free.
void FreeRows(TableRow* rows, int count) {
    for (int r = 0; r < count; ++r) {
        TableRow& row = rows[r];
        for (int c = 0; c < row.cellCount; ++c) FreeCellContent(&row.cells[c]);
        PoolFree(row.cells);
        row.cells = nullptr;
        row.cellCount = 0;
    }
}

bool ValidCell(const Table* table, int row, int column) {
    return table && row >= 0 && row < table->rowCount && column >= 0 && column < table->rows[row].cellCount;
}

}  // namespace

// With cellsPerRow 0 the rows start without cells, which CopyTable uses to size each row by
// itself. Zero rows is accepted too and leaves rows null.
Table* NewTable(Document* doc, int rows, int cellsPerRow) {
    if (rows < 0 || rows > kMaxTableRows || cellsPerRow > kMaxRowCells) return nullptr;
    auto* table = static_cast<Table*>(TableAlloc(doc, sizeof(Table)));
    if (!table) return nullptr;
    if (rows > 0) {
        table->rows = static_cast<TableRow*>(TableAlloc(doc, uint32_t(rows) * sizeof(TableRow)));
        if (!table->rows) {
            PoolFree(table);
            return nullptr;
        }
    }
    table->rowCount = rows;
    // A row whose cells cannot be allocated keeps a count of 0 while the table is still returned,
    // so loops over cells must go by the row's own cellCount.
    if (cellsPerRow > 0)
        for (int r = 0; r < rows; ++r) AllocRowCells(doc, table, r, cellsPerRow);
    return table;
}

// Meant for a row without cells: the new array replaces the pointer, and an earlier array is not
// freed. The count limit is tested before it is narrowed to 16 bits.
TableCell* AllocRowCells(Document* doc, Table* table, int row, int count) {
    if (!table || row < 0 || row >= table->rowCount || count <= 0 || count > kMaxRowCells) return nullptr;
    auto* cells = static_cast<TableCell*>(TableAlloc(doc, uint32_t(count) * sizeof(TableCell)));
    if (!cells) return nullptr;
    TableRow& r = table->rows[row];
    r.cells = cells;
    r.cellCount = int16_t(count);
    return cells;
}

int GetCellBorderFormat(Document* doc, int row, int column, int rows, int columns, int* memo,
                        const BorderSet* outerLines, const BorderLine* innerLine, const Shading* shading) {
    // Sorts the cell into one of nine classes, 0 to 8, by its place at an edge or inside. In a
    // table of 3 by 3, row 1 and column 2 give 3 + 2 = 5, the middle of the right edge.
    const int columnClass = column == 0 ? 0 : (column >= columns - 1 ? 2 : 1);
    const int rowClass = row == 0 ? 0 : (row >= rows - 1 ? 6 : 3);
    const int cls = columnClass + rowClass;
    // Cells of one class have the same borders, so the format is looked up once per class. The
    // memo must start at -1 and serve a single table size and set of lines.
    if (memo[cls] < 0) {
        ObjectFormat f;
        f.borders = *outerLines;
        f.shading = *shading;
        // Edges between two cells take the inner line, while those on the table's outside keep the
        // outer one. A single row or column keeps outer lines on both of its sides.
        if (row > 0) f.borders.top = *innerLine;
        if (row < rows - 1) f.borders.bottom = *innerLine;
        if (column > 0) f.borders.left = *innerLine;
        if (column < columns - 1) f.borders.right = *innerLine;
        memo[cls] = FindOrAddObjectFormat(doc, &f);
        if (memo[cls] < 0) {
            // Leaves the class open, so the next cell of that class tries again; this cell gets
            // format 0.
            memo[cls] = -1;
            return 0;
        }
    }
    return memo[cls];
}

Table* NewDefaultTable(Document* doc, void* owner, int kind, int rows, int columns, const int16_t* margins) {
    // The product is formed only after both factors have passed their own limits.
    if (rows <= 0 || columns <= 0 || rows > kMaxTableRows || columns > kMaxRowCells ||
        rows * columns > kMaxNewTableCells)
        return nullptr;
    Table* table = NewTable(doc, rows, columns);
    if (!table) return nullptr;
    table->kind = kind;
    table->owner = owner;
    table->referenceWidth = kDefaultReferenceWidth;
    const int16_t defaults[4] = {kDefaultCellMargin, kDefaultCellMargin, kDefaultCellMargin, kDefaultCellMargin};
    if (!margins) margins = defaults;

    BorderSet outer;
    InitBorders(&outer);
    BorderLine inner;
    InitBorderLines(&inner, 1);
    for (BorderLine* line : {&outer.top, &outer.bottom, &outer.left, &outer.right, &inner}) {
        line->type = 1;
        line->width = 8;
    }
    Shading shading;
    InitShading(&shading);
    int memo[9];
    // -1 stands for a class not looked up yet, since 0 is a usable format index.
    for (int& m : memo) m = -1;

    for (int r = 0; r < rows; ++r) {
        TableRow& row = table->rows[r];
        row.flags = kRowHeightAuto;
        for (int c = 0; c < row.cellCount; ++c) {
            TableCell& cell = row.cells[c];
            cell.format = int16_t(GetCellBorderFormat(doc, r, c, rows, row.cellCount, memo, &outer, &inner, &shading));
            // An equal share of 1000, rounded down: 3 columns get 333 each. kCellWidthRelative
            // below marks the number as such a share.
            cell.preferredWidth = int16_t(1000 / columns);
            std::memcpy(cell.margins, margins, sizeof cell.margins);
            cell.options = kCellWidthRelative;
        }
    }
    return table;
}

// Takes over a given table, replacing its kind and owner, or makes a default one when table is
// null; rows, columns and margins count in that second case alone. If the object cannot be made, a
// given table stays with the caller.
TableObject* CreateTableObject(Document* doc, Table* table, int rows, int columns, const int16_t* margins) {
    auto* object = static_cast<TableObject*>(NewInlineObject(doc, kObjectTable, sizeof(TableObject), kObjectInText));
    if (!object) return nullptr;
    if (!table) table = NewDefaultTable(doc, object, kTableOfObject, rows, columns, margins);
    if (!table) {
        PoolFree(object);
        return nullptr;
    }
    table->kind = kTableOfObject;
    table->owner = object;
    object->table = table;
    return object;
}

int CopyTableCell(Document* target, Table* targetTable, TableCell* targetCell, Document* source,
                  const TableCell* sourceCell) {
    *targetCell = *sourceCell;
    if (target != source) {
        // Format indexes refer to the tables of one document, so a copy into another document
        // needs them translated; within one document they hold as they are.
        targetCell->format = int16_t(CopyObjectFormatToDocument(source, target, sourceCell->format));
        targetCell->storyFormat = int16_t(CopyParaFormatToDocument(source, target, sourceCell->storyFormat));
    }
    // The struct copy above brought the source's pointer along. Pointer and kind are cleared
    // before anything can fail, or freeing the unfinished copy would free the source's content.
    targetCell->content = nullptr;
    targetCell->flags &= uint16_t(~kCellKindMask);
    switch (sourceCell->flags & kCellKindMask) {
        case kCellHoldsStory:
            // A cell marked as holding a story but without one is copied as an empty cell and
            // counts as success; GetCellStory can create its story later.
            if (!sourceCell->story) return 1;
            targetCell->story = CopyStory(target, kStoryCell, targetTable, source, sourceCell->story, 1, 0);
            if (!targetCell->story) return 0;
            targetCell->flags |= kCellHoldsStory;
            return 1;
        case kCellHoldsTable:
            if (!sourceCell->nested) return 1;
            // Recurses into the nested table, with the new outer table as its owner. The kind bits
            // are set after the copy succeeds, so a failed cell stays empty.
            targetCell->nested = CopyTable(source, sourceCell->nested, target, kTableNested, targetTable);
            if (!targetCell->nested) return 0;
            targetCell->flags |= kCellHoldsTable;
            return 1;
        default: return 1;
    }
}

// Makes a deep copy or returns null: whatever was built before a failure is freed through
// FreeTable.
Table* CopyTable(Document* source, const Table* table, Document* target, int kind, void* owner) {
    Table* copy = NewTable(target, table->rowCount, 0);
    if (!copy) return nullptr;
    copy->kind = kind;
    copy->owner = owner;
    copy->referenceWidth = table->referenceWidth;
    for (int r = 0; r < table->rowCount; ++r) {
        const TableRow& from = table->rows[r];
        TableRow& to = copy->rows[r];
        to = from;
        // The row assignment also copied the pointer to the source's cells. It is dropped at once,
        // so that a failed allocation cannot lead FreeTable into the source's row.
        to.cells = nullptr;
        to.cellCount = 0;
        if (from.cellCount <= 0) continue;
        if (!AllocRowCells(target, copy, r, from.cellCount)) {
            FreeTable(copy);
            return nullptr;
        }
        for (int c = 0; c < from.cellCount; ++c) {
            if (!CopyTableCell(target, copy, &to.cells[c], source, &from.cells[c])) {
                FreeTable(copy);
                return nullptr;
            }
        }
    }
    // The split into fragments is copied as well, so the copy has the same fragment count and row
    // ranges as its source.
    if (table->fragments && table->fragmentCount > 0) {
        const uint32_t size = uint32_t(table->fragmentCount) * sizeof(TableFragment);
        copy->fragments = static_cast<TableFragment*>(TableAlloc(target, size));
        if (!copy->fragments) {
            FreeTable(copy);
            return nullptr;
        }
        std::memcpy(copy->fragments, table->fragments, size);
        copy->fragmentCount = copy->fragmentCapacity = table->fragmentCount;
        copy->optionBits = table->optionBits;
    }
    return copy;
}

InlineObject* CopyTableObject(Document* target, Document* source, const InlineObject* object, uint32_t) {
    const auto* from = static_cast<const TableObject*>(object);
    auto* copy = static_cast<TableObject*>(NewInlineObject(target, kObjectTable, sizeof(TableObject), from->flags));
    if (!copy) return nullptr;
    *copy = *from;
    // The copy stands nowhere in the text yet, so the source's anchor must not stay in it.
    copy->anchorStory = nullptr;
    copy->anchorParagraph = nullptr;
    copy->anchorRun = 0;
    copy->table = from->table ? CopyTable(source, from->table, target, kTableOfObject, copy) : nullptr;
    if (from->table && !copy->table) {
        // The table pointer is null at this point, so the object record is all there is to free.
        PoolFree(copy);
        return nullptr;
    }
    return copy;
}

// Expects a paragraph whose text was already copied, and gives it an object of its own in the
// target document. On success all its items name the new handle.
int CopyObjectParagraph(Document* target, Document* source, Paragraph* para, uint32_t flags) {
    // The paragraph's items still name the source's object.
    InlineObject* object = GetParagraphObject(source, para);
    InlineObject* copy = object ? CopyInlineObject(target, source, object, flags) : nullptr;
    const uint32_t handle = copy ? RegisterObjectHandle(target, copy) : 0;
    if (!handle) {
        if (copy) FreeInlineObject(target, copy);
        // Without an object the paragraph loses its object flag, so lookups that test the flag,
        // such as GetParagraphObject, return null for it.
        para->flags &= uint16_t(~kParaObject);
        return 0;
    }
    uint16_t part = 0;
    for (int pos = 0; pos + kObjectEscUnits <= para->length; pos += EscapeUnitsAt(para->text, pos)) {
        if (para->text[pos] != kEscObject) continue;
        // Numbers the parts afresh from 0 in text order, while the handle is the same for all of
        // them.
        para->text[pos + 1] = part++;
        SetHandleAt(para->text + pos + 2, handle);
    }
    return 1;
}

// Leaves the cell empty and without a kind, so that calling it again does nothing. With FreeTable
// it recurses through nested tables.
void FreeCellContent(TableCell* cell) {
    switch (cell->flags & kCellKindMask) {
        case kCellHoldsStory: DeleteStory(cell->story); break;
        case kCellHoldsTable: FreeTable(cell->nested); break;
        default: break;
    }
    cell->content = nullptr;
    cell->flags &= uint16_t(~kCellKindMask);
}

// Accepts null. Cell contents go first, because they are reached through the row array that is
// freed next.
void FreeTable(Table* table) {
    if (!table) return;
    FreeRows(table->rows, table->rowCount);
    PoolFree(table->rows);
    PoolFree(table->fragments);
    PoolFree(table);
}

// Frees the table but not the object record, which remains the caller's.
void FreeTableObject(InlineObject* object) {
    auto* t = static_cast<TableObject*>(object);
    FreeTable(t->table);
    t->table = nullptr;
}

void FreeObjectParagraph(Document* doc, Paragraph* para) {
    // Every part of a table names the same object: it is freed once, and
    // each item is cleared so that nothing names it afterwards.
    for (int pos = 0; pos + kObjectEscUnits <= para->length; pos += EscapeUnitsAt(para->text, pos)) {
        if (para->text[pos] != kEscObject) continue;
        const uint32_t handle = HandleAt(para->text + pos + 2);
        if (InlineObject* object = ObjectFromHandle(doc, handle)) {
            FreeInlineObject(doc, object);
            ReleaseObjectHandle(doc, handle);
        }
        para->text[pos + 2] = para->text[pos + 3] = 0;
    }
}

// Returns 0 when nothing was removed, 1 when some rows were, and 2 when the table has no rows
// left, so that the caller can drop the whole table.
int RemoveEmptyRows(Table* table) {
    int kept = 0;
    for (int r = 0; r < table->rowCount; ++r) {
        if (table->rows[r].cellCount > 0) {
            table->rows[kept++] = table->rows[r];
        } else {
            PoolFree(table->rows[r].cells);
        }
    }
    const bool removed = kept != table->rowCount;
    // Rows moved up leave their old copies behind. With cell counts 2, 0, 3 the third row moves to
    // index 1, and clearing index 2 leaves its cell array a single owner.
    if (removed) std::memset(table->rows + kept, 0, size_t(table->rowCount - kept) * sizeof(TableRow));
    table->rowCount = kept;
    if (kept == 0) return 2;
    return removed ? 1 : 0;
}

// Finds the story that a cell shows and creates it on first use, so asking can change the table.
// origin is written just for merged cells; for others the caller's value stays.
Story* GetCellStory(Document* doc, Table* table, int row, int column, bool layOut, CellPlace* origin) {
    if (!ValidCell(table, row, column)) return nullptr;
    TableCell* cell = &table->rows[row].cells[column];
    if (cell->flags & kCellMerged) {
        CellPlace place;
        cell = FindMergedCellOrigin(table, row, column, &place);
        if (!cell) return nullptr;
        if (origin) *origin = place;
    }
    switch (cell->flags & kCellKindMask) {
        case kCellHoldsStory:
            if (cell->story) return cell->story;
            break;
        case kCellHoldsTable: return nullptr;  // a nested table has no cell story
        default: break;
    }
    Story* story = NewStory(doc, kStoryCell, table, cell->storyFormat);
    if (!story) return nullptr;
    cell->story = story;
    // The kind is set together with the pointer, since freeing, copying and walking go by the kind
    // bits to tell a story from a nested table.
    cell->flags = uint16_t((cell->flags & ~kCellKindMask) | kCellHoldsStory);
    // Laying the new story out belongs to layout, which marks it while it
    // meets the story the first time.
    (void)layOut;
    return story;
}

// Climbs from a cell's story to the story its table is anchored in, until that is the document's
// body. For a table inside a cell of another table this takes two steps. Any other kind of story
// on the way gives null.
const Paragraph* BodyParagraphOfCell(const Story* story) {
    constexpr int kDeepest = 64;
    for (int depth = 0; story && depth < kDeepest; ++depth) {
        if ((story->kindFlags & kStoryKindMask) != kStoryCell) return nullptr;
        const TableObject* object = GetTableObjectOf(static_cast<Table*>(story->owner));
        if (!object || !object->anchorStory) return nullptr;
        story = object->anchorStory;
        if ((story->kindFlags & kStoryKindMask) == kStoryBody && story == &story->doc->body) return object->anchorParagraph;
    }
    return nullptr;
}

TableCell* FindCellOfStory(const Table* table, const void* content, CellPlace* place) {
    if (!table || !content || table->rowCount <= 0) return nullptr;
    // Layout and painting ask for the cells of a table in order: the search
    // starts at the cell after the last one found in that table, so that
    // walking a table of many rows, or a row of many cells, costs in
    // proportion to its cells, not to their square. A few tables are
    // remembered: nested tables are asked by turns, dozens deep.
    struct LastFound {
        const Table* table;
        int row, cell;
    };
    static LastFound last[64];
    // The top 6 bits of the product pick one of 64 slots. Two tables can share a slot, which is
    // why the table pointer is compared before the place is used.
    LastFound& known = last[(uint64_t(reinterpret_cast<uintptr_t>(table)) * 0x9E3779B97F4A7C15ull) >> 58];
    const bool resumes = table == known.table && known.row < table->rowCount;
    // The place is just a hint, as the content is compared again in any case. Starting at the
    // remembered cell itself answers a repeated question at the first comparison.
    const int startRow = resumes ? known.row : 0, startCell = resumes ? known.cell : 0;
    // The start row from the cell the search starts at, every other row,
    // then the start row's cells before it.
    for (int i = 0; i <= table->rowCount; ++i) {
        // With 4 rows and start row 2 the order is 2, 3, 0, 1, 2; the last pass covers the start
        // row's cells left out by the first.
        const int r = (startRow + i) % table->rowCount;
        const TableRow& row = table->rows[r];
        const int from = i == 0 ? startCell : 0;
        const int to = i == table->rowCount ? std::min(startCell, int(row.cellCount)) : int(row.cellCount);
        for (int c = from; c < to; ++c)
            if (row.cells[c].content == content) {
                known = {table, r, c};
                if (place) *place = {r, c};
                return &row.cells[c];
            }
    }
    return nullptr;
}

// spacesCount makes spaces count as empty. A second paragraph still leaves the story empty, a
// third does not; the text looked at is that of the first.
bool IsStoryEmpty(const Story* story, bool spacesCount) {
    const Paragraph* first = story ? story->first : nullptr;
    if (!first) return true;
    for (int i = 0; i < first->length; ++i)
        if (!(spacesCount && first->text[i] == 32)) return false;
    return !first->next || !first->next->next;
}

// Needs the object's item at the very start of the text; GetParagraphTableObject also finds one
// that comes after other text or escapes.
InlineObject* GetParagraphObject(const Document* doc, const Paragraph* para) {
    if (!para || !(para->flags & kParaObject) || para->length <= 4 || para->text[0] != kEscObject) return nullptr;
    return ObjectFromHandle(doc, HandleAt(para->text + 2));
}

TableObject* GetParagraphTableObject(const Document* doc, const Paragraph* para) {
    if (!para || !(para->flags & kParaObject)) return nullptr;
    const uint16_t* t = para->text;
    for (int pos = 0; pos < para->length;) {
        switch (t[pos]) {
            case kEscFormat: pos += kFormatEscUnits; break;
            // Steps over the field by its stored length plus the fixed overhead; a length that
            // would lie past the paragraph's end counts as 0.
            case kEscField: pos += (pos + 1 < para->length ? t[pos + 1] : 0) + kFieldEscOverhead; break;
            case kEscObject: {
                if (pos + kObjectEscUnits > para->length) return nullptr;
                InlineObject* object = ObjectFromHandle(doc, HandleAt(t + pos + 2));
                // The first object item decides: if it is no table, the search ends there.
                return object && object->type == kObjectTable ? static_cast<TableObject*>(object) : nullptr;
            }
            default: ++pos; break;
        }
    }
    return nullptr;
}

Table* GetParagraphTable(const Document* doc, const Paragraph* para) {
    TableObject* object = GetParagraphTableObject(doc, para);
    return object ? object->table : nullptr;
}

int FillObjectParagraph(Document* doc, Paragraph* para, InlineObject* object, int count) {
    // A negative count empties the paragraph like 0. A failed resize is accepted below if the text
    // is already long enough.
    if (count < 0) count = 0;
    // The terminating 0 unit lies at text[length], inside the buffer.
    if (!ResizeParagraphText(para, count * kObjectEscUnits) && para->length < count * kObjectEscUnits) return 0;
    uint32_t handle = 0;
    // Handles are list indexes plus 1, which leaves 0 free to mean none. With no items to write,
    // no handle is looked up or registered.
    if (count > 0) {
        // One handle for every item of the object; an object already in the
        // table keeps its handle (searched from the newest, which a reader
        // that has just registered the object finds at once).
        for (int i = doc->objectHandles.count - 1; i >= 0 && !handle; --i)
            if (doc->objectHandles.objects[i] == object) handle = uint32_t(i) + 1;
        if (!handle) handle = RegisterObjectHandle(doc, object);
        if (!handle) return 0;
    }
    uint16_t* t = para->text;
    for (int i = 0; i < count; ++i) {
        uint16_t* item = t + i * kObjectEscUnits;
        item[0] = kEscObject;
        // The part number tells the fragments of one object apart; walks that must see the object
        // once look for part 0.
        item[1] = uint16_t(i);
        SetHandleAt(item + 2, handle);
        item[4] = kEscObject;
    }
    t[count * kObjectEscUnits] = 0;
    return 1;
}

int RefillTableParagraph(Document* doc, Table* table) {
    if (!table || table->kind != kTableOfObject || !table->owner) return 0;
    auto* object = static_cast<TableObject*>(table->owner);
    if (!(object->flags & kObjectInText) || !object->anchorParagraph) return 0;
    // One item per fragment, and one for a table that has no fragments yet: 4 fragments give parts
    // 0 to 3.
    const int count = table->fragmentCount > 0 ? table->fragmentCount : 1;
    return FillObjectParagraph(doc, object->anchorParagraph, object, count);
}

// Links point downward: a cell's link is the column of its continuation in the next row. Going up
// therefore means searching the row above for the cell that links to this column, whose own index
// may differ.
TableCell* GetMergedCellAbove(const Table* table, int row, int column, CellPlace* out) {
    if (!table || row < 1 || row >= table->rowCount) return nullptr;
    const TableRow& above = table->rows[row - 1];
    for (int c = 0; c < above.cellCount; ++c) {
        const TableCell& cell = above.cells[c];
        if ((cell.flags & kCellMergeBits) && cell.link == column) {
            if (out) *out = {row - 1, c};
            return &above.cells[c];
        }
    }
    return nullptr;
}

TableCell* GetMergedCellBelow(const Table* table, int row, int column, CellPlace* out) {
    if (!ValidCell(table, row, column) || row >= table->rowCount - 1) return nullptr;
    const TableCell& cell = table->rows[row].cells[column];
    if (!(cell.flags & kCellMergeBits) || cell.link < 0) return nullptr;
    const TableRow& below = table->rows[row + 1];
    // The link is followed just when the row below has that cell and the cell is itself marked as
    // merged.
    if (cell.link >= below.cellCount || !(below.cells[cell.link].flags & kCellMerged)) return nullptr;
    if (out) *out = {row + 1, cell.link};
    return &below.cells[cell.link];
}

// Climbs from a continuation to the cell where the merge begins; a cell that is the origin returns
// itself. If the chain breaks off, the result is null and out is left alone.
TableCell* FindMergedCellOrigin(const Table* table, int row, int column, CellPlace* out) {
    if (!ValidCell(table, row, column)) return nullptr;
    CellPlace place{row, column};
    TableCell* cell = &table->rows[row].cells[column];
    // Each step goes one row up, so the walk ends.
    while (!(cell->flags & kCellMergeOrigin)) {
        // Row and column are passed by value, so place can be both the input and the result of the
        // step.
        cell = GetMergedCellAbove(table, place.row, place.cell, &place);
        if (!cell) return nullptr;
    }
    if (out) *out = place;
    return cell;
}

int GetFragmentRowHeight(const Table* table, const TableFragment* fragment, int row) {
    // Last row of the fragment, inclusive: firstRow 3 with 4 rows gives 6.
    const int last = fragment->firstRow + fragment->rowCount - 1;
    if (row < fragment->firstRow || row > last || row < 0 || row >= table->rowCount) return 0;
    // A row split between fragments has a height of its own in each. If a single row is both
    // continued and continues further, the first-row height is used.
    if (row == fragment->firstRow && (fragment->flags & kFragmentContinued)) return fragment->firstRowHeight;
    if (row == last && (fragment->flags & kFragmentContinues)) return fragment->lastRowHeight;
    return table->rows[row].height;
}

int GetFragmentHeight(const Table* table, int fragmentIndex, int limitRow) {
    if (fragmentIndex < 0 || fragmentIndex >= table->fragmentCount) return 0;
    const TableFragment& f = table->fragments[fragmentIndex];
    int height = 0;
    // Heading rows are added in full and regardless of limitRow, which cuts off just the
    // fragment's own rows, from that row on.
    for (int r = 0; r < f.headingRows && r < table->rowCount; ++r) height += table->rows[r].height;
    for (int r = f.firstRow; r < f.firstRow + f.rowCount && r < limitRow; ++r) height += GetFragmentRowHeight(table, &f, r);
    return height;
}

// Tells how many fragments, up to and including this one, come after the one in which the row
// begins. An index past the end is taken as the last fragment.
int CountRowContinuations(const Table* table, int fragmentIndex, int row) {
    if (fragmentIndex >= table->fragmentCount) fragmentIndex = table->fragmentCount - 1;
    // Fragments come in the rows' order, and those that continue the row
    // stand together right after the one it begins in: the first of them
    // is found by halving (a row split over a thousand pages is asked for
    // on each of them).
    auto continues = [&](int i) {
        const TableFragment& f = table->fragments[i];
        return row < f.firstRow || (row == f.firstRow && (f.flags & kFragmentContinued));
    };
    if (fragmentIndex < 1 || !continues(fragmentIndex)) return 0;
    int lo = 0, hi = fragmentIndex;  // continues(hi); lo is 0 or does not
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        // If fragments 1 and 2 both continue row 4, then asking for fragment 2 tests 1, sets hi to
        // 1 and returns 2 - 1 + 1 = 2.
        if (continues(mid)) hi = mid;
        else lo = mid;
    }
    return fragmentIndex - hi + 1;
}

// n counts from 0 over the fragments that contain the cell's row. The result is also 0 when the
// story is not in the table or has fewer fragments.
int FindNthFragmentOfCell(const Table* table, const Story* cellStory, int n) {
    CellPlace place;
    if (!FindCellOfStory(table, cellStory, &place)) return 0;
    for (int i = 0; i < table->fragmentCount; ++i) {
        const TableFragment& f = table->fragments[i];
        // n is decreased just for fragments that hold the row, because the tests before it fail
        // first for the others.
        if (place.row >= f.firstRow && place.row < f.firstRow + f.rowCount && n-- == 0) return i;
    }
    return 0;
}

// Counts heading rows from the top and stops at the first other row, so a flagged row further down
// does not count.
int CountHeadingRows(const Table* table) {
    int n = 0;
    while (n < table->rowCount && (table->rows[n].flags & kRowHeading)) ++n;
    return n;
}
