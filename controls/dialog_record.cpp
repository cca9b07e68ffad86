/*
 * Manages the record behind a dialog window: its lifetime, its array of control slots, and access
 * to controls by id. A slot holds either a real child window or a windowless handler, and most
 * operations branch on which one is set. The record and its slots live in one memory pool, and the
 * window keeps a pointer to the record in its extra bytes. GetDialogRecord returns the record
 * locked, so it must be paired with ReleaseDialogRecord; the functions that take a dialog and an
 * id do this through SlotAccess. The pool goes away once DestroyDialogControls has marked the
 * record and the last lock is released.
 */
#include "controls/dialog_record.h"

#include <cstring>
#include <cwchar>

#include "base/int_math.h"
#include "base/code_pages.h"
#include "base/memory.h"
#include "controls/combo_box.h"
#include "controls/control_framework.h"
#include "controls/dialog_templates.h"
#include "controls/spin_control.h"
#include "graphics/device_context.h"
#include "services/application_record.h"
#include "controls/window_services.h"

// ------------------------------------------------------------------ records

DialogRecord* CreateDialogRecord(HWND window, int count, DialogProc procedure) {
    // The new record carries one lock, which belongs to the creator. It is not attached to the
    // window here; CreateHostDialogRecord shows that step.
    if (count < 0) count = 0;
    MemPool* pool = CreatePool(1, 256, 4000, 0);
    if (!pool) return nullptr;
    auto* record = static_cast<DialogRecord*>(PoolAlloc(pool, sizeof(DialogRecord)));
    // Even an empty dialog gets room for one entry, so the pointer is never null and
    // SetDialogControlCount can grow it later.
    auto* controls = static_cast<DialogControlEntry*>(
        PoolAlloc(pool, uint32_t(sizeof(DialogControlEntry)) * uint32_t(count ? count : 1)));
    if (!record || !controls) {
        DestroyPool(pool);
        return nullptr;
    }
    memset(record, 0, sizeof *record);
    memset(controls, 0, sizeof(DialogControlEntry) * size_t(count ? count : 1));
    record->procedure = procedure;
    record->count = count;
    // Slot 0 is a valid index, so -1 stands for none here and in the group and default button
    // fields below.
    record->focused = -1;
    record->pool = pool;
    record->window = window;
    record->focusOwner = record;
    record->lockCount = 1;
    record->controls = controls;
    record->current = count - 1;
    record->groupFirst = record->groupLast = -1;
    record->defaultButton = -1;
    record->flags &= ~(0x1u | kRecordControlFocused);
    return record;
}

int LockDialogRecord(DialogRecord* record) {
    ++record->lockCount;
    return 1;
}

// Frees the record when no lock is left and it has been marked destroyed, and returns 1 just then.
// For example, with the creator's lock and one from GetDialogRecord, the first release after
// destruction returns 0 and the second frees the pool. Null is accepted, so callers can pass on a
// failed lookup unchecked.
int ReleaseDialogRecord(DialogRecord* record) {
    if (!record) return 0;
    --record->lockCount;
    if (record->lockCount > 0 || !record->destroyed) return 0;
    // The record itself lies in the pool, so the device context has to be given back before the
    // pool is destroyed.
    if (record->dc) {
        ReleaseWindowDeviceContext(record->window, record->dc);
        record->dc = nullptr;
    }
    DestroyPool(record->pool);
    return 1;
}

DialogRecord* GetDialogRecord(HWND window) {
    if (!window || !IsWindow(window)) return nullptr;
    // Windows of other classes may reserve fewer extra bytes; the size is checked before the
    // record slot is read.
    if (GetClassLongPtrW(window, GCL_CBWNDEXTRA) < kDialogWindowExtra) return nullptr;
    auto* record = reinterpret_cast<DialogRecord*>(GetWindowLongPtrW(window, kDialogRecordSlot));
    if (record) LockDialogRecord(record);
    return record;
}

int SetDialogControlCount(DialogRecord* record, int count) {
    if (count < 0) return 0;
    // The surplus slots are cleared while the old count still stands, because ClearControlSlot
    // rejects indices beyond it. Going from 5 to 3 clears slots 3 and 4.
    for (int i = count; i < record->count; ++i) ClearControlSlot(record, i);
    auto* grown = static_cast<DialogControlEntry*>(
        PoolRealloc(record->controls, uint32_t(sizeof(DialogControlEntry)) * uint32_t(count ? count : 1)));
    if (!grown) return 0;
    // New entries must be zero: FindControlIndex recognises an empty slot by its null handler and
    // window.
    for (int i = record->count; i < count; ++i) memset(&grown[i], 0, sizeof grown[i]);
    record->controls = grown;
    record->count = count;
    if (record->current >= count) record->current = count - 1;
    if (record->focused >= count) record->focused = -1;
    return 1;
}

