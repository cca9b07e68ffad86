/*
 * Gives dialog code one way to read and change a control whether or not its window exists. Calls
 * first try to bind the dialog item; changes to the item end in MarkChanged, which has the owner
 * dialog refresh the live controls, at once or when redraw resumes. Without an item, many calls
 * send a message to the live control instead. Lists and combos keep their strings in a store of
 * their own, whose array the item borrows.
 */
#include "dialogs/control_wrappers.h"

#include <cwchar>

#include "base/int_math.h"
#include "base/memory.h"
#include "base/ptr_array.h"
#include "base/string_functions.h"
#include "dialogs/bound_dialog.h"
#include "dialogs/dialog_base.h"
#include "controls/dialog_record.h"
#include "services/language_file.h"

namespace {
size_t Length(const wchar_t* s) { return s ? wcslen(s) : 0; }
}  // namespace

void DialogControl::BindTo(DialogBase* dialog, int id) {
    ownerDialog = dialog;
    controlId = id;
}

int DialogControl::IsUndeterminedLive() { return 0; }

HWND DialogControl::LiveWindow() const {
    HWND w = ownerDialog ? ownerDialog->window : nullptr;
    return w && IsWindow(w) ? w : nullptr;
}

LRESULT DialogControl::Live(UINT message, WPARAM wParam, LPARAM lParam) const {
    HWND w = LiveWindow();
    return w ? SendDialogControlMessage(w, controlId, message, wParam, lParam) : 0;
}

// Looks the item up by control id and keeps the pointer. The search runs only while the dialog's
// state is 1, but an item found then is still used after the state changes.
DialogItem* DialogControl::BindItem() {
    if (!item && ownerDialog && ownerDialog->state == 1)
        item = FindBoundItem(ownerDialog->items, ownerDialog->itemCount, controlId);
    return item;
}

// Needs a bound item and its owner, so callers check the item first. Between SuspendRedraw and
// ResumeRedraw it only notes that a refresh is due: ten strings added in that span cost one
// UpdateControls instead of ten.
void DialogControl::MarkChanged() {
    item->flags |= kItemChanged;
    if (liveRefresh)
        ownerDialog->UpdateControls();
    else
        refreshPending = 1;
}

void DialogControl::SuspendRedraw() {
    liveRefresh = 0;
    if (LiveWindow()) Live(WM_SETREDRAW, 0);
}

void DialogControl::ResumeRedraw() {
    // The collected changes go to the controls while redraw is still off, so the control can
    // repaint once with its final content.
    if (refreshPending && ownerDialog) {
        ownerDialog->UpdateControls();
        refreshPending = 0;
    }
    if (LiveWindow()) Live(WM_SETREDRAW, 1);
    liveRefresh = 1;
}

void DialogControl::Enable(int on) {
    if (BindItem()) {
        if (on)
            item->flags &= ~kItemDisabled;
        else
            item->flags |= kItemDisabled;
        MarkChanged();
    } else if (HWND w = LiveWindow()) {
        EnableDialogControl(w, controlId, on);
    }
}

int DialogControl::IsEnabled() {
    if (BindItem()) return (item->flags & kItemDisabled) ? 0 : 1;
    HWND w = LiveWindow();
    return w ? IsDialogControlEnabled(w, controlId) : 0;
}

void DialogControl::SetHidden(int hide) {
    if (BindItem()) {
        if (hide)
            item->flags |= kItemHiddenBoth;
        else
            item->flags &= ~kItemHiddenBoth;
        MarkChanged();
    } else if (HWND w = LiveWindow()) {
        ShowDialogControl(w, controlId, !hide);
    }
}

int DialogControl::IsHidden() {
    if (BindItem()) return (item->flags & kItemHidden) ? 1 : 0;
    HWND w = LiveWindow();
    return w ? !IsDialogControlVisible(w, controlId) : 0;
}

void DialogControl::ChangeItemFlags(uint32_t set, uint32_t clear) {
    if (!BindItem()) return;
    // A bit given in both masks ends up cleared, because clear is applied last.
    item->flags = (item->flags | set) & ~clear;
    MarkChanged();
}

uint32_t DialogControl::GetItemFlags() { return BindItem() ? item->flags : 0; }

void DialogControl::SetUndetermined(int on) {
    if (!BindItem()) return;
    if (on)
        item->flags |= kItemUndetermined | kItemUndeterminedToo;
    else
        item->flags &= ~(kItemUndetermined | kItemUndeterminedToo);
    MarkChanged();
}

