// Tables on export: a table element with a thead for a heading row at the
// top, one tr per row and one td per cell, widths and heights in screen
// pixels, borders, padding and shading as CSS, row spans for vertical
// merges and column spans against a grid of every column edge of the
// table. Cell contents go through the paragraph writer, so tables nest.
#include <algorithm>
#include <cstring>
#include <cwchar>

#include "docmodel/border_format.h"
#include "docmodel/document.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "htmlodf/html_vocabulary.h"
#include "htmlodf/html_writer.h"
#include "layout/table_layout.h"

namespace {

constexpr int kValignShift = 8;

bool Near(int a, int b) { return a - b <= 1 && b - a <= 1; }

const ObjectFormat* CellFormat(const HtmlWriter* w, const TableCell& cell) {
    const Document* doc = w->document;
    return cell.format >= 0 && cell.format < doc->objectFormats.count ? &doc->objectFormats.items[cell.format] : nullptr;
}

// The rows a merge starting at (row, cell) covers.
int RowSpan(const Table* table, int row, int cell) {
    int span = 1;
    int index = table->rows[row].cells[cell].link;
    for (int r = row + 1; r < table->rowCount && index >= 0 && index < table->rows[r].cellCount; ++r) {
        const TableCell& below = table->rows[r].cells[index];
        if (!(below.flags & kCellMerged)) break;
        ++span;
        index = below.link;
    }
    return span;
}

// The width of the table's border attribute (from its first cell's top
// line), 0 for none.
int TableBorderPixels(const HtmlWriter* w, const Table* table) {
    if (table->rowCount <= 0 || table->rows[0].cellCount <= 0) return 0;
    const ObjectFormat* f = CellFormat(w, table->rows[0].cells[0]);
    if (!f || (f->borders.top.type != 1 && f->borders.top.type != 2)) return 0;
    const int pixels = HtmlPixelsX(w, f->borders.top.width);
    return pixels > 0 ? pixels : 1;
}

int FindGrid(const HtmlWriter* w, int value) {
    for (int i = 0; i < kHtmlGridSize; ++i) {
        if (Near(w->grid[i], value)) return i;
        if (i > 0 && w->grid[i] == 0) break;
    }
    return -1;
}

int WriteCellAttributes(HtmlWriter* w, const TableCell& cell, bool lastInRow, const Table* table, int row, int index) {
    std::wstring& a = w->pendingAttributes;
    wchar_t text[32];
    const int valign = (cell.options >> kValignShift) & 3;
    if (WriteHtmlAttribute(w, kAttrValign, GetHtmlKeyword(kAttrValign, valign), &a, 1, 1)) return 1;
    if (cell.flags & kCellMergeOrigin) {
        const int span = RowSpan(table, row, index);
        if (span > 1 && WriteHtmlAttribute(w, kAttrRowspan, FormatInteger(span, text, 10), &a, 1, 1)) return 1;
    }
    const int pixels = HtmlPixelsX(w, cell.width);
    if ((cell.options & kCellWidthModeMask) == kCellWidthRelative && cell.preferredWidth > 0) {
        const int tenths = cell.preferredWidth;  // tenths of a percent of the table
        if (tenths % 10 == 0) std::swprintf(text, 32, L"%d%%", tenths / 10);
        else std::swprintf(text, 32, L"%d.%d%%", tenths / 10, tenths % 10);
    } else {
        FormatInteger(pixels, text, 10);
    }
    if (WriteHtmlAttribute(w, kAttrWidth, text, &a, 1, 1)) return 1;
    const int right = w->cellLeft + pixels;
    const int at = FindGrid(w, w->cellLeft);
    int span = 1;
    if (at >= 0) {
        if (lastInRow) {
            span = 0;
            for (int i = at + 1; i < kHtmlGridSize && w->grid[i] != 0; ++i) ++span;
        } else {
            const int end = FindGrid(w, right);
            if (end > at) span = end - at;
        }
    }
    if (span > 1 && WriteHtmlAttribute(w, kAttrColspan, FormatInteger(span, text, 10), &a, 1, 1)) return 1;
    w->cellLeft = right;
    const ObjectFormat* f = CellFormat(w, cell);
    bool styled = false;
    if (f) {
        const BorderLine lines[4] = {f->borders.top, f->borders.bottom, f->borders.left, f->borders.right};
        styled = BuildHtmlBorderStyle(w, lines, &f->shading, cell.margins) != 0;
    }
    // The table's border attribute would draw lines round every cell
    // that does not say otherwise.
    if (!styled && TableBorderPixels(w, table) > 0 &&
        WriteHtmlAttribute(w, kAttrStyle, L"border:none;", &a, 1, 2))
        return 1;
    return 0;
}

int WriteCellContent(HtmlWriter* w, const TableCell& cell) {
    const int kind = cell.flags & kCellKindMask;
    if (kind == kCellHoldsTable && cell.nested) return WriteHtmlTable(w, nullptr, cell.nested);
    if (kind != kCellHoldsStory || !cell.story) return WriteHtmlNbsp(w);
    // A cell is a world of its own: lists, boxes and the format walk start
    // afresh in it and end with it.
    const int savedKind = w->listKind, savedDepth = w->listDepth;
    uint16_t savedStack[kHtmlListLevels + 1];
    std::memcpy(savedStack, w->listStack, sizeof savedStack);
    const int savedDiv = w->open[kOpenDiv], savedBorder = w->divBorder;
    w->listKind = w->listDepth = 0;
    w->open[kOpenDiv] = 0;
    w->divBorder = -1;
    w->lastParaFormat = -1;
    int failed = WriteHtmlStory(w, cell.story);
    if (!failed) failed = CloseHtmlLists(w) || CloseHtmlBorderBox(w);
    w->listKind = savedKind;
    w->listDepth = savedDepth;
    std::memcpy(w->listStack, savedStack, sizeof savedStack);
    w->open[kOpenDiv] = savedDiv;
    w->divBorder = savedBorder;
    w->lastParaFormat = -1;
    return failed;
}

}  // namespace

