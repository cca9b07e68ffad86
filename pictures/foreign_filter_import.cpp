// Binding of graphic import filter libraries by their fixed protocol,
// imports through them, and the cache of the metafiles they made.
#include <cwchar>
#include <initializer_list>
#include <cwctype>

#include "base/byte_order.h"
#include "base/file_layer.h"
#include "base/files_by_name.h"
#include "base/int_math.h"
#include "base/memory.h"
#include "pictures/metafile.h"
#include "pictures/foreign_filters.h"
#include "pictures/foreign_preferences.h"
#include "services/application_record.h"

namespace {

// One slot of the import cache, which owns the metafile it holds. Path, library name, extension,
// file stamp and import number together form the key; box and inch are handed back with the
// metafile. A slot set to all zeros is free, because its path is then empty.
struct ForeignImportCacheEntry {
    wchar_t path[261];  // empty: a free entry
    wchar_t libraryName[257];
    wchar_t extension[257];
    // The file's stamp when the entry was added. A picture changed on disk has another stamp, so
    // the old entry no longer matches.
    int32_t modified;
    HMETAFILE metafile;
    int32_t box[4];
    uint16_t inch;
    // Taken from gUseCounter; the entry with the lowest value is evicted first.
    uint32_t used;
    uint16_t importNumber;
};

// The slots grow by five, so their count goes 0, 5, 10, 15, 20; from then on a new import evicts
// an old one.
constexpr int kMostCachedImports = 20;

// Borrowed from the caller of SetForeignFilterTable, not copied, so the table must stay in place
// until it is replaced or ResetForeignImports runs.
ForeignFilterEntry* gEntries = nullptr;
int gEntryCount = 0;
ForeignImportCacheEntry* gCache = nullptr;
// Counts slots, free ones included, so loops over the cache must test path[0] before they use an
// entry.
int gCacheCount = 0;
uint32_t gUseCounter = 0;

// Gives null when the library has no such export; callers test it before the call. The name is
// case-sensitive, which CallImportGr relies on.
template <typename Fn>
Fn FilterEntry(HMODULE library, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

const wchar_t* FileNameOf(const wchar_t* path) {
    const wchar_t* slash = wcsrchr(path, L'\\');
    return slash ? slash + 1 : path;
}

// A full path: a drive letter and a root, or a server share.
bool IsFullPath(const wchar_t* path) {
    if (!path) return false;
    // "C:\a.flt" passes, while "C:a.flt" does not, since it depends on the drive's current folder.
    // The tests stop at the first mismatch, so a short string is not read past its terminator.
    if (iswalpha(path[0]) && path[1] == L':' && path[2] == L'\\') return true;
    return path[0] == L'\\' && path[1] == L'\\' && path[2] && path[2] != L'.' && path[2] != L'?';
}

// Loads the library at a full path, its own folder searched first for what it needs.
HMODULE LoadByFullPath(const wchar_t* path) {
    // LOAD_WITH_ALTERED_SEARCH_PATH is defined for full paths only, so a relative name is turned
    // away before the call.
    if (!IsFullPath(path) || !FileExists(path)) return nullptr;
    return LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

// The folder of a path with its backslash, or false when it has none.
bool FolderOf(const wchar_t* path, wchar_t* folder, size_t capacity) {
    const wchar_t* slash = wcsrchr(path, L'\\');
    // The count includes the backslash, and one more place is needed for the terminator.
    // "C:\F\A.DLL" has its last backslash at 4: five characters are copied, zero goes to index 5,
    // and the capacity must be at least 6.
    if (!slash || size_t(slash - path + 1) >= capacity) return false;
    wmemcpy(folder, path, size_t(slash - path + 1));
    folder[slash - path + 1] = 0;
    return true;
}

// Clears the handle after freeing it, so cleanup code can call this for handles that were never
// filled.
void FreeGlobal(HGLOBAL* block) {
    if (*block) GlobalFree(*block);
    *block = nullptr;
}

// A metafile made from a global block that holds standard metafile bits, or null.
HMETAFILE MetafileFromGlobalBits(HGLOBAL block) {
    const SIZE_T size = GlobalSize(block);
    // 18 bytes is the size of the standard metafile header read below; blocks over 64 MB are
    // refused.
    if (size < 18 || size > (64u << 20)) return nullptr;
    const auto* bits = static_cast<const uint8_t*>(GlobalLock(block));
    if (!bits) return nullptr;
    HMETAFILE metafile = nullptr;
    const uint16_t type = LoadU16(bits), headerWords = LoadU16(bits + 2);
    const uint32_t words = LoadU32(bits + 6);
    // The header must be 9 words long and the size it states must fit the block. The doubling is
    // done in 64 bits: 0x80000001 words would wrap to 2 bytes in 32 bits and pass the test.
    if ((type == 1 || type == 2) && headerWords == 9 && words >= 9 && uint64_t(words) * 2 <= size)
        metafile = SetMetaFileBitsEx(words * 2, bits);
    // SetMetaFileBitsEx has made its own copy of the bits, so the block can be unlocked here and
    // freed by the caller.
    GlobalUnlock(block);
    return metafile;
}

// Returns the slot of a matching import, or -1. The offset and the preference block are not part
// of the key, so imports of one file that differ only in those need different import numbers to be
// kept apart.
int FindCachedImport(const wchar_t* path, const wchar_t* libraryName, const wchar_t* extension, uint16_t number) {
    const int32_t stamp = GetFileModifiedStamp(path);
    for (int i = 0; i < gCacheCount; ++i) {
        const ForeignImportCacheEntry& e = gCache[i];
        if (e.path[0] && _wcsicmp(e.path, path) == 0 && _wcsicmp(e.libraryName, libraryName) == 0 &&
            _wcsicmp(e.extension, extension) == 0 && e.modified == stamp && e.importNumber == number)
            return i;
    }
    return -1;
}

}  // namespace

// The entry's use stamp moves up: the least recently used goes first.
void TouchCachedImport(int index) {
    // The counter is raised before it is stored, so the touched entry gets a higher stamp than
    // those given out before it. An index outside the cache is ignored.
    if (index >= 0 && index < gCacheCount) gCache[index].used = ++gUseCounter;
}

// Hands the entry's metafile, box and units to the caller and frees the entry.
int TakeCachedImport(int index, ForeignPictureInfo* info) {
    *info = ForeignPictureInfo{};
    // The caller's info has been cleared by now, so a return of 0 leaves it empty.
    if (index < 0 || index >= gCacheCount || !gCache[index].path[0]) return 0;
    ForeignImportCacheEntry& e = gCache[index];
    info->metafile = e.metafile;
    info->left = e.box[0], info->top = e.box[1], info->right = e.box[2], info->bottom = e.box[3];
    info->inch = e.inch;
    // Clearing the slot frees it and drops the cache's hold on the metafile without deleting it;
    // from here the caller must delete it.
    e = ForeignImportCacheEntry{};
    return 1;
}

// Frees the entry and deletes the metafile it holds.
void DeleteCachedImport(int index) {
    ForeignPictureInfo info;
    if (TakeCachedImport(index, &info) && info.metafile) DeleteMetaFile(static_cast<HMETAFILE>(info.metafile));
}

// Deletes every entry's metafile and frees the cache.
void FreeImportCache() {
    // Must run before the array is freed, since the deletion reads the slots. Free slots are
    // passed over because TakeCachedImport returns 0 for them.
    for (int i = 0; i < gCacheCount; ++i) DeleteCachedImport(i);
    FreeMem(gCache);
    gCache = nullptr;
    gCacheCount = 0;
}

namespace {

// Stores an import and takes over its metafile. It uses a free slot first, then evicts when 20
// slots exist, and otherwise grows the array. It doesn't look for an entry with the same key;
// ImportForeignPicture has searched before it gets here.
void AddCachedImport(const wchar_t* path, const wchar_t* libraryName, const wchar_t* extension, uint16_t number,
                     const ForeignPictureInfo& info) {
    int slot = -1;
    for (int i = 0; i < gCacheCount && slot < 0; ++i)
        if (!gCache[i].path[0]) slot = i;
    if (slot < 0 && gCacheCount >= kMostCachedImports) {
        slot = 0;
        // A linear search for the lowest use stamp; with stamps 7, 3 and 9 slot 1 is chosen.
        for (int i = 1; i < gCacheCount; ++i)
            if (gCache[i].used < gCache[slot].used) slot = i;
        DeleteCachedImport(slot);
    }
    if (slot < 0) {
        void* grown = gCache ? ReallocMem(gCache, uint32_t((gCacheCount + 5) * sizeof(ForeignImportCacheEntry)))
                             : AllocMem(uint32_t(5 * sizeof(ForeignImportCacheEntry)));
        // The new address is stored only after this test, so a failed growth leaves gCache and
        // gCacheCount as they were.
        if (!grown) return;
        gCache = static_cast<ForeignImportCacheEntry*>(grown);
        // The added slots must be cleared before the count includes them, because an empty path is
        // what marks them free.
        for (int i = gCacheCount; i < gCacheCount + 5; ++i) gCache[i] = ForeignImportCacheEntry{};
        slot = gCacheCount;
        gCacheCount += 5;
    }
    ForeignImportCacheEntry& e = gCache[slot];
    // The copies stop one character short of each array. The slot was cleared beforehand, so the
    // last character stays zero and the strings are terminated even when cut.
    wcsncpy(e.path, path, 260);
    wcsncpy(e.libraryName, libraryName, 256);
    wcsncpy(e.extension, extension, 256);
    e.modified = GetFileModifiedStamp(path);
    e.metafile = static_cast<HMETAFILE>(info.metafile);
    e.box[0] = info.left, e.box[1] = info.top, e.box[2] = info.right, e.box[3] = info.bottom;
    e.inch = info.inch;
    e.used = ++gUseCounter;
    e.importNumber = number;
}

// The placeable header of an import's box and units.
void MakePlaceableHeader(const ForeignPictureInfo& info, uint8_t* h) {
    // The box edges are narrowed to 16 bits, the width of these fields in a placeable header.
    StorePlaceableHeader(h, int16_t(info.left), int16_t(info.top), int16_t(info.right), int16_t(info.bottom), info.inch);
}

}  // namespace

// --- preference blocks ---

void* NewPreferenceBlock(const void* bytes, uint32_t size) {
    // The block is a 4-byte size followed by the bytes: 10 bytes of preferences take 14, with the
    // first one at offset 4. PreferenceSize and PreferenceBytes depend on this layout.
    auto* block = static_cast<uint8_t*>(AllocMem(size + 4));
    if (!block) return nullptr;
    StoreU32(block, size);
    if (bytes && size) memcpy(block + 4, bytes, size);
    return block;
}
uint32_t PreferenceSize(const void* block) { return block ? LoadU32(static_cast<const uint8_t*>(block)) : 0; }
// Has no null test, unlike PreferenceSize, so callers check the block first.
const uint8_t* PreferenceBytes(const void* block) { return static_cast<const uint8_t*>(block) + 4; }
uint8_t* PreferenceBytes(void* block) { return static_cast<uint8_t*>(block) + 4; }
void FreePreferenceBlock(void* block) { FreeMem(block); }

// --- binding ---

int16_t CallGetFilterInfo(HMODULE library, HGLOBAL* preferences, HGLOBAL* fileTypes) {
    *preferences = *fileTypes = nullptr;
    auto info = FilterEntry<GetFilterInfoFunction>(library, "GetFilterInfo");
    if (!info) return 0;
    // Offers the versions 0 to 9 in turn and stops at the first nonzero answer. Callers accept
    // answers above 1, and they must free both handles whatever the answer is.
    for (int16_t version = 0; version < 10; ++version) {
        if (const int16_t answer = info(version, L"", preferences, fileTypes)) return answer;
    }
    return 0;
}

// Works in two ways. With both module pointers given, success leaves the libraries loaded and the
// caller must free them. With either one missing it is a test: the libraries are unloaded again
// and the result tells whether the filter can be used. A preference copy belongs to the caller.
int LoadForeignFilter(const wchar_t* libraryPath, uint16_t kind, HMODULE* libraryOut, HMODULE* supportOut,
                      void** preferenceCopy) {
    if (libraryOut) *libraryOut = nullptr;
    if (supportOut) *supportOut = nullptr;
    if (preferenceCopy) *preferenceCopy = nullptr;
    HMODULE support = nullptr;
    if (kind == kFilterMicrografx) {
        // The support library comes from the filter's own folder, never from the search path.
        wchar_t folder[MAX_PATH], path[MAX_PATH];
        if (!FolderOf(libraryPath, folder, MAX_PATH)) return 0;
        for (const wchar_t* name : {L"ISGDI32.DLL", L"ISGDI9.DLL"}) {
            // Stops when the joined path and its terminator would not fit in MAX_PATH characters.
            if (wcslen(folder) + wcslen(name) >= MAX_PATH) break;
            wcscpy(path, folder);
            wcscat(path, name);
            // The support library is loaded before the filter, so that the filter's own references
            // to that module name find it already in the process.
            if ((support = LoadByFullPath(path))) break;
        }
        if (!support) return 0;
    }
    HMODULE library = LoadByFullPath(libraryPath);
    // Either spelling of the import function will do here; CallImportGr later draws the file
    // description's layout from which one exists.
    bool ok = library && GetProcAddress(library, "GetFilterInfo") && GetProcAddress(library, "GetFilterPref") &&
              (GetProcAddress(library, "ImportGr") || GetProcAddress(library, "ImportGR"));
    if (ok && preferenceCopy) {
        HGLOBAL preferences = nullptr, fileTypes = nullptr;
        // Answers of 0 and 1 both reject the filter. A filter that answers above 1 but gives no
        // preferences is accepted, with a null copy.
        ok = CallGetFilterInfo(library, &preferences, &fileTypes) > 1;
        if (ok && preferences) {
            // A block of 1 MB or more, or one that can't be locked or copied, leaves the copy null
            // and so rejects the filter.
            const SIZE_T size = GlobalSize(preferences);
            const void* bytes = GlobalLock(preferences);
            *preferenceCopy = bytes && size < (1u << 20) ? NewPreferenceBlock(bytes, uint32_t(size)) : nullptr;
            if (bytes) GlobalUnlock(preferences);
            ok = *preferenceCopy != nullptr;
        }
        FreeGlobal(&preferences);
        FreeGlobal(&fileTypes);
    }
    if (ok && libraryOut && supportOut) {
        *libraryOut = library;
        *supportOut = support;
        return 1;
    }
    // Reached on failure and after a mere test. The filter goes before the support library it may
    // still use.
    if (library) FreeLibrary(library);
    if (support) FreeLibrary(support);
    return ok ? 1 : 0;
}

// The file description in the standard layout (flags, path from byte 8,
// position at 256) or the Micrografx one (path from byte 12, position at
// 260); every other byte zero.
ForeignFileSpec MakeForeignFileSpec(bool standard, const wchar_t* picturePath, size_t length, uint32_t offset) {
    ForeignFileSpec spec = {};
    uint8_t* pathField = spec.bytes + (standard ? 8 : 12);
    // Characters beyond the field's limit would be dropped, so CallImportGr tests the length
    // first. Each takes two bytes: the one at index 3 goes to byte 14 in the standard layout and
    // to byte 18 in the other.
    for (size_t i = 0; i < length && i < kForeignSpecPathChars; ++i) StoreU16(pathField + 2 * i, uint16_t(picturePath[i]));
    StoreU32(spec.bytes + (standard ? 256 : 260), offset);
    return spec;
}

void CallGetFilterPref(HMODULE library, HINSTANCE instance, HWND window, HGLOBAL preferences, int16_t flags) {
    if (auto pref = FilterEntry<GetFilterPrefFunction>(library, "GetFilterPref")) pref(instance, window, preferences, flags);
}

// Returns the filter's own code, or one of this program's codes when no call is made.
int32_t CallImportGr(HMODULE library, uint16_t kind, HDC dc, const wchar_t* picturePath, uint32_t offset,
                     ForeignPictureInfo* info, HGLOBAL preferences) {
    auto import = FilterEntry<ImportGrFunction>(library, "ImportGr");
    // A library that exports "ImportGr" gets the standard layout. One with only "ImportGR" gets
    // the Micrografx layout, unless its kind is kFilterSystemGraphics. This must be settled before
    // the second lookup fills in the pointer.
    const bool standard = import != nullptr || kind == kFilterSystemGraphics;
    if (!import) import = FilterEntry<ImportGrFunction>(library, "ImportGR");
    if (!import) return kImportNoMetafile;
    // A path the description can't hold is not cut: that would name another file.
    const size_t length = wcslen(picturePath);
    if (length > kForeignSpecPathChars) return kImportNoFilter;
    const ForeignFileSpec spec = MakeForeignFileSpec(standard, picturePath, length, offset);
    uint8_t bytes[kForeignFileSpecBytes];
    memcpy(bytes, spec.bytes, sizeof bytes);  // the filter may write into it
    // Keeps the low 16 bits without a sign, so 0xFFFF comes out as 65535 and not as -1.
    return int32_t(uint16_t(import(dc, bytes, info, preferences)));
}

// Loads the filter, runs one import and unloads it again. On a result of 0 the info holds a
// metafile that belongs to the caller; on other results its contents must not be used.
int32_t ImportWithFilterDll(HDC dc, const void* preferenceBlock, uint32_t offset, const wchar_t* picturePath,
                            const wchar_t* libraryPath, uint16_t kind, ForeignPictureInfo* info) {
    *info = ForeignPictureInfo{};
    int32_t result = kImportNoFilter;
    HMODULE library = nullptr, support = nullptr;
    HGLOBAL preferences = nullptr, fileTypes = nullptr;
    HDC made = nullptr;
    if (LoadForeignFilter(libraryPath, kind, &library, &support, nullptr)) {
        const int16_t version = CallGetFilterInfo(library, &preferences, &fileTypes);
        // Saved preferences replace the filter's own only if they fit in the block it supplied.
        // Otherwise the import goes on with the block as the filter filled it.
        if (version > 1 && preferenceBlock && preferences && GlobalSize(preferences) >= PreferenceSize(preferenceBlock)) {
            if (void* target = GlobalLock(preferences)) {
                memcpy(target, PreferenceBytes(preferenceBlock), PreferenceSize(preferenceBlock));
                GlobalUnlock(preferences);
            }
        }
        // The made handle marks a context created here, so that the cleanup leaves a caller's
        // context alone.
        if (!dc) dc = made = CreateICW(L"DISPLAY", nullptr, nullptr, nullptr);
        if (dc) result = CallImportGr(library, kind, dc, picturePath, offset, info, preferences);
    }
    if (made) DeleteDC(made);
    if (library) FreeLibrary(library);
    if (support) FreeLibrary(support);
    FreeGlobal(&preferences);
    FreeGlobal(&fileTypes);
    if (result == 0) {
        HANDLE given = info->metafile;
        // The filter may return a metafile handle or a global block of metafile bits.
        // CopyMetaFileW fails for a handle that is no metafile, and the block reading is tried
        // then. Either way the caller receives a fresh metafile and the filter's handle is
        // released.
        HMETAFILE copy = given ? CopyMetaFileW(static_cast<HMETAFILE>(given), nullptr) : nullptr;
        if (copy) {
            DeleteMetaFile(static_cast<HMETAFILE>(given));
        } else if (given) {
            copy = MetafileFromGlobalBits(static_cast<HGLOBAL>(given));
            if (copy) GlobalFree(static_cast<HGLOBAL>(given));
        }
        info->metafile = copy;
        // Keeps the rule that a result of 0 comes with a metafile.
        if (!copy) result = kImportNoMetafile;
    }
    return result;
}

// --- import and cache ---

bool MatchFilterPattern(const wchar_t* pattern, const wchar_t* name) {
    if (!*pattern) return !*name;
    if (*pattern == L'*') {
        // The star is tried against each tail of the name, the empty one included. For "C*R" and
        // "cdr" the rest "R" fails on "dr" and then matches "r".
        for (const wchar_t* n = name;; ++n) {
            if (MatchFilterPattern(pattern + 1, n)) return true;
            if (!*n) return false;
        }
    }
    if (!*name) return false;
    // A question mark stands for exactly one character, so "WM?" matches "wmf" but not "wm". Other
    // characters are compared without regard to case.
    if (*pattern != L'?' && towlower(*pattern) != towlower(*name)) return false;
    return MatchFilterPattern(pattern + 1, name + 1);
}

// The table holds the patterns and the argument is the plain name. The first match wins, so the
// order of the table decides between overlapping patterns.
int FindFilterByPattern(const wchar_t* name) {
    for (int i = 0; i < gEntryCount; ++i)
        if (MatchFilterPattern(gEntries[i].extension, name)) return i;
    return -1;
}

// A library name takes precedence over the extension and is compared with the file name part of
// each path. When no entry has that library, the extension decides.
int FindForeignFilter(const wchar_t* extension, const wchar_t* libraryName) {
    if (libraryName && *libraryName)
        for (int i = 0; i < gEntryCount; ++i)
            if (gEntries[i].libraryPath[0] && _wcsicmp(FileNameOf(gEntries[i].libraryPath), libraryName) == 0) return i;
    return FindFilterByPattern(extension);
}

// Who owns the returned metafile depends on dc. Without one the import goes through the cache,
// which keeps the metafile, so the caller must copy it and not delete it. With one the cache is
// neither read nor filled, and the caller must delete the metafile.
int32_t ImportForeignPicture(uint32_t offset, HDC dc, const wchar_t* picturePath, const wchar_t* extension,
                             const wchar_t* libraryName, const void* preferences, uint16_t importNumber,
                             ForeignPictureInfo* info) {
    *info = ForeignPictureInfo{};
    if (!dc) {
        const int hit = FindCachedImport(picturePath, libraryName, extension, importNumber);
        if (hit >= 0) {
            const ForeignImportCacheEntry& e = gCache[hit];
            info->metafile = e.metafile;
            info->left = e.box[0], info->top = e.box[1], info->right = e.box[2], info->bottom = e.box[3];
            info->inch = e.inch;
            TouchCachedImport(hit);
            return 0;
        }
    }
    const int index = FindForeignFilter(extension, libraryName);
    if (index < 0 || gEntries[index].kind & kFilterBuiltIn) return kImportNoFilter;
    const ForeignFilterEntry& entry = gEntries[index];
    // Preferences given by the caller come before those of the table entry.
    const int32_t result = ImportWithFilterDll(dc, preferences ? preferences : entry.preferences, offset, picturePath,
                                               entry.libraryPath, entry.kind, info);
    // Failed imports are not stored, so the next request runs the filter again.
    if (!dc && result == 0) AddCachedImport(picturePath, libraryName, extension, importNumber, *info);
    return result;
}

void* GetFilterPreferenceBlock(int index) {
    return index >= 0 && index < gEntryCount ? gEntries[index].preferences : nullptr;
}

int SetFilterPreferenceBlock(int index, void* block) {
    if (index < 0 || index >= gEntryCount) return 0;
    // The table entry takes over the block and the old one is freed. Setting the block it already
    // has must not free it, or the entry would point to freed memory. With a bad index the block
    // stays the caller's.
    if (gEntries[index].preferences != block) FreePreferenceBlock(gEntries[index].preferences);
    gEntries[index].preferences = block;
    return 1;
}

int SetForeignFilterTable(ForeignFilterEntry* entries, int count) {
    gEntries = entries;
    gEntryCount = count;
    return 1;
}

// A null path drops the entries of all files, whatever the number; a negative number drops all
// imports of the given file. The file stamp isn't compared, so outdated entries go too.
void DropCachedImports(const wchar_t* picturePath, int32_t importNumber) {
    for (int i = 0; i < gCacheCount; ++i) {
        ForeignImportCacheEntry& e = gCache[i];
        if (!e.path[0]) continue;
        // Deleting empties the slot without moving others, so the loop can go on with the next
        // index.
        if (!picturePath || (_wcsicmp(e.path, picturePath) == 0 && (importNumber < 0 || e.importNumber == importNumber)))
            DeleteCachedImport(i);
    }
}

// The table and its preference blocks are only forgotten here, while the cached metafiles are
// deleted.
void ResetForeignImports() {
    gEntries = nullptr;
    gEntryCount = 0;
    FreeImportCache();
}

// Gives 0 for a file with no cached import. With numbers 0 and 3 in the cache it gives 4; gaps are
// not filled.
int NextImportNumberForName(const wchar_t* picturePath) {
    int highest = -1;
    for (int i = 0; i < gCacheCount; ++i)
        if (gCache[i].path[0] && _wcsicmp(gCache[i].path, picturePath) == 0 && gCache[i].importNumber > highest)
            highest = gCache[i].importNumber;
    return highest + 1;
}

// Returns 0 both for an empty cache and when 0 is the highest number in use.
int MaxImportNumber() {
    int highest = 0;
    for (int i = 0; i < gCacheCount; ++i)
        if (gCache[i].path[0] && gCache[i].importNumber > highest) highest = gCache[i].importNumber;
    return highest;
}

int DropImportsOfFile(const wchar_t* picturePath) {
    DropCachedImports(picturePath, -1);
    return 1;
}

int CachedImportCount() {
    int n = 0;
    for (int i = 0; i < gCacheCount; ++i) n += gCache[i].path[0] ? 1 : 0;
    return n;
}

int32_t MapImportResult(int32_t result) {
    if (result == 0) return 0;
    // 5302 lies between two listed values but is not one of them, so it gives -3, while 5303 gives
    // -2.
    if (result == 5301 || (result >= 5303 && result <= 5309) || result == 5314 || (result >= 5341 && result <= 5343))
        return -2;
    return -3;
}

// --- uses ---

namespace {

// Passes no device context yet goes round the cache, so the metafile belongs to the caller, who
// may delete it or give it away.
int32_t ImportUncached(const wchar_t* extension, const wchar_t* libraryName, const void* preferences, uint32_t offset,
                       const wchar_t* picturePath, ForeignPictureInfo* info) {
    const int index = FindForeignFilter(extension, libraryName);
    if (index < 0 || gEntries[index].kind & kFilterBuiltIn) return kImportNoFilter;
    const ForeignFilterEntry& entry = gEntries[index];
    return ImportWithFilterDll(nullptr, preferences ? preferences : entry.preferences, offset, picturePath,
                               entry.libraryPath, entry.kind, info);
}

}  // namespace

int ConvertForeignToWmf(const wchar_t* extension, const wchar_t* libraryName, const void* preferences, uint32_t offset,
                        const wchar_t* picturePath, const wchar_t* targetPath) {
    ForeignPictureInfo info;
    if (ImportUncached(extension, libraryName, preferences, offset, picturePath, &info) != 0) return 0;
    auto metafile = static_cast<HMETAFILE>(info.metafile);
    const UINT size = GetMetaFileBitsEx(metafile, 0, nullptr);
    int result = 0;
    uint8_t* bits = size ? static_cast<uint8_t*>(AllocMem(size, kMemNoZero)) : nullptr;
    if (bits && GetMetaFileBitsEx(metafile, size, bits) == size && size >= 18) {
        // The metafile's own size field gives the bytes written.
        const uint32_t words = LoadU32(bits + 6);
        // With 1000 bytes of bits, a field of 480 words means 960 bytes are written. A field of
        // 600 words would need 1200, more than there is, so all 1000 are written.
        const uint32_t bytes = uint64_t(words) * 2 <= size ? words * 2 : size;
        uint8_t header[22];
        MakePlaceableHeader(info, header);
        if (FileObject* file = FileOpen(targetPath, L"wb")) {
            // Succeeds only if the 22-byte header and the bits are both written in full.
            result = FileWrite(header, 1, 22, file) == 22 && FileWrite(bits, 1, int32_t(bytes), file) == int32_t(bytes);
            FileClose(file);
        }
    }
    FreeMem(bits);
    DeleteMetaFile(metafile);
    return result;
}

int PutForeignImportOnClipboard(const wchar_t* extension, const wchar_t* libraryName, const void* preferences,
                                uint32_t offset, const wchar_t* picturePath) {
    ForeignPictureInfo info;
    if (ImportUncached(extension, libraryName, preferences, offset, picturePath, &info) != 0) return 0;
    auto metafile = static_cast<HMETAFILE>(info.metafile);
    // The clipboard must already be open, since SetClipboardData needs that and this function
    // doesn't open it.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, sizeof(METAFILEPICT));
    auto* picture = block ? static_cast<METAFILEPICT*>(GlobalLock(block)) : nullptr;
    // Stands in for a missing unit so that the divisions below don't divide by zero.
    const int inch = info.inch ? info.inch : 1;
    if (picture) {
        picture->mm = MM_ANISOTROPIC;
        // The extents are in hundredths of a millimetre, 2540 to the inch: a width of 2880 units
        // at 1440 to the inch gives 5080.
        picture->xExt = MulDivRound(info.right - info.left, 2540, inch);
        picture->yExt = MulDivRound(info.bottom - info.top, 2540, inch);
        picture->hMF = metafile;
        GlobalUnlock(block);
        // On success the system owns the block and the metafile in it, so neither may be freed;
        // the cleanup below serves the failures.
        if (SetClipboardData(CF_METAFILEPICT, block)) return 1;
    }
    if (block) GlobalFree(block);
    DeleteMetaFile(metafile);
    return 0;
}

// Edits the given block, or the table entry's own when none is given, in place. A result of 1
// means the bytes were copied back, not that they changed.
int EditForeignFilterPreferences(HWND window, int index, void* preferences) {
    if (index < 0 || index >= gEntryCount || (gEntries[index].kind & kFilterBuiltIn)) return 0;
    HMODULE library = nullptr, support = nullptr;
    if (!LoadForeignFilter(gEntries[index].libraryPath, gEntries[index].kind, &library, &support, nullptr)) return 0;
    void* block = preferences ? preferences : gEntries[index].preferences;
    int result = 0;
    HGLOBAL memory = nullptr, fileTypes = nullptr;
    if (block && CallGetFilterInfo(library, &memory, &fileTypes) > 1 && memory) {
        const SIZE_T size = GlobalSize(memory);
        // The smaller size limits the copy in both directions: with 100 saved bytes and a filter
        // block of 60, the last 40 saved bytes stay as they were. The stored size doesn't change.
        const uint32_t n = uint32_t(size < PreferenceSize(block) ? size : PreferenceSize(block));
        if (void* bytes = GlobalLock(memory)) {
            memcpy(bytes, PreferenceBytes(block), n);
            GlobalUnlock(memory);
            CallGetFilterPref(library, App().instance, window, memory, 0);
            // Locked anew because a movable block may have another address after it was unlocked
            // for the filter.
            if ((bytes = GlobalLock(memory))) {
                memcpy(PreferenceBytes(block), bytes, n);
                GlobalUnlock(memory);
                result = 1;
            }
        }
    }
    FreeGlobal(&memory);
    FreeGlobal(&fileTypes);
    FreeLibrary(library);
    if (support) FreeLibrary(support);
    return result;
}
