// The share of tables that the document model walks before the table code
// exists: rows of cells, each cell with its own story, and the inline
// object that anchors a table in an object paragraph.
#pragma once
#include <cstdint>

#include "docstruct/docmodel_least.h"

struct Document;
struct Paragraph;
struct Story;

constexpr uint16_t kCellHoldsStory = 0x0001;  // content kind in the low nibble
constexpr uint16_t kCellKindMask = 0x000F;
constexpr uint16_t kCellMerged = 0x0200;

struct TableCell {
    uint16_t flags;
    Story* story;
};

struct TableRow {
    TableCell* cells;
    uint16_t cellCount;
    uint16_t flags;  // 8 = header row
};

constexpr uint16_t kTableInBody = 0;
constexpr uint16_t kTableInFrame = 1;
constexpr uint16_t kTableNested = 2;

struct Table {
    int32_t rowCount;
    TableRow* rows;
    uint16_t kind;  // 0 in the body, 1 in a frame, 2 nested in a cell
    InlineObject* object;  // the table's own object; its anchor is the table's place
    // Kind 0: the table's object; kind 1: the frame object that holds it;
    // kind 2: the enclosing Table.
    void* owner;
};

// An inline object of type 2 with its table; the object's anchor says
// where its item sits.
struct TableObject {
    InlineObject header;
    Table* table;
};

// The table held by an object paragraph, or null.
Table* GetParagraphTable(const Document* doc, const Paragraph* para);
