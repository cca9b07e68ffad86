// Placeholders for the parts of the document view that come later: the
// format at the cursor and form-field tab order. Each answers its neutral
// result.
#pragma once

// Until their callers include them, the zoom and window layout entries
// that lived here.
#include "view/view_window_layout.h"
#include "view/view_zoom.h"

struct View;

void UpdateCursorFormat(View* view);
int GoToAdjacentFormField(View* view, int backward);
