// OpenDocument tables: rows and cells collected while the table is read
// (each cell's paragraphs flow into a story of its own through the text
// target stack), then made into the document's table object, anchored
// alone in an object paragraph of the story the table stands in.
#include <cstring>
#include <new>
#include <vector>

#include "docmodel/copy_between_documents.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/format_tables.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "htmlodf/odf_parse.h"
#include "htmlodf/odf_vocabulary.h"

namespace {

constexpr int16_t kCellMargin = 17;
constexpr uint16_t kRowFlags = 0x20;
constexpr uint16_t kHeaderRowFlag = 0x08;
// Flag bits of paragraph format 0 that an object paragraph keeps.
constexpr uint16_t kObjectParagraphFlags = 0xFF2C;

struct OdfCell {
    Story* story = nullptr;
    int kind = 1;  // 1 text, 0 covered, 3 continues a row span from above
    int width = 0;
    int rowSpan = 1, colSpan = 1;
    int repeat = 1;  // the cell stands for this many alike in a row
    int link = -1;  // the cell of the next row that continues its row span
    int objectFormat = 0;
    int16_t margins[4] = {kCellMargin, kCellMargin, kCellMargin, kCellMargin};
    int valign = 0;
};

struct OdfRow {
    std::vector<OdfCell> cells;
    uint16_t flags = kRowFlags;
    int16_t height = 0;
};

struct OdfTableLevel {
    // Per column: its width, and its relative width (0 when not given).
    std::vector<int32_t> columnWidths, columnShares;
    // The columns' widths are shares of the table's width (none given).
    bool relativeColumns = false;
    bool columnsResolved = false;
    // Per column: rows a span from above still covers, the first column of
    // that span, and the cell of the row before that holds the column.
    std::vector<int> spanLeft, spanStart, cellAbove;
    std::vector<OdfRow> rows;
    int headerRows = 0;
    int tableWidth = 0;
    int relWidth = 0;  // percent of the room a table without a width takes
    int align = 0;
    int breakBefore = 0, breakAfter = 0;  // 1 a page, 2 a column
    int spaceBefore = 0, spaceAfter = 0;  // the table's own top and bottom margins
    Shading background{};  // the table's own background; pattern 0: none
    bool rightToLeft = false;  // the cells run from the right
    bool cellOpen = false;
};

OdfTableLevel* gTables[kOdfTableLevels];

OdfTableLevel* Top() {
    const int depth = OdfState().tableDepth;
    return depth > 0 && depth < kOdfTableLevels ? gTables[depth] : nullptr;
}

OdfCell* CurrentCell() {
    OdfTableLevel* t = Top();
    if (!t || t->rows.empty() || t->rows.back().cells.empty()) return nullptr;
    return &t->rows.back().cells.back();
}

void FreeLevel(OdfTableLevel* level) {
    if (!level) return;
    for (OdfRow& row : level->rows)
        for (OdfCell& cell : row.cells)
            if (cell.story) DeleteStory(cell.story);
    delete level;
}

// Columns without a width of their own: a table of a given width shares
// it out by the relative widths, or evenly; a table without one keeps the
// shares, laid out across the room it has.
void ResolveColumns(OdfTableLevel* t) {
    if (t->columnsResolved) return;
    t->columnsResolved = true;
    std::vector<int32_t>& widths = t->columnWidths;
    bool absolute = !widths.empty(), shared = !widths.empty();
    int64_t shareSum = 0;
    for (size_t c = 0; c < widths.size(); ++c) {
        absolute = absolute && widths[c] > 0;
        shared = shared && t->columnShares[c] > 0;
        shareSum += t->columnShares[c] > 0 ? t->columnShares[c] : 0;
    }
    if (absolute || widths.empty()) return;
    std::vector<int64_t> weights(widths.size(), 1);
    if (shared)
        for (size_t c = 0; c < widths.size(); ++c) weights[c] = t->columnShares[c];
    const int64_t sum = shared ? shareSum : int64_t(widths.size());
    if (t->tableWidth > 0) {
        int64_t before = 0;  // rounded at the columns' ends, so that they add up to the table
        for (size_t c = 0; c < widths.size(); ++c) {
            const int64_t start = t->tableWidth * before / sum;
            before += weights[c];
            const int64_t end = t->tableWidth * before / sum;
            widths[c] = int32_t(end > start ? end - start : 1);
        }
        return;
    }
    // Shares in a common scale, as weights of at least one.
    for (size_t c = 0; c < widths.size(); ++c) {
        const int64_t w = weights[c] * 10000 / sum;
        widths[c] = int32_t(w > 0 ? w : 1);
    }
    t->relativeColumns = true;
}

// Covered cells: under a row span from above they continue it (one cell
// for the span's width, linked from the cell above); beside a cell of the
// same row they join it, which takes their column's width.
void FoldCoveredCells(OdfTableLevel* t, OdfRow& row, OdfRow* above) {
    std::vector<OdfCell> folded;
    ResolveColumns(t);
    // A row of more cells than the columns counted: in a table of shares
    // the cells past them take an average share.
    if (t->relativeColumns && row.cells.size() > t->columnWidths.size()) {
        int64_t sum = 0;
        for (int32_t w : t->columnWidths) sum += w;
        const int32_t average = int32_t(sum / int64_t(t->columnWidths.size()));
        t->columnWidths.resize(row.cells.size(), average > 0 ? average : 1);
        t->columnShares.resize(row.cells.size(), 0);
    }
    const size_t columns = row.cells.size() > t->spanLeft.size() ? row.cells.size() : t->spanLeft.size();
    t->spanLeft.resize(columns, 0);
    t->spanStart.resize(columns, 0);
    t->cellAbove.resize(columns, -1);
    std::vector<int> active = t->spanLeft, holder(columns, -1);
    std::vector<int> nextLeft(columns, 0);
    for (size_t column = 0; column < row.cells.size(); ++column) {
        OdfCell& cell = row.cells[column];
        const int width = column < t->columnWidths.size() ? t->columnWidths[column] : 0;
        if (cell.kind == 0 && active[column] > 0) {
            nextLeft[column] = active[column] - 1;
            if (t->spanStart[column] == int(column) || folded.empty()) {
                OdfCell merged;
                merged.kind = 3;
                merged.width = width;
                if (above && t->cellAbove[column] >= 0 && t->cellAbove[column] < int(above->cells.size())) {
                    OdfCell& origin = above->cells[size_t(t->cellAbove[column])];
                    origin.link = int(folded.size());
                    merged.objectFormat = origin.objectFormat;
                    std::memcpy(merged.margins, origin.margins, sizeof merged.margins);
                    merged.valign = origin.valign;
                }
                if (cell.story) DeleteStory(cell.story);
                folded.push_back(merged);
            } else {
                folded.back().width += width;
                if (cell.story) DeleteStory(cell.story);
            }
        } else if (cell.kind == 0 && !folded.empty()) {
            folded.back().width += width;
            if (cell.story) DeleteStory(cell.story);
        } else {
            cell.width = width;
            if (cell.rowSpan > 1) {
                const size_t end = column + size_t(cell.colSpan > 1 ? cell.colSpan : 1);
                if (end > nextLeft.size()) {
                    nextLeft.resize(end, 0);
                    t->spanStart.resize(end, 0);
                }
                for (size_t c = column; c < end; ++c) {
                    nextLeft[c] = cell.rowSpan - 1;
                    t->spanStart[c] = int(column);
                }
            }
            folded.push_back(cell);
        }
        holder[column] = int(folded.size()) - 1;
    }
    t->spanLeft = nextLeft;
    t->cellAbove = holder;
    t->cellAbove.resize(t->spanLeft.size(), -1);
    if (folded.empty()) folded.emplace_back();  // a row keeps one cell at least
    row.cells.swap(folded);
}

// The cell's format with the table's background where the cell has none
// of its own.
int WithBackground(Document* doc, int format, const Shading& background) {
    if (format < 0 || format >= doc->objectFormats.count) return format;
    ObjectFormat f = doc->objectFormats.items[format];
    if (f.shading.pattern != 0 && f.shading.pattern != 0xFF) return format;
    f.shading = background;
    const int index = FindOrAddObjectFormat(doc, &f);
    return index >= 0 ? index : format;
}

// A cell repeated across columns: copies of it up to the columns the
// table counts (or the row's limit when it counts none), so that a
// writer's run of empty cells does not make a row of thousands.
void RepeatCell(OdfTableLevel* t) {
    if (!t || t->rows.empty() || t->rows.back().cells.empty()) return;
    std::vector<OdfCell>& cells = t->rows.back().cells;
    const size_t limit = t->columnWidths.empty() ? size_t(kMaxRowCells) : t->columnWidths.size();
    const OdfCell model = cells.back();
    Document* doc = OdfState().document;
    for (int i = 1; i < model.repeat && cells.size() < limit; ++i) {
        OdfCell copy = model;
        copy.repeat = 1;
        if (model.story) {
            copy.story = CopyStory(doc, kStoryCell, nullptr, doc, model.story, 1, 0);
            if (!copy.story) break;
        }
        cells.push_back(copy);
    }
}

TableObject* BuildTable(OdfTableLevel* t) {
    Document* doc = OdfState().document;
    // Every row is kept, so that row spans link neighbouring rows.
    std::vector<OdfRow*> rows;
    for (OdfRow& row : t->rows) rows.push_back(&row);
    if (rows.empty()) return nullptr;
    Table* table = NewTable(doc, int(rows.size()), 0);
    if (!table) return nullptr;
    table->kind = kTableOfObject;
    table->referenceWidth = kDefaultReferenceWidth;
    bool absolute = true;
    int64_t columnsWidth = 0;
    for (int32_t w : t->columnWidths) {
        absolute = absolute && w > 0;
        columnsWidth += w > 0 ? w : 0;
    }
    absolute = absolute && !t->columnWidths.empty();
    // A table aligned to the margins fills the width between them, whatever
    // page its columns were measured for: its columns keep their shares.
    const bool shares = absolute && (t->align == kOdfTableAlignMargins || t->relativeColumns) && columnsWidth > 0;
    // A table of shares given only as a share of the room takes that share.
    const int64_t room = t->relativeColumns && t->tableWidth <= 0 && t->relWidth > 0 ? t->relWidth * 10 : 1000;
    for (size_t r = 0; r < rows.size(); ++r) {
        OdfRow& row = *rows[r];
        const int count = int(row.cells.size());
        TableCell* cells = AllocRowCells(doc, table, int(r), count);
        if (!cells) {
            FreeTable(table);
            return nullptr;
        }
        std::memset(static_cast<void*>(cells), 0, sizeof(TableCell) * size_t(count));
        int columns = 0;
        for (const OdfCell& cell : row.cells) columns += cell.width > 0 ? 0 : 1;
        int64_t rowSoFar = 0;  // the shares are rounded at the cells' ends, so that they add up
        for (int c = 0; c < count; ++c) {
            OdfCell& in = row.cells[size_t(c)];
            TableCell& out = cells[c];
            out.link = int16_t(in.link);
            if (in.kind == 3) {
                out.flags = kCellMerged;
            } else {
                out.story = in.story ? in.story : NewStory(doc, kStoryCell, table, 0);
                in.story = nullptr;  // the table owns it now
                if (out.story) {
                    out.story->owner = table;
                    out.flags = kCellHoldsStory;
                }
                if (in.rowSpan > 1 && in.link >= 0) out.flags |= kCellMergeOrigin;
            }
            out.format = int16_t(in.objectFormat);
            if (t->background.pattern) out.format = int16_t(WithBackground(doc, in.objectFormat, t->background));
            std::memcpy(out.margins, in.margins, sizeof out.margins);
            out.options = uint16_t((in.valign & 3) << 8);
            if (shares) {
                auto perMille = [&](int64_t w) { return (w * room + columnsWidth / 2) / columnsWidth; };
                const int64_t start = perMille(rowSoFar);
                rowSoFar += in.width > 0 ? in.width : 0;
                const int64_t end = perMille(rowSoFar);
                out.preferredWidth = int16_t(end > start ? end - start : 1);
                out.options |= kCellWidthRelative;
            } else if (absolute) {
                out.preferredWidth = int16_t(in.width > 32000 ? 32000 : in.width);
                out.options |= kCellWidthAbsolute;
            } else {
                // Tenths of a percent, shared evenly.
                out.preferredWidth = int16_t(1000 / count);
                out.options |= kCellWidthRelative;
            }
        }
        table->rows[r].flags = uint16_t(row.flags | (t->rightToLeft ? kRowRightToLeft : 0));
        table->rows[r].specifiedHeight = row.height;
    }
    TableObject* object = CreateTableObject(doc, table, 0, 0, nullptr);
    if (!object) {
        FreeTable(table);
        return nullptr;
    }
    return object;
}

// The object paragraph: format 0 without indents and lists, aligned as the
// table, with its top and bottom margins as the spacing.
int ObjectParagraphFormat(int align, int spaceBefore, int spaceAfter) {
    Document* doc = OdfState().document;
    ParaFormat f = doc->paraFormats.items[0];
    f.leftIndent = f.firstLineIndent = 0;
    f.spaceBefore = Clamp16(spaceBefore < 0 ? 0 : spaceBefore);
    f.spaceAfter = Clamp16(spaceAfter < 0 ? 0 : spaceAfter);
    f.tabList = 0;
    f.listStyle = f.listLevel = 0;
    f.flags = uint16_t(f.flags & kObjectParagraphFlags);
    if (align == 2 || align == kOdfTableAlignMargins) f.flags |= 2;
    else if (align == 3) f.flags |= 1;
    const int index = FindOrAddParaFormat(doc, &f, -1);
    return index >= 0 ? index : 0;
}

void AnchorTable(TableObject* object, const OdfTableLevel& t) {
    const int align = t.align, breakBefore = t.breakBefore, breakAfter = t.breakAfter;
    OpenDocumentParse& s = OdfState();
    Document* doc = s.document;
    OdfTextTarget* target = s.currentTarget;
    Paragraph* para = target ? NewParagraph(doc, kObjectEscUnits, 1) : nullptr;
    if (!para || !FillObjectParagraph(doc, para, object, 1)) {
        if (para) FreeParagraph(doc, para);
        FreeTableObject(object);
        return;
    }
    // Text before the table in the same story ends its paragraph first.
    if (s.paragraphText.length > 0) EndOdfParagraph();
    para->length = kObjectEscUnits;
    para->flags |= kParaObject;
    para->paraFormat = uint16_t(ObjectParagraphFormat(align, t.spaceBefore, t.spaceAfter));
    if (s.pendingApply && target->story == &doc->body) {
        if (s.pendingPageFormat != -1) para->pageFormat = uint16_t(s.pendingPageFormat);
        if (s.pendingSection != -1) para->section = uint16_t(s.pendingSection);
        para->flags = uint16_t(para->flags | s.pendingParagraphFlags);
        s.pendingParagraphFlags = 0;
        s.pendingApply = 0;
    }
    // The table's own breaks: before its paragraph, and before the one
    // that follows it.
    const bool body = target->story == &doc->body;
    if (body && breakBefore) para->flags |= breakBefore == 1 ? kParaBreakPage : kParaBreakKind1;
    if (body && breakAfter) {
        s.pendingParagraphFlags |= breakAfter == 1 ? kParaBreakPage : kParaBreakKind1;
        s.pendingPageFormat = -1;
        s.pendingSection = -1;
        s.pendingApply = 1;
    }
    para->prev = target->insertion;
    para->next = target->following;
    if (target->insertion) target->insertion->next = para;
    if (target->following) target->following->prev = para;
    target->insertion = para;
    object->anchorStory = target->story;
    object->anchorParagraph = para;
    object->anchorOffset = 0;
    object->anchorRun = 0;
}

}  // namespace

