// The own file dialog's folder tree: display roots (the personal folder,
// then the drives) mapped to real roots, rows filled when a folder is first
// opened, and the selection of a folder by its real path.
#include <cwchar>

#include "base/paths.h"
#include "controls/list_box.h"
#include "controls/dialog_record.h"
#include "dialogs/own_file_dialog.h"
#include "services/busy_state.h"
#include "services/language_file.h"
#include "services/settings.h"

namespace {

constexpr int kMaxExpandedPath = 248;
constexpr uint16_t kFolderRowFlags = 0x0C;
constexpr uint16_t kRootRowFlags = 0x0E;
constexpr uint16_t kPersonalMark = 0x200;

void CopyText(wchar_t* out, int capacity, const wchar_t* text) {
    wcsncpy(out, text ? text : L"", size_t(capacity - 1));
    out[capacity - 1] = 0;
}

// Appends a text to a double-zero-ended list of `capacity` characters;
// false when it does not fit.
bool AppendToList(wchar_t* list, int capacity, const wchar_t* text) {
    int at = 0;
    while (list[at]) at += int(wcslen(list + at)) + 1;
    const int n = int(wcslen(text));
    if (at + n + 2 > capacity) return false;
    wmemcpy(list + at, text, size_t(n) + 1);
    list[at + n + 1] = 0;
    return true;
}

bool IsFolder(const wchar_t* path) {
    const DWORD a = GetFileAttributesW(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

void ExpandRow(DialogRecord*, ControlRecord*, ListItem* item, int) {
    OwnFileDialog* d = RunningOwnFileDialog();
    if (!d || !item) return;
    wchar_t display[600] = L"";
    JoinNodePath(item, L'\\', display, 600);
    if (wcslen(display) + 1 < 600) wcscat(display, L"\\");
    HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    d->FillSubfolders(item, display);
    SetCursor(previous);
}

}  // namespace

// A drive root that holds any entry (X: or X:\), or a share root.
bool IsDriveOrShareRoot(const wchar_t* path) {
    const size_t n = wcslen(path);
    if ((n == 2 || (n == 3 && path[2] == L'\\')) && path[1] == L':') {
        wchar_t search[8] = {path[0], L':', L'\\', L'*', 0};
        WIN32_FIND_DATAW found;
        HANDLE h = FindFirstFileW(search, &found);
        if (h == INVALID_HANDLE_VALUE) return false;
        FindClose(h);
        return true;
    }
    if (n > 2 && path[0] == L'\\' && path[1] == L'\\') {
        const wchar_t* server = wcschr(path + 2, L'\\');
        if (!server || server == path + 2 || !server[1]) return false;
        return wcschr(server + 1, L'\\') == nullptr;
    }
    return false;
}

void OwnFileDialog::BuildRootLists() {
    displayRoots[0] = displayRoots[1] = 0;
    realRoots[0] = realRoots[1] = 0;
    hasPersonalRoot = 0;
    wchar_t personal[kFileNameCapacity] = L"", name[80] = L"";
    RegistryGetString(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                      L"Personal", L"", personal, kFileNameCapacity);
    size_t n = wcslen(personal);
    if (n > 1 && personal[n - 1] == L'\\') personal[--n] = 0;
    if (personal[0] && GetLanguageString(TEXT_ID(18118), name, 80) &&
        AppendToList(displayRoots, kRootListCapacity, name)) {
        if (AppendToList(realRoots, kRootListCapacity, personal)) hasPersonalRoot = 1;
        else displayRoots[0] = displayRoots[1] = 0;
    }
    wchar_t drives[26 * 4 + 1] = L"";
    const int count = ListLogicalDrives(26 * 4 + 1, drives);
    for (int i = 0; i < count; ++i) {
        const wchar_t* drive = drives + i * 4;
        wchar_t real[3] = {drive[0], L':', 0};
        // A root that does not fit into either list is left out of both.
        wchar_t savedDisplay[kRootListCapacity];
        wmemcpy(savedDisplay, displayRoots, kRootListCapacity);
        if (!AppendToList(displayRoots, kRootListCapacity, drive)) break;
        if (!AppendToList(realRoots, kRootListCapacity, real)) {
            wmemcpy(displayRoots, savedDisplay, kRootListCapacity);
            break;
        }
    }
}

int OwnFileDialog::MapRootPath(int toReal, wchar_t* out, const wchar_t* path) const {
    const wchar_t* from = toReal ? displayRoots : realRoots;
    const wchar_t* to = toReal ? realRoots : displayRoots;
    while (*from && *to) {
        const size_t n = wcslen(from);
        if (_wcsnicmp(path, from, n) == 0) {
            wchar_t mapped[600];
            swprintf(mapped, 600, L"%ls%ls", to, path + n);
            CopyText(out, kFileNameCapacity * 2, mapped);
            return 1;
        }
        from += n + 1;
        to += wcslen(to) + 1;
    }
    if (out != path) CopyText(out, kFileNameCapacity * 2, path);
    return 0;
}

ListItem* OwnFileDialog::InsertTreeRow(ListItem* parent, ListItem* after, const wchar_t* name, uint16_t flags) {
    ListItem row = {};
    row.flags = flags;
    row.parent = parent;
    row.self = after;
    row.text = const_cast<wchar_t*>(name);
    return reinterpret_cast<ListItem*>(
        SendDialogControlMessage(window, treeId, kLbTreeInsert, 0, reinterpret_cast<LPARAM>(&row)));
}

void OwnFileDialog::FillFolderRoots() {
    SendDialogControlMessage(window, treeId, kLbTreeSetExpandCallback, 0, reinterpret_cast<LPARAM>(ExpandRow));
    SendDialogControlMessage(window, treeId, WM_SETREDRAW, 0, 0);
    ListItem* previous = nullptr;
    int index = 0;
    for (const wchar_t* root = displayRoots; *root; root += wcslen(root) + 1, ++index) {
        const uint16_t flags = uint16_t(kRootRowFlags | (index == 0 && hasPersonalRoot ? kPersonalMark : 0));
        ListItem* row = InsertTreeRow(nullptr, previous, root, flags);
        if (row) previous = row;
    }
    SendDialogControlMessage(window, treeId, WM_SETREDRAW, 1, 0);
    if (!IsDriveOrShareRoot(startFolder) && !IsFolder(startFolder)) return;
    SelectFolderPath(L"\\", startFolder);
}

int OwnFileDialog::SelectFolderPath(const wchar_t* rootName, const wchar_t* path) {
    wchar_t display[kFileNameCapacity * 2];
    MapRootPath(0, display, path);
    size_t n = wcslen(display);
    if (n > 1 && display[n - 1] == L'\\' && !(n >= 2 && display[n - 2] == L'\\')) display[--n] = 0;
    TreePathQuery query = {nullptr, display, L'\\'};
    auto* row = reinterpret_cast<ListItem*>(
        SendDialogControlMessage(window, treeId, kLbTreeFindPath, 3, reinterpret_cast<LPARAM>(&query)));
    if (!row && rootName) {
        TreePathQuery rootQuery = {nullptr, rootName, L'\\'};
        if (SendDialogControlMessage(window, treeId, kLbTreeFindPath, 0, reinterpret_cast<LPARAM>(&rootQuery)))
            return 0;
        // The last root row: the new one follows it.
        ListItem* last = nullptr;
        for (int r = 0;; ++r) {
            auto* item = reinterpret_cast<ListItem*>(
                SendDialogControlMessage(window, treeId, kLbTreeItemAtRow, WPARAM(r), 0));
            if (!item) break;
            if (!item->parent) last = item;
        }
        InsertTreeRow(nullptr, last, rootName, kRootRowFlags);
        row = reinterpret_cast<ListItem*>(
            SendDialogControlMessage(window, treeId, kLbTreeFindPath, 3, reinterpret_cast<LPARAM>(&query)));
    }
    if (!row) return 0;
    SendDialogControlMessage(window, treeId, kLbTreeSelectItem, 0, reinterpret_cast<LPARAM>(row));
    FillFileList(1, nullptr, 0);
    if (!(row->flags & kTreeExpanded)) SendDialogControlMessage(window, treeId, kLbTreeExpand, 1, reinterpret_cast<LPARAM>(row));
    return 1;
}

int OwnFileDialog::FillSubfolders(ListItem* row, const wchar_t* displayPath) {
    if (wcslen(displayPath) > size_t(kMaxExpandedPath)) return 0;
    wchar_t real[kFileNameCapacity * 2];
    MapRootPath(1, real, displayPath);
    const size_t n = wcslen(real);
    wchar_t search[kFileNameCapacity * 2 + 4];
    swprintf(search, kFileNameCapacity * 2 + 4, L"%ls%ls*.*", real, n && real[n - 1] == L'\\' ? L"" : L"\\");
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileExW(search, FindExInfoBasic, &found, FindExSearchLimitToDirectories, nullptr, 0);
    if (h == INVALID_HANDLE_VALUE) return 1;
    SendDialogControlMessage(window, treeId, WM_SETREDRAW, 0, 0);
    ListItem* previous = nullptr;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || (found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN))
            continue;
        if (!wcscmp(found.cFileName, L".") || !wcscmp(found.cFileName, L"..")) continue;
        wchar_t child[kFileNameCapacity * 2 + 4];
        swprintf(child, kFileNameCapacity * 2 + 4, L"%ls%ls%ls", real, n && real[n - 1] == L'\\' ? L"" : L"\\",
                 found.cFileName);
        const uint16_t flags = uint16_t(kFolderRowFlags | (HasSubfolders(child) ? kTreeHasChildren : kTreeEmptied));
        ListItem* added = InsertTreeRow(row, previous, found.cFileName, flags);
        if (added) previous = added;
    } while (FindNextFileW(h, &found));
    FindClose(h);
    SendDialogControlMessage(window, treeId, WM_SETREDRAW, 1, 0);
    return 1;
}

