#include "view/view_context_menu.h"

#include "docmodel/editing_primitives.h"
#include "docmodel/text_position.h"
#include "dialogs/docstruct/table_dialogs.h"
#include "view/table_view_commands.h"
#include "services/application_record.h"
#include "view/view_caret_display.h"
#include "view/view_cursor.h"
#include "view/view_hit_test.h"
#include "services/service_hooks.h"
#include "view/view_shell_hooks.h"

namespace {

constexpr UINT kTablePropertiesCommand = 6101;

}  // namespace

HMENU BuildViewContextMenu(View* view) {
    HMENU menu = GetServiceHooks().loadMenu(kViewTextContextMenu);
    if (!menu) return nullptr;
    AddTableItemsToContextMenu(view, menu);
    return menu;
}

int RunViewContextCommand(View* view, int command) {
    if (!view || command <= 0) return 0;
    switch (command) {
        case 6102: return InsertCellsCommand(view);
        case 6104: return DeleteCellsCommand(view);
        case 6109: return InsertTableCommand(view);
        default:
            // The rest are the view's own commands.
            if (view->window) SendMessageW(view->window, WM_COMMAND, WPARAM(command), 0);
            return 1;
    }
}

int ShowViewContextMenu(View* view, int x, int y) {
    if (!view || !view->window) return 0;
    HMENU menu = BuildViewContextMenu(view);
    if (!menu) return 0;
    POINT p = {x, y};
    ClientToScreen(view->window, &p);
    // Greyed and with their keys as on the menu bar (the menu is shown
    // without the popup notice that updates the menu bar's).
    HMENU popup = GetSubMenu(menu, 0);
    CallViewShell(&ViewShellHooks::updateMenuState, view, popup);
    // The cell menu's Table Properties has no dialog in the viewer.
    EnableMenuItem(popup, kTablePropertiesCommand, MF_BYCOMMAND | MF_GRAYED);
    const int command = CallViewShell(&ViewShellHooks::trackPopupMenu, popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, p.x, p.y,
                                      view->window, nullptr, kViewTextContextMenu, 0);
    CallViewShell(&ViewShellHooks::destroyMenu, menu);
    RunViewContextCommand(view, command);
    return command;
}

namespace {

// The click lies inside the text selection (so the menu acts on it).
bool InsideSelection(View* view, const HitResult& hit) {
    if (view->cursorKind != kCursorSelection || hit.story != view->story) return false;
    TextPosition a{}, b{};
    GetOrderedSelection(view, &a, &b);
    return !IsPositionBefore(hit.position, a) && IsPositionBefore(hit.position, b);
}

}  // namespace

int ViewRightClick(View* view, int x, int y) {
    if (!view || !view->document) return 0;
    if (view->editMode == 0 && view->cursorKind != kCursorFrame && view->cursorKind != kCursorCells) {
        const HitResult hit = HitTestViewPoint(view, x, y, kHitKeepEnds, nullptr);
        if (HitIsInText(hit) && hit.kind != kHitSelectionBar && !InsideSelection(view, hit)) {
            TextPosition at = hit.position;
            SetViewCursor(view, hit.story, &at, &at, 2);
        }
    }
    return ShowViewContextMenu(view, x, y);
}

int ViewContextMenuMessage(View* view, LPARAM lParam) {
    if (!view || !view->window) return 0;
    POINT p = {int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))};
    if (p.x == -1 && p.y == -1) {
        // From the keyboard: below the caret, below the selection's moving
        // end (which shows no caret), or at the window's corner.
        p = {0, 0};
        CaretRect end{};
        if (view->hasFocus && view->cursorKind == kCursorCaret && GetCaretPos(&p)) {
            p.y += 16;
        } else if (view->cursorKind == kCursorSelection && view->story &&
                   GetCaretRect(view, view->story, &view->cursor, &end, nullptr)) {
            RECT client{};
            GetClientRect(view->window, &client);
            const POINT below = {end.x, end.y + end.height};
            if (PtInRect(&client, below)) p = below;
        }
        return ShowViewContextMenu(view, p.x, p.y);
    }
    ScreenToClient(view->window, &p);
    return ShowViewContextMenu(view, p.x, p.y);
}
