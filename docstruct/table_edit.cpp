/*
 * Edits tables in place: inserting, deleting, merging, splitting and copying rows and cells. Rows
 * need not have equal cell counts, so a vertically merged block is kept as a chain: its top cell
 * has kCellMergeOrigin, the cells under it kCellMerged, and a cell's link is the index of the
 * block's cell in the next row, or -1 at the end. Whatever shifts cells must mend the links of the
 * row above. Range operations first get the cells covered in each row, then work row by row. Cell
 * formats are shared list entries, so a border change picks another index.
 */
#include "docstruct/table_edit.h"

#include <windows.h>

#include <cstring>
#include <cwchar>

#include "base/memory.h"
#include "base/base_hooks.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/comments.h"
#include "docstruct/tracked_deletion.h"

namespace {

TableLimitHook gLimitHook = nullptr;

// Which line of a cell's border set.
enum Line { kTop, kBottom, kLeft, kRight };

BorderLine* LineOf(ObjectFormat& f, Line line) {
    switch (line) {
        case kTop: return &f.borders.top;
        case kBottom: return &f.borders.bottom;
        case kLeft: return &f.borders.left;
        default: return &f.borders.right;
    }
}

// The cell's format with line `to` replaced by line `from`, interned.
void CopyCellLine(Document* doc, TableCell& cell, Line to, Line from) {
    if (cell.format < 0 || cell.format >= doc->objectFormats.count) return;
    ObjectFormat f = doc->objectFormats.items[cell.format];
    *LineOf(f, to) = *LineOf(f, from);
    // The changed copy is looked up or added as its own entry, because other cells may use the old
    // one. If that fails the cell keeps its format.
    const int index = FindOrAddObjectFormat(doc, &f);
    if (index >= 0) cell.format = int16_t(index);
}

void CopyRowLine(Document* doc, TableRow& row, Line to, Line from) {
    for (int c = 0; c < row.cellCount; ++c) CopyCellLine(doc, row.cells[c], to, from);
}

// Resizes the array to `rows` entries, more or fewer, without touching rowCount. On failure the
// table keeps its old pointer; a table without an array fails too.
bool GrowRows(Table* table, int rows) {
    const uint32_t size = uint32_t(rows) * sizeof(TableRow);
    auto* grown = static_cast<TableRow*>(table->rows ? PoolRealloc(table->rows, size) : nullptr);
    if (!grown) return false;
    table->rows = grown;
    return true;
}

// Entries past rowCount are zeroed, so a new row starts with no cells; the caller raises rowCount
// itself. `rows` must not be below rowCount, or the size to clear would wrap.
bool GrowRowsIn(Document* doc, Table* table, int rows) {
    if (!table->rows) {
        table->rows = static_cast<TableRow*>(PoolAlloc(doc->largePool, uint32_t(rows) * sizeof(TableRow)));
        if (table->rows) std::memset(table->rows, 0, uint32_t(rows) * sizeof(TableRow));
        return table->rows != nullptr;
    }
    if (!GrowRows(table, rows)) return false;
    std::memset(table->rows + table->rowCount, 0, size_t(rows - table->rowCount) * sizeof(TableRow));
    return true;
}

// A cell stops being a continuation; it becomes an origin when it links on.
void EndContinuation(TableCell& cell) {
    cell.flags &= uint16_t(~kCellMerged);
    if (cell.link >= 0) cell.flags |= kCellMergeOrigin;
    else cell.flags &= uint16_t(~kCellMergeOrigin);
}

void DropLonelyOrigin(TableCell& cell) {
    if ((cell.flags & kCellMergeOrigin) && cell.link < 0) cell.flags &= uint16_t(~kCellMergeOrigin);
}

// Stories and nested tables point back at the table that holds them, so rows moved to another
// table must be given the new owner.
void SetStoryOwners(TableRow& row, Table* owner) {
    for (int c = 0; c < row.cellCount; ++c) {
        TableCell& cell = row.cells[c];
        if ((cell.flags & kCellKindMask) == kCellHoldsStory && cell.story) cell.story->owner = owner;
        if ((cell.flags & kCellKindMask) == kCellHoldsTable && cell.nested) cell.nested->owner = owner;
    }
}

void FreeRowCells(TableRow& row) {
    for (int c = 0; c < row.cellCount; ++c) FreeCellContent(&row.cells[c]);
    PoolFree(row.cells);
    row.cells = nullptr;
    row.cellCount = 0;
}

int RightEdge(const TableCell& c) { return c.x + c.width; }

bool RowSpan(const Table* table, const CellRange* range, int row, int* first, int* last) {
    return GetRangeColumnsInRow(table, range, row, first, last);
}

}  // namespace

void SetTableLimitHook(TableLimitHook hook) { gLimitHook = hook; }

// The number put into the message is the limit the text is about, or 0 for a text not listed here.
// A hook replaces the message box entirely.
void ShowTableLimitMessage(uint32_t textId) {
    int number = 0;
    switch (textId) {
        case kTextTableCellsLimit:
        case kTextTableCellsLimit2: number = kMaxNewTableCells; break;
        case kTextTableRowsLimit: number = kMaxTableRows; break;
        case kTextRowCellsLimit: number = kMaxRowCells; break;
        default: break;
    }
    if (gLimitHook) {
        gLimitHook(textId, number);
        return;
    }
    wchar_t numberText[16];
    _snwprintf(numberText, 15, L"%d", number);
    numberText[15] = 0;
    BaseFormattedMessage(nullptr, textId, TEXT_ID(18015), MB_OK | MB_ICONHAND, numberText);
}

