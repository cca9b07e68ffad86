// The least of the view refresh that table commands need until the view
// refresh entries of layout runs exist: the mark that asks a view for a
// new layout of the text around its cursor.
#pragma once

struct View;

// Asks the view for a new layout around its cursor.
void RelayoutAtCursor(View* view);