int DialogControl::IsUndetermined() {
    if (!BindItem()) return LiveWindow() ? IsUndeterminedLive() : 0;
    // Without kItemUndeterminedToo a bound control never counts as undetermined. With it, the live
    // answer is copied into kItemUndetermined, so the last state seen can still be read once the
    // window is gone.
    if (!(item->flags & kItemUndeterminedToo)) return 0;
    if (LiveWindow()) {
        const int r = IsUndeterminedLive();
        if (r)
            item->flags |= kItemUndetermined;
        else
            item->flags &= ~kItemUndetermined;
        return r;
    }
    return (item->flags & kItemUndetermined) ? 1 : 0;
}

int DialogControl::Focus() {
    HWND w = LiveWindow();
    return w ? FocusDialogControl(w, controlId) : 0;
}

int DialogControl::GetCheck() { return BindItem() ? item->value : int(Live(kMsgGetCheck)); }

void DialogControl::SetCheck(int state) {
    if (!BindItem()) {
        Live(kMsgSetCheck, WPARAM(state));
        return;
    }
    // A check is normally stored as 0 or 1, so SetCheck(2) gives 1. Setting exactOnce beforehand
    // lets a single call store its state unchanged, so 2 stays 2.
    if (exactOnce) {
        item->value = uint16_t(state);
        exactOnce = 0;
    } else {
        item->value = state ? 1 : 0;
    }
    MarkChanged();
}

int DialogControl::GetValue() { return BindItem() ? item->value : 0; }

void DialogControl::SetValue(int v) {
    if (!BindItem()) return;
    item->value = uint16_t(v);
    MarkChanged();
}

int32_t DialogControl::GetNumber() {
    if (!BindItem()) return 0;
    return item->kind == kItemLong ? GetBoundItemLong(item) : int32_t(item->value);
}

void DialogControl::SetNumber(int32_t n) {
    if (!BindItem()) return;
    if (item->kind == kItemLong)
        SetBoundItemLong(item, n);
    else
        item->value = uint16_t(n);
    MarkChanged();
}

void DialogControl::SetRange(int32_t minimum, int32_t maximum) {
    if (!BindItem()) return;
    if (item->kind == kItemLong) {
        item->minimum32 = minimum;
        item->maximum32 = maximum;
    } else {
        item->minimum = int16_t(minimum);
        item->maximum = int16_t(maximum);
    }
}

void DialogControl::SetRange16(int16_t minimum, int16_t maximum) {
    if (!BindItem()) return;
    item->minimum = minimum;
    item->maximum = maximum;
}

int DialogControl::GetTextLength() {
    if (BindItem()) return int(Length(item->text));
    return int(Live(WM_GETTEXTLENGTH));
}

int DialogControl::GetText(wchar_t* buffer, int n) {
    if (n <= 0) return 0;
    if (BindItem()) {
        const wchar_t* t = item->text ? item->text : L"";
        wcsncpy(buffer, t, size_t(n - 1));
        // wcsncpy writes no terminator when the text fills the space, so the last place is set
        // here: with n = 4, "abcdef" gives "abc" and 3.
        buffer[n - 1] = 0;
        return int(wcslen(buffer));
    }
    buffer[0] = 0;
    return int(Live(WM_GETTEXT, WPARAM(n), reinterpret_cast<LPARAM>(buffer)));
}

WideString DialogControl::GetTextString() {
    if (BindItem()) return WideString(item->text ? item->text : L"");
    const int n = int(Live(WM_GETTEXTLENGTH));
    wchar_t* buffer = static_cast<wchar_t*>(AllocMem(uint32_t(n + 1) * 2));
    if (!buffer) return WideString();
    Live(WM_GETTEXT, WPARAM(n + 1), reinterpret_cast<LPARAM>(buffer));
    WideString s(buffer);
    FreeMem(buffer);
    return s;
}

