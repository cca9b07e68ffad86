/*
 * Computes tool strip geometry from item data alone, without touching a window. Positions come
 * from two passes over the items: the first finds the overall thickness, which the second needs to
 * centre each control across the strip. MeasureStripItem supplies the sizes for both passes.
 * Stretching is a later, separate step that works on the rectangles the controls have by then, and
 * it may be repeated whenever the width changes.
 */
#include "controls/strip_layout.h"

#include <algorithm>

namespace {

bool IsButtonItem(const StripItem& item) {
    return item.kind == kStripItemButton || item.kind == kStripItemButtonRow || item.kind == kStripItemRadioGroup;
}
bool IsListItem(const StripItem& item) { return item.kind == kStripItemList || item.kind == kStripItemList2; }
int Look(const StripItem& item) { return (item.style >> 4) & 7; }
int Scale(int v, bool large) { return large ? v * 3 / 2 : v; }
bool IsFlatLook(uint32_t uiStyle) { return (uiStyle & 0x1E) != 0; }

}  // namespace

int AssignImageSlots(StripItem* items, int count) {
    int slot = 0;
    for (int i = 0; i < count; ++i) {
        StripItem& item = items[i];
        item.firstSlot = uint16_t(slot);
        // Slots are handed out without gaps: a button of look 3 followed by a row of four buttons
        // of look 0 gets first slots 0 and 3, and the strip needs 3 + 4 * 3 = 15. The picture
        // lookup must step by the same amounts.
        if (item.kind == kStripItemButton)
            slot += Look(item) == 2 ? 2 : Look(item) == 3 ? 3 : 1;
        else if (item.kind == kStripItemButtonRow || item.kind == kStripItemRadioGroup)
            slot += item.count * (Look(item) ? 4 : 3);
    }
    return slot;
}

void MeasureStripItem(const StripItem& item, const StripMetrics& m, bool listHeights, int* width, int* height) {
    *width = item.width;
    *height = item.height;
    if (IsButtonItem(item)) {
        *width = Scale(*width, m.largeButtons);
        *height = Scale(*height, m.largeButtons);
    } else if (listHeights && (IsListItem(item) || item.kind == kStripItemEdit)) {
        // Style 0x800 gives a height of 24, or 36 with large buttons; other lists and fields
        // follow the font instead, so a font height of 13 gives 21. Integer scaling rounds down:
        // 23 becomes 34.
        if (item.style & 0x800) {
            *height = Scale(24, m.largeButtons);
            if (item.fixedWidth) *width = Scale(item.fixedWidth, m.largeButtons);
        } else {
            *height = m.listFontHeight + 8;
            if (item.fixedWidth) *width = item.fixedWidth;
        }
    }
}

