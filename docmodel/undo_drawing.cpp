/*
 * Keeps drawing actions as undo records that hold one reference to an action object. Applying a
 * record runs the action, gets its inverse back and stores that in its place, so the next
 * application goes the other way. A new action that the last record's action can absorb adds no
 * record. The view's drawing layer is saved with the action and set again before it is applied,
 * except for the frame drag.
 */
#include "docmodel/undo_drawing.h"

#include "docmodel/document.h"
#include "docmodel/view_notifications.h"
#include "docmodel/draw_undo_action.h"
#include "docmodel/undo_list.h"
#include "docmodel/editing_view.h"

int RecordDrawingUndo(View* view, DrawUndoAction* action, int name) {
    if (!view || !action) return 0;
    Document* doc = view->document;
    if (NotifyEntry* last = LastUndoEntry(doc); last && last->state == 1) {
        const auto* previous = static_cast<const UndoRecord*>(last->record);
        if (previous && UndoKind(previous) == kUndoDrawing && previous->name == name) {
            const DrawUndoAction* held = reinterpret_cast<const DrawingUndo*>(previous)->action;
            if (held && held->CanMerge(action)) return 1;
        }
    }
    auto* r = reinterpret_cast<DrawingUndo*>(NewUndoRecord(doc, sizeof(DrawingUndo), kUndoDrawing, name));
    if (!r) return 0;
    r->layer = view->drawingLayerSection;
    r->action = action;
    // The record's own reference; ApplyDrawingUndo or FreeDrawingUndo gives it back with Release.
    action->AddRef();
    if (!RefileUndoRecord(&r->header, 0)) {
        FreeUndoRecord(&r->header);
        return 0;
    }
    return 1;
}

int ApplyDrawingUndo(View* view, UndoRecord* record, int state) {
    auto* r = reinterpret_cast<DrawingUndo*>(record);
    Document* doc = record->doc;
    // Header/footer editing shows no body drawings, and the page views
    // show none but frames: the action can't be seen there.
    const bool hidden = (doc->viewMode == 1 && r->layer < 0) || (doc->viewMode >= 2 && record->name != kDrawingUndoFrameDrag);
    if (hidden && !GetViewNotifications().askSwitchToNormalView(view)) return 0;
    if (record->name != kDrawingUndoFrameDrag) view->drawingLayerSection = r->layer;
    if (!r->action) return 0;
    DrawUndoAction* inverse = GetViewNotifications().applyDrawingAction(view, r->layer, r->action);
    if (!inverse) return 0;
    // The old action is released once the inverse exists, so a failed application leaves the
    // record with the action it had. The inverse's reference passes to the record without an
    // AddRef.
    r->action->Release(1);
    r->action = inverse;
    view->updateFlags |= kViewRelayout;
    return RefileUndoRecord(record, state);
}

void FreeDrawingUndo(UndoRecord* record) {
    auto* r = reinterpret_cast<DrawingUndo*>(record);
    if (r->action) r->action->Release(1);
    r->action = nullptr;
}

int UndoDrawingActionName(const UndoRecord* record) {
    if (!record || UndoKind(record) != kUndoDrawing) return 0;
    const DrawUndoAction* action = reinterpret_cast<const DrawingUndo*>(record)->action;
    return action ? action->Name() : 0;
}
