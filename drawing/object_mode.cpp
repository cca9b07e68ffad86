#include "drawing/object_mode.h"

#include "drawing/draw_object.h"
#include "drawing/edit/drawing_selection.h"
#include "drawing/host/drawing_host.h"

void InitLayerSelection(LayerSelection* s, DrawingPage* layer, bool section) {
    // A record made again for another page keeps its drawing selection.
    DrawingSelection* editor = s->editor;
    *s = LayerSelection{};
    s->editor = editor;
    s->layer = layer;
    s->section = section;
    if (editor) editor->SetPage(layer);
}

InlineObject* SyncLayerSelected(LayerSelection* s) {
    DrawObject* first = s->editor ? s->editor->GetFirstSelected() : nullptr;
    // A read-only document's selection holds no shapes: the layer keeps the
    // view's own choice.
    if (first || HostIsReadOnly() != 1) s->selected = first ? first->hostItem : nullptr;
    return s->selected;
}

int LayerHandleCommand(LayerSelection* s, int command) {
    switch (command) {
        case kLayerDeselect:
            if (s->editor) s->editor->ClearSelection();
            s->selected = nullptr;
            return 1;
        case kLayerSelectAll:
            if (!s->editor) return 0;
            s->editor->SelectAll();
            return SyncLayerSelected(s) ? 1 : 0;
        default: return 0;
    }
}