int BuildHtmlColumnGrid(HtmlWriter* w, const Table* table) {
    w->inTable = 1;
    std::memset(w->grid, 0, sizeof w->grid);
    int edges[kHtmlGridSize];
    for (int r = 0; r < table->rowCount; ++r) {
        const TableRow& row = table->rows[r];
        std::memset(edges, 0, sizeof edges);
        int sum = 0;
        for (int c = 0; c < row.cellCount && c + 1 < kHtmlGridSize; ++c) {
            sum += HtmlPixelsX(w, row.cells[c].width);
            edges[c + 1] = sum;
        }
        int i = 0, j = 0;
        while (i < kHtmlGridSize && j < kHtmlGridSize) {
            const int e = edges[i];
            if (i > 0 && e == 0) break;  // the row has no more edges
            if (Near(w->grid[j], e) || (j > 0 && w->grid[j] == 0)) {
                if (j > 0 && w->grid[j] == 0) w->grid[j] = e;
                ++i;
                ++j;
            } else if (w->grid[j] < e) {
                ++j;
            } else {
                std::memmove(w->grid + j + 1, w->grid + j, sizeof(int) * size_t(kHtmlGridSize - j - 1));
                w->grid[j] = e;
                ++i;
                ++j;
            }
        }
    }
    return 0;
}

