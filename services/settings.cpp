#include "services/settings.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/memory.h"
#include "services/application_record.h"
#include "services/language_file.h"
#include "services/program_folders.h"
#include "services/shell_text.h"
#include "services/text_lines.h"

namespace {
wchar_t gSettingsPath[261];
IniFileNode* gNodes = nullptr;  // newest first
// The cached files are read by the main thread and by a document read
// beside it at start-up.
std::recursive_mutex gIniLock;
using IniGuard = std::lock_guard<std::recursive_mutex>;

constexpr int kNameChars = 40;  // a text id resolves to at most 39 characters
constexpr int kUtf8Limit = 2048;

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

// Names compare with ASCII letters folded, everything else exactly.
bool NamesEqual(const char* a, int aLength, const char* b) {
    for (int i = 0; i < aLength; ++i, ++b)
        if (!*b || UpperAscii(a[i]) != UpperAscii(*b)) return false;
    return *b == 0;
}

int GrowNode(IniFileNode* node, uint32_t wanted) {
    if (wanted <= node->capacity) return 1;
    uint32_t capacity = wanted / 4096 * 4096 + 4096;
    char* grown = static_cast<char*>(ReallocMem(node->data, capacity, kMemExactSize));
    if (!grown) return 0;
    node->data = grown;
    node->capacity = capacity;
    return 1;
}

void FillNodeFromFile(IniFileNode* node) {
    uint32_t size = 0;
    uint8_t* bytes = ReadWholeFile(node->path, 64u << 20, &size);
    if (!bytes) return;
    if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        if (GrowNode(node, size - 3 + 1)) {
            memcpy(node->data, bytes + 3, size - 3);
            node->size = size - 3;
        }
    } else {
        // 8-bit text: every byte is the Latin-1 character of its value.
        uint32_t n = 0;
        while (n < size && bytes[n]) ++n;
        if (GrowNode(node, 2 * n + 1)) {
            uint32_t used = 0;
            for (uint32_t i = 0; i < n; ++i) {
                uint8_t b = bytes[i];
                if (b < 0x80) {
                    node->data[used++] = char(b);
                } else {
                    node->data[used++] = char(0xC0 | (b >> 6));
                    node->data[used++] = char(0x80 | (b & 0x3F));
                }
            }
            node->size = used;
        }
    }
    FreeMem(bytes);
}

// A line's key: the bytes before its first '='; -1 when it has none.
int KeyLength(const char* line) {
    const char* equals = strchr(line, '=');
    return equals ? int(equals - line) : -1;
}

// The same for a line inside the cached text, which a zero byte ends early.
int KeyLength(const char* line, int length) {
    for (int i = 0; i < length && line[i]; ++i)
        if (line[i] == '=') return i;
    return -1;
}

std::string FoldedName(const char* name, size_t length) {
    std::string folded(name, length);
    for (char& c : folded) c = UpperAscii(c);
    return folded;
}

bool IsHeaderOf(const char* line, int length, const char* section) {
    if (length < 2 || line[0] != '[' || line[length - 1] != ']') return false;
    return NamesEqual(line + 1, length - 2, section);
}

// "key=value" cut to the line limit, never splitting a character.
void MakeValueLine(char* line, const char* key, const char* value) {
    int used = 0;
    for (const char* p = key; *p && used < kIniLineBytes - 2; ++p) line[used++] = *p;
    line[used++] = '=';
    int valueLength = int(strlen(value));
    int room = kIniLineBytes - 1 - used;
    if (valueLength > room) {
        valueLength = room;
        while (valueLength > 0 && (uint8_t(value[valueLength]) & 0xC0) == 0x80) --valueLength;
    }
    memcpy(line + used, value, size_t(valueLength));
    line[used + valueLength] = 0;
}

// Cuts UTF-8 text to at most `limit` bytes at a character boundary.
void CutUtf8(char* text, int limit) {
    int n = int(strlen(text));
    if (n <= limit) return;
    while (limit > 0 && (uint8_t(text[limit]) & 0xC0) == 0x80) --limit;
    text[limit] = 0;
}
}  // namespace

struct IniIndex {
    struct Line {
        uint32_t start, length;
    };
    std::vector<Line> lines;  // as ReadIniLine gives them
    // A section's name (ASCII letters folded) to its first header line:
    // only the first copy of a section counts.
    std::unordered_map<std::string, uint32_t> sections;
};

