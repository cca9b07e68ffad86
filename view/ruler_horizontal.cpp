/*
 * Draws and runs the horizontal ruler above a document view, where positions are document units
 * (1200 to the inch) counted from the left edge of the text. Each ruler window owns one
 * RulerState, made by CreateRuler, reached through the window's extra bytes and freed at
 * WM_DESTROY. Callers push tabs, indents, margins and zoom in through SetRulerValue, which
 * repaints if something changed. A marker drag runs from BeginRulerDrag through DragRulerMarker to
 * EndRulerDrag; it alters only the ruler's own copy, and the window procedure hands the result to
 * the view. The unit of measure and the screen resolution are cached once for all rulers.
 */
#include "view/ruler_horizontal.h"

#include <cstdio>
#include <cstring>

#include "base/int_math.h"
#include "base/memory.h"
#include "docmodel/document.h"
#include "view/view_device_contexts.h"
#include "services/settings.h"
#include "controls/window_services.h"
#include "controls/strip_commands.h"
#include "dialogs/docmodel/header_footer_dialog.h"
#include "docmodel/section.h"
#include "view/guide_lines.h"
#include "view/ruler_vertical.h"
#include "view/view_hit_test.h"
#include "view/view_scrolling.h"
#include "view/view_state.h"
#include "view/view_caret_display.h"
#include "view/view_cursor.h"
#include "view/paragraph_settings.h"
#include "view/view_window_layout.h"
#include "view/view_record.h"
#include "view/view_windows.h"
#include "services/application_record.h"