// Inserts up to `count` rows below row `after`, or above row 0 for -1, modelled on row `after` or
// on row 0. Returns the number inserted, which the row limit may cut; 0 for an empty table. New
// cells take the template's format but no content.
int InsertTableRows(Document* doc, Table* table, int after, int count) {
    if (!table || after < -1 || after >= table->rowCount || (after < 0 && table->rowCount == 0)) return 0;
    if (table->rowCount + count > kMaxTableRows) count = kMaxTableRows - table->rowCount;
    if (count <= 0) return 0;
    const int oldCount = table->rowCount;
    if (!GrowRowsIn(doc, table, oldCount + count)) return 0;
    const int at = after + 1;
    std::memmove(table->rows + at + count, table->rows + at, size_t(oldCount - at) * sizeof(TableRow));
    table->rowCount = oldCount + count;
    // The template row, now at its new place.
    TableRow& t = table->rows[after >= 0 ? after : count];
    const bool before = after < 0;
    const bool appending = !before && after == oldCount - 1;
    for (int i = 0; i < count; ++i) {
        TableRow& row = table->rows[at + i];
        row = t;
        // The struct copy took over the template's cell pointer; without clearing it both rows
        // would own one array.
        row.cells = nullptr;
        row.cellCount = 0;
        if (t.cellCount <= 0 || !AllocRowCells(doc, table, at + i, t.cellCount)) continue;
        for (int c = 0; c < t.cellCount; ++c) {
            TableCell& cell = row.cells[c];
            cell = t.cells[c];
            cell.content = nullptr;
            cell.flags &= uint16_t(~kCellKindMask);
            const bool lastNew = i == count - 1;
            if (before) {
                // Above row 0 the topmost new row keeps the table's outer top line; the other new
                // rows, and after the loop the old first row, use their own bottom line there.
                if (i > 0) CopyCellLine(doc, cell, kTop, kBottom);
                cell.flags &= uint16_t(~kCellMergeBits);
                continue;
            }
            if (appending) {
                // At the table's end the last new row keeps the outer bottom line; the new rows
                // above it, and the template after the loop, use their top line there.
                if (!lastNew) CopyCellLine(doc, cell, kBottom, kTop);
            } else if (after == 0) {
                CopyCellLine(doc, cell, kTop, kBottom);
            }
            // A row put in below a block's cell joins the block, even below its last cell. Two
            // rows after row 2 of a block in rows 2 to 4 give a chain through rows 2 to 6: the
            // first new row links to the second at the same index, and the second takes over the
            // old link of row 2.
            const TableCell& above = t.cells[c];
            const bool inBlock = (above.flags & kCellMerged) || ((above.flags & kCellMergeOrigin) && above.link >= 0);
            if (!inBlock) {
                cell.flags &= uint16_t(~kCellMergeBits);
                continue;
            }
            cell.flags = uint16_t((cell.flags & ~kCellMergeOrigin) | kCellMerged);
            cell.link = lastNew ? above.link : int16_t(c);
        }
    }
    // Done after the loop, as the last new row needed the template's old link. If the first new
    // row has no cell at that index, the link isn't changed.
    if (!before) {
        for (int c = 0; c < t.cellCount; ++c) {
            TableCell& cell = t.cells[c];
            const bool inBlock = (cell.flags & kCellMerged) || ((cell.flags & kCellMergeOrigin) && cell.link >= 0);
            if (inBlock && c < table->rows[at].cellCount) cell.link = int16_t(c);
        }
    }
    if (before) CopyRowLine(doc, t, kTop, kBottom);
    if (appending) CopyRowLine(doc, t, kBottom, kTop);
    return count;
}

// Cuts merged blocks at a row, for the cells first to last clipped to the row. kDetachFromAbove
// makes the chain start anew here, kDetachFromBelow makes it end here and start anew in the next
// row. With a block in rows 1 to 4, cutting row 3 from above leaves blocks in rows 1 to 2 and 3 to
// 4.
void DetachVerticalMerges(Document*, Table* table, int row, int first, int last, int flags) {
    if (!table || row < 0 || row >= table->rowCount) return;
    TableRow& r = table->rows[row];
    if (last >= r.cellCount) last = r.cellCount - 1;
    if (first < 0) first = 0;
    for (int c = first; c <= last; ++c) {
        TableCell& cell = r.cells[c];
        if ((flags & kDetachFromAbove) && (cell.flags & kCellMerged)) {
            CellPlace place;
            if (TableCell* above = GetMergedCellAbove(table, row, c, &place)) {
                if (above->flags & kCellMergeOrigin) above->flags &= uint16_t(~kCellMergeOrigin);
                else above->link = -1;
                // A continuation whose block now ends above it: its link ends.
                if (!(above->flags & kCellMergeOrigin)) above->link = -1;
            }
            EndContinuation(cell);
        }
        if ((flags & kDetachFromBelow) && (cell.flags & kCellMergeBits) && cell.link >= 0) {
            if (row + 1 < table->rowCount && cell.link < table->rows[row + 1].cellCount) {
                TableCell& below = table->rows[row + 1].cells[cell.link];
                if (below.flags & kCellMerged) EndContinuation(below);
            }
            cell.link = -1;
        }
    }
    for (int c = first; c <= last; ++c) DropLonelyOrigin(r.cells[c]);
}

