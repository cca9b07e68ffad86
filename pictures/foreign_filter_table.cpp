// The table of picture formats: the program's own (texts of the language
// file), then installed Micrografx filters and, when the setting allows,
// the graphics import filters registered with the system.
#include <cwchar>
#include <cwctype>

#include "base/memory.h"
#include "pictures/foreign_filters.h"
#include "pictures/foreign_preferences.h"
#include "services/application_record.h"
#include "services/language_file.h"
#include "services/settings.h"

namespace {

// The language file's ids form three groups: 16481 to 16497 are 17 built-in formats, 16498 is the
// entry for all pictures, and 16499 to 16519 are 21 Micrografx formats. An id whose text can't be
// fetched is passed over, so table indexes can't be computed from ids.
constexpr uint32_t kAllPicturesText = 16498, kFirstBuiltInText = 16481, kLastBuiltInText = 16497;
constexpr uint32_t kFirstMicrografxText = 16499, kLastMicrografxText = 16519;

// Two growing arrays read with one common index: descriptions[i] is the text shown for the filter
// in entries[i]. Each builder therefore adds a name and then its entry directly after it. The
// table owns the arrays, the texts and the preference blocks until FreeForeignFilterTable.
struct FilterTable {
    wchar_t** descriptions = nullptr;
    int descriptionCount = 0, descriptionCapacity = 0;
    ForeignFilterEntry* entries = nullptr;
    int entryCount = 0, entryCapacity = 0;
};
FilterTable gTable;

// Gives null both for an empty text and for failed allocation, so a caller that must tell them
// apart has to look at the text again.
wchar_t* CopyText(const wchar_t* text) {
    if (!text || !*text) return nullptr;
    const size_t n = wcslen(text) + 1;
    auto* copy = static_cast<wchar_t*>(AllocMem(uint32_t(n * sizeof(wchar_t))));
    if (copy) wmemcpy(copy, text, n);
    return copy;
}

// Grows the array by ten slots when it is full and appends a copy of the text; 0 means memory ran
// out and the count is unchanged. An empty text still takes a slot, holding null, which is why
// readers test descriptions[i] before parsing it.
int AddForeignFilterName(const wchar_t* text) {
    if (gTable.descriptionCount == gTable.descriptionCapacity) {
        const int grown = gTable.descriptionCapacity + 10;
        void* block = gTable.descriptions ? ReallocMem(gTable.descriptions, uint32_t(grown * sizeof(wchar_t*)))
                                          : AllocMem(uint32_t(grown * sizeof(wchar_t*)));
        if (!block) return 0;
        gTable.descriptions = static_cast<wchar_t**>(block);
        gTable.descriptionCapacity = grown;
    }
    wchar_t* copy = CopyText(text);
    if (text && *text && !copy) return 0;
    gTable.descriptions[gTable.descriptionCount++] = copy;
    return 1;
}

// Appends one entry and takes over the preferences block only when it returns 1; after a 0 the
// caller still has to free it.
int AddForeignFilterEntry(const wchar_t* extension, const wchar_t* path, uint16_t kind, void* preferences) {
    if (gTable.entryCount == gTable.entryCapacity) {
        const int grown = gTable.entryCapacity + 10;
        void* block = gTable.entries ? ReallocMem(gTable.entries, uint32_t(grown * sizeof(ForeignFilterEntry)))
                                     : AllocMem(uint32_t(grown * sizeof(ForeignFilterEntry)));
        if (!block) return 0;
        gTable.entries = static_cast<ForeignFilterEntry*>(block);
        gTable.entryCapacity = grown;
    }
    ForeignFilterEntry& e = gTable.entries[gTable.entryCount++];
    e = ForeignFilterEntry{};
    e.kind = kind;
    // wcsncpy adds no terminator when it cuts a long text. The entry was zeroed just above and
    // both arrays are one longer than the count copied, so the last element stays 0.
    wcsncpy(e.extension, extension ? extension : L"", 256);
    wcsncpy(e.libraryPath, path ? path : L"", 260);
    e.preferences = preferences;
    return 1;
}

// Index of the first description 1 .. limit - 1 whose pattern matches.
int FindFilterByExtension(const wchar_t* extension, int limit) {
    // The limit lets a builder search just the formats that were there before it began; index 0,
    // the place of the entry for all pictures, is never returned.
    if (limit > gTable.descriptionCount) limit = gTable.descriptionCount;
    wchar_t pattern[257];
    for (int i = 1; i < limit; ++i)
        if (gTable.descriptions[i] && ParseFilterExtension(gTable.descriptions[i], pattern) &&
            MatchFilterPattern(pattern, extension))
            return i;
    return -1;
}

const wchar_t* FileNameOf(const wchar_t* path) {
    const wchar_t* slash = wcsrchr(path, L'\\');
    return slash ? slash + 1 : path;
}

// Has to run first so that the entry lands at index 0, which FindFilterByExtension skips. A
// language file without this text is no failure; only lack of memory is.
bool AddAllPicturesEntry() {
    wchar_t text[512];
    if (!GetLanguageString(kAllPicturesText, text, 512)) return true;
    return AddForeignFilterName(text) && AddForeignFilterEntry(L"---", nullptr, kFilterBuiltIn, nullptr);
}

bool AddBuiltInFilters() {
    wchar_t text[512], extension[257];
    for (uint32_t id = kFirstBuiltInText; id <= kLastBuiltInText; ++id) {
        if (!GetLanguageString(id, text, 512)) continue;
        // A text without a "(*.ext)" pattern ends the run of built-in formats, whereas a missing
        // text is just skipped.
        if (!ParseFilterExtension(text, extension)) break;
        if (!AddForeignFilterName(text) || !AddForeignFilterEntry(extension, nullptr, kFilterBuiltIn, nullptr)) break;
    }
    return true;  // done: every id handled, or at least one description
}

// 1 done, 0 the whole build fails.
int AddMicrografxFilters() {
    HKEY key = nullptr;
    // The second key is tried only if the first can't be opened. With neither present there are no
    // such filters, which counts as done and not as a failure.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Micrografx\\Shared Tools\\MGXFMA\\6.0", 0, KEY_READ, &key) !=
            ERROR_SUCCESS &&
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Micrografx\\Shared Tools\\Ruby", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 1;
    wchar_t folder[262] = {};
    // One character is held back from the size because a registry string may be stored without its
    // terminator; a longer value makes the query fail instead of being cut.
    DWORD bytes = sizeof(folder) - sizeof(wchar_t), type = 0;
    const LONG got = RegQueryValueExW(key, L"Path", nullptr, &type, reinterpret_cast<BYTE*>(folder), &bytes);
    RegCloseKey(key);
    if (got != ERROR_SUCCESS || type != REG_SZ || !folder[0]) return 1;
    folder[261] = 0;
    size_t length = wcslen(folder);
    if (folder[length - 1] != L'\\') {
        // The backslash needs one more character. At most 259 characters get this far, so the
        // terminator goes to index 260 at the latest, within the 262 of the array.
        if (length >= 260) return 1;
        folder[length++] = L'\\';
        folder[length] = 0;
    }
    // The count is taken before the loop, so a filter is dropped when an earlier format covers its
    // extension, but two Micrografx filters may share one.
    const int n = gTable.descriptionCount;
    wchar_t text[512], extension[257], path[MAX_PATH];
    for (uint32_t id = kFirstMicrografxText; id <= kLastMicrografxText; ++id) {
        if (!GetLanguageString(id, text, 512)) continue;
        // Each text holds a library name, a semicolon and the description: "ABC.FLT;Drawing
        // (*.abc)" is split in place into the file "ABC.FLT" and the text "Drawing (*.abc)".
        wchar_t* semicolon = wcschr(text, L';');
        if (!semicolon) continue;
        *semicolon = 0;
        const wchar_t* description = semicolon + 1;
        if (ParseFilterExtension(description, extension) && FindFilterByExtension(extension, n) >= 0) continue;
        // Folder and file name together may have at most MAX_PATH - 1 characters, which leaves
        // room for the terminator in path.
        if (length + wcslen(text) >= MAX_PATH) continue;
        wcscpy(path, folder);
        wcscat(path, text);
        void* preferences = nullptr;
        // The library is tried before it is listed, so a filter that is registered but can't be
        // loaded never shows up in the table. The call also delivers the preference block for the
        // entry.
        if (!LoadForeignFilter(path, kFilterMicrografx, nullptr, nullptr, &preferences)) continue;
        if (!AddForeignFilterName(description) ||
            !AddForeignFilterEntry(ParseFilterExtension(description, extension) ? extension : L"", path,
                                   kFilterMicrografx, preferences)) {
            FreePreferenceBlock(preferences);
            return 0;
        }
    }
    return 1;
}

// Lists one entry for each extension of each registered filter. Nothing here fails the build: a
// bad key is skipped, and when memory runs out the entries gathered so far are kept.
void AddSystemGraphicsFilters() {
    if (!GetSettingInt(SettingId(kProgramSectionId), L"MSImageFilter", 0)) return;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Shared Tools\\Graphics Filters\\Import", 0,
                      KEY_READ | KEY_ENUMERATE_SUB_KEYS, &key) != ERROR_SUCCESS)
        return;
    const int n = gTable.descriptionCount;
    bool stop = false;
    for (DWORD index = 0; !stop; ++index) {
        wchar_t subName[256];
        // RegEnumKeyExW replaces the length with that of the name it found, so it must be set to
        // the full size again for each key.
        DWORD subLength = 256;
        if (RegEnumKeyExW(key, index, subName, &subLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        HKEY sub = nullptr;
        if (RegOpenKeyExW(key, subName, 0, KEY_READ, &sub) != ERROR_SUCCESS) continue;
        wchar_t extensions[258] = {}, path[262] = {}, name[257] = {};
        // Reads one string value into a zeroed buffer, keeping its last character for the
        // terminator. Values of another type or too long for the buffer count as missing, and the
        // filter is then passed over.
        auto read = [&](const wchar_t* value, wchar_t* out, DWORD chars) {
            DWORD bytes = (chars - 1) * sizeof(wchar_t), type = 0;
            const bool ok = RegQueryValueExW(sub, value, nullptr, &type, reinterpret_cast<BYTE*>(out), &bytes) ==
                                ERROR_SUCCESS &&
                            type == REG_SZ;
            out[chars - 1] = 0;
            return ok;
        };
        const bool complete = read(L"Extensions", extensions, 258) && read(L"Path", path, 262) && read(L"Name", name, 257);
        RegCloseKey(sub);
        if (!complete) continue;
        void* preferences = nullptr;
        if (!LoadForeignFilter(path, kFilterSystemGraphics, nullptr, nullptr, &preferences)) continue;
        wchar_t word[257];
        bool first = true;
        for (const wchar_t* rest = NextExtensionToken(extensions, word); word[0]; rest = NextExtensionToken(rest, word)) {
            // The first extension that an earlier format already covers ends this filter's list,
            // so the extensions after it are not added either.
            if (FindFilterByExtension(word, n) >= 0) break;
            wchar_t description[257];
            wcsncpy(description, name, 256);
            description[256] = 0;
            AppendExtensionPattern(description, 256, word);
            // Each entry frees its own block later, so the loaded block goes to the first entry
            // and the following ones get copies.
            void* own = first ? preferences : CopyFilterPreferences(preferences);
            if (!AddForeignFilterName(description) || !AddForeignFilterEntry(word, path, kFilterSystemGraphics, own)) {
                // Only a copy is freed here. If the first entry failed, the loaded block is still
                // unowned and is freed after the loop, where first is still true.
                if (!first) FreePreferenceBlock(own);
                stop = true;
                break;
            }
            first = false;
            if (!rest) break;
        }
        if (first) FreePreferenceBlock(preferences);
    }
    RegCloseKey(key);
}

}  // namespace

