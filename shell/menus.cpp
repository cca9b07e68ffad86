#include "shell/menus.h"

#include <cwchar>

#include "base/memory.h"
#include "base/memory_stream.h"
#include "controls/button_images.h"
#include "controls/control_framework.h"
#include "controls/control_painters.h"
#include "controls/tool_user_buttons.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/fonts.h"
#include "graphics/pens_brushes.h"
#include "graphics/primitives.h"
#include "graphics/text_runs.h"
#include "services/application_record.h"
#include "shell/document_activation.h"
#include "shell/document_open.h"
#include "services/language_file.h"
#include "services/settings.h"
#include "shell/shortcut_sets.h"
#include "controls/window_services.h"

namespace {

PopupMenuHook gPopupMenuHook = nullptr;
int gPopupActive = 0;
bool gKeyWait = false;

// The language file read through its handle, as a stream.
class LanguageFileStream : public InputStream {
public:
    explicit LanguageFileStream(LanguageFileHandle handle) : file(handle) {}
    int Read(void* target, int32_t count) override {
        if (count < 0 || !ReadLanguageFile(file, target, uint32_t(count))) return 0;
        position += count;
        return 1;
    }
    int32_t QueryPosition() override { return position; }
    void ChangePosition(int32_t) override {}

private:
    LanguageFileHandle file;
    int32_t position = 0;
};

int ReadU16(InputStream& in, uint16_t* value) {
    uint8_t b[2];
    if (!in.Read(b, 2)) return 0;
    *value = uint16_t(b[0] | (b[1] << 8));
    return 1;
}

// One NUL-terminated UTF-8 string: at most 255 bytes kept, the rest up to
// the NUL skipped; 0 at the end of the data.
int ReadMenuString(InputStream& in, wchar_t* buffer, int capacity) {
    char bytes[256];
    int kept = 0;
    for (;;) {
        char c;
        if (!in.Read(&c, 1)) return 0;
        if (c == 0) break;
        if (kept < 255) bytes[kept++] = c;
    }
    int n = kept ? MultiByteToWideChar(CP_UTF8, 0, bytes, kept, buffer, capacity - 1) : 0;
    buffer[n > 0 ? n : 0] = 0;
    return 1;
}

HMENU ReadMenu(InputStream& in, bool popup, int depth) {
    uint16_t count;
    if (depth > 8 || !ReadU16(in, &count)) return nullptr;
    HMENU menu = popup ? CreatePopupMenu() : CreateMenu();
    if (!menu) return nullptr;
    if (!popup) App().menuBarInProgress = menu;
    bool ok = true;
    for (int i = 0; ok && i < count; ++i) {
        uint16_t id, flags;
        wchar_t label[128] = L"", second[128];
        if (!ReadU16(in, &id) || !ReadU16(in, &flags)) {
            ok = false;
            break;
        }
        if (!(flags & MF_SEPARATOR) && (!ReadMenuString(in, label, 128) || !ReadMenuString(in, second, 128))) {
            ok = false;
            break;
        }
        HMENU sub = nullptr;
        if (flags & MF_POPUP) {
            sub = ReadMenu(in, true, depth + 1);
            if (!sub) {
                ok = false;
                break;
            }
        }
        if (!AppendMenuEntry(menu, flags, id, label, sub)) {
            if (sub) DestroyOwnMenu(sub);
            ok = false;
        }
    }
    if (!popup) App().menuBarInProgress = nullptr;
    if (!ok) {
        DestroyOwnMenu(menu);
        return nullptr;
    }
    return menu;
}

HMENU ReadMenuResource(InputStream& in) {
    uint8_t header[8];
    if (!in.Read(header, 8) || (header[0] | (header[1] << 8)) != kResMenu) return nullptr;
    return ReadMenu(in, false, 0);
}

wchar_t* CopyText(const wchar_t* text, size_t length) {
    auto* copy = static_cast<wchar_t*>(AllocMem(uint32_t((length + 1) * sizeof(wchar_t))));
    if (!copy) return nullptr;
    wmemcpy(copy, text, length);
    copy[length] = 0;
    return copy;
}

void FreeRecord(MenuItemRecord* record) {
    if (!record) return;
    FreeMem(record->label);
    FreeMem(record->keyText);
    FreeMem(record);
}

MenuItemRecord* RecordOf(HMENU menu, UINT item, bool byPosition) {
    MENUITEMINFOW info = {sizeof info};
    info.fMask = MIIM_FTYPE | MIIM_DATA;
    if (!GetMenuItemInfoW(menu, item, byPosition, &info) || !(info.fType & MFT_OWNERDRAW)) return nullptr;
    return reinterpret_cast<MenuItemRecord*>(info.dwItemData);
}

void ScaleFactor(int* numerator, int* denominator) {
    *numerator = App().iconScaleNumerator > 0 ? App().iconScaleNumerator : 1;
    *denominator = App().iconScaleDenominator > 0 ? App().iconScaleDenominator : 1;
}

FontObject* MenuFont() {
    if (!App().menuFont) App().menuFont = CreateMenuFont();
    return App().menuFont;
}

int MeasureStripped(DeviceContext* dc, const wchar_t* text, SIZE* size) {
    wchar_t plain[257];
    StripMenuAmpersands(text, plain, 257);
    *size = {0, 0};
    MeasureTextRun(dc, plain, int32_t(wcslen(plain)), size);
    return int(size->cx);
}

void CALLBACK KeyWaitTimer(HWND, UINT, UINT_PTR timer, DWORD) {
    MSG msg;
    if (PeekMessageW(&msg, nullptr, WM_KEYFIRST, 0x108, PM_NOREMOVE)) return;
    KillTimer(nullptr, timer);
    gKeyWait = false;
}

}  // namespace

