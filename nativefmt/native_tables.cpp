/*
 * Reads table records of a native document and later removes direct nesting of tables in cells.
 * ReadTable takes the head, the fragments and all row records, and only then the cells, whose
 * story text or, before 3.10, nested table follows directly in the stream; a nested table sends it
 * through ReadTable again. FlattenNestedTables works on the finished table: it spreads a nested
 * table over rows and columns of the outer one or wraps it in an object in the cell's story.
 * ReadTable doesn't call it, so tables from old files can still hold nested ones until it runs.
 * Throughout, a cell's kind bits and its content pointer have to change together.
 */
#include "nativefmt/native_tables.h"

#include <cstring>

#include "base/byte_order.h"
#include "docmodel/border_format.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/table.h"
#include "docstruct/table_edit.h"
#include "nativefmt/byte_swap.h"
#include "nativefmt/load_dispatch.h"
#include "nativefmt/native_body_text.h"
#include "nativefmt/native_borders.h"
#include "nativefmt/native_objects.h"
#include "nativefmt/native_reader.h"
#include "nativefmt/native_record_io.h"
#include "nativefmt/native_settings.h"

namespace {

// Stored sizes, not sizeof of the structures in memory. The offsets and swap counts in the readers
// must add up to them: a fragment is five words and one dword, 5 * 2 + 4 = 14 bytes.
constexpr int32_t kFragmentBytes = 14;
constexpr int32_t kRowBytes = 20;
constexpr int32_t kCellBytes = 36;
// Used for files before 3.10, both for reading and for the check that the rows fit in the file.
constexpr int32_t kOldRowBytes = 14;
constexpr int32_t kOldCellBytes = 18;

// The outer lines, inner line and shading of a table before 2.00.
struct OldTableBorders {
    BorderSet outer;
    BorderLine inner;
    Shading shading;
};

// Builds a cell's format from its place in the table. Inner lines are given only to the bottom and
// right of a cell, so two neighbours don't both carry the shared line. In a table of 3 rows and 2
// columns, row 0, cell 1 gets the outer top, the inner line at the bottom, no left line and the
// outer right. When the format can't be added, index 0 is used.
int16_t CellFormatOfOldTable(Document* doc, const OldTableBorders& b, int32_t row, int32_t rows, int32_t cell,
                             int32_t cells) {
    ObjectFormat f;
    memset(&f, 0, sizeof f);
    f.shading = b.shading;
    f.borders.top = row == 0 ? b.outer.top : BorderLine{};
    f.borders.bottom = row == rows - 1 ? b.outer.bottom : b.inner;
    f.borders.left = cell == 0 ? b.outer.left : BorderLine{};
    f.borders.right = cell == cells - 1 ? b.outer.right : b.inner;
    int index = FindOrAddObjectFormat(doc, &f);
    return int16_t(index < 0 ? 0 : index);
}

// Gives null for an index outside the table, which callers must test. The pointer reaches into the
// document's own array, so use it before adding formats or copy the format first.
const ObjectFormat* FormatOf(const Document* doc, int16_t index) {
    return index >= 0 && index < doc->objectFormats.count ? &doc->objectFormats.items[index] : nullptr;
}

// Must run straight after the cell's record, because the content has no position of its own and
// the next cell starts where it ends. On failure the cell's pointer is not set although its kind
// bits still announce content; ReadTable clears both before it frees the table.
bool ReadCellContent(Document* doc, Table* table, TableCell* cell, FileObject* file, const wchar_t* path) {
    uint16_t kind = cell->flags & kCellKindMask;
    if (kind == kCellEmpty) return true;
    if (kind == kCellHoldsStory) {
        Story* story = NewStory(doc, kStoryCell, table, cell->storyFormat);
        if (!story) return false;
        if (!ReadBodyText(doc, story, kStoryCell, table, file, path)) {
            // The cell has not been given the story yet, so nothing else would release it through
            // the table.
            DeleteStory(story);
            return false;
        }
        cell->story = story;
        return true;
    }
    if (kind == kCellHoldsTable && doc->fileVersion < 310) {
        Table* nested = ReadTable(doc, kTableNested, table, file, path);
        if (!nested) return false;
        cell->nested = nested;
        return true;
    }
    // Tables are not nested in cells from 3.10 on.
    ShowLoadMessage(kTextNativeBadCell, nullptr);
    NoteNativeLoadMessage();
    // Reached for a nested table from 3.10 on and for a kind that is none of the known ones. The
    // length of such content is unknown, so reading can't go on with the next cell.
    doc->fileFlags |= kNativeReadError;
    return false;
}

// Cells of the current form: 36 bytes, then the content.
bool ReadCell(Document* doc, Table* table, TableCell* cell, FileObject* file, const wchar_t* path) {
    uint8_t raw[kCellBytes];
    if (!ReadBytesOrReport(file, raw, kCellBytes)) return false;
    // Words and dwords are swapped separately, and before any field is loaded: 12 words cover
    // bytes 0 to 23 and two dwords bytes 24 to 31. The last four bytes of the record are read but
    // not used.
    if (doc->byteSwapped) {
        SwapWordBytes(raw, 12);
        ReverseDwordBytes(raw + 24, 2);
    }
    cell->format = LoadI16(raw);
    for (int k = 0; k < 4; ++k) cell->margins[k] = LoadI16(raw + 2 + 2 * k);
    cell->preferredWidth = LoadI16(raw + 10);
    cell->storyFormat = LoadI16(raw + 12);
    cell->flags = LoadU16(raw + 14);
    cell->options = LoadU16(raw + 16);
    cell->link = LoadI16(raw + 18);
    cell->x = LoadI16(raw + 20);
    cell->width = LoadI16(raw + 22);
    cell->leftBorderRoom = LoadU32(raw + 24);
    cell->rightBorderRoom = LoadU32(raw + 28);
    return ReadCellContent(doc, table, cell, file, path);
}

// Cells before 3.10: 18 bytes, then the content; the margins lose the
// widths of the cell's lines.
bool ReadOldCell(Document* doc, Table* table, TableCell* cell, FileObject* file, const wchar_t* path) {
    uint8_t raw[kOldCellBytes];
    if (!ReadBytesOrReport(file, raw, kOldCellBytes)) return false;
    if (doc->byteSwapped) SwapWordBytes(raw, 9);
    // Only the kind survives from an old flag word; its other bits are dropped here and don't
    // reach the merge or option tests of the current form.
    cell->flags = uint16_t(LoadU16(raw) & kCellKindMask);
    cell->format = LoadI16(raw + 2);
    cell->preferredWidth = LoadI16(raw + 6);
    for (int k = 0; k < 4; ++k) cell->margins[k] = LoadI16(raw + 10 + 2 * k);
    cell->link = 0;
    return ReadCellContent(doc, table, cell, file, path);
}

void TakeLineWidthsFromMargins(const Document* doc, TableCell* cell) {
    const ObjectFormat* f = FormatOf(doc, cell->format);
    if (!f) return;
    const BorderLine* lines[4] = {&f->borders.left, &f->borders.top, &f->borders.right, &f->borders.bottom};
    for (int k = 0; k < 4; ++k) cell->margins[k] = int16_t(cell->margins[k] - GetBorderLineWidth(lines[k]));
}

// Takes the outer cell's line widths (left, top, right, bottom) from the
// margins of the nested table's outer cells; a cell holding a table of its
// own gives them up from its width and passes on those of its edges.
void AdjustNestedTableEdges(Table* nested, const int16_t widths[4]) {
    // Stops at zero and returns what was really taken, which can be less than asked: a margin of
    // 10 that should lose 17 becomes 0 and the result is 10.
    auto lose = [](int16_t* value, int16_t by) {
        int16_t before = *value;
        *value = int16_t(*value - by < 0 ? 0 : *value - by);
        return int16_t(before - *value);
    };
    for (int32_t r = 0; r < nested->rowCount; ++r) {
        TableRow& row = nested->rows[r];
        for (int16_t c = 0; c < row.cellCount; ++c) {
            TableCell& cell = row.cells[c];
            // Same order as `widths`: left, top, right, bottom. A cell can lie on several edges at
            // once; the only cell of a one by one table lies on all four.
            const bool edge[4] = {c == 0, r == 0, c == row.cellCount - 1, r == nested->rowCount - 1};
            if ((cell.flags & kCellKindMask) == kCellHoldsTable && cell.nested) {
                // Inner edges stay at 0, so a table further down gives up room only on the sides
                // where it touches the outermost cell's lines.
                int16_t passed[4] = {};
                for (int k = 0; k < 4; ++k) {
                    if (!edge[k]) continue;
                    passed[k] = widths[k];
                    if (k == 0 || k == 2) lose(&cell.preferredWidth, widths[k]);
                }
                AdjustNestedTableEdges(cell.nested, passed);
                continue;
            }
            for (int k = 0; k < 4; ++k) {
                if (!edge[k]) continue;
                int16_t lost = lose(&cell.margins[k], widths[k]);
                // The cell shrinks by the amount its margin really lost, not by the full line
                // width, so the room left for its text stays the same. Top and bottom don't affect
                // the width.
                if (k == 0 || k == 2) cell.preferredWidth = int16_t(cell.preferredWidth - lost);
            }
        }
    }
}

// A nested table that can't be spread over rows of the outer table goes
// into a table object of its own in the cell's story.
int NestNestedTableAsObject(Document* doc, Table* outer, TableCell* cell, int32_t row, int32_t column) {
    if ((cell->flags & kCellKindMask) != kCellHoldsTable || !cell->nested) return 0;
    Table* nested = cell->nested;
    // The nested table is flattened before it is wrapped, so tables deeper inside it are dealt
    // with first. This calls back into FlattenNestedTables and recurses as deep as the nesting
    // goes.
    FlattenNestedTables(doc, nested);
    TableObject* object = CreateTableObject(doc, nested, 0, 0, nullptr);
    if (!object) return 0;
    // The cell lets go of the table and loses its kind before its story is asked for; from here on
    // the object holds the table, and a failure has to go through giveBack.
    cell->content = nullptr;
    cell->flags &= uint16_t(~kCellKindMask);
    for (int16_t& m : cell->margins) m = 0;
    Story* story = GetCellStory(doc, outer, row, column, false, nullptr);
    Paragraph* para = story ? story->first : nullptr;
    // On failure the nested table stays where it was.
    auto giveBack = [&]() {
        if (story) {
            DeleteStory(story);
            cell->story = nullptr;
            cell->flags &= uint16_t(~kCellKindMask);
        }
        // The object gives up the table before it is freed, because the cell takes the table back.
        object->table = nullptr;
        FreeInlineObject(doc, object);
        cell->nested = nested;
        cell->flags |= kCellHoldsTable;
        return 0;
    };
    if (!para || !ResizeParagraphText(para, 5)) return giveBack();
    para->flags |= kParaObject;
    para->paraFormat = uint16_t(cell->storyFormat);
    if (!FillObjectParagraph(doc, para, object, 1)) return giveBack();
    para->length = kObjectEscUnits;
    // The anchor is set only once the paragraph holds the object, at the very start of the cell's
    // first paragraph.
    object->anchorStory = story;
    object->anchorParagraph = para;
    object->anchorOffset = 0;
    object->anchorRun = 0;
    return 1;
}

// SpreadNestedTable takes the column count from row 0 and indexes the other rows with it, so it
// relies on this test. Tables with no row or one row pass.
bool HasUniformRows(const Table* t) {
    for (int32_t r = 1; r < t->rowCount; ++r)
        if (t->rows[r].cellCount != t->rows[0].cellCount) return false;
    return true;
}

// The a rows from `top` become one block of vertical merges, cell by cell:
// the first row's cells origins, the others continuations linked by column.
void MergeBlockCells(Table* table, int32_t top, int32_t a) {
    for (int16_t c = 0; c < table->rows[top].cellCount; ++c) {
        TableCell& origin = table->rows[top].cells[c];
        // A cell that already continues another merge keeps its flags and link and is not made an
        // origin.
        if (origin.flags & kCellMerged) continue;
        // Has to be noted before the flags and link are overwritten below. It decides whether the
        // last new row ends the block or leads on to the rows that followed. With a = 3 and a cell
        // not merged before, the links down column c are c, c and -1.
        bool wasOrigin = (origin.flags & kCellMergeOrigin) && origin.link >= 0;
        origin.flags |= kCellMergeOrigin;
        origin.link = c;
        for (int32_t k = 1; k < a; ++k) {
            TableRow& row = table->rows[top + k];
            if (c >= row.cellCount) break;
            TableCell& below = row.cells[c];
            below.flags = uint16_t((below.flags & ~kCellMergeOrigin) | kCellMerged);
            below.link = k == a - 1 && !wasOrigin ? int16_t(-1) : c;
        }
        // A block that went on below keeps going from the last new row.
        for (int32_t r = top + a; wasOrigin && r < table->rowCount; ++r) {
            TableRow& row = table->rows[r];
            if (c >= row.cellCount || !(row.cells[c].flags & kCellMerged)) break;
            // A negative link ends a block. It is left as it is, and the loop stops there so that
            // another block further down the column isn't touched.
            if (row.cells[c].link < 0) break;
            row.cells[c].link = c;
        }
    }
    // Rows sized exactly or at least share the height of the one they were.
    for (int32_t k = 0; k < a; ++k) {
        TableRow& row = table->rows[top + k];
        uint16_t rule = row.flags & kRowHeightRuleMask;
        // The division drops the remainder: a row of 1000 spread over three rows leaves 333 in a
        // row.
        if (rule == kRowHeightAtLeast || rule == kRowHeightExactly) row.specifiedHeight = int16_t(row.specifiedHeight / a);
    }
}

// Edges are numbered top, bottom, left, right here, as in the `outer` array of
// MergeNestedCellFormat. Margins and line widths elsewhere go left, top, right, bottom, so an
// index from one must not be used with the other.
const BorderLine* EdgeLine(const ObjectFormat& f, int edge) {
    switch (edge) {
        case 0: return &f.borders.top;
        case 1: return &f.borders.bottom;
        case 2: return &f.borders.left;
        default: return &f.borders.right;
    }
}

// A cell taken out of a nested table: its width and format fitted into the
// outer cell that held the table; on the nested table's outer edges an
// absent line takes the outer cell's, or a single line when that has none.
void MergeNestedCellFormat(Document* doc, TableCell* cell, int32_t row, int32_t column, int16_t width,
                           int16_t parentFormat, int32_t rows, int32_t columns) {
    cell->preferredWidth = width;
    cell->flags &= uint16_t(~(0x0003 | 0x0030 | kCellMergeBits));
    const ObjectFormat* own = FormatOf(doc, cell->format);
    const ObjectFormat* parent = FormatOf(doc, parentFormat);
    if (!own) return;
    // Works on a copy, since the stored format may be shared by other cells; the changed one is
    // looked up or added at the end. If that fails the cell keeps its own format.
    ObjectFormat f = *own;
    // Only a cell without a pattern takes the outer cell's shading; shading of its own wins.
    if (f.shading.pattern == 0 && parent) f.shading = parent->shading;
    const bool outer[4] = {row == 0, row == rows - 1, column == 0, column == columns - 1};
    for (int edge = 0; edge < 4; ++edge) {
        if (!outer[edge]) continue;
        auto* line = const_cast<BorderLine*>(EdgeLine(f, edge));
        if (line->type != 0) continue;
        const BorderLine* from = parent ? EdgeLine(*parent, edge) : nullptr;
        if (from && from->type != 0) {
            *line = *from;
        } else {
            *line = BorderLine{};
            line->type = 1;
            line->width = 17;
        }
    }
    int index = FindOrAddObjectFormat(doc, &f);
    if (index >= 0 && index != cell->format) cell->format = int16_t(index);
}

// The nested table of cell b of row `top` spread over the a rows of its
// block: nested row k's cells go into row top + k in place of cell b. The
// number of cells that now stand for cell b.
int32_t SpreadNestedTable(Document* doc, Table* table, int32_t top, int32_t a, int16_t b) {
    // Taken before the cell is changed: the loops below insert cells and overwrite cell b, which
    // would lose the table, its format and its width.
    Table* nested = table->rows[top].cells[b].nested;
    int16_t parentFormat = table->rows[top].cells[b].format;
    int16_t width = table->rows[top].cells[b].preferredWidth;
    int32_t n = nested->rowCount > 0 ? nested->rows[0].cellCount : 0;
    // Rows that can't take the cells keep the table whole in its cell.
    for (int32_t k = 0; k < a; ++k) {
        const TableRow& row = table->rows[top + k];
        // The n cells replace one, so a row of 5 cells that takes 3 ends with 5 + 3 - 1 = 7. All
        // rows of the block are tested before any is changed, so the table is never left half
        // spread by a full row.
        if (b >= row.cellCount || row.cellCount + n - 1 > kMaxRowCells) {
            NestNestedTableAsObject(doc, table, &table->rows[top].cells[b], top, b);
            return 1;
        }
    }
    for (int32_t k = 0; k < a; ++k) {
        TableRow& row = table->rows[top + k];
        // Cell b was merged down the block by MergeBlockCells; now its rows receive separate
        // cells, so that merge is undone while the other columns keep theirs.
        row.cells[b].flags &= uint16_t(~kCellMergeBits);
        row.cells[b].link = -1;
    }
    if (n <= 0) {
        // A table without cells leaves its cell empty.
        FreeCellContent(&table->rows[top].cells[b]);
        return 1;
    }
    // With b = 2, n = 3 and a = 2, nested row 1 goes into columns 2, 3 and 4 of row top + 1, and a
    // merge link to nested column 1 becomes 2 + 1 = 3. Widths are shared evenly: 1000 over three
    // cells gives 333 each.
    for (int32_t k = 0; k < a; ++k) {
        if (n > 1 && InsertRowCells(doc, table, top + k, b + 1, n - 1) != n - 1) continue;  // room was checked
        // Fetched after InsertRowCells, since the insertion changes the row's cells and their
        // count.
        TableRow& row = table->rows[top + k];
        TableRow& from = nested->rows[k];
        for (int32_t l = 0; l < n && b + l < row.cellCount; ++l) {
            TableCell* target = &row.cells[b + l];
            TableCell* source = &from.cells[l];
            if (k == 0 && l == 0) target->content = nullptr;  // the nested table itself, freed below
            target->format = source->format;
            for (int m = 0; m < 4; ++m) target->margins[m] = source->margins[m];
            target->storyFormat = source->storyFormat;
            MergeNestedCellFormat(doc, target, k, l, int16_t(width / n), parentFormat, a, n);
            target->flags = source->flags;
            // Merges inside the nested table now link columns of this one.
            if ((target->flags & kCellMergeBits) && source->link >= 0) target->link = int16_t(b + source->link);
            else target->link = -1;
            target->content = source->content;
            // The content now belongs to the outer cell. Pointer and kind are both cleared in the
            // source so that freeing the nested table below doesn't take the moved content with
            // it.
            source->content = nullptr;
            source->flags &= uint16_t(~kCellKindMask);
            uint16_t kind = target->flags & kCellKindMask;
            // Stories and deeper tables still name the nested table as their owner, and that table
            // is about to be freed.
            if (kind == kCellHoldsStory && target->story) target->story->owner = table;
            if (kind == kCellHoldsTable && target->nested) target->nested->owner = table;
        }
    }
    FreeTable(nested);
    // The caller steps over all n cells, so a table that came along inside one of them waits for
    // the next pass.
    return n;
}
}  // namespace

