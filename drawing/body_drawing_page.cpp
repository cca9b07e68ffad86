/*
 * Hands out the drawing page kept in a document's objectLayer, answers questions about a page's
 * objects, and paints the selection frames of a view's layer. The page is made on the first
 * request and stored, so later requests get the same one. Null pages, hosts and layers are
 * answered with null, 0 or no painting.
 */
#include "drawing/body_drawing_page.h"

#include "docmodel/document.h"
#include "drawing/draw_object.h"
#include "drawing/edit/drawing_selection.h"
#include "drawing/edit/layer_editor.h"
#include "drawing/object_mode.h"
#include "drawing/objects/drawing_container.h"
#include "drawing/objects/drawing_page.h"
#include "drawing/objects/object_traversal.h"

DrawingPage* BodyDrawingPage(Document* doc) {
    if (!doc) return nullptr;
    if (!doc->objectLayer) doc->objectLayer = NewDrawingPage(DocumentDrawingContainer(doc));
    return doc->objectLayer;
}

int32_t DrawingPageObjectCount(const DrawingPage* page) { return page ? page->count : 0; }

DrawObject* DrawingPageObjectAt(const DrawingPage* page, int32_t index) {
    return page && index >= 0 && index < page->count ? page->objects[index] : nullptr;
}

int DrawingPageContains(const DrawingPage* page, const DrawObject* object) { return ContainsObject(page, object); }

InlineObject* AddPageCommentFrame(DrawingPage* page, DrawContext* context, const void* itemData) {
    return page ? page->AddCommentFrame(context, itemData, 0) : nullptr;
}

int RemovePageCommentFrame(DrawingPage* page, const InlineObject* host) {
    // The lookup decides the answer, so a host item without an object on this page gives 0 and
    // nothing is removed.
    if (!page || !host || !page->FindObjectByHostItem(host, 0)) return 0;
    page->RemoveCommentFrame(nullptr, const_cast<InlineObject*>(host), 0);
    return 1;
}

void PaintLayerSelectionFrames(LayerSelection* layer, HWND window, const InlineObject* chosen, DrawContext* context,
                               DeviceContext* dc, const RECT* clip) {
    DrawingSelection* editor = layer ? LayerEditor(layer, window) : nullptr;
    if (!editor) return;
    // A selection of two or more objects is left as it is. Otherwise it is made to match the
    // view's choice; with no choice the list stays empty and replacing the selection clears it.
    if (editor->SelectedCount() <= 1) {
        DrawObject* object = chosen ? layer->layer->FindObjectByHostItem(chosen, 1) : nullptr;
        if (editor->GetFirstSelected() != object) {
            ObjectList list;
            if (object) AppendToObjectList(&list, object, 1);
            editor->ReplaceSelection(list);
        }
    }
    // Layer mask 3: the objects in front of the text and those behind it.
    editor->PaintSelectionFrames(context, dc, 1, 3, clip);
}