namespace {

constexpr wchar_t kRulerClass[] = L"DVRULER";
constexpr int32_t kInitialOrigin = 118;
constexpr int32_t kInitialWidth = 7200;
constexpr uint32_t kOptionHorizontalRuler = 0x10;
constexpr uint32_t kOptionVerticalRuler = 0x20;
// The format strip's tab-kind button and the message that shows a kind.
constexpr int kStripItemTabKind = 7729;
constexpr int kStripMessageTabKind = 1280;

// Holds a valid answer only once gUnitsKnown is true; read it through RulerUsesCentimetres.
bool gCentimetres = false;
bool gUnitsKnown = false;

// The shared colours of the rulers: the strip, the text band and the ink.
COLORREF StripColour() { return GetSysColor(COLOR_BTNFACE); }
constexpr COLORREF kBandColour = RGB(255, 255, 255);
constexpr COLORREF kInkColour = RGB(0, 0, 0);

// The zoom is the number of document units shown per inch of screen, so a larger value gives a
// smaller picture. At 96 pixels per inch, zoom 1200 and origin 118, position 7200 lands at 118 +
// 576 = 694.
int32_t PixelX(const RulerState* s, int32_t position) {
    return s->origin + MulDivRound(position, RulerPixelsPerInch(), s->zoom);
}

// The unit in document units, 16.16 fixed point.
int64_t UnitFixed() { return RulerUsesCentimetres() ? (int64_t(60000) << 16) / 127 : int64_t(1200) << 16; }

// Right and bottom are exclusive, as in a RECT. The Windows function of the same name has to be
// called with its :: prefix, or this one would be meant.
void FillRect(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    RECT r = {left, top, right, bottom};
    HBRUSH brush = CreateSolidBrush(colour);
    ::FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// Unlike FillRect, the bottom row is included: 10 to 16 paints seven rows.
void VerticalLine(HDC dc, int x, int top, int bottom, COLORREF colour) { FillRect(dc, x, top, x + 1, bottom + 1, colour); }

void DrawNumber(HDC dc, int x, int baseline, int value) {
    wchar_t text[16];
    swprintf(text, 16, L"%d", value < 0 ? -value : value);
    // Only the alignment is put back at the end; the background mode and text colour stay set in
    // the device context.
    const UINT align = SetTextAlign(dc, TA_CENTER | TA_BASELINE);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kInkColour);
    TextOutW(dc, x, baseline, text, int(wcslen(text)));
    SetTextAlign(dc, align);
}

// A tab stop's mark: an L for left, mirrored for right, a T for centred,
// a T with a dot for decimal stops.
void DrawTabMark(HDC dc, int x, int kind) {
    // The mark fills rows 10 to 15, inside the box that InvalidateRulerMarker uses for tab drags.
    const int top = 10;
    switch (kind) {
        case 0:
            VerticalLine(dc, x, top, top + 5, kInkColour);
            FillRect(dc, x, top + 5, x + 5, top + 6, kInkColour);
            break;
        case 1:
            VerticalLine(dc, x, top, top + 5, kInkColour);
            FillRect(dc, x - 4, top + 5, x + 1, top + 6, kInkColour);
            break;
        // The caller masks the kind to 0..3, so this case takes 2 and 3, and only 3 gets the dot.
        default:
            VerticalLine(dc, x, top, top + 5, kInkColour);
            FillRect(dc, x - 3, top + 5, x + 4, top + 6, kInkColour);
            if (kind == 3) FillRect(dc, x + 2, top + 2, x + 4, top + 4, kInkColour);
            break;
    }
}

// The indent markers: the first-line marker points down above row 12, the
// others up below it, the box below them; undetermined ones are flat.
void DrawIndentMarker(HDC dc, int x, int kind, bool undetermined) {
    const COLORREF fill = undetermined ? GetSysColor(COLOR_BTNSHADOW) : kInkColour;
    if (kind == kRulerDragFirstLine) {
        // Each row is two pixels narrower than the one above: nine at row 6, one at row 10, with
        // the tip exactly on x.
        for (int row = 0; row < 5; ++row) FillRect(dc, x - 4 + row, 6 + row, x + 5 - row, 7 + row, fill);
    } else if (kind == kRulerDragBox) {
        FillRect(dc, x - 4, 19, x + 5, 24, fill);
    } else {
        // The same triangle upside down, one pixel at row 14 and nine at row 18, so it sits
        // directly on the box that starts at row 19.
        for (int row = 0; row < 5; ++row) FillRect(dc, x - row, 14 + row, x + 1 + row, 15 + row, fill);
    }
}

// Stores an indent and its undetermined flag together. When a is kRulerNotSet the indent is
// undetermined and b supplies the place where the flat marker is still drawn; otherwise b is
// ignored. The result tells whether a repaint is needed.
bool SetIndent(int32_t* value, int32_t* undetermined, int32_t a, intptr_t b) {
    const int32_t v = a == kRulerNotSet ? int32_t(b) : a;
    const int32_t u = a == kRulerNotSet ? 1 : 0;
    if (*value == v && *undetermined == u) return false;
    *value = v;
    *undetermined = u;
    return true;
}

// Adapter for the shared window code, which knows a ruler only by its RulerWindowLinks; the cast
// is valid only for links that belong to a RulerState.
void PaintRulerWindow(RulerWindowLinks* links, HDC dc, int width, int) {
    PaintRuler(static_cast<RulerState*>(links), dc, width);
}

LRESULT CALLBACK RulerWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    RulerState* s = GetRulerState(window);
    // Messages can arrive before the state is attached and after WM_DESTROY has detached it; those
    // get the default handling.
    if (!s) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
        case WM_DESTROY:
            FreeMem(s->tabs);
            FreeMem(s);
            // Clearing the slot makes GetRulerState answer null for messages that still follow,
            // such as WM_NCDESTROY.
            SetWindowLongPtrW(window, 0, 0);
            // The view's handle is cleared only if it still names this window, so a different
            // ruler held by the view is left alone.
            if (View* view = GetFrameChildView(GetParent(window)); view && view->horizontalRuler == window)
                view->horizontalRuler = nullptr;
            return DefWindowProcW(window, message, wParam, lParam);  // the state is gone
        case WM_MOUSEMOVE:
            // The casts to short keep the sign: while the mouse is captured, a point left of the
            // window arrives as 0xFFFB and must become -5, not 65531.
            if (s->dragType != kRulerDragNone) DragRulerMarker(s, short(LOWORD(lParam)), short(HIWORD(lParam)));
            // DragRulerMarker has just stored its clamped x here; the true mouse position replaces
            // it.
            s->mouseX = short(LOWORD(lParam));
            s->mouseY = short(HIWORD(lParam));
            break;
        case WM_LBUTTONDBLCLK:
            // The page's guides and grid, in the header and footer dialog.
            OpenSectionDialogAtPoint(s, short(LOWORD(lParam)));
            return 0;
        case WM_LBUTTONDOWN:
            // A display: the press is only remembered.
            s->mouseX = short(LOWORD(lParam));
            s->mouseY = short(HIWORD(lParam));
            break;
        case WM_LBUTTONUP:
            if (s->dragType != kRulerDragNone) {
                // Ending the drag clears dragType and collects the values first; the format
                // controls are refreshed only if the view reports that it applied them.
                const RulerDragResult r = EndRulerDrag(s);
                if (s->view && ApplyRulerDragResult(s->view, &r)) RefreshFormatControls(s->view);
            }
            break;
        default: break;
    }
    return HandleRulerWindowMessage(s, window, message, wParam, lParam, PaintRulerWindow);
}

