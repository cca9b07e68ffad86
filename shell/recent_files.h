// The documents last opened, kept in the settings (section 16805: the
// count to keep, whether to drop missing files, and "HistoryFile%d" =
// "type,path" places) and listed at the end of the File menu with the
// commands 1020 to 1029.
#pragma once
#include <windows.h>

#include <cstdint>

constexpr int kRecentSection = 16805;
constexpr UINT kFirstRecentCommand = 1020;
constexpr int kMaxRecentFiles = 10;

// Reads the count (at most 10; out-of-range values give 10) and the
// existence-check flag; the count.
int LoadRecentFileCount();
void SetRecentFileCount(int count);
int GetRecentFileCount();
// What the document code hands over after an open or a save.
struct RecentFileRecord {
    uint16_t type;
    wchar_t path[261];
};
void AddRecentFileRecord(const RecentFileRecord* record);
// The shell's own list of recent documents gets the path (not when portable).
void AddToShellRecentDocuments(const wchar_t* path);
// The entry of a command 1020 + k: its path (null when there is none) and
// its file type (0 then).
const wchar_t* GetRecentFilePath(UINT command);
int GetRecentFileType(UINT command);
// Puts the path at the top of the list (an older entry of the same path,
// compared without regard to case, goes) and writes the list back.
void AddRecentFile(const wchar_t* path, int fileType);
// Replaces the menu's recent entries with the list's: a separator, then
// "&1 path" … "&0 path" with commands 1020 and up.
void BuildRecentFilesMenu(HMENU menu);
// Deletes the items 1020 to 1030 and the separator before the first; the
// last command deleted − 1019, or 0.
int RemoveRecentFileItems(HMENU menu);
// The entry of a command 1020 + k; 0 when there is none.
int GetRecentFile(UINT command, wchar_t* path, int capacity, int* fileType);
