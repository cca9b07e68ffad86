/*
 * Binds an array of item records to the controls of a dialog and runs the dialog from them. A
 * BoundInstance is appended to a linked list before its window exists, and BoundDialogWndProc
 * attaches the window to it at WM_CREATE. ExchangeDialogItems carries items to controls, ReadItem
 * carries controls back to items, and HandleCommand updates an item from a user's action before
 * the dialog's procedure hears of it. The procedure can change items and have them shown by
 * setting kItemChanged and answering nonzero. Instances are counted while in use, so an end
 * requested inside a handler frees the instance when the outermost use is over.
 */
#include "dialogs/bound_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "base/memory.h"
#include "controls/dialog_record.h"
#include "services/measurements.h"
#include "dialogs/message_box.h"
#include "dialogs/tabbed_dialog.h"
#include "graphics/paper_bins.h"
#include "graphics/primitives.h"
#include "graphics/printer_devices.h"
#include "services/application_record.h"
#include "services/busy_state.h"
#include "services/help_context.h"
#include "services/language_file.h"
#include "services/locale_defaults.h"
#include "controls/window_services.h"

namespace {

// The list runs in order of creation. BoundDialogWndProc relies on that to find the instance still
// waiting for its window, and FindActiveModalDialogWindow to let the newest modal dialog win.
BoundInstance* gHead = nullptr;
// The instance found or added last, a shortcut for runs of messages to one window. Unlink clears
// it when that instance goes, so it does not point at freed memory.
BoundInstance* gCursor = nullptr;

// Counts the terminator, so a control's text is read up to 149 characters. Text items are read
// straight into their own buffer and are not bound by this.
constexpr int kReadCapacity = 150;

// List and combo messages of the control layer.
enum : UINT {
    kLbAdd = 1175, kLbDelete = 1176, kLbInsert = 1177, kLbSelect = 1178, kLbTextLength = 1179, kLbText = 1180,
    kLbSelectText = 1181, kLbSelection = 1184, kLbReset = 1187, kLbSelCount = 1189, kLbSelItems = 1190,
    kLbMark = 1192, kLbRedraw = 1197,
    kCbLimit = 1244, kCbAdd = 1240, kCbSelect = 1242, kCbSelection = 1248, kCbReset = 1249, kCbSelectText = 1250,
    kCbSelectFormatted = 1251, kCbText = 1252, kCbInsert = 1258, kCbRedraw = 1261,
    kSbRange = 1271, kSbPosition = 1272, kSbSizes = 1277, kSbGetPosition = 1278,
    kRecordSet = 1310, kRecordGet = 1312,
    kEditSelectAll = 1172,
};

// One use of an instance for the time of a scope.
struct Use {
    // Null when the window has no instance, and then the use does nothing. A use adds 2 to
    // useCount and a requested end adds 1, so an odd count tells that an end is waiting for the
    // uses to finish.
    BoundInstance* b;
    explicit Use(HWND window) : b(FindBoundInstance(window)) {
        if (b) b->useCount += 2;
    }
    explicit Use(BoundInstance* instance) : b(instance) {
        if (b) b->useCount += 2;
    }
    ~Use();
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
};

// Takes the instance off the list without freeing it; the caller does that. GetUnitNames gets its
// null call once the list is empty, so not while another dialog is still open.
void Unlink(BoundInstance* b) {
    for (BoundInstance** p = &gHead; *p; p = &(*p)->next)
        if (*p == b) {
            *p = b->next;
            break;
        }
    if (gCursor == b) gCursor = nullptr;
    if (!gHead) GetUnitNames(nullptr);
}

void FreeItemResources(BoundInstance* b) {
    for (int i = 0; i < b->itemCount; ++i) {
        DialogItem& item = b->items[i];
        // TransferItemControls stored in limit what SetDialogHelpContext returned when the dialog
        // opened. Handing it back here undoes that change.
        if (item.kind == kItemCommandButton && (item.flags & kItemHelpWhileOpen)) SetDialogHelpContext(item.limit);
        if ((item.kind == kItemPaperSize || item.kind == kItemOrientationPaper) && item.paperTable) {
            FreeMem(item.paperTable);
            // The items belong to the caller and outlive the instance. With the pointer cleared, a
            // later dialog over the same array loads a new table in FillPaperSizes instead of
            // using freed memory.
            item.paperTable = nullptr;
        }
    }
}

// Window, mode and code are copied first because the instance is freed before the window is ended.
// Unlinking before DestroyWindow matters too: the WM_DESTROY that follows finds no instance, so
// the end does not run a second time.
void FinishEnd(BoundInstance* b) {
    FreeItemResources(b);
    HWND window = b->window;
    const bool modal = b->modal != 0;
    const int code = b->endCode;
    Unlink(b);
    FreeMem(b);
    if (modal)
        EndModalDialog(window, code);
    else if (window && IsWindow(window))
        DestroyWindow(window);
}

void EndBoundInstance(BoundInstance* b) {
    // While a use is open the end is merely noted, since callers up the stack still hold the
    // pointer. With one use the count goes from 2 to 3, and the use's destructor brings it to 1
    // and finishes.
    if (b->useCount >= 2) {
        b->useCount += 1;
        return;
    }
    b->useCount += 1;
    FinishEnd(b);
}

Use::~Use() {
    if (!b) return;
    b->useCount -= 2;
    // Exactly 1 means no use is left and an end was requested. For an end inside a command, the
    // message's use makes 2, EndBoundDialog's own makes 4 and the request 5; the two destructors
    // then leave 3 and 1, and the instance is freed at 1.
    if (b->useCount == 1) FinishEnd(b);
}

// The one way to the dialog's procedure. A null item stands for a message that concerns the dialog
// as a whole or a control no item owns. The procedure gets the caller's own array, so what it
// changes there is what the next exchange shows.
LRESULT Tell(BoundInstance* b, DialogItem* item, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!b || !b->procedure) return 0;
    return b->procedure(b->items, item, b->window, message, wParam, lParam, b->userData);
}

