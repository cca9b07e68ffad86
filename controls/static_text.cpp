/*
 * Implements static controls: text, frames, filled rectangles and icons, drawn either without a
 * window inside a dialog or as windows of class DVSTATIC. Both ways end in StaticHandleMessage,
 * which changes the StaticRecord and calls PaintStatic to draw it by type. The record owns its
 * copy of the text, allocated from the container's pool, and owns its icon only when iconOwned is
 * set. RegisterStaticClass also stores the module that numbered icons are loaded from, so it has
 * to run before such an icon is painted.
 */
#include "controls/static_text.h"

#include <cstring>
#include <cwchar>

#include "base/memory.h"
#include "base/string_functions.h"
#include "base/text_file.h"
#include "controls/control_painters.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/fonts.h"
#include "graphics/pens_brushes.h"
#include "graphics/primitives.h"
#include "graphics/text_runs.h"
#include "services/application_record.h"
#include "services/char_classes.h"
#include "services/language_file.h"
#include "controls/window_services.h"

namespace {

HINSTANCE gIconInstance = nullptr;

// The low four bits of the style are one type number, not flags; the bits above them are flags.
uint32_t TypeOf(const StaticRecord* s) { return s->style & 0xF; }
int32_t TextLength(const StaticRecord* s) { return s->text ? int32_t(wcslen(s->text)) : 0; }
bool Disabled(const StaticRecord* s) { return (s->style & kControlDisabled) != 0; }

void FillRectWith(DeviceContext* dc, int32_t l, int32_t t, int32_t r, int32_t b, int brush) {
    RECT rect = {l, t, r, b};
    FillLogicalRect(dc, &rect, GetStockBrush(brush));
}

void FrameWith(DeviceContext* dc, const RECT& r, int brush) {
    DrawFrameRect(dc, r.left, r.top, r.right, r.bottom, 1, 1, GetStockBrush(brush));
}

// Brush 9 needs both look 4 and colour flag 0x40, which kStSetColour sets with wParam 2; otherwise
// brush 14 is used.
void FillStaticBackground(const StaticRecord* s, DeviceContext* dc, const RECT& r) {
    FillLogicalRect(dc, &r, GetStockBrush(UiLook() == 4 && (s->colourFlags & 0x40) ? 9 : 14));
}

// Invalidates what a change of text repaints.
void InvalidateText(DialogRecord* container, StaticRecord* s) {
    RECT r = ControlRect(s);
    const int look = UiLook();
    // The border is left out of the rectangle, so a change of text does not redraw the frame. How
    // much is cut off depends on the look that drew the border.
    if (((s->style & kStaticBordered) && (look & (1 | 2 | 8))) || (s->style & kStaticSunkenField)) {
        r.left += 2;
        r.top += 2;
        r.right -= 1;
        r.bottom -= 1;
    } else if (s->style & kStaticBordered) {
        InflateRect(&r, -1, -1);
    }
    InvalidateControlRect(container, &r, TRUE);
}

LRESULT SetStaticText(DialogRecord* container, StaticRecord* s, LPARAM lParam) {
    wchar_t fromFile[513];
    const wchar_t* text = reinterpret_cast<const wchar_t*>(lParam);
    // Values below 65536 cannot be pointers on Windows, so they are taken as text ids of the
    // language file. Zero gives an empty text.
    if (uintptr_t(lParam) < 65536) {
        fromFile[0] = 0;
        if (lParam) GetLanguageString(uint32_t(lParam), fromFile, 513);
        text = fromFile;
    }
    if (!text) text = L"";
    // An unchanged text returns before anything is allocated or repainted. Setting an empty text
    // on a control that has none also counts as unchanged.
    if (CompareWideStrings(text, s->text ? s->text : L"", 1) == 0 && (s->text || !text[0])) return 0;
    const uint32_t length = uint32_t(wcslen(text));
    // The copy is complete before the old text is freed. A failed allocation therefore loses
    // nothing, and the source may even point into the old text.
    wchar_t* copy = static_cast<wchar_t*>(PoolAlloc(container->pool, (length + 1) * 2));
    if (!copy) return -1;  // the old text stays
    memcpy(copy, text, (length + 1) * 2);
    if (s->text) PoolFree(s->text);
    s->text = copy;
    InvalidateText(container, s);
    return 0;
}

// The layers take 1 pixel of frame, 1 of outer bevel, 2 of band and 1 of inner bevel with the two
// brushes swapped. That makes 5, the inset PaintStaticText uses for the panel, so change both
// together.
void DrawRaisedPanel(DeviceContext* dc, const RECT& r) {
    FrameWith(dc, r, 16);
    RECT in = r;
    InflateRect(&in, -1, -1);
    FillRectWith(dc, in.left, in.top, in.right, in.top + 1, 11);
    FillRectWith(dc, in.left, in.top, in.left + 1, in.bottom, 11);
    FillRectWith(dc, in.left, in.bottom - 1, in.right, in.bottom, 10);
    FillRectWith(dc, in.right - 1, in.top, in.right, in.bottom, 10);
    InflateRect(&in, -1, -1);
    DrawFrameRect(dc, in.left, in.top, in.right, in.bottom, 2, 2, GetStockBrush(9));
    InflateRect(&in, -2, -2);
    FillRectWith(dc, in.left, in.top, in.right, in.top + 1, 10);
    FillRectWith(dc, in.left, in.top, in.left + 1, in.bottom, 10);
    FillRectWith(dc, in.left, in.bottom - 1, in.right, in.bottom, 11);
    FillRectWith(dc, in.right - 1, in.top, in.right, in.bottom, 11);
}

bool MayBreakAfter(wchar_t c) {
    return c == L' ' || c == L',' || c == L';' || c == L'!' || c == L'?' || GetCharBlockKind(c) == 2;
}

// Draws one line, aligned by the style. Sunken fields measure and draw the text literally, while
// the others treat & as a mnemonic mark; measuring and drawing must use the same kind or the
// alignment shifts.
void DrawLine(const StaticRecord* s, DeviceContext* dc, const RECT& area, int32_t inset, int32_t y,
              const wchar_t* text, int32_t length, PenObject* pen, bool sunken) {
    SIZE size = {0, 0};
    if (sunken)
        MeasureTextRun(dc, text, length, &size);
    else
        MeasureMnemonicText(dc, text, length, &size);
    const int32_t left = area.left + inset, right = area.right - inset;
    int32_t x = left;
    // A line that fills or exceeds the width starts at the left whatever the alignment, so its
    // beginning stays visible. With an area from 0 to 100, inset 2 and a text 40 wide, centred
    // text starts at 30 and right-aligned text at 58.
    if (size.cx < right - left) {
        if (s->style & kStaticCentred)
            x = (left + right - size.cx) / 2;
        else if (s->style & kStaticRight)
            x = right - size.cx;
    }
    RECT clip = area;
    if (UiLook() == 4) clip.top -= 1;
    if (sunken)
        DrawTextRun(dc, x, y, 4, &clip, text, length, nullptr, 0);
    else
        DrawMnemonicText(dc, x, y, 4, &clip, text, length, pen);
}

// Paints the decoration first, then the text in the area left over. The first matching style wins
// in the order raised panel, border, sunken field, fill only. The sunken flag still switches the
// text to literal drawing when another decoration wins.
void PaintStaticText(DialogRecord* container, StaticRecord* s, DeviceContext* dc) {
    const RECT r = ControlRect(s);
    RECT area = r;
    int32_t inset = 0;
    const int look = UiLook();
    const bool sunken = (s->style & kStaticSunkenField) != 0;
    if (s->style & kStaticRaisedPanel) {
        FillStaticBackground(s, dc, r);
        DrawRaisedPanel(dc, r);
        InflateRect(&area, -5, -5);
        FillLogicalRect(dc, &area, GetStockBrush(9));
    } else if (s->style & kStaticBordered) {
        FillStaticBackground(s, dc, r);
        if (look & (1 | 2 | 8)) {
            DrawFieldFrame(dc, &r, 0, IsTabbedDialogRecord(container));
            inset = 2;
        } else {
            RECT frame = {r.left, r.top, r.right - 1, r.bottom - 1};
            FrameWith(dc, frame, 16);
            area = {r.left + 1, r.top + 1, r.right - 2, r.bottom - 2};
            inset = 1;
        }
    } else if (sunken) {
        FillStaticBackground(s, dc, r);
        if (look == 4) {
            if (App().stripHandlingMessage) FillLogicalRect(dc, &r, GetStockBrush(8));
            RECT frame = {r.left, r.top, r.right, r.bottom + 1};
            FrameWith(dc, frame, 5);
        } else {
            FillRectWith(dc, r.left, r.top, r.right, r.top + 1, 10);
            FillRectWith(dc, r.left, r.top, r.left + 1, r.bottom, 10);
            FillRectWith(dc, r.left, r.bottom - 1, r.right, r.bottom, 11);
            FillRectWith(dc, r.right - 1, r.top, r.right, r.bottom, 11);
        }
        area = {r.left + 2, r.top + 2, r.right - 1, r.bottom - 1};
        inset = 2;
    } else if (s->style & kStaticFillOnly) {
        FillStaticBackground(s, dc, r);
    }
    const int32_t length = TextLength(s);
    // Background and frame are already drawn here, so an empty control still shows them.
    if (!length) return;
    FontObject* font = s->font ? s->font : GetDialogFont();
    SetDCFont(dc, font);
    SetDCBackColour(dc, kTransparent);
    // The control's own background covers just the text area, inside the frame. If the brush
    // cannot be made, the text is drawn on the background already there.
    if (s->colourFlags & 0x10) {
        BrushObject* brush = CreateBrush(kBrushSolid, s->backColour, 0, s->backColour);
        if (brush) {
            FillLogicalRect(dc, &area, brush);
            DestroyBrush(brush);
        }
    }
    const bool enabled = !Disabled(s);
    // A colour set by the owner applies only while the control is enabled; a disabled one uses the
    // system's grey text.
    SetDCTextColour(dc, (s->colourFlags & 0x20) && enabled ? s->textColour
                        : enabled                         ? GetSysColorOrNone(COLOR_WINDOWTEXT)
                                                          : GetSysColorOrNone(COLOR_GRAYTEXT));
    PenObject* pen = GetStockPen(enabled ? 26 : 24);
    SIZE size = {0, 0};
    if (sunken)
        MeasureTextRun(dc, s->text, length, &size);
    else
        MeasureMnemonicText(dc, s->text, length, &size);
    FontMetrics metrics = {};
    UpdateFontMetrics(dc, font, &metrics);
    const int32_t lineHeight = metrics.height ? metrics.height : size.cy;
    int32_t top = area.top + inset - (sunken ? 1 : 0);
    // Text too tall for the area moves up until its bottom fits: with top 10, bottom 20 and height
    // 16 it starts at 4.
    if (top + size.cy > area.bottom) top = area.bottom - size.cy;
    UINT oldAlign = 0;
    const bool baseline = (font->style & (kFontUnderline | kFontStrikeOut)) != 0;
    // Underlined and struck-out fonts are placed by their baseline, so the start moves down by the
    // ascent plus 1. The old alignment is put back at the end because the device context is shared
    // with later drawing.
    if (baseline) {
        oldAlign = SetDCTextAlign(dc, TA_BASELINE);
        top += metrics.ascent + 1;
    }
    const int32_t width = area.right - area.left - 2 * inset;
    const bool hasLineFeed = wcschr(s->text, L'\n') != nullptr;
    // One line is enough when there is no line feed and the text fits or may not wrap. Everything
    // else goes through the loop, which measures character by character.
    if (!hasLineFeed && (size.cx <= width || (s->style & kStaticNoWrap))) {
        DrawLine(s, dc, area, inset, top, s->text, length, pen, sunken);
    } else {
        BindFontToDC(dc, font);
        // start is the first character of the current line, and sum is the width of the characters
        // from there up to i.
        int32_t start = 0, sum = 0, y = top;
        const bool wrap = !(s->style & kStaticNoWrap);
        for (int32_t i = 0; i < length; ++i) {
            const wchar_t c = s->text[i];
            if (c == L'\n') {
                int32_t end = i;
                // The carriage return of a CR LF pair is not drawn. An empty line still moves y
                // down.
                if (end > start && s->text[end - 1] == L'\r') --end;
                DrawLine(s, dc, area, inset, y, s->text + start, end - start, pen, sunken);
                y += lineHeight;
                start = i + 1;
                sum = 0;
                continue;
            }
            // A mnemonic mark takes no width, so it must not count towards the wrap; in a sunken
            // field it is an ordinary character.
            if (c == L'&' && !sunken) continue;
            sum += GetCharWidthCached(font, c);
            // Requiring i > start puts at least one character on each line, so a very narrow
            // control cannot stall on empty lines.
            if (wrap && sum > width && i > start) {
                int32_t brk = -1;
                // The search runs back from the overflowing character, and k is where the next
                // line would start. If "ab cd" overflows at d (i = 4), k = 3 follows the space, so
                // "ab " is drawn and "cd" carries on.
                for (int32_t k = i; k > start; --k) {
                    const wchar_t before = s->text[k - 1], after = s->text[k];
                    if (MayBreakAfter(before) && !IsNoLineEndChar(before) && !IsNoLineStartChar(after)) {
                        brk = k;
                        break;
                    }
                }
                // With no permitted break the line is cut right before the character that
                // overflowed.
                if (brk < 0) brk = i;
                DrawLine(s, dc, area, inset, y, s->text + start, brk - start, pen, sunken);
                y += lineHeight;
                start = brk;
                sum = 0;
                // The characters carried over, including i itself, are measured again because the
                // outer loop goes on with i + 1.
                for (int32_t k = start; k <= i; ++k)
                    if (s->text[k] != L'&' || sunken) sum += GetCharWidthCached(font, s->text[k]);
            }
        }
        if (start < length) DrawLine(s, dc, area, inset, y, s->text + start, length - start, pen, sunken);
    }
    if (baseline) SetDCTextAlign(dc, oldAlign);
}

// Draws the control by its type number; unknown types draw nothing. Without a device context from
// the caller the dialog's own is used.
void PaintStatic(DialogRecord* container, StaticRecord* s, DeviceContext* dc) {
    if (!dc) dc = GetDialogDC(container);
    if (!dc) return;
    const RECT r = ControlRect(s);
    const int look = UiLook();
    switch (TypeOf(s)) {
        case kStaticText: PaintStaticText(container, s, dc); break;
        case kStaticSunkenFrame:
            if (look & (1 | 2 | 8)) {
                PenObject* old = dc->currentPen;
                SetDCPen(dc, GetStockPen(23));
                MoveToLogical(dc, r.left, r.bottom - 1);
                LineToLogical(dc, r.left, r.top);
                LineToLogical(dc, r.right - 1, r.top);
                // The second pen draws the bottom and right edges last, so it covers the corners
                // they share with the first two.
                SetDCPen(dc, GetStockPen(21));
                MoveToLogical(dc, r.left, r.bottom - 1);
                LineToLogical(dc, r.right, r.bottom - 1);
                MoveToLogical(dc, r.right - 1, r.top);
                LineToLogical(dc, r.right - 1, r.bottom);
                SetDCPen(dc, old);
            } else {
                FrameWith(dc, r, 5);
            }
            break;
        case kStaticBlackRect: FillLogicalRect(dc, &r, GetStockBrush(5)); break;
        case kStaticGreyFrame: FrameWith(dc, r, 1); break;
        case kStaticGreyRect: FillLogicalRect(dc, &r, GetStockBrush(1)); break;
        case kStaticWhiteFrame: FrameWith(dc, r, 4); break;
        case kStaticWhiteRect: FillLogicalRect(dc, &r, GetStockBrush(4)); break;
        case kStaticIcon:
            // The icon is loaded at the first paint, when the text is a decimal resource number:
            // "128" loads icon 128. The record then owns it. A failed load is tried again at the
            // next paint.
            if (!s->icon && s->text) {
                int id = 0;
                if (swscanf(s->text, L"%d", &id) == 1 && id > 0) {
                    const uintptr_t icon = LoadProgramIcon(gIconInstance, id, 1);
                    if (icon) {
                        s->icon = icon;
                        s->iconOwned = 1;
                    }
                }
            }
            if (s->icon) DrawIconAt(dc, r.left, r.top, s->icon, nullptr, Disabled(s) ? 0 : 1);
            break;
        case kStaticBackground: FillStaticBackground(s, dc, r); break;
        default: break;
    }
}

}  // namespace

