#include "dialogs/quick_path.h"

#include <cstdlib>
#include <initializer_list>
#include <cwchar>

#include "base/memory.h"
#include "base/paths.h"
#include "controls/list_box.h"
#include "dialogs/bound_dialog.h"
#include "controls/dialog_record.h"
#include "controls/dialog_templates.h"
#include "dialogs/file_dialog.h"
#include "dialogs/message_box.h"
#include "services/application_record.h"
#include "services/help_context.h"
#include "controls/window_framework_hooks.h"
#include "services/program_folders.h"
#include "services/settings.h"

namespace {

QuickPath gPaths[kMaxQuickPaths];
int gCount = 0;

constexpr const wchar_t* kStandardKeys[4] = {L"Documents", L"Databases", L"Pictures", L"Macros"};
wchar_t gStandard[4][kFileNameCapacity];

constexpr uint32_t kQuickPathSection = TEXT_ID(18348);
constexpr uint32_t kExtraQuickPathSection = TEXT_ID(16806);
constexpr int kEditTemplate = 11607;
constexpr int kManageTemplate = 11606;
constexpr int kMenuHelpContext = 3051;

// What the open popup menu was shown for.
HWND gMenuWindow = nullptr;
DialogItem* gMenuItems = nullptr;
int gMenuControl = 0;

void CopyText(wchar_t* out, int capacity, const wchar_t* text) {
    wcsncpy(out, text ? text : L"", size_t(capacity - 1));
    out[capacity - 1] = 0;
}

wchar_t* DuplicateText(const wchar_t* text) {
    const size_t n = wcslen(text) + 1;
    auto* copy = static_cast<wchar_t*>(AllocMem(uint32_t(n * sizeof(wchar_t))));
    if (copy) wmemcpy(copy, text, n);
    return copy;
}

void DefaultStandardFolder(wchar_t* out) {
    CopyText(out, kFileNameCapacity, GetProgramFolder(kFolderPersonal));
    wchar_t* slash = wcsrchr(out, L'\\');
    if (slash) slash[1] = 0;
}

int StandardIndex(int kind) { return kind >= 2 && kind <= 4 ? kind - 1 : 0; }

void SortQuickPaths() {
    qsort(gPaths, size_t(gCount), sizeof(QuickPath), [](const void* a, const void* b) {
        return lstrcmpiW(static_cast<const QuickPath*>(a)->name, static_cast<const QuickPath*>(b)->name);
    });
}

void ReadSection(uint32_t section) {
    for (int n = 0; n < kMaxQuickPaths && gCount < kMaxQuickPaths; ++n) {
        wchar_t key[40], name[kQuickPathNameCapacity] = L"", path[kFileNameCapacity] = L"";
        swprintf(key, 40, L"QuickPathName%d", n);
        GetSettingString(SettingId(section), key, L"", name, kQuickPathNameCapacity);
        if (!name[0]) continue;
        swprintf(key, 40, L"QuickPath%d", n);
        GetSettingString(SettingId(section), key, L"", path, kFileNameCapacity);
        AddQuickPath(name, path);
    }
}

// The folder the file dialog shows: the process's current folder, with a
// "\" after a bare drive.
void ShownFolder(wchar_t* out) {
    GetCurrentFolder(out, kFileNameCapacity);
    const size_t n = wcslen(out);
    if (n == 2 && out[1] == L':' && n + 1 < kFileNameCapacity) wcscat(out, L"\\");
}

}  // namespace

// ---------------------------------------------------------------- the list

int QuickPathCount() { return gCount; }

QuickPath* QuickPathAt(int index) { return index >= 0 && index < gCount ? &gPaths[index] : nullptr; }

bool AddQuickPath(const wchar_t* name, const wchar_t* path) {
    if (gCount >= kMaxQuickPaths) return false;
    wchar_t* n = DuplicateText(name);
    wchar_t* p = DuplicateText(path);
    if (!n || !p) {
        FreeMem(n);
        FreeMem(p);
        return false;
    }
    gPaths[gCount++] = {n, p};
    return true;
}