int ReadInterfaceStyle() {
    const int stored = GetSettingInt(SettingId(1012), SettingId(18332), -1);
    if (stored >= 0) return stored & 0x3FF;
    return ReadThemeColorName() < 0 ? 2 : 16;
}

void WriteInterfaceStyle(int style) { WriteSettingInt(SettingId(1012), SettingId(18332), style & 0x3FF); }

int InterfaceStyleToIndex(int style) {
    if (style & 1) return 0;
    if (style & 2) return 1;
    if (style & 16) return 2;
    if (style & 4) return 3;
    return 4;
}

int InterfaceStyleFromIndex(int index) {
    static const int kBits[] = {1, 2, 16, 4, 8};
    return index >= 0 && index < 4 ? kBits[index] : 8;
}

void StartMenus() {
    ApplicationRecord& app = App();
    app.platformId = 2;  // the NT family: wide texts throughout
    app.uiStyle = ReadInterfaceStyle();
    app.uiStyleAtStart = app.uiStyle;
}

HMENU LoadMenuResource(HINSTANCE, int menuId) {
    LanguageFileHandle file = OpenLanguageFile();
    if (!file) return nullptr;
    HMENU menu = nullptr;
    if (SeekLanguageResource(file, uint32_t(menuId), kResMenu)) {
        LanguageFileStream in(file);
        menu = ReadMenuResource(in);
    }
    CloseLanguageFile(file);
    return menu;
}

HMENU BuildMenuFromBytes(const uint8_t* bytes, uint32_t size) {
    MemoryReader in(bytes, int32_t(size));
    return ReadMenuResource(in);
}

