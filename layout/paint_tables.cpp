/*
 * Paints one page fragment of a table in layers: cell shading first, then the stories in the
 * cells, then the border lines. Shading and borders share one walk, in which
 * DrawTableRowBoundaries visits each edge between rows and DrawTableBoundary sweeps along it from
 * left to right, handling the parts of both rows that touch it. The sweep and the segment getters
 * count columns as they stand from the left, whereas stored cells, shading and comment lookups use
 * the row's own order; LogicalColumn converts between the two.
 */
#include "layout/paint_tables.h"

#include <algorithm>
#include <cstring>

#include "docmodel/border_format.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/comment_headers.h"
#include "docstruct/comments.h"
#include "docstruct/painting_table_selection.h"
#include "docstruct/table.h"
#include "docmodel/paragraph_index.h"
#include "graphics/fills.h"
#include "graphics/pens_brushes.h"
#include "graphics/colours.h"
#include "graphics/device_context.h"
#include "layout/page_areas.h"
#include "layout/paint_borders.h"
#include "layout/paint_flags.h"
#include "layout/paint_lines.h"
#include "layout/paint_snap.h"
#include "docmodel/editing_view.h"

namespace {

// Column index of a row that is absent or already walked to its end. It is meant to exceed a row's
// cell count, so CellAt returns null for it and for the index after it.
constexpr int kNoCell = 60000;
// Right edges are clamped to this before snapping, which keeps them below the 60000 that stands
// for "no edge left" in DrawTableBoundary.
constexpr int32_t kMaxCellEdge = 58800;

const TableCell* CellAt(const Table* table, int row, int col) {
    if (row < 0 || row >= table->rowCount) return nullptr;
    const TableRow& r = table->rows[row];
    return col >= 0 && col < r.cellCount ? &r.cells[col] : nullptr;
}

// Null for a missing cell as well as for a format index outside the document's list, so callers
// test one result for both.
const ObjectFormat* CellFormat(Document* doc, const TableCell* cell) {
    if (!cell || cell->format < 0 || cell->format >= doc->objectFormats.count) return nullptr;
    return &doc->objectFormats.items[cell->format];
}

// A chosen line as a segment of the orientation asked for: a line of type
// 0 gives the grid template, no line at all gives none.
void SegmentOf(DeviceContext* dc, const BorderLine* line, int horizontal, const BorderSegment& none,
               const BorderSegment& grid, BorderSegment* out) {
    // A null line means that neither neighbour offered one. The orientation is still set, because
    // the segment is later passed on as a neighbour at the joins.
    if (!line) {
        *out = none;
        out->horizontal = uint8_t(horizontal);
        return;
    }
    if (!line->type) {
        *out = grid;
        // With gridlines off the template itself has type 0 and is copied without being
        // normalized.
        if (grid.type) {
            out->horizontal = uint8_t(horizontal);
            NormalizeBorderSegment(out, dc);
        } else {
            out->horizontal = uint8_t(horizontal);
        }
        return;
    }
    MakeBorderSegment(dc, line, horizontal, out);
}

// A row index outside the table counts as an empty row, which lets callers pass -1 for "no row
// here".
int CountCells(const Table* table, int row) { return row >= 0 && row < table->rowCount ? table->rows[row].cellCount : 0; }

// The cell that stands col-th from the left: a right-to-left row's cells
// run from the right. Columns outside the row stay as they are.
int LogicalColumn(const Table* table, int row, int col) {
    // In a right-to-left row of 4 cells, column 0 becomes 3 and column 3 becomes 0. Indices such
    // as -1 and kNoCell pass through unchanged, so CellAt still answers null for them.
    const int count = CountCells(table, row);
    if (col < 0 || col >= count || !(table->rows[row].flags & kRowRightToLeft)) return col;
    return count - 1 - col;
}

const TableCell* VisualCellAt(const Table* table, int row, int col) {
    return CellAt(table, row, LogicalColumn(table, row, col));
}

}  // namespace

int GetCellFormatIndex(Document* doc, Table* table, int row, int col) {
    (void)doc;
    const TableCell* cell = CellAt(table, row, col);
    return cell ? cell->format : -1;
}

