#include "graphics/printer_devices.h"

#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "base/memory.h"
#include "base/thread_roles.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "graphics/device_context.h"
#include "graphics/measure_contexts.h"
#include "graphics/fonts.h"
#include "services/application_record.h"
#include "services/settings.h"
#include "docmodel/editing_view.h"
#include "docmodel/view_notifications.h"

namespace {

constexpr uint32_t kConfiguredPrinterKey = TEXT_ID(16807);
const wchar_t* const kSections[2] = {L"winprn", L"winfax"};

int gKind = 0;
// The shared formatting devices and the printer texts they were made for;
// both kinds share one device when they name one printer.
DeviceContext* gShared[2] = {nullptr, nullptr};
std::wstring gSharedText[2];
DEVMODEW* gSettings = nullptr;
uint32_t gSettingsSize = 0;

// The installed-font list: the screen's until a formatting device lists
// its own.
std::vector<FontEntry> gFonts;
bool gFontsKnown = false;

void CopyText(wchar_t* out, int size, const wchar_t* text) {
    if (!out || size <= 0) return;
    wcsncpy(out, text ? text : L"", size_t(size) - 1);
    out[size - 1] = 0;
}

// PRINTER_INFO_2 of every local and connected printer (FreeMem), or null.
// Each question reads every printer's keys: a buffer that mostly fits
// spares the question of the size.
PRINTER_INFO_2W* ListPrinters(DWORD* count) {
    constexpr DWORD kFirstGuess = 32768;
    const DWORD kinds = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    DWORD size = kFirstGuess, needed = 0;
    *count = 0;
    auto* info = static_cast<PRINTER_INFO_2W*>(AllocMem(size));
    if (!info) return nullptr;
    bool listed = EnumPrintersW(kinds, nullptr, 2, reinterpret_cast<BYTE*>(info), size, &needed, count) != 0;
    if (!listed && GetLastError() == ERROR_INSUFFICIENT_BUFFER && needed > size) {
        FreeMem(info);
        size = needed;
        info = static_cast<PRINTER_INFO_2W*>(AllocMem(size));
        if (!info) return nullptr;
        listed = EnumPrintersW(kinds, nullptr, 2, reinterpret_cast<BYTE*>(info), size, &needed, count) != 0;
    }
    if (!listed) {
        FreeMem(info);
        *count = 0;
        return nullptr;
    }
    return info;
}

// What the spooler says of one printer.
struct PrinterFacts {
    std::wstring name, port, driver;
    bool exists = false;
};

// While the start asks the spooler the same questions several times (the
// notice, then the formatting device of each kind), its answers are kept;
// nothing is kept past that, so a printer added, removed or made default
// later is seen by the next question.
int gKeepDepth = 0;
std::vector<PrinterFacts> gKeptPrinters;
bool gDefaultKept = false;
bool gKeptDefaultFound = false;
std::wstring gKeptDefault;

// The printer's port and driver (OpenPrinter and its second information
// level: one printer's keys, not every printer's as a listing reads).
// Touches nothing of the program's: the look-ahead thread asks it too.
PrinterFacts AskPrinter(const wchar_t* name) {
    PrinterFacts facts;
    facts.name = name;
    HANDLE printer = nullptr;
    if (name[0] && OpenPrinterW(const_cast<wchar_t*>(name), &printer, nullptr)) {
        facts.exists = true;
        // Each question reads the printer's keys again: a buffer that mostly
        // fits spares the question of the size.
        // (The C++ heap, not the program's blocks, which are not shared
        // between threads.)
        std::vector<BYTE> block(8192);
        DWORD needed = 0;
        bool got = GetPrinterW(printer, 2, block.data(), DWORD(block.size()), &needed) != 0;
        if (!got && GetLastError() == ERROR_INSUFFICIENT_BUFFER && needed > block.size()) {
            block.resize(needed);
            got = GetPrinterW(printer, 2, block.data(), DWORD(block.size()), &needed) != 0;
        }
        if (got) {
            const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(block.data());
            if (info->pPortName) facts.port = info->pPortName;
            if (info->pDriverName) facts.driver = info->pDriverName;
        }
        ClosePrinter(printer);
    }
    return facts;
}

// The system default printer's name by the spooler's own call, which the
// older systems lack (so it is looked up, not linked).
bool AskDefaultPrinterName(wchar_t* name, DWORD length) {
    using DefaultPrinterProc = BOOL(WINAPI*)(LPWSTR, LPDWORD);
    name[0] = 0;
    HMODULE spooler = LoadLibraryW(L"winspool.drv");
    if (!spooler) return false;
    auto proc =
        reinterpret_cast<DefaultPrinterProc>(reinterpret_cast<void*>(GetProcAddress(spooler, "GetDefaultPrinterW")));
    const bool named = proc && proc(name, &length) && name[0];
    FreeLibrary(spooler);
    return named;
}

PrinterFacts LookUpPrinter(const wchar_t* name) {
    if (gKeepDepth > 0)
        for (const PrinterFacts& kept : gKeptPrinters)
            if (_wcsicmp(kept.name.c_str(), name) == 0) return kept;
    PrinterFacts facts = AskPrinter(name);
    // A printer not found is asked again: the next question may find it.
    if (gKeepDepth > 0 && facts.exists) gKeptPrinters.push_back(facts);
    return facts;
}

// What the start will ask first, asked on a thread of its own while the
// start makes its windows: the printer's facts, and an information context
// made once, which loads the driver and has it read its description (the
// slow part of the first context; the start's own then takes little).
struct PrinterLookahead {
    std::wstring configuredName;  // the printer section's printer, or empty for the default
    bool defaultFound = false;
    std::wstring defaultText;  // "name,port" of the default printer when asked
    std::vector<PrinterFacts> facts;
    HDC warmContext = nullptr;
    // The screen's fonts, listed as GetInstalledFonts lists them, and the
    // font generation they were listed in.
    std::vector<FontEntry> screenFonts;
    bool screenFontsListed = false;
    int fontGeneration = 0;
};
PrinterLookahead* gLookahead = nullptr;
HANDLE gLookaheadThread = nullptr;
HDC gWarmContext = nullptr;

// Counts the changes of the installed fonts: a list made before the last
// one is not taken.
int gFontGeneration = 0;
// The screen's fonts listed by the look-ahead, for the first GetInstalledFonts.
std::vector<FontEntry> gAheadScreenFonts;
bool gAheadScreenFontsValid = false;

void ForgetAheadScreenFonts() {
    ++gFontGeneration;
    gAheadScreenFonts.clear();
    gAheadScreenFontsValid = false;
}

int CALLBACK ScreenFont(const LOGFONTW* lf, const TEXTMETRICW*, DWORD type, LPARAM data);

void ListScreenFonts(std::vector<FontEntry>* list) {
    HDC screen = GetDC(nullptr);
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExW(screen, &lf, ScreenFont, reinterpret_cast<LPARAM>(list), 0);
    ReleaseDC(nullptr, screen);
}

void AskPrinterAhead(PrinterLookahead* ahead) {
    std::wstring name = ahead->configuredName;
    if (name.empty()) {
        wchar_t found[kPrinterTextLength + 1];
        if (!AskDefaultPrinterName(found, kPrinterTextLength + 1)) return;
        name = found;
    }
    PrinterFacts facts = AskPrinter(name.c_str());
    ahead->facts.push_back(facts);
    if (!facts.exists) return;
    if (ahead->configuredName.empty()) {
        ahead->defaultText = name + L"," + facts.port;
        ahead->defaultFound = int(ahead->defaultText.size()) < 2 * kPrinterTextLength + 2;
    }
    if (!facts.driver.empty())
        ahead->warmContext =
            CreateICW(facts.driver.c_str(), name.c_str(), facts.port.empty() ? nullptr : facts.port.c_str(), nullptr);
}

// The thread touches only its own record, the spooler and the screen's
// font list: the main thread takes what it found in TakeLookahead.
DWORD WINAPI LookAhead(void* data) {
    auto* ahead = static_cast<PrinterLookahead*>(data);
    AskPrinterAhead(ahead);
    // The first document read looks its fonts up in the screen's list.
    ListScreenFonts(&ahead->screenFonts);
    ahead->screenFontsListed = true;
    return 0;
}

// The look-ahead's answers become the kept ones (the first keeping after
// the start began it waits for it).
void TakeLookahead() {
    if (!gLookaheadThread) return;
    WaitForSingleObject(gLookaheadThread, INFINITE);
    CloseHandle(gLookaheadThread);
    gLookaheadThread = nullptr;
    PrinterLookahead* ahead = gLookahead;
    gLookahead = nullptr;
    for (const PrinterFacts& facts : ahead->facts)
        if (facts.exists) gKeptPrinters.push_back(facts);
    if (ahead->configuredName.empty() && ahead->defaultFound) {
        gDefaultKept = true;
        gKeptDefaultFound = true;
        gKeptDefault = ahead->defaultText;
    }
    gWarmContext = ahead->warmContext;
    if (ahead->screenFontsListed && ahead->fontGeneration == gFontGeneration) {
        gAheadScreenFonts.swap(ahead->screenFonts);
        gAheadScreenFontsValid = true;
    }
    delete ahead;
}

// The system's platform and version, which name the default printer.
OSVERSIONINFOW SystemVersion() {
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof(version);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    GetVersionExW(&version);
#pragma GCC diagnostic pop
    return version;
}

bool JoinPrinterText(const wchar_t* name, const wchar_t* port, wchar_t* out, int size) {
    if (!name || !port || int(wcslen(name) + wcslen(port) + 1) >= size) return false;
    swprintf(out, size_t(size), L"%ls,%ls", name, port);
    return true;
}

int CALLBACK ScreenFont(const LOGFONTW* lf, const TEXTMETRICW*, DWORD type, LPARAM data) {
    auto* list = reinterpret_cast<std::vector<FontEntry>*>(data);
    if (lf->lfFaceName[0] == L'@') return 1;  // vertical variants
    const uint8_t trueType = (type & TRUETYPE_FONTTYPE) ? 0x40 : 0;
    for (FontEntry& e : *list) {
        if (_wcsnicmp(e.name, lf->lfFaceName, kFaceNameLength) == 0) {
            if (lf->lfCharSet == ANSI_CHARSET) e.charset = ANSI_CHARSET;
            e.flags |= trueType;
            return 1;
        }
    }
    FontEntry e{};
    wcsncpy(e.name, lf->lfFaceName, kFaceNameLength);
    e.flags = uint8_t(((lf->lfPitchAndFamily >> 4) & 0x07) | trueType);
    e.charset = lf->lfCharSet;
    e.extra[1] = 255;
    list->push_back(e);
    return 1;
}

// The application record names the list as it now stands.
void PublishInstalledFonts() {
    App().fontTable = gFonts.data();
    App().fontTableCount = int(gFonts.size());
}

void SortFonts(std::vector<FontEntry>* fonts) {
    std::sort(fonts->begin(), fonts->end(),
              [](const FontEntry& a, const FontEntry& b) { return _wcsicmp(a.name, b.name) < 0; });
}

// Device fonts and TrueType fonts of the formatting device, one entry per
// face, kept in order.
int CollectFontCallback(const FontDescriptor* d, const FontMetrics* m, DWORD fontType, void*) {
    if (!(fontType & (TRUETYPE_FONTTYPE | DEVICE_FONTTYPE))) return 1;
    if (d->faceName[0] == L'@') return 1;
    const bool trueType = (m->kind & 1) || (fontType & TRUETYPE_FONTTYPE);
    auto at = std::lower_bound(gFonts.begin(), gFonts.end(), d->faceName, [](const FontEntry& e, const wchar_t* name) {
        return _wcsnicmp(e.name, name, kFaceNameLength) < 0;
    });
    if (at != gFonts.end() && _wcsnicmp(at->name, d->faceName, kFaceNameLength) == 0) {
        if (trueType) at->flags |= 0x40;
        return 1;
    }
    FontEntry e{};
    wcsncpy(e.name, d->faceName, kFaceNameLength);
    e.flags = uint8_t(((d->style >> 13) & 0x07) | (trueType ? 0x40 : 0));
    e.charset = m->charset;
    e.extra[1] = 255;
    gFonts.insert(at, e);
    return 1;
}

DeviceContext* MakeFormattingDevice(const wchar_t* printerText) {
    DeviceContext* dc = printerText && printerText[0] ? CreatePrinterDeviceContext(printerText) : nullptr;
    if (dc) SetLogicalScale(dc, 1200, 1200, nullptr);
    return dc;
}

// The device the kind's shared slot takes for printerText: the other
// kind's when that was just made for the same printer (one made earlier
// is not taken, so that choosing again makes the device anew), else a new
// one.
DeviceContext* SharedDeviceFor(int kind, const wchar_t* printerText, DeviceContext* const justMade[2]) {
    const int other = 1 - kind;
    if (justMade[other] && justMade[other] == gShared[other] && printerText[0] &&
        _wcsicmp(gSharedText[other].c_str(), printerText) == 0)
        return justMade[other];
    return MakeFormattingDevice(printerText);
}

void ReleaseFormattingDevice(DeviceContext* dc) {
    if (!dc || dc == GetOffscreenViewContext() || dc == GetScreenMeasureContext()) return;
    ReleaseMeasureContext(dc);
    ReleaseMemoryDeviceContext(dc);
}

bool IsSharedDevice(const DeviceContext* dc) {
    return dc == gShared[0] || dc == gShared[1] || dc == GetScreenMeasureContext() || dc == GetOffscreenViewContext();
}

}  // namespace

