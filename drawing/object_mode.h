// The object selection of one drawing layer for one window: the layer's
// page, the part (page or header/footer slot) its selection lies on, the
// selected host item as the view shows it, and the layer's drawing
// selection, which the mouse and the commands go through.
#pragma once
#include <windows.h>

#include <cstdint>

class DrawingSelection;
struct DrawingPage;
struct InlineObject;

// Layer commands.
constexpr int kLayerSelectAll = 26808;
constexpr int kLayerDeselect = 26809;

struct LayerSelection {
    DrawingPage* layer;
    bool section;        // a section's layer: parts are header/footer slots
    int32_t part;        // the page (or slot) of the selected object
    // The host item of the drawing selection's object selected last (the
    // view's frame selection shows it).
    InlineObject* selected;
    // The layer's drawing selection (counted), made on first use by
    // LayerEditor.
    DrawingSelection* editor;
};

void InitLayerSelection(LayerSelection* selection, DrawingPage* layer, bool section);
// The host item of the drawing selection's object selected last, kept in
// `selected`; null when nothing is selected.
InlineObject* SyncLayerSelected(LayerSelection* selection);
// 1 when the command was done.
int LayerHandleCommand(LayerSelection* selection, int command);