void SetOwnerDrawItem(HMENU menu, UINT id, const wchar_t* text, int position, UINT flags) {
    if (!menu || (flags & MF_SEPARATOR) || menu == App().menuBarInProgress) return;
    const bool byPosition = position >= 0;
    const UINT item = byPosition ? UINT(position) : id;
    MENUITEMINFOW info = {sizeof info};
    info.fMask = MIIM_FTYPE | MIIM_DATA;
    if (!GetMenuItemInfoW(menu, item, byPosition, &info) || (info.fType & MFT_SEPARATOR)) return;
    auto* record = static_cast<MenuItemRecord*>(AllocMem(sizeof(MenuItemRecord)));
    if (!record) return;
    *record = {};
    const wchar_t* whole = text ? text : L"";
    size_t cut = wcscspn(whole, L"\t\b");
    record->label = CopyText(whole, cut);
    record->menu = menu;
    if (info.fType & MFT_OWNERDRAW) FreeRecord(reinterpret_cast<MenuItemRecord*>(info.dwItemData));
    MENUITEMINFOW set = {sizeof set};
    set.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_STRING;
    set.fType = (info.fType & ~MFT_STRING) | MFT_OWNERDRAW;
    set.dwItemData = reinterpret_cast<ULONG_PTR>(record);
    set.dwTypeData = const_cast<wchar_t*>(whole);
    SetMenuItemInfoW(menu, item, byPosition, &set);
}

MenuItemRecord* MenuRecordAt(HMENU menu, int position) { return RecordOf(menu, UINT(position), true); }

int AppendMenuEntry(HMENU menu, UINT flags, UINT_PTR id, const wchar_t* text, HMENU popup) {
    const UINT_PTR item = (flags & MF_POPUP) ? reinterpret_cast<UINT_PTR>(popup) : id;
    if ((flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) || !menu || menu == App().menuBarInProgress) {
        if (!AppendMenuW(menu, flags, item, (flags & MF_SEPARATOR) ? nullptr : text)) return 0;
        SetOwnerDrawItem(menu, UINT(id), text, GetMenuItemCount(menu) - 1, flags);
        return 1;
    }
    // A drawn item with its text in one call, as appending it and making it
    // drawn afterwards would leave it.
    const wchar_t* whole = text ? text : L"";
    auto* record = static_cast<MenuItemRecord*>(AllocMem(sizeof(MenuItemRecord)));
    if (!record) return 0;
    *record = {};
    record->label = CopyText(whole, wcscspn(whole, L"\t\b"));
    record->menu = menu;
    MENUITEMINFOW info = {sizeof info};
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_DATA | MIIM_STRING | ((flags & MF_POPUP) ? MIIM_SUBMENU : 0);
    info.fType = (flags & (MFT_MENUBARBREAK | MFT_MENUBREAK | MFT_RADIOCHECK | MFT_RIGHTJUSTIFY | MFT_RIGHTORDER)) |
                 MFT_OWNERDRAW;
    info.fState = flags & (MFS_GRAYED | MFS_CHECKED | MFS_HILITE);
    info.wID = UINT(item);
    info.hSubMenu = (flags & MF_POPUP) ? popup : nullptr;
    info.dwItemData = reinterpret_cast<ULONG_PTR>(record);
    info.dwTypeData = const_cast<wchar_t*>(whole);
    if (!InsertMenuItemW(menu, UINT(-1), TRUE, &info)) {
        FreeRecord(record);
        return 0;
    }
    return 1;
}

BOOL InsertMenuEntry(HMENU menu, UINT position, UINT flags, UINT id, const wchar_t* text) {
    const BOOL result = InsertMenuW(menu, position & 0xFFFF, (flags & 0xFFFF) | MF_BYPOSITION, id & 0xFFFF, text);
    HMENU found;
    int at;
    if (result && FindMenuItemAnywhere(menu, id, &found, &at)) SetOwnerDrawItem(found, id, text, at, flags);
    return result;
}

