// Focus and keyboard navigation of dialogs: the current control in the tab
// order, the windowless control holding the keyboard focus, the default
// mark, groups, Tab, arrows, Enter, Escape, page switching and mnemonics.
#include <cwchar>

#include "controls/control_framework.h"
#include "controls/dialog_record.h"
#include "dialogs/tabbed_dialog.h"

namespace {

// These bits sit above the virtual key code in the low byte of a key value: 0x109 is Shift (0x100)
// with VK_TAB (0x09).
constexpr uint32_t kShift = 0x100, kCtrl = 0x200, kAlt = 0x400;

// An entry is either a real child window or a windowless control with a handler; one with neither
// is an empty slot that navigation skips.
bool Used(const DialogControlEntry& e) { return e.window || e.handler; }
bool Visible(const DialogControlEntry& e) {
    // IsWindowVisible also looks at the parents, so a child window counts as hidden while its
    // dialog is hidden. A windowless control is judged by its own style bit alone.
    if (e.window) return IsWindowVisible(e.window) != 0;
    return (e.style & kStyleVisible) != 0;
}
bool Enabled(const DialogControlEntry& e) {
    if (e.window) return IsWindowEnabled(e.window) != 0;
    return !(e.style & kStyleDisabled);
}
bool HasPushButton(const DialogRecord* record) {
    for (int i = 0; i < record->count; ++i)
        if (record->controls[i].isPushButton) return true;
    return false;
}

bool IsRadio(const DialogControlEntry& e) { return e.kind == kSlotButton && ((e.style & 7) == 4 || (e.style & 7) == 6); }

// Checks the index itself, so callers may pass -1 for no button. Controls with a window of their
// own have no handler here and get no mark.
LRESULT SendMark(DialogRecord* record, int i, int on) {
    if (i < 0 || i >= record->count || !record->controls[i].handler) return 0;
    return CallControlHandler(record, record->controls[i].handler, kMsgSetDefault, WPARAM(on), 0);
}

bool InsideClient(const DialogRecord* record, const DialogControlEntry& e) {
    const RECT& c = record->clientRect;
    // A client rectangle of zero width switches the test off, and every control passes.
    if (c.right - c.left == 0) return true;
    // The control's corner decides: a combo box's rectangle holds its
    // drop-down list, which may reach past the dialog's foot.
    return e.rect.left >= c.left && e.rect.left < c.right && e.rect.top >= c.top && e.rect.top < c.bottom;
}

bool TabStopCandidate(const DialogRecord* record, int i, bool skipPush) {
    const DialogControlEntry& e = record->controls[i];
    if (!Used(e) || !(e.style & kStyleTabStop) || !Enabled(e) || !Visible(e)) return false;
    if (skipPush && e.isPushButton) return false;
    return InsideClient(record, e);
}

// The frame window's record of a page, locked; release it.
DialogRecord* FrameRecordOf(DialogRecord* page) {
    // Null when the page has no window or its parent is not a tabbed frame. Callers hand the
    // result to ReleaseDialogRecord either way.
    HWND parent = page && page->window ? GetParent(page->window) : nullptr;
    return parent && IsTabbedFrameWindow(parent) ? GetDialogRecord(parent) : nullptr;
}

void ClickButton(DialogRecord* record, HWND window, int i) {
    const DialogControlEntry& e = record->controls[i];
    if (!Enabled(e)) return;
    // The low word is the control id and the high word the code 2, so a click on id 1 arrives as
    // 0x20001.
    CallDialogProc(record, window, WM_COMMAND, MAKEWPARAM(e.id, 2), 0);
}

// Sends a command to the frame dialog of a page.
void CommandToFrame(DialogRecord* page, WPARAM wParam) {
    DialogRecord* frame = FrameRecordOf(page);
    if (frame) CallDialogProc(frame, frame->window, WM_COMMAND, wParam, 0);
    ReleaseDialogRecord(frame);
}

}  // namespace