int HasSubfolders(const wchar_t* folder) {
    wchar_t root[4] = {folder[0], L':', L'\\', 0};
    if (folder[1] == L':') {
        const UINT type = GetDriveTypeW(root);
        if (type != DRIVE_FIXED && type != DRIVE_RAMDISK) return 1;
    }
    wchar_t search[kFileNameCapacity * 2 + 4];
    swprintf(search, kFileNameCapacity * 2 + 4, L"%ls\\*", folder);
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileExW(search, FindExInfoBasic, &found, FindExSearchLimitToDirectories, nullptr, 0);
    if (h == INVALID_HANDLE_VALUE) return 0;
    int any = 0;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) &&
            wcscmp(found.cFileName, L".") && wcscmp(found.cFileName, L".."))
            any = 1;
    } while (!any && FindNextFileW(h, &found));
    FindClose(h);
    return any;
}

ListItem* OwnFileDialog::SelectedTreeRow() const {
    return reinterpret_cast<ListItem*>(SendDialogControlMessage(window, treeId, kLbTreeItemAtRowOrCurrent, 0, 0));
}

void OwnFileDialog::RealPathOfRow(const ListItem* row, wchar_t* out) const {
    out[0] = 0;
    if (!row) row = SelectedTreeRow();
    if (!row) return;
    wchar_t display[kFileNameCapacity * 2] = L"";
    JoinNodePath(row, L'\\', display, kFileNameCapacity * 2);
    wchar_t real[kFileNameCapacity * 2];
    MapRootPath(1, real, display);
    CopyText(out, kFileNameCapacity, real);
}
