// The left mouse button in the text of a view: a click places the caret,
// Shift+click extends, a drag selects by characters or whole words, the
// selection bar selects lines, an outline symbol a heading's block, double
// clicks a word or a paragraph, a drag across cells a cell range and out of
// a frame the frame. The view's mouse input hit-tests the point and calls
// these.
#pragma once
#include <windows.h>

#include <cstdint>

#include "view/view_hit_test.h"

struct CellPlace;
struct Document;
struct Story;
struct Table;
struct TextPosition;
struct View;

// 0 only when objects are being selected and the press hit no object.
int MouseDownInText(View* view, HitResult hit, uint32_t keys);
// The button held: the selection follows. 0 with object selection.
int MouseMoveInText(View* view, HitResult hit, uint32_t keys, int forced);
// 0 when no press is tracked.
int MouseUpInText(View* view, const HitResult& hit, uint32_t keys);
int MouseDoubleClickInText(View* view, const HitResult& hit, uint32_t keys);

// The cursor end of the selection to a position of its story (by lines
// while lines are selected, by words with that option).
void ExtendSelectionToPoint(View* view, Story* story, TextPosition p);
// A drag or Shift+click into another story: a cell range from the cell the
// selection is in, or the frame it is in as a whole. False when the frame
// has no anchor story or is a note's.
bool ExtendSelectionAcrossStories(View* view, Story* story, const TextPosition& p);
// Whole words while dragging (when the option is on); reset only records
// the word anchor.
void ExtendSelectionByWords(View* view, TextPosition* p, int reset);
// A caret or text selection in that story.
bool IsInSelectionStory(const View* view, const Story* story);
// A hit on a cell without a story becomes a text hit at the start of the
// cell's story, made for it. True when the hit has a story.
bool ResolveCellHit(Document* doc, HitResult* hit);
// The hit lies in another cell of the table that holds the selection: that
// table, and the hit's cell in `at`.
Table* SpansTableCells(View* view, const HitResult& hit, CellPlace* at);
// The innermost table that holds both places (a table's cell, or a story),
// with the cells of both in it (out[0], out[1]); null when none does.
Table* FindCommonTable(Table* tableA, Story* storyA, int rowA, int columnA, Table* tableB, Story* storyB, int rowB,
                       int columnB, CellPlace* out);
