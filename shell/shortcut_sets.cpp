#include "shell/shortcut_sets.h"

#include <windows.h>

#include <cstring>
#include <cwchar>

#include "base/code_pages.h"
#include "base/memory.h"
#include "base/memory_stream.h"
#include "controls/shortcut_names.h"
#include "services/application_record.h"
#include "services/language_file.h"
#include "services/locale_defaults.h"
#include "services/program_folders.h"
#include "services/settings.h"
#include "services/shell_text.h"
#include "services/text_lines.h"

namespace {
// The built-in sets in key notation: modifiers, the key, an optional
// second letter, the command.
const char kBuiltInSet0[] =
    "F11 5730; Shift+F11 5731; F9 6212; F12 5610; Alt+0 5925; Alt+1 5926; Alt+2 5927; Alt+3 5928; Ctrl+Y 1205; "
    "Ctrl+Z 1204; Alt+Backspace 1204; Alt+F4 1225; Alt+Enter 1205; Ctrl+A 5706; Ctrl+B 5903; Ctrl+C 5702; "
    "Ctrl+D 5000; Ctrl+E 5910; Ctrl+Shift+E 6241; Ctrl+Shift+F 5903; Ctrl+F 5707; Ctrl+G 5710; Ctrl+H 5708; "
    "Ctrl+I 5904; Ctrl+J 5911; Ctrl+K 5904; Ctrl+Shift+K 5904; Ctrl+L 5908; Ctrl+M 7735; Ctrl+Shift+M 7734; "
    "Ctrl+N 5600; Ctrl+O 5601; Ctrl+P 5613; Ctrl+Q 1225; Ctrl+R 5909; Ctrl+S 5603; Ctrl+T 7119; "
    "Ctrl+Shift+T 7120; Ctrl+U 5905; Ctrl+Shift+U 5905; Ctrl+Shift+V 5704; Ctrl+V 5703; Ctrl+W 5602; "
    "Ctrl+X 5701; Ctrl+1 5007; Ctrl+2 5009; Ctrl+5 5008; Ctrl+Alt+Num- 7022; Ctrl+Shift+F6 1212; "
    "Ctrl+F10 1216; Ctrl+F5 1210; Ctrl+F6 1211; Ctrl+F9 1214; Ctrl+- 7024; Ctrl+Shift+Num+ 5005; "
    "Ctrl+Shift+Num* 5006; Ctrl+Shift+Space 7023; Ctrl+Shift+Num- 5004; Ctrl+Backspace 7118; Ctrl+Del 7116; "
    "Ctrl+F4 5602; Ctrl+Ins 5702; Ctrl+Enter 6014; Ctrl+Shift+Enter 6012; Ctrl+Space 5902; Ctrl+Num- 7021; "
    "Shift+Del 5701; Shift+Ins 5703; F2 6002; F3 5709; F5 5710; Alt+F10 1215; Alt+F5 1209; Alt+F9 1213; "
    "F1 1208; F7 6205; F8 5712; Ctrl+Shift+Alt+F12 6250; Alt+. 6219";
const char kBuiltInSet1[] =
    "Alt+F4 1225; Ctrl+Del 7116; Ctrl+Backspace 7118; Shift+Del 5701; Ctrl+Ins 5702; Shift+Ins 5703; "
    "Ctrl+Enter 6014; Ctrl+Shift+Enter 6012; Ctrl+Q A 5708; Ctrl+Q C 7000; Ctrl+Q D 7001; Ctrl+Q E 7002; "
    "Ctrl+Q F 5707; Ctrl+Q G 5710; Ctrl+Q R 7003; Ctrl+Q S 7004; Ctrl+Q X 7005; Ctrl+Q W 7009; Ctrl+Q Z 7020; "
    "Ctrl+Shift+Space 7023; Ctrl+- 7024; Ctrl+Num- 7021; Ctrl+Alt+Num- 7022; Ctrl+K A 5605; Ctrl+K F 5610; "
    "Ctrl+K L 5614; Ctrl+K M 6009; Ctrl+K N 5600; Ctrl+K O 5601; Ctrl+K P 5613; Ctrl+K Q 1225; Ctrl+K R 6004; "
    "Ctrl+K S 5603; Ctrl+K T 5900; Ctrl+K X 1225; Ctrl+O A 5907; Ctrl+O B 1231; Ctrl+O C 5919; Ctrl+O F 1230; "
    "Ctrl+O L 5923; Ctrl+O N 5600; Ctrl+O O 5601; Ctrl+O S 5612; Ctrl+O Y 5602; Ctrl+J A 6003; Ctrl+J C 5615; "
    "Ctrl+J D 6000; Ctrl+J E 6211; Ctrl+J F 6010; Ctrl+J G 6019; Ctrl+J I 6203; Ctrl+J J 1245; Ctrl+J K 6205; "
    "Ctrl+J M 6001; Ctrl+J N 6209; Ctrl+J Q 5913; Ctrl+J R 6204; Ctrl+J T 1220; Ctrl+J V 6210; Ctrl+J W 6202; "
    "Ctrl+J B 6005; Ctrl+J Y 6208; Ctrl+J Z 6223; Ctrl+K Y 5701; Ctrl+K C 5702; Ctrl+K I 5703; Ctrl+P A 5000; "
    "Ctrl+P B 5911; Ctrl+P F 5903; Ctrl+P G 5002; Ctrl+P H 5005; Ctrl+P K 5904; Ctrl+P L 5908; Ctrl+P N 5902; "
    "Ctrl+P O 5010; Ctrl+P R 5909; Ctrl+P T 5004; Ctrl+P U 5905; Ctrl+P Z 5910; Ctrl+U I 5609; Ctrl+U R 6002; "
    "Ctrl+O T 6112; Ctrl+U T 6016; Ctrl+U Z 6200; Ctrl+U X 5705; Ctrl+A 7018; Ctrl+C 7006; Ctrl+D 7007; "
    "Ctrl+E 7008; Ctrl+Shift+E 6241; Ctrl+F 7019; Ctrl+G 7010; Ctrl+H 7011; Ctrl+I 7012; Ctrl+L 5709; "
    "Ctrl+M 7013; Ctrl+R 7014; Ctrl+S 7015; Ctrl+T 7116; Ctrl+V 7016; Ctrl+X 7017; Ctrl+Y 5729; Ctrl+W 5602; "
    "Ctrl+Z 1204; Ctrl+F4 5602; Ctrl+F6 1211; Ctrl+Shift+F6 1212; Alt+F5 1209; Ctrl+F5 1210; Alt+F9 1213; "
    "Ctrl+F9 1214; Alt+F10 1215; Ctrl+F10 1216; F1 1208; F2 6002; F3 5709; F5 5710; F7 6205; F8 5712; "
    "F9 6212; F12 5610; Ctrl+1 5007; Ctrl+2 5009; Ctrl+5 5008; Alt+Backspace 1204; Alt+Enter 1205; "
    "Ctrl+Space 5902; Ctrl+Shift+Num+ 5005; Ctrl+Shift+Num- 5004; Ctrl+Shift+Num* 5006; "
    "Ctrl+Shift+Alt+F12 6250; Alt+. 6219";

constexpr uint32_t kSetNameIds[2] = {TEXT_ID(18067), TEXT_ID(18068)};

uint16_t KeyOfName(const char* name, size_t n) {
    struct Named {
        const char* name;
        uint16_t vk;
    } static const kNames[] = {{"Num-", 0x6D}, {"Num+", 0x6B}, {"Num*", 0x6A}, {"-", 0xBD},
                               {".", 0xBE},    {"Ins", 0x2D},  {"Del", 0x2E},  {"Enter", 0x0D},
                               {"Space", 0x20}, {"Backspace", 0x08}};
    for (const Named& k : kNames)
        if (strlen(k.name) == n && strncmp(k.name, name, n) == 0) return k.vk;
    if (n >= 2 && name[0] == 'F') {
        int f = 0;
        for (size_t i = 1; i < n; ++i) f = f * 10 + (name[i] - '0');
        return uint16_t(0x70 + f - 1);
    }
    return uint16_t(name[0]);  // a letter or a digit is its own key
}

// Parses the notation into entries; the number of entries.
int ParseSetNotation(const char* text, ShortcutEntry* entries, int capacity) {
    int count = 0;
    const char* p = text;
    while (*p && count < capacity) {
        while (*p == ' ' || *p == ';') ++p;
        if (!*p) break;
        uint16_t modifiers = 0;
        for (;;) {
            if (strncmp(p, "Ctrl+", 5) == 0) modifiers |= 0x200, p += 5;
            else if (strncmp(p, "Shift+", 6) == 0) modifiers |= 0x100, p += 6;
            else if (strncmp(p, "Alt+", 4) == 0) modifiers |= 0x400, p += 4;
            else break;
        }
        const char* keyEnd = strchr(p, ' ');
        if (!keyEnd) break;
        ShortcutEntry entry = {uint16_t(modifiers | KeyOfName(p, size_t(keyEnd - p))), 0, 0};
        p = keyEnd + 1;
        if (p[0] >= 'A' && p[0] <= 'Z' && p[1] == ' ') {
            entry.secondKey = uint16_t(p[0]);
            p += 2;
        }
        int command = 0;
        while (*p >= '0' && *p <= '9') command = command * 10 + (*p++ - '0');
        entry.command = uint16_t(command);
        entries[count++] = entry;
    }
    return count;
}

void ClearSet(ShortcutSet& set) {
    FreeMem(set.name);
    FreeMem(set.entries);
    set = {};
}

wchar_t* CopyName(const wchar_t* name) {
    size_t n = wcslen(name);
    auto* copy = static_cast<wchar_t*>(AllocMem(uint32_t(n + 1) * 2));
    if (copy) CopyWideText(copy, name, int(n + 1));
    return copy;
}

void MakeBuiltInSets() {
    ApplicationRecord& app = App();
    InitBuiltinShortcutSet(0, 0);
    app.shortcutSetCount = 1;
    InitBuiltinShortcutSet(1, 1);
    app.shortcutSetCount = 2;
}
}  // namespace

