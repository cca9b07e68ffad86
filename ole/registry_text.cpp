#include "ole/registry_text.h"

#include <windows.h>

#include <cwchar>
#include <string>

#include "base/files_by_name.h"
#include "base/paths.h"
#include "base/text_file.h"
#include "ole/other_programs.h"
#include "services/program_folders.h"

namespace {

constexpr int kLineRoom = 2048;
constexpr int kValueRoom = 262;  // 261 characters
constexpr wchar_t kFileType[] = L"QLV";

struct RootPrefix {
    const wchar_t* text;
    HKEY key;
};
const RootPrefix kRoots[] = {
    {L"[HKEY_CLASSES_ROOT\\", HKEY_CLASSES_ROOT},
    {L"[HKEY_LOCAL_MACHINE\\", HKEY_LOCAL_MACHINE},
    {L"[HKEY_CURRENT_USER\\", HKEY_CURRENT_USER},
};

// One line of at most 2048 characters with a backslash dropped before a
// backslash or a quote; false at the end of the file. A longer line is
// read to its end and comes back marked too long.
bool ReadUnescapedLine(TextFile* file, std::wstring* line, bool* tooLong) {
    wchar_t buffer[kLineRoom + 1];
    const int n = ReadTextLine(buffer, kLineRoom + 1, file);
    if (n < 0) return false;
    *tooLong = n > kLineRoom;
    if (*tooLong) {
        buffer[kLineRoom] = 0;
        // The rest of the line goes.
        while (ReadTextLine(buffer, kLineRoom + 1, file) > kLineRoom) {
        }
    }
    line->clear();
    for (const wchar_t* p = buffer; *p; ++p) {
        if (p[0] == L'\\' && (p[1] == L'\\' || p[1] == L'"')) ++p;
        *line += *p;
    }
    while (!line->empty() && (line->back() == L'\r' || line->back() == L'\n')) line->pop_back();
    return true;
}

void StripQuotes(std::wstring* text) {
    if (!text->empty() && text->front() == L'"') text->erase(0, 1);
    if (!text->empty() && text->back() == L'"') text->pop_back();
}

// Creates or opens the key path below the root one component at a time;
// ERROR_SUCCESS with the last key open.
LONG CreateKeyPath(HKEY root, const std::wstring& path, HKEY* out) {
    HKEY current = root;
    size_t from = 0;
    while (from <= path.size()) {
        size_t cut = path.find(L'\\', from);
        if (cut == std::wstring::npos) cut = path.size();
        const std::wstring component = path.substr(from, cut - from);
        from = cut + 1;
        if (component.empty()) continue;
        HKEY next;
        const LONG result =
            RegCreateKeyExW(current, component.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &next, nullptr);
        if (current != root) RegCloseKey(current);
        if (result != ERROR_SUCCESS) return result;
        current = next;
    }
    if (current == root) return ERROR_INVALID_PARAMETER;
    *out = current;
    return ERROR_SUCCESS;
}

bool WriteFormatted(TextFile* file, const wchar_t* format, ...) {
    wchar_t text[2 * kLineRoom];
    va_list arguments;
    va_start(arguments, format);
    const int n = vswprintf(text, 2 * kLineRoom, format, arguments);
    va_end(arguments);
    if (n < 0) return false;
    // Every block ends with one more line end.
    return EncodeText(text, n, file) >= 0 && EncodeText(L"\r\n", 2, file) >= 0;
}

}  // namespace

int RegisterShellVerbs(const wchar_t*, const wchar_t*) { return 1; }

int ImportRegistryText(const wchar_t* path) {
    TextFile* file = OpenTextFile(path, kTextRead);
    if (!file) return -1;
    std::wstring keyLine, valueLine;
    bool keyTooLong = false, valueTooLong = false;
    // The header.
    ReadUnescapedLine(file, &keyLine, &keyTooLong);
    while (ReadUnescapedLine(file, &keyLine, &keyTooLong)) {
        // The writer ends every entry with an empty line: it stands for no
        // entry, so that the pairs of lines stay in step.
        if (keyLine.empty() && !keyTooLong) continue;
        if (!ReadUnescapedLine(file, &valueLine, &valueTooLong)) valueLine.clear();
        if (keyTooLong || valueTooLong) continue;
        const RootPrefix* root = nullptr;
        for (const RootPrefix& r : kRoots)
            if (keyLine.compare(0, wcslen(r.text), r.text) == 0) root = &r;
        if (!root || keyLine.back() != L']') continue;
        const std::wstring keyPath = keyLine.substr(wcslen(root->text), keyLine.size() - wcslen(root->text) - 1);
        HKEY key;
        const LONG created = CreateKeyPath(root->key, keyPath, &key);
        if (created != ERROR_SUCCESS) {
            CloseTextFile(file);
            return int(created);
        }
        const size_t equals = valueLine.find(L'=');
        if (equals != std::wstring::npos) {
            std::wstring name = valueLine.substr(0, equals), value = valueLine.substr(equals + 1);
            StripQuotes(&name);
            StripQuotes(&value);
            if (!name.empty() && name[0] == L'@') name.clear();
            RegSetValueExW(key, name.empty() ? nullptr : name.c_str(), 0, REG_SZ,
                           reinterpret_cast<const BYTE*>(value.c_str()), DWORD((value.size() + 1) * sizeof(wchar_t)));
        }
        RegCloseKey(key);
    }
    return CloseTextFile(file);
}

