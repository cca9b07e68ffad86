#include "ole/other_programs.h"

#include <windows.h>

#include <cwchar>
#include <string>

#include "base/files_by_name.h"
#include "base/paths.h"
#include "base/run_command_line.h"
#include "services/application_record.h"

namespace {

constexpr int kPathRoom = 261;
constexpr int kCommandRoom = 2048;

WindowsVersion gVersion = {};

// A class key's default value: the user's own classes first, then the
// merged view (which does not always show the user's).
int ReadClassValue(const std::wstring& key, wchar_t* out, int capacity) {
    return ReadRegistryText(HKEY_CURRENT_USER, (L"Software\\Classes\\" + key).c_str(), nullptr, out, capacity) ||
           ReadRegistryText(HKEY_CLASSES_ROOT, key.c_str(), nullptr, out, capacity);
}

// Starts a program file by its path, quoted so that blanks stay inside it.
int StartProgramFile(const wchar_t* path) {
    if (path[0] == L'"') return RunProgramInItsFolder(path) ? 1 : 0;
    const std::wstring quoted = std::wstring(L"\"") + path + L"\"";
    return RunProgramInItsFolder(quoted.c_str()) ? 1 : 0;
}

// The program of the first ProgID that has an open command, started.
int StartByProgIds(const wchar_t* first, const wchar_t* second) {
    wchar_t path[kPathRoom];
    if (!GetProgramCommandPath(first, path, kPathRoom) && !GetProgramCommandPath(second, path, kPathRoom)) return 0;
    RunProgramInItsFolder(path);
    return 1;
}

int DetectByProfile(const wchar_t* key, int launch) {
    wchar_t path[kPathRoom] = L"";
    GetProfileStringW(L"Graphics Works", key, L"", path, kPathRoom);
    if (!path[0]) return 0;
    if (launch) StartProgramFile(path);
    return 1;
}

struct Lookup {
    int appPath;  // 1: App Paths of a program file, 0: open command of a ProgID
    const wchar_t* name;
};

int DetectByLookups(const Lookup* lookups, int count, int launch) {
    wchar_t path[kPathRoom];
    for (int i = 0; i < count; ++i) {
        const int found = lookups[i].appPath ? GetAppPath(lookups[i].name, path, kPathRoom)
                                             : GetProgramCommandPath(lookups[i].name, path, kPathRoom);
        if (!found) continue;
        if (launch) {
            if (lookups[i].appPath) StartProgramFile(path);
            else RunProgramInItsFolder(path);
        }
        return 1;
    }
    return 0;
}

// Starts the registered command with the target as its one argument.
int RunWithArgument(const wchar_t* command, const wchar_t* target) {
    wchar_t quoted[kCommandRoom];
    QuoteCommandArgument(target, quoted, kCommandRoom);
    wchar_t line[2 * kCommandRoom];
    if (!quoted[0] || !FillCommandArgument(command, quoted, line, 2 * kCommandRoom)) return 0;
    return RunCommandLine(line, SW_SHOWNORMAL) > 0 ? 1 : 0;
}

}  // namespace