// Sends the destroy message to the windowless controls and stops the timer, but leaves child
// windows to the system, which destroys them with their parent. The memory stays valid until the
// last ReleaseDialogRecord.
void DestroyDialogControls(DialogRecord* record) {
    for (int i = 0; i < record->count; ++i)
        if (record->controls[i].handler) CallControlHandler(record, record->controls[i].handler, kMsgControlDestroy, 0, 0);
    DestroyControlPopup(record);
    if (record->timerId && record->window) KillTimer(record->window, record->timerId);
    record->timerId = 0;
    record->timerControl = nullptr;
    record->captureControl = nullptr;
    record->destroyed = 1;
}

// Gives a window a record without controls or procedure, so that controls can be added later
// through SetDialogControlCount. The caller ends it with DestroyHostDialogRecord.
DialogRecord* CreateHostDialogRecord(HWND window) {
    DialogRecord* record = CreateDialogRecord(window, 0, nullptr);
    if (record && window) SetWindowLongPtrW(window, kDialogRecordSlot, reinterpret_cast<LONG_PTR>(record));
    return record;
}

void DestroyHostDialogRecord(DialogRecord* record) {
    if (!record) return;
    // The window forgets the record first, so GetDialogRecord cannot hand it out during the
    // teardown. A holder of an earlier lock keeps the memory alive beyond this call.
    if (record->window && IsWindow(record->window)) SetWindowLongPtrW(record->window, kDialogRecordSlot, 0);
    DestroyDialogControls(record);
    ReleaseDialogRecord(record);
}

LRESULT CallDialogProc(DialogRecord* record, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!record || !record->procedure) return 0;
    return record->procedure(window, message, wParam, lParam);
}

// The callback given to windowless controls for messages to their dialog. Focus requests are
// settled on the record, key messages are posted, and the rest is sent to the dialog window, whose
// result goes back to the control.
LRESULT DefDialogHandler(DialogRecord* record, ControlRecord* control, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kMsgFocusControl: {
            // Another record may own the focus; the control is then looked up by id there, since
            // slot indices differ between records.
            DialogRecord* owner = record->focusOwner ? record->focusOwner : record;
            const int i = control ? FindControlIndex(owner, int(control->id)) : -1;
            if (i < 0) return 0;
            return wParam ? SetFocusToControl(owner, i) : (FocusInGroup(owner, i) >= 0 ? 1 : 0);
        }
        // Posting lets the control finish its current key message before the dialog acts on this
        // one.
        case kMsgUnusedKeyUp:
        case kMsgMnemonic:
        case kMsgSysMnemonic: PostMessageW(record->window, message, wParam, lParam); return 0;
        default: return record->window ? SendMessageW(record->window, message, wParam, lParam) : 0;
    }
}

int IsDialogWindow(HWND window) {
    // Window class names have at most 256 characters, plus the terminator.
    wchar_t name[257];
    if (!window || !GetClassNameW(window, name, 257)) return 0;
    return wcscmp(name, kDialogClassName) == 0 ? 1 : 0;
}

// The style bit alone proves nothing for a foreign window, so the class name is checked too. The
// variants that take a record skip that check.
int IsTabbedDialogWindow(HWND window) {
    return window && (GetWindowLongW(window, GWL_STYLE) & kDialogPage) && IsDialogWindow(window) ? 1 : 0;
}
int IsTabbedFrameWindow(HWND window) {
    return window && (GetWindowLongW(window, GWL_STYLE) & kDialogTabbedFrame) && IsDialogWindow(window) ? 1 : 0;
}
int IsTabbedDialogRecord(const DialogRecord* record) {
    return record && record->window && (GetWindowLongW(record->window, GWL_STYLE) & kDialogPage) ? 1 : 0;
}
int IsTabbedFrameRecord(const DialogRecord* record) {
    return record && record->window && (GetWindowLongW(record->window, GWL_STYLE) & kDialogTabbedFrame) ? 1 : 0;
}

