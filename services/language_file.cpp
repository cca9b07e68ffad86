// The reader trusts nothing in the file: every offset, count and length is
// checked against the file's size before it is used, so a damaged file
// makes a lookup fail instead of reading past the data.
#include "services/language_file.h"

#include <cwchar>
#include <mutex>

#include "base/byte_order.h"
#include "base/memory.h"
#include "services/application_record.h"
#include "services/language_ids.h"
#include "services/language_table.h"
#include "services/program_folders.h"
#include "services/shell_text.h"

namespace {
const LanguageFileHandle kImageHandle = reinterpret_cast<LanguageFileHandle>(1);
constexpr int kTypeCount = 11;
constexpr int kStringSlots = 64;
constexpr uint32_t kHeaderSize = 92;

struct DirectoryEntry {
    int16_t count;
    uint32_t offset;
};

wchar_t gPath[261];
DirectoryEntry gDirectory[kTypeCount];
uint8_t* gIndex = nullptr;  // the index of the type looked up last
int gIndexType = -1;
int gIndexCount = 0;
uint32_t gImageSize = 0;  // the size of the image, or of the file read directly
int gImageAllowed = 1;

struct StringSlot {
    uint32_t id;
    wchar_t* text;
};
StringSlot gSlots[kStringSlots];
int gRingPosition = 0;
// The file's position, its index and the strings' ring are shared: a file
// stays locked from OpenLanguageFile to CloseLanguageFile, so that a
// document read beside the main thread at start-up takes its texts whole.
std::recursive_mutex gLanguageLock;
MemPool* gStringPool = nullptr;

void FreeIndexCache() {
    FreeMem(gIndex);
    gIndex = nullptr;
    gIndexType = -1;
    gIndexCount = 0;
}

int SetPosition(LanguageFileHandle handle, uint32_t offset) {
    if (offset > gImageSize) return 0;
    if (handle == kImageHandle) {
        App().languageFilePosition = offset;
        return 1;
    }
    LARGE_INTEGER to;
    to.QuadPart = offset;
    return SetFilePointerEx(handle, to, nullptr, FILE_BEGIN) ? 1 : 0;
}

uint32_t Remaining(LanguageFileHandle handle) {
    if (handle == kImageHandle) {
        uint32_t pos = App().languageFilePosition;
        return pos < gImageSize ? gImageSize - pos : 0;
    }
    LARGE_INTEGER zero = {}, pos;
    if (!SetFilePointerEx(handle, zero, &pos, FILE_CURRENT) || uint64_t(pos.QuadPart) > gImageSize) return 0;
    return gImageSize - uint32_t(pos.QuadPart);
}

// Splits at a single '|' that has text after it; otherwise the whole text.
void ChoosePart(const wchar_t* text, int part, const wchar_t** start, int* length) {
    const wchar_t* bar = nullptr;
    int bars = 0;
    for (const wchar_t* p = text; *p; ++p)
        if (*p == L'|') {
            ++bars;
            bar = p;
        }
    *start = text;
    *length = int(wcslen(text));
    if (bars != 1 || bar[1] == 0) return;
    if (part == 0) {
        *length = int(bar - text);
    } else if (part == 1) {
        *start = bar + 1;
        *length = int(wcslen(bar + 1));
    }
}

// Reads the directory of the file open in `file` into gDirectory.
int ReadHeaderAndDirectory(HANDLE file) {
    uint8_t header[kHeaderSize];
    DWORD got = 0;
    if (!ReadFile(file, header, kHeaderSize, &got, nullptr) || got != kHeaderSize) return 0;
    if (header[82] != 'j' || header[83] != 'k' || header[84] != 'l' || header[85] != 'm') return 0;
    LARGE_INTEGER to;
    to.QuadPart = LoadU32(header + 88);
    uint8_t directory[kTypeCount * 8];
    if (!SetFilePointerEx(file, to, nullptr, FILE_BEGIN)) return 0;
    if (!ReadFile(file, directory, sizeof directory, &got, nullptr) || got != sizeof directory) return 0;
    for (int t = 0; t < kTypeCount; ++t) {
        gDirectory[t].count = LoadI16(directory + 8 * t + 2);
        gDirectory[t].offset = LoadU32(directory + 8 * t + 4);
    }
    return 1;
}
}  // namespace