namespace {
void DropIndex(IniFileNode* node) {
    delete node->index;
    node->index = nullptr;
}

const IniIndex& IndexOf(IniFileNode* node) {
    if (node->index) return *node->index;
    auto* index = new IniIndex;
    const char* data = node->data;
    uint32_t at = 0;
    while (true) {
        while (at < node->size && (data[at] == '\r' || data[at] == '\n')) ++at;
        if (at >= node->size) break;
        const uint32_t start = at;
        while (at < node->size && at - start < uint32_t(kIniLineBytes - 1) && data[at] != '\r' && data[at] != '\n')
            ++at;
        const uint32_t length = at - start;
        if (length >= 2 && data[start] == '[' && data[start + length - 1] == ']')
            index->sections.emplace(FoldedName(data + start + 1, length - 2), uint32_t(index->lines.size()));
        index->lines.push_back({start, length});
    }
    node->index = index;
    return *index;
}

// The value of a key in a section as it stands in the file, cut at a zero
// byte; false when the file has none.
bool FindIniValue(IniFileNode* node, const char* section, const char* key, char* value) {
    const IniIndex& index = IndexOf(node);
    const auto found = index.sections.find(FoldedName(section, strlen(section)));
    if (found == index.sections.end()) return false;
    for (size_t i = found->second + 1; i < index.lines.size(); ++i) {
        const char* line = node->data + index.lines[i].start;
        const int length = int(index.lines[i].length);
        if (line[0] == '[') break;
        const int k = KeyLength(line, length);
        if (k < 0 || !NamesEqual(line, k, key)) continue;
        int n = 0;
        while (k + 1 + n < length && line[k + 1 + n]) ++n;
        memcpy(value, line + k + 1, size_t(n));
        value[n] = 0;
        return true;
    }
    return false;
}
}  // namespace

SettingName ResolveSettingName(SettingName name, wchar_t* buffer, int capacity) {
    if (!IsSettingId(name)) return name;
    uint32_t id = uint32_t(reinterpret_cast<uintptr_t>(name));
    if (id == 0 || GetLanguageString(id, buffer, capacity) == 0) return nullptr;
    return buffer;
}

void InitSettingsFiles() { GetProgramFileName(kFileSettings, gSettingsPath); }
void SelectSettingsFile(int fileNameIndex) { GetProgramFileName(fileNameIndex, gSettingsPath); }
void SetSettingsFilePath(const wchar_t* path) { CopyWideText(gSettingsPath, path, 261); }
const wchar_t* GetSettingsFilePath() { return gSettingsPath; }

IniFileNode* LoadIniFile(const wchar_t* path, int load) {
    IniGuard guard(gIniLock);
    for (IniFileNode* node = gNodes; node; node = node->next)
        if (wcscmp(node->path, path) == 0 && load) {
            node->position = 0;
            return node;
        }
    IniFileNode* node = static_cast<IniFileNode*>(AllocMem(sizeof(IniFileNode)));
    if (!node) return nullptr;
    size_t n = wcslen(path);
    node->path = static_cast<wchar_t*>(AllocMem(uint32_t(n + 1) * 2));
    if (!node->path) {
        FreeMem(node);
        return nullptr;
    }
    CopyWideText(node->path, path, int(n + 1));
    node->index = nullptr;
    node->next = gNodes;
    if (gNodes) gNodes->previous = node;
    gNodes = node;
    if (load)
        FillNodeFromFile(node);
    else
        node->changed = 1;
    return node;
}

int ReadIniLine(IniFileNode* node, char* buffer) {
    while (node->position < node->size && (node->data[node->position] == '\r' || node->data[node->position] == '\n'))
        ++node->position;
    if (node->position >= node->size) return -1;
    int n = 0;
    while (node->position < node->size && n < kIniLineBytes - 1) {
        char c = node->data[node->position];
        if (c == '\r' || c == '\n') break;
        buffer[n++] = c;
        ++node->position;
    }
    buffer[n] = 0;
    return n;
}

int AppendIniLine(IniFileNode* node, const char* line) {
    uint32_t n = uint32_t(strlen(line));
    if (!GrowNode(node, node->position + n + 2)) return 0;
    DropIndex(node);
    memcpy(node->data + node->position, line, n);
    node->data[node->position + n] = '\r';
    node->data[node->position + n + 1] = '\n';
    node->position += n + 2;
    if (node->position > node->size) node->size = node->position;
    node->changed = 1;
    return 1;
}

void FreeIniFileNode(IniFileNode* node) {
    if (!node) return;
    if (node->previous)
        node->previous->next = node->next;
    else if (gNodes == node)
        gNodes = node->next;
    if (node->next) node->next->previous = node->previous;
    DropIndex(node);
    FreeMem(node->path);
    FreeMem(node->data);
    FreeMem(node);
}

void ReplaceIniFileNode(IniFileNode* newNode, IniFileNode* oldNode) {
    IniGuard guard(gIniLock);
    FreeMem(newNode->path);
    newNode->path = oldNode->path;
    oldNode->path = nullptr;
    FreeIniFileNode(oldNode);
}

const IniFileNode* FirstIniFileNode() { return gNodes; }