// Moves only the current index, with the marks and group range that follow from it. The keyboard
// focus is the business of SetFocusToControl.
void MoveDialogFocus(DialogRecord* record, int i) {
    if (i == record->current) return;
    const int old = record->current;
    const bool newIsPush = i >= 0 && i < record->count && record->controls[i].isPushButton;
    const bool newIsWindowlessPush = newIsPush && record->controls[i].handler;
    if (old >= 0 && old < record->count && record->controls[old].isPushButton) SendMark(record, old, 0);
    // The default button gives up its mark while another push button is current and gets it back
    // afterwards. With default 5, going from an edit field 2 to button 6 unmarks 5 and marks 6;
    // going back to 2 unmarks 6 and marks 5. If i is the default itself, the next line marks it.
    if (record->defaultButton >= 0 && record->defaultButton != i) SendMark(record, record->defaultButton, newIsPush ? 0 : 1);
    if (newIsWindowlessPush) SendMark(record, i, 1);
    if (IsTabbedDialogRecord(record)) {
        DialogRecord* frame = FrameRecordOf(record);
        TabbedDialogRecord* table = GetTabbedDialogRecord(record->window);
        // Page and frame are separate records but look like one dialog, so a push button becoming
        // current on the page takes the mark and the windowless focus away from the frame.
        if (frame && newIsPush) {
            if (frame->current >= 0 && frame->current < frame->count && frame->controls[frame->current].isPushButton)
                SendMark(frame, frame->current, 0);
            LoseControlFocus(frame);
        } else if (frame && table && table->current >= 0 && table->current < table->count) {
            TabbedPageEntry& entry = table->pages[table->current];
            if (entry.window == reinterpret_cast<HWND>(1) && record->defaultButton >= 0)
                entry.rememberedDefault = record->defaultButton;
            if (entry.rememberedDefault >= 0 && frame->count > 0) {
                SendMark(frame, 0, 0);
                DispatchToControl(frame, 0, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"&OK"));
            }
            if (record->defaultButton >= 0) SendMark(record, record->defaultButton, 1);
            // If the control with id 1 is also the frame's control 0, its mark was cleared a few
            // lines up, so this has to come after that.
            if (entry.rememberedDefault == 0) {
                const int ok = FindControlIndex(frame, 1);
                if (ok >= 0) {
                    frame->defaultButton = ok;
                    SendMark(frame, ok, 1);
                }
            }
        }
        ReleaseDialogRecord(frame);
    }
    // The reverse case: a move within the frame takes the mark from each page's current push
    // button and the focus from its windowless control.
    if (IsTabbedFrameRecord(record)) {
        TabbedDialogRecord* table = GetTabbedDialogRecord(record->window);
        for (int p = 0; table && p < table->count; ++p) {
            DialogRecord* page = GetDialogRecord(table->pages[p].window);
            if (page) {
                if (page->current >= 0 && page->current < page->count && page->controls[page->current].isPushButton)
                    SendMark(page, page->current, 0);
                LoseControlFocus(page);
            }
            ReleaseDialogRecord(page);
        }
    }
    // Set only after the messages above, so handlers called by them still see the old current
    // control.
    record->current = i;
    if (i < 0 || i >= record->count) return;
    // The group range is kept until the current control leaves it, and searched again only then.
    if (i >= record->groupFirst && i <= record->groupLast) return;
    // A group runs from the nearest control with the group style, at or before i, up to the one
    // before the next such control. With the style on 0, 3 and 7 of ten controls, i = 4 gives 3 to
    // 6 and i = 8 gives 7 to 9. Without any such style the whole dialog is one group.
    int first = 0;
    for (int k = i; k >= 0; --k)
        if (record->controls[k].style & kStyleGroup) {
            first = k;
            break;
        }
    int last = record->count - 1;
    for (int k = i + 1; k < record->count; ++k)
        if (record->controls[k].style & kStyleGroup) {
            last = k - 1;
            break;
        }
    record->groupFirst = first;
    record->groupLast = last;
}

void LoseControlFocus(DialogRecord* record) {
    if (record->focused < 0) {
        record->flags &= ~kRecordControlFocused;
        return;
    }
    if (!(record->flags & kRecordControlFocused)) return;
    // The flag is cleared before the handler is called. A handler that sets it again keeps the
    // focus: focused then stays as it is, and SetFocusToControl gives up its move.
    record->flags &= ~kRecordControlFocused;
    const int i = record->focused;
    if (i < record->count && record->controls[i].handler)
        CallControlHandler(record, record->controls[i].handler, kMsgControlKillFocus, 0, 0);
    if (!(record->flags & kRecordControlFocused)) record->focused = -1;
}