void InitBuiltinShortcutSet(int n, int builtIn) {
    if (n < 0 || n >= kMaxShortcutSets || builtIn < 0 || builtIn > 1) return;
    ShortcutSet& set = App().shortcutSets[n];
    ClearSet(set);
    wchar_t name[50] = L"";
    GetLanguageString(kSetNameIds[builtIn], name, 50);
    set.name = CopyName(name);
    set.entries = static_cast<ShortcutEntry*>(AllocMem(200 * sizeof(ShortcutEntry)));
    if (set.entries) set.count = uint16_t(ParseSetNotation(builtIn ? kBuiltInSet1 : kBuiltInSet0, set.entries, 200));
}

void FreeShortcutSets() {
    for (ShortcutSet& set : App().shortcutSets) ClearSet(set);
    App().shortcutSetCount = 0;
}

void DeleteShortcutSet(int n) {
    ApplicationRecord& app = App();
    if (n < 0 || n >= kMaxShortcutSets) return;
    ClearSet(app.shortcutSets[n]);
    if (n < app.shortcutSetCount) {
        for (int i = n; i + 1 < app.shortcutSetCount; ++i) app.shortcutSets[i] = app.shortcutSets[i + 1];
        app.shortcutSets[app.shortcutSetCount - 1] = {};
        --app.shortcutSetCount;
    }
}

