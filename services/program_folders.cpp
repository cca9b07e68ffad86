#include "services/program_folders.h"

#include <shlobj.h>

#include <cwchar>

#include "services/application_record.h"
#include "services/language_file.h"
#include "services/shell_text.h"

namespace {
wchar_t gFolderBuffer[261];
wchar_t gMakerFolder[261];

void AppendText(wchar_t* buffer, const wchar_t* text) {
    size_t used = wcslen(buffer);
    CopyWideText(buffer + used, text, int(261 - used));
}

void EnsureBackslash(wchar_t* buffer) {
    size_t n = wcslen(buffer);
    if (n > 0 && buffer[n - 1] != L'\\' && n < 260) {
        buffer[n] = L'\\';
        buffer[n + 1] = 0;
    }
}

// installFolder with exactly one trailing backslash, then the sub-folder.
void InstallFolderPlus(const wchar_t* sub) {
    CopyWideText(gFolderBuffer, App().installFolder, 261);
    EnsureBackslash(gFolderBuffer);
    AppendText(gFolderBuffer, sub);
    if (*sub) EnsureBackslash(gFolderBuffer);
}

// A language text used as a folder name, with a trailing backslash.
void AppendFolderText(wchar_t* buffer, uint32_t textId) {
    wchar_t name[100] = L"";
    GetLanguageString(textId, name, 100);
    AppendText(buffer, name);
    EnsureBackslash(buffer);
}
}  // namespace

void ResetMakerFolderCache() { gMakerFolder[0] = 0; }

wchar_t* GetPersonalFolder(wchar_t* buffer) {
    buffer[0] = 0;
    if (SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, buffer) != S_OK || !buffer[0]) {
        HKEY key;
        buffer[0] = 0;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\microsoft\\windows\\currentversion\\explorer\\shell folders", 0,
                          KEY_READ, &key) == ERROR_SUCCESS) {
            DWORD type = 0, size = 260 * sizeof(wchar_t);
            if (RegQueryValueExW(key, L"Personal", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
                    ERROR_SUCCESS ||
                type != REG_SZ)
                buffer[0] = 0;
            buffer[259] = 0;
            RegCloseKey(key);
        }
        if (!buffer[0]) CopyWideText(buffer, App().programFolder, 261);
    }
    EnsureBackslash(buffer);
    return buffer;
}

wchar_t* GetMakerFolder(wchar_t* buffer) {
    if (!gMakerFolder[0]) {
        wchar_t computed[261];
        if (App().portableMode)
            CopyWideText(computed, App().programFolder, 261);
        else
            GetPersonalFolder(computed);
        EnsureBackslash(computed);
        AppendFolderText(computed, TEXT_ID(18485));
        wchar_t fromProfile[261] = L"";
        GetProfileStringW(L"Dravinel", L"DravinelPath", computed, fromProfile, 260);
        CopyWideText(gMakerFolder, fromProfile[0] ? fromProfile : computed, 261);
        EnsureBackslash(gMakerFolder);
    }
    CopyWideText(buffer, gMakerFolder, 261);
    return buffer;
}

const wchar_t* GetProgramFolder(int kind) {
    switch (kind) {
    case kFolderInstall: InstallFolderPlus(L""); break;
    case kFolderInstallParts: InstallFolderPlus(L"inst"); break;
    case kFolderConverters: InstallFolderPlus(L"w4w"); break;
    case kFolderHtmlHelp:
        CopyWideText(gFolderBuffer, App().programFolder, 261);
        AppendText(gFolderBuffer, L"html\\");
        break;
    case kFolderMakerDocuments:
        GetMakerFolder(gFolderBuffer);
        AppendFolderText(gFolderBuffer, TEXT_ID(18484));
        break;
    case kFolderPersonal: GetPersonalFolder(gFolderBuffer); break;
    case kFolderSettings:
        GetMakerFolder(gFolderBuffer);
        AppendFolderText(gFolderBuffer, TEXT_ID(18486));
        break;
    case kFolderInstallSettings:
        InstallFolderPlus(L"inst");
        AppendFolderText(gFolderBuffer, TEXT_ID(18486));
        break;
    default: CopyWideText(gFolderBuffer, App().programFolder, 261); break;
    }
    return gFolderBuffer;
}

