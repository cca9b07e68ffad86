// Tables of the HTML import: rows and cells are collected while the
// markup is read, each cell with a story of its own; at the table's end the
// rows are laid onto a column grid that resolves the spans, the column
// widths are worked out and the document's table is built and anchored in
// a paragraph of its own. Tables nest to 19 levels and keep within the
// model's limits: a table that would grow past its row or cell limit is
// ended and the rest of its rows start another.
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <vector>

#include "base/memory.h"
#include "base/string_functions.h"
#include "docmodel/border_format.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "htmlodf/html_reader.h"
#include "docmodel/document_heaps.h"

namespace {

constexpr int kGridColumns = 300;
constexpr uint16_t kHeaderRow = 0x08;

HtmlTableLevel* Top(HtmlReader* r) { return r->tableDepth > 0 ? &r->tables[r->tableDepth - 1] : nullptr; }

// A cell story without paragraphs yet (the cell's text fills it).
Story* NewCellStory(Document* doc) {
    auto* story = static_cast<Story*>(AllocDocumentBlock(doc, sizeof(Story)));
    if (!story) return nullptr;
    std::memset(static_cast<void*>(story), 0, sizeof *story);
    story->doc = doc;
    story->kindFlags = kStoryCell;
    return story;
}

// A filler cell's story: its one empty paragraph and the closing one.
Story* NewEmptyCellStory(Document* doc, int paraFormat) { return NewStory(doc, kStoryCell, nullptr, paraFormat); }

void ApplyHtmlTableAttributes(HtmlReader* r, const HtmlTagRecord* tag, HtmlStyleProps* flags) {
    HtmlStyleProps& p = r->props;
    for (int i = 0; i < kHtmlMaxAttributes && tag->attrName[i]; ++i) {
        const int id = FindHtmlAttribute(tag->attrName[i]);
        const wchar_t* value = tag->attrValue[i];
        // A cell's nowrap keeps its text on one line, as white-space does.
        if (id < 0 && CompareWideStrings(tag->attrName[i], L"nowrap", 0) == 0) {
            p.whiteSpace = kWhiteSpaceNowrap;
            flags->set |= kPropWhiteSpace;
            continue;
        }
        if (!value) continue;
        switch (id) {
        case kAttrBackground:
        case kAttrBgcolor: {
            const int colour = ParseHtmlColour(value);
            if (colour >= 0) {
                p.cellBackground = int16_t(colour);
                flags->set |= kPropCellBackground;
            }
            break;
        }
        case kAttrBorder: {
            int digits = 0;
            while (value[digits] >= '0' && value[digits] <= '9') ++digits;
            if (!((digits >= 1 && digits <= 4 && !value[digits]) || digits >= 4)) break;
            wchar_t number[5] = {};
            std::wcsncpy(number, value, digits < 4 ? size_t(digits) : 4);
            const int16_t width = ParseHtmlPixels(number);
            for (int k = 0; k < 5; ++k) {
                p.cellBorder[k].style = uint8_t(width > 0 ? 1 : 0);
                p.cellBorder[k].width = width;
                flags->set |= kPropCellBorder0 << k;
            }
            break;
        }
        case kAttrBordercolor: {
            const int colour = ParseHtmlColour(value);
            if (colour < 0) break;
            for (int k = 0; k < 5; ++k) {
                p.border[k].colour = int16_t(colour);
                flags->set |= kPropBorder0 << k;
            }
            break;
        }
        case kAttrCellpadding: {
            const int16_t padding = ParseHtmlPixels(value);
            for (int32_t& slot : p.cellPadding) slot = padding;
            flags->set |= kPropCellPadding;
            break;
        }
        case kAttrColspan:
        case kAttrRowspan: {
            long n = std::wcstol(value, nullptr, 10);
            n = n < 0 ? 0 : n > kGridColumns ? kGridColumns : n;
            (id == kAttrColspan ? p.colSpan : p.rowSpan) = int32_t(n);
            break;
        }
        case kAttrHeight:
            ParseCssLength(value, &p.height);
            flags->set |= kPropHeight;
            break;
        case kAttrWidth:
            ParseCssLength(value, &p.width);
            flags->set |= kPropWidth;
            break;
        case kAttrValign: {
            const int v = FindHtmlKeyword(kAttrValign, value);
            if (v >= 0) {
                p.valign = v;
                flags->set |= kPropValign;
            }
            break;
        }
        default: break;
        }
    }
}

void FreeHtmlTableRows(HtmlReader* r, HtmlTableLevel* level) {
    Document* doc = r->document;
    for (int i = 0; i < level->rowCount; ++i) {
        HtmlTableRow& row = level->rows[i];
        for (int k = 0; k < row.cellCount; ++k)
            if (row.cells[k].story) DeleteStory(row.cells[k].story);
        FreeMem(row.cells);
    }
    FreeMem(level->rows);
    level->rows = nullptr;
    level->rowCount = level->rowCapacity = level->cellTotal = 0;
    (void)doc;
}

void MergeHtmlLength(HtmlLength* target, const HtmlLength& source) {
    if (target->kind == kLengthNone) *target = source;
    else if (target->kind == kLengthRelative && source.kind == kLengthRelative && source.value > target->value)
        *target = source;
    else if (target->kind == kLengthAbsolute && source.kind == kLengthAbsolute && source.value > target->value)
        *target = source;
    else if (target->kind == kLengthAbsolute && source.kind == kLengthRelative)
        *target = source;
}

struct GridColumn {
    int row;        // collected row of the occupant, -1 free
    int cellIndex;  // its table cell in the occupant's last row so far
    int firstColumn;
    int countdown;  // rows still to be covered
    int cell;       // the collected cell (-1 a filler)
};

namespace {

// The most a table can be wide: the first section's text area, narrowed
// by each table around it and by the cell of it that holds the next one
// (its width and padding); 0 for a table outside the body's text.
int64_t HtmlTableAreaAtMost(const HtmlReader* r, const HtmlTableLevel* level) {
    const Document* doc = r->document;
    if (doc->sections.count <= 0 || r->tableDepth <= 0 || r->tables[0].returnStory != &doc->body) return 0;
    const Section& section = doc->sections.items[0];
    int64_t area = int64_t(section.pageWidth) - section.marginLeft - section.marginRight - section.gutter;
    for (int i = 0; i < r->tableDepth && area > 0; ++i) {
        const HtmlTableLevel& l = r->tables[i];
        if (l.width.kind == kLengthAbsolute && l.width.value > 0) area = std::min<int64_t>(area, l.width.value);
        else if (l.width.kind == kLengthRelative && l.width.value > 0 && l.width.value < 1000)
            area = area * l.width.value / 1000;
        if (&l == level) return area;
        if (l.rowCount <= 0 || l.rows[l.rowCount - 1].cellCount <= 0) return area;
        const HtmlTableRow& row = l.rows[l.rowCount - 1];
        const HtmlTableCell& cell = row.cells[row.cellCount - 1];
        if (cell.width.kind == kLengthAbsolute && cell.width.value > 0) area = std::min<int64_t>(area, cell.width.value);
        else if (cell.width.kind == kLengthRelative && cell.width.value > 0 && cell.width.value < 1000)
            area = area * cell.width.value / 1000;
        area -= cell.margins[0] + cell.margins[2];
    }
    return area > 0 ? area : 0;
}

}  // namespace

// What a cell holds, as its column's width needs it: whether anything
// shows (more than blanks), and its longest word reckoned as the heights
// are (pictures left out: one too wide for its place is scaled down).
struct CellContent {
    bool shows;
    int64_t longestWord;
};
CellContent ReckonCellContent(Document* doc, const Story* story);

// The table of the collected rows; null when no row has cells.
TableObject* BuildHtmlTable(HtmlReader* r, HtmlTableLevel* level) {
    Document* doc = r->document;
    std::vector<int> rows;
    rows.reserve(size_t(level->rowCount));
    for (int i = 0; i < level->rowCount; ++i)
        if (level->rows[i].cellCount > 0) rows.push_back(i);
    if (rows.empty()) return nullptr;
    Table* table = NewTable(doc, int(rows.size()), 0);
    if (!table) return nullptr;
    table->kind = kTableOfObject;
    table->referenceWidth = kDefaultReferenceWidth;
    // No cell can reach past the sum of all column spans: the grid is that
    // wide (at most kGridColumns), not the widest a table may be.
    int64_t spanSum = 0;
    for (int ri : rows)
        for (int c = 0; c < level->rows[ri].cellCount; ++c)
            spanSum += level->rows[ri].cells[c].colSpan > 0 ? level->rows[ri].cells[c].colSpan : 1;
    const int gridColumns = int(spanSum < kGridColumns ? spanSum : kGridColumns);
    std::vector<GridColumn> grid(size_t(gridColumns), GridColumn{-1, -1, 0, 0, -1});
    std::vector<HtmlLength> widths(size_t(gridColumns), HtmlLength{kLengthNone, 0});
    // Per column: whether a cell of it shows anything, its longest word
    // with the cell's padding, and the most padding of its cells.
    std::vector<char> filled(size_t(gridColumns), 0);
    std::vector<int64_t> longest(size_t(gridColumns), 0), padding(size_t(gridColumns), 2 * kDefaultCellMargin);
    std::vector<int> spans;  // per table cell of the table, row by row
    spans.reserve(size_t(level->cellTotal) + size_t(rows.size()) * 2);
    // The grid's columns from here on have never been occupied: the walks
    // over the grid stop here.
    int gridUsed = 0;
    bool failed = false;
    for (size_t ri = 0; ri < rows.size() && !failed; ++ri) {
        HtmlTableRow& row = level->rows[rows[ri]];
        const int r0 = int(ri);
        // a. Cells onto the grid.
        int column = 0;
        for (int c = 0; c < row.cellCount; ++c) {
            HtmlTableCell& cell = row.cells[c];
            while (column < gridColumns && grid[size_t(column)].countdown > 0) ++column;
            if (column >= gridColumns) break;
            const int span = cell.colSpan > 0 ? cell.colSpan : 1;
            const int rowSpan = cell.rowSpan > 0 ? cell.rowSpan : 1;
            int got = 0;
            for (int k = column; k < column + span && k < gridColumns && grid[size_t(k)].countdown == 0; ++k, ++got)
                grid[size_t(k)] = GridColumn{r0, -1, column, rowSpan, c};
            cell.colSpan = got;
            if (column + got > gridUsed) gridUsed = column + got;
            column += got;
        }
        // b. Gaps before an occupied column get single fillers.
        int lastOccupied = -1;
        for (int k = 0; k < gridUsed; ++k)
            if (grid[size_t(k)].countdown > 0) lastOccupied = k;
        for (int k = 0; k < lastOccupied; ++k)
            if (grid[size_t(k)].countdown == 0) grid[size_t(k)] = GridColumn{r0, -1, k, 1, -1};
        // c. The occupants up to the first free column.
        int count = 0;
        for (int k = 0; k < gridColumns && grid[size_t(k)].countdown > 0; ++k)
            if (k == grid[size_t(k)].firstColumn) ++count;
        if (count > kMaxRowCells) count = kMaxRowCells;
        TableRow& tr = table->rows[ri];
        TableCell* cells = count > 0 ? AllocRowCells(doc, table, r0, count) : nullptr;
        if (!cells) {
            failed = true;
            break;
        }
        std::memset(cells, 0, sizeof(TableCell) * size_t(count));
        // e. Occupants in column order.
        int t = 0;
        // The tallest height a cell of this row alone asks for: a row
        // without a height of its own is at least that tall, as browsers
        // make it (pages exported by word processors give their row
        // heights on the cells).
        int32_t cellHeight = 0;
        for (int k = 0; k < gridColumns && grid[size_t(k)].countdown > 0 && t < count;) {
            GridColumn& g = grid[size_t(k)];
            int span = 0;
            while (k + span < gridColumns && grid[size_t(k + span)].countdown > 0 &&
                   grid[size_t(k + span)].row == g.row && grid[size_t(k + span)].firstColumn == g.firstColumn)
                ++span;
            TableCell& out = cells[t];
            out.link = -1;
            if (g.row == r0) {
                if (g.cell >= 0 && row.cells[g.cell].story) {
                    HtmlTableCell& in = row.cells[g.cell];
                    out.story = in.story;
                    in.story = nullptr;  // the table owns it now
                    out.flags = kCellHoldsStory;
                    out.format = in.objectFormat;
                    std::memcpy(out.margins, in.margins, sizeof out.margins);
                    out.options = uint16_t((in.valign & 3) << 8);
                    out.story->owner = table;
                    const CellContent content = ReckonCellContent(doc, out.story);
                    const int64_t sides = std::max<int>(0, out.margins[0]) + std::max<int>(0, out.margins[2]);
                    // A cell over several columns needs its word's width of them together.
                    for (int j = 0; j < span && k + j < gridColumns; ++j) {
                        filled[size_t(k + j)] |= content.shows ? 1 : 0;
                        padding[size_t(k + j)] = std::max(padding[size_t(k + j)], sides);
                        longest[size_t(k + j)] = std::max(longest[size_t(k + j)], (content.longestWord + sides) / span);
                    }
                    // A spanning cell's width is that of all its columns.
                    HtmlLength share = in.width;
                    if (span > 1 && share.kind != kLengthNone) share.value /= span;
                    // A cell without a width of its own takes its columns' col widths.
                    for (int j = 0; j < span && k + j < gridColumns; ++j)
                        MergeHtmlLength(&widths[size_t(k + j)], share.kind == kLengthNone && k + j < level->columnCount
                                                                   ? level->columnWidths[k + j]
                                                                   : share);
                    if (in.rowSpan > 1) out.flags |= kCellMergeOrigin;
                    else if (in.height.kind == kLengthAbsolute) cellHeight = std::max(cellHeight, in.height.value);
                } else {
                    out.story = NewEmptyCellStory(doc, r->paraFormat);
                    if (out.story) {
                        out.story->owner = table;
                        out.flags = kCellHoldsStory;
                    }
                    const int16_t defaults[4] = {kDefaultCellMargin, 0, kDefaultCellMargin, 0};
                    std::memcpy(out.margins, defaults, sizeof out.margins);
                }
            } else {
                // A row span from above continues here.
                TableRow& above = table->rows[ri - 1];
                if (g.cellIndex >= 0 && g.cellIndex < above.cellCount) {
                    TableCell& origin = above.cells[g.cellIndex];
                    origin.link = int16_t(t);
                    out.format = origin.format;
                    std::memcpy(out.margins, origin.margins, sizeof out.margins);
                    out.options = origin.options;
                }
                out.flags = kCellMerged;
            }
            for (int j = 0; j < span; ++j) grid[size_t(k + j)].cellIndex = t;
            spans.push_back(span);
            ++t;
            k += span;
        }
        // f. Row flags and height: an HTML row height is a least height.
        tr.flags = uint16_t((row.flags & kHeaderRow) | kRowMayBreak);
        const int32_t height =
            row.height.kind == kLengthAbsolute && row.height.value > 0 ? row.height.value : cellHeight;
        if (height > 0) {
            tr.flags |= kRowHeightAtLeast;
            tr.specifiedHeight = int16_t(height > 32000 ? 32000 : height);
        } else {
            tr.flags |= kRowHeightAuto;
        }
        // g. One row of every span is used up.
        for (int k = 0; k < gridUsed; ++k) {
            GridColumn& g = grid[size_t(k)];
            if (g.countdown > 0 && --g.countdown == 0) g = GridColumn{-1, -1, 0, 0, -1};
        }
    }
    if (failed) {
        // Cells already moved to the table go with it.
        FreeTable(table);
        return nullptr;
    }
    // 4-6. Column widths in tenths of a percent or 1/1200 inch.
    int columns = 0;
    {
        size_t i = 0;
        for (int ri = 0; ri < table->rowCount; ++ri) {
            int sum = 0;
            for (int k = 0; k < table->rows[ri].cellCount; ++k) sum += spans[i++];
            if (sum > columns) columns = sum;
        }
    }
    // A column in pixels is at least as wide as its longest word, as
    // browsers widen it (one a pixel wide stood its words letter by
    // letter), up to the most the table can be wide.
    const int64_t areaAtMost = HtmlTableAreaAtMost(r, level);
    const int64_t whole = std::max<int64_t>(1, areaAtMost > 0 ? areaAtMost : HtmlBodyColumnWidth(doc));
    for (int k = 0; k < columns && k < gridColumns; ++k)
        if (widths[size_t(k)].kind == kLengthAbsolute && widths[size_t(k)].value < longest[size_t(k)])
            widths[size_t(k)].value = int32_t(std::max<int64_t>(widths[size_t(k)].value, std::min(longest[size_t(k)], whole)));
    int free = 0, relative = 0, freeEmpty = 0;
    bool absolute = false;
    for (int k = 0; k < columns; ++k) {
        if (widths[size_t(k)].kind == kLengthNone) {
            ++free;
            if (k < gridColumns && !filled[size_t(k)]) ++freeEmpty;
        } else if (widths[size_t(k)].kind == kLengthRelative) {
            relative += widths[size_t(k)].value;
        } else {
            absolute = true;
        }
    }
    int rest = (absolute ? 800 : 1000) - relative;
    if (rest < 10) rest = 200;
    // Columns without a width share what is left, those whose cells show
    // nothing only as much as their padding takes, as browsers lay them
    // (even shares of empty columns squeezed the filled one, a page of
    // tables nested in their last cells down to a letter's width); when
    // every one is empty they share evenly.
    const int emptyCount = freeEmpty < free ? freeEmpty : 0;
    auto emptyShare = [&](int k) {
        return int(std::clamp<int64_t>((padding[size_t(k)] * 1000 + whole - 1) / whole, 1, std::max(1, rest / free)));
    };
    int emptySum = 0;
    for (int k = 0; k < columns && emptyCount; ++k)
        if (widths[size_t(k)].kind == kLengthNone && k < gridColumns && !filled[size_t(k)]) emptySum += emptyShare(k);
    int share = free ? std::max(1, (rest - emptySum) / (free - emptyCount)) : 0;
    auto freeShare = [&](int k) { return emptyCount && k < gridColumns && !filled[size_t(k)] ? emptyShare(k) : share; };
    // Columns given in pixels take their width from what the table stands
    // in, and the others share what they leave (a fixed 80 % for the
    // others made a 200-pixel menu beside a free column wider than the
    // page, whose right side was cut off at the page's edge); columns in
    // pixels wider than the table together are narrowed to it. The width
    // is at most that of the body's text area through the tables and cells
    // around this one, so the shares only ever get smaller.
    int32_t absoluteScale = 1000;
    const int64_t area = absolute ? HtmlTableAreaAtMost(r, level) : 0;
    if (area > 0) {
        int64_t fixedSum = 0;
        for (int k = 0; k < columns; ++k)
            if (widths[size_t(k)].kind == kLengthAbsolute) fixedSum += widths[size_t(k)].value;
        const int64_t room = area - area * std::min(relative, 1000) / 1000;
        if (fixedSum > room && room > 0) absoluteScale = int32_t(room * 1000 / fixedSum);
        const int64_t left = room - fixedSum * absoluteScale / 1000;
        const int64_t fairShare = free ? (left * 1000 / area - emptySum) / (free - emptyCount) : 0;
        if (free && fairShare >= 10 && fairShare < share) share = int(fairShare);
    }
    size_t i = 0;
    for (int ri = 0; ri < table->rowCount; ++ri) {
        int column = 0;
        for (int k = 0; k < table->rows[ri].cellCount; ++k) {
            TableCell& cell = table->rows[ri].cells[k];
            const int span = spans[i++];
            // A cell over several columns is as wide as they are together:
            // those in pixels and the shares of the others (a heading cell
            // over a 160-pixel menu and a free column spans both).
            int64_t fixedPart = 0, sharePart = 0;
            for (int j = column; j < column + span && j < gridColumns; ++j) {
                const HtmlLength& w = widths[size_t(j)];
                if (w.kind == kLengthAbsolute) fixedPart += int64_t(w.value) * absoluteScale / 1000;
                else sharePart += w.kind == kLengthRelative ? w.value : freeShare(j);
            }
            // Shares of a table narrower than the column are shares of its
            // own width. (A width in pixels leaves the shares: it is what
            // pages written for a screen of their time give every table.)
            if (level->width.kind == kLengthRelative && level->width.value > 0 && level->width.value < 1000)
                sharePart = sharePart * level->width.value / 1000;
            // Over columns of both kinds the pixels become a share of the
            // width the others share (the layout reckons shares of the
            // table's width, which the area is at most); the row's last cell
            // takes what the row leaves, so that it ends where the others do.
            const bool fixed = fixedPart > 0 && sharePart == 0;
            const bool mixed = fixedPart > 0 && sharePart > 0;
            const int64_t reference = area > 0 ? area : kDefaultReferenceWidth;
            int width = int(fixed ? fixedPart : mixed ? sharePart + fixedPart * 1000 / reference : sharePart);
            if (mixed && k == table->rows[ri].cellCount - 1) width = 0;
            cell.preferredWidth = int16_t(width > 32000 ? 32000 : width);
            cell.options = uint16_t((cell.options & ~kCellWidthModeMask) |
                                    (fixed ? kCellWidthAbsolute : kCellWidthRelative));
            column += span;
        }
    }
    TableObject* object = CreateTableObject(doc, table, 0, 0, nullptr);
    if (!object) {
        FreeTable(table);
        return nullptr;
    }
    table->owner = object;
    return object;
}

// Builds the level's table and anchors it in the current story (the
// story the table stands in).
void AnchorHtmlTable(HtmlReader* r, HtmlTableLevel* level) {
    TableObject* object = BuildHtmlTable(r, level);
    FreeHtmlTableRows(r, level);
    if (!object) return;
    Document* doc = r->document;
    if (!r->story) {
        FreeTableObject(object);
        return;
    }
    if (HtmlPendingHasContent(r)) EndHtmlParagraph(r);
    // The table's own align places it on the line (its paragraph's
    // alignment); without one the alignment around it does.
    const int16_t around = r->props.alignment;
    if (level->alignment >= 0) r->props.alignment = int16_t(level->alignment);
    StartHtmlParagraphFormat(r);
    r->props.alignment = around;
    r->pendingLength = 0;
    // Registered first: the paragraph's fill then finds the handle as the
    // newest instead of searching a table of every object of the page.
    const uint32_t handle = RegisterObjectHandle(doc, object);
    Paragraph* para = handle ? NewParagraph(doc, kObjectEscUnits, 1) : nullptr;
    if (!para || !FillObjectParagraph(doc, para, object, 1)) {
        if (para) FreeParagraph(doc, para);
        if (handle) ReleaseObjectHandle(doc, handle);
        FreeTableObject(object);
        return;
    }
    para->length = kObjectEscUnits;
    para->flags |= kParaObject;
    para->paraFormat = uint16_t(r->paraFormat);
    para->prev = r->storyLast;
    para->next = nullptr;
    if (r->storyLast) r->storyLast->next = para;
    else r->story->first = para;
    r->storyLast = para;
    r->blockTopMargin = level->topMargin;
    CollapseHtmlMargins(r, para);
    object->anchorStory = r->story;
    object->anchorParagraph = para;
    object->anchorOffset = 0;
    object->anchorRun = 0;
    r->paragraphStarted = 0;
}

void CloseHtmlTableCell(HtmlReader* r) {
    HtmlTableLevel* level = Top(r);
    if (!level || !level->cellOpen) return;
    CloseHtmlStory(r, 1);
    level->cellOpen = 0;
}

// The cell's and the row's own style entries, when their closing tags are
// missing.
void PopOpenCellStyle(HtmlReader* r) {
    HtmlTableLevel* level = Top(r);
    if (!level || !level->cellTag) return;
    PopHtmlStyle(r, level->cellTag + 1);
    level->cellTag = 0;
}

void PopOpenRowStyle(HtmlReader* r) {
    HtmlTableLevel* level = Top(r);
    if (!level || !level->rowPushed) return;
    PopHtmlStyle(r, kTagTr + 1);
    level->rowPushed = 0;
}

// A box cannot go on over a page: only a table that is sure to be shorter
// than the page's text floats. Its height is reckoned high rather than
// low: a letter six tenths of its size wide (an ideograph a whole size), a
// line a quarter taller than its largest letters or as tall as its
// tallest picture, every letter breaking the line where it no longer fits,
// a nested table's cells sharing their cell's width evenly.
constexpr int kLetterWidthPerMille = 600;
constexpr int kLineHeightPerMille = 1250;
constexpr int32_t kRowRoom = 60;  // borders and spacing between rows

int64_t ReckonedTableHeight(Document* doc, const Table* table, int32_t width, int64_t limit);

// One paragraph's lines at the width.
int64_t ReckonedParagraphHeight(Document* doc, const Paragraph* p, int32_t width, int64_t limit) {
    if (p->flags & kParaObject) {
        if (const Table* nested = GetParagraphTable(doc, p)) return ReckonedTableHeight(doc, nested, width, limit);
        const InlineObject* object = GetParagraphObject(doc, p);
        return object ? object->height : 0;
    }
    const ParaFormat* pf = GetParagraphFormat(doc, p);
    CharFormat g = doc->charFormats.items[pf->markFormat >= 0 && pf->markFormat < doc->charFormats.count ? pf->markFormat : 0];
    width = std::max<int32_t>(1, width - std::max<int32_t>(0, pf->leftIndent) - std::max<int32_t>(0, pf->rightIndent));
    const int exact = (pf->lineSpacing & 0x8000) ? (pf->lineSpacing & 0x3FFF) : 0;
    const int atLeast = (pf->lineSpacing & 0xC000) == 0x4000 ? (pf->lineSpacing & 0x3FFF) : 0;
    const int percent = (pf->lineSpacing & 0xC000) == 0 && pf->lineSpacing > 100 ? pf->lineSpacing : 100;
    auto lineOf = [&](int size) {
        const int line = int(int64_t(size) * kLineHeightPerMille / 1000 * percent / 100);
        return exact ? exact : std::max(line, atLeast);
    };
    int64_t height = std::max<int>(0, pf->spaceBefore) + std::max<int>(0, pf->spaceAfter);
    int64_t x = 0;
    int64_t tallest = lineOf(g.westernSize);
    uint16_t* text = p->text;
    for (int i = 0; i < p->length && height <= limit;) {
        const uint16_t u = text[i];
        if (u == kEscFormat && i + kFormatEscUnits <= p->length) {
            ApplyFormatInstruction(doc, p, text + i, &g);
            i += kFormatEscUnits;
            continue;
        }
        int64_t advance = 0, tall = lineOf(g.westernSize);
        if (u == kEscObject && i + kObjectEscUnits <= p->length) {
            const InlineObject* object = ObjectFromHandle(doc, uint32_t(text[i + 2]) | uint32_t(text[i + 3]) << 16);
            advance = object ? object->width : 0;
            if (object) tall = std::max<int64_t>(tall, object->height);
        } else if (u == '\n') {
            height += tallest;
            x = 0;
            tallest = tall;
            ++i;
            continue;
        } else if (u >= kEscFormat && u <= kEscMarker) {
            // A field's result or a marker: as wide as a few letters.
            advance = u == kEscField ? int64_t(g.westernSize) * 4 : 0;
        } else {
            advance = int64_t(g.westernSize) * (u >= 0x2E80 ? 1000 : kLetterWidthPerMille) / 1000;
        }
        if (x > 0 && x + advance > width) {
            height += tallest;
            x = 0;
            tallest = 0;
        }
        x += advance;
        tallest = std::max(tallest, tall);
        i += std::max(1, EscapeUnitsAt(text, i));
    }
    return height + tallest;
}

int64_t ReckonedStoryHeight(Document* doc, const Story* story, int32_t width, int64_t limit) {
    return ReckonedHtmlParagraphsHeight(doc, story ? story->first : nullptr, width, limit);
}

// Each row as tall as its tallest cell, the cells sharing the width evenly.
template <typename Row, typename Cell>
int64_t ReckonedRowsHeight(const Row* rows, int rowCount, int32_t width, int64_t limit, Cell cellHeight) {
    int64_t height = 0;
    for (int i = 0; i < rowCount && height <= limit; ++i) {
        const int cells = std::max(1, int(rows[i].cellCount));
        int64_t tallest = 0;
        for (int k = 0; k < rows[i].cellCount; ++k) {
            const auto& cell = rows[i].cells[k];
            const int32_t sides = std::max<int32_t>(0, cell.margins[0]) + std::max<int32_t>(0, cell.margins[2]);
            const int32_t inner = std::max<int32_t>(1, width / cells - sides);
            tallest = std::max(tallest, std::max<int32_t>(0, cell.margins[1]) + std::max<int32_t>(0, cell.margins[3]) +
                                            cellHeight(cell, inner, limit - height));
        }
        height += tallest + kRowRoom;
    }
    return height;
}

int64_t ReckonedTableHeight(Document* doc, const Table* table, int32_t width, int64_t limit) {
    return ReckonedRowsHeight(table->rows, table->rowCount, width, limit,
                              [&](const TableCell& cell, int32_t inner, int64_t left) -> int64_t {
                                  switch (cell.flags & kCellKindMask) {
                                  case kCellHoldsStory: return ReckonedStoryHeight(doc, cell.story, inner, left);
                                  case kCellHoldsTable: return ReckonedTableHeight(doc, cell.nested, inner, left);
                                  default: return 0;
                                  }
                              });
}

CellContent ReckonCellContent(Document* doc, const Story* story) {
    CellContent content{false, 0};
    for (const Paragraph* p = story ? story->first : nullptr; p; p = p->next) {
        if (p->flags & kParaObject) {
            // A nested table or picture in a paragraph of its own.
            content.shows = content.shows || p->length > 0;
            continue;
        }
        const ParaFormat* pf = GetParagraphFormat(doc, p);
        CharFormat g = doc->charFormats.items[pf->markFormat >= 0 && pf->markFormat < doc->charFormats.count ? pf->markFormat : 0];
        int64_t word = 0, longestHere = 0;
        uint16_t* text = p->text;
        for (int i = 0; i < p->length;) {
            const uint16_t u = text[i];
            if (u == kEscFormat && i + kFormatEscUnits <= p->length) {
                ApplyFormatInstruction(doc, p, text + i, &g);
                i += kFormatEscUnits;
                continue;
            }
            int64_t advance = 0;
            bool breaks = false;
            if (u == kEscObject && i + kObjectEscUnits <= p->length) {
                content.shows = true;
                breaks = true;
            } else if (u >= kEscFormat && u <= kEscMarker) {
                advance = u == kEscField ? int64_t(g.westernSize) * 4 : 0;
                content.shows = content.shows || u == kEscField;
            } else if (u == ' ' || u == '\n' || u == '\t' || u == 0x200B) {
                breaks = true;
            } else {
                // An ideograph is a word of its own.
                advance = int64_t(g.westernSize) * (u >= 0x2E80 ? 1000 : kLetterWidthPerMille) / 1000;
                breaks = u >= 0x2E80;
                content.shows = content.shows || u != 0xA0;
            }
            word += advance;
            longestHere = std::max(longestHere, word);
            if (breaks) word = 0;
            i += std::max(1, EscapeUnitsAt(text, i));
        }
        content.longestWord = std::max(content.longestWord, longestHere + std::max<int>(0, pf->leftIndent) + std::max<int>(0, pf->rightIndent));
    }
    return content;
}

bool ShortEnoughToFloat(HtmlReader* r, const HtmlTableLevel* level, int32_t width) {
    const Section& s = r->document->sections.items[0];
    const int64_t page = int64_t(s.pageHeight) - s.marginTop - s.marginBottom;
    const int64_t limit = page * 9 / 10;
    // The caption's paragraphs, at the end of the story the table stands in, go in the box too.
    const Paragraph* caption = level->beforeCaption ? level->beforeCaption->next : level->returnStory ? level->returnStory->first : nullptr;
    const int64_t height = ReckonedHtmlParagraphsHeight(r->document, caption, width, limit);
    return height + ReckonedRowsHeight(level->rows, level->rowCount, width, limit - height,
                                       [&](const HtmlTableCell& cell, int32_t inner, int64_t left) {
                                           return ReckonedStoryHeight(r->document, cell.story, inner, left);
                                       }) <= limit;
}

// The width a table of the body's own text with align=left or right
// floats in: its width, narrower than the column; 0 when it does not
// float (nested, without a width, as wide as the column, too long).
int32_t FloatingTableWidth(HtmlReader* r, const HtmlTableLevel* level) {
    Document* doc = r->document;
    if ((level->alignment != 0 && level->alignment != 1) || r->tableDepth != 1 || r->story != &doc->body ||
        !r->inBody || r->form.object || doc->sections.count <= 0)
        return 0;
    const int32_t column = HtmlBodyColumnWidth(doc);
    int32_t width = 0;
    if (level->width.kind == kLengthAbsolute) width = level->width.value;
    else if (level->width.kind == kLengthRelative) width = int32_t(int64_t(column) * level->width.value / 1000);
    // A box narrower than half an inch would stand its words letter by letter.
    if (width < kHtmlNarrowestFloat || width >= column || !ShortEnoughToFloat(r, level, width)) return 0;
    return width;
}

// Anchors the finished table in a box at the column's side, the body's
// text going on beside it; false when it cannot float.
bool AnchorFloatingTable(HtmlReader* r, HtmlTableLevel* level) {
    const int32_t width = FloatingTableWidth(r, level);
    if (!width) return false;
    // The text before the table ends first: the box stands at the top of
    // the paragraph after it.
    if (HtmlPendingHasContent(r) && !EndHtmlParagraph(r)) return false;
    // The caption's paragraphs, at the story's end, go with the table.
    Story* body = r->story;
    Paragraph* caption = level->beforeCaption ? level->beforeCaption->next : body->first;
    Paragraph* captionLast = caption ? r->storyLast : nullptr;
    DetachHtmlParagraphs(r, level->beforeCaption);
    Story* box = FloatHtmlTable(r, level->alignment + 1, width);
    Paragraph* last = r->storyLast;
    if (!box) {
        if (caption) {
            // Back where they stood.
            caption->prev = last;
            if (last) last->next = caption;
            else body->first = caption;
            r->storyLast = captionLast;
        }
        return false;
    }
    // The box has the table's width: the table fills it.
    level->width = HtmlLength{kLengthNone, 0};
    if (caption) {
        caption->prev = nullptr;
        box->first = caption;
    }
    SetHtmlStory(r, box, captionLast);
    AnchorHtmlTable(r, level);
    CloseHtmlStory(r, 1);
    SetHtmlStory(r, body, last);
    return true;
}

void OpenHtmlTable(HtmlReader* r, const HtmlTagRecord* tag, HtmlStyleProps* flags) {
    if (r->tableDepth >= kHtmlMaxTableLevels) return;
    HtmlTableLevel& level = r->tables[r->tableDepth++];
    std::memset(&level, 0, sizeof level);
    level.alignment = -1;
    for (int i = 0; i < kHtmlMaxAttributes && tag->attrName[i]; ++i) {
        const int id = FindHtmlAttribute(tag->attrName[i]);
        if (id == kAttrAlign && tag->attrValue[i]) {
            const int place = FindHtmlKeyword(kAttrAlign, tag->attrValue[i]);
            level.alignment = place >= 0 && place <= 2 ? place : -1;  // left, right, centre
        } else if (id == kAttrCellspacing && tag->attrValue[i]) {
            level.cellSpacing = ParseHtmlPixels(tag->attrValue[i]);
        }
    }
    // CSS float places the table as align does (and may float it).
    if (const int side = HtmlFloatSide(r, kTagTable, tag); side > 0) level.alignment = side - 1;
    // Its own auto side margins centre it.
    if (level.alignment < 0 && (flags->set & (kPropLeftMargin | kPropRightMargin))) {
        auto isAuto = [](const HtmlLength& l) { return l.kind == kLengthNone && l.value == kLengthAutoValue; };
        const bool left = isAuto(r->props.leftMargin), right = isAuto(r->props.rightMargin);
        if (left && right) level.alignment = 2;
    }
    level.width = r->props.width;
    level.height = r->props.height;
    r->props.width = r->props.height = HtmlLength{kLengthNone, 0};
    flags->set |= kPropWidth | kPropHeight;
    level.returnStory = r->story;
    level.returnLast = r->storyLast;
    level.beforeCaption = r->storyLast;
    // The margin pending before the table is the table's, not its first
    // cell's.
    level.topMargin = r->blockTopMargin;
    r->blockTopMargin = 0;
    level.listDepth = r->listDepth;
    level.listsTooDeep = r->listsTooDeep;
    level.inListItem = r->inListItem;
    std::memcpy(level.lists, r->lists, sizeof(HtmlListLevel) * size_t(r->listDepth));
    r->listDepth = 0;
    r->listsTooDeep = 0;
    r->inListItem = 0;
    SetHtmlStory(r, nullptr, nullptr);
}

// A caption's text is a centred paragraph before the table, in the story
// the table stands in.
void OpenHtmlCaption(HtmlReader* r, HtmlTableLevel* level, HtmlTagRecord* tag) {
    if (level->cellOpen || level->captionOpen || level->rowCount > 0) return;
    SetHtmlStory(r, level->returnStory, level->returnLast);
    if (!r->story) return;
    r->blockTopMargin = level->topMargin;
    level->topMargin = 0;
    HtmlStyleProps restore;
    BeginHtmlRestore(r, &restore);
    r->props.alignment = 2;
    restore.set |= kPropAlignment;
    ApplyHtmlTagRules(r, kTagCaption, &restore);
    ApplyHtmlDefaultLook(r, kTagCaption, &restore);
    ApplyHtmlTagAttributes(r, kTagCaption, tag, &restore);
    PushHtmlStyle(r, &restore, kTagCaption);
    StartHtmlParagraphFormat(r);
    level->captionOpen = 1;
}

void CloseHtmlCaption(HtmlReader* r) {
    HtmlTableLevel* level = Top(r);
    if (!level || !level->captionOpen) return;
    EndHtmlPendingParagraph(r);
    level->returnLast = r->storyLast;
    level->captionOpen = 0;
    PopHtmlStyle(r, kTagCaption + 1);
    SetHtmlStory(r, nullptr, nullptr);
}

// Closes the innermost table; one that its closing tag ends may float.
void CloseHtmlTable(HtmlReader* r, bool byItsTag = false) {
    HtmlTableLevel* level = Top(r);
    if (!level) return;
    CloseHtmlCaption(r);
    PopOpenCellStyle(r);
    PopOpenRowStyle(r);
    SetHtmlStory(r, level->returnStory, level->returnLast);
    PopHtmlStyle(r, kTagTable + 1);
    r->listDepth = level->listDepth;
    r->listsTooDeep = level->listsTooDeep;
    r->inListItem = level->inListItem;
    std::memcpy(r->lists, level->lists, sizeof(HtmlListLevel) * size_t(level->listDepth));
    if (!byItsTag || !AnchorFloatingTable(r, level)) AnchorHtmlTable(r, level);
    --r->tableDepth;
}

// A table at its limits is ended where it stands; the rows that follow
// make another table below it.
void SplitFullTable(HtmlReader* r, HtmlTableLevel* level) {
    SetHtmlStory(r, level->returnStory, level->returnLast);
    AnchorHtmlTable(r, level);
    level->returnLast = level->beforeCaption = r->storyLast;
    SetHtmlStory(r, nullptr, nullptr);
}

void AddHtmlTableRow(HtmlReader* r, HtmlStyleProps* flags) {
    HtmlTableLevel* level = Top(r);
    if (!level) return;
    if (level->rowCount >= kMaxTableRows || level->cellTotal + kMaxRowCells > kMaxNewTableCells)
        SplitFullTable(r, level);
    if (level->rowCount == level->rowCapacity) {
        const int capacity = level->rowCapacity ? level->rowCapacity * 2 : 8;
        auto* grown = static_cast<HtmlTableRow*>(ReallocMem(level->rows, uint32_t(capacity) * sizeof(HtmlTableRow), 0));
        if (!grown) return;
        level->rows = grown;
        level->rowCapacity = capacity;
    }
    HtmlTableRow& row = level->rows[level->rowCount++];
    std::memset(&row, 0, sizeof row);
    row.height = r->props.height;
    row.flags = uint16_t(level->headerRows ? kHeaderRow : 0);
    r->props.height = HtmlLength{kLengthNone, 0};
    flags->set |= kPropHeight;
}

void AddColumnWidths(HtmlTableLevel* level, HtmlLength width, int span);

// A row holds no more cells than the model's tables do: the text of the
// cells past the last joins that cell, each cell's text a paragraph of its
// own, rather than standing run together in the text above the table. The
// empty paragraph that ended the cell goes, so the cell ends once.
void ReopenLastCell(HtmlReader* r, HtmlTableRow& row) {
    Story* story = row.cellCount > 0 ? row.cells[row.cellCount - 1].story : nullptr;
    if (!story) return;
    SetHtmlStory(r, story, nullptr);
    Paragraph* end = r->storyLast;
    if (end && end->prev && end->length == 0) {
        DetachHtmlParagraphs(r, end->prev);
        FreeParagraph(r->document, end);
    }
}

void AddHtmlTableCell(HtmlReader* r, HtmlStyleProps* flags) {
    HtmlTableLevel* level = Top(r);
    if (!level) return;
    // A cell without a row opens one.
    if (level->rowCount == 0) AddHtmlTableRow(r, flags);
    if (level->rowCount == 0) return;
    HtmlTableRow& row = level->rows[level->rowCount - 1];
    if (row.cellCount >= kMaxRowCells) {
        ReopenLastCell(r, row);
        return;
    }
    if (row.cellCount == row.cellCapacity) {
        const int capacity = row.cellCapacity ? row.cellCapacity * 2 : 4;
        auto* grown = static_cast<HtmlTableCell*>(ReallocMem(row.cells, uint32_t(capacity) * sizeof(HtmlTableCell), 0));
        if (!grown) return;
        row.cells = grown;
        row.cellCapacity = capacity;
    }
    Document* doc = r->document;
    HtmlStyleProps& p = r->props;
    HtmlTableCell cell;
    std::memset(&cell, 0, sizeof cell);
    cell.width = p.width;
    if (level->groupHasCols < 0) {  // a colgroup left open by the rows
        AddColumnWidths(level, level->groupWidth, -level->groupHasCols);
        level->groupHasCols = 0;
    }
    cell.height = p.height;
    p.width = p.height = HtmlLength{kLengthNone, 0};
    // A cell's text starts at the cell's own edges: the margins of the
    // blocks around the table placed the table, not the text inside it.
    SetAbsoluteLength(&p.leftMargin, 0);
    SetAbsoluteLength(&p.rightMargin, 0);
    flags->set |= kPropWidth | kPropHeight | kPropLeftMargin | kPropRightMargin;
    // Cells mostly repeat the borders and background of the cell before.
    auto& memo = r->cellMemo;
    if (!memo.valid || memo.background != p.cellBackground || memo.pageColour != r->pageColour ||
        std::memcmp(memo.borders, p.cellBorder, sizeof memo.borders) != 0) {
        ObjectFormat format;
        InitObjectFormat(&format);
        MakeBorderLine(p.cellBorder[kCellBorderTop], &format.borders.top);
        MakeBorderLine(p.cellBorder[kCellBorderBottom], &format.borders.bottom);
        MakeBorderLine(p.cellBorder[kCellBorderLeft], &format.borders.left);
        MakeBorderLine(p.cellBorder[kCellBorderRight], &format.borders.right);
        if (p.cellBackground != r->pageColour) {
            format.shading.pattern = 1;
            format.shading.colour1 = format.shading.colour2 = p.cellBackground;
            format.shading.percent = format.shading.percent2 = 100;
        }
        memo.format = FindOrAddObjectFormat(doc, &format);
        memo.valid = memo.format >= 0;
        memo.background = p.cellBackground;
        memo.pageColour = r->pageColour;
        std::memcpy(memo.borders, p.cellBorder, sizeof memo.borders);
    }
    const int formatIndex = memo.format;
    cell.objectFormat = int16_t(formatIndex < 0 ? 0 : formatIndex);
    const int spacing = level->cellSpacing > 0 ? level->cellSpacing : 0;
    for (int i = 0; i < 4; ++i) {
        int32_t margin = p.cellPadding[i] < 0 ? 0 : p.cellPadding[i];
        if (i == 0) margin += spacing / 2;
        if (i == 2) margin += spacing - spacing / 2;
        cell.margins[i] = int16_t(margin > 32000 ? 32000 : margin);
    }
    cell.valign = p.valign;
    cell.colSpan = p.colSpan;
    cell.rowSpan = p.rowSpan;
    p.colSpan = p.rowSpan = 0;
    cell.story = NewCellStory(doc);
    if (!cell.story) return;
    row.cells[row.cellCount++] = cell;
    ++level->cellTotal;
    SetHtmlStory(r, cell.story, nullptr);
}

void AddColumnWidths(HtmlTableLevel* level, HtmlLength width, int span) {
    for (int i = 0; i < span && level->columnCount < kHtmlMaxColumnWidths; ++i) level->columnWidths[level->columnCount++] = width;
}

// col and colgroup: their span (1 to 1000) and width, from the attribute
// or the style; a col in a group without a width takes the group's. A
// group is held open until its end or its first col.
void AddHtmlColumns(HtmlReader* r, HtmlTableLevel* level, const HtmlTagRecord* tag, bool group) {
    if (level->rowCount > 0) return;
    int span = 1;
    HtmlLength width{kLengthNone, 0};
    for (int i = 0; i < kHtmlMaxAttributes && tag->attrName[i]; ++i) {
        const wchar_t* value = tag->attrValue[i];
        if (!value) continue;
        const int id = FindHtmlAttribute(tag->attrName[i]);
        if (CompareWideStrings(tag->attrName[i], L"span", 0) == 0) {
            const long n = std::wcstol(value, nullptr, 10);
            span = n < 1 ? 1 : n > 1000 ? 1000 : int(n);
        } else if (id == kAttrWidth && !std::wcschr(value, L'*')) {
            ParseCssLength(value, &width);
        }
    }
    HtmlStyleProps fresh = r->props;
    fresh.width = HtmlLength{kLengthNone, 0};
    HtmlStyleProps saved = r->props;
    r->props = fresh;
    ApplyHtmlTagRules(r, group ? kTagColgroup : kTagCol, nullptr);
    ApplyHtmlTagAttributes(r, group ? kTagColgroup : kTagCol, tag, nullptr);
    if (r->props.width.kind != kLengthNone) width = r->props.width;
    r->props = saved;
    if (group) {
        if (level->groupHasCols < 0) AddColumnWidths(level, level->groupWidth, -level->groupHasCols);
        level->groupWidth = width;
        level->groupHasCols = -span;  // no col yet: the group's own span
        return;
    }
    if (level->groupHasCols < 0) level->groupHasCols = 1;
    if (width.kind == kLengthNone && level->groupHasCols) width = level->groupWidth;
    AddColumnWidths(level, width, span);
}

// The cell's first paragraph takes the cell's formatting (its alignment).
void StartCellParagraph(HtmlReader* r) {
    if (r->story) StartHtmlParagraphFormat(r);
}

}  // namespace