QuickPath* FindQuickPath(const wchar_t* name) {
    for (int i = 0; i < gCount; ++i)
        if (wcscmp(gPaths[i].name, name) == 0) return &gPaths[i];
    return nullptr;
}

void DeleteQuickPath(QuickPath* q) {
    const ptrdiff_t at = q - gPaths;
    if (at < 0 || at >= gCount) return;
    FreeMem(q->name);
    FreeMem(q->path);
    for (int i = int(at); i + 1 < gCount; ++i) gPaths[i] = gPaths[i + 1];
    --gCount;
    gPaths[gCount] = {nullptr, nullptr};
}

void FreeQuickPaths() {
    for (int i = 0; i < gCount; ++i) {
        FreeMem(gPaths[i].name);
        FreeMem(gPaths[i].path);
        gPaths[i] = {nullptr, nullptr};
    }
    gCount = 0;
}

void LoadQuickPaths() {
    FreeQuickPaths();
    LoadStandardFolders();
    ReadSection(kQuickPathSection);
    ReadSection(kExtraQuickPathSection);
}

void SaveQuickPaths() {
    SortQuickPaths();
    WriteSettingString(SettingId(kQuickPathSection), nullptr, nullptr);
    for (int n = 0; n < gCount; ++n) {
        wchar_t key[40];
        swprintf(key, 40, L"QuickPathName%d", n);
        WriteSettingString(SettingId(kQuickPathSection), key, gPaths[n].name);
        swprintf(key, 40, L"QuickPath%d", n);
        WriteSettingString(SettingId(kQuickPathSection), key, gPaths[n].path);
    }
}

// ------------------------------------------------------- standard folders

void LoadStandardFolders() {
    wchar_t fallback[kFileNameCapacity];
    DefaultStandardFolder(fallback);
    for (int i = 0; i < 4; ++i)
        GetSettingString(SettingId(kProgramSectionId), kStandardKeys[i], fallback, gStandard[i], kFileNameCapacity);
}

void SaveStandardFolders() {
    wchar_t fallback[kFileNameCapacity];
    DefaultStandardFolder(fallback);
    for (int i = 0; i < 4; ++i)
        WriteSettingString(SettingId(kProgramSectionId), kStandardKeys[i],
                           lstrcmpiW(gStandard[i], fallback) == 0 ? nullptr : gStandard[i]);
}

const wchar_t* StandardFolder(int kind) {
    wchar_t* folder = gStandard[StandardIndex(kind)];
    if (!folder[0]) DefaultStandardFolder(folder);
    return folder;
}

void SetStandardFolder(int kind, const wchar_t* folder) {
    wchar_t* target = gStandard[StandardIndex(kind)];
    CopyText(target, kFileNameCapacity, folder);
    // Kept in one form, with the "\" at the end, whichever dialog chose it.
    const size_t n = wcslen(target);
    const wchar_t* last = wcsrchr(target, L'\\');
    const bool pattern = wcspbrk(last ? last : target, L"*?") != nullptr;
    if (n && !pattern && target[n - 1] != L'\\' && n + 1 < kFileNameCapacity) wcscat(target, L"\\");
    SaveStandardFolders();
}

void SetStandardFoldersFromPath(const DialogItem* flagsItem, const wchar_t* path) {
    wchar_t folder[kFileNameCapacity];
    const wchar_t* slash = wcsrchr(path, L'\\');
    if (!slash) {
        GetCurrentFolder(folder, kFileNameCapacity);
    } else {
        CopyText(folder, kFileNameCapacity, path);
        size_t cut = size_t(slash - path);
        if (cut == 2 && path[1] == L':') cut = 3;
        if (cut < kFileNameCapacity) folder[cut] = 0;
    }
    const uint32_t flags = flagsItem ? flagsItem->flags : 4;
    const struct {
        uint32_t bit;
        int kind;
    } kinds[] = {{4, kStandardDocuments}, {8, kStandardDatabases}, {16, kStandardPictures}};
    for (const auto& k : kinds)
        if (flags & k.bit) SetStandardFolder(k.kind, folder);
}