void CopyShortcutSet(int target, int source) {
    if (target < 0 || target >= kMaxShortcutSets || source < 0 || source >= kMaxShortcutSets || target == source)
        return;
    ShortcutSet& to = App().shortcutSets[target];
    const ShortcutSet& from = App().shortcutSets[source];
    ClearSet(to);
    to.name = CopyName(from.name ? from.name : L"");
    to.entries = static_cast<ShortcutEntry*>(AllocMem(uint32_t(from.count + 1) * sizeof(ShortcutEntry)));
    if (to.entries) {
        memcpy(to.entries, from.entries, from.count * sizeof(ShortcutEntry));
        to.count = from.count;
    }
}

// Truncated files keep the sets read in full; sets beyond the twentieth
// are ignored.
int ReadShortcutFileFrom(const wchar_t* path) {
    ApplicationRecord& app = App();
    FreeShortcutSets();
    uint32_t size = 0;
    uint8_t* data = ReadWholeFile(path, 4u << 20, &size);
    int sets = 0;
    if (data) {
        MemoryReader reader(data, int32_t(size));
        uint16_t first = 0, version = 0, count = 0;
        bool modern = false;
        if (reader.ReadU16(&first)) {
            if (first == kShortcutFileMagic) {
                modern = reader.ReadU16(&version) && reader.ReadU16(&count);
            } else {
                count = first;
            }
        }
        for (int s = 0; s < count && s < kMaxShortcutSets; ++s) {
            wchar_t name[41] = {};
            if (modern) {
                uint8_t raw[80];
                if (!reader.Read(raw, 80)) break;
                for (int i = 0; i < 40; ++i) name[i] = wchar_t(raw[2 * i] | raw[2 * i + 1] << 8);
            } else {
                char raw[41] = {};
                if (!reader.Read(raw, 40)) break;
                MultiByteToWideChar(UINT(CurrentCodePage), 0, raw, int(strnlen(raw, 40)), name, 40);
            }
            name[40] = 0;
            uint16_t entries = 0;
            if (!reader.ReadU16(&entries) || uint32_t(entries) * 6 > uint32_t(reader.Remaining())) break;
            ShortcutSet& set = app.shortcutSets[s];
            set.name = CopyName(name);
            set.entries = static_cast<ShortcutEntry*>(AllocMem(uint32_t(entries + 1) * sizeof(ShortcutEntry)));
            if (!set.name || !set.entries) {
                ClearSet(set);
                break;
            }
            for (int e = 0; e < entries; ++e) {
                reader.ReadU16(&set.entries[e].key);
                reader.ReadU16(&set.entries[e].secondKey);
                reader.ReadU16(&set.entries[e].command);
            }
            set.count = entries;
            sets = s + 1;
            app.shortcutSetCount = uint16_t(sets);
        }
        FreeMem(data);
    }
    if (sets == 0) MakeBuiltInSets();
    if (app.currentShortcutSet < 0 || app.currentShortcutSet >= app.shortcutSetCount) app.currentShortcutSet = 0;
    return 1;
}