// Two cells can claim the line between them: the left one through its right border and the right
// one through its left border. Both are looked up and ChooseDominantBorderLine picks one. At the
// row's outer edges there is a single candidate and the other stays null.
void GetVerticalCellSegment(Document* doc, DeviceContext* dc, Table* table, int row, int col, int leftSide,
                            const BorderSegment& none, const BorderSegment& grid, BorderSegment* out) {
    const int count = CountCells(table, row);
    // A right-to-left row's cells give their left line at the side they
    // start from, the right.
    const bool rtl = count > 0 && (table->rows[row].flags & kRowRightToLeft);
    auto rightLine = [&](int c) -> const BorderLine* {
        const ObjectFormat* f = CellFormat(doc, VisualCellAt(table, row, c));
        return f ? (rtl ? &f->borders.left : &f->borders.right) : nullptr;
    };
    auto leftLine = [&](int c) -> const BorderLine* {
        const ObjectFormat* f = CellFormat(doc, VisualCellAt(table, row, c));
        return f ? (rtl ? &f->borders.right : &f->borders.left) : nullptr;
    };
    const BorderLine* left = nullptr;
    const BorderLine* right = nullptr;
    // With leftSide set, the line at the left of col is meant, so its partner is col - 1;
    // otherwise it is the line at its right, with col + 1 as partner. For column 2 of 5 these are
    // the pairs 1|2 and 2|3.
    if (leftSide) {
        if (col > 0) left = rightLine(col - 1);
        if (col < count) right = leftLine(col);
    } else {
        left = rightLine(col);
        if (col + 1 < count) right = leftLine(col + 1);
    }
    SegmentOf(dc, ChooseDominantBorderLine(left, right), 0, none, grid, out);
}

// The line between two rows comes from the upper cell's bottom border and the lower cell's top
// border. The two columns are passed separately because rows may be divided differently, so the
// cells that meet here can have different indices.
void GetHorizontalCellSegment(Document* doc, DeviceContext* dc, Table* table, int rowAbove, int colAbove,
                              int rowBelow, int colBelow, const BorderSegment& none, const BorderSegment& grid,
                              BorderSegment* out) {
    const BorderLine* upper = nullptr;
    const BorderLine* lower = nullptr;
    const TableCell* above = VisualCellAt(table, rowAbove, colAbove);
    const TableCell* below = VisualCellAt(table, rowBelow, colBelow);
    CellPlace place{};
    // A cell merged with the one below has no line between them, so its bottom border is left out.
    // With rowBelow = -1 the fragment ends here, and the border is used even if the merged block
    // goes on in the table.
    if (above && (rowBelow < 0 || !GetMergedCellBelow(table, rowAbove, LogicalColumn(table, rowAbove, colAbove), &place))) {
        const ObjectFormat* f = CellFormat(doc, above);
        if (f) upper = &f->borders.bottom;
    }
    // A covered cell's top edge lies inside its merged block and gives no line, except at the top
    // of a fragment, where rowAbove is -1 and the block needs a closing edge.
    if (below && (!(below->flags & kCellMerged) || rowAbove < 0)) {
        const ObjectFormat* f = CellFormat(doc, below);
        if (f) lower = &f->borders.top;
    }
    SegmentOf(dc, ChooseDominantBorderLine(upper, lower), 1, none, grid, out);
}

// Takes the stored column, not the one counted from the left. A cell covered by a merge takes the
// shading of the block's origin, so the block has one colour throughout; if no origin is found, it
// keeps its own.
const Shading* GetCellShading(Document* doc, Table* table, int row, int col) {
    const TableCell* cell = CellAt(table, row, col);
    if (cell && (cell->flags & kCellMerged)) {
        CellPlace origin{};
        if (const TableCell* o = FindMergedCellOrigin(table, row, col, &origin)) cell = o;
    }
    const ObjectFormat* f = CellFormat(doc, cell);
    return f ? &f->shading : nullptr;
}