// Returns the number of rows removed, 0 for a bad range. Merged blocks that reach into the rows
// are closed up before any cell is freed, while the links through them can still be followed.
int DeleteTableRows(Document* doc, Table* table, int first, int last) {
    if (!table || first < 0 || last < first || last >= table->rowCount) return 0;
    const int lastRow = table->rowCount - 1;
    if (first == 0) {
        if (last < lastRow) DetachVerticalMerges(doc, table, last, 0, kRangeToRowEnd, kDetachFromBelow);
    } else if (last == lastRow) {
        DetachVerticalMerges(doc, table, first, 0, kRangeToRowEnd, kDetachFromAbove);
    } else {
        TableRow& above = table->rows[first - 1];
        TableRow& below = table->rows[last + 1];
        for (int c = 0; c < above.cellCount; ++c) {
            TableCell& cell = above.cells[c];
            if (!(cell.flags & kCellMergeBits) || cell.link < 0) continue;
            // Follows the block from the row above through the deleted rows. With rows 3 and 4
            // deleted and links 2, 1 and 5 in rows 2, 3 and 4, the cell in row 2 ends up linked to
            // cell 5 of the old row 5.
            int link = cell.link;
            int r = first;
            while (r <= last && link >= 0 && link < table->rows[r].cellCount &&
                   (table->rows[r].cells[link].flags & kCellMerged))
                link = table->rows[r++].cells[link].link;
            if (r > last && link >= 0 && link < below.cellCount && (below.cells[link].flags & kCellMerged)) {
                cell.link = int16_t(link);
                // Marks a continuation that found its block again. The loop below clears the mark
                // and ends the merge of continuations without it, so the flag must not outlast
                // this call.
                below.cells[link].options |= kCellDeleteMark;
            } else {
                // The block ended within the deleted rows: an origin becomes a plain cell, a
                // continuation the block's last one.
                cell.link = -1;
                cell.flags &= uint16_t(~kCellMergeOrigin);
            }
        }
        for (int c = 0; c < below.cellCount; ++c) {
            TableCell& cell = below.cells[c];
            if ((cell.flags & kCellMerged) && !(cell.options & kCellDeleteMark)) EndContinuation(cell);
            cell.options &= uint16_t(~kCellDeleteMark);
        }
    }
    for (int r = first; r <= last; ++r) FreeRowCells(table->rows[r]);
    const int removed = last - first + 1;
    std::memmove(table->rows + first, table->rows + last + 1, size_t(table->rowCount - last - 1) * sizeof(TableRow));
    table->rowCount -= removed;
    std::memset(table->rows + table->rowCount, 0, size_t(removed) * sizeof(TableRow));
    return removed;
}

// Moves the rows of `source` to the end of `target` and frees `source`; the result is the new row
// count. On -1 nothing has moved and the caller still has `source`.
int AppendTableRows(Document* doc, Table* target, Table* source) {
    if (!target || !source) return -1;
    if (target->rowCount + source->rowCount > kMaxTableRows) return -1;
    if (source->rowCount > 0 && !GrowRowsIn(doc, target, target->rowCount + source->rowCount)) return -1;
    for (int r = 0; r < source->rowCount; ++r) {
        target->rows[target->rowCount + r] = source->rows[r];
        SetStoryOwners(target->rows[target->rowCount + r], target);
    }
    target->rowCount += source->rowCount;
    target->contentFlags |= source->contentFlags;
    // The cell arrays now belong to the target, so the source must show no rows when it is freed.
    source->rowCount = 0;
    FreeTable(source);
    return target->rowCount;
}

// Row `row` and those below it move into a new table, which is returned; null for row 0, a row
// outside the table, or no memory. The new table is made before blocks are cut, so failing to get
// it leaves the old one unchanged.
Table* SplitTableAtRow(Document* doc, Table* table, int row) {
    if (!table || row <= 0 || row >= table->rowCount) return nullptr;
    Table* part = NewTable(doc, table->rowCount - row, 0);
    if (!part) return nullptr;
    DetachVerticalMerges(doc, table, row, 0, kRangeToRowEnd, kDetachFromAbove);
    for (int r = row; r < table->rowCount; ++r) {
        part->rows[r - row] = table->rows[r];
        SetStoryOwners(part->rows[r - row], part);
        table->rows[r] = TableRow{};
    }
    part->referenceWidth = table->referenceWidth;
    part->contentFlags = table->contentFlags;
    // The old table keeps its first rows even when its array stays large.
    table->rowCount = row;
    GrowRows(table, row);
    return part;
}

