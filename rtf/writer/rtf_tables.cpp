// Objects met in the text, and tables in RTF's row model: a row
// definition with its cell boundaries, the cell paragraphs marked as in a
// table, the cell and row marks, vertical merges, cell borders, shading
// and padding, and tables inside cells in the nested form.
#include <algorithm>
#include <cstdlib>
#include <cwchar>

#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "docstruct/comments.h"
#include "rtf/writer/rtf_writer.h"

using namespace rtfkw;

namespace {

const ObjectFormat* CellFormat(const RtfWriter* w, const TableCell& cell) {
    const Document* doc = w->document;
    if (cell.format < 0 || cell.format >= doc->objectFormats.count) return nullptr;
    return &doc->objectFormats.items[cell.format];
}

// The marks of the comments anchored to a cell: where they start (before
// its text) or end (after it, with the comment).
int WriteCellComments(RtfWriter* w, const InlineObject* object, int row, int column, bool ending) {
    Document* doc = w->document;
    if (!object || !w->commentIds || doc->comments.count <= 0) return 0;
    int* list = static_cast<int*>(std::malloc(sizeof(int) * size_t(doc->comments.count)));
    if (!list) return 1;
    const int count = ending ? ListCommentsEndingAtCell(doc, object, row, column, list)
                             : ListCommentsStartingAtCell(doc, object, row, column, list);
    int failed = 0;
    wchar_t number[16];
    for (int i = 0; i < count && !failed; ++i) {
        std::swprintf(number, 16, L"%d", w->commentIds[list[i]]);
        failed = WriteRtfNamedDestination(w, ending ? kAtrfend : kAtrfstart, number);
        if (!failed && ending) failed = WriteRtfComment(w, list[i], w->commentIds[list[i]]);
    }
    std::free(list);
    return failed;
}

int WriteRtfCell(RtfWriter* w, TableCell& cell, bool nested, const InlineObject* object, int row, int column) {
    if (WriteCellComments(w, object, row, column, false)) return 1;
    if ((cell.flags & kCellKindMask) == kCellHoldsStory && cell.story) {
        if (WriteRtfTextList(w, cell.story, -1)) return 1;
    } else if ((cell.flags & kCellKindMask) == kCellHoldsTable && cell.nested) {
        if (WriteRtfTable(w, nullptr, cell.nested)) return 1;
    }
    if (WriteCellComments(w, object, row, column, true)) return 1;
    const int word = nested ? kNestcell : kCell;
    if (WriteRtfWord(w, word)) return 1;
    w->highlightOpen = 0;
    if (w->lastWasObjectParagraph) {
        // A cell that ends in an object needs a paragraph of its own for
        // its mark.
        if (CloseRtfNestedTableGroup(w) || WriteRtfWord(w, kPard) || WriteRtfWord(w, kIntbl) ||
            OpenRtfNestedTableGroup(w) || WriteRtfWord(w, word))
            return 1;
    }
    if (nested) {
        if (OpenRtfGroup(w) || WriteRtfWord(w, kNonesttables) || WriteRtfWord(w, kPar) || CloseRtfGroup(w)) return 1;
    }
    return 0;
}

}  // namespace

int WriteRtfCellBorders(RtfWriter* w, const BorderLine* lines) {
    const int words[4] = {kClbrdrt, kClbrdrb, kClbrdrl, kClbrdrr};
    for (int i = 0; i < 4; ++i)
        if (WriteRtfBorderLine(w, &lines[i], words[i], RtfColourWordNumber(w, lines[i].colour))) return 1;
    return 0;
}

