// The sizes of control parts by interface look: one 142-byte record in the
// application record, copied whole from a built-in table by the theme
// detection (controls/theme_metrics.h) and read by every painter and
// control layout.
#pragma once
#include <cstdint>

// A stretchable cell of the UI bitmap: the cell size, the four edges that
// are copied unscaled, and flag 1 = tile the middle instead of stretching.
struct UiGrid {
    uint8_t cellWidth, cellHeight;
    uint8_t left, top, right, bottom;
    uint8_t flags;
    uint8_t zero;
};
static_assert(sizeof(UiGrid) == 8);

struct UiThemeMetrics {
    uint8_t firstByte;
    uint8_t smallCellWidth;  // spin buttons and icon cells
    uint8_t iconCellHeight;
    uint8_t spinHalfHeight;
    uint8_t comboValue;
    UiGrid dropButton;
    uint8_t scrollArrowWidth;
    uint8_t scrollArrowHeight;
    uint8_t scrollBarValue;  // signed: negative = proportional thumb of at least its absolute value
    uint8_t thumbGripSize;
    UiGrid horizontalTrack;
    UiGrid verticalThumb;  // its cell width is the vertical scroll-bar width
    UiGrid verticalTrack;
    UiGrid horizontalThumb;  // its cell height is the horizontal scroll-bar height
    uint8_t radioWidth, radioHeight;
    uint8_t checkWidth, checkHeight;
    UiGrid pushButton;
    UiGrid toolButton;
    UiGrid thirdGrid;
    uint8_t disabledTextFlags;  // 1 no embossing, 8 labels one pixel lower, 0x10 no highlight copy
    wchar_t fontName[32];
};
static_assert(sizeof(UiThemeMetrics) == 142);
