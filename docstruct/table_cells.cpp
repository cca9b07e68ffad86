#include "docstruct/table_cells.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "base/memory.h"
#include "docstruct/table.h"

namespace {

constexpr int kUnbounded = 0x7fff;

int RightEdge(const TableCell& c) { return c.x + c.width; }

bool RowExists(const Table* table, int row) { return table && row >= 0 && row < table->rowCount; }

// The name's column letters: "A" for 0 .. "Z" for 25, then two letters.
// Beyond "ZZ" (702 columns) no name exists; rows hold at most 200 cells.
int WriteColumnLetters(wchar_t* out, int cell) {
    if (cell < 26) {
        out[0] = wchar_t(L'A' + cell);
        return 1;
    }
    out[0] = wchar_t(L'A' + cell / 26 - 1);
    out[1] = wchar_t(L'A' + cell % 26);
    return 2;
}

// Mirrors a corner for a matching test: edges of a corner cell, or
// unbounded when the index lies beyond its row.
struct Edges {
    int x;
    int right;
};

Edges CornerEdges(const Table* table, int row, int cell) {
    const TableRow& r = table->rows[row];
    if (cell < 0 || cell >= r.cellCount) return {kUnbounded, kUnbounded};
    return {r.cells[cell].x, RightEdge(r.cells[cell])};
}

bool Matches(const TableCell& c, Edges e) { return c.x == e.x || RightEdge(c) == e.right; }
bool WhollyRightOf(const TableCell& c, Edges e) { return c.x > e.x && RightEdge(c) > e.right; }

// The first cell of the row that matches the edges; -1 when the row has
// none (skip it) and -2 when a cell wholly to the right came first (stop).
int MatchInRow(const TableRow& row, Edges e) {
    for (int c = 0; c < row.cellCount; ++c) {
        if (Matches(row.cells[c], e)) return c;
        if (WhollyRightOf(row.cells[c], e)) return -2;
    }
    return -1;
}

}  // namespace

bool GetRangeColumnsInRow(const Table* table, const CellRange* range, int row, int* first, int* last) {
    if (!RowExists(table, row) || row < range->firstRow || row > range->lastRow) return false;
    if (!RowExists(table, range->firstRow) || !RowExists(table, range->lastRow)) return false;
    const TableRow& r = table->rows[row];
    if (r.cellCount <= 0) return false;
    if (range->lastCell == kRangeToRowEnd) {
        *first = 0;
        *last = r.cellCount - 1;
        return true;
    }
    const TableRow& firstRow = table->rows[range->firstRow];
    const TableRow& lastRow = table->rows[range->lastRow];
    if (range->firstCell < 0 || range->firstCell >= firstRow.cellCount || lastRow.cellCount <= 0) return false;
    const TableCell& a = firstRow.cells[range->firstCell];
    const bool lastInside = range->lastCell >= 0 && range->lastCell < lastRow.cellCount;
    const TableCell& b = lastRow.cells[lastInside ? range->lastCell : lastRow.cellCount - 1];
    const int left = a.x < b.x ? a.x : b.x;
    const int right = lastInside ? (RightEdge(a) > RightEdge(b) ? RightEdge(a) : RightEdge(b)) : kUnbounded;

    int f = -1, g = -1;
    bool fOut = false, gOut = false;
    int h = 0, l = 0;
    for (int c = 0; c < r.cellCount; ++c) {
        const TableCell& cell = r.cells[c];
        if (RightEdge(cell) < left) continue;
        if (cell.x >= right) break;
        if (cell.x <= left && RightEdge(cell) >= right) {
            *first = *last = c;
            return true;
        }
        if (cell.x <= left && left < RightEdge(cell)) {
            f = c;
            if (left - cell.x > cell.width / 2) {
                fOut = true;
                h = left - cell.x;
            }
        }
        if (left <= cell.x && cell.x < right) {
            g = c;
            gOut = RightEdge(cell) - right > cell.width / 2;
            l = gOut ? RightEdge(cell) - right : 0;
        }
    }
    if (f < 0) return false;
    if (g < f) g = f;
    if (g == f + 1 && (fOut || gOut)) {
        if (fOut && gOut) {
            if (l < h) ++f;
            else if (h < l) --g;
        } else if (fOut) {
            ++f;
        } else {
            --g;
        }
    } else if (g > f + 1) {
        if (fOut) ++f;
        if (gOut) --g;
    }
    *first = f;
    *last = g;
    return true;
}

