#include "controls/control_painters.h"

#include <cstring>
#include <initializer_list>
#include <cwchar>

#include "controls/control_framework.h"
#include "controls/theme_metrics.h"
#include "controls/ui_bitmaps.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/fonts.h"
#include "graphics/pens_brushes.h"
#include "graphics/primitives.h"
#include "graphics/text_runs.h"
#include "controls/window_services.h"

namespace {

const UiThemeMetrics& M() { return App().lookMetrics; }
bool LookHas(int bits) { return (UiLook() & bits) != 0; }

int32_t gCaptionOffset = -1;

}  // namespace

int ReadThemeColorName() {
    HKEY key = nullptr;
    if (RegOpenKeyW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager", &key) !=
        ERROR_SUCCESS)
        return -1;
    wchar_t name[131] = {};
    DWORD size = 261 - 1, type = 0;
    LONG status = RegQueryValueExW(key, L"ColorName", nullptr, &type, reinterpret_cast<BYTE*>(name), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_SZ) return -1;
    name[130] = 0;
    if (wcscmp(name, L"HomeStead") == 0) return 2;
    if (wcscmp(name, L"Metallic") == 0) return 3;
    return 1;
}

void DetectUiTheme() {
    ApplicationRecord& app = App();
    app.themeColour = IsOsVersionAtLeast(5, 1) ? ReadThemeColorName() : -2;
    const int look = UiLook();
    app.flatLook = (look & (8 | 16)) || ((look & (1 | 2)) && app.themeColour == -1);
    switch (look) {
        case 1:
            app.lookMetrics = ThemeMetricsTableA();
            LoadUiBitmapRecoloured(0);
            break;
        case 4:
            app.lookMetrics = ThemeMetricsTableA();
            LoadUiBitmapRecoloured(1);
            break;
        case 16:
            app.lookMetrics = ThemeMetricsTableD();
            LoadUiBitmapPlain(app.themeColour == 2 ? 3 : app.themeColour == 3 ? 4 : 2);
            break;
        default:
            app.lookMetrics = ThemeMetricsTableC();
            LoadUiBitmapRecoloured(5);
            break;
    }
    gCaptionOffset = -1;
}

void DrawButtonFace(DeviceContext* dc, const RECT* rect, uint32_t state, uint32_t flags, int pressed, int hot,
                    int alternate) {
    RECT r = *rect;
    if (!(flags & kFaceTool)) {
        r.bottom += 1;
        const int32_t x = ((flags & kFaceDefault) && !(flags & kFaceDisabled)) ? 280 : 216;
        const int32_t row = (flags & kFaceDisabled) ? 72 : pressed ? 24 : hot ? 48 : 0;
        DrawUiNineGrid(dc, &r, x, row, M().pushButton, alternate ? kUiAlternateBack : kUiDialogBack);
        return;
    }
    const bool large = (App().displayFlags & 1) != 0;
    int32_t x = 344;
    if ((flags & 0x22) == 0x20) {
        x = 408;
        if (large && !LookHas(16)) r.bottom += 1;
    }
    const int32_t row = (state & 1) ? 24 : hot ? 48 : (flags & kFaceDisabled) ? 72 : 0;
    if (LookHas(2 | 4 | 8 | 16) && x == 344 && (row == 0 || row == 48)) return;
    if (large && UiLook() == 16) r.bottom += 1;
    DrawUiNineGrid(dc, &r, x, row, M().toolButton, kUiTransparentMode);
}

void DrawIconButton(DeviceContext* dc, const RECT* rect, int pressed, int style, uint32_t flags, uintptr_t icon) {
    int32_t ox, oy;
    if (style == 0) {
        DrawButtonFace(dc, rect, uint32_t(pressed), kFaceTool, pressed, 0, 0);
        ox = oy = pressed ? 4 : 3;
    } else if (style == 2) {
        ox = 0;
        oy = -1;
    } else {
        FillDeviceRect(dc, rect->left, rect->top, rect->right, rect->bottom, GetStockBrush(pressed ? 11 : 9));
        ox = 0;
        oy = 1;
    }
    const int32_t dx = (UiLook() == 1 || UiLook() == 16) ? 1 : 0;
    DrawIconAt(dc, rect->left + ox - dx, rect->top + oy - 1, icon, rect, (flags & 0x8000000) ? 0 : 1);
}

void DrawRadioButtonCell(DeviceContext* dc, const RECT* rect, uint32_t state, uint32_t flags, int disabled,
                         int alternate) {
    const int32_t x = state == 2 ? 96 : state == 1 ? 80 : 64;
    const int32_t row = disabled ? ((flags & 0x20) ? 96 : 72) : (flags & 2) ? 24 : (flags & 0x20) ? 48 : 0;
    BlitUiBitmap(dc, rect->left - 2, rect->top + 2, M().radioWidth, M().radioHeight, x, row,
                 alternate ? kUiAlternateBack : kUiDialogBack);
}

