// Tables of the reader, built row by row: the cells of each nesting level
// collect their paragraphs in stories of their own; a row end adds the row
// to the level's Table with the cell boundaries and properties read for it,
// and the end of a table (a paragraph outside it, the end of the file, or a
// table grown to its cell limit) links its merged cells and anchors its
// object in the story around it (the body, or the cell of the table one
// level out).
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/memory.h"
#include "docmodel/border_format.h"
#include "docmodel/document_heaps.h"
#include "docmodel/format_tables.h"
#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "docmodel/text_frames.h"
#include "docstruct/table.h"
#include "rtf/reader/rtf_reader.h"

struct RtfBuiltCell {
    Story* story = nullptr;
    Paragraph* last = nullptr;
};
// One nesting level: its Table grows by a row at each row end; the cells of
// the row being read collect their paragraphs until then.
struct RtfTableLevel {
    Table* table = nullptr;
    int32_t rowCapacity = 0;
    int32_t cellsMade = 0;  // cells filed into `table`
    std::vector<RtfBuiltCell> cells;
    int32_t cellNumber = 0;
    // 1 the level was just begun, 2 a cell or row has ended and the next
    // cell is not set up yet, 0 a cell is being read
    int32_t pendingCell = 1;
    int32_t rowWidthSum = 0;  // widths of the row's cells filed so far
    int32_t alignment = 0;    // the first row's: 0 left, 1 centre, 2 right
};
struct RtfTableBuilder {
    std::vector<RtfTableLevel> levels;  // levels[0] is the outermost table
    Story* outerStory = nullptr;         // where the outermost table goes
    Paragraph* outerLast = nullptr;
};