int WriteRtfRowDefinition(RtfWriter* w, const Table* table, const TableRow* row) {
    (void)table;
    const Document* doc = w->document;
    // The row's width as a share of the text width. The width-kind word has
    // no entry of its own in the word list (its place holds the vertical
    // inner border), so the width stands alone and readers take the cells.
    if (WriteRtfWord(w, kTrowd) || WriteRtfWordValue(w, kTrwWidth, 4999)) return 1;
    const int gap = row->cellCount > 0 ? (row->cells[0].margins[0] + row->cells[0].margins[2]) / 2 : 0;
    if (WriteRtfWordValue(w, kTrgaph, TwipsFromUnits(gap))) return 1;
    // The row's left edge: the table paragraph's indent and where the row's
    // first cell in the page's order stands (a Word row at -108 keeps it).
    int left = 0;
    if (w->tableLeftFormat >= 0 && w->tableLeftFormat < doc->paraFormats.count)
        left = doc->paraFormats.items[w->tableLeftFormat].leftIndent;
    int rowLeft = row->cellCount > 0 ? row->cells[0].x : 0;
    for (int c = 1; c < row->cellCount; ++c) rowLeft = std::min(rowLeft, int(row->cells[c].x));
    int x = TwipsFromUnits(left + rowLeft);
    if (WriteRtfWordValue(w, kTrleft, x)) return 1;
    if ((row->flags & kRowRightToLeft) && WriteRtfNamedWord(w, "rtlrow", 0, 0)) return 1;
    if ((row->flags & kRowHeading) && WriteRtfWord(w, kTrhdr)) return 1;
    if (!(row->flags & kRowMayBreak) && WriteRtfWord(w, kTrkeep)) return 1;
    int h = row->specifiedHeight;
    if ((row->flags & kRowHeightRuleMask) == kRowHeightExactly) h = -h;
    if ((row->flags & kRowHeightRuleMask) == kRowHeightAuto) h = 0;
    if (WriteRtfWordValue(w, kTrrh, TwipsFromUnits(h))) return 1;
    const int padding = TwipsFromUnits(kDefaultCellMargin);
    if (WriteRtfWordValue(w, kTrpaddt, padding) || WriteRtfWordValue(w, kTrpaddb, padding) ||
        WriteRtfWordValue(w, kTrpaddl, padding) || WriteRtfWordValue(w, kTrpaddr, padding) ||
        WriteRtfWordValue(w, kTrpaddft, 3) || WriteRtfWordValue(w, kTrpaddfb, 3) || WriteRtfWordValue(w, kTrpaddfl, 3) ||
        WriteRtfWordValue(w, kTrpaddfr, 3))
        return 1;
    for (int c = 0; c < row->cellCount; ++c) {
        const TableCell& cell = row->cells[c];
        const int alignment = (cell.options & kCellVerticalAlignMask) >> kCellVerticalAlignShift;
        if (WriteRtfWord(w, alignment == 1 ? kClvertalc : alignment == 2 ? kClvertalb : kClvertalt)) return 1;
        if (const ObjectFormat* f = CellFormat(w, cell)) {
            const BorderLine lines[4] = {f->borders.top, f->borders.bottom, f->borders.left, f->borders.right};
            if (WriteRtfCellBorders(w, lines) || WriteRtfShading(w, &f->shading, 1)) return 1;
        }
        if ((cell.flags & kCellMergeOrigin) && WriteRtfWord(w, kClvmgf)) return 1;
        if (!(cell.flags & kCellMergeOrigin) && (cell.flags & kCellMerged) && WriteRtfWord(w, kClvmrg)) return 1;
        if ((cell.options & kCellWidthModeMask) == kCellWidthRelative) {
            if (WriteRtfWordValue(w, kClftsWidth, 2) || WriteRtfWordValue(w, kClwWidth, cell.preferredWidth * 5)) return 1;
        } else if (WriteRtfWordValue(w, kClftsWidth, 3) || WriteRtfWordValue(w, kClwWidth, TwipsFromUnits(cell.width))) {
            return 1;
        }
        // Padding by side, each with its unit word; the top and left words
        // swapped, as word processors write and read them.
        if (WriteRtfWordValue(w, kClpadl, TwipsFromUnits(cell.margins[1])) || WriteRtfWordValue(w, kClpadb, TwipsFromUnits(cell.margins[3])) ||
            WriteRtfWordValue(w, kClpadt, TwipsFromUnits(cell.margins[0])) || WriteRtfWordValue(w, kClpadr, TwipsFromUnits(cell.margins[2])) ||
            WriteRtfWordValue(w, kClpadft, 3) || WriteRtfWordValue(w, kClpadfb, 3) || WriteRtfWordValue(w, kClpadfl, 3) ||
            WriteRtfWordValue(w, kClpadfr, 3))
            return 1;
        // Cell boundaries in the row's own order, also where a right-to-left
        // row's cells stand mirrored on the page.
        x += TwipsFromUnits(cell.width);
        if (WriteRtfWordValue(w, kCellx, x)) return 1;
    }
    return 0;
}