// Flips one ruler option, saves it and brings the open views into line. The two text arguments are
// the setting's values for the on and the off state. If a view's device context cannot be had, the
// loop stops with false, though the option and the setting are already written.
bool ToggleRulerOption(uint32_t bit, uint32_t textKey, const wchar_t* valueWhenSet, const wchar_t* valueWhenClear) {
    const uint32_t a = GetViewOptionWordA();
    const uint32_t b = GetViewOptionWordB() ^ bit;
    SetViewOptionWords(a, b);
    WriteSettingString(SettingId(1012), SettingId(textKey), (b & bit) ? valueWhenSet : valueWhenClear);
    for (View* view = FirstView(); view; view = view->nextView) {
        if (!view->window) continue;
        if (!AcquireViewDC(view)) return false;
        if (bit == kOptionHorizontalRuler) SetRulerValue(view->horizontalRuler, kRulerVisible, (b & bit) ? 1 : 0, 0);
        else VerticalRulerSetValue(view->verticalRuler, kRulerVisible, (b & bit) ? 1 : 0, 0);
        // Setting kRulerVisible repaints nothing by itself; the new layout is what gives or takes
        // the ruler's space.
        LayoutDocumentWindow(view);
        ShowViewCaret(view);
        ReleaseViewDC(view);
    }
    return true;
}

}  // namespace

// Asks Windows once for the user's measurement system, where "0" means metric. If the query fails
// the text stays empty and inches are used. A choice made through SetRulerUsesCentimetres takes
// its place, since the query is then skipped.
bool RulerUsesCentimetres() {
    if (!gUnitsKnown) {
        wchar_t measure[4] = L"";
        GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IMEASURE, measure, 4);
        gCentimetres = measure[0] == L'0';
        gUnitsKnown = true;
    }
    return gCentimetres;
}

// Existing rulers keep their tick and grid figures until SetRulerZoom runs again, so a change of
// unit has to be followed by kRulerZoom with a nonzero b, as SendRulerZoom sends it.
void SetRulerUsesCentimetres(bool centimetres) {
    gCentimetres = centimetres;
    gUnitsKnown = true;
}

// Read once and kept for the life of the process. The result is never zero or negative, because
// positions are divided by it.
int32_t RulerPixelsPerInch() {
    static int32_t pixels = 0;
    if (pixels <= 0) {
        HDC screen = GetDC(nullptr);
        pixels = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
        if (screen) ReleaseDC(nullptr, screen);
        if (pixels <= 0) pixels = 96;
    }
    return pixels;
}

// Picks the finest division whose ticks stay far enough apart on screen. In inches at 96 pixels
// and zoom 1200, 1/32 inch is 37 units or 3 pixels, too close, while 1/16 is 75 units or 6 pixels,
// so 16 is chosen. In centimetres 47 units give 4 pixels, which rules out millimetres, and 75
// units give 6, so quarters are chosen.
RulerTicks ComputeRulerTicks(int32_t zoom, int32_t pixelsPerInch, bool centimetres) {
    RulerTicks t = {1, 1};
    if (zoom <= 0) zoom = 1200;
    auto pixels = [&](int32_t units) { return MulDivRound(units, pixelsPerInch, zoom); };
    if (!centimetres) {
        t.ticksPerUnit = 32;
        while (t.ticksPerUnit > 1 && pixels(1200 / t.ticksPerUnit) <= 5) t.ticksPerUnit /= 2;
        return t;
    }
    if (pixels(47) >= 6) t.ticksPerUnit = 10;
    else if (pixels(75) >= 6) t.ticksPerUnit = 4;
    else if (pixels(236) >= 9) t.ticksPerUnit = 2;
    else t.numberStep = pixels(472) >= 9 ? 2 : 4;
    return t;
}

void SetRulerZoom(RulerState* s, int32_t zoom) {
    // Zero would later be a divisor in PixelX, so a zoom that is not positive becomes 1200.
    s->zoom = zoom > 0 ? zoom : 1200;
    s->ticks = ComputeRulerTicks(s->zoom, RulerPixelsPerInch(), RulerUsesCentimetres());
    if (RulerUsesCentimetres()) {
        // A millimetre is 47.24 units, which no whole number expresses. The grid is therefore a
        // ratio: 254 steps in 12000 units, exactly ten inches.
        s->gridUnits = 12000;
        s->gridSteps = 254;
    } else {
        s->gridUnits = 1200;
        s->gridSteps = 16;
    }
}