// Takes the stored column. The result tells DrawTableBoundary whether to go on with the cell's own
// shading, so every path that fills nothing returns 0.
int DrawCellCommentHighlight(View* view, DeviceContext* dc, Table* table, int row, int col, const RECT* rect,
                             InlineObject* currentObject, uint32_t flags) {
    Document* doc = view->document;
    if (((flags & kPaintPrinter) && !(doc->optionsB & 0x8000)) || doc->comments.count <= 0) return 0;
    const TableCell* cell = CellAt(table, row, col);
    if (!cell) return 0;
    // Comments are looked up at the block's origin, so all the cells of a merged block give the
    // same answer.
    if (cell->flags & kCellMerged) {
        CellPlace origin{};
        if (!FindMergedCellOrigin(table, row, col, &origin)) return 0;
        row = origin.row;
        col = origin.cell;
    }
    // Cells are anchored through the body paragraph that holds the table.
    const InlineObject* owner = table->kind == 1 ? static_cast<const InlineObject*>(table->owner) : nullptr;
    // The lookup needs a paragraph index in the body, so a table whose owner is anchored in
    // another story gets no highlight.
    if (!owner || owner->anchorStory != &doc->body || !owner->anchorParagraph) return 0;
    const int paragraph = IndexOfParagraph(&doc->body, owner->anchorParagraph);
    const TextAnchor anchor = MakeCellAnchor(paragraph, row, col);
    int frame = FindCommentAtAnchor(doc, anchor);
    // A comment over the paragraph itself covers every cell of its table;
    // such a cell is filled like one anchored directly.
    const TextAnchor whole = MakeTextAnchor(paragraph, 0);
    // A comment on the cell itself comes before one on the whole paragraph.
    if (frame < 0) frame = FindCommentAtAnchor(doc, whole);
    if (frame < 0) return 0;
    // Several comments can share an anchor, and the first one found would hide the selected one.
    // The chain at the cell is searched for the current object's frame and then the chain at the
    // paragraph; if it is in neither, the first comment found stays.
    if (currentObject && IsCommentFrame(doc, currentObject) && GetCommentFrame(doc, frame) != currentObject) {
        const int wanted = GetCommentFrameIndex(doc, currentObject);
        int step = frame;
        while (step >= 0 && step != wanted) step = FindNextCommentAtAnchor(doc, anchor, step);
        if (step < 0) {
            step = FindCommentAtAnchor(doc, whole);
            while (step >= 0 && step != wanted) step = FindNextCommentAtAnchor(doc, whole, step);
        }
        if (step >= 0) frame = step;
    }
    const int index = GetCommentOfFrame(doc, GetCommentFrame(doc, frame));
    if (index < 0 || index >= doc->comments.count) return 0;
    COLORREF rgb = 0;
    // Tested after the search above, because frame may by now be the selected comment, which asks
    // for the selected variant of the colour.
    const bool selected = currentObject && GetCommentFrame(doc, frame) == currentObject;
    GetCommentColour(doc, &doc->comments.items[index], selected ? 1 : 0, 0, &rgb, nullptr);
    // Without a brush the cell keeps its own shading.
    BrushObject* brush = CreateBrush(kBrushSolid, rgb, 100, 0xFFFFFF);
    if (!brush) return 0;
    FillLogicalRect(dc, rect, brush);
    DestroyBrush(brush);
    return 1;
}

// Order matters here: shading would cover text and lines if it came later, and the borders go over
// the cell contents. The result is 0 on every path.
int DrawTableFragment(View* view, DeviceContext* dc, Table* table, int fragment, uint32_t flags) {
    if (!table || fragment < 0 || fragment >= table->fragmentCount) return 0;
    const TableFragment& f = table->fragments[fragment];
    DrawTableRowBoundaries(view, dc, table, fragment, 0, 1, flags);
    int32_t y = 0;
    // Heading rows are painted at the top of the fragment, ahead of its own rows. y adds up the
    // unsnapped heights and is snapped where it is used, so rounding differences do not pile up
    // from row to row.
    for (int i = 0; i < f.headingRows && i < table->rowCount; ++i) {
        DrawTableRowCells(view, dc, table, fragment, i, SnapHeightToDevice(dc, y), 1, flags);
        y += table->rows[i].height;
    }
    // The height comes from GetFragmentRowHeight, so that y follows the row's height in this
    // fragment instead of its stored full height.
    for (int r = f.firstRow; r < f.firstRow + f.rowCount && r < table->rowCount; ++r) {
        DrawTableRowCells(view, dc, table, fragment, r, SnapHeightToDevice(dc, y), 0, flags);
        y += GetFragmentRowHeight(table, &f, r);
    }
    DrawTableRowBoundaries(view, dc, table, fragment, 0, 0, flags);
    // The selection is drawn last, over shading, text and borders, and just for a window.
    if ((flags & kPaintWindow) && view && view->cursorKind == kCursorCells && view->selectedTable == table)
        DrawTableCellSelection(view, table, view->cellRange, fragment, dc, 1);
    return 0;
}

