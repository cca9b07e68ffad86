// Placing a table into the column bands of pages: one fragment per band,
// rows kept together or split, heading rows repeated, and the table's line
// records, one per fragment (each continuation a copy of the line before).
#include <algorithm>
#include <cstring>

#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "drawing/draw_object.h"
#include "layout/line_breaking.h"
#include "layout/line_placement.h"
#include "layout/line_records.h"
#include "layout/positioned_object_anchors.h"
#include "layout/positioned_object_position.h"
#include "layout/table_layout.h"
#include "services/debug_log.h"
#include "docmodel/document_heaps.h"

namespace {

constexpr int kSmallestSplit = 472;
constexpr int kSmallestTableWidth = 472;
constexpr uint32_t kOptBreakMarks = 0x20;
constexpr uint32_t kTableHoldsAnchors = 0x2000;
constexpr uint16_t kObjectMustBeSized = 0x0004;
constexpr int kFragmentGrowth = 2;
constexpr int kMaxFreeBands = 20;

int gFragmentBudget = -1;

bool GrowthAllowed() {
    if (gFragmentBudget < 0) return true;
    if (gFragmentBudget == 0) return false;
    --gFragmentBudget;
    return true;
}

bool IsBody(const LayoutContext* c) { return c->story == &c->doc->body; }

int StoryKind(const LayoutContext* c) { return c->story ? (c->story->kindFlags & kStoryKindMask) : 0; }

bool SameItem(const LineRecord* a, const LineRecord* b) {
    return a && b && a->paragraph == b->paragraph && a->first == b->first;
}

// A copy of the table's line after it, for the next fragment: the first
// keeps the paragraph's start, the copy its end.
bool DuplicateTableLine(LayoutContext* c, int line) {
    const LineRecord saved = *PeekLayoutLine(c, line);
    if (!InsertLineRecord(c, line)) return false;
    LineRecord* first = PeekLayoutLine(c, line);
    *first = saved;
    first->lineFlags = (saved.lineFlags & ~kLineEndMask) | kLineEnds;
    LineRecord* copy = PeekLayoutLine(c, line + 1);
    *copy = saved;
    // The objects anchored in the table stand by its first fragment: the
    // next page neither places them again nor takes them back.
    copy->lineFlags &= ~(kLineParaFirst | kLineAnchoredObject | kLineAnchorsHandled | kLineObjectsDeferred);
    return true;
}

void NothingPlaced(LayoutContext* c, int line, int bottom) {
    LineState& ls = c->line;
    ls.breakKind = 0;
    ls.endRecord = line;
    ls.lineBottom = bottom;
    ls.extraBelow = 0;
}

// What every fragment that holds a part of the row spends on other things
// than text: the padding of its tallest-padded cell and the row's border
// room. A split leaves a later fragment no more of the row's text unless
// the part placed here is taller than this.
int RowFixedHeight(const Table* t, int o) {
    const TableRow& row = t->rows[o];
    int padding = 0;
    for (int k = 0; k < row.cellCount; ++k)
        padding = std::max(padding, std::max(0, int(row.cells[k].margins[1])) + std::max(0, int(row.cells[k].margins[3])));
    return padding + BorderSplitAfter(row.topBorderRoom) + BorderSplitBefore(row.bottomBorderRoom);
}

TableObject* TableObjectOfLine(LayoutContext* c, int line) {
    LineRecord* r = PeekLayoutLine(c, line);
    return r ? GetParagraphTableObject(c->doc, r->paragraph) : nullptr;
}

}  // namespace

void SetTableFragmentGrowthBudget(int successes) { gFragmentBudget = successes; }

int IsObjectParagraphLine(LayoutContext* c, int line) {
    const LineRecord* r = GetLayoutLine(c, line, 1);
    return r && (r->flags & kRecObject) && r->paragraph && (r->paragraph->flags & kParaObject) &&
           GetParagraphTable(c->doc, r->paragraph) != nullptr;
}

int TableFragmentIndexOfLine(LayoutContext* c, int line) {
    // The copies of one item stand together (records keep the text's
    // order): the first one is found by steps that double, then halving,
    // not by a walk over the copies of every earlier page.
    const LineRecord* r = PeekLayoutLine(c, line);
    int same = line;  // the earliest record known to be a copy
    int step = 1;
    while (same - step >= c->firstKept && SameItem(PeekLayoutLine(c, same - step), r)) {
        same -= step;
        step *= 2;
    }
    int lo = std::max(same - step, c->firstKept - 1), hi = same;  // lo is no copy (or before the window)
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        if (SameItem(PeekLayoutLine(c, mid), r)) hi = mid;
        else lo = mid;
    }
    const bool counted = hi == c->firstKept && c->runsBefore > 0 && r->paragraph == c->runsBeforeParagraph;
    return line - hi + (counted ? c->runsBefore : 0);
}