namespace {

constexpr int kMaxNesting = 16;
// A cell without a boundary of its own is this narrow; a row without any
// boundaries gives each cell this width instead.
constexpr int kCellWidthWithoutBoundary = 4;
constexpr int kCellWidthWithoutRowDefinition = 1200;
// Cells whose x positions differ by less than this continue one merge.
constexpr int kMergeTolerance = 6;

RtfTableBuilder* Builder(RtfReader* r) {
    if (!r->table.builder) r->table.builder = new RtfTableBuilder;
    return r->table.builder;
}

int Level(RtfReader* r) {
    int n = r->table.nestingLevel;
    if (n < 1) n = 1;
    if (n > kMaxNesting) n = kMaxNesting;
    return n;
}

void AppendToStory(Story* story, Paragraph* para, Paragraph** hint) {
    Paragraph* after = nullptr;
    if (hint && *hint && (*hint)->next && !(*hint)->next->next) after = *hint;
    if (!after) {
        Paragraph* p = story->first;
        while (p && p->next && p->next->next) p = p->next;
        after = (p && p->next) ? p : nullptr;
    }
    SpliceNodeChain(story, after, para);
    if (hint) *hint = para;
}

// A cell story that holds only its sentinel, as NewStory leaves a story
// with its empty first paragraph removed. Made so, not made and cut: a
// paragraph freed for every cell left the document's pool a hole each,
// which every later allocation of a table of 100,000 rows walked past.
Story* NewCellStory(Document* doc) {
    auto* story = static_cast<Story*>(AllocDocumentBlock(doc, sizeof(Story)));
    if (!story) return nullptr;
    std::memset(static_cast<void*>(story), 0, sizeof *story);
    story->doc = doc;
    story->kindFlags = kStoryCell;
    Paragraph* sentinel = NewParagraph(doc, 0, 1);
    if (!sentinel) {
        PoolFree(story);
        return nullptr;
    }
    sentinel->paraFormat = 0;
    sentinel->order = 1;
    story->first = sentinel;
    return story;
}

void EnsureParagraph(Document* doc, Story* story) {
    if (story->first && story->first->next) return;
    Paragraph* para = NewParagraph(doc, 0, 0);
    if (!para) return;
    para->text[0] = 0;
    para->paraFormat = story->first ? story->first->paraFormat : 0;
    AppendToStory(story, para, nullptr);
}

void FreeLevel(RtfTableLevel& level) {
    for (RtfBuiltCell& c : level.cells) DeleteStory(c.story);
    FreeTable(level.table);
    level = RtfTableLevel();
}

// The cell's margins, borders, shading and vertical alignment from its
// definition and the row's.
void SetRtfCellProperties(RtfReader* r, TableCell& cell, const RtfCellDefinition* d) {
    const RtfTableState& t = r->table;
    const int gap = t.rowGap > 0 ? t.rowGap : kDefaultCellMargin;
    cell.margins[0] = int16_t(gap);
    cell.margins[1] = 0;
    cell.margins[2] = int16_t(gap);
    cell.margins[3] = 0;
    // Padding by side (left, top, right, bottom): the cell's own value,
    // else the row's, else the gap.
    static const int kCellSlot[4] = {1, 0, 2, 3};
    static const uint8_t kCellFlag[4] = {0x1, 0x4, 0x8, 0x2};
    static const uint8_t kRowFlag[4] = {0x4, 0x1, 0x8, 0x2};
    for (int side = 0; side < 4; ++side) {
        if (d && (d->paddingFlags & kCellFlag[side])) cell.margins[side] = d->padding[kCellSlot[side]];
        else if (t.rowPaddingFlags & kRowFlag[side]) cell.margins[side] = t.rowPadding[side];
    }
    ObjectFormat format;
    InitObjectFormat(&format);
    if (d) format = d->format;
    // A background or pattern colour without a shading percentage shows
    // as a plain fill.
    if (format.shading.pattern == 0 && (format.shading.colour1 != 0 || format.shading.colour2 != 7)) {
        format.shading.pattern = 1;
        format.shading.percent = 0;
    }
    const int f = FindOrAddObjectFormat(r->document, &format);
    cell.format = int16_t(f < 0 ? 0 : f);
    if (d) cell.options = uint16_t((cell.options & ~kCellVerticalAlignMask) | (d->alignment & kCellVerticalAlignMask));
}

// Links each vertical merge from its origin down: a cell takes the column
// of the cell continuing it in the next row (at the same x, give or take
// a few units); the chain's last cell gets -1.
void ResolveRtfVerticalMerges(Table* table) {
    for (int ri = 0; ri < table->rowCount; ++ri) {
        TableRow& row = table->rows[ri];
        for (int ci = 0; ci < row.cellCount; ++ci) {
            TableCell& origin = row.cells[ci];
            if (!(origin.flags & kCellMergeOrigin) || origin.link < 0) continue;
            TableCell* last = &origin;
            for (int below = ri + 1; below < table->rowCount; ++below) {
                TableRow& next = table->rows[below];
                TableCell* match = nullptr;
                for (int k = 0; k < next.cellCount && !match; ++k)
                    if (std::abs(next.cells[k].x - origin.x) < kMergeTolerance) match = &next.cells[k];
                if (!match || (match->flags & kCellMergeOrigin) || match->link < 0) break;
                last->link = match->link;
                last = match;
            }
            last->link = -1;
        }
    }
}

int FinishLevelTable(RtfReader* r, size_t index, bool fileOpenRow);

// The level's table, made when its first row is filed.
int CreateRtfTable(RtfReader* r, size_t index) {
    RtfTableLevel& level = Builder(r)->levels[index];
    level.table = NewTable(r->document, 0, 0);
    if (!level.table) return 1;
    level.rowCapacity = 0;
    level.cellsMade = 0;
    return 0;
}

// A new row of `count` cells in the level's table (made on its first row);
// null without memory. A table keeps under 20,000 cells (room for one more
// row like its last) and under the row limit: when it has no room left it
// is ended, and the row starts another table of the same row definition.
TableCell* GrowRtfTableCells(RtfReader* r, size_t index, int count) {
    Document* doc = r->document;
    RtfTableBuilder* b = Builder(r);
    if (Table* table = b->levels[index].table) {
        const int previous = table->rowCount ? table->rows[table->rowCount - 1].cellCount : 0;
        if (b->levels[index].cellsMade + 1 > kMaxNewTableCells - previous || table->rowCount >= kMaxTableRows)
            if (FinishLevelTable(r, index, false)) return nullptr;
    }
    RtfTableLevel& level = b->levels[index];
    if (!level.table && CreateRtfTable(r, index)) return nullptr;
    Table* table = level.table;
    if (table->rowCount == level.rowCapacity) {
        const int capacity = level.rowCapacity ? level.rowCapacity * 2 : 8;
        auto* rows = static_cast<TableRow*>(PoolAlloc(doc->largePool, uint32_t(capacity) * sizeof(TableRow)));
        if (!rows) return nullptr;
        std::memset(rows, 0, size_t(capacity) * sizeof(TableRow));
        if (table->rowCount) std::memcpy(rows, table->rows, size_t(table->rowCount) * sizeof(TableRow));
        PoolFree(table->rows);
        table->rows = rows;
        level.rowCapacity = capacity;
    }
    ++table->rowCount;
    TableCell* cells = AllocRowCells(doc, table, table->rowCount - 1, count);
    if (!cells) {
        --table->rowCount;
        return nullptr;
    }
    level.cellsMade += count;
    if (level.cellsMade > kMaxNewTableCells - 1) level.cellsMade = kMaxNewTableCells - 1;
    return cells;
}

// Files the row just read into the level's table with the row's and its
// cells' properties.

int ApplyRtfRowProperties(RtfReader* r, size_t index, int definitionCount) {
    Document* doc = r->document;
    RtfTableBuilder* b = Builder(r);
    const int count = b->levels[index].cells.empty() ? 1 : int(b->levels[index].cells.size());
    TableCell* cells = GrowRtfTableCells(r, index, count);
    if (!cells) return 1;
    RtfTableLevel& level = b->levels[index];
    Table* table = level.table;
    TableRow& tr = table->rows[table->rowCount - 1];
    const RtfTableState& t = r->table;
    if (table->rowCount == 1) level.alignment = t.rowAlignment;
    tr.flags = kRowHeightAuto;
    if (t.rowHeight != 0) {
        tr.flags = uint16_t((tr.flags & ~kRowHeightRuleMask) | (t.rowHeight < 0 ? kRowHeightExactly : kRowHeightAtLeast));
        tr.specifiedHeight = int16_t(t.rowHeight < 0 ? -t.rowHeight : t.rowHeight);
    }
    // Heading rows repeat on each page; a row not kept together may break.
    if (t.rowFlags & kRowHeading) tr.flags |= kRowHeading;
    if (t.rowFlags & kRowRightToLeft) tr.flags |= kRowRightToLeft;
    if (!(t.rowFlags & kRowKeptBit)) tr.flags |= kRowMayBreak;
    int x = t.rowLeft;
    level.rowWidthSum = 0;
    for (int ci = 0; ci < count; ++ci) {
        TableCell& cell = cells[ci];
        RtfBuiltCell built = ci < int(level.cells.size()) ? level.cells[ci] : RtfBuiltCell();
        if (ci < int(level.cells.size())) level.cells[ci].story = nullptr;  // the table owns it now
        Story* story = built.story ? built.story : NewCellStory(doc);
        if (!story) return 1;
        EnsureParagraph(doc, story);
        story->owner = table;
        cell.story = story;
        cell.flags = kCellHoldsStory;
        cell.link = -1;
        const RtfCellDefinition* d = ci < definitionCount ? &t.cells[ci] : nullptr;
        int width = definitionCount == 0 ? kCellWidthWithoutRowDefinition : d ? t.cellWidths[ci] : 0;
        if (width < 1) width = kCellWidthWithoutBoundary;
        if (width > 0x7FFF) width = 0x7FFF;
        if (d && (d->cellFlags & 0x1)) {
            cell.flags |= kCellMergeOrigin;
            cell.link = int16_t(ci);
        } else if (d && (d->cellFlags & 0x2)) {
            // A continued cell shows the text of the cell above: its own goes.
            DeleteStory(cell.story);
            cell.content = nullptr;
            cell.flags = kCellMerged;
            cell.link = int16_t(ci);
        }
        SetRtfCellProperties(r, cell, d);
        cell.x = int16_t(x);
        cell.width = int16_t(width);
        cell.preferredWidth = cell.width;
        const int32_t preferred = t.cellPreferredWidths[ci];
        if (d && (d->cellFlags & 0x4) && preferred > 0) {
            cell.options = uint16_t((cell.options & ~kCellWidthModeMask) | kCellWidthRelative);
            cell.preferredWidth = int16_t(preferred > 0x7FFF ? 0x7FFF : preferred);
        }
        x += width;
        level.rowWidthSum += width;
    }
    if (t.rowLeft + level.rowWidthSum > table->totalWidth) table->totalWidth = t.rowLeft + level.rowWidthSum;
    level.cells.clear();
    level.cellNumber = 0;
    return 0;
}

// Places the table's object paragraph at the end of the story, aligned as
// the table's first row asks (0 left, 1 centre, 2 right).
int AnchorTable(RtfReader* r, TableObject* object, int alignment, Story* story, Paragraph** hint) {
    Document* doc = r->document;
    Paragraph* para = NewParagraph(doc, kObjectEscUnits, 1);
    if (!para) return 1;
    para->flags |= kParaObject;
    if (!FillObjectParagraph(doc, para, object, 1)) {
        FreeParagraph(doc, para);
        return 1;
    }
    para->length = kObjectEscUnits;
    if (alignment == 1 || alignment == 2) {
        ParaFormat f = *GetParagraphFormat(doc, para);
        f.flags = uint16_t((f.flags & ~0x0003) | (alignment == 1 ? 2 : 1));
        const int index = FindOrAddParaFormat(doc, &f, para->paraFormat);
        if (index >= 0) para->paraFormat = uint16_t(index);
    }
    // A page break before the first cell's first paragraph (its own or a
    // page break word before the table) breaks the page before the table.
    const Table* table = object->table;
    if (story == &doc->body && table && table->rowCount > 0 && table->rows[0].cellCount > 0) {
        const TableCell& first = table->rows[0].cells[0];
        const Paragraph* p = first.story ? first.story->first : nullptr;
        if (p && p->next && ((p->flags & 0x0004) || (GetParagraphFormat(doc, p)->flags & kParaFormatPageBreakBefore)))
            para->flags |= 0x0004;
    }
    AppendToStory(story, para, hint);
    object->anchorStory = story;
    object->anchorParagraph = para;
    object->anchorOffset = 0;
    object->anchorRun = 0;
    if (story == &doc->body) r->lastBodyParagraph = para;
    return 0;
}

RtfBuiltCell& CurrentCell(RtfTableLevel& level) {
    if (int(level.cells.size()) <= level.cellNumber) level.cells.resize(size_t(level.cellNumber) + 1);
    return level.cells[size_t(level.cellNumber)];
}

// The record of the level's current cell with its story, made when the
// cell's first paragraph or nested table arrives; null without memory.
RtfBuiltCell* SetUpRtfCell(RtfReader* r, size_t index) {
    RtfTableLevel& level = Builder(r)->levels[index];
    RtfBuiltCell& cell = CurrentCell(level);
    if (!cell.story) cell.story = NewCellStory(r->document);
    if (!cell.story) return nullptr;
    level.pendingCell = 0;
    return &cell;
}

// A table one level deeper than those open.
void BeginRtfNestedTable(RtfReader* r) {
    RtfTableBuilder* b = Builder(r);
    b->levels.emplace_back();
    b->levels.back().pendingCell = 1;
}

// Ends the level's table: its merges are linked and its object anchored in
// the story around it (the outer story, or the open cell one level out).
// A row left open by the file is filed first when asked.
int InsertRtfNestedTable(RtfReader* r, size_t outer);

int FinishLevelTable(RtfReader* r, size_t index, bool fileOpenRow) {
    RtfTableBuilder* b = Builder(r);
    if (fileOpenRow && !b->levels[index].cells.empty()) {
        const bool own = int(index) + 1 == (r->table.stateLevel > 0 ? r->table.stateLevel : 1);
        if (ApplyRtfRowProperties(r, index, own ? r->table.rowCellCount : 0)) return 1;
    }
    RtfTableLevel& level = b->levels[index];
    Table* table = level.table;
    level.table = nullptr;
    level.rowCapacity = 0;
    level.cellsMade = 0;
    if (!table || table->rowCount == 0) {
        FreeTable(table);
        return 0;
    }
    ResolveRtfVerticalMerges(table);
    table->referenceWidth = table->totalWidth > 0 ? table->totalWidth : kDefaultReferenceWidth;
    TableObject* object = CreateTableObject(r->document, table, 0, 0, nullptr);
    if (!object) {
        FreeTable(table);
        return 1;
    }
    if (index == 0) {
        Story* story = b->outerStory ? b->outerStory : &r->document->body;
        Paragraph** hint = story == &r->document->body ? &r->lastBodyParagraph : &b->outerLast;
        return AnchorTable(r, object, level.alignment, story, hint);
    }
    r->table.pendingTable = object;
    r->table.pendingAlignment = level.alignment;
    return InsertRtfNestedTable(r, index - 1);
}

// The finished nested table waiting in `pendingTable` goes into the cell
// being read at the level around it, as an object paragraph.
int InsertRtfNestedTable(RtfReader* r, size_t outer) {
    TableObject* object = r->table.pendingTable;
    if (!object) return 0;
    r->table.pendingTable = nullptr;
    RtfBuiltCell* cell = SetUpRtfCell(r, outer);
    if (!cell) return 1;
    return AnchorTable(r, object, r->table.pendingAlignment, cell->story, &cell->last);
}

// Ends the tables nested deeper than `n`: each goes into the cell around
// it, whose table continues.
int CloseRtfNestedTable(RtfReader* r, int n) {
    RtfTableBuilder* b = Builder(r);
    while (int(b->levels.size()) > n) {
        const size_t index = b->levels.size() - 1;
        const int result = FinishLevelTable(r, index, true);
        FreeLevel(b->levels[index]);
        DropSavedTableState(r, int(b->levels.size()));
        b->levels.pop_back();
        if (result) return 1;
    }
    if (n <= 1) r->table.nestedRow = 0;
    return 0;
}

}  // namespace