wchar_t* GetProgramFileName(int index, wchar_t* buffer) {
    const ApplicationRecord& app = App();
    const wchar_t* settings = app.settingsFolder;
    switch (index) {
    case kFileResourceLibrary: swprintf(buffer, 261, L"%lsqlres06.dll", app.programFolder); break;
    case kFileShortcutSets: swprintf(buffer, 261, L"%lsqlvkeys.dat", settings); break;
    case kFileUserStrips: swprintf(buffer, 261, L"%lsqlvtools.dat", settings); break;
    case kFileSettings: swprintf(buffer, 261, L"%lsqlvconfig.ini", settings); break;
    case kFileSecondSettings: swprintf(buffer, 261, L"%lsqlvconfig.sys", settings); break;
    case kFileSmartData: swprintf(buffer, 261, L"%lsqlsmart.dat", settings); break;
    case kFileListsData: swprintf(buffer, 261, L"%lsqllists.dat", settings); break;
    case kFileSavedSettings: {
        wchar_t temp[261], name[261];
        if (!GetTempPathW(261, temp) || !GetTempFileNameW(temp, L"qlv", 0, name)) break;
        DeleteFileW(name);
        wchar_t* slash = wcsrchr(name, L'\\');
        if (slash) slash[1] = 0;
        swprintf(buffer, 261, L"%lsqlvsav.ini", name);
        break;
    }
    case kFileFillData: swprintf(buffer, 261, L"%lsqlfill.dat", settings); break;
    case kFileFontCache: swprintf(buffer, 261, L"%ls.fontcache3", settings); break;
    case kFileLanguageTable:
        swprintf(buffer, 261, L"%lslanguage.cfn", app.programFolder);
        if (GetFileAttributesW(buffer) == INVALID_FILE_ATTRIBUTES)
            swprintf(buffer, 261, L"%lslanguage.cfg", app.programFolder);
        break;
    case kFileButtonImages: swprintf(buffer, 261, L"%ls%ls.iwr", app.programFolder, app.programBaseName); break;
    case kFileProfile: swprintf(buffer, 261, L"%lsqlv.ini", settings); break;
    case kFileSettingsStem: swprintf(buffer, 261, L"%lsqlv", settings); break;
    case kFileLanguageResourceStem: swprintf(buffer, 261, L"%ls%ls", app.programFolder, app.programBaseName); break;
    default: break;
    }
    return buffer;
}

void GetAppDataFolder(wchar_t* buffer, int capacity) {
    wchar_t folder[MAX_PATH] = L"";
    if (SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, folder) != S_OK) folder[0] = 0;
    swprintf(buffer, capacity, L"%ls\\Dravinel\\", folder);
}

int GetModulePath(HMODULE module, wchar_t* buffer, int capacity) {
    DWORD n = GetModuleFileNameW(module, buffer, DWORD(capacity));
    if (n >= DWORD(capacity)) n = 0;
    buffer[n] = 0;
    return int(n);
}

void SplitModulePath(HMODULE module, wchar_t* folder, wchar_t* baseName) {
    wchar_t path[261];
    GetModulePath(module, path, 261);
    wchar_t* slash = wcsrchr(path, L'\\');
    const wchar_t* name = slash ? slash + 1 : path;
    if (folder) {
        int n = slash ? int(slash + 1 - path) : 0;
        for (int i = 0; i < n; ++i) folder[i] = path[i];
        folder[n] = 0;
    }
    if (baseName) {
        CopyWideText(baseName, name, 261);
        wchar_t* dot = wcsrchr(baseName, L'.');
        if (dot) *dot = 0;
    }
}

void SetModuleFileName(HMODULE module) {
    ApplicationRecord& app = App();
    GetModulePath(module, app.moduleFileName, 261);
    SplitModulePath(module, app.programFolder, app.programBaseName);
    CopyWideText(app.installFolder, app.programFolder, 261);
}

int DeleteFolderTree(const wchar_t* path, int withContents) {
    int ok = 1;
    if (withContents) {
        wchar_t pattern[MAX_PATH];
        swprintf(pattern, MAX_PATH, L"%ls\\*", path);
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW(pattern, &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                if (found.cFileName[0] == L'.') continue;
                wchar_t child[MAX_PATH];
                swprintf(child, MAX_PATH, L"%ls\\%ls", path, found.cFileName);
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    if (!DeleteFolderTree(child, 1)) ok = 0;
                } else if (!DeleteFileW(child)) {
                    ok = 0;
                }
            } while (FindNextFileW(search, &found));
            FindClose(search);
        }
    }
    if (!RemoveDirectoryW(path)) ok = 0;
    return ok;
}

int HasWindowsRegistryKey() {
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion", 0, KEY_ALL_ACCESS, &key) !=
        ERROR_SUCCESS)
        return 0;
    RegCloseKey(key);
    return 1;
}
