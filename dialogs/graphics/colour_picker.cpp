/*
 * Paints the hue and saturation field and the lightness bar, and turns mouse positions on them
 * into colour values. One window procedure serves both, telling them apart by control id and
 * working on the shared state in gCurrent, which has to be set before the windows do anything of
 * their own. A press or drag goes through Pick, which stores pending values and notifies the
 * dialog, while painting reads the state's hue, saturation and lightness. A mark therefore moves
 * only once those three have been updated. All the values run from 0 to 240.
 */
#include "dialogs/graphics/colour_picker.h"

#include <algorithm>

#include "base/int_math.h"
#include "dialogs/graphics/colour_editor_lists.h"
#include "graphics/colours.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/pens_brushes.h"
#include "graphics/primitives.h"
#include "services/application_record.h"
#include "services/busy_state.h"

const wchar_t kColourPickerClass[] = L"VIVEDARUV";

namespace {

// Neither state is created or freed here. There is one saved slot, so a second save before a
// restore replaces the first.
ColourEditorState* gCurrent = nullptr;
ColourEditorState* gSaved = nullptr;
bool gRegistered = false;

void FillWith(DeviceContext* dc, int left, int top, int right, int bottom, BrushObject* brush) {
    const RECT r = {left, top, right, bottom};
    FillLogicalRect(dc, &r, brush);
}

// Palette brushes and record brushes have separate destroy calls, so the style that chose the
// creator must also choose the destroyer. When no brush can be made, the rectangle is left as it
// was.
void FillSolid(DeviceContext* dc, int left, int top, int right, int bottom, COLORREF colour, uint32_t style) {
    BrushSpec record = {};
    record.style = style;
    record.colour = colour;
    BrushObject* brush = style == kBrushPaletteSolid ? CreateBrushForPalette(record) : CreateBrushFromRecord(record);
    if (!brush) return;
    FillWith(dc, left, top, right, bottom, brush);
    if (style == kBrushPaletteSolid)
        DestroyBrushForPalette(brush);
    else
        DestroyBrush(brush);
}

// SendMessageW returns only after the dialog has handled the pick, so the pending values must be
// complete before this is called.
void Notify(ColourEditorState* s, int id) {
    if (s->dialogWindow) SendMessageW(s->dialogWindow, WM_COMMAND, MAKEWPARAM(id, 2), 0);
}

// The one-pixel frame is taken off the client size and the position is clamped, so a drag outside
// the field sticks to its edge. In a client area 242 wide and high, w and h are 240, and a click
// at (61, 61) gives hue 60 and saturation 180.
void PickInField(HWND window, ColourEditorState* s, int x, int y) {
    RECT c;
    GetClientRect(window, &c);
    const int w = std::max(1, int(c.right - c.left) - 2), h = std::max(1, int(c.bottom - c.top) - 2);
    const int px = std::clamp(x - 1, 0, w), py = std::clamp(y - 1, 0, h);
    s->pendingHue = MulDivRound(px, 240, w);
    s->pendingSaturation = MulDivRound(h - py, 240, h);
    s->pendingLightness = s->lightness;
    if (s->resetLightness) {
        // A colour at black or white has no hue to show: the pick starts
        // from the middle lightness.
        s->resetLightness = 0;
        s->pendingLightness = 120;
        Notify(s, kLightnessBarId);
    }
    Notify(s, kSpectrumFieldId);
    // Whatever the dialog invalidated is painted now instead of when the message queue runs empty,
    // so the display keeps up with a drag.
    UpdateWindow(window);
}

// The 14 is made up of 4 pixels above the bar, 8 below it and its two frame lines. In a client
// area 134 high, h is 120, so y 4 gives lightness 240, y 64 gives 120 and y 124 gives 0. Choosing
// a lightness directly also cancels a waiting reset to the middle.
void PickOnBar(HWND window, ColourEditorState* s, int y) {
    RECT c;
    GetClientRect(window, &c);
    const int h = std::max(1, int(c.bottom - c.top) - 14);
    const int py = std::clamp(y - 4, 0, h);
    s->pendingHue = s->hue;
    s->pendingSaturation = s->saturation;
    s->pendingLightness = MulDivRound(h - py, 240, h);
    s->resetLightness = 0;
    Notify(s, kLightnessBarId);
    UpdateWindow(window);
}

void Pick(HWND window, ColourEditorState* s, LPARAM lParam) {
    // Under mouse capture the coordinates can be negative, so the words are sign-extended: 0xFFFB
    // means 5 left of the window, not 65531.
    const int x = int(int16_t(LOWORD(lParam))), y = int(int16_t(HIWORD(lParam)));
    if (GetDlgCtrlID(window) == kSpectrumFieldId)
        PickInField(window, s, x, y);
    else
        PickOnBar(window, s, y);
}

}  // namespace

