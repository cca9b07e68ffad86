#include "view/dialogs_context_menu_least.h"

#include "docstruct/table_dialogs.h"
#include "docstruct/table_view_commands.h"
#include "shell/application_record.h"
#include "shell/menus.h"
#include "view/view_cursor.h"

HMENU BuildViewContextMenu(View* view) {
    HMENU menu = LoadMenuResource(App().instance, kViewTextContextMenu);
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
    const int command = TrackPopupMenuTimed(GetSubMenu(menu, 0), TPM_RETURNCMD | TPM_RIGHTBUTTON, p.x, p.y,
                                            view->window, nullptr, kViewTextContextMenu, 0);
    DestroyOwnMenu(menu);
    RunViewContextCommand(view, command);
    return command;
}
