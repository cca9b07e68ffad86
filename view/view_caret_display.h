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
int GetLastLaidOutArea(const Story* story, int index);
int GetPageAtY(Document* doc, int32_t y);
int GetPageAtWindowY(View* view, int32_t windowY);
bool IsPageAreaVisible(View* view);