// Drops rows in which every cell is a continuation. A negative `first` means the whole table; row
// 0 is never dropped, since it has no row above to take over its links and height. Returns the
// number dropped.
int RemoveFullyMergedRows(Table* table, int first, int last) {
    if (!table) return 0;
    if (first < 0) {
        first = 1;
        last = table->rowCount - 1;
    }
    if (first == 0) first = 1;
    int removed = 0;
    for (int r = first; r <= last && r < table->rowCount;) {
        TableRow& row = table->rows[r];
        bool all = row.cellCount > 0;
        for (int c = 0; c < row.cellCount && all; ++c) all = (row.cells[c].flags & kCellMerged) != 0;
        if (!all) {
            ++r;
            continue;
        }
        TableRow& prev = table->rows[r - 1];
        for (int c = 0; c < prev.cellCount; ++c) {
            TableCell& cell = prev.cells[c];
            if (!(cell.flags & kCellMergeBits) || cell.link < 0) continue;
            const bool lastRow = r == table->rowCount - 1;
            // The row above skips over the dropped row: if it links to cell 2 and that cell links
            // to 4, it now links to 4. When the table's last row is dropped the block ends
            // instead.
            cell.link = (!lastRow && cell.link < row.cellCount) ? row.cells[cell.link].link : int16_t(-1);
            DropLonelyOrigin(cell);
        }
        const uint16_t p = prev.flags & kRowHeightRuleMask, n = row.flags & kRowHeightRuleMask;
        // The height goes to the row above. Exactly 300 plus exactly 200 gives exactly 500, and
        // exactly 300 plus at least 200 gives at least 500; when just one of the two is automatic,
        // the other height is kept as a minimum.
        if (p != kRowHeightAuto) {
            if (n == kRowHeightAtLeast) {
                prev.flags = uint16_t((prev.flags & ~kRowHeightRuleMask) | kRowHeightAtLeast);
                prev.specifiedHeight = int16_t(prev.specifiedHeight + row.specifiedHeight);
            } else if (n == kRowHeightExactly) {
                prev.specifiedHeight = int16_t(prev.specifiedHeight + row.specifiedHeight);
            } else {
                prev.flags = uint16_t((prev.flags & ~kRowHeightRuleMask) | kRowHeightAtLeast);
            }
        } else if (n != kRowHeightAuto) {
            prev.specifiedHeight = row.specifiedHeight;
            prev.flags = uint16_t((prev.flags & ~kRowHeightRuleMask) | kRowHeightAtLeast);
        }
        PoolFree(row.cells);  // continuations hold no content
        std::memmove(table->rows + r, table->rows + r + 1, size_t(table->rowCount - r - 1) * sizeof(TableRow));
        --table->rowCount;
        table->rows[table->rowCount] = TableRow{};
        // The following row has moved to index r, so the range ends one earlier and r is looked at
        // again, against the same row above.
        --last;
        ++removed;
    }
    return removed;
}

// Inserts up to `count` empty cells before cell `at`; `at` equal to the cell count appends. They
// are modelled on the left neighbour, or at the row's start on the old first cell, and belong to
// no merged block. Returns the number inserted, which kMaxRowCells may cut.
int InsertRowCells(Document* doc, Table* table, int row, int at, int count) {
    if (!table || row < 0 || row >= table->rowCount) return 0;
    TableRow& r = table->rows[row];
    if (r.cellCount <= 0 || at < 0 || at > r.cellCount) return 0;
    if (r.cellCount + count > kMaxRowCells) count = kMaxRowCells - r.cellCount;
    if (count <= 0) return 0;
    const int n = r.cellCount;
    auto* cells = static_cast<TableCell*>(PoolRealloc(r.cells, uint32_t(n + count) * sizeof(TableCell)));
    if (!cells) return 0;
    r.cells = cells;
    std::memmove(cells + at + count, cells + at, size_t(n - at) * sizeof(TableCell));
    r.cellCount = int16_t(n + count);
    TableCell& t = cells[at > 0 ? at - 1 : count];
    const bool atStart = at == 0, atEnd = at == n;
    for (int i = 0; i < count; ++i) {
        TableCell& cell = cells[at + i];
        cell = t;
        cell.content = nullptr;
        cell.flags &= uint16_t(~(kCellKindMask | kCellMergeBits));
        cell.link = -1;
        if (atStart) {
            // As with rows, the outer left or right line stays on the outermost cell, and the
            // other cells use the line from their opposite side.
            if (i > 0) CopyCellLine(doc, cell, kLeft, kRight);
        } else if (atEnd) {
            if (i < count - 1) CopyCellLine(doc, cell, kRight, kLeft);
        } else if (at == 1) {
            CopyCellLine(doc, cell, kLeft, kRight);
        }
    }
    if (atStart) CopyCellLine(doc, t, kLeft, kRight);
    if (atEnd) CopyCellLine(doc, t, kRight, kLeft);
    if (row > 0) {
        TableRow& above = table->rows[row - 1];
        // With 3 cells put in at 2, a link to 2 becomes 5 and a link to 1 stays. Links of this row
        // need no change, because the next row hasn't moved.
        for (int c = 0; c < above.cellCount; ++c)
            if ((above.cells[c].flags & kCellMergeBits) && above.cells[c].link >= at)
                above.cells[c].link = int16_t(above.cells[c].link + count);
    }
    return count;
}

// Adds cells just before the first covered cell of each covered row, or with atEnd at the end of
// all rows, where the range isn't read. Each row stops at its own cell limit, and 1 is returned
// even if some took fewer.
int InsertTableColumns(Document* doc, Table* table, const CellRange* range, int count, bool atEnd) {
    if (!table) return 0;
    if (atEnd) {
        for (int r = 0; r < table->rowCount; ++r) InsertRowCells(doc, table, r, table->rows[r].cellCount, count);
        return 1;
    }
    int n = 0;
    CellSpan* spans = GetRangeRowSpans(table, range, &n);
    if (!spans) return 0;
    for (int i = 0; i < n; ++i)
        if (spans[i].first >= 0) InsertRowCells(doc, table, range->firstRow + i, spans[i].first, count);
    FreeMem(spans);
    return 1;
}

void DeleteRowCells(Document*, Table* table, int row, int first, int last) {
    if (!table || row < 0 || row >= table->rowCount) return;
    TableRow& r = table->rows[row];
    if (first < 0) first = 0;
    if (last >= r.cellCount) last = r.cellCount - 1;
    if (last < first) return;
    for (int c = first; c <= last; ++c) FreeCellContent(&r.cells[c]);
    const int removed = last - first + 1;
    std::memmove(r.cells + first, r.cells + last + 1, size_t(r.cellCount - last - 1) * sizeof(TableCell));
    r.cellCount = int16_t(r.cellCount - removed);
    if (row > 0) {
        TableRow& above = table->rows[row - 1];
        // Links to the cells after the gap follow them: removing cells 2 and 3 turns a link to 5
        // into 3.
        for (int c = 0; c < above.cellCount; ++c)
            if ((above.cells[c].flags & kCellMergeBits) && above.cells[c].link >= first)
                above.cells[c].link = int16_t(above.cells[c].link - removed);
    }
}