CellSpan* GetRangeRowSpans(const Table* table, const CellRange* range, int* count) {
    *count = 0;
    if (!RowExists(table, range->firstRow) || !RowExists(table, range->lastRow) || range->lastRow < range->firstRow)
        return nullptr;
    const int n = range->lastRow - range->firstRow + 1;
    auto* spans = static_cast<CellSpan*>(AllocMem(uint32_t(n) * sizeof(CellSpan)));
    if (!spans) return nullptr;
    for (int i = 0; i < n; ++i)
        if (!GetRangeColumnsInRow(table, range, range->firstRow + i, &spans[i].first, &spans[i].last))
            spans[i] = {-1, -1};
    *count = n;
    return spans;
}

bool IsWholeRowsRange(const Table* table, const CellRange* range) {
    for (int r = range->firstRow; r <= range->lastRow; ++r) {
        int f, l;
        if (!GetRangeColumnsInRow(table, range, r, &f, &l)) return false;
        if (f != 0 || l != table->rows[r].cellCount - 1) return false;
    }
    return true;
}

void ExtendRangeToFullColumns(const Table* table, CellRange* range, bool wholeRows) {
    if (wholeRows) {
        range->firstCell = 0;
        range->lastCell = kRangeToRowEnd;
        return;
    }
    if (!RowExists(table, range->firstRow) || !RowExists(table, range->lastRow)) return;
    const Edges first = CornerEdges(table, range->firstRow, range->firstCell);
    const Edges last = CornerEdges(table, range->lastRow, range->lastCell);
    const bool lastIsRight = last.x >= first.x;
    const Edges right = lastIsRight ? last : first;
    const Edges left = lastIsRight ? first : last;

    bool swapped = false;
    const TableRow& bottom = table->rows[table->rowCount - 1];
    for (int c = 0; c < bottom.cellCount; ++c) {
        const TableCell& cell = bottom.cells[c];
        if (Matches(cell, left)) swapped = true;
        if (Matches(cell, right)) {
            swapped = false;
            break;
        }
        if (WhollyRightOf(cell, right)) break;
    }
    if (swapped) {
        const TableRow& top = table->rows[0];
        for (int c = 0; c < top.cellCount; ++c) {
            const TableCell& cell = top.cells[c];
            if (Matches(cell, left)) swapped = false;
            if (Matches(cell, right)) {
                swapped = true;
                break;
            }
            if (WhollyRightOf(cell, right)) break;
        }
    }
    if (range->firstCell < 0 || range->firstCell >= table->rows[range->firstRow].cellCount) return;

    const Edges up = swapped ? right : left;
    for (int r = range->firstRow; r >= 0; --r) {
        const int c = MatchInRow(table->rows[r], up);
        if (c == -2) break;
        if (c >= 0) *range = {c, r, range->lastCell, range->lastRow};
    }
    if (range->lastCell < 0 || range->lastCell >= table->rows[range->lastRow].cellCount) {
        range->lastCell = kRangeToRowEnd;
        range->lastRow = table->rowCount - 1;
        return;
    }
    const Edges down = swapped ? left : right;
    for (int r = range->lastRow; r < table->rowCount; ++r) {
        const int c = MatchInRow(table->rows[r], down);
        if (c == -2) break;
        if (c >= 0) {
            range->lastCell = c;
            range->lastRow = r;
        }
    }
}

