// Undo records of drawing actions (kind 13): the drawing layer the action
// happened on and the action, which is exchanged for its inverse each time
// the record is applied.
#pragma once
#include <cstdint>

#include "docmodel/undo_records.h"

class DrawUndoAction;

// The name of the frame-selection drag, which needs no switch of view.
constexpr int kDrawingUndoFrameDrag = 16712;

struct DrawingUndo {
    UndoRecord header;
    int32_t layer;  // -1 the body layer, n the layer of section n
    DrawUndoAction* action;  // one reference
};

// Records the action with the view's drawing layer; an action that the
// last done record of the same name can absorb records nothing. 1, or 0
// without memory.
int RecordDrawingUndo(View* view, DrawUndoAction* action, int name);
int ApplyDrawingUndo(View* view, UndoRecord* record, int state);
void FreeDrawingUndo(UndoRecord* record);
// The action's own name, which stands for the record in menus; 0 without.
int UndoDrawingActionName(const UndoRecord* record);
