// The life of a view: creating one for a document window (or none), its
// start state and start scroll position, its drawing layers and its place
// on the document's and the program's lists of views.
#pragma once
#include <windows.h>

#include <cstdint>

struct Document;
struct View;

// A view of the document in the window (none: a window-less view); on the
// front of both lists. Null without memory.
View* CreateView(HWND window, Document* doc);
// Start state: no tool, 100 % zoom, the caret at the body's start. Stops
// after the reset when no device context can be had.
void InitView(View* view);
void SetInitialViewOrigin(View* view);
int ResetViewDrawingState(View* view);
// Unlinks the view from both lists and frees it.
int DestroyView(View* view);
// The view's selection on the drawing layer of a section (-1: the body),
// a LayerSelection made on first use when `create`; null when the
// document has no such layer (the view then runs without objects).
void* GetViewDrawingLayer(View* view, int section, int create);
void SetActiveDrawingLayer(View* view, int section);
void SelectDrawingLayerForPage(View* view, int page);
void MoveDrawingLayerToPage(View* view, int page);

// The two view option words of the settings: word A bit 0x10 wraps the text
// to the window; word B 0x10 and 0x20 show the rulers, 0x01 and 0x02 the
// scroll bars.
uint32_t GetViewOptionWordA();
uint32_t GetViewOptionWordB();
void SetViewOptionWords(uint32_t a, uint32_t b);
// View state 14's option part: the wrap-to-window option.
bool IsViewWrappedToWindow(const View* view);
