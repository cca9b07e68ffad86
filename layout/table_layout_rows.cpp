// Row heights of a table and the layout of its cell stories: every cell
// story keeps one area per fragment that holds its cell, area i as high as
// the rows the cell spans in that fragment. A cell is measured by laying
// its story out with the area of the newest fragment unbounded below.
#include <algorithm>

#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "docstruct/table.h"
#include "layout/area_finishing.h"
#include "layout/layout_measure.h"
#include "layout/line_breaking.h"
#include "layout/line_records.h"
#include "layout/pagination.h"
#include "layout/page_areas.h"
#include "layout/table_layout.h"

namespace {

constexpr int kUnbounded = 0x3FFF;
constexpr int kTextLeftOver = 16383;
constexpr int kSmallestSplit = 472;
constexpr int kExactFloor = 360;
constexpr uint32_t kOptHeadingMerges = 0x20000;
constexpr uint16_t kTurnMask = 0x0030;

int Newest(const Table* t) { return t->fragmentCount - 1; }

// The fragment in which the row begins (a fragment that continues the row
// from a split does not count); the newest one when none holds it yet.
int BeginFragmentOfRow(const Table* t, int row) {
    for (int i = 0; i < t->fragmentCount; ++i) {
        const TableFragment& f = t->fragments[i];
        const bool newest = i == t->fragmentCount - 1;
        if (row < f.firstRow || (!newest && row >= f.firstRow + f.rowCount)) continue;
        if (row == f.firstRow && (f.flags & kFragmentContinued)) continue;
        return i;
    }
    return std::max(Newest(t), 0);
}

// Rows first to last of fragment i, as far as it holds them.
int HeightInFragment(const Table* t, int i, int first, int last) {
    int h = 0;
    for (int r = first; r <= last; ++r) h += GetFragmentRowHeight(t, &t->fragments[i], r);
    return h;
}

struct CellRef {
    TableCell* cell;  // the cell whose story it is (a merge's origin)
    int originRow;
    int column;
};

// The cell whose story serves (row, k): the cell itself, or for a merged
// cell the origin of its merge. False when a merged cell has no origin.
bool StoryCellOf(Table* t, int row, int k, CellRef* ref) {
    TableCell& cell = t->rows[row].cells[k];
    *ref = {&cell, row, k};
    if (!(cell.flags & kCellMerged)) return true;
    CellPlace origin{};
    TableCell* o = FindMergedCellOrigin(t, row, k, &origin);
    if (!o) return false;
    *ref = {o, origin.row, origin.cell};
    return true;
}

void Insets(const Table* t, const CellRef& ref, int lastRow, int16_t out[4]) {
    const TableCell& cell = *ref.cell;
    out[0] = int16_t(cell.margins[0] + BorderSplitAfter(cell.leftBorderRoom));
    out[1] = int16_t(cell.margins[1] + BorderSplitAfter(t->rows[ref.originRow].topBorderRoom));
    out[2] = int16_t(cell.margins[2] + BorderSplitBefore(cell.rightBorderRoom));
    out[3] = int16_t(cell.margins[3] + BorderSplitBefore(t->rows[lastRow].bottomBorderRoom));
}

// The cell story's areas, one per fragment from the one the cell begins
// in to the newest, high as the rows origin to lastRow there; the newest
// one unbounded when measuring. Its area index, or -1 without memory.
int SetCellGeometry(Table* t, const CellRef& ref, int lastRow, bool measuring) {
    Story* story = ref.cell->story;
    const int begin = BeginFragmentOfRow(t, ref.originRow);
    const int k = std::max(Newest(t) - begin, 0);
    int16_t insets[4];
    Insets(t, ref, lastRow, insets);
    if (!SetStoryAreaGeometry(story, k + 1, ref.cell->width, kUnbounded, insets)) return -1;
    for (int j = 0; j <= k; ++j) {
        const int i = begin + j;
        if (i >= t->fragmentCount) break;
        if (j == k && measuring) break;
        story->areas[j].height = HeightInFragment(t, i, ref.originRow, lastRow);
    }
    return k;
}

int LayOutCell(LayoutContext* c, Table* t, const CellRef& ref, int lastRow, bool measuring) {
    if ((ref.cell->flags & kCellKindMask) != kCellHoldsStory || !ref.cell->story) return -1;
    const int k = SetCellGeometry(t, ref, lastRow, measuring);
    // A merged cell measured for a later row of its merge says so while
    // it is laid out: its cell area then takes that row too.
    const bool hinted = k >= 0 && measuring && ref.originRow < lastRow;
    if (hinted) SetStoryRowHint(ref.cell->story, k, lastRow);
    const int laid = k >= 0 && LayoutCellStoryFrom(c->doc, ref.cell->story, k, measuring ? 0x3000000 : 0x2000000);
    if (hinted) SetStoryRowHint(ref.cell->story, -1, 0);
    if (!laid) {
        c->appendFailed = 1;
        return -1;
    }
    return k;
}

int NestedTableHeight(LayoutContext* c, Table* nested);

int MeasureCell(LayoutContext* c, Table* t, const CellRef& ref, int row, int room) {
    TableCell& cell = *ref.cell;
    switch (cell.flags & kCellKindMask) {
        case kCellEmpty: return EmptyRowMinHeight(c, &t->rows[row], &cell, room);
        case kCellHoldsTable:
            return cell.nested ? NestedTableHeight(c, cell.nested) + cell.margins[1] + cell.margins[3] +
                                     BorderSplitAfter(t->rows[ref.originRow].topBorderRoom) +
                                     BorderSplitBefore(t->rows[row].bottomBorderRoom)
                               : 0;
        default: break;
    }
    if (!cell.story) return 0;
    const int k = LayOutCell(c, t, ref, row, true);
    if (k < 0) return 0;
    Story* story = cell.story;
    if (story->areaCount > k + 1) return kTextLeftOver;
    int size[2] = {0, 0};
    MeasureAreaContent(story, k, 0, size, nullptr);
    int h = size[1] + story->areas[k].insets[1] + story->areas[k].insets[3];
    // A merged cell from an earlier row: the rows above in this fragment
    // take their part already.
    if (ref.originRow < row && Newest(t) >= 0) h -= HeightInFragment(t, Newest(t), ref.originRow, row - 1);
    return std::max(h, 0);
}

// Repairs the cell's merge bits; the cell whose story stands for it here
// (origin of an ending merge), or a null cell when it is not measured.
CellRef MeasuredCell(Table* t, int row, int k) {
    TableRow& r = t->rows[row];
    TableCell& cell = r.cells[k];
    if ((cell.flags & kCellMergeBits) == kCellMergeBits) cell.flags &= uint16_t(~kCellMerged);
    if (cell.flags & kCellMergeOrigin) {
        const bool hasNext = row + 1 < t->rowCount;
        if (cell.link < 0 || (hasNext && cell.link >= t->rows[row + 1].cellCount) || !hasNext) {
            cell.flags &= uint16_t(~kCellMergeOrigin);
            cell.link = -1;
        }
    }
    if (!(cell.flags & kCellMergeBits)) return {&cell, row, k};
    if ((cell.flags & kCellMerged) && cell.link < 0) {
        CellPlace origin{};
        if (TableCell* o = FindMergedCellOrigin(t, row, k, &origin)) return {o, origin.row, origin.cell};
    }
    return {nullptr, row, k};
}

int NestedTableHeight(LayoutContext* c, Table* nested) {
    nested->fragmentCount = 0;
    if (nested->rowCount <= 0) return 0;
    if (NewTableFragment(c, nested, 0) < 0) return 0;
    int total = BorderSplitBefore(nested->rows[0].topBorderRoom);
    for (int r = 0; r < nested->rowCount; ++r) {
        total += ComputeRowHeight(c, nested, r, kUnbounded);
        ++nested->fragments[0].rowCount;
        LayoutRowCellStories(c, nested, r);
    }
    return total + BorderSplitAfter(nested->rows[nested->rowCount - 1].bottomBorderRoom);
}

const ParaFormat* FormatOfCell(const Document* doc, const TableCell* cell) {
    const int index = cell ? cell->storyFormat : 0;
    if (index >= 0 && index < doc->paraFormats.count) return &doc->paraFormats.items[index];
    return doc->paraFormats.count > 0 ? &doc->paraFormats.items[0] : nullptr;
}

// The bottom of the first line of the story's area k.
int FirstLineBottom(const Story* story, int k) {
    int bottom = 0;
    bool started = false;
    for (const Paragraph* p = story->first; p; p = p->next)
        for (int i = 0; i < p->runCount; ++i) {
            const TextRun& r = p->runs[i];
            if ((r.areaColumn & 0x0FFF) != k) {
                if (started) return bottom;
                continue;
            }
            if (started && (r.flags & kRunLineStart)) return bottom;
            started = true;
            bottom = std::max(bottom, r.lineTop + r.lineHeight);
        }
    return bottom;
}

}  // namespace

