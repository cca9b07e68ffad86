// The page's own clipboard operations and the refresh of its form
// controls' linked item lists. The clipboard goes through a selection of
// the page made for the one call.
#include "drawing/draw_object.h"
#include "drawing/edit/drawing_selection.h"
#include "drawing/edit/drawing_undo.h"
#include "drawing/forms/form_controls.h"
#include "drawing/host/drawing_host.h"
#include "drawing/objects/drawing_page.h"
#include "drawing/objects/object_traversal.h"

namespace {

struct ScopeOf {
    HostContextScope scope;
    ScopeOf(DrawContext* context, DrawingPage* page) { scope.Enter(context, page); }
    ~ScopeOf() { scope.Leave(); }
    ScopeOf(const ScopeOf&) = delete;
    ScopeOf& operator=(const ScopeOf&) = delete;
};

constexpr int kUndoControlLists = 25082;

struct ControlRefresh {
    DrawingPage::ControlSourceCallback callback;
    void* argument;
    RecordUndoAction* action;
    int visited;
};

int RefreshControl(VisitorRecord* record) {
    auto* refresh = reinterpret_cast<ControlRefresh*>(record->values[0]);
    DrawObject* object = record->visited;
    const int type = object ? object->GetTypeCode() : 0;
    if (type < kFormControlFirst || type > kFormControlLast) return 1;
    ++refresh->visited;
    DrawUndoRecord* undo = NewControlListUndoRecord(object);
    const int changed = static_cast<FormControlObject*>(object)->RefreshItemLists(refresh->callback, refresh->argument);
    if (undo && changed)
        refresh->action->AddRecord(undo);
    else if (undo)
        undo->Release(1);
    return 1;
}

}  // namespace

DrawObject* DrawingPage::PasteObject(DrawContext* context, int format) {
    ScopeOf scope(context, this);
    DrawingSelection* selection = NewDrawingSelection(this, HostGetViewWindow());
    if (!selection) return nullptr;
    DrawObject* first = nullptr;
    if (selection->PasteFromClipboard(format)) {
        // Only one object comes in this way: chains of text frames among
        // the pasted objects are broken and every further object goes.
        // The paste selects the topmost object first, so the first pasted
        // (the lowest) heads the selection.
        ObjectList pasted;
        for (ObjectListNode* n = selection->Selected().head; n; n = n->next) AppendToObjectList(&pasted, n->object, 0);
        if (pasted.head) first = static_cast<DrawObject*>(pasted.head->object);
        for (ObjectListNode* n = pasted.head; n; n = n->next)
            if (HostItem* item = static_cast<DrawObject*>(n->object)->hostItem) HostUnlinkItem(item);
        for (ObjectListNode* n = pasted.head; n; n = n->next)
            if (n->object != first) RemoveObject(context, static_cast<DrawObject*>(n->object));
    }
    ReleaseDrawingSelection(selection);
    return first;
}

int DrawingPage::CopyObjectToClipboard(DrawContext* context, DrawObject* object) {
    ScopeOf scope(context, nullptr);
    if (!object) return 0;
    DrawingSelection* selection = NewDrawingSelection(this, HostGetViewWindow());
    if (!selection) return 0;
    {
        ObjectList only;
        AppendToObjectList(&only, object, 1);
        selection->ReplaceSelection(only);
    }
    const int copied = selection->CopyToClipboard();
    ReleaseDrawingSelection(selection);
    return copied;
}

DrawUndoAction* DrawingPage::ApplyToFormControls(DrawContext* context, ControlSourceCallback callback, void* argument) {
    ScopeOf scope(context, this);
    if (formControlsLocked) return nullptr;
    RecordUndoAction* action = NewRecordUndoAction(this, nullptr, kUndoControlLists);
    if (!action) return nullptr;
    ControlRefresh refresh = {callback, argument, action, 0};
    VisitObjects(this, RefreshControl, 0, reinterpret_cast<intptr_t>(&refresh));
    if (refresh.visited == 0) {
        action->Release(1);
        return nullptr;
    }
    return action;
}