int FindCellAtX(const Table* table, int row, int x) {
    if (!RowExists(table, row)) return 0;
    const TableRow& r = table->rows[row];
    for (int c = 0; c < r.cellCount; ++c)
        if (r.cells[c].x <= x && x < RightEdge(r.cells[c])) return c;
    return r.cellCount > 0 ? r.cellCount - 1 : 0;
}

void FormatCellName(wchar_t* buffer, int row, int cell) {
    if (cell < 0) cell = 0;
    if (cell > 26 * 27 - 1) cell = 26 * 27 - 1;
    wchar_t letters[2];
    const int n = WriteColumnLetters(letters, cell);
    const unsigned number = unsigned(row < 0 ? 0 : row) + 1;
    if (n == 1) swprintf(buffer, kCellNameUnits, L"%c%u", letters[0], number);
    else swprintf(buffer, kCellNameUnits, L"%c%c%u", letters[0], letters[1], number);
}

void FormatCellRange(const Table* table, const CellRange* range, wchar_t* buffer) {
    int firstRow = range->firstRow, lastRow = range->lastRow;
    int firstCell = range->firstCell, lastCell = range->lastCell;
    if (lastRow < firstRow) {
        firstRow = range->lastRow;
        lastRow = range->firstRow;
    }
    if (lastCell < firstCell) {
        firstCell = range->lastCell;
        lastCell = range->firstCell;
    }
    auto cut = [table](int row, int cell) {
        if (!RowExists(table, row)) return cell;
        const int end = table->rows[row].cellCount - 1;
        return cell > end ? (end < 0 ? 0 : end) : cell;
    };
    firstCell = cut(firstRow, firstCell);
    lastCell = cut(lastRow, lastCell);
    FormatCellName(buffer, firstRow, firstCell);
    if (firstRow == lastRow && firstCell == lastCell) return;
    const size_t n = wcslen(buffer);
    buffer[n] = L'-';
    FormatCellName(buffer + n + 1, lastRow, lastCell);
}

namespace {
// Reads one name at text, moving it past the name; 1 when one was read.
int ReadCellName(const wchar_t*& text, int* row, int* cell) {
    const wchar_t* p = text;
    int letters = 0, column = 0;
    while (*p >= L'A' && *p <= L'Z' && letters < 3) {
        column = letters == 0 ? *p - L'A' : (column + 1) * 26 + (*p - L'A');
        ++letters;
        ++p;
    }
    if (letters == 0 || letters > 2 || *p < L'1' || *p > L'9') return 0;
    long number = 0;
    while (*p >= L'0' && *p <= L'9') {
        number = number * 10 + (*p - L'0');
        if (number > kMaxTableRows) return 0;
        ++p;
    }
    *row = int(number) - 1;
    *cell = column;
    text = p;
    return 1;
}
}  // namespace

int ParseCellName(const wchar_t* text, int* row, int* cell) {
    if (!text) return 0;
    int r, c;
    if (!ReadCellName(text, &r, &c) || *text) return 0;
    *row = r;
    *cell = c;
    return 1;
}

int ParseCellRange(const wchar_t* text, CellRange* range) {
    if (!text) return 0;
    int r1, c1, r2, c2;
    if (!ReadCellName(text, &r1, &c1)) return 0;
    if (*text == 0) {
        *range = {c1, r1, c1, r1};
        return 1;
    }
    if (*text++ != L'-' || !ReadCellName(text, &r2, &c2) || *text) return 0;
    *range = {c1, r1, c2, r2};
    return 1;
}

int KeyToTableDirection(int key) {
    switch (key & 0xFF) {
        case VK_TAB: return (key & 0x100) ? 6 : 5;
        case VK_LEFT: return 3;
        case VK_UP: return 1;
        case VK_RIGHT: return 4;
        case VK_DOWN: return 2;
        default: return 0;
    }
}

