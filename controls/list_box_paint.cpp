// Painting of the list box: text rows with selection and alternating
// colours, tab columns, grid lines, the check-box column, icon rows,
// owner-drawn rows, tree rows, the area below the rows, the frame, the
// focus rectangle, the bars and the square between them.
#include <cstring>

#include "base/memory.h"

#include "controls/control_painters.h"
#include "controls/list_box.h"
#include "controls/dialog_record.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/fonts.h"
#include "graphics/pens_brushes.h"
#include "graphics/primitives.h"
#include "graphics/text_runs.h"
#include "services/application_record.h"
#include "controls/window_services.h"
#include "controls/window_services.h"

namespace listbox {

namespace {

COLORREF TextColour(const ListBoxRecord* l) {
    if (IsControlDisabled(l)) return 0xC0C0C0;
    return (l->colourBits & 0x20) ? l->textColour : GetSysColor(COLOR_WINDOWTEXT);
}

COLORREF BackColour(const ListBoxRecord* l, int32_t row) {
    if ((l->colourBits & 0x80) && ((row + l->window.offset) & 1)) return l->alternateColour;
    return (l->colourBits & 0x40) ? l->backColour : GetSysColor(COLOR_WINDOW);
}

void Fill(DeviceContext* dc, const RECT& r, COLORREF colour) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    BrushObject* brush = CreateBrush(kBrushSolid, colour, 0, colour);
    if (!brush) return;
    FillLogicalRect(dc, &r, brush);
    DestroyBrush(brush);
}

void DrawListGridLines(DeviceContext* dc, const ListBoxRecord* l, const RECT& text, int32_t row) {
    const COLORREF colour = (l->colourBits & 0x10) ? l->gridColour : GetSysColor(COLOR_BTNFACE);
    PenObject* pen = CreatePenObject(PS_SOLID, 0, colour);
    if (!pen) return;
    PenObject* old = SetDCPen(dc, pen);
    if (l->hGrid) {
        MoveToLogical(dc, text.left, text.top);
        LineToLogical(dc, text.right, text.top);
        if (row == LastRow(l)) {
            MoveToLogical(dc, text.left, text.bottom - 1);
            LineToLogical(dc, text.right, text.bottom - 1);
        }
    }
    if (l->vGrid && (l->style & kListTabColumns) && l->tabStops) {
        for (int32_t k = 1; k < l->tabCount; ++k) {
            int32_t x = l->itemRect.left - (l->checkBoxes ? kListTextMargin : 0) + l->tabStops[k] - l->hOffset;
            if (x >= text.left && x < text.right) {
                --x;
                MoveToLogical(dc, x, text.top);
                LineToLogical(dc, x, text.bottom);
            }
        }
    }
    SetDCPen(dc, old);
    DestroyPen(pen);
}

}  // namespace

bool MeasureTreeText(DeviceContext* dc, const ListBoxRecord* l, const ListItem* item, SIZE* size) {
    FontObject* old = SetDCFont(dc, l->font);
    const wchar_t* text = ItemText(item);
    const bool ok = MeasureTextRun(dc, text, int32_t(wcslen(text)), size);
    SetDCFont(dc, old);
    return ok;
}

// One row's text: cut at tabs onto the tab stops when the list has tab
// columns; cells past the given stops continue at multiples of 8 dialog
// base widths.
void DrawTabbedText(DeviceContext* dc, const ListBoxRecord* l, int32_t x, int32_t y, const RECT& clip,
                    const wchar_t* text, int32_t length) {
    if (!(l->style & kListTabColumns)) {
        DrawTextRun(dc, x, y, 6, &clip, text, length, nullptr, 0);
        return;
    }
    const int32_t margin = l->vGrid || l->hGrid ? 2 * kListTextMargin : 0;
    const int32_t* stops = l->tabStops;
    int32_t stopCount = stops ? l->tabCount : 0;
    int32_t shiftStops = 0;
    if (l->checkBoxes && stopCount > 0) {
        // The check column takes the first cell.
        if (length > 0 && text[0] == L'\t') {
            ++text;
            --length;
        }
        ++stops;
        --stopCount;
    }
    if (l->checkBoxes && stopCount > 0) shiftStops = stops[0];
    const int32_t baseWidth = int32_t(LOWORD(qlv::GetDialogBaseUnits())) * 8;
    // Where cell k starts: at its stop, with one stop at its multiples,
    // past the stops at multiples of 8 dialog base widths.
    auto edge = [&](int32_t k) -> int32_t {
        int32_t value;
        if (k < stopCount)
            value = stops[k];
        else if (stopCount == 1)
            value = stops[0] * k;
        else
            value = (stopCount ? stops[stopCount - 1] : 0) + (k - stopCount + 1) * (baseWidth > 0 ? baseWidth : 64);
        return x + margin + value - shiftStops;
    };
    RECT cellClip = clip;
    int32_t start = 0, cell = 0;
    int32_t cellStart = edge(0);
    while (start <= length) {
        int32_t end = start;
        while (end < length && text[end] != L'\t') ++end;
        const bool lastCell = end >= length;
        RECT r = cellClip;
        if (r.left < l->itemRect.left) r.left = l->itemRect.left;
        if (r.right > l->itemRect.right) r.right = l->itemRect.right;
        const int32_t cellEnd = lastCell ? r.right : edge(cell + 1) - margin;
        if (!lastCell && r.right > cellEnd) r.right = cellEnd;
        if (cell > 0 && r.left < cellStart - margin) r.left = cellStart - margin;
        if (end > start && r.right > r.left) DrawTextRun(dc, cellStart, y, 6, &r, text + start, end - start, nullptr, 0);
        if (lastCell) break;
        cellStart = edge(cell + 1);
        if (cellClip.left < cellEnd) cellClip.left = cellEnd;
        start = end + 1;
        ++cell;
    }
}