int RtfTableOpen(RtfReader* r) { return r->table.builder && !r->table.builder->levels.empty(); }

int32_t RtfCellOffsetInRow(const RtfReader* r) {
    const RtfTableBuilder* b = r->table.builder;
    if (!b || b->levels.size() != 1 || r->table.stateLevel != 0) return 0;
    const int cell = std::min(b->levels[0].cellNumber, std::min(r->table.rowCellCount, kRtfMaxCells));
    int32_t offset = 0;
    for (int k = 0; k < cell; ++k) offset += std::max(r->table.cellWidths[k], 0);
    return offset;
}

const Shading* RtfCurrentCellShading(const RtfReader* r) {
    const RtfTableState& t = r->table;
    if (!t.inTable) return nullptr;
    const int n = std::min(std::max(t.nestingLevel, 1), kMaxNesting);
    // The row definition must be this level's: a nested row's comes after
    // its text, and until it is read the state holds another level's.
    if (t.stateLevel != n - 1) return nullptr;
    const RtfTableBuilder* b = t.builder;
    const int cell = b && int(b->levels.size()) >= n ? b->levels[size_t(n - 1)].cellNumber : 0;
    return cell < std::min(t.rowCellCount, kRtfMaxCells) ? &t.cells[cell].format.shading : nullptr;
}