int ReadShortcutFile() {
    wchar_t path[261] = L"";
    GetProgramFileName(kFileShortcutSets, path);
    return ReadShortcutFileFrom(path);
}

int WriteShortcutFileTo(const wchar_t* path) {
    const ApplicationRecord& app = App();
    MemoryWriter out;
    out.WriteU16(kShortcutFileMagic);
    out.WriteU16(1);
    out.WriteU16(app.shortcutSetCount);
    for (int s = 0; s < app.shortcutSetCount; ++s) {
        const ShortcutSet& set = app.shortcutSets[s];
        wchar_t name[40] = {};
        CopyWideText(name, set.name ? set.name : L"", 40);
        for (wchar_t c : name) out.WriteU16(uint16_t(c));
        out.WriteU16(set.count);
        for (int e = 0; e < set.count; ++e) {
            out.WriteU16(set.entries[e].key);
            out.WriteU16(set.entries[e].secondKey);
            out.WriteU16(set.entries[e].command);
        }
    }
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    const uint8_t* bytes = nullptr;
    int32_t n = out.GetData(&bytes, 0);
    DWORD done = 0;
    BOOL ok = WriteFile(file, bytes, DWORD(n), &done, nullptr);
    CloseHandle(file);
    return ok && done == DWORD(n) ? 1 : 0;
}