int SetFocusToControl(DialogRecord* record, int i) {
    // Returns 0 also when the control already has the focus; FocusInGroup allows for that.
    if (i < 0 || i >= record->count || i == record->focused) return 0;
    const DialogControlEntry& e = record->controls[i];
    if (!Used(e) || !Visible(e) || !Enabled(e)) return 0;
    LoseControlFocus(record);
    if (record->flags & kRecordControlFocused) return 1;
    if (e.window) {
        // The current index is moved first because SetFocus sends its focus messages before it
        // returns, and their handlers should find the new control in the record.
        MoveDialogFocus(record, i);
        SetFocus(e.window);
    } else if (record->flags & kRecordHasFocus) {
        record->focused = i;
        MoveDialogFocus(record, i);
        CallControlHandler(record, e.handler, kMsgControlSetFocus, 0, 0);
    } else {
        // The dialog does not have the focus yet, so only the current index is set and the window
        // asks for the focus; focused is left unchanged here.
        MoveDialogFocus(record, i);
        SetFocus(record->window);
    }
    // The flag is read afresh, since the SetFocus calls above can change it while they run.
    if (record->flags & kRecordHasFocus) record->flags |= kRecordControlFocused;
    return 1;
}

int FocusInGroup(DialogRecord* record, int i) {
    if (i < 0 || i >= record->count) return -1;
    int target = i;
    // Entering a group at its first control goes to the checked member instead. In the group 3 to
    // 6 with 5 checked, i = 3 leads to 5, while i = 4 stays 4. The range is that of the current
    // control, so NextTabStop and PreviousTabStop call MoveDialogFocus before this function.
    if (record->groupFirst != record->groupLast && i == record->groupFirst && record->groupLast >= 0) {
        target = record->groupFirst;
        for (int k = i; k <= record->groupLast && k < record->count; ++k) {
            const DialogControlEntry& e = record->controls[k];
            if (e.handler && CallControlHandler(record, e.handler, kMsgGetCheck, 0, 0) == 1) {
                target = k;
                break;
            }
        }
        if (target != i) {
            const int start = target;
            while (record->controls[target].kind == kSlotStatic || record->controls[target].kind == kSlotFrame) {
                target = target >= record->groupLast ? record->groupFirst : target + 1;
                // One full round without a usable control ends the search where it began.
                if (target == start) break;
            }
            MoveDialogFocus(record, target);
        }
    }
    // SetFocusToControl refuses a control that is already focused, which still counts as success
    // here.
    return SetFocusToControl(record, target) ? target : (record->focused == target ? target : -1);
}

int NextTabStop(DialogRecord* record, int skipPushButtons) {
    if (record->count <= 0) return 1;
    const int start = record->current;
    int found = -1;
    for (int step = 1; step <= record->count; ++step) {
        // With no current control, start is taken as -1, so the first step tests index 0. With
        // five controls and 4 current, the order is 0, 1, 2, 3.
        const int k = ((start < 0 ? -1 : start) + step) % record->count;
        if (k == start) break;
        if (TabStopCandidate(record, k, skipPushButtons != 0)) {
            found = k;
            break;
        }
    }
    // Without another tab stop the current control is kept; if there is none either, nothing
    // moves.
    const int target = found >= 0 ? found : record->current;
    if (target < 0) return 1;
    MoveDialogFocus(record, target);
    FocusInGroup(record, target);
    return 1;
}