void CollapseTableLines(LayoutContext* c, int line) {
    uint32_t bits = 0;
    bool removed = false;
    while (line + 1 < c->lineCount && SameItem(PeekLayoutLine(c, line + 1), PeekLayoutLine(c, line))) {
        bits = PeekLayoutLine(c, line + 1)->lineFlags & 0x22;
        RemoveLineRecord(c, line + 1);
        removed = true;
    }
    if (removed) PeekLayoutLine(c, line)->lineFlags |= bits;
}

int NewTableFragment(LayoutContext* c, Table* t, int e) {
    (void)c;
    if (e < 0 || e > t->fragmentCount) return -1;
    if (e >= t->fragmentCapacity) {
        if (!GrowthAllowed()) return -1;
        // By half at least: a table split over a thousand pages would be
        // copied again for every other page.
        const int capacity = std::min(t->fragmentCapacity + std::max(kFragmentGrowth, t->fragmentCapacity / 2), 32767);
        if (capacity <= e) return -1;
        const uint32_t size = uint32_t(capacity) * sizeof(TableFragment);
        void* grown = t->fragments ? ReallocDocumentBlock(t->fragments, size) : AllocDocumentBlock(c->doc, size);
        if (!grown) return -1;
        t->fragments = static_cast<TableFragment*>(grown);
        t->fragmentCapacity = int16_t(capacity);
    }
    t->fragmentCount = int16_t(e + 1);
    NoteTableFragmentMade(t, e);
    TableFragment& f = t->fragments[e];
    std::memset(&f, 0, sizeof f);
    if (e > 0) {
        const TableFragment& prev = t->fragments[e - 1];
        const bool split = (prev.flags & kFragmentContinues) != 0;
        f.firstRow = prev.firstRow + prev.rowCount - (split ? 1 : 0);
        if (split) f.flags = kFragmentContinued;
    }
    return e;
}

void SetTableLineColumn(LayoutContext* c, int y, int column, int line) {
    c->currentColumn = column;
    BeginLineState(c, y, line);
}

namespace {

// An object of the body's layer placed in the table of the paragraph
// `tableOrder` (in one of its cells: the paragraph holds nothing else).
bool AnchoredInTable(const InlineObject* host, int tableOrder) {
    return host && tableOrder >= 0 && !(host->placementFlags & kHostPageAnchored) &&
           host->placementParagraph == tableOrder;
}

}  // namespace

void FindFreeBand(LayoutContext* c, int y, int* top, int* bottom, int tableOrder) {
    *top = y;
    *bottom = std::max(c->bottomLimit, y);
    Document* doc = c->doc;
    if (!IsBody(c) || !PageObjectsEnabled(doc) || y >= c->bottomLimit) return;
    // A table does not flow around objects: it takes the highest stretch
    // of the column that no wrapping object of the page crosses.
    struct Band {
        int top, bottom;
    };
    Band bands[kMaxFreeBands];
    int count = 1;
    bands[0] = {y, c->bottomLimit};
    const int left = c->line.columnLeft, right = c->line.columnRight;
    int lowest = -1;
    auto cut = [&](DrawObject* object, const InlineObject* host) {
        const RECT own{LONG(host->x), LONG(host->y), LONG(host->x + host->width), LONG(host->y + host->height)};
        const RECT box = GetObjectWrapBounds(object, &own, true);
        if (box.right <= left || box.left >= right) return;
        const int oTop = int(box.top), oBottom = int(box.bottom);
        for (int i = 0; i < count; ++i) {
            Band& b = bands[i];
            if (b.bottom <= b.top || oBottom <= b.top || oTop >= b.bottom) continue;
            lowest = std::max(lowest, oBottom);
            if (oTop > b.top && oBottom < b.bottom) {
                // Past the limit further cuts are ignored.
                if (count < kMaxFreeBands) {
                    bands[count++] = {oBottom, b.bottom};
                    bands[i].bottom = oTop;
                }
            } else if (oTop <= b.top) {
                b.top = oBottom;
            } else {
                b.bottom = oTop;
            }
        }
    };
    DrawingPage* layer = doc->objectLayer;
    const bool listed = c->pageObjectsKnown != 0;
    const int objects = listed ? c->pageObjectCount : layer ? layer->count : 0;
    for (int k = 0; k < objects; ++k) {
        DrawObject* object = listed ? c->pageObjects[k] : layer->objects[k];
        int placed[4];
        if (AnchoredInTable(object->hostItem, tableOrder)) continue;
        if (GetPlacedWrapBox(c, object, placed)) cut(object, object->hostItem);
    }
    // Those of the page's header and footer push the table aside too.
    DrawObject* header[kMaxFreeBands];
    const int headerCount = HeaderFooterWrapObjects(c, header, kMaxFreeBands);
    for (int k = 0; k < headerCount; ++k) cut(header[k], header[k]->hostItem);
    const Band* best = nullptr;
    for (int i = 0; i < count; ++i)
        if (bands[i].bottom > bands[i].top && (!best || bands[i].top < best->top)) best = &bands[i];
    if (best) {
        *top = best->top;
        *bottom = best->bottom;
    } else {
        *top = std::max(lowest, y);
        *bottom = std::max(c->bottomLimit, *top);
    }
}

