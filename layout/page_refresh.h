// After a body page is stored: what depends on its final geometry is
// brought up to date: its areas' alignment, the cached caret places of
// views on it, the areas of the frames and table cells placed on it, its
// line-number state and the comment balloons in its margin. The same
// refresh serves a frame or cell story laid out again in place.
#pragma once
#include <cstdint>

struct Document;
struct InlineObject;
struct Story;
struct Table;
struct TextAnchor;
struct TextPosition;

// The body page just stored.
void RefreshPageAfterLayout(Document* doc, int page);
// One area of a story: the views' caret places on it refreshed, then the
// frames and table cells its runs hold. The area's lines are aligned when
// it is painted, not here: aligning while the run goes on would add the
// end marks' widths before the page-dependent fields are refreshed.
void RefreshAreaObjects(Document* doc, Story* story, int area);
// A frame's areas (and the overflow area of a chain's last frame).
void RefreshObject(Document* doc, InlineObject* object);
// Every area of a frame, then the frame itself.
void RefreshFrameAreas(InlineObject* object, Document* doc);
// The cells of one fragment of a table.
void RefreshTableCells(Document* doc, Table* table, int fragment);
// Views whose cursor lies in the story's area (any area when negative)
// and waits for its place get it from the runs.
void RefreshViewCursorsOnArea(Story* story, int area);
// 1 when the position lies in the story's area.
int PositionInArea(Story* story, int area, const TextPosition& pos);
// The layout restarts at the page: every view's cursor waits for its place
// again, and ends that were not laid out before the page (or a selection
// that holds objects) lose their cached places.
void UpdateViewCursorsBeyond(Document* doc, int page);
// The comment balloons of a page: in the order of their anchors, laid out
// to the balloon width, beside their anchors in the margin.
void UpdatePageMarks(Document* doc, int page);
// A position's place made final: the body laid out to its paragraph, then
// the area that holds it and the areas that hold the items of the frames
// and tables around its story aligned.
void FinishAreasAtPosition(Story* story, const TextPosition& pos);
// The table of a body paragraph that a cell anchor names; null when the
// paragraph holds none.
Table* AnchorTable(Document* doc, const TextAnchor& anchor);
// Where a cell anchor lies on a page: the corner of the last laid-out area
// of its cell's story; false when that area is on another page or the
// table lacks the cell.
bool CellAnchorPagePoint(Document* doc, const TextAnchor& anchor, int page, int32_t* x, int32_t* y);