int PreviousTabStop(DialogRecord* record) {
    if (record->count <= 0) return 1;
    int start = record->current < 0 ? 0 : record->current;
    // Inside a group the search starts from the group's own tab stop. With radio buttons 3 to 6,
    // the tab stop on 3 and 5 current, it starts at 3 and tests 2 first. Starting at 5 would find
    // 3, and FocusInGroup could lead straight back to a checked 5.
    if (record->groupFirst != record->groupLast && record->groupFirst >= 0) {
        int k = start;
        while (k > 0 && k > record->groupFirst && !(record->controls[k].style & kStyleTabStop)) --k;
        start = k;
    }
    int found = -1;
    for (int step = 1; step <= record->count; ++step) {
        // The remainder of a negative number is negative in C++, so count is added before the
        // second one: start 0, step 1 and five controls give 4.
        const int k = ((start - step) % record->count + record->count) % record->count;
        if (k == start) break;
        if (TabStopCandidate(record, k, false)) {
            found = k;
            break;
        }
    }
    const int target = found >= 0 ? found : start;
    MoveDialogFocus(record, target);
    FocusInGroup(record, target);
    return 1;
}

void MoveInGroup(DialogRecord* record, int step) {
    if (record->groupFirst == record->groupLast || record->current < 0) return;
    int k = record->current;
    for (int n = 0; n <= record->groupLast - record->groupFirst; ++n) {
        k += step;
        // The arrows wrap within the group: in 3 to 6, a step of 1 from 6 gives 3. Coming back to
        // the current control means there is no other usable one.
        if (k < record->groupFirst) k = record->groupLast;
        if (k > record->groupLast) k = record->groupFirst;
        if (k == record->current) return;
        const DialogControlEntry& e = record->controls[k];
        if (Used(e) && Enabled(e) && e.kind != kSlotStatic && e.kind != kSlotFrame) break;
    }
    MoveDialogFocus(record, k);
    SetFocusToControl(record, k);
    // An arrow key that lands on a radio button also sends the command of a click, so selection
    // follows the focus.
    if (IsRadio(record->controls[k]))
        CallDialogProc(record, record->window, WM_COMMAND, MAKEWPARAM(record->controls[k].id, 2), 0);
}

void MakeCurrentById(DialogRecord* record, int id) {
    const int i = FindControlIndex(record, id);
    if (i >= 0) MoveDialogFocus(record, i);
}

void SwitchDialogPage(DialogRecord* record, uint32_t key) {
    // The record may be a page or the frame, as Ctrl+Tab can arrive at both.
    HWND frame = IsTabbedFrameRecord(record) ? record->window : GetParent(record->window);
    TabbedDialogRecord* table = GetTabbedDialogRecord(frame);
    if (!table || table->count <= 0) return;
    const int step = (key & kShift) ? -1 : 1;
    int p = table->current;
    for (int n = 0; n < table->count; ++n) {
        // Adding count keeps the sum from going negative: from page 0 of 4, a step of -1 gives 3.
        // Removed pages are passed over.
        p = (p + step + table->count) % table->count;
        if (p == table->current) return;
        if (!table->pages[p].removed) break;
    }
    if (table->pages[p].removed || p == table->current) return;
    DialogRecord* frameRecord = GetDialogRecord(frame);
    // Only the tab's command goes to the frame; the table's current page is not changed here.
    if (frameRecord) CallDialogProc(frameRecord, frame, WM_COMMAND, MAKEWPARAM(kFirstPageTabId + p, 2), 0);
    ReleaseDialogRecord(frameRecord);
}