int MapDirectionForTextDirection(int direction, const Table* table, int row, int cell) {
    static const int kTurned[4][4] = {{1, 2, 3, 4}, {4, 3, 1, 2}, {2, 1, 4, 3}, {3, 4, 2, 1}};
    if (direction < 1 || direction > 4 || !RowExists(table, row) || cell < 0 || cell >= table->rows[row].cellCount)
        return direction;
    const int textDirection = (table->rows[row].cells[cell].options & kCellTextDirectionMask) >> 4;
    return kTurned[textDirection][direction - 1];
}

int StepToAdjacentCell(const Table* table, int kind, int* row, int* cell) {
    if (!table || table->rowCount <= 0) return kind == 5 ? 4 : 3;
    const int lastRow = table->rowCount - 1;
    if (kind == 5) {
        if (*row >= 0 && *row <= lastRow && *cell + 1 < table->rows[*row].cellCount) {
            ++*cell;
            return 0;
        }
        if (*row < lastRow) {
            ++*row;
            *cell = 0;
            return 0;
        }
        *row = lastRow;
        *cell = table->rows[lastRow].cellCount > 0 ? table->rows[lastRow].cellCount - 1 : 0;
        return 4;
    }
    if (kind == 6) {
        if (*cell > 0) {
            --*cell;
            return 0;
        }
        if (*row > 0) {
            --*row;
            *cell = table->rows[*row].cellCount > 0 ? table->rows[*row].cellCount - 1 : 0;
            return 0;
        }
        *row = *cell = 0;
        return 3;
    }
    return 0;
}

void InitCellSelection(CellSelection* s, Table* table, int row, int cell) {
    s->anchorTable = s->endTable = s->rangeTable = table;
    const int lastRow = table && table->rowCount > 0 ? table->rowCount - 1 : 0;
    s->anchorRow = s->endRow = row < 0 ? 0 : row;
    s->range.firstRow = row < 0 ? 0 : row;
    s->range.lastRow = row < 0 ? lastRow : row;
    if (row < 0) s->endRow = lastRow;
    s->anchorCell = s->endCell = cell < 0 ? 0 : cell;
    s->range.firstCell = cell < 0 ? 0 : cell;
    s->range.lastCell = cell < 0 ? kRangeToRowEnd : cell;
}

void ExtendCellSelection(CellSelection* s, Table* table, int row, int cell, int mode) {
    s->endTable = table;
    s->endRow = row;
    s->endCell = cell;
    // Cells of nested tables meet in a common outer table through the
    // view's walk; within one table the corners are the cells themselves.
    if (table != s->anchorTable || !table || !RowExists(table, row) || !RowExists(table, s->anchorRow)) return;
    s->rangeTable = table;
    if (row >= s->anchorRow) s->range = {s->anchorCell, s->anchorRow, cell, row};
    else s->range = {cell, row, s->anchorCell, s->anchorRow};
    if (mode == 1) {
        s->range.firstCell = 0;
        s->range.lastCell = kRangeToRowEnd;
    } else if (mode == 2) {
        s->range.firstRow = 0;
        s->range.lastRow = table->rowCount - 1;
    }
    // Grow to whole merged blocks.
    for (bool moved = true; moved;) {
        moved = false;
        int f, l;
        if (GetRangeColumnsInRow(table, &s->range, s->range.firstRow, &f, &l))
            for (int c = f; c <= l && !moved; ++c) {
                CellPlace origin;
                if ((table->rows[s->range.firstRow].cells[c].flags & kCellMerged) &&
                    FindMergedCellOrigin(table, s->range.firstRow, c, &origin) && origin.row < s->range.firstRow) {
                    s->range.firstRow = origin.row;
                    moved = true;
                }
            }
        if (s->range.lastRow < table->rowCount - 1 &&
            GetRangeColumnsInRow(table, &s->range, s->range.lastRow, &f, &l))
            for (int c = f; c <= l && !moved; ++c) {
                const TableCell& x = table->rows[s->range.lastRow].cells[c];
                if ((x.flags & kCellMergeOrigin) || ((x.flags & kCellMerged) && x.link >= 0)) {
                    ++s->range.lastRow;
                    moved = true;
                }
            }
    }
}
