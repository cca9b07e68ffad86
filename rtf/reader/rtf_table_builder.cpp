// Tables of the reader: the cells of each nesting level collect their
// paragraphs in stories of their own; a row end files the row with the
// cell boundaries read for it, and the end of a table (a paragraph outside
// it, or the end of the file) builds the document's Table and anchors its
// object in the story around it (the body, or the cell of the table one
// level out).
#include <cstring>
#include <vector>

#include "base/memory.h"
#include "docmodel/border_format.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "docmodel/text_frames.h"
#include "docstruct/table.h"
#include "rtf/reader/rtf_reader.h"

struct RtfBuiltCell {
    Story* story = nullptr;
    Paragraph* last = nullptr;
};
struct RtfBuiltRow {
    std::vector<RtfBuiltCell> cells;
    std::vector<RtfCellDefinition> definitions;
    int16_t left = 0;
    int16_t gap = 0;
    int16_t height = 0;
    uint16_t flags = 0;
    int16_t padding[4] = {};
    uint8_t paddingFlags = 0;
};
struct RtfTableLevel {
    std::vector<RtfBuiltRow> rows;
    RtfBuiltRow current;
    int32_t cellNumber = 0;
};
struct RtfTableBuilder {
    std::vector<RtfTableLevel> levels;  // levels[0] is the outermost table
    Story* outerStory = nullptr;         // where the outermost table goes
    Paragraph* outerLast = nullptr;
};

namespace {

constexpr int kMaxNesting = 16;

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
    if (after) {
        para->next = after->next;
        para->prev = after;
        after->next->prev = para;
        after->next = para;
    } else {
        para->next = story->first;
        para->prev = nullptr;
        if (story->first) story->first->prev = para;
        story->first = para;
    }
    if (hint) *hint = para;
}

