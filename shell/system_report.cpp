#include "shell/system_report.h"

#include <winspool.h>

#include <cstring>
#include <cwchar>
#include <vector>

#include "base/folder_search.h"
#include "base/memory_stream.h"
#include "base/paths.h"
#include "shell/about_splash.h"
#include "services/debug_log.h"
#include "services/settings.h"
#include "shell/version_texts.h"

namespace {

constexpr int kMaxModules = 1024;
constexpr int kMaxDescriptors = 4096;
constexpr int kMaxImportDepth = 64;
constexpr int kNameUnits = 260;
constexpr uint32_t kPrinterKey = TEXT_ID(16807);

// A bounded reader at an offset of the view; reads past the file fail.
struct ViewReader {
    ViewReader(const PeFile* f, uint32_t offset) : reader(f->view, int32_t(f->size)) { reader.Seek(int32_t(offset)); }
    uint16_t U16() {
        uint16_t v = 0;
        ok &= reader.ReadU16(&v) != 0;
        return v;
    }
    uint32_t U32() {
        uint32_t v = 0;
        ok &= reader.ReadU32(&v) != 0;
        return v;
    }
    MemoryReader reader;
    bool ok = true;
};

bool Fits(const PeFile* f, uint64_t offset, uint64_t length) { return offset <= f->size && length <= f->size - offset; }

void ParsePeHeaders(PeFile* f) {
    const uint32_t fileHeader = uint32_t(f->headerOffset) + 4;
    ViewReader h(f, fileHeader + 2);
    const uint16_t sections = h.U16();
    ViewReader o(f, fileHeader + 16);
    const uint16_t optionalSize = o.U16();
    const uint32_t optional = fileHeader + 20;
    ViewReader m(f, optional);
    const uint16_t magic = m.U16();
    uint32_t countAt = 0, directories = 0;
    if (magic == 0x10B) countAt = 92, directories = 96;
    else if (magic == 0x20B) countAt = 108, directories = 112;
    if (!h.ok || !o.ok || !m.ok || !countAt || optionalSize < directories || !Fits(f, optional, optionalSize)) {
        f->headerState = 2;
        return;
    }
    ViewReader c(f, optional + countAt);
    uint32_t count = c.U32();
    const uint32_t room = (optionalSize - directories) / 8;
    if (count > room) count = room;
    if (count > 16) count = 16;
    f->directoryOffset = optional + directories;
    f->directoryCount = count;
    f->sectionTable = optional + optionalSize;
    // Only the section headers that lie inside the file count.
    uint32_t whole = 0;
    while (whole < sections && Fits(f, uint64_t(f->sectionTable) + uint64_t(whole) * 40, 40)) ++whole;
    f->sectionCount = uint16_t(whole);
}

// The 8-bit name at an offset, ending inside the file and within the
// name's room; false for a name without end.
bool ReadName(const PeFile* f, int64_t offset, wchar_t* out) {
    if (offset < 0) return false;
    char name[kNameUnits + 1];
    int n = 0;
    for (uint64_t at = uint64_t(offset); n < kNameUnits; ++at, ++n) {
        if (at >= f->size) return false;
        name[n] = char(f->view[at]);
        if (!name[n]) break;
    }
    if (n == kNameUnits || n == 0) return false;
    const int units = MultiByteToWideChar(CP_ACP, 0, name, n, out, kNameUnits);
    out[units] = 0;
    return units > 0;
}

const wchar_t* FileNameOf(const wchar_t* path) {
    const wchar_t* name = path;
    for (const wchar_t* p = path; *p; ++p)
        if (*p == L'\\' || *p == L'/' || *p == L':') name = p + 1;
    return name;
}

bool Listed(const ModuleList* list, const wchar_t* name) {
    for (const ModuleEntry* e = list->first; e; e = e->next)
        if (_wcsicmp(e->name, name) == 0) return true;
    return false;
}

ModuleEntry* NewEntry(const wchar_t* name, const wchar_t* path) {
    auto* e = new ModuleEntry{};
    wcsncpy(e->name, name, kNameUnits);
    wcsncpy(e->path, path, kNameUnits);
    return e;
}

int AddModule(ModuleList* list, const wchar_t* path, int depth) {
    PeFile f;
    OpenPeFile(&f, path);
    if (f.headerState != 0) {
        const int state = f.headerState;
        ClosePeFile(&f);
        return state;
    }
    ModuleEntry* module = NewEntry(FileNameOf(path), path);
    module->next = list->first;
    list->first = module;
    ++list->count;
    const int64_t address = GetDataDirectoryAddress(&f, 1);
    const int64_t size = GetDataDirectorySize(&f, 1);
    for (int64_t i = 0; size > 0 && i < kMaxDescriptors && (i + 1) * 20 <= size; ++i) {
        const int64_t at = RvaToOffset(&f, uint32_t(address + i * 20), 20);
        if (at < 0) break;  // outside every section
        ViewReader d(&f, uint32_t(at) + 12);
        const uint32_t nameAddress = d.U32();
        if (!d.ok || nameAddress == 0) break;
        wchar_t name[kNameUnits + 1];
        if (!ReadName(&f, RvaToOffset(&f, nameAddress, 1), name)) continue;
        if (Listed(list, name)) continue;
        wchar_t found[261];
        if (depth < kMaxImportDepth && list->count < kMaxModules && SearchPathW(nullptr, name, nullptr, 261, found, nullptr)) {
            AddModule(list, found, depth + 1);
        } else {
            bool already = false;
            for (ModuleEntry* m = module->missing; m; m = m->next) already |= _wcsicmp(m->name, name) == 0;
            if (!already) {
                ModuleEntry* missing = NewEntry(name, name);
                missing->next = module->missing;
                module->missing = missing;
            }
        }
    }
    ClosePeFile(&f);
    return 0;
}

void FreeEntries(ModuleEntry* e) {
    while (e) {
        ModuleEntry* next = e->next;
        FreeEntries(e->missing);
        delete e;
        e = next;
    }
}

void FreeSpaceLine(const wchar_t* label, const wchar_t* path) {
    const wchar_t drive = path[0] && path[1] == L':' ? path[0] : L'C';
    wchar_t megabytes[16];
    swprintf(megabytes, 16, L"%u", GetDriveFreeSpaceKb(drive) / 1024);
    LogPrintf(0, L"%s: %s (%s MBytes free)", label, path, megabytes);
}

void EnvironmentLine(const wchar_t* name) {
    wchar_t value[1024] = L"";
    GetEnvironmentVariableW(name, value, 1024);
    LogPrintf(0, L"%s: %s", name, value);
}

void StoredPrinterLine(const wchar_t* section, const wchar_t* label) {
    wchar_t value[201] = L"";
    GetSettingString(section, SettingId(kPrinterKey), L"", value, 201);
    if (!value[0]) return;
    LogPrintf(0, L"%s <%s>", label, value);
    wchar_t printer[201];
    wcscpy(printer, value);
    if (wchar_t* comma = wcschr(printer, L',')) *comma = 0;
    wchar_t entry[261] = L"";
    GetProfileStringW(L"devices", printer, L",,", entry, 261);
    if (wchar_t* comma = wcschr(entry, L',')) *comma = 0;
    wchar_t system[MAX_PATH] = L"", driver[MAX_PATH + 300];
    GetSystemDirectoryW(system, MAX_PATH);
    swprintf(driver, MAX_PATH + 300, L"%ls\\%ls.DRV", system, entry);
    LogFileInfo(driver);
}

void PrinterLines() {
    LogPrintf(0, L"Printers:");
    StoredPrinterLine(L"winprn", L"Default printer");
    StoredPrinterLine(L"winfax", L"Default fax");
    wchar_t device[261] = L"";
    GetProfileStringW(L"windows", L"device", L",,,", device, 261);
    LogPrintf(0, L"Windows printer <%s>", device);
    DWORD needed = 0, count = 0;
    EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 1, nullptr, 0, &needed, &count);
    if (needed) {
        std::vector<BYTE> buffer(needed);
        if (EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 1, buffer.data(), needed, &needed, &count)) {
            const auto* info = reinterpret_cast<const PRINTER_INFO_1W*>(buffer.data());
            for (DWORD i = 0; i < count; ++i)
                LogPrintf(0, L"Printer <%s>", info[i].pDescription ? info[i].pDescription : L"");
        }
    }
    LogPrintf(0, L" ");
}

