/*
 * Runs the program's own modal message boxes. ShowMessageBox first lets a test hook or quiet mode
 * answer; otherwise it resolves the texts, pushes a BoxState on the gBoxes chain and runs the
 * dialog, whose procedure finds its state by window, lays the controls out and turns a button into
 * a result code. The error, formatted and file-not-found variants end in the same function, while
 * ShowNoticeDialog runs a separate template with its own procedure.
 */
#include "dialogs/message_box.h"

#include <cstdarg>
#include <cwchar>

#include "controls/window_framework_hooks.h"
#include "base/base_hooks.h"
#include "base/memory.h"
#include "controls/control_painters.h"
#include "dialogs/bound_dialog.h"
#include "controls/dialog_record.h"
#include "controls/dialog_templates.h"
#include "graphics/device_context.h"
#include "graphics/fonts.h"
#include "graphics/text_runs.h"
#include "services/debug_log.h"
#include "services/application_record.h"

namespace {

MessageHook gHook = nullptr;
bool gQuiet = false;

// The four buttons have the consecutive ids 10 to 13. Layout and command handling compute a
// button's index by subtracting this base.
constexpr int kFirstButton = 10;
constexpr int kTextControl = 14;
constexpr int kIconControl = 15;

struct ButtonSet {
    int count;
    uint32_t texts[4];
    int results[4];
    int escape;  // 0: Escape does nothing
};

// Indexed by the low four bits of the flags. The results follow the order of the texts, and the
// last number is the Escape result: set 4 answers 7 (No), while sets 6 and 7 answer 2, a code that
// none of their buttons returns.
const ButtonSet kSets[8] = {
    {1, {TEXT_ID(1002)}, {1}, 1},
    {2, {TEXT_ID(1002), TEXT_ID(1003)}, {1, 2}, 2},
    {3, {TEXT_ID(1004), TEXT_ID(1005), TEXT_ID(1006)}, {3, 4, 5}, 0},
    {3, {TEXT_ID(1007), TEXT_ID(1008), TEXT_ID(1003)}, {6, 7, 2}, 2},
    {2, {TEXT_ID(1007), TEXT_ID(1008)}, {6, 7}, 7},
    {2, {TEXT_ID(1005), TEXT_ID(1003)}, {4, 2}, 2},
    {3, {TEXT_ID(1007), TEXT_ID(1008), TEXT_ID(1009)}, {6, 7, 10}, 2},
    {4, {TEXT_ID(1007), TEXT_ID(1008), TEXT_ID(1009), TEXT_ID(1010)}, {6, 7, 10, 11}, 2},
};
const ButtonSet kSingleNoEscape = {1, {TEXT_ID(1002)}, {1}, 0};

const ButtonSet& SetOf(uint32_t flags) {
    const uint32_t n = flags & 0x0F;
    return n < 8 ? kSets[n] : kSingleNoEscape;
}

// What one box shows. Each running box has its own, so a box opened while
// another runs leaves the outer box's text, title and flags alone.
struct BoxState {
    wchar_t text[kMessageTextCapacity];
    wchar_t title[kMessageTitleCapacity];
    uint32_t flags;
    HWND window;
    BoxState* outer;
};
BoxState* gBoxes = nullptr;

// Searches from the innermost box outwards. Messages can arrive before WM_CREATE has stored the
// window, hence the fallback; once the newest box has its window, an unknown window gets null.
BoxState* BoxOf(HWND window) {
    for (BoxState* b = gBoxes; b; b = b->outer)
        if (b->window == window) return b;
    // The window being created belongs to the box started last.
    return gBoxes && !gBoxes->window ? gBoxes : nullptr;
}

// Sets 3, 4, 6 and 7 contain a No button and answer IDNO; the single-button sets answer IDOK and
// the rest IDCANCEL.
int QuietAnswer(uint32_t flags) {
    const uint32_t set = flags & 0x0F;
    if (set == 3 || set == 4 || set == 6 || set == 7) return IDNO;
    if (set == 0 || set >= 8) return IDOK;
    return IDCANCEL;
}

// The hook takes precedence over quiet mode. The answer is written just when the function returns
// true.
bool Intercepted(uintptr_t text, uint32_t flags, int* answer) {
    if (gHook) {
        *answer = gHook(text < 65536 ? uint32_t(text) : 0);
        return true;
    }
    if (gQuiet) {
        *answer = QuietAnswer(flags);
        return true;
    }
    return false;
}

void LayOut(HWND w, BoxState* box) {
    const ButtonSet& set = SetOf(box->flags);
    wchar_t label[81];
    // Goes through all four template buttons, not just those of the set, so that the surplus ones
    // are hidden and disabled. A button whose text is missing keeps the template's label.
    for (int i = 0; i < 4; ++i) {
        const int id = kFirstButton + i;
        if (i < set.count) {
            if (GetLanguageString(set.texts[i], label, 81)) SendDialogControlMessage(w, id, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(label));
            ShowDialogControl(w, id, 1);
            EnableDialogControl(w, id, 1);
        } else {
            ShowDialogControl(w, id, 0);
            EnableDialogControl(w, id, 0);
        }
    }
    SetWindowTextW(w, box->title);
    SendDialogControlMessage(w, kTextControl, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(box->text));
    RECT icon, text, b0, b1, window;
    // Without these rectangles the box keeps the template's geometry; its texts and buttons are
    // already set. The second button is read even for a one-button box, because the gap comes from
    // it.
    if (!GetDialogControlRect(w, kIconControl, &icon) || !GetDialogControlRect(w, kTextControl, &text) ||
        !GetDialogControlRect(w, kFirstButton, &b0) || !GetDialogControlRect(w, kFirstButton + 1, &b1))
        return;
    GetWindowRect(w, &window);
    const int gap = b1.left - b0.right;
    const int margin = icon.left;
    int widest = 0, lines = 0;
    DeviceContext* dc = GetWindowDeviceContext(w);
    FontObject* font = GetDialogFont();
    if (dc && font) {
        FontObject* old = SetDCFont(dc, font);
        const wchar_t* start = box->text;
        for (const wchar_t* p = box->text;; ++p) {
            // The terminator closes the last line, so "a\n" counts as two lines, the second one
            // empty.
            if (*p == L'\n' || !*p) {
                // The control shows "&&" as one ampersand.
                wchar_t shown[kMessageTextCapacity];
                int n = 0;
                for (const wchar_t* q = start; q < p; ++q) {
                    if (*q == L'&' && q + 1 < p && q[1] == L'&') ++q;
                    if (*q != L'\r') shown[n++] = *q;
                }
                SIZE size = {0, 0};
                if (n) MeasureTextRun(dc, shown, n, &size);
                if (size.cx > widest) widest = size.cx;
                ++lines;
                if (!*p) break;
                start = p + 1;
            }
        }
        // The old font goes back before the device context is released.
        SetDCFont(dc, old);
    }
    if (dc) ReleaseWindowDeviceContext(w, dc);
    if (lines < 1) lines = 1;
    const int iconGap = text.left - icon.left;
    const int buttonWidth = b0.right - b0.left;
    // For three buttons this is three widths and two gaps.
    const int buttons = set.count * buttonWidth + (set.count - 1) * gap;
    // A few pixels beyond the measure: the text control keeps a margin.
    int content = widest + iconGap + 6;
    if (buttons > content) content = buttons;
    const int lineHeight = text.bottom - text.top;
    int textTop = text.top, textHeight = lineHeight;
    // The template's text control is one line high, and extra lines grow it evenly up and down.
    // Three lines of 16 pixels at top 20 start at 4 and are 48 high.
    if (lines > 1) {
        textTop -= (lines - 1) * lineHeight / 2;
        textHeight = lines * lineHeight;
    }
    int buttonTop = b0.top;
    if (textTop < icon.top) {
        // textTop cancels out, so the buttons end up 14 pixels below text that starts level with
        // the icon. With the icon at 10, text from 4 to 52 and buttons at 50, the shift is 6 + 16
        // = 22: text runs from 10 to 58 and the buttons move to 72.
        const int shift = (icon.top - textTop) + (textTop + textHeight + 14 - buttonTop);
        window.top -= shift / 2;
        // The bottom takes the remainder, so an odd shift is not short by a pixel: 23 splits into
        // 11 and 12.
        window.bottom += shift - shift / 2;
        buttonTop += shift;
        textTop = icon.top;
    }
    RECT t = {icon.left + iconGap, textTop, icon.left + content, textTop + textHeight};
    SetDialogControlRect(w, kTextControl, &t);
    int x = margin + (content - buttons) / 2;
    for (int i = 0; i < set.count; ++i) {
        RECT r = {x, buttonTop, x + buttonWidth, buttonTop + (b0.bottom - b0.top)};
        SetDialogControlRect(w, kFirstButton + i, &r);
        x += buttonWidth + gap;
    }
    // This is the width of the whole window, so its frame takes part of the three margins.
    MoveWindow(w, window.left, window.top, content + 3 * margin, window.bottom - window.top, FALSE);
    DialogRecord* record = GetDialogRecord(w);
    // The record holds its own copy of the client rectangle, which the move has made stale.
    if (record) GetClientRect(w, &record->clientRect);
    ReleaseDialogRecord(record);
}

}  // namespace