// Returns 1 when the key is used up and 0 when the caller should go on with it.
int HandleDialogKey(HWND window, DialogRecord* record, uint32_t key, UINT message) {
    (void)message;
    const uint32_t vk = key & 0xFF;
    const bool page = IsTabbedDialogRecord(record) != 0;
    switch (vk) {
        case VK_TAB:
            if (key & kAlt) return 0;
            // In a dialog without pages Ctrl+Tab falls through to the plain Tab handling below.
            if ((key & kCtrl) && (page || IsTabbedFrameRecord(record))) {
                SwitchDialogPage(record, key);
                return 1;
            }
            if (key & kShift)
                PreviousTabStop(record);
            else
                NextTabStop(record, 0);
            return 1;
        case VK_RETURN: {
            const int cur = record->current;
            // Enter goes to the current push button first, then to an enabled default button, then
            // to the frame if this is a page. A disabled current button still uses up the key,
            // without a click.
            if (cur >= 0 && cur < record->count && record->controls[cur].isPushButton) {
                ClickButton(record, window, cur);
                return 1;
            }
            const int d = record->defaultButton;
            if (d >= 0 && d < record->count && Enabled(record->controls[d])) {
                ClickButton(record, window, d);
                return 1;
            }
            if (page) {
                CommandToFrame(record, MAKEWPARAM(IDOK, 2));
            } else if (!HasPushButton(record)) {
                // A window without buttons (the about box) takes Enter as OK,
                // as Escape as Cancel.
                CallDialogProc(record, window, WM_COMMAND, MAKEWPARAM(IDOK, 2), 0);
            }
            return 1;
        }
        case VK_ESCAPE:
            if (page)
                CommandToFrame(record, MAKEWPARAM(IDCANCEL, 2));
            else
                CallDialogProc(record, window, WM_COMMAND, MAKEWPARAM(IDCANCEL, 2), 0);
            return 1;
        case VK_PRIOR:
        case VK_NEXT:
            if ((key & kCtrl) && (page || IsTabbedFrameRecord(record)))
                SwitchDialogPage(record, vk == VK_PRIOR ? kShift : 0);
            return 1;
        case VK_LEFT:
        case VK_UP: MoveInGroup(record, -1); return 1;
        case VK_RIGHT:
        case VK_DOWN: MoveInGroup(record, 1); return 1;
        default: return 0;
    }
}

namespace {

// The upper-cased mnemonic of a label, 0 for none ("&&" is an ampersand).
wchar_t MnemonicOf(const wchar_t* text) {
    for (const wchar_t* p = text; *p; ++p) {
        if (*p != L'&') continue;
        if (p[1] == L'&') {
            ++p;
            continue;
        }
        if (!p[1]) return 0;
        // CharUpperW takes a value with a zero high word as a single character, not a string
        // pointer, and returns the converted character the same way. "R&&D &Log" gives L.
        return wchar_t(reinterpret_cast<uintptr_t>(CharUpperW(reinterpret_cast<LPWSTR>(uintptr_t(p[1])))));
    }
    return 0;
}

// Clicks a button, or focuses the control; 1 when the handling ends.
int TakeMnemonic(DialogRecord* record, int i) {
    const DialogControlEntry& e = record->controls[i];
    if (e.kind == kSlotButton) {
        if (Enabled(e)) CallDialogProc(record, record->window, WM_COMMAND, MAKEWPARAM(e.id, 2), 0);
        // A push button is only clicked. Check boxes and radio buttons are clicked and then get
        // the focus as well.
        if (e.isPushButton) return 1;
    }
    FocusInGroup(record, i);
    return 1;
}

}  // namespace

// The letter must already be upper case, as MnemonicOf returns upper case; 0 matches no label.
int HandleMnemonic(DialogRecord* record, wchar_t upper) {
    for (int i = 0; i < record->count; ++i) {
        const DialogControlEntry& e = record->controls[i];
        if (e.kind != kSlotButton && e.kind != kSlotStatic && e.kind != kSlotFrame) continue;
        wchar_t text[129] = {};
        DispatchToControl(record, i, WM_GETTEXT, 129, reinterpret_cast<LPARAM>(text));
        if (!upper || MnemonicOf(text) != upper) continue;
        if (!Enabled(e) || !Visible(e) || !InsideClient(record, e)) continue;
        if (e.kind == kSlotButton) return TakeMnemonic(record, i);
        // A static or frame label stands for the next usable control behind it, whatever labels,
        // disabled or hidden controls lie between. If none follows, the search goes on with later
        // labels.
        for (int k = i + 1; k < record->count; ++k) {
            const DialogControlEntry& n = record->controls[k];
            if (n.kind == kSlotStatic || n.kind == kSlotFrame || !Used(n)) continue;
            if (Enabled(n) && Visible(n)) return TakeMnemonic(record, k);
        }
    }
    // A letter not found on the page is looked up among the frame's controls.
    if (IsTabbedDialogRecord(record)) {
        DialogRecord* frame = FrameRecordOf(record);
        int found = frame ? HandleMnemonic(frame, upper) : 0;
        ReleaseDialogRecord(frame);
        return found;
    }
    return 0;
}