bool SplitDeviceString(wchar_t* text, wchar_t** name, wchar_t** port) {
    *name = text;
    wchar_t* comma = wcschr(text, L',');
    if (!comma) {
        *port = text + wcslen(text);
        return false;
    }
    *comma = 0;
    *port = comma + 1;
    return true;
}

bool SetOutputDeviceKind(int kind) {
    if (kind != 0 && kind != 1) return false;
    gKind = kind;
    return true;
}

int GetOutputDeviceKind() { return gKind; }
const wchar_t* GetOutputDeviceSection() { return kSections[gKind]; }

int ReadConfiguredPrinter(const wchar_t* section, wchar_t* out, int size) {
    wchar_t local[127];
    if (!out) {
        out = local;
        size = 127;
    }
    out[0] = 0;
    wchar_t text[kPrinterTextLength + 1] = {};
    GetSettingString(section, SettingId(kConfiguredPrinterKey), L"", text, kPrinterTextLength + 1);
    if (!text[0]) return 1;
    wchar_t *name, *port;
    SplitDeviceString(text, &name, &port);
    const PrinterFacts facts = LookUpPrinter(name);
    if (!facts.exists) {
        SaveConfiguredPrinter(nullptr);
        return 1;
    }
    // The port is the system's, whatever the setting said.
    if (!JoinPrinterText(name, facts.port.c_str(), out, size)) {
        out[0] = 0;
        return 1;
    }
    return out[0] ? 0 : 1;
}

