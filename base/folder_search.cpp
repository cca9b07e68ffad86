#include "base/folder_search.h"

#include <windows.h>

#include <cstring>
#include <cwchar>
#include <initializer_list>

#include "base/file_text_standins.h"
#include "base/paths.h"

namespace {

// Set while a network-share search enters its share, so that the current
// folder lookup done meanwhile does not start a second one.
bool gNetworkSetUp = false;

uint32_t DosAttributesOf(DWORD attributes) {
    if (attributes == FILE_ATTRIBUTE_NORMAL) return 0;
    return attributes & (kDosReadOnly | kDosHidden | kDosSystem | kDosFolder | kDosArchive);
}

void FillSearchRecord(FolderSearch* s, const WIN32_FIND_DATAW& data) {
    s->size = data.nFileSizeLow;
    FILETIME local;
    WORD date = 0, time = 0;
    if (FileTimeToLocalFileTime(&data.ftLastWriteTime, &local)) FileTimeToDosDateTime(&local, &date, &time);
    s->date = date;
    s->time = time;
    s->attributes = DosAttributesOf(data.dwFileAttributes);
    wcsncpy(s->name, data.cFileName, 255);
    s->name[255] = 0;
}

bool IsFolderEntry(const WIN32_FIND_DATAW& data) { return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

// The next system entry that is a folder or whose long name matches.
bool FindNextMatching(FolderSearch* s, WIN32_FIND_DATAW* data) {
    while (FindNextFileW(static_cast<HANDLE>(s->handle), data)) {
        if (IsFolderEntry(*data) || MatchWildcardName(s->pattern, data->cFileName)) return true;
    }
    return false;
}

void CloseSearch(FolderSearch* s) {
    if (s->handle) FindClose(static_cast<HANDLE>(s->handle));
    s->handle = nullptr;
}

}  // namespace

int MatchWildcardName(const wchar_t* pattern, const wchar_t* name) {
    using filetext::UpperChar;
    while (*pattern && *pattern != L'*') {
        if (*pattern == L'?') {
            if (!*name) return 0;
        } else if (UpperChar(*pattern) != UpperChar(*name)) {
            return 0;
        }
        ++pattern;
        ++name;
    }
    if (!*pattern) return *name ? 0 : 1;
    while (*pattern == L'*' || *pattern == L'?') {
        if (*pattern == L'?') {
            if (!*name) return 0;
            ++name;
        }
        ++pattern;
    }
    if (!*pattern) return 1;
    for (const wchar_t* n = name; *n; ++n) {
        if (UpperChar(*n) == UpperChar(*pattern) && MatchWildcardName(pattern, n)) return 1;
    }
    // A name without a dot matches as if it ended in one: "*.*" and "x*."
    // match names without an extension.
    if (*pattern == L'.' && !wcschr(name, L'.') && MatchWildcardName(pattern, L".")) return 1;
    return 0;
}

int AttributesMatch(uint32_t mask, uint32_t attributes) {
    if (mask == 0 && (attributes & ~(kDosReadOnly | kDosArchive))) return 0;
    for (uint32_t bit : {kDosHidden, kDosSystem, kDosFolder}) {
        if ((attributes & bit) && !(mask & bit)) return 0;
    }
    return 1;
}

int FindFirstEntry(const wchar_t* path, FolderSearch* s, uint32_t mask) {
    std::memset(s, 0, sizeof(*s));
    if (!path || !path[0] || wcslen(path) > 260) return -1;
    wchar_t rest[261];
    wcscpy(rest, path);
    if (path[0] == L'\\' && path[1] == L'\\' && !gNetworkSetUp) {
        const wchar_t* server = wcschr(path + 2, L'\\');
        const wchar_t* shareEnd = server ? wcschr(server + 1, L'\\') : nullptr;
        if (server && server[1] && shareEnd) {
            gNetworkSetUp = true;
            GetCurrentFolder(s->savedFolder, 261);
            wchar_t share[261];
            size_t n = size_t(shareEnd - path);
            wcsncpy(share, path, n);
            share[n] = 0;
            if (!SetCurrentFolderChecked(share)) {
                gNetworkSetUp = false;
                return -1;  // EndFind restores the saved folder
            }
            wcscpy(rest, shareEnd + 1);
            gNetworkSetUp = false;
        }
    }
    bool wildcards = wcspbrk(rest, L"*?") != nullptr;
    const wchar_t* last = wcsrchr(rest, L'\\');
    wcscpy(s->pattern, last ? last + 1 : rest);
    s->mask = mask;

    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileW(rest, &data);
    if (h == INVALID_HANDLE_VALUE) return -1;
    s->handle = h;
    if (!IsFolderEntry(data) && !MatchWildcardName(s->pattern, data.cFileName)) {
        if (!FindNextMatching(s, &data)) {
            CloseSearch(s);
            return -1;
        }
    }
    for (;;) {
        FillSearchRecord(s, data);
        if (AttributesMatch(mask, s->attributes)) {
            if (!wildcards) CloseSearch(s);
            return 0;
        }
        if (!wildcards || !FindNextMatching(s, &data)) return -1;
    }
}

int FindNextEntry(FolderSearch* s) {
    if (!s->handle) return -1;
    WIN32_FIND_DATAW data;
    for (;;) {
        if (!FindNextMatching(s, &data)) {
            CloseSearch(s);
            return -1;
        }
        FillSearchRecord(s, data);
        if (AttributesMatch(s->mask, s->attributes)) return 0;
    }
}

void EndFind(FolderSearch* s) {
    CloseSearch(s);
    if (s->savedFolder[0]) {
        SetCurrentFolderChecked(s->savedFolder);
        s->savedFolder[0] = 0;
    }
}