// Visits one more boundary than there are rows. With 2 heading rows and 3 body rows there are 6
// calls: the first has no row above, the third pairs the last heading row with the first body row,
// and the last has no row below.
void DrawTableRowBoundaries(View* view, DeviceContext* dc, Table* table, int fragment, int32_t y0, int shadingPass,
                            uint32_t flags) {
    const TableFragment& f = table->fragments[fragment];
    InlineObject* current = view ? view->selectedFrame : nullptr;
    int32_t y = y0;
    int above = -1;
    int32_t heightAbove = 0;
    auto boundary = [&](int row, int32_t height) {
        DrawTableBoundary(view, dc, SnapHeightToDevice(dc, y), table, above, row, heightAbove, height, shadingPass,
                          current, flags);
        // The row just passed becomes the upper one at the next boundary, with the height it had
        // here.
        above = row;
        heightAbove = height;
        y += height;
    };
    for (int i = 0; i < f.headingRows && i < table->rowCount; ++i) boundary(i, table->rows[i].height);
    for (int r = f.firstRow; r < f.firstRow + f.rowCount && r < table->rowCount; ++r)
        boundary(r, GetFragmentRowHeight(table, &f, r));
    DrawTableBoundary(view, dc, SnapHeightToDevice(dc, y), table, above, -1, heightAbove, 0, shadingPass, current,
                      flags);
}

