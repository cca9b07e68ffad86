/*
 * Routes messages, notifications, keys and mouse moves between tool strips, their controls and the
 * window that owns each strip. A strip's definition lists items, each covering a run of command
 * numbers and of control slots, so most functions here first translate between command, item and
 * slot. Programs push state in by command number through the broadcast, which reaches strips
 * through SendStripItemMessage; user actions come back through HandleStripNotification and leave
 * as WM_COMMAND or through the strip's handler. The strip in stripFocusWindow is the active one,
 * whose answers count. Records taken with GetStripRecord are given back with ReleaseStripRecord
 * before a function returns.
 */
#include "controls/strip_commands.h"
#include "services/service_hooks.h"
#include "base/hook_registry.h"

#include <algorithm>
#include <cwchar>
#include <map>
#include <string>

#include "base/memory.h"
#include "controls/button.h"
#include "controls/button_popup_hold.h"
#include "controls/combo_box.h"
#include "controls/control_framework.h"
#include "controls/list_box_messages.h"
#include "controls/strip_window.h"
#include "controls/tool_tip.h"
#include "controls/tool_user_buttons.h"
#include "controls/dialog_record.h"
#include "docmodel/editing_view.h"
#include "docmodel/view_notifications.h"
#include "services/application_record.h"
#include "services/language_file.h"

