#include "base/paths.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <cstdlib>
#include <ctime>

#include "base/file_layer.h"
#include "base/file_text_standins.h"
#include "base/files_by_name.h"
#include "base/folder_search.h"

namespace {

constexpr size_t kPathCap = 261;

void CopyOut(wchar_t* out, const wchar_t* from, size_t n) {
    if (!out) return;
    if (n > kPathCap - 1) n = kPathCap - 1;
    wcsncpy(out, from, n);
    out[n] = 0;
}

bool IsSlash(wchar_t c) { return c == L'\\' || c == L'/'; }

// Length of the server-and-share prefix of a network path, or 0.
size_t NetworkPrefixLength(const wchar_t* p) {
    if (!(p[0] == L'\\' && p[1] == L'\\')) return 0;
    const wchar_t* server = wcschr(p + 2, L'\\');
    if (!server || !server[1]) return 0;
    const wchar_t* shareEnd = wcschr(server + 1, L'\\');
    return shareEnd ? size_t(shareEnd - p) : wcslen(p);
}

struct SavedPlace {
    wchar_t folder[MAX_PATH + 1];
    bool ok;
};

void SavePlace(SavedPlace& s) { s.ok = GetCurrentDirectoryW(MAX_PATH + 1, s.folder) > 0; }
void RestorePlace(const SavedPlace& s) {
    if (s.ok) SetCurrentDirectoryW(s.folder);
}

// Per thread: a document read beside the main thread resolves its links too.
thread_local wchar_t gRelativeResult[2 * kPathCap + 8];

}  // namespace

int SplitPathPlain(const wchar_t* path, wchar_t* drive, wchar_t* folder, wchar_t* name, wchar_t* extension) {
    wchar_t d[kPathCap], f[kPathCap], n[kPathCap], e[kPathCap];
    if (!drive) drive = d;
    if (!folder) folder = f;
    if (!name) name = n;
    if (!extension) extension = e;
    drive[0] = folder[0] = name[0] = extension[0] = 0;
    if (!path) return 0;
    int flags = 0;
    const wchar_t* p = path;
    if (p[0] && p[1] == L':') {
        CopyOut(drive, p, 2);
        flags |= kPathHasDrive;
        p += 2;
    }
    const wchar_t* lastSlash = nullptr;
    for (const wchar_t* q = p; *q; ++q)
        if (IsSlash(*q)) lastSlash = q;
    if (lastSlash) {
        CopyOut(folder, p, size_t(lastSlash - p + 1));
        flags |= kPathHasFolder;
        p = lastSlash + 1;
    }
    const wchar_t* dot = wcsrchr(p, L'.');
    size_t nameLength = dot ? size_t(dot - p) : wcslen(p);
    CopyOut(name, p, nameLength);
    if (nameLength) flags |= kPathHasName;
    if (dot) {
        CopyOut(extension, dot, wcslen(dot));
        flags |= kPathHasExtension;
    }
    if (wcspbrk(path, L"?*")) flags |= kPathHasWildcard;
    return flags;
}

int SplitPath(const wchar_t* path, wchar_t* drive, wchar_t* folder, wchar_t* name, wchar_t* extension) {
    if (!path) return SplitPathPlain(path, drive, folder, name, extension);
    const wchar_t* p = path;
    while (*p == L' ' || *p == L'\t') ++p;
    size_t prefix = NetworkPrefixLength(p);
    if (!prefix) return SplitPathPlain(path, drive, folder, name, extension);
    wchar_t rest[kPathCap + 2] = L"Z:";
    wcsncat(rest, p + prefix, kPathCap - 3);
    int flags = SplitPathPlain(rest, nullptr, folder, name, extension);
    if (drive) CopyOut(drive, p, prefix);
    return (flags & ~kPathHasDrive) | kPathIsNetwork;
}

void MakePath(wchar_t* out, const wchar_t* drive, const wchar_t* folder, const wchar_t* name,
              const wchar_t* extension) {
    wchar_t result[2 * kPathCap] = L"";
    const wchar_t* d = drive ? drive : L"";
    while (*d == L' ' || *d == L'\t') ++d;
    size_t prefix = NetworkPrefixLength(d);
    if (prefix) {
        wcsncat(result, d, prefix);
    } else if (d[0]) {
        result[0] = d[0];
        result[1] = L':';
        result[2] = 0;
    }
    if (folder && folder[0]) {
        if (prefix && !IsSlash(folder[0])) wcscat(result, L"\\");
        wcsncat(result, folder, kPathCap);
        if (!IsSlash(folder[wcslen(folder) - 1])) wcscat(result, L"\\");
    }
    if (name) wcsncat(result, name, kPathCap);
    if (extension && extension[0]) {
        if (extension[0] != L'.') wcscat(result, L".");
        wcsncat(result, extension, kPathCap);
    }
    CopyOut(out, result, wcslen(result));
}