// Returns a table owned by the caller, or null after freeing what was read so far. The version
// picks the layout: 20 head bytes from 3.10, 4 from 2.00, and 48 before that, where borders and
// shading of the whole table follow the row count. The nesting scope bounds the recursion through
// old cells.
Table* ReadTable(Document* doc, int32_t kind, void* owner, FileObject* file, const wchar_t* path) {
    // Old files nest tables in cells directly.
    NativeNestingScope depth;
    if (!depth.entered) return nullptr;
    int32_t version = doc->fileVersion;
    uint8_t head[48] = {};
    int32_t headSize = version >= 310 ? 20 : version >= 200 ? 4 : 48;
    if (!ReadBytesOrReport(file, head, headSize)) return nullptr;
    if (doc->byteSwapped) {
        SwapWordBytes(head, 2);
        if (version >= 310) ReverseDwordBytes(head + 4, 4);
    }
    int16_t rows = LoadI16(head);
    int16_t fragments = version >= 310 ? LoadI16(head + 2) : 0;
    int32_t rowBytes = version >= 310 ? kRowBytes : kOldRowBytes;
    // Counts are checked against the limits and the rest of the file before anything is allocated
    // for them. In a 3.10 file, 2 fragments and 10 rows need 2 * 14 + 10 * 20 = 228 bytes.
    if (rows < 0 || rows > kMaxTableRows || fragments < 0 ||
        !NativeEntriesFit(file, int64_t(fragments) * kFragmentBytes + int64_t(rows) * rowBytes, 1)) {
        ReportNativeShortRead();
        return nullptr;
    }
    Table* table = NewTable(doc, rows, 0);
    if (!table) return nullptr;
    table->kind = kind;
    table->owner = owner;
    OldTableBorders old{};
    if (version >= 310) {
        table->optionBits = LoadU32(head + 4);
        table->referenceWidth = LoadI32(head + 8);
        table->contentFlags = LoadU32(head + 12);
        table->totalWidth = LoadI32(head + 16);
    } else if (version < 200) {
        if (doc->byteSwapped) {
            SwapOldBorderSet(head + 4);
            SwapOldLineWidths(head + 38, 1);
        }
        old.outer = NativeOldBorderSetAt(head + 4, 200);
        old.inner = NativeOldBorderLineAt(head + 38);
        old.shading = NativeOldShadingAt(head + 46, version);
        // The inner and outer lines take the colour of the set's last word.
        int16_t colour = int16_t(old.outer.word);
        old.inner.colour = old.outer.top.colour = old.outer.bottom.colour = colour;
        old.outer.left.colour = old.outer.right.colour = colour;
    }
    bool ok = true;
    if (fragments > 0) {
        table->fragments = static_cast<TableFragment*>(AllocDocumentNode(doc, uint32_t(fragments) * sizeof(TableFragment)));
        ok = table->fragments != nullptr;
        if (ok) {
            // Zeroed first, so entries that aren't reached after a failed read hold no stray
            // values.
            memset(table->fragments, 0, size_t(fragments) * sizeof(TableFragment));
            table->fragmentCount = table->fragmentCapacity = fragments;
        }
        for (int16_t i = 0; ok && i < fragments; ++i) {
            uint8_t raw[kFragmentBytes];
            ok = ReadBytesOrReport(file, raw, kFragmentBytes) != 0;
            if (!ok) break;
            if (doc->byteSwapped) {
                SwapWordBytes(raw, 5);
                ReverseDwordBytes(raw + 10, 1);
            }
            TableFragment& f = table->fragments[i];
            f.rowCount = LoadI16(raw);
            f.headingRows = LoadU16(raw + 2);
            f.firstRowHeight = LoadI16(raw + 4);
            f.lastRowHeight = LoadI16(raw + 6);
            f.flags = LoadU16(raw + 8);
            f.firstRow = int32_t(LoadU32(raw + 10));
        }
    }
    // All row records come before the first cell, so this loop only creates the cells and a second
    // one fills them. Merging the two loops would read the stream in the wrong order.
    for (int16_t r = 0; ok && r < rows; ++r) {
        uint8_t raw[kRowBytes];
        ok = ReadBytesOrReport(file, raw, rowBytes) != 0;
        if (!ok) break;
        TableRow& row = table->rows[r];
        int16_t cells;
        if (version >= 310) {
            if (doc->byteSwapped) {
                SwapWordBytes(raw, 1);
                SwapWordBytes(raw + 6, 3);
                ReverseDwordBytes(raw + 12, 2);
            }
            cells = LoadI16(raw);
            row.specifiedHeight = LoadI16(raw + 6);
            row.flags = LoadU16(raw + 8);
            row.height = LoadI16(raw + 10);
            row.topBorderRoom = LoadU32(raw + 12);
            row.bottomBorderRoom = LoadU32(raw + 16);
        } else {
            if (doc->byteSwapped) {
                SwapWordBytes(raw, 1);
                SwapWordBytes(raw + 6, 3);
            }
            cells = LoadI16(raw);
            row.height = LoadI16(raw + 6);
            row.specifiedHeight = LoadI16(raw + 8);
            row.flags = LoadU16(raw + 10);
        }
        if (cells < 0 || cells > kMaxRowCells) {
            ReportNativeShortRead();
            ok = false;
        } else if (cells > 0) {
            ok = AllocRowCells(doc, table, r, cells) != nullptr;
        }
    }
    // The first option word's bit 0 is the heading row.
    if (ok && version >= 310 && (table->optionBits & 1)) {
        table->optionBits &= ~1u;
        if (rows > 0) table->rows[0].flags |= kRowHeading;
    }
    for (int16_t r = 0; ok && r < rows; ++r) {
        TableRow& row = table->rows[r];
        for (int16_t c = 0; ok && c < row.cellCount; ++c) {
            TableCell* cell = &row.cells[c];
            ok = version >= 310 ? ReadCell(doc, table, cell, file, path) : ReadOldCell(doc, table, cell, file, path);
            if (!ok) {
                // The kind may announce content that was never attached. Clearing it and the
                // pointer makes the cell empty before FreeTable goes over the table.
                cell->flags &= uint16_t(~kCellKindMask);
                cell->content = nullptr;
                break;
            }
            // Must come before the margins are worked out, since those are taken from the lines of
            // the format chosen here.
            if (version < 200) cell->format = CellFormatOfOldTable(doc, old, r, rows, c, row.cellCount);
            if (version < 200 && (cell->flags & kCellKindMask) == kCellHoldsTable && cell->nested) {
                // The cell's lines make its margins; the nested table's outer
                // cells give up that room.
                int16_t widths[4] = {};
                // Without a valid format the widths stay 0, so the margins become 0 and the nested
                // table gives up nothing.
                if (const ObjectFormat* f = FormatOf(doc, cell->format)) {
                    const BorderLine* lines[4] = {&f->borders.left, &f->borders.top, &f->borders.right,
                                                  &f->borders.bottom};
                    for (int k = 0; k < 4; ++k) widths[k] = int16_t(GetBorderLineWidth(lines[k]));
                }
                for (int k = 0; k < 4; ++k) cell->margins[k] = widths[k];
                AdjustNestedTableEdges(cell->nested, widths);
            } else if (version < 310) {
                TakeLineWidthsFromMargins(doc, cell);
            }
        }
    }
    if (!ok) {
        FreeTable(table);
        return nullptr;
    }
    return table;
}

