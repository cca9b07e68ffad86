#include "ole/view3_shell_open_least.h"

#include <windows.h>

#include <cwchar>
#include <string>

#include "base/string_functions.h"
#include "base/run_command_line.h"

namespace {

// The default value of a key, environment strings expanded.
bool ReadDefaultValue(HKEY root, const wchar_t* path, std::wstring* out) {
    HKEY key;
    if (RegOpenKeyExW(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    wchar_t buffer[2048];
    DWORD size = sizeof buffer - sizeof(wchar_t);
    DWORD type = 0;
    const LONG got = RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (got != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
    buffer[size / sizeof(wchar_t)] = 0;
    if (type == REG_EXPAND_SZ) {
        wchar_t expanded[2048];
        const DWORD n = ExpandEnvironmentStringsW(buffer, expanded, 2048);
        if (n == 0 || n > 2048) return false;
        *out = expanded;
    } else {
        *out = buffer;
    }
    return !out->empty();
}

// A class key's default value: the user's own classes first, then the
// machine's (the merged view does not always show the user's).
bool ReadClassValue(const std::wstring& key, std::wstring* out) {
    return ReadDefaultValue(HKEY_CURRENT_USER, (L"Software\\Classes\\" + key).c_str(), out) ||
           ReadDefaultValue(HKEY_CLASSES_ROOT, key.c_str(), out);
}

int RunWithArgument(const std::wstring& command, const wchar_t* text) {
    wchar_t quoted[2048];
    QuoteCommandArgument(text, quoted, 2048);
    wchar_t line[4096];
    if (!quoted[0] || !FillCommandArgument(command.c_str(), quoted, line, 4096)) return 0;
    return RunCommandLine(line, SW_SHOWNORMAL) > 0 ? 1 : 0;
}

}  // namespace

void QuoteCommandArgument(const wchar_t* text, wchar_t* out, int capacity) {
    std::wstring result;
    if (!wcspbrk(text, L" \t\"") && text[0]) {
        result = text;
    } else {
        // The rules by which a program splits its command line: backslashes
        // count only before a quote, so those are doubled and the quote
        // escaped.
        result = L"\"";
        size_t backslashes = 0;
        for (const wchar_t* p = text; *p; ++p) {
            if (*p == L'\\') {
                ++backslashes;
                continue;
            }
            if (*p == L'"') result.append(backslashes * 2 + 1, L'\\');
            else result.append(backslashes, L'\\');
            backslashes = 0;
            result += *p;
        }
        result.append(backslashes * 2, L'\\');
        result += L"\"";
    }
    if (int(result.size()) >= capacity) {
        out[0] = 0;
        return;
    }
    wcscpy(out, result.c_str());
}

bool FillCommandArgument(const wchar_t* command, const wchar_t* argument, wchar_t* out, int capacity) {
    std::wstring line = command;
    size_t at = line.find(L"%1");
    if (at == std::wstring::npos) {
        line += L" ";
        line += argument;
    } else {
        size_t from = at, length = 2;
        // The argument brings its own quotes.
        if (at > 0 && line[at - 1] == L'"' && at + 2 < line.size() && line[at + 2] == L'"') {
            from = at - 1;
            length = 4;
        }
        line.replace(from, length, argument);
    }
    if (int(line.size()) >= capacity) return false;
    wcscpy(out, line.c_str());
    return true;
}

int OpenFileWithHtmlHandler(const wchar_t* text) {
    if (!text || !text[0]) return 0;
    std::wstring type;
    std::wstring command;
    if (ReadClassValue(L".htm", &type)) ReadClassValue(type + L"\\shell\\open\\command", &command);
    if (command.empty()) return 0;
    return RunWithArgument(command, text);
}

int RunMailToCommand(const wchar_t* text) {
    if (!text || !text[0]) return 0;
    const wchar_t* key = L"Software\\Classes\\MailTo\\Shell\\Open\\Command";
    std::wstring command;
    if (!ReadDefaultValue(HKEY_CURRENT_USER, key, &command) && !ReadDefaultValue(HKEY_LOCAL_MACHINE, key, &command))
        return 0;
    return RunWithArgument(command, text);
}
