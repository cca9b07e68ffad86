// Table cells, ranges and named objects in formulas.
#include <cwchar>

#include "base/memory.h"
#include "base/string_functions.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/formula_internal.h"
#include "docstruct/formula_objects.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "docmodel/drawing_model_hooks.h"
#include "services/shell_text.h"

namespace {

// The order is fixed: ParseTableRange uses the index as the direction of its scan, 0 up, 1 down, 2
// left and 3 right.
constexpr const wchar_t* kKeywords[] = {L"ABOVE", L"BELOW", L"LEFT", L"RIGHT"};

// Rows may differ in cell count, so the column is checked against its own row. Every bad position,
// and a null table, gives null, which lets callers pass unchecked references.
TableCell* CellAt(Table* table, int row, int column) {
    if (!table || row < 0 || row >= table->rowCount || column < 0) return nullptr;
    TableRow& r = table->rows[row];
    return column < r.cellCount ? &r.cells[column] : nullptr;
}

// The text of the first paragraph of the story, at most 100 characters.
void FirstParagraphText(const Story* story, wchar_t* out) {
    // The buffer must hold kFormulaStringMax + 1 units; it is emptied first so that a missing
    // story reads as an empty text.
    out[0] = 0;
    if (story && story->first) ExtractPlainText(story->first, out, kFormulaStringMax + 1);
}

// The cell's text; false beyond the table.
bool CellText(Table* table, int row, int column, wchar_t* out) {
    out[0] = 0;
    TableCell* cell = CellAt(table, row, column);
    if (!cell) return false;
    // A cell of another kind still counts as found, with an empty text; only a place beyond the
    // table fails.
    if ((cell->flags & kCellKindMask) == kCellHoldsStory) FirstParagraphText(cell->story, out);
    return true;
}

// This is the test that steers ScanFrom. AggregateCells asks ContainsNumber instead, so the two
// need not agree about a cell.
bool IsNumberCell(Table* table, int row, int column) {
    wchar_t text[kFormulaStringMax + 1];
    return CellText(table, row, column, text) && IsNumericText(text);
}

// Cells along a line from the formula's cell: non-numbers are passed over
// until the first number, then the first non-number ends the range. The
// range's reach end, or -1 when no number was met.
int ScanFrom(Table* table, int row, int column, int dRow, int dColumn) {
    // With the formula in row 5 and, going up, "Total", 7, 5, "Name", 9, reach becomes 3, then 2,
    // and the scan stops at "Name". The result is 2 and the 9 is never reached.
    int reach = -1;
    bool inNumbers = false;
    // The walk starts one step away, so the formula's own cell is never part of its range.
    for (int r = row + dRow, c = column + dColumn; r >= 0 && r < table->rowCount && c >= 0 && c < 0x7fff;
         r += dRow, c += dColumn) {
        // Sideways the row's last cell ends the scan; without this the missing cells would be
        // skipped one by one up to the column limit.
        if (dColumn && c >= table->rows[r].cellCount) break;
        if (!CellAt(table, r, c)) continue;  // a short row does not end the column
        if (IsNumberCell(table, r, c)) {
            inNumbers = true;
            // Only number cells move the reach, so text before the first number never becomes the
            // end of the range.
            reach = dRow ? r : c;
        } else if (inNumbers) {
            break;
        }
    }
    return reach;
}

// An index of -1 from MatchNamedObject is welcome here and gives null, so lookups can be chained
// without a check between them.
const NamedObjectEntry* EntryAt(const Document* doc, int index) {
    if (!doc || index < 0 || index >= doc->namedCount) return nullptr;
    return &doc->namedObjects[index];
}

// isDrawing decides which type the untyped pointer is cast to, so this and NamedDrawingAt never
// both answer for one entry. Either may return null for a listed entry whose object was forgotten.
InlineObject* NamedObjectAt(const Document* doc, int index) {
    const NamedObjectEntry* entry = EntryAt(doc, index);
    return entry && !entry->isDrawing ? static_cast<InlineObject*>(entry->object) : nullptr;
}

DrawObject* NamedDrawingAt(const Document* doc, int index) {
    const NamedObjectEntry* entry = EntryAt(doc, index);
    return entry && entry->isDrawing ? static_cast<DrawObject*>(entry->object) : nullptr;
}

// The story of the text a frame or a drawing object carries.
Story* TextStoryOf(InlineObject* host) {
    return host && host->type == kObjectFrame ? static_cast<FrameObject*>(host)->story : nullptr;
}


// Reads one corner "name.B3" or "B3"; the name part (may be empty).
bool ParseCorner(const wchar_t* text, int length, wchar_t* name, int* row, int* column) {
    wchar_t corner[kArgumentTextMax + 1];
    // Checked before the copy: the local buffer has room for kArgumentTextMax units and the
    // terminator.
    if (length > kArgumentTextMax) return false;
    wmemcpy(corner, text, size_t(length));
    corner[length] = 0;
    const wchar_t* cell = corner;
    name[0] = 0;
    // The last dot separates the name, so a name may itself contain dots: "v1.2.B3" gives the name
    // "v1.2" and the cell "B3".
    if (wchar_t* dot = wcsrchr(corner, L'.')) {
        *dot = 0;
        CopyWideText(name, corner, kFormulaStringMax + 1);
        cell = dot + 1;
    }
    int c = 0, r = 0;
    // References count from 1 and the table from 0, so "B3" becomes row 2, column 1. Row and
    // column are left unset when the reference does not parse, so callers must not read them after
    // a failure.
    if (!ParseCellReference(cell, &c, &r)) return false;
    *row = r - 1;
    *column = c - 1;
    return true;
}

Table* TableOfNamedObject(Document* doc, const wchar_t* name) {
    int length = 0;
    const int index = MatchNamedObject(doc, name, &length);
    InlineObject* object = NamedObjectAt(doc, index);
    // MatchNamedObject also accepts a name followed by a dot and more; here the whole text has to
    // be the name, so anything left over is refused.
    if (!object || object->type != kObjectTable || name[length]) return nullptr;
    return static_cast<TableObject*>(object)->table;
}

// The text may be the value's own buffer, as ReadCellOfStoryTable passes it: the number is parsed
// before the value is written.
void SetTextAsNumber(FormulaValue* value, const wchar_t* text) {
    SetNumberValue(value, ParseLocaleNumber(text));
}

}  // namespace