int ReadConfiguredPrinterOfPrinterSection(wchar_t* out, int size) {
    return ReadConfiguredPrinter(kSections[0], out, size);
}

bool GetConfiguredPrinter(wchar_t* out, int size) {
    if (!out || size < 2) return false;
    if (ReadConfiguredPrinter(kSections[gKind], out, size) == 0) return true;
    return GetDefaultPrinter(out, size);
}

void SaveConfiguredPrinter(const wchar_t* text) {
    WriteSettingString(kSections[gKind], SettingId(kConfiguredPrinterKey), text && text[0] ? text : nullptr);
}

bool GetDefaultPrinter(wchar_t* out, int size) {
    if (!out || size <= 0) return false;
    if (gKeepDepth > 0 && gDefaultKept) {
        const bool fits = gKeptDefaultFound && int(gKeptDefault.size()) < size;
        CopyText(out, size, fits ? gKeptDefault.c_str() : L"");
        return fits;
    }
    const OSVERSIONINFOW version = SystemVersion();
    if (gKeepDepth == 0)
        return GetDefaultPrinterFor(int(version.dwPlatformId), int(version.dwMajorVersion), nullptr, out, size);
    // Kept whole, so that a later question with a smaller buffer fails as
    // it would have failed on its own.
    wchar_t text[2 * kPrinterTextLength + 2];
    gKeptDefaultFound = GetDefaultPrinterFor(int(version.dwPlatformId), int(version.dwMajorVersion), nullptr, text,
                                             2 * kPrinterTextLength + 2);
    gKeptDefault = gKeptDefaultFound ? text : L"";
    // No default printer is asked again: one may be set up meanwhile.
    gDefaultKept = gKeptDefaultFound;
    const bool fits = gKeptDefaultFound && int(gKeptDefault.size()) < size;
    CopyText(out, size, fits ? text : L"");
    return fits;
}