bool StartOdfTableElement(int id, const char** attributes) {
    OpenDocumentParse& s = OdfState();
    Document* doc = s.document;
    switch (id) {
    case kOdfETableTable:
    case kOdfETableSubTable: {
        if (s.tableDepth + 1 >= kOdfTableLevels) {
            ++s.skipDepth;  // deeper tables are left out whole
            return true;
        }
        auto* level = new (std::nothrow) OdfTableLevel;
        if (!level) {
            ++s.skipDepth;
            return true;
        }
        gTables[++s.tableDepth] = level;
        wchar_t name[129];
        if (GetOdfStringAttribute(attributes, kOdfATableStyleName, L"", name, 129))
            ApplyOdfNamedStyle(name, kOdfFamilyTable, 1, 0);
        return true;
    }
    case kOdfETableTableColumn: {
        OdfTableLevel* t = Top();
        if (!t) return true;
        wchar_t name[129];
        const bool styled = GetOdfStringAttribute(attributes, kOdfATableStyleName, L"", name, 129) != 0;
        int repeat = GetOdfIntAttribute(attributes, kOdfATableNumberColumnsRepeated, 1);
        if (repeat < 1) repeat = 1;
        if (repeat > kMaxRowCells) repeat = kMaxRowCells;
        // A column without a style, or whose style is not found, is a
        // column still, of a width not given.
        for (int i = 0; i < repeat && int(t->columnWidths.size()) < kMaxRowCells; ++i) {
            const size_t before = t->columnWidths.size();
            if (styled) ApplyOdfNamedStyle(name, kOdfFamilyTableColumn, 1, 0);
            if (t->columnWidths.size() == before) {
                t->columnWidths.push_back(0);
                t->columnShares.push_back(0);
            }
        }
        return true;
    }
    case kOdfETableTableHeaderRows:
        if (OdfTableLevel* t = Top()) t->headerRows = 1;
        return true;
    case kOdfETableTableRow: {
        OdfTableLevel* t = Top();
        if (!t) return true;
        if (int(t->rows.size()) >= kMaxTableRows) {
            ++s.skipDepth;
            return true;
        }
        t->rows.emplace_back();
        if (t->headerRows) t->rows.back().flags |= kHeaderRowFlag;
        wchar_t name[129];
        if (GetOdfStringAttribute(attributes, kOdfATableStyleName, L"", name, 129))
            ApplyOdfNamedStyle(name, kOdfFamilyTableRow, 1, 0);
        return true;
    }
    case kOdfETableTableCell:
    case kOdfETableCoveredTableCell: {
        OdfTableLevel* t = Top();
        if (!t || t->rows.empty() || int(t->rows.back().cells.size()) >= kMaxRowCells) {
            ++s.skipDepth;
            return true;
        }
        t->rows.back().cells.emplace_back();
        OdfCell& cell = t->rows.back().cells.back();
        cell.repeat = GetOdfIntAttribute(attributes, kOdfATableNumberColumnsRepeated, 1);
        if (cell.repeat < 1) cell.repeat = 1;
        if (cell.repeat > kMaxRowCells) cell.repeat = kMaxRowCells;
        if (id == kOdfETableCoveredTableCell) {
            cell.kind = 0;
            return true;
        }
        cell.rowSpan = GetOdfIntAttribute(attributes, kOdfATableNumberRowsSpanned, 1);
        cell.colSpan = GetOdfIntAttribute(attributes, kOdfATableNumberColumnsSpanned, 1);
        if (cell.rowSpan < 1 || cell.rowSpan > kMaxTableRows) cell.rowSpan = 1;
        if (cell.colSpan < 1 || cell.colSpan > kMaxRowCells) cell.colSpan = 1;
        wchar_t name[129];
        if (GetOdfStringAttribute(attributes, kOdfATableStyleName, L"", name, 129))
            ApplyOdfNamedStyle(name, kOdfFamilyTableCell, 1, 0);
        cell.story = NewStory(doc, kStoryCell, nullptr, 0);
        if (!cell.story) {
            t->rows.back().cells.pop_back();
            ++s.skipDepth;
            return true;
        }
        EnterOdfStory(cell.story);
        t->cellOpen = true;
        return true;
    }
    default: return false;
    }
}