void ChangeExtension(const wchar_t* path, wchar_t* out, const wchar_t* extension) {
    wchar_t d[kPathCap], f[kPathCap], n[kPathCap];
    SplitPath(path, d, f, n, nullptr);
    MakePath(out, d, f, n, extension);
}

namespace {
int JoinChecked(const wchar_t* head, const wchar_t* tail, wchar_t* out) {
    size_t h = wcslen(head), t = wcslen(tail);
    bool needSlash = h && !IsSlash(head[h - 1]);
    if (h + t + (needSlash ? 1 : 0) > 260) return 0;
    wchar_t result[kPathCap];
    wcscpy(result, head);
    if (needSlash) wcscat(result, L"\\");
    wcscat(result, tail);
    wcscpy(out, result);
    return 1;
}
}  // namespace

int JoinPath(const wchar_t* folder, wchar_t* out, const wchar_t* name) {
    return JoinChecked(folder ? folder : L"", name ? name : L"", out);
}

int MakeSiblingPath(const wchar_t* path, wchar_t* out, const wchar_t* name) {
    wchar_t head[kPathCap];
    GetDriveAndFolder(path, head);
    return JoinChecked(head, name ? name : L"", out);
}

int MakePathInSubfolder(const wchar_t* path, wchar_t* out, const wchar_t* subfolder, const wchar_t* name) {
    wchar_t head[kPathCap];
    GetDriveAndFolder(path, head);
    const wchar_t* sub = subfolder ? subfolder : L"";
    const wchar_t* n = name ? name : L"";
    if (wcslen(head) + wcslen(sub) + wcslen(n) + 1 > 260) return 0;
    wchar_t result[kPathCap];
    wcscpy(result, head);
    wcscat(result, sub);
    return JoinChecked(result, n, out);
}

void GetFileNameWithExtension(const wchar_t* path, wchar_t* out) {
    wchar_t n[kPathCap], e[kPathCap];
    SplitPath(path, nullptr, nullptr, n, e);
    MakePath(out, nullptr, nullptr, n, e);
}

void GetExtension(const wchar_t* path, wchar_t* out) { SplitPath(path, nullptr, nullptr, nullptr, out); }

void GetDriveAndFolder(const wchar_t* path, wchar_t* out) {
    wchar_t d[kPathCap], f[kPathCap];
    SplitPath(path, d, f, nullptr, nullptr);
    MakePath(out, d, f, nullptr, nullptr);
}

void SetTrailingBackslash(wchar_t* path, int flag) {
    if (!path || !path[0]) return;
    size_t n = wcslen(path);
    if (flag) {
        if (path[n - 1] != L'\\' && n < 260) wcscat(path, L"\\");
    } else if (path[n - 1] == L'\\') {
        path[n - 1] = 0;
    }
}

int IsAbsolutePath(const wchar_t* path) {
    if (!path) return 0;
    if (path[0] == L'\\' && path[1] == L'\\') return 1;
    return path[0] && path[1] == L':' && path[2] == L'\\' ? 1 : 0;
}

int GetParentFolder(const wchar_t* path, wchar_t* out) {
    if (!path) return 0;
    size_t n = wcslen(path);
    if (n && path[n - 1] == L'\\') --n;  // a trailing backslash belongs to the last component
    size_t cut = 0;
    for (size_t i = n; i > 1; --i) {
        if (path[i - 1] == L'\\') {
            cut = i;
            break;
        }
    }
    if (cut <= 1) return 0;
    if (cut == 2 && path[0] == L'\\' && path[1] == L'\\') return 0;
    CopyOut(out, path, cut);
    return 1;
}