void KeepPrinterAnswers() {
    if (gKeepDepth++ == 0) TakeLookahead();
}

void DropPrinterAnswers() {
    if (gKeepDepth > 0 && --gKeepDepth > 0) return;
    ForgetPrinterAnswers();
    // The formatting devices are made by now: the driver stays loaded.
    if (gWarmContext) DeleteDC(gWarmContext);
    gWarmContext = nullptr;
}

void StartPrinterLookahead() {
    if (gLookaheadThread || gKeepDepth > 0) return;
    const OSVERSIONINFOW version = SystemVersion();
    // The older systems name their default printer otherwise: no look-ahead.
    if (version.dwPlatformId != VER_PLATFORM_WIN32_NT || version.dwMajorVersion < 5) return;
    auto* ahead = new PrinterLookahead;
    wchar_t text[kPrinterTextLength + 1] = {};
    GetSettingString(kSections[0], SettingId(kConfiguredPrinterKey), L"", text, kPrinterTextLength + 1);
    wchar_t *name, *port;
    SplitDeviceString(text, &name, &port);
    ahead->configuredName = name;
    ahead->fontGeneration = gFontGeneration;
    gLookaheadThread = CreateThread(nullptr, 0, LookAhead, ahead, 0, nullptr);
    if (gLookaheadThread)
        gLookahead = ahead;
    else
        delete ahead;
}