bool EndOdfTableElement(int id) {
    OpenDocumentParse& s = OdfState();
    OdfTableLevel* t = Top();
    switch (id) {
    case kOdfETableTableCell:
        if (t && t->cellOpen) {
            EnterOdfStory(nullptr);
            t->cellOpen = false;
            RepeatCell(t);
        }
        return true;
    case kOdfETableCoveredTableCell:
        RepeatCell(t);
        return true;
    case kOdfETableTableRow:
        if (t && !t->rows.empty())
            FoldCoveredCells(t, t->rows.back(), t->rows.size() > 1 ? &t->rows[t->rows.size() - 2] : nullptr);
        return true;
    case kOdfETableTableHeaderRows:
        if (t) t->headerRows = 0;
        return true;
    case kOdfETableTable:
    case kOdfETableSubTable: {
        if (!t) return true;
        gTables[s.tableDepth--] = nullptr;
        if (TableObject* object = BuildTable(t)) AnchorTable(object, *t);
        FreeLevel(t);
        return true;
    }
    default: return false;
    }
}

void ApplyOdfTableStyle(const OdfStyle* style) {
    OdfTableLevel* t = Top();
    if (!t || !style) return;
    Document* doc = OdfState().document;
    switch (style->family) {
    case kOdfFamilyTable:
        t->tableWidth = style->tableWidth;
        t->relWidth = style->tableRelWidth;
        t->align = style->tableAlign;
        t->background = style->cellFormat.shading;
        t->breakBefore = style->tableBreakBefore;
        t->breakAfter = style->tableBreakAfter;
        t->spaceBefore = style->tableSpaceBefore;
        t->spaceAfter = style->tableSpaceAfter;
        t->rightToLeft = style->tableRightToLeft != 0;
        break;
    case kOdfFamilyTableColumn:
        t->columnWidths.push_back(style->columnWidth);
        t->columnShares.push_back(style->relColumnWidth);
        break;
    case kOdfFamilyTableRow:
        if (!t->rows.empty() && style->rowHeight > 0) {
            OdfRow& row = t->rows.back();
            row.flags = uint16_t((row.flags & ~kRowHeightRuleMask) | style->rowHeightRule);
            row.height = style->rowHeight;
        }
        break;
    case kOdfFamilyTableCell:
        if (OdfCell* cell = CurrentCell()) {
            ObjectFormat format = style->cellFormat;
            const int index = FindOrAddObjectFormat(doc, &format);
            if (index >= 0) cell->objectFormat = index;
            std::memcpy(cell->margins, style->cellPadding, sizeof cell->margins);
            cell->valign = style->verticalAlign;
        }
        break;
    default: break;
    }
}

