// Folders of the program and the full paths of its files by fixed index.
#pragma once
#include <windows.h>

// Folder kinds of GetProgramFolder.
enum ProgramFolderKind {
    kFolderProgram = 0,
    kFolderInstall = 1,
    kFolderInstallParts = 2,
    kFolderConverters = 4,
    kFolderHtmlHelp = 6,
    kFolderMakerDocuments = 10,
    kFolderPersonal = 11,
    kFolderSettings = 12,
    kFolderInstallSettings = 13,
};

// File indexes of GetProgramFileName.
enum ProgramFileIndex {
    kFileResourceLibrary = 0,
    kFileShortcutSets = 2,
    kFileUserStrips = 3,
    kFileSettings = 4,
    kFileSecondSettings = 5,
    kFileSmartData = 6,
    kFileListsData = 7,
    kFileSavedSettings = 8,
    kFileFillData = 9,
    kFileFontCache = 10,
    kFileLanguageTable = 11,
    kFileButtonImages = 12,
    kFileProfile = 18,
    kFileSettingsStem = 19,
    kFileLanguageResourceStem = 20,
};

// One shared buffer: every result ends with a backslash and stays valid
// until the next call.
const wchar_t* GetProgramFolder(int kind);
// buffer holds 261 characters; indexes without a file leave it unchanged.
wchar_t* GetProgramFileName(int index, wchar_t* buffer);
wchar_t* GetMakerFolder(wchar_t* buffer);
wchar_t* GetPersonalFolder(wchar_t* buffer);
void GetAppDataFolder(wchar_t* buffer, int capacity);
int GetModulePath(HMODULE module, wchar_t* buffer, int capacity);
void SplitModulePath(HMODULE module, wchar_t* folder, wchar_t* baseName);
// Fills moduleFileName, programFolder, programBaseName and installFolder.
void SetModuleFileName(HMODULE module);
int DeleteFolderTree(const wchar_t* path, int withContents);
int HasWindowsRegistryKey();
// Forgets the cached maker folder (the language or the portable mode changed).
void ResetMakerFolderCache();
