// An undo step of the drawing layer as the undo list keeps it: a
// reference-counted action that knows its menu name, can absorb a
// following action of the same kind (one step for a whole drag), and when
// applied gives the action that reverts it. The drawing module makes the
// actions (drawing/draw_undo.h).
#pragma once

#include "base/ref_counted.h"

class DrawUndoAction : public RefCounted {
public:
    explicit DrawUndoAction(int name) : name_(name) {}
    // Text id of the action's name.
    int Name() const { return name_; }
    // True when `next` can be folded into this action (then it is not
    // recorded on its own).
    virtual bool CanMerge(const DrawUndoAction*) const { return false; }
    // Applies the action to the drawing and returns the inverse action with
    // one reference, or null when it could not be applied.
    virtual DrawUndoAction* Apply() = 0;

private:
    int name_;
};