BOOL ModifyMenuEntry(HMENU menu, UINT item, UINT flags, UINT newId, const wchar_t* text) {
    const bool byPosition = (flags & MF_BYPOSITION) != 0;
    // The old record goes with the old text.
    MENUITEMINFOW info = {sizeof info};
    info.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_STATE;
    HMENU owner = menu;
    int at = int(item);
    if (!byPosition && !FindMenuItemAnywhere(menu, item, &owner, &at)) return FALSE;
    if (!GetMenuItemInfoW(owner, UINT(at), TRUE, &info)) return FALSE;
    if (info.fType & MFT_OWNERDRAW) {
        FreeRecord(reinterpret_cast<MenuItemRecord*>(info.dwItemData));
        MENUITEMINFOW clear = {sizeof clear};
        clear.fMask = MIIM_DATA;
        SetMenuItemInfoW(owner, UINT(at), TRUE, &clear);
    }
    const UINT keep = info.fState & (MFS_CHECKED | MFS_DISABLED | MFS_GRAYED);
    const BOOL result =
        ModifyMenuW(owner, UINT(at), (flags & ~(MF_BYPOSITION | MF_OWNERDRAW)) | MF_BYPOSITION | MF_STRING | keep,
                    newId, text);
    if (result) SetOwnerDrawItem(owner, newId, text, at, flags);
    return result;
}

BOOL SetMenuCommandText(HMENU menu, UINT command, uintptr_t text) {
    wchar_t buffer[256] = L"";
    const wchar_t* value = buffer;
    if (text > 0xFFFF)
        value = reinterpret_cast<const wchar_t*>(text);
    else if (!GetLanguageString(uint32_t(text), buffer, 256))
        buffer[0] = 0;
    return ModifyMenuEntry(menu, command, MF_BYCOMMAND, command, value);
}

void SetMenuCommandTextById(HMENU menu, UINT command, int textId) {
    wchar_t buffer[81] = L"";
    GetLanguageString(uint32_t(textId), buffer, 81);
    if (buffer[0]) SetMenuCommandText(menu, command, reinterpret_cast<uintptr_t>(buffer));
}