int LogProcess(int, DWORD, int, const wchar_t* name, void*) {
    LogPrintf(0, L"Executable %s", name);
    return 1;
}

}  // namespace

int OpenPeFile(PeFile* f, const wchar_t* path) {
    *f = PeFile{INVALID_HANDLE_VALUE, nullptr, nullptr, 0, 0, 1, -1, 0, 0, 0, 0, 0};
    f->file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f->file == INVALID_HANDLE_VALUE) {
        f->status = 1;
        return 0;
    }
    LARGE_INTEGER size{};
    GetFileSizeEx(f->file, &size);
    // Files beyond 2 GB are no program files.
    f->mapping = size.QuadPart > 0 && size.QuadPart < 0x7FFFFFFF
                     ? CreateFileMappingW(f->file, nullptr, PAGE_READONLY, 0, 0, nullptr)
                     : nullptr;
    if (!f->mapping) {
        f->status = 2;
        return 0;
    }
    f->view = static_cast<const uint8_t*>(MapViewOfFile(f->mapping, FILE_MAP_READ, 0, 0, 0));
    if (!f->view) {
        f->status = 3;
        return 0;
    }
    f->size = uint32_t(size.QuadPart);
    f->headerState = 2;
    ViewReader mz(f, 0);
    if (f->size <= 63 || mz.U16() != 0x5A4D) return 1;
    f->headerState = 0;
    ViewReader relocation(f, 24);
    if (relocation.U16() < 64) {
        f->kind = 1;
    } else {
        ViewReader offset(f, 60);
        const uint32_t header = offset.U32();
        if (Fits(f, header, 4)) {
            f->headerOffset = int32_t(header);
            ViewReader s(f, header);
            const uint32_t signature = s.U32();
            const uint16_t word = uint16_t(signature);
            if (signature == 0x00004550) f->kind = 5;
            else if (word == 0x454C) f->kind = 3;
            else if (word == 0x454E) f->kind = 2;
            else if (word == 0x584C) f->kind = 4;
        }
    }
    if (f->kind == 5) ParsePeHeaders(f);
    else f->headerState = 2;
    return 1;
}

