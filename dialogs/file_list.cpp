#include "dialogs/file_list.h"

#include <cstdlib>
#include <cwchar>

#include "base/memory.h"
#include "services/settings.h"

namespace {

constexpr int kEntryGrowth = 100;
constexpr uint32_t kPoolChunk = 64 * 1024;

// The sort's comparison reaches the state through one pointer: one listing
// is sorted at a time.
FileSortState* gSortState = nullptr;

bool AddEntry(FileEntryStore* s, const WIN32_FIND_DATAW& found) {
    if (!s->pool) s->pool = CreatePool(0, 0, kPoolChunk, 0);
    if (!s->pool) return false;
    if (s->count == s->capacity) {
        const int32_t grown = s->capacity + kEntryGrowth;
        void* block = s->entries ? ReallocMem(s->entries, uint32_t(grown) * sizeof(FileEntry*))
                                 : AllocMem(uint32_t(grown) * sizeof(FileEntry*));
        if (!block) return false;
        s->entries = static_cast<FileEntry**>(block);
        s->capacity = grown;
    }
    auto* e = static_cast<FileEntry*>(PoolAlloc(s->pool, sizeof(FileEntry)));
    if (!e) return false;
    wcsncpy(e->name, found.cFileName, kFileEntryNameCapacity - 1);
    e->name[kFileEntryNameCapacity - 1] = 0;
    e->size = (uint64_t(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    FormatFileDateTime(found.ftLastWriteTime, e->dateTime);
    s->entries[s->count++] = e;
    return true;
}

// YYYYMMDD of "dd.mm.yyyy ...": the day without its time.
uint32_t DayKey(const wchar_t* t) {
    auto digits = [t](int from, int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) {
            const wchar_t c = t[from + i];
            if (c < L'0' || c > L'9') return v;
            v = v * 10 + uint32_t(c - L'0');
        }
        return v;
    };
    if (wcslen(t) < 10) return 0;
    return digits(6, 4) * 10000 + digits(3, 2) * 100 + digits(0, 2);
}

int CompareKey(const FileEntry* a, const FileEntry* b, int key) {
    switch (key) {
    case kColumnSize:
        return a->size < b->size ? -1 : a->size > b->size ? 1 : 0;
    case kColumnDate: {
        const uint32_t da = DayKey(a->dateTime), db = DayKey(b->dateTime);
        return da < db ? -1 : da > db ? 1 : 0;
    }
    default:
        return lstrcmpiW(a->name, b->name);
    }
}

int CompareForSort(const void* a, const void* b) {
    return CompareFileEntries(*static_cast<FileEntry* const*>(a), *static_cast<FileEntry* const*>(b), gSortState);
}

}  // namespace

void ClearFileEntries(FileEntryStore* s) {
    if (s->pool) DestroyPool(s->pool);
    s->pool = nullptr;
    s->count = 0;
}

void FreeFileEntries(FileEntryStore* s) {
    ClearFileEntries(s);
    FreeMem(s->entries);
    s->entries = nullptr;
    s->capacity = 0;
}

void FormatFileDateTime(const FILETIME& lastWrite, wchar_t* out) {
    FILETIME local;
    SYSTEMTIME t = {};
    if (!FileTimeToLocalFileTime(&lastWrite, &local) || !FileTimeToSystemTime(&local, &t)) t = SYSTEMTIME{};
    swprintf(out, kFileEntryDateCapacity, L"%02d.%02d.%04d %02d:%02d:%02d", t.wDay, t.wMonth, t.wYear, t.wHour,
             t.wMinute, t.wSecond);
}

bool ListFolderFiles(FileEntryStore* s, const wchar_t* folder, const wchar_t* patterns) {
    const wchar_t* p = patterns;
    while (*p) {
        const wchar_t* end = wcschr(p, L';');
        const size_t n = end ? size_t(end - p) : wcslen(p);
        wchar_t search[600];
        if (n && n < 256) {
            swprintf(search, 600, L"%ls%ls%.*ls", folder,
                     folder[0] && folder[wcslen(folder) - 1] != L'\\' ? L"\\" : L"", int(n), p);
            WIN32_FIND_DATAW found;
            HANDLE h = FindFirstFileW(search, &found);
            if (h != INVALID_HANDLE_VALUE) {
                do {
                    const DWORD skip = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
                    if (found.dwFileAttributes & skip) continue;
                    if (!AddEntry(s, found)) {
                        FindClose(h);
                        return false;
                    }
                } while (FindNextFileW(h, &found));
                FindClose(h);
            }
        }
        if (!end) break;
        p = end + 1;
    }
    return true;
}

int CompareFileEntries(const FileEntry* a, const FileEntry* b, FileSortState* state) {
    const int result = CompareKey(a, b, state->key);
    if (result) return result * state->direction;
    int next = state->key + 1;
    if (next >= 3) next = 0;
    if (next == state->primary) return 0;
    const int16_t saved = state->key;
    state->key = int16_t(next);
    const int tie = CompareFileEntries(a, b, state);
    state->key = saved;
    return tie;
}

void ChooseSortColumn(FileSortState* state, int clicked) {
    if (clicked >= 0) {
        if (clicked == state->column) {
            state->direction = -state->direction;
        } else {
            state->column = clicked;
            state->direction = 1;
        }
        StoreFileSortState(state);
    }
    state->key = state->primary = int16_t(state->column);
}

void SortFileEntries(FileEntryStore* s, FileSortState* state) {
    state->key = state->primary = int16_t(state->column);
    if (s->count < 2) return;
    FileSortState* outer = gSortState;
    gSortState = state;
    qsort(s->entries, size_t(s->count), sizeof(FileEntry*), CompareForSort);
    gSortState = outer;
}

void LoadFileSortState(FileSortState* state) {
    state->column = GetSettingInt(SettingId(kProgramSectionId), SettingId(18487), 0);
    if (state->column < 0 || state->column > 2) state->column = 0;
    state->direction = GetSettingInt(SettingId(kProgramSectionId), SettingId(18488), 1);
    if (state->direction != 1 && state->direction != -1) state->direction = 1;
    state->key = state->primary = int16_t(state->column);
}

void StoreFileSortState(const FileSortState* state) {
    WriteSettingInt(SettingId(kProgramSectionId), SettingId(18487), state->column);
    WriteSettingInt(SettingId(kProgramSectionId), SettingId(18488), state->direction);
}