namespace {

struct TableObjectBoxes {
    const Table* table = nullptr;
    std::vector<TableObjectBox> boxes;
};

TableObjectBoxes& ObjectBoxes() {
    static TableObjectBoxes boxes;
    return boxes;
}

// Placed from its anchor's paragraph or line: it keeps its offset from the
// row its anchor stands in.
bool FollowsItsRow(const InlineObject* host) {
    return host->verticalSpec[0] == kAlignStart &&
           (host->verticalSpec[1] == kRefColumn || host->verticalSpec[1] == kRefAnchor);
}

}  // namespace

void NoteTableObjectBoxes(LayoutContext* c, const Table* table, int tableOrder, int left, int top) {
    TableObjectBoxes& kept = ObjectBoxes();
    kept.table = table;
    kept.boxes.clear();
    DrawingPage* layer = c->doc->objectLayer;
    for (int k = 0; layer && k < layer->count; ++k) {
        DrawObject* object = layer->objects[k];
        const InlineObject* host = object ? object->hostItem : nullptr;
        if (!AnchoredInTable(host, tableOrder) || host->placementPage != c->pageNumber ||
            (host->placementFlags & (kHostPositionPending | kHostHidden)))
            continue;
        const bool follows = FollowsItsRow(host);
        const int row = follows ? std::clamp<int>(object->tableRow, 0, std::max(table->rowCount - 1, 0)) : 0;
        // One that follows its row is seen at its offset from the first row.
        const int y = follows ? top + host->verticalSpec[2] : host->y;
        const RECT own{LONG(host->x), LONG(y), LONG(host->x + host->width), LONG(y + host->height)};
        const RECT box = GetObjectWrapBounds(object, &own, true);
        const uint16_t wrap = GetObjectWrap(object, host).kind;
        CellObstacle b{0, 0, 0, 0};
        if (wrap == kWrapSquare || wrap == kWrapTight || wrap == kWrapTopBottom)
            b = {int32_t(box.left) - left, int32_t(box.top) - top, int32_t(box.right) - left, int32_t(box.bottom) - top};
        kept.boxes.push_back({b, row, follows, object, wrap == kWrapTopBottom});
    }
}

void ForgetTableObjectBoxes(const Table* table) {
    TableObjectBoxes& kept = ObjectBoxes();
    if (kept.table != table) return;
    kept.table = nullptr;
    kept.boxes.clear();
}

const std::vector<TableObjectBox>* TableObjectBoxesOf(const Table* table) {
    const TableObjectBoxes& kept = ObjectBoxes();
    return table && kept.table == table && !kept.boxes.empty() ? &kept.boxes : nullptr;
}

void PlaceTableObjectsOfRow(const Table* table, int row, int rowTop) {
    const std::vector<TableObjectBox>* all = TableObjectBoxesOf(table);
    for (size_t k = 0; all && k < all->size(); ++k) {
        const TableObjectBox& b = (*all)[k];
        const InlineObject* host = b.object->hostItem;
        if (b.row != row || !b.followsRow || !host) continue;
        const int y = rowTop + host->verticalSpec[2];
        if (host->y != y) MoveObjectItems(b.object, host->x, y);
    }
}

