/*
 * Applies the view's zoom again: page width, whole page, or else the stored zoom value.
 */
#include "view/shell_zoom_least.h"

#include "view/view_cursor.h"
#include "view/view_pending_least.h"

void RestoreZoomMode(View* view) {
    switch (view->zoomKind) {
        case 1: ZoomToPageWidth(view, 1); break;
        case 2: ZoomToWholePage(view, 1); break;
        default: SetViewZoom(view, view->zoom, 1); break;
    }
}