void DetachHtmlParagraphs(HtmlReader* r, Paragraph* keep) {
    Paragraph* first = keep ? keep->next : r->story->first;
    if (!first) return;
    for (Paragraph* p = first; p; p = p->next)
        if (p == r->countedTo) {
            for (Paragraph* q = first; q != p->next; q = q->next) --r->countedParagraphs;
            r->countedTo = keep;
            break;
        }
    if (keep) keep->next = nullptr;
    else r->story->first = nullptr;
    r->storyLast = keep;
}

int64_t ReckonedHtmlParagraphsHeight(Document* doc, const Paragraph* first, int32_t width, int64_t limit) {
    int64_t height = 0;
    for (const Paragraph* p = first; p && height <= limit; p = p->next)
        height += ReckonedParagraphHeight(doc, p, width, limit - height);
    return height;
}

int OnHtmlTableTag(HtmlReader* r, int tagId, HtmlTagRecord* tag) {
    HtmlTableLevel* level = Top(r);
    if (tagId != kTagTable && !level) return 0;
    HtmlStyleProps restore;
    switch (tagId) {
    case kTagTable:
        // A table ends the form control whose text it would stand in: the
        // control's story is freed when the control is made, and the table
        // returns to the story it was opened in.
        FinishHtmlFormControl(r);
        if (level && !level->cellOpen) CloseHtmlTable(r);
        // Text of the cell before a table inside it stays before the table.
        if (EndHtmlPendingParagraph(r)) return 1;
        CloseHtmlBlockStyles(r);
        BeginHtmlRestore(r, &restore);
        ApplyHtmlTagRules(r, tagId, &restore);
        ApplyHtmlTagAttributes(r, tagId, tag, &restore);
        ApplyHtmlTableAttributes(r, tag, &restore);
        OpenHtmlTable(r, tag, &restore);
        PushHtmlStyle(r, &restore, tagId);
        return 0;
    case kTagTable + 1:
        CloseHtmlTableCell(r);
        level->rowOpen = 0;
        CloseHtmlTable(r, true);
        return 0;
    case kTagCaption: OpenHtmlCaption(r, level, tag); return 0;
    case kTagCaption + 1: CloseHtmlCaption(r); return 0;
    case kTagTr:
        CloseHtmlCaption(r);
        CloseHtmlTableCell(r);
        PopOpenCellStyle(r);
        PopOpenRowStyle(r);
        BeginHtmlRestore(r, &restore);
        ApplyHtmlTagRules(r, tagId, &restore);
        ApplyHtmlTagAttributes(r, tagId, tag, &restore);
        ApplyHtmlTableAttributes(r, tag, &restore);
        AddHtmlTableRow(r, &restore);
        level->rowOpen = 1;
        PushHtmlStyle(r, &restore, tagId);
        level->rowPushed = 1;
        return 0;
    case kTagTr + 1:
        CloseHtmlTableCell(r);
        PopOpenCellStyle(r);
        level->rowOpen = 0;
        PopOpenRowStyle(r);
        return 0;
    case kTagTd:
    case kTagTh:
        CloseHtmlCaption(r);
        CloseHtmlTableCell(r);
        PopOpenCellStyle(r);
        BeginHtmlElement(r, tagId, tag, &restore);
        ApplyHtmlTableAttributes(r, tag, &restore);
        AddHtmlTableCell(r, &restore);
        level->cellOpen = r->story != nullptr;
        PushHtmlStyle(r, &restore, tagId);
        level->cellTag = tagId;
        StartCellParagraph(r);
        return 0;
    case kTagTd + 1:
    case kTagTh + 1:
        CloseHtmlTableCell(r);
        PopOpenCellStyle(r);
        return 0;
    case kTagCol: AddHtmlColumns(r, level, tag, false); return 0;
    case kTagColgroup: AddHtmlColumns(r, level, tag, true); return 0;
    case kTagColgroup + 1:
        // A group without col elements stands for its span of columns.
        if (level->groupHasCols < 0) AddColumnWidths(level, level->groupWidth, -level->groupHasCols);
        level->groupHasCols = 0;
        return 0;
    case kTagThead: level->headerRows = 1; return 0;
    case kTagThead + 1: level->headerRows = 0; return 0;
    default: return 0;
    }
}

void CloseHtmlTablesAtEnd(HtmlReader* r) {
    while (r->tableDepth > 0) {
        CloseHtmlTableCell(r);
        CloseHtmlTable(r);
    }
}

void FreeHtmlTables(HtmlReader* r) {
    while (r->tableDepth > 0) FreeHtmlTableRows(r, &r->tables[--r->tableDepth]);
}