LayoutStatus LayoutTableFragment(LayoutContext* c, Table* t, int T, int B, int line, int forced) {
    Document* doc = c->doc;
    CollapseTableLines(c, line);
    const int e = TableFragmentIndexOfLine(c, line);
    if (e == 0) t->contentFlags &= ~kTableHoldsAnchors;
    if (NewTableFragment(c, t, e) < 0) {
        // The fragment does not exist: nothing of the table is placed and
        // the run stops here.
        LogPrintf(1, L"Layout stopped: no memory for the fragments of a table\n");
        c->appendFailed = 1;
        NothingPlaced(c, line, B);
        return LayoutStatus::kStop;
    }
    auto frag = [&]() -> TableFragment& { return t->fragments[e]; };
    LineRecord* rec = PeekLayoutLine(c, line);
    const ParaFormat pf = *GetParagraphFormat(doc, rec->paragraph);
    const int areaBottom = c->areaTop + c->areaHeight;
    const int fullHeight = c->areaHeight;
    const bool firstInArea = T <= c->areaTop;
    if (t->rowCount > 0 && (t->rows[0].flags & kRowHeading) && line > 0 && e > 0) {
        const LineRecord* before = PeekLayoutLine(c, line - 1);
        const uint16_t here = uint16_t((c->currentColumn << 12) | (c->pageNumber & 0x0FFF));
        // A fragment before the window stands on an earlier page.
        if (!before || before->pageColumn != here) frag().headingRows = uint16_t(CountHeadingRows(doc, t));
    }
    int g = 0;
    uint16_t f = 0;
    if (frag().firstRow == 0) {
        f = kRecParaFirstLine;
        g = pf.spaceBefore;
        // Left out at the top of the area, as for a text line.
        if (IsBody(c) && line == c->lineBeforePage + 1 && line != 0) g = 0;
        int bordered = 0;
        g += GetParagraphBorderSpacing(c, 1, line, line, 0, &bordered);
        if (bordered) f |= kRecTopBorder;
    }
    int H = 0;
    if (t->rowCount > 0) {
        const int from = frag().headingRows ? 0 : std::min(frag().firstRow, t->rowCount - 1);
        H = BorderSplitBefore(t->rows[from].topBorderRoom);
        for (int r = 0; r < frag().headingRows; ++r) H += t->rows[r].height;
    }
    // The first fragment's cells keep clear of the objects anchored in the
    // table (placed by its line's top) for the time it is laid.
    struct BoxesScope {
        const Table* table;
        ~BoxesScope() {
            if (table) ForgetTableObjectBoxes(table);
        }
    } boxes{nullptr};
    if (e == 0 && IsBody(c) && frag().firstRow == 0 && doc->objectLayer) {
        NoteTableObjectBoxes(c, t, rec->paragraph->order, c->line.columnLeft + c->line.leftIndent, T + g + H);
        boxes.table = t;
    }
    int L = H;
    bool broke = false;
    int barrier = 0;
    uint32_t breakBits = 0;
    for (int o = frag().firstRow; o < t->rowCount;) {
        TableRow& row = t->rows[o];
        if ((row.flags & kRowPageBreakBefore) && o != frag().firstRow) {
            L += BorderSplitAfter(t->rows[o - 1].bottomBorderRoom);
            breakBits = (LayoutOptions(doc) & kOptBreakMarks) ? 0xE0 : 0x20;
            broke = true;
            break;
        }
        int b = BorderSplitAfter(row.bottomBorderRoom);
        int v = ComputeRowHeight(c, t, o, B - (T + g + H + b));
        int count = 1;
        if ((row.flags & kRowKeptBit) && o >= barrier && !firstInArea) {
            int S = 0, n = 0, w = 0;
            for (int j = o; j < t->rowCount; ++j) {
                if (j > o && (t->rows[j].flags & kRowPageBreakBefore)) break;
                const int wj = BorderSplitAfter(t->rows[j].bottomBorderRoom);
                S += j == o ? v : ComputeRowHeight(c, t, j, B - (T + g + H + wj));
                w = wj;
                ++n;
                if (!(t->rows[j].flags & kRowKeptBit)) break;
                if (forced && o == frag().firstRow) break;
            }
            if (n > 1) {
                if (T + g + L + S + w < B) {
                    v = S;
                    b = w;
                    count = n;
                } else if (g + H + S + w < fullHeight) {
                    L += BorderSplitAfter(row.topBorderRoom);
                    broke = true;
                    break;
                } else {
                    barrier = o + n;
                }
            }
        }
        if (c->appendFailed) break;
        if (T + g + L + v + b <= B) {
            const bool continued = o == frag().firstRow && (frag().flags & kFragmentContinued);
            for (int k = 0, top = T + g + L; boxes.table && !continued && k < count; top += t->rows[o + k].height, ++k)
                PlaceTableObjectsOfRow(t, o + k, top);
            frag().rowCount += count;
            L += v;
            if (o + count >= t->rowCount) L += b;
            if (continued) frag().firstRowHeight = t->rows[o].height;
            for (int k = 0; k < count; ++k) LayoutRowCellStories(c, t, o + k);
            o += count;
            continue;
        }
        const int R = B - (T + g + L + b);
        // A row whose padding alone fills the area is never split: each
        // part would hold padding and none of its text, page after page.
        const int fixed = RowFixedHeight(t, o);
        bool split;
        if (fixed + kSmallestSplit >= fullHeight - g || R <= fixed) {
            split = false;
        } else if (g + v + b > fullHeight && R > kSmallestSplit && v - R > kSmallestSplit) {
            split = true;
        } else if ((frag().flags & kFragmentContinued) && R > kSmallestSplit && o == frag().firstRow) {
            split = true;
        } else if (o == frag().firstRow && firstInArea) {
            const int kind = StoryKind(c);
            split = IsBody(c) ? (forced && v > kSmallestSplit) : (kind == kStoryFrame || kind == kStoryCell);
        } else {
            const int C = MinimumRowSplitHeight(c, t, e, o);
            split = (R > C || C > fullHeight) && (row.flags & kRowMayBreak);
        }
        if (!split) {
            if (firstInArea && frag().rowCount == 0 && B >= areaBottom) {
                // Fits nowhere: placed overflowing so that layout advances.
                const bool continued = o == frag().firstRow && (frag().flags & kFragmentContinued);
                frag().rowCount += count;
                L += v + b;
                if (continued) frag().firstRowHeight = t->rows[o].height;
                for (int k = 0; k < count; ++k) LayoutRowCellStories(c, t, o + k);
            } else {
                L += BorderSplitAfter(row.topBorderRoom);
            }
            broke = true;
            break;
        }
        const int P = std::max(B - T - g - b - L, 0);
        if (boxes.table && !(o == frag().firstRow && (frag().flags & kFragmentContinued)))
            PlaceTableObjectsOfRow(t, o, T + g + L);
        frag().flags |= kFragmentContinues;
        frag().lastRowHeight = P;
        if (o == frag().firstRow && (frag().flags & kFragmentContinued)) frag().firstRowHeight = P;
        t->rows[o].height = int16_t(std::max(v - P, 0));
        frag().rowCount += count;
        LayoutRowCellStories(c, t, o);
        L = B - T - g;
        broke = true;
        break;
    }
    if (c->appendFailed) {
        NothingPlaced(c, line, B);
        return LayoutStatus::kStop;
    }
    if (frag().rowCount > 0) LayoutOpenMergedCells(c, t);
    if (c->appendFailed) {
        NothingPlaced(c, line, B);
        return LayoutStatus::kStop;
    }

    LineState& ls = c->line;
    ls.breakKind = 0;
    if (frag().rowCount == 0) {
        frag().rowCount = 1;
        NothingPlaced(c, line, B);
        return LayoutStatus::kDone;
    }
    const bool rowsLeft = frag().firstRow + frag().rowCount < t->rowCount || (frag().flags & kFragmentContinues);
    int s = 0;
    if (rowsLeft) {
        if (!DuplicateTableLine(c, line)) {
            c->appendFailed = 1;
            NothingPlaced(c, line, B);
            return LayoutStatus::kStop;
        }
    } else {
        f |= kRecLastLine;
        int bordered = 0;
        s = pf.spaceAfter + GetParagraphBorderSpacing(c, 0, line, line + 1, 0, &bordered);
        if (bordered) f |= kRecBottomBorder;
    }
    int nextY, spaceAfter;
    if (broke) {
        nextY = B;
        spaceAfter = 0;
    } else {
        nextY = T + g + L + s;
        spaceAfter = s;
        if (pf.lineSpacing & 0x8000) {
            const int p = pf.lineSpacing & 0x3FFF;
            const int A = g + L + s;
            if (p > 0 && A % p) {
                const int whole = (A / p + 1) * p;
                const int half = (whole - A) / 2;
                nextY = T + whole;
                g += half;
                s += half;
                spaceAfter = s;
            }
        }
    }
    rec = PeekLayoutLine(c, line);
    rec->lineFlags |= breakBits;
    rec->flags = uint16_t((rec->flags & ~0x0B08) | f | 3);
    rec->pageColumn = uint16_t((c->currentColumn << 12) | (c->pageNumber & 0x0FFF));
    rec->x = rec->leftBound = int16_t(ls.columnLeft + ls.leftIndent);
    rec->rightBound = int16_t(ls.columnRight - ls.rightIndent);
    rec->width = int16_t(std::min(t->totalWidth, 32767));
    rec->y = int16_t(T + g);
    rec->textHeight = rec->lineHeight = int16_t(std::min(L, 32767));
    rec->ascentPart = rec->ascent;
    rec->spaceBefore = int16_t(g);
    rec->spaceAfter = int16_t(s);
    int next = line + 1;
    if (!rowsLeft) {
        // The paragraph's end, when it has a record of its own, stands at
        // the table's bottom right.
        LineRecord* end = GetLayoutLine(c, next, 1);
        rec = PeekLayoutLine(c, line);
        const int tableTop = T + g;
        if (end && end->paragraph == rec->paragraph) {
            end->pageColumn = rec->pageColumn;
            end->x = int16_t(rec->x + rec->width);
            end->leftBound = rec->leftBound;
            end->rightBound = std::max(rec->rightBound, end->x);
            end->width = 0;
            end->flags = uint16_t((end->flags & ~0x0308) | f);
            const int top = tableTop + L - end->descent - end->ascent;
            end->y = int16_t(top);
            end->spaceBefore = int16_t(g + (top - tableTop));
            end->textHeight = end->lineHeight = int16_t(end->ascent + rec->descent);
            end->ascentPart = end->ascent;
            end->spaceAfter = int16_t(s);
            ++next;
            end = GetLayoutLine(c, next, 1);
            rec = PeekLayoutLine(c, line);
        }
        // The story's closing paragraph takes no room below the table.
        if (end && end->paragraph && !end->paragraph->next && end->count == 0) {
            end->y = int16_t(tableTop + L);
            end->spaceBefore = end->spaceAfter = 0;
            end->lineHeight = end->textHeight = end->ascentPart = 0;
            end->ascent = end->descent = 0;
            end->pageColumn = rec->pageColumn;
            end->x = end->leftBound = end->rightBound = rec->leftBound;
            end->flags |= kRecSegmentStart;
            ++next;
        }
    }
    ls.endRecord = next;
    ls.lineBottom = nextY;
    ls.extraBelow = spaceAfter;
    return LayoutStatus::kDone;
}

