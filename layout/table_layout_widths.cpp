// The width pass of a table: cells distributed over the available width
// run by run, edges snapped to the row above, and the border splits that
// row heights and table painting share.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "base/int_math.h"
#include "docmodel/border_format.h"
#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "layout/line_records.h"
#include "layout/table_layout.h"

namespace {

constexpr int kSmallestCellWidth = 4;
constexpr int kSnapDistance = 16;
// What a column that gives room to another keeps for its text.
constexpr int kSmallestTextWidth = 240;
constexpr uint16_t kWidthKindMask = 0x0003;
constexpr uint16_t kWidthKeep = 3;

int16_t Clamp16(int v) { return int16_t(std::clamp(v, -32768, 32767)); }

const ObjectFormat* FormatOf(const Document* doc, const TableCell& cell) {
    if (!doc || cell.format < 0 || cell.format >= doc->objectFormats.count) return nullptr;
    return &doc->objectFormats.items[cell.format];
}

uint32_t Split(const Document* doc, const TableCell& cell, int side) {
    const ObjectFormat* f = FormatOf(doc, cell);
    if (!f) return 0;
    const BorderLine* lines[4] = {&f->borders.top, &f->borders.bottom, &f->borders.left, &f->borders.right};
    return SplitBorderLine(lines[side]);
}

enum { kTop, kBottom, kLeft, kRight };

bool IsContinuation(const Table* table, int row, const TableCell& cell) {
    return row > 0 && (cell.flags & kCellMerged) && !(cell.flags & kCellMergeOrigin) && table;
}

// The cell that holds the nested table gets a pass of the nested table
// inside its margins.
void LayOutNestedTables(Document* doc, Table* table) {
    for (int r = 0; r < table->rowCount; ++r)
        for (int k = 0; k < table->rows[r].cellCount; ++k) {
            TableCell& cell = table->rows[r].cells[k];
            if ((cell.flags & kCellKindMask) != kCellHoldsTable || !cell.nested) continue;
            const int inner = cell.width - cell.margins[0] - cell.margins[2];
            cell.nested->kind = kTableNested;
            cell.nested->owner = table;
            cell.nested->referenceWidth = std::max(inner, 0);
            LayoutTableWidthsAgain(doc, cell.nested);
        }
}

// The widest thing of a cell's text that a line cannot break: an object in
// the text (a picture, a drawing), with the cell's side margins; 0 without.
int CellContentFloor(const Document* doc, const TableCell& cell) {
    if ((cell.flags & kCellKindMask) != kCellHoldsStory || !cell.story) return 0;
    int widest = 0;
    for (const Paragraph* p = cell.story->first; p; p = p->next)
        for (int pos = 0; pos < p->length; pos += EscapeUnitsAt(p->text, pos)) {
            if (p->text[pos] != kEscObject || pos + 4 >= p->length) continue;
            const InlineObject* object = ObjectFromHandle(doc, HandleAt(p->text + pos + 2));
            if (object && object->type != kObjectTable && object->type != kObjectFrame)
                widest = std::max(widest, int(object->width));
        }
    return widest > 0 ? widest + cell.margins[0] + cell.margins[2] : 0;
}

// A table of regular columns (every row the same cells at the same places):
// a column narrower than its widest unbreakable content takes the missing
// width from the other columns, nearest on the right first, as far as they
// have room beyond their own content; the table keeps its width.
void WidenColumnsToContent(const Document* doc, Table* table) {
    if (table->rowCount <= 0) return;
    const TableRow& first = table->rows[0];
    const int n = first.cellCount;
    if (n < 2) return;
    for (int r = 1; r < table->rowCount; ++r) {
        const TableRow& row = table->rows[r];
        if (row.cellCount != n) return;
        for (int k = 0; k < n; ++k)
            if (row.cells[k].x != first.cells[k].x || row.cells[k].width != first.cells[k].width) return;
    }
    std::vector<int> width(static_cast<size_t>(n)), floor(static_cast<size_t>(n), 0);
    for (int k = 0; k < n; ++k) {
        width[size_t(k)] = first.cells[k].width;
        for (int r = 0; r < table->rowCount; ++r)
            floor[size_t(k)] = std::max(floor[size_t(k)], CellContentFloor(doc, table->rows[r].cells[k]));
    }
    bool changed = false;
    for (int k = 0; k < n; ++k) {
        int missing = floor[size_t(k)] - width[size_t(k)];
        for (int step = 1; missing > 0 && step < n; ++step)
            for (const int j : {k + step, k - step}) {
                if (j < 0 || j >= n || missing <= 0) continue;
                const TableCell& other = first.cells[j];
                const int keep = std::max(floor[size_t(j)], other.margins[0] + other.margins[2] + kSmallestTextWidth);
                const int take = std::min(missing, width[size_t(j)] - keep);
                if (take <= 0) continue;
                width[size_t(j)] -= take;
                width[size_t(k)] += take;
                missing -= take;
                changed = true;
            }
    }
    if (!changed) return;
    for (int r = 0; r < table->rowCount; ++r) {
        TableRow& row = table->rows[r];
        int x = row.cells[0].x;
        for (int k = 0; k < n; ++k) {
            row.cells[k].x = Clamp16(x);
            row.cells[k].width = Clamp16(width[size_t(k)]);
            x += width[size_t(k)];
        }
    }
}

// A right-to-left row's cells run from the right within the row's span:
// the first stands at its right end, the last at its left.
void MirrorRightToLeftRows(Table* table) {
    for (int r = 0; r < table->rowCount; ++r) {
        TableRow& row = table->rows[r];
        if (!(row.flags & kRowRightToLeft) || row.cellCount < 1) continue;
        const TableCell& last = row.cells[row.cellCount - 1];
        const int span = row.cells[0].x + last.x + last.width;
        for (int k = 0; k < row.cellCount; ++k) row.cells[k].x = Clamp16(span - row.cells[k].x - row.cells[k].width);
    }
}

void WidthPass(Document* doc, Table* table, int width) {
    table->fragmentCount = 0;
    table->referenceWidth = std::max(width, 0);
    const int W = table->referenceWidth;
    // A row starts at its own left edge (a file's row indent, Word's usual
    // one half a cell gap left of the text), taken before merged blocks copy
    // places between rows; a mirrored row's left is its last cell's.
    std::vector<int> rowLeft(static_cast<size_t>(std::max(table->rowCount, 0)), 0);
    for (int r = 0; r < table->rowCount; ++r) {
        const TableRow& row = table->rows[r];
        if (row.cellCount <= 0) continue;
        int left = row.cells[0].x;
        for (int k = 1; k < row.cellCount; ++k) left = std::min(left, int(row.cells[k].x));
        rowLeft[size_t(r)] = left;
    }
    for (int r = 0; r < table->rowCount; ++r) {
        TableRow& row = table->rows[r];
        int start = 0, x0 = rowLeft[size_t(r)];
        for (int k = 0; k < row.cellCount; ++k) {
            const TableCell& cell = row.cells[k];
            if (!IsContinuation(table, r, cell)) continue;
            DistributeCellWidths(table, r, start, k, x0, cell.x, 0);
            x0 = cell.x + cell.width;
            start = k + 1;
        }
        DistributeCellWidths(table, r, start, row.cellCount, x0, W, 1);
        // Merged blocks keep one x and width down their rows.
        if (r + 1 < table->rowCount) {
            TableRow& next = table->rows[r + 1];
            for (int k = 0; k < row.cellCount; ++k) {
                const TableCell& cell = row.cells[k];
                if (!(cell.flags & kCellMergeBits) || cell.link < 0 || cell.link >= next.cellCount) continue;
                next.cells[cell.link].x = cell.x;
                next.cells[cell.link].width = cell.width;
            }
        }
    }
    WidenColumnsToContent(doc, table);
    int widest = 0;
    for (int r = 0; r < table->rowCount; ++r) {
        const TableRow& row = table->rows[r];
        if (row.cellCount > 0) {
            const TableCell& last = row.cells[row.cellCount - 1];
            widest = std::max(widest, last.x + last.width);
        }
    }
    MirrorRightToLeftRows(table);
    table->totalWidth = widest;
    for (int r = 0; r < table->rowCount; ++r) {
        TableRow& row = table->rows[r];
        // A right-to-left row's cells give their left line at the side they
        // start from, the right.
        const bool rtl = (row.flags & kRowRightToLeft) != 0;
        const auto leftSide = rtl ? kRight : kLeft, rightSide = rtl ? kLeft : kRight;
        for (int k = 0; k < row.cellCount; ++k) {
            row.cells[k].leftBorderRoom = Split(doc, row.cells[k], leftSide);
            row.cells[k].rightBorderRoom = Split(doc, row.cells[k], rightSide);
        }
        // Neighbours on the page share their split: in a right-to-left
        // row the cell on the left is the next one.
        const int n = row.cellCount;
        for (int i = 0; i < n; ++i) {
            const int k = rtl ? n - 1 - i : i;
            const int leftOf = rtl ? k + 1 : k - 1, rightOf = rtl ? k - 1 : k + 1;
            TableCell& cell = row.cells[k];
            if (leftOf >= 0 && leftOf < n)
                cell.leftBorderRoom = MergeBorderSplits(cell.leftBorderRoom, row.cells[leftOf].rightBorderRoom);
            if (rightOf >= 0 && rightOf < n)
                cell.rightBorderRoom = MergeBorderSplits(cell.rightBorderRoom, Split(doc, row.cells[rightOf], leftSide));
        }
    }
    ComputeRowBorderSplits(doc, table);
    LayOutNestedTables(doc, table);
    for (int r = 0; r < table->rowCount; ++r)
        for (int k = 0; k < table->rows[r].cellCount; ++k) {
            TableCell& cell = table->rows[r].cells[k];
            if ((cell.flags & kCellKindMask) != kCellHoldsStory || !cell.story) continue;
            cell.story->kindFlags = uint16_t((cell.story->kindFlags & ~kStoryKindMask) | kStoryCell);
            cell.story->owner = table;
        }
}

}  // namespace