// Walks both rows at once, with a and b as the current cells of the upper and lower row. Each step
// runs from left to the nearer of the two right edges, so along one step the same two cells face
// each other and a single horizontal segment applies. The shading pass fills the cell parts beside
// the boundary; the other pass draws the lines and their joins.
void DrawTableBoundary(View* view, DeviceContext* dc, int32_t y, Table* table, int rowAbove, int rowBelow,
                       int32_t heightAbove, int32_t heightBelow, int shadingPass, InlineObject* currentObject,
                       uint32_t flags) {
    Document* doc = view->document;
    BorderSegment none, grid;
    ClearBorderSegments(&none, &grid);
    if (flags & kPaintGridlines) {
        grid = {1, 1, 15, 1, 0, 0, 0, 0, 0, 0};
        NormalizeBorderSegment(&grid, dc);
    } else {
        // Without gridlines the template equals none, so lines of type 0 leave no mark.
        grid = none;
    }
    const int countA = CountCells(table, rowAbove), countB = CountCells(table, rowBelow);
    int a = rowAbove >= 0 ? 0 : kNoCell;
    int b = rowBelow >= 0 ? 0 : kNoCell;
    const TableCell* firstA = VisualCellAt(table, rowAbove, 0);
    const TableCell* firstB = VisualCellAt(table, rowBelow, 0);
    if (!firstA && !firstB) return;
    // Rows of different left edges: the boundary starts at the leftmost,
    // and the other row has no cell there until its own left edge (index -1).
    const int32_t leftA = firstA ? SnapWidthToDevice(dc, firstA->x) : kMaxCellEdge;
    const int32_t leftB = firstB ? SnapWidthToDevice(dc, firstB->x) : kMaxCellEdge;
    int32_t left = std::min(leftA, leftB);
    // If the upper row starts at 0 and the lower one at 300, b starts at -1 and the first step
    // ends no later than 300.
    if (firstA && leftA > left) a = -1;
    if (firstB && leftB > left) b = -1;
    y = SnapHeightToDevice(dc, y);
    BorderSegment hPrev = none, hCur, hNext, vA, vB, vANext, vBNext;
    GetHorizontalCellSegment(doc, dc, table, rowAbove, a, rowBelow, b, none, grid, &hCur);
    // A row that starts further right has no vertical line at the sweep's start; its left line
    // arrives through nextVertical when the sweep gets there.
    if (rowAbove >= 0 && a == 0) GetVerticalCellSegment(doc, dc, table, rowAbove, 0, 1, none, grid, &vA);
    else vA = none;
    if (rowBelow >= 0 && b == 0) GetVerticalCellSegment(doc, dc, table, rowBelow, 0, 1, none, grid, &vB);
    else vB = none;
    // The line at the right of a row's cell, or at the left of its first
    // cell when the boundary reaches the row's left edge.
    auto nextVertical = [&](int row, int cell, BorderSegment* out) {
        GetVerticalCellSegment(doc, dc, table, row, cell < 0 ? 0 : cell, cell < 0 ? 1 : 0, none, grid, out);
    };
    // Each boundary covers three fifths of the rows beside it. In a row 500 high, the boundary
    // above reaches 300 down and the one below 300 up; the overlap of 100 leaves no gap in the
    // middle after rounding.
    const int32_t topA = y - heightAbove * 3 / 5;
    const int32_t bottomB = y + heightBelow * 3 / 5;
    const BrushObject* unused = nullptr;
    (void)unused;
    const uint32_t printing = flags & kPaintPrinter;
    while ((a < countA) || (b < countB)) {
        // A row with no cells left keeps 60000, beyond any clamped edge, so the other row alone
        // decides where the step ends.
        int32_t edgeA = 60000, edgeB = 60000;
        if (a < 0) {
            edgeA = leftA;
        } else if (a < countA) {
            const TableCell* c = VisualCellAt(table, rowAbove, a);
            edgeA = c->x + c->width;
            if (edgeA > kMaxCellEdge) edgeA = kMaxCellEdge;
            edgeA = SnapWidthToDevice(dc, edgeA);
        }
        if (b < 0) {
            edgeB = leftB;
        } else if (b < countB) {
            const TableCell* c = VisualCellAt(table, rowBelow, b);
            edgeB = c->x + c->width;
            if (edgeB > kMaxCellEdge) edgeB = kMaxCellEdge;
            edgeB = SnapWidthToDevice(dc, edgeB);
        }
        int32_t right;
        bool advanceA = false, advanceB = false;
        if (edgeA == edgeB) {
            right = edgeA;
            // Both rows change cells at this point. For a finished row the index goes past kNoCell
            // and still finds no cell.
            GetHorizontalCellSegment(doc, dc, table, rowAbove, a + 1, rowBelow, b + 1, none, grid, &hNext);
            if (a < countA) nextVertical(rowAbove, a, &vANext);
            else vANext = none;
            if (b < countB) nextVertical(rowBelow, b, &vBNext);
            else vBNext = none;
            advanceA = advanceB = true;
        } else if (edgeA < edgeB) {
            right = edgeA;
            // The upper cell ends here while the lower one runs on. The lower row therefore has no
            // vertical line at this corner, and b stays for the next step.
            GetHorizontalCellSegment(doc, dc, table, rowAbove, a + 1, rowBelow, b, none, grid, &hNext);
            nextVertical(rowAbove, a, &vANext);
            vBNext = none;
            advanceA = true;
        } else {
            right = edgeB;
            // The mirror case: the lower cell ends, the upper one continues, and a stays.
            GetHorizontalCellSegment(doc, dc, table, rowAbove, a, rowBelow, b + 1, none, grid, &hNext);
            nextVertical(rowBelow, b, &vBNext);
            vANext = none;
            advanceB = true;
        }
        if (rowAbove >= 0 && a >= 0 && a < countA) {
            RECT r = {left, topA, right, y};
            if (shadingPass) {
                // A cell with a comment shows the comment's colour, shaded
                // or not; otherwise its shading.
                const Shading* s = GetCellShading(doc, table, rowAbove, LogicalColumn(table, rowAbove, a));
                RECT in = r;
                // The fill is drawn in by the part of each border that lies inside the cell,
                // converted from device pixels. The top stays as it is, because topA lies within
                // the cell and not on a border.
                in.left += DeviceToLogicalWidth(dc, vA.extentAfter);
                in.right -= DeviceToLogicalWidth(dc, vANext.extentBefore);
                in.bottom -= DeviceToLogicalHeight(dc, hCur.extentBefore);
                int highlighted = 0;
                if (!(doc->optionsB & kOptionCommentMarksHidden))
                    highlighted = DrawCellCommentHighlight(view, dc, table, rowAbove, LogicalColumn(table, rowAbove, a), &in, currentObject, flags);
                // Patterns 0 and 0xFF fill nothing, and neither does a cell already filled with
                // its comment's colour.
                if (!highlighted && s && s->pattern && s->pattern != 0xFF) FillShadingRect(doc, dc, &in, s, int(printing));
            } else if (vA.type) {
                // Draws the line at the left of this step. The upper row meets the boundary at its
                // foot, so hPrev and hCur go in the last pair; for the lower row below they go in
                // the first.
                DrawVerticalBorderSegment(dc, &r, vA, none, vB, none, none, hPrev, hCur,
                                          PaintColourBrush(uint16_t(vA.colour)), 1, 0);
            }
        }
        if (rowBelow >= 0 && b >= 0 && b < countB) {
            RECT r = {left, y, right, bottomB};
            if (shadingPass) {
                // A cell with a comment shows the comment's colour, shaded
                // or not; otherwise its shading.
                const Shading* s = GetCellShading(doc, table, rowBelow, LogicalColumn(table, rowBelow, b));
                RECT in = r;
                in.left += DeviceToLogicalWidth(dc, vB.extentAfter);
                in.right -= DeviceToLogicalWidth(dc, vBNext.extentBefore);
                in.top += DeviceToLogicalHeight(dc, hCur.extentAfter);
                int highlighted = 0;
                if (!(doc->optionsB & kOptionCommentMarksHidden))
                    highlighted = DrawCellCommentHighlight(view, dc, table, rowBelow, LogicalColumn(table, rowBelow, b), &in, currentObject, flags);
                if (!highlighted && s && s->pattern && s->pattern != 0xFF) FillShadingRect(doc, dc, &in, s, int(printing));
            } else if (vB.type) {
                DrawVerticalBorderSegment(dc, &r, vB, vA, none, hPrev, hCur, none, none,
                                          PaintColourBrush(uint16_t(vB.colour)), 1, 0);
            }
        }
        // The horizontal piece needs the verticals at both of its ends for its joins, which is why
        // the next segments are fetched before anything is drawn.
        if (!shadingPass && hCur.type) {
            RECT r = {left, y, right, y};
            DrawHorizontalBorderSegment(dc, &r, hCur, hPrev, hNext, vA, vANext, vB, vBNext,
                                        PaintColourBrush(uint16_t(hCur.colour)), 1, 0);
        }
        // The values at the right end of this step become those at the left end of the next. This
        // must happen before the closing lines below, which use vA, vB and left for the new
        // position.
        hPrev = hCur;
        hCur = hNext;
        vA = vANext;
        vB = vBNext;
        left = right;
        if (advanceA && a < countA) {
            ++a;
            if (a == countA) {
                // After its last cell the row takes no further part in the steps, so its
                // right-hand line is drawn here, in a rectangle of zero width at the new left.
                if (!shadingPass && vA.type) {
                    RECT r = {left, topA, left, y};
                    DrawVerticalBorderSegment(dc, &r, vA, none, vB, none, none, hPrev, hCur,
                                              PaintColourBrush(uint16_t(vA.colour)), 1, 0);
                }
                a = kNoCell;
            }
        }
        if (advanceB && b < countB) {
            ++b;
            if (b == countB) {
                // The same closing line for the lower row, from the boundary downwards.
                if (!shadingPass && vB.type) {
                    RECT r = {left, y, left, bottomB};
                    DrawVerticalBorderSegment(dc, &r, vB, vA, none, hPrev, hCur, none, none,
                                              PaintColourBrush(uint16_t(vB.colour)), 1, 0);
                }
                b = kNoCell;
            }
        }
        // This also catches a row that exists but has no cells, whose index 0 already equals its
        // count.
        if (a >= countA) a = kNoCell;
        if (b >= countB) b = kNoCell;
        if (a == kNoCell && b == kNoCell) break;
    }
}