Table* FindStoryTable(Story* story, int* row, int* column) {
    // The owner is a table only for a cell's story, so the kind has to be tested before the cast
    // below.
    if (!story || (story->kindFlags & kStoryKindMask) != kStoryCell || !story->owner) return nullptr;
    Table* table = static_cast<Table*>(story->owner);
    CellPlace place{};
    // Row and column are written only on success; a caller that gets null must not rely on them.
    if (!FindCellOfStory(table, story, &place)) return nullptr;
    *row = place.row;
    *column = place.cell;
    return table;
}

int ReadTableCell(Table* table, int row, int column, FormulaValue* value, bool asText) {
    // Cleared first, so a place beyond the table leaves no value instead of the one from an
    // earlier read.
    ClearFormulaValue(value);
    TableCell* cell = CellAt(table, row, column);
    if (!cell) return 0;
    if ((cell->flags & kCellKindMask) != kCellHoldsStory || !cell->story) {
        SetStringValue(value, L"");
        return 0;
    }
    wchar_t text[kFormulaStringMax + 1];
    FirstParagraphText(cell->story, text);
    // Text that is not numeric stays a string even when a number was asked for; the callers that
    // need a number convert it themselves.
    if (!asText && IsNumericText(text)) SetNumberValue(value, ParseLocaleNumber(text));
    else SetStringValue(value, text);
    return 1;
}

// Reads a reference such as "B3" in the table around the formula's story. The result is an error
// code, 0 for success, unlike that of ReadTableCell.
int ReadCellOfStoryTable(const wchar_t* reference, bool asText, FormulaValue* out) {
    int row = 0, column = 0;
    Table* table = FindStoryTable(gFormula.story, &row, &column);
    if (!table) return kFormulaErrorNoTable;
    int c = 0, r = 0;
    if (!ParseCellReference(reference, &c, &r)) return kFormulaErrorCell;
    // The result is ignored on purpose of the contract: a cell beyond the table is no error here,
    // and the value simply stays cleared.
    ReadTableCell(table, r - 1, c - 1, out, asText);
    // A string left by the read is still turned into a number, so text and empty cells also reach
    // the formula as numbers.
    if (!asText && out->kind == kFormulaValueString) SetTextAsNumber(out, out->text);
    return 0;
}

