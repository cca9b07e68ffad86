// Tables of a Word document: the cells' text goes into cell stories as the
// walk reads it, each row end files its row with the row's table
// properties, and the end of a table (the nesting depth falling below it)
// builds the document's table: cell geometry, margins, borders, shading
// and merges, and the object paragraph that holds the table in the story
// around it (the body, a header, or the cell of the table one level out).
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/compound_stream.h"
#include "base/int_math.h"
#include "base/memory.h"
#include "docmodel/border_format.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docstruct/authors.h"
#include "docstruct/revisions.h"
#include "docstruct/table.h"
#include "docstruct/table_edit.h"
#include "wordformat/word_string_tables.h"
#include "wordformat/word_clx.h"
#include "wordformat/word_colour_convert.h"
#include "wordformat/word_fib_reader.h"
#include "wordimport/word_importer.h"

namespace {

int16_t Units(int32_t twips) {
    int32_t v = MulDivRound(twips, 1200, 1440);
    if (v > 0x7FFF) v = 0x7FFF;
    if (v < -0x7FFF) v = -0x7FFF;
    return int16_t(v);
}

constexpr uint16_t kTcFirstMerged = 0x01, kTcMerged = 0x02, kTcVertical = 0x04, kTcBackward = 0x08,
                   kTcVertMerge = 0x20, kTcVertRestart = 0x40;
constexpr uint16_t kCellMergedLeft = 0x400;
constexpr uint16_t kCellNotUnlocked = 0x800;
constexpr uint16_t kMarginNotSet = 0xFFFF;

bool BrcIsZero(const Brc80& b) {
    return !b.dptLineWidth && !b.brcType && !b.ico && !b.dptSpace && !b.fShadow && !b.fFrame;
}
bool BrcIsNil(const Brc80& b) { return b.dptLineWidth == 0xFF && b.brcType == 0xFF; }

// One side of a cell: its own border in the cell's colour for that side,
// else the table's in the colour of the table's full border record.
void CellBorder(const Brc80& own, uint32_t ownColour, const Brc80& table, const Brc& tableFull, int version,
                BorderLine* out) {
    InitBorderLines(out, 1);
    const bool fromTable = BrcIsZero(own);
    const Brc80& use = fromTable ? table : own;
    if (BrcIsZero(use) || BrcIsNil(use)) return;
    ConvertBorder(&use, out, version);
    if (!fromTable && ownColour != kWordAutoColour) out->colour = int16_t(ConvertColorToIndex(ownColour));
    else if (fromTable && tableFull.brcType && tableFull.cv != kWordAutoColour)
        out->colour = int16_t(ConvertColorToIndex(tableFull.cv));
}

// The right and bottom lines of a double border keep their inner line
// first, as the top and left ones do.
void SwapAllDoubleBorderLines(BorderSet* set) {
    SwapDoubleBorderLines(set);
    for (BorderLine* l : {&set->right, &set->bottom}) {
        if (l->type == 2) std::swap(l->width, l->secondWidth);
    }
}

// A new cell story with its one empty paragraph, pushed as the target.
Story* PushCellStory(WordImporter* im) {
    Story* story = NewStory(im->document, kStoryCell, nullptr, 0);
    if (!story) return nullptr;
    im->storyStack.push_back(story);
    im->paragraphStack.push_back(story->first);
    im->currentTarget = story;
    im->lastParagraph = story->first;
    im->rereadProperties = 1;
    return story;
}

void PopTarget(WordImporter* im) {
    if (im->storyStack.size() > 1) {
        im->storyStack.pop_back();
        im->paragraphStack.pop_back();
    }
    im->currentTarget = im->storyStack.back();
    im->lastParagraph = im->paragraphStack.back();
}

// A filled cell story drops the empty paragraph it was made with; an
// empty one keeps it.
void TrimCellStory(Document* doc, Story* story) {
    Paragraph* first = story->first;
    if (!first || !first->next || !first->next->next || first->length != 0) return;
    story->first = first->next;
    story->first->prev = nullptr;
    first->next = nullptr;
    FreeParagraph(doc, first);
}

bool StoryHasText(const Story* story) {
    for (const Paragraph* p = story->first; p && p->next; p = p->next)
        if (p->length > 0 || p != story->first) return true;
    return false;
}

// The number of cells the row's properties describe.
int KnownCells(const Tap& tap) { return tap.itcMac < 0 ? 0 : tap.itcMac > kMaxTableCells ? kMaxTableCells : tap.itcMac; }

// The row's height and flags from its properties: the cells' largest top
// and bottom margins around the stored height, or exactly it, or automatic.
void SetRowHeight(TableRow& row, const Tap& tap) {
    const int n = row.cellCount;
    const int known = KnownCells(tap);
    int16_t top = 0, bottom = 0;
    for (int a = 0; a < n && a < known; ++a) {
        const uint16_t* own = tap.rgdxaCellMargin[a];
        int16_t t = int16_t(own[1] != kMarginNotSet ? own[1] : tap.dxaCellMarginDefault[1] != kMarginNotSet ? tap.dxaCellMarginDefault[1] : 0);
        int16_t b = int16_t(own[3] != kMarginNotSet ? own[3] : tap.dxaCellMarginDefault[3] != kMarginNotSet ? tap.dxaCellMarginDefault[3] : 0);
        if (t > top) top = t;
        if (b > bottom) bottom = b;
    }
    row.flags = uint16_t(row.flags & 3);
    if (tap.dyaRowHeight > 0) {
        row.height = row.specifiedHeight = Units(bottom + tap.dyaRowHeight + top);
    } else if (tap.dyaRowHeight < 0) {
        row.flags |= kRowHeightExactly;
        row.height = row.specifiedHeight = Units(bottom - tap.dyaRowHeight);
    } else {
        row.flags |= kRowHeightAuto;
        row.height = row.specifiedHeight = 0;
    }
    if (!tap.fCantSplit) row.flags |= kRowMayBreak;
    if (tap.fTableHeader) row.flags |= kRowHeading;
    if (tap.fBiDi) row.flags |= kRowRightToLeft;
}

// A cell's place (from the table's left edge `origin`, in twips), widths,
// margins, layout, borders and shading from the row's properties; false
// when the properties do not describe the cell (it then takes the place
// and width after the cell before it).
bool ConvertCellBorders(WordImporter* im, const Tap& tap, TableRow& row, int a, int position, int32_t origin) {
    Document* doc = im->document;
    const int n = row.cellCount;
    const int known = KnownCells(tap);
    const int version = im->version;
    TableCell& cell = row.cells[a];
    ObjectFormat format;
    InitObjectFormat(&format);
    if (a >= known) {
        // More cells than the row's properties describe: equal to the last known one.
        cell.x = a > 0 ? int16_t(row.cells[a - 1].x + row.cells[a - 1].width) : Units(tap.rgdxaCenter[0] - origin);
        cell.width = a > 0 ? row.cells[a - 1].width : 1200;
        cell.preferredWidth = cell.width;
        int f = FindOrAddObjectFormat(doc, &format);
        cell.format = int16_t(f < 0 ? 0 : f);
        return false;
    }
    const Tc& tc = tap.rgtc[a];
    const uint16_t tcFlags = version < 9 ? uint16_t(tc.flags & 0x1FF) : tc.flags;
    cell.x = Units(tap.rgdxaCenter[a] - origin);
    int32_t width = tap.rgdxaCenter[a + 1] - tap.rgdxaCenter[a];
    if (width < 0) width = 0;  // descending boundaries give an empty cell
    cell.width = Units(width);
    const uint16_t fts = uint16_t((tc.flags >> 9) & 7);
    if (fts == 1) {
        cell.preferredWidth = 0;
        cell.options = kCellWidthAuto;
    } else if (fts == 2) {
        cell.preferredWidth = int16_t(tc.wUnused / 5);
        cell.options = kCellWidthRelative;
    } else {
        cell.preferredWidth = cell.width < 2 ? 2 : cell.width;
        cell.options = kCellWidthAbsolute;
    }
    // Margins: the cell's own, else the row's default, else half the gap.
    const uint16_t* own = tap.rgdxaCellMargin[a];
    const uint16_t* def = tap.dxaCellMarginDefault;
    for (int side = 0; side < 4; ++side) {
        const bool horizontal = side == 0 || side == 2;
        int32_t v = own[side] != kMarginNotSet ? own[side] : def[side] != kMarginNotSet ? def[side]
                    : horizontal ? tap.dxaGapHalf : 0;
        cell.margins[side] = Units(v);
    }
    if (!im->sep.fUnlocked) cell.flags |= kCellNotUnlocked;
    cell.options = uint16_t(cell.options | ((tcFlags >> 7) & 3) << 8);
    if (tcFlags & kTcVertical) cell.options |= (tcFlags & kTcBackward) ? 0x30 : 0x10;

    // Borders: the cell's own, else the table's outer or inner ones.
    const Brc80* t = tap.rgbrcTable;  // top, left, bottom, right, insideH, insideV
    const Brc* full = tap.rgbrcTableNew;
    const uint32_t* colours = tap.rgcvCellBorder[a];  // top, left, bottom, right
    const bool firstRow = position == 0 || position == 3, lastRow = position == 2 || position == 3;
    const int top = firstRow ? 0 : 4, bottom = lastRow ? 2 : 4, left = a == 0 ? 1 : 5;
    const int right = a == n - 1 || a == known - 1 ? 3 : 5;
    CellBorder(tc.brcTop, colours[0], t[top], full[top], version, &format.borders.top);
    CellBorder(tc.brcBottom, colours[2], t[bottom], full[bottom], version, &format.borders.bottom);
    CellBorder(tc.brcLeft, colours[1], t[left], full[left], version, &format.borders.left);
    CellBorder(tc.brcRight, colours[3], t[right], full[right], version, &format.borders.right);
    SwapAllDoubleBorderLines(&format.borders);
    ConvertWordShading(tap.rgshdNew[a], tap.rgshd[a], &format.shading);
    int f = FindOrAddObjectFormat(doc, &format);
    cell.format = int16_t(f < 0 ? 0 : f);
    return true;
}

// A row read without row properties: equal columns over the section's
// text width, half a gap of 57 twips.
void SetEqualColumns(WordImporter* im, Tap* tap, int cells) {
    if (cells <= 0) return;
    cells = std::min(cells, kMaxTableCells);
    const int32_t text = int32_t(im->sep.xaPage) - im->sep.dxaLeft - im->sep.dxaRight - im->sep.dzaGutter;
    const int32_t each = std::max<int32_t>(text > 0 ? text / cells : 1440, 1);
    tap->itcMac = int16_t(cells);
    tap->dxaGapHalf = 57;
    for (int a = 0; a <= cells; ++a) tap->rgdxaCenter[a] = int16_t(std::min<int32_t>(each * a, 0x7FFF));
}

// The cells of the row above that a cell of this row covers: the first
// whose x is within 3 units of its x, then those after it while their
// widths stay below its width less 6. The first index and the count.
std::pair<int, int> CoveredCellsAbove(const TableRow& above, const TableCell& cell) {
    for (int k = 0; k < above.cellCount; ++k) {
        if (std::abs(above.cells[k].x - cell.x) >= 3) continue;
        int count = 1;
        int32_t sum = above.cells[k].width;
        while (k + count < above.cellCount && sum + above.cells[k + count].width < cell.width - 6)
            sum += above.cells[k + count++].width;
        return {k, count};
    }
    return {0, 0};
}

// A vertical merge above a cell that is not merged ends there: its bottom
// line is its own (a zero one the row's inner horizontal line).
void CloseMergeAbove(WordImporter* im, TableCell& up, const Tc& tcAbove, const Tap& tap) {
    Document* doc = im->document;
    if (up.format < 0 || up.format >= doc->objectFormats.count) return;
    ObjectFormat format = doc->objectFormats.items[up.format];
    const Brc80& own = tcAbove.brcBottom;
    InitBorderLines(&format.borders.bottom, 1);
    const Brc80& use = BrcIsZero(own) ? tap.rgbrcTable[4] : own;
    if (!BrcIsZero(use) && !BrcIsNil(use)) ConvertBorder(&use, &format.borders.bottom, im->version);
    if (format.borders.bottom.type == 2) std::swap(format.borders.bottom.width, format.borders.bottom.secondWidth);
    const int f = FindOrAddObjectFormat(doc, &format);
    if (f >= 0) up.format = int16_t(f);
}

// The cells of one row from its table properties.
void FillRow(WordImporter* im, Table* table, int r, const WordTableRow& built, const Tap* tapAbove, int position,
             int32_t origin) {
    TableRow& row = table->rows[r];
    Tap equal;
    const bool noProperties = built.tap.itcMac <= 0 && row.cellCount > 0;
    if (noProperties) {
        equal = built.tap;
        SetEqualColumns(im, &equal, row.cellCount);
    }
    const Tap& tap = noProperties ? equal : built.tap;
    const int n = row.cellCount;
    const int version = im->version;
    SetRowHeight(row, tap);
    for (int a = 0; a < n; ++a) {
        TableCell& cell = row.cells[a];
        cell.story = built.cells[size_t(a)];
        cell.story->owner = table;
        cell.flags = kCellHoldsStory;
        cell.link = -1;
        if (!ConvertCellBorders(im, tap, row, a, position, noProperties ? 0 : origin)) continue;
        const uint16_t tcFlags = version < 9 ? uint16_t(tap.rgtc[a].flags & 0x1FF) : tap.rgtc[a].flags;

        // Vertically merged cells of the row above that this cell closes.
        if (r > 0 && tapAbove && !(tcFlags & kTcVertMerge)) {
            TableRow& above = table->rows[r - 1];
            const auto [k, count] = CoveredCellsAbove(above, cell);
            for (int i = k; i < k + count && i < KnownCells(*tapAbove); ++i) {
                const uint16_t upFlags = version < 9 ? uint16_t(tapAbove->rgtc[i].flags & 0x1FF) : tapAbove->rgtc[i].flags;
                if (upFlags & kTcVertMerge) CloseMergeAbove(im, above.cells[i], tapAbove->rgtc[i], tap);
            }
        }
        // Vertical merges link the cell above of the same place.
        if (tcFlags & kTcVertMerge) {
            cell.flags |= kCellMergeOrigin;
            if (!(tcFlags & kTcVertRestart) && r > 0) {
                TableRow& above = table->rows[r - 1];
                for (int k = 0; k < above.cellCount; ++k) {
                    TableCell& up = above.cells[k];
                    if (std::abs(up.x - cell.x) <= 3 && std::abs(up.width - cell.width) <= 6 &&
                        (up.flags & kCellMergeBits)) {
                        up.link = int16_t(a);
                        DeleteStory(cell.story);
                        cell.story = nullptr;
                        cell.flags = uint16_t((cell.flags & ~(kCellKindMask | kCellMergeOrigin)) | kCellMerged);
                        break;
                    }
                }
            }
        }
        // A continuation of a horizontal merge widens the cell where the
        // merge starts; without one to its left it stays a cell of its own.
        if ((tcFlags & kTcMerged) && !(tcFlags & kTcFirstMerged)) {
            for (int k = a - 1; k >= 0; --k) {
                const uint16_t left = version < 9 ? uint16_t(tap.rgtc[k].flags & 0x1FF) : tap.rgtc[k].flags;
                if (!(left & kTcFirstMerged)) continue;
                TableCell& start = row.cells[k];
                start.preferredWidth = int16_t(start.preferredWidth + cell.preferredWidth);
                start.width = int16_t(start.width + cell.width);
                cell.flags |= kCellMergedLeft;
                break;
            }
        }
    }
}

// Cells merged into the one on their left go; links of the row above
// that pointed past them move down.
void RemoveMergedCells(Document* doc, Table* table) {
    for (int r = 0; r < table->rowCount; ++r) {
        TableRow& row = table->rows[r];
        for (int a = row.cellCount - 1; a >= 0; --a) {
            if (!(row.cells[a].flags & kCellMergedLeft)) continue;
            if (r > 0) {
                TableRow& above = table->rows[r - 1];
                for (int k = 0; k < above.cellCount; ++k)
                    if (above.cells[k].link > a) --above.cells[k].link;
            }
            FreeCellContent(&row.cells[a]);
            std::memmove(&row.cells[a], &row.cells[a + 1], size_t(row.cellCount - a - 1) * sizeof(TableCell));
            --row.cellCount;
        }
        if (row.cellCount == 0) row.cellCount = 1;  // never happens: the first cell is never merged left
    }
    (void)doc;
}

// Where the table's leftmost row starts, in twips: each row stands at its
// own left edge, and the cells' places are counted from this one.
int32_t TableOrigin(const WordTableLevel& level) {
    int32_t origin = 0;
    bool any = false;
    for (const WordTableRow& row : level.rowTapHistory) {
        if (row.tap.itcMac <= 0) continue;
        if (!any || row.tap.rgdxaCenter[0] < origin) origin = row.tap.rgdxaCenter[0];
        any = true;
    }
    return origin;
}

// The object paragraph's format: the paragraph's without spacing or list,
// aligned as the table; a left-aligned table's indent is its left edge
// less half its left line, wherever the paragraph's own indent stands (a
// copy is interned; shared records stay as they are). A right-to-left
// table aligned right starts from the right: its indent is counted from
// the right margin, as a left-aligned table's is from the left.
int TableParagraphFormat(WordImporter* im, const Tap& tap, int32_t origin, bool body) {
    Document* doc = im->document;
    const int base = im->currentParaFormat >= 0 && im->currentParaFormat < doc->paraFormats.count ? im->currentParaFormat : 0;
    ParaFormat f = doc->paraFormats.items[base];
    f.spaceBefore = f.spaceAfter = 0;
    f.numberingDef = 0;
    f.listStyle = 0;
    f.listLevel = 0;
    f.borderFormat = 0;
    f.flags = uint16_t(f.flags & ~0x0003);
    const bool fromRight = tap.fBiDi && tap.jc == 2;
    if ((tap.jc == 1 || tap.jc == 2) && !fromRight) {
        f.flags |= tap.jc == 1 ? 2 : 1;
        f.leftIndent = f.rightIndent = int16_t(-Units(tap.dxaGapHalf));
        f.firstLineIndent = 0;
    } else {
        // The first cell's outer line: on the left, or on the right of a
        // right-to-left row.
        BorderLine outer;
        CellBorder(tap.rgtc[0].brcLeft, tap.rgcvCellBorder[0][1], tap.rgbrcTable[1], tap.rgbrcTableNew[1], im->version,
                   &outer);
        const int16_t indent = int16_t(Units(origin) - GetBorderLineWidth(&outer) / 2);
        f.firstLineIndent = 0;
        if (fromRight) {
            f.flags |= 1;
            f.leftIndent = int16_t(-Units(tap.dxaGapHalf));
            f.rightIndent = body || indent >= 0 ? indent : 0;
        } else {
            f.leftIndent = indent;
        }
    }
    if (!body && f.leftIndent < 0) f.leftIndent = 0;
    const int index = FindOrAddParaFormat(doc, &f, base);
    return index < 0 ? base : index;
}

// One tracked change of rows: its kind (3 inserted, 6 deleted, 9 changed
// properties), author and time, the rows it touched, and the table as it
// was before it.
struct RowChangeGroup {
    int kind = 0;
    uint16_t author = 0;
    int32_t time = 0;
    std::vector<int> rows;
    InlineObject* before = nullptr;
};

int RevisionAuthor(WordImporter* im, uint16_t ibst) {
    const wchar_t* name = im->revisionAuthors ? im->revisionAuthors->GetEntry(ibst) : nullptr;
    const std::wstring author(name ? name : L"", name ? im->revisionAuthors->GetEntryLength(ibst) : 0);
    const int index = author.empty() ? 0 : AddAuthor(im->document, author.c_str());
    return index < 0 ? 0 : index;
}

// Drops the row from the table; the rows of the earlier groups of the same
// kind after it move up.
void DropGroupRow(Document* doc, Table* table, std::vector<RowChangeGroup>& groups, size_t g, int row) {
    if (row < 0 || row >= table->rowCount || table->rowCount <= 0) return;
    DeleteTableRows(doc, table, row, row);
    for (size_t k = 0; k < g; ++k)
        if (groups[k].kind == groups[g].kind)
            for (int& r : groups[k].rows)
                if (r > row) --r;
}

// A row change that no revision of the table keeps (the row has no date,
// or every row went) marks the table's paragraph itself inserted or
// deleted: its text and its mark. 0 when a revision cannot be made.
int MarkTableParagraph(WordImporter* im, const Tap& tap, Paragraph* para) {
    if (!tap.fRMark && !tap.fRMarkDel) return 1;
    Document* doc = im->document;
    if (para->paraFormat >= doc->paraFormats.count) return 1;
    ParaFormat pf = doc->paraFormats.items[para->paraFormat];
    const int markIndex = pf.markFormat > 0 && pf.markFormat < doc->charFormats.count ? pf.markFormat : 0;
    CharFormat cf = doc->charFormats.items[markIndex];
    const struct { uint16_t set, author; const Dttm* date; int textType, breakType; int16_t *textRevision, *markRevision; } marks[2] = {
        {tap.fRMark, tap.ibstRMark, &tap.dttmRMark, kRevisionInsertedText, kRevisionInsertedBreak, &cf.insertionRevision,
         &pf.breakInsertionRevision},
        {tap.fRMarkDel, tap.ibstRMarkDel, &tap.dttmRMarkDel, kRevisionDeletedText, kRevisionDeletedBreak,
         &cf.deletionRevision, &pf.breakDeletionRevision}};
    for (const auto& m : marks) {
        if (!m.set) continue;
        const int text = MakeWordRevision(im, m.textType, int16_t(m.author), *m.date, -1);
        const int mark = text < 0 ? -1 : MakeWordRevision(im, m.breakType, int16_t(m.author), *m.date, -1);
        if (mark < 0) return 0;
        *m.textRevision = int16_t(text);
        *m.markRevision = int16_t(mark);
    }
    const int charFormat = FindOrAddCharFormat(doc, &cf, markIndex);
    if (charFormat < 0) return 0;
    pf.markFormat = int16_t(charFormat);
    const int paraFormat = FindOrAddParaFormat(doc, &pf, para->paraFormat);
    if (paraFormat < 0) return 0;
    para->paraFormat = uint16_t(paraFormat);
    return 1;
}

// The tracked changes of the table's rows as object revisions, oldest
// first, each keeping the table as it was before its change; deleted rows
// leave the table (the revisions keep them). The newest revision's index,
// or 0.
int BuildTableRevisions(WordImporter* im, WordTableLevel& level, TableObject* object) {
    Document* doc = im->document;
    std::vector<RowChangeGroup> groups;
    for (size_t r = 0; r < level.rowTapHistory.size(); ++r) {
        const Tap& tap = level.rowTapHistory[r].tap;
        const struct { int kind; uint16_t mark, author; const Dttm* date; } marks[3] = {
            {9, tap.fPropRMark, tap.ibstPropRMark, &tap.dttmPropRMark},
            {3, tap.fRMark, tap.ibstRMark, &tap.dttmRMark},
            {6, tap.fRMarkDel, tap.ibstRMarkDel, &tap.dttmRMarkDel}};
        for (const auto& m : marks) {
            if (!m.mark) continue;
            const int32_t time = ConvertDateTime(m.date);
            if (time <= 0) continue;
            RowChangeGroup* group = nullptr;
            for (RowChangeGroup& g : groups)
                if (g.kind == m.kind && g.author == m.author && g.time == time) group = &g;
            if (!group) {
                groups.emplace_back();
                group = &groups.back();
                group->kind = m.kind;
                group->author = m.author;
                group->time = time;
            }
            group->rows.push_back(int(r));
        }
    }
    if (groups.empty()) return 0;
    std::stable_sort(groups.begin(), groups.end(),
                     [](const RowChangeGroup& a, const RowChangeGroup& b) { return a.time < b.time; });
    // Undo the changes newest first on a copy of the table; each group keeps
    // the state before it.
    InlineObject* snapshot = CopyInlineObject(doc, doc, object, 0);
    if (!snapshot) return 0;
    Table* current = object->table;
    for (size_t g = groups.size(); g-- > 0;) {
        RowChangeGroup& group = groups[g];
        Table* old = static_cast<TableObject*>(snapshot)->table;
        std::vector<int> rows = group.rows;
        std::sort(rows.begin(), rows.end());
        if (group.kind == 3 || group.kind == 6) {
            for (size_t i = rows.size(); i-- > 0;) DropGroupRow(doc, group.kind == 3 ? old : current, groups, g, rows[i]);
        } else {
            const int count = old->rowCount;
            for (int row : rows) {
                if (row < 0 || row >= count) continue;
                const WordTableRow& built = level.rowTapHistory[size_t(row)];
                const Tap& tap = built.tapOld ? *built.tapOld : built.tap;
                TableRow& target = old->rows[row];
                SetRowHeight(target, tap);
                const int position = count == 1 ? 3 : row == count - 1 ? 2 : row == 0 ? 0 : 1;
                for (int a = 0; a < target.cellCount; ++a)
                    ConvertCellBorders(im, tap, target, a, position, TableOrigin(level));
            }
        }
        group.before = g == 0 ? snapshot : CopyInlineObject(doc, doc, snapshot, 0);
        if (!group.before) break;
    }
    if (!groups[0].before) {
        for (RowChangeGroup& group : groups)
            if (group.before) FreeInlineObject(doc, group.before);
        if (!groups[0].before) FreeInlineObject(doc, snapshot);
        return 0;
    }
    int newest = 0;
    if (current->rowCount > 0) {
        for (RowChangeGroup& group : groups) {
            Revision* revision = NewRevision(doc, kRevisionObject, 0);
            if (!revision) break;
            revision->cycle = doc->tracking.editCycle;
            revision->time = group.time;
            revision->author = RevisionAuthor(im, group.author);
            revision->olderRevision = newest;
            group.before->revision = int16_t(newest);
            revision->keptValue = group.before;
            const int index = AddRevision(doc, revision, 0, 0, 0);
            if (index <= 0 || index > 0x7FFF) {
                revision->keptValue = nullptr;
                ClearRevision(doc, revision);
                PoolFree(revision);
                break;
            }
            group.before = nullptr;  // the revision holds it now
            newest = index;
        }
    } else {
        // Every row was deleted: the table shows as it was before.
        auto* oldest = static_cast<TableObject*>(groups[0].before);
        std::swap(object->table, oldest->table);
        object->table->owner = object;
        oldest->table->owner = oldest;
    }
    for (RowChangeGroup& group : groups)
        if (group.before) FreeInlineObject(doc, group.before);
    return newest;
}

// Builds the table of the finished level and places its object paragraph
// after the last paragraph of the story around it.
int BuildTable(WordImporter* im, WordTableLevel& level) {
    Document* doc = im->document;
    const int rows = int(level.rowTapHistory.size());
    if (rows == 0) return 1;
    Table* table = NewTable(doc, rows, 0);
    if (!table) return 0;
    const int32_t origin = TableOrigin(level);
    for (int r = 0; r < rows; ++r) {
        WordTableRow& built = level.rowTapHistory[size_t(r)];
        if (!AllocRowCells(doc, table, r, int(built.cells.size()))) {
            FreeTable(table);
            return 0;
        }
        for (Story* s : built.cells) TrimCellStory(doc, s);
        const int position = rows == 1 ? 3 : r == 0 ? 0 : r == rows - 1 ? 2 : 1;
        FillRow(im, table, r, built, r > 0 ? &level.rowTapHistory[size_t(r - 1)].tap : nullptr, position, origin);
        built.cells.clear();  // the table owns the stories now
    }
    RemoveMergedCells(doc, table);
    // A table that stands alone in a frame as wide as its content leaves
    // its automatic cells no room to fill: they keep the widths the file
    // gave them, and the frame fits around them.
    if (im->openFrame.open && im->openFrame.dxaWidth == 0 && !im->storyStack.empty() &&
        im->currentTarget == im->storyStack.back() && im->currentTarget != &doc->body)
        for (int r = 0; r < rows; ++r)
            for (int k = 0; k < table->rows[r].cellCount; ++k) {
                TableCell& cell = table->rows[r].cells[k];
                if ((cell.options & kCellWidthModeMask) != kCellWidthAuto) continue;
                cell.options = uint16_t((cell.options & ~kCellWidthModeMask) | kCellWidthAbsolute);
                cell.preferredWidth = int16_t(cell.width < 2 ? 2 : cell.width);
            }
    int32_t width = 0;
    for (int r = 0; r < rows; ++r) {
        const TableRow& row = table->rows[r];
        if (row.cellCount > 0) {
            const TableCell& last = row.cells[row.cellCount - 1];
            if (last.x + last.width > width) width = last.x + last.width;
        }
    }
    table->totalWidth = width;
    table->referenceWidth = width > 0 ? width : kDefaultReferenceWidth;
    TableObject* object = CreateTableObject(doc, table, 0, 0, nullptr);
    if (!object) {
        FreeTable(table);
        return 0;
    }
    Paragraph* para = NewParagraph(doc, kObjectEscUnits, 1);
    if (!para) {
        FreeTableObject(object);
        return 0;
    }
    para->flags = kParaObject | kParaChanged;
    if (!FillObjectParagraph(doc, para, object, 1)) {
        FreeParagraph(doc, para);
        FreeTableObject(object);
        return 0;
    }
    para->length = kObjectEscUnits;
    const bool body = im->currentTarget == &doc->body;
    para->paraFormat = uint16_t(TableParagraphFormat(im, level.rowTapHistory.back().tap, origin, body));
    para->pageFormat = uint16_t(body ? im->pageFormatIndex : 0);
    para->section = uint16_t(body ? im->sectionIndex : 0);
    if (body && level.pageBreakBefore) para->flags |= kParaBreakPage;
    LinkImportedParagraph(im, para);
    object->anchorStory = im->currentTarget;
    object->anchorParagraph = para;
    object->anchorOffset = 0;
    object->anchorRun = 0;
    // Comments keep no tracked changes of their tables.
    if (im->commentPass) return 1;
    object->revision = int16_t(BuildTableRevisions(im, level, object));
    return object->revision ? 1 : MarkTableParagraph(im, level.rowTapHistory.back().tap, para);
}

}  // namespace