void SetLanguageFileImageAllowed(int allowed) { gImageAllowed = allowed; }

const wchar_t* GetLanguageResourcePath() { return gPath; }

void BuildLanguageResourcePath(int languageId, wchar_t* path) {
    wchar_t stem[261] = L"";
    GetProgramFileName(kFileLanguageResourceStem, stem);
    swprintf(path, 261, L"%ls%ls", stem, FindLanguageRecord(languageId)->resourceSuffix);
}

namespace {

LanguageFileHandle OpenLockedLanguageFile() {
    ApplicationRecord& app = App();
    if (app.languageFileImage) return kImageHandle;
    if (!gPath[0]) return nullptr;
    HANDLE file = CreateFileW(gPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size) || size.QuadPart > 0x7FFFFFFF) {
        CloseHandle(file);
        return nullptr;
    }
    gImageSize = uint32_t(size.QuadPart);
    uint8_t* image = gImageAllowed ? static_cast<uint8_t*>(AllocMem(gImageSize ? gImageSize : 1, kMemNoZero)) : nullptr;
    if (!image) return file;  // read from the file itself
    DWORD got = 0;
    if (!ReadFile(file, image, gImageSize, &got, nullptr) || got != gImageSize) {
        FreeMem(image);
        LARGE_INTEGER zero = {};
        SetFilePointerEx(file, zero, nullptr, FILE_BEGIN);
        return file;
    }
    CloseHandle(file);
    app.languageFileImage = image;
    app.languageFilePosition = 0;
    return kImageHandle;
}

}  // namespace

LanguageFileHandle OpenLanguageFile() {
    gLanguageLock.lock();
    LanguageFileHandle handle = OpenLockedLanguageFile();
    if (!handle) gLanguageLock.unlock();
    return handle;
}

void CloseLanguageFile(LanguageFileHandle handle) {
    if (!handle) return;
    if (handle != kImageHandle) CloseHandle(handle);
    gLanguageLock.unlock();
}

int ReadLanguageFile(LanguageFileHandle handle, void* target, uint32_t count) {
    if (!handle || count > Remaining(handle)) return 0;
    if (handle == kImageHandle) {
        ApplicationRecord& app = App();
        memcpy(target, app.languageFileImage + app.languageFilePosition, count);
        app.languageFilePosition += count;
        return 1;
    }
    DWORD got = 0;
    return ReadFile(handle, target, count, &got, nullptr) && got == count ? 1 : 0;
}

int SeekLanguageResource(LanguageFileHandle handle, uint32_t id, int type) {
    if (!handle || type < 0 || type >= kTypeCount || id > 0xFFFF) return 0;
    if (gIndexType != type) {
        int count = gDirectory[type].count;
        if (count <= 0) return 0;
        uint8_t* index = static_cast<uint8_t*>(AllocMem(uint32_t(count) * 6, kMemNoZero));
        if (!index) return 0;
        if (!SetPosition(handle, gDirectory[type].offset) || !ReadLanguageFile(handle, index, uint32_t(count) * 6)) {
            FreeMem(index);
            return 0;
        }
        FreeIndexCache();
        gIndex = index;
        gIndexType = type;
        gIndexCount = count;
    }
    for (int i = 0; i < gIndexCount; ++i)
        if (LoadU16(gIndex + 6 * i) == id) return SetPosition(handle, LoadU32(gIndex + 6 * i + 2));
    return 0;
}

void ResetLanguageStringCache() {
    std::lock_guard<std::recursive_mutex> guard(gLanguageLock);
    if (!gStringPool) return;
    DestroyPool(gStringPool);
    gStringPool = nullptr;
    for (StringSlot& slot : gSlots) slot = {};
}

