/*
 * Draws frames around dialog controls to suit the current interface look, and repaints those
 * frames by control id.
 */
#include "controls/control_frames.h"

#include "controls/dialog_record.h"
#include "graphics/pens_brushes.h"
#include "graphics/primitives.h"
#include "services/application_record.h"

void DrawControlFrame(DeviceContext* dc, const RECT* rect, int32_t thickness, int raised) {
    const uint32_t look = uint32_t(App().uiStyle);
    if (look & (16 | 4)) {
        // Unraised frames use stock brush 2; raised ones use 35 in look 16 and 5 in look 4.
        const int stock = !raised ? 2 : (look & 16) ? 35 : 5;
        DrawFrameRect(dc, rect->left, rect->top, rect->right, rect->bottom, thickness, thickness, GetStockBrush(stock));
        return;
    }
    DrawBevelFrame(dc, rect, thickness);
}

void InvalidateControlFrames(HWND dialog, int firstId, int count) {
    for (int id = firstId; id < firstId + count; ++id) {
        RECT r;
        // Ids without a control are skipped, so the range may have gaps.
        if (!GetDialogControlRect(dialog, id, &r)) continue;
        // Invalidating just the edges spares the control's inside a repaint.
        const RECT strips[4] = {
            {r.left, r.top, r.right, r.top + 2},
            {r.left, r.bottom - 2, r.right, r.bottom},
            {r.left, r.top, r.left + 2, r.bottom},
            {r.right - 2, r.top, r.right, r.bottom},
        };
        for (const RECT& s : strips) InvalidateDialogControl(dialog, id, &s);
    }
}
