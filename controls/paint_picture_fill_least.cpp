/*
 * Fills the rectangle with the caller's brush and returns 1, or returns 0 without drawing when the
 * brush is null.
 */
#include "controls/paint_picture_fill_least.h"

#include "graphics/fills.h"

int DrawPictureFileOrFill(DeviceContext* dc, const RECT* rect, const wchar_t* const names[3], int mode, int option,
                          BrushObject* brush) {
    (void)names;
    (void)mode;
    (void)option;
    if (!brush) return 0;
    FillLogicalRect(dc, rect, brush);
    return 1;
}