uint16_t IniGetString(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue, wchar_t* buffer,
                      int capacity, const wchar_t* path) {
    if (capacity < 1) return 0;
    IniGuard guard(gIniLock);
    char section8[kUtf8Limit], key8[kUtf8Limit];
    WideToUtf8Text(section, section8, kUtf8Limit);
    WideToUtf8Text(key, key8, kUtf8Limit);
    char* result = static_cast<char*>(AllocMem(uint32_t(capacity) + kUtf8Limit));
    if (!result) return 0;
    WideToUtf8Text(defaultValue ? defaultValue : L"", result, kUtf8Limit);
    IniFileNode* node = LoadIniFile(path, 1);
    if (node) FindIniValue(node, section8, key8, result);
    CutUtf8(result, capacity - 1);
    int bytes = int(strlen(result));
    Utf8ToWideText(result, bytes, buffer, capacity);
    FreeMem(result);
    return uint16_t(bytes);
}

int IniGetInt(const wchar_t* section, const wchar_t* key, int defaultValue, const wchar_t* path) {
    wchar_t text[32], value[64];
    swprintf(text, 32, L"%d", defaultValue);
    IniGetString(section, key, text, value, 64, path);
    return ParseDecimalInt(value);
}

int IniWriteString(const wchar_t* section, const wchar_t* key, const wchar_t* value, const wchar_t* path) {
    IniGuard guard(gIniLock);
    static char section8[kUtf8Limit], key8[kUtf8Limit], value8[kUtf8Limit];
    char line[kIniLineBytes], newLine[kIniLineBytes];
    WideToUtf8Text(section, section8, kUtf8Limit);
    if (key) WideToUtf8Text(key, key8, kUtf8Limit);
    if (value) WideToUtf8Text(value, value8, kUtf8Limit);
    IniFileNode* fresh = LoadIniFile(L"\\", 0);
    if (!fresh) return 0;
    IniFileNode* old = LoadIniFile(path, 1);
    if (!old) {
        FreeIniFileNode(fresh);
        return 0;
    }
    bool inSection = false, seen = false, written = false, ok = true;
    int n;
    while (ok && (n = ReadIniLine(old, line)) >= 0) {
        if (n == 0) continue;
        if (IsHeaderOf(line, n, section8)) {
            inSection = seen = true;
            if (key) ok = AppendIniLine(fresh, line) != 0;
            continue;
        }
        if (inSection && line[0] == '[') {
            if (key && value && !written) {
                MakeValueLine(newLine, key8, value8);
                ok = AppendIniLine(fresh, newLine) != 0;
                written = true;
            }
            inSection = false;
            if (ok) ok = AppendIniLine(fresh, line) != 0;
            continue;
        }
        if (inSection) {
            if (!key) continue;
            int k = KeyLength(line);
            if (k >= 0 && NamesEqual(line, k, key8)) {
                if (value) {
                    line[k] = 0;  // the line keeps its own spelling of the key
                    MakeValueLine(newLine, line, value8);
                    ok = AppendIniLine(fresh, newLine) != 0;
                    written = true;
                }
                continue;
            }
        }
        ok = AppendIniLine(fresh, line) != 0;
    }
    if (ok && key && value && !written) {
        if (!seen) {
            snprintf(newLine, kIniLineBytes, "[%s]", section8);
            ok = AppendIniLine(fresh, newLine) != 0;
        }
        MakeValueLine(newLine, key8, value8);
        if (ok) ok = AppendIniLine(fresh, newLine) != 0;
    }
    if (!ok) {
        FreeIniFileNode(fresh);
        return 0;
    }
    fresh->changed = 1;
    ReplaceIniFileNode(fresh, old);
    return 1;
}

