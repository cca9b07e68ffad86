#include "view/view_pending_least.h"

#include "view/view_cursor.h"

void UpdateCursorFormat(View* view) { view->formatRefreshPending = 0; }
int GoToAdjacentFormField(View*, int) { return 0; }
