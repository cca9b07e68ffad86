// The file list of the own file dialog: one entry per listed file, from one
// pool per listing, and its sorting by name, size or day with ties broken
// by the following columns in the cyclic order name, size, date.
#pragma once
#include <windows.h>

#include <cstdint>

struct MemPool;

constexpr int kFileEntryNameCapacity = 257;
constexpr int kFileEntryDateCapacity = 60;

struct FileEntry {
    wchar_t name[kFileEntryNameCapacity];
    uint64_t size;  // all 64 bits: files of 2 GB and more show and sort right
    wchar_t dateTime[kFileEntryDateCapacity];  // "dd.mm.yyyy hh:mm:ss", local time
};

struct FileEntryStore {
    MemPool* pool;
    FileEntry** entries;
    int32_t count;
    int32_t capacity;
};

enum FileListColumn { kColumnName = 0, kColumnSize = 1, kColumnDate = 2 };

struct FileSortState {
    int16_t key;      // the column compared now
    int16_t primary;  // the column sorted by
    int32_t column;
    int32_t direction;  // 1 ascending, -1 descending
};

void ClearFileEntries(FileEntryStore* store);
void FreeFileEntries(FileEntryStore* store);
// Adds every plain file of the folder (not hidden, not system, not a
// folder) that matches one of the patterns (separated by ";"); a file that
// matches two patterns is listed twice. False when an entry could not be
// allocated (the entries so far stay).
bool ListFolderFiles(FileEntryStore* store, const wchar_t* folder, const wchar_t* patterns);
void FormatFileDateTime(const FILETIME& lastWrite, wchar_t* out);

int CompareFileEntries(const FileEntry* a, const FileEntry* b, FileSortState* state);
// A click on the primary column turns the direction round, on another
// column makes it primary, ascending; -1 sorts again as it stands.
void ChooseSortColumn(FileSortState* state, int clickedColumn);
void SortFileEntries(FileEntryStore* store, FileSortState* state);
// Read from the settings (18487, 18488), held to their ranges; and stored.
void LoadFileSortState(FileSortState* state);
void StoreFileSortState(const FileSortState* state);
