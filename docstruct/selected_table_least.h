// The table of a view's cell selection and its range, as the formatting
// code reads them before the view's table commands keep their own.
#pragma once

struct View;
struct Table;
struct CellRange;

// The table of the view's cell range (cursor kind 2) and the range with its
// ends in order; null for other cursor kinds or without a table.
Table* GetSelectedTable(const View* view, CellRange* range);
