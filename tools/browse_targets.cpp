/*
 * Turns a browse target into the navigation call that moves the view, and passes that call's
 * result back. A null view, or a target with no case here, gives 0 and moves nothing.
 */
#include "tools/browse_targets.h"

#include "docstruct/field_navigation.h"
#include "docstruct/inline_object.h"
#include "services/language_file.h"
#include "tools/go_to.h"
#include "view/browse_targets.h"

namespace {

constexpr uint32_t kTextNoFurtherItem = TEXT_ID(16132);
constexpr uint32_t kTextNoFurtherEntry = TEXT_ID(17085);
constexpr int kFieldAny = 24, kFieldEntry = 8;

}  // namespace

int StepToBrowseTarget(View* view, int target, int forward) {
    if (!view) return 0;
    // The navigation calls take the opposite sense: any nonzero forward becomes backward 0.
    const int backward = forward ? 0 : 1;
    switch (target) {
        case kBrowsePages: return BrowsePage(view, backward);
        case kBrowseHeadings: return BrowseHeading(view, backward);
        case kBrowseFields: return GoToNextField(view, backward, kFieldAny, 0, kTextNoFurtherItem);
        case kBrowseEntries: return GoToNextField(view, backward, kFieldEntry, 0, kTextNoFurtherEntry);
        // Both form field targets use the same search and differ just in its last argument.
        case kBrowseFormFields: return FindNextFormFieldResult(view, backward, 0);
        case kBrowseFormFieldResults: return FindNextFormFieldResult(view, backward, 1);
        case kBrowseTables: return GoToNextObject(view, backward, 0, kObjectTable, kTextNoFurtherItem);
        case kBrowseObjects: return GoToNextObject(view, backward, 0, 0, kTextNoFurtherItem);
        case kBrowsePictures: return GoToNextObject(view, backward, 0, kObjectLinkedPicture, kTextNoFurtherItem);
        default: return 0;
    }
}