void InstallMessageBoxHooks() {
    BaseHooks& hooks = GetBaseHooks();
    // The hook has a fixed signature with two wide texts. Both are passed on, and a format that
    // uses fewer ignores the surplus.
    hooks.formattedMessage = [](HWND owner, uintptr_t format, uintptr_t title, uint32_t flags,
                                const wchar_t* argument, const wchar_t* second) {
        return ShowFormattedMessage(owner, format, title, flags, argument, second);
    };
    hooks.messageBox = ShowMessageBox;
    hooks.errorMessage = ShowErrorMessage;
}

void SetMessageHook(MessageHook hook) { gHook = hook; }
void SetMessagesQuiet(bool quiet) { gQuiet = quiet; }

// The result may point into buffer, so the buffer must live as long as the result is used.
const wchar_t* ResolveTextArg(uintptr_t value, wchar_t* buffer, int capacity) {
    if (value >> 16) return reinterpret_cast<const wchar_t*>(value);
    if (!GetLanguageString(uint32_t(value), buffer, capacity)) return nullptr;
    return buffer;
}

// "%-10s" becomes "%-10ls", while "%%" and "%ls" come out unchanged. Each plain %s or %c adds a
// letter, so the output needs more room than the format.
void WidenPrintfFormat(const wchar_t* format, wchar_t* out, int capacity) {
    int n = 0;
    for (const wchar_t* p = format; *p && n < capacity - 2; ++p) {
        out[n++] = *p;
        if (*p != L'%') continue;
        // Flags, width and precision, then a length modifier or the conversion.
        ++p;
        while (*p && wcschr(L"-+ #0123456789.*", *p) && n < capacity - 2) out[n++] = *p++;
        if (!*p) break;
        if ((*p == L's' || *p == L'c') && n < capacity - 2) out[n++] = L'l';
        if (n < capacity - 1) out[n++] = *p;
    }
    out[n] = 0;
}

