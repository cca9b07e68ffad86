#include "controls/strip_customise.h"
#include "services/debug_log.h"

#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "controls/window_framework_hooks.h"
#include "base/memory.h"
#include "controls/combo_box.h"
#include "controls/control_framework.h"
#include "controls/control_painters.h"
#include "controls/list_box_messages.h"
#include "controls/strip_commands.h"
#include "controls/strip_layout.h"
#include "controls/strip_window.h"
#include "controls/dialog_record.h"
#include "dialogs/message_box.h"
#include "dialogs/prompt_dialog.h"
#include "graphics/device_context.h"
#include "services/application_record.h"
#include "services/help_context.h"
#include "services/language_file.h"
#include "controls/window_services.h"

namespace {

constexpr uint32_t kTextNewStripTitle = TEXT_ID(18040);
constexpr uint32_t kTextConfirmDelete = TEXT_ID(18046);
constexpr uint32_t kTextConfirmReset = TEXT_ID(18047);
constexpr uint32_t kTextNewStripPromptTitle = TEXT_ID(18048);
constexpr uint32_t kTextNewStripPrompt = TEXT_ID(18049);
constexpr uint32_t kTextRenamePromptTitle = TEXT_ID(18050);
constexpr uint32_t kTextTitleInUse = TEXT_ID(18055);
constexpr uint32_t kTextCaption = TEXT_ID(1011);
constexpr uint32_t kContextChoicesList = LIST_ID(18063);
constexpr uint32_t kDockChoicesList = LIST_ID(18064);
constexpr int kStripHelpContext = 3052;

enum : int {
    kIdList = 10,
    kIdNew = 11,
    kIdDelete = 12,
    kIdRename = 13,
    kIdLocked = 17,
    kIdContext = 18,
    kIdContextLabel = 19,
    kIdDockSide = 20,
    kIdReset = 27,
    kIdCustomiseButtons = 28,
};

constexpr uint16_t kContextChoices[] = {7, 1, 2, 4, 256, 512};
constexpr int kContextChoiceCount = int(sizeof kContextChoices / sizeof kContextChoices[0]);

// The locked record of strip `slot`; release with ReleaseStripRecord.
StripRecord* SlotStrip(int slot, DialogRecord** record) {
    const ApplicationRecord& app = App();
    *record = slot >= 0 && slot < app.stripCount ? GetStripRecord(app.stripWindow[slot]) : nullptr;
    return StripOf(*record);
}

int ItemImageSlots(const StripItem& item) {
    StripItem copy = item;
    return AssignImageSlots(&copy, 1);
}

int ControlCount(const ToolStrip* d) {
    int total = 0;
    for (int i = 0; i < d->count; ++i) total += GetStripItems(d)[i].count;
    return total;
}

// All controls go; LayoutStrip makes them again with their new ids.
void DropControls(DialogRecord* record, StripRecord* s) {
    TrackStripHotItem(nullptr, 0);
    s->hotIndex = -1;
    FreeMem(s->savedText);
    s->savedText = nullptr;
    s->savedIndex = -1;
    SetDialogControlCount(record, 0);
}

bool TitleTakenByOther(const wchar_t* title, int exceptSlot) {
    const ApplicationRecord& app = App();
    bool taken = false;
    for (int i = 0; i < app.stripCount && !taken; ++i) {
        if (i == exceptSlot) continue;
        DialogRecord* record;
        if (StripRecord* s = SlotStrip(i, &record)) taken = _wcsicmp(s->title, title) == 0;
        ReleaseStripRecord(record);
    }
    return taken;
}

// The rename prompt refuses the titles of the other strips.
int IsTitleFreeForRename(const wchar_t* title, uintptr_t slot) {
    if (!TitleTakenByOther(title, int(slot))) return 1;
    ShowMessageBox(GetActiveWindow(), kTextTitleInUse, kTextCaption, MB_OK | MB_ICONEXCLAMATION);
    return 0;
}

// ------------------------------------------------------------- the dialog

struct CustomiseDialog {
    uint16_t context;
    int rows[kMaxStrips];  // list row -> strip slot
    int rowCount;
    bool changed;
    bool customiseButtons;
};
CustomiseDialog gDialog;

int SelectedSlot(HWND window) {
    const int row = int(SendDialogControlMessage(window, kIdList, kLbGetCurrent, 0, 0));
    return row >= 0 && row < gDialog.rowCount ? gDialog.rows[row] : -1;
}

void FillChoices(HWND window, int id, uint32_t listId) {
    int count = 0;
    void* list = LoadLanguageStringList(listId, &count);
    if (!list) return;
    auto** texts = static_cast<const wchar_t**>(list);
    for (int i = 0; i < count; ++i) SendDialogControlMessage(window, id, kCbAddString, 0, LPARAM(texts[i]));
    FreeLanguageStringList(list);
}

int ContextChoiceOf(uint16_t mask) {
    for (int i = 0; i < kContextChoiceCount; ++i)
        if ((mask & kContextChoices[i]) == kContextChoices[i]) return i;
    return -1;
}

void ShowStripProperties(HWND window, int slot) {
    DialogRecord* record;
    StripRecord* s = SlotStrip(slot, &record);
    const bool present = s != nullptr;
    for (int id : {kIdLocked, kIdDockSide, kIdDelete, kIdRename, kIdReset, kIdContext, kIdContextLabel})
        EnableDialogControl(window, id, present);
    if (!s) {
        ReleaseStripRecord(record);
        return;
    }
    SendDialogControlMessage(window, kIdDockSide, kCbSetCurrent, StripDockSide(s->definition), 0);
    SetDialogCheck(window, kIdLocked, (s->flags & kStripMovable) ? 0 : 1);
    const bool builtIn = s->stripId != 0;
    EnableDialogControl(window, kIdDelete, !builtIn);
    EnableDialogControl(window, kIdRename, !builtIn);
    EnableDialogControl(window, kIdReset, builtIn);
    const uint16_t mask = s->contextMask;
    const bool fixed = uint16_t(mask & ~0x20) == 0xFFDF || mask == 32;
    EnableDialogControl(window, kIdContext, !fixed);
    EnableDialogControl(window, kIdContextLabel, !fixed);
    SendDialogControlMessage(window, kIdContext, kCbSetCurrent, WPARAM(ContextChoiceOf(mask)), 0);
    ReleaseStripRecord(record);
}

void FillStripList(HWND window) {
    SendDialogControlMessage(window, kIdList, kLbReset, 0, 0);
    gDialog.rowCount = ListStripSlots(gDialog.context, gDialog.rows, kMaxStrips);
    for (int row = 0; row < gDialog.rowCount; ++row) {
        DialogRecord* record;
        StripRecord* s = SlotStrip(gDialog.rows[row], &record);
        SendDialogControlMessage(window, kIdList, kLbAddString, 0, LPARAM(s ? s->title : L""));
        ReleaseStripRecord(record);
    }
}

void SelectRow(HWND window, int row) {
    SendDialogControlMessage(window, kIdList, kLbSetCurrent, WPARAM(row), 0);
    ShowStripProperties(window, row >= 0 && row < gDialog.rowCount ? gDialog.rows[row] : -1);
}

// Digits count up at the end ("Toolbar 1" -> "Toolbar 2"), else " 1" is added.
void MakeTitleUnique(wchar_t* title, int capacity) {
    for (int guard = 0; guard < 100 && TitleTakenByOther(title, -1); ++guard) {
        const size_t n = wcslen(title);
        if (n && title[n - 1] >= L'0' && title[n - 1] <= L'9')
            title[n - 1] = wchar_t(title[n - 1] + 1);
        else if (int(n) + 2 < capacity)
            wcscat(title, L" 1");
        else
            break;
    }
}

void NewStrip(HWND window) {
    ApplicationRecord& app = App();
    if (app.stripCount >= kMaxStripsByDialog) return;
    wchar_t title[kStripTitleUnits] = L"";
    GetLanguageString(kTextNewStripTitle, title, kStripTitleUnits);
    MakeTitleUnique(title, kStripTitleUnits);
    if (AskForText(window, title, kStripTitleUnits, kTextNewStripPromptTitle, kTextNewStripPrompt, kStripHelpContext,
                   IsStripTitleFree, uintptr_t(window)) != 1)
        return;
    if (!CreateToolStrip(0, gDialog.context, 1, 1, title)) return;
    gDialog.changed = true;
    gDialog.rows[gDialog.rowCount] = app.stripCount - 1;
    ++gDialog.rowCount;
    SendDialogControlMessage(window, kIdList, kLbAddString, 0, LPARAM(title));
    SelectRow(window, gDialog.rowCount - 1);
}

void DeleteStrip(HWND window) {
    const int row = int(SendDialogControlMessage(window, kIdList, kLbGetCurrent, 0, 0));
    const int slot = row >= 0 && row < gDialog.rowCount ? gDialog.rows[row] : -1;
    if (slot < 0) return;
    if (ShowMessageBox(window, kTextConfirmDelete, kTextCaption, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    ApplicationRecord& app = App();
    HWND strip = app.stripWindow[slot];
    app.stripSwitchedOn[slot] = 0;
    SetStripVisible(strip, 0);
    if (strip) DestroyWindow(strip);
    for (int i = slot; i + 1 < app.stripCount; ++i) {
        app.stripId[i] = app.stripId[i + 1];
        app.stripSwitchedOn[i] = app.stripSwitchedOn[i + 1];
        app.stripShown[i] = app.stripShown[i + 1];
        app.stripWindow[i] = app.stripWindow[i + 1];
    }
    --app.stripCount;
    app.stripWindow[app.stripCount] = nullptr;
    SendDialogControlMessage(window, kIdList, kLbDeleteString, WPARAM(row), 0);
    for (int r = row; r + 1 < gDialog.rowCount; ++r) gDialog.rows[r] = gDialog.rows[r + 1];
    --gDialog.rowCount;
    for (int r = 0; r < gDialog.rowCount; ++r)
        if (gDialog.rows[r] > slot) --gDialog.rows[r];
    gDialog.changed = true;
    SelectRow(window, row < gDialog.rowCount ? row : gDialog.rowCount - 1);
}

void RenameStrip(HWND window) {
    const int row = int(SendDialogControlMessage(window, kIdList, kLbGetCurrent, 0, 0));
    const int slot = SelectedSlot(window);
    DialogRecord* record;
    StripRecord* s = SlotStrip(slot, &record);
    if (!s) {
        ReleaseStripRecord(record);
        return;
    }
    wchar_t title[kStripTitleUnits];
    wcscpy(title, s->title);
    ReleaseStripRecord(record);
    if (AskForText(window, title, kStripTitleUnits, kTextRenamePromptTitle, kTextNewStripPrompt, kStripHelpContext,
                   IsTitleFreeForRename, uintptr_t(slot)) != 1)
        return;
    s = SlotStrip(slot, &record);
    if (s) {
        wcsncpy(s->title, title, kStripTitleUnits - 1);
        s->title[kStripTitleUnits - 1] = 0;
        SetWindowTextW(s->window, s->title);
        if (s->floating) {
            SetWindowTextW(s->floating, s->title);
            InvalidateRect(s->floating, nullptr, FALSE);
        }
    }
    ReleaseStripRecord(record);
    SendDialogControlMessage(window, kIdList, kLbDeleteString, WPARAM(row), 0);
    SendDialogControlMessage(window, kIdList, kLbInsertString, WPARAM(row), LPARAM(title));
    gDialog.changed = true;
    SelectRow(window, row);
}

void ToggleLocked(HWND window) {
    DialogRecord* record;
    if (StripRecord* s = SlotStrip(SelectedSlot(window), &record)) {
        s->flags ^= kStripMovable;
        SetDialogCheck(window, kIdLocked, (s->flags & kStripMovable) ? 0 : 1);
        gDialog.changed = true;
    }
    ReleaseStripRecord(record);
}

void ChooseContext(HWND window) {
    const int choice = int(SendDialogControlMessage(window, kIdContext, kCbGetCurrent, 0, 0));
    DialogRecord* record;
    if (StripRecord* s = SlotStrip(SelectedSlot(window), &record)) {
        const uint16_t mask = choice >= 0 && choice < kContextChoiceCount ? kContextChoices[choice] : 0xFFDF;
        s->contextMask = uint16_t((s->contextMask & 0x20) | mask);
        gDialog.changed = true;
    }
    ReleaseStripRecord(record);
}

void ChooseDockSide(HWND window) {
    const int choice = int(SendDialogControlMessage(window, kIdDockSide, kCbGetCurrent, 0, 0));
    DialogRecord* record;
    if (StripRecord* s = SlotStrip(SelectedSlot(window), &record)) {
        if (choice >= 0 && choice <= int(kStripDockFloating)) {
            s->definition->state = (s->definition->state & ~7u) | uint32_t(choice);
            gDialog.changed = true;
        }
    }
    ReleaseStripRecord(record);
}

void ResetStrip(HWND window) {
    const int slot = SelectedSlot(window);
    if (slot < 0) return;
    if (ShowMessageBox(window, kTextConfirmReset, kTextCaption, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    RebuildStrip(slot, true);
    ShowStripProperties(window, slot);
    MarkStripsModified();
    if (App().frameWindow) SendMessageW(App().frameWindow, kMessageStripRelayout, 0, 0);
}

void DrawStripRow(const ListDrawItem* d) {
    if (!d || !d->dc || d->item < 0 || d->item >= gDialog.rowCount) return;
    HDC hdc = d->dc->hdc;
    DialogRecord* record;
    StripRecord* s = SlotStrip(gDialog.rows[d->item], &record);
    const bool selected = (d->state & 1) != 0;
    SetBkColor(hdc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetTextColor(hdc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const RECT& r = d->rect;
    const wchar_t* title = s ? s->title : L"";
    SIZE extent = {0, 0};
    GetTextExtentPoint32W(hdc, L"X", 1, &extent);
    ExtTextOutW(hdc, r.left + 17, r.top + (r.bottom - r.top - extent.cy) / 2, ETO_OPAQUE | ETO_CLIPPED, &r, title,
                UINT(wcslen(title)), nullptr);
    RECT box = {r.left + 2, r.top - ((App().uiStyle & 0x10) ? 1 : 0), r.left + 15, r.bottom};
    box.top += (r.bottom - r.top - 18) / 2 - 3 + 1;
    const int slot = gDialog.rows[d->item];
    DrawCheckBoxCell(d->dc, &box, App().stripSwitchedOn[slot] ? 1 : 0, 0, (d->state & 4) ? 1 : 0, 2);
    if (selected) {
        RECT focus = {r.left + 16, r.top, r.right, r.bottom};
        DrawFocusRect(hdc, &focus);
    }
    ReleaseStripRecord(record);
}

// ------------------------------------------------------------- picking up buttons

struct PickedButton {
    int item;     // in the strip it was picked from
    HWND strip;   // the docked strip window
    HCURSOR overStrip, elsewhere, saved;
    bool overStripShown;
};
PickedButton gPicked;
int gCustomiseState = 0;  // kStripCustomise* bits
// While buttons are customised: Escape, or a press outside every strip,
// ends it (the press goes on to where it was made).
HHOOK gEndHook = nullptr;

// The strip window (docked) under a screen point, null when none.
HWND StripAtPoint(POINT p) {
    for (HWND w = WindowFromPoint(p); w; w = GetParent(w)) {
        const int slot = FindStripSlot(w);
        if (slot >= 0) return App().stripWindow[slot];
    }
    return nullptr;
}

void EndButtonCustomising() {
    ApplicationRecord& app = App();
    gCustomiseState = 0;
    app.stripCustomiseState = 0;
    if (gEndHook) UnhookWindowsHookEx(gEndHook);
    gEndHook = nullptr;
    if (GetCapture()) ReleaseCapture();
    if (gPicked.saved) SetCursor(gPicked.saved);
    gPicked = PickedButton{};
    if (app.frameWindow) SendMessageW(app.frameWindow, kMessageStripRelayout, 0, 0);
}

LRESULT CALLBACK EndCustomisingHook(int code, WPARAM wParam, LPARAM lParam) {
    auto* msg = reinterpret_cast<MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && msg && (gCustomiseState & kStripCustomiseButtons) &&
        !(gCustomiseState & kStripCustomiseDragging)) {
        const bool escape = msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE;
        const bool client = msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONDBLCLK ||
                            msg->message == WM_RBUTTONDOWN;
        const bool press = client || msg->message == WM_NCLBUTTONDOWN || msg->message == WM_NCRBUTTONDOWN;
        // Where the press was made: client points of the window, or the
        // screen point of a press on a window's frame.
        POINT at = {GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
        if (client) ClientToScreen(msg->hwnd, &at);
        if (escape || (press && !StripAtPoint(at))) {
            HHOOK hook = gEndHook;
            EndButtonCustomising();
            if (escape) msg->message = WM_NULL;
            return CallNextHookEx(hook, code, wParam, lParam);
        }
    }
    return CallNextHookEx(gEndHook, code, wParam, lParam);
}

// The strip's item whose control holds the point of the strip's client
// area, -1 none.
int StripItemAt(HWND window, POINT p) {
    DialogRecord* record = GetStripRecord(window);
    StripRecord* s = StripOf(record);
    int item = -1;
    for (int c = 0, i = 0; s && i < s->definition->count && item < 0; ++i) {
        const StripItem& it = GetStripItems(s->definition)[i];
        for (int k = 0; k < it.count; ++k, ++c)
            if (c < record->count && PtInRect(&record->controls[c].rect, p) &&
                (record->controls[c].style & kStyleVisible))
                item = i;
    }
    ReleaseStripRecord(record);
    return item;
}

bool PickUpButton(HWND window, POINT p) {
    const int item = StripItemAt(window, p);
    if (item < 0) return false;
    DialogRecord* record = GetStripRecord(window);
    StripRecord* s = StripOf(record);
    HWND docked = s ? s->window : nullptr;
    ReleaseStripRecord(record);
    gPicked.item = item;
    gPicked.strip = docked;
    gPicked.overStrip = LoadCursorW(nullptr, IDC_ARROW);
    gPicked.elsewhere = LoadCursorW(nullptr, IDC_NO);
    gPicked.saved = SetCursor(gPicked.overStrip);
    gPicked.overStripShown = true;
    SetCapture(window);
    gCustomiseState |= kStripCustomiseDragging;
    return true;
}

void TrackPickedButton(HWND window, POINT p) {
    ClientToScreen(window, &p);
    const bool over = StripAtPoint(p) != nullptr;
    if (over != gPicked.overStripShown) {
        // The two cursors' hot spots stay on one spot.
        POINT at;
        if (GetCursorPos(&at)) SetCursorPos(at.x + (over ? 10 : -10), at.y + (over ? 7 : -7));
        gPicked.overStripShown = over;
    }
    SetCursor(over ? gPicked.overStrip : gPicked.elsewhere);
}

// The picked button goes where it was released: in place of the button
// there (its own strip's or another's), at the end of a strip where no
// button is, off the strips outside them. The next button can be picked
// up then.
void DropPickedButton(HWND window, POINT p) {
    ClientToScreen(window, &p);
    HWND target = StripAtPoint(p);
    HWND source = gPicked.strip;
    int position = -1;
    if (target) {
        POINT inTarget = p;
        ScreenToClient(target, &inTarget);
        position = StripItemAt(target, inTarget);
    }
    DialogRecord* record = GetStripRecord(source);
    StripRecord* s = StripOf(record);
    StripItem item = {};
    const bool present = s && gPicked.item < s->definition->count;
    if (present) item = GetStripItems(s->definition)[gPicked.item];
    ReleaseStripRecord(record);
    if (present && !(target == source && (position == gPicked.item || position < 0))) {
        if (target == source) {
            if (RemoveStripItem(source, gPicked.item, false)) InsertStripItem(source, item, position, 2);
        } else if (!target || InsertStripItem(target, item, position, 2)) {
            RemoveStripItem(source, gPicked.item, true);
        }
        MarkStripsModified();
    }
    if (GetCapture()) ReleaseCapture();
    if (gPicked.saved) SetCursor(gPicked.saved);
    gPicked = PickedButton{};
    gCustomiseState &= ~kStripCustomiseDragging;
    if (App().frameWindow) SendMessageW(App().frameWindow, kMessageStripRelayout, 0, 0);
}

}  // namespace

void BeginButtonCustomising() {
    gCustomiseState = kStripCustomiseButtons;
    App().stripCustomiseState = 1;
    gPicked = PickedButton{};
    if (!gEndHook) gEndHook = SetWindowsHookExW(WH_GETMESSAGE, EndCustomisingHook, nullptr, GetCurrentThreadId());
    LogPrintf(1, L"Strips: buttons are moved until Esc");
}

int GetButtonCustomisingState() { return gCustomiseState; }

bool HandleButtonCustomising(HWND window, UINT message, LPARAM lParam) {
    const int state = gCustomiseState;
    if (!(state & kStripCustomiseButtons)) return false;
    const POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // A second press soon after the last on the same spot comes as
            // a double click: it picks up the next button all the same.
            if (!(state & kStripCustomiseDragging)) PickUpButton(window, p);
            return true;
        case WM_MOUSEMOVE:
            if (state & kStripCustomiseDragging) TrackPickedButton(window, p);
            return true;
        case WM_LBUTTONUP:
            if (state & kStripCustomiseDragging) DropPickedButton(window, p);
            return true;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP: return true;
        default: return false;
    }
}

uint16_t GetBuiltinStripContext(int stripId) {
    switch (stripId) {
        case 2001:
        case 2002: return 32;
        case 2005:
        case 2007: return 7;
        default: return 0;
    }
}

int RemoveStripItem(HWND strip, int index, bool layout) {
    DialogRecord* record = GetStripRecord(strip);
    StripRecord* s = StripOf(record);
    if (!s || index < 0 || index >= s->definition->count) {
        ReleaseStripRecord(record);
        return 0;
    }
    ToolStrip* d = s->definition;
    StripItem* items = GetStripItems(d);
    const StripItem removed = items[index];
    const int first = removed.firstSlot;
    const int n = first < s->imageCount ? std::min(ItemImageSlots(removed), s->imageCount - first) : 0;
    for (int k = first; k < first + n; ++k)
        if (s->images[k] > 1) DestroyIconByName(s->images[k]);
    memmove(s->images + first, s->images + first + n, sizeof(uintptr_t) * size_t(s->imageCount - first - n));
    s->imageCount -= n;
    for (int i = 0; i < d->count; ++i)
        if (i != index && items[i].firstSlot > first) items[i].firstSlot = uint16_t(items[i].firstSlot - n);
    memmove(items + index, items + index + 1, sizeof(StripItem) * size_t(d->count - index - 1));
    --d->count;
    DropControls(record, s);
    SetDialogControlCount(record, ControlCount(d));
    if (layout) LayoutStrip(record);
    ReleaseStripRecord(record);
    return 1;
}

int InsertStripItem(HWND strip, const StripItem& item, int position, int mode) {
    DialogRecord* record = GetStripRecord(strip);
    StripRecord* s = StripOf(record);
    if (!s) {
        ReleaseStripRecord(record);
        return 0;
    }
    const int count = s->definition->count;
    if (position < 0 || position > count) position = count;
    const int added = ItemImageSlots(item);
    auto* images = static_cast<uintptr_t*>(
        PoolAlloc(record->pool, uint32_t(sizeof(uintptr_t)) * uint32_t(s->imageCount + added + 1)));
    auto* grown = static_cast<ToolStrip*>(
        ReallocMem(s->definition, uint32_t(sizeof(ToolStrip) + sizeof(StripItem) * size_t(count + 1))));
    if (grown) s->definition = grown;
    if (!images || !grown) {
        if (images) PoolFree(images);
        DropControls(record, s);
        ReleaseStripRecord(record);
        return 0;
    }
    memcpy(images, s->images, sizeof(uintptr_t) * size_t(s->imageCount));
    memset(images + s->imageCount, 0, sizeof(uintptr_t) * size_t(added + 1));
    PoolFree(s->images);
    s->images = images;
    StripItem* items = GetStripItems(grown);
    memmove(items + position + 1, items + position, sizeof(StripItem) * size_t(count - position));
    items[position] = item;
    items[position].firstSlot = uint16_t(s->imageCount);
    s->imageCount += added;
    grown->count = uint16_t(count + 1);
    int ok = 1;
    if (mode != 0) {
        if (position < count) DropControls(record, s);
        ok = SetDialogControlCount(record, ControlCount(grown));
        if (ok && mode == 2) ok = LayoutStrip(record);
        if (!ok) DropControls(record, s);
    }
    ReleaseStripRecord(record);
    return ok;
}

void RebuildStrip(int slot, bool reload) {
    DialogRecord* record;
    StripRecord* s = SlotStrip(slot, &record);
    if (!s) {
        ReleaseStripRecord(record);
        return;
    }
    // A strip without a built-in context keeps the one the user gave it.
    if (const uint16_t builtIn = GetBuiltinStripContext(s->stripId)) s->contextMask = builtIn;
    ToolStrip* source = reload ? LoadBuiltinStrip(s->stripId) : nullptr;
    if (!source) {
        const uint32_t size = uint32_t(sizeof(ToolStrip) + sizeof(StripItem) * s->definition->count);
        source = static_cast<ToolStrip*>(AllocMem(size));
        if (!source) {
            ReleaseStripRecord(record);
            return;
        }
        memcpy(source, s->definition, size);
    } else {
        s->definition->state = source->state;
    }
    HWND window = s->window;
    ReleaseStripRecord(record);
    for (int i = source->count - 1; i >= 0; --i) RemoveStripItem(window, i, false);
    for (int i = 0; i < source->count; ++i) InsertStripItem(window, GetStripItems(source)[i], -1, 0);
    FreeMem(source);
    record = GetStripRecord(window);
    if (StripOf(record)) LayoutStrip(record);
    ReleaseStripRecord(record);
}

int RefreshAllStrips() {
    for (int slot = 0; slot < App().stripCount; ++slot) RebuildStrip(slot, false);
    return -1;
}

int ListStripSlots(uint16_t mask, int* slots, int capacity) {
    int n = 0;
    for (int i = 0; i < App().stripCount && n < capacity; ++i) {
        DialogRecord* record;
        if (StripRecord* s = SlotStrip(i, &record))
            if (s->contextMask & mask) slots[n++] = i;
        ReleaseStripRecord(record);
    }
    return n;
}

int FindStripByTitle(const wchar_t* title) {
    int found = -1;
    for (int i = 0; i < App().stripCount && found < 0; ++i) {
        DialogRecord* record;
        if (StripRecord* s = SlotStrip(i, &record))
            if (wcscmp(s->title, title) == 0) found = i;
        ReleaseStripRecord(record);
    }
    return found;
}

int IsStripTitleFree(const wchar_t* title, uintptr_t owner) {
    if (!TitleTakenByOther(title, -1)) return 1;
    ShowMessageBox(reinterpret_cast<HWND>(owner), kTextTitleInUse, kTextCaption, MB_OK | MB_ICONEXCLAMATION);
    return 0;
}

void ApplyStripChanges(bool apply, uint16_t context) {
    (void)context;
    MarkStripsModified();
    if (!apply) return;
    const int savedHelp = SetHelpContext(100);
    ApplicationRecord& app = App();
    for (int i = 0; i < app.stripCount; ++i) {
        DialogRecord* record = GetStripRecord(app.stripWindow[i]);
        if (StripOf(record)) LayoutStrip(record);
        ReleaseStripRecord(record);
    }
    if (app.frameWindow) SendMessageW(app.frameWindow, kMessageStripRelayout, 0, 0);
    FrameworkSetStripContext(app.stripContextAll, app.stripContextAny);
    SetHelpContext(savedHelp);
}

LRESULT StripCustomiseProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
        case kMsgControlsFilled:
            if (message == WM_INITDIALOG) {
                FillChoices(window, kIdContext, kContextChoicesList);
                FillChoices(window, kIdDockSide, kDockChoicesList);
            }
            FillStripList(window);
            SelectRow(window, gDialog.rowCount ? 0 : -1);
            return 1;
        case kMsgMeasureItem:
            if (auto* m = reinterpret_cast<ListMeasureItem*>(lParam)) m->height = 18;
            return 1;
        case kMsgDrawItem:
            DrawStripRow(reinterpret_cast<const ListDrawItem*>(lParam));
            return 1;
        case WM_COMMAND: {
            const int id = LOWORD(wParam), code = HIWORD(wParam);
            switch (id) {
                case kIdList:
                    if (code == kLnDoubleClick) {
                        const int slot = SelectedSlot(window);
                        if (slot >= 0) {
                            App().stripSwitchedOn[slot] ^= 1;
                            InvalidateDialogControl(window, kIdList, nullptr);
                            gDialog.changed = true;
                        }
                    } else if (code == kLnSelection) {
                        ShowStripProperties(window, SelectedSlot(window));
                    }
                    break;
                case kIdNew: if (code == 2) NewStrip(window); break;
                case kIdDelete: if (code == 2) DeleteStrip(window); break;
                case kIdRename: if (code == 2) RenameStrip(window); break;
                case kIdLocked: if (code == 2) ToggleLocked(window); break;
                case kIdContext: if (code == kCnSelection) ChooseContext(window); break;
                case kIdDockSide: if (code == kCnSelection) ChooseDockSide(window); break;
                case kIdReset: if (code == 2) ResetStrip(window); break;
                case kIdCustomiseButtons:
                    if (code == 2) {
                        gDialog.customiseButtons = true;
                        EndModalDialog(window, IDOK);
                    }
                    break;
                // Clicked or chosen by key (codes 2 and 3, as in every
                // dialog): a button that only takes the focus tells so too.
                case IDOK:
                    if (code == 2 || code == 3) EndModalDialog(window, IDOK);
                    break;
                case IDCANCEL:
                    if (code == 2 || code == 3) EndModalDialog(window, IDCANCEL);
                    break;
                default: break;
            }
            return 0;
        }
        default: return 0;
    }
}

int RunStripCustomiseDialog(HWND owner, uint16_t context, bool* customiseButtons) {
    gDialog = CustomiseDialog{};
    gDialog.context = context;
    ApplicationRecord& app = App();
    app.stripCustomiseState = 1;
    const int result = ShowModalDialog(app.instance ? app.instance : GetModuleHandleW(nullptr),
                                       kStripCustomiseTemplate, owner, StripCustomiseProc);
    app.stripCustomiseState = 0;
    // The dialog changed the live strips: whatever button closed it, they
    // are laid out and shown as they now stand.
    if (gDialog.changed) ApplyStripChanges(true, context);
    if (customiseButtons) *customiseButtons = gDialog.customiseButtons;
    if (gDialog.customiseButtons) {
        // Nothing else shows: the user is told how the buttons are moved.
        ShowMessageBox(owner, TEXT_ID(18061), TEXT_ID(1011), MB_OK | MB_ICONINFORMATION);
        BeginButtonCustomising();
    }
    return result;
}