int ReadRegistryText(void* root, const wchar_t* path, const wchar_t* valueName, wchar_t* out, int capacity) {
    if (!out || capacity <= 0) return 0;
    out[0] = 0;
    HKEY key;
    if (!path || RegOpenKeyExW(static_cast<HKEY>(root), path, 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
    std::wstring value(size_t(capacity) + 1, L'\0');
    DWORD size = DWORD(capacity * sizeof(wchar_t));
    DWORD type = 0;
    const LONG got = RegQueryValueExW(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &size);
    RegCloseKey(key);
    if (got != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return 0;
    // The stored value need not end in a terminator.
    value.resize(size / sizeof(wchar_t));
    value = value.c_str();
    if (type == REG_EXPAND_SZ) {
        std::wstring expanded(kCommandRoom, L'\0');
        const DWORD n = ExpandEnvironmentStringsW(value.c_str(), expanded.data(), kCommandRoom);
        if (n == 0 || n > kCommandRoom) return 0;
        value = expanded.c_str();
    }
    if (value.empty() || int(value.size()) >= capacity) return 0;
    wcscpy(out, value.c_str());
    return 1;
}

int GetAppPath(const wchar_t* programFile, wchar_t* out, int capacity) {
    if (!programFile || !programFile[0]) return 0;
    const std::wstring key = std::wstring(L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\") + programFile;
    return ReadRegistryText(HKEY_LOCAL_MACHINE, key.c_str(), nullptr, out, capacity);
}

int GetShellOpenCommand(const wchar_t* progId, wchar_t* out, int capacity) {
    if (!progId || !progId[0]) return 0;
    return ReadClassValue(std::wstring(progId) + L"\\shell\\open\\command", out, capacity);
}

int GetProtocolServer(const wchar_t* progId, wchar_t* out, int capacity) {
    if (!progId || !progId[0]) return 0;
    return ReadClassValue(std::wstring(progId) + L"\\protocol\\server", out, capacity);
}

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

int GetProgramCommandPath(const wchar_t* progId, wchar_t* out, int capacity) {
    wchar_t command[kCommandRoom];
    if (!GetShellOpenCommand(progId, command, kCommandRoom)) return 0;
    return CutCommandAfterProgram(command, out, capacity);
}

int BuildProgramFilePath(wchar_t* out, int capacity, const wchar_t* fileName) {
    std::wstring path = App().programFolder;
    if (!path.empty() && path.back() != L'\\') path += L'\\';
    path += fileName ? fileName : L"";
    if (int(path.size()) >= capacity) return 0;
    wcscpy(out, path.c_str());
    return 1;
}

int StartWordProcessor() { return StartByProgIds(L"Quillora", L"QLW"); }
int StartDatabaseProgram() { return StartByProgIds(L"Recordia", L"RCW"); }
int StartSpreadsheet() { return StartByProgIds(L"Cellinor", L"CLW"); }

int DetectWindowsDraw(void*, int launch) { return DetectByProfile(L"Windows Draw", launch); }
int DetectPhotoMagic(void*, int launch) { return DetectByProfile(L"PhotoMagic", launch); }

int DetectInstant3D(void*, int launch) {
    const Lookup lookups[] = {{0, L"Instant3D.Projcase"}};
    return DetectByLookups(lookups, 1, launch);
}

int DetectAbcSnap(void*, int launch) {
    const Lookup lookups[] = {{0, L"ABCSnap"}};
    return DetectByLookups(lookups, 1, launch);
}

int DetectDesigner(void*, int launch) {
    const Lookup lookups[] = {{0, L"Designer.Drawing.6"}, {1, L"ds70.exe"}, {1, L"ds80.exe"}, {0, L"Draw.Document.6"}};
    return DetectByLookups(lookups, 4, launch);
}

int DetectPicturePublisher(void*, int launch) {
    const Lookup lookups[] = {{0, L"Pictpub.Image.8"}, {0, L"Pictpub.Image.7"}, {0, L"Pictpub.Image.6"}};
    return DetectByLookups(lookups, 3, launch);
}

int DetectMm80Program(void*, int launch) {
    const Lookup lookups[] = {{1, L"mm80.exe"}, {1, L"mm73.exe"}, {1, L"Abcmm.exe"}};
    return DetectByLookups(lookups, 3, launch);
}

int HasEquationEditor() {
    wchar_t server[kPathRoom];
    return GetProtocolServer(L"Equation.DVEE2", server, kPathRoom) ||
           GetProtocolServer(L"Equation.DSMT4", server, kPathRoom);
}

int StartInternetExplorer() {
    wchar_t path[kPathRoom];
    if (!GetAppPath(L"iexplore.exe", path, kPathRoom)) {
        // A media player's installation names a folder beside the browser.
        wchar_t ini[kPathRoom] = L"";
        GetProfileStringW(L"RAPlayer", L"ini", L"", ini, kPathRoom);
        if (!ini[0] || !MakeSiblingPath(ini, path, L"iexplore.exe") || !FileExists(path)) return 0;
    }
    return StartProgramFile(path);
}

int StartMozilla() {
    wchar_t path[kPathRoom];
    if (!GetAppPath(L"mozilla.exe", path, kPathRoom)) return 0;
    return StartProgramFile(path);
}

void QuoteCommandArgument(const wchar_t* text, wchar_t* out, int capacity) {
    std::wstring result;
    if (!wcspbrk(text, L" \t\"") && text[0]) {
        result = text;
    } else {
        // The rules by which a program splits its command line: backslashes
        // count only before a quote, so those are doubled and the quote
        // escaped.
        result = L"\"";
        size_t backslashes = 0;
        for (const wchar_t* p = text; *p; ++p) {
            if (*p == L'\\') {
                ++backslashes;
                continue;
            }
            if (*p == L'"') result.append(backslashes * 2 + 1, L'\\');
            else result.append(backslashes, L'\\');
            backslashes = 0;
            result += *p;
        }
        result.append(backslashes * 2, L'\\');
        result += L"\"";
    }
    if (int(result.size()) >= capacity) {
        out[0] = 0;
        return;
    }
    wcscpy(out, result.c_str());
}

bool FillCommandArgument(const wchar_t* command, const wchar_t* argument, wchar_t* out, int capacity) {
    std::wstring line = command;
    size_t at = line.find(L"%1");
    if (at == std::wstring::npos) {
        line += L" ";
        line += argument;
    } else {
        size_t from = at, length = 2;
        // The argument brings its own quotes.
        if (at > 0 && line[at - 1] == L'"' && at + 2 < line.size() && line[at + 2] == L'"') {
            from = at - 1;
            length = 4;
        }
        line.replace(from, length, argument);
    }
    if (int(line.size()) >= capacity) return false;
    wcscpy(out, line.c_str());
    return true;
}

int OpenFileWithHtmlHandler(const wchar_t* text) {
    if (!text || !text[0]) return 0;
    wchar_t type[kPathRoom], command[kCommandRoom];
    if (!ReadClassValue(L".htm", type, kPathRoom)) return 0;
    if (!ReadClassValue(std::wstring(type) + L"\\shell\\open\\command", command, kCommandRoom)) return 0;
    return RunWithArgument(command, text);
}

int OpenMailtoWithMailClient(const wchar_t* address) {
    if (!address || !address[0]) return 0;
    const wchar_t* key = L"Software\\Classes\\MailTo\\Shell\\Open\\Command";
    wchar_t command[kCommandRoom];
    if (!ReadRegistryText(HKEY_CURRENT_USER, key, nullptr, command, kCommandRoom) &&
        !ReadRegistryText(HKEY_LOCAL_MACHINE, key, nullptr, command, kCommandRoom))
        return 0;
    return RunWithArgument(command, address);
}

int GetWindowsPlatform() {
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    if (!GetVersionExW(&info)) return 1;
    return info.dwPlatformId == VER_PLATFORM_WIN32_NT ? 2 : 1;
}

void CacheWindowsVersion() {
    const DWORD version = GetVersion();
    gVersion.major = uint8_t(version & 0xFF);
    gVersion.minor = uint8_t((version >> 8) & 0xFF);
    gVersion.build = uint16_t(version >> 16);
}

const WindowsVersion& CachedWindowsVersion() { return gVersion; }
