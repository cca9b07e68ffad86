// Cursor services of the document view that the comment commands use:
// the object at the cursor, selecting a word, an object or table cells,
// and putting the caret into a frame's text.
#pragma once
#include <cstdint>

struct View;
struct Story;
struct Paragraph;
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

// What the view's hit test found under a point: a text position (kind 1),
// a frame (kind 2) or a table cell (kind 6).
constexpr int32_t kHitText = 1;
constexpr int32_t kHitFrame = 2;
constexpr int32_t kHitCell = 6;
struct HitRecord {
    int32_t kind;
    Story* story;
    Paragraph* paragraph;
    int32_t offset;  // unit offset
    InlineObject* object;
    Table* table;
    int32_t row;
    int32_t cell;
};

// A point in document units on one page of a story's layout.
struct PagePoint {
    Story* story;
    int32_t page;
    int32_t x;
    int32_t y;
};