Story* BeginRtfCellStory(RtfReader* r) {
    RtfTableBuilder* b = Builder(r);
    const int n = Level(r);
    if (CloseRtfNestedTable(r, n)) return nullptr;
    if (b->levels.empty()) {
        // The table stands in the story of the destination that holds it.
        const uint16_t kind = r->groupState->destination;
        if (kind == kDestHeader || kind == kDestFooter) {
            b->outerStory = GetRtfHeaderFooterStory(r);
        } else if (kind == kDestFootnote) {
            auto* note = static_cast<RtfFootnoteRecord*>(RtfDestinationRecord(r->groupState, kDestFootnote));
            b->outerStory = note && note->frame ? note->frame->story : nullptr;
        } else if (kind == kDestAnnotation) {
            b->outerStory = GetRtfAnnotationStory(r);
        } else if (kind == kDestShapeText || kind == kDestDrawingText) {
            b->outerStory = GetRtfTextFrameStory(r);
        }
        if (!b->outerStory) b->outerStory = &r->document->body;
    }
    while (int(b->levels.size()) < n) BeginRtfNestedTable(r);
    RtfBuiltCell* cell = SetUpRtfCell(r, size_t(n - 1));
    return cell ? cell->story : nullptr;
}

void GetRtfTableCellPosition(RtfReader* r, int* row, int* cell) {
    *row = *cell = 0;
    if (!r->table.builder || r->table.builder->levels.empty()) return;
    const RtfTableLevel& level = r->table.builder->levels[0];
    *row = level.table ? level.table->rowCount : 0;
    *cell = level.cellNumber;
}