void DrawCheckBoxCell(DeviceContext* dc, const RECT* rect, uint32_t state, uint32_t flags, int disabled,
                      int background) {
    const int32_t x = state == 2 ? 48 : state == 1 ? 32 : 16;
    const int32_t row = disabled ? ((flags & 0x20) ? 96 : 72) : (flags & 2) ? 24 : (flags & 0x20) ? 48 : 0;
    const int mode = background == 2 ? kUiTransparentMode : background ? kUiAlternateBack : kUiDialogBack;
    BlitUiBitmap(dc, rect->left, rect->top + 3, M().checkWidth, M().checkHeight, x, row, mode);
}

void DrawScrollBarPart(DeviceContext* dc, const RECT* rect, int part, int raised, int disabled) {
    const UiThemeMetrics& m = M();
    const int look = UiLook();
    if (LookHas(2 | 8)) {
        const int old = SelectFrameColourScheme((part == 0 || part == 1 || part == 4) ? 3 : 2);
        FillDeviceRect(dc, rect->left, rect->top, rect->right, rect->bottom, GetStockBrush(9));
        if (look == 8 && rect->bottom - rect->top >= 12 && (part == 4 || part == 5)) {
            if (part == 4) {
                SelectFrameColourScheme(4);
                const int32_t mid = (rect->top + rect->bottom) / 2 - 1;
                for (int32_t d : {-3, 0, 3})
                    FillDeviceRect(dc, rect->left + 3, mid + d, rect->right - 3, mid + d + 2, GetStockBrush(9));
            } else {
                SelectFrameColourScheme(5);
                const int32_t mid = (rect->left + rect->right) / 2 - 1;
                for (int32_t d : {-3, 0, 3})
                    FillDeviceRect(dc, mid + d, rect->top + 3, mid + d + 2, rect->bottom - 4, GetStockBrush(9));
            }
        }
        SelectFrameColourScheme(old);
    }
    int mode = LookHas(2 | 8) ? kUiTransparentMode : kUiOpaque;
    if (part == kPartHThumb) mode = LookHas(1 | 2 | 4 | 8) ? kUiTransparentMode : kUiOpaque;
    if (part <= kPartRight) {
        int32_t w = m.scrollArrowWidth, h = m.scrollArrowHeight;
        if (part >= kPartLeft) {
            w = m.scrollArrowHeight + (look == 4 ? 1 : 0);
            h = m.scrollArrowWidth + (look == 16 ? 1 : 0);
        }
        const int32_t row = disabled ? 72 : raised ? 0 : 24;
        BlitUiBitmap(dc, rect->left, rect->top, w, h, 570 + 24 * part, row, mode);
        return;
    }
    const int32_t row = disabled ? 96 : raised ? 0 : 32;
    const int32_t gripRow = disabled ? 72 : raised ? 0 : 24;
    RECT r = *rect;
    if (part == kPartVThumb) {
        if (look == 4) {
            r.top -= 1;
            r.bottom += 1;
        }
        DrawUiNineGrid(dc, &r, 714, row, m.verticalThumb, mode);
        const int32_t grip = m.thumbGripSize;
        if (r.bottom - r.top > grip)
            BlitUiBitmap(dc, r.left, r.top + (r.bottom - r.top - grip) / 2, m.verticalThumb.cellWidth, grip, 666,
                         gripRow, kUiTransparentMode);
    } else {
        if (look == 4) {
            r.left -= 1;
            r.right += 1;
        }
        DrawUiNineGrid(dc, &r, 778, row, m.horizontalThumb, mode);
        const int32_t grip = m.thumbGripSize;
        if (r.right - r.left > grip)
            BlitUiBitmap(dc, r.left + (r.right - r.left - grip) / 2, r.top, grip, m.horizontalThumb.cellHeight, 690,
                         gripRow, kUiTransparentMode);
    }
}

void DrawScrollTrack(DeviceContext* dc, const RECT* rect, int vertical, int raised) {
    RECT r = *rect;
    if (vertical) {
        if (LookHas(1 | 4)) r.bottom -= 1;
        UiGrid grid = M().verticalTrack;
        if (LookHas(2 | 8)) grid.cellWidth -= 1;
        DrawUiNineGrid(dc, &r, 746, raised ? 64 : 96, grid, kUiTransparentMode);
    } else {
        UiGrid grid = M().horizontalTrack;
        if (LookHas(2 | 8)) grid.cellHeight -= 1;
        DrawUiNineGrid(dc, &r, 746, raised ? 0 : 32, grid, kUiTransparentMode);
    }
}