void FreeRowPropertyArrays(WordTableLevel* level) {
    if (!level) return;
    for (WordTableRow& row : level->rowTapHistory)
        for (Story* s : row.cells) DeleteStory(s);
    for (Story* s : level->current) DeleteStory(s);
    level->rowTapHistory.clear();
    level->current.clear();
}

int OpenTable(WordImporter* im) {
    im->tableStack.emplace_back();
    if (!PushCellStory(im)) {
        im->tableStack.pop_back();
        return 0;
    }
    return 1;
}

int FinishTable(WordImporter* im) {
    if (im->tableStack.empty()) return 0;
    WordTableLevel level = std::move(im->tableStack.back());
    im->tableStack.pop_back();
    Story* open = im->currentTarget;
    PopTarget(im);
    // Text after the last row end, without one of its own, closes the
    // table as a last row with the properties of the row before.
    if (open && StoryHasText(open)) level.current.push_back(open);
    else if (open) DeleteStory(open);
    if (!level.current.empty()) {
        WordTableRow row;
        if (!level.rowTapHistory.empty()) row.tap = level.rowTapHistory.back().tap;
        row.cells = std::move(level.current);
        level.rowTapHistory.push_back(std::move(row));
    }
    const int result = BuildTable(im, level);
    FreeRowPropertyArrays(&level);
    im->rereadProperties = 1;
    return result;
}