void FreeLanguageResources() {
    std::lock_guard<std::recursive_mutex> guard(gLanguageLock);
    FreeIndexCache();
    ResetLanguageStringCache();
    FreeMem(App().languageFileImage);
    App().languageFileImage = nullptr;
    App().languageFilePosition = 0;
    gImageSize = 0;
}

int GetLanguageString(uint32_t id, wchar_t* buffer, int capacity) {
    return GetLanguageStringPart(id, buffer, capacity, 0);
}

int GetLanguageStringPart(uint32_t id, wchar_t* buffer, int capacity, int part) {
    if (capacity < 1 || id > 0xFFFF) return 0;
    std::lock_guard<std::recursive_mutex> guard(gLanguageLock);
    if (!gStringPool) {
        gStringPool = CreatePool(0, 0, 24576, 0);
        if (!gStringPool) return 0;
    }
    const wchar_t* text = nullptr;
    for (const StringSlot& slot : gSlots)
        if (slot.text && slot.id == id) {
            text = slot.text;
            break;
        }
    if (!text) {
        LanguageFileHandle file = OpenLanguageFile();
        uint8_t count[2];
        if (!file || !SeekLanguageResource(file, id, kResString) || !ReadLanguageFile(file, count, 2)) {
            CloseLanguageFile(file);
            return 0;
        }
        uint32_t n = LoadU16(count);
        char* bytes = static_cast<char*>(PoolAlloc(gStringPool, n + 1));
        wchar_t* wide = static_cast<wchar_t*>(PoolAlloc(gStringPool, 2 * n + 2));
        if (!bytes || !wide || !ReadLanguageFile(file, bytes, n)) {
            if (bytes) PoolFree(bytes);
            if (wide) PoolFree(wide);
            CloseLanguageFile(file);
            return 0;
        }
        Utf8ToWideText(bytes, int(n), wide, int(n + 1));
        PoolFree(bytes);
        StringSlot& slot = gSlots[gRingPosition];
        if (slot.text) PoolFree(slot.text);
        slot.id = id;
        slot.text = wide;
        gRingPosition = (gRingPosition + 1) % kStringSlots;
        CloseLanguageFile(file);
        text = wide;
    }
    const wchar_t* start;
    int length;
    ChoosePart(text, part, &start, &length);
    int copied = length < capacity - 1 ? length : capacity - 1;
    for (int i = 0; i < copied; ++i) buffer[i] = start[i];
    buffer[copied] = 0;
    return length;
}

void* LoadLanguageStringList(uint32_t id, int* count) {
    LanguageFileHandle file = OpenLanguageFile();
    uint8_t header[12];
    if (!file || !SeekLanguageResource(file, id, kResStringList) || !ReadLanguageFile(file, header, 12) ||
        LoadU16(header) != kResStringList) {
        CloseLanguageFile(file);
        return nullptr;
    }
    int c = LoadI16(header + 8);
    uint32_t d = LoadU16(header + 10);
    // The data and the offsets must lie inside the file.
    if (c < 0 || uint64_t(d) + 4ull * uint32_t(c) > Remaining(file)) {
        CloseLanguageFile(file);
        return nullptr;
    }
    const uint32_t slots = uint32_t(c) * sizeof(wchar_t*);
    uint8_t* block = static_cast<uint8_t*>(AllocMem(slots + d + 2));
    uint8_t* offsets = static_cast<uint8_t*>(AllocMem(4 * uint32_t(c) + 1, kMemNoZero));
    uint8_t* original = static_cast<uint8_t*>(AllocMem(d + 1, kMemNoZero));
    bool ok = block && offsets && original && ReadLanguageFile(file, original, d) &&
              ReadLanguageFile(file, offsets, 4 * uint32_t(c));
    CloseLanguageFile(file);
    // Each string is converted into the area from its offset to the next
    // string's offset (or the end of the data). The offsets must rise, be
    // even (the wide text is aligned), and leave room for the wide form.
    uint8_t* data = block ? block + slots : nullptr;
    wchar_t** pointers = reinterpret_cast<wchar_t**>(block);
    for (int i = 0; ok && i < c; ++i) {
        uint32_t offset = LoadU32(offsets + 4 * i);
        uint32_t end = i + 1 < c ? LoadU32(offsets + 4 * (i + 1)) : d;
        if (offset % 2 || offset >= d || end > d || end <= offset) {
            ok = false;
            break;
        }
        uint32_t n = 0;
        while (offset + n < end && original[offset + n]) ++n;
        if (offset + n >= end || 2ull * (n + 1) > end - offset) {
            ok = false;
            break;
        }
        wchar_t* target = reinterpret_cast<wchar_t*>(data + offset);
        Utf8ToWideText(reinterpret_cast<char*>(original + offset), int(n), target, int(n + 1));
        pointers[i] = target;
    }
    FreeMem(offsets);
    FreeMem(original);
    if (!ok) {
        FreeMem(block);
        return nullptr;
    }
    if (count) *count = c;
    return block;
}

