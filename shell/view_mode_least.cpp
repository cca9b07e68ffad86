/*
 * Asks first, and changes nothing without a view, a document or a Yes.
 */
#include "shell/view_mode_least.h"

#include <windows.h>

#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "shell/language_file.h"
#include "view/view_cursor.h"

bool AskSwitchToNormalView(View* view) {
    if (!view || !view->doc) return false;
    if (ShowFormattedMessage(nullptr, TEXT_ID(16264), TEXT_ID(1011), MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
    view->doc->viewMode = 0;
    // Only requests the new layout; nothing is laid out here.
    view->updateFlags |= kViewRelayout;
    return true;
}