HINSTANCE GetStaticIconInstance() { return gIconInstance; }

ControlRecord* CreateStaticRecord(DialogRecord* container, const wchar_t* text, const RECT* rect, uint32_t id,
                                  uint32_t style, ControlRecord* owner, ControlHandler notify) {
    auto* s = static_cast<StaticRecord*>(PoolAlloc(container->pool, sizeof(StaticRecord)));
    if (!s) return nullptr;
    SetControlHeader(s, kControlStatic, id, rect, style, owner, StaticHandleMessage, notify);
    s->backColour = 0xFFFFFF;
    // The text goes through SetStaticText, so a small number in place of a pointer works as a text
    // id here too. If the copy fails, the record is freed and the caller gets null.
    if (text && SetStaticText(container, s, reinterpret_cast<LPARAM>(text)) < 0) {
        PoolFree(s);
        return nullptr;
    }
    return s;
}

LRESULT StaticHandleMessage(DialogRecord* container, ControlRecord* control, UINT message, WPARAM wParam,
                            LPARAM lParam) {
    ControlHandlerScope scope(container);
    auto* s = static_cast<StaticRecord*>(control);
    switch (message) {
        // An owned icon is destroyed in either case, and the fields are cleared so that a second
        // WM_DESTROY does not destroy it again. The text and the record are freed only when wParam
        // is not zero, after which the record must not be used.
        case WM_DESTROY:
            if (s->iconOwned && s->icon) DestroyIconByName(s->icon);
            s->icon = 0;
            s->iconOwned = 0;
            if (wParam) {
                if (s->text) PoolFree(s->text);
                PoolFree(s);
            }
            return 0;
        case WM_SIZE:
            // Only the record changes; nothing is repainted here.
            s->right = s->left + LOWORD(lParam);
            s->bottom = s->top + HIWORD(lParam);
            return 0;
        case WM_ENABLE: return SetControlEnabled(container, s, int(wParam));
        case WM_SETTEXT: return SetStaticText(container, s, lParam);
        case WM_GETTEXT: {
            wchar_t* buffer = reinterpret_cast<wchar_t*>(lParam);
            const int32_t capacity = int32_t(wParam);
            // A control without text returns 0 and leaves the buffer untouched, so the caller
            // cannot rely on a terminator then.
            if (!buffer || capacity <= 0 || !s->text) return 0;
            int32_t n = TextLength(s);
            // One unit is kept for the terminator, and the count returned excludes it: "Hello"
            // with room for 4 gives "Hel" and 3.
            if (n > capacity - 1) n = capacity - 1;
            memcpy(buffer, s->text, size_t(n) * 2);
            buffer[n] = 0;
            return n;
        }
        case WM_PAINT: PaintStatic(container, s, reinterpret_cast<DeviceContext*>(wParam)); return 1;
        // A static control has no use for keys, so characters and keys go to the second handler
        // under message numbers of their own.
        case WM_CHAR: return CallControlSecondHandler(container, s, kMsgUnusedChar, wParam, lParam);
        case kMsgKey: return CallControlSecondHandler(container, s, kMsgUnusedKey, wParam, lParam);
        case kMsgSetFont:
            s->font = reinterpret_cast<FontObject*>(wParam);
            // A nonzero lParam fits the height to one line of the new font. The record only refers
            // to the font and does not free it; null means the dialog font.
            if (lParam) {
                DeviceContext* dc = GetDialogDC(container);
                FontMetrics metrics = {};
                if (dc && UpdateFontMetrics(dc, s->font ? s->font : GetDialogFont(), &metrics))
                    s->bottom = s->top + metrics.height;
            }
            return 0;
        case kMsgGetFont: return reinterpret_cast<LRESULT>(s->font);
        case kStSetIcon:
            // The previous icon is destroyed only if the record owned it. The high word of lParam
            // says whether the new one is handed over.
            if (s->iconOwned && s->icon) DestroyIconByName(s->icon);
            s->icon = uintptr_t(wParam);
            s->iconOwned = HIWORD(lParam) ? 1 : 0;
            InvalidateControl(container, s, TRUE);
            return 0;
        case kStSetColour:
            // wParam picks background (0), text colour (1) or the look 4 background flag (2). The
            // flags are only ever added, so a colour once set can be replaced but not withdrawn.
            if (wParam == 0) {
                s->colourFlags |= 0x10;
                s->backColour = COLORREF(lParam);
            } else if (wParam == 1) {
                s->colourFlags |= 0x20;
                s->textColour = COLORREF(lParam);
            } else if (wParam == 2) {
                s->colourFlags |= 0x40;
            }
            InvalidateControl(container, s, TRUE);
            return 0;
        case kStSetStyle:
            // Zero is ignored; any other value replaces the whole style, type and disabled flag
            // included, without a repaint.
            if (lParam) s->style = uint32_t(lParam);
            return 0;
        case kMsgMove: return SetControlRect(container, s, reinterpret_cast<const RECT*>(lParam));
        case kMsgPaintRegion: {
            HRGN region = reinterpret_cast<HRGN>(wParam);
            if (!region) return 0;
            // The caller supplies the region, and it is set to the control's full rectangle
            // whatever the type draws.
            SetRectRgn(region, s->left, s->top, s->right, s->bottom);
            return 1;
        }
        default: return 0;
    }
}