void ShortenPathForMenu(wchar_t* out, const wchar_t* path, int n) {
    size_t length = wcslen(path);
    if (int(length) <= n || path[1] != L':') {
        CopyOut(out, path, length);
        return;
    }
    const wchar_t* file = wcsrchr(path, L'\\');
    if (!file) {
        CopyOut(out, path, n > 4 ? size_t(n - 4) : 0);
        wcscat(out, L"...");
        return;
    }
    ++file;
    size_t fileLength = wcslen(file);
    wchar_t result[kPathCap * 2] = L"";
    const wchar_t* p = path;
    bool first = true;
    while (p < file) {
        const wchar_t* slash = wcschr(p, L'\\');
        size_t component = size_t(slash - p + 1);
        if (wcslen(result) + component + fileLength + 4 < size_t(n)) {
            wcsncat(result, p, component);
        } else {
            if (first) wcsncat(result, path, 3);
            else wcscat(result, L"...\\");
            break;
        }
        first = false;
        p = slash + 1;
    }
    size_t used = wcslen(result);
    if (used + fileLength < size_t(n)) {
        wcscat(result, file);
    } else if (size_t(n) > used + 3) {
        wcsncat(result, file, size_t(n) - used - 3);
        wcscat(result, L"...");
    }
    CopyOut(out, result, wcslen(result));
}

void GetFullPath(wchar_t* out, const wchar_t* path) {
    SavedPlace saved;
    SavePlace(saved);
    wchar_t d[kPathCap], f[kPathCap], n[kPathCap], e[kPathCap];
    int flags = SplitPath(path, d, f, n, e);
    if (flags & kPathIsNetwork) {
        wchar_t folder[kPathCap * 2];
        wcscpy(folder, d);
        wcscat(folder, f);
        if (SetCurrentFolder(folder) != 0) {
            CopyOut(out, path, wcslen(path));
            RestorePlace(saved);
            return;
        }
    } else {
        if (flags & kPathHasDrive) SetCurrentDrive(towlower(d[0]) - L'a');
        if (flags & kPathHasFolder) {
            size_t fl = wcslen(f);
            if (fl > 1 && f[fl - 1] == L'\\') f[fl - 1] = 0;
            SetCurrentFolder(f);
        }
    }
    wchar_t current[kPathCap];
    if (!GetCurrentFolder(current, kPathCap)) current[0] = 0;
    size_t cl = wcslen(current);
    if (cl && current[cl - 1] == L'\\') current[cl - 1] = 0;
    wchar_t result[kPathCap * 3];
    swprintf(result, kPathCap * 3, L"%ls%lc%ls%ls", current, L'\\', n, e);
    CopyOut(out, result, wcslen(result));
    RestorePlace(saved);
}

int NormalizePath(wchar_t* path, const wchar_t* defaultExtension, int* exists) {
    if (exists) *exists = 0;
    if (!path || !path[0]) return 0;
    wchar_t result[kPathCap * 2] = L"";
    const wchar_t* rest = path;
    if (path[1] == L':') {
        wcsncat(result, path, 2);
        rest = path + 2;
    } else if (path[0] == L'\\' && path[1] == L'\\') {
        const wchar_t* server = wcschr(path + 2, L'\\');
        if (!server) return 0;
        size_t prefix = NetworkPrefixLength(path);
        if (!prefix) return 0;
        wcsncat(result, path, prefix);
        rest = path + prefix;
    } else {
        wchar_t current[kPathCap];
        if (!GetCurrentFolder(current, kPathCap)) return 0;
        wcsncat(result, current, 2);
    }
    if (!rest[0]) return 0;
    if (rest[0] != L'\\') {
        wchar_t current[kPathCap];
        if (!GetCurrentFolder(current, kPathCap)) return 0;
        const wchar_t* folder = current[1] == L':' ? current + 2 : current;
        wcscat(result, folder);
        size_t rl = wcslen(result);
        if (!rl || result[rl - 1] != L'\\') wcscat(result, L"\\");
    }
    size_t start = wcslen(result);
    if (start + wcslen(rest) > 260) return 0;
    wcscat(result, rest);
    // Dot components, in one pass from the left.
    for (size_t i = start; result[i];) {
        if (result[i] == L'\\' && result[i + 1] == L'.' && result[i + 2] == L'.' &&
            (result[i + 3] == L'\\' || result[i + 3] == 0)) {
            size_t before = i;
            while (before > 0 && result[before - 1] != L'\\') --before;
            if (before > 0) {
                // Remove "\component\.." keeping what follows.
                std::memmove(result + before - 1, result + i + 3, (wcslen(result + i + 3) + 1) * sizeof(wchar_t));
                i = before - 1;
                continue;
            }
        } else if (result[i] == L'\\' && result[i + 1] == L'.' && result[i + 2] == L'\\') {
            std::memmove(result + i, result + i + 2, (wcslen(result + i + 2) + 1) * sizeof(wchar_t));
            continue;
        }
        ++i;
    }
    if (defaultExtension && defaultExtension[0] && !wcschr(result, L'.')) {
        if (defaultExtension[0] != L'.') wcscat(result, L".");
        wcscat(result, defaultExtension);
    }
    if (wcslen(result) > 260) return 0;
    wcscpy(path, result);
    if (exists) {
        if (defaultExtension) {
            FileObject* f = FileOpen(path, L"rb");
            if (f) {
                *exists = 1;
                FileClose(f);
            }
        } else {
            SavedPlace saved;
            SavePlace(saved);
            if (SetCurrentFolder(path) == 0) *exists = 1;
            RestorePlace(saved);
        }
    }
    return 1;
}