void EscapeAmpersands(wchar_t* destination, const wchar_t* source, int capacity) {
    if (capacity <= 0) return;
    int n = 0;
    for (const wchar_t* p = source; p && *p && n < capacity - 1; ++p) {
        destination[n++] = *p;
        if (*p == L'&' && n < capacity - 1) destination[n++] = L'&';
    }
    destination[n] = 0;
}

LRESULT MessageBoxDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    BoxState* box = BoxOf(window);
    if (!box) return 0;
    switch (message) {
        case WM_CREATE: box->window = window; return 0;
        case WM_INITDIALOG:
            box->window = window;
            // Layout comes before focus and centring: the buttons must be visible and enabled, and
            // the window must have its final size.
            LayOut(window, box);
            // 0x100 is the Windows flag that makes the second button the default.
            FocusDialogControl(window, (box->flags & 0x100) ? kFirstButton + 1 : kFirstButton);
            CenterWindow(window);
            return 0;
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            const ButtonSet& set = SetOf(box->flags);
            if (id == IDCANCEL) {
                // In a set whose escape is 0 the command is swallowed and the box stays open.
                if (set.escape) EndModalDialog(window, set.escape);
            } else if (id >= kFirstButton && id < kFirstButton + set.count && HIWORD(wParam) == 2) {
                EndModalDialog(window, set.results[id - kFirstButton]);
            }
            return 0;
        }
        case kMsgDrawItem: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item && item->CtlID == UINT(kIconControl))
                DrawMessageIcon(reinterpret_cast<DeviceContext*>(item->hDC), &item->rcItem, box->flags & 0xF0, 3);
            return 0;
        }
        default: return 0;
    }
}

int ShowMessageBox(HWND owner, uintptr_t text, uintptr_t title, uint32_t flags) {
    int answer = 0;
    // Comes before any text is loaded, so an intercepted box needs no language file.
    if (Intercepted(text, flags, &answer)) return answer;
    FrameworkDestroySplashWindow();
    wchar_t textBuffer[kMessageTextCapacity], titleBuffer[kMessageTitleCapacity];
    const wchar_t* t = ResolveTextArg(text, textBuffer, kMessageTextCapacity);
    const wchar_t* c = ResolveTextArg(title, titleBuffer, kMessageTitleCapacity);
    if (!t || !c) return 0;
    // The debug log keeps what the user was told.
    LogPrintf(1, L"Message: %s", t);
    auto* box = static_cast<BoxState*>(AllocMem(sizeof(BoxState)));
    if (!box) return 0;
    // The text control would take a single ampersand as a mnemonic prefix. The title goes to the
    // window caption, which needs no doubling.
    EscapeAmpersands(box->text, t, kMessageTextCapacity);
    wcsncpy(box->title, c, kMessageTitleCapacity - 1);
    box->title[kMessageTitleCapacity - 1] = 0;
    box->flags = flags;
    // Boxes form a stack: the new state must be linked before the dialog is created and unlinked
    // after it ends, or its procedure would find no state or a freed one.
    box->outer = gBoxes;
    gBoxes = box;
    if (App().messageBeep) MessageBeep(flags & 0xF0);
    if (!owner) owner = App().frameWindow ? App().frameWindow : GetFocus();
    const int code = ShowModalDialog(App().instance, kMessageBoxTemplate, owner, MessageBoxDlgProc);
    gBoxes = box->outer;
    FreeMem(box);
    // The owner may have been destroyed while the modal loop ran.
    if (owner && IsWindow(owner)) SetFocus(owner);
    return code;
}