void ForgetPrinterAnswers() {
    gKeptPrinters.clear();
    gDefaultKept = false;
    gKeptDefaultFound = false;
    gKeptDefault.clear();
}

bool GetDefaultPrinterFor(int platformId, int majorVersion, const wchar_t* profileDevice, wchar_t* out, int size) {
    if (!out || size <= 0) return false;
    out[0] = 0;
    bool ok = false;
    if (platformId == VER_PLATFORM_WIN32_WINDOWS) {
        DWORD needed = 0, count = 0;
        EnumPrintersW(PRINTER_ENUM_DEFAULT, nullptr, 2, nullptr, 0, &needed, &count);
        if (needed) {
            HGLOBAL block = GlobalAlloc(GPTR, needed);
            auto* info = static_cast<PRINTER_INFO_2W*>(block);
            if (info && EnumPrintersW(PRINTER_ENUM_DEFAULT, nullptr, 2, reinterpret_cast<BYTE*>(info), needed, &needed,
                                      &count) && count > 0)
                ok = JoinPrinterText(info->pPrinterName, info->pPortName, out, size);
            if (block) GlobalFree(block);
        }
    } else if (platformId == VER_PLATFORM_WIN32_NT && majorVersion >= 5) {
        wchar_t name[kPrinterTextLength + 1] = {};
        if (AskDefaultPrinterName(name, kPrinterTextLength + 1)) {
            const PrinterFacts facts = LookUpPrinter(name);
            if (facts.exists) ok = JoinPrinterText(name, facts.port.c_str(), out, size);
        }
    } else if (platformId == VER_PLATFORM_WIN32_NT) {
        wchar_t device[257] = {};
        if (profileDevice)
            CopyText(device, 257, profileDevice);
        else
            GetProfileStringW(L"windows", L"device", L",,,", device, 256);
        // "printer,driver,port1,port2...": the printer and its first port.
        wchar_t* first = wcschr(device, L',');
        if (device[0] && device[0] != L',' && int(wcslen(device)) < size) {
            wchar_t port[257] = {};
            if (first) {
                wchar_t* afterDriver = wcschr(first + 1, L',');
                if (afterDriver) {
                    CopyText(port, 257, afterDriver + 1);
                    if (wchar_t* more = wcschr(port, L',')) *more = 0;
                }
                *first = 0;
            }
            ok = JoinPrinterText(device, port, out, size);
        }
    }
    if (!ok) out[0] = 0;
    SetLastError(0);
    return ok;
}

