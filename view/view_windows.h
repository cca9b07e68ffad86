// The document window: the "WP" MDI child that holds the inner "WPCHILD"
// window (window word 0 of both leads to the view), its rulers, scroll bars
// and button strips; the window procedures of both classes, closing, and
// showing or hiding the caret or selection highlight.
#pragma once
#include <windows.h>

struct Document;
struct View;

// Byte offset of a "WP" window word given by its index (0 inner window, 4
// horizontal ruler, 8 vertical ruler, 12 vertical and 16 horizontal scroll
// bar, 20 a layout waiting for the window to show, 24 upper button strip);
// each word holds a whole handle.
constexpr int FrameChildSlot(int index) { return index / 4 * int(sizeof(LONG_PTR)); }
constexpr wchar_t kViewFrameClass[] = L"WP";
constexpr wchar_t kViewInnerClass[] = L"WPCHILD";
// Sent to the frame and to a document window: lay yourself out again.
constexpr UINT kMessageRelayout = 1132;

// Registers "WP" and "WPCHILD" and loads the document windows' mouse
// cursors; 0 on failure.
int wpInit(HINSTANCE instance);
LRESULT CALLBACK ChildFrameWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ViewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int CreateDocumentViewWindow(HWND frameChild, Document* doc, const wchar_t* innerClass);
int PrepareDocumentWindowClose(Document* doc, View* view);
void SetCaretVisible(View* view, int visible);
// The view of a "WP" window (null for any other window).
View* GetFrameChildView(HWND frameChild);
// The document window's cursor of a slot (0 to 17).
HCURSOR GetViewCursorSlot(int slot);
// The number of open document windows.
int GetDocumentWindowCount();