uint32_t SplitBorderLine(const BorderLine* line) {
    if (!line || line->type == 0) return 0;
    if (line->type == 1) {
        const int w = std::max(GetBorderLineWidth(line), 0);
        return (uint32_t(w >> 1) << 16) | uint32_t(w - w / 2);
    }
    int before = line->width + line->gap / 2;
    int after = line->gap - line->gap / 2 + line->secondWidth;
    if (before < 0 || before > 0xFFFF) before = 1;
    if (after < 0 || after > 0xFFFF) after = 1;
    return (uint32_t(before) << 16) | uint32_t(after);
}

uint32_t MergeBorderSplits(uint32_t a, uint32_t b) {
    return (std::max(a >> 16, b >> 16) << 16) | std::max(a & 0xFFFF, b & 0xFFFF);
}

void DistributeCellWidths(Table* table, int r, int first, int end, int x0, int x1, int finalRun) {
    TableRow& row = table->rows[r];
    const int W = table->referenceWidth;
    uint32_t fixed = 0, perMille = 0;
    int automatic = 0;
    for (int k = first; k < end; ++k) {
        const TableCell& cell = row.cells[k];
        const int kind = cell.options & kWidthKindMask;
        if (kind == kCellWidthAbsolute && cell.preferredWidth > 0)
            fixed += uint32_t(std::max(int(cell.preferredWidth), kSmallestCellWidth));
        else if (kind == kCellWidthRelative && cell.preferredWidth > 0)
            perMille += uint32_t(cell.preferredWidth);
        else if (kind != kWidthKeep)
            ++automatic;
    }
    const uint32_t P = ScaleUnsigned(perMille, uint32_t(std::max(W, 0)), 1000);
    const uint32_t need = fixed + P + uint32_t(kSmallestCellWidth * automatic);
    const int span = std::max(x1 - x0, 0);
    uint32_t s = 1000;
    int a = 0;
    // A final run that does not fit keeps the widths the file gave its
    // automatic cells, as the fixed ones keep theirs: a table wider than a
    // narrow page runs past its edge instead of squeezing a column to
    // nothing.
    const bool keepAutomatic = finalRun && uint32_t(span) < need;
    if (uint32_t(span) < need) {
        a = kSmallestCellWidth;
        if (!finalRun) {
            s = ScaleUnsigned(uint32_t(span), 1000, need);
            a = int(ScaleUnsigned(kSmallestCellWidth, s, 1000));
        }
    } else if (automatic > 0) {
        a = int((uint32_t(span) - fixed - P) / uint32_t(automatic));
    } else if (!finalRun && need > 0) {
        s = ScaleUnsigned(uint32_t(span), 1000, need);
        a = int(ScaleUnsigned(kSmallestCellWidth, s, 1000));
    }
    int x = x0;
    for (int k = first; k < end; ++k) {
        TableCell& cell = row.cells[k];
        const int kind = cell.options & kWidthKindMask;
        int w;
        if (kind == kCellWidthAbsolute && cell.preferredWidth > 0) {
            w = int(ScaleUnsigned(uint32_t(std::max(int(cell.preferredWidth), kSmallestCellWidth)), s, 1000));
        } else if (kind == kCellWidthRelative && cell.preferredWidth > 0) {
            const int32_t full = MulDivRound(W, cell.preferredWidth, 1000);
            w = int(ScaleUnsigned(uint32_t(std::max(full, 0)), s, 1000));
        } else if (kind == kWidthKeep) {
            w = cell.width;
        } else {
            w = keepAutomatic ? std::max(int(cell.width), kSmallestCellWidth) : a;
        }
        if (r > 0) {
            const TableRow& above = table->rows[r - 1];
            int edge = 0;
            for (int j = 0; j < above.cellCount; ++j) {
                edge = above.cells[j].x + above.cells[j].width;
                if (std::abs(edge - (x + w)) <= kSnapDistance) {
                    w = edge - x;
                    break;
                }
                if (edge > x + w) break;
            }
        }
        cell.x = Clamp16(x);
        cell.width = Clamp16(std::max(w, 0));
        x += cell.width;
    }
}