// A cell story that holds only its sentinel: made by NewStory, its
// empty first paragraph removed.
Story* NewCellStory(Document* doc) {
    Story* story = NewStory(doc, kStoryCell, nullptr, 0);
    if (!story) return nullptr;
    Paragraph* first = story->first;
    story->first = first->next;
    story->first->prev = nullptr;
    FreeParagraph(doc, first);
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

void FreeLevel(Document* doc, RtfTableLevel& level) {
    for (RtfBuiltRow& row : level.rows)
        for (RtfBuiltCell& c : row.cells) DeleteStory(c.story);
    for (RtfBuiltCell& c : level.current.cells) DeleteStory(c.story);
    (void)doc;
    level = RtfTableLevel();
}

// Builds the table of one level; null when it has no rows or without memory.
TableObject* BuildTable(RtfReader* r, RtfTableLevel& level) {
    Document* doc = r->document;
    if (!level.current.cells.empty()) {
        level.rows.push_back(level.current);
        level.current = RtfBuiltRow();
    }
    const int rows = int(level.rows.size());
    if (rows == 0) return nullptr;
    Table* table = NewTable(doc, rows, 0);
    if (!table) return nullptr;
    int totalWidth = 0;
    for (int ri = 0; ri < rows; ++ri) {
        RtfBuiltRow& row = level.rows[ri];
        const int count = row.cells.empty() ? 1 : int(row.cells.size());
        TableCell* cells = AllocRowCells(doc, table, ri, count);
        TableRow& tr = table->rows[ri];
        if (!cells) {
            FreeTable(table);
            return nullptr;
        }
        tr.flags = row.flags;
        if (row.height > 0) {
            tr.specifiedHeight = row.height;
            tr.flags = uint16_t((tr.flags & ~kRowHeightRuleMask) | kRowHeightAtLeast);
        } else if (row.height < 0) {
            tr.specifiedHeight = int16_t(-row.height);
            tr.flags = uint16_t((tr.flags & ~kRowHeightRuleMask) | kRowHeightExactly);
        }
        int x = row.left;
        for (int ci = 0; ci < count; ++ci) {
            TableCell& cell = cells[ci];
            RtfBuiltCell built = ci < int(row.cells.size()) ? row.cells[ci] : RtfBuiltCell();
            Story* story = built.story ? built.story : NewCellStory(doc);
            if (!story) {
                FreeTable(table);
                return nullptr;
            }
            EnsureParagraph(doc, story);
            story->owner = table;
            if (ci < int(row.cells.size())) row.cells[ci].story = nullptr;  // the table owns it now
            cell.story = story;
            cell.flags = kCellHoldsStory;
            cell.link = -1;
            const int gap = row.gap > 0 ? row.gap : kDefaultCellMargin;
            cell.margins[0] = int16_t(gap);
            cell.margins[1] = 0;
            cell.margins[2] = int16_t(gap);
            cell.margins[3] = 0;
            ObjectFormat format;
            InitObjectFormat(&format);
            int right = x + 1200;
            if (ci < int(row.definitions.size())) {
                const RtfCellDefinition& d = row.definitions[ci];
                format = d.format;
                if (d.right > x) right = d.right;
                if (d.cellFlags & 0x1) cell.flags |= kCellMergeOrigin;
                if (d.cellFlags & 0x2) cell.flags |= kCellMerged;
                cell.options = uint16_t(cell.options | ((d.alignment >> 8) & 3) << 6);
                if (d.percentWidth && d.preferredWidth > 0) {
                    cell.options = uint16_t((cell.options & ~kCellWidthModeMask) | kCellWidthRelative);
                }
            }
            // Padding by side (left, top, right, bottom): the cell's own
            // value, else the row's, else the gap.
            static const int kCellSlot[4] = {1, 0, 2, 3};
            static const uint8_t kCellFlag[4] = {0x1, 0x4, 0x8, 0x2};
            static const int kRowSlot[4] = {0, 1, 2, 3};
            static const uint8_t kRowFlag[4] = {0x4, 0x1, 0x8, 0x2};
            for (int side = 0; side < 4; ++side) {
                if (ci < int(row.definitions.size()) && (row.definitions[ci].paddingFlags & kCellFlag[side]))
                    cell.margins[side] = row.definitions[ci].padding[kCellSlot[side]];
                else if (row.paddingFlags & kRowFlag[side])
                    cell.margins[side] = row.padding[kRowSlot[side]];
            }
            int f = FindOrAddObjectFormat(doc, &format);
            cell.format = int16_t(f < 0 ? 0 : f);
            cell.x = int16_t(x);
            cell.width = int16_t(right - x);
            cell.preferredWidth = cell.width;
            if (ci < int(row.definitions.size()) && row.definitions[ci].percentWidth &&
                row.definitions[ci].preferredWidth > 0)
                cell.preferredWidth = int16_t(row.definitions[ci].preferredWidth);
            x = right;
        }
        if (x > totalWidth) totalWidth = x;
    }
    // Vertical merges: a merged cell links the cell of the row above.
    for (int ri = 1; ri < rows; ++ri) {
        TableRow& above = table->rows[ri - 1];
        TableRow& row = table->rows[ri];
        for (int ci = 0; ci < row.cellCount; ++ci) {
            if (!(row.cells[ci].flags & kCellMerged)) continue;
            for (int ai = 0; ai < above.cellCount; ++ai)
                if (above.cells[ai].x == row.cells[ci].x && (above.cells[ai].flags & kCellMergeBits)) above.cells[ai].link = int16_t(ci);
        }
    }
    table->totalWidth = totalWidth;
    table->referenceWidth = totalWidth > 0 ? totalWidth : kDefaultReferenceWidth;
    TableObject* object = CreateTableObject(doc, table, 0, 0, nullptr);
    if (!object) {
        FreeTable(table);
        return nullptr;
    }
    level.rows.clear();
    return object;
}

// Places the table's object paragraph at the end of the story.
int AnchorTable(RtfReader* r, TableObject* object, Story* story, Paragraph** hint) {
    Document* doc = r->document;
    Paragraph* para = NewParagraph(doc, kObjectEscUnits, 1);
    if (!para) return 1;
    para->flags |= kParaObject;
    if (!FillObjectParagraph(doc, para, object, 1)) {
        FreeParagraph(doc, para);
        return 1;
    }
    para->length = kObjectEscUnits;
    AppendToStory(story, para, hint);
    object->anchorStory = story;
    object->anchorParagraph = para;
    object->anchorOffset = 0;
    object->anchorRun = 0;
    if (story == &doc->body) r->lastBodyParagraph = para;
    return 0;
}

RtfBuiltCell& CurrentCell(RtfTableLevel& level) {
    if (int(level.current.cells.size()) <= level.cellNumber) level.current.cells.resize(size_t(level.cellNumber) + 1);
    return level.current.cells[size_t(level.cellNumber)];
}

// Closes the tables nested deeper than `n` into the cells around them.
int CloseLevelsAbove(RtfReader* r, int n) {
    RtfTableBuilder* b = Builder(r);
    while (int(b->levels.size()) > n) {
        RtfTableLevel level = std::move(b->levels.back());
        DropSavedTableState(r, int(b->levels.size()));
        b->levels.pop_back();
        TableObject* object = BuildTable(r, level);
        FreeLevel(r->document, level);
        if (!object) continue;
        if (b->levels.empty()) {
            Story* story = b->outerStory ? b->outerStory : &r->document->body;
            Paragraph** hint = story == &r->document->body ? &r->lastBodyParagraph : &b->outerLast;
            if (AnchorTable(r, object, story, hint)) return 1;
            continue;
        }
        RtfBuiltCell& cell = CurrentCell(b->levels.back());
        if (!cell.story) cell.story = NewCellStory(r->document);
        if (!cell.story) return 1;
        if (AnchorTable(r, object, cell.story, &cell.last)) return 1;
    }
    return 0;
}

}  // namespace

int RtfTableOpen(RtfReader* r) { return r->table.builder && !r->table.builder->levels.empty(); }

