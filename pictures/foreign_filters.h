// Graphic import filters of other vendors: the table of every picture
// format the program offers (its own formats first, then the installed
// filters found through the registry), the binding of a filter library by
// its fixed protocol, and a small cache of the metafiles they import.
#pragma once
#include <windows.h>

#include <cstdint>

// Filter kinds; the lowest bit marks the program's own formats.
constexpr uint16_t kFilterBuiltIn = 1;
constexpr uint16_t kFilterSystemGraphics = 2;
constexpr uint16_t kFilterMicrografx = 4;

// Results of an import besides the filter's own.
constexpr int32_t kImportNoFilter = 5307;
constexpr int32_t kImportNoMetafile = 5310;

struct ForeignFilterEntry {
    uint16_t kind;
    wchar_t extension[257];  // without "*."; may hold '*' and '?'
    wchar_t libraryPath[261];
    void* preferences;  // copy of the filter's preference memory (AllocMem), or null
};

// What a filter's import entry is handed: the picture's path and where in
// the file it starts, in one of two layouts.
constexpr uint32_t kForeignFileSpecBytes = 264;
constexpr uint32_t kForeignSpecPathChars = 123;  // and a terminator

// The file description handed to a filter's import entry.
struct ForeignFileSpec {
    uint8_t bytes[kForeignFileSpecBytes];
};

// What the filter fills. The metafile field holds a metafile handle or a
// global block of metafile bits; it is as wide as a handle.
struct ForeignPictureInfo {
    HANDLE metafile;
    int32_t left, top, right, bottom;
    uint16_t inch;
};

// The protocol, all with the Windows calling convention.
using GetFilterInfoFunction = int16_t(WINAPI*)(int16_t version, const wchar_t* settings, HGLOBAL* preferences,
                                               HGLOBAL* fileTypes);
using GetFilterPrefFunction = void(WINAPI*)(HINSTANCE instance, HWND window, HGLOBAL preferences, int16_t flags);
using ImportGrFunction = int16_t(WINAPI*)(HDC dc, uint8_t* fileSpec, ForeignPictureInfo* info, HGLOBAL preferences);

// --- the table ---
int BuildForeignFilterTable();
void FreeForeignFilterTable();
wchar_t** GetForeignFilterNames(int* count);
wchar_t** CopyBuiltInFilterNames(int* count);
void FreeFilterNameCopy(wchar_t** names, int count);
int GetForeignFilterForFile(int index, const wchar_t* path, wchar_t* libraryName, wchar_t* extension);
int FindFilterForExtension(const wchar_t* extension);
int HasFilterPreferences(const wchar_t* extension);
void* CopyStoredFilterPreferences(int index);
void* CopyFilterPreferences(const void* block);
int FindForeignFilterByName(const wchar_t* libraryName);
int EditFilterPreferencesFor(int index, const wchar_t* path, void* preferences);
const ForeignFilterEntry* GetForeignFilterEntry(int index);
int GetForeignFilterCount();
int ParseFilterExtension(const wchar_t* description, wchar_t* extension);
const wchar_t* NextExtensionToken(const wchar_t* list, wchar_t* word);
void AppendExtensionPattern(wchar_t* name, int size, const wchar_t* extension);

// --- binding and import ---
int LoadForeignFilter(const wchar_t* libraryPath, uint16_t kind, HMODULE* library, HMODULE* support,
                      void** preferenceCopy);
int16_t CallGetFilterInfo(HMODULE library, HGLOBAL* preferences, HGLOBAL* fileTypes);
// Runs the filter's own preference dialog over the preference memory.
void CallGetFilterPref(HMODULE library, HINSTANCE instance, HWND window, HGLOBAL preferences, int16_t flags);
int32_t CallImportGr(HMODULE library, uint16_t kind, HDC dc, const wchar_t* picturePath, uint32_t offset,
                     ForeignPictureInfo* info, HGLOBAL preferences);
int32_t ImportWithFilterDll(HDC dc, const void* preferences, uint32_t offset, const wchar_t* picturePath,
                            const wchar_t* libraryPath, uint16_t kind, ForeignPictureInfo* info);
int32_t ImportForeignPicture(uint32_t offset, HDC dc, const wchar_t* picturePath, const wchar_t* extension,
                             const wchar_t* libraryName, const void* preferences, uint16_t importNumber,
                             ForeignPictureInfo* info);
int FindForeignFilter(const wchar_t* extension, const wchar_t* libraryName);
int FindFilterByPattern(const wchar_t* name);
bool MatchFilterPattern(const wchar_t* pattern, const wchar_t* name);
int SetForeignFilterTable(ForeignFilterEntry* entries, int count);
void ResetForeignImports();
void DropCachedImports(const wchar_t* picturePath, int32_t importNumber);
void TouchCachedImport(int index);
int TakeCachedImport(int index, ForeignPictureInfo* info);
void DeleteCachedImport(int index);
void FreeImportCache();
// The preference block a table entry keeps (null when none); setting one
// frees the block it had.
void* GetFilterPreferenceBlock(int index);
int SetFilterPreferenceBlock(int index, void* block);
int NextImportNumberForName(const wchar_t* picturePath);
int MaxImportNumber();
int DropImportsOfFile(const wchar_t* picturePath);
int CachedImportCount();
// A placeable metafile file of an import, and the clipboard's metafile picture.
int ConvertForeignToWmf(const wchar_t* extension, const wchar_t* libraryName, const void* preferences, uint32_t offset,
                        const wchar_t* picturePath, const wchar_t* targetPath);
int PutForeignImportOnClipboard(const wchar_t* extension, const wchar_t* libraryName, const void* preferences,
                                uint32_t offset, const wchar_t* picturePath);
int EditForeignFilterPreferences(HWND window, int index, void* preferences);
// Result codes as a linked picture reports them: 0, -2 or -3.
int32_t MapImportResult(int32_t result);
