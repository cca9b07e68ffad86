/*
 * Moves a view between text editing (editMode 0) and object selection (editMode 1), with bit 2 of
 * viewOptions marking object selection as sticky. Commands come in through RunEditModeCommand,
 * which toggles for 5820 and sets a mode outright for 5821 and 7117. The change itself is made by
 * EnterObjectMode or LeaveObjectMode, which do nothing unless the view is in the opposite mode,
 * and both store it through SetViewMouseMode, which also brings strips and cursor into line.
 */
#include "view/view_edit_modes.h"

#include "controls/strip_commands.h"
#include "docmodel/document.h"
#include "docstruct/inline_object.h"
#include "services/application_record.h"
#include "view/view_cursor.h"
#include "view/view_modes.h"
#include "view/view_state.h"
#include "view/view_status.h"
#include "view/view_strip_states.h"

// Slot 6, used for object selection, has no case of its own and gets the arrow. These are shared
// system cursors, so no caller has to destroy them.
HCURSOR DocumentCursor(int slot) {
    switch (slot) {
        case 0: return LoadCursorW(nullptr, IDC_NO);
        case 1: return LoadCursorW(nullptr, IDC_IBEAM);
        case 7: return LoadCursorW(nullptr, IDC_CROSS);
        default: return LoadCursorW(nullptr, IDC_ARROW);
    }
}

void SetViewMouseMode(View* view, int mode, int subMode, int previousMode, int cursorSlot) {
    if (!view) return;
    // A strip button lit under the mouse goes dark: the mode decides anew.
    if (App().hotStripWindow) TrackStripHotItem(nullptr, 0);
    // Stored before UpdateAllStripButtons runs below, so that the buttons are worked out for the
    // new mode.
    view->editMode = int16_t(mode);
    view->mouseSubMode = int16_t(subMode);
    view->previousMouseMode = int16_t(previousMode);
    // The sticky state shows on strip command 5820.
    BroadcastStripCommand(kCommandStickyObjectMode, 1280, (view->viewOptions & 2) ? 1 : 0, 0);
    // Slot 0 leaves the cursor as it is.
    if (cursorSlot) SetCursor(DocumentCursor(cursorSlot));
    // What the buttons can do depends on the mode.
    UpdateAllStripButtons(view);
}

void EnterObjectMode(View* view) {
    if (!view || view->editMode != 0) return;
    SetCaretVisible(view, 0);
    ResetViewCursor(view);
    SetViewMouseMode(view, 1, 0, 0, 6);
}

void LeaveObjectMode(View* view, bool cursorToTextStart, bool updateStatus) {
    if (!view || view->editMode != 1) return;
    // Pending painting is done at once, while editMode is still 1.
    if (view->window) UpdateWindow(view->window);
    SetViewMouseMode(view, 0, 0, 0, 1);
    // Back in the text the caret stands at its start, not nowhere.
    if (cursorToTextStart && view->document) SetViewCursor(view, &view->document->body, nullptr, nullptr, 0);
    if (updateStatus && view->window) UpdateStatusLine(view);
}

int SetViewEditMode(View* view, int command, bool sticky) {
    if (!view) return 0;
    // Draft view (state 7) has no objects to leave, online and outline views
    // (state 11) none to select: the user may switch to the normal view.
    const bool toText = command == kCommandTextMode || command == kCommandStickyObjectMode;
    // A refusal returns before anything is changed, so mode and sticky bit stay as they were.
    if ((toText && GetViewState(view, 7)) || (command == kCommandObjectMode && GetViewState(view, 11)))
        if (!AskSwitchToNormalView(view)) return 0;
    if (command == kCommandTextMode) {
        LeaveObjectMode(view, true, true);
        view->viewOptions &= ~2u;
        if (view->window) InvalidateRect(view->window, nullptr, FALSE);
        SetCursor(DocumentCursor(1));
    } else if (command == kCommandObjectMode) {
        EnterObjectMode(view);
        if (sticky) view->viewOptions |= 2u;
        SetCursor(DocumentCursor(6));
    }
    if (view->window && view->active) UpdateStatusLine(view);
    return 1;
}

// From text with the sticky bit clear, three calls give object selection, sticky object selection,
// then text again. In a document with viewMode 1 the third call only clears the bit and stays in
// object selection. With the cursor in a frame, text mode is kept and only the bit flips.
void ToggleEditMode(View* view) {
    if (!view) return;
    if (view->editMode == 0) {
        if (view->cursorKind == kCursorFrame) {
            view->viewOptions ^= 2u;
            // Not sticky any more: the caret goes into the frame's text.
            const auto* frame = view->selectedFrame && view->selectedFrame->type == kObjectFrame
                                    ? static_cast<const FrameObject*>(view->selectedFrame)
                                    : nullptr;
            if (!(view->viewOptions & 2u) && frame && frame->story)
                SetViewCursor(view, frame->story, nullptr, nullptr, 0);
            if (view->window) UpdateStatusLine(view);
            return;
        }
        SetViewEditMode(view, kCommandObjectMode, false);
        return;
    }
    if (!(view->viewOptions & 2u)) {
        view->viewOptions |= 2u;
        BroadcastStripCommand(kCommandStickyObjectMode, 1280, 1, 0);
    } else if (view->document && view->document->viewMode == 1) {
        view->viewOptions &= ~2u;
        BroadcastStripCommand(kCommandStickyObjectMode, 1280, 0, 0);
    } else {
        SetViewEditMode(view, kCommandTextMode, false);
    }
}

bool RunEditModeCommand(View* view, int command) {
    if (!view) return false;
    switch (command) {
        case kCommandStickyObjectMode: ToggleEditMode(view); return true;
        case kCommandTextMode:
        case kCommandObjectMode: SetViewEditMode(view, command, false); return true;
        default: return false;
    }
}