void EnterStandardFolder(DialogItem* flagsItem, int kind) {
    if (flagsItem) kind = (flagsItem->flags & 8) ? 2 : (flagsItem->flags & 16) ? 3 : 1;
    wchar_t folder[kFileNameCapacity];
    CopyText(folder, kFileNameCapacity, StandardFolder(kind));
    wchar_t* slash = wcsrchr(folder, L'\\');
    if (slash && wcspbrk(slash + 1, L"*?")) {
        if (flagsItem && flagsItem->text && flagsItem->decimals)
            CopyText(flagsItem->text, flagsItem->decimals, slash + 1);
        slash[1] = 0;
    }
    const size_t n = wcslen(folder);
    if (n > 3 && folder[n - 1] == L'\\') folder[n - 1] = 0;
    SetCurrentFolder(folder);
}

// --------------------------------------------------------------- the menu

void GetPersonalFolder(wchar_t* out, int capacity) {
    CopyText(out, capacity, GetProgramFolder(kFolderPersonal));
    const size_t n = wcslen(out);
    if (n > 3 && out[n - 1] == L'\\') out[n - 1] = 0;
}

void QuickPathMenuText(const wchar_t* name, wchar_t* out, int capacity) {
    CopyText(out, capacity, name);
    if (wcslen(name) > size_t(kQuickPathMenuNameLength) && capacity > kQuickPathMenuNameLength + 3) {
        out[kQuickPathMenuNameLength] = 0;
        wcscat(out, L"...");
    }
}

void ShowQuickPathMenu(HWND window, DialogItem* items, int controlId) {
    RECT r = {};
    HWND control = GetDlgItem(window, controlId);
    if (control) GetWindowRect(control, &r);
    else if (items) GetDialogControlRect(window, controlId, &r), MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    int x = r.left, y = r.bottom;
    UINT align = TPM_LEFTALIGN | TPM_TOPALIGN;
    if (items && controlId == 999) {
        y = r.top;
        align = TPM_LEFTALIGN | TPM_BOTTOMALIGN;
    } else if (items) {
        x = r.right;
        align = TPM_RIGHTALIGN | TPM_TOPALIGN;
    }
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    if (gCount == 0) {
        wchar_t personal[kFileNameCapacity], name[81] = L"";
        GetPersonalFolder(personal, kFileNameCapacity);
        GetLanguageString(TEXT_ID(18118), name, 81);
        if (personal[0] && name[0]) AddQuickPath(name, personal);
    }
    for (int n = 0; n < gCount; ++n) {
        wchar_t text[kQuickPathMenuNameLength + 4];
        QuickPathMenuText(gPaths[n].name, text, kQuickPathMenuNameLength + 4);
        FrameworkAppendMenuEntry(menu, MF_STRING, kQuickPathFirst + UINT(n), text, nullptr);
    }
    if (gCount) FrameworkAppendMenuEntry(menu, MF_SEPARATOR, 0, nullptr, nullptr);
    wchar_t text[81] = L"";
    GetLanguageString(TEXT_ID(18115), text, 81);
    FrameworkAppendMenuEntry(menu, MF_STRING, kQuickPathAdd, text, nullptr);
    if (gCount) {
        GetLanguageString(TEXT_ID(18116), text, 81);
        FrameworkAppendMenuEntry(menu, MF_STRING, kQuickPathManage, text, nullptr);
    }
    const int previous = SetHelpContext(kMenuHelpContext);
    gMenuWindow = window;
    gMenuItems = items;
    gMenuControl = controlId;
    FrameworkTrackPopupMenu(menu, align, x, y, window, nullptr, 0, 0);
    SetHelpContext(previous);
    FrameworkDestroyMenu(menu);
}