// Tries the four direction keywords first, then two corners. Corners may come in either order:
// "C4" and "A2" give columns 0 to 2 and rows 1 to 3. They are not checked against the table's
// size, because AggregateCells passes over places outside it.
Table* ParseTableRange(const wchar_t* args, FormulaRange* range, bool* empty, int* error) {
    *empty = false;
    *error = 0;
    for (int k = 0; k < 4; ++k) {
        const size_t n = wcslen(kKeywords[k]);
        if (wcsncmp(args, kKeywords[k], n) != 0) continue;
        // The keyword must be the whole argument, or be followed by a single kEmptyArgument. Other
        // text after it is an error and is not tried as a corner.
        if (args[n] && !(args[n] == kEmptyArgument && !args[n + 1])) {
            *error = kFormulaErrorArguments;
            return nullptr;
        }
        int row = 0, column = 0;
        Table* table = FindStoryTable(gFormula.story, &row, &column);
        if (!table) {
            *error = kFormulaErrorArguments;
            return nullptr;
        }
        *range = FormulaRange{column, row, column, row};
        // The edge beside the formula is fixed and the scan supplies the far one. A formula in row
        // 5 with a reach of 2 gets rows 2 to 4; text cells between it and the first number lie
        // inside but add nothing to the aggregate.
        int reach = -1;
        switch (k) {
            case 0: reach = ScanFrom(table, row, column, -1, 0), range->firstRow = reach, range->lastRow = row - 1; break;
            case 1: reach = ScanFrom(table, row, column, 1, 0), range->firstRow = row + 1, range->lastRow = reach; break;
            case 2:
                reach = ScanFrom(table, row, column, 0, -1), range->firstColumn = reach, range->lastColumn = column - 1;
                break;
            default:
                reach = ScanFrom(table, row, column, 0, 1), range->firstColumn = column + 1, range->lastColumn = reach;
                break;
        }
        *empty = reach < 0;
        // Finding no number is not an error: the table is returned with empty set, and the range
        // then holds a -1 edge and must not be used.
        return table;
    }
    const wchar_t* separator = wcschr(args, kArgumentSeparator);
    // Exactly one separator is accepted, so one corner alone or three corners fail.
    if (!separator || wcschr(separator + 1, kArgumentSeparator)) {
        *error = kFormulaErrorArguments;
        return nullptr;
    }
    wchar_t firstName[kFormulaStringMax + 1], secondName[kFormulaStringMax + 1];
    int r1, c1, r2, c2;
    // Both corners must carry the same name or both none; a name on one side only is refused. The
    // names are compared last because they are filled in by the two parses.
    if (!ParseCorner(args, int(separator - args), firstName, &r1, &c1) ||
        !ParseCorner(separator + 1, int(wcslen(separator + 1)), secondName, &r2, &c2) ||
        CompareWideStrings(firstName, secondName, 0) != 0) {
        *error = kFormulaErrorArguments;
        return nullptr;
    }
    Table* table = nullptr;
    // Without a name the corners mean the table that holds the formula's story.
    if (firstName[0]) {
        table = TableOfNamedObject(gFormula.doc, firstName);
    } else {
        int row, column;
        table = FindStoryTable(gFormula.story, &row, &column);
    }
    if (!table) {
        *error = kFormulaErrorNoTable;
        return nullptr;
    }
    *range = FormulaRange{c1 < c2 ? c1 : c2, r1 < r2 ? r1 : r2, c1 < c2 ? c2 : c1, r1 < r2 ? r2 : r1};
    return table;
}

// One pass serves all functions: total is the sum or the running minimum or maximum, while product
// and count run beside it. For 2, 5 and 3 that gives sum 10, minimum 2, maximum 5, product 30 and
// count 3.
double AggregateCells(Table* table, const FormulaRange* range, int function) {
    double total = 0, product = 1;
    int count = 0;
    for (int r = range->firstRow; r <= range->lastRow; ++r) {
        // The range comes from typed references and may reach past the table; such rows are
        // skipped here, and missing columns by CellText.
        if (r < 0 || r >= table->rowCount) continue;
        for (int c = range->firstColumn; c <= range->lastColumn; ++c) {
            wchar_t text[kFormulaStringMax + 1];
            if (!CellText(table, r, c, text) || !ContainsNumber(text)) continue;
            const double v = ParseLocaleNumber(text);
            // The first number is taken as it is. Compared with the initial 0 instead, the minimum
            // of 4 and 7 would come out as 0.
            if (function == kFunctionMin) total = count == 0 || v < total ? v : total;
            else if (function == kFunctionMax) total = count == 0 || v > total ? v : total;
            else total += v;
            product *= v;
            ++count;
        }
    }
    switch (function) {
        // The count guards the division, and below it keeps the product's starting 1 from showing
        // as a result when there were no numbers.
        case kFunctionAvg: return count ? total / count : 0;
        case kFunctionCount: return count;
        // The product of every value of the range.
        case kFunctionProd: return count ? product : 0;
        // Sum, minimum and maximum all end up in total.
        default: return total;
    }
}

