// Cursor services of the document view that the comment commands use:
// the object at the cursor, selecting a word, an object or table cells,
// and putting the caret into a frame's text.
#pragma once
#include <cstdint>

struct View;
struct Table;
struct InlineObject;
struct FrameObject;
struct CellRange;

// The selected object (cursor kind 3), the table object whose cells are
// selected (kind 2), or the frame whose text holds the caret or selection.
InlineObject* GetObjectAtCursor(View* view);
// Selects the word at the caret (the word the character at the caret or
// the one before it belongs to); 1 when a word was selected.
int SelectWordAtCursor(View* view);
// Moves a caret one character left or right within its paragraph; 1 when
// it moved.
int MoveCaretOneCharacter(View* view, int right);
int SelectInlineObject(View* view, InlineObject* object);
int SelectTableCells(View* view, Table* table, const CellRange* range);
// Puts the caret at the start of the frame's text; 1 when it did.
int EnterObjectStory(View* view, FrameObject* frame, int placement);
