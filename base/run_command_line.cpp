#include "base/run_command_line.h"

#include <windows.h>

#include <cwchar>
#include <string>

namespace {
bool NamesFile(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}
}  // namespace

void SplitCommandLine(const wchar_t* line, wchar_t* program, int capacity, const wchar_t** arguments) {
    if (capacity <= 0) return;
    program[0] = 0;
    *arguments = L"";
    if (!line) return;
    std::wstring part;
    const wchar_t* rest;
    if (line[0] == L'"') {
        const wchar_t* close = wcschr(line + 1, L'"');
        part.assign(line + 1, close ? size_t(close - line - 1) : wcslen(line + 1));
        rest = close ? close + 1 : line + wcslen(line);
    } else {
        // Up to the first blank after the first dot; while that names no
        // file, the next blank after a later dot is tried.
        const wchar_t* dot = wcschr(line, L'.');
        const wchar_t* blank = dot ? wcschr(dot, L' ') : nullptr;
        const wchar_t* chosen = blank;
        while (blank && !NamesFile(std::wstring(line, size_t(blank - line)))) {
            const wchar_t* nextDot = wcschr(blank, L'.');
            blank = nextDot ? wcschr(nextDot, L' ') : nullptr;
            if (blank && NamesFile(std::wstring(line, size_t(blank - line)))) chosen = blank;
        }
        if (!chosen) chosen = line + wcslen(line);
        part.assign(line, size_t(chosen - line));
        rest = chosen;
    }
    while (*rest == L' ') ++rest;
    *arguments = rest;
    wcsncpy(program, part.c_str(), size_t(capacity - 1));
    program[capacity - 1] = 0;
}

int RunCommandLine(const wchar_t* commandLine, int) {
    if (!commandLine || !commandLine[0]) return 0;
    wchar_t program[1024];
    const wchar_t* arguments = nullptr;
    SplitCommandLine(commandLine, program, 1024, &arguments);
    if (!program[0]) return 0;
    std::wstring line = L"\"";
    line += program;
    line += L"\"";
    if (arguments && *arguments) {
        line += L" ";
        line += arguments;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    const wchar_t* application = wcschr(program, L'\\') ? program : nullptr;
    if (!CreateProcessW(application, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return 0;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 32;
}