int SetTableDepth(WordImporter* im, int depth) {
    if (depth < 0) depth = 0;
    if (depth > kMaxTableNesting) depth = kMaxTableNesting;
    while (int(im->tableStack.size()) < depth)
        if (!OpenTable(im)) return 0;
    while (int(im->tableStack.size()) > depth)
        if (!FinishTable(im)) return 0;
    im->tableDepth = int(im->tableStack.size());
    return 1;
}

int CurrentTableRow(const WordImporter* im) {
    return im->tableStack.empty() ? 0 : int(im->tableStack.back().rowTapHistory.size());
}

namespace {

// The dark cells of the row whose text goes on at fc (in piece): the
// properties of the first row end mark after it, none when the table ends
// first or the mark lies past what is looked at.
std::vector<bool> DarkCellsOfRowFrom(WordImporter* im, uint32_t fc, int32_t piece) {
    constexpr int kMarksLookedAt = 1 << 16;
    std::vector<bool> dark;
    WordPieceTable* pieces = im->clx->GetPieceTable();
    auto pap = std::make_unique<Pap>();
    for (int n = 0; n < kMarksLookedAt; ++n) {
        const uint32_t mark = FindParagraphMark(im, fc, &piece);
        int wide = 0;
        pieces->GetPieceOffset(piece, &wide);
        const uint32_t width = wide ? 2 : 1;
        uint8_t bytes[2] = {};
        if (im->wordDocumentStream->Seek(int32_t(mark), 0) != int32_t(mark) ||
            im->wordDocumentStream->Read(bytes, width) != width)
            return dark;
        const uint16_t c = wide ? uint16_t(bytes[0] | bytes[1] << 8) : bytes[0];
        // Without a mark the search ends at the text's last character.
        if (c != 7 && c != 12 && c != 13 && c != 14) return dark;
        if (c == 7) {
            if (!ScanParagraphProperties(im, mark, piece, pap.get())) return dark;
            if (!pap->fInTable && !pap->itap) return dark;
            if (pap->fTtp) {
                for (int a = 0; a < KnownCells(pap->tap); ++a) {
                    Shading shading;
                    ConvertWordShading(pap->tap.rgshdNew[a], pap->tap.rgshd[a], &shading);
                    dark.push_back(ShadingIsDark(shading));
                }
                return dark;
            }
        }
        fc = mark + width;
    }
    return dark;
}

}  // namespace