bool EnumeratePrinters(PrinterCallback callback, void* user) {
    DWORD count = 0;
    PRINTER_INFO_2W* list = ListPrinters(&count);
    if (!list) return false;
    for (DWORD i = 0; i < count; ++i) {
        wchar_t text[2 * kPrinterTextLength + 2];
        if (!list[i].pPrinterName) continue;
        swprintf(text, 2 * kPrinterTextLength + 2, L"%ls,%ls", list[i].pPrinterName,
                 list[i].pPortName ? list[i].pPortName : L"");
        if (!callback(text, user)) break;
    }
    FreeMem(list);
    return true;
}

bool GetPrinterDriverName(const wchar_t* printerName, wchar_t* driver, int size) {
    CopyText(driver, size, printerName ? LookUpPrinter(printerName).driver.c_str() : L"");
    return true;
}

bool PrinterSupportsCopyCount(const wchar_t* printerText) {
    DeviceContext* dc = CreatePrinterDeviceContext(printerText);
    if (!dc) return false;
    int escape = SETCOPYCOUNT;
    const bool supported = ExtEscape(GetDCHandle(dc), QUERYESCSUPPORT, sizeof(escape),
                                     reinterpret_cast<const char*>(&escape), 0, nullptr) > 0;
    ReleaseMemoryDeviceContext(dc);
    return supported;
}

int ValidatePrinterName(const wchar_t* printerName) {
    HANDLE printer = nullptr;
    if (!printerName || !printerName[0] || !OpenPrinterW(const_cast<wchar_t*>(printerName), &printer, nullptr))
        return 0;
    ClosePrinter(printer);
    return 1;
}

bool PrinterPropertiesDialog(HWND owner, const wchar_t* printerText) {
    if (!printerText) return false;
    wchar_t text[kPrinterTextLength + 1];
    CopyText(text, kPrinterTextLength + 1, printerText);
    wchar_t *name, *port;
    SplitDeviceString(text, &name, &port);
    HANDLE printer = nullptr;
    if (!OpenPrinterW(name, &printer, nullptr)) return false;
    bool kept = false;
    const LONG size = DocumentPropertiesW(owner, printer, name, nullptr, nullptr, 0);
    auto* block = size > 0 ? static_cast<DEVMODEW*>(AllocMem(uint32_t(size))) : nullptr;
    if (block) {
        memset(block, 0, size_t(size));
        DWORD mode = DM_OUT_BUFFER | DM_IN_PROMPT;
        if (gSettings) mode |= DM_IN_BUFFER;
        if (DocumentPropertiesW(owner, printer, name, block, gSettings, mode) == IDOK) {
            FreeMem(gSettings);
            gSettings = block;
            gSettingsSize = uint32_t(size);
            kept = true;
        } else {
            FreeMem(block);
        }
    }
    ClosePrinter(printer);
    return kept;
}

