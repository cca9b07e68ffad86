// The object selection of one drawing layer for one window and what the
// mouse does to it: a press on an object selects it, a press on a handle
// of the selected object sizes the object by that handle, a drag on the
// object moves it; a press beside every object drops the selection.
#pragma once
#include <windows.h>

#include <cstdint>

class DrawingSelection;
struct DrawingPage;
struct InlineObject;

// Answer bits of the layer's button handlers.
constexpr int kLayerDragStarted = 0x01;
constexpr int kLayerToolDone = 0x02;
constexpr int kLayerFormControl = 0x04;
constexpr int kLayerHyperlink = 0x08;
constexpr int kLayerBoxChanged = 0x100;  // the drag moved or sized the object

// Layer commands.
constexpr int kLayerSelectAll = 26808;
constexpr int kLayerDeselect = 26809;

struct LayerSelection {
    DrawingPage* layer;
    bool section;        // a section's layer: parts are header/footer slots
    int32_t part;        // the page (or slot) of the selected object
    InlineObject* selected;
    // The drag that a press started: the object, its handle (kHandleNone
    // moves it), its box and the press point when it began.
    InlineObject* dragged;
    int handle;
    RECT startBox;
    int32_t downX, downY;
    // The layer's drawing selection (counted), made on first use by
    // LayerEditor: form controls are pressed through it.
    DrawingSelection* editor;
};

void InitLayerSelection(LayerSelection* selection, DrawingPage* layer, bool section);
// A press at a layer point of a part. Handles of the selected object are
// tested first, within `tolerance` units.
int LayerMouseDown(LayerSelection* selection, int32_t part, int32_t x, int32_t y, uint32_t keys, int32_t tolerance);
// The dragged object follows the point; with a status text of the box
// (left, top, width, height) when one is asked for. 1 when the box changed.
int LayerMouseMove(LayerSelection* selection, int32_t x, int32_t y, uint32_t keys, wchar_t* status, int capacity);
int LayerMouseUp(LayerSelection* selection, int32_t x, int32_t y, uint32_t keys);
// The handle of the selected object at the point, or kHandleNone.
int LayerHandleAt(const LayerSelection* selection, int32_t x, int32_t y, int32_t tolerance);
// 1 when the command was done.
int LayerHandleCommand(LayerSelection* selection, int command);