StripLayoutResult LayoutStripItems(const ToolStrip* strip, uint32_t side, const StripMetrics& m) {
    const bool horizontal = side == kStripDockTop || side == kStripDockBottom;
    const bool sideways = side == kStripDockLeft || side == kStripDockRight;
    const StripItem* items = GetStripItems(strip);
    StripLayoutResult r{strip->verticalThickness - 4, strip->horizontalThickness - 4, strip->verticalThickness, {}};
    int sumWidth = 0, sumHeight = 0;
    for (int i = 0; i < strip->count; ++i) {
        const StripItem& item = items[i];
        // Nothing is measured for an item without controls, yet in the second pass its gap still
        // moves the position.
        if (!item.count) continue;
        int w, h;
        MeasureStripItem(item, m, true, &w, &h);
        if (item.kind == kStripItemButtonRow || item.kind == kStripItemRadioGroup) (horizontal ? w : h) *= item.count;
        if (IsListItem(item)) {
            if (sideways) w += 4;
            if (!(item.style & 0x800)) h += 3;
        }
        r.width = std::max(r.width, w);
        r.height = std::max(r.height, h);
        sumWidth += w;
        sumHeight += h;
    }
    if (sideways) r.verticalThickness = r.width + 4;
    if (horizontal) r.width = sumWidth;
    else r.height = sumHeight;

    int x = 0, y = 0;
    for (int i = 0; i < strip->count; ++i) {
        const StripItem& item = items[i];
        int gap = item.gap;
        // Under a flat look a positive gap ends as 7 pixels, 6 here plus the 1 below, which leaves
        // room for the separator line. A gap of -1 makes neighbours touch, or stand 1 pixel apart
        // with bit 0x1.
        if (IsFlatLook(m.uiStyle) && gap > 0) gap = 6;
        if ((m.uiStyle & 0x1) && gap == -1) gap = 0;
        gap += 1;
        int w, h;
        MeasureStripItem(item, m, true, &w, &h);
        // Lists and edit fields standing in a column get the row height.
        if (!horizontal && (IsListItem(item) || item.kind == kStripItemEdit))
            h = (item.style & 0x800) ? Scale(24, m.largeButtons) : m.captionHeight + 11;
        int cx, cy;
        if (horizontal) {
            x += gap;
            cx = x;
            // Centres the control across the strip: contents 22 high and a control of 16 give y =
            // 6.
            cy = (r.height + 6 - h) / 2;
            if (IsListItem(item) && !(m.uiStyle & 0x4)) cy -= 1;
        } else {
            y += gap;
            cy = y;
            cx = (r.width + 5 - w) / 2 + (side == kStripDockRight ? 2 : side == kStripDockLeft ? -1 : 0);
        }
        for (int k = 0; k < item.count; ++k) {
            StripControlPlace place{i, k, cx, cy, w, h};
            if (m.uiStyle & 0x4) {
                place.y -= 1;
                place.height += 1;
            }
            r.controls.push_back(place);
            if (horizontal) cx += w;
            else cy += h;
        }
        if (horizontal) x += item.count * w + (item.kind == kStripItemEdit || item.kind == kStripItemList ? 2 : 0);
        else y += item.count * h;
    }
    return r;
}

namespace {

int StretchedWidth(const StretchControl& c, int f, int extra) {
    const int w = f ? std::min(c.minWidth + c.weight * f, c.maxWidth) : c.minWidth;
    return w + (c.scaledStyle ? extra : 0);
}

int TotalWidth(const std::vector<StretchControl>& controls, int f, int extra) {
    int total = 0, previousRight = 0;
    for (const StretchControl& c : controls) {
        // The distance to the control before keeps its current value, so only widths vary with the
        // factor.
        total += c.left - previousRight;
        total += c.stretchable ? StretchedWidth(c, f, extra) : c.right - c.left;
        previousRight = c.right;
    }
    return total;
}

}  // namespace

int StretchStripControls(std::vector<StretchControl>& controls, int clientWidth, bool horizontal, bool largeButtons) {
    const int extra = Scale(24, largeButtons) - 24;
    const int available = clientWidth - 5;
    if (available <= 0 || controls.empty()) return -1;
    int weights = 0;
    for (const StretchControl& c : controls)
        if (c.firstOfItem && c.stretchable) weights += c.weight;

    int minSum = 0, maxSum = 0, previousRight = 0;
    for (const StretchControl& c : controls) {
        const int distance = c.left - previousRight;
        const int scaled = c.scaledStyle ? extra : 0;
        minSum += distance + (c.stretchable ? c.minWidth + scaled : c.right - c.left);
        maxSum += distance + (c.stretchable ? c.maxWidth + scaled : c.right - c.left);
        previousRight = c.right;
    }
    int f = 999;
    if (maxSum >= available && weights > 0) {
        // With one list at 10 to 60, limits 50 and 200, weight 1 and a client width of 155, 150
        // pixels are available. The start value is 150 - 60 = 90, which already fills them, so the
        // factor becomes 89 and the list 139 wide.
        f = std::max(0, (available - minSum) / weights);
        // The largest factor that still fits: count up until the strip
        // is full, then step back one.
        // (A weightless control counts its maximum in maxSum but never
        // grows, so the count stops at 999 as well.)
        while (f < 999 && TotalWidth(controls, f, extra) < available) ++f;
        f = std::max(0, f - 1);
    }
    int offset = 0;
    for (StretchControl& c : controls) {
        c.left += offset;
        c.right += offset;
        if (!c.stretchable) continue;
        const int width = StretchedWidth(c, f, extra);
        const int change = width - (c.right - c.left);
        c.right = c.left + width;
        // Only a weighted control in a horizontal strip pushes those after it; in a column each
        // one changes its own width alone.
        if (c.weight && horizontal) offset += change;
    }
    return f;
}
