// The undo actions of the drawing layer (the action record is
// docmodel/draw_undo_action.h's).
#pragma once

#include "docmodel/draw_undo_action.h"

struct DrawingPage;

// An action on a page: with recordObjects it keeps the page's objects as
// they are now, and applying it puts that set back (the inverse keeps the
// set it replaced). One reference for the caller; null without memory.
DrawUndoAction* NewPageUndoAction(DrawingPage* page, int name, bool recordObjects);