// Takes the text between "(*." and ")" and returns its length: "Bitmap (*.bmp)" gives "bmp" and 3.
// Only the first parenthesis is looked at, and 0 with an empty extension means there is no
// pattern. The caller's buffer needs 257 characters.
int ParseFilterExtension(const wchar_t* description, wchar_t* extension) {
    extension[0] = 0;
    const wchar_t* open = description ? wcschr(description, L'(') : nullptr;
    if (!open || open[1] != L'*' || open[2] != L'.') return 0;
    int n = 0;
    for (const wchar_t* p = open + 3; *p && *p != L')' && n < 256; ++p) extension[n++] = *p;
    extension[n] = 0;
    return n;
}

// Copies the next word of a list separated by blanks or control characters and returns where the
// following one starts, or null after the last. For "tif tiff" it yields "tif" and a pointer to
// "tiff". An empty word means nothing was left; word needs 257 characters.
const wchar_t* NextExtensionToken(const wchar_t* list, wchar_t* word) {
    word[0] = 0;
    if (!list) return nullptr;
    while (*list && *list <= L' ') ++list;
    int n = 0;
    while (*list > L' ' && n < 256) word[n++] = *list++;
    word[n] = 0;
    while (*list && *list <= L' ') ++list;
    return *list ? list : nullptr;
}

