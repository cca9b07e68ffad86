// The list box towards the user: the selection modes, the caret and its
// focus rectangle, keys with type-ahead, mouse selection with auto-scroll,
// check boxes, and dragging rows between lists with a drop-target hover.
#include <cstdlib>
#include <cstring>

#include "controls/list_box.h"
#include "controls/scroll_bar.h"
#include "controls/control_painters.h"
#include "graphics/device_context.h"
#include "graphics/primitives.h"
#include "services/application_record.h"

namespace listbox {

namespace {

// The drag of the program: one at a time.
struct ListDragState {
    POINT press;  // screen
    WPARAM keys;
    int state;  // 0 none, 2 armed by a press
    int active;
    int lastCursor;
};
ListDragState gDrag;

struct HoverRecord {
    UINT_PTR timer;
    DialogRecord* container;
    ListBoxRecord* list;
    WPARAM value;
    int32_t row;
};
HoverRecord gHover = {0, nullptr, nullptr, 0, -1};

bool HasMultiSelection(const ListBoxRecord* l) { return (l->style & (kListMultiple | kListExtended)) != 0; }

void StopTypeAhead(DialogRecord* c, ListBoxRecord* l) {
    if (!l->typeAheadTimer) return;
    KillControlTimer(c, l, kListTypeAheadTimer);
    l->typeAheadTimer = 0;
}

void StopAutoScroll(DialogRecord* c, ListBoxRecord* l) {
    if (!l->autoScroll) return;
    KillControlTimer(c, l, kListAutoScrollTimer);
    l->autoScroll = 0;
}

void StartAutoScroll(DialogRecord* c, ListBoxRecord* l, int direction) {
    if (l->autoScroll == direction) return;
    if (l->autoScroll || SetControlTimer(c, l, kListAutoScrollTimer, 50)) l->autoScroll = direction;
}

int32_t SetListCaret(DialogRecord* c, ListBoxRecord* l, int32_t row) {
    if (row < -1 || row > LastRow(l)) return -1;
    if (row == l->caret) return 0;
    InvalidateListRow(c, l, l->caret);
    l->caret = row;
    InvalidateListRow(c, l, row);
    return 1;
}

int ToggleListItemSelected(DialogRecord* c, ListBoxRecord* l, int32_t row, int mode) {
    ListItem* item = row >= 0 && row <= LastRow(l) ? GetItemAtRow(l, row) : nullptr;
    if (!item) return -1;
    item->selected = uint8_t(mode == 0 ? 0 : mode == 1 ? 1 : !item->selected);
    InvalidateListRow(c, l, row);
    return RowToItemIndex(l, row);
}

void DeselectAll(DialogRecord* c, ListBoxRecord* l) {
    for (int32_t i = 0; i < l->count; ++i)
        if (l->items[i]->selected) {
            l->items[i]->selected = 0;
            InvalidateListRow(c, l, ItemIndexToRow(l, i));
        }
}

void SetDragCursor(ListBoxRecord* l, bool inDrag, bool ctrl) {
    int id = 0;
    if (l->dragMode && gDrag.active && inDrag) {
        if (ctrl && l->dragMode > 1)
            id = l->dropAllowed ? 8176 : 8175;
        else
            id = l->dropAllowed ? 8174 : 8173;
    }
    if (id == gDrag.lastCursor) return;
    gDrag.lastCursor = id;
    HCURSOR cursor = id ? LoadCursorW(App().instance, MAKEINTRESOURCEW(id)) : nullptr;
    SetCursor(cursor ? cursor : LoadCursorW(nullptr, IDC_ARROW));
}

void StopHoverTimer() {
    if (gHover.timer) KillTimer(nullptr, gHover.timer);
    gHover = {0, nullptr, nullptr, 0, -1};
}

void CALLBACK ListHoverTimerProc(HWND, UINT, UINT_PTR, DWORD) {
    if (!gHover.list) {
        StopHoverTimer();
        return;
    }
    HoverRecord h = gHover;
    StopHoverTimer();
    SendToListOwner(h.container, h.list, kLrHover, h.value, LPARAM(h.row));
}

LPARAM ScreenPoint(DialogRecord* c, int32_t x, int32_t y) {
    POINT p = {x, y};
    if (c->window) ClientToScreen(c->window, &p);
    return LPARAM((uint32_t(p.y & 0xFFFF) << 16) | uint32_t(p.x & 0xFFFF));
}

void QueryDrop(DialogRecord* c, ListBoxRecord* l, int32_t x, int32_t y, WPARAM keys) {
    const LPARAM at = ScreenPoint(c, x, y);
    l->dropAllowed = int32_t(SendToListOwner(c, l, kLrMayDrop, WPARAM(l->id), at));
    SetDragCursor(l, true, (keys & MK_CONTROL) != 0);
    SendToListOwner(c, l, kLrDragOver, WPARAM(l->id), at);
}

bool InsideItems(const ListBoxRecord* l, int32_t x, int32_t y) {
    return x >= l->itemRect.left && x <= l->itemRect.right && y >= l->itemRect.top && y <= l->itemRect.bottom;
}

bool OnCheckBox(const ListBoxRecord* l, int32_t x, int32_t y, int32_t row) {
    if (!l->checkBoxes || l->hOffset) return false;
    const int32_t boxX = l->itemRect.left + l->boxLeft - 1;
    const int32_t boxY = l->itemRect.top + (row - l->topRow) * l->rowHeight + l->boxTop;
    return x >= boxX && x < boxX + 13 && y >= boxY && y < boxY + 13;
}

void ToggleCheck(DialogRecord* c, ListBoxRecord* l, int32_t row) {
    const int32_t index = RowToItemIndex(l, row);
    if (index < 0 || index >= l->count) return;
    FlipListCheckBit(l, index);
    NotifyListOwner(c, l, kLnCheck);
    InvalidateListRow(c, l, row);
}

// Returns 1 when a release changed an extended selection; in hit-test mode
// the visible row offset under the point, or -1.
int32_t SelectListItemAtPoint(DialogRecord* c, ListBoxRecord* l, int32_t x, int32_t y, WPARAM keys, bool release,
                              bool hitTest) {
    StopTypeAhead(c, l);
    l->lastX = x;
    l->lastY = y;
    const bool inside = InsideItems(l, x, y);
    if (inside) {
        l->stateBits &= ~2u;
        l->pointerInside = 1;
    }
    const int32_t h = l->rowHeight > 0 ? l->rowHeight : 1;
    int32_t offset = (y - l->itemRect.top) / h;
    if (hitTest) return inside && offset < l->count ? offset : -1;
    int32_t fit = (l->itemRect.bottom - l->itemRect.top + 1) / h + ((UiLook() & 4) ? 1 : 0);
    if (fit < 1) fit = 1;
    const int32_t column = IsMultiColumn(l) && l->columnWidth > 0 ? (x - l->itemRect.left) / l->columnWidth : 0;
    if (l->tracking || !release) {
        if (y < l->itemRect.top && l->pointerInside && l->tracking) {
            StartAutoScroll(c, l, -1);
            offset = 0;
        } else if (y > l->itemRect.bottom && l->tracking) {
            StartAutoScroll(c, l, 1);
            offset = fit - 1;
        } else {
            StopAutoScroll(c, l);
        }
    }
    if (offset < 0) offset = 0;
    const int32_t last = LastRow(l);
    if (last < 0) return 0;
    int32_t row = offset + l->topRow;
    if (row > last) row = last;
    const int32_t caretRow = row;
    if (IsMultiColumn(l) && !IsMultiSelect(l)) {
        row += column * fit;
        if (row > last) row = last;
    }
    if (IsTree(l) && inside) {
        ListItem* item = GetItemAtRow(l, row);
        const int32_t start = item ? GetTreeTextRect(l, item, l->itemRect.left - l->hOffset, nullptr, nullptr) : 0;
        if (item && x < start) {
            l->onTreeButton = 1;
            if (release && x >= start - 10 && l->onTreeButton) {
                ExpandTreeItem(c, l, item, (item->flags & kTreeExpanded) ? 0 : 1);
                const int32_t now = FindListItemRow(l, item);
                l->pending = l->current = now;
                SetCurrentListItem(c, l, now, 1);
                l->anchor = -1;
            }
            return 0;
        }
    }
    if (IsMultiSelect(l)) {
        SetListCaret(c, l, caretRow);
        if (release && inside) ToggleListItemSelected(c, l, caretRow, 2);
        return 0;
    }
    if (IsExtended(l)) {
        SetListCaret(c, l, caretRow);
        if (!release) return 0;
        if (keys == MK_SHIFT) {
            DeselectAll(c, l);
            if (l->anchor == -1) l->anchor = l->current >= 0 ? l->current : 0;
            const int32_t a = l->anchor < row ? l->anchor : row, b = l->anchor < row ? row : l->anchor;
            for (int32_t r = a; r <= b; ++r) ToggleListItemSelected(c, l, r, 1);
            l->current = l->pending = -1;
            return 1;
        }
        if (keys == MK_CONTROL) {
            ToggleListItemSelected(c, l, row, 2);
            l->anchor = row;
            l->pending = -1;
            return 0;
        }
        DeselectAll(c, l);
        ToggleListItemSelected(c, l, row, 2);
        l->current = l->pending = l->anchor = row;
        return 1;
    }
    if (release && !inside) return 0;
    if (release && OnCheckBox(l, x, y, row)) {
        ToggleCheck(c, l, row);
        return 0;
    }
    if (inside) SetCurrentListItem(c, l, row, 1);
    return 0;
}

void EndListMouseTracking(DialogRecord* c, ListBoxRecord* l) {
    if (l->focusState == 2) {
        HideListFocusRect(c, l);
        l->focusState = 0;
    }
    StopAutoScroll(c, l);
    if (c->captureControl == l) ReleaseControlCapture(c);
    l->tracking = 0;
}

int HandleListButtonUp(DialogRecord* c, ListBoxRecord* l, WPARAM keys, int32_t x, int32_t y) {
    bool changed;
    if (l->pending == -1 || l->pending == l->current || l->window.pending) {
        changed = SelectListItemAtPoint(c, l, x, y, keys, true, false) != 0 || l->changed;
    } else {
        l->current = l->pending;
        changed = true;
    }
    changed = changed || l->current != l->currentAtPress;
    EndListMouseTracking(c, l);
    if (changed || l->anchor != l->current || (l->pressInside && (l->style & kListIcons))) {
        if (!IsExtended(l) && !IsMultiSelect(l)) l->anchor = l->current;
        NotifyListOwner(c, l, kLnSelection);
    }
    int result = 0;
    if (l->pressInside) {
        const bool ownerTabs = (l->style & kListOwnerDraw) && (l->style & kListTabColumns);
        NotifyListOwner(c, l, ownerTabs && x < l->itemRect.left + 16 ? kLnDoubleClick : kLnClick);
        result = 1;
    }
    l->pointerInside = 0;
    return result;
}

void MoveSelection(DialogRecord* c, ListBoxRecord* l, bool shift, int32_t n, bool forward) {
    StopTypeAhead(c, l);
    const int32_t last = LastRow(l);
    if (last < 0) return;
    if (IsExtended(l)) {
        if (forward ? l->current >= last : l->current <= 0) return;
        int32_t row = forward ? l->current + n : l->current - n;
        if (row > last) row = last;
        if (row < 0) row = 0;
        DeselectAll(c, l);
        if (shift) {
            const int32_t fixed = l->caret >= 0 ? l->caret : l->current;
            const int32_t a = fixed < row ? fixed : row, b = fixed < row ? row : fixed;
            for (int32_t r = a; r <= b; ++r) ToggleListItemSelected(c, l, r, 1);
            InvalidateListRow(c, l, l->current);
            l->current = l->pending = row;
            ScrollItemIntoView(c, l, row, 0, 0);
            InvalidateListRow(c, l, row);
            if (l->caret < 0) l->caret = fixed;
        } else {
            ToggleListItemSelected(c, l, row, 1);
            SetCurrentListItem(c, l, row, 1);
            l->pending = row;
        }
        l->anchor = -1;
    } else if (IsMultiSelect(l)) {
        const int32_t caret = l->caret < 0 ? 0 : l->caret;
        if (forward ? caret >= last : caret <= 0) return;
        int32_t row = forward ? caret + n : caret - n;
        if (row > last) row = last;
        if (row < 0) row = 0;
        ScrollItemIntoView(c, l, row, 0, 0);
        SetListCaret(c, l, row);
        UpdateListWindow(c, l);
        return;
    } else {
        int32_t row;
        if (IsMultiColumn(l)) {
            if (forward)
                row = l->current >= last ? 0 : l->current + n > last ? l->current + n - last : l->current + n;
            else
                row = l->current <= 0 ? last : l->current - n < 0 ? l->current - n + last : l->current - n;
            if (row < 0 || row > last) return;
        } else {
            if (forward ? l->current >= last : l->current <= 0) return;
            row = forward ? l->current + n : l->current - n;
            if (row > last) row = last;
            if (row < 0) row = 0;
        }
        SetCurrentListItem(c, l, row, 1);
        l->anchor = row;
    }
    NotifyListOwner(c, l, kLnSelection);
}

// A jump of the virtual window to a virtual row, then the selection notice.
void VirtualJump(DialogRecord* c, ListBoxRecord* l, int32_t virtualRow) {
    const int32_t offset = l->window.offset;
    JumpToVirtualIndex(c, l, virtualRow, 1, 1);
    if (offset == l->window.offset) NotifyListOwner(c, l, kLnSelection);
}

void TypeAhead(DialogRecord* c, ListBoxRecord* l, wchar_t ch) {
    int32_t start = IsExtended(l) && l->pending >= 0 ? l->pending : l->current;
    const int32_t firstStart = start;
    size_t length = wcslen(l->typeAhead);
    if (l->typeAheadTimer) {
        if (length < 255) {
            l->typeAhead[length] = ch;
            l->typeAhead[length + 1] = 0;
        }
        start = start > 0 ? start - 1 : 0;
        if (firstStart <= 0) start = -1;
        KillControlTimer(c, l, kListTypeAheadTimer);
        l->typeAheadTimer = 0;
    } else {
        l->typeAhead[0] = ch;
        l->typeAhead[1] = 0;
    }
    if (SetControlTimer(c, l, kListTypeAheadTimer, 1000)) l->typeAheadTimer = 1;
    for (int attempt = 0; attempt < 2; ++attempt) {
        int32_t found = FindListStringPrefix(l, start, l->typeAhead);
        if (found < 0 && start >= 0) {
            // The rows before the start row, the start row itself not tried.
            found = FindListStringPrefix(l, -1, l->typeAhead);
            if (found >= start) found = -1;
        }
        if (found >= 0) {
            if (IsExtended(l)) {
                DeselectAll(c, l);
                ToggleListItemSelected(c, l, found, 1);
            }
            SetCurrentListItem(c, l, found, 1);
            NotifyListOwner(c, l, kLnSelection);
            if (IsExtended(l)) l->anchor = found;
            return;
        }
        length = wcslen(l->typeAhead);
        if (length > 1 && l->typeAhead[0] == ch) {
            l->typeAhead[1] = 0;
            start = firstStart;
            continue;
        }
        return;
    }
}

void HandleCharacter(DialogRecord* c, ListBoxRecord* l, wchar_t ch) {
    if (IsTypeAheadChar(ch)) {
        TypeAhead(c, l, ch);
        return;
    }
    if (IsTree(l) && (ch == L'*' || ch == L'+' || ch == L'-')) {
        ListItem* item = GetItemAtRow(l, l->current);
        if (!item) return;
        if (ch == L'*') {
            const int32_t redraw = l->redraw;
            l->redraw = 0;
            TreeWalkRequest walk = {item, ExpandIfParent, nullptr};
            WalkTreeItems(c, l, &walk);
            l->redraw = redraw;
            UpdateListScrollBars(c, l, 6);
            InvalidateControl(c, l, TRUE);
        } else {
            ExpandTreeItem(c, l, item, ch == L'+' ? 1 : 0);
        }
        return;
    }
    if (ch == L' ' && l->checkBoxes) {
        if (l->current >= 0) ToggleCheck(c, l, l->current);
        return;
    }
    if (ch == L' ' && (l->style & kListTabColumns)) NotifyListOwner(c, l, kLnDoubleClick);
}

}  // namespace

bool IsTypeAheadChar(wchar_t ch) { return ch == L'.' || IsCharAlphaNumericW(ch); }

int SetCurrentListItem(DialogRecord* c, ListBoxRecord* l, int32_t row, int select) {
    if (!l->window.pending) l->pending = row;
    if (row < -1 || row > LastRow(l)) return -1;
    const int32_t oldCaret = l->caret, oldCurrent = l->current;
    if (row != l->caret && row >= 0) {
        const int32_t offset = l->window.offset;
        ScrollItemIntoView(c, l, row, 0, 3);
        row -= l->window.offset - offset;
        if (row < 0) row = 0;
    }
    l->current = select ? row : l->anchor;
    l->caret = row;
    InvalidateListRow(c, l, oldCaret);
    InvalidateListRow(c, l, row);
    if (oldCurrent != l->current) {
        InvalidateListRow(c, l, oldCurrent);
        InvalidateListRow(c, l, l->current);
    }
    UpdateListWindow(c, l);
    return 0;
}

int32_t SelectStringAndScroll(DialogRecord* c, ListBoxRecord* l, int32_t start, const wchar_t* text, int exact) {
    const int32_t found = exact ? FindListStringExact(l, start, text) : FindListStringPrefix(l, start, text);
    if (found < 0) return -1;
    SetCurrentListItem(c, l, found, 1);
    return found;
}

int SelectListRange(DialogRecord* c, ListBoxRecord* l, int state, int32_t first, int32_t last) {
    if (!HasMultiSelection(l) || first < 0 || last > LastRow(l) || first > last) return -1;
    for (int32_t r = first; r <= last; ++r) ToggleListItemSelected(c, l, r, state ? 1 : 0);
    return 0;
}

int SetListItemSelected(DialogRecord* c, ListBoxRecord* l, int state, int32_t row) {
    if (!HasMultiSelection(l)) return -1;
    if (row == -1) return LastRow(l) < 0 ? 0 : SelectListRange(c, l, state, 0, LastRow(l));
    return ToggleListItemSelected(c, l, row, state ? 1 : 0) < 0 ? -1 : 0;
}

int32_t GetListItemSelected(const ListBoxRecord* l, int32_t row) {
    const ListItem* item = row >= 0 && row <= LastRow(l) ? GetItemAtRow(l, row) : nullptr;
    if (!item) return -1;
    if (!HasMultiSelection(l)) return row == l->current ? 1 : 0;
    return item->selected;
}

int32_t CountSelectedListItems(const ListBoxRecord* l) {
    int32_t n = 0;
    for (int32_t i = 0; i < l->count; ++i) n += l->items[i]->selected ? 1 : 0;
    return n;
}

int32_t GetSelectedListItems(const ListBoxRecord* l, int32_t maximum, int32_t* rows) {
    int32_t n = 0;
    for (int32_t i = 0; i < l->count; ++i) {
        if (!l->items[i]->selected) continue;
        if (rows) {
            if (n >= maximum) break;
            rows[n] = ItemIndexToRow(l, i);
        }
        ++n;
    }
    return n;
}

void HandleListKey(DialogRecord* c, ListBoxRecord* l, WPARAM wParam, LPARAM lParam, UINT message) {
    if (message == WM_CHAR) {
        HandleCharacter(c, l, wchar_t(wParam));
        return;
    }
    const uint32_t word = HIWORD(lParam);
    const uint32_t key = word & 0xFF;
    const bool shift = (word & 0x100) != 0, ctrl = (word & 0x200) != 0, alt = (word & 0x400) != 0;
    if (!l->window.pending) {
        if (l->pending >= 0 && l->pending != l->current) {
            l->current = l->pending;
            NotifyListOwner(c, l, kLnSelection);
        } else if (l->changed) {
            NotifyListOwner(c, l, kLnSelection);
        }
    }
    if (l->style & kListWantsKeys) {
        const LRESULT answer = SendToListOwner(c, l, kLrKeyFirst, WPARAM(word), lParam);
        if (answer == -2) return;
        if (answer != -1) l->current = int32_t(answer);
    }
    const bool isVirtual = HasVirtualWindow(l);
    const ListVirtualWindow& w = l->window;
    int32_t perPage = l->rowHeight > 0 ? (l->itemRect.bottom - l->itemRect.top) / l->rowHeight - 1 : 1;
    if (perPage < 1) perPage = 1;
    const bool moveKey = key == VK_PRIOR || key == VK_NEXT || key == VK_END || key == VK_HOME || key == VK_LEFT ||
                         key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
    auto unused = [&] { SendToListOwner(c, l, kMsgUnusedKey, wParam, lParam); };
    if (moveKey && l->current == -1 && !(ctrl && !shift && !alt && (key == VK_PRIOR || key == VK_NEXT)) &&
        !(key == VK_LEFT || key == VK_RIGHT) && LastRow(l) >= 0 && !isVirtual) {
        SetCurrentListItem(c, l, 0, 1);
        NotifyListOwner(c, l, kLnSelection);
        return;
    }
    const int32_t columnRows = l->rowHeight > 0 ? (l->itemRect.bottom - l->itemRect.top) / l->rowHeight : 1;
    switch (key) {
        case VK_RETURN:
            if (!NotifyListOwner(c, l, kLnEnter)) unused();
            return;
        case VK_SPACE:
            if (IsMultiSelect(l) && l->caret >= 0) {
                ToggleListItemSelected(c, l, l->caret, 2);
                NotifyListOwner(c, l, kLnSelection);
            }
            return;
        case VK_PRIOR:
            if (isVirtual) {
                const int32_t row = l->current + w.offset - perPage;
                VirtualJump(c, l, row < 0 ? 0 : row);
            } else if (ctrl && !shift && !alt) {
                unused();
            } else {
                MoveSelection(c, l, shift, l->current < perPage ? l->current : perPage, false);
            }
            return;
        case VK_NEXT:
            if (isVirtual) {
                const int32_t row = l->current + w.offset + perPage;
                VirtualJump(c, l, row > w.total - 1 ? w.total - 1 : row);
            } else if (ctrl && !shift && !alt) {
                unused();
            } else {
                MoveSelection(c, l, shift, perPage, true);
            }
            return;
        case VK_END:
            if (isVirtual && w.offset + l->count < w.total) {
                VirtualJump(c, l, w.total - 1);
                NotifyListOwner(c, l, kLnEndOfVirtual, 1);
            } else {
                MoveSelection(c, l, shift, LastRow(l) - l->current, true);
            }
            return;
        case VK_HOME:
            if (isVirtual && w.offset != 0)
                VirtualJump(c, l, 0);
            else
                MoveSelection(c, l, shift, l->current, false);
            return;
        case VK_LEFT:
            if (IsMultiColumn(l)) {
                if (l->current < 0) SetCurrentListItem(c, l, 0, 1), NotifyListOwner(c, l, kLnSelection);
                else MoveSelection(c, l, shift, columnRows, false);
            } else if (l->style & kListGrid) {
                ScrollListColumns(c, l, -1, 3);
            } else if (IsTree(l)) {
                TreeKeyLeft(c, l, shift);
            }
            return;
        case VK_RIGHT:
            if (IsMultiColumn(l)) {
                if (l->current < 0) SetCurrentListItem(c, l, 0, 1), NotifyListOwner(c, l, kLnSelection);
                else MoveSelection(c, l, shift, columnRows, true);
            } else if (l->style & kListGrid) {
                ScrollListColumns(c, l, 1, 3);
            } else if (IsTree(l)) {
                TreeKeyRight(c, l, shift);
            }
            return;
        case VK_UP:
            if (isVirtual && !(w.offset == 0 && l->current < w.capacity)) {
                VirtualJump(c, l, w.offset + l->current - 1 < 0 ? 0 : w.offset + l->current - 1);
            } else if (isVirtual && l->current == -1) {
                SetCurrentListItem(c, l, 0, 1);
                NotifyListOwner(c, l, kLnSelection);
            } else {
                MoveSelection(c, l, shift, 1, false);
            }
            return;
        case VK_DOWN: {
            const bool atEnd = w.offset + l->count >= w.total;
            if (isVirtual && !(atEnd && l->current < l->count)) {
                const int32_t row = w.offset + l->current + 1;
                VirtualJump(c, l, row > w.total - 1 ? w.total - 1 : row);
            } else if (isVirtual && l->current == -1) {
                SetCurrentListItem(c, l, 0, 1);
                NotifyListOwner(c, l, kLnSelection);
            } else {
                MoveSelection(c, l, shift, 1, true);
            }
            return;
        }
        case VK_MULTIPLY: return;
        default: break;
    }
    // Letters and digits come back as characters for type-ahead; every other
    // key, and any key with Alt or Ctrl, is the owner's.
    const bool character = (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z');
    if (alt || ctrl || !character) unused();
}

void HandleListPress(DialogRecord* c, ListBoxRecord* l, WPARAM keys, LPARAM point, int quiet) {
    const int32_t x = PointX(point), y = PointY(point);
    if (l->vBar && ScrollBarHasRange(l->vBar) && x >= l->itemRect.right && x < l->right && y < l->vBar->bottom) {
        CallControlHandler(c, l->vBar, WM_LBUTTONDOWN, keys, point);
        return;
    }
    if (l->hBar && ScrollBarHasRange(l->hBar) && y >= l->itemRect.bottom && y < l->bottom) {
        CallControlHandler(c, l->hBar, WM_LBUTTONDOWN, keys, point);
        return;
    }
    if (!(l->style & kListNoFocusClick)) SendToListOwner(c, l, kMsgWantFocus, 1, 0);
    SetControlCapture(c, l);
    if (l->focusState == 0) {
        if (quiet)
            l->stateBits |= 2;
        else
            ShowListFocusRect(c, l);
        l->focusState = 2;
    }
    if (!IsMultiSelect(l) && !IsExtended(l)) l->anchor = l->current;
    l->currentAtPress = l->current;
    l->onTreeButton = 0;
    l->pointerInside = 0;
    l->tracking = 1;
    SelectListItemAtPoint(c, l, x, y, keys, false, false);
    l->pressInside = InsideItems(l, x, y) ? 1 : 0;
    if (l->dragMode) {
        POINT p = {x, y};
        if (c->window) ClientToScreen(c->window, &p);
        gDrag.press = p;
        gDrag.keys = keys;
        gDrag.state = 2;
    }
    if (l->pressInside && NotifyListOwner(c, l, kLnPress)) HandleListRelease(c, l, keys, point);
}

void HandleListMove(DialogRecord* c, ListBoxRecord* l, WPARAM keys, LPARAM point) {
    const int32_t x = PointX(point), y = PointY(point);
    if (gDrag.active && l->dragMode) {
        QueryDrop(c, l, x, y, keys);
        return;
    }
    SetCursor(App().arrowCursor ? App().arrowCursor : LoadCursorW(nullptr, IDC_ARROW));
    if (l->dragMode && gDrag.state == 2) {
        POINT p = {x, y};
        if (c->window) ClientToScreen(c->window, &p);
        if (abs(p.x - gDrag.press.x) > 4 || abs(p.y - gDrag.press.y) > 4) {
            POINT press = gDrag.press;
            if (c->window) ScreenToClient(c->window, &press);
            const WPARAM pressKeys = gDrag.keys;
            HandleListRelease(c, l, pressKeys, MAKELPARAM(press.x, press.y));
            gDrag.state = 0;
            gDrag.active = 1;
            QueryDrop(c, l, x, y, keys);
            SetControlCapture(c, l);
            return;
        }
    }
    const bool hot = (l->style & kListHotTrack) && (UiLook() & 0x1F) && !l->tracking;
    if (l->tracking || hot) {
        SelectListItemAtPoint(c, l, x, y, keys, false, false);
        if (hot) l->current = l->anchor;
    }
}

int HandleListRelease(DialogRecord* c, ListBoxRecord* l, WPARAM keys, LPARAM point) {
    const int32_t x = PointX(point), y = PointY(point);
    if (l->dragMode) gDrag.state = 0;
    if (gDrag.active && l->dragMode) {
        const bool copy = (keys & MK_CONTROL) && l->dragMode > 1;
        gDrag.active = 0;
        SetDragCursor(l, false, false);
        StopHoverTimer();
        if (c->captureControl == l) ReleaseControlCapture(c);
        SendToListOwner(c, l, copy ? kLrDropCopy : kLrDropMove, WPARAM(l->id), ScreenPoint(c, x, y));
        EndListMouseTracking(c, l);
        return 0;
    }
    return l->tracking ? HandleListButtonUp(c, l, keys, x, y) : 0;
}

void HandleListDoubleClick(DialogRecord* c, ListBoxRecord* l, WPARAM keys, LPARAM point) {
    const int32_t x = PointX(point), y = PointY(point);
    const bool onBar = (l->vBar && ScrollBarHasRange(l->vBar) && x >= l->itemRect.right) ||
                       (l->hBar && ScrollBarHasRange(l->hBar) && y >= l->itemRect.bottom);
    bool onButton = false;
    if (IsTree(l) && InsideItems(l, x, y)) {
        const int32_t row = l->topRow + (y - l->itemRect.top) / (l->rowHeight > 0 ? l->rowHeight : 1);
        if (const ListItem* item = row <= LastRow(l) ? GetItemAtRow(l, row) : nullptr)
            onButton = x < GetTreeTextRect(l, item, l->itemRect.left - l->hOffset, nullptr, nullptr);
    }
    const bool onCheck = l->checkBoxes && !l->hOffset && x <= l->itemRect.left + l->checkWidth;
    if (onBar || onButton || onCheck)
        HandleListPress(c, l, keys, point, 0);
    else
        NotifyListOwner(c, l, kLnDoubleClick);
}

void HandleListTimer(DialogRecord* c, ListBoxRecord* l, WPARAM id) {
    if (id == kListTypeAheadTimer) {
        StopTypeAhead(c, l);
        return;
    }
    if (id != kListAutoScrollTimer || IsMultiColumn(l) || !l->autoScroll) return;
    const bool inside = InsideItems(l, l->lastX, l->lastY);
    ScrollListRows(c, l, l->autoScroll, 0, inside ? 3 : 1);
    SelectListItemAtPoint(c, l, l->lastX, l->lastY, 0, false, false);
    UpdateListWindow(c, l);
}

void HandleListFocus(DialogRecord* c, ListBoxRecord* l, int gained) {
    if (gained) {
        if (l->focusState == 0) ShowListFocusRect(c, l);
        l->focusState = 1;
        NotifyListOwner(c, l, kLnFocus);
    } else {
        if (l->focusState != 0) HideListFocusRect(c, l);
        l->focusState = 0;
        NotifyListOwner(c, l, kLnKillFocus);
    }
}

// The focus rectangle is part of the painting: showing or hiding it
// repaints the caret row.
void HideListFocusRect(DialogRecord* c, ListBoxRecord* l) { InvalidateListRow(c, l, l->caret < 0 ? 0 : l->caret); }
void ShowListFocusRect(DialogRecord* c, ListBoxRecord* l) { InvalidateListRow(c, l, l->caret < 0 ? 0 : l->caret); }

void DrawListFocusRect(DialogRecord* c, ListBoxRecord* l, DeviceContext* dc) {
    if ((l->stateBits & 2) || !dc || l->count == 0) return;
    const int32_t row = l->caret < 0 ? 0 : l->caret;
    RECT r;
    RECT area = l->itemRect;
    if (!GetListItemRect(c, l, row, &area, &r)) return;
    if (!IsMultiColumn(l) && !IsTree(l)) r.right = l->itemRect.right;
    if (IsTree(l)) {
        if (const ListItem* item = GetItemAtRow(l, row)) {
            SIZE size = {0, 0};
            MeasureTreeText(dc, l, item, &size);
            r.left += kListTextMargin - 1;
            r.right = r.left + size.cx + 4;
        }
    }
    if (r.right < l->hMaximum) r.right = l->hMaximum;
    IntersectRect(&r, &r, &l->itemRect);
    if (IsRectEmpty(&r)) return;
    DrawFocusFrame(dc, &r);
}

void EndListDrag(DialogRecord* c, ListBoxRecord* l) {
    if (gHover.list == l) StopHoverTimer();
    if (!gDrag.active || !l->dragMode) return;
    gDrag.active = 0;
    SetDragCursor(l, false, false);
    StopHoverTimer();
    if (c->captureControl == l) ReleaseControlCapture(c);
}

void HandleListDragKey(DialogRecord*, ListBoxRecord* l, WPARAM key) {
    if (key != VK_CONTROL || !gDrag.active || l->dragMode < 2) return;
    SetDragCursor(l, true, (GetKeyState(VK_CONTROL) & 0x8000) != 0);
}

void SetListDropHover(DialogRecord* c, ListBoxRecord* l, WPARAM value, LPARAM row) {
    const int32_t current = l->current;
    if (value) {
        l->current = int32_t(row);
        StopHoverTimer();
        gHover.container = c;
        gHover.list = l;
        gHover.value = value;
        gHover.row = int32_t(row);
        if (l->hoverDelay > 0) gHover.timer = SetTimer(nullptr, 0, UINT(l->hoverDelay), ListHoverTimerProc);
    } else {
        StopHoverTimer();
    }
    PaintListBox(c, l, nullptr);
    l->current = current;
}

}  // namespace listbox

// For tests: the hover timer fires.
void FireListHoverTimer() { listbox::ListHoverTimerProc(nullptr, 0, 0, 0); }