int EndRtfCell(RtfReader* r) {
    r->table.inTable = 1;
    if (!CommitRtfParagraph(r)) return 1;
    RtfTableBuilder* b = Builder(r);
    const int n = Level(r);
    if (CloseRtfNestedTable(r, n)) return 1;
    while (int(b->levels.size()) < n) BeginRtfNestedTable(r);
    RtfTableLevel& level = b->levels[size_t(n - 1)];
    CurrentCell(level);
    if (level.cellNumber < kRtfMaxCells - 1) ++level.cellNumber;
    level.pendingCell = 2;
    return 0;
}

int EndRtfRow(RtfReader* r) {
    RtfTableBuilder* b = Builder(r);
    const int n = Level(r);
    if (SelectRtfTableLevel(r)) return 1;
    if (CloseRtfNestedTable(r, n)) return 1;
    if (int(b->levels.size()) < n) return 0;  // a row end without cells
    // Text after the last cell mark belongs to no cell: it is dropped.
    r->textLength = r->groupState->destinationStart;
    if (ApplyRtfRowProperties(r, size_t(n - 1), r->table.rowCellCount)) return 1;
    b->levels[size_t(n - 1)].pendingCell = 2;
    if (n > 1) r->table.nestedRow = 0;
    return 0;
}

int EndRtfTable(RtfReader* r) {
    if (!r->table.builder) return 0;
    int result = CloseRtfNestedTable(r, 0);
    FreeSavedTableStates(r);
    delete r->table.builder;
    r->table.builder = nullptr;
    return result;
}