const wchar_t* MakeRelativePath(const wchar_t* base, const wchar_t* target) {
    wchar_t* out = gRelativeResult;
    auto unchanged = [&]() {
        wcsncpy(out, target, 2 * kPathCap);
        out[2 * kPathCap] = 0;
        return out;
    };
    const wchar_t* cut = wcsrchr(base, L'\\');
    if (!cut || cut == base) return unchanged();
    size_t baseLength = size_t(cut - base);  // the folder, without its backslash
    const wchar_t* b = base;
    const wchar_t* t = target;
    if (base[1] == L':') {
        if (!(target[0] && target[1] == L':' && target[0] == base[0])) return unchanged();
        b += 2;
        t += 2;
    }
    const wchar_t* baseEnd = base + baseLength;
    if (*b == L'\\' && *t == L'\\') {
        // Common leading components, compared without regard to case.
        for (;;) {
            if (b >= baseEnd) break;
            const wchar_t* bn = b + 1;
            while (bn < baseEnd && *bn != L'\\') ++bn;
            const wchar_t* tn = wcschr(t + 1, L'\\');
            if (!tn) break;
            size_t bl = size_t(bn - b - 1), tl = size_t(tn - t - 1);
            if (bl != tl || filetext::CompareNoCaseN(b + 1, t + 1, int(bl)) != 0) break;
            b = bn;
            t = tn;
        }
    }
    out[0] = 0;
    for (const wchar_t* q = b; q < baseEnd; ++q)
        if (*q == L'\\') wcscat(out, L"..\\");
    if (*t == L'\\') ++t;
    wcsncat(out, t, 2 * kPathCap - wcslen(out));
    return out;
}

const wchar_t* ResolveRelativePath(const wchar_t* base, const wchar_t* relative) {
    wchar_t* out = gRelativeResult;
    if (relative[0] && relative[1] == L':') {
        wcsncpy(out, relative, 2 * kPathCap);
        out[2 * kPathCap] = 0;
        return out;
    }
    wchar_t work[kPathCap * 2];
    wcsncpy(work, base, kPathCap);
    work[kPathCap] = 0;
    size_t driveLength = work[0] && work[1] == L':' ? 2 : 0;
    wchar_t* after = work + driveLength;
    if (relative[0] == L'\\') {
        *after = 0;
        wcsncat(work, relative, kPathCap);
    } else {
        wchar_t* last = wcsrchr(after, L'\\');
        if (last) {
            last[1] = 0;
        } else {
            wcscpy(after, L"\\");
        }
        const wchar_t* r = relative;
        while (r[0] == L'.' && r[1] == L'.' && r[2] == L'\\') {
            size_t n = wcslen(after);
            // Go up one folder: drop the last component and keep its backslash before.
            if (n > 1) {
                after[n - 1] = 0;
                wchar_t* up = wcsrchr(after, L'\\');
                if (up) up[1] = 0;
                else wcscpy(after, L"\\");
            }
            r += 3;
        }
        wcsncat(work, r, kPathCap);
    }
    wcsncpy(out, work, 2 * kPathCap);
    out[2 * kPathCap] = 0;
    return out;
}

