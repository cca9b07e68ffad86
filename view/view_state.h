// Small questions about a view and about where a text position lies: the
// editing situation of the view, whether mouse and keys may act now, and
// the page and point of a position in a story.
#pragma once
#include <cstdint>

#include "docmodel/field_kind_marks.h"
#include "layout/relayout.h"

class RefCounted;
struct Document;
struct ObjectList;
struct DeviceContext;
struct InlineObject;
struct Story;
struct Table;
struct View;

int GetViewState(const View* view, int code);
// The object at the head of a counted object list (a selection), null for
// an empty one.
RefCounted* GetFirstSelectedObject(const ObjectList* list);
int GetViewInteractionState(const View* view, int code);

// PositionPageInfo is layout/relayout.h's.
// The page of a position in the story's text area (page index for the
// body); -1 when none. Fills `out` when given.
int GetPositionPageInfo(Story* story, int area, int pageHint, PositionPageInfo* out);
// The same for the line at y of the area: a note's lines stand on the page
// that shows their part of the note.
int GetLinePageInfo(Story* story, int area, int32_t y, int pageHint, PositionPageInfo* out);
// The clamp box cut to an area at (x, y) of its container, turned by its
// direction (quarter turns).
void ClampBoxToArea(int32_t box[4], int32_t x, int32_t y, int32_t width, int32_t height, int turns);
// The outermost story on the way out whose laid-out areas do not reach
// the area the position takes in it (beyond its last area, or stale);
// null when all are laid out.
Story* FindStoryByValue(Story* story, int area);
// GetPositionPageInfo that also maps the device context to the page and
// moves and turns its origin through every frame and cell on the way, so
// that drawing at 0, 0 lands at the position's text area.
int GetPositionLayoutInfo(Story* story, int area, int pageHint, PositionPageInfo* out, View* view,
                          DeviceContext* dc);
// The nearest area at or before `area` that is not stale; -1 when none.
int FindPreviousLaidOutLine(const Story* story, int area);
int GetCursorPage(View* view);

// A mouse drag runs in some view (button down, not yet up).
bool IsViewDragRunning();
void SetViewDragRunning(bool running);
// After a click on a ruler: the keyboard goes back to the view through its
// document window, unless the view has it or a drag holds it.
void ReturnFocusToParent(View* view);
// The selected object (cursor kind 3), the table object whose cells are
// selected (kind 2), or the frame whose text holds the caret or selection.
InlineObject* GetObjectAtCursor(View* view);

// The object with flag 8 around a story, table or object (the object
// itself included); null when none.
InlineObject* FindEnclosingMarkedFrame(Document* doc, Story* story, Table* table, InlineObject* object);
// The header or footer frame, or the object repeated on every page, around
// a story, table or object; null when none.
InlineObject* FindEnclosingPageFrame(Document* doc, Story* story, Table* table, InlineObject* object);