// Replaces whatever follows the first "(" by the pattern of one extension: "Drawing (all)" with
// "abc" becomes "Drawing (*.abc)".
void AppendExtensionPattern(wchar_t* name, int size, const wchar_t* extension) {
    if (wchar_t* open = wcschr(name, L'(')) *open = 0;
    // The 4 stands for "(*." and ")". Size leaves out the terminator, so the buffer must be one
    // longer; a pattern that doesn't fit is left off whole.
    if (int(wcslen(name) + wcslen(extension) + 4) <= size) {
        wcscat(name, L"(*.");
        wcscat(name, extension);
        wcscat(name, L")");
    }
}

// Rebuilds the table from nothing. The order matters: each step checks its extensions against
// those already listed, so built-in formats win over Micrografx filters and these over the
// system's.
int BuildForeignFilterTable() {
    FreeForeignFilterTable();
    bool ok = AddAllPicturesEntry();
    ok = ok && AddBuiltInFilters();
    ok = ok && AddMicrografxFilters();
    if (ok) AddSystemGraphicsFilters();
    if (!ok) {
        FreeForeignFilterTable();
        return 0;
    }
    // Handed over only after the last entry was added, because growing the array may move it.
    SetForeignFilterTable(gTable.entries, gTable.entryCount);
    return 1;
}

