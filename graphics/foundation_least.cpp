#include "graphics/foundation_least.h"

int DrawFrameRect(DeviceContext* dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t thicknessX,
                  int32_t thicknessY, BrushObject* brush) {
    if (!dc || !brush || !brush->hbrush) return 0;
    const RECT strips[4] = {
        {left, top, right, top + thicknessY},
        {left, bottom - thicknessY, right, bottom},
        {left, top + thicknessY, left + thicknessX, bottom - thicknessY},
        {right - thicknessX, top + thicknessY, right, bottom - thicknessY},
    };
    for (const RECT& r : strips) FillRect(dc->hdc, &r, brush->hbrush);
    return 1;
}

void DrawBevelFrame(DeviceContext* dc, const RECT* rect, int32_t n) {
    if (!dc) return;
    const HBRUSH light = GetSysColorBrush(COLOR_BTNHIGHLIGHT);
    const HBRUSH shadow = GetSysColorBrush(COLOR_BTNSHADOW);
    for (int32_t i = 0; i < n; ++i) {
        const RECT top = {rect->left + i, rect->top + i, rect->right - i, rect->top + i + 1};
        const RECT left = {rect->left + i, rect->top + i, rect->left + i + 1, rect->bottom - i};
        const RECT bottom = {rect->left + i, rect->bottom - i - 1, rect->right - i, rect->bottom - i};
        const RECT right = {rect->right - i - 1, rect->top + i, rect->right - i, rect->bottom - i};
        FillRect(dc->hdc, &top, light);
        FillRect(dc->hdc, &left, light);
        FillRect(dc->hdc, &bottom, shadow);
        FillRect(dc->hdc, &right, shadow);
    }
}

// The control-frame brushes by their stock index: 2 the plain frame, 5 and
// 35 the raised ones.
BrushObject* GetStockBrush(int n) {
    static BrushObject plain{GetSysColorBrush(COLOR_BTNSHADOW)};
    static BrushObject raised{GetSysColorBrush(COLOR_WINDOWFRAME)};
    static BrushObject raisedFlat{GetSysColorBrush(COLOR_BTNHIGHLIGHT)};
    switch (n) {
        case 2: return &plain;
        case 5: return &raised;
        case 35: return &raisedFlat;
        default: return &plain;
    }
}