int IsShellOpenCommandOurs(int skip, const wchar_t* programPath) {
    if (skip || !programPath) return 0;
    const std::wstring key = std::wstring(L"SOFTWARE\\Classes\\") + kFileType + L"\\shell\\open\\command";
    wchar_t value[kValueRoom];
    HKEY root = HasWindowsRegistryKey() ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    if (!ReadRegistryText(root, key.c_str(), nullptr, value, kValueRoom)) return 0;
    const std::wstring ours = std::wstring(L"\"") + programPath + L"\" /Shell";
    return _wcsicmp(value, ours.c_str()) == 0 ? 1 : 0;
}

int EscapeRegistryString(const wchar_t* source, wchar_t* destination, int capacity, int quote) {
    std::wstring text = quote ? L"\\\"" : L"";
    for (const wchar_t* p = source; p && *p; ++p) {
        if (*p == L'\\') text += L'\\';
        text += *p;
    }
    if (quote) text += L"\\\"";
    if (int(text.size()) >= capacity) {
        if (capacity > 0) destination[0] = 0;
        return 0;
    }
    wcscpy(destination, text.c_str());
    return 1;
}

int WriteShellVerbEntries(TextFile* file, const wchar_t* root, const wchar_t* command, const wchar_t* verb,
                          const wchar_t* secondDdeCommand, int verbType) {
    wchar_t key[kLineRoom];
    if (swprintf(key, kLineRoom, L"%ls\\%ls\\shell\\%ls", root, kFileType, verb) < 0) return 0;
    const bool printing = verbType == kVerbPrint || verbType == kVerbPrintTo;
    bool ok = WriteFormatted(file,
                             printing ? L"[%ls\\command]\r\n@=\"%ls /Shell /Minimized\"\r\n"
                                      : L"[%ls\\command]\r\n@=\"%ls /Shell\"\r\n",
                             key, command);
    ok = ok && WriteFormatted(file,
                              verbType == kVerbPrintTo
                                  ? L"[%ls\\ddeexec]\r\n@=\"[%ls(\\\"%%2,%%3,%%4\\\",\\\"%%1\\\")]\"\r\n"
                                  : L"[%ls\\ddeexec]\r\n@=\"[%ls(\\\"%%1\\\")]\"\r\n",
                              key, verb);
    ok = ok && WriteFormatted(file, L"[%ls\\ddeexec\\Application]\r\n@=\"%ls\"\r\n", key, kFileType);
    ok = ok && WriteFormatted(file, L"[%ls\\ddeexec\\Topic]\r\n@=\"control\"\r\n", key);
    if (verbType == kVerbPrint)
        ok = ok && WriteFormatted(file, L"[%ls\\ddeexec\\ifexec]\r\n@=\"[%ls(\\\"%%1\\\")]\"\r\n", key,
                                  secondDdeCommand);
    if (verbType == kVerbPrintTo)
        ok = ok && WriteFormatted(file, L"[%ls\\ddeexec\\ifexec]\r\n@=\"[%ls(\\\"%%2,%%3,%%4\\\",\\\"%%1\\\")]\"\r\n",
                                  key, secondDdeCommand);
    return ok ? 1 : 0;
}

int RegisterFileTypes(const wchar_t* programFolder, const wchar_t* programBaseName, int force) {
    if (!programFolder || !programFolder[0] || !programBaseName || !programBaseName[0]) return 1;
    std::wstring program = programFolder;
    if (program.back() != L'\\') program += L'\\';
    program += programBaseName;
    program += L".exe";
    if (!force && IsShellOpenCommandOurs(0, program.c_str())) return 1;

    wchar_t command[kLineRoom];
    if (!EscapeRegistryString(program.c_str(), command, kLineRoom, 1)) return 0;
    const wchar_t* root =
        HasWindowsRegistryKey() ? L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes" : L"HKEY_CURRENT_USER\\SOFTWARE\\Classes";
    // A file of our own making, created under a fresh name, is the only
    // text imported.
    wchar_t path[kValueRoom];
    if (!MakeTempFileName(L"reg", path)) return 0;
    TextFile* file = OpenTextFile(path, kTextWrite | kTextUtf16Le);
    if (!file) {
        RemoveFile(path);
        return 0;
    }
    bool ok = WriteTextLine(L"Windows Registry Editor Version 5.00", file) >= 0;
    ok = ok && WriteLineEnd(file) >= 0;
    ok = ok && WriteShellVerbEntries(file, root, command, L"open", nullptr, kVerbOpen);
    ok = ok && WriteShellVerbEntries(file, root, command, L"print", L"PrintAndQuit", kVerbPrint);
    ok = ok && WriteShellVerbEntries(file, root, command, L"printto", L"PrintToAndQuit", kVerbPrintTo);
    ok = CloseTextFile(file) == 0 && ok;
    ok = ok && ImportRegistryText(path) == 0;
    RemoveFile(path);
    return ok ? 1 : 0;
}
