// The cell a view's caret last entered (row and cell index, -1 when none),
// kept beside the view record until the view keeps it itself.
#pragma once
#include <cstdint>

struct View;

struct ViewCurrentCell {
    int32_t row;
    int32_t cell;
};

// The view's current cell; {-1, -1} for a view that has entered none.
ViewCurrentCell GetViewCurrentCell(const View* view);
void SetViewCurrentCell(const View* view, int row, int cell);
// Forgets the view (called when it goes away).
void ForgetViewCurrentCell(const View* view);
