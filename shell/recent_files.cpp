/*
 * Keeps the list of recently opened documents in step between three places: the settings, the
 * entry table in the application record and the File menu. Adding a file rebuilds the table from
 * the settings with the new path first and then writes it back; building the menu reads the
 * settings into the table again. Commands are looked up in the table, not in the settings, so they
 * match the menu last built only while the table is unchanged. Paths meant for the shell's own
 * list wait in a queue until a timer fires.
 */
#include "shell/recent_files.h"

#include <shlobj.h>

#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

#include "base/paths.h"
#include "services/application_record.h"
#include "shell/menus.h"
#include "services/settings.h"

namespace {

using RecentEntry = RecentFileEntry;
RecentFileEntry* Entries() { return App().recentFileState.entries; }
// Makes a nested call of BuildRecentFilesMenu return at once while the table and menu are being
// filled.
bool gBuilding = false;

SettingName Section() { return SettingId(kRecentSection); }

void PlaceKey(int place, wchar_t* key) { swprintf(key, 24, L"HistoryFile%d", place); }

// "type,path" of a place; false for an empty or comma-less value, or a
// missing file while existence checking is on.
bool ReadPlace(int place, RecentEntry* out, bool needComma) {
    wchar_t key[24], value[300] = L"";
    PlaceKey(place, key);
    GetSettingString(Section(), key, L"", value, 300);
    if (!value[0]) return false;
    const wchar_t* comma = wcschr(value, L',');
    if (!comma && needComma) return false;
    // "2,C:\a.rtf" gives type 2 and the path after the first comma, so further commas stay in the
    // path. A value without a comma is taken whole as a path of type 0.
    out->type = comma ? int(wcstol(value, nullptr, 10)) : 0;
    wcsncpy(out->path, comma ? comma + 1 : value, 260);
    out->path[260] = 0;
    if (!out->path[0]) return false;
    if (App().recentFileState.checkExistence && GetFileAttributesW(out->path) == INVALID_FILE_ATTRIBUTES) return false;
    return true;
}

// The count is read from the settings before its first use.
bool gCountRead = false;

}  // namespace

int LoadRecentFileCount() {
    gCountRead = true;
    int count = GetSettingInt(Section(), SettingId(18357), kMaxRecentFiles);
    // An out-of-range stored count means the full 10, so -3 gives 10 here, whereas
    // SetRecentFileCount turns -3 into 0.
    if (count < 0 || count > kMaxRecentFiles) count = kMaxRecentFiles;
    App().recentFileCount = count;
    App().recentFileState.checkExistence = GetSettingInt(Section(), SettingId(18358), 0);
    return App().recentFileCount;
}

void SetRecentFileCount(int count) {
    if (count < 0) count = 0;
    if (count > kMaxRecentFiles) count = kMaxRecentFiles;
    // Before the first read the record's count says nothing about the stored one, so an equal
    // value is skipped only after that.
    if (gCountRead && count == App().recentFileCount) return;
    gCountRead = true;
    App().recentFileCount = count;
    WriteSettingInt(Section(), SettingId(18357), count);
}

namespace {
int Count() {
    if (!gCountRead) LoadRecentFileCount();
    return App().recentFileCount;
}
}  // namespace

int GetRecentFileCount() { return Count(); }

namespace {

// Paths the shell has yet to be told of.
std::vector<std::wstring> gShellPending;
UINT_PTR gShellTimer = 0;

void CALLBACK TellShellOfRecentDocuments(HWND, UINT, UINT_PTR, DWORD) {
    // A Windows timer repeats until it is killed; clearing the id lets the next path start a new
    // one.
    KillTimer(nullptr, gShellTimer);
    gShellTimer = 0;
    // The queue is emptied before the shell is called, so a path added meanwhile waits for the
    // next timer.
    const std::vector<std::wstring> paths = std::move(gShellPending);
    gShellPending.clear();
    for (const std::wstring& path : paths) SHAddToRecentDocs(SHARD_PATHW, path.c_str());
}

}  // namespace

// The shell hears of the document once the window has shown it: a timer's
// message comes after the paint, and the shell's call took about 30 ms that
// the first page waited for.
void AddToShellRecentDocuments(const wchar_t* path) {
    if (!path || !path[0] || App().portableMode) return;
    gShellPending.emplace_back(path);
    // Paths added before the timer fires share it. If no timer can be had, the queue is handed
    // over at once on the next line.
    if (!gShellTimer) gShellTimer = SetTimer(nullptr, 0, 0, TellShellOfRecentDocuments);
    if (!gShellTimer) TellShellOfRecentDocuments(nullptr, 0, 0, 0);
}

void AddRecentFileRecord(const RecentFileRecord* record) {
    if (record) AddRecentFile(record->path, record->type);
}

