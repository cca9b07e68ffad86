// The browse strip's targets that step through form fields and objects.
#pragma once

struct View;

constexpr int kBrowseFormFields = 9572;
constexpr int kBrowseFormFieldResults = 9573;
constexpr int kBrowseTables = 9575;
constexpr int kBrowseObjects = 9576;
constexpr int kBrowsePictures = 9578;

// Moves to the next (forward) or previous item of the target; 1 when
// found, 0 when not (the message is shown) or for another target.
int StepToBrowseTarget(View* view, int target, int forward);