void ClosePeFile(PeFile* f) {
    if (f->view) UnmapViewOfFile(f->view);
    if (f->mapping) CloseHandle(f->mapping);
    if (f->file != INVALID_HANDLE_VALUE) CloseHandle(f->file);
    f->view = nullptr;
    f->mapping = nullptr;
    f->file = INVALID_HANDLE_VALUE;
}

int64_t RvaToOffset(const PeFile* f, uint32_t address, uint32_t length) {
    if (f->kind != 5 || f->headerState != 0) return -1;
    for (uint32_t i = 0; i < f->sectionCount; ++i) {
        ViewReader s(f, f->sectionTable + i * 40 + 8);
        const uint32_t virtualSize = s.U32(), virtualAddress = s.U32(), rawSize = s.U32(), rawOffset = s.U32();
        if (!s.ok) return -1;
        const uint32_t span = virtualSize && virtualSize < rawSize ? virtualSize : rawSize;
        if (address < virtualAddress || address - virtualAddress >= span) continue;
        const uint32_t into = address - virtualAddress;
        if (length > span - into) return -1;
        const uint64_t offset = uint64_t(rawOffset) + into;
        return Fits(f, offset, length) ? int64_t(offset) : -1;
    }
    return -1;
}

int64_t GetDataDirectoryAddress(const PeFile* f, int index) {
    if (index < 0 || index > 15) return -1;
    if (f->kind != 5 || f->headerState != 0 || uint32_t(index) >= f->directoryCount) return 0;
    ViewReader r(f, f->directoryOffset + uint32_t(index) * 8);
    const uint32_t v = r.U32();
    return r.ok ? int64_t(v) : 0;
}

int64_t GetDataDirectorySize(const PeFile* f, int index) {
    if (index < 0 || index > 15) return -1;
    if (f->kind != 5 || f->headerState != 0 || uint32_t(index) >= f->directoryCount) return 0;
    ViewReader r(f, f->directoryOffset + uint32_t(index) * 8 + 4);
    const uint32_t v = r.U32();
    return r.ok ? int64_t(v) : 0;
}

void BuildModuleList(ModuleList* list, const wchar_t* path) {
    *list = ModuleList{3, 0, nullptr};
    wchar_t saved[261] = L"";
    GetCurrentDirectoryW(261, saved);
    wchar_t folder[261];
    wcsncpy(folder, path, 260);
    folder[260] = 0;
    if (wchar_t* slash = wcsrchr(folder, L'\\')) {
        *slash = 0;
        SetCurrentDirectoryW(folder[0] ? folder : L"\\");
    }
    list->status = AddModuleWithImports(list, path);
    if (saved[0]) SetCurrentDirectoryW(saved);
}