int LayoutCellStoryFrom(Document* doc, Story* story, int area, uint32_t runFlags) {
    (void)area;
    (void)runFlags;
    if (!story || !story->first) return 1;
    return LayoutWholeStory(doc, story, 0, 0);
}

void SetCellAreaHeights(Table* t, int row, int column) {
    if (row < 0 || row >= t->rowCount || column < 0 || column >= t->rows[row].cellCount) return;
    CellRef ref;
    if (!StoryCellOf(t, row, column, &ref)) return;
    Story* story = (ref.cell->flags & kCellKindMask) == kCellHoldsStory ? ref.cell->story : nullptr;
    if (!story) return;
    const int begin = BeginFragmentOfRow(t, ref.originRow);
    for (int i = begin, j = 0; i < t->fragmentCount && j < story->areaCount; ++i, ++j)
        story->areas[j].height = HeightInFragment(t, i, ref.originRow, row);
}

int EmptyRowMinHeight(LayoutContext* c, const TableRow* row, const TableCell* cell, int room) {
    Document* doc = c->doc;
    const ParaFormat* pf = FormatOfCell(doc, cell);
    int h = BorderSplitAfter(row->topBorderRoom) + BorderSplitBefore(row->bottomBorderRoom);
    if (cell) h += cell->margins[1] + cell->margins[3];
    if (pf) {
        h += pf->spaceBefore + pf->spaceAfter;
        const uint16_t spacing = uint16_t(pf->lineSpacing);
        if (spacing < 0x4000) {
            int ascent = 0, descent = 0;
            SelectMeasureFont(doc, pf->markFormat < 0 ? 0 : pf->markFormat, L' ', &ascent, &descent);
            h += ascent + descent;
        } else {
            h += spacing & 0x3FFF;
        }
    }
    if (h < 0) h = kSmallestSplit;
    return std::max(std::min(h, room), 0);
}