Story* GetRtfCellStory(RtfReader* r) {
    RtfTableBuilder* b = Builder(r);
    const int n = Level(r);
    if (CloseLevelsAbove(r, n)) return nullptr;
    if (b->levels.empty()) {
        // The table stands in the story of the destination that holds it.
        const uint16_t kind = r->groupState->destination;
        if (kind == kDestHeader || kind == kDestFooter) {
            b->outerStory = GetRtfHeaderFooterStory(r);
        } else if (kind == kDestFootnote) {
            auto* note = static_cast<RtfFootnoteRecord*>(r->groupState->destinationData);
            b->outerStory = note && note->frame ? note->frame->story : nullptr;
        } else if (kind == kDestAnnotation) {
            b->outerStory = GetRtfAnnotationStory(r);
        }
        if (!b->outerStory) b->outerStory = &r->document->body;
    }
    while (int(b->levels.size()) < n) b->levels.emplace_back();
    RtfBuiltCell& cell = CurrentCell(b->levels[size_t(n - 1)]);
    if (!cell.story) cell.story = NewCellStory(r->document);
    return cell.story;
}

void GetRtfTableCellPosition(RtfReader* r, int* row, int* cell) {
    *row = *cell = 0;
    if (!r->table.builder || r->table.builder->levels.empty()) return;
    const RtfTableLevel& level = r->table.builder->levels[0];
    *row = int(level.rows.size());
    *cell = level.cellNumber;
}

int EndRtfCell(RtfReader* r) {
    r->table.inTable = 1;
    if (!CommitRtfParagraph(r)) return 1;
    RtfTableBuilder* b = Builder(r);
    const int n = Level(r);
    if (CloseLevelsAbove(r, n)) return 1;
    while (int(b->levels.size()) < n) b->levels.emplace_back();
    RtfTableLevel& level = b->levels[size_t(n - 1)];
    CurrentCell(level);
    if (level.cellNumber < kRtfMaxCells - 1) ++level.cellNumber;
    return 0;
}

int EndRtfRow(RtfReader* r) {
    RtfTableBuilder* b = Builder(r);
    const int n = Level(r);
    if (SelectRtfTableLevel(r)) return 1;
    if (CloseLevelsAbove(r, n)) return 1;
    if (int(b->levels.size()) < n) return 0;  // a row end without cells
    RtfTableLevel& level = b->levels[size_t(n - 1)];
    // Text after the last cell mark belongs to no cell: it is dropped.
    r->textLength = r->groupState->destinationStart;
    RtfBuiltRow& row = level.current;
    row.definitions.assign(r->table.cells, r->table.cells + r->table.cellCount);
    row.left = r->table.rowLeft;
    row.gap = r->table.rowGap;
    row.height = r->table.rowHeight;
    row.flags = r->table.rowFlags;
    std::memcpy(row.padding, r->table.rowPadding, sizeof row.padding);
    row.paddingFlags = r->table.rowPaddingFlags;
    if (row.cells.empty()) row.cells.resize(1);
    level.rows.push_back(std::move(row));
    level.current = RtfBuiltRow();
    level.cellNumber = 0;
    if (int(level.rows.size()) >= kMaxTableRows) {
        // A table at the row limit is closed; the rows after it make another.
        if (n == 1) return EndRtfTable(r);
        return CloseLevelsAbove(r, n - 1);
    }
    return 0;
}

int EndRtfTable(RtfReader* r) {
    if (!r->table.builder) return 0;
    int result = CloseLevelsAbove(r, 0);
    FreeSavedTableStates(r);
    delete r->table.builder;
    r->table.builder = nullptr;
    return result;
}

void FreeRtfTables(RtfReader* r) {
    FreeSavedTableStates(r);
    if (!r->table.builder) return;
    for (RtfTableLevel& level : r->table.builder->levels) FreeLevel(r->document, level);
    delete r->table.builder;
    r->table.builder = nullptr;
}

void ResetRtfRowDefinition(RtfReader* r) {
    r->table.cellCount = 0;
    std::memset(r->table.cells, 0, sizeof r->table.cells);
    for (RtfCellDefinition& c : r->table.cells) InitObjectFormat(&c.format);
    r->table.rowLeft = 0;
    r->table.rowGap = 0;
    r->table.rowHeight = 0;
    r->table.rowFlags = 0;
    std::memset(r->table.rowPadding, 0, sizeof r->table.rowPadding);
    r->table.rowPaddingFlags = 0;
}

namespace {

// The fields of a row definition (not the tables being built).
void CopyRowDefinition(RtfTableState* to, const RtfTableState& from) {
    to->cellCount = from.cellCount;
    std::memcpy(to->cells, from.cells, sizeof to->cells);
    to->rowLeft = from.rowLeft;
    to->rowGap = from.rowGap;
    to->rowHeight = from.rowHeight;
    to->rowFlags = from.rowFlags;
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