void GetFileNameRules(const wchar_t* root, wchar_t* forbidden, int* longestComponent, int* longestExtension,
                      wchar_t* separator) {
    if (forbidden) wcscpy(forbidden, L"?\"/<>*|:");
    wchar_t r[kPathCap + 1];
    wcsncpy(r, root ? root : L"", kPathCap - 1);
    r[kPathCap - 1] = 0;
    SetTrailingBackslash(r, 1);
    DWORD maxComponent = 0;
    if (!GetVolumeInformationW(r, nullptr, 0, nullptr, &maxComponent, nullptr, nullptr, 0)) {
        // The volume cannot be asked: the rules the system applies anyway.
    }
    if (longestComponent) *longestComponent = 255;
    if (longestExtension) *longestExtension = 0;
    if (separator) *separator = 0;
}

int ContainsNoneOf(const wchar_t* text, const wchar_t* characters) {
    if (!text || !text[0]) return 1;
    return wcspbrk(text, characters) ? 0 : 1;
}

namespace {
// The rules' volume: the path's drive or share, else the current one.
void VolumeOf(const wchar_t* path, wchar_t* root) {
    size_t prefix = path ? NetworkPrefixLength(path) : 0;
    if (prefix) {
        CopyOut(root, path, prefix);
    } else if (path && path[0] && path[1] == L':') {
        CopyOut(root, path, 2);
    } else {
        wchar_t current[kPathCap];
        if (!GetCurrentFolder(current, kPathCap)) current[0] = 0;
        size_t p = NetworkPrefixLength(current);
        CopyOut(root, current, p ? p : 2);
    }
}

int CheckComponent(const wchar_t* path, const wchar_t* forbidden) {
    size_t end = wcslen(path);
    size_t count = 0;
    for (size_t i = end; i > 0; --i) {
        wchar_t c = path[i - 1];
        if (c == L'\\' || c == L':') break;
        if (c < 32 || c == 127) return 2;
        ++count;
    }
    if (count == 0) return 2;
    if (count >= 255) return 8;
    wchar_t n[kPathCap], e[kPathCap], whole[2 * kPathCap];
    SplitPath(path, nullptr, nullptr, n, e);
    wcscpy(whole, n);
    wcscat(whole, e);
    return ContainsNoneOf(whole, forbidden) ? 0 : 2;
}
}  // namespace

int ValidateFileName(const wchar_t* path) {
    if (!path) return 1;
    wchar_t trimmed[kPathCap * 2];
    wcsncpy(trimmed, path, kPathCap * 2 - 1);
    trimmed[kPathCap * 2 - 1] = 0;
    size_t n = wcslen(trimmed);
    while (n && (trimmed[n - 1] == L' ' || trimmed[n - 1] == L'\t')) trimmed[--n] = 0;
    if (!n) return 1;
    wchar_t root[kPathCap], forbidden[16];
    VolumeOf(trimmed, root);
    GetFileNameRules(root, forbidden, nullptr, nullptr, nullptr);
    return CheckComponent(trimmed, forbidden);
}

int IsValidFileName(const wchar_t* name) {
    if (!name) return 0;
    const wchar_t* p = name;
    while (*p == L' ' || *p == L'\t') ++p;
    if (!*p || wcspbrk(name, L"\\:")) return 0;
    wchar_t root[kPathCap], forbidden[16];
    VolumeOf(nullptr, root);
    GetFileNameRules(root, forbidden, nullptr, nullptr, nullptr);
    return CheckComponent(name, forbidden) == 0 ? 1 : 0;
}

int CheckPath(const wchar_t* path) {
    SavedPlace saved;
    SavePlace(saved);
    wchar_t d[kPathCap], f[kPathCap], n[kPathCap], e[kPathCap];
    int flags = SplitPath(path, d, f, n, e);
    int result = 0;
    if (flags & kPathIsNetwork) {
        if (wcscmp(f, L"\\") != 0) {
            wchar_t folder[kPathCap * 2];
            wcscpy(folder, d);
            wcscat(folder, f);
            SetTrailingBackslash(folder, 0);
            FolderSearch s;
            int found = FindFirstEntry(folder, &s, 16);
            EndFind(&s);
            if (found != 0) result |= 4;
        }
    } else {
        if ((flags & kPathHasDrive) && !SetCurrentDrive(towlower(d[0]) - L'a')) {
            RestorePlace(saved);
            return 1;
        }
        if (flags & kPathHasFolder) {
            size_t fl = wcslen(f);
            if (fl > 1 && f[fl - 1] == L'\\') f[fl - 1] = 0;
            if (SetCurrentFolder(f) != 0) result |= 4;
        }
    }
    if (!result && (flags & (kPathHasName | kPathHasExtension)) && !(flags & kPathHasWildcard))
        result = ValidateFileName(path);
    RestorePlace(saved);
    return result;
}