void DrawDropButton(DeviceContext* dc, const RECT* rect, int pressed, int disabled, int hot) {
    const UiGrid& grid = M().dropButton;
    const int32_t row = pressed ? 24 : (disabled ? 72 : 0) + (hot ? 24 : 0);
    RECT r = *rect;
    if (UiLook() == 4) {
        OffsetRect(&r, 1, 0);
        r.top -= 1;
        r.bottom += 1;
    }
    if (r.bottom - r.top == grid.cellHeight)
        BlitUiBitmap(dc, r.left, r.top, grid.cellWidth, grid.cellHeight, 112, row,
                     UiLook() == 8 ? kUiTransparentMode : kUiDialogBack);
    else
        DrawUiNineGrid(dc, &r, 112, row, grid, kUiDialogBack);
    DrawArrowGlyph(dc, rect, pressed ? 2 : 0, disabled);
}

void DrawArrowGlyph(DeviceContext* dc, const RECT* rect, uint32_t flags, int disabled) {
    const UiGrid& grid = M().dropButton;
    const int32_t row = disabled ? 72 : (flags & 0x10) ? 48 : (flags & 2) ? 24 : 0;
    const int32_t x = rect->left + (rect->right - rect->left - grid.cellWidth) / 2;
    const int32_t y = rect->top + (rect->bottom - rect->top - grid.cellHeight + 1) / 2;
    BlitUiBitmap(dc, x, y, grid.cellWidth, grid.cellHeight, 160, row, kUiTransparentMode);
}

void DrawSpinButtons(DeviceContext* dc, const RECT* rect, int upPressed, int downPressed, uint32_t flags,
                     int disabled) {
    const UiThemeMetrics& m = M();
    int mode = kUiDialogBack;
    if (UiLook() == 8) {
        SelectFrameColourScheme(2);
        FillDeviceRect(dc, rect->left, rect->top, rect->right, rect->bottom, GetStockBrush(9));
        SelectFrameColourScheme(1);
        mode = kUiTransparentMode;
    }
    const int32_t half = m.spinHalfHeight;
    const int32_t upRow = upPressed ? 24 : (flags & 2) ? 48 : disabled ? 72 : 0;
    BlitUiBitmap(dc, rect->left, rect->top, m.smallCellWidth, half, 136, upRow, mode);
    const int32_t downRow = (downPressed ? 24 : (flags & 4) ? 48 : disabled ? 72 : 0) + half;
    BlitUiBitmap(dc, rect->left, rect->top + half, m.smallCellWidth, half - (UiLook() == 16 ? 0 : 1), 136, downRow,
                 mode);
}

void DrawMessageIcon(DeviceContext* dc, const RECT* rect, uint32_t iconType, int mode) {
    int32_t row;
    switch (iconType) {
        case MB_ICONHAND: row = 0; break;
        case MB_ICONQUESTION: row = 32; break;
        case MB_ICONEXCLAMATION: row = 64; break;
        case 240: return;
        default: row = 96; break;
    }
    BlitUiBitmap(dc, rect->left, rect->top, 32, 32, 538, row, mode);
}

void DrawFieldFrame(DeviceContext* dc, const RECT* rect, int kind, int alternate) {
    const int32_t b = kind == 1 ? 32 : 0;
    const int32_t l = rect->left, t = rect->top, r = rect->right, bt = rect->bottom;
    BlitUiBitmap(dc, l, t, 2, 2, 184, b, alternate ? kUiAlternateBack : kUiDialogBack);
    BlitUiBitmap(dc, l, bt - 2, 2, 2, 184, b + 30, kUiBrush);
    BlitUiBitmap(dc, r - 2, t, 2, 2, 214, b, kUiBrush);
    BlitUiBitmap(dc, r - 2, bt - 2, 2, 2, 214, b + 30, kUiBrush);
    for (int32_t x = l + 2; x < r - 2; x += 16) {
        const int32_t w = r - 2 - x < 16 ? r - 2 - x : 16;
        BlitUiBitmap(dc, x, t, w, 2, 186, b, kUiBrush);
        BlitUiBitmap(dc, x, bt - 2, w, 2, 186, b + 30, kUiBrush);
    }
    for (int32_t y = t + 2; y < bt - 2; y += 16) {
        const int32_t h = bt - 2 - y < 16 ? bt - 2 - y : 16;
        BlitUiBitmap(dc, l, y, 2, h, 184, b + 2, kUiBrush);
        BlitUiBitmap(dc, r - 2, y, 2, h, 214, b + 2, kUiBrush);
    }
}