int AggregateRangeArgument(const wchar_t* args, int function, double* result) {
    *result = 0;
    FormulaRange range{};
    bool empty = false;
    int error = 0;
    Table* table = ParseTableRange(args, &range, &empty, &error);
    // The error of the parse is passed on; a null table without one still counts as a bad
    // argument, so 0 always means that the result is valid.
    if (!table) return error ? error : kFormulaErrorArguments;
    // An empty range keeps the 0 set above and still succeeds.
    if (!empty) *result = AggregateCells(table, &range, function);
    return 0;
}

// ---- Named objects

int MatchNamedObject(Document* doc, const wchar_t* text, int* length) {
    *length = 0;
    if (!doc) return -1;
    for (int i = 0; i < doc->namedCount; ++i) {
        const NamedObjectEntry& entry = doc->namedObjects[i];
        // Entries without this flag are invisible to formulas, even when their name fits.
        if (!(entry.flags & kNamedInFormulas)) continue;
        wchar_t name[kDrawObjectNameUnits];
        GetNamedObjectName(doc, i, name, kDrawObjectNameUnits);
        const int n = int(wcslen(name));
        // A forgotten object has an empty name, which would otherwise match the start of any text.
        if (n == 0 || CompareWideStringsN(name, text, uint32_t(n), 0) != 0 || int(wcslen(text)) < n) continue;
        // The name must end where the text ends or at a dot. For "Table.B2" an object "Tab" fits
        // the first letters but is followed by "l", so it is passed over; "Table" matches with
        // length 5. When several fit, the first listed wins.
        if (text[n] == 0 || text[n] == L'.') {
            *length = n;
            return i;
        }
    }
    return -1;
}

namespace {

// "V" or "W" read the text as a number, "T" as text; others fail.
int ReadObjectText(Story* story, wchar_t suffix, bool longSuffix, FormulaValue* out) {
    // The suffix is exactly one letter, already in upper case; an empty suffix arrives as 0 and is
    // refused too.
    if (longSuffix || (suffix != L'V' && suffix != L'W' && suffix != L'T')) return kFormulaErrorNoTable;
    wchar_t text[kFormulaStringMax + 1];
    FirstParagraphText(story, text);
    if (suffix == L'T') SetStringValue(out, text);
    else SetTextAsNumber(out, text);
    return 0;
}

// Length is that of the matched name, so the token from there on is empty or starts with a dot.
// Without a suffix a text is read as text.
int ReadNamedDrawing(DrawObject* drawing, const wchar_t* token, int length, FormulaValue* out) {
    const wchar_t* suffix = token + length;
    const int kind = GetDrawingModelHooks().kind(drawing);
    const bool control = kind == kDrawingCheckControl || kind == kDrawingListControl;
    if (*suffix == L'.') ++suffix;
    else if (*suffix) return kFormulaErrorNoObject;
    else suffix = control ? L"S" : L"T";
    // The drawing module does not give the controls' states and texts to
    // the text engine yet.
    if (control) return kFormulaErrorNoTable;
    // The second letter is looked at only when there is a first, so a token ending in a dot is not
    // read past its terminator.
    return ReadObjectText(TextStoryOf(GetDrawingModelHooks().hostItem(drawing)), UpperWide(suffix[0]), suffix[0] && suffix[1], out);
}

}  // namespace