// The spans of all rows are taken before the first cell goes, so one row's removal can't change
// what is covered in the next.
int DeleteRangeCells(Document* doc, Table* table, const CellRange* range) {
    int n = 0;
    CellSpan* spans = GetRangeRowSpans(table, range, &n);
    if (!spans) return 0;
    for (int i = 0; i < n; ++i)
        if (spans[i].first >= 0) DeleteRowCells(doc, table, range->firstRow + i, spans[i].first, spans[i].last);
    FreeMem(spans);
    RemoveFullyMergedRows(table, -1, 0);
    return 1;
}

// Moves the paragraphs of `story` behind those of the cell, creating the cell's story if needed.
// The last paragraph of a story is a sentinel and isn't moved but freed. 1 also when there is
// nothing to move; 0 when the cell holds a nested table or no story can be made. The emptied story
// itself is left to the caller.
int MoveStoryIntoCell(Document* doc, Table* table, TableCell* cell, Story* story) {
    if (!story || IsStoryEmpty(story, false)) return 1;
    if ((cell->flags & kCellKindMask) == kCellHoldsTable) return 0;
    if (!cell->story) {
        cell->story = NewStory(doc, kStoryCell, table, cell->storyFormat);
        if (!cell->story) return 0;
        cell->flags = uint16_t((cell->flags & ~kCellKindMask) | kCellHoldsStory);
    }
    Story* into = cell->story;
    Paragraph* sentinel = GetLastParagraph(story->first);
    Paragraph* lastMoved = sentinel->prev;
    if (!lastMoved) return 1;
    lastMoved->next = nullptr;
    FreeParagraph(doc, sentinel);
    Paragraph* intoSentinel = GetLastParagraph(into->first);
    // A cell with just an empty paragraph gets it replaced, so the moved text doesn't begin after
    // a blank one.
    if (IsStoryEmpty(into, false) && into->first != intoSentinel) {
        Paragraph* only = into->first;
        into->first = story->first;
        FreeParagraph(doc, only);
    } else {
        Paragraph* tail = intoSentinel->prev;
        story->first->prev = tail;
        if (tail) tail->next = story->first;
        else into->first = story->first;
    }
    into->first->prev = nullptr;
    lastMoved->next = intoSentinel;
    intoSentinel->prev = lastMoved;
    // The paragraphs belong to the cell now, and deleting the story must not reach them.
    story->first = nullptr;
    return 1;
}

// Merges the range into one block: the covered cells of a row shrink to the first of them, and
// these are chained down from the origin in the first covered row. 1 also if no row is covered, 0
// if the spans can't be had.
int MergeTableCells(Document* doc, Table* table, const CellRange* range) {
    int n = 0;
    CellSpan* spans = GetRangeRowSpans(table, range, &n);
    if (!spans) return 0;
    int firstRow = -1;
    for (int i = 0; i < n; ++i)
        if (spans[i].first >= 0) {
            firstRow = range->firstRow + i;
            break;
        }
    if (firstRow < 0) {
        FreeMem(spans);
        return 1;
    }
    const int originCell = spans[firstRow - range->firstRow].first;
    TableCell* origin = &table->rows[firstRow].cells[originCell];
    int width = origin->width;
    const bool manyRows = range->lastRow > firstRow;
    if (manyRows) origin->flags |= kCellMergeOrigin;
    int prevRow = -1, prevCell = -1;
    for (int i = firstRow - range->firstRow; i < n; ++i) {
        const int rowIndex = range->firstRow + i;
        const int f = spans[i].first, g = spans[i].last;
        if (f < 0) continue;
        TableRow& row = table->rows[rowIndex];
        // Stories of the other covered cells go into the origin, in reading order.
        for (int c = f; c <= g; ++c) {
            if (rowIndex == firstRow && c == f) continue;
            TableCell& cell = row.cells[c];
            origin = &table->rows[firstRow].cells[originCell];
            if ((cell.flags & kCellKindMask) == kCellHoldsStory && cell.story) {
                MoveStoryIntoCell(doc, table, origin, cell.story);
                DeleteStory(cell.story);
                cell.content = nullptr;
                cell.flags &= uint16_t(~kCellKindMask);
            }
            if (rowIndex == firstRow) width += cell.width;
        }
        if (rowIndex != firstRow) {
            TableCell& cont = row.cells[f];
            FreeCellContent(&cont);
            cont.flags = uint16_t((cont.flags & ~kCellMergeOrigin) | kCellMerged);
            // A continuation starts as the block's end; the next covered row, if there is one,
            // then links it on.
            cont.link = -1;
            if (prevRow >= 0) {
                table->rows[prevRow].cells[prevCell].link = int16_t(f);
            }
        }
        // Removing cells f+1 to g moves the later ones left. For f 1 and g 3, a link to 5 becomes
        // 3; the block's own link to f isn't above g and stays.
        if (rowIndex > 0) {
            TableRow& above = table->rows[rowIndex - 1];
            for (int c = 0; c < above.cellCount; ++c) {
                TableCell& cell = above.cells[c];
                if ((cell.flags & kCellMergeBits) && cell.link > g) cell.link = int16_t(cell.link - (g - f));
            }
        }
        for (int c = f + 1; c <= g; ++c) FreeCellContent(&row.cells[c]);
        std::memmove(row.cells + f + 1, row.cells + g + 1, size_t(row.cellCount - g - 1) * sizeof(TableCell));
        row.cellCount = int16_t(row.cellCount - (g - f));
        prevRow = rowIndex;
        prevCell = f;
    }
    FreeMem(spans);
    origin = &table->rows[firstRow].cells[originCell];
    const uint16_t mode = origin->options & kCellWidthModeMask;
    uint16_t newMode;
    int preferred;
    // A relative or automatic width becomes parts per thousand of the reference width, rounded:
    // 2500 of 10000 gives 250. Without a reference width it turns absolute.
    if ((mode == kCellWidthRelative || mode == kCellWidthAuto) && table->referenceWidth > 0) {
        newMode = kCellWidthRelative;
        preferred = int((int64_t(width) * 1000 + table->referenceWidth / 2) / table->referenceWidth);
    } else {
        newMode = kCellWidthAbsolute;
        preferred = width;
    }
    if (preferred > 32767) preferred = 32767;
    int r = firstRow, c = originCell;
    // Gives the cells down the chain the block's width. The guard ends the walk after as many
    // steps as there are rows.
    for (int guard = 0; guard < table->rowCount && r < table->rowCount && c >= 0 && c < table->rows[r].cellCount;
         ++guard) {
        TableCell& cell = table->rows[r].cells[c];
        cell.options = uint16_t((cell.options & ~kCellWidthModeMask) | newMode);
        cell.preferredWidth = int16_t(preferred);
        cell.width = int16_t(width > 32767 ? 32767 : width);
        if (!(cell.flags & kCellMergeBits) || cell.link < 0) break;
        c = cell.link;
        ++r;
    }
    return 1;
}