const DEVMODEW* GetPrinterSettingsBlock(uint32_t* size) {
    if (size) *size = gSettingsSize;
    return gSettings;
}

void ClearPrinterSettingsBlock() {
    FreeMem(gSettings);
    gSettings = nullptr;
    gSettingsSize = 0;
}

DeviceContext* GetSharedFormattingDevice(int kind) { return kind == 0 || kind == 1 ? gShared[kind] : nullptr; }

namespace {

constexpr uint16_t kFormattedForFax = 0x20;  // the document's second option word

int DocumentDeviceKind(const Document* doc) { return (doc->optionsB & kFormattedForFax) ? 1 : 0; }

// The document measures on the shared device of the kind (the stand-in
// when there is none); its own device goes.
void PointAtSharedDevice(Document* doc, int kind) {
    DeviceContext* shared = GetDocumentFormattingDevice(kind);
    if (doc->measuringDevice == shared) return;
    if (!IsSharedDevice(doc->measuringDevice)) ReleaseFormattingDevice(doc->measuringDevice);
    FlushFontCache(doc);
    doc->measuringDevice = shared;
}

void RelayoutViewsOf(Document* doc) {
    for (View* v = GetViewNotifications().firstView(); v; v = v->nextView)
        if (v->document == doc) {
            v->updateFlags |= kViewRelayout;
            GetViewNotifications().requestViewUpdate(v);
        }
}

}  // namespace

bool StartFormattingDevices() {
    // Both kinds mostly name the same default printer: asked once.
    KeepPrinterAnswers();
    const bool made = SelectOutputDevice(nullptr, -1, nullptr);
    DropPrinterAnswers();
    return made;
}

void EndFormattingDevices() {
    for (DeviceContext*& shared : gShared) {
        DeviceContext* dc = shared;
        if (!dc) continue;
        for (DeviceContext*& same : gShared)
            if (same == dc) same = nullptr;
        for (View* v = GetViewNotifications().firstView(); v; v = v->nextView) {
            Document* d = v->document;
            if (!d || d->measuringDevice != dc) continue;
            FlushFontCache(d);
            d->measuringDevice = GetScreenMeasureContext();
        }
        ReleaseFormattingDevice(dc);
    }
    for (std::wstring& text : gSharedText) text.clear();
    gFonts.clear();
    gFontsKnown = false;
    ForgetAheadScreenFonts();
    PublishInstalledFonts();
}

DeviceContext* GetDocumentFormattingDevice(int kind) {
    DeviceContext* shared = GetSharedFormattingDevice(kind);
    return shared ? shared : GetScreenMeasureContext();
}

void UseSharedFormattingDevice(Document* doc, int kind) {
    if (!doc) return;
    PointAtSharedDevice(doc, kind);
    RefreshFormattingFonts(doc);
}