LayoutStatus LayOutTableInColumn(LayoutContext* c, int y, int line, int forced) {
    TableObject* object = TableObjectOfLine(c, line);
    Table* t = object ? object->table : nullptr;
    if (!t) {
        BeginLineState(c, y, line);
        PlaceLine(c, forced);
        return LayoutStatus::kDone;
    }
    // The width pass, once per layout of the table's paragraph.
    if ((object->flags & kObjectMustBeSized) || t->referenceWidth <= 0) {
        object->flags &= uint16_t(~kObjectMustBeSized);
        if (TableFragmentIndexOfLine(c, line) == 0) {
            const LineRecord* r = PeekLayoutLine(c, line);
            // In the outline view the table stands at its paragraph's
            // outline indent and is narrower by it.
            const int indent = OutlineViewIndent(c, r->paragraph);
            const int width = std::max(c->columnWidth[c->currentColumn] - indent, kSmallestTableWidth);
            LayoutTableWidths(c, t, r->paraFormat, width, 0);
            object->x = object->y = object->height = 0;
            object->width = t->referenceWidth;
        }
    }
    int band = y;
    for (int rounds = 0; rounds < 64; ++rounds) {
        int top = band, bottom = band;
        SetTableLineColumn(c, band, c->currentColumn, line);
        FindFreeBand(c, band, &top, &bottom, PeekLayoutLine(c, line)->paragraph->order);
        const LayoutStatus s = LayoutTableFragment(c, t, top, bottom, line, forced);
        if (s != LayoutStatus::kDone) return s;
        band = bottom;
        if (c->line.endRecord != line || band >= c->bottomLimit) break;
    }
    return LayoutStatus::kDone;
}
