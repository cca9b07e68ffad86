/*
 * Answers 0 for either direction and never touches the view.
 */
#include "view/view_pending_least.h"

int GoToAdjacentFormField(View*, int) { return 0; }