// Resolves a token such as "Prices.B3": MatchNamedObject finds the name, and the rest says what to
// read from the object. The value is cleared first, so a failure leaves none behind.
int ReadNamedObjectToken(const wchar_t* token, FormulaValue* out) {
    ClearFormulaValue(out);
    int length = 0;
    const int index = MatchNamedObject(gFormula.doc, token, &length);
    if (DrawObject* drawing = NamedDrawingAt(gFormula.doc, index)) return ReadNamedDrawing(drawing, token, length, out);
    InlineObject* object = NamedObjectAt(gFormula.doc, index);
    if (!object) return kFormulaErrorNoObject;
    const wchar_t* suffix = token + length;
    bool cellAsText = false;
    if (*suffix == L'.') {
        ++suffix;
        // "Prices.$B3" reads the cell as text; "#" is skipped and keeps the default, a number.
        if (*suffix == L'$') cellAsText = true, ++suffix;
        else if (*suffix == L'#') ++suffix;
    } else if (*suffix) {
        return kFormulaErrorNoObject;
    } else {
        // A bare name has a default for each type: the first cell of a table, the text of a frame,
        // the state of the others.
        suffix = object->type == kObjectTable ? L"A1" : object->type == kObjectFrame ? L"T" : L"S";
    }
    const wchar_t first = UpperWide(suffix[0]);
    switch (object->type) {
        case kObjectFrame: return ReadObjectText(TextStoryOf(object), first, first && suffix[1], out);
        case kObjectTable: {
            int c = 0, r = 0;
            if (!ParseCellReference(suffix, &c, &r)) return kFormulaErrorCell;
            ReadTableCell(static_cast<TableObject*>(object)->table, r - 1, c - 1, out, cellAsText);
            // As in ReadCellOfStoryTable, a cell's string becomes a number unless text was asked
            // for with "$".
            if (!cellAsText && out->kind == kFormulaValueString) SetTextAsNumber(out, out->text);
            return 0;
        }
        case kObjectCheckBox: {
            const auto* box = static_cast<CheckBoxObject*>(object);
            // Bit 0x20 takes precedence over the low bit and reads as 255; otherwise the state is
            // 0 or 1. With any other suffix the label is given, but only while the low bit is set.
            if (first == L'S') SetNumberValue(out, (box->state & 0x20) ? 255 : (box->state & 1));
            else SetStringValue(out, (box->state & 1) && box->label ? box->label : L"");
            return 0;
        }
        case kObjectDropDown: {
            const auto* list = static_cast<DropDownObject*>(object);
            if (first == L'S') {
                // The selection counts from 0 and formulas see it from 1, so a selection of -1
                // reads as 0.
                SetNumberValue(out, list->selected + 1);
                return 0;
            }
            const wchar_t* entry = list->entries;
            // The entries lie one after another, each with its terminator, so each step jumps over
            // one string: selection 2 passes two of them. The count stops the walk at the end of
            // the list.
            for (int i = 0; entry && i < list->selected && i < list->entryCount; ++i) entry += wcslen(entry) + 1;
            SetStringValue(out, entry && list->selected >= 0 && list->selected < list->entryCount ? entry : L"");
            return 0;
        }
        default: return kFormulaErrorNoTable;
    }
}


namespace {

// A new layout registers its objects afresh; what the user set of their
// tab order must outlive that.
void KeepDroppedFormData(Document* doc, const NamedObjectEntry& entry) {
    // A forgotten object or one with nothing set has nothing worth keeping.
    if (!entry.object || (entry.tabOrder == 0 && entry.formFlags == 0)) return;
    for (int i = 0; i < doc->droppedFormCount; ++i)
        if (doc->droppedFormEntries[i].object == entry.object) {
            // Each object has at most one kept entry; the latest data replaces the earlier.
            doc->droppedFormEntries[i] = entry;
            return;
        }
    auto* grown = static_cast<NamedObjectEntry*>(ReallocMem(
        doc->droppedFormEntries, uint32_t(doc->droppedFormCount + 1) * sizeof(NamedObjectEntry), 0));
    // The old array stays valid when growing fails; only this entry's data is lost.
    if (!grown) return;
    doc->droppedFormEntries = grown;
    doc->droppedFormEntries[doc->droppedFormCount++] = entry;
}

// Hands the kept tab order and form flags to the object's new entry and removes them from the
// list, so they are applied once.
void TakeDroppedFormData(Document* doc, const void* object, NamedObjectEntry* entry) {
    for (int i = 0; i < doc->droppedFormCount; ++i) {
        NamedObjectEntry& dropped = doc->droppedFormEntries[i];
        if (dropped.object != object) continue;
        entry->tabOrder = dropped.tabOrder;
        entry->formFlags = dropped.formFlags;
        // The last entry fills the gap, so the list does not keep its order.
        dropped = doc->droppedFormEntries[--doc->droppedFormCount];
        return;
    }
}

}  // namespace