int ShowErrorMessage(HWND owner, uintptr_t text) {
    // Falling back to the focus window here bypasses the frame window that ShowMessageBox would
    // prefer.
    return ShowMessageBox(owner ? owner : GetFocus(), text, kTextErrorTitle, MB_ICONSTOP);
}

int ShowFormattedMessage(HWND owner, uintptr_t format, uintptr_t title, uint32_t flags, ...) {
    int answer = 0;
    // Must happen while the id is still known: the filled text is passed on as a pointer, for
    // which the hook would receive 0. Ready formats are intercepted later, in ShowMessageBox.
    if (format < 65536 && Intercepted(format, flags, &answer)) return answer;
    wchar_t formatBuffer[kMessageTextCapacity], titleBuffer[64], filled[kMessageTextCapacity];
    const wchar_t* f = ResolveTextArg(format, formatBuffer, kMessageTextCapacity);
    const wchar_t* c = ResolveTextArg(title, titleBuffer, 64);
    if (!f || !c) return 2;
    va_list args;
    va_start(args, flags);
    wchar_t wide[kMessageTextCapacity + 64];
    WidenPrintfFormat(f, wide, kMessageTextCapacity + 64);
    vswprintf(filled, kMessageTextCapacity, wide, args);
    va_end(args);
    filled[kMessageTextCapacity - 1] = 0;
    if (c == titleBuffer || title >= 65536) {
        wcsncpy(titleBuffer, c, 63);
        titleBuffer[63] = 0;
    }
    return ShowMessageBox(owner, reinterpret_cast<uintptr_t>(filled), reinterpret_cast<uintptr_t>(titleBuffer), flags);
}

void ShowFileNotFoundMessage(const wchar_t* path) {
    int answer = 0;
    // The message has no text id, so a hook sees 0.
    if (Intercepted(0, 0, &answer)) return;
    const wchar_t* name = path ? path : L"";
    for (const wchar_t* p = name; *p; ++p)
        if (*p == L'\\' || *p == L'/') name = p + 1;
    wchar_t text[400];
    swprintf(text, 400, L"File %ls not found or invalid\n", name);
    ShowMessageBox(GetFocus(), reinterpret_cast<uintptr_t>(text), reinterpret_cast<uintptr_t>(L"Quillora Viewer"), 0);
}

namespace {
LRESULT NoticeDialogProc(DialogItem*, DialogItem*, HWND, UINT message, WPARAM wParam, LPARAM lParam, uintptr_t) {
    if (message == WM_COMMAND) return LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL ? 1 : 0;
    if (message == kMsgDrawItem && lParam) {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        DrawMessageIcon(reinterpret_cast<DeviceContext*>(item->hDC), &item->rcItem, MB_ICONINFORMATION, 3);
    }
    return 0;
}
}  // namespace

int ShowNoticeDialog(HWND owner, int templateId, uint32_t textId, uint16_t* valueOut) {
    int count = 0;
    DialogItem* items = LoadDialogTemplate(App().instance, templateId, &count);
    if (!items) return 0;
    wchar_t text[301] = L"";
    GetLanguageString(textId, text, 301);
    if (count > 1) {
        // An item with its own buffer gets a copy cut to decimals - 1 characters. Otherwise it
        // points at the local array, which stays valid until the dialog has returned.
        if (items[1].text && items[1].decimals) {
            wcsncpy(items[1].text, text, items[1].decimals - 1);
            items[1].text[items[1].decimals - 1] = 0;
        } else {
            items[1].text = text;
        }
    }
    const int code = RunDialogTemplate(App().instance, templateId, owner, NoticeDialogProc, items, count, 0);
    // Item 0's value is read after the run and before the items are freed.
    if (valueOut && count > 0) *valueOut = items[0].value;
    FreeMem(items);
    return code;
}