int RegisterViewRulerClasses(HINSTANCE instance) {
    WNDCLASSW wc = {};
    // Without this style the window would never receive WM_LBUTTONDBLCLK, which opens the dialog.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = RulerWndProc;
    // Room for the one pointer to the RulerState, kept at offset 0.
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = instance;
    wc.hCursor = ArrowCursor();
    wc.lpszClassName = kRulerClass;
    // A class that is already registered counts as success, so repeated calls do no harm.
    if (!RegisterClassW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return 0;
    return RegisterVerticalRulerClass(instance);
}

RulerState* GetRulerState(HWND ruler) {
    if (!ruler || !IsWindow(ruler)) return nullptr;
    wchar_t name[16];
    // The class is checked before the extra bytes are read, because another window's bytes would
    // not hold a RulerState. A longer class name is cut to fit the buffer and still cannot match.
    if (!GetClassNameW(ruler, name, 16) || wcscmp(name, kRulerClass) != 0) return nullptr;
    return reinterpret_cast<RulerState*>(GetWindowLongPtrW(ruler, 0));
}

HWND CreateRuler(HWND parent, HWND viewWindow, View* view) {
    auto* s = static_cast<RulerState*>(AllocMem(sizeof(RulerState)));
    if (!s) return nullptr;
    std::memset(s, 0, sizeof *s);
    s->origin = kInitialOrigin;
    s->textWidth = kInitialWidth;
    // Zero is a valid tab position and a valid pixel column, so "none" needs its own values here
    // and in guideX.
    s->dragTabPosition = kRulerNotSet;
    s->guideX = -1;
    // Must come before the window exists: PaintRuler divides by the number step, which is still
    // zero after the memset.
    SetRulerZoom(s, 1200);
    return CreateRulerWindow(s, kRulerClass, RegisterViewRulerClasses, parent, viewWindow, view, 0, kRulerHeight,
                             kOptionHorizontalRuler, view ? &view->horizontalRuler : nullptr);
}

// The one entry for changing a ruler from outside. What a and b mean depends on the kind; for the
// tab list b is a pointer, which is copied from and not kept. The answer is 0 except for
// kRulerAskHeight, and a window that is not a horizontal ruler is ignored.
int SetRulerValue(HWND ruler, int kind, int32_t a, intptr_t b) {
    RulerState* s = GetRulerState(ruler);
    if (!s) return 0;
    bool changed = false;
    switch (kind) {
        case kRulerTabList: changed = CopyRulerTabList(s, reinterpret_cast<const TabList*>(b)); break;
        case kRulerLeftIndent: changed = SetIndent(&s->leftIndent, &s->leftUndetermined, a, b); break;
        case kRulerFirstLineIndent: changed = SetIndent(&s->firstLineIndent, &s->firstLineUndetermined, a, b); break;
        case kRulerRightIndent: changed = SetIndent(&s->rightIndent, &s->rightUndetermined, a, b); break;
        case kRulerTextLeft:
            changed = s->textLeft != a;
            s->textLeft = a;
            break;
        case kRulerTextWidth:
            changed = s->textWidth != a;
            s->textWidth = a;
            break;
        case kRulerOrigin:
            changed = s->origin != a;
            s->origin = a;
            break;
        case kRulerZoom:
            // A nonzero b forces the recalculation at an unchanged zoom, which is needed after a
            // change of unit.
            if (a != s->zoom || b != 0) {
                SetRulerZoom(s, a);
                changed = true;
            }
            break;
        case kRulerNewTabKind: s->newTabKind = a; break;
        case kRulerDisabled:
            changed = s->disabled != (a ? 1 : 0);
            s->disabled = a ? 1 : 0;
            break;
        case kRulerVisible: s->visible = a ? 1 : 0; break;
        // A hidden ruler reports no height, so a layout that asks leaves no room for it.
        case kRulerAskHeight: return s->visible ? kRulerHeight : 0;
        case kRulerMargins:
            changed = s->leftMargin != a || s->rightMargin != int32_t(b);
            s->leftMargin = a;
            s->rightMargin = int32_t(b);
            break;
        case kRulerRepaint: changed = true; break;
        case kRulerCancelDrag:
            if (s->dragType != kRulerDragNone) {
                DragRulerMarker(s, s->mouseX, s->mouseY);
                // Cleared before the capture is released, because ReleaseCapture sends
                // WM_CAPTURECHANGED at once and that message should find no drag running.
                s->dragType = kRulerDragNone;
                if (GetCapture() == s->window) ReleaseCapture();
                if (s->view) {
                    // No drag result is applied, but the indents in the state have already moved
                    // with the mouse. The cache is reset before the refresh for that reason.
                    ResetRulerCache(s->view);
                    RefreshFormatControls(s->view);
                }
            }
            break;
        default: break;
    }
    RepaintRulerIfChanged(s, changed);
    return 0;
}

// Paints from back to front: strip, text band, ticks and numbers, tab marks, indent markers. A
// disabled ruler stops after the ticks and shows no band.
void PaintRuler(const RulerState* s, HDC dc, int width) {
    const COLORREF strip = StripColour();
    FillRect(dc, 0, 0, width, kRulerHeight, strip);
    const int32_t bandLeft = s->origin;
    const int32_t bandRight = PixelX(s, s->textWidth);
    if (!s->disabled) FillRect(dc, bandLeft, 3, bandRight, 22, kBandColour);

    HFONT font = CreateFontW(-9, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0, L"Arial");
    HGDIOBJ oldFont = SelectObject(dc, font);
    const int ticks = s->ticks.ticksPerUnit > 0 ? s->ticks.ticksPerUnit : 1;
    const int64_t unit = UnitFixed();
    // Fixed point matters for centimetres: a quarter is 118.11 units, so the 40th tick falls at
    // 4724, where adding up a rounded 118 would give 4720.
    const int64_t step = unit / ticks;
    // A disabled ruler also numbers the area outside the text, so its ticks start left of zero and
    // run through the right margin.
    const int32_t first = s->disabled ? -s->textLeft : 0;
    const int32_t last = s->disabled ? s->textWidth + s->rightMargin : s->textWidth;
    const int32_t lowest = -s->leftMargin;
    const int32_t highest = s->textWidth + s->rightMargin;
    // Ticks from the first position, stepped in fixed point so that the
    // rounding of each tick does not add up; whole units counted from 0.
    const int64_t startTick = (int64_t(first) << 16) >= 0 ? ((int64_t(first) << 16) + step - 1) / step
                                                          : -((-(int64_t(first) << 16)) / step);
    // The start is rounded up to the first tick not before the first position: with 75 units per
    // tick and a first position of -100, k starts at -1, which is position -75.
    for (int64_t k = startTick;; ++k) {
        const int64_t fixed = k * step;
        // Negative values are negated before the shift so that both sides of zero round alike.
        const int32_t position = int32_t(fixed >= 0 ? (fixed + 0x8000) >> 16 : -((-fixed + 0x8000) >> 16));
        if (position > last) break;
        if (position < lowest || position > highest) continue;
        const int x = PixelX(s, position);
        if (!s->disabled && (position < 0 || position > s->textWidth || x < bandLeft + 2)) continue;
        // The remainder in C++ takes the sign of k, hence the second addition: with 16 ticks, k =
        // -1 gives 15. The units below are rounded down to match, so k = -16 gives -1 and k = -17
        // gives -2.
        const int64_t inUnit = ((k % ticks) + ticks) % ticks;
        const int64_t units = k >= 0 ? k / ticks : -((-k + ticks - 1) / ticks);
        if (inUnit == 0 && units % s->ticks.numberStep == 0) {
            // A number, unless it would cross an edge of the text band.
            SIZE size = {};
            wchar_t text[16];
            swprintf(text, 16, L"%d", int(units < 0 ? -units : units));
            GetTextExtentPoint32W(dc, text, int(wcslen(text)), &size);
            if (s->disabled || (x - size.cx / 2 > bandLeft && x + size.cx / 2 < bandRight)) DrawNumber(dc, x, 17, int(units));
        } else if (inUnit == 0 || (ticks % 2 == 0 && inUnit == ticks / 2)) {
            // Half units, and whole units whose number is left out by the number step, get the
            // long tick.
            VerticalLine(dc, x, 10, 16, kInkColour);
        } else {
            VerticalLine(dc, x, 12, 14, kInkColour);
        }
    }
    // A font must not be deleted while it is selected, so the old one goes back first.
    SelectObject(dc, oldFont);
    DeleteObject(font);
    if (s->disabled) return;

    // Tab stops, then the default tab marks after the last stop.
    int32_t after = s->leftIndent;
    if (s->tabs) {
        for (int i = 0; i < s->tabs->count; ++i) {
            const TabStop& t = s->tabs->stops[i];
            DrawTabMark(dc, PixelX(s, t.position), t.kind & 3);
            // Default marks begin beyond both the left indent and the furthest stop.
            if (t.position > after) after = t.position;
        }
        const int32_t distance = s->tabs->defaultDistance;
        // A distance of zero would divide by zero and never end the loop below.
        if (distance > 0 && distance != kRulerNotSet) {
            const int32_t right = s->textWidth - s->rightIndent;
            // Starts at the next multiple strictly past the last stop: with a distance of 600,
            // both 600 and 700 lead to 1200.
            for (int32_t p = (after / distance + 1) * distance; p <= right; p += distance) {
                if (p < s->leftIndent) continue;
                VerticalLine(dc, PixelX(s, p), 20, 24, kInkColour);
            }
        }
    }
    DrawIndentMarker(dc, PixelX(s, s->leftIndent), kRulerDragLeft, s->leftUndetermined != 0);
    // The first-line indent is relative to the left indent, and the right indent is measured
    // inwards from the end of the text width.
    DrawIndentMarker(dc, PixelX(s, s->leftIndent + s->firstLineIndent), kRulerDragFirstLine,
                     s->firstLineUndetermined != 0);
    DrawIndentMarker(dc, PixelX(s, s->textWidth - s->rightIndent), kRulerDragRight, s->rightUndetermined != 0);
    DrawIndentMarker(dc, PixelX(s, s->leftIndent), kRulerDragBox, s->leftUndetermined != 0);
}

// Sends one value to the rulers of all views whose document has a viewMode of 0 or 1. For vertical
// rulers b is cut to 32 bits, so a pointer can be sent only to horizontal ones.
void SendToAllRulers(int horizontal, int kind, int32_t a, intptr_t b) {
    for (View* view = FirstView(); view; view = view->nextView) {
        if (!view->document || view->document->viewMode > 1) continue;
        if (!AcquireViewDC(view)) break;
        if (horizontal) SetRulerValue(view->horizontalRuler, kind, a, b);
        else VerticalRulerSetValue(view->verticalRuler, kind, a, int32_t(b));
        ReleaseViewDC(view);
    }
}

int ToggleHorizontalRulerOption() {
    return ToggleRulerOption(kOptionHorizontalRuler, TEXT_ID(16747), nullptr, L"0") ? 1 : 0;
}

int ToggleVerticalRulerOption() { return ToggleRulerOption(kOptionVerticalRuler, TEXT_ID(16748), L"1", nullptr) ? 1 : 0; }

void SendRulerZoom(View* view, int32_t zoom) {
    if (!view) return;
    SetRulerValue(view->horizontalRuler, kRulerZoom, zoom, 1);
    VerticalRulerSetValue(view->verticalRuler, kRulerZoom, zoom, 1);
}

int GetRulerDragType(View* view) {
    const RulerState* s = view ? GetRulerState(view->horizontalRuler) : nullptr;
    return s ? s->dragType : 0;
}

// The inverse of PixelX, rounded to the grid. At 96 pixels, zoom 1200 and origin 118, x = 200 is
// 1025 units, which is 13.67 sixteenths; 14 steps make 1050 units, and the returned pixel is 202.
int SnapRulerPosition(const RulerState* s, int x, int32_t* position) {
    const int32_t raw = MulDivRound(x - s->origin, s->zoom, RulerPixelsPerInch());
    // Whole steps of the grid (1/16 inch or 1 mm).
    const int32_t steps = MulDivRound(raw, s->gridSteps, s->gridUnits);
    const int32_t snapped = MulDivRound(steps, s->gridUnits, s->gridSteps);
    if (position) *position = snapped;
    return PixelX(s, snapped);
}

// Finds what lies under the point and starts its drag. The order of the tests decides between
// markers at the same place: when both left markers coincide, a press above row 13 takes the first
// line, rows 13 to 20 the left indent and rows from 21 the box. Anything else between the indents
// is a tab, existing or new.
int BeginRulerDrag(RulerState* s, int x, int y) {
    const int32_t p = MulDivRound(x - s->origin, s->zoom, RulerPixelsPerInch());
    const int32_t g = RulerUsesCentimetres() ? 12000 / 254 : 1200 / 16;
    const int32_t A = s->leftIndent, B = A + s->firstLineIndent, R = s->textWidth - s->rightIndent;
    auto within = [&](int32_t v, int32_t tolerance) { return p >= v - tolerance && p <= v + tolerance; };
    // These limits serve the left indent, first line and tab; the right indent and the box set
    // their own.
    s->dragMinX = PixelX(s, -s->leftMargin);
    s->dragMaxX = PixelX(s, R);
    int type = kRulerDragNone;
    if (y >= 13 && y <= 21 && within(R, g)) {
        type = kRulerDragRight;
        // The right indent may not pass whichever of the two left edges lies further right.
        s->dragMinX = PixelX(s, A > B ? A : B);
        s->dragMaxX = PixelX(s, s->textWidth + s->rightMargin);
    } else if (y >= 21 && within(A, g)) {
        type = kRulerDragBox;
        // The first line stays between the left margin and the right indent.
        const int32_t shift = B - A;
        // With a left margin of 1200 and a first line hanging by 300, the box stops at -900, where
        // the first line reaches -1200.
        const int32_t low = -s->leftMargin - (shift < 0 ? shift : 0);
        const int32_t high = R - (shift > 0 ? shift : 0);
        s->dragMinX = PixelX(s, low);
        s->dragMaxX = PixelX(s, high);
    } else if (y >= 13 && within(A, g)) {
        type = kRulerDragLeft;
    } else if (within(B, g)) {
        type = kRulerDragFirstLine;
    } else if (s->tabs && p >= (A < B ? A : B) && p <= R) {
        type = kRulerDragTab;
        int kind = 0, leader = 0;
        // An existing stop is taken out of the ruler's list for the length of the drag, and
        // EndRulerDrag puts it back at its new place. If none is near, the drag creates one of the
        // current new kind.
        const int found = RemoveTabStopNear(s->tabs, p, g / 2, &kind, &leader);
        if (found != kNoTabPosition) {
            s->dragTabPosition = found;
            s->dragTabKind = kind >= 0 && kind <= 3 ? kind : s->newTabKind;
            s->dragTabLeader = leader;
        } else {
            s->dragTabPosition = kRulerNotSet;
            s->dragTabKind = s->newTabKind;
            s->dragTabLeader = 0;
        }
        s->tabDeleted = 0;
    }
    s->dragType = type;
    s->dragRaw = p;
    // No real position equals this value, so the first DragRulerMarker call below always counts as
    // a move and draws the guide line.
    s->dragValue = kRulerNotSet;
    s->mouseX = x;
    s->mouseY = y;
    if (type != kRulerDragNone) DragRulerMarker(s, x, y);
    return type;
}

void DragRulerMarker(RulerState* s, int x, int y) {
    if (s->dragType == kRulerDragNone) return;
    if (x < s->dragMinX) x = s->dragMinX;
    if (x > s->dragMaxX) x = s->dragMaxX;
    int32_t position = 0;
    const int snappedX = SnapRulerPosition(s, x, &position);
    s->mouseX = x;
    s->mouseY = y;
    // Pulling a tab below row 24 marks it for removal, and moving back up cancels that. It must
    // precede the early return, since a purely vertical move leaves the position unchanged.
    if (s->dragType == kRulerDragTab) s->tabDeleted = y > 24 ? 1 : 0;
    if (position == s->dragValue) return;
    s->dragValue = position;
    switch (s->dragType) {
        case kRulerDragLeft: {
            // The first line keeps its place on the page while the left indent moves: 600 with a
            // first line of 300 dragged to 750 leaves 150. The box changes the left indent alone,
            // so the first line travels with it.
            const int32_t B = s->leftIndent + s->firstLineIndent;
            s->leftIndent = position;
            s->firstLineIndent = B - position;
            break;
        }
        case kRulerDragFirstLine: s->firstLineIndent = position - s->leftIndent; break;
        case kRulerDragRight: s->rightIndent = s->textWidth - position; break;
        case kRulerDragBox: s->leftIndent = position; break;
        default: break;
    }
    // The marker leaves its old place for the new one; the guide line
    // through the view follows.
    if (s->window && s->dragType == kRulerDragBox) {
        InvalidateRect(s->window, nullptr, FALSE);  // the first-line marker moves with the box
    } else if (s->window) {
        // guideX still holds the old column here; DrawRulerGuideLine overwrites it, so it has to
        // be called last.
        InvalidateRulerMarker(s->window, s->guideX, s->dragType, s->dragTabKind);
        InvalidateRulerMarker(s->window, snappedX, s->dragType, s->dragTabKind);
    }
    DrawRulerGuideLine(s, snappedX);
}

// Settles the marker at the last mouse position, then reports all values and returns the ruler to
// rest. For a tab, an old position of kRulerNotSet means a new stop and a new position of
// kRulerNotSet means a deleted one. The tab fields count only when the type is a tab drag;
// otherwise they may be left from an earlier one.
RulerDragResult EndRulerDrag(RulerState* s) {
    RulerDragResult r = {};
    DragRulerMarker(s, s->mouseX, s->mouseY);
    r.type = s->dragType;
    r.leftIndent = s->leftIndent;
    r.firstLineIndent = s->firstLineIndent;
    r.rightIndent = s->rightIndent;
    r.tabOldPosition = s->dragTabPosition;
    r.tabKind = s->dragTabKind;
    r.tabLeader = s->dragTabLeader;
    r.tabPosition = kRulerNotSet;
    if (s->dragType == kRulerDragTab && !s->tabDeleted && s->dragValue != kRulerNotSet) {
        r.tabPosition = s->dragValue;
        TabStop stop = {uint8_t(s->dragTabKind), uint8_t(s->dragTabLeader), int16_t(s->dragValue)};
        if (s->tabs) {
            // The list that comes back replaces the held one; on null the old list stays in use.
            if (TabList* grown = AddTabStop(s->tabs, &stop, kTabReplace)) s->tabs = grown;
        }
    }
    s->dragType = kRulerDragNone;
    DrawRulerGuideLine(s, -1);
    if (s->window) {
        RECT rows = {0, 14, 32767, kRulerHeight};
        InvalidateRect(s->window, &rows, TRUE);
    }
    return r;
}

// The ruler owns its copy of the list, and null clears it. An equal list is not copied again,
// which also spares the repaint.
bool CopyRulerTabList(RulerState* s, const TabList* list) {
    if (list && s->tabs && TabListsEqual(list, s->tabs)) return false;
    if (!list && !s->tabs) return false;
    FreeMem(s->tabs);
    s->tabs = list ? CopyTabList(list) : nullptr;
    return true;
}

void InvalidateRulerMarker(HWND ruler, int x, int dragType, int) {
    // A negative x stands for "no guide line yet", as at the start of a drag.
    if (!ruler || x < 0) return;
    RECT box;
    if (dragType == kRulerDragFirstLine)
        box = {x - 8, 3, x + 9, 13};
    else if (dragType == kRulerDragTab)
        box = {x - 9, 10, x + 10, 23};  // the widest tab bitmap, shifted left by up to 9
    else
        box = {x - 8, 14, x + 9, 25};
    // No erasing is needed, because PaintRuler fills the whole strip itself.
    InvalidateRect(ruler, &box, FALSE);
}

// Moves the guide line to x, given in the ruler's own pixels, or removes it when x is -1. guideX
// must always tell which column is inverted at the moment, because that column is inverted again
// to restore it.
void DrawRulerGuideLine(RulerState* s, int x) {
    HWND target = s->viewWindow;
    // Inverted twice the old line is gone.
    auto invert = [&](int at) {
        if (!target || at < 0) return;
        RECT client{};
        GetClientRect(target, &client);
        POINT p{at, 0};
        if (s->window) MapWindowPoints(s->window, target, &p, 1);
        HDC dc = GetDC(target);
        PatBlt(dc, p.x, 0, 1, client.bottom, DSTINVERT);
        ReleaseDC(target, dc);
    };
    // Going on with the same x would invert it twice, changing nothing but causing a flicker.
    if (s->guideX == x) return;
    invert(s->guideX);
    s->guideX = x;
    invert(x);
}

void SetRulerTabKind(View* view, int kind) {
    if (!view) return;
    SetRulerValue(view->horizontalRuler, kRulerNewTabKind, kind, 0);
    // The strip's message counts kinds from 1, the ruler from 0.
    BroadcastStripCommand(kStripItemTabKind, kStripMessageTabKind, kind + 1);
}

int OpenSectionDialogAtPoint(RulerState* s, int x) {
    View* view = s ? s->view : nullptr;
    if (!view || !view->document || !view->window) return 0;
    POINT p{x, 0};
    if (s->window) MapWindowPoints(s->window, view->window, &p, 1);
    const HitResult hit = HitTestViewPoint(view, p.x, 0, kHitKeepEnds, nullptr);
    Document* doc = view->document;
    // A point that hits no existing page falls back to the first visible one, so the dialog still
    // opens.
    const int page = hit.kind != kHitNone && hit.page >= 0 && hit.page < doc->pageCount ? hit.page
                                                                                       : FirstVisiblePage(view);
    return RunPageHeaderFooterDialog(doc, page, -1, 0);
}

// Starts pulling a guide line out of the ruler into the view. The x is in ruler pixels and is
// mapped to the view first; if it hits nothing, the guide begins with page -1.
int BeginRulerViewDrag(View* view, int x) {
    if (!view || !view->window) return 0;
    HWND ruler = view->horizontalRuler;
    POINT p{x, 0};
    if (ruler) MapWindowPoints(ruler, view->window, &p, 1);
    const HitResult hit = HitTestViewPoint(view, p.x, 0, kHitKeepEnds, nullptr);
    view->tool = kGuideDragHorizontal;
    AllowGuidePageChange();
    BeginGuideDrag(view, GuideHit{hit.kind != kHitNone ? hit.page : -1, hit.x, hit.y, -1}, 0);
    SetViewDragRunning(true);
    // The button went down over the ruler, so the view must capture the mouse to receive the moves
    // and the release.
    SetCapture(view->window);
    return 1;
}