void FreeLanguageStringList(void* block) {
    if (block) FreeMem(block);
}

void* LoadLanguageBlob(uint32_t id, uint32_t* length) {
    LanguageFileHandle file = OpenLanguageFile();
    uint8_t header[8];
    if (!file || !SeekLanguageResource(file, id, kResBlob) || !ReadLanguageFile(file, header, 8) ||
        LoadU16(header) != kResBlob || LoadU32(header + 4) > Remaining(file)) {
        CloseLanguageFile(file);
        return nullptr;
    }
    uint32_t n = LoadU32(header + 4);
    void* block = AllocMem(n ? n : 1, kMemNoZero);
    if (!block || !ReadLanguageFile(file, block, n)) {
        FreeMem(block);
        block = nullptr;
    } else if (length) {
        *length = n;
    }
    CloseLanguageFile(file);
    return block;
}

int OpenLanguageResourceFile(int languageId, const wchar_t* expectedCheck, uint32_t checkId) {
    BuildLanguageResourcePath(languageId, gPath);
    HANDLE file = CreateFileW(gPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    // A refused file leaves nothing behind that a later lookup could mix
    // with the file now at the current path.
    FreeLanguageResources();
    if (!ReadHeaderAndDirectory(file)) {
        memset(gDirectory, 0, sizeof gDirectory);
        CloseHandle(file);
        return 0;
    }
    wchar_t check[10] = L"";
    int accepted = GetLanguageString(checkId, check, 10) > 0 && wcscmp(check, expectedCheck) == 0;
    CloseHandle(file);
    if (!accepted) {
        FreeLanguageResources();
        memset(gDirectory, 0, sizeof gDirectory);
    }
    return accepted;
}

int LoadLanguageResources(const wchar_t* expectedCheck, uint32_t checkId) {
    ApplicationRecord& app = App();
    int wished = app.interfaceLanguage;
    int english = GetEnglishFallbackLanguage(wished);
    if (OpenLanguageResourceFile(wished, expectedCheck, checkId)) return 1;
    if (OpenLanguageResourceFile(english, expectedCheck, checkId)) {
        app.interfaceLanguage = english;
        return 1;
    }
    for (int i = 0; i < app.languageCount; ++i) {
        const LanguageRecord* record = GetLanguageRecord(i);
        if (!record->resourceSuffix[0] || record->languageId == wished || record->languageId == english) continue;
        if (OpenLanguageResourceFile(record->languageId, expectedCheck, checkId)) {
            app.interfaceLanguage = record->languageId;
            return 1;
        }
    }
    return 0;
}

int LoadLanguageResourcesOrFail(int languageId, const wchar_t* expectedCheck, uint32_t checkId) {
    if (OpenLanguageResourceFile(languageId, expectedCheck, checkId)) {
        App().interfaceLanguage = languageId;
        return 1;
    }
    LoadLanguageResources(expectedCheck, checkId);
    wchar_t text[512] = L"";
    if (GetLanguageString(kLanguageNotLoadedTextId, text, 512)) MessageBoxW(nullptr, text, nullptr, MB_OK | MB_ICONERROR);
    return 0;
}