int WriteRtfTable(RtfWriter* w, InlineObject* object, Table* table) {
    if (!table && object && object->type == kObjectTable) table = static_cast<TableObject*>(object)->table;
    if (!table) return 0;
    const int nested = w->inTable;
    w->inTable = 1;
    EnterRtfTable(w);
    const bool outermost = !nested;
    // An outermost table's rows stand at its own paragraph's indent (its
    // cells' paragraphs set the holder of tables nested in them).
    const int holder = outermost && object && object->anchorParagraph ? object->anchorParagraph->paraFormat : -1;
    for (int i = 0; i < table->rowCount; ++i) {
        TableRow& row = table->rows[i];
        if (holder >= 0) w->tableLeftFormat = holder;
        if (outermost) {
            if (WriteRtfRowDefinition(w, table, &row)) return 1;
            if (i > 0 && (WriteRtfWord(w, kPard) || WriteRtfWord(w, kIntbl))) return 1;
        } else {
            w->intblWritten = 0;
        }
        for (int c = 0; c < row.cellCount; ++c)
            if (WriteRtfCell(w, row.cells[c], !outermost, object, i, c)) return 1;
        if (holder >= 0) w->tableLeftFormat = holder;
        if (outermost) {
            if (WriteRtfWord(w, kPard) || WriteRtfWord(w, kIntbl) || OpenRtfGroup(w) ||
                WriteRtfRowDefinition(w, table, &row) || WriteRtfWord(w, kRow) || CloseRtfGroup(w))
                return 1;
        } else {
            if (CloseRtfNestedTableGroup(w) || WriteRtfWord(w, kPard) || WriteRtfWord(w, kIntbl) ||
                OpenRtfNestedTableGroup(w) || OpenRtfGroup(w) || WriteRtfWord(w, kStar) ||
                WriteRtfWord(w, kNesttableprops) || WriteRtfRowDefinition(w, table, &row) || WriteRtfWord(w, kNestrow) ||
                CloseRtfGroup(w) || OpenRtfGroup(w) || WriteRtfWord(w, kNonesttables) || WriteRtfWord(w, kPar) ||
                CloseRtfGroup(w) || CloseRtfNestedTableGroup(w))
                return 1;
            w->intblWritten = 0;
        }
        w->lastParaFormat = -1;
    }
    LeaveRtfTable(w);
    w->inTable = nested;
    return 0;
}

int WriteRtfInlineObject(RtfWriter* w, const uint16_t* item) {
    InlineObject* object = ObjectFromHandle(w->document, HandleAt(item + 2));
    if (!object) return 0;
    switch (object->type) {
    case kObjectTable:
        // A table's items stand for its fragments: it is written once.
        if (item[1] != 0) return 0;
        return WriteRtfTable(w, object, nullptr);
    case kObjectHorizontalRule: {
        const auto* rule = static_cast<const HorizontalRuleObject*>(object);
        BorderLine line = {};
        line.type = 1;
        line.width = int16_t(rule->ruleHeight);
        line.colour = int16_t(rule->colours[0]);
        if (WriteRtfBorderLine(w, &line, kBrdrt, RtfColourWordNumber(w, line.colour))) return 1;
        w->lastParaFormat = -1;
        return 0;
    }
    case kObjectFrame:
    case kObjectCheckBox:
    case kObjectDropDown:
        // A form field that cannot be written is left out; the file goes on.
        WriteRtfFormField(w, object->type == kObjectFrame ? 0 : object->type == kObjectCheckBox ? 1 : 2, object);
        return 0;
    case kObjectDrawing: return WriteRtfInlineDrawing(w, object);
    default:
        // Other objects are left out rather than failing the whole file.
        return 0;
    }
}