// ---------------------------------------------------------------- creation

namespace {

int KindOfClass(const wchar_t* className, uint32_t style) {
    // A pointer value below 0x10000 is no string but the kind number itself, passed in the manner
    // of a class atom.
    if (reinterpret_cast<uintptr_t>(className) < 0x10000) return int(reinterpret_cast<uintptr_t>(className));
    static const struct {
        const wchar_t* name;
        int kind;
    } kClasses[] = {{L"DVBUTTON", kSlotButton},   {L"DVCOMBOBOX", kSlotCombo},     {L"DVLISTBOX", kSlotList},
                    {L"DVEDIT", kSlotEdit},       {L"DVSTATIC", kSlotStatic},      {L"DVSCROLLBAR", kSlotScrollBar},
                    {L"DVLISTHEAD", kSlotListHeader}, {L"DVSPIN", kSlotSpin}};
    // A name outside the table yields kSlotWindowed, so AddDialogControl makes a real child window
    // for it. A button whose low three style bits are 3 becomes a frame.
    for (const auto& c : kClasses)
        if (wcscmp(className, c.name) == 0) return c.kind == kSlotButton && (style & 7) == 3 ? kSlotFrame : c.kind;
    return kSlotWindowed;
}

}  // namespace

void ClearControlSlot(DialogRecord* record, int i) {
    if (i < 0 || i >= record->count) return;
    DialogControlEntry& e = record->controls[i];
    if (e.handler) {
        // Capture and timer are let go before the control is destroyed; otherwise the record would
        // keep pointers to a dead handler.
        if (record->captureControl == e.handler) record->captureControl = nullptr;
        if (record->timerControl == e.handler) KillControlTimer(record, e.handler, record->timerId);
        CallControlHandler(record, e.handler, kMsgControlDestroy, 1, 0);
    } else if (e.window) {
        DestroyWindowSafe(e.window);
    }
    if (record->focused == i) record->focused = -1;
    memset(&e, 0, sizeof e);
}

// Makes a real child window whatever the class name, unlike AddDialogControl. The old occupant of
// the slot is destroyed first, so a failure leaves the slot empty.
int CreateWindowedControl(DialogRecord* record, const wchar_t* className, const wchar_t* text, uint32_t style, int x,
                          int y, int width, int height, int id, HINSTANCE instance, int slot) {
    if (slot < 0 || slot >= record->count) return 0;
    ClearControlSlot(record, slot);
    // For a child window the menu argument carries the control id.
    HWND w = CreateWindowLogged(className, text, style | WS_CHILD, x, y, width, height, record->window,
                                reinterpret_cast<HMENU>(intptr_t(id)), instance, nullptr);
    if (!w) return 0;
    ShowWindow(w, SW_SHOW);
    DialogControlEntry& e = record->controls[slot];
    e.window = w;
    e.id = id;
    e.rect = {x, y, x + width, y + height};
    e.style = style;
    e.kind = kSlotForeign;
    return 1;
}