// True when the range has the same left and right edge in each row and cuts no block: its first
// row may hold no continuation, its last row no cell that goes on below. A row it doesn't cover
// makes it false.
bool IsRectangularRange(const Table* table, const CellRange* range) {
    int left = 0, right = 0;
    for (int r = range->firstRow; r <= range->lastRow; ++r) {
        int f, g;
        if (!RowSpan(table, range, r, &f, &g)) return false;
        const TableRow& row = table->rows[r];
        for (int c = f; c <= g; ++c) {
            if (r == range->firstRow && (row.cells[c].flags & kCellMerged)) return false;
            if (r == range->lastRow && ((row.cells[c].flags & kCellMergeOrigin) ||
                                        ((row.cells[c].flags & kCellMerged) && row.cells[c].link >= 0)))
                return false;
        }
        if (r == range->firstRow) {
            left = row.cells[f].x;
            right = RightEdge(row.cells[g]);
        } else if (row.cells[f].x != left || RightEdge(row.cells[g]) != right) {
            return false;
        }
    }
    return true;
}

bool RangeHasMergedCells(const Table* table, const CellRange* range) {
    for (int r = range->firstRow; r <= range->lastRow; ++r) {
        int f, g;
        if (!RowSpan(table, range, r, &f, &g)) continue;
        for (int c = f; c <= g; ++c)
            if (table->rows[r].cells[c].flags & kCellMergeBits) return true;
    }
    return false;
}

// Follows the chain from the range's one cell, which must be an origin, and asks whether it ends
// exactly in the range's last row. The cell index may change from row to row on the way.
bool IsSingleMergedBlock(const Table* table, const CellRange* range) {
    if (range->firstCell != range->lastCell || range->firstRow < 0 || range->firstRow >= table->rowCount) return false;
    const TableRow& row = table->rows[range->firstRow];
    if (range->firstCell < 0 || range->firstCell >= row.cellCount) return false;
    if (!(row.cells[range->firstCell].flags & kCellMergeOrigin)) return false;
    int r = range->firstRow, c = range->firstCell;
    while (r < table->rowCount && c >= 0 && c < table->rows[r].cellCount) {
        const TableCell& cell = table->rows[r].cells[c];
        if (cell.link < 0) return r == range->lastRow;
        c = cell.link;
        ++r;
    }
    return false;
}

// Shows the message for the limit that would be passed, before the split has changed anything. The
// 64-bit sums keep large requests from overflowing.
int CheckSplitLimits(const Table* table, const CellRange* range, const SplitCellsParameters* p) {
    const int rangeRows = range->lastRow - range->firstRow + 1;
    if (p->mode == 0 && int64_t(rangeRows) * (p->rows - 1) + table->rowCount > kMaxTableRows) {
        ShowTableLimitMessage(kTextTableRowsLimit);
        return 0;
    }
    for (int r = range->firstRow; r <= range->lastRow; ++r) {
        int f, g;
        if (!RowSpan(table, range, r, &f, &g)) continue;
        const int64_t n = table->rows[r].cellCount;
        // In mode 1 the whole span gives way to `columns` cells, else each of its cells does. For
        // 6 cells, a span of 1 to 3 and 2 columns that is 5 or 9.
        const int64_t cells = p->mode == 1 ? n + f + p->columns - g - 1 : n + int64_t(g - f + 1) * (p->columns - 1);
        if (cells > kMaxRowCells) {
            ShowTableLimitMessage(kTextRowCellsLimit);
            return 0;
        }
    }
    return 1;
}