void FlushIniFiles() {
    IniGuard guard(gIniLock);
    while (gNodes) {
        IniFileNode* node = gNodes;
        if (node->changed && node->path) {
            HANDLE file = CreateFileW(node->path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            if (file != INVALID_HANDLE_VALUE) {
                static const uint8_t kMark[3] = {0xEF, 0xBB, 0xBF};
                DWORD done;
                WriteFile(file, kMark, 3, &done, nullptr);
                if (node->size) WriteFile(file, node->data, node->size, &done, nullptr);
                CloseHandle(file);
            }
        }
        FreeIniFileNode(node);
    }
}

int GetSettingInt(SettingName section, SettingName key, int defaultValue) {
    wchar_t sectionText[kNameChars], keyText[kNameChars];
    SettingName s = ResolveSettingName(section, sectionText, kNameChars);
    SettingName k = ResolveSettingName(key, keyText, kNameChars);
    if (!s || !k || !gSettingsPath[0]) return defaultValue;
    return IniGetInt(s, k, defaultValue, gSettingsPath);
}

uint16_t GetSettingString(SettingName section, SettingName key, SettingName defaultValue, wchar_t* buffer,
                          int capacity) {
    wchar_t sectionText[kNameChars], keyText[kNameChars], defaultText[256];
    SettingName s = ResolveSettingName(section, sectionText, kNameChars);
    SettingName k = ResolveSettingName(key, keyText, kNameChars);
    SettingName d = ResolveSettingName(defaultValue, defaultText, 256);
    if (!s || !k || !d || capacity < 1) return 0;
    if (!gSettingsPath[0]) {
        CopyWideText(buffer, d, capacity);
        return uint16_t(Utf8LengthOfWide(buffer));
    }
    return IniGetString(s, k, d, buffer, capacity, gSettingsPath);
}

int WriteSettingString(SettingName section, SettingName key, const wchar_t* value) {
    wchar_t sectionText[kNameChars], keyText[kNameChars];
    SettingName s = ResolveSettingName(section, sectionText, kNameChars);
    SettingName k = key ? ResolveSettingName(key, keyText, kNameChars) : nullptr;
    if (!s || (key && !k) || !gSettingsPath[0]) return 0;
    return IniWriteString(s, k, value, gSettingsPath);
}

int WriteSettingInt(SettingName section, SettingName key, int value) {
    wchar_t text[32];
    swprintf(text, 32, L"%d", value);
    return WriteSettingString(section, key, text);
}

int RegistryListSubKeys(HKEY key, wchar_t* buffer, int capacity) {
    if (capacity < 1) return 0;
    int used = 0;
    wchar_t name[1024];
    for (DWORD i = 0;; ++i) {
        DWORD length = 1024;
        if (RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        if (used + int(length) + 2 > capacity) break;
        memcpy(buffer + used, name, length * 2);
        used += int(length);
        buffer[used++] = 0;
    }
    buffer[used] = 0;
    return used;
}

int RegistryGetString(HKEY root, const wchar_t* subKey, const wchar_t* valueName, const wchar_t* defaultValue,
                      wchar_t* buffer, int capacity) {
    if (capacity < 1) return 0;
    if (!subKey) return RegistryListSubKeys(root, buffer, capacity);
    HKEY key;
    if (RegOpenKeyExW(root, subKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS &&
        RegOpenKeyExW(root, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 0;
    int result;
    if (!valueName) {
        result = RegistryListSubKeys(key, buffer, capacity);
    } else {
        DWORD type = 0, size = DWORD(capacity - 1) * 2;
        if (RegQueryValueExW(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) == ERROR_SUCCESS &&
            (type == REG_SZ || type == REG_EXPAND_SZ)) {
            buffer[size / 2] = 0;
        } else {
            CopyWideText(buffer, defaultValue ? defaultValue : L"", capacity);
        }
        result = int(wcslen(buffer));
    }
    RegCloseKey(key);
    return result;
}

int RegistrySetString(HKEY root, const wchar_t* subKey, const wchar_t* valueName, const wchar_t* value) {
    if (!valueName) return RegDeleteKeyW(root, subKey) == ERROR_SUCCESS ? 1 : 0;
    HKEY key;
    if (RegCreateKeyExW(root, subKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) return 0;
    LONG status = value ? RegSetValueExW(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                                         DWORD(wcslen(value) + 1) * 2)
                        : RegDeleteValueW(key, valueName);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? 1 : 0;
}

int GetProfileSettingInt(const wchar_t* section, const wchar_t* key, int defaultValue) {
    wchar_t text[32], value[64];
    swprintf(text, 32, L"%d", defaultValue);
    GetProfileStringW(section, key, text, value, 64);
    return ParseDecimalInt(value);
}

int GetUserDataFilePath(wchar_t* path, const wchar_t* part1, const wchar_t* part2) {
    wchar_t shipped[MAX_PATH];
    swprintf(shipped, MAX_PATH, L"%lsql2006%ls%ls", App().programFolder, part1 ? part1 : L"", part2 ? part2 : L"");
    if (App().portableMode) {
        CopyWideText(path, shipped, MAX_PATH);
        return 1;
    }
    wchar_t folder[MAX_PATH];
    GetAppDataFolder(folder, MAX_PATH);
    swprintf(path, MAX_PATH, L"%lsql2006%ls%ls", folder, part1 ? part1 : L"", part2 ? part2 : L"");
    WIN32_FILE_ATTRIBUTE_DATA user, source;
    bool haveUser = GetFileAttributesExW(path, GetFileExInfoStandard, &user) != 0;
    bool haveSource = GetFileAttributesExW(shipped, GetFileExInfoStandard, &source) != 0;
    if (haveSource && (!haveUser || CompareFileTime(&user.ftLastWriteTime, &source.ftLastWriteTime) < 0)) {
        CreateDirectoryW(folder, nullptr);
        if (CopyFileW(shipped, path, FALSE)) haveUser = true;
    }
    return haveUser ? 1 : 0;
}
