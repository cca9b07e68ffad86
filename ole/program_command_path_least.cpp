#include "ole/program_command_path_least.h"

#include <windows.h>

#include <cwchar>
#include <string>

int CutCommandAfterProgram(const wchar_t* command, wchar_t* out, int capacity) {
    if (!command || !out || capacity <= 0) return 0;
    std::wstring text = command;
    size_t at = text.find(L".exe");
    if (at == std::wstring::npos) at = text.find(L".EXE");
    if (at != std::wstring::npos) {
        text.resize(at + 4);
        if (command[0] == L'"') text += L'"';
    }
    if (int(text.size()) >= capacity) return 0;
    wcscpy(out, text.c_str());
    return 1;
}

int GetProgramCommandPath(const wchar_t* name, wchar_t* out, int capacity) {
    if (!name || !name[0]) return 0;
    const std::wstring key = std::wstring(name) + L"\\shell\\open\\command";
    wchar_t command[1024] = L"";
    LONG size = sizeof command;
    if (RegQueryValueW(HKEY_CLASSES_ROOT, key.c_str(), command, &size) != ERROR_SUCCESS || !command[0]) return 0;
    command[1023] = 0;
    return CutCommandAfterProgram(command, out, capacity);
}
