// Moving from form item to form item with the keyboard: inside tables from
// cell to cell and into the form fields, frames and tables of cell text,
// otherwise along the document's tab order, the number every form object
// keeps. Also the items the tab-order dialog shows.
#pragma once
#include <cstdint>

struct Document;
struct InlineObject;
struct Story;
struct Table;
struct TextPosition;
struct View;
class DrawObject;

// An object whose flags have this bit is no tab stop (and a table's
// object with it passes over its cells without form fields).
constexpr uint16_t kObjectNoTabStop = 0x0020;
constexpr uint16_t kObjectLeftOutOfTabOrder = 0x0080;
// Form flags of drawing objects (kept in their named-object entry).
constexpr uint32_t kFormInTabOrder = 0x8;
constexpr uint32_t kFormExcluded = 0x2;
// Flags of the named-object list that keep an entry out of the order.
constexpr uint32_t kNamedTabExcluded = 0x3;

// One form item as the tab-order dialog sees it.
struct TabOrderItem {
    int32_t index;     // in the document's named-object list
    int32_t value;     // the entry's value
    int32_t order;     // stored tab order
    int32_t newOrder;  // 1-based, set by the dialog
    Story* anchorStory;  // inline objects anchored in text; else null
    int32_t anchorParagraph;  // the anchor paragraph's order number
    int32_t anchorOffset;
};

// Tab and Shift+Tab, and commands 5730/5731: to the next form field, frame,
// table cell or drawing form control. 1.
int GoToAdjacentFormField(View* view, int forward);

// The named-object list entry after (or before) the given one in tab
// order, wrapping; the current one is the item, else the entry of the
// drawing or inline object. -1 when the document has no form item.
int NextItemInTabOrder(Document* doc, const DrawObject* drawing, const InlineObject* object, int item, int forward,
                       int32_t* order);
// The first frame, table or form field from the position on (or before
// it), through the following (preceding) paragraphs of its chain; null.
InlineObject* FindNextTabStopObject(const Document* doc, const TextPosition* position, int forward);
// Steps from the cell (*row, *column) to the next (previous) cell; a cell
// story with a tab-stop object gives the object, another cell is itself
// the result (passed over when the table's object has no tab stops). 0 past
// the table's first or last cell.
int NextCellWithFormField(const Document* doc, Table* table, int* row, int* column, InlineObject** object,
                          int forward);
// Non-zero when the table lies inside the object.
int ObjectContainsTable(Table* table, InlineObject* object);

// The form items (allocated, to be freed with FreeMem); null when there
// are none or no memory.
TabOrderItem* BuildTabOrderItems(Document* doc, int* count);
// qsort orders: by stored order then index; by place in the document.
int CompareTabOrderItemsByOrder(const void* a, const void* b);
int CompareTabOrderItemsByPosition(const void* a, const void* b);
// The tab order is kept with the object's entry of the named-object list:
// by entry index, and by object (-1 for an object not listed; the setter
// also takes the form flags a drawing object counts by).
int32_t GetEntryTabOrder(const Document* doc, int index);
void SetEntryTabOrder(Document* doc, int index, int32_t order);
int32_t GetObjectTabOrder(const Document* doc, const void* object);
void SetObjectTabOrder(Document* doc, const void* object, int32_t order, uint32_t formFlags = 0);
