// The least of the view's command table that the menu state needs until
// the document view decides which commands may run: without a view only
// the commands that need no document, with one every command.
#pragma once

struct View;

bool CanRunCommand(View* view, int command);