int GetCurrentDrive() {
    wchar_t current[MAX_PATH + 1];
    if (!GetCurrentDirectoryW(MAX_PATH + 1, current) || current[1] != L':') return -1;
    return towlower(current[0]) - L'a';
}

int SetCurrentDrive(int index) {
    if (index < 0 || index > 25) return 0;
    if (index == GetCurrentDrive()) return 1;
    // "X:" alone resolves to the folder the process keeps for that drive.
    wchar_t drive[3] = {wchar_t(L'A' + index), L':', 0};
    wchar_t folder[MAX_PATH + 1];
    DWORD n = GetFullPathNameW(drive, MAX_PATH + 1, folder, nullptr);
    if (n > 0 && n <= MAX_PATH) return SetCurrentDirectoryW(folder) ? 1 : 0;
    return 0;
}

wchar_t* GetCurrentFolder(wchar_t* out, int capacity) {
    wchar_t system[MAX_PATH + 1];
    DWORD got = GetCurrentDirectoryW(MAX_PATH + 1, system);
    if (!got || got > MAX_PATH || capacity <= 0) return nullptr;
    wchar_t result[MAX_PATH + 2];
    size_t rootLength = NetworkPrefixLength(system);
    if (rootLength) {
        CopyOut(result, system, rootLength);
        wcscat(result, L"\\");
        rootLength += 1;
    } else {
        CopyOut(result, system, 3);
        rootLength = wcslen(result);
    }
    // Each following component as the disk spells it.
    const wchar_t* p = system + (rootLength <= wcslen(system) ? rootLength : wcslen(system));
    while (*p) {
        const wchar_t* slash = wcschr(p, L'\\');
        size_t n = slash ? size_t(slash - p) : wcslen(p);
        wchar_t probe[MAX_PATH + 2];
        CopyOut(probe, system, size_t(p - system) + n);
        WIN32_FIND_DATAW data;
        HANDLE h = FindFirstFileW(probe, &data);
        size_t used = wcslen(result);
        if (h != INVALID_HANDLE_VALUE && wcslen(data.cFileName) == n) {
            wcsncat(result, data.cFileName, MAX_PATH - used);
        } else {
            wcsncat(result, p, n < MAX_PATH - used ? n : MAX_PATH - used);
        }
        if (h != INVALID_HANDLE_VALUE) FindClose(h);
        if (!slash) break;
        wcscat(result, L"\\");
        p = slash + 1;
    }
    size_t rl = wcslen(result);
    if (rl > 3 && result[rl - 1] == L'\\') result[--rl] = 0;
    if (int(rl) >= capacity) return nullptr;
    wcscpy(out, result);
    return out;
}

int GetCurrentFolderOk(wchar_t* out, int capacity) { return GetCurrentFolder(out, capacity) ? 1 : 0; }
int SetCurrentFolder(const wchar_t* path) { return path && SetCurrentDirectoryW(path) ? 0 : -1; }
int SetCurrentFolderChecked(const wchar_t* path) { return SetCurrentFolder(path) == 0 ? 1 : 0; }

int GetFileSystemKind(const wchar_t* path) {
    wchar_t root[4] = L"C:\\";
    if (path && path[0] && path[1] == L':') root[0] = path[0];
    else {
        int d = GetCurrentDrive();
        if (d < 0) return 0;
        root[0] = wchar_t(L'A' + d);
    }
    wchar_t name[64];
    if (!GetVolumeInformationW(root, nullptr, 0, nullptr, nullptr, nullptr, name, 64)) return 0;
    if (filetext::CompareNoCase(name, L"FAT") == 0 || filetext::CompareNoCase(name, L"FAT32") == 0) return 1;
    if (filetext::CompareNoCase(name, L"NTFS") == 0) return 3;
    return 0;
}

uint32_t GetDriveFreeSpaceKb(wchar_t driveLetter) {
    wchar_t root[4] = {driveLetter, L':', L'\\', 0};
    DWORD sectors, bytes, freeClusters, total;
    if (!GetDiskFreeSpaceW(root, &sectors, &bytes, &freeClusters, &total)) return 0;
    return uint32_t(sectors * bytes * (freeClusters / 1024));
}