void FreeRtfTables(RtfReader* r) {
    FreeSavedTableStates(r);
    if (!r->table.builder) return;
    for (RtfTableLevel& level : r->table.builder->levels) FreeLevel(level);
    delete r->table.builder;
    r->table.builder = nullptr;
}

void ResetRtfRowDefinition(RtfReader* r) {
    r->table.rowCellCount = 0;
    std::memset(r->table.cells, 0, sizeof r->table.cells);
    for (RtfCellDefinition& c : r->table.cells) InitObjectFormat(&c.format);
    r->table.rowLeft = 0;
    r->table.rowGap = 0;
    r->table.rowHeight = 0;
    r->table.rowFlags = 0;
    r->table.rowAlignment = 0;
    std::memset(r->table.rowPadding, 0, sizeof r->table.rowPadding);
    r->table.rowPaddingFlags = 0;
}

namespace {

// The fields of a row definition (not the tables being built).
void CopyRowDefinition(RtfTableState* to, const RtfTableState& from) {
    to->rowCellCount = from.rowCellCount;
    std::memcpy(to->cells, from.cells, sizeof to->cells);
    std::memcpy(to->cellWidths, from.cellWidths, sizeof to->cellWidths);
    std::memcpy(to->cellPreferredWidths, from.cellPreferredWidths, sizeof to->cellPreferredWidths);
    to->rowLeft = from.rowLeft;
    to->rowGap = from.rowGap;
    to->rowHeight = from.rowHeight;
    to->rowFlags = from.rowFlags;
    to->rowAlignment = from.rowAlignment;
    std::memcpy(to->rowPadding, from.rowPadding, sizeof to->rowPadding);
    to->rowPaddingFlags = from.rowPaddingFlags;
    to->mergeStart = from.mergeStart;
    to->mergeEnd = from.mergeEnd;
    to->mergeCount = from.mergeCount;
}

}  // namespace

RtfSavedTableState* FindSavedTableState(RtfReader* r, int level) {
    for (RtfSavedTableState* s = r->table.savedStates; s; s = s->link)
        if (s->level == level) return s;
    return nullptr;
}

int SaveTableState(RtfReader* r, int level) {
    RtfSavedTableState* s = FindSavedTableState(r, level);
    if (!s) {
        s = static_cast<RtfSavedTableState*>(AllocMem(sizeof(RtfSavedTableState), kMemNoZero));
        if (!s) return 1;
        s->level = level;
        s->link = r->table.savedStates;
        r->table.savedStates = s;
    }
    CopyRowDefinition(&s->block, r->table);
    return 0;
}

int RestoreTableState(RtfReader* r, int level) {
    const RtfSavedTableState* s = FindSavedTableState(r, level);
    if (!s) return 1;
    CopyRowDefinition(&r->table, s->block);
    return 0;
}

void DropSavedTableState(RtfReader* r, int level) {
    for (RtfSavedTableState** at = &r->table.savedStates; *at; at = &(*at)->link) {
        if ((*at)->level != level) continue;
        RtfSavedTableState* s = *at;
        *at = s->link;
        FreeMem(s);
        return;
    }
}

void FreeSavedTableStates(RtfReader* r) {
    while (RtfSavedTableState* s = r->table.savedStates) {
        r->table.savedStates = s->link;
        FreeMem(s);
    }
}

int SelectRtfTableLevel(RtfReader* r) {
    RtfTableState& t = r->table;
    const int held = t.stateLevel > 0 ? t.stateLevel : 1;
    const int level = Level(r);
    if (level == held) return 0;
    if (SaveTableState(r, held)) return 1;
    if (RestoreTableState(r, level)) {
        ResetRtfRowDefinition(r);
        t.mergeStart = t.mergeEnd = -1;
        t.mergeCount = 0;
    }
    t.stateLevel = level;
    return 0;
}
