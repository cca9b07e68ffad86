#include "base/files_by_name.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>

#include "base/base_hooks.h"
#include "base/file_layer.h"
#include "base/file_text_standins.h"
#include "base/folder_search.h"
#include "base/memory.h"
#include "base/paths.h"
#include "base/run_command_line.h"
#include "base/text_file.h"
#include "base/text_ids.h"
#include "base/time_values.h"

namespace {

// The box that a program could not be started, and its title; the box that
// asks whether to replace a file.
constexpr uint32_t kTextCannotStart = TEXT_ID(18105);
constexpr uint32_t kTextCannotStartTitle = TEXT_ID(1011);
constexpr uint32_t kTextReplaceFile = TEXT_ID(18091);

int32_t FileTimeToSeconds(const FILETIME& ft) {
    return FileTimeToTimeValue((uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
}

int32_t LocalTimeValue(const FILETIME& ft) {
    FILETIME local;
    SYSTEMTIME date;
    if (!FileTimeToLocalFileTime(&ft, &local) || !FileTimeToSystemTime(&local, &date)) return 0;
    return filetext::CalendarToTimeValue(date);
}

HANDLE OpenExisting(const wchar_t* path, DWORD access, DWORD share) {
    if (!path || !path[0]) return INVALID_HANDLE_VALUE;
    return CreateFileW(path, access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

struct SavedPlace {
    wchar_t folder[MAX_PATH + 1];
    bool ok;
    SavedPlace() { ok = GetCurrentDirectoryW(MAX_PATH + 1, folder) > 0; }
    void Restore() const {
        if (ok) SetCurrentDirectoryW(folder);
    }
};

// True when both paths name one existing file, however they are spelled.
bool SameFile(const wchar_t* a, const wchar_t* b) {
    HANDLE ha = OpenExisting(a, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    if (ha == INVALID_HANDLE_VALUE) return false;
    HANDLE hb = OpenExisting(b, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    bool same = false;
    if (hb != INVALID_HANDLE_VALUE) {
        BY_HANDLE_FILE_INFORMATION ia, ib;
        if (GetFileInformationByHandle(ha, &ia) && GetFileInformationByHandle(hb, &ib)) {
            same = ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber && ia.nFileIndexHigh == ib.nFileIndexHigh &&
                   ia.nFileIndexLow == ib.nFileIndexLow;
        }
        CloseHandle(hb);
    }
    CloseHandle(ha);
    if (!same) {
        // Some file systems give no file index: compare the full names too.
        wchar_t fa[MAX_PATH + 1], fb[MAX_PATH + 1];
        if (GetFullPathNameW(a, MAX_PATH + 1, fa, nullptr) && GetFullPathNameW(b, MAX_PATH + 1, fb, nullptr))
            same = filetext::CompareNoCase(fa, fb) == 0;
    }
    return same;
}

// The two flags of a folder copy, read and updated by its recursive calls.
int gCopyKeepExisting = 0;
int gCopyAsk = 0;

}  // namespace

int FileExists(const wchar_t* path) {
    FolderSearch s;
    int found = FindFirstEntry(path, &s, 3);
    EndFind(&s);
    return found == 0 ? 1 : 0;
}

int GetFileInfoByName(const wchar_t* path, FileInfo* out) {
    std::memset(out, 0, sizeof(*out));
    HANDLE h = OpenExisting(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    if (h == INVALID_HANDLE_VALUE) return -1;
    FILETIME created, accessed, written;
    BOOL timesOk = GetFileTime(h, &created, &accessed, &written);
    DWORD size = GetFileSize(h, nullptr);
    CloseHandle(h);
    if (timesOk) {
        out->creationTime = LocalTimeValue(created);
        out->accessTime = LocalTimeValue(accessed);
        out->modificationTime = LocalTimeValue(written);
    }
    out->size = size == INVALID_FILE_SIZE ? 0 : size;
    out->linkCount = 1;
    out->mode = 0x8000;
    return 0;
}

int GetFileInfoOfFileObject(FileObject* file, FileInfo* out) {
    if (!file) {
        std::memset(out, 0, sizeof(*out));
        return -1;
    }
    return GetFileInfoByName(file->path, out);
}

int32_t GetFileModifiedStamp(const wchar_t* path) {
    FileInfo info;
    return GetFileInfoByName(path, &info) == 0 ? info.modificationTime : 0;
}

uint32_t GetFileSizeByName(const wchar_t* path) {
    FileInfo info;
    return GetFileInfoByName(path, &info) == 0 ? info.size : 0;
}

int GetFileTimes(const wchar_t* path, int32_t* creation, int32_t* lastWrite, int32_t* lastAccess) {
    HANDLE h = OpenExisting(path, GENERIC_READ, FILE_SHARE_READ);
    if (h == INVALID_HANDLE_VALUE) return 0;
    FILETIME c, a, w;
    BOOL ok = GetFileTime(h, &c, &a, &w);
    CloseHandle(h);
    if (!ok) return 0;
    if (creation) *creation = FileTimeToSeconds(c);
    if (lastWrite) *lastWrite = FileTimeToSeconds(w);
    if (lastAccess) *lastAccess = FileTimeToSeconds(a);
    return 1;
}

FILETIME* TimeValueToFileTimePtr(const int32_t* value, FILETIME* out) {
    if (!value) return nullptr;
    uint32_t high = 0, low = 0;
    TimeValueToFileTime(*value, &high, &low);
    out->dwLowDateTime = low;
    out->dwHighDateTime = high;
    return out;
}

int SetFileTimes(const wchar_t* path, const int32_t* creation, const int32_t* lastWrite, const int32_t* lastAccess) {
    HANDLE h = OpenExisting(path, GENERIC_WRITE, FILE_SHARE_READ);
    if (h == INVALID_HANDLE_VALUE) return 0;
    FILETIME c, w, a;
    BOOL ok = SetFileTime(h, TimeValueToFileTimePtr(creation, &c), TimeValueToFileTimePtr(lastAccess, &a),
                          TimeValueToFileTimePtr(lastWrite, &w));
    CloseHandle(h);
    return ok ? 1 : 0;
}

int32_t GetFileAttributesByName(const wchar_t* path) {
    DWORD a = GetFileAttributesW(path);
    return a == INVALID_FILE_ATTRIBUTES ? -1 : int32_t(a);
}

int SetFileAttributesByName(const wchar_t* path, uint32_t attributes) {
    return SetFileAttributesW(path, attributes) ? 1 : 0;
}

int CheckFileAccess(const wchar_t* path, int mode) {
    if (mode == 0) {
        FolderSearch s;
        int found = FindFirstEntry(path, &s, 0x16);
        EndFind(&s);
        return found == 0 ? 0 : -1;
    }
    DWORD access = mode == 2 ? GENERIC_WRITE : mode == 4 ? GENERIC_READ : mode == 6 ? GENERIC_READ | GENERIC_WRITE : 0;
    if (!access) return -1;
    HANDLE h = OpenExisting(path, access, FILE_SHARE_READ);
    if (h == INVALID_HANDLE_VALUE) return -1;
    CloseHandle(h);
    return 0;
}

int RemoveFile(const wchar_t* path) { return path && DeleteFileW(path) ? 0 : -1; }
int RenameFile(const wchar_t* oldPath, const wchar_t* newPath) {
    return oldPath && newPath && MoveFileW(oldPath, newPath) ? 0 : -1;
}

int CopyFileContents(const wchar_t* source, const wchar_t* target, int keepExisting) {
    if (!source || !target) return 0;
    if (keepExisting && FileExists(target)) return 0;
    // Opening the target for writing would empty the source first.
    if (SameFile(source, target)) return 0;
    int32_t created = 0, written = 0, accessed = 0;
    int haveTimes = GetFileTimes(source, &created, &written, &accessed);
    // "F": a compound file is copied whole, not just its content stream.
    FileObject* in = FileOpen(source, L"rbF");
    if (!in) return 0;
    int32_t size = GetFileObjectSize(in);
    FileObject* out = size >= 0 ? FileOpen(target, L"wb") : nullptr;
    if (!out) {
        FileClose(in);
        return 0;
    }
    uint8_t buffer[2048];
    int ok = 1;
    for (int32_t left = size; left > 0 && ok;) {
        int32_t piece = left < 2048 ? left : 2048;
        if (FileRead(buffer, 1, piece, in) != piece || FileWrite(buffer, 1, piece, out) != piece) ok = 0;
        left -= piece;
    }
    FileClose(in);
    if (FileFlush(out) != 0 || FileError(out) != 0) ok = 0;
    if (FileClose(out) != 0) ok = 0;
    if (!ok) return 0;
    if (haveTimes) SetFileTimes(target, &created, &written, &accessed);
    return 1;
}

int MoveFileByCopy(const wchar_t* source, const wchar_t* target, int keepExisting) {
    if (keepExisting && FileExists(target)) return 0;
    if (!CopyFileContents(source, target, keepExisting)) return 0;
    // A source that stays is not a move: say so, the copy is kept.
    return RemoveFile(source) == 0 ? 1 : 0;
}

void GetFileDateTimeText(const wchar_t* path, wchar_t* dateText, wchar_t* timeText) {
    HANDLE h = OpenExisting(path, GENERIC_READ, FILE_SHARE_READ);
    FILETIME written, local;
    SYSTEMTIME t;
    bool ok = h != INVALID_HANDLE_VALUE && GetFileTime(h, nullptr, nullptr, &written) &&
              FileTimeToLocalFileTime(&written, &local) && FileTimeToSystemTime(&local, &t);
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    if (!ok) {
        if (dateText) wcscpy(dateText, L"-");
        if (timeText) wcscpy(timeText, L"-");
        return;
    }
    if (dateText) swprintf(dateText, 16, L"%02d.%02d.%04d", t.wDay, t.wMonth, t.wYear);
    if (timeText) swprintf(timeText, 16, L"%02d:%02d:%02d", t.wHour, t.wMinute, t.wSecond);
}

void GetFileDateText(wchar_t* out, const wchar_t* path) { GetFileDateTimeText(path, out, nullptr); }
void GetFileTimeText(wchar_t* out, const wchar_t* path) { GetFileDateTimeText(path, nullptr, out); }

void GetShellDisplayName(const wchar_t* path, wchar_t* out) {
    bool made = false;
    HANDLE h = OpenExisting(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
    } else {
        // Only a new file is made, never an existing one opened for writing.
        h = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            made = true;
        }
    }
    SHFILEINFOW info{};
    DWORD_PTR answered = SHGetFileInfoW(path, 0, &info, sizeof(info),
                                         SHGFI_DISPLAYNAME | SHGFI_TYPENAME | SHGFI_ATTRIBUTES);
    if (made) DeleteFileW(path);
    if (answered && info.szDisplayName[0]) {
        wcsncpy(out, info.szDisplayName, 260);
        out[260] = 0;
    } else {
        wcsncpy(out, path, 260);
        out[260] = 0;
    }
}

int RunProgramInItsFolder(const wchar_t* commandLine) {
    wchar_t program[522];
    const wchar_t* arguments = nullptr;
    SplitCommandLine(commandLine, program, 522, &arguments);
    SavedPlace saved;
    wchar_t folder[522] = L"";
    const wchar_t* name = program;
    wchar_t* slash = wcsrchr(program, L'\\');
    if (slash) {
        size_t n = size_t(slash - program);
        wcsncpy(folder, program, n);
        folder[n] = 0;
        if (n == 2 && folder[1] == L':') wcscat(folder, L"\\");
        name = slash + 1;
    } else if (program[0] && program[1] == L':') {
        folder[0] = program[0];
        folder[1] = L':';
        folder[2] = 0;
        name = program + 2;
    }
    std::wstring line;
    int result = 0;
    bool entered = true;
    if (folder[0]) {
        if (folder[1] == L':') SetCurrentDrive(towlower(folder[0]) - L'a');
        entered = SetCurrentFolder(folder) == 0;
        // Named relative to its folder, so that no other copy on the search
        // path is started instead.
        line = L"\".\\";
        line += name;
        line += L"\"";
    } else {
        line = L"\"";
        line += name;
        line += L"\"";
    }
    if (arguments && *arguments) {
        line += L" ";
        line += arguments;
    }
    if (entered) result = RunCommandLine(line.c_str(), SW_SHOWNORMAL);
    if (result < 32) {
        BaseFormattedMessage(nullptr, kTextCannotStart, kTextCannotStartTitle, 48, commandLine);
        result = 0;
    }
    saved.Restore();
    return result;
}

int FolderExists(const wchar_t* path) {
    if (!path || !path[0]) return 0;
    wchar_t d[261], f[261], n[261], e[261];
    int flags = SplitPath(path, d, f, n, e);
    if (flags & kPathIsNetwork) {
        wchar_t rest[522];
        wcscpy(rest, f);
        wcscat(rest, n);
        wcscat(rest, e);
        if (wcscmp(rest, L"\\") == 0 || rest[0] == 0) return 1;
    }
    size_t length = wcslen(path);
    if (path[1] == L':' && (length == 2 || (length == 3 && path[2] == L'\\')))
        return IsDriveAbsent(towlower(path[0]) - L'a') ? 0 : 1;
    wchar_t p[261];
    wcsncpy(p, path, 260);
    p[260] = 0;
    size_t pl = wcslen(p);
    if (pl && p[pl - 1] == L'\\') p[--pl] = 0;
    if (pl <= 1) return 1;
    if (wcscmp(p, L".") == 0 || wcscmp(p, L"..") == 0) return 1;
    FolderSearch s;
    int found = FindFirstEntry(p, &s, 16);
    int result = found == 0 && (s.attributes & kDosFolder) ? 1 : 0;
    EndFind(&s);
    return result;
}

int CreateFolder(const wchar_t* path, int stay) {
    SavedPlace saved;
    if (!saved.ok || !path) return 0;
    wchar_t d[261], f[261], n[261], e[261];
    int flags = SplitPath(path, d, f, n, e);
    if (flags & kPathHasWildcard) return 0;
    auto fail = [&]() {
        saved.Restore();
        return 0;
    };
    if (flags & kPathIsNetwork) {
        wchar_t root[262];
        wcscpy(root, d);
        wcscat(root, L"\\");
        if (SetCurrentFolder(root) != 0) return fail();
    } else if ((flags & kPathHasDrive) && !SetCurrentDrive(towlower(d[0]) - L'a')) {
        // A drive without a folder of its own is entered at its root.
        wchar_t root[4] = {d[0], L':', L'\\', 0};
        if (SetCurrentFolder(root) != 0) return fail();
    }
    if (flags & kPathHasFolder) {
        size_t fl = wcslen(f);
        if (fl > 1 && f[fl - 1] == L'\\') f[fl - 1] = 0;
        if (SetCurrentFolder(f) != 0) return fail();
    }
    wchar_t leaf[522];
    wcscpy(leaf, n);
    wcscat(leaf, e);
    if (!leaf[0] || !CreateDirectoryW(leaf, nullptr)) return fail();
    SetCurrentFolder(leaf);
    if (!stay) saved.Restore();
    return 1;
}

int CreateFolderTree(const wchar_t* path, int stay) {
    wchar_t full[261];
    if (!path || wcslen(path) > 260) return 0;
    wcscpy(full, path);
    int exists = 0;
    if (!NormalizePath(full, nullptr, &exists) || exists) return 0;
    SetTrailingBackslash(full, 0);
    size_t start;
    if (full[0] == L'\\' && full[1] == L'\\') {
        const wchar_t* server = wcschr(full + 2, L'\\');
        const wchar_t* share = server ? wcschr(server + 1, L'\\') : nullptr;
        if (!share) return 0;
        wchar_t root[261];
        wcsncpy(root, full, size_t(share - full) + 1);
        root[share - full + 1] = 0;
        if (SetCurrentFolder(root) != 0) return 0;
        start = size_t(share - full) + 1;
    } else {
        SetCurrentDrive(towlower(full[0]) - L'a');
        start = 3;
    }
    // Enter the folders that exist, then create the rest one by one.
    size_t i = start;
    wchar_t prefix[261];
    for (;;) {
        while (full[i] && full[i] != L'\\') ++i;
        wcsncpy(prefix, full, i);
        prefix[i] = 0;
        if (SetCurrentFolder(prefix) != 0) break;
        if (!full[i]) return 0;  // everything existed
        ++i;
    }
    for (;;) {
        wcsncpy(prefix, full, i);
        prefix[i] = 0;
        if (!CreateFolder(prefix, stay)) return 0;
        if (!full[i]) return 1;
        ++i;
        while (full[i] && full[i] != L'\\') ++i;
    }
}

int CreateFolderPath(const wchar_t* path) {
    if (!path) return 0;
    size_t length = wcslen(path);
    if (length < 2 || length > 260) return 0;
    size_t i;
    if (path[1] == L':') i = 3;
    else if (path[0] == L'\\' && path[1] == L'\\') i = 2;
    else return 0;
    // A folder already there (the settings folder at every start) needs no
    // look at each folder on its path.
    const DWORD attributes = GetFileAttributesW(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return 1;
    wchar_t prefix[261];
    for (;; ++i) {
        if (i < length && path[i] != L'\\') continue;
        wcsncpy(prefix, path, i);
        prefix[i] = 0;
        if (i > 3 || (i == length && i > 2)) {
            if (!FolderExists(prefix) && !CreateFolder(prefix, 0)) return 0;
        }
        if (i >= length) return 1;
    }
}

int RemoveFolder(const wchar_t* path) { return path && RemoveDirectoryW(path) ? 0 : -1; }

namespace {
int CopyFolderTreeInner(const wchar_t* target, const wchar_t* source, TextFile* log, int move) {
    int result = 1;
    wchar_t pattern[261];
    if (!JoinPath(source, pattern, L"*.*")) return 0;
    FolderSearch s;
    for (int found = FindFirstEntry(pattern, &s, 16); found == 0; found = FindNextEntry(&s)) {
        if (!(s.attributes & kDosFolder) || (s.attributes & (kDosHidden | kDosSystem)) || s.name[0] == L'.') continue;
        wchar_t from[261], to[261];
        if (!JoinPath(source, from, s.name)) {
            result = 0;
            continue;
        }
        if (target) {
            if (!JoinPath(target, to, s.name)) {
                result = 0;
                continue;
            }
            SavedPlace here;
            CreateFolderTree(to, 0);
            here.Restore();
            if (!FolderExists(to)) result = 0;
            result &= CopyFolderTreeInner(to, from, log, move);
            if (move && RemoveFolder(from) != 0) result = 0;
        } else {
            result &= CopyFolderTreeInner(nullptr, from, log, move);
            if (RemoveFolder(from) != 0) result = 0;
        }
    }
    EndFind(&s);
    for (int found = FindFirstEntry(pattern, &s, 0); found == 0; found = FindNextEntry(&s)) {
        wchar_t from[261], to[261];
        if (!JoinPath(source, from, s.name)) {
            result = 0;
            continue;
        }
        if (!target) {
            if (RemoveFile(from) != 0) result = 0;
            continue;
        }
        if (!JoinPath(target, to, s.name)) {
            result = 0;
            continue;
        }
        int keep = gCopyKeepExisting;
        if (gCopyAsk && FileExists(to)) {
            HCURSOR wait = SetCursor(LoadCursorW(nullptr, IDC_ARROW));
            int answer = BaseFormattedMessage(nullptr, kTextReplaceFile, reinterpret_cast<uintptr_t>(L"Quillora Viewer"), 295, to);
            SetCursor(wait);
            if (answer == 6) {
                keep = 0;
            } else if (answer == 10) {
                gCopyKeepExisting = keep = 0;
                gCopyAsk = 0;
            } else if (answer == 11) {
                gCopyKeepExisting = keep = 1;
                gCopyAsk = 0;
            } else {
                keep = 1;
            }
        }
        result &= move ? MoveFileByCopy(from, to, keep) : CopyFileContents(from, to, keep);
        if (log) {
            wchar_t line[300];
            swprintf(line, 300, L"FILE:%ls*0\n", to);
            WriteTextLine(line, log);
        }
    }
    EndFind(&s);
    return result;
}
}  // namespace

int CopyFolderTree(const wchar_t* target, const wchar_t* source, TextFile* log, int move, int keepExisting,
                   int ask) {
    if (!source) return 0;
    gCopyKeepExisting = keepExisting;
    gCopyAsk = ask;
    return CopyFolderTreeInner(target, source, log, move);
}

int DeleteFolderTree(const wchar_t* folder) {
    int emptied = CopyFolderTree(nullptr, folder, nullptr, 1, 0, 0);
    return emptied && RemoveFolder(folder) == 0 ? 1 : 0;
}
