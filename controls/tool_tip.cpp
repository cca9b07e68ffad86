/*
 * Turns formatted text into a tooltip popup: the window's own text holds the codes, and one
 * routine both measures it and paints it. A showing starts from the delay timer, which ends in the
 * window procedure, or directly from SetToolTipText; both lead to ShowToolTip, which measures,
 * picks a place and raises the window. HideToolTip cancels the pending timers and can lower the
 * shared state. The window class has to be registered before a window is made, and the handle
 * lives in the application record.
 */
#include "controls/tool_tip.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <memory>

#include "controls/button_popup_hold.h"
#include "services/application_record.h"
#include "graphics/colours.h"

namespace {

constexpr wchar_t kToolTipClass[] = L"DVTOOLTIP";
int gState = 0;
bool gDelayRunning = false;
// Belongs to no window, so the id the system returned is the only handle for stopping it; 0 when
// none runs.
UINT_PTR gAutoHideTimer = 0;
// Where the tooltip is made once something asks for it (PrepareToolTipWindow).
HINSTANCE gPreparedInstance = nullptr;
HWND gPreparedOwner = nullptr;
bool gPrepared = false;

// A prefix test that ignores case: "\PAR" and "\parx" both pass for "\par".
bool CodeIs(const wchar_t* s, const wchar_t* code) { return _wcsnicmp(s, code, wcslen(code)) == 0; }

// After a code's value: up to the next blank, quote or end, and one
// blank or quote after it.
const wchar_t* SkipValue(const wchar_t* s) {
    while (*s && *s != ' ' && *s != '"') ++s;
    return *s ? s + 1 : s;
}

// One code at s (a backslash); the position after it, *lineBreak set for
// the breaking codes.
const wchar_t* ApplyCode(const wchar_t* s, ToolTipFormat* f, bool* lineBreak) {
    *lineBreak = false;
    auto skipBlank = [](const wchar_t* p) { return *p == ' ' ? p + 1 : p; };
    if (CodeIs(s, L"\\par")) {
        // A paragraph break puts the format back to the default, while "\line" below lets it run
        // on into the next line.
        SetDefaultToolTipFormat(f);
        *lineBreak = true;
        return skipBlank(s + 4);
    }
    if (CodeIs(s, L"\\line")) {
        *lineBreak = true;
        return skipBlank(s + 5);
    }
    struct Valued {
        const wchar_t* name;
        int which;
    };
    static const Valued kValued[] = {{L"\\ul", 0}, {L"\\cf", 1}, {L"\\fs", 2}, {L"\\fn", 3}, {L"\\b", 4}, {L"\\i", 5}};
    for (const Valued& v : kValued) {
        if (!CodeIs(s, v.name)) continue;
        s += wcslen(v.name);
        ToolTipFormat def;
        SetDefaultToolTipFormat(&def);
        // A value starting with a minus asks for the default again: "\cf-" gives colour 0 and
        // "\b-" weight class 4.
        const bool reset = *s == '-';
        const long n = wcstol(s, nullptr, 10);
        switch (v.which) {
        case 0: f->flags = uint16_t(n ? f->flags | 0x10 : f->flags & ~0x10); break;
        case 1: f->colour = reset ? def.colour : int(n); break;
        // Scaled by 96 / 1200 and rounded to the nearest pixel: 240 gives (23040 + 600) / 1200 =
        // 19.
        case 2: f->height = reset ? def.height : int((n * 96 + 600) / 1200); break;
        case 3:
            if (*s == '"') {
                int k = 0;
                // Characters past the 31st are read but dropped, which leaves room for the
                // terminator; SkipValue then steps over the closing quote.
                for (++s; *s && *s != '"'; ++s)
                    if (k < 31) f->face[k++] = *s;
                f->face[k] = 0;
            }
            break;
        case 4: f->flags = uint16_t((f->flags & ~0xF) | ((reset ? def.flags : n) & 0xF)); break;
        case 5: f->flags = uint16_t(n ? f->flags | 0x80 : f->flags & ~0x80); break;
        }
        return SkipValue(s);
    }
    if (CodeIs(s, L"\\n")) {
        SetDefaultToolTipFormat(f);
        *lineBreak = true;
        return s + 2;
    }
    return SkipValue(s + 1);  // unknown codes, "\s" among them, are passed over
}

// The caller deletes the font. A negative height asks for character height rather than cell
// height; weight class 7 becomes 700.
HFONT MakeFont(const ToolTipFormat& f) {
    return CreateFontW(-f.height, 0, 0, 0, (f.flags & 0xF) * 100, (f.flags & 0x80) ? TRUE : FALSE,
                       (f.flags & 0x10) ? TRUE : FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, f.face);
}

// Running out of time lowers the state to -1, not 0, so tooltips then count as suppressed rather
// than idle.
void CALLBACK AutoHide(HWND, UINT, UINT_PTR, DWORD) { HideToolTip(-1, false); }

RECT WorkAreaNear(HWND window) {
    RECT work{};
    MONITORINFO info{sizeof(info)};
    HMONITOR monitor = MonitorFromWindow(window ? window : GetDesktopWindow(), MONITOR_DEFAULTTONEAREST);
    if (monitor && GetMonitorInfoW(monitor, &info)) return info.rcWork;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

LRESULT CALLBACK ToolTipWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC hdc = BeginPaint(window, &paint);
        auto text = std::make_unique<wchar_t[]>(kToolTipTextUnits + 1);
        GetWindowTextW(window, text.get(), kToolTipTextUnits + 1);
        DrawToolTipText(hdc, text.get(), true);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_TIMER:
        if (wParam == kToolTipDelayTimer) {
            // Window timers repeat, so this one is stopped at its first tick; the tooltip then
            // shows at the cursor and hides itself after kToolTipAutoHideMs.
            KillTimer(window, kToolTipDelayTimer);
            gDelayRunning = false;
            ShowToolTip(nullptr, window, nullptr, true, 0);
            return 0;
        }
        break;
    case WM_DESTROY:
        // Clears the handle only if it is this window's, so GetToolTipWindow does not hand out a
        // destroyed window.
        if (window == App().toolTipWindow) App().toolTipWindow = nullptr;
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void SetDefaultToolTipFormat(ToolTipFormat* f) {
    f->height = 11;
    f->flags = 4;
    wcscpy(f->face, L"Tahoma");
    f->colour = 0;
}

// A text token points into the caller's string without a terminator, so its length has to be used.
// The end leaves *position alone and can be read again. "\b7 Hi\par x" comes out as format, text
// "Hi", break, text "x", end.
ToolTipToken ReadToolTipToken(const wchar_t** position, ToolTipFormat* format) {
    const wchar_t* s = *position;
    if (!*s) return {kToolTipEnd, s, 0};
    if (*s == '\n') {
        SetDefaultToolTipFormat(format);
        *position = s + 1;
        return {kToolTipBreak, s, 0};
    }
    if (*s != '\\') {
        const wchar_t* start = s;
        while (*s && *s != '\\' && *s != '\n') ++s;
        *position = s;
        return {kToolTipText, start, int(s - start)};
    }
    // A run of codes is one format change; a breaking code ends it.
    bool changed = false;
    while (*s == '\\') {
        bool lineBreak = false;
        // ApplyCode may already have reset the format when it reports a break. If other codes came
        // first in this run, the reset is undone and s stays on the breaking code, so the caller
        // gets the changed format now and the break on its next call.
        const ToolTipFormat before = *format;
        const wchar_t* after = ApplyCode(s, format, &lineBreak);
        if (lineBreak) {
            if (changed) {
                *format = before;  // the break is the next token
                break;
            }
            *position = after;
            return {kToolTipBreak, s, 0};
        }
        s = after;
        changed = true;
    }
    *position = s;
    return {kToolTipFormat, s, 0};
}

SIZE DrawToolTipText(HDC hdc, const wchar_t* text, bool draw) {
    ToolTipFormat format;
    SetDefaultToolTipFormat(&format);
    int top = 1, widest = 2, lineHeight = 0;
    const wchar_t* position = text ? text : L"";
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    const UINT oldAlign = SetTextAlign(hdc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
    for (bool more = true; more;) {
        // First pass over the line: its height and ascent.
        const ToolTipFormat lineStart = format;
        const wchar_t* lineText = position;
        int ascent = 0;
        lineHeight = 0;
        // The font is measured before a token is read, so an empty line still gets the height of
        // its current format. Text is skipped, as its width does not matter yet.
        for (bool inLine = true; inLine;) {
            TEXTMETRICW metrics{};
            HFONT font = MakeFont(format);
            HGDIOBJ previous = SelectObject(hdc, font);
            GetTextMetricsW(hdc, &metrics);
            SelectObject(hdc, previous);
            DeleteObject(font);
            ascent = std::max<int>(ascent, metrics.tmAscent);
            lineHeight = std::max<int>(lineHeight, metrics.tmHeight);
            ToolTipToken t = ReadToolTipToken(&position, &format);
            while (t.kind == kToolTipText) t = ReadToolTipToken(&position, &format);
            if (t.kind == kToolTipEnd) inLine = more = false;
            else if (t.kind == kToolTipBreak) inLine = false;
        }
        // Second pass: the runs, on the line's baseline.
        format = lineStart;
        // Position and format are both wound back, so the second pass reads the same tokens and
        // ends with both at the start of the next line.
        position = lineText;
        int x = 2;
        for (bool inLine = true; inLine;) {
            ToolTipToken t = ReadToolTipToken(&position, &format);
            if (t.kind == kToolTipText) {
                HFONT font = MakeFont(format);
                HGDIOBJ previous = SelectObject(hdc, font);
                SIZE run{};
                GetTextExtentPoint32W(hdc, t.text, t.length, &run);
                if (draw) {
                    SetTextColor(hdc, GetColourRGB(uint16_t(format.colour)));
                    TextOutW(hdc, x, top + ascent, t.text, t.length);
                }
                SelectObject(hdc, previous);
                DeleteObject(font);
                x += run.cx;
            } else if (t.kind != kToolTipFormat) {
                inLine = false;
            }
        }
        widest = std::max(widest, x);
        if (more) top += lineHeight;
    }
    SetTextAlign(hdc, oldAlign);
    SetBkMode(hdc, oldMode);
    return SIZE{widest + 4, top + lineHeight + 3};
}

// *place is filled in even when the answer is false. The right edge is checked after the left and
// wins for a tooltip wider than the area. With right 1920 and width 200, x 1800 becomes 1718; with
// bottom 1040 and height 30, y 1020 becomes 968.
bool PlaceToolTip(const RECT& work, POINT p, SIZE size, bool visible, POINT current, int mode, POINT* place) {
    if (p.x < work.left) p.x = work.left + 2;
    if (p.x + size.cx > work.right - 2) p.x = work.right - 2 - size.cx;
    if (p.y + size.cy > work.bottom) p.y = work.bottom - size.cy - 42;
    *place = p;
    if (mode != kToolTipAlwaysMove && visible && std::abs(p.x - current.x) <= 30 && std::abs(p.y - current.y) <= 15)
        return false;
    return true;
}

int RegisterToolTipClass(HINSTANCE instance) {
    WNDCLASSW wc{};
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = ToolTipWndProc;
    wc.hInstance = instance;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_INFOBK + 1);
    wc.lpszClassName = kToolTipClass;
    return RegisterClassW(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS ? 1 : 0;
}

HWND CreateToolTipWindow(HINSTANCE instance, HWND owner) {
    App().toolTipWindow = CreateWindowExW(0, kToolTipClass, L"", WS_POPUP | WS_BORDER, 0, 0, 0, 0, owner, nullptr, instance,
                              nullptr);
    return App().toolTipWindow;
}

void PrepareToolTipWindow(HINSTANCE instance, HWND owner) {
    gPreparedInstance = instance;
    gPreparedOwner = owner;
    gPrepared = true;
}

HWND GetToolTipWindow() {
    if (!App().toolTipWindow && gPrepared) {
        // Cleared before the attempt, so a failed creation is not repeated on each request;
        // another try needs PrepareToolTipWindow again.
        gPrepared = false;
        CreateToolTipWindow(gPreparedInstance, gPreparedOwner);
    }
    return App().toolTipWindow;
}
int GetToolTipState() { return gState; }
void SetToolTipState(int state) { gState = state; }

void ShowToolTip(HDC hdc, HWND window, const POINT* point, bool autoHide, int mode) {
    // A button held for its popup keeps the popup clear of tooltips.
    if (!window || IsButtonHeldForPopup()) return;
    if (gAutoHideTimer) KillTimer(nullptr, gAutoHideTimer);
    gAutoHideTimer = autoHide ? SetTimer(nullptr, 0, kToolTipAutoHideMs, AutoHide) : 0;
    auto text = std::make_unique<wchar_t[]>(kToolTipTextUnits + 1);
    GetWindowTextW(window, text.get(), kToolTipTextUnits + 1);
    HDC measure = hdc ? hdc : GetDC(window);
    SIZE size = DrawToolTipText(measure, text.get(), false);
    if (!hdc) ReleaseDC(window, measure);
    if (mode & kToolTipClearText) SetWindowTextW(window, L"");

    POINT wanted;
    if (point) {
        wanted = *point;
    } else {
        GetCursorPos(&wanted);
        wanted.x -= 2;
        wanted.y += 22;
    }
    RECT now{};
    GetWindowRect(window, &now);
    POINT place;
    const bool visible = IsWindowVisible(window) != 0;
    if (PlaceToolTip(WorkAreaNear(GetWindow(window, GW_OWNER)), wanted, size, visible, {now.left, now.top}, mode,
                     &place)) {
        // Hidden before it moves and shown without activation, so the focus stays where it is;
        // UpdateWindow paints at once instead of waiting for the message queue.
        ShowWindow(window, SW_HIDE);
        // Raised as well: a frame activated since the last showing would
        // otherwise cover it where nothing keeps owned popups above.
        SetWindowPos(window, HWND_TOP, place.x, place.y, size.cx, size.cy, SWP_NOACTIVATE);
        ShowWindow(window, SW_SHOWNOACTIVATE);
        UpdateWindow(window);
    }
    gState = 1;
}

void SetToolTipText(const POINT* point, const wchar_t* text) {
    if (!GetToolTipWindow()) return;
    auto current = std::make_unique<wchar_t[]>(kToolTipTextUnits + 1);
    GetWindowTextW(App().toolTipWindow, current.get(), kToolTipTextUnits + 1);
    // New text needs a new size, so it forces a move; the same text lets a nearby visible tooltip
    // stay. Only 4050 characters are read back, so a longer text counts as changed each time.
    const bool changed = wcscmp(current.get(), text ? text : L"") != 0;
    if (changed) {
        SetWindowTextW(App().toolTipWindow, text ? text : L"");
        InvalidateRect(App().toolTipWindow, nullptr, TRUE);
    }
    ShowToolTip(nullptr, App().toolTipWindow, point, false, changed ? kToolTipAlwaysMove : 0);
}

// The state drops to the limit even without a window: limit 0 turns 1 into 0 and leaves -1 alone,
// limit -1 gives -1.
void HideToolTip(int stateLimit, bool) {
    if (gAutoHideTimer) KillTimer(nullptr, gAutoHideTimer);
    gAutoHideTimer = 0;
    gState = std::min(gState, stateLimit);
    if (!App().toolTipWindow) return;
    if (gDelayRunning) KillTimer(App().toolTipWindow, kToolTipDelayTimer);
    gDelayRunning = false;
    ShowWindow(App().toolTipWindow, SW_HIDE);
}

void StartToolTipDelay() {
    if (!GetToolTipWindow()) return;
    // Setting a timer under the same id replaces it, so another call restarts the full delay.
    gDelayRunning = SetTimer(App().toolTipWindow, kToolTipDelayTimer, kToolTipDelayMs, nullptr) != 0;
}