void FreeModuleList(ModuleList* list) {
    FreeEntries(list->first);
    list->first = nullptr;
    list->count = 0;
}

int AddModuleWithImports(ModuleList* list, const wchar_t* path) { return AddModule(list, path, 0); }

const wchar_t* ModuleStatusName(int status) {
    switch (status) {
        case 0: return L"No error";
        case 1: return L"File not found";
        case 2: return L"Not a PE file";
        case 3: return L"General failure";
        default: return L"<Error ?}";
    }
}

void LogFileInfo(const wchar_t* path) {
    LogPrintf(0, L"File: %s", path);
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &handle);
    if (size) {
        std::vector<BYTE> data(size);
        if (GetFileVersionInfoW(path, 0, size, data.data())) {
            WORD language = 0, codePage = 1200;
            const WORD* pairs = nullptr;
            UINT length = 0;
            if (VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", (void**)&pairs, &length) && pairs &&
                length >= 4) {
                language = pairs[0];
                codePage = pairs[1];
                const LANGID user = GetUserDefaultLangID();
                for (UINT i = 0; i + 1 < length / 2; i += 2)
                    if (pairs[i] == user) {
                        language = pairs[i];
                        codePage = pairs[i + 1];
                        break;
                    }
            }
            for (const wchar_t* key : {L"CompanyName", L"FileDescription", L"FileVersion", L"ProductName",
                                       L"ProductVersion"}) {
                wchar_t query[100];
                const wchar_t* value = nullptr;
                UINT n = 0;
                swprintf(query, 100, L"\\StringFileInfo\\%04X%04X\\%ls", language, codePage, key);
                if (!VerQueryValueW(data.data(), query, (void**)&value, &n) || !value) {
                    swprintf(query, 100, L"\\StringFileInfo\\%04X%04X\\%ls", language, codePage == 1200 ? 1252 : 1200,
                             key);
                    if (!VerQueryValueW(data.data(), query, (void**)&value, &n)) value = nullptr;
                }
                if (value) LogPrintf(0, L"  %s %s", key, value);
            }
        }
    }
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    FILETIME written, local;
    SYSTEMTIME t;
    if (GetFileTime(file, nullptr, nullptr, &written) && FileTimeToLocalFileTime(&written, &local) &&
        FileTimeToSystemTime(&local, &t)) {
        wchar_t date[16], clock[16];
        swprintf(date, 16, L"%02u.%02u.%04u", t.wDay, t.wMonth, t.wYear);
        swprintf(clock, 16, L"%02u:%02u:%02u", t.wHour, t.wMinute, t.wSecond);
        LogPrintf(0, L"  FileDate %s %s", date, clock);
    }
    LARGE_INTEGER size64{};
    if (GetFileSizeEx(file, &size64)) {
        wchar_t text[32];
        swprintf(text, 32, L"%lld", (long long)size64.QuadPart);
        LogPrintf(0, L"  FileSize %s", text);
    }
    CloseHandle(file);
}

int EnumerateProcesses(ProcessCallback callback, void* user) {
    HMODULE psapi = LoadLibraryW(L"PSAPI.DLL");
    HMODULE vdm = LoadLibraryW(L"VDMDBG.DLL");
    using EnumProc = BOOL(WINAPI*)(DWORD*, DWORD, DWORD*);
    using EnumModules = BOOL(WINAPI*)(HANDLE, HMODULE*, DWORD, DWORD*);
    using ModuleName = DWORD(WINAPI*)(HANDLE, HMODULE, wchar_t*, DWORD);
    auto enumProcesses = psapi ? reinterpret_cast<EnumProc>(reinterpret_cast<void*>(GetProcAddress(psapi, "EnumProcesses"))) : nullptr;
    auto enumModules = psapi ? reinterpret_cast<EnumModules>(reinterpret_cast<void*>(GetProcAddress(psapi, "EnumProcessModules"))) : nullptr;
    auto moduleName = psapi ? reinterpret_cast<ModuleName>(reinterpret_cast<void*>(GetProcAddress(psapi, "GetModuleFileNameExW"))) : nullptr;
    FARPROC tasks = vdm ? GetProcAddress(vdm, "VDMEnumTaskWOWEx") : nullptr;
    if (!enumProcesses || !enumModules || !moduleName || !tasks) {
        if (psapi) FreeLibrary(psapi);
        if (vdm) FreeLibrary(vdm);
        return 0;
    }
    std::vector<DWORD> ids(256);
    DWORD bytes = 0;
    for (;;) {
        if (!enumProcesses(ids.data(), DWORD(ids.size() * sizeof(DWORD)), &bytes)) bytes = 0;
        if (bytes < ids.size() * sizeof(DWORD) || ids.size() >= 65536) break;
        ids.resize(ids.size() * 2);
    }
    const DWORD count = bytes / sizeof(DWORD);
    // 16-bit tasks of a virtual DOS machine are not listed: no such machine
    // runs here.
    for (DWORD i = 0; i < count; ++i) {
        wchar_t name[261] = L"";
        HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, ids[i]);
        if (process) {
            HMODULE first = nullptr;
            DWORD needed = 0;
            if (enumModules(process, &first, sizeof first, &needed) && first) moduleName(process, first, name, 260);
            CloseHandle(process);
        }
        if (!callback(int(i), ids[i], 0, name, user)) break;
    }
    FreeLibrary(psapi);
    FreeLibrary(vdm);
    return 1;
}

