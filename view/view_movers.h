// The cursor movement commands of the keys: characters, words, lines,
// paragraphs, line and story ends, windows; extend keeps the anchor (Shift).
#pragma once

struct View;

int MoveCursorCharLeft(View* view, int extend);
int MoveCursorCharRight(View* view, int extend);
int MoveCursorWordLeft(View* view, int extend);
int MoveCursorWordRight(View* view, int extend);
int MoveCursorLineUp(View* view, int extend);
int MoveCursorLineDown(View* view, int extend);
int MoveCursorParagraphUp(View* view, int extend);
int MoveCursorParagraphDown(View* view, int extend);
int MoveCursorLineStart(View* view, int extend);
int MoveCursorLineEnd(View* view, int extend);
int MoveCursorStoryStart(View* view, int extend);
int MoveCursorStoryEnd(View* view, int extend);
int MoveCursorPageUp(View* view, int extend);
int MoveCursorPageDown(View* view, int extend);
int MoveCursorWindowTop(View* view, int extend);
int MoveCursorWindowBottom(View* view, int extend);
// Selects the word at the caret (the word the character at the caret or
// the one before it belongs to); 1 when a word was selected.
int SelectWordAtCursor(View* view);
// Moves a caret one character left or right within its paragraph; 1 when
// it moved.
int MoveCaretOneCharacter(View* view, int right);