int WriteHtmlTable(HtmlWriter* w, InlineObject* object, Table* table) {
    if (!table && object && object->type == kObjectTable) table = static_cast<TableObject*>(object)->table;
    if (!table || table->rowCount <= 0) return 0;
    // A document that was never laid out has no cell widths yet.
    bool laidOut = false;
    for (int c = 0; c < table->rows[0].cellCount && !laidOut; ++c) laidOut = table->rows[0].cells[c].width > 0;
    if (!laidOut && !w->tableDepth) LayoutTableWidthsAgain(w->document, table);
    const int savedInTable = w->inTable;
    w->inTable = 1;
    w->gridStale = 0;
    wchar_t text[32];
    w->pendingAttributes.clear();
    // The table's own width and no spacing between its cells, so that
    // other programs do not size it again from its contents. A table read
    // without a total width (Word's) is as wide as its widest row.
    int32_t width = table->totalWidth;
    for (int r = 0; table->totalWidth <= 0 && r < table->rowCount; ++r) {
        int32_t row = 0;
        for (int c = 0; c < table->rows[r].cellCount; ++c) row += table->rows[r].cells[c].width;
        width = std::max(width, row);
    }
    if (width > 0 &&
        WriteHtmlAttribute(w, kAttrWidth, FormatInteger(HtmlPixelsX(w, width), text, 10), &w->pendingAttributes, 1, 1))
        return 1;
    if (WriteHtmlAttribute(w, kAttrCellspacing, L"0", &w->pendingAttributes, 1, 1)) return 1;
    if (const wchar_t* side = w->tableDepth ? nullptr : w->floatingTableSide) {
        w->floatingTableSide = nullptr;
        if (WriteHtmlAttribute(w, kAttrAlign, side, &w->pendingAttributes, 1, 1)) return 1;
    }
    if (const int border = TableBorderPixels(w, table);
        border > 0 && WriteHtmlAttribute(w, kAttrBorder, FormatInteger(border, text, 10), &w->pendingAttributes, 1, 1))
        return 1;
    std::wstring tableAttributes;
    tableAttributes.swap(w->pendingAttributes);
    if (CloseHtmlInlineTags(w)) return 1;
    w->pendingAttributes.swap(tableAttributes);
    if (WriteHtmlTag(w, kTagTable, 1, 0, 1)) return 1;
    ++w->tableDepth;
    BuildHtmlColumnGrid(w, table);
    bool headOpen = false;
    for (int r = 0; r < table->rowCount; ++r) {
        const TableRow& row = table->rows[r];
        w->cellLeft = 0;
        const bool heading = (row.flags & kRowHeading) != 0;
        if (r == 0 && heading) {
            if (WriteHtmlTag(w, kTagThead, 1, 0, 0)) return 1;
            headOpen = true;
        } else if (headOpen && !heading) {
            if (WriteHtmlTag(w, kTagThead + 1, 1, 0, 0)) return 1;
            headOpen = false;
        }
        const int height = row.specifiedHeight > 0 ? row.specifiedHeight : row.height;
        w->pendingAttributes.clear();
        if (height > 0 &&
            WriteHtmlAttribute(w, kAttrHeight, FormatInteger(HtmlPixelsY(w, height), text, 10), &w->pendingAttributes, 1, 1))
            return 1;
        if (WriteHtmlTag(w, kTagTr, 1, 0, 1)) return 1;
        for (int c = 0; c < row.cellCount; ++c) {
            const TableCell& cell = row.cells[c];
            if (cell.flags & kCellMerged) {
                // Covered by the row span of the cell above.
                w->cellLeft += HtmlPixelsX(w, cell.width);
                continue;
            }
            w->pendingAttributes.clear();
            if (WriteCellAttributes(w, cell, c == row.cellCount - 1, table, r, c)) return 1;
            if (WriteHtmlTag(w, kTagTd, 1, 0, 1)) return 1;
            const int cellRight = w->cellLeft;  // a nested table moves it
            if (WriteCellContent(w, cell)) return 1;
            w->cellLeft = cellRight;
            if (CloseHtmlInlineTags(w) || WriteHtmlTag(w, kTagTd + 1, 1, 0, 0)) return 1;
            if (w->gridStale) {
                BuildHtmlColumnGrid(w, table);
                w->gridStale = 0;
            }
        }
        if (WriteHtmlTag(w, kTagTr + 1, 1, 0, 0)) return 1;
    }
    if (headOpen && WriteHtmlTag(w, kTagThead + 1, 1, 0, 0)) return 1;
    w->inTable = savedInTable;
    std::memset(w->grid, 0, sizeof w->grid);
    if (WriteHtmlTag(w, kTagTable + 1, 1, 0, 0)) return 1;
    --w->tableDepth;
    if (w->tableDepth >= 1) w->gridStale = 1;
    return 0;
}