LRESULT Send(HWND w, int id, UINT m, WPARAM wp = 0, LPARAM lp = 0) { return SendDialogControlMessage(w, id, m, wp, lp); }
void SetText(HWND w, int id, const wchar_t* text) { Send(w, id, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }
int GetText(HWND w, int id, wchar_t* buffer, int capacity) {
    // Emptied beforehand, so a control that does not answer reads as an empty text and the length
    // below is 0. The capacity includes the terminator.
    buffer[0] = 0;
    Send(w, id, WM_GETTEXT, WPARAM(capacity), reinterpret_cast<LPARAM>(buffer));
    buffer[capacity - 1] = 0;
    return int(wcslen(buffer));
}

bool Undetermined(const DialogItem* item) { return (item->flags & kItemUndetermined) != 0; }
bool Allowed(const DialogItem* item) { return (item->flags & kItemMayBeUndetermined) != 0; }

uint32_t UnitOf(const DialogItem* item) { return item->flags & kUnitMask; }

// The range of a numeric item as whole numbers.
void Limits(const DialogItem* item, int32_t* lo, int32_t* hi) {
    // Plain number items are unsigned, number and measure spins follow kItemSigned, and the other
    // kinds are signed. The limits are stored in 16 signed bits, so a maximum of 60000 is held as
    // -5536 and becomes 60000 again through uint16_t.
    const bool isSigned = (item->kind == kItemNumberSpin || item->kind == kItemMeasureSpin) ? (item->flags & kItemSigned)
                          : item->kind != kItemNumber;
    *lo = isSigned ? item->minimum : uint16_t(item->minimum);
    *hi = isSigned ? item->maximum : uint16_t(item->maximum);
}

// Uses the same choice of sign as Limits, so the two can be compared. A stored 65535 is -1 for a
// signed item and 65535 for an unsigned one. Long items need GetBoundItemLong instead, as value
// holds just their upper half.
int32_t ValueOf(const DialogItem* item) {
    const bool isSigned = (item->kind == kItemNumberSpin || item->kind == kItemMeasureSpin) ? (item->flags & kItemSigned)
                          : item->kind != kItemNumber;
    return isSigned ? int16_t(item->value) : item->value;
}

// A zero divisor stands for a default: 1 for fixed numbers and 1200 for measures. ReadItem applies
// the same defaults when it parses, so a text goes back by the scale it was written with.
void FormatItemValue(const DialogItem* item, int32_t value, int decimals, wchar_t* out, int capacity) {
    switch (item->kind) {
        case kItemFixed:
        case kItemFixedSpin:
        case kItemFixedCombo:
        case kItemFixedList: FormatDecimal(value, item->divisor ? item->divisor : 1, decimals, out, capacity); break;
        case kItemMeasure:
        case kItemMeasureSpin:
        case kItemMeasureList:
        case kItemMeasureCombo:
            FormatMeasurement(value, item->divisor ? item->divisor : 1200, decimals, UnitOf(item), out, capacity);
            break;
        case kItemLong:
        case kItemLongSpin: swprintf(out, size_t(capacity), L"%ld", long(value)); break;
        default: swprintf(out, size_t(capacity), L"%d", int(value)); break;
    }
}

void ShowReadError(HWND window, int controlId, uint32_t textId) {
    ShowMessageBox(window, textId, kTextBadValueTitle, MB_ICONSTOP);
    FocusDialogControl(window, controlId);
}

// The range message with the two limits as texts.
void ShowRangeError(HWND window, const DialogItem* item, int controlId, uint32_t textId, int32_t lo, int32_t hi,
                    int decimals) {
    wchar_t a[kMeasureTextCapacity], b[kMeasureTextCapacity], format[kMessageTextCapacity], text[kMessageTextCapacity];
    FormatItemValue(item, lo, decimals, a, kMeasureTextCapacity);
    FormatItemValue(item, hi, decimals, b, kMeasureTextCapacity);
    // Without the language string there is neither a message nor a change of focus; the caller has
    // already recorded the failure.
    if (!GetLanguageString(textId, format, kMessageTextCapacity)) return;
    wchar_t wide[kMessageTextCapacity + 64];
    WidenPrintfFormat(format, wide, kMessageTextCapacity + 64);
    swprintf(text, kMessageTextCapacity, wide, a, b);
    // The message box takes a text's address in the same argument as a text id, hence the cast.
    ShowMessageBox(window, reinterpret_cast<uintptr_t>(text), kTextBadValueTitle, MB_ICONSTOP);
    FocusDialogControl(window, controlId);
}

DialogItem* ItemOwning(BoundInstance* b, int id) { return b ? FindBoundItem(b->items, b->itemCount, id) : nullptr; }

// Serves lists and combos alike, the messages to send being passed in. Redrawing is switched off
// while the entries are replaced and on again at the end, which needs redraw to be nonzero.
void FillStringList(HWND w, const DialogItem* item, UINT add, UINT select, UINT reset, UINT selectText, UINT redraw) {
    const int id = item->id;
    if (redraw) Send(w, id, redraw, 0);
    Send(w, id, reset);
    if (item->table) {
        for (int i = 0; i < item->count; ++i) {
            // A nonzero limit means the table is one block of texts, each limit characters wide;
            // with a limit of 32, entry 2 begins at character 64. With a limit of zero the table
            // is an array of string pointers.
            const wchar_t* s = item->limit ? static_cast<const wchar_t*>(item->table) + size_t(i) * item->limit
                                           : ItemStrings(item)[i];
            Send(w, id, add, 0, reinterpret_cast<LPARAM>(s));
        }
    }
    if (Undetermined(item)) {
        Send(w, id, select, WPARAM(-1));
        SetText(w, id, L"");
    } else if (item->text && item->text[0]) {
        // A text given by the item wins over its index. The text is also set directly, so a combo
        // can show one that is not among its entries.
        Send(w, id, selectText, WPARAM(-1), reinterpret_cast<LPARAM>(item->text));
        SetText(w, id, item->text);
    } else {
        Send(w, id, select, item->value);
        // An index past the table selects no entry of it, so the text is cleared and does not keep
        // what was shown before.
        if (item->value >= item->count) SetText(w, id, L"");
    }
    if (redraw) Send(w, id, redraw, 1);
}

void FillFormattedList(HWND w, const DialogItem* item, UINT add, UINT select, UINT reset, UINT selectText) {
    const int id = item->id;
    Send(w, id, reset);
    // The stride is in bytes, and the first two bytes of an entry are its number. With a limit of
    // 6, entry 3 is read at byte 18. The copy by memcpy keeps the read valid whatever the
    // alignment of the entries.
    const uint32_t stride = item->limit ? item->limit : 2;
    wchar_t text[kMeasureTextCapacity];
    for (int i = 0; item->table && i < item->count; ++i) {
        int16_t v;
        memcpy(&v, static_cast<const uint8_t*>(item->table) + size_t(i) * stride, 2);
        FormatItemValue(item, v, item->decimals, text, kMeasureTextCapacity);
        Send(w, id, add, 0, reinterpret_cast<LPARAM>(text));
    }
    if (Undetermined(item)) {
        SetText(w, id, L"");
        Send(w, id, select, WPARAM(-1));
    } else {
        FormatItemValue(item, int16_t(item->value), item->decimals, text, kMeasureTextCapacity);
        SetText(w, id, text);
        Send(w, id, selectText, WPARAM(-1), reinterpret_cast<LPARAM>(text));
    }
}

// The picture beside the orientation buttons: a portrait or a landscape
// sheet, one pixel in from the control's corner.
void PaintOrientationIcon(const DialogItem* item, const DRAWITEMSTRUCT* draw) {
    if (!(draw->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) return;
    auto* dc = reinterpret_cast<DeviceContext*>(draw->hDC);
    if (!dc) return;
    // An undetermined orientation is drawn as portrait, as PaperLandscape also treats it.
    const bool landscape = !(item->flags & kItemPortrait) && !Undetermined(item);
    const uintptr_t icon = LoadProgramIcon(nullptr, landscape ? 6013 : 6012, 1);
    if (icon) DrawIconAt(dc, draw->rcItem.left + 1, draw->rcItem.top + 1, icon, &draw->rcItem, 1);
}

bool PaperLandscape(const DialogItem* item) {
    return !(item->flags & kItemPortrait) && !Undetermined(item) && item->kind == kItemOrientationPaper;
}

// The item's units per inch. The default of 254 makes them tenths of a millimetre, the unit of the
// paper table, so such sizes need no scaling.
int PaperDivisor(const DialogItem* item) { return item->divisor ? item->divisor : 254; }

// Selects the first paper within 9 tenths of a millimetre of the item's
// width and height (swapped for landscape), else the last entry (a size of
// the user's own); no selection while the size is unknown.
void SelectMatchingPaper(HWND w, const DialogItem* item, int combo) {
    const PaperSizeTable* papers = static_cast<const PaperSizeTable*>(item->paperTable);
    // 0x8000 in either field marks a size that is not known. ReadItem stores it for an edit left
    // empty when that is allowed.
    if (item->minimum == int16_t(0x8000) || item->maximum == int16_t(0x8000)) {
        Send(w, combo, kCbSelect, WPARAM(-1));
        return;
    }
    const int divisor = PaperDivisor(item);
    // Brings the item's size to tenths of a millimetre. At 1200 to the inch a width of 9921 gives
    // 2099, and the tolerance of 9 still matches it to a paper 2100 wide, so rounding in the
    // conversion does not lose the match.
    const int32_t width = item->minimum * 254 / divisor, height = item->maximum * 254 / divisor;
    const bool landscape = PaperLandscape(item);
    // The index one past the table is the entry FillPaperSizes appends after the papers. Without a
    // table that entry is the first, so 0 is right as well.
    int chosen = papers ? papers->count : 0;
    for (int i = 0; papers && i < papers->count; ++i) {
        const int32_t pw = landscape ? papers->entries[i].height : papers->entries[i].width;
        const int32_t ph = landscape ? papers->entries[i].width : papers->entries[i].height;
        if (abs(pw - width) <= 9 && abs(ph - height) <= 9) {
            chosen = i;
            break;
        }
    }
    Send(w, combo, kCbSelect, WPARAM(chosen));
}

void ShowPaperSize(HWND w, const DialogItem* item, int combo) {
    wchar_t text[kMeasureTextCapacity];
    const int divisor = PaperDivisor(item);
    const int16_t values[2] = {item->minimum, item->maximum};
    for (int k = 0; k < 2; ++k) {
        text[0] = 0;
        if (values[k] != int16_t(0x8000))
            FormatMeasurement(values[k], divisor, item->decimals, UnitOf(item), text, kMeasureTextCapacity);
        // The controls follow the combo in a fixed order: width edit at combo + 1, its spin,
        // height edit at combo + 3, its spin. An unknown size leaves its edit empty.
        SetText(w, combo + 1 + 2 * k, text);
    }
}

void FillPaperSizes(HWND w, DialogItem* item, int combo) {
    // The table is fetched once and kept in the item, so later transfers use it again;
    // FreeItemResources releases it when the dialog ends.
    if (!item->paperTable) {
        wchar_t printer[200] = L"";
        GetConfiguredPrinter(printer, 200);
        item->paperTable = GetPrinterPaperTable(printer, item->flags & kItemPrinterPapers);
    }
    const PaperSizeTable* papers = static_cast<const PaperSizeTable*>(item->paperTable);
    Send(w, combo, kCbReset);
    for (int i = 0; papers && i < papers->count; ++i)
        Send(w, combo, kCbAdd, 0, reinterpret_cast<LPARAM>(papers->entries[i].name));
    wchar_t other[64] = L"";
    GetLanguageString(kTextOtherPaper, other, 64);
    Send(w, combo, kCbInsert, WPARAM(-1), reinterpret_cast<LPARAM>(other));
    SelectMatchingPaper(w, item, combo);
    ShowPaperSize(w, item, combo);
}

// The paper chosen in the combo: its size, turned for landscape, into the
// item and the two edits.
void TakeSelectedPaper(HWND w, DialogItem* item, int combo) {
    const PaperSizeTable* papers = static_cast<const PaperSizeTable*>(item->paperTable);
    const int i = int(Send(w, combo, kCbSelection));
    // The appended entry has the index papers->count and no size of its own, so choosing it leaves
    // the item and the edits as they are.
    if (!papers || i < 0 || i >= papers->count) return;
    const bool landscape = PaperLandscape(item);
    const int32_t width = landscape ? papers->entries[i].height : papers->entries[i].width;
    const int32_t height = landscape ? papers->entries[i].width : papers->entries[i].height;
    const int divisor = PaperDivisor(item);
    // The inverse of the scaling in SelectMatchingPaper: 2100 tenths of a millimetre at 1200 to
    // the inch become 2100 * 1200 / 254 = 9921.
    item->minimum = int16_t(width * divisor / 254);
    item->maximum = int16_t(height * divisor / 254);
    ShowPaperSize(w, item, combo);
}

// A typed width or height: each edit whose text parses and differs from
// the size shown replaces it; the combo then shows the matching paper.
void MatchTypedPaper(HWND w, DialogItem* item, int combo) {
    const int divisor = PaperDivisor(item);
    int16_t* values[2] = {&item->minimum, &item->maximum};
    for (int k = 0; k < 2; ++k) {
        wchar_t typed[kMeasureTextCapacity], shown[kMeasureTextCapacity] = L"";
        GetText(w, combo + 1 + 2 * k, typed, kMeasureTextCapacity);
        if (*values[k] != int16_t(0x8000))
            FormatMeasurement(*values[k], divisor, item->decimals, UnitOf(item), shown, kMeasureTextCapacity);
        // An unchanged text is not parsed again, since the shown text may be rounded and would
        // replace the exact size with the rounded one. A text that does not parse leaves the old
        // size in place, without a message.
        if (wcscmp(typed, shown) == 0) continue;
        int16_t v = 0;
        if (ParseMeasurement(typed, divisor, UnitOf(item), &v)) *values[k] = v;
    }
    SelectMatchingPaper(w, item, combo);
}

// The item whose controls are being filled: the selection changes its
// list reports meanwhile are the fill's own, not the user's.
DialogItem* gFillingItem = nullptr;

void TransferItemControls(HWND w, DialogItem* item, int all);

void TransferItem(HWND w, DialogItem* item, int all) {
    // A fill can lead to another one, when a report from a control reaches the procedure and that
    // asks for an exchange. The outer item is therefore put back and not simply cleared.
    DialogItem* const outer = gFillingItem;
    gFillingItem = item;
    TransferItemControls(w, item, all);
    gFillingItem = outer;
}

void TransferItemControls(HWND w, DialogItem* item, int all) {
    const int id = item->id;
    wchar_t text[kMeasureTextCapacity];
    // An item that starts undetermined may also be read back so. Without this, ReadItem would
    // treat its empty edit as a bad number.
    if (Undetermined(item)) item->flags |= kItemMayBeUndetermined;
    switch (item->kind) {
        case kItemNumberSpin:
        case kItemFixedSpin:
        case kItemMeasureSpin: {
            int32_t lo, hi;
            Limits(item, &lo, &hi);
            // The value is brought into range before it is shown, in the item as well as in the
            // control. With limits of 1 to 99, a value of 0 becomes 1. Long spins are not clamped
            // here.
            int32_t v = ValueOf(item);
            if (v < lo) v = lo;
            if (v > hi) v = hi;
            item->value = uint16_t(v);
        }
            [[fallthrough]];
        case kItemText:
        case kItemNumber:
        case kItemFixed:
        case kItemMeasure:
        case kItemLong:
        case kItemLongSpin:
            if (item->flags & kItemSendLimit) {
                Send(w, id, 1155, item->limit);
                // Clearing the flag makes this happen once, not at each later transfer of the
                // item.
                item->flags &= ~kItemSendLimit;
            }
            if (Undetermined(item)) {
                // Long items are left out because value is the upper half of their number, and
                // writing the marker would change it. For text items value is not what is shown.
                if (item->kind != kItemText && item->kind != kItemLong && item->kind != kItemLongSpin) item->value = kItemNoValue;
                SetText(w, id, L"");
            } else if (item->kind == kItemText) {
                SetText(w, id, item->text ? item->text : L"");
            } else if (item->kind == kItemLong || item->kind == kItemLongSpin) {
                FormatItemValue(item, GetBoundItemLong(item), 0, text, kMeasureTextCapacity);
                SetText(w, id, text);
            } else {
                FormatItemValue(item, ValueOf(item), item->decimals, text, kMeasureTextCapacity);
                SetText(w, id, text);
            }
            break;
        case kItemOptions:
            // The value counts from 1 and the buttons have consecutive ids, so value 3 checks id +
            // 2 and value 0 checks none.
            for (int k = 1; k <= item->count; ++k) SetDialogCheck(w, id + k - 1, k == item->value ? 1 : 0);
            break;
        case kItemOptionsUndetermined:
            if (Undetermined(item) || item->value == 0) {
                if (Undetermined(item)) item->value = kItemNoValue;
                for (int k = 0; k < item->count; ++k) SetDialogCheck(w, id + k, 0);
            } else {
                SetRadioGroup(w, id, id + item->count - 1, id + item->value - 1);
            }
            break;
        case kItemOptionsMixed:
            if (Undetermined(item)) {
                item->value = kItemNoValue;
                // While undetermined, limit is a mask of the buttons that show the third state. A
                // limit of 5, binary 101, puts the first and the third button in state 2 and
                // clears the others.
                for (int k = 0; k < item->count; ++k)
                    SetDialogCheck(w, id + k, (item->limit >> k) & 1 ? 2 : 0);
            } else {
                for (int k = 1; k <= item->count; ++k) SetDialogCheck(w, id + k - 1, k == item->value ? 1 : 0);
            }
            break;
        case kItemStringList: FillStringList(w, item, kLbAdd, kLbSelect, kLbReset, kLbSelectText, kLbRedraw); break;
        case kItemNumberList:
            Send(w, id, kLbReset);
            for (int i = 0; item->table && i < item->count; ++i) {
                swprintf(text, kMeasureTextCapacity, L"%d", int(ItemNumbers(item)[i]));
                Send(w, id, kLbAdd, 0, reinterpret_cast<LPARAM>(text));
            }
            if (Undetermined(item)) {
                item->value = kItemNoValue;
                Send(w, id, kLbSelect, WPARAM(-1));
            } else {
                swprintf(text, kMeasureTextCapacity, L"%d", int(int16_t(item->value)));
                Send(w, id, kLbSelectText, WPARAM(-1), reinterpret_cast<LPARAM>(text));
            }
            break;
        case kItemStringCombo:
            if (item->flags & kItemSendLimit) {
                // The text limit of a string combo is kept in divisor, because limit already holds
                // the width of the table's entries for FillStringList.
                Send(w, id, kCbLimit, item->divisor);
                item->flags &= ~kItemSendLimit;
            }
            FillStringList(w, item, kCbAdd, kCbSelect, kCbReset, kCbSelectText, kCbRedraw);
            break;
        case kItemNumberCombo:
            Send(w, id, kCbReset);
            for (int i = 0; item->table && i < item->count; ++i) {
                swprintf(text, kMeasureTextCapacity, L"%d", int(ItemNumbers(item)[i]));
                Send(w, id, kCbAdd, 0, reinterpret_cast<LPARAM>(text));
            }
            if (Undetermined(item)) {
                item->value = kItemNoValue;
                SetText(w, id, L"");
                Send(w, id, kCbSelect, WPARAM(-1));
            } else {
                swprintf(text, kMeasureTextCapacity, L"%d", int(int16_t(item->value)));
                Send(w, id, kCbSelectText, WPARAM(-1), reinterpret_cast<LPARAM>(text));
                SetText(w, id, text);
            }
            break;
        case kItemCommandButton:
            // Done in a full transfer only. A later partial transfer would store the dialog's own
            // context in limit, and the one from before could not be restored at the end.
            if (all && (item->flags & kItemHelpWhileOpen)) item->limit = uint16_t(SetDialogHelpContext(item->value));
            break;
        case kItemLabel:
            if (item->text) SetText(w, id, item->text);
            break;
        case kItemFixedCombo:
        case kItemMeasureCombo: FillFormattedList(w, item, kCbAdd, kCbSelect, kCbReset, kCbSelectFormatted); break;
        case kItemFixedList:
        case kItemMeasureList: FillFormattedList(w, item, kLbAdd, kLbSelect, kLbReset, kLbSelectText); break;
        case kItemOrientation:
            // The first button is portrait and the second landscape; -1 checks neither. Where the
            // group has more than two controls, the third is the picture.
            SetRadioGroup(w, id, id + 1, Undetermined(item) ? -1 : (item->flags & kItemPortrait) ? id : id + 1);
            if (item->count > 2) EnableDialogControl(w, id + 2, 0);
            break;
        case kItemPaperSize:
            // This kind has no orientation buttons, so its sizes are kept as portrait.
            item->flags |= kItemPortrait;
            FillPaperSizes(w, item, id);
            break;
        case kItemOrientationPaper:
            FillPaperSizes(w, item, id + 3);
            SetRadioGroup(w, id, id + 1, Undetermined(item) ? -1 : (item->flags & kItemPortrait) ? id : id + 1);
            EnableDialogControl(w, id + 2, 0);
            break;
        case kItemMultiList:
            Send(w, id, kLbReset);
            for (int i = 0; item->table && i < item->count; ++i)
                Send(w, id, kLbAdd, 0, reinterpret_cast<LPARAM>(ItemStrings(item)[i]));
            Send(w, id, kLbMark, 0, LPARAM(-1));
            // Value is how many entries are selected and selected holds their indexes. The marks
            // are cleared first, and the loop also stops at count, so a value larger than the
            // table does not read past it.
            for (int i = 0; !Undetermined(item) && item->selected && i < item->value && i < item->count; ++i)
                Send(w, id, kLbMark, 1, item->selected[i]);
            break;
        case kItemRecordList:
            for (int i = 0; item->table && i < item->count; ++i)
                Send(w, id, kRecordSet, WPARAM(i), reinterpret_cast<LPARAM>(static_cast<void**>(item->table)[i]));
            break;
        case kItemScrollBar:
            Send(w, id, kSbRange, WPARAM(item->minimum), item->maximum);
            // Two sizes travel in one parameter, decimals in the upper 16 bits and limit in the
            // lower. Decimals of 10 and a limit of 5 give 10 * 65536 + 5 = 655365.
            Send(w, id, kSbSizes, 0, LPARAM(item->decimals) * 65536 + item->limit);
            Send(w, id, kSbPosition, item->value);
            break;
        default: break;
    }
    const int first = item->id;
    // A range item covers id to id + count - 1, and a count of 0 is taken as 1. Enabling and
    // showing then apply to the group as a whole.
    const int last = ItemOwnsRange(item->kind) ? item->id + (item->count ? item->count : 1) - 1 : item->id;
    for (int c = first; c <= last; ++c) {
        EnableDialogControl(w, c, (item->flags & kItemDisabled) ? 0 : 1);
        ShowDialogControl(w, c, (item->flags & kItemHidden) ? 0 : 1);
    }
    // The controls now agree with the item. Whoever changes the item later must set the flag
    // again, or a partial exchange passes it by.
    item->flags &= ~kItemChanged;
}

// Reads one item's controls into a copy; the copy replaces the item.
int ReadItem(HWND w, DialogItem* original, int messages) {
    // The copy is shallow: text and selected still point to the caller's buffers, which are
    // written directly even if the read fails further on.
    DialogItem item = *original;
    // Both flags describe the result of this read, so they start cleared. Code below that needs
    // the earlier state asks the original.
    item.flags &= ~(kItemUndetermined | kItemReadFailed);
    if (item.flags & kItemQuiet) messages = 0;
    const int id = item.id;
    wchar_t text[kReadCapacity + 1];
    int ok = 1;
    auto fail = [&](uint32_t textId) {
        ok = 0;
        if (messages) ShowReadError(w, id, textId);
    };
    switch (item.kind) {
        case kItemText:
            // Decimals is the capacity of the text buffer for this kind, terminator included. With
            // no buffer or a capacity of 0, the text stays in the control.
            if (Allowed(&item) && Send(w, id, WM_GETTEXTLENGTH) == 0) {
                item.flags |= kItemUndetermined;
            } else if (item.text && item.decimals) {
                GetText(w, id, item.text, item.decimals);
            }
            break;
        case kItemNumber:
        case kItemNumberSpin: {
            const int n = GetText(w, id, text, kReadCapacity);
            if (!n && Allowed(&item)) {
                item.flags |= kItemUndetermined;
                break;
            }
            int32_t v = 0;
            if (!ParseNumberText(text, &v)) {
                // The item takes the parser's result even on failure, and SpinBoundItem then picks
                // a limit from it.
                item.value = uint16_t(v);
                fail(kTextBadNumber);
                break;
            }
            item.value = uint16_t(v);
            int32_t lo, hi;
            Limits(&item, &lo, &hi);
            // The comparison uses the full 32-bit number, not the stored 16 bits. A v of 70000
            // would be stored as 4464 and could pass for valid, but 70000 is what is checked.
            // Disabled items are not checked, as the user could not correct them.
            if ((item.kind == kItemNumberSpin || (item.flags & kItemCheckRange)) && !(item.flags & kItemDisabled) &&
                (v < lo || v > hi)) {
                ok = 0;
                if (messages) ShowRangeError(w, &item, id, item.rangeTextId ? item.rangeTextId : kTextNumberRange, lo, hi, 0);
            }
            break;
        }
        case kItemLong:
        case kItemLongSpin: {
            const int n = GetText(w, id, text, kReadCapacity);
            if (!n && Allowed(&item)) {
                item.flags |= kItemUndetermined;
                break;
            }
            int32_t v = 0;
            const int parsed = ParseLongText(text, &v);
            // Stored before the parse result is looked at, so a failed read also replaces the
            // number. The range is then checked against the 32-bit limits, not minimum and
            // maximum.
            SetBoundItemLong(&item, v);
            if (!parsed) {
                fail(kTextBadNumber);
                break;
            }
            if ((item.kind == kItemLongSpin || (item.flags & kItemCheckRange)) && !(item.flags & kItemDisabled) &&
                (v < item.minimum32 || v > item.maximum32)) {
                ok = 0;
                if (messages)
                    ShowRangeError(w, &item, id, item.rangeTextId ? item.rangeTextId : kTextLongRange, item.minimum32,
                                   item.maximum32, 0);
            }
            break;
        }
        case kItemMeasure:
        case kItemMeasureSpin:
        case kItemFixed:
        case kItemFixedSpin: {
            const bool measure = item.kind == kItemMeasure || item.kind == kItemMeasureSpin;
            GetText(w, id, text, kReadCapacity);
            wchar_t shown[kMeasureTextCapacity] = L"";
            if (!Undetermined(original)) FormatItemValue(&item, int16_t(item.value), item.decimals, shown, kMeasureTextCapacity);
            // Parsing is skipped while the text is still the one the value gives. Otherwise
            // rounding would creep in: 1234 with a divisor of 1000, shown as 1.23, would come back
            // as 1230 though the user typed nothing. An item that was undetermined has no shown
            // value to compare, so it is always parsed.
            if (wcscmp(text, shown) != 0 || Undetermined(original)) {
                if (!text[0] && Allowed(&item)) {
                    item.flags |= kItemUndetermined;
                    break;
                }
                int16_t v = 0;
                if (measure) {
                    const uint32_t unit = ParseMeasurement(text, item.divisor ? item.divisor : 1200, UnitOf(&item), &v);
                    if (!unit) {
                        fail(kTextBadNumber);
                        break;
                    }
                    item.value = uint16_t(v);
                    // A result of 0 means the text did not parse; otherwise it is the unit of the
                    // text. The item takes that unit over, and the value is shown in it from then
                    // on.
                    item.flags = (item.flags & ~kUnitMask) | unit;
                } else {
                    if (!ParseFixedText(text, item.divisor ? item.divisor : 1, &v)) {
                        fail(kTextBadNumber);
                        break;
                    }
                    item.value = uint16_t(v);
                }
            }
            // Checked even when the text was not changed, so a value set out of range by the
            // program is caught too.
            if ((item.kind == kItemMeasureSpin || item.kind == kItemFixedSpin || (item.flags & kItemCheckRange)) &&
                !(item.flags & kItemUndetermined)) {
                const int32_t v = int16_t(item.value);
                if (v < item.minimum || v > item.maximum) {
                    ok = 0;
                    if (messages)
                        ShowRangeError(w, &item, id, item.rangeTextId ? item.rangeTextId : kTextMeasureRange,
                                       item.minimum, item.maximum, measure ? 3 : item.decimals);
                }
            }
            break;
        }
        case kItemPaperSize:
        case kItemOrientationPaper: {
            const int combo = item.kind == kItemPaperSize ? id : id + 3;
            // The undetermined state of these kinds concerns the orientation buttons, which this
            // read does not look at, so the earlier state is carried over.
            item.flags |= original->flags & kItemUndetermined;
            const int divisor = item.divisor ? item.divisor : 254;
            int16_t* targets[2] = {&item.minimum, &item.maximum};
            for (int k = 0; k < 2 && ok; ++k) {
                const int edit = combo + 1 + 2 * k;
                GetText(w, edit, text, kReadCapacity);
                // An edit left empty marks just its own dimension as unknown, and the loop goes on
                // to the other one.
                if (!text[0] && Allowed(&item)) {
                    *targets[k] = int16_t(0x8000);
                    continue;
                }
                int16_t v = 0;
                if (!ParseMeasurement(text, divisor, UnitOf(&item), &v)) {
                    ok = 0;
                    if (messages) ShowReadError(w, edit, kTextBadNumber);
                    break;
                }
                // The limit is 22 inches in the item's units: 26400 at 1200 to the inch, 5588 at
                // 254. A nonzero answer means out of range, and the height is then not read at
                // all.
                if (CheckValueRange(w, edit, kTextMeasureRange, kTextBadValueTitle, 0, 22 * divisor, v, divisor, 3,
                                    item.flags, messages)) {
                    ok = 0;
                    break;
                }
                *targets[k] = v;
            }
            break;
        }
        case kItemOptions:
        case kItemOptionsUndetermined:
        case kItemOptionsMixed:
            // The buttons are not asked: ClickBoundItem and HandleCommand keep the value up to
            // date with the clicks. The read just turns the marker value back into the flag.
            if (Allowed(&item) && item.value == kItemNoValue) item.flags |= kItemUndetermined;
            break;
        case kItemStringList:
            if (Allowed(&item) && item.value == kItemNoValue) {
                item.flags |= kItemUndetermined;
                break;
            }
            item.value = uint16_t(Send(w, id, kLbSelection));
            if (item.text && item.decimals) {
                // No selection arrives as -1 and is stored as 65535. The cast makes it negative
                // again, and the text is emptied instead of being fetched for a missing entry.
                if (int16_t(item.value) >= 0)
                    Send(w, id, kLbText, item.value, reinterpret_cast<LPARAM>(item.text));
                else
                    item.text[0] = 0;
            }
            break;
        case kItemStringCombo: {
            LRESULT length = Send(w, id, WM_GETTEXTLENGTH);
            // With an empty text the selection decides: no selection gives -1 + 1 = 0, which
            // counts as undetermined if allowed, while a selected first entry gives 1 and is read
            // normally.
            if (!length) length = Send(w, id, kCbSelection) + 1;
            if (!length && Allowed(&item)) {
                item.flags |= kItemUndetermined;
                break;
            }
            GetText(w, id, text, kReadCapacity);
            if (item.text && item.decimals) {
                wcsncpy(item.text, text, item.decimals - 1);
                item.text[item.decimals - 1] = 0;
            }
            int index = -1;
            // Looks the text up in the item's own table, so a typed text equal to an entry gets
            // that entry's index. Tables of fixed-width texts are not searched, and the combo's
            // selection is used, stored as 65535 when there is none.
            for (int i = 0; item.table && !item.limit && i < item.count; ++i)
                if (wcscmp(ItemStrings(&item)[i], text) == 0) {
                    index = i;
                    break;
                }
            item.value = uint16_t(index >= 0 ? index : int(Send(w, id, kCbSelection)));
            break;
        }
        case kItemNumberCombo: {
            const int n = GetText(w, id, text, kReadCapacity);
            if (!n && Allowed(&item)) {
                item.flags |= kItemUndetermined;
                break;
            }
            int32_t v = 0;
            if (!ParseNumberText(text, &v)) fail(kTextBadNumber);
            item.value = uint16_t(v);
            break;
        }
        case kItemScrollBar: item.value = uint16_t(Send(w, id, kSbGetPosition)); break;
        case kItemMultiList:
            if (Allowed(&item) && item.value == kItemNoValue) {
                item.flags |= kItemUndetermined;
                break;
            }
            item.value = uint16_t(Send(w, id, kLbSelCount));
            // The count of the item is passed as the most indexes to deliver, so the selected
            // array needs room for count of them.
            if (item.selected) Send(w, id, kLbSelItems, item.count, reinterpret_cast<LPARAM>(item.selected));
            break;
        // The kinds not listed read nothing from their controls here. For number lists and the
        // fixed and measure combos, HandleCommand stores the selection when it changes.
        default: break;
    }
    // The copy goes back to the item on failure too, with this flag telling that its value is not
    // to be relied on.
    if (!ok) item.flags |= kItemReadFailed;
    *original = item;
    return ok;
}

void ClickBoundItem(HWND w, int clicked, DialogItem* item) {
    const int id = item->id;
    switch (item->kind) {
        case kItemOptionsMixed:
            if (Allowed(item)) {
                // A mixed group moves on by clicks. From no choice, a click shows the masked
                // buttons in the third state and stops there. The next click clears them, sets the
                // value to 0 and falls through, so the clicked button is chosen.
                if (item->value == 0) {
                    item->value = kItemNoValue;
                    for (int k = 0; k < item->count; ++k)
                        if ((item->limit >> k) & 1) SetDialogCheck(w, id + k, 2);
                    return;
                }
                if (item->value == kItemNoValue) {
                    for (int k = 0; k < item->count; ++k)
                        if ((item->limit >> k) & 1) SetDialogCheck(w, id + k, 0);
                    item->value = 0;
                }
            }
            [[fallthrough]];
        case kItemOptions:
        case kItemOptionsUndetermined: {
            // The id of the button now checked, or -1 for none. With a group at id 200, a value of
            // 3 gives 202.
            const int checked = item->value > 0 && item->value != kItemNoValue ? id + item->value - 1 : -1;
            if (clicked != checked) {
                if (checked >= 0) SetDialogCheck(w, checked, 0);
                SetDialogCheck(w, clicked, 1);
                item->value = uint16_t(clicked - id + 1);
            } else if (item->kind != kItemOptionsUndetermined) {
                SetDialogCheck(w, clicked, 0);
                item->value = 0;
            } else if (Allowed(item)) {
                SetDialogCheck(w, clicked, 0);
                item->value = kItemNoValue;
            }
            break;
        }
        case kItemCommandButton:
            if (item->flags & kItemExpand) {
                ResizeDialog(w, item->limit, item->decimals, !(item->flags & kItemColourList));
                BoundInstance* b = FindBoundInstance(w);
                for (int i = 0; b && i < b->itemCount; ++i)
                    if (b->items[i].flags & kItemExpandPart) {
                        b->items[i].flags &= ~kItemHiddenBoth;
                        // Showing the parts is left to the exchange below, which passes over items
                        // without this flag.
                        b->items[i].flags |= kItemChanged;
                    }
                // The button turns itself off after the dialog has grown, unless it is itself one
                // of the added parts. With kItemExpand cleared as well, the dialog grows once.
                if (!(item->flags & kItemExpandPart)) item->flags |= kItemDisabled | kItemChanged;
                item->flags &= ~kItemExpand;
                ExchangeDialogItems(w, 0);
            } else if (item->flags & kItemHelpWhileOpen) {
                ShowContextHelp(w, 0);
            } else if (item->flags & kItemHelpOnClick) {
                // The context is replaced for the time of the help call and put back afterwards,
                // so other help requests are not affected.
                const int previous = SetHelpContext(item->value);
                ShowContextHelp(w, 0);
                SetHelpContext(previous);
            }
            break;
        case kItemOrientation:
        case kItemOrientationPaper: {
            const bool portrait = clicked == id;
            SetRadioGroup(w, id, id + 1, clicked);
            const bool was = (item->flags & kItemPortrait) != 0;
            if (item->count > 2 && (portrait != was || Undetermined(item))) {
                if (portrait)
                    item->flags |= kItemPortrait;
                else
                    item->flags &= ~kItemPortrait;
                // A known orientation that turns swaps width and height, in the edits and in the
                // item together. Were one left out, MatchTypedPaper would see a difference and
                // take it for typing. A first choice out of the undetermined state keeps the size
                // as it is.
                if (item->kind == kItemOrientationPaper && !Undetermined(item)) {
                    wchar_t a[kMeasureTextCapacity], b[kMeasureTextCapacity];
                    GetText(w, id + 4, a, kMeasureTextCapacity);
                    GetText(w, id + 6, b, kMeasureTextCapacity);
                    SetText(w, id + 4, b);
                    SetText(w, id + 6, a);
                    const int16_t t = item->minimum;
                    item->minimum = item->maximum;
                    item->maximum = t;
                }
                item->flags &= ~kItemUndetermined;
                // The picture follows the flag and not a control state, so it must be told to
                // paint again.
                InvalidateDialogControl(w, id + 2, nullptr);
            }
            break;
        }
        default: break;
    }
}

void SpinBoundItem(HWND w, int notification, DialogItem* item) {
    int32_t lo, hi;
    Limits(item, &lo, &hi);
    int32_t value = item->kind == kItemLongSpin ? GetBoundItemLong(item) : ValueOf(item);
    if (item->kind == kItemLongSpin) {
        lo = item->minimum32;
        hi = item->maximum32;
    }
    // The typed text is taken first, so the step starts from what the user sees. If it does not
    // parse or is out of range, the value goes to a limit without a step: with 1 to 100, a typed 0
    // becomes 1 and a typed 500 becomes 100.
    if (!ReadItem(w, item, 0)) {
        value = item->kind == kItemLongSpin ? GetBoundItemLong(item) : ValueOf(item);
        value = value < lo ? lo : hi;
    } else {
        value = item->kind == kItemLongSpin ? GetBoundItemLong(item) : ValueOf(item);
        int32_t step = item->spinStep ? item->spinStep : 1;
        if (item->kind == kItemMeasureSpin) {
            uint32_t unit = UnitOf(item);
            // Without a unit of its own the item follows the country setting. It matters for the
            // step alone; the item's flags are not changed.
            if (!unit) unit = gCountrySettings.measurementUnit == 4 ? kUnitCentimetre : kUnitInch;
            const bool down = notification == 2;
            // For these pairs of divisor and step, GridStep works out the step from the present
            // value and the direction. Any other step is used as it stands. The result is negated
            // below for a move down, so it has to be a positive distance in both directions.
            if (unit == kUnitInch && item->divisor == 1016 && step == 40) step = GridStep(value, 508000, down);
            else if (unit == kUnitInch && item->divisor == 1200 && step == 12) step = GridStep(value, 1200000, down);
            else if (unit == kUnitCentimetre && item->divisor == 1200 && step == 12) step = GridStep(value, 4724409, down);
            else if (unit == kUnitPoint && item->divisor == 1200 && step == 12) step = GridStep(value, 166667, down);
        }
        if (notification == 2) step = -step;
        value += step;
        if (value < lo) value = lo;
        if (value > hi) value = hi;
    }
    item->flags &= ~(kItemUndetermined | kItemReadFailed);
    wchar_t text[kMeasureTextCapacity];
    if (item->kind == kItemLongSpin) {
        // Stored before the edit's text is set. A report of that text change may come back through
        // HandleCommand to ReadItem, which compares the text with the stored value.
        SetBoundItemLong(item, value);
    } else {
        item->value = uint16_t(value);
    }
    FormatItemValue(item, value, item->decimals, text, kMeasureTextCapacity);
    FocusDialogControl(w, item->id);
    SetText(w, item->id, text);
    Send(w, item->id, kEditSelectAll, 0, -1);
    InvalidateDialogControl(w, item->id, nullptr);
    UpdateWindow(w);
}

LRESULT ChangeStep(BoundInstance* b, DialogItem* item, WPARAM wParam, LPARAM lParam) {
    // Nothing is passed on before the first fill is complete, as the controls do not yet hold the
    // items' values.
    if (!b->valuesLive || !(item->flags & kItemNotify)) return 0;
    if (item->flags & kItemReadAllOnChange)
        ReadAllBoundItems(b->window, 0);
    else
        ReadItem(b->window, item, 0);
    // The item is read before the procedure is told, so it sees the new value. A nonzero answer
    // means it changed items, and those marked kItemChanged are shown.
    if (Tell(b, item, WM_COMMAND, wParam, lParam)) ExchangeDialogItems(b->window, 0);
    return 0;
}

LRESULT Confirm(BoundInstance* b, int code) {
    if (ValidateBoundDialog(b->window)) {
        // Set before the end begins, so reports that arrive while the dialog goes down no longer
        // reach an item in HandleCommand. The instance stays valid here because the message's use
        // is still open.
        b->ending = 1;
        EndBoundDialog(b->window, code);
        return 1;
    }
    // A refusal may have altered items, for example through the procedure's answer to IDOK, so the
    // marked ones are shown before the dialog goes on.
    ExchangeDialogItems(b->window, 0);
    return 0;
}

LRESULT HandleCommand(BoundInstance* b, WPARAM wParam, LPARAM lParam) {
    const int d = LOWORD(wParam), n = HIWORD(wParam);
    HWND w = b->window;
    if (d == IDCANCEL) {
        if (n != 2 && n != 3) return 0;
        // Cancelling asks for no permission: the procedure's answer is ignored and nothing is read
        // or checked. The dialog ends with code 0.
        if (!IsTabbedFrameWindow(w)) Tell(b, nullptr, WM_COMMAND, IDCANCEL, 0);
        b->ending = 1;
        EndBoundDialog(w, 0);
        return 1;
    }
    if (d == IDOK || d == 3 || d == 7 || d == 8) {
        if (n != 2 && n != 3) return 0;
        // These buttons confirm alike, and the id becomes the dialog's result, so the caller can
        // tell which one was used.
        return Confirm(b, d);
    }
    DialogItem* item = b->ending ? nullptr : ItemOwning(b, d);
    // A report caused by the fill itself would be taken for the user's choice and read a
    // half-filled control back into the item.
    if (item && item == gFillingItem) return 0;
    if (!item) {
        if (Tell(b, nullptr, WM_COMMAND, wParam, lParam)) ExchangeDialogItems(w, 0);
        return 0;
    }
    switch (item->kind) {
        case kItemOptions:
        case kItemOptionsUndetermined:
        case kItemCommandButton:
        case kItemOptionsMixed:
        case kItemOrientation:
            if (n != 2) break;
            // A parameter of 1 or 2 sets the state outright instead of toggling: 1 stores 0 and
            // unchecks, 2 stores 1 and checks.
            if ((item->kind == kItemOptions || item->kind == kItemOptionsMixed) && (lParam == 1 || lParam == 2)) {
                item->value = uint16_t(lParam - 1);
                SetDialogCheck(w, d, int(item->value));
            } else {
                ClickBoundItem(w, d, item);
            }
            break;
        case kItemStringList:
        case kItemNumberList:
            if (n == 4 && (item->flags & kItemConfirms)) return Confirm(b, d);
            if (n == 6) item->value = uint16_t(Send(w, d, kLbSelection));
            // For this notification the procedure is asked at once, and a nonzero answer ends the
            // handling, so ChangeStep does not tell it a second time.
            if (n == 7 && Tell(b, item, WM_COMMAND, wParam, lParam)) return 1;
            break;
        case kItemStringCombo:
        case kItemNumberCombo:
        case kItemFixedCombo:
        case kItemMeasureCombo:
            if (n == 2 && (item->flags & kItemConfirms)) return Confirm(b, d);
            if (n == 3) item->value = uint16_t(Send(w, d, kCbSelection));
            break;
        case kItemPaperSize:
        case kItemOrientationPaper: {
            // Brings both kinds to one numbering of parts: 0 and 1 the buttons, 2 the picture, 3
            // the combo, 4 and 5 the width edit and its spin, 6 and 7 the height. A paper size
            // item with id 303 has its base at 300, so its width edit, 304, is part 4.
            const int base = item->kind == kItemPaperSize ? item->id - 3 : item->id;
            const int part = d - base, combo = base + 3;
            if ((part == 0 || part == 1) && n == 2) {
                ClickBoundItem(w, d, item);
            } else if (part == 3 && n == 3) {
                TakeSelectedPaper(w, item, combo);
            } else if ((part == 4 || part == 6) && n == 1) {
                MatchTypedPaper(w, item, combo);
            } else if ((part == 5 || part == 7) && (n == 1 || n == 2)) {
                // The width and height spins are the two items after the group's.
                const ptrdiff_t at = item - b->items + (part == 5 ? 1 : 2);
                // The group owns the ids of these controls, so FindBoundItem gives the group and
                // not the spin item behind it. The array must therefore hold the width item and
                // then the height item right after the group. The check keeps the index inside the
                // array.
                if (at < b->itemCount) SpinBoundItem(w, n, &b->items[at]);
                MatchTypedPaper(w, item, combo);
            }
            break;
        }
        case kItemNumberSpin:
        case kItemFixedSpin:
        case kItemMeasureSpin:
        case kItemLongSpin:
            // The arrows have the id after the edit's. Reports from the edit itself carry the
            // item's id and go straight on to ChangeStep.
            if ((n == 1 || n == 2) && d != item->id) SpinBoundItem(w, n, item);
            break;
        case kItemMultiList:
            if (n == 4 && (item->flags & kItemConfirms)) return Confirm(b, d);
            if (n == 6) {
                item->value = uint16_t(Send(w, d, kLbSelCount));
                if (item->selected) Send(w, d, kLbSelItems, item->count, reinterpret_cast<LPARAM>(item->selected));
            }
            break;
        default: break;
    }
    return ChangeStep(b, item, wParam, lParam);
}

}  // namespace

// Used when a dialog is opened without a procedure. It agrees to OK and to leaving a page, so
// ValidateBoundDialog depends on the items alone.
LRESULT DefaultBoundDialogProc(DialogItem*, DialogItem*, HWND, UINT message, WPARAM wParam, LPARAM, uintptr_t) {
    if (message == WM_COMMAND) return LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL ? 1 : 0;
    return message == kMsgMayAcceptPage ? 1 : 0;
}

// The first match in array order wins, even over a later exact id. A group with id 100 and count 8
// owns 101 to 107, so a spin item with id 104 placed after it is not found by that id. A spin item
// also answers for id + 1, its arrows.
DialogItem* FindBoundItem(DialogItem* items, int count, int id) {
    for (int i = 0; items && i < count; ++i) {
        DialogItem* item = &items[i];
        if (item->id == id) return item;
        if (ItemOwnsRange(item->kind) && id > item->id && id < item->id + item->count) return item;
        if ((item->kind == kItemNumberSpin || item->kind == kItemFixedSpin || item->kind == kItemMeasureSpin ||
             item->kind == kItemLongSpin) && id == item->id + 1)
            return item;
    }
    return nullptr;
}

BoundInstance* AddBoundDialogInstance(HINSTANCE instance, BoundProc procedure, DialogItem* items, int count,
                                      uintptr_t userData, TabbedDialogRecord* pageTable, int modal) {
    // Allocated without kMemNoZero: window, useCount, valuesLive and ending are not set below and
    // count on starting at zero.
    auto* b = static_cast<BoundInstance*>(AllocMem(sizeof(BoundInstance)));
    if (!b) return nullptr;
    // The array is not copied. It must stay in place until the dialog has ended, and the results
    // are found in it afterwards.
    b->items = items;
    b->itemCount = count;
    b->userData = userData;
    b->modal = modal;
    b->instance = instance;
    b->pageTable = pageTable;
    b->procedure = procedure ? procedure : DefaultBoundDialogProc;
    BoundInstance** tail = &gHead;
    while (*tail) tail = &(*tail)->next;
    *tail = b;
    gCursor = b;
    return b;
}

// The list is searched before anything is touched, so a pointer that is no longer on it is
// ignored. The window and the items' resources are left alone.
void DropBoundInstance(BoundInstance* instance) {
    for (BoundInstance* p = gHead; p; p = p->next)
        if (p == instance) {
            Unlink(instance);
            FreeMem(instance);
            return;
        }
}

int CountBoundInstances() {
    int n = 0;
    for (BoundInstance* b = gHead; b; b = b->next) ++n;
    return n;
}

BoundInstance* FindBoundInstance(HWND window) {
    // Instances waiting for their window have a null one too, so a null handle must not be looked
    // up.
    if (!window) return nullptr;
    if (gCursor && gCursor->window == window) return gCursor;
    for (BoundInstance* b = gHead; b; b = b->next)
        if (b->window == window) {
            gCursor = b;
            return b;
        }
    return nullptr;
}

int RunDialogTemplateEx(HINSTANCE instance, int templateId, HWND owner, BoundProc procedure, DialogItem* items,
                        int count, uintptr_t userData, HWND* finished, HWND* ownerOut) {
    // The instance has to be on the list before the window is created, as WM_CREATE takes the last
    // one. Ending frees it, so results come back through the code and the caller's items.
    BoundInstance* b = AddBoundDialogInstance(instance, procedure, items, count, userData, nullptr, 1);
    if (!b) return 0;
    EnterUserAction();
    const int code = ShowModalDialogEx(instance, templateId, owner, BoundDialogWndProc, finished, ownerOut);
    LeaveUserAction();
    // A window that never came leaves its instance behind.
    if (code == -1 && !b->window) DropBoundInstance(b);
    return code;
}

int RunDialogTemplate(HINSTANCE instance, int templateId, HWND owner, BoundProc procedure, DialogItem* items,
                      int count, uintptr_t userData) {
    return RunDialogTemplateEx(instance, templateId, owner, procedure, items, count, userData, nullptr, nullptr);
}

HWND CreateBoundDialog(HINSTANCE instance, int templateId, HWND parent, BoundProc procedure, DialogItem* items,
                       int count, uintptr_t userData, TabbedDialogRecord* pageTable) {
    // Unlike the modal call, this one insists on a procedure and does not fall back to the
    // default.
    if (!procedure) return nullptr;
    BoundInstance* b = AddBoundDialogInstance(instance, procedure, items, count, userData, pageTable, 0);
    if (!b) return nullptr;
    HWND w = pageTable ? CreatePageDialogById(instance, templateId, parent, BoundDialogWndProc)
                       : CreateDialogById(instance, templateId, parent, BoundDialogWndProc);
    if (!w) {
        Unlink(b);
        FreeMem(b);
    }
    return w;
}

int EndBoundDialog(HWND window, int code) {
    Use use(window);
    if (!use.b) return 0;
    // The code is stored before the procedure hears of the end. This function's own use keeps the
    // instance alive during that call, so EndBoundInstance just notes the end here and a
    // destructor carries it out.
    use.b->endCode = code;
    Tell(use.b, nullptr, kMsgBoundEnding, WPARAM(code), 0);
    EndBoundInstance(use.b);
    return 0;
}

void ExchangeDialogItems(HWND window, int all) {
    Use use(window);
    if (!use.b) return;
    for (int i = 0; i < use.b->itemCount; ++i) {
        DialogItem* item = &use.b->items[i];
        // Even a full exchange passes over items with neither flag, so an item must have one of
        // them to be filled when the dialog opens.
        if ((item->flags & kItemChanged) || (all && (item->flags & kItemAlwaysTransfer))) TransferItem(window, item, all);
    }
}

int ReadBoundControls(HWND window, DialogItem* item, int messages) { return ReadItem(window, item, messages); }

int ReadAllBoundItems(HWND window, int messages) {
    Use use(window);
    // Before the first fill the controls are still empty, and reading them would overwrite the
    // items' values.
    if (!use.b || !use.b->valuesLive) return 0;
    int ok = 1;
    for (int i = 0; i < use.b->itemCount; ++i) {
        DialogItem* item = &use.b->items[i];
        if (!ReadItem(window, item, messages) && !(item->flags & kItemQuiet)) {
            ok = 0;
            // With messages the first failure stops the loop, so the user sees one message and the
            // focus stays at that control. Without messages the rest are still read, which keeps
            // their items current.
            if (messages) break;
        }
    }
    return ok;
}

int ValidateBoundDialog(HWND window) {
    Use use(window);
    if (!use.b) return 0;
    int verdict = 1;
    if (IsTabbedFrameWindow(window)) {
        TabbedDialogRecord* table = GetTabbedDialogRecord(window);
        for (int p = 0; table && p < table->count; ++p) {
            HWND page = table->pages[p].window;
            // A page without a window has not been opened, so its items still hold what the caller
            // gave; the handle value 1 is skipped the same way.
            if (!page || page == reinterpret_cast<HWND>(1)) continue;
            // The page in error is shown before its message.
            if (!ReadAllBoundItems(page, 0)) {
                if (p != table->current) SendMessageW(window, WM_COMMAND, MAKEWPARAM(kFirstPageTabId + p, 2), 0);
                // The page was read silently first, to learn whether it must be brought to the
                // front. This second read shows the message and sets the focus on the visible
                // page.
                ReadAllBoundItems(page, 1);
                return 0;
            }
            // Keeps the page's instance valid while its procedure runs, in case that ends the
            // page.
            Use pageUse(page);
            if (pageUse.b && !Tell(pageUse.b, nullptr, kMsgMayAcceptPage, reinterpret_cast<WPARAM>(page),
                                   reinterpret_cast<LPARAM>(&table->pages[p]))) {
                if (p != table->current) SendMessageW(window, WM_COMMAND, MAKEWPARAM(kFirstPageTabId + p, 2), 0);
                return 0;
            }
        }
    }
    // The count lets a dialog with no items pass, as reading reports 0 there too when the values
    // are not live.
    if (!ReadAllBoundItems(window, 1) && use.b->itemCount > 0) return 0;
    (void)verdict;
    // The procedure has the last word, after the items hold what was read.
    return Tell(use.b, nullptr, WM_COMMAND, IDOK, 0) ? 1 : 0;
}

int CheckValueRange(HWND window, int controlId, uint32_t textId, uint32_t titleId, int32_t minimum, int32_t maximum,
                    int32_t value, int32_t divisor, int decimals, uint32_t flags, int messages) {
    // The answer is 1 for a value that is refused and 0 for one that passes, the reverse of the
    // read functions. An undetermined value passes, and a failed read is refused whatever its
    // number. Both limits are part of the range.
    if (flags & kItemUndetermined) return 0;
    if (!(flags & kItemReadFailed) && minimum <= value && value <= maximum) return 0;
    if (!messages) return 1;
    wchar_t a[kMeasureTextCapacity], b[kMeasureTextCapacity], format[kMessageTextCapacity], text[kMessageTextCapacity];
    FormatMeasurement(minimum, divisor, decimals, flags & kUnitMask, a, kMeasureTextCapacity);
    FormatMeasurement(maximum, divisor, decimals, flags & kUnitMask, b, kMeasureTextCapacity);
    if (GetLanguageString(textId, format, kMessageTextCapacity)) {
        wchar_t wide[kMessageTextCapacity + 64];
        WidenPrintfFormat(format, wide, kMessageTextCapacity + 64);
        swprintf(text, kMessageTextCapacity, wide, a, b);
        ShowMessageBox(window, reinterpret_cast<uintptr_t>(text), titleId, 16);
    }
    // The focus moves to the control even when the message text could not be loaded.
    FocusDialogControl(window, controlId);
    return 1;
}

int ReadComboNumber(HWND window, DialogItem* item) {
    if (item->kind != kItemNumberCombo) return 0;
    wchar_t text[11];
    // Ten characters and a terminator at most are read. The number is stored whether or not it
    // parses, and the result tells which.
    GetText(window, item->id, text, 11);
    int32_t v = 0;
    const int ok = ParseNumberText(text, &v);
    item->value = uint16_t(v);
    return ok;
}

// A long number is split over two 16-bit fields, the upper half in value. 100000 is stored as
// 34464 in lowValue and 1 in value, and GetBoundItemLong gives 65536 + 34464 = 100000 again.
void SetBoundItemLong(DialogItem* item, int32_t value) {
    item->lowValue = uint16_t(uint32_t(value));
    item->value = uint16_t(uint32_t(value) >> 16);
}

int32_t GetBoundItemLong(const DialogItem* item) { return int32_t(uint32_t(item->lowValue) | (uint32_t(item->value) << 16)); }

HWND FindActiveModalDialogWindow() {
    BoundInstance* chosen = nullptr;
    for (BoundInstance* b = gHead; b; b = b->next) {
        if (!b->modal) continue;
        // The walk goes on after a match, so the modal dialog created last is the one that stays.
        chosen = b;
        if (b->pageTable) {
            int index = 0;
            for (BoundInstance* p = b->next; p; p = p->next)
                if (p->pageTable == b->pageTable && index++ == b->pageTable->current) {
                    chosen = p;
                    break;
                }
        }
    }
    if (!chosen) return nullptr;
    // For a chosen page the window wanted is the frame around it, its parent.
    HWND w = chosen->pageTable && !chosen->modal ? GetParent(chosen->window) : chosen->window;
    // A dialog owned by that window, such as one opened on top of it, is returned in its place.
    // Tabbed ones are passed over.
    for (HWND owned = GetWindow(GetDesktopWindow(), GW_CHILD); owned; owned = GetWindow(owned, GW_HWNDNEXT))
        if (GetWindow(owned, GW_OWNER) == w && IsDialogWindow(owned) && !IsTabbedDialogWindow(owned)) return owned;
    return w;
}

void CenterWindow(HWND window) {
    RECT r, work;
    GetWindowRect(window, &r);
    GetWorkAreaSize(0, &work);
    HWND frame = App().frameWindow;
    const bool overFrame = frame && frame != window && IsWindowVisible(frame) && !IsIconic(frame);
    if (overFrame) {
        MONITORINFO info = {sizeof info};
        // On a system with several monitors the limits come from the one the frame is on, so the
        // dialog stays beside the frame.
        if (GetMonitorInfoW(MonitorFromWindow(frame, MONITOR_DEFAULTTONEAREST), &info)) work = info.rcWork;
    }
    // Over the program's frame where it shows, else in the middle of the
    // work area; never past the work area's edges.
    RECT over = work;
    if (overFrame) GetWindowRect(frame, &over);
    const int w = r.right - r.left, h = r.bottom - r.top;
    int x = over.left + (over.right - over.left + 1 - w) / 2;
    int y = over.top + (over.bottom - over.top + 1 - h) / 2;
    if (x + w > work.right) x = work.right - w;
    if (y + h > work.bottom) y = work.bottom - h;
    // Left and top are corrected last, so a window too large for the work area keeps its upper
    // left corner in view. With a work area from 0 to 1000 and a width of 1200, x is first set to
    // -200 and then to 0.
    if (x < work.left) x = work.left;
    if (y < work.top) y = work.top;
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT BoundDialogWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        BoundInstance* last = gHead;
        while (last && last->next) last = last->next;
        // The newest instance is the one being created, as it is added just before its window. If
        // it already has a window, this one belongs to no instance and is left unbound.
        if (!last || last->window) return 0;
        last->window = window;
        gCursor = last;
    }
    Use use(window);
    BoundInstance* b = use.b;
    if (!b) return 0;
    switch (message) {
        case WM_INITDIALOG: {
            if (!b->pageTable) CenterWindow(window);
            // The order matters: the procedure may prepare the items before they are shown, the
            // fill then covers them, and after it changes count as the user's. Pages are not
            // centred, since they sit inside a frame.
            Tell(b, nullptr, WM_INITDIALOG, 0, 0);
            ExchangeDialogItems(window, 1);
            b->valuesLive = 1;
            // The answer is turned round: a nonzero one from the procedure gives 0 here.
            return Tell(b, nullptr, kMsgControlsFilled, 0, 0) ? 0 : 1;
        }
        case WM_COMMAND: return HandleCommand(b, wParam, lParam);
        case WM_HSCROLL:
        case WM_VSCROLL: {
            const int id = int(lParam & 0xFFFF);
            DialogItem* item = b->ending ? nullptr : ItemOwning(b, id);
            if (!item) return 0;
            int32_t v = int16_t(item->value);
            switch (LOWORD(wParam)) {
                case 0: --v; break;
                case 1: ++v; break;
                // Count is the size of a page step for a scroll bar. From 95 with a count of 10
                // and a maximum of 100, a page forward gives 105, which is cut to 100.
                case 2: v -= item->count; break;
                case 3: v += item->count; break;
                case 4: v = int16_t(HIWORD(wParam)); break;
                default: break;
            }
            if (v < item->minimum) v = item->minimum;
            if (v > item->maximum) v = item->maximum;
            if (uint16_t(v) != item->value) {
                item->value = uint16_t(v);
                // The position is sent before ChangeStep runs, because ReadItem asks the bar for
                // it and would otherwise bring the old value back.
                Send(window, id, kSbPosition, WPARAM(v));
            }
            return ChangeStep(b, item, MAKEWPARAM(id, LOWORD(wParam)), 0);
        }
        case kMsgDisabledClick:
        case kMsgMeasureItem: {
            const int id = message == kMsgDisabledClick ? int(wParam)
                                                        : (lParam ? int(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->CtlID) : 0);
            DialogItem* item = ItemOwning(b, id);
            if (item && (item->flags & kItemNotify)) Tell(b, item, message, wParam, lParam);
            return 0;
        }
        case kMsgDrawItem: {
            const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            DialogItem* item = draw ? ItemOwning(b, int(draw->CtlID)) : nullptr;
            if (!item) return Tell(b, nullptr, message, wParam, lParam);
            if (item->kind == kItemOrientation || item->kind == kItemOrientationPaper) PaintOrientationIcon(item, draw);
            // The procedure is called after the orientation picture is painted, so it can draw
            // over it. A control that no item owns is left to the procedure, along with the
            // result.
            if (item->flags & kItemNotify) Tell(b, item, message, wParam, lParam);
            return 1;
        }
        case kMsgBoundQuery: Tell(b, nullptr, message, wParam, lParam); return 1;
        case WM_DESTROY:
            Tell(b, nullptr, message, wParam, lParam);
            // The handle is cleared after the procedure's last call, which still needs it. A
            // modeless instance then counts as ended: 2 plus 1 makes 3, the use leaves 1, and
            // FinishEnd frees it without destroying the window again because the handle is null.
            b->window = nullptr;
            if (!b->modal) {
                // A modeless dialog or page that goes without an end.
                b->useCount += 1;
            }
            return 0;
        case WM_SIZE:
        case WM_GETMINMAXINFO:
        case WM_WINDOWPOSCHANGED:
        case 1297: case 1298: case 1299: case 1300: case 1303: case 1304:
        case kMsgNotify:
        case kMsgPageLeft:
        case kMsgPageShown:
        case kMsgMayLeavePage:
        case kMsgShowPage:
        case kMsgBoundEnding:
        case kMsgMayAcceptPage:
            // For these messages the procedure's answer is the window's answer, so a page can
            // refuse to be left or accepted by returning 0.
            return Tell(b, nullptr, message, wParam, lParam);
        default:
            if (message >= WM_MOUSEFIRST && message <= 0x209) return Tell(b, nullptr, message, wParam, lParam);
            return 0;
    }
}