void SetListCheckColumn(DialogRecord* c, ListBoxRecord* l, int on, int32_t width) {
    if (!on) {
        l->checkBoxes = 0;
        InvalidateListItems(c, l);
        return;
    }
    if (!l->checkBits) {
        l->checkBits = static_cast<uint8_t*>(PoolAlloc(l->pool, uint32_t((l->count + 7) / 8 + 1)));
        if (!l->checkBits) return;
    }
    l->checkBoxes = 1;
    if (width > 0) {
        l->checkWidth = width;
        l->boxLeft = kListTextMargin + (width - kListTextMargin - 13) / 2;
        if (l->boxLeft < kListTextMargin) l->boxLeft = kListTextMargin;
    } else {
        l->checkWidth = 2 * kListTextMargin + 13;
        l->boxLeft = kListTextMargin;
    }
    l->boxTop = (l->rowHeight - 13) / 2;
    if (l->boxTop < 0) l->boxTop = 0;
    InvalidateListItems(c, l);
}

void InitListDrawItem(DialogRecord* c, ListBoxRecord* l, ListDrawItem* d, DeviceContext* dc, int32_t row) {
    d->controlType = 2;
    d->controlId = l->id;
    d->item = RowToItemIndex(l, row);
    d->action = 1;
    d->window = c->window;
    d->dc = dc;
    SetDCTextColour(dc, TextColour(l));
}