int GetMenuEntryText(HMENU menu, UINT item, wchar_t* buffer, int capacity, UINT flags) {
    if (capacity <= 0) return 0;
    buffer[0] = 0;
    const bool byPosition = (flags & MF_BYPOSITION) != 0;
    if (MenuItemRecord* record = RecordOf(menu, item, byPosition)) {
        wcsncpy(buffer, record->label ? record->label : L"", size_t(capacity - 1));
        buffer[capacity - 1] = 0;
        return int(wcslen(buffer));
    }
    return GetMenuStringW(menu, item, buffer, capacity, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
}

void FreeMenuData(HMENU menu) {
    const int count = menu ? GetMenuItemCount(menu) : 0;
    for (int i = 0; i < count; ++i) {
        if (HMENU sub = GetSubMenu(menu, i)) FreeMenuData(sub);
        if (MenuItemRecord* record = RecordOf(menu, UINT(i), true)) {
            FreeRecord(record);
            MENUITEMINFOW clear = {sizeof clear};
            clear.fMask = MIIM_DATA;
            SetMenuItemInfoW(menu, UINT(i), TRUE, &clear);
        }
    }
}

void FreeMenuItemData(HMENU menu, UINT item, UINT flags) {
    const bool byPosition = (flags & MF_BYPOSITION) != 0;
    MENUITEMINFOW info = {sizeof info};
    info.fMask = MIIM_SUBMENU;
    if (GetMenuItemInfoW(menu, item, byPosition, &info) && info.hSubMenu) FreeMenuData(info.hSubMenu);
    FreeRecord(RecordOf(menu, item, byPosition));
    DeleteMenu(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
}

int DestroyOwnMenu(HMENU menu) {
    if (!menu) return 0;
    FreeMenuData(menu);
    return DestroyMenu(menu);
}

void EnableMenuCommand(HMENU menu, UINT command, bool enable) {
    EnableMenuItem(menu, command, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED | MF_DISABLED));
}

void CheckMenuCommand(HMENU menu, UINT command, bool check) {
    CheckMenuItem(menu, command, MF_BYCOMMAND | (check ? MF_CHECKED : MF_UNCHECKED));
}

int FindMenuItemPosition(HMENU menu, UINT id, HMENU popup) {
    const int count = menu ? GetMenuItemCount(menu) : 0;
    for (int i = 0; i < count; ++i) {
        const UINT itemId = GetMenuItemID(menu, i);
        if (itemId == UINT(-1) ? (popup && GetSubMenu(menu, i) == popup) : itemId == id) return i;
    }
    return -1;
}

bool FindMenuItemAnywhere(HMENU menu, UINT id, HMENU* found, int* position) {
    const int count = menu ? GetMenuItemCount(menu) : 0;
    for (int i = 0; i < count; ++i) {
        HMENU sub = GetSubMenu(menu, i);
        if (!sub && GetMenuItemID(menu, i) == id) {
            *found = menu;
            *position = i;
            return true;
        }
        if (sub && FindMenuItemAnywhere(sub, id, found, position)) return true;
    }
    return false;
}

void ComputeMenuItemKeyText(MenuItemRecord* record, UINT command) {
    if (!record) return;
    wchar_t text[128] = L"";
    GetShortcutText(int(command), text);
    FreeMem(record->keyText);
    record->keyText = wcslen(text) > 2 ? CopyText(text + 2, wcslen(text) - 2) : nullptr;
    record->flags |= kKeyTextLooked;
}

void UpdateMenuItemKeyText(HMENU menu, UINT command, int position) {
    MenuItemRecord* record = MenuRecordAt(menu, position);
    if (record && !(record->flags & kKeyTextLooked)) ComputeMenuItemKeyText(record, command);
}

void GetMenuColumnWidth(HMENU menu, int* labelWidth, int* keyWidth) {
    *labelWidth = *keyWidth = 0;
    const int count = menu ? GetMenuItemCount(menu) : 0;
    for (int i = 0; i < count; ++i) {
        const MenuItemRecord* record = MenuRecordAt(menu, i);
        if (!record) continue;
        const UINT id = GetMenuItemID(menu, i);
        if (id < 1020 || id > 1030) {
            if (record->labelWidth > *labelWidth) *labelWidth = record->labelWidth;
        }
        if (record->keyWidth > *keyWidth) *keyWidth = record->keyWidth;
    }
}

void StripMenuAmpersands(const wchar_t* text, wchar_t* out, int capacity) {
    int n = 0;
    for (const wchar_t* p = text ? text : L""; *p && n < capacity - 1; ++p) {
        if (*p == L'&') {
            if (p[1] != L'&') continue;
            ++p;
        }
        out[n++] = *p;
    }
    out[n] = 0;
}

namespace {

// Where the shortcuts of a popup start: past its widest label by a gap as
// wide as a check mark, so that the longest label keeps clear of its key.
int MenuKeyColumn(int column, int checkWidth, int widestLabel) { return column + 2 + widestLabel + checkWidth; }

}  // namespace

int MeasureMenuItem(HWND window, MEASUREITEMSTRUCT* request) {
    auto* record = reinterpret_cast<MenuItemRecord*>(request->itemData);
    if (!record) return 1;
    DeviceContext* dc = GetWindowDeviceContext(window);
    if (!dc) return 1;
    FontObject* previous = SetDCFont(dc, MenuFont());
    SIZE size = {0, 0};
    record->labelWidth = MeasureStripped(dc, record->label, &size);
    int height = int(size.cy);
    record->keyWidth = 0;
    if (record->keyText) {
        record->keyWidth = MeasureStripped(dc, record->keyText, &size);
        height = int(size.cy);
    }
    SetDCFont(dc, previous);
    ReleaseWindowDeviceContext(window, dc);

    int numerator, denominator;
    ScaleFactor(&numerator, &denominator);
    const int checkWidth = GetSystemMetrics(SM_CXMENUCHECK) * numerator / denominator;
    const int column = checkWidth > 24 * numerator / denominator ? checkWidth : 24 * numerator / denominator;
    int widestLabel, widestKey;
    GetMenuColumnWidth(record->menu, &widestLabel, &widestKey);
    if (request->itemID >= 1020 && request->itemID <= 1030) {
        // A long file name shares the key column instead of widening it.
        request->itemWidth = UINT(record->labelWidth + column);
        record->keyWidth = 0;
        const int shared = record->labelWidth - widestKey - column / 2;
        record->labelWidth = shared > 0 ? shared : 0;
    } else {
        // The key column and a margin after it, as the items draw them.
        request->itemWidth = UINT(MenuKeyColumn(column, checkWidth, widestLabel) + widestKey + (widestKey ? checkWidth / 2 : 0));
    }
    const int minimum = 17 * numerator / denominator;
    request->itemHeight = UINT((height > minimum ? height : minimum) + 5);
    return 1;
}

int DrawMenuItem(HWND window, const DRAWITEMSTRUCT* request) {
    if (!(request->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) return 0;
    DeviceContext* dc = AttachWindowHDC(window, request->hDC);
    if (!dc) return 1;
    FontObject* previousFont = SetDCFont(dc, MenuFont());
    const auto* record = reinterpret_cast<const MenuItemRecord*>(request->itemData);
    if (!record) {
        SetDCFont(dc, previousFont);
        DetachWindowHDC(dc);
        return 1;
    }
    const bool selected = (request->itemState & ODS_SELECTED) != 0;
    const bool disabled = (request->itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
    const bool checked = (request->itemState & ODS_CHECKED) != 0;
    const RECT& item = request->rcItem;
    COLORREF text, back;
    // The item's ground is filled here, so the texts go on transparent
    // (an opaque run would fill the whole clip rectangle over the label).
    const uint16_t textFlags = 4;
    PenObject* underline;
    if (disabled) {
        text = 0xFF000000;
        back = selected ? GetSysColor(COLOR_HIGHLIGHT) : COLORREF(-1);
        FillLogicalRect(dc, &item, GetStockBrush(selected ? 35 : 34));
        underline = GetStockPen(selected ? 28 : 24);
    } else if (selected) {
        text = GetSysColor(COLOR_HIGHLIGHTTEXT);
        back = GetSysColor(COLOR_HIGHLIGHT);
        underline = GetStockPen(33);
    } else {
        text = GetSysColor(COLOR_MENUTEXT);
        back = GetSysColor(COLOR_MENU);
        underline = GetStockPen(32);
    }
    const COLORREF oldText = SetDCTextColour(dc, text);
    const COLORREF oldBack = SetDCBackColour(dc, back);

    int numerator, denominator;
    ScaleFactor(&numerator, &denominator);
    const int checkWidth = GetSystemMetrics(SM_CXMENUCHECK);
    const int column = checkWidth > 24 * numerator / denominator ? checkWidth : 24 * numerator / denominator;
    SIZE size = {0, 0};
    int lineHeight = 0;
    if (record->label) {
        MeasureStripped(dc, record->label, &size);
        lineHeight = int(size.cy);
    }
    if (record->keyText) {
        MeasureStripped(dc, record->keyText, &size);
        if (int(size.cy) > lineHeight) lineHeight = int(size.cy);
    }
    const int y = (item.top + item.bottom - lineHeight) / 2;
    if (!disabled) FillRect(request->hDC, &item, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    if (record->label)
        DrawMnemonicText(dc, item.left + column + 2, y, textFlags, &item, record->label,
                         int32_t(wcslen(record->label)), underline);
    if (record->keyText) {
        int widestLabel, widestKey;
        GetMenuColumnWidth(record->menu, &widestLabel, &widestKey);
        DrawMnemonicText(dc, item.left + MenuKeyColumn(column, checkWidth, widestLabel), y, textFlags, &item,
                         record->keyText, int32_t(wcslen(record->keyText)), underline);
    }
    SetDCTextColour(dc, oldText);
    SetDCBackColour(dc, oldBack);

    // The command's button image in the check column.
    const int s = 17 * numerator / denominator;
    int x1 = item.left + (column - s) / 2 - 1;
    const int y1 = item.top + ((item.bottom - item.top - s) / 2) - 1;
    const int x2 = x1 + s, y2 = y1 + s;
    uintptr_t image = request->itemID <= 0xFFFF ? GetCommandImage(int(request->itemID), true) : 0;
    if (checked) {
        DrawFrameRect(dc, x1 - 1, y1, x2 + 4, y2 + 3, 1, 1, GetStockBrush(selected ? 34 : 16));
        ++x1;
        if (!image) image = FindButtonImageNumber(selected ? 10616 : 10615);
        if (!image) {
            // No picture for the check: the system's check mark.
            RECT mark = {x1, y1 + 1, x1 + s, y1 + 1 + s};
            DrawFrameControl(request->hDC, &mark, DFC_MENU, DFCS_MENUCHECK | DFCS_TRANSPARENT);
        }
    }
    if (image) DrawIconAt(dc, x1, y1 + 1, image, &item, disabled ? 0 : 1);
    SetDCFont(dc, previousFont);
    DetachWindowHDC(dc);
    return 1;
}

void RebuildMenus() {
    ApplicationRecord& app = App();
    HWND client = app.mdiClientWindow;
    BOOL maximised = FALSE;
    HWND active = client ? HWND(SendMessageW(client, WM_MDIGETACTIVE, 0, LPARAM(&maximised))) : nullptr;
    const bool restore = active && maximised;
    if (restore) {
        SendMessageW(app.frameWindow, WM_SETREDRAW, FALSE, 0);
        ShowWindow(client, SW_HIDE);
        SendMessageW(client, WM_MDIRESTORE, WPARAM(active), 0);
    }
    HMENU oldFrame = app.frameMenu, oldDocument = app.documentMenu;
    app.frameMenu = LoadMenuResource(app.instance, 900);
    app.documentMenu = LoadMenuResource(app.instance, 2000);
    app.currentFrameMenu = nullptr;
    if (active) ActivateDocumentWindowMenus(active);
    else if (client && app.frameMenu) {
        SendMessageW(client, WM_MDISETMENU, WPARAM(app.frameMenu), LPARAM(app.windowMenu));
        app.currentFrameMenu = app.frameMenu;
    }
    if (app.frameWindow) DrawMenuBar(app.frameWindow);
    DestroyOwnMenu(oldFrame);
    DestroyOwnMenu(oldDocument);
    if (restore) {
        SendMessageW(client, WM_MDIMAXIMIZE, WPARAM(active), 0);
        ShowWindow(client, SW_SHOW);
        SendMessageW(app.frameWindow, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(app.frameWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME);
    }
}

int TrackPopupMenuTimed(HMENU menu, UINT flags, int x, int y, HWND window, const RECT* exclude, int menuId,
                        int keyWait) {
    if (!menu) return 0;
    gPopupActive = 1;
    if (keyWait) {
        gKeyWait = true;
        SetTimer(nullptr, 0, 10, KeyWaitTimer);
    }
    int command;
    if (gPopupMenuHook) {
        command = gPopupMenuHook(menu, menuId);
    } else {
        HWND owner = App().frameWindow ? App().frameWindow : window;
        TPMPARAMS params = {sizeof params, {}};
        if (exclude) params.rcExclude = *exclude;
        command = int(TrackPopupMenuEx(menu, (flags & 0xFFFF) | TPM_NONOTIFY | TPM_RETURNCMD, x, y, owner,
                                       exclude ? &params : nullptr));
    }
    if (command && !(flags & (TPM_NONOTIFY | TPM_RETURNCMD)) && window)
        SendMessageW(window, WM_COMMAND, WPARAM(command), 0);
    gPopupActive = 0;
    return command;
}

int IsPopupMenuActive() { return gPopupActive; }

void SetPopupMenuHook(PopupMenuHook hook) { gPopupMenuHook = hook; }