void WriteSystemReport(HINSTANCE instance) {
    if (GetLogLevel() == 0) return;
    LogDateLine();
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    GetVersionExW(&version);
#pragma GCC diagnostic pop
    const bool nt = version.dwPlatformId == VER_PLATFORM_WIN32_NT;
    const wchar_t* name = nt ? L"NT" : version.dwMinorVersion == 0 ? L"95" : version.dwMinorVersion < 90 ? L"98" : L"Me";
    LogPrintf(0, L"Windows %s %d.%d, Build %d %s", name, int(version.dwMajorVersion), int(version.dwMinorVersion),
              int(nt ? version.dwBuildNumber : version.dwBuildNumber & 0xFFFF), version.szCSDVersion);
    wchar_t versionText[100];
    FormatVersionText(versionText, 100);
    LogPrintf(0, L"Version %s, revision %d", versionText, GetRevisionNumber());

    LogPrintf(0, L" ");
    wchar_t path[MAX_PATH + 1] = L"";
    GetSystemDirectoryW(path, MAX_PATH);
    FreeSpaceLine(L"Windows", path);
    wchar_t temp[MAX_PATH + 1] = L"";
    if (MakeTempFileName(L"TMP", temp)) {
        DeleteFileW(temp);
        FreeSpaceLine(L"Tempfiles", temp);
    }
    EnvironmentLine(L"TEMP");
    EnvironmentLine(L"TMP");
    wchar_t program[MAX_PATH + 1] = L"";
    GetModuleFileNameW(instance, program, MAX_PATH);
    FreeSpaceLine(L"Application", program);
    wchar_t user[262] = L"";
    GetProfileStringW(L"Dravinel", L"User", L"", user, 262);
    if (user[0]) LogPrintf(0, L"Username: %s", user);

    PrinterLines();

    ModuleList modules;
    BuildModuleList(&modules, program);
    if (modules.status == 0) {
        for (ModuleEntry* e = modules.first; e; e = e->next) {
            LogFileInfo(e->path);
            for (ModuleEntry* m = e->missing; m; m = m->next) LogPrintf(0, L"  Not found: %s\n", m->name);
        }
    } else {
        LogPrintf(0, L"Error: %s %s", program, ModuleStatusName(modules.status));
    }
    FreeModuleList(&modules);

    LogPrintf(0, L"Resource files:");
    wchar_t pattern[MAX_PATH + 16];
    wcscpy(pattern, program);
    wchar_t* dot = wcsrchr(pattern, L'.');
    wchar_t* slash = wcsrchr(pattern, L'\\');
    if (dot && (!slash || dot > slash)) *dot = 0;
    wcscat(pattern, L"*.dwr");
    FolderSearch search{};
    int found = 0;
    for (int r = FindFirstEntry(pattern, &search, 0); r == 0; r = FindNextEntry(&search)) {
        ++found;
        LogPrintf(0, L"%s : %6d bytes : [%d.%d.%d %d:%d.%d GMT]", search.name, int(search.size), search.date & 0x1F,
                  (search.date >> 5) & 0x0F, (search.date >> 9) + 1980, search.time >> 11, (search.time >> 5) & 0x3F,
                  (search.time & 0x1F) * 2);
    }
    EndFind(&search);
    if (!found) LogPrintf(0, L"None.");

    LogPrintf(0, L"Currently running jobs:");
    EnumerateProcesses(LogProcess, nullptr);
}