const wchar_t* HandleQuickPathCommand(HWND window, UINT command) {
    if (command == kQuickPathAdd) {
        EditQuickPath(window, command, nullptr);
        return nullptr;
    }
    if (command == kQuickPathManage) {
        ManageQuickPaths(window);
        return nullptr;
    }
    // Commands past the list's count name no quick path and do nothing.
    if (command >= kQuickPathFirst && command <= kQuickPathLastCommand)
        return GoToQuickPath(window, QuickPathAt(int(command - kQuickPathFirst)));
    return nullptr;
}

const wchar_t* GoToQuickPath(HWND window, QuickPath* q) {
    if (!q) return nullptr;
    if (!gMenuItems) {
        HWND dialog = GetParent(window);
        if (dialog) NavigateCommonFileDialog(dialog, q->path);
        return nullptr;
    }
    static wchar_t folder[kFileNameCapacity];
    CopyText(folder, kFileNameCapacity, q->path);
    return folder;
}

// --------------------------------------------------- the edit dialog

namespace {

struct EditRun {
    QuickPath* editing;
};

wchar_t* ItemText(DialogItem* items, int count, int index) {
    return index < count && items[index].text ? items[index].text : nullptr;
}

LRESULT EditQuickPathProc(DialogItem* items, DialogItem*, HWND window, UINT message, WPARAM wParam, LPARAM,
                          uintptr_t userData) {
    auto* run = reinterpret_cast<EditRun*>(userData);
    if (message == WM_INITDIALOG) {
        wchar_t caption[81] = L"";
        if (GetLanguageString(run->editing ? TEXT_ID(18113) : TEXT_ID(18114), caption, 81))
            SetWindowTextW(window, caption);
        return 0;
    }
    if (message != WM_COMMAND) return 0;
    if (LOWORD(wParam) == IDCANCEL) return 1;
    if (LOWORD(wParam) != IDOK) return 0;
    const wchar_t* name = items[3].text;
    if (!name || !name[0]) return 0;
    QuickPath* other = FindQuickPath(name);
    if (other && other != run->editing) {
        if (ShowFormattedMessage(window, TEXT_ID(18109), TEXT_ID(18110), MB_YESNO | MB_ICONQUESTION, name) != IDYES)
            return 0;
        if (run->editing && run->editing > other) --run->editing;  // the list closes up
        DeleteQuickPath(other);
    }
    return 1;
}

}  // namespace

int EditQuickPath(HWND window, UINT command, QuickPath* q) {
    int count = 0;
    DialogItem* items = LoadDialogTemplate(App().instance, kEditTemplate, &count);
    if (!items) return 0;
    wchar_t* name = ItemText(items, count, 3);
    wchar_t* path = ItemText(items, count, 4);
    if (!name || !path) {
        FreeMem(items);
        return 0;
    }
    if (command == kQuickPathManage && q) {
        CopyText(name, items[3].decimals, q->name);
        CopyText(path, items[4].decimals, q->path);
    } else {
        wchar_t shown[kFileNameCapacity];
        ShownFolder(shown);
        CopyText(name, items[3].decimals, shown);
        CopyText(path, items[4].decimals, shown);
        q = nullptr;
    }
    EditRun run = {q};
    const int code = RunDialogTemplate(App().instance, kEditTemplate, window, EditQuickPathProc, items, count,
                                       reinterpret_cast<uintptr_t>(&run));
    int stored = 0;
    if (code == IDOK) {
        if (run.editing) DeleteQuickPath(run.editing);
        if (AddQuickPath(name, path)) {
            stored = 1;
            wchar_t entered[kQuickPathNameCapacity];
            CopyText(entered, kQuickPathNameCapacity, name);
            SaveQuickPaths();
            if (command == kQuickPathAdd) GoToQuickPath(gMenuWindow ? gMenuWindow : window, FindQuickPath(entered));
        } else {
            ShowErrorMessage(window, TEXT_ID(18119));  // the list is full
        }
    }
    FreeMem(items);
    return stored;
}

// ------------------------------------------------- the manage dialog

