// Placeholders for the parts of the document view that come later: the
// format at the cursor and form-field tab order. Each answers its neutral
// result.
#pragma once

struct View;

void UpdateCursorFormat(View* view);
int GoToAdjacentFormField(View* view, int backward);
