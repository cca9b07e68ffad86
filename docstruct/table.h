// Tables: a header with rows, each row a run of cells, each cell holding a
// cell story or a nested table; vertical merges linked from row to row and
// the page fragments that layout makes. Every record comes from the heap of
// the document that owns the table.
#pragma once
#include <cstdint>

#include "docstruct/inline_object.h"
#include "services/language_file.h"

struct Document;
struct Paragraph;
struct Story;
struct Table;

// Limits of table size, reported with ShowTableLimitMessage.
constexpr int kMaxTableRows = 10000;
constexpr int kMaxRowCells = 200;
constexpr int kMaxNewTableCells = 20000;

// Table kinds.
constexpr int32_t kTableOfObject = 1;
constexpr int32_t kTableNested = 2;
constexpr int32_t kTableDetached = 3;

// Row flags.
constexpr uint16_t kRowKeptBit = 0x0001;
constexpr uint16_t kRowPageBreakBefore = 0x0002;
constexpr uint16_t kRowMayBreak = 0x0004;
constexpr uint16_t kRowHeading = 0x0008;
constexpr uint16_t kRowHeightRuleMask = 0x0030;
constexpr uint16_t kRowHeightAtLeast = 0x0000;
constexpr uint16_t kRowHeightExactly = 0x0010;
constexpr uint16_t kRowHeightAuto = 0x0020;
constexpr uint16_t kRowRightToLeft = 0x0040;  // the cells run from the right

// Cell flags: content kind in the low nibble, merge bits.
constexpr uint16_t kCellKindMask = 0x000F;
constexpr uint16_t kCellEmpty = 0;
constexpr uint16_t kCellHoldsStory = 1;
constexpr uint16_t kCellHoldsTable = 2;
constexpr uint16_t kCellMergeOrigin = 0x0100;
constexpr uint16_t kCellMerged = 0x0200;  // continuation of the block above
constexpr uint16_t kCellMergeBits = kCellMergeOrigin | kCellMerged;

// Cell options.
constexpr uint16_t kCellWidthModeMask = 0x0003;
constexpr uint16_t kCellWidthAbsolute = 0;
constexpr uint16_t kCellWidthRelative = 1;
constexpr uint16_t kCellWidthAuto = 2;
constexpr uint16_t kCellDeleteMark = 0x0008;
constexpr uint16_t kCellTextDirectionMask = 0x0030;
constexpr uint16_t kCellVerticalAlignMask = 0x0300;  // 1 centre, 2 bottom, else top
constexpr int kCellVerticalAlignShift = 8;

constexpr int16_t kDefaultCellMargin = 47;
constexpr int32_t kDefaultReferenceWidth = 6000;

// Fragment flags.
constexpr uint16_t kFragmentContinues = 0x1;
constexpr uint16_t kFragmentContinued = 0x2;

struct TableCell {
    union {
        void* content;  // by content kind
        Story* story;   // kind 1
        Table* nested;  // kind 2
    };
    int16_t format;  // object format: borders top, bottom, left, right, and shading
    int16_t preferredWidth;
    int16_t margins[4];  // left, top, right, bottom
    uint16_t flags;
    int16_t storyFormat;
    uint16_t options;
    int16_t link;  // cell of the next row that continues a merged block, -1 at its end
    int16_t x;
    int16_t width;
    uint32_t leftBorderRoom;
    uint32_t rightBorderRoom;
};

struct TableRow {
    TableCell* cells;
    int16_t cellCount;
    int16_t specifiedHeight;
    uint16_t flags;
    int16_t height;
    uint32_t topBorderRoom;
    uint32_t bottomBorderRoom;
};

struct TableFragment {
    int32_t firstRow;
    int32_t rowCount;
    uint16_t headingRows;
    uint16_t flags;
    int32_t firstRowHeight;
    int32_t lastRowHeight;
};

struct Table {
    int32_t rowCount;
    TableRow* rows;
    int32_t kind;
    void* owner;  // kind 1: its TableObject; kind 2: the table whose cell holds it
    uint32_t optionBits;
    int32_t referenceWidth;
    uint32_t contentFlags;
    int32_t totalWidth;
    TableFragment* fragments;
    int16_t fragmentCount;
    int16_t fragmentCapacity;
};

// The inline object of type 2.
struct TableObject : InlineObject {
    Table* table;
};

// A cell and where it is.
struct CellPlace {
    int32_t row;
    int32_t cell;
};

// Creation.
Table* NewTable(Document* doc, int rows, int cellsPerRow);
TableCell* AllocRowCells(Document* doc, Table* table, int row, int count);
Table* NewDefaultTable(Document* doc, void* owner, int kind, int rows, int columns, const int16_t* margins);
int GetCellBorderFormat(Document* doc, int row, int column, int rows, int columns, int* memo,
                        const BorderSet* outerLines, const BorderLine* innerLine, const Shading* shading);
TableObject* CreateTableObject(Document* doc, Table* table, int rows, int columns, const int16_t* margins);

// Copying.
int CopyTableCell(Document* target, Table* targetTable, TableCell* targetCell, Document* source,
                  const TableCell* sourceCell);
Table* CopyTable(Document* source, const Table* table, Document* target, int kind, void* owner);
InlineObject* CopyTableObject(Document* target, Document* source, const InlineObject* object, uint32_t flags);
int CopyObjectParagraph(Document* target, Document* source, Paragraph* para, uint32_t flags);

// Release.
void FreeCellContent(TableCell* cell);
void FreeTable(Table* table);
void FreeTableObject(InlineObject* object);
void FreeObjectParagraph(Document* doc, Paragraph* para);
int RemoveEmptyRows(Table* table);

// Cell stories and object paragraphs. The object escapes of a paragraph
// keep 32-bit handles into the document's object table, so these take the
// document to resolve them.
Story* GetCellStory(Document* doc, Table* table, int row, int column, bool layOut, CellPlace* origin);
TableCell* FindCellOfStory(const Table* table, const void* content, CellPlace* place);
// The body paragraph that holds the table of a cell story, walking out of
// nested tables; null for a cell of a frame's or a header's table.
const Paragraph* BodyParagraphOfCell(const Story* story);
bool IsStoryEmpty(const Story* story, bool spacesCount);
InlineObject* GetParagraphObject(const Document* doc, const Paragraph* para);
Table* GetParagraphTable(const Document* doc, const Paragraph* para);
TableObject* GetParagraphTableObject(const Document* doc, const Paragraph* para);
int FillObjectParagraph(Document* doc, Paragraph* para, InlineObject* object, int count);
int RefillTableParagraph(Document* doc, Table* table);

// Merges.
TableCell* GetMergedCellAbove(const Table* table, int row, int column, CellPlace* out);
TableCell* GetMergedCellBelow(const Table* table, int row, int column, CellPlace* out);
TableCell* FindMergedCellOrigin(const Table* table, int row, int column, CellPlace* out);

// Fragments.
int GetFragmentRowHeight(const Table* table, const TableFragment* fragment, int row);
int GetFragmentHeight(const Table* table, int fragmentIndex, int limitRow);
int CountRowContinuations(const Table* table, int fragmentIndex, int row);
int FindNthFragmentOfCell(const Table* table, const Story* cellStory, int n);
int CountHeadingRows(const Table* table);