void DialogControl::SetLiveText(const wchar_t* text) { Live(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }

int DialogControl::GetLiveText(wchar_t* buffer, int n) {
    if (n > 0) buffer[0] = 0;
    return int(Live(WM_GETTEXT, WPARAM(n), reinterpret_cast<LPARAM>(buffer)));
}

// The item's decimals field holds the capacity of its text buffer in characters, terminator
// included: a capacity of 6 takes 5 letters in place. A longer text moves to `own`, which the
// wrapper's destructor frees, so the item's pointer is good only as long as the wrapper lives. A
// minimum of 120 reserves at least 121 places. When memory runs out the item keeps its old text.
bool DialogControl::StoreText(const wchar_t* text, wchar_t** own, int minimumCapacity) {
    const size_t n = Length(text);
    if (item->text && n < item->decimals) {
        wcscpy(item->text, text ? text : L"");
        return true;
    }
    size_t capacity = n + 1;
    if (capacity < size_t(minimumCapacity) + 1) capacity = size_t(minimumCapacity) + 1;
    auto* grown = static_cast<wchar_t*>(ReallocMem(*own, uint32_t(capacity * 2)));
    if (!grown) return false;
    *own = grown;
    wcscpy(grown, text ? text : L"");
    item->text = grown;
    item->decimals = uint16_t(capacity > 0xFFFF ? 0xFFFF : capacity);
    return true;
}

// The cast brings back the sign of the 16-bit value: 0xFFFE reads as -2.
int DialogControl::ReadMeasure(int32_t* value, int) {
    if (!BindItem()) return 0;
    *value = int16_t(item->value);
    return 1;
}

void DialogControl::PutMeasure(int32_t v) {
    if (!BindItem()) return;
    item->value = uint16_t(v);
    MarkChanged();
}

void DialogControl::SetMeasure(int32_t v, int convert) {
    // -32768 stands for no value in both directions: here it sets the undetermined flags and
    // leaves the stored number alone, and GetMeasure answers with it while the control is
    // undetermined.
    if (v == -32768) {
        SetUndetermined(1);
        return;
    }
    SetUndetermined(0);
    PutMeasure(convert ? ToMetricUnits(v) : v);
}

int DialogControl::GetMeasure(int32_t* value, int convert) {
    if (IsUndetermined()) {
        *value = -32768;
        return 1;
    }
    int32_t v = 0;
    if (!ReadMeasure(&v, 0)) return 0;
    *value = convert ? FromMetricValue(v) : v;
    return 1;
}

// ----------------------------------------------------------------- texts

TextControl::~TextControl() { FreeMem(ownText); }

void TextControl::SetTextIfChanged(const wchar_t* text) {
    if (!BindItem()) {
        SetLiveText(text);
        return;
    }
    if (item->text && text && wcscmp(item->text, text) == 0) return;
    if (item->text && Length(text) < Length(item->text)) {
        wcscpy(item->text, text);
    } else if (!StoreText(text, &ownText, 0)) {
        return;
    }
    MarkChanged();
}

// Changes just the live control, even when an item is bound; the item's own text stays as it was.
void TextControl::SetTextById(uint32_t textId) {
    wchar_t text[256];
    if (GetLanguageString(textId, text, 256)) SetLiveText(text);
}

int TriStateCheckControl::IsUndeterminedLive() {
    if (BindItem()) return item->value == kItemNoValue ? 1 : 0;
    return Live(kMsgGetCheck) == 2 ? 1 : 0;
}

int CheckControl::IsUndeterminedLive() {
    if (BindItem()) return (item->flags & kItemUndetermined) ? 1 : 0;
    return Live(kMsgGetCheck) == 0 ? 1 : 0;
}

EditControl::~EditControl() { FreeMem(ownText); }

int EditControl::IsUndeterminedLive() { return Live(WM_GETTEXTLENGTH) == 0 ? 1 : 0; }

void EditControl::SetText(const wchar_t* text) {
    if (!BindItem()) {
        SetLiveText(text);
        return;
    }
    if (StoreText(text, &ownText, 0)) MarkChanged();
}

void EditControl::SetTextById(uint32_t textId) {
    wchar_t text[256];
    if (GetLanguageString(textId, text, 256)) SetLiveText(text);
}

uint32_t EditControl::GetSelection() { return uint32_t(Live(1163)); }
// The start goes into the low word and the end into the high word: 3 and 7 become 0x00070003. A
// start outside 0 to 65535 would spill into the end.
void EditControl::SetSelection(int start, int end) { Live(1154, 0, LPARAM(uint32_t(start) | (uint32_t(end) << 16))); }
int EditControl::GetCaret() {
    const uint32_t s = GetSelection();
    const int a = int(s & 0xFFFF), b = int(s >> 16);
    return a < b ? a : b;
}
void EditControl::SetCaret(int pos) { SetSelection(pos, pos); }
void EditControl::InsertTextAt(int pos, const wchar_t* text) {
    SetCaret(pos);
    Live(1169, 0, reinterpret_cast<LPARAM>(text));
}
LRESULT EditControl::Send1157(LPARAM value) { return Live(1157, 0, value); }

// ----------------------------------------------------------------- lists

namespace {
void FreeString(void* item, uintptr_t) { FreeMem(item); }
int CompareStrings(const void* a, const void* b, uintptr_t) {
    return CompareWideLocale(static_cast<const wchar_t*>(a), static_cast<const wchar_t*>(b));
}
bool StartsWithNoCase(const wchar_t* s, const wchar_t* prefix) {
    const size_t n = wcslen(prefix);
    return wcslen(s) >= n && CompareWideStringsN(s, prefix, uint32_t(n), 0) == 0;
}
}  // namespace

StringListControl::~StringListControl() { DestroyPtrArray(store); }

// Creates the store at first use. The sort mode is fixed here from the item's flag, so SetSorted
// has to come before. The template's strings are copied in only when importTemplate is set and the
// store is new: GetCount asks for that, while a first AddString starts from an empty store, and
// Publish then replaces the template's list.
PtrArray* StringListControl::Store(bool importTemplate) {
    if (store) return store;
    const bool unsorted = item && (item->flags & kItemUnsortedStrings);
    store = CreatePtrArray(uint16_t(kPtrArrayDuplicates | (unsorted ? kPtrArrayUnsorted : 0)), 5, FreeString, nullptr,
                           CompareStrings, 0);
    if (store && importTemplate && item && item->table && (item->flags & kItemHasStrings))
        for (int i = 0; i < item->count; ++i) {
            wchar_t* copy = DuplicateWideString(ItemStrings(item)[i]);
            if (copy && !AddPtrArrayItem(store, copy, nullptr)) FreeMem(copy);
        }
    return store;
}

// The item gets the store's own array, not copies, so this has to follow each change of the store
// or the table and count go stale. With no store the item gets a null table and a count of 0.
void StringListControl::Publish() {
    if (!item) return;
    int32_t n = 0;
    void* const* strings = store ? GetPtrArrayItems(store, &n) : nullptr;
    item->table = const_cast<void**>(strings);
    item->count = uint16_t(n);
    item->flags |= kItemHasStrings;
    MarkChanged();
}

int StringListControl::GetCount() {
    if (!BindItem()) return int(Live(combo ? 1257 : 1186));
    Store(true);
    return store ? GetPtrArrayCount(store) : 0;
}

int StringListControl::AddString(const wchar_t* text) {
    if (!BindItem()) return int(Live(combo ? 1240 : 1175, 0, reinterpret_cast<LPARAM>(text)));
    if (!Store(false)) return -1;
    wchar_t* copy = DuplicateWideString(text);
    int32_t index = -1;
    if (!copy || !AddPtrArrayItem(store, copy, &index)) {
        FreeMem(copy);
        return -1;
    }
    Publish();
    return index;
}

int StringListControl::InsertString(const wchar_t* text, int index) {
    if (!BindItem()) return int(Live(combo ? 1258 : 1177, WPARAM(index), reinterpret_cast<LPARAM>(text)));
    if (!Store(false)) return -1;
    // The position counts only in an unsorted store and in front of an existing string: with 3
    // strings, 0 to 2 insert there, while 3 or -1 goes to AddString.
    if (index >= 0 && index < GetPtrArrayCount(store) && (item->flags & kItemUnsortedStrings)) {
        wchar_t* copy = DuplicateWideString(text);
        if (!copy || !InsertPtrArrayItemAt(store, copy, index)) {
            FreeMem(copy);
            return -1;
        }
        Publish();
        return index;
    }
    return AddString(text);
}

int StringListControl::DeleteString(int index) {
    if (!BindItem()) return int(Live(combo ? 1241 : 1176, WPARAM(index)));
    if (!store) return 0;
    DeletePtrArrayItem(store, index);
    if (GetPtrArrayCount(store) == 0) {
        DestroyPtrArray(store);
        store = nullptr;
    }
    Publish();
    return 1;
}

void StringListControl::Clear() {
    if (!BindItem()) {
        Live(combo ? 1249 : 1187);
        return;
    }
    // A combo keeps its emptied store and with it the sort mode; a list drops the store and reads
    // the flag again when the next one is created.
    if (combo) {
        if (store) ClearPtrArray(store);
    } else {
        DestroyPtrArray(store);
        store = nullptr;
    }
    Publish();
}

int StringListControl::GetSelection() {
    if (!BindItem()) return int(Live(combo ? 1248 : 1184));
    if (combo) return int16_t(item->value);
    // A list with no strings answers -1 whatever value is stored. The cast turns a stored 0xFFFF
    // back into -1.
    return (store || item->count) ? int16_t(item->value) : -1;
}

void StringListControl::SetSelection(int index) {
    if (!BindItem()) {
        Live(combo ? 1242 : 1178, WPARAM(index));
        return;
    }
    item->value = uint16_t(index);
    if (item->text) item->text[0] = 0;
    MarkChanged();
}

// The live path needs room for the full string: 5 letters need n of at least 6, or it answers -1.
// The item path cuts the string to n - 1 letters instead.
int StringListControl::GetItemText(int index, wchar_t* buffer, int n) {
    if (n > 0) buffer[0] = 0;
    if (!BindItem()) {
        const int length = int(Live(combo ? 1259 : 1179, WPARAM(index)));
        if (n >= length + 1) return int(Live(combo ? 1252 : 1180, WPARAM(index), reinterpret_cast<LPARAM>(buffer)));
        return -1;
    }
    if (!item->table || index >= item->count || (!combo && index < 0) || index < 0 || n <= 0) return -1;
    wcsncpy(buffer, ItemStrings(item)[index], size_t(n - 1));
    buffer[n - 1] = 0;
    return int(wcslen(buffer));
}

// On a bound item the search begins after start, wraps, and tries start itself last: with 4
// strings and start 1 the order is 2, 3, 0, 1. A start of -1 begins at the top.
int StringListControl::FindString(int start, const wchar_t* text) {
    if (!BindItem()) return int(Live(combo ? 1255 : 1183, WPARAM(start), reinterpret_cast<LPARAM>(text)));
    const int n = GetCount();
    for (int k = 1; k <= n; ++k) {
        const int i = (start + k) % n;
        if (StartsWithNoCase(ItemStrings(item)[i], text)) return i;
    }
    return -1;
}

int StringListControl::FindExact(int start, const wchar_t* text) {
    if (!BindItem()) return int(Live(combo ? 1256 : 1185, WPARAM(start), reinterpret_cast<LPARAM>(text)));
    const int n = GetCount();
    int first = -1, k = 1;
    for (; k <= n; ++k) {
        const int i = (start + k) % n;
        if (CompareWideStrings(ItemStrings(item)[i], text, 0) == 0) {
            first = i;
            break;
        }
    }
    if (first < 0) return -1;
    // From there up to the end (or to start after wrapping) an exact match wins.
    const int end = first > start ? n : start + 1;
    // With 5 strings and start 3, a first match at 4 leaves only 4 to check, while a match at 1,
    // after wrapping, checks 1 to 3.
    for (int i = first; i < end; ++i)
        if (wcscmp(ItemStrings(item)[i], text) == 0) return i;
    return first;
}

int StringListControl::SelectString(int start, const wchar_t* text) {
    if (!BindItem()) return int(Live(combo ? 1250 : 1181, WPARAM(start), reinterpret_cast<LPARAM>(text)));
    const int i = FindString(start, text);
    if (i >= 0) SetSelection(i);
    return i;
}

void StringListControl::SetSorted(int on) {
    if (!BindItem()) return;
    if (on)
        item->flags &= ~kItemUnsortedStrings;
    else
        item->flags |= kItemUnsortedStrings;
}

int ListControl::IsUndeterminedLive() { return Live(1184) < 0 ? 1 : 0; }
int ListControl::GetSelectedText(wchar_t* buffer, int n) { return GetItemText(GetSelection(), buffer, n); }
LRESULT ListControl::Send1200(WPARAM wParam) { return Live(1200, wParam); }
LRESULT ListControl::Send1201(WPARAM wParam) { return Live(1201, wParam); }

ComboControl::~ComboControl() { FreeMem(editText); }
int ComboControl::IsUndeterminedLive() { return Live(WM_GETTEXTLENGTH) == 0 ? 1 : 0; }

// Unlike the base method it answers -1, not 0, when the item has no text buffer. It isn't virtual,
// so a call through a DialogControl pointer gets the base behaviour.
int ComboControl::GetText(wchar_t* buffer, int n) {
    if (n <= 0) return 0;
    if (!BindItem()) {
        buffer[0] = 0;
        return int(Live(WM_GETTEXT, WPARAM(n), reinterpret_cast<LPARAM>(buffer)));
    }
    if (!item->text) {
        buffer[0] = 0;
        return -1;
    }
    wcsncpy(buffer, item->text, size_t(n - 1));
    buffer[n - 1] = 0;
    return int(wcslen(buffer));
}

void ComboControl::SetText(const wchar_t* text) {
    if (!BindItem()) {
        SetLiveText(text);
        return;
    }
    if (item->flags & kItemReadOnlyText) return;
    // An empty text also drops the selection, as 0xFFFF reads back as -1 in GetSelection; any
    // other text leaves the index unchanged.
    if (!text || !text[0]) item->value = 0xFFFF;
    if (StoreText(text, &editText, 120)) MarkChanged();
}

// Asks the live control even with an item bound; without a window, or on an answer of 0, it takes
// 8.
int ComboControl::GetDropCount() {
    const int n = int(Live(1264));
    return n ? n : 8;
}
