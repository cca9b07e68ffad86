// The steps of the view's browse strip to the previous or next target of
// its chosen kind (view/browse_targets.h).
#pragma once

struct View;

// Moves to the next (forward) or previous item of the target; 1 when
// found, 0 when not (the message is shown) or for another target.
int StepToBrowseTarget(View* view, int target, int forward);