namespace {

bool StaticPasses(UINT m) {
    switch (m) {
        case WM_SIZE:
        case WM_SETTEXT:
        case WM_GETTEXT:
        case WM_CHAR:
        case kMsgKey:
        case kMsgSetFont:
        case kMsgGetFont: return true;
        // The control's own messages are passed as a range, so a new one is covered only if its
        // number lies between these two.
        default: return m >= kStSetIcon && m <= kStSetStyle;
    }
}

const ControlClassRoute kStaticRoute = {CreateStaticRecord, 512, StaticPasses, false};

}  // namespace

LRESULT CALLBACK StaticWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SIZE) {
        // In its own window the control starts at the origin. This must come before the message is
        // run, because WM_SIZE works out right and bottom from left and top.
        if (ControlWindowRecord* r = GetControlWindowRecord(window)) r->control->left = r->control->top = 0;
    }
    return RunControlWindow(kStaticRoute, window, message, wParam, lParam);
}

int RegisterStaticClass(HINSTANCE instance) {
    // The instance is stored before registration, so it is set even when RegisterClassW fails and
    // 0 is returned.
    gIconInstance = instance;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = StaticWndProc;
    // Reserves room for one pointer-sized value in each window.
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = instance;
    wc.hCursor = ArrowCursor();
    wc.lpszClassName = L"DVSTATIC";
    return RegisterClassW(&wc) ? 1 : 0;
}