// Classifies the control, adapts its size to the current look, creates it and then fills the slot.
// The stored rectangle can therefore differ from the one passed in. On failure the result is 0 and
// the slot, already cleared, stays empty.
int AddDialogControl(DialogRecord* record, const wchar_t* className, const wchar_t* text, uint32_t style, int x, int y,
                     int width, int height, uintptr_t extra, int id, HINSTANCE instance, int slot, int stripFlag) {
    if (slot < 0 || slot >= record->count) return 0;
    ClearControlSlot(record, slot);
    int kind = KindOfClass(className, style);
    const ApplicationRecord& app = App();
    switch (kind) {
        case kSlotButton: {
            const uint32_t type = style & 7;
            // Style bit 0x100 keeps the requested height. Without it, types 2 and 5 take the check
            // height and type 4 the radio height, provided the look defines one.
            if (!(style & 0x100)) {
                if ((type == 2 || type == 5) && app.lookMetrics.checkHeight) height = app.lookMetrics.checkHeight;
                if (type == 4 && app.lookMetrics.radioHeight) height = app.lookMetrics.radioHeight;
            }
            break;
        }
        case kSlotCombo:
            height += 1;
            // A requested width of 100 becomes 98 with style bit 0x4 and 97 without it; in a strip
            // with bit 0x10 it stays 100.
            if (!((app.uiStyle & 0x10) && stripFlag)) width -= (app.uiStyle & 0x4) ? 2 : 3;
            break;
        case kSlotListHeader: record->hasListHeader = 1; break;
        case kSlotSpin: {
            // The passed width and height are ignored; without look metrics a spin control is 15
            // wide and 2 * 10 = 20 high.
            width = app.lookMetrics.smallCellWidth ? app.lookMetrics.smallCellWidth : 15;
            const int spinHeight = 2 * (app.lookMetrics.spinHalfHeight ? app.lookMetrics.spinHalfHeight : 10);
            height = spinHeight;
            // A spin control attaches to the edit field in the slot just before it when the ids
            // are consecutive, such as 100 and 101. The edit field must therefore be added first.
            if (slot > 0 && record->controls[slot - 1].kind == kSlotEdit && record->controls[slot - 1].id + 1 == id) {
                DialogControlEntry& edit = record->controls[slot - 1];
                // With none of these style bits set, an edit field with right edge 80 and top 10
                // puts the spin control at x 79, y 11.
                x = edit.rect.right - ((app.uiStyle & 0x4) ? 0 : 1);
                y = edit.rect.top + 1 + ((app.uiStyle & 0xB) ? 1 : 0);
                // The edit field needs one pixel above and below the spin control, so a spin
                // height of 20 raises a lower field to 22.
                if (edit.rect.bottom - edit.rect.top < spinHeight + 2) {
                    RECT r = edit.rect;
                    r.bottom = r.top + spinHeight + 2;
                    SetControlRectByIndex(record, slot - 1, &r);
                }
            }
            break;
        }
        default: break;
    }
    const RECT rect = {x, y, x + width, y + height};
    DialogControlEntry& e = record->controls[slot];
    if (kind == kSlotWindowed) {
        HWND w = CreateWindowLogged(className, text, style | WS_CHILD, x, y, width, height, record->window,
                                    reinterpret_cast<HMENU>(intptr_t(id)), instance, nullptr);
        if (!w) return 0;
        ShowWindow(w, SW_SHOW);
        e.window = w;
        // The rich text control is created as a real window like an unknown class and gets its own
        // kind only afterwards.
        if (wcscmp(className, L"DVRTFCONTROL") == 0) kind = kSlotRichText;
    } else {
        ControlRecord* c = nullptr;
        switch (kind) {
            case kSlotSpin: c = CreateSpinControl(record, &rect, uint32_t(id), style, 0, DefDialogHandler); break;
            default:
                // A combo box takes a non-zero extra value as its closed width.
                if (kind == kSlotCombo && extra) SetPendingComboWidth(int32_t(extra));
                c = CreateWindowlessControl(record, text, &rect, uint32_t(id), style, uint32_t(kind), nullptr,
                                            DefDialogHandler);
                break;
        }
        if (!c) return 0;
        e.handler = c;
    }
    e.id = id;
    e.rect = rect;
    e.style = style;
    e.kind = kind;
    e.isPushButton = kind == kSlotButton && (style & 7) <= 1 ? 1 : 0;
    // The first button of type 1 becomes the default; later ones don't replace it.
    if (kind == kSlotButton && (style & 7) == 1 && record->defaultButton < 0) record->defaultButton = slot;
    return 1;
}

// Reads one control from the template, converts its position and size from dialog units to pixels
// and adds it to the slot. The offset moves on to the next control only on success.
int AddTemplateControl(HWND, const WindowTemplate* t, uint32_t* offset, DialogRecord* record, int slot,
                       HINSTANCE instance) {
    TemplateControl c;
    if (!ReadTemplateControl(t, *offset, &c)) return 0;
    const uint32_t units = qlv::GetDialogBaseUnits();
    const uint32_t bx = units & 0xFFFF, by = units >> 16;
    // Horizontal units are quarters of the base width and vertical ones eighths of the base
    // height. With a base width of 6, 10 units give 10 * 6 / 4 = 15 pixels. The sign is taken off
    // first because the division is unsigned.
    auto across = [&](int16_t v) { return v < 0 ? -int(MulDivUnsigned(uint32_t(-v), bx, 4)) : int(MulDivUnsigned(uint32_t(v), bx, 4)); };
    auto down = [&](int16_t v) { return v < 0 ? -int(MulDivUnsigned(uint32_t(-v), by, 8)) : int(MulDivUnsigned(uint32_t(v), by, 8)); };
    wchar_t className[16];
    int n = 0;
    // The cast through uint8_t keeps bytes above 127 from being sign-extended.
    for (; c.className[n]; ++n) className[n] = wchar_t(uint8_t(c.className[n]));
    className[n] = 0;
    wchar_t text[kControlTextCapacity + 1];
    Utf8ToWide(c.text, text, kControlTextCapacity, 0);
    text[kControlTextCapacity] = 0;
    if (!AddDialogControl(record, className, text, c.style, across(c.x), down(c.y), across(c.width), down(c.height), 0,
                          c.id, instance, slot, 0))
        return 0;
    *offset = c.next;
    return 1;
}