int ComputeRowHeight(LayoutContext* c, Table* t, int row, int room) {
    TableRow& r = t->rows[row];
    int used = 0;
    for (int i = Newest(t) - 1; i >= 0; --i) {
        const int part = GetFragmentRowHeight(t, &t->fragments[i], row);
        if (part <= 0) break;
        used += part;
    }
    const int rule = r.flags & kRowHeightRuleMask;
    const int set = r.specifiedHeight;
    int height = 0;
    if (rule == kRowHeightExactly) {
        height = set <= kExactFloor || set > used + kExactFloor ? set - used : kExactFloor;
    } else {
        for (int k = 0; k < r.cellCount; ++k) {
            const CellRef ref = MeasuredCell(t, row, k);
            if (!ref.cell) continue;
            height = std::max(height, MeasureCell(c, t, ref, row, room));
        }
        if (height == 0) height = EmptyRowMinHeight(c, &r, r.cellCount > 0 ? &r.cells[0] : nullptr, room);
        if (rule == kRowHeightAtLeast && height + used < set) height = set - used;
    }
    height = std::clamp(height, 0, 32767);
    r.height = int16_t(height);
    return height;
}

int MinimumRowSplitHeight(LayoutContext* c, Table* t, int fragment, int row) {
    (void)c;
    int result = kSmallestSplit;
    const TableRow& r = t->rows[row];
    for (int k = 0; k < r.cellCount; ++k) {
        const TableCell& cell = r.cells[k];
        if ((cell.flags & kCellMergeBits) || (cell.options & kTurnMask)) continue;
        if ((cell.flags & kCellKindMask) != kCellHoldsStory || !cell.story) continue;
        const int area = CountRowContinuations(t, fragment, row);
        if (area >= cell.story->areaCount) continue;
        result = std::max(result, FirstLineBottom(cell.story, area) + cell.margins[3]);
    }
    return result;
}

