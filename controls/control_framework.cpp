/*
 * Runs controls that are plain records inside a container, and lets one such record fill a window
 * of its own. Messages enter a control through its handler pointer, and its reports leave through
 * its notify pointer. Mouse capture, the timer and the cached device context live in the
 * container, because the controls have no window. RunControlWindow builds a private container and
 * control on WM_CREATE, routes later messages to them and takes them down on WM_DESTROY. Helpers
 * at the end measure and draw labels with & marks.
 */
#include "controls/control_framework.h"

#include <cstring>

#include "base/memory.h"
#include "controls/button.h"
#include "controls/combo_box.h"
#include "controls/edit_control.h"
#include "controls/list_box.h"
#include "controls/list_header.h"
#include "controls/scroll_bar.h"
#include "controls/static_text.h"
#include "graphics/device_context.h"
#include "graphics/fonts.h"
#include "graphics/pens_brushes.h"
#include "graphics/primitives.h"
#include "graphics/text_runs.h"
#include "services/application_record.h"
#include "controls/window_services.h"

void SetControlHeader(ControlRecord* control, uint32_t kind, uint32_t id, const RECT* rect, uint32_t style,
                      ControlRecord* owner, ControlHandler handler, ControlHandler notify) {
    control->kind = kind;
    control->id = id;
    control->left = rect->left;
    control->top = rect->top;
    control->right = rect->right;
    control->bottom = rect->bottom;
    control->style = style;
    control->owner = owner;
    control->handler = handler;
    control->notify = notify;
}

ControlRecord* CreateWindowlessControl(DialogRecord* container, const wchar_t* text, const RECT* rect, uint32_t id,
                                       uint32_t style, uint32_t kind, ControlRecord* owner, ControlHandler notify) {
    if (!container || !rect) return nullptr;
    // The default suits a container that wraps a single control: it focuses and resizes the
    // container's window and sends other reports to its parent.
    if (!notify) notify = WindowedControlNotify;
    ControlRecord* control = nullptr;
    switch (kind) {
        case kControlButton:
        case kControlGroupBox:
            control = CreateButtonRecord(container, text, rect, id, style, owner, notify);
            if (control && container->window && (GetWindowLongW(container->window, GWL_STYLE) & 0x2))
                MarkButtonAlternateBackground(control);
            break;
        case kControlEdit: control = CreateEditControl(container, text, rect, id, style, owner, notify); break;
        case kControlStatic: control = CreateStaticRecord(container, text, rect, id, style, owner, notify); break;
        case kControlScrollBar:
            control = CreateScrollBarRecord(container, text, rect, id, style, owner, notify);
            break;
        case kControlComboBox: control = CreateComboRecord(container, text, rect, id, style, owner, notify); break;
        case kControlListBox: control = CreateListBox(container, text, rect, id, style, owner, notify); break;
        case kControlListHeader:
            control = CreateListHeaderControl(container, text, rect, id, style, owner, notify);
            break;
        // An unhandled kind gives a null record, as a failed creation does, so callers must test
        // the result.
        default: break;  // spins come with their class
    }
    return control;
}

LRESULT CallControlHandler(DialogRecord* container, ControlRecord* control, UINT message, WPARAM wParam,
                           LPARAM lParam) {
    // A missing control or handler answers 0, which a caller cannot tell from a handler's own 0.
    if (!control || !control->handler) return 0;
    return control->handler(container, control, message, wParam, lParam);
}

LRESULT CallControlSecondHandler(DialogRecord* container, ControlRecord* control, UINT message, WPARAM wParam,
                                 LPARAM lParam) {
    if (!control || !control->notify) return 0;
    return control->notify(container, control, message, wParam, lParam);
}

LRESULT NotifyControlCommand(DialogRecord* container, ControlRecord* control, uint32_t code, LPARAM lParam) {
    // Packs the report as Windows does for WM_COMMAND, with the id in the low word and the code in
    // the high word: id 5 with code 3 gives 0x30005. Ids lose their bits above 16.
    return CallControlSecondHandler(container, control, WM_COMMAND, WPARAM((control->id & 0xFFFF) | (code << 16)),
                                    lParam);
}

HWND SetControlCapture(DialogRecord* container, ControlRecord* control) {
    // Windows captures for a window, so the container remembers which of its controls the capture
    // is for. A new capture replaces the earlier control without telling it.
    container->captureControl = control;
    return SetCapture(container->window);
}

void ReleaseControlCapture(DialogRecord* container) {
    // Cleared first, because ReleaseCapture sends WM_CAPTURECHANGED before it returns. The system
    // capture is released if this window still holds it, so another window's capture survives.
    container->captureControl = nullptr;
    if (GetCapture() == container->window) ReleaseCapture();
}