// Frees the preference blocks and texts before the arrays that point to them, then resets the
// record so that a second call or a new build starts from an empty table.
void FreeForeignFilterTable() {
    ResetForeignImports();
    for (int i = 0; i < gTable.entryCount; ++i) FreePreferenceBlock(gTable.entries[i].preferences);
    FreeMem(gTable.entries);
    for (int i = 0; i < gTable.descriptionCount; ++i) FreeMem(gTable.descriptions[i]);
    FreeMem(gTable.descriptions);
    gTable = FilterTable{};
}

wchar_t** GetForeignFilterNames(int* count) {
    *count = gTable.descriptionCount;
    // This is the table's own array, valid until the next build or free; CopyBuiltInFilterNames
    // makes one that outlives them.
    return gTable.descriptions;
}

// Counts entries up to the first one without the built-in bit, which works because the built-in
// formats are added ahead of the others.
wchar_t** CopyBuiltInFilterNames(int* count) {
    *count = 0;
    int n = 0;
    while (n < gTable.entryCount && n < gTable.descriptionCount && (gTable.entries[n].kind & 1)) ++n;
    if (!n) return nullptr;
    auto* copy = static_cast<wchar_t**>(AllocMem(uint32_t(n * sizeof(wchar_t*))));
    if (!copy) return nullptr;
    for (int i = 0; i < n; ++i) {
        copy[i] = CopyText(gTable.descriptions[i]);
        if (gTable.descriptions[i] && !copy[i]) {
            // Position i holds no copy, so just the i texts before it are freed along with the
            // array.
            FreeFilterNameCopy(copy, i);
            return nullptr;
        }
    }
    *count = n;
    return copy;
}

