// The cursor movement commands of the keys: characters, words, lines,
// paragraphs, line and story ends, windows, the body story; extend keeps the
// anchor (Shift). Each mover names a step over the cursor's text position
// and the flags of the one generic mover, MoveCursor.
#pragma once

struct Paragraph;
struct View;

// Flags of MoveCursor.
constexpr int kMoveSetGoal = 1;     // the remembered column from the new place
constexpr int kMoveKeepColumn = 2;  // the new place at the remembered column of its line
constexpr int kMoveMarkColumn = 4;  // the cursor's reserved word 32767 afterwards
constexpr int kMoveShowCursor = 8;  // scroll the cursor into view afterwards

// Directions of MoveCursor.
constexpr int kMoveNoDirection = 0;
constexpr int kMoveUp = 1;
constexpr int kMoveDown = 2;
constexpr int kMoveBackward = 3;
constexpr int kMoveForward = 4;

// A step on the view's cursor; the code of the text-position movers (0
// nothing moved, 0xFFFF failure, 0x4000 the story's edge, 0x2000 repaint
// outside the update region, 0x20 an object paragraph entered).
using MoverStep = int (*)(View* view, int extending);

// Applies the step to the cursor (extend: the selection grows, else a
// selection collapses), keeps the remembered column, enters tables and
// frames, repaints the changed lines and, with flag 8, scrolls the cursor
// into view. 1 when the cursor moved.
int MoveCursor(View* view, int extend, MoverStep step, int flags, int direction);

int MoveCursorRight(View* view, int extend);
int MoveCursorLeft(View* view, int extend);
int MoveCursorDown(View* view, int extend);
int MoveCursorUp(View* view, int extend);
int MoveCursorHome(View* view, int extend);
int MoveCursorEnd(View* view, int extend);
int MoveCursorNextWord(View* view, int extend);
int MoveCursorPreviousWord(View* view, int extend);
int MoveCursorNextParagraph(View* view, int extend);
int MoveCursorPreviousParagraph(View* view, int extend);
int MoveCursorParagraphStart(View* view, int extend);
int MoveCursorStoryStart(View* view, int extend);
int MoveCursorStoryEnd(View* view, int extend);
int MoveCursorToWordStart(View* view, int extend);
int MoveCursorToWordEnd(View* view, int extend);
int MoveCursorToSentenceStart(View* view, int extend);
int MoveCursorPageUp(View* view, int extend);
int MoveCursorPageDown(View* view, int extend);
int MoveCursorWindowTop(View* view, int extend);
int MoveCursorWindowBottom(View* view, int extend);
// To the start or end of the document's body story (from a header, frame or
// cell); nothing in view mode 1.
int MoveCursorBodyStart(View* view, int extend);
int MoveCursorBodyEnd(View* view, int extend);

// When the cursor stands on an object run: with enter, into a frame's text
// (start or end by direction) or a table (at the item's fragment).
bool EnterObjectAtCursor(View* view, int enter, int direction);
// An object paragraph whose first run holds a table.
bool IsTableParagraph(const Paragraph* para);
// The cursor at a window point (extend: the anchor stays); 1 when placed,
// 0xFFFF when the point holds no text.
int PlaceCursorAtWindowPoint(View* view, int extend, int x, int y, int headerRowsAsFirst);

// The word at the cursor: its start, then the anchor there and its end; 1
// when that selected something.
int SelectWordAtCursor(View* view);
// Moves a caret one character left or right within its paragraph; 1 when
// it moved.
int MoveCaretOneCharacter(View* view, int right);
