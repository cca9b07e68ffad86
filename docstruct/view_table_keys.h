// The view's keys inside tables: Tab and Shift+Tab step from cell to cell.
#pragma once
#include <cstdint>

struct View;

// 1 when the key moved the cursor to another cell.
int HandleTableKey(View* view, uint16_t key);