// ----------------------------------------------------------- access by id

int FindControlIndex(DialogRecord* record, int id) {
    if (!record) return -1;
    // A cleared slot has id 0, so the test for a handler or window keeps a search for id 0 from
    // finding it. With duplicate ids the lowest slot wins.
    for (int i = 0; i < record->count; ++i)
        if (record->controls[i].id == id && (record->controls[i].handler || record->controls[i].window)) return i;
    return -1;
}

// Passes a message to the control in either form, then brings the stored rectangle up to date
// after a size message. An invalid index gives 0.
LRESULT DispatchToControl(DialogRecord* record, int i, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!record || i < 0 || i >= record->count) return 0;
    DialogControlEntry& e = record->controls[i];
    LRESULT result = 0;
    if (e.window)
        result = SendMessageW(e.window, message, wParam, lParam);
    else if (e.handler)
        result = CallControlHandler(record, e.handler, message, wParam, lParam);
    if (e.window && message == WM_SIZE) {
        // The size is packed as width in the low word and height in the high word: 0x00140064
        // means 100 by 20. The top left corner stays where it was.
        e.rect.right = e.rect.left + LOWORD(lParam);
        e.rect.bottom = e.rect.top + HIWORD(lParam);
    } else if (e.window && message == kMsgNewRect && lParam) {
        const RECT* r = reinterpret_cast<const RECT*>(lParam);
        // The edges in this message are inclusive, so left 0 and right 99 make a width of 100.
        e.rect.right = e.rect.left + (r->right - r->left) + 1;
        e.rect.bottom = e.rect.top + (r->bottom - r->top) + 1;
    }
    // Buttons and list headers report their own rectangle after the message, and the slot takes it
    // over.
    if ((message == WM_SIZE || message == kMsgNewRect) && e.handler &&
        (e.kind == kSlotButton || e.kind == kSlotListHeader))
        e.rect = ControlRect(e.handler);
    return result;
}

// Asks a real window for its current place, as it may have moved without the slot knowing. The
// index is not checked, so callers must pass a valid one.
void GetControlRectByIndex(DialogRecord* record, int i, RECT* out) {
    const DialogControlEntry& e = record->controls[i];
    if (e.window) {
        GetWindowRect(e.window, out);
        // The screen rectangle is converted to the dialog's client coordinates, as its two corner
        // points.
        MapWindowPoints(nullptr, record->window, reinterpret_cast<POINT*>(out), 2);
    } else {
        *out = e.rect;
    }
}

RECT ControlHitRect(const DialogRecord* record, int i) {
    // A windowless control is where it paints itself: a drop-down box's
    // slot spans the list it opens, which must not cover the controls below.
    const DialogControlEntry& e = record->controls[i];
    return e.handler ? ControlRect(e.handler) : e.rect;
}

void SetControlRectByIndex(DialogRecord* record, int i, const RECT* rect) {
    DialogControlEntry& e = record->controls[i];
    if (e.window) {
        MoveWindow(e.window, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, TRUE);
        e.rect = *rect;
        return;
    }
    if (e.handler) {
        // The handler gets a writable copy, so the caller's rectangle stays unchanged.
        RECT r = *rect;
        CallControlHandler(record, e.handler, kMsgNewRect, 0, reinterpret_cast<LPARAM>(&r));
    }
    // The old area is invalidated before the slot is overwritten, or the control's former image
    // would stay on screen.
    InvalidateShownWindow(record->window, &e.rect, FALSE);
    e.rect = *rect;
    InvalidateShownWindow(record->window, &e.rect, FALSE);
}

