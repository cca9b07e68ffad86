/*
 * Keeps one drawing selection for a layer record, created on first use and pointed at the record's
 * current page on later calls, and hands the view's mouse events to it.
 */
#include "drawing/edit/layer_editor.h"

#include "drawing/draw_object.h"
#include "drawing/edit/drawing_selection.h"
#include "drawing/forms/form_controls.h"
#include "drawing/object_mode.h"

DrawingSelection* LayerEditor(LayerSelection* layer, HWND window) {
    if (!layer || !layer->layer) return nullptr;
    // The document may have given the layer another page.
    if (layer->editor) layer->editor->SetPage(layer->layer);
    // Creation may fail and leave editor null; the next call then tries again. SetPage above runs
    // only for an editor made earlier, since a new one gets its page here.
    if (!layer->editor) layer->editor = NewDrawingSelection(layer->layer, window);
    return layer->editor;
}

void ReleaseLayerEditor(LayerSelection* layer) {
    if (!layer || !layer->editor) return;
    ReleaseDrawingSelection(layer->editor);
    layer->editor = nullptr;
}

int IsFormControlObject(const DrawObject* object) {
    const int32_t t = object ? object->GetTypeCode() : 0;
    return t >= kFormControlFirst && t <= kFormControlLast ? 1 : 0;
}

void SendLayerEditorMouse(DrawingSelection* editor, DrawContext* context, int event, int32_t x, int32_t y,
                          uint32_t keys) {
    if (!editor) return;
    if (event == 0) editor->MouseDown(context, x, y, keys, 1);
    if (event == 1) editor->MouseMove(context, x, y, keys, 1);
    if (event == 2) editor->MouseUp(context, x, y, keys, 1, nullptr);
}