// Changes the table in place and accepts null. For each row it finds the tallest nested table,
// makes room for its rows, then spreads the tables that fit. Nested tables of 3, 2 and 3 rows in
// one row give a = 3: two rows are added, the first and third are spread over the three rows, and
// the second becomes an object.
void FlattenNestedTables(Document* doc, Table* table) {
    if (!table) return;
    // A pass that spreads a nested table over rows of its own starts over.
    bool again = true;
    while (again) {
        again = false;
        for (int32_t i = 0; i < table->rowCount && !again; ++i) {
            int32_t a = 0;
            bool any = false;
            for (int16_t c = 0; c < table->rows[i].cellCount; ++c) {
                const TableCell& cell = table->rows[i].cells[c];
                if ((cell.flags & kCellKindMask) != kCellHoldsTable || !cell.nested) continue;
                any = true;
                if (cell.nested->rowCount > a) a = cell.nested->rowCount;
            }
            if (!any) continue;
            // `first` is true until a table that fits is met, and only that one inserts rows;
            // later ones of the same row count reuse them. `inserted` tells whether the room
            // exists, so if the insertion failed the later ones become objects too.
            bool first = true, inserted = false;
            for (int16_t c = 0; c < table->rows[i].cellCount; ++c) {
                TableCell* cell = &table->rows[i].cells[c];
                if ((cell->flags & kCellKindMask) != kCellHoldsTable || !cell->nested) continue;
                // A table that can't be spread (another row count, rows of
                // different lengths) stays whole as an object in its cell;
                // a failure there leaves it nested.
                if (cell->nested->rowCount != a || !HasUniformRows(cell->nested) || (!first && !inserted && a > 1)) {
                    NestNestedTableAsObject(doc, table, cell, i, c);
                    continue;
                }
                if (!first) continue;
                first = false;
                // Also covers a = 0, nested tables without rows: SpreadNestedTable then just
                // empties the cell.
                if (a <= 1) {
                    inserted = true;  // one row: spread in place
                    continue;
                }
                if (!InsertTableRows(doc, table, i, a - 1) || table->rowCount < i + a) {
                    // The cell is looked up again through the table, because the attempt to insert
                    // rows may have changed the row array.
                    NestNestedTableAsObject(doc, table, &table->rows[i].cells[c], i, c);
                    continue;
                }
                inserted = true;
                MergeBlockCells(table, i, a);
            }
            if (!inserted) continue;
            // The loop has no step of its own: b moves by the number of cells that replaced cell
            // b, and cellCount is read anew as the row grows.
            for (int16_t b = 0; b < table->rows[i].cellCount;) {
                TableCell* cell = &table->rows[i].cells[b];
                if ((cell->flags & kCellKindMask) != kCellHoldsTable || !cell->nested) {
                    ++b;
                    continue;
                }
                b = int16_t(b + SpreadNestedTable(doc, table, i, a, b));
            }
            // Moved cells can bring deeper nested tables with them and the row numbers have
            // shifted, so the search begins again at row 0.
            again = true;
        }
    }
}