int OffsetDialogControls(DialogRecord* record, int dx, int dy) {
    for (int i = 0; i < record->count; ++i) {
        // Empty slots have nothing to move.
        if (!record->controls[i].window && !record->controls[i].handler) continue;
        RECT r;
        GetControlRectByIndex(record, i, &r);
        OffsetRect(&r, dx, dy);
        SetControlRectByIndex(record, i, &r);
    }
    return 0;
}

namespace {

// One locked record and the slot of the id for an access operation.
struct SlotAccess {
    // Must be declared before index: members are initialised in declaration order, and the index
    // lookup uses the record.
    DialogRecord* record;
    int index;
    SlotAccess(HWND dialog, int id) : record(GetDialogRecord(dialog)), index(FindControlIndex(record, id)) {}
    ~SlotAccess() { ReleaseDialogRecord(record); }
    // A copy would release the single lock twice.
    SlotAccess(const SlotAccess&) = delete;
    SlotAccess& operator=(const SlotAccess&) = delete;
    bool Found() const { return index >= 0; }
    // Valid only after Found() has returned true.
    DialogControlEntry& Entry() const { return record->controls[index]; }
};

}  // namespace

LRESULT SendDialogControlMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    // The lock lasts until the function returns, so the record's memory survives even if the
    // message makes the dialog destroy itself.
    SlotAccess a(dialog, id);
    return a.Found() ? DispatchToControl(a.record, a.index, message, wParam, lParam) : 0;
}

HWND InvalidateDialogControl(HWND dialog, int id, const RECT* rect) {
    SlotAccess a(dialog, id);
    if (!a.Found()) return nullptr;
    DialogControlEntry& e = a.Entry();
    if (e.window) {
        if (rect) {
            RECT r = *rect;
            // The rectangle comes in dialog coordinates. For a child window at left 50, a left
            // edge of 60 becomes 10.
            OffsetRect(&r, -e.rect.left, -e.rect.top);
            InvalidateRect(e.window, &r, TRUE);
        } else {
            InvalidateRect(e.window, nullptr, TRUE);
        }
        return e.window;
    }
    InvalidateRect(dialog, rect ? rect : &e.rect, TRUE);
    // Null is returned for a windowless control too, although it was invalidated, so the result is
    // no test of success.
    return nullptr;
}

int EnableDialogControl(HWND dialog, int id, int enable) {
    SlotAccess a(dialog, id);
    if (!a.Found()) return 0;
    DialogControlEntry& e = a.Entry();
    if (e.window) {
        EnableWindow(e.window, enable ? TRUE : FALSE);
        if (enable)
            e.style &= ~kStyleDisabled;
        else
            e.style |= kStyleDisabled;
        return 1;
    }
    if (enable) {
        e.style &= ~kStyleDisabled;
        CallControlHandler(a.record, e.handler, kMsgControlEnable, 1, 0);
    } else if (!(e.style & kStyleDisabled)) {
        e.style |= kStyleDisabled;
        CallControlHandler(a.record, e.handler, kMsgControlEnable, 0, 0);
        // A control that has just been disabled gives up the focus.
        if (a.record->focused == a.index) NextTabStop(a.record, 0);
    }
    return 1;
}

int ShowDialogControl(HWND dialog, int id, int show) {
    SlotAccess a(dialog, id);
    if (!a.Found()) return 0;
    DialogControlEntry& e = a.Entry();
    if (e.window) {
        ShowWindow(e.window, show ? SW_SHOWNOACTIVATE : SW_HIDE);
        if (show)
            e.style |= kStyleVisible;
        else
            e.style &= ~kStyleVisible;
        return 1;
    }
    const bool visible = (e.style & kStyleVisible) != 0;
    // A windowless control is repainted only when its visibility really changes.
    if (visible != (show != 0)) {
        e.style ^= kStyleVisible;
        // The handler keeps its own copy of the style; only the visible bit is carried over.
        if (e.handler) e.handler->style = (e.handler->style & ~kStyleVisible) | (e.style & kStyleVisible);
        InvalidateRect(dialog, &e.rect, TRUE);
    }
    return 1;
}

int IsDialogControlEnabled(HWND dialog, int id) {
    SlotAccess a(dialog, id);
    if (!a.Found()) return 0;
    if (a.Entry().window) return IsWindowEnabled(a.Entry().window) ? 1 : 0;
    return (a.Entry().style & kStyleDisabled) ? 0 : 1;
}

