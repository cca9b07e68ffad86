#include "view/table_cursor_least.h"

namespace {

// Few views are open at once; a view that is not found takes the oldest
// slot, so a stale entry costs only the hint.
constexpr int kSlots = 32;

struct Slot {
    const View* view;
    ViewCurrentCell cell;
};

Slot gSlots[kSlots];
int gNext = 0;

Slot* FindSlot(const View* view) {
    for (Slot& s : gSlots)
        if (s.view == view) return &s;
    return nullptr;
}

}  // namespace

ViewCurrentCell GetViewCurrentCell(const View* view) {
    const Slot* s = view ? FindSlot(view) : nullptr;
    return s ? s->cell : ViewCurrentCell{-1, -1};
}

void SetViewCurrentCell(const View* view, int row, int cell) {
    if (!view) return;
    Slot* s = FindSlot(view);
    if (!s) {
        s = &gSlots[gNext];
        gNext = (gNext + 1) % kSlots;
        s->view = view;
    }
    s->cell = ViewCurrentCell{row, cell};
}

void ForgetViewCurrentCell(const View* view) {
    if (Slot* s = view ? FindSlot(view) : nullptr) *s = Slot{};
}
