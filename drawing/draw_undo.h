// Undo actions of the drawing layer: a reference-counted action that knows
// its menu name, can absorb a following action of the same kind (one step
// for a whole drag), and when applied gives the action that reverts it.
#pragma once

#include "base/ref_counted.h"

struct DrawingPage;

class DrawUndoAction : public RefCounted {
public:
    explicit DrawUndoAction(int name) : name_(name) {}
    // Text id of the action's name.
    int Name() const { return name_; }
    // True when `next` can be folded into this action (then it is not
    // recorded on its own).
    virtual bool CanMerge(const DrawUndoAction* next) const;
    // Applies the action to the drawing and returns the inverse action with
    // one reference, or null when it could not be applied.
    virtual DrawUndoAction* Apply() = 0;

private:
    int name_;
};

// An action on a page: with recordObjects it keeps the page's objects as
// they are now, and applying it puts that set back (the inverse keeps the
// set it replaced). One reference for the caller; null without memory.
DrawUndoAction* NewPageUndoAction(DrawingPage* page, int name, bool recordObjects);