bool SelectOutputDevice(const wchar_t* printerText, int kind, Document* doc) {
    const int savedKind = gKind;
    bool result = false;
    if (kind < 0 && doc) {
        DeviceContext* own = MakeFormattingDevice(printerText);
        if (own) {
            if (!IsSharedDevice(doc->measuringDevice)) ReleaseFormattingDevice(doc->measuringDevice);
            FlushFontCache(doc);
            doc->measuringDevice = own;
            RefreshFormattingFonts(doc);
            result = true;
        }
        gKind = savedKind;
        return result;
    }
    FlushFontCache(doc);
    Document* fontsFrom = doc;
    const int from = kind < 0 ? 0 : kind, to = kind < 0 ? 1 : kind;
    DeviceContext* justMade[2] = {nullptr, nullptr};
    for (int k = from; k <= to && k <= 1; ++k) {
        gKind = k;
        wchar_t text[kPrinterTextLength + 1] = {};
        if (printerText && kind >= 0)
            CopyText(text, kPrinterTextLength + 1, printerText);
        else
            GetConfiguredPrinter(text, kPrinterTextLength + 1);
        DeviceContext* old = gShared[k];
        gShared[k] = SharedDeviceFor(k, text, justMade);
        if (!gShared[k] && text[0]) {
            SaveConfiguredPrinter(nullptr);
            if (GetConfiguredPrinter(text, kPrinterTextLength + 1)) gShared[k] = SharedDeviceFor(k, text, justMade);
        }
        gSharedText[k] = gShared[k] ? text : L"";
        justMade[k] = gShared[k];
        if (gShared[k]) result = true;
        // The old device may still be the other kind's: then only the
        // documents of this kind leave it.
        const bool oldStays = old && (old == gShared[0] || old == gShared[1]);
        // Every document that measured on the old device, or is of the
        // kind when no document was named, moves to the new one.
        for (View* v = GetViewNotifications().firstView(); v; v = v->nextView) {
            Document* d = v->document;
            if (!d || d == doc) continue;
            const bool ofKind = !doc && DocumentDeviceKind(d) == k;
            const bool onOld = old && d->measuringDevice == old && (!oldStays || DocumentDeviceKind(d) == k);
            if (!ofKind && !onOld) continue;
            if (d->measuringDevice == old) d->measuringDevice = nullptr;
            PointAtSharedDevice(d, k);
            if (!d->measuringDevice) d->measuringDevice = GetDocumentFormattingDevice(k);
            RelayoutViewsOf(d);
            if (!fontsFrom) fontsFrom = d;
        }
        if (doc && k == from) {
            if (doc->measuringDevice == old) doc->measuringDevice = nullptr;
            PointAtSharedDevice(doc, k);
            if (!doc->measuringDevice) doc->measuringDevice = GetDocumentFormattingDevice(k);
        }
        if (old && !oldStays) ReleaseFormattingDevice(old);
    }
    if (fontsFrom) RefreshFormattingFonts(fontsFrom);
    gKind = savedKind;
    return result;
}

void RefreshFormattingFonts(Document* doc) {
    DeviceContext* dc = doc && doc->measuringDevice ? doc->measuringDevice : nullptr;
    if (!dc || !IsPrinterDC(dc)) return;
    gFonts.clear();
    gFontsKnown = true;
    EnumerateDCFonts(dc, nullptr, CollectFontCallback, nullptr);
    PublishInstalledFonts();
}

DeviceContext* GetPrinterMeasureContext() { return gShared[0]; }

void MarkInstalledFontsChanged() {
    ForgetAheadScreenFonts();
    // Read again at once from the printer that formats, else from the
    // screen when next asked.
    DeviceContext* dc = gShared[0];
    if (dc && IsPrinterDC(dc)) {
        gFonts.clear();
        gFontsKnown = true;
        EnumerateDCFonts(dc, nullptr, CollectFontCallback, nullptr);
        PublishInstalledFonts();
        return;
    }
    gFonts.clear();
    gFontsKnown = false;
    PublishInstalledFonts();
}

const FontEntry* GetInstalledFonts(int* count) {
    if (IsOffMainThread()) {
        // The document read beside the main thread (one at a time) looks
        // its fonts up in the list the main thread's first read takes: the
        // screen's, listed for it alone.
        static std::vector<FontEntry> offMain;
        static int listedIn = -1;
        if (listedIn != gFontGeneration) {
            listedIn = gFontGeneration;
            offMain.clear();
            ListScreenFonts(&offMain);
            SortFonts(&offMain);
        }
        *count = int(offMain.size());
        return offMain.data();
    }
    if (!gFontsKnown) {
        gFontsKnown = true;
        // The start's look-ahead listed them already, unless they changed since.
        if (gAheadScreenFontsValid && gFonts.empty()) gFonts.swap(gAheadScreenFonts);
        else ListScreenFonts(&gFonts);
        gAheadScreenFonts.clear();
        gAheadScreenFontsValid = false;
        SortFonts(&gFonts);
        PublishInstalledFonts();
    }
    *count = int(gFonts.size());
    return gFonts.data();
}