namespace {

// Replaced as a whole by SetStripColourHooks. Each member is tested before it is called, so a hook
// left null simply does nothing.
StripColourHooks gColourHooks = {};

// Texts last given to each text item, shown by strips made or switched on later.
std::map<int, std::wstring> gItemTexts;

// Hot tracking: an item is hot, clearing is allowed.
bool gHot = false;
// While false, TrackStripHotItem still clears the hot look but leaves the mouse capture and the
// tooltip state alone. It is lowered only around a nested clearing call and raised again right
// after.
bool gAllowed = true;

// Kinds whose slots hold a ButtonRecord; the casts of handlers to that type further down depend on
// this test or on a test for the button row.
bool IsButtonKind(uint8_t kind) {
    return kind == kStripItemButton || kind == kStripItemButtonRow || kind == kStripItemRadioGroup;
}
bool IsListKind(uint8_t kind) { return kind == kStripItemList || kind == kStripItemList2; }

// These messages ask for or act on the state of one control, so only the active strip gets them.
// Other messages go to each strip that is switched on.
bool GoesToActiveStripOnly(int message) {
    switch (message) {
        case WM_GETTEXT: case 1163: case 1248: case 1252: case 1254: case 1256: case 1262: case 1265: return true;
        default: return false;
    }
}

// The control slot of control `number` of item `index`.
int SlotOfItem(const ToolStrip* definition, int index, int number) {
    const StripItem* items = GetStripItems(definition);
    // Slots run on through the items in definition order. With item counts 1, 3 and 2, control 1
    // of item 2 is slot 1 + 3 + 1 = 5. The index is not checked here, so callers pass a valid one.
    int slot = 0;
    for (int i = 0; i < index; ++i) slot += items[i].count;
    return slot + number;
}

// An item with command 500 and count 3 answers to 500, 501 and 502 but not 503. An item without
// controls matches no command.
bool CarriesCommand(const StripItem& item, int command) {
    return item.count > 0 && command >= item.command && command < item.command + item.count;
}

// Null when no strip has the focus or when the remembered window has no strip record. The handle
// is copied out before the record is released.
HWND ActiveStripWindow() {
    HWND active = App().stripFocusWindow;
    if (!active) return nullptr;
    DialogRecord* record = GetStripRecord(active);
    StripRecord* s = StripOf(record);
    HWND window = s ? s->window : nullptr;
    ReleaseStripRecord(record);
    return window;
}

// A slot that is out of range or has no windowless control is ignored, so callers may loop over an
// item without checking. The value 2 stands for the mixed state.
void SetControlCheck(DialogRecord* record, int slot, int value) {
    if (slot < 0 || slot >= record->count || !record->controls[slot].handler) return;
    CallControlHandler(record, record->controls[slot].handler, kBtnSetCheck, WPARAM(value), 0);
}

// The strip's own handler comes first, and a nonzero answer from it keeps the command from the
// owner. WM_COMMAND has room for only the low 16 bits of command and code.
void SendToOwner(StripRecord* s, int command, int code, LPARAM value) {
    if (s->handler && s->handler(s->window, command, code, value)) return;
    if (s->owner) SendMessageW(s->owner, WM_COMMAND, MAKEWPARAM(uint16_t(command), uint16_t(code)), value);
}

void FocusOwner(StripRecord* s) {
    if (s->owner && IsWindow(s->owner)) SetFocus(s->owner);
}

// Remembers what a field held when it got the focus, up to 255 characters, so that it can be
// compared or put back later. One text is kept per strip. If the allocation fails, savedIndex
// becomes -1 so that it does not point to a text that is not there.
void SaveControlText(DialogRecord* record, StripRecord* s, int slot) {
    wchar_t text[256] = L"";
    DispatchToControl(record, slot, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
    FreeMem(s->savedText);
    const size_t n = wcslen(text) + 1;
    s->savedText = static_cast<wchar_t*>(AllocMem(uint32_t(n * sizeof(wchar_t))));
    if (s->savedText) wmemcpy(s->savedText, text, n);
    s->savedIndex = s->savedText ? slot : -1;
}

void DropSavedText(StripRecord* s) {
    FreeMem(s->savedText);
    s->savedText = nullptr;
    s->savedIndex = -1;
}

// A slot without a saved text counts as changed, so its entry is passed on rather than lost.
bool TextDiffersFromSaved(DialogRecord* record, StripRecord* s, int slot) {
    if (s->savedIndex != slot || !s->savedText) return true;
    wchar_t text[256] = L"";
    DispatchToControl(record, slot, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
    return wcscmp(text, s->savedText) != 0;
}

void SetHotLook(DialogRecord* record, StripRecord* s, int slot, bool on) {
    if (slot < 0 || slot >= record->count) return;
    DialogControlEntry& e = record->controls[slot];
    // A disabled control cannot become hot, but one disabled while hot can still lose the look.
    if (!e.handler || (on && (e.style & kStyleDisabled))) return;
    int item = 0;
    const StripItem* items = GetStripItems(s->definition);
    // c is the first slot of item i, so the first item whose end lies beyond the slot is the one
    // holding it.
    for (int i = 0, c = 0; i < s->definition->count; c += items[i].count, ++i)
        if (slot < c + items[i].count) {
            item = i;
            break;
        }
    if (!IsButtonKind(items[item].kind)) return;
    auto* b = static_cast<ButtonRecord*>(e.handler);
    const uint16_t before = b->state;
    if (on)
        b->state |= kButtonHot;
    else
        b->state &= ~kButtonHot;
    // Repainting only on a real change keeps mouse moves from making the button flicker.
    if (b->state != before) InvalidateControl(record, b, FALSE);
}

}  // namespace

// Delivers a message to the control of a command on one strip. For WM_GETTEXTLENGTH the answer is
// -1 when the strip or item is absent, which tells that apart from an empty text with length 0.
// For other messages both cases may give 0.
LRESULT SendStripItemMessage(HWND strip, int command, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogRecord* record = GetStripRecord(strip);
    StripRecord* s = StripOf(record);
    if (!s) {
        ReleaseStripRecord(record);
        return message == WM_GETTEXTLENGTH ? -1 : 0;
    }
    StripItem* items = GetStripItems(s->definition);
    LRESULT answer = message == WM_GETTEXTLENGTH ? -1 : 0;
    for (int i = 0; i < s->definition->count; ++i) {
        StripItem& item = items[i];
        if (!CarriesCommand(item, command)) continue;
        if (message == WM_ENABLE) {
            // The low word picks the control by its number within the item, and 0x7FFF picks them
            // all. The command only finds the item here: with command 502 in an item starting at
            // 500, a low word of 0 still means control 0.
            const int which = int(lParam & 0xFFFF);
            for (int k = 0; k < item.count; ++k) {
                if (which != 0x7FFF && which != k) continue;
                const int slot = SlotOfItem(s->definition, i, k);
                if (slot < record->count && (record->controls[slot].handler || record->controls[slot].window))
                    EnableDialogControl(record->window, record->controls[slot].id, wParam ? 1 : 0);
            }
            answer = 1;
            // Goes on instead of stopping, so WM_ENABLE reaches every item that carries the
            // command; other messages stop at the first match.
            continue;
        }
        if (item.kind == kStripItemButtonRow && (message == kBtnGetCheck || message == kBtnSetCheck)) {
            // Each button of a row is its own command with its own state.
            const int slot = SlotOfItem(s->definition, i, command - item.command);
            const bool present = slot < record->count && record->controls[slot].handler;
            // Narrowing to a signed byte turns 0xFF into -1, the callers' value for mixed. The
            // button itself uses 2 for it, so setting maps -1 to 2 and getting maps 2 back to -1.
            const int value = int(int8_t(wParam));
            if (message == kBtnSetCheck) {
                SetControlCheck(record, slot, value == -1 ? 2 : value);
                item.check = int8_t(value);
            } else if (present) {
                // Read from the button, since item.check is a single value shared by the whole row
                // and cannot hold the state of each button.
                const int check = static_cast<ButtonRecord*>(record->controls[slot].handler)->check;
                answer = check == 2 ? -1 : check;
            }
        } else if (IsButtonKind(item.kind)) {
            if (message == kBtnGetCheck) answer = item.check;
            else if (message == kBtnSetCheck) SetStripItemCheck(record, i, int(int8_t(wParam)), false);
            else answer = 0;
        } else {
            // Lists, edits and text items have no state of their own to keep here, so the control
            // itself answers.
            answer = DispatchToControl(record, SlotOfItem(s->definition, i, command - item.command), message, wParam,
                                       lParam);
        }
        break;
    }
    ReleaseStripRecord(record);
    return answer;
}

// While a view is embedded only WM_SETTEXT has an effect, and that is just to remember the text.
// Otherwise the result is the active strip's answer, or 0 without one; WM_SETTEXT gives 1 and
// WM_GETTEXT the length copied out.
intptr_t BroadcastStripCommand(int command, int message, intptr_t value, intptr_t lParam) {
    const ApplicationRecord& app = App();
    if (message != WM_SETTEXT && IsAnyListedWindowActive()) return 0;
    // The text messages carry the text in `value`.
    WPARAM wParam = WPARAM(value);
    LPARAM lp = LPARAM(lParam);
    wchar_t read[kStripTextUnits] = L"";
    if (message == WM_SETTEXT) {
        const auto* text = reinterpret_cast<const wchar_t*>(value);
        // Stored before the test below, so a text set while the strips stand still is not lost. A
        // null text is kept as an empty one.
        gItemTexts[command] = text ? text : L"";
        // The strips stand still while a rich-text control has a view open.
        if (IsAnyListedWindowActive()) return 0;
        wParam = 0;
        lp = reinterpret_cast<LPARAM>(gItemTexts[command].c_str());
    } else if (message == WM_GETTEXT) {
        wParam = kStripTextUnits;
        lp = reinterpret_cast<LPARAM>(read);
    }
    HWND active = ActiveStripWindow();
    intptr_t answer = 0;
    bool activeAnswered = false;
    if (GoesToActiveStripOnly(message)) {
        if (active) {
            answer = SendStripItemMessage(active, command, UINT(message), wParam, lp);
            // An empty text from the active strip counts as no answer, so the remembered text is
            // used instead.
            activeAnswered = message != WM_GETTEXT || answer > 0;
        }
    } else {
        for (int i = 0; i < app.stripCount; ++i) {
            if (!app.stripSwitchedOn[i] || !app.stripWindow[i]) continue;
            const intptr_t r = SendStripItemMessage(app.stripWindow[i], command, UINT(message), wParam, lp);
            // Each strip handles the message, but answers from strips other than the active one
            // are dropped. Callers that need an answer per strip must loop over the strips
            // themselves.
            if (app.stripWindow[i] == active) answer = r;
        }
    }
    if (message == WM_GETTEXT) {
        auto* out = reinterpret_cast<wchar_t*>(value);
        if (!out) return 0;
        if (!activeAnswered) {
            // No active strip shows it: the text last given to the item.
            auto it = gItemTexts.find(command);
            wcsncpy(read, it == gItemTexts.end() ? L"" : it->second.c_str(), kStripTextUnits - 1);
            // wcsncpy adds no terminator when the source fills the count, so the last unit is set
            // by hand.
            read[kStripTextUnits - 1] = 0;
        }
        // wcsncpy pads with zeros up to the full count, so the caller's buffer must hold
        // kStripTextUnits units even for a short text.
        wcsncpy(out, read, kStripTextUnits);
        return intptr_t(wcslen(out));
    }
    if (message == WM_SETTEXT) return 1;
    return answer;
}

// In a radio group the value is the 1-based number of the pressed button, 0 for none and negative
// for all mixed. In a group of three going from 2 to 3, control 1 is cleared and control 2 is set.
// For other kinds the value goes to the item's first control.
void SetStripItemCheck(DialogRecord* record, int index, int value, bool force) {
    StripRecord* s = StripOf(record);
    if (!s || index < 0 || index >= s->definition->count) return;
    StripItem& item = GetStripItems(s->definition)[index];
    if (item.kind == kStripItemRadioGroup) {
        const int old = item.check;
        // Only the buttons that differ are touched, based on the state remembered in the item.
        // With force they are set again even when the value is the same.
        if (force || value != old) {
            if (old < 0) {
                // Leaving the mixed state has to clear every button, because all of them were
                // showing it.
                for (int k = 0; k < item.count; ++k) SetControlCheck(record, SlotOfItem(s->definition, index, k), 0);
            } else if (old > 0 && old <= item.count) {
                SetControlCheck(record, SlotOfItem(s->definition, index, old - 1), 0);
            }
            if (value < 0) {
                for (int k = 0; k < item.count; ++k) SetControlCheck(record, SlotOfItem(s->definition, index, k), 2);
            } else if (value > 0 && value <= item.count) {
                SetControlCheck(record, SlotOfItem(s->definition, index, value - 1), 1);
            }
        }
    } else {
        SetControlCheck(record, SlotOfItem(s->definition, index, 0),
                        item.kind == kStripItemButtonRow && value == -1 ? 2 : value);
    }
    // Kept as a signed byte, so -1 survives. It must follow the radio group code above, which
    // still needs the old value.
    item.check = int8_t(value);
}

void SetStripComboDropHeight(int command, int wanted, int maximum) {
    const ApplicationRecord& app = App();
    if (IsAnyListedWindowActive()) return;
    // The wanted rows are capped by the maximum, but at least one row is shown: 20 wanted with a
    // maximum of 12 gives 12, and 0 wanted gives 1.
    const int rows = std::max(1, std::min(wanted, maximum));
    // Strip by strip: a broadcast answers only for the active strip, and the
    // lists of two strips differ in width and row height.
    for (int i = 0; i < app.stripCount; ++i) {
        HWND strip = app.stripWindow[i];
        if (!app.stripSwitchedOn[i] || !strip) continue;
        RECT r = {};
        SendStripItemMessage(strip, command, kCbGetListRect, 0, reinterpret_cast<LPARAM>(&r));
        // The rectangle starts out zero and stays so when the strip has no such command, because
        // the message then reaches no control.
        if (r.right <= r.left) continue;  // no list of the command here
        int row = int(SendStripItemMessage(strip, command, kCbGetRowHeight, 0, 0));
        if (row <= 0) row = 13;
        // Only the bottom moves: 12 rows of 16 pixels put it 192 below the top, while position and
        // width stay as the list reported them.
        r.bottom = r.top + rows * row;
        SendStripItemMessage(strip, command, kCbSizeList, 0, reinterpret_cast<LPARAM>(&r));
    }
}

void AddStripListItemOnce(int command, const wchar_t* text) {
    const ApplicationRecord& app = App();
    if (!text || IsAnyListedWindowActive()) return;
    // Strip by strip: a broadcast find answers only for the active strip.
    for (int i = 0; i < app.stripCount; ++i) {
        HWND strip = app.stripWindow[i];
        if (!app.stripSwitchedOn[i] || !strip) continue;
        // A strip without the command answers 0, which reads as found, so it is skipped here as
        // well. Only a negative answer, from a list lacking the text, leads to an addition.
        if (SendStripItemMessage(strip, command, kCbFindExact, WPARAM(-1), reinterpret_cast<LPARAM>(text)) >= 0) continue;
        SendStripItemMessage(strip, command, kCbAddString, 0, reinterpret_cast<LPARAM>(text));
    }
}

void FocusStripItem(HWND strip, int command) {
    DialogRecord* record = GetStripRecord(strip);
    StripRecord* s = StripOf(record);
    if (s) {
        const StripItem* items = GetStripItems(s->definition);
        for (int i = 0; i < s->definition->count; ++i) {
            if (!CarriesCommand(items[i], command)) continue;
            const int slot = SlotOfItem(s->definition, i, command - items[i].command);
            if (slot < record->count) {
                // The strip window takes the keyboard first, then the focus moves to the control
                // inside it.
                SetFocus(record->window);
                SetFocusToControl(record, slot);
            }
            break;
        }
    }
    ReleaseStripRecord(record);
}

int UpdateStripTitles() {
    static const struct {
        int strip, text;
    } kTitles[] = {{2001, 18038}, {2002, 16400}, {2005, 18037}, {2007, 16397}, {2006, 16543}};
    ApplicationRecord& app = App();
    bool changed = false;
    for (int i = 0; i < app.stripCount; ++i) {
        for (const auto& t : kTitles) {
            if (app.stripId[i] != t.strip || !app.stripWindow[i]) continue;
            DialogRecord* record = GetStripRecord(app.stripWindow[i]);
            StripRecord* s = StripOf(record);
            wchar_t title[kStripTitleUnits] = L"";
            GetLanguageString(uint32_t(t.text), title, kStripTitleUnits);
            // Writing only titles that differ keeps the strips from being marked as modified when
            // nothing changed, so repeated calls are cheap.
            if (s && wcscmp(s->title, title) != 0) {
                // At most kStripTitleUnits - 1 units are written, so the last unit of the title is
                // left as it is and has to be zero already.
                wcsncpy(s->title, title, kStripTitleUnits - 1);
                if (s->floating) SetWindowTextW(s->floating, title);
                changed = true;
            }
            ReleaseStripRecord(record);
        }
    }
    if (changed) MarkStripsModified();
    return changed ? 1 : 0;
}

// Turns a control's notification code into what the owner sees. The number is the control's place
// within the item, and the index must not be negative. For the button kinds code 2 is the click
// and other codes are ignored.
void HandleStripNotification(DialogRecord* record, int index, int number, int code) {
    StripRecord* s = StripOf(record);
    if (!s || index >= s->definition->count) return;
    StripItem& item = GetStripItems(s->definition)[index];
    const int command = item.command + number;
    const int slot = SlotOfItem(s->definition, index, number);
    switch (item.kind) {
        case kStripItemButton:
        case kStripItemButtonRow:
        case kStripItemRadioGroup:
            if (code != 2) break;
            // The group is updated before the command is sent, so item.check below already carries
            // the new 1-based choice.
            if (item.kind == kStripItemRadioGroup) SetStripItemCheck(record, index, number + 1, false);
            // The keyboard goes back to the owner only if the strip had it, and stays when a key
            // handled by HandleStripKey asked for that.
            if ((record->flags & kRecordHasFocus) && !(s->flags & kStripKeepFocus)) FocusOwner(s);
            ResetPressedButton();
            SendToOwner(s, command, code, item.check);
            break;
        // A click on a status item that sends its command: posted, so that
        // a dialog it opens runs after the click is done with, with the
        // keyboard at the owner.
        case kStripItemText:
            if (code != 2 || !s->owner) break;
            FocusOwner(s);
            PostMessageW(s->owner, WM_COMMAND, MAKEWPARAM(uint16_t(command), uint16_t(code)), 0);
            break;
        case kStripItemList:
        case kStripItemList2:
        case kStripItemEdit:
            if (code == 0) {
                // Makes this the active strip, the one whose answers BroadcastStripCommand
                // returns.
                App().stripFocusWindow = s->window;
                if (item.kind == kStripItemEdit) {
                    SendToOwner(s, command, code, item.check);
                    break;
                }
                SaveControlText(record, s, slot);
                DispatchToControl(record, slot, 1253, 0, LPARAM(0xFFFF0000));
            } else if (code == 1 && item.kind != kStripItemEdit) {
                // Code 1 puts the old text back if it is still saved. An accepted choice has
                // dropped it by then, so only an entry left without being accepted is undone.
                if (s->savedText && s->savedIndex == slot) {
                    DispatchToControl(record, slot, 1250, WPARAM(-1), 0);
                    DispatchToControl(record, slot, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s->savedText));
                }
            } else if (item.kind == kStripItemEdit ? (code == 3 || code == 7)
                                                   : (code == 7 || code == 9 || code == 11)) {
                // Dropped before the focus moves to the owner: should that move bring a code 1,
                // there is no old text left to overwrite the new choice.
                DropSavedText(s);
                if (item.kind != kStripItemEdit) {
                    if (!(s->flags & kStripKeepFocus)) FocusOwner(s);
                    if (code == 7 || code == 9) TrackStripHotItem(nullptr, 0);
                }
                // For a colour command the hook may settle the choice itself; when it returns
                // false, the owner is not told.
                if (IsStripColourCommand(command) && gColourHooks.takeChoice &&
                    !gColourHooks.takeChoice(s->window, command, s->owner))
                    break;
                // The value is the strip window here, not a check state, so the receiver can tell
                // which strip to read the field from.
                SendToOwner(s, command, code, reinterpret_cast<LPARAM>(s->window));
            } else if (code == 8 && item.kind != kStripItemEdit) {
                FocusOwner(s);
            }
            break;
        default: break;
    }
    // The flag holds for one notification only; left set, it would keep the keyboard on the strip
    // after the next click as well.
    s->flags &= ~kStripKeepFocus;
}

void HandleStripKey(DialogRecord* record, uint32_t key) {
    StripRecord* s = StripOf(record);
    if (!s) return;
    s->flags &= ~kStripKeepFocus;
    const int slot = record->focused;
    int index = -1, number = 0;
    const StripItem* items = GetStripItems(s->definition);
    // Without a focused control the slot is negative, the loop does not run and the index stays
    // -1, which the cases below treat as no item.
    for (int i = 0, c = 0; i < s->definition->count && slot >= 0; c += items[i].count, ++i)
        if (slot < c + items[i].count) {
            index = i;
            number = slot - c;
            break;
        }
    const uint8_t kind = index >= 0 ? items[index].kind : 0;
    const bool field = IsListKind(kind) || kind == kStripItemEdit;
    switch (key) {
        case VK_TAB:
            // Tab passes on a changed entry as code 7 but keeps the keyboard on the strip for the
            // next control. Edit items never save a text, so for them this is true each time.
            if (field && TextDiffersFromSaved(record, s, slot)) {
                s->flags |= kStripKeepFocus;
                HandleStripNotification(record, index, number, 7);
            }
            break;
        case VK_RETURN:
            // Return acts as a click on a button and as acceptance of a field's entry.
            if (index >= 0) HandleStripNotification(record, index, number, IsButtonKind(kind) ? 2 : 7);
            FocusOwner(s);
            break;
        case VK_ESCAPE:
            // The saved text is not dropped, so a code 1 that follows can still restore it.
            FocusOwner(s);
            ResetPressedButton();
            break;
        // Remembered for the notification that pressing the button brings, so that a click made by
        // keyboard does not send the focus away.
        case VK_SPACE: s->flags |= kStripKeepFocus; break;
        default: break;
    }
}

// With a window and 1 it lights that strip's hotIndex; with null and 0 it clears whichever strip
// is hot. Callers set hotIndex after clearing, because clearing resets it to -1. Without hot
// tracking it does nothing.
void TrackStripHotItem(HWND window, int on) {
    ApplicationRecord& app = App();
    if (!app.hotTracking) return;
    if (!window && gAllowed) {
        // The capture is released only if a strip holds it, so that a capture taken by some other
        // window is not disturbed.
        if (DialogRecord* held = GetStripRecord(GetCapture())) {
            ReleaseStripRecord(held);
            ReleaseCapture();
        }
        SetToolTipState(0);
    }
    if (window && gHot) {
        // Lowering the flag makes the nested call clear only the old look. Otherwise it would
        // release the capture that the new hot item needs.
        gAllowed = false;
        TrackStripHotItem(nullptr, 0);
        gAllowed = true;
    }
    if (!window && !gHot && !on) return;
    gHot = on != 0;
    if (!on && GetToolTipState() >= 0) HideToolTip(0, false);
    HWND strip = window ? window : app.hotStripWindow;
    DialogRecord* record = GetStripRecord(strip);
    StripRecord* s = StripOf(record);
    if (s) {
        // The look must be cleared before hotIndex is reset, since the index tells which button to
        // repaint.
        SetHotLook(record, s, s->hotIndex, on != 0);
        if (!on) s->hotIndex = -1;
    }
    ReleaseStripRecord(record);
    app.hotStripWindow = on ? strip : nullptr;
}

// Gives 0 when nothing is hot. With items of 1 and 3 controls, hotIndex 2 is the second item's
// control 1, so the result is that item's command + 1.
int GetHotStripCommand() {
    HWND strip = App().hotStripWindow;
    DialogRecord* record = GetStripRecord(strip);
    StripRecord* s = StripOf(record);
    int command = 0;
    if (s && s->hotIndex >= 0) {
        const StripItem* items = GetStripItems(s->definition);
        for (int i = 0, c = 0; i < s->definition->count; c += items[i].count, ++i)
            if (s->hotIndex < c + items[i].count) {
                command = items[i].command + (s->hotIndex - c);
                break;
            }
    }
    ReleaseStripRecord(record);
    return command;
}

void TrackStripMouse(DialogRecord* record, HWND window, POINT p) {
    ApplicationRecord& app = App();
    StripRecord* s = StripOf(record);
    if (!s) return;
    // Windows can send mouse moves without any movement; the same point while the strip holds the
    // capture needs no work.
    if (p.x == s->lastDrag.x && p.y == s->lastDrag.y && GetCapture() == window) return;
    s->lastDrag = p;
    // The capture lets the strip see the mouse leave its area. It is not taken while a strip has
    // the focus. Clearing comes first because it may release a strip's capture.
    if (GetCapture() != window && !app.stripFocusWindow) {
        TrackStripHotItem(nullptr, 0);
        SetCapture(window);
        s->hotIndex = -1;
        SetToolTipState(0);
    }
    RECT client;
    GetClientRect(window, &client);
    if (!PtInRect(&client, p)) {
        if (GetCapture() == window) ReleaseCapture();
        SetToolTipState(0);
        TrackStripHotItem(nullptr, 0);
        return;
    }
    int slot = -1;
    for (int c = 0; c < record->count; ++c) {
        const DialogControlEntry& e = record->controls[c];
        // Disabled controls are hit too, so their text is still shown although SetHotLook will not
        // light them.
        if ((e.handler || e.window) && (e.style & kStyleVisible) && PtInRect(&e.rect, p)) {
            slot = c;
            break;
        }
    }
    // Over a gap between controls the last hot item stays hot; only leaving the client area clears
    // it.
    if (slot < 0) {
        SetCursor(app.arrowCursor ? app.arrowCursor : LoadCursorW(nullptr, IDC_ARROW));
        return;
    }
    const StripItem* items = GetStripItems(s->definition);
    int command = 0;
    for (int i = 0, c = 0; i < s->definition->count; c += items[i].count, ++i)
        if (slot < c + items[i].count) {
            command = items[i].command + (slot - c);
            break;
        }
    wchar_t text[256] = L"";
    GetCommandText(command, text, 256, false);
    ShowStripItemText(1, reinterpret_cast<intptr_t>(text), 0);
    // Read now because clearing the old hot item below may hide the tooltip, and the choice
    // between moving it and starting the delay needs the state from before.
    const bool showing = GetToolTipState() >= 1;
    if (HWND tip = GetToolTipWindow()) {
        if (showing)
            SetToolTipText(nullptr, text);
        else
            SetWindowTextW(tip, text);
    }
    if (slot == s->hotIndex) return;
    // The old hot item goes, but the strip keeps the mouse: it must see the
    // mouse leave, and the tooltip waits for a strip holding it.
    gAllowed = false;
    TrackStripHotItem(nullptr, 0);
    gAllowed = true;
    if (app.showToolTips && GetCapture() == window && !app.stripCustomiseState &&
        (!app.frameWindow || GetActiveWindow() == app.frameWindow)) {
        // A tooltip already showing moves to the new item at once.
        if (showing)
            SetToolTipText(nullptr, text);
        else
            StartToolTipDelay();
    }
    // Set only after the clearing above, which would reset it to -1, and before the call that
    // lights it.
    s->hotIndex = slot;
    TrackStripHotItem(window, 1);
}

void NoteStripFocus(DialogRecord* record, bool gained) {
    StripRecord* s = StripOf(record);
    if (!s) return;
    ApplicationRecord& app = App();
    if (gained) {
        const int slot = FindStripSlot(s->window);
        // A floating or switched-off strip does not become the active one. Losing the focus leaves
        // stripFocusWindow as it is here.
        if (slot >= 0 && app.stripSwitchedOn[slot] && !s->floating) app.stripFocusWindow = s->window;
    }
    if (!app.stripCustomiseState) HideToolTip(-1, true);
}

LRESULT PassStripOwnerRequest(DialogRecord* record, UINT message, LPARAM lParam) {
    StripRecord* s = StripOf(record);
    auto* request = reinterpret_cast<uint32_t*>(lParam);
    if (!s || !request || !s->owner) return 0;
    // The second 32-bit field of the request holds the id: bits 0 to 6 are the item index, bit 7
    // marks a strip control and bits 8 to 15 are the control number. An id of 0x0283 is control 2
    // of item 3.
    const int id = int(request[1]);
    const int index = id & 0x7F, number = (id >> 8) & 0xFF;
    if (!(id & 0x80) || index >= s->definition->count) return 0;
    const uint32_t saved = request[1];
    // The owner knows commands, not strip ids, so the field is swapped for the call. Both ways out
    // from here put the old value back, since the structure belongs to the sender.
    request[1] = uint32_t(GetStripItems(s->definition)[index].command + number);
    if (message == kMsgDrawItem && IsStripColourCommand(int(request[1]))) {
        if (gColourHooks.drawItem) gColourHooks.drawItem(s->window, reinterpret_cast<const ListDrawItem*>(lParam));
        request[1] = saved;
        return 1;
    }
    // The owner reads the entry from the strip, not from the list's own
    // drop-down window.
    auto* draw = message == kMsgDrawItem ? reinterpret_cast<ListDrawItem*>(lParam) : nullptr;
    const HWND drawnIn = draw ? draw->window : nullptr;
    if (draw) draw->window = s->window;
    // SendMessageW returns only after the owner has handled the request, so the swapped fields can
    // be restored right after it.
    const LRESULT r = SendMessageW(s->owner, message, 0, lParam);
    if (draw) draw->window = drawnIn;
    request[1] = saved;
    return r;
}

void SetStripColourHooks(const StripColourHooks& hooks) { gColourHooks = hooks; }

void FillStripColours(HWND strip, int command) {
    if (gColourHooks.fillCombo) gColourHooks.fillCombo(strip, command, 1);
}

// Tests for an embedded view anywhere in the list, not for window activation. Without a firstView
// hook the answer is 0 and the strips work normally.
int IsAnyListedWindowActive() {
    auto first = GetViewNotifications().firstView;
    for (const View* view = first ? first() : nullptr; view; view = view->nextView)
        if (view->embedded) return 1;
    return 0;
}

// The program fills every slot at start-up (the wiring check looks).
QLV_HOOK_TABLE("StripColourHooks", gColourHooks)
