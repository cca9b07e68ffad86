#include "drawing/draw_undo.h"

bool DrawUndoAction::CanMerge(const DrawUndoAction*) const { return false; }
