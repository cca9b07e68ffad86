#include "nativefmt/native_tables.h"

#include <cstring>

#include "base/byte_order.h"
#include "docmodel/border_format.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/table.h"
#include "nativefmt/byte_swap.h"
#include "nativefmt/load_dispatch.h"
#include "nativefmt/native_body_text.h"
#include "nativefmt/native_borders.h"
#include "nativefmt/native_objects.h"
#include "nativefmt/native_reader.h"
#include "nativefmt/native_record_io.h"
#include "nativefmt/native_settings.h"

namespace {

constexpr int32_t kFragmentBytes = 14;
constexpr int32_t kRowBytes = 20;
constexpr int32_t kCellBytes = 36;
constexpr int32_t kOldRowBytes = 14;
constexpr int32_t kOldCellBytes = 18;

// The outer lines, inner line and shading of a table before 2.00.
struct OldTableBorders {
    BorderSet outer;
    BorderLine inner;
    Shading shading;
};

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

const ObjectFormat* FormatOf(const Document* doc, int16_t index) {
    return index >= 0 && index < doc->objectFormats.count ? &doc->objectFormats.items[index] : nullptr;
}

bool ReadCellContent(Document* doc, Table* table, TableCell* cell, FileObject* file, const wchar_t* path) {
    uint16_t kind = cell->flags & kCellKindMask;
    if (kind == kCellEmpty) return true;
    if (kind == kCellHoldsStory) {
        Story* story = NewStory(doc, kStoryCell, table, cell->storyFormat);
        if (!story) return false;
        if (!ReadBodyText(doc, story, kStoryCell, table, file, path)) {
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
    doc->fileFlags |= kNativeReadError;
    return false;
}

// Cells of the current form: 36 bytes, then the content.
bool ReadCell(Document* doc, Table* table, TableCell* cell, FileObject* file, const wchar_t* path) {
    uint8_t raw[kCellBytes];
    if (!ReadBytesOrReport(file, raw, kCellBytes)) return false;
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

// A nested table that can't be spread over rows of the outer table goes
// into a table object of its own in the cell's story.
int NestNestedTableAsObject(Document* doc, Table* outer, TableCell* cell, int32_t row, int32_t column) {
    if ((cell->flags & kCellKindMask) != kCellHoldsTable || !cell->nested) return 0;
    Table* nested = cell->nested;
    FlattenNestedTables(doc, nested);
    TableObject* object = CreateTableObject(doc, nested, 0, 0, nullptr);
    if (!object) return 0;
    cell->content = nullptr;
    cell->flags &= uint16_t(~kCellKindMask);
    for (int16_t& m : cell->margins) m = 0;
    Story* story = GetCellStory(doc, outer, row, column, false, nullptr);
    Paragraph* para = story ? story->first : nullptr;
    if (!para || !ResizeParagraphText(para, 5)) {
        if (story) {
            DeleteStory(story);
            cell->story = nullptr;
            cell->flags &= uint16_t(~kCellKindMask);
        }
        object->table = nullptr;
        FreeInlineObject(doc, object);
        // The nested table stays where it was.
        cell->nested = nested;
        cell->flags |= kCellHoldsTable;
        return 0;
    }
    para->flags |= kParaObject;
    para->paraFormat = uint16_t(cell->storyFormat);
    if (!FillObjectParagraph(doc, para, object, 1)) {
        DeleteStory(story);
        cell->story = nullptr;
        cell->flags &= uint16_t(~kCellKindMask);
        object->table = nullptr;
        FreeInlineObject(doc, object);
        cell->nested = nested;
        cell->flags |= kCellHoldsTable;
        return 0;
    }
    para->length = kObjectEscUnits;
    object->anchorStory = story;
    object->anchorParagraph = para;
    object->anchorOffset = 0;
    object->anchorRun = 0;
    return 1;
}

}  // namespace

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
                cell->flags &= uint16_t(~kCellKindMask);
                cell->content = nullptr;
                break;
            }
            if (version < 200) cell->format = CellFormatOfOldTable(doc, old, r, rows, c, row.cellCount);
            if (version < 310) TakeLineWidthsFromMargins(doc, cell);
        }
    }
    if (!ok) {
        FreeTable(table);
        return nullptr;
    }
    return table;
}

void FlattenNestedTables(Document* doc, Table* table) {
    if (!table) return;
    for (int32_t r = 0; r < table->rowCount; ++r) {
        TableRow& row = table->rows[r];
        for (int16_t c = 0; c < row.cellCount; ++c) {
            TableCell* cell = &row.cells[c];
            // A failure leaves the table nested where it was.
            if ((cell->flags & kCellKindMask) == kCellHoldsTable) NestNestedTableAsObject(doc, table, cell, r, c);
        }
    }
}