int32_t GroupBoxCaptionOffset(DeviceContext* dc) {
    if (gCaptionOffset < 0) {
        FontMetrics metrics = {};
        if (!UpdateFontMetrics(dc, GetDialogFont(), &metrics)) return 7;
        gCaptionOffset = (metrics.height - metrics.internalLeading) / 2 + 1;
    }
    return gCaptionOffset;
}

void DrawGroupBox(DeviceContext* dc, const RECT* rect, int enabled, const wchar_t* caption, int mode) {
    const int32_t offset = GroupBoxCaptionOffset(dc);
    int32_t gapStart = 0, gapEnd = 0;
    const int32_t length = caption ? int32_t(wcslen(caption)) : 0;
    if (length) {
        SIZE size = {0, 0};
        MeasureMnemonicText(dc, caption, length, &size);
        gapStart = rect->left + 4;
        gapEnd = rect->left + size.cx + 8;
        PenObject* pen;
        COLORREF text;
        if (enabled && UiLook() == 16) {
            text = App().themeColour == 2 ? RGB(153, 84, 10) : RGB(0, 70, 213);
            pen = GetStockPen(50);
        } else if (enabled) {
            pen = GetStockPen(26);
            text = GetSysColorOrNone(COLOR_WINDOWTEXT);
        } else {
            pen = GetStockPen(24);
            text = GetSysColorOrNone(COLOR_GRAYTEXT);
        }
        SetDCTextColour(dc, text);
        SetDCBackColour(dc, kTransparent);
        DrawMnemonicText(dc, gapStart + 3, rect->top, 0, nullptr, caption, length, pen);
    } else if (rect->bottom - rect->top > offset) {
        gapStart = gapEnd = rect->left + 4;
    }
    DrawGroupBoxFrame(dc, rect->left, rect->top + offset, rect->right, rect->bottom, gapStart, gapEnd, mode);
}

void DrawGroupBoxFrame(DeviceContext* dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t gapStart,
                       int32_t gapEnd, int alternate) {
    if (top >= bottom) {
        DrawEtchedLine(dc, left, top, right, gapStart, gapEnd);
        return;
    }
    const int32_t firstWidth = (gapStart > left && gapStart - left < 8) ? gapStart - left : 8;
    BlitUiBitmap(dc, left, top, firstWidth, 8, 184, 96, alternate ? kUiAlternateBack : kUiDialogBack);
    BlitUiBitmap(dc, left, bottom - 8, 8, 8, 184, 120, kUiBrush);
    BlitUiBitmap(dc, right - 8, top, 8, 8, 208, 96, kUiBrush);
    BlitUiBitmap(dc, right - 8, bottom - 8, 8, 8, 208, 120, kUiBrush);
    const int32_t topFrom = gapEnd > left + 8 ? gapEnd : left + 8;
    for (int32_t x = topFrom; x < right - 8; x += 16)
        BlitUiBitmap(dc, x, top, right - 8 - x < 16 ? right - 8 - x : 16, 8, 192, 96, kUiBrush);
    if (gapStart == 0 && gapEnd == 0) {
        // no gap: the top edge runs from the first corner
    }
    for (int32_t x = left + 8; x < right - 8; x += 16)
        BlitUiBitmap(dc, x, bottom - 8, right - 8 - x < 16 ? right - 8 - x : 16, 8, 192, 120, kUiBrush);
    for (int32_t y = top + 8; y < bottom - 8; y += 16) {
        const int32_t h = bottom - 8 - y < 16 ? bottom - 8 - y : 16;
        BlitUiBitmap(dc, left, y, 8, h, 184, 104, kUiBrush);
        BlitUiBitmap(dc, right - 8, y, 8, h, 208, 104, kUiBrush);
    }
}

void DrawEtchedLine(DeviceContext* dc, int32_t left, int32_t y, int32_t right, int32_t gapStart, int32_t gapEnd) {
    PenObject* old = dc->currentPen;
    const bool gap = gapEnd > gapStart;
    SetDCPen(dc, GetStockPen(28));
    if (gap) {
        MoveToLogical(dc, left, y);
        LineToLogical(dc, gapStart + 1, y);
        MoveToLogical(dc, gapEnd, y);
    } else {
        MoveToLogical(dc, left, y);
    }
    LineToLogical(dc, right + 1, y);
    SetDCPen(dc, GetStockPen(29));
    if (gap) {
        MoveToLogical(dc, left + 1, y + 1);
        LineToLogical(dc, gapStart, y + 1);
        MoveToLogical(dc, gapEnd, y + 1);
    } else {
        MoveToLogical(dc, left + 1, y + 1);
    }
    LineToLogical(dc, right, y + 1);
    SetDCPen(dc, old);
}