int CountHeadingRows(const Document* doc, const Table* t) {
    if (t->fragmentCount <= 0 || t->rowCount <= 0) return 0;
    const TableFragment& first = t->fragments[0];
    const bool merges = (LayoutOptions(doc) & kOptHeadingMerges) != 0;
    int n = 0;
    bool plainSeen = false;
    for (int r = first.firstRow; r < t->rowCount; ++r) {
        const TableRow& row = t->rows[r];
        if (!plainSeen && (row.flags & kRowHeading)) {
            ++n;
        } else {
            plainSeen = true;
            bool continues = false;
            for (int k = 0; k < row.cellCount; ++k) continues |= (row.cells[k].flags & kCellMerged) != 0;
            if (!merges || !continues) break;
            ++n;
        }
        if (n >= first.rowCount) return 0;
    }
    return n >= first.rowCount ? 0 : n;
}

void FinishRowCellStories(LayoutContext* c, Table* t, int row) {
    if (Newest(t) < 0) return;
    const TableFragment& f = t->fragments[Newest(t)];
    const bool split = (f.flags & kFragmentContinues) && row == f.firstRow + f.rowCount - 1;
    TableRow& r = t->rows[row];
    for (int k = 0; k < r.cellCount; ++k) {
        TableCell& cell = r.cells[k];
        if (cell.flags & kCellMergeOrigin) continue;  // laid out where its merge ends
        if ((cell.flags & kCellMerged) && cell.link >= 0) continue;
        CellRef ref;
        if (!StoryCellOf(t, row, k, &ref)) continue;
        if ((ref.cell->flags & kCellKindMask) != kCellHoldsStory || !ref.cell->story) continue;
        Story* story = ref.cell->story;
        const int area = std::max(Newest(t) - BeginFragmentOfRow(t, ref.originRow), 0);
        // A whole row holds its text at the measured layout: only the
        // area's height changes. A split row sends the rest onward.
        if (!split && area + 1 == story->areaCount) {
            story->areas[area].height = HeightInFragment(t, Newest(t), ref.originRow, row);
            continue;
        }
        LayOutCell(c, t, ref, row, false);
    }
}

void LayoutRowCellStories(LayoutContext* c, Table* t, int row) { FinishRowCellStories(c, t, row); }

Story* CellStoryInFragment(Table* t, int row, int column, int fragment, int* area) {
    if (row < 0 || row >= t->rowCount || column < 0 || column >= t->rows[row].cellCount) return nullptr;
    CellRef ref;
    if (!StoryCellOf(t, row, column, &ref)) return nullptr;
    if ((ref.cell->flags & kCellKindMask) != kCellHoldsStory || !ref.cell->story) return nullptr;
    const int k = fragment - BeginFragmentOfRow(t, ref.originRow);
    if (k < 0 || k >= ref.cell->story->areaCount) return nullptr;
    *area = k;
    return ref.cell->story;
}

void LayoutOpenMergedCells(LayoutContext* c, Table* t) {
    if (Newest(t) < 0) return;
    const TableFragment& f = t->fragments[Newest(t)];
    if (f.rowCount <= 0) return;
    const int row = f.firstRow + f.rowCount - 1;
    if (row < 0 || row >= t->rowCount) return;
    TableRow& r = t->rows[row];
    for (int k = 0; k < r.cellCount; ++k) {
        TableCell& cell = r.cells[k];
        const bool open = ((cell.flags & kCellMergeOrigin) && cell.link >= 0) ||
                          ((cell.flags & kCellMerged) && cell.link >= 0);
        if (!open) continue;
        CellRef ref;
        if (!StoryCellOf(t, row, k, &ref)) continue;
        LayOutCell(c, t, ref, row, false);
    }
}
