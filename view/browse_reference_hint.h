// The status hint shown while the mouse is over the result of a reference
// field (the click on it goes to the reference's target).
#pragma once

struct HitResult;
struct View;

// True when the hit lies on a reference field's result; the hint is then
// in the status line.
bool ShowReferenceHintForHit(View* view, const HitResult& hit);