int RegisterNamedObject(Document* doc, void* object, int32_t value, bool isDrawing, uint32_t flags, bool update) {
    if (!doc) return 1;
    // isDrawing must tell the truth about the pointer, since it selects the cast. The formula flag
    // is added here for the types that formulas can read, whatever flags the caller gave.
    if (!isDrawing) {
        const int type = static_cast<InlineObject*>(object)->type;
        if (type == kObjectFrame || type == kObjectTable || type == kObjectCheckBox || type == kObjectDropDown)
            flags |= kNamedInFormulas;
    } else {
        const auto* drawing = static_cast<DrawObject*>(object);
        const int kind = GetDrawingModelHooks().kind(drawing);
        if (kind == kDrawingCheckControl || kind == kDrawingListControl ||
            TextStoryOf(GetDrawingModelHooks().hostItem(drawing)))
            flags |= kNamedInFormulas;
    }
    // Objects are told apart by address, so each is listed once even when names are equal.
    const int existing = IndexOfNamedObject(doc, object);
    if (existing >= 0) {
        // Only value and flags are replaced; the entry's tab order and form flags stay.
        if (update) {
            doc->namedObjects[existing].value = value;
            doc->namedObjects[existing].flags = flags;
        }
        return 0;
    }
    if (doc->namedCount == doc->namedCapacity) {
        const int capacity = doc->namedCapacity + 5;
        auto* grown = static_cast<NamedObjectEntry*>(
            ReallocMem(doc->namedObjects, uint32_t(capacity) * sizeof(NamedObjectEntry), 0));
        if (!grown) return 1;
        // Pointer and capacity change only after the growth succeeded, so a failure leaves the
        // list as it was.
        doc->namedObjects = grown;
        doc->namedCapacity = capacity;
    }
    NamedObjectEntry entry{object, isDrawing ? 1 : 0, value, flags};
    // Done before the entry is stored, so an object that layout dropped and lists again gets its
    // tab order and form flags back.
    TakeDroppedFormData(doc, object, &entry);
    doc->namedObjects[doc->namedCount++] = entry;
    return 1;
}

// A null object would match an entry that ForgetNamedObject emptied, so ask only for real ones.
int IndexOfNamedObject(Document* doc, const void* object) {
    for (int i = 0; doc && i < doc->namedCount; ++i)
        if (doc->namedObjects[i].object == object) return i;
    return -1;
}

// Entries are emptied and not removed, so the indexes of the others stay valid. Both lists need
// it: a new object could be allocated at the freed address and would otherwise be taken for the
// old one.
void ForgetNamedObject(Document* doc, const void* object) {
    for (int i = 0; doc && i < doc->namedCount; ++i)
        if (doc->namedObjects[i].object == object) doc->namedObjects[i].object = nullptr;
    for (int i = 0; doc && i < doc->droppedFormCount; ++i)
        if (doc->droppedFormEntries[i].object == object) doc->droppedFormEntries[i].object = nullptr;
}

void DropNamedObjectsFrom(Document* doc, int32_t value) {
    if (!doc) return;
    int kept = 0;
    for (int i = 0; i < doc->namedCount; ++i) {
        const NamedObjectEntry& entry = doc->namedObjects[i];
        // The write position never passes the read position, so the list can be packed in place.
        // With values 1, 4, 2 and a limit of 3, entries 1 and 2 stay and 4 goes to
        // KeepDroppedFormData.
        if (entry.value < value) doc->namedObjects[kept++] = entry;
        else KeepDroppedFormData(doc, entry);
    }
    doc->namedCount = kept;
}

int GetNamedObjectCount(const Document* doc) {
    return doc ? doc->namedCount : 0;
}

void GetNamedObjectName(const Document* doc, int index, wchar_t* out, int capacity) {
    if (capacity <= 0) return;
    // Set first, so a bad index or a forgotten object yields an empty name.
    out[0] = 0;
    if (const DrawObject* drawing = NamedDrawingAt(doc, index)) GetDrawingModelHooks().copyName(drawing, out, capacity);
    else if (const InlineObject* object = NamedObjectAt(doc, index)) CopyWideText(out, object->name, capacity);
}

bool NamedObjectInFormulas(const Document* doc, int index) {
    return doc && index >= 0 && index < doc->namedCount &&
           (doc->namedObjects[index].flags & kNamedInFormulas);
}
