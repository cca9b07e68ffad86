#include "pictures/linked_picture_path.h"

#include <windows.h>

#include <cwchar>
#include <cwctype>

namespace {

wchar_t linkDocument[MAX_PATH + 1] = {};

bool IsDeviceName(const wchar_t* part, size_t n) {
    // The name before any extension, without trailing spaces or dots.
    size_t end = 0;
    while (end < n && part[end] != L'.') ++end;
    while (end > 0 && (part[end - 1] == L' ' || part[end - 1] == L'.')) --end;
    wchar_t name[16];
    if (end == 0 || end >= 16) return false;
    for (size_t i = 0; i < end; ++i) name[i] = wchar_t(towupper(part[i]));
    name[end] = 0;
    static const wchar_t* kDevices[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
    for (const wchar_t* d : kDevices)
        if (wcscmp(name, d) == 0) return true;
    if (end == 4 && (wcsncmp(name, L"COM", 3) == 0 || wcsncmp(name, L"LPT", 3) == 0) && name[3] >= L'1' &&
        name[3] <= L'9')
        return true;
    // Superscript digits count as device numbers too.
    if (end == 4 && (wcsncmp(name, L"COM", 3) == 0 || wcsncmp(name, L"LPT", 3) == 0) &&
        (name[3] == 0xB9 || name[3] == 0xB2 || name[3] == 0xB3))
        return true;
    return false;
}

// Length of the "\\server\share" at the start of a UNC path, 0 when none.
size_t ShareLength(const wchar_t* p) {
    if (p[0] != L'\\' || p[1] != L'\\') return 0;
    const wchar_t* server = p + 2;
    const wchar_t* slash = wcschr(server, L'\\');
    if (!slash || slash == server) return 0;
    const wchar_t* share = slash + 1;
    const wchar_t* end = share;
    while (*end && *end != L'\\' && *end != L'/') ++end;
    if (end == share) return 0;
    return size_t(end - p);
}

}  // namespace

void SetLinkDocumentPath(const wchar_t* documentPath) {
    linkDocument[0] = 0;
    if (documentPath) {
        wcsncpy(linkDocument, documentPath, MAX_PATH);
        linkDocument[MAX_PATH] = 0;
        for (wchar_t* c = linkDocument; *c; ++c)
            if (*c == L'/') *c = L'\\';
    }
}

const wchar_t* GetLinkDocumentPath() { return linkDocument[0] ? linkDocument : nullptr; }

bool CheckLinkedPicturePath(const wchar_t* path, const wchar_t* documentPath, wchar_t* out, int capacity) {
    if (!path || !out || capacity <= 0) return false;
    out[0] = 0;
    const size_t n = wcslen(path);
    if (n == 0 || n >= size_t(capacity)) return false;
    for (size_t i = 0; i <= n; ++i) out[i] = path[i] == L'/' ? L'\\' : path[i];
    for (size_t i = 0; i < n; ++i)
        if (out[i] < 0x20) return false;
    size_t rootEnd = 0;
    if (iswalpha(out[0]) && out[0] < 0x80 && out[1] == L':' && out[2] == L'\\') {
        rootEnd = 3;
    } else if (out[0] == L'\\' && out[1] == L'\\') {
        // No "\\.\" or "\\?\" device paths; a share only where the document is.
        if (out[2] == L'.' || out[2] == L'?') return false;
        const size_t share = ShareLength(out);
        if (!share || out[share] != L'\\' || !documentPath) return false;
        wchar_t document[MAX_PATH + 1];
        const size_t dn = wcslen(documentPath);
        if (dn > MAX_PATH) return false;
        for (size_t i = 0; i <= dn; ++i) document[i] = documentPath[i] == L'/' ? L'\\' : documentPath[i];
        if (document[2] == L'.' || document[2] == L'?') return false;
        const size_t documentShare = ShareLength(document);
        if (documentShare != share || _wcsnicmp(document, out, share) != 0) return false;
        rootEnd = share + 1;
    } else {
        return false;  // relative, rooted without a drive, or "\??\"
    }
    // No stream suffix or further drive: no colon after the root.
    if (wcschr(out + rootEnd, L':')) return false;
    // No device name in any part.
    const wchar_t* part = out + rootEnd;
    while (*part) {
        const wchar_t* end = wcschr(part, L'\\');
        const size_t len = end ? size_t(end - part) : wcslen(part);
        if (IsDeviceName(part, len)) return false;
        if (!end) break;
        part = end + 1;
    }
    // The share's own parts are names of the server, not files, but a
    // device name there is refused as well.
    if (rootEnd > 3) {
        const wchar_t* server = out + 2;
        const wchar_t* slash = wcschr(server, L'\\');
        if (IsDeviceName(server, size_t(slash - server))) return false;
    }
    return true;
}

bool IsLinkedPathDiskFile(const wchar_t* checkedPath) {
    HANDLE h = CreateFileW(checkedPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info = {};
    const bool disk = GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
                      !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    CloseHandle(h);
    return disk;
}
