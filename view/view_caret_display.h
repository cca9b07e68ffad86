// The caret of a view's window at its text cursor, and the page lookups by
// document and window y.
#pragma once
#include <cstdint>

struct Document;
struct Story;
struct View;
struct ViewCursor;

struct CaretRect {
    int32_t x, y, width, height;  // device pixels of the view's window
};
bool GetCaretRect(View* view, Story* story, ViewCursor* c, CaretRect* out, int* outOrientation);
void ShowViewCaret(View* view);
void DestroyViewCaret(View* view);
// Repaints the lines between two ends of the view's cursor (the band of the
// window from the upper line to the lower; the whole window when either end
// has no place on the screen).
void RedrawChangedLines(View* view, const ViewCursor* from, const ViewCursor* to);
int GetLastLaidOutArea(const Story* story, int index);
int GetPageAtY(Document* doc, int32_t y);
int GetPageAtWindowY(View* view, int32_t windowY);
bool IsPageAreaVisible(View* view);
