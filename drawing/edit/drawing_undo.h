// The undo actions of drawing edits: an action made before an edit holds
// records, each a copy of one part of one object's state (or of a page's
// object list) from before the edit, and a copy of the selection. Undoing
// restores the copies; the action first makes its inverse (records of the
// same kinds holding the current state), which the document keeps to redo.
#pragma once
#include <cstdint>

#include "base/ref_counted.h"
#include "drawing/draw_undo.h"

class DrawObject;
class DrawingSelection;
struct DrawingPage;

class DrawUndoRecord : public RefCounted {
public:
    // Puts the kept state back; with redraw the host repaints the object.
    virtual void Restore(int redraw) = 0;
    // A record of the same kind for the same object, holding its current
    // state; one reference for the caller, null without memory.
    virtual DrawUndoRecord* MakeInverse() const = 0;
};

// Record makers: one reference for the caller, null without memory (or
// for an object of another class than the kind needs).
DrawUndoRecord* NewObjectListUndoRecord(DrawingPage* page);
DrawUndoRecord* NewGeometryUndoRecord(DrawObject* object);
DrawUndoRecord* NewPivotUndoRecord(DrawObject* object);
DrawUndoRecord* NewWrapDistanceUndoRecord(DrawObject* object);
DrawUndoRecord* NewNameUndoRecord(DrawObject* object);
DrawUndoRecord* NewAttributeUndoRecord(DrawObject* object);
DrawUndoRecord* NewAdjustUndoRecord(DrawObject* object);
DrawUndoRecord* NewConnectorUndoRecord(DrawObject* object);
DrawUndoRecord* NewPlacementUndoRecord(DrawingPage* page, DrawObject* object, int placement, int properties);
DrawUndoRecord* NewVertexRingUndoRecord(DrawObject* object);
DrawUndoRecord* NewVertexValueUndoRecord(DrawObject* object);
DrawUndoRecord* NewTextEffectUndoRecord(DrawObject* object);
DrawUndoRecord* NewPictureUndoRecord(DrawObject* object);
DrawUndoRecord* NewOleDataUndoRecord(DrawObject* object);
// No action of the module makes one; kept for hosts that replace items.
DrawUndoRecord* NewHostItemUndoRecord(const DrawingSelection* selection);
DrawUndoRecord* NewControlListUndoRecord(DrawObject* object);
DrawUndoRecord* NewControlValueUndoRecord(DrawObject* object);

class RecordUndoAction : public DrawUndoAction {
public:
    // No reference yet (the makers below take the creator's); copies the
    // selection's list when one is given.
    RecordUndoAction(DrawingPage* page, const DrawingSelection* selection, int textId);
    ~RecordUndoAction() override;
    RecordUndoAction(const RecordUndoAction&) = delete;
    RecordUndoAction& operator=(const RecordUndoAction&) = delete;

    // Takes over the caller's reference on the record (null: nothing).
    void AddRecord(DrawUndoRecord* record);
    // Restores the records, the last made first; with a selection, the
    // selection as it was when the action was made.
    void Restore(DrawingSelection* selection, int redraw);
    // The action that undoes this one's restoring: one reference, or null.
    RecordUndoAction* MakeInverse(const DrawingSelection* selection) const;
    bool CanMerge(const DrawUndoAction* next) const override;
    // Without a selection: the inverse is made, then the records restored.
    DrawUndoAction* Apply() override;
    int IsHighTextId() const { return Name() >= 25125 ? 1 : 0; }
    DrawingPage* GetPage() const { return page_; }
    int32_t RecordCount() const { return records_.count; }
    const ObjectList& SelectionCopy() const { return selection_; }

    DrawObject* subject = nullptr;  // not counted

private:
    ObjectList records_;  // head: the record made last
    DrawingPage* page_;   // not counted
    ObjectList selection_;
};

// A new action with one reference; null without memory.
RecordUndoAction* NewRecordUndoAction(DrawingPage* page, const DrawingSelection* selection, int textId);
// The undo step of a form control's value: its value words from before the
// change, with the control as the subject (one reference, or null).
RecordUndoAction* NewControlValueUndoAction(DrawObject* control, DrawingPage* page);