namespace {

constexpr int kManageList = 28;
constexpr int kManageEdit = 31;
constexpr int kManageDelete = 32;
constexpr int kManageAdd = 35;
constexpr int kManagePathLength = 72;

struct ManageRun {
    wchar_t* names[kMaxQuickPaths];
    wchar_t current[kQuickPathNameCapacity];
};

void ShowManagedPath(DialogItem* items, HWND window, ManageRun* run) {
    DialogItem& list = items[3];
    DialogItem& path = items[4];
    for (int i = 0; i < gCount; ++i) run->names[i] = gPaths[i].name;
    list.table = run->names;
    list.count = uint16_t(gCount);
    int shown = -1;
    for (int i = 0; i < gCount; ++i)
        if (wcscmp(gPaths[i].name, run->current) == 0) shown = i;
    if (shown < 0 && gCount) shown = 0;
    list.value = shown < 0 ? kItemNoValue : uint16_t(shown);
    static wchar_t pathText[kManagePathLength + 4];
    pathText[0] = 0;
    if (shown >= 0) {
        CopyText(run->current, kQuickPathNameCapacity, gPaths[shown].name);
        CopyText(pathText, kManagePathLength + 1, gPaths[shown].path);
        if (wcslen(gPaths[shown].path) > size_t(kManagePathLength)) wcscat(pathText, L"...");
    }
    path.text = pathText;
    for (int i : {0, 1, 4}) {
        if (gCount) items[i].flags &= ~kItemDisabled;
        else items[i].flags |= kItemDisabled;
        EnableDialogControl(window, items[i].id, gCount != 0);
    }
    for (int i : {0, 1, 3, 4}) items[i].flags |= kItemChanged;
}

LRESULT ManageQuickPathsProc(DialogItem* items, DialogItem*, HWND window, UINT message, WPARAM wParam, LPARAM,
                             uintptr_t userData) {
    auto* run = reinterpret_cast<ManageRun*>(userData);
    if (message == kMsgControlsFilled) {
        run->current[0] = 0;
        ShowManagedPath(items, window, run);
        ExchangeDialogItems(window, 0);
        return 0;
    }
    if (message != WM_COMMAND) return 0;
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == IDOK || id == IDCANCEL) return 1;
    // The row the user sees selected in the list.
    int row = int(SendDialogControlMessage(window, kManageList, kLbGetCurrent, 0, 0));
    if (row < 0 && items[3].value != kItemNoValue) row = int(items[3].value);
    // No row marked: the quick path shown below the list.
    QuickPath* selected = row >= 0 && row < gCount ? &gPaths[row] : FindQuickPath(run->current);
    if (id == kManageList && code == 6) {
        if (selected) CopyText(run->current, kQuickPathNameCapacity, selected->name);
    } else if ((id == kManageEdit && (code == 2 || code == 3)) || (id == kManageList && code == 4)) {
        if (selected) EditQuickPath(window, kQuickPathManage, selected);
    } else if (id == kManageDelete && (code == 2 || code == 3)) {
        if (selected && ShowFormattedMessage(window, TEXT_ID(18111), TEXT_ID(18112), MB_YESNO | MB_ICONQUESTION,
                                             selected->name) == IDYES) {
            DeleteQuickPath(selected);
            SaveQuickPaths();
            run->current[0] = 0;
        }
    } else if (id == kManageAdd && (code == 2 || code == 3)) {
        EditQuickPath(window, kManageAdd, nullptr);
    } else {
        return 0;
    }
    ShowManagedPath(items, window, run);
    return 1;
}

}  // namespace

void ManageQuickPaths(HWND window) {
    int count = 0;
    DialogItem* items = LoadDialogTemplate(App().instance, kManageTemplate, &count);
    if (!items) return;
    if (count < 5) {
        FreeMem(items);
        return;
    }
    ManageRun run = {};
    RunDialogTemplate(App().instance, kManageTemplate, window, ManageQuickPathsProc, items, count,
                      reinterpret_cast<uintptr_t>(&run));
    items[3].table = nullptr;  // the names belong to the list, not to the block
    items[4].text = nullptr;
    FreeMem(items);
}