int IsDialogControlVisible(HWND dialog, int id) {
    SlotAccess a(dialog, id);
    if (!a.Found()) return 0;
    // IsWindowVisible also reports 0 while the dialog itself is hidden, whereas the style bit of a
    // windowless control ignores that.
    if (a.Entry().window) return IsWindowVisible(a.Entry().window) ? 1 : 0;
    return (a.Entry().style & kStyleVisible) ? 1 : 0;
}

int GetDialogControlRect(HWND dialog, int id, RECT* out) {
    SlotAccess a(dialog, id);
    if (!a.Found()) return 0;
    GetControlRectByIndex(a.record, a.index, out);
    return 1;
}

HWND GetDialogControlWindow(HWND dialog, int id) {
    SlotAccess a(dialog, id);
    // Null means either no such control or a windowless one.
    return a.Found() ? a.Entry().window : nullptr;
}

uint32_t GetDialogControlStyle(HWND dialog, int id) {
    SlotAccess a(dialog, id);
    if (!a.Found()) return 0;
    if (a.Entry().window) return uint32_t(GetWindowLongW(a.Entry().window, GWL_STYLE));
    return a.Entry().style;
}

void SetDialogControlStyle(HWND dialog, int id, uint32_t style) {
    SlotAccess a(dialog, id);
    if (!a.Found()) return;
    DialogControlEntry& e = a.Entry();
    if (e.window) {
        SetWindowLongW(e.window, GWL_STYLE, LONG(style));
        // A changed frame style takes effect only once the system recalculates the frame.
        SetWindowPos(e.window, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
        return;
    }
    e.style = style;
    // Lists and edit fields are told of the new style by message; for other windowless kinds only
    // the slot changes.
    if (e.kind == kSlotList) CallControlHandler(a.record, e.handler, 1217, 0, LPARAM(style));
    if (e.kind == kSlotEdit) CallControlHandler(a.record, e.handler, 1173, 0, LPARAM(style));
}

int GetDialogControlKind(HWND dialog, int id) {
    SlotAccess a(dialog, id);
    return a.Found() ? a.Entry().kind : 1;
}

int SetDialogControlRect(HWND dialog, int id, const RECT* rect) {
    SlotAccess a(dialog, id);
    if (!a.Found()) return 0;
    SetControlRectByIndex(a.record, a.index, rect);
    return 1;
}

int FocusDialogControl(HWND dialog, int id) {
    SlotAccess a(dialog, id);
    if (!a.Found()) return 0;
    return FocusInGroup(a.record, a.index) >= 0 ? 1 : 0;
}

int GetFocusedControlId(HWND dialog) {
    DialogRecord* record = GetDialogRecord(dialog);
    int id = 0;
    if (record) {
        HWND focus = GetFocus();
        // A child window with the real focus takes precedence over the slot noted in the record.
        // IsChild also accepts deeper descendants, so the id may belong to a window nested in a
        // control.
        if (focus && focus != dialog && IsChild(dialog, focus))
            id = GetDlgCtrlID(focus);
        else if (record->focused >= 0 && record->focused < record->count)
            id = record->controls[record->focused].id;
    }
    ReleaseDialogRecord(record);
    return id;
}

void SetDialogCheck(HWND dialog, int id, int state) { SendDialogControlMessage(dialog, id, kMsgSetCheck, WPARAM(state), 0); }

void SetRadioGroup(HWND dialog, int firstId, int lastId, int selectedId) {
    // A selectedId outside the range clears the whole group.
    for (int id = firstId; id <= lastId; ++id) SetDialogCheck(dialog, id, id == selectedId ? 1 : 0);
}

// Sizes the dropped list to a number of rows within the given limits. If the limits cross, the
// maximum wins because it is applied last.
LRESULT SetComboDropHeight(HWND dialog, int id, int minimum, int maximum) {
    RECT r = {};
    SendDialogControlMessage(dialog, id, 1245, 0, reinterpret_cast<LPARAM>(&r));
    int n = int(SendDialogControlMessage(dialog, id, 1257, 0, 0));
    const int itemHeight = int(SendDialogControlMessage(dialog, id, 1264, 0, 0));
    if (n < minimum) n = minimum;
    if (n > maximum) n = maximum;
    // With 30 rows, a maximum of 12 and an item height of 16, the bottom lies 12 * 16 = 192 pixels
    // below the top.
    r.bottom = r.top + n * itemHeight;
    return SendDialogControlMessage(dialog, id, 1246, 0, reinterpret_cast<LPARAM>(&r));
}
