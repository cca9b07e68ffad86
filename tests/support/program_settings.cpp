/*
 * Names the settings folder below a program folder and moves the settings file there.
 */
#include "tests/support/program_settings.h"

#include <windows.h>

std::wstring ProgramSettingsFolder(const std::wstring& folder) { return folder + L"Dravinel\\Settings\\"; }

bool MoveProgramSettingsIntoFolder(const std::wstring& folder) {
    const std::wstring settings = ProgramSettingsFolder(folder);
    // CreateDirectoryW makes one level at a time, so the parent comes first; a folder already
    // there does no harm.
    CreateDirectoryW((folder + L"Dravinel").c_str(), nullptr);
    CreateDirectoryW(settings.c_str(), nullptr);
    const std::wstring beside = folder + L"qlvconfig.ini";
    if (GetFileAttributesW(beside.c_str()) == INVALID_FILE_ATTRIBUTES) return true;
    return MoveFileExW(beside.c_str(), (settings + L"qlvconfig.ini").c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}
