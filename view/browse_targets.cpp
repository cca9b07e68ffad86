/*
 * Turns a browse command's number and direction into one call of the matching step function and
 * returns its result, with 0 for a null view or a target without a case.
 */
#include "view/browse_targets.h"

#include "docstruct/field_navigation.h"
#include "docstruct/inline_object.h"
#include "shell/services/language_file.h"
#include "tools/go_to.h"
#include "view/view_window_layout.h"

namespace {

constexpr uint32_t kTextNoFurtherItem = TEXT_ID(16132);

}  // namespace

int StepToBrowseTarget(View* view, int target, int forward) {
    if (!view) return 0;
    const int backward = forward ? 0 : 1;
    switch (target) {
        case kBrowsePages: return BrowsePage(view, backward);
        case kBrowseHeadings: return BrowseHeading(view, backward);
        case kBrowseFormFields: return FindNextFormFieldResult(view, backward, 0);
        case kBrowseFormFieldResults: return FindNextFormFieldResult(view, backward, 1);
        // Tables, objects and pictures share one search and differ only in the object type passed,
        // which is 0 for the general object step.
        case kBrowseTables: return GoToNextObject(view, backward, 0, kObjectTable, kTextNoFurtherItem);
        case kBrowseObjects: return GoToNextObject(view, backward, 0, 0, kTextNoFurtherItem);
        case kBrowsePictures: return GoToNextObject(view, backward, 0, kObjectLinkedPicture, kTextNoFurtherItem);
        default: return 0;
    }
}
