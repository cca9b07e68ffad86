// The page format (column layout) of the view's selection: the common
// format of the sections it touches with the scope a change can take, and
// the change applied to the scope the user chose.
#pragma once

struct PageFormat;
struct View;

constexpr int kUndoNamePageFormat = 16681;
// Added to a scope code when the view's story is not the document body.
constexpr int kScopeNotBody = 5;

// Scope codes: 0 caret in a one-section story, 1 a selection in it, 2 caret
// in a story of several sections, 3 a selection inside one section of
// several (or over equal ones), 4 a selection over differing sections; -1
// when there is no text. `textSize` receives the text width and height
// of the page (0x8000 where the sections differ); with stopAtDifference a
// differing page size answers -1 at once.
int GetSelectionPageFormat(View* view, PageFormat* common, int* textSize, int stopAtDifference);
// Applies the change to the scope that the code and the user's choice
// give (whole story, from the cursor on, the selected text, the current
// section or sections), with one undo step. 1, or 0 when the undo step or
// a split fails.
int ApplyPageFormatToSelection(View* view, const PageFormat* change, int code, int choice);