const wchar_t* GetRecentFilePath(UINT command) {
    if (command < kFirstRecentCommand || command >= kFirstRecentCommand + UINT(Count())) return nullptr;
    // The pointer leads into the table, so it is good only until the list is next added to or
    // rebuilt.
    const wchar_t* path = Entries()[command - kFirstRecentCommand].path;
    return path[0] ? path : nullptr;
}

int GetRecentFileType(UINT command) {
    return GetRecentFilePath(command) ? Entries()[command - kFirstRecentCommand].type : 0;
}

void AddRecentFile(const wchar_t* path, int fileType) {
    // A count of 0 switches off the shell's list as well, since the return comes before that call.
    if (!path || !path[0] || Count() <= 0) return;
    AddToShellRecentDocuments(path);
    Entries()[0].type = fileType;
    wcsncpy(Entries()[0].path, path, 260);
    Entries()[0].path[260] = 0;
    // The table is cleared before the old places are read and compared, so the path passed in must
    // not point into it.
    for (int j = 1; j < Count(); ++j) Entries()[j] = RecentEntry{};
    // i runs over the stored places and j over the table. With four places A, B, C, D, adding C
    // gives C, A, B, D; adding E gives E, A, B, C and D drops out.
    for (int i = 0, j = 1; i < Count() && j < Count(); ++i) {
        RecentEntry e = {};
        if (!ReadPlace(i, &e, true)) continue;
        if (_wcsicmp(e.path, path) == 0) continue;
        Entries()[j++] = e;
    }
    // Writing starts only after the old places have been read, as both use the same keys. Unused
    // places get an empty value, so no old path lingers in them.
    for (int i = 0; i < Count(); ++i) {
        wchar_t key[24], value[300] = L"";
        PlaceKey(i, key);
        if (Entries()[i].path[0]) swprintf(value, 300, L"%d,%ls", Entries()[i].type, Entries()[i].path);
        WriteSettingString(Section(), key, value);
    }
}

int RemoveRecentFileItems(HMENU menu) {
    int last = 0;
    // Going from the end keeps the positions still to be visited valid while items are deleted.
    for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i) {
        const UINT id = GetMenuItemID(menu, i);
        if (id < kFirstRecentCommand || id > kFirstRecentCommand + 10) continue;
        // Command 1024 gives 5, its one-based place in the list.
        if (int(id - 1019) > last) last = int(id - 1019);
        FreeMenuItemData(menu, UINT(i), MF_BYPOSITION);
        // The separator right before the first entry goes with it.
        if (id == kFirstRecentCommand && i > 0) {
            MENUITEMINFOW info = {sizeof info};
            info.fMask = MIIM_FTYPE;
            if (GetMenuItemInfoW(menu, UINT(i - 1), TRUE, &info) && (info.fType & MFT_SEPARATOR))
                FreeMenuItemData(menu, UINT(i - 1), MF_BYPOSITION);
        }
    }
    return last;
}

void BuildRecentFilesMenu(HMENU menu) {
    if (gBuilding || !menu) return;
    gBuilding = true;
    RemoveRecentFileItems(menu);
    int place = 0;
    for (int k = 0; k < Count(); ++k) {
        Entries()[k] = RecentEntry{};
        RecentEntry e = {};
        bool found = false;
        while (place < Count() && !found) found = ReadPlace(place++, &e, false);
        // place runs ahead of k: unusable places are passed over, so the menu's numbers and
        // commands stay consecutive.
        if (!found) break;
        Entries()[k] = e;
        wchar_t shortPath[64];
        ShortenPathForMenu(shortPath, e.path, 33);
        // Every '&' of the path is doubled: the number stays the only mnemonic.
        wchar_t label[160];
        // k from 0 to 8 gives the digits 1 to 9, and the tenth entry gets 0.
        int n = swprintf(label, 160, L"&%d ", k < 9 ? k + 1 : 0);
        // One round can write two characters, so stopping at 156 leaves room for them and the
        // terminator within 160.
        for (const wchar_t* c = shortPath; *c && n < 156; ++c) {
            if (*c == L'&') label[n++] = L'&';
            label[n++] = *c;
        }
        label[n] = 0;
        if (k == 0) AppendMenuEntry(menu, MF_SEPARATOR, 0, nullptr, nullptr);
        AppendMenuEntry(menu, MF_STRING, kFirstRecentCommand + UINT(k), label, nullptr);
    }
    gBuilding = false;
}

int GetRecentFile(UINT command, wchar_t* path, int capacity, int* fileType) {
    if (command < kFirstRecentCommand || command >= kFirstRecentCommand + UINT(Count())) return 0;
    const RecentEntry& e = Entries()[command - kFirstRecentCommand];
    if (!e.path[0]) return 0;
    if (path && capacity > 0) {
        wcsncpy(path, e.path, size_t(capacity - 1));
        path[capacity - 1] = 0;
    }
    if (fileType) *fileType = e.type;
    return 1;
}
