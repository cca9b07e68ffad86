/*
 * Turns the build's Unix paths into Windows paths on drive Z: and gives tests scratch folders that
 * are removed with their object. The data, corpus and output paths all go through WindowsPathOf,
 * so a change there reaches each of them.
 */
#include "tests/support/test_paths.h"

#include <windows.h>

#include <atomic>
#include "test_locations.h"

std::wstring WindowsPathOf(const char* unixPath) {
    std::wstring out = L"Z:";
    // "/a/b" becomes "Z:\a\b". Bytes are widened one by one, not decoded as UTF-8; the cast keeps
    // those above 0x7F from turning negative first.
    for (const char* p = unixPath; *p; ++p) out += (*p == '/') ? L'\\' : wchar_t(static_cast<unsigned char>(*p));
    return out;
}

std::wstring TestDataPath(const wchar_t* name) { return WindowsPathOf(QLV_TEST_DATA) + L"\\" + name; }
// The corpus beside the checkout, or where QLV_CORPUS_DIR (a Unix path)
// says, for checkouts that do not sit beside it.
static std::wstring CorpusFolder() {
    char named[1024];
    DWORD n = GetEnvironmentVariableA("QLV_CORPUS_DIR", named, sizeof named);
    // An unset variable gives 0 and a value too long gives the size it needs, which is not below
    // 1024; both fall back to QLV_CORPUS.
    return WindowsPathOf(n > 0 && n < sizeof named ? named : QLV_CORPUS);
}

std::wstring CorpusPath(const wchar_t* name) { return CorpusFolder() + L"\\" + name; }

bool CorpusAvailable() {
    DWORD attr = GetFileAttributesW(CorpusFolder().c_str());
    return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring BuildOutputPath(const wchar_t* name) {
    std::wstring dir = WindowsPathOf(QLV_BUILD_DIR) + L"\\test-output";
    CreateDirectoryW(dir.c_str(), nullptr);
    return dir + L"\\" + name;
}

namespace {
void RemoveTree(const std::wstring& dir) {
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = fd.cFileName;
            if (name == L"." || name == L"..") continue;
            std::wstring full = dir + L"\\" + name;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(full);
            } else {
                // A read-only file cannot be deleted until its attribute is cleared.
                SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(full.c_str());
            }
        } while (FindNextFileW(h, &fd));
        FindClose(h);
    }
    SetFileAttributesW(dir.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryW(dir.c_str());
}
std::atomic<int> scratchCounter{0};
}  // namespace

ScratchFolder::ScratchFolder() {
    wchar_t temp[MAX_PATH + 1];
    GetTempPathW(MAX_PATH, temp);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::wstring candidate = std::wstring(temp) + L"qlvtest-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                 std::to_wstring(scratchCounter++);
        // Creation fails for a folder that already exists, so a leftover name moves on to the next
        // number. After 1000 failures path stays empty.
        if (CreateDirectoryW(candidate.c_str(), nullptr)) {
            path = candidate;
            return;
        }
    }
}

ScratchFolder::~ScratchFolder() {
    // With an empty path RemoveTree would search "\*", the root of the current drive.
    if (!path.empty()) RemoveTree(path);
}
