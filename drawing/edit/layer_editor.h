// The drawing selection of a view's drawing layer: made on first use for
// the layer's page and the view's window, kept with the layer's record,
// released with it.
#pragma once
#include <windows.h>

#include <cstdint>

class DrawingSelection;
struct DrawContext;
struct LayerSelection;

// Null without memory or without a page.
DrawingSelection* LayerEditor(LayerSelection* layer, HWND window);
// Releases the layer's selection, if it has one.
void ReleaseLayerEditor(LayerSelection* layer);
// Mouse events of the view for the selection (event 0 a press, 1 a move,
// 2 a release) with the view's modifier keys; hyperlinks stay with the view.
void SendLayerEditorMouse(DrawingSelection* editor, DrawContext* context, int event, int32_t x, int32_t y,
                          uint32_t keys);
// 1 when the object is a form control (type codes 20 to 29).
int IsFormControlObject(const class DrawObject* object);
