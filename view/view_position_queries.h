// Where things are, asked of a view and of the stories: the page at the
// window's top, middle or bottom, the pages of the selection, a table
// cell's page and text direction, and which frame, cell or object
// encloses a story.
#pragma once
#include <cstdint>

#include "docstruct/inline_object.h"
#include "view/view_state.h"

struct Document;
struct Story;
struct Table;
struct View;

// The page shown at the top (0), middle (1) or bottom (2) of the window.
int GetPageAtWindowLine(View* view, int where);
// A caret: its page twice; a selection: the cursor's and the anchor's
// pages in ascending order; anything else: the cursor's page twice.
void GetSelectionPages(View* view, int* first, int* last);
// The page of a table cell's text (a cell without a story counts as one
// with a single area); -1 when none. Fills `out` when given.
int GetCellPageInfo(Document* doc, Table* table, int row, int cell, int pageHint, PositionPageInfo* out);
// Inside a header or footer the hint, else the position's page.
int GetListPositionPage(Document* doc, Story* story, int area, int pageHint);
// Quarter turns of a cell's text: its table's place, plus the cell's own
// turn when asked.
int GetCellTextDirection(Document* doc, Table* table, int row, int cell, int withCellRotation);
// direct: the frame that owns a frame story; otherwise the first frame,
// group or frame-owned table's frame on the way out. Null when none.
InlineObject* GetFrameOfStory(Story* story, int direct);
// The innermost table that holds the story or object, with the row and
// cell; null when none.
Table* FindCellOfObject(Story* story, InlineObject* object, int* row, int* cell);
// The object around a story, table or object: with `withNoteFlag` the first
// anchored object flagged 0x400, else (or when there is none) the
// page-level object reached. Null when the walk reaches the body.
InlineObject* FindEnclosingObject(Story* story, InlineObject* object, Table* table, int withNoteFlag);
// The object itself when flagged 0x400, else the first frame flagged 0x400
// that owns a story on the way out.
InlineObject* FindAnchoredObjectInRange(Story* story, Table* table, InlineObject* object);
// 1 and the place in the body where the outermost object around the story
// is anchored; 0 when the story lies in no such object.
int GetBodyAnchorOfStory(Document* doc, Story* story, ObjectItemAnchor* out);
// The page-level frame around the story belongs to a chain of linked
// frames.
int IsInLinkedFrameChain(Document* doc, Story* story);
// 1 when the text inside the object may be edited in the document's view
// mode and its anchors are not hidden.
int CanEditAtObject(Document* doc, InlineObject* object);