void FreeFilterNameCopy(wchar_t** names, int count) {
    // The array from GetForeignFilterNames belongs to the table, so it is recognised here and left
    // alone.
    if (!names || names == gTable.descriptions) return;
    for (int i = 0; i < count; ++i) FreeMem(names[i]);
    FreeMem(names);
}

// A valid index takes the extension from its description; any other index has the filter looked up
// by the path's last extension. Both output buffers need 257 characters. A built-in format
// succeeds with an empty library name, since its entry has no path.
int GetForeignFilterForFile(int index, const wchar_t* path, wchar_t* libraryName, wchar_t* extension) {
    extension[0] = libraryName[0] = 0;
    if (index < 0 || index >= gTable.descriptionCount) {
        const wchar_t* dot = path ? wcsrchr(path, L'.') : nullptr;
        if (!dot) return 0;
        wcsncpy(extension, dot + 1, 256);
        extension[256] = 0;
        index = FindFilterByPattern(extension);
        if (index < 0) return 0;
    } else if (!ParseFilterExtension(gTable.descriptions[index], extension)) {
        return 0;
    }
    if (index >= gTable.entryCount) return 0;
    wcsncpy(libraryName, FileNameOf(gTable.entries[index].libraryPath), 256);
    libraryName[256] = 0;
    return 1;
}

int FindFilterForExtension(const wchar_t* extension) { return FindFilterByExtension(extension, gTable.descriptionCount); }

int HasFilterPreferences(const wchar_t* extension) {
    const int i = FindFilterForExtension(extension);
    return i >= 0 && i < gTable.entryCount && gTable.entries[i].preferences ? 1 : 0;
}

void* CopyStoredFilterPreferences(int index) {
    if (index < 0 || index >= gTable.entryCount) return nullptr;
    return CopyFilterPreferences(gTable.entries[index].preferences);
}

void* CopyFilterPreferences(const void* block) {
    return block ? NewPreferenceBlock(PreferenceBytes(block), PreferenceSize(block)) : nullptr;
}

// Compares file names without folders and without regard to case; built-in entries have an empty
// path and are skipped.
int FindForeignFilterByName(const wchar_t* libraryName) {
    for (int i = 0; i < gTable.entryCount; ++i)
        if (gTable.entries[i].libraryPath[0] && _wcsicmp(FileNameOf(gTable.entries[i].libraryPath), libraryName) == 0)
            return 1;
    return 0;
}

// Falls back to the path's extension when the index is out of range or its entry has no
// preferences, and returns 0 if that finds no entry with preferences either.
int EditFilterPreferencesFor(int index, const wchar_t* path, void* preferences) {
    if (index < 0 || index >= gTable.entryCount || !gTable.entries[index].preferences) {
        const wchar_t* dot = path ? wcsrchr(path, L'.') : nullptr;
        index = dot ? FindFilterForExtension(dot + 1) : -1;
        if (index < 0 || index >= gTable.entryCount || !gTable.entries[index].preferences) return 0;
    }
    return EditForeignFilterPreferences(App().frameWindow, index, preferences);
}

// The pointer leads into the table's array, so it must not be kept across a rebuild.
const ForeignFilterEntry* GetForeignFilterEntry(int index) {
    return index >= 0 && index < gTable.entryCount ? &gTable.entries[index] : nullptr;
}

int GetForeignFilterCount() { return gTable.entryCount; }