int SetControlTimer(DialogRecord* container, ControlRecord* control, UINT_PTR timerId, UINT interval) {
    // A container has one timer slot. A second id is refused with 0 while the first runs; the same
    // id restarts the timer and may hand it to another control.
    if (container->timerId != 0 && container->timerId != timerId) return 0;
    container->timerControl = control;
    container->timerId = timerId;
    SetTimer(container->window, timerId, interval, nullptr);
    return 1;
}

int KillControlTimer(DialogRecord* container, ControlRecord*, UINT_PTR timerId) {
    // Zero marks an empty slot, so it cannot serve as a timer id. A wrong id leaves the running
    // timer alone.
    if (container->timerId == 0 || container->timerId != timerId) return 0;
    container->timerControl = nullptr;
    container->timerId = 0;
    KillTimer(container->window, timerId);
    return 1;
}

DeviceContext* GetDialogDC(DialogRecord* container) {
    // Fetched once and kept in the container for later callers, who must not release it
    // themselves; the outermost ControlHandlerScope does that.
    if (!container->dc && container->window) container->dc = GetWindowDeviceContext(container->window);
    return container->dc;
}

// Handlers can call one another on the same container, so scopes are counted. Leaving an inner
// scope (2 to 1) keeps the device context that outer code still uses; leaving the last (1 to 0)
// releases it.
ControlHandlerScope::ControlHandlerScope(DialogRecord* c) : container(c) { ++container->nesting; }

ControlHandlerScope::~ControlHandlerScope() {
    if (--container->nesting <= 0) {
        container->nesting = 0;
        if (container->dc) {
            ReleaseWindowDeviceContext(container->window, container->dc);
            container->dc = nullptr;
        }
    }
}

RECT ControlRect(const ControlRecord* control) {
    return RECT{control->left, control->top, control->right, control->bottom};
}

void InvalidateControlRect(DialogRecord* container, const RECT* rect, BOOL erase) {
    InvalidateShownWindow(container->window, rect, erase);
}

void InvalidateControl(DialogRecord* container, ControlRecord* control, BOOL erase) {
    RECT r = ControlRect(control);
    InvalidateControlRect(container, &r, erase);
}

int SetControlEnabled(DialogRecord* container, ControlRecord* control, int enable) {
    const uint32_t old = control->style;
    if (enable)
        control->style &= ~kControlDisabled;
    else
        control->style |= kControlDisabled;
    // Repaints on a real change alone, so repeated calls with the same state cause no flicker.
    if (old != control->style) InvalidateControl(container, control, TRUE);
    return 1;
}

int SetControlRect(DialogRecord* container, ControlRecord* control, const RECT* rect) {
    RECT old = ControlRect(control);
    control->left = rect->left;
    control->top = rect->top;
    control->right = rect->right;
    control->bottom = rect->bottom;
    // The old area needs erasing only where the new one does not cover it. Growing from 100 to 120
    // wide skips that step; shrinking to 80 erases the old rectangle. The control itself gets no
    // message about its new size.
    const bool inside = old.left >= rect->left && old.top >= rect->top && old.right <= rect->right &&
                        old.bottom <= rect->bottom;
    if (!inside) InvalidateControlRect(container, &old, TRUE);
    InvalidateControlRect(container, rect, FALSE);
    return 1;
}

int DestroyControlPopup(DialogRecord* container) {
    if (container->popupWindow) {
        DestroyWindowSafe(container->popupWindow);
        // Cleared so that the next drop-down makes a new window instead of using a destroyed
        // handle.
        container->popupWindow = nullptr;
    }
    return 1;
}

// Focus and size requests are answered here, since the control fills this window; everything else
// goes to the parent, or yields 0 without one.
LRESULT WindowedControlNotify(DialogRecord* container, ControlRecord* control, UINT message, WPARAM wParam,
                              LPARAM lParam) {
    HWND window = container->window;
    if (message == kMsgWantFocus) {
        SetFocus(window);
        return 1;
    }
    if (message == kMsgWantSize) {
        RECT outer, client;
        GetWindowRect(window, &outer);
        GetClientRect(window, &client);
        HWND parent = GetParent(window);
        POINT at = {outer.left, outer.top};
        // GetWindowRect gives screen coordinates, while MoveWindow expects the parent's client
        // coordinates for a child window.
        if (parent) ScreenToClient(parent, &at);
        // Adds the window's border to the size the control wants: outer width 104, client 100 and
        // control right 150 give 154. This relies on the control's rectangle starting at 0, 0.
        const int width = (outer.right - outer.left) - client.right + control->right;
        const int height = (outer.bottom - outer.top) - client.bottom + control->bottom;
        MoveWindow(window, at.x, at.y, width, height, TRUE);
        return 1;
    }
    HWND parent = GetParent(window);
    if (!parent) return 0;
    return SendMessageW(parent, message, wParam, lParam);
}