int WriteShortcutFile() {
    wchar_t path[261] = L"";
    GetProgramFileName(kFileShortcutSets, path);
    return WriteShortcutFileTo(path);
}

KeyTable* BuildShortcutTable(int setIndex) {
    KeyTable* table = AllocKeyTable(10);
    if (!table || setIndex < 0 || setIndex >= App().shortcutSetCount) return table;
    const ShortcutSet& set = App().shortcutSets[setIndex];
    for (int e = 0; e < set.count; ++e) {
        const ShortcutEntry& entry = set.entries[e];
        uint16_t command = entry.secondKey ? uint16_t(kChordPrefixBase + (entry.key & 0xFF)) : entry.command;
        // The first entry of a key wins, as the lookup takes the first match.
        if (LookupKeyTable(table, entry.key)) continue;
        KeyTable* grown = SetKeyTableEntry(table, entry.key, command);
        if (!grown) break;
        table = grown;
    }
    return table;
}

KeyTable* BuildCurrentShortcutTable() {
    App().currentShortcutSet = GetSettingInt(SettingId(kProgramSectionId), SettingId(TEXT_ID(18386)), 0);
    ReadShortcutFile();
    return BuildShortcutTable(App().currentShortcutSet);
}

int FindChordCommand(int prefixCommand, int secondKey) {
    const ApplicationRecord& app = App();
    if (app.currentShortcutSet < 0 || app.currentShortcutSet >= app.shortcutSetCount) return 0;
    const ShortcutSet& set = app.shortcutSets[app.currentShortcutSet];
    int upper = (secondKey >= 'a' && secondKey <= 'z') ? secondKey - 32 : secondKey;
    for (int e = 0; e < set.count; ++e) {
        const ShortcutEntry& entry = set.entries[e];
        int letter = entry.key & 0xFF;
        if (!entry.secondKey || !(entry.key & 0x200) || letter < 'A' || letter > 'Z') continue;
        if (kChordPrefixBase + letter != prefixCommand) continue;
        if (entry.secondKey == upper || entry.secondKey == secondKey - kChordPrefixBase) return entry.command;
    }
    return 0;
}

int IsShortcutAssigned(uint16_t key, uint16_t secondKey) {
    const ApplicationRecord& app = App();
    if (app.currentShortcutSet < 0 || app.currentShortcutSet >= app.shortcutSetCount) return 0;
    const ShortcutSet& set = app.shortcutSets[app.currentShortcutSet];
    for (int e = 0; e < set.count; ++e)
        if (set.entries[e].key == key &&
            (set.entries[e].secondKey == 0 || set.entries[e].secondKey == secondKey || secondKey == 0))
            return 1;
    return 0;
}

void CollapseDoubleAmpersands(wchar_t* text) {
    wchar_t* out = text;
    for (const wchar_t* p = text; *p; ++p) {
        *out++ = *p;
        if (p[0] == L'&' && p[1] == L'&') ++p;
    }
    *out = 0;
}

void GetShortcutText(int command, wchar_t* out) {
    out[0] = 0;
    const ApplicationRecord& app = App();
    if (app.currentShortcutSet < 0 || app.currentShortcutSet >= app.shortcutSetCount) return;
    const ShortcutSet& set = app.shortcutSets[app.currentShortcutSet];
    for (int e = 0; e < set.count; ++e) {
        const ShortcutEntry& entry = set.entries[e];
        if (entry.command != command) continue;
        wchar_t name[kShortcutNameCapacity];
        FormatShortcutName(entry.key, entry.secondKey, name);
        swprintf(out, kShortcutTextCapacity, L"\t %ls", name);
        return;
    }
}