// Mode 1 first makes one cell of the range and divides that; otherwise the cells are divided one
// by one. The range is worked on as a copy, as its last row may move down.
int SplitTableCells(Document* doc, Table* table, const CellRange* range, const SplitCellsParameters* p) {
    if (p->rows < 1 || p->columns < 1 || !CheckSplitLimits(table, range, p)) return 0;
    CellRange work = *range;
    if (p->mode == 1 && !p->singleCell && !p->mergedBlock) MergeTableCells(doc, table, &work);
    int n = 0;
    CellSpan* spans = GetRangeRowSpans(table, &work, &n);
    if (!spans) return 0;
    const int rangeRows = work.lastRow - work.firstRow + 1;
    if ((p->mode == 1 || p->singleCell) && rangeRows >= p->rows) {
        // There are enough rows already, so the block is divided along them and no row is added: 6
        // rows into 3 give a step of 2 and cuts at rows 2 and 4 of the range.
        const int step = rangeRows / p->rows;
        for (int i = step; i < rangeRows && step > 0; i += step)
            if (spans[i].first >= 0) DetachVerticalMerges(doc, table, work.firstRow + i, spans[i].first, spans[i].first, 1);
        // The column split below is to work on the first covered cell of each row alone.
        for (int i = 0; i < n; ++i) spans[i].last = spans[i].first;
    } else if (!p->hasMergedCells && p->rows > 1) {
        // Each row of the range becomes a group of rows; cells outside the
        // split span are merged down the group.
        for (int i = rangeRows - 1; i >= 0; --i) {
            // Rows are taken from the bottom up, so those inserted don't shift the rows still to
            // be done.
            const int row = work.firstRow + i;
            const int f = spans[i].first, g = spans[i].last;
            const int inserted = InsertTableRows(doc, table, row, p->rows - 1);
            TableRow& head = table->rows[row];
            const uint16_t rule = head.flags & kRowHeightRuleMask;
            for (int k = 0; k <= inserted; ++k) {
                TableRow& member = table->rows[row + k];
                if (rule != kRowHeightAuto) member.specifiedHeight = int16_t(head.specifiedHeight / (inserted + 1));
                for (int c = 0; c < member.cellCount; ++c) {
                    if (f >= 0 && c >= f && c <= g) continue;
                    TableCell& cell = member.cells[c];
                    if (k == 0) {
                        cell.flags = uint16_t((cell.flags & ~kCellMerged) | kCellMergeOrigin);
                        cell.link = int16_t(c);
                    } else {
                        FreeCellContent(&cell);
                        cell.flags = uint16_t((cell.flags & ~kCellMergeOrigin) | kCellMerged);
                        cell.link = k == inserted ? int16_t(-1) : int16_t(c);
                    }
                }
            }
        }
        // Rows 2 to 3 split in 3 end at row 7. The old spans no longer match the rows, so they are
        // fetched again.
        work.lastRow += rangeRows * (p->rows - 1);
        FreeMem(spans);
        spans = GetRangeRowSpans(table, &work, &n);
        if (!spans) return 0;
    }
    if (p->columns > 1) {
        for (int i = 0; i < n; ++i) {
            const int row = work.firstRow + i;
            if (spans[i].first < 0) continue;
            // From right to left, since inserted cells shift only those to their right, which are
            // done already.
            for (int c = spans[i].last; c >= spans[i].first; --c) {
                const int added = InsertRowCells(doc, table, row, c + 1, p->columns - 1);
                TableRow& r = table->rows[row];
                // A copy, because the loop overwrites this cell at k 0 and still needs its old
                // values for the others.
                const TableCell source = r.cells[c];
                for (int k = 0; k <= added; ++k) {
                    TableCell& cell = r.cells[c + k];
                    const uint16_t mode = source.options & kCellWidthModeMask;
                    if (mode == kCellWidthAbsolute || mode == kCellWidthRelative)
                        cell.preferredWidth = int16_t(source.preferredWidth / (added + 1));
                    // A width of 900 at x 100 with 2 cells added gives three cells of 300 at 100,
                    // 400 and 700.
                    cell.width = int16_t(source.width / (added + 1));
                    cell.x = int16_t(source.x + k * cell.width);
                    if (source.flags & kCellMergeOrigin) {
                        cell.flags = uint16_t((cell.flags & ~kCellMerged) | kCellMergeOrigin);
                        cell.link = int16_t(source.link + k);
                    } else if (source.flags & kCellMerged) {
                        cell.flags = uint16_t((cell.flags & ~kCellMergeOrigin) | kCellMerged);
                        cell.link = source.link < 0 ? int16_t(-1) : int16_t(source.link + k);
                    }
                }
            }
        }
    }
    FreeMem(spans);
    return 1;
}

// Mends the merge links of a copy whose cells still carry the source's. Row r of the copy must
// stand for row firstRow + r of the source and hold just its covered cells.
void RepairCopiedMerges(Table* copy, const Table* source, const CellRange* range) {
    // The first covered cell of each source row: links into the copy are
    // lowered by it.
    for (int r = 0; r < copy->rowCount; ++r) {
        TableRow& row = copy->rows[r];
        const int below = r + 1;
        int offset = 0, f, g;
        if (below < copy->rowCount && RowSpan(source, range, range->firstRow + below, &f, &g)) offset = f;
        for (int c = 0; c < row.cellCount; ++c) {
            TableCell& cell = row.cells[c];
            if (!(cell.flags & kCellMergeBits) || cell.link < 0) continue;
            // If the next source row is covered from cell 2 on, its cell 3 is cell 1 of the copy.
            // A link to a cell that wasn't copied ends the block.
            const int link = cell.link - offset;
            cell.link = (below < copy->rowCount && link >= 0 && link < copy->rows[below].cellCount) ? int16_t(link)
                                                                                                    : int16_t(-1);
        }
    }
    for (int r = 0; r < copy->rowCount; ++r) {
        TableRow& row = copy->rows[r];
        for (int c = 0; c < row.cellCount; ++c) {
            TableCell& cell = row.cells[c];
            if (!(cell.flags & kCellMerged)) continue;
            // A continuation whose upper part wasn't copied starts its own block, or becomes a
            // plain cell if nothing follows.
            if (r == 0 || !GetMergedCellAbove(copy, r, c, nullptr)) EndContinuation(cell);
        }
        for (int c = 0; c < row.cellCount; ++c) DropLonelyOrigin(row.cells[c]);
    }
}

