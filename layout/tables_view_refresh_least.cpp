/*
 * Only marks the view; no layout runs inside the call.
 */
#include "layout/tables_view_refresh_least.h"

#include "view/view_cursor.h"

void RelayoutAtCursor(View* view) {
    if (view) view->updateFlags |= kViewRelayout;
}
