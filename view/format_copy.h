// The format-copy tool: its command picks the character format at the
// cursor, and every release of the mouse in the text (and every double
// click) gives it to the selection, until the command comes again or
// another command ends the tool.
#pragma once

struct View;

// Starts the tool with the view's format at the cursor, or ends it when it
// runs. 1.
int ToggleFormatCopy(View* view);
// The picked format onto the selection, with undo; true when applied.
bool ApplyPickedFormat(View* view);
// The view runs the tool.
bool IsFormatCopyRunning(const View* view);