// Draws the stories of one row's cells. Here col is the stored order, and the cell's x gives its
// place. With headingPass set, the row is shown from its first area again.
void DrawTableRowCells(View* view, DeviceContext* dc, Table* table, int fragment, int row, int32_t y,
                       int headingPass, uint32_t flags) {
    const TableFragment& f = table->fragments[fragment];
    const TableRow& r = table->rows[row];
    for (int col = 0; col < r.cellCount; ++col) {
        const TableCell* cell = &r.cells[col];
        // The row's own place: its left edge may stand left of the text's,
        // and a right-to-left row's cells stand mirrored.
        const int32_t cellX = cell->x;
        // A covered cell normally leaves its text to the block's origin. In the first row of a
        // fragment the origin may lie on an earlier page, so the climb finds it and its story is
        // drawn from here.
        if (cell->flags & kCellMerged) {
            if (headingPass || row != f.firstRow) continue;
            // The first row of a fragment stands for the block it continues.
            CellPlace place{};
            const TableCell* up = GetMergedCellAbove(table, row, col, &place);
            while (up && !(up->flags & kCellMergeOrigin)) up = GetMergedCellAbove(table, place.row, place.cell, &place);
            if (!up) continue;
            cell = up;
        }
        if ((cell->flags & kCellKindMask) != kCellHoldsStory || !cell->story) continue;
        Story* story = cell->story;
        // A story split over fragments has one area for each part. The continuation count picks
        // the part for this fragment, and a cell whose story has fewer areas draws nothing.
        const int area = headingPass ? 0 : CountRowContinuations(table, fragment, row);
        if (area < 0 || area >= story->areaCount) continue;
        int align[3] = {0, 0, 0};
        GetAreaTextAlignment(story, area, align);
        // The low two bits are used as quarter turns of the cell's text.
        const int t = align[1] & 3;
        const StoryArea& sa = story->areas[area];
        SIZE size = {sa.width, sa.height};
        // The saved state limits the moved origin, the turn and the clip to this cell. If saving
        // fails, the story is drawn without them.
        const int saved = SaveDCState(dc);
        if (saved) {
            MoveOriginAndTurn(dc, cellX, y, &size, t);
            // Each border room packs two 16-bit numbers: 0x00200010 gives 16 from the low half and
            // 32 from the high half.
            const uint16_t cl = uint16_t(cell->leftBorderRoom), clh = uint16_t(cell->leftBorderRoom >> 16);
            const uint16_t cr = uint16_t(cell->rightBorderRoom), crh = uint16_t(cell->rightBorderRoom >> 16);
            const uint16_t rf = uint16_t(r.topBorderRoom), rsh = uint16_t(r.bottomBorderRoom >> 16);
            int32_t inset[4];
            // The insets follow the story's own axes: left, top, right, bottom. After one quarter
            // turn the text runs down the cell, so its left is the cell's top, its top the cell's
            // right side, its right the cell's bottom and its bottom the cell's left.
            switch (t) {
                case 1: inset[0] = rf; inset[1] = cr; inset[2] = rsh; inset[3] = clh; break;
                case 2: inset[0] = cr; inset[1] = rsh; inset[2] = clh; inset[3] = rf; break;
                case 3: inset[0] = rsh; inset[1] = clh; inset[2] = rf; inset[3] = cr; break;
                default: inset[0] = cl; inset[1] = rf; inset[2] = crh; inset[3] = rsh; break;
            }
            // The clip stops long text or objects from painting over the room kept for the
            // borders.
            IntersectClipLogicalRect(dc, inset[0], inset[1], sa.width - inset[2], sa.height - inset[3]);
            DrawStoryOnPage(view, dc, story, area, flags);
            RestoreDCState(dc, -1);
        } else {
            DrawStoryOnPage(view, dc, story, area, flags);
        }
    }
}