void FreeOdfTables() {
    OpenDocumentParse& s = OdfState();
    for (int i = 0; i < kOdfTableLevels; ++i) {
        FreeLevel(gTables[i]);
        gTables[i] = nullptr;
    }
    s.tableDepth = 0;
}

bool GetOdfOuterCellPlace(int* row, int32_t* offset) {
    OdfTableLevel* t = OdfState().tableDepth > 0 ? gTables[1] : nullptr;
    if (!t || t->rows.empty() || t->rows.back().cells.empty()) return false;
    *row = int(t->rows.size()) - 1;
    // The cells before the open one stand a column each (repeated cells
    // are copied out, covered ones kept): their columns' widths, where the
    // columns have widths of their own.
    ResolveColumns(t);
    *offset = 0;
    if (t->relativeColumns) return true;
    const size_t before = t->rows.back().cells.size() - 1;
    for (size_t c = 0; c < before && c < t->columnWidths.size(); ++c) *offset += t->columnWidths[c];
    return true;
}

bool GetOdfOuterTablePosition(int* row, int* cell) {
    const OdfTableLevel* t = OdfState().tableDepth > 0 ? gTables[1] : nullptr;
    if (!t || t->rows.empty()) return false;
    *row = int(t->rows.size()) - 1;
    *cell = t->rows.back().cells.empty() ? 0 : int(t->rows.back().cells.size()) - 1;
    return true;
}
