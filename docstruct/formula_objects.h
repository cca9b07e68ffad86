// Table cells and named objects as formulas read them: the cells of the
// table that holds a story, ranges of cells with their aggregates, and the
// document's list of named objects that layout fills as it lays objects out.
#pragma once
#include <cstdint>

struct Document;
struct Story;
struct Table;
struct FormulaValue;

// A rectangle of cells, zero-based and inclusive.
struct FormulaRange {
    int32_t firstColumn;
    int32_t firstRow;
    int32_t lastColumn;
    int32_t lastRow;
};

// The table whose cell holds the story (and that cell), or null.
Table* FindStoryTable(Story* story, int* row, int* column);
// 1 when the cell has a story (value: its first paragraph's text, as a
// number when asked and numeric); an empty string for a cell without story
// (result 0); no value beyond the table (result 0).
int ReadTableCell(Table* table, int row, int column, FormulaValue* value, bool asText);
// The table of a range argument text (a keyword, or two corners
// separated by U+00EF, each optionally "table name."); null with *error.
Table* ParseTableRange(const wchar_t* arguments, FormulaRange* range, bool* empty, int* error);
// Sum, min, max, average, product or count (function ids 21, 30-34) of
// the cells that hold a number; 0 for a rectangle without numbers.
double AggregateCells(Table* table, const FormulaRange* range, int function);

// Drawing objects that take part in formulas: the two form controls and
// objects that carry a text.
constexpr int kDrawingCheckControl = 20;
constexpr int kDrawingListControl = 21;

// The named-object list. 0 when the object was listed already (with update
// its value and flags are replaced), else 1 (also when the list could not
// grow and nothing was added).
int RegisterNamedObject(Document* doc, void* object, int32_t value, bool isDrawing, uint32_t flags, bool update);
int IndexOfNamedObject(Document* doc, const void* object);
// Keeps only the entries whose value is below the given one, in order.
// An object about to be freed leaves its entries empty.
void ForgetNamedObject(Document* doc, const void* object);
void DropNamedObjectsFrom(Document* doc, int32_t value);
int GetNamedObjectCount(const Document* doc);
// The name of entry i (the object's own name), cut to capacity - 1.
void GetNamedObjectName(const Document* doc, int index, wchar_t* out, int capacity);
bool NamedObjectInFormulas(const Document* doc, int index);
