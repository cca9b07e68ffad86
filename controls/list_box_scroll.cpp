// The list box's geometry: rows in the item rectangle, vertical scrolling
// by rows, pages and thumb, sideways scrolling, the two scroll-bar children
// and when they show, integral height, multi-column layout, resizing, the
// wheel and the virtual window over more rows than the list holds.
#include <cstring>
#include <initializer_list>

#include "base/memory.h"
#include "controls/control_painters.h"
#include "controls/list_box.h"
#include "controls/scroll_bar.h"
#include "services/application_record.h"

namespace listbox {

namespace {

int32_t ItemWidth(const ListBoxRecord* l) { return l->itemRect.right - l->itemRect.left; }
int32_t ItemHeight(const ListBoxRecord* l) { return l->itemRect.bottom - l->itemRect.top; }
bool VShown(const ListBoxRecord* l) { return l->vBar && ScrollBarHasRange(l->vBar); }
bool HShown(const ListBoxRecord* l) { return l->hBar && ScrollBarHasRange(l->hBar); }

// Thumb positions are kept within 10000 steps: above that many virtual
// rows the bar works in a fraction total / 10000 of a row.
int32_t VirtualTotal(const ListBoxRecord* l) { return HasVirtualWindow(l) ? l->window.total : RowCount(l); }
bool Scaled(const ListBoxRecord* l) { return HasVirtualWindow(l) && !IsTree(l) && l->window.total > 10000; }
int32_t ToBar(const ListBoxRecord* l, int32_t rows) { return Scaled(l) ? MulDiv(rows, 10000, l->window.total) : rows; }

void SendBar(DialogRecord* c, ListBoxRecord* l, ControlRecord* bar, UINT message, WPARAM wParam, LPARAM lParam) {
    if (bar && !IsFrozen(l)) CallControlHandler(c, bar, message, wParam, lParam);
}

}  // namespace

// The bars' places, one rule for creation, updates and resizing: the
// vertical bar inside the right edge of a 3-D frame (one pixel outside the
// rectangle without a frame, except in look 16), the horizontal bar along
// the bottom. Every look draws the frame on the rectangle's edge, so the
// bars keep these places in each.
RECT GetListScrollBarRect(const ListBoxRecord* l, bool vertical, bool otherShown) {
    const int32_t t = BarThickness();
    const bool frame = (l->style & kList3DFrame) != 0;
    const int look = UiLook();
    RECT r = {l->left, l->top, l->right, l->bottom};
    if (vertical) {
        if (frame) {
            r.right -= 1;
            r.top += 1;
            r.bottom -= 1;
        } else if (look != 16) {
            r.right += 1;
        }
        r.left = r.right - t;
        if (otherShown) r.bottom -= t;
    } else {
        r.top = r.bottom - t;
        if (otherShown) r.right -= t;
        if (frame) {
            r.left += 2;
            r.right -= 2;
            r.top -= 2;
            r.bottom -= 2;
        }
    }
    return r;
}

namespace {

RECT VerticalBarRect(const ListBoxRecord* l, bool horizontalShown) { return GetListScrollBarRect(l, true, horizontalShown); }

RECT HorizontalBarRect(const ListBoxRecord* l, bool verticalShown) { return GetListScrollBarRect(l, false, verticalShown); }

void PlaceBar(DialogRecord* c, ListBoxRecord* l, ControlRecord* bar, const RECT& r) {
    if (!bar) return;
    SendBar(c, l, bar, WM_MOVE, 0, MAKELPARAM(r.left, r.top));
    SendBar(c, l, bar, WM_SIZE, 0, MAKELPARAM(r.right - r.left, r.bottom - r.top));
}

void SetVRange(DialogRecord* c, ListBoxRecord* l, int32_t maximum) {
    l->vMaximum = maximum;
    SendBar(c, l, l->vBar, kSbSetRange, 0, LPARAM(maximum));
}

void SetHRange(DialogRecord* c, ListBoxRecord* l, int32_t maximum) {
    l->hMaximum = maximum;
    SendBar(c, l, l->hBar, kSbSetRange, 0, LPARAM(maximum));
}

// A bar showed or hid itself: the item rectangle gives it room or takes it
// back (a vertical bar outside a frameless list covers one pixel less).
void BarVisibilityChanged(DialogRecord* c, ListBoxRecord* l, bool vertical, bool shown) {
    const int32_t t = BarThickness();
    RECT uncovered;
    if (vertical) {
        const int32_t room = ((l->style & kList3DFrame) || UiLook() == 16) ? t : t - 1;
        l->itemRect.right += shown ? -room : room;
        uncovered = {l->itemRect.right - (shown ? 0 : room), l->top, l->right, l->bottom};
        if (!IsMultiColumn(l)) l->columnWidth = ItemWidth(l);
    } else {
        l->itemRect.bottom += shown ? -(t - 1) : (t - 1);
        uncovered = {l->left, l->itemRect.bottom - (shown ? 0 : t), l->right, l->bottom};
    }
    if (CanShow(l)) InvalidateControlRect(c, &uncovered, TRUE);
    if (!vertical) FitListToHScrollBar(c, l);
}

}  // namespace

void FitListToHScrollBar(DialogRecord* c, ListBoxRecord* l) {
    static int gFitting = 0;  // the resize may show or hide the bar again
    if (gFitting || (l->style & kListNoIntegral) || l->rowHeight <= 0) return;
    const int32_t height = l->bottom - l->top;
    if (height % l->rowHeight == 0) return;
    gFitting = 1;
    const int32_t whole = height / l->rowHeight;
    CallControlHandler(c, l, WM_SIZE, 0, MAKELPARAM(l->right - l->left, (whole + 1) * l->rowHeight - 1));
    gFitting = 0;
}

namespace {

int32_t BarValueOfThumb(const ControlRecord* bar) {
    const auto* s = static_cast<const ScrollBarRecord*>(bar);
    if (s->thumbTravel <= 0) return s->minimum;
    return s->minimum + MulDiv(s->thumbOffset, s->maximum - s->minimum, s->thumbTravel);
}

}  // namespace

void SetListVScrollPos(DialogRecord* c, ListBoxRecord* l, int32_t position) {
    SendBar(c, l, l->vBar, kSbSetPosition, WPARAM(position), 0);
}

int CreateListScrollBars(DialogRecord* c, ListBoxRecord* l) {
    if (l->style & kListVScroll) {
        RECT r = VerticalBarRect(l, false);
        l->vBar = CreateScrollBarRecord(c, nullptr, &r, l->id, kScrollVertical, l, ListVScrollBarHandler);
        if (!l->vBar) return 0;
    }
    if (l->style & kListHScroll) {
        RECT r = HorizontalBarRect(l, false);
        l->hBar = CreateScrollBarRecord(c, nullptr, &r, l->id, 0, l, ListHScrollBarHandler);
        if (!l->hBar) {
            if (l->vBar) PoolFree(l->vBar);
            l->vBar = nullptr;
            return 0;
        }
    }
    return 1;
}

void UpdateListScrollBars(DialogRecord* c, ListBoxRecord* l, int flags) {
    if (IsFrozen(l)) return;
    const int32_t t = BarThickness();
    const bool vShown = VShown(l), hShown = HShown(l);
    const int32_t baseWidth = ItemWidth(l) + (vShown ? t : 0);
    const int32_t baseHeight = ItemHeight(l) + (hShown ? t - 1 : 0);
    const int32_t rows = IsMultiColumn(l) && l->tabCount > 0 ? (LastRow(l) + l->tabCount) / l->tabCount : VirtualTotal(l);
    auto fits = [&](int32_t height) { return l->rowHeight > 0 ? (height + 1) / l->rowHeight : 0; };
    bool hNeeded = l->hBar && l->extent > baseWidth;
    bool vNeeded = l->vBar && !IsMultiColumn(l) && rows > fits(baseHeight - (hNeeded ? t - 1 : 0));
    if (vNeeded && l->hBar && !hNeeded && l->extent > baseWidth - t) {
        hNeeded = true;
        vNeeded = l->vBar && rows > fits(baseHeight - (t - 1));
    }
    if ((flags & 8) || vNeeded != vShown || hNeeded != hShown) {
        PlaceBar(c, l, l->vBar, VerticalBarRect(l, hNeeded));
        PlaceBar(c, l, l->hBar, HorizontalBarRect(l, vNeeded));
        InvalidateControl(c, l, TRUE);
        if (vNeeded != vShown) flags |= 4;
        if (hNeeded != hShown) flags |= 2;
    }
    if (flags & 1) {
        SetVRange(c, l, 0);
        SetHRange(c, l, 0);
        SendBar(c, l, l->vBar, kSbSetPage, 0, 0);
        SendBar(c, l, l->hBar, kSbSetPage, 0, 0);
    }
    if (!l->redraw && l->deferBars) return;
    if ((flags & 4) && l->vBar) {
        // The bar's own visibility notice may move the item rectangle: the
        // fitting rows are counted for the state the bar is going to.
        const int32_t fitRows = fits(baseHeight - (hNeeded ? t - 1 : 0));
        const int32_t total = VirtualTotal(l);
        SendBar(c, l, l->vBar, kSbSetPage, WPARAM(Scaled(l) ? 10000 : total), LPARAM(ToBar(l, fitRows)));
        if (vNeeded && total > fitRows) {
            const int32_t shownRows = RowCount(l);
            if (!HasVirtualWindow(l) && l->topRow > shownRows - fitRows) l->topRow = shownRows - fitRows;
            if (l->topRow < 0) l->topRow = 0;
            const int32_t offset = IsTree(l) ? 0 : l->window.offset;
            SetVRange(c, l, ToBar(l, total - fitRows));
            SetListVScrollPos(c, l, ToBar(l, offset + l->topRow));
        } else {
            SetVRange(c, l, 0);
        }
    }
    if ((flags & 2) && l->hBar) {
        SendBar(c, l, l->hBar, kSbSetPage, WPARAM(l->extent), LPARAM(ItemWidth(l)));
        const int32_t width = baseWidth - (vNeeded ? t : 0);
        if (hNeeded && l->extent > width) {
            SetHRange(c, l, l->extent - width);
            if (l->hOffset > l->hMaximum) l->hOffset = l->hMaximum;
            SendBar(c, l, l->hBar, kSbSetPosition, WPARAM(l->hOffset), 0);
        } else {
            SetHRange(c, l, 0);
            l->hOffset = 0;
        }
    }
    if (VShown(l) && HShown(l) && CanShow(l)) {
        RECT corner = {l->itemRect.right, l->itemRect.bottom, l->right, l->bottom};
        InvalidateControlRect(c, &corner, FALSE);
    }
}

LRESULT ListVScrollBarHandler(DialogRecord* c, ControlRecord* bar, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* l = static_cast<ListBoxRecord*>(bar->owner);
    if (message == WM_VSCROLL) {
        // The bar's notification carries 16 bits; the thumb's place holds the whole value.
        if (LOWORD(wParam) == SB_THUMBPOSITION || LOWORD(wParam) == SB_THUMBTRACK) {
            ScrollListRows(c, l, BarValueOfThumb(bar), 2, 0);
            UpdateListWindow(c, l);
        } else {
            HandleListVScroll(c, l, wParam);
        }
        return 0;
    }
    if (message == kMsgRangeEmptied) {
        BarVisibilityChanged(c, l, true, wParam != 0);
        return 0;
    }
    return SendToListOwner(c, l, message, wParam, lParam);
}

LRESULT ListHScrollBarHandler(DialogRecord* c, ControlRecord* bar, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* l = static_cast<ListBoxRecord*>(bar->owner);
    if (message == WM_HSCROLL) {
        if (LOWORD(wParam) == SB_THUMBPOSITION || LOWORD(wParam) == SB_THUMBTRACK) {
            ScrollListColumns(c, l, BarValueOfThumb(bar), 5);
            UpdateListWindow(c, l);
        } else {
            HandleListHScroll(c, l, wParam);
        }
        return 0;
    }
    if (message == kMsgRangeEmptied) {
        BarVisibilityChanged(c, l, false, wParam != 0);
        return 0;
    }
    return SendToListOwner(c, l, message, wParam, lParam);
}

void HandleListVScroll(DialogRecord* c, ListBoxRecord* l, WPARAM wParam) {
    switch (LOWORD(wParam)) {
        case SB_LINEUP: ScrollListRows(c, l, -1, 0, 0); break;
        case SB_LINEDOWN: ScrollListRows(c, l, 1, 0, 0); break;
        case SB_PAGEUP: ScrollListRows(c, l, -1, 1, 0); break;
        case SB_PAGEDOWN: ScrollListRows(c, l, 1, 1, 0); break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            ScrollListRows(c, l, int16_t(HIWORD(wParam)), 2, 0);
            break;
        default: return;
    }
    UpdateListWindow(c, l);
}

void HandleListHScroll(DialogRecord* c, ListBoxRecord* l, WPARAM wParam) {
    switch (LOWORD(wParam)) {
        case SB_LINELEFT: ScrollListColumns(c, l, -1, 3); break;
        case SB_LINERIGHT: ScrollListColumns(c, l, 1, 3); break;
        case SB_PAGELEFT: ScrollListColumns(c, l, -1, 4); break;
        case SB_PAGERIGHT: ScrollListColumns(c, l, 1, 4); break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            ScrollListColumns(c, l, int16_t(HIWORD(wParam)), 5);
            break;
        default: return;
    }
    UpdateListWindow(c, l);
}

void ScrollListRows(DialogRecord* c, ListBoxRecord* l, int32_t amount, int mode, int dropFlags) {
    const int32_t rows = RowsThatFit(l);
    const bool isVirtual = HasVirtualWindow(l);
    ListVirtualWindow& w = l->window;
    if (!w.pending && l->pending >= 0) {
        if (l->pending != l->current) l->changed = 1;
        l->current = l->pending;
    }
    const int32_t oldTop = l->topRow;
    int32_t top;
    if (mode == 0)
        top = oldTop + amount;
    else if (mode == 1)
        top = oldTop + amount * rows;
    else
        top = (Scaled(l) ? MulDiv(amount, w.total + rows, 10000) : amount) - (isVirtual ? w.offset : 0);
    const int32_t count = RowCount(l);
    if (!isVirtual) {
        const int32_t maximum = count - rows > 0 ? count - rows : 0;
        if (top > maximum) top = maximum;
        if (top < 0) top = 0;
    } else {
        if (top < 0 && w.offset == 0) top = 0;
        if (w.offset + l->count >= w.total) {
            const int32_t maximum = l->count - rows > 0 ? l->count - rows : 0;
            if (top > maximum) top = maximum;
        }
    }
    if (IsMultiColumn(l)) top = 0;
    if (top == oldTop) {
        w.pending = 0;
        return;
    }
    if (l->focusState) HideListFocusRect(c, l);
    if ((dropFlags & 2) && l->current >= 0) {
        InvalidateListRow(c, l, l->current);
        l->current = -1;
    }
    if ((dropFlags & 1) && l->caret >= 0) {
        InvalidateListRow(c, l, l->caret);
        l->caret = -1;
    }
    int32_t shift = 0;
    if (isVirtual) {
        int32_t delta = top - oldTop;
        const int32_t endOffset = w.total - w.capacity > 0 ? w.total - w.capacity : 0;
        bool stays;
        if (delta > 0)
            stays = w.offset >= endOffset || (top < 2 * rows && w.offset == 0);
        else
            stays = w.offset == 0 || (top >= w.capacity - 2 * rows && w.offset >= endOffset);
        if (!stays) {
            int32_t offset = w.offset + delta;
            if (offset < 0) {
                delta -= offset;
                offset = 0;
            }
            if (offset > endOffset) {
                delta -= offset - endOffset;
                offset = endOffset;
            }
            shift = delta;
            w.lastShift = shift;
            w.offset = offset;
            top -= shift;
        }
        if (top < 0) top = 0;
    }
    l->topRow = top;
    SetListVScrollPos(c, l, ToBar(l, (isVirtual ? w.offset : 0) + top));
    if (shift) {
        w.pending = 1;
        w.requested = shift;
        NotifyListOwner(c, l, kLnVirtualWindow, 1);
        w.requested = w.offset;
        NotifyListOwner(c, l, kLnVirtualWindow, 0);
        w.pending = 0;
        if (l->current >= 0) l->current -= shift;
        if (l->caret >= 0) l->caret -= shift;
        if (top >= w.capacity - rows - shift) InvalidateListItems(c, l);
    }
    if (!IsFrozen(l)) {
        if (CanShow(l) && c->window) {
            const int32_t dy = (oldTop - l->topRow) * l->rowHeight;
            if (dy) ScrollWindow(c->window, 0, dy, &l->itemRect, &l->itemRect);
            if (shift) InvalidateListItems(c, l);
        }
        l->anchor = l->current;
    }
    if (l->focusState) ShowListFocusRect(c, l);
}

void ScrollListColumns(DialogRecord* c, ListBoxRecord* l, int32_t amount, int mode) {
    int32_t offset = mode == 3 ? l->hOffset + 4 * amount : mode == 4 ? l->hOffset + amount * ItemWidth(l) : amount;
    const int32_t maximum = l->hMaximum > 0 ? l->hMaximum : 0;
    if (offset > maximum) offset = maximum;
    if (offset < 0) offset = 0;
    if (offset == l->hOffset || IsFrozen(l)) return;
    if (l->focusState) HideListFocusRect(c, l);
    const int32_t dx = l->hOffset - offset;
    l->hOffset = offset;
    if (CanShow(l) && c->window) ScrollWindow(c->window, dx, 0, &l->itemRect, &l->itemRect);
    SendBar(c, l, l->hBar, kSbSetPosition, WPARAM(offset), 0);
    if (l->focusState) ShowListFocusRect(c, l);
    NotifyListOwner(c, l, kLnScrolledSideways, offset);
}

int GetListItemRect(DialogRecord*, const ListBoxRecord* l, int32_t row, const RECT* area, RECT* out) {
    const int32_t h = l->rowHeight > 0 ? l->rowHeight : 1;
    RECT r = *area;
    if (IsMultiColumn(l)) {
        int32_t perColumn = (area->bottom - area->top) / h;
        if (perColumn < 1) perColumn = 1;
        const int32_t column = row / perColumn;
        r.left = area->left + column * l->columnWidth;
        r.right = r.left + l->columnWidth;
        r.top = area->top + (row % perColumn) * h;
    } else {
        r.top = area->top + (row - l->topRow) * h;
    }
    r.bottom = r.top + h;
    if (r.top > area->bottom || r.bottom < area->top) return 0;
    if (IsTree(l)) {
        if (const ListItem* item = GetItemAtRow(l, row)) r.left = GetTreeTextStart(l, item, area->left, true);
    }
    OffsetRect(&r, -l->hOffset, 0);
    *out = r;
    return 1;
}

void ScrollItemIntoView(DialogRecord* c, ListBoxRecord* l, int32_t row, int toTop, int dropFlags) {
    if (row < 0 || IsMultiColumn(l)) return;
    const int32_t areaHeight = ItemHeight(l) + 1 + (UiLook() == 4 ? 2 : 0);
    const int32_t position = (row - l->topRow) * l->rowHeight;
    if (position < 0) {
        ScrollListRows(c, l, row - l->topRow, 0, dropFlags);
    } else if (toTop) {
        ScrollListRows(c, l, row - l->topRow, 0, dropFlags);
    } else if (position + l->rowHeight > areaHeight) {
        const int32_t over = position + l->rowHeight - areaHeight;
        ScrollListRows(c, l, (over + l->rowHeight - 1) / l->rowHeight, 0, dropFlags);
    }
}

int32_t ScrollItemToTop(DialogRecord* c, ListBoxRecord* l, int32_t row, int dropFlags) {
    if (row < -1 || row > l->count - 1) return -1;
    ScrollItemIntoView(c, l, row, 1, dropFlags);
    UpdateListWindow(c, l);
    return row;
}

void FitListIntegralHeight(DialogRecord* c, ListBoxRecord* l) {
    if (l->rowHeight <= 0) return;
    const int32_t height = ItemHeight(l);
    int32_t rows = height / l->rowHeight;
    if (rows < 1) rows = 1;
    const int32_t cut = height - rows * l->rowHeight;
    if (cut == 0) return;
    l->itemRect.bottom -= cut;
    l->bottom -= cut;
    SendToListOwner(c, l, kMsgWantSize, WPARAM(l->right - l->left), LPARAM(l->bottom - l->top));
    PlaceBar(c, l, l->vBar, VerticalBarRect(l, HShown(l)));
    PlaceBar(c, l, l->hBar, HorizontalBarRect(l, VShown(l)));
}

int ResizeListBox(DialogRecord* c, ListBoxRecord* l, int32_t* width, int32_t* height, int) {
    const int32_t oldWidth = l->right - l->left, oldHeight = l->bottom - l->top;
    int32_t h = *height;
    if (!(l->style & kListNoIntegral) && l->rowHeight > 0) {
        const int32_t overhead = oldHeight - ItemHeight(l);
        int32_t rows = (h - overhead) / l->rowHeight;
        if (rows < 0) rows = 0;
        h = overhead + rows * l->rowHeight;
        *height = h;
    }
    const int32_t dw = *width - oldWidth, dh = h - oldHeight;
    if (!dw && !dh) return 0;
    l->right += dw;
    l->bottom += dh;
    l->itemRect.right += dw;
    l->itemRect.bottom += dh;
    if (!IsMultiColumn(l)) l->columnWidth = ItemWidth(l);
    const int32_t redraw = l->redraw;
    l->redraw = 0;
    PlaceBar(c, l, l->vBar, VerticalBarRect(l, HShown(l)));
    PlaceBar(c, l, l->hBar, HorizontalBarRect(l, VShown(l)));
    l->redraw = redraw;
    UpdateListScrollBars(c, l, 6);
    return 1;
}

int MoveListBox(DialogRecord* c, ListBoxRecord* l, int32_t dx, int32_t dy) {
    if (!dx && !dy) return 0;
    l->left += dx;
    l->right += dx;
    l->top += dy;
    l->bottom += dy;
    OffsetRect(&l->itemRect, dx, dy);
    for (ControlRecord* bar : {l->vBar, l->hBar})
        if (bar) SendBar(c, l, bar, WM_MOVE, 0, MAKELPARAM(bar->left + dx, bar->top + dy));
    return 1;
}

void StoreListControlRect(DialogRecord* c, ListBoxRecord* l) {
    // The control table of the host holds the record itself, so the new
    // rectangle is already there; the parent repaints around it.
    if (c->window) InvalidateRect(c->window, nullptr, TRUE);
    (void)l;
}

int SetListRect(DialogRecord* c, ListBoxRecord* l, const RECT* rect) {
    if (!rect) return 0;
    const RECT old = ControlRect(l);
    int32_t w = rect->right - rect->left, h = rect->bottom - rect->top;
    const int resized = ResizeListBox(c, l, &w, &h, 1);
    const int moved = MoveListBox(c, l, rect->left - l->left, rect->top - l->top);
    if (resized || moved) StoreListControlRect(c, l);
    RECT now = ControlRect(l);
    InvalidateControlRect(c, &old, TRUE);
    const int result = SetControlRect(c, l, &now);
    UpdateListScrollBars(c, l, 6);
    return result;
}

void SetListColumns(DialogRecord* c, ListBoxRecord* l, uint32_t columnsAndRows) {
    const int32_t columns = LOWORD(columnsAndRows), rows = HIWORD(columnsAndRows);
    if (columns <= 0) return;
    l->tabCount = columns;
    l->columnWidth = ItemWidth(l) / columns;
    int32_t w = (l->right - l->left) - ItemWidth(l) % columns;
    int32_t h = (l->bottom - l->top) - ItemHeight(l) + rows * l->rowHeight;
    ResizeListBox(c, l, &w, &h, 0);
}

void SetListTabStops(DialogRecord*, ListBoxRecord* l, int32_t count, const int32_t* stops) {
    if (count < 0 || (count > 0 && !stops) || count > 0x10000) return;
    int32_t* copy = count ? static_cast<int32_t*>(PoolAlloc(l->pool, uint32_t(count) * 4)) : nullptr;
    if (count && !copy) return;
    if (count) memcpy(copy, stops, size_t(count) * 4);
    if (l->tabStops) PoolFree(l->tabStops);
    l->tabStops = copy;
    l->tabCount = count;
}

int SetListHorizontalExtent(DialogRecord* c, ListBoxRecord* l, int32_t extent) {
    if (!(l->style & kListHScroll) || extent == l->extent) return 0;
    const bool was = HShown(l);
    l->extent = extent;
    UpdateListScrollBars(c, l, 2);
    const bool is = HShown(l);
    if (was != is && l->vBar) {
        UpdateListScrollBars(c, l, 4);
        InvalidateControl(c, l->vBar, TRUE);
    }
    return (was ? 1 : 0) | (is ? 2 : 0);
}

int UpdateListExtentForItem(DialogRecord* c, ListBoxRecord* l, ListItem* item, int32_t index) {
    if (!(l->style & kListHScroll)) return 0;
    const int32_t width = MeasureListItemWidth(c, l, item, index);
    if (width <= l->extent) return 0;
    l->extent = width;
    return l->redraw ? 1 : 0;
}

int JumpToVirtualIndex(DialogRecord* c, ListBoxRecord* l, int32_t row, int virtualTerms, int updateBars) {
    ListVirtualWindow& w = l->window;
    if (!HasVirtualWindow(l) || !virtualTerms) {
        w.pending = 0;
        w.lastShift = 0;
        return SetCurrentListItem(c, l, row, 1);
    }
    if (row < -1 || row > w.total - 1) return -1;
    if (row >= w.offset && row < w.offset + l->count) {
        w.pending = 0;
        w.lastShift = 0;
        if (updateBars) UpdateListScrollBars(c, l, 6);
        return SetCurrentListItem(c, l, row - w.offset, 1);
    }
    const bool forward = row >= w.offset + l->count;
    const int32_t newOffset = forward ? row - l->count + 1 : (row < 0 ? 0 : row);
    w.requested = newOffset - w.offset;
    w.pending = 1;
    NotifyListOwner(c, l, kLnVirtualWindow, updateBars ? 2 : 1);
    w.offset = newOffset;
    l->pending = newOffset;
    const int32_t fit = RowsThatFit(l);
    l->topRow = forward ? (l->count - fit > 0 ? l->count - fit : 0) : 0;
    l->current = l->caret = forward ? l->count - 1 : 0;
    UpdateListScrollBars(c, l, 6);
    InvalidateListItems(c, l);
    UpdateListWindow(c, l);
    w.requested = w.offset;
    NotifyListOwner(c, l, kLnVirtualWindow, 0);
    w.pending = 0;
    l->pending = -1;
    NotifyListOwner(c, l, kLnSelection);
    return 0;
}

void AfterVirtualDelete(DialogRecord* c, ListBoxRecord* l) {
    ListVirtualWindow& w = l->window;
    const bool atEnd = w.offset + l->count >= w.total;
    NotifyListOwner(c, l, kLnVirtualDelete, atEnd ? 0 : l->count);
    if (atEnd) {
        if (l->count - l->topRow > 0) ++l->topRow;
        if (w.offset > 0) --w.offset;
        if (w.requested > 0) --w.requested;
        NotifyListOwner(c, l, kLnVirtualWindow, 0);
    }
    InvalidateControl(c, l, TRUE);
    w.ownerDelete = 0;
}

void SetListAutoHeight(DialogRecord* c, ListBoxRecord* l, int on) {
    if (IsMultiColumn(l) || (on ? 1 : 0) == l->autoHeight) return;
    if (on) {
        const int32_t rowsBottom = (l->itemRect.top - l->top) + l->count * l->rowHeight;
        const int32_t outerHeight = l->bottom - l->top;
        if (l->count > 0 && l->count * l->rowHeight <= ItemHeight(l) && rowsBottom < outerHeight) {
            l->autoHeightRestore = ControlRect(l);
            int32_t w = l->right - l->left;
            int32_t h = outerHeight - ItemHeight(l) + l->count * l->rowHeight;
            ResizeListBox(c, l, &w, &h, 0);
            l->autoHeight = 1;
        }
    } else {
        int32_t w = l->autoHeightRestore.right - l->autoHeightRestore.left;
        int32_t h = l->autoHeightRestore.bottom - l->autoHeightRestore.top;
        ResizeListBox(c, l, &w, &h, 0);
        l->autoHeight = 0;
    }
}

void HandleListWheel(DialogRecord* c, ListBoxRecord* l, WPARAM wParam) {
    if (LOWORD(wParam) & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) return;
    const int16_t delta = int16_t(HIWORD(wParam));
    if (IsMultiColumn(l)) {
        const int32_t perColumn = l->rowHeight > 0 ? ItemHeight(l) / l->rowHeight : 1;
        int32_t row = l->current < 0 ? 0 : l->current + (delta <= 0 ? perColumn : -perColumn);
        if (row >= 0 && row <= LastRow(l)) {
            SetCurrentListItem(c, l, row, 1);
            NotifyListOwner(c, l, kLnSelection);
        }
        return;
    }
    const int lines = App().wheelScrollLines ? App().wheelScrollLines : 3;
    if (lines == -1)
        ScrollListRows(c, l, delta < 0 ? 1 : -1, 1, 0);
    else
        ScrollListRows(c, l, delta > 0 ? -lines : lines, 0, 0);
    UpdateListWindow(c, l);
}

}  // namespace listbox