void SetCurrentEditorState(ColourEditorState* state) { gCurrent = state; }
ColourEditorState* CurrentEditorState() { return gCurrent; }
void SaveEditorState() {
    if (gCurrent) gSaved = gCurrent;
}
void RestoreEditorState() {
    if (gSaved) gCurrent = gSaved;
}

int RegisterColourPickerClass() {
    if (gRegistered) return 1;
    // The class has no background brush and no cursor, so the paint functions must cover the
    // client area themselves and WM_MOUSEMOVE sets the cursor.
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ColourPickerWndProc;
    wc.cbWndExtra = 4;
    wc.hInstance = App().instance;
    wc.lpszClassName = kColourPickerClass;
    if (!RegisterClassW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return 0;
    gRegistered = true;
    return 1;
}

// Saturation falls from 240 in the top row to 0 in the bottom one, and hue rises from 0 to 240
// from left to right. Each cell ends where the next begins, so rounding leaves no gaps: at width
// 100 the first two cells span 0 to 2 and 2 to 3.
DeviceContext* MakeSpectrumImage(DeviceContext* dc, int width, int height) {
    DeviceContext* image = CreateMemoryDeviceContext(dc, width, height);
    if (!image) return nullptr;
    for (int i = 0; i < 32; ++i) {
        const int top = MulDivRound(i, height, 32), bottom = MulDivRound(i + 1, height, 32);
        for (int j = 0; j < 64; ++j) {
            const COLORREF colour = HlsToRgb(MulDivRound(j, 240, 63), 120, MulDivRound(31 - i, 240, 31));
            const RECT r = {MulDivRound(j, width, 64), top, MulDivRound(j + 1, width, 64), bottom};
            HBRUSH brush = CreateSolidBrush(colour);
            FillRect(GetDCHandle(image), &r, brush);
            DeleteObject(brush);
        }
    }
    return image;
}

void ReleaseSpectrumImage(ColourEditorState* state) {
    if (!state || !state->spectrumImage) return;
    ReleaseMemoryDeviceContext(static_cast<DeviceContext*>(state->spectrumImage));
    state->spectrumImage = nullptr;
}

POINT SpectrumCrossHair(const RECT* c, int hue, int saturation) {
    const int w = int(c->right - c->left) - 2, h = int(c->bottom - c->top) - 2;
    return POINT{MulDivRound(hue, w, 240) + c->left, MulDivRound(240 - saturation, h, 240) + c->top};
}

// Uses the same range as PickOnBar, the client height less 14. In a client rectangle from 0 to
// 134, lightness 120 puts the tip at y 65: half of 120, plus barTop 4, plus 1.
POINT LightnessArrowTip(const RECT* c, int lightness) {
    const int barTop = int(c->top) + 4, barBottom = int(c->bottom) - 4 - 4;
    const int h = barBottom - barTop - 2;
    return POINT{int(c->right) - 8, MulDivRound(240 - lightness, h, 240) + barTop + 1};
}

void PaintSpectrum(DeviceContext* dc, const RECT* c, const ColourEditorState* s) {
    const int w = int(c->right - c->left) - 2, h = int(c->bottom - c->top) - 2;
    if (s->spectrumImage)
        BitBlt(GetDCHandle(dc), MapXToDevice(dc, c->left + 1), MapYToDevice(dc, c->top + 1), w, h,
               GetDCHandle(static_cast<DeviceContext*>(s->spectrumImage)), 0, 0, SRCCOPY);
    const POINT p = SpectrumCrossHair(c, s->hue, s->saturation);
    BrushObject* black = GetStockBrush(5);
    // The four arms stop 4 pixels short of the centre, which leaves the chosen colour visible. The
    // frame is drawn last so that the arms can't overwrite it.
    FillWith(dc, p.x - 1, p.y - 10, p.x + 1, p.y - 4, black);
    FillWith(dc, p.x - 1, p.y + 4, p.x + 1, p.y + 10, black);
    FillWith(dc, p.x - 10, p.y - 1, p.x - 4, p.y + 2, black);
    FillWith(dc, p.x + 4, p.y - 1, p.x + 10, p.y + 2, black);
    DrawFrameRect(dc, c->left, c->top, c->right, c->bottom, 1, 1, black);
}

// The face-coloured fills above, below and to the right of the bar erase the previous arrow, so
// the new one has to be drawn last. Near the ends of the range the arrow reaches past the bar into
// those margins.
void PaintLightnessBar(DeviceContext* dc, const RECT* client, const ColourEditorState* s) {
    BrushObject* face = GetStockBrush(15);
    RECT r = *client;
    FillWith(dc, r.left, r.bottom - 8, r.right, r.bottom, face);
    r.bottom -= 4;
    const RECT bar = {r.left, r.top + 4, r.right, r.bottom - 4};
    const int h = int(bar.bottom - bar.top) - 2;
    const int columnLeft = bar.left + 1, columnRight = bar.left + 1 + (bar.right - bar.left) - 10;
    RECT clip = {};
    GetClipBoxLogical(dc, &clip);
    // Each of the 64 bands creates a brush, so they are skipped when the clip box touches only the
    // arrow's strip.
    if (columnRight > clip.left && columnLeft < clip.right) {
        for (int i = 0; i < 64; ++i) {
            const int top = bar.top + MulDivRound(i, h, 64) + 1, bottom = bar.top + MulDivRound(i + 1, h, 64) + 1;
            FillSolid(dc, columnLeft, top, columnRight, bottom,
                      HlsToRgb(s->hue, MulDivRound(63 - i, 240, 63), s->saturation), kBrushPaletteSolid);
        }
    }
    FillWith(dc, r.left, r.top, r.right, r.top + 4, face);
    FillWith(dc, r.left, r.bottom - 4, r.right, r.bottom, face);
    DrawFrameRect(dc, bar.left, bar.top, bar.right - 8, bar.bottom, 1, 1, GetStockBrush(5));
    FillWith(dc, bar.right - 8, bar.top, bar.right, bar.bottom, face);
    const POINT tip = LightnessArrowTip(client, s->lightness);
    const POINT arrow[4] = {{tip.x, tip.y}, {tip.x + 6, tip.y - 3}, {tip.x + 6, tip.y + 3}, {tip.x, tip.y}};
    DrawPolygon(dc, arrow, 4, GetStockPen(20), GetStockBrush(4));
}

LRESULT CALLBACK ColourPickerWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ColourEditorState* s = gCurrent;
    if (!s) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            DeviceContext* dc = BeginPaintDC(window, &ps);
            RECT c;
            GetClientRect(window, &c);
            if (dc) {
                if (GetDlgCtrlID(window) == kSpectrumFieldId) {
                    // The image is made on the first paint, at the size the field has then, and
                    // reused until ReleaseSpectrumImage clears the pointer. If it can't be made,
                    // the cross-hair and frame are still drawn and the next paint tries again.
                    if (!s->spectrumImage) {
                        SetBusyCursor(window, 0);
                        s->spectrumImage = MakeSpectrumImage(dc, c.right - c.left - 2, c.bottom - c.top - 2);
                        SetBusyCursor(nullptr, 0);
                    }
                    PaintSpectrum(dc, &c, s);
                } else {
                    PaintLightnessBar(dc, &c, s);
                }
            }
            EndPaintDC(window, &ps);
            return 0;
        }
        case WM_LBUTTONDOWN:
            // Capture keeps the moves and the release coming when the mouse leaves the window. The
            // dialog is notified inside Pick, so its handler runs before colourDirty and
            // fromPalette change.
            SetCapture(window);
            s->tracking = 1;
            Pick(window, s, lParam);
            s->colourDirty = 1;
            s->fromPalette = 0;
            return 0;
        case WM_MOUSEMOVE:
            SetCursor(LoadCursorW(nullptr, IDC_CROSS));
            if (s->tracking) Pick(window, s, lParam);
            return 0;
        case WM_LBUTTONUP:
            ReleaseCapture();
            s->tracking = 0;
            return 0;
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}