// Mode 1 copies the range and clears its cells, mode 2 only clears them, other modes only copy.
// The copy is complete before a cell is cleared, so a failure leaves the source as it was. Null
// means failure, except in mode 2, which has no copy to return.
Table* CopyTablePart(Document* doc, Table* table, const CellRange* range, int mode) {
    int n = 0;
    CellSpan* spans = GetRangeRowSpans(table, range, &n);
    if (!spans) return nullptr;
    Table* copy = nullptr;
    if (mode != 2) {
        copy = NewTable(doc, n, 0);
        if (!copy) {
            FreeMem(spans);
            return nullptr;
        }
        copy->kind = kTableDetached;
        copy->referenceWidth = table->referenceWidth;
        for (int i = 0; i < n; ++i) {
            const TableRow& from = table->rows[range->firstRow + i];
            copy->rows[i] = from;
            // The cell pointer that came with the row belongs to the source, so the copy must get
            // its own array.
            copy->rows[i].cells = nullptr;
            copy->rows[i].cellCount = 0;
            if (spans[i].first < 0) continue;
            const int count = spans[i].last - spans[i].first + 1;
            if (!AllocRowCells(doc, copy, i, count)) {
                FreeTable(copy);
                FreeMem(spans);
                return nullptr;
            }
            for (int c = 0; c < count; ++c)
                if (!CopyTableCell(doc, copy, &copy->rows[i].cells[c], doc, &from.cells[spans[i].first + c])) {
                    FreeTable(copy);
                    FreeMem(spans);
                    return nullptr;
                }
        }
        RepairCopiedMerges(copy, table, range);
    }
    if (mode == 1 || mode == 2) {
        // Under change tracking the cells' text stays, marked deleted; a
        // cell story goes only when nothing of it is left.
        const bool tracked = doc->tracking.trackChanges && !IsInCommentFrame(nullptr, nullptr, table);
        for (int i = 0; i < n; ++i)
            for (int c = spans[i].first; spans[i].first >= 0 && c <= spans[i].last; ++c) {
                TableCell& cell = table->rows[range->firstRow + i].cells[c];
                const bool story = (cell.flags & kCellKindMask) == kCellHoldsStory && cell.story;
                if (tracked && story && !MarkStoryDeleted(doc, cell.story)) continue;
                FreeCellContent(&cell);
            }
    }
    FreeMem(spans);
    return mode == 2 ? nullptr : copy;
}

void MergeObjectFormatDifferences(const ObjectFormat* format, ObjectFormat* other) {
    MergeBorderSetDifferences(&format->borders, &other->borders);
    MergeShadingDifferences(&format->shading, &other->shading);
}

// Collects the lines and shading of the covered cells. The first line met in a place is stored,
// later ones are merged into it. Returned are the bits of places where none was met: 1 top, 2
// left, 4 bottom, 8 right, 16 inner horizontal, 32 inner vertical; their targets stay unwritten.
// One cell with a valid format gives 48.
int GetRangeBorders(Document* doc, const Table* table, const CellRange* range, ObjectFormat* outer,
                    BorderLine* innerHorizontal, BorderLine* innerVertical) {
    int missing = 1 | 2 | 4 | 8 | 16 | 32;
    bool shadingSeen = false;
    auto gather = [&missing](const BorderLine& line, BorderLine* target, int bit) {
        if (missing & bit) {
            *target = line;
            missing &= ~bit;
        } else {
            MergeBorderLineDifferences(&line, target);
        }
    };
    for (int r = range->firstRow; r <= range->lastRow; ++r) {
        int f, g;
        if (!GetRangeColumnsInRow(table, range, r, &f, &g)) continue;
        for (int c = f; c <= g; ++c) {
            const int index = table->rows[r].cells[c].format;
            if (index < 0 || index >= doc->objectFormats.count) continue;
            const ObjectFormat& cf = doc->objectFormats.items[index];
            // A line is inner by the cell's place in the range: for rows 1 to 2, the bottom of row
            // 1 and the top of row 2 both count as inner horizontal.
            if (r > range->firstRow) gather(cf.borders.top, innerHorizontal, 16);
            else gather(cf.borders.top, &outer->borders.top, 1);
            if (r < range->lastRow) gather(cf.borders.bottom, innerHorizontal, 16);
            else gather(cf.borders.bottom, &outer->borders.bottom, 4);
            // Left and right are judged by this row's own covered cells, as the cell indexes may
            // differ between rows.
            if (c > f) gather(cf.borders.left, innerVertical, 32);
            else gather(cf.borders.left, &outer->borders.left, 2);
            if (c < g) gather(cf.borders.right, innerVertical, 32);
            else gather(cf.borders.right, &outer->borders.right, 8);
            if (shadingSeen) {
                MergeShadingDifferences(&cf.shading, &outer->shading);
            } else {
                outer->shading = cf.shading;
                shadingSeen = true;
            }
        }
    }
    return missing;
}
