/*
 * Passes range, page and position requests to a scroll-bar window as messages, and reads the
 * position straight from the control's own record. A null bar is ignored by the setters, and the
 * getters then report 0.
 */
#include "shell/view_scroll_bars_least.h"

#include "controls/scroll_bar.h"

void SetScrollBarRange(HWND bar, int, int32_t minimum, int32_t maximum, int32_t page, int disable) {
    if (!bar) return;
    SendMessageW(bar, kSbSetRange, WPARAM(minimum), LPARAM(maximum));
    // The page travels with the span it is measured against: a range of 0 to 100 with a page of 20
    // sends 120 and 20.
    SendMessageW(bar, kSbSetPage, WPARAM(maximum - minimum + page), LPARAM(page));
    EnableWindow(bar, disable ? FALSE : TRUE);
    InvalidateRect(bar, nullptr, FALSE);
}

void SetScrollBarPos(HWND bar, int, int32_t position, int redraw) {
    if (!bar) return;
    SendMessageW(bar, kSbSetPosition, WPARAM(uint16_t(int16_t(position))), 0);
    if (redraw) InvalidateRect(bar, nullptr, FALSE);
}

void GetScrollBarRange(HWND bar, int, int32_t* minimum, int32_t* maximum) {
    *minimum = *maximum = 0;
    if (bar) SendMessageW(bar, kSbGetRange, WPARAM(minimum), LPARAM(maximum));
}

int32_t GetScrollBarPos(HWND bar) {
    ControlWindowRecord* record = bar ? GetControlWindowRecord(bar) : nullptr;
    return record && record->control ? static_cast<ScrollBarRecord*>(record->control)->position : 0;
}
