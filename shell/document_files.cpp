/*
 * Covers three small needs of document files: the default extensions, the backup made before a
 * save and the 16-bit password verifier. The backup takes its extension from the shared
 * gExtensions record, while the verifier is computed from its arguments alone.
 */
#include "shell/document_files.h"

#include <windows.h>

#include <cstring>
#include <cwchar>

#include "services/language_file.h"
#include "shell/version_texts.h"
#include "shell/view_options.h"

void FormatVersionText(wchar_t* out, int capacity) {
    swprintf(out, size_t(capacity), L"%ls (rev %ls)", kProductNameWithYear, kBuildNumber);
}

namespace {
DefaultExtensions gExtensions = {L"qld", L"qlv", L"bak"};
}  // namespace

void SetDefaultExtensions() { gExtensions = DefaultExtensions{L"qld", L"qlv", L"bak"}; }

const DefaultExtensions& GetDefaultExtensions() { return gExtensions; }

// After a 1 the file is no longer at path, only at backupPath. A 0 means either backups are off or
// the move failed; backupPath is empty in both cases.
int MakeBackupBeforeSave(const wchar_t* path, wchar_t* backupPath, bool) {
    backupPath[0] = 0;
    if (!(GlobalViewOptions(1) & kOptionBackupBeforeSave)) {
        // The old file is only replaced once the new one is complete.
        return 0;
    }
    wchar_t backup[MAX_PATH + 8];
    wcsncpy(backup, path, MAX_PATH);
    // wcsncpy leaves no terminator when the path fills the count. The 8 extra places take the
    // suffix: 260 characters, ".bak" and the terminator need 265 of 268.
    backup[MAX_PATH] = 0;
    wchar_t* dot = wcsrchr(backup, L'.');
    wchar_t* slash = wcsrchr(backup, L'\\');
    // Only a dot after the last backslash starts an extension: "C:\a.b\letter" becomes
    // "C:\a.b\letter.bak".
    if (dot && (!slash || dot > slash)) *dot = 0;
    wcscat(backup, L".");
    wcscat(backup, gExtensions.backup);
    // MoveFileW fails if the target exists. DeleteFileW refuses a read-only file, hence the second
    // try with normal attributes.
    if (GetFileAttributesW(backup) != INVALID_FILE_ATTRIBUTES && !DeleteFileW(backup)) {
        SetFileAttributesW(backup, FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(backup);
    }
    if (!MoveFileW(path, backup)) {
        wchar_t text[300] = L"", title[100] = L"";
        GetLanguageString(TEXT_ID(16018), text, 300);
        GetLanguageString(TEXT_ID(16001), title, 100);
        MessageBoxW(GetFocus(), text, title, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    wcscpy(backupPath, backup);
    return 1;
}

uint16_t ComputePasswordVerifier(const wchar_t* password, bool asAnsi) {
    if (!password || !password[0]) return 0;
    unsigned char bytes[16] = {};
    int count;
    if (asAnsi) {
        count = WideCharToMultiByte(CP_ACP, 0, password, -1, reinterpret_cast<char*>(bytes), 16, nullptr, nullptr);
        // The converted length includes the terminator, so one is taken off.
        count = count > 0 ? count - 1 : int(strnlen(reinterpret_cast<char*>(bytes), 16));
    } else {
        // Keeps just the low byte of each character, so U+0141 counts as 0x41.
        for (count = 0; count < 15 && password[count]; ++count) bytes[count] = uint8_t(password[count]);
    }
    if (count > 15) count = 15;
    uint16_t result = 0xCE4B;
    for (int i = 0; i < count; ++i) {
        uint32_t value = (uint32_t(bytes[i]) << (i + 1)) & 0xFFFF;
        // Moves bit 15 round to bit 0: 0x61 as the ninth byte gives 0xC200, then 0x4201. For the
        // password "a" the result is 0xCE4B ^ 0xC2 ^ 1 = 0xCE88.
        value = (value & 0x7FFF) | (value >> 15);
        result ^= uint16_t(value);
    }
    const size_t length = wcslen(password);
    return uint16_t(result ^ uint16_t(length < 15 ? length : 15));
}

bool CheckPasswordVerifier(uint16_t verifier, const wchar_t* password, bool asAnsi) {
    return verifier == ComputePasswordVerifier(password, asAnsi);
}
