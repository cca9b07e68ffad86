// The view's keys inside tables: Tab, Shift+Tab and the arrow keys step
// from cell to cell (an arrow key selects the new cell's text), Shift
// starts or extends a cell range, and a step off the table's ends leaves
// it into the text around it.
#pragma once
#include <cstdint>

struct InlineObject;
struct View;

// 1 when the key was the table's.
int HandleTableKey(View* view, uint16_t key);
// Puts the caret beside the table's paragraph after a step off its end
// (results 3 and 4 of the cell steps, 5 and 6 past the Tab order); 0
// without an anchor or a result.
int LeaveTableByKey(View* view, InlineObject* tableObject, int result);