int IsDriveAbsent(int index) {
    if (index < 0 || index > 31) return 1;
    return (GetLogicalDrives() >> index) & 1 ? 0 : 1;
}

int ListLogicalDrives(int capacity, wchar_t* out) {
    DWORD drives = GetLogicalDrives();
    int written = 0;
    for (int i = 0; i < 26; ++i) {
        if (!((drives >> i) & 1)) continue;
        if (written * 4 + 4 + 1 >= capacity) break;
        if (out) {
            wchar_t* p = out + written * 4;
            p[0] = wchar_t(L'A' + i);
            p[1] = L':';
            p[2] = L'\\';
            p[3] = 0;
        }
        ++written;
    }
    if (!written) return 0;
    if (out) out[written * 4] = 0;
    return written * 4 + 1;
}

int GetDriveKind(const wchar_t* path, wchar_t* out) {
    if (out) out[0] = 0;
    if (!path || !path[0]) return kDriveNone;
    wchar_t root[4] = {wchar_t(towlower(path[0])), L':', L'\\', 0};
    int kind;
    switch (GetDriveTypeW(root)) {
    case DRIVE_REMOVABLE: kind = kDriveRemovable; break;
    case DRIVE_FIXED:
    case DRIVE_RAMDISK: kind = kDriveFixed; break;
    case DRIVE_REMOTE: kind = kDriveNetwork; break;
    case DRIVE_CDROM: kind = kDriveCd; break;
    default: return kDriveNone;
    }
    if (!out) return kind;
    if (kind == kDriveNetwork) {
        wchar_t local[3] = {root[0], L':', 0};
        DWORD size = 96;
        if (WNetGetConnectionW(local, out, &size) != NO_ERROR) out[0] = 0;
    } else if (kind == kDriveFixed) {
        if (!GetVolumeInformationW(root, out, 96, nullptr, nullptr, nullptr, nullptr, 0)) out[0] = 0;
    }
    return kind;
}

int IsDriveUnusable(wchar_t driveLetter) {
    SavedPlace saved;
    SavePlace(saved);
    wchar_t root[4] = {driveLetter, L':', L'\\', 0};
    int result = SetCurrentDirectoryW(root) ? 0 : 1;
    RestorePlace(saved);
    return result;
}

namespace {
// Creates the file as the name is chosen: 1 made, 0 taken, -1 the folder
// cannot take files at all.
int ReserveName(const wchar_t* path) {
    HANDLE h = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
        return 1;
    }
    DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS || error == ERROR_ACCESS_DENIED) return 0;
    return -1;
}
}  // namespace

int MakeTempFileName(const wchar_t* prefix, wchar_t* out) {
    out[0] = 0;
    wchar_t folder[MAX_PATH + 1];
    DWORD n = GetTempPathW(MAX_PATH + 1, folder);
    if (!n || n > MAX_PATH) return 0;
    wchar_t head[kPathCap];
    wcsncpy(head, folder, 250);
    head[250] = 0;
    wcsncat(head, prefix ? prefix : L"", 4);
    srand(unsigned(time(nullptr)));
    int r = rand() % 32768;
    for (int tries = 0; tries < 10000; ++tries) {
        r = (r + 1) % 10000;
        wchar_t name[kPathCap + 16];
        swprintf(name, kPathCap + 16, L"%ls%04d.TMP", head, r);
        if (wcslen(name) > 260) return 0;
        int reserved = ReserveName(name);
        if (reserved < 0) return 0;
        if (reserved > 0) {
            wcscpy(out, name);
            return 1;
        }
    }
    return 0;
}

int MakeUniqueTempName(const wchar_t* folder, wchar_t* out) {
    if (!folder || !folder[0]) return MakeTempFileName(L"~dv", out);
    for (int k = 0x7CFF; k >= 0; --k) {
        wchar_t name[16];
        swprintf(name, 16, L"~dv%04x.tmp", k);
        wchar_t path[kPathCap];
        if (!JoinPath(folder, path, name)) return 0;
        int reserved = ReserveName(path);
        if (reserved < 0) return 0;
        if (reserved > 0) {
            wcscpy(out, path);
            return 1;
        }
    }
    return 0;
}