ControlWindowRecord* GetControlWindowRecord(HWND window) {
    return reinterpret_cast<ControlWindowRecord*>(GetWindowLongPtrW(window, 0));
}

bool IsInputMessage(UINT message) {
    switch (message) {
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case kMsgKey: return true;
        default: return false;
    }
}

// A class passes its differences in route: how to create the control, how much text to read, which
// messages the control receives and how WM_ENABLE is treated.
LRESULT RunControlWindow(const ControlClassRoute& route, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCPAINT && HasNoNonClientArea(window)) return 0;
    if (message == WM_CREATE) {
        // The record is allocated from this pool and the pool is handed on through the container,
        // so one DestroyPool ends the window's record.
        MemPool* pool = CreatePool(1, 1, 4000, 0);
        ControlWindowRecord* record =
            pool ? static_cast<ControlWindowRecord*>(PoolAlloc(pool, sizeof(ControlWindowRecord))) : nullptr;
        if (!record) {
            DestroyPool(pool);
            return DefWindowProcW(window, message, wParam, lParam);
        }
        record->container.window = window;
        record->container.pool = pool;
        record->container.focusOwner = &record->container;
        RECT client;
        GetClientRect(window, &client);
        wchar_t text[513] = {};
        const int capacity = route.textCapacity < 512 ? route.textCapacity : 512;
        // Asks DefWindowProcW directly, as the control that would answer for the text does not
        // exist yet. The extra 1 is for the terminator; a capacity of 1000 is cut to 512
        // characters.
        DefWindowProcW(window, WM_GETTEXT, WPARAM(capacity + 1), reinterpret_cast<LPARAM>(text));
        const uint32_t style = uint32_t(GetWindowLongW(window, GWL_STYLE));
        const uint32_t id = uint32_t(GetDlgCtrlID(window));
        record->control = route.create(&record->container, text[0] ? text : nullptr, &client, id, style, nullptr,
                                       WindowedControlNotify);
        // The window survives a failed creation, but its slot stays empty and later messages get
        // default handling.
        if (!record->control) {
            DestroyPool(pool);
            return DefWindowProcW(window, message, wParam, lParam);
        }
        // Stored once the control is complete, so messages that arrive during its creation do not
        // reach a half-built record.
        SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(record));
        return DefWindowProcW(window, message, wParam, lParam);
    }
    ControlWindowRecord* record = GetControlWindowRecord(window);
    if (!record) return DefWindowProcW(window, message, wParam, lParam);
    DialogRecord* container = &record->container;
    ControlRecord* control = record->control;
    switch (message) {
        case WM_DESTROY: {
            // The control goes first, while its window, timer and device context still exist for
            // its cleanup.
            CallControlHandler(container, control, WM_DESTROY, 0, 0);
            DestroyControlPopup(container);
            if (container->timerId) KillTimer(window, container->timerId);
            if (container->dc) {
                ReleaseWindowDeviceContext(window, container->dc);
                container->dc = nullptr;
            }
            // The slot is emptied before the pool is freed, because the record lies in that pool
            // and more messages, such as WM_NCDESTROY, follow this one. Nothing may touch
            // container or control after DestroyPool.
            SetWindowLongPtrW(window, 0, 0);
            DestroyPool(container->pool);
            return DefWindowProcW(window, message, wParam, lParam);
        }
        case WM_PAINT: {
            PAINTSTRUCT ps;
            DeviceContext* dc = BeginPaintDC(window, &ps);
            LRESULT result = 0;
            if (dc) {
                SetDCBackColour(dc, kTransparent);
                result = CallControlHandler(container, control, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
                EndPaintDC(window, &ps);
            }
            return result;
        }
        case WM_ENABLE:
            // Such classes keep the disabled state as a style bit of the control, and the message
            // ends here; for others it takes the usual route.
            if (route.enableSetsBit) {
                SetControlEnabled(container, control, int(wParam));
                return 0;
            }
            break;
        default: break;
    }
    // Messages the route does not pass go to DefWindowProcW, so a class must list each one its
    // control handles.
    if (route.passes(message)) return CallControlHandler(container, control, message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

void UnregisterButtonClass(HINSTANCE) {}
void UnregisterComboBoxClasses(HINSTANCE) {}

namespace {

// The displayed form of a label: single marks dropped, "&&" made one "&".
// Returns the displayed length; the index of the first mnemonic goes to
// `mnemonic` (-1 for none).
int32_t StripMnemonics(const wchar_t* text, int32_t length, wchar_t* out, int32_t* mnemonics, int32_t maxMnemonics,
                       int32_t* mnemonicCount) {
    // "S&ave && &Quit" becomes "Save & Quit" with marks at 1 and 7, counted in the output. The
    // output is no longer than the input, so a buffer of length characters is enough. A single
    // mark at the very end is dropped and marks nothing.
    int32_t n = 0, count = 0;
    for (int32_t i = 0; i < length; ++i) {
        if (text[i] == L'&') {
            if (i + 1 < length && text[i + 1] == L'&') {
                out[n++] = L'&';
                ++i;
                continue;
            }
            if (i + 1 < length && count < maxMnemonics) mnemonics[count++] = n;
            continue;
        }
        out[n++] = text[i];
    }
    *mnemonicCount = count;
    return n;
}

}  // namespace

// Measures the raw text and takes off the width of each & that will not be shown. "&Save && Exit"
// loses two: the mark and one of the pair.
int MeasureMnemonicText(DeviceContext* dc, const wchar_t* text, int32_t length, SIZE* size) {
    SIZE whole = {0, 0};
    MeasureTextRun(dc, text, length, &whole);
    int32_t marks = 0;
    for (int32_t i = 0; i < length; ++i) {
        if (text[i] != L'&') continue;
        ++marks;
        // Steps over the second half of a pair, which is shown and must keep its width.
        if (i + 1 < length && text[i + 1] == L'&') ++i;
    }
    if (marks) {
        SIZE amp = {0, 0};
        MeasureTextRun(dc, L"&", 1, &amp);
        whole.cx -= marks * amp.cx;
    }
    *size = whole;
    return 1;
}

void DrawMnemonicText(DeviceContext* dc, int32_t x, int32_t y, uint16_t options, const RECT* clip,
                      const wchar_t* text, int32_t length, PenObject* pen) {
    if (!text || length <= 0) return;
    wchar_t stackBuffer[256];
    // Labels of up to 256 characters avoid the heap. Longer ones are allocated at two bytes a
    // character and freed at the end, and if that fails nothing is drawn.
    wchar_t* shown = length <= 256 ? stackBuffer : static_cast<wchar_t*>(AllocMem(uint32_t(length) * 2, 1));
    if (!shown) return;
    int32_t marks[8], markCount = 0;
    const int32_t n = StripMnemonics(text, length, shown, marks, 8, &markCount);
    DrawTextRun(dc, x, y, options, clip, shown, n, nullptr, 0);
    FontMetrics metrics = {};
    if (markCount && UpdateFontMetrics(dc, dc->currentFont, &metrics)) {
        const int32_t ascent = metrics.ascent, descent = metrics.height - metrics.ascent;
        // Puts the underline about halfway down the descent: y 10, ascent 12 and height 16 give 10
        // + 12 + 3 - 1 = 24.
        const int32_t row = y + ascent + (descent + 2) / 2 - 1;
        // Stock pen 24 acts as the caller's request for an embossed underline: a line in pen 29
        // one unit down and right, then one in pen 28 over it. Flag 0x1 turns the effect off, and
        // 0x10 drops just the offset line.
        const bool embossed = pen == GetStockPen(24) && !(App().lookMetrics.disabledTextFlags & 0x1);
        for (int32_t m = 0; m < markCount; ++m) {
            const int32_t at = marks[m];
            if (at >= n) continue;
            SIZE before = {0, 0}, one = {0, 0};
            // The underline starts after the width of the text before it, measured on the stripped
            // text because that is what was drawn.
            if (at > 0) MeasureTextRun(dc, shown, at, &before);
            MeasureTextRun(dc, shown + at, 1, &one);
            int32_t start = x + before.cx;
            if (App().dialogFontBold && at > 0) --start;
            const int32_t end = start + one.cx;
            PenObject* old = dc->currentPen;
            if (embossed) {
                if (!(App().lookMetrics.disabledTextFlags & 0x10)) {
                    SetDCPen(dc, GetStockPen(29));
                    MoveToLogical(dc, start + 1, row + 1);
                    LineToLogical(dc, end + 1, row + 1);
                }
                SetDCPen(dc, GetStockPen(28));
            } else {
                SetDCPen(dc, pen ? pen : GetStockPen(26));
            }
            MoveToLogical(dc, start, row);
            LineToLogical(dc, end, row);
            // The pen is put back after each mark, as the device context belongs to the caller.
            SetDCPen(dc, old);
        }
    }
    if (shown != stackBuffer) FreeMem(shown);
}

int MeasureDialogBaseUnits(DeviceContext* dc, FontObject* font, int32_t* averageWidth, int32_t* height) {
    static const wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    FontObject* old = SetDCFont(dc, font);
    SIZE size = {0, 0};
    MeasureTextRun(dc, kLetters, 52, &size);
    SetDCFont(dc, old);
    // Averages the 52 letters and rounds to the nearest unit: a width of 364 gives 14, then 15 / 2
    // = 7, while 390 gives 15, then 16 / 2 = 8.
    if (averageWidth) *averageWidth = (size.cx / 26 + 1) / 2;
    if (height) *height = size.cy;
    return 1;
}
