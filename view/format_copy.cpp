/*
 * Starting the tool copies the view's current character format into one program-wide record and
 * marks the view; applying hands that record to the selection, so a start must come first.
 */
#include "view/format_copy.h"

#include <windows.h>

#include "docmodel/editing_view.h"
#include "view/format_cursor.h"
#include "view/format_selection.h"
#include "view/view_hover.h"
#include "view/view_messages.h"
#include "view/view_windows.h"

namespace {
// One picked format for the whole program: only one view has the mouse.
CharFormat gPickedFormat = {};
constexpr uint16_t kToolFlagsFormatCopy = 0x81;  // 0x80 the tool, 0x01 a mode record is held
constexpr int kSlotFormatCopy = 17;
constexpr int kUndoTextFormatCopy = 16980;
}  // namespace

bool IsFormatCopyRunning(const View* view) { return view && (view->toolFlags & 0x80) != 0; }

int ToggleFormatCopy(View* view) {
    if (!view) return 0;
    if (IsFormatCopyRunning(view)) {
        EndViewMouseMode(view);
        return 1;
    }
    // A stale format would still describe an earlier cursor place, so it is recomputed before it
    // is picked.
    if (view->formatsStale) UpdateCursorFormat(view);
    gPickedFormat = view->charFormat;
    view->editMode = 0;
    view->tool = 0;
    view->toolFlags = kToolFlagsFormatCopy;
    SetFormatCopyToolActive(true);
    SetCursor(GetViewCursorSlot(kSlotFormatCopy));
    return 1;
}

bool ApplyPickedFormat(View* view) {
    // The range test counts on the text selection lying between caret and cells in numeric order.
    if (!view || view->cursorKind < kCursorCaret || view->cursorKind > kCursorCells) return false;
    return ApplyCharFormatToSelection(view, &gPickedFormat, 0, 1, kUndoTextFormatCopy) != 0;
}