void ComputeRowBorderSplits(Document* doc, Table* table) {
    for (int r = 0; r < table->rowCount; ++r) {
        TableRow& row = table->rows[r];
        uint32_t top = 0, bottom = 0;
        for (int k = 0; k < row.cellCount; ++k) {
            const TableCell& cell = row.cells[k];
            const bool merged = (cell.flags & kCellMergeBits) != 0;
            if (!merged || (cell.flags & kCellMergeOrigin)) top = MergeBorderSplits(top, Split(doc, cell, kTop));
            if (!merged) {
                bottom = MergeBorderSplits(bottom, Split(doc, cell, kBottom));
            } else if ((cell.flags & kCellMerged) && cell.link < 0) {
                CellPlace origin{};
                if (const TableCell* o = FindMergedCellOrigin(table, r, k, &origin))
                    bottom = MergeBorderSplits(bottom, Split(doc, *o, kBottom));
            }
        }
        row.topBorderRoom = top;
        row.bottomBorderRoom = bottom;
    }
    // Neighbouring rows share one split.
    for (int r = 0; r < table->rowCount; ++r) {
        TableRow& row = table->rows[r];
        if (r > 0) row.topBorderRoom = MergeBorderSplits(row.topBorderRoom, table->rows[r - 1].bottomBorderRoom);
        if (r + 1 < table->rowCount)
            row.bottomBorderRoom = MergeBorderSplits(row.bottomBorderRoom, table->rows[r + 1].topBorderRoom);
    }
}

void LayoutTableWidths(LayoutContext* c, Table* table, int paraFormat, int width, int widthIsNet) {
    if (!c || !table) return;
    Document* doc = c->doc;
    if (!widthIsNet && paraFormat >= 0 && paraFormat < doc->paraFormats.count) {
        const ParaFormat& pf = doc->paraFormats.items[paraFormat];
        width -= pf.leftIndent + pf.rightIndent;
    }
    WidthPass(doc, table, width);
}

void LayoutTableWidthsAgain(Document* doc, Table* table) {
    if (!table) return;
    WidthPass(doc, table, table->referenceWidth);
}