void PaintListBox(DialogRecord* c, ListBoxRecord* l, DeviceContext* dc) {
    if (!CanShow(l)) return;
    if (!dc) dc = GetDialogDC(c);
    if (!dc) return;
    RECT clip;
    if (!GetClipBoxLogical(dc, &clip)) clip = ControlRect(l);
    FontObject* oldFont = SetDCFont(dc, l->font);
    const UINT oldAlign = SetDCTextAlign(dc, TA_LEFT | TA_TOP);
    const COLORREF oldBack = SetDCBackColour(dc, kTransparent);
    const bool disabled = IsControlDisabled(l);
    const RECT& items = l->itemRect;
    const int32_t h = l->rowHeight > 0 ? l->rowHeight : 1;
    const int32_t rows = RowCount(l);
    int32_t y = items.top, columnShift = 0, row = l->topRow;
    int32_t fillRow = row;
    const int32_t top = IsMultiColumn(l) ? 0 : l->topRow;
    for (row = top; row < rows; ++row) {
        if (y >= items.bottom || y > clip.bottom) {
            if (!IsMultiColumn(l)) break;
            y = items.top;
            columnShift += l->columnWidth;
            if (items.left + columnShift >= items.right) break;
        }
        const ListItem* item = GetItemAtRow(l, row);
        if (!item) break;
        RECT rowRect = {items.left + columnShift, y, IsMultiColumn(l) ? items.left + columnShift + l->columnWidth : items.right,
                        y + h};
        if (rowRect.bottom > items.bottom + 1) rowRect.bottom = items.bottom + 1;
        if (rowRect.right > items.right) rowRect.right = items.right;
        y += h;
        fillRow = row + 1;
        if (rowRect.bottom <= rowRect.top || rowRect.right <= rowRect.left) continue;
        if (rowRect.bottom < clip.top) continue;
        const bool selected = (IsMultiSelect(l) || IsExtended(l)) ? item->selected != 0 : row == l->current;
        int32_t textStart = rowRect.left - l->hOffset;
        if (IsDataList(l)) {
            if (IsTree(l)) DrawTreeRowLines(dc, l, item, &rowRect, &textStart);
            const uintptr_t icon = LoadProgramIcon(nullptr, int(reinterpret_cast<uintptr_t>(item->text) & 0xFFFF), 1);
            RECT cell = rowRect;
            cell.left = textStart;
            if (l->style & kListFlatIcons) {
                Fill(dc, cell, GetSysColor(row == l->current ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
                DrawIconButton(dc, &cell, 0, 2, 0, icon);
            } else {
                DrawIconButton(dc, &cell, row == l->current ? 1 : 0, 0, 0, icon);
            }
            continue;
        }
        if (l->style & kListOwnerDraw) {
            ListDrawItem d = {};
            InitListDrawItem(c, l, &d, dc, row);
            if (IsMultiSelect(l) || IsExtended(l)) {
                if (IsExtended(l) && row == l->current) const_cast<ListItem*>(item)->selected = 1;
                d.state = item->selected + (row == l->current ? 16u : 0u);
            } else {
                d.state = row == l->current ? 1 : 0;
            }
            if (disabled) d.state += 4;
            if (IsTree(l)) DrawTreeRowLines(dc, l, item, &rowRect, &textStart);
            d.rect = rowRect;
            d.rect.left = textStart;
            const int32_t saved = SaveDCState(dc);
            IntersectClipLogicalRect(dc, rowRect.left, rowRect.top, rowRect.right, rowRect.bottom);
            SendToListOwner(c, l, kMsgOwnerDraw, WPARAM(l->id), reinterpret_cast<LPARAM>(&d));
            RestoreDCState(dc, saved);
            continue;
        }
        if (IsTree(l)) DrawTreeRowLines(dc, l, item, &rowRect, &textStart);
        const bool highlight = selected && !disabled;
        COLORREF back = highlight ? GetSysColor(COLOR_HIGHLIGHT) : BackColour(l, row);
        const COLORREF fore = highlight ? GetSysColor(COLOR_HIGHLIGHTTEXT) : TextColour(l);
        RECT textRect = rowRect;
        textRect.left = textStart;
        const wchar_t* text = ItemText(item);
        const int32_t length = int32_t(wcslen(text));
        if (IsTree(l)) {
            RECT band = rowRect;
            GetTreeTextRect(l, item, rowRect.left - l->hOffset, dc, &band);
            if (!highlight) back = GetSysColor(COLOR_WINDOW);
            Fill(dc, band, back);
            textRect = band;
        } else {
            Fill(dc, rowRect, back);
        }
        if (l->checkBoxes) {
            RECT column = {rowRect.left, rowRect.top, rowRect.left + l->checkWidth, rowRect.bottom};
            Fill(dc, column, GetSysColor(COLOR_WINDOW));
            RECT box = {textStart + l->boxLeft - 1, rowRect.top + l->boxTop - 3, textStart + l->boxLeft + 12,
                        rowRect.top + l->boxTop + 10};
            DrawCheckBoxCell(dc, &box, uint32_t(ListCheckBit(l, RowToItemIndex(l, row))), 0, disabled, 2);
            textStart += l->checkWidth - kListTextMargin;
        }
        RECT textClip = textRect;
        if (l->checkBoxes && textClip.left < rowRect.left + l->checkWidth) textClip.left = rowRect.left + l->checkWidth;
        RECT bound = clip;
        if (bound.bottom > items.bottom + 1) bound.bottom = items.bottom + 1;
        RECT meet;
        if (IntersectRect(&meet, &textClip, &bound)) {
            SetDCBackColour(dc, back);
            SetDCTextColour(dc, fore);
            DrawTabbedText(dc, l, textStart + 1, rowRect.top + l->textTop, meet, text, length);
            SetDCBackColour(dc, kTransparent);
        }
        if (l->hGrid || l->vGrid) {
            RECT gridRect = rowRect;
            DrawListGridLines(dc, l, gridRect, row);
        }
    }
    if (!IsMultiColumn(l) && y < items.bottom + 1) {
        RECT rest = {items.left, y, items.right, items.bottom + 1};
        if (rest.bottom > clip.bottom) rest.bottom = clip.bottom;
        Fill(dc, rest, (l->style & kListOwnerDraw) ? GetSysColor(COLOR_WINDOW) : BackColour(l, fillRow));
    }
    if (l->focusState) DrawListFocusRect(c, l, dc);
    if (l->vBar) CallControlHandler(c, l->vBar, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    if (l->hBar) CallControlHandler(c, l->hBar, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    if (l->vBar && l->hBar && CallControlHandler(c, l, kLbBarShown, 0, 0) && CallControlHandler(c, l, kLbBarShown, 1, 0)) {
        RECT corner = {l->itemRect.right, l->hBar->top, l->right, l->bottom};
        if (l->vBar->bottom > corner.top) corner.top = l->vBar->bottom;
        corner.left = l->vBar->left;
        if (corner.right > corner.left && corner.bottom > corner.top)
            FillLogicalRect(dc, &corner, GetStockBrush(UiLook() == 16 ? 15 : 14));
    }
    // The frame last: the corner between the bars reaches the rectangle's edge.
    if (l->style & kList3DFrame) {
        RECT frame = ControlRect(l);
        DrawFieldFrame(dc, &frame, 0, IsTabbedDialogRecord(c));
    }
    SetDCBackColour(dc, oldBack);
    SetDCTextAlign(dc, oldAlign);
    SetDCFont(dc, oldFont);
}

}  // namespace listbox
