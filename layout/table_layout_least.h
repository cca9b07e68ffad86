// The least of layout that the table commands need until the line breaker
// and pagination exist: cell positions and widths of a table from its
// preferred widths, and the mark that asks for a new layout of the text
// around a view's cursor (a paragraph's: layout/mark_layout_least.h).
#pragma once

struct Document;
struct Table;
struct View;

// A table of an object in text (other kinds: nothing): every cell gets its
// x and width from its preferred width, the table its total width. Page
// fragments stay as they are.
void RelayoutTableObject(Document* doc, Table* table);
// Asks the view for a new layout around its cursor.
void RelayoutAtCursor(View* view);