bool CurrentCellIsDark(WordImporter* im, uint32_t fc, int32_t piece) {
    // Cells of nested tables keep the automatic colour.
    if (im->tableStack.size() != 1) return false;
    WordTableLevel& level = im->tableStack.back();
    const int row = int(level.rowTapHistory.size());
    if (level.darkCellsRow != row) {
        if (!im->clx || !im->clx->GetPieceTable()) return false;
        level.darkCells = DarkCellsOfRowFrom(im, fc, piece);
        level.darkCellsRow = row;
    }
    const size_t cell = level.current.size();
    return cell < level.darkCells.size() && level.darkCells[cell];
}

int ImportCellMark(WordImporter* im, int charFormat, int paraFormat, Pap* pap) {
    if (im->tableStack.empty() || !pap || (!pap->fInTable && !pap->itap)) {
        im->rereadProperties = 1;
        return 1;
    }
    WordTableLevel& level = im->tableStack.back();
    if (pap->fTtp) {
        // The row end: its mark holds no text; the story made for a next
        // cell is dropped and the row filed with its properties.
        im->textLength = 0;
        Story* spare = im->currentTarget;
        PopTarget(im);
        if (spare && StoryHasText(spare)) level.current.push_back(spare);
        else if (spare) DeleteStory(spare);
        if (!level.current.empty()) {
            WordTableRow row;
            CopyTableProperties(&row.tap, &pap->tap);
            row.tapOld = row.tap.tapOld;
            row.tap.tapOld.reset();
            row.cells = std::move(level.current);
            level.current.clear();
            level.rowTapHistory.push_back(std::move(row));
        }
        if (!PushCellStory(im)) return 0;
        if (int(level.rowTapHistory.size()) >= kMaxTableRows) {
            // A table at the row limit ends; the rows after it make another.
            if (!FinishTable(im) || !OpenTable(im)) return 0;
        }
        im->rereadProperties = 1;
        return 1;
    }
    if (!CommitParagraph(im, charFormat, paraFormat, pap)) return 0;
    EndAutomaticSpacingInCell(im);
    level.current.push_back(im->currentTarget);
    PopTarget(im);
    return PushCellStory(im) ? 1 : 0;
}
