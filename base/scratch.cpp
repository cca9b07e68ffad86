#include "base/scratch.h"

#include <oledlg.h>

#include <cstddef>
#include <cstring>
#include <cwchar>

#include "base/code_pages.h"
#include "base/memory.h"

// ------------------------------------------------------------ slots

namespace {

struct ScratchSlot {
    void* buffer;
    uint32_t capacity;
    void* callerBuffer;  // kept from a bridge's preparing call to its finish
    int callerSize;
};

ScratchSlot slots[kScratchSlots];

bool UsesCodePage() { return CurrentCodePage > 0; }

// Bytes that the 8-bit form of a terminated UTF-16 text takes, terminator
// included: asked of the system, so that double-byte characters fit.
uint32_t AnsiBytesNeeded(const wchar_t* source) {
    if (!UsesCodePage()) return uint32_t(GetUtf8Length(source, -1)) + 1;
    const int n = WideToMultiByte(uint32_t(CurrentCodePage), source, -1, nullptr, 0);
    return n > 0 ? uint32_t(n) : 1;
}

void* SlotBuffer(int slot, uint32_t bytes) {
    ScratchSlot& s = slots[slot];
    if (bytes == 0) bytes = 2;
    if (!s.buffer || s.capacity < bytes) {
        void* grown = s.buffer ? ReallocMem(s.buffer, bytes, kMemNoZero) : AllocMem(bytes, kMemNoZero);
        if (!grown) return nullptr;
        s.buffer = grown;
        s.capacity = bytes;
    }
    return s.buffer;
}

// Converts into a target of `units` UTF-16 units, always terminated.
void ToWide(const char* source, wchar_t* target, int units) {
    if (units <= 0) return;
    target[0] = 0;
    if (UsesCodePage()) {
        if (!MultiByteToWide(uint32_t(CurrentCodePage), source, -1, target, units)) {
            // Too long for the target: convert what fits.
            const int n = MultiByteToWideChar(uint32_t(CurrentCodePage), 0, source, -1, nullptr, 0);
            if (n > units) {
                int bytes = int(std::strlen(source));
                while (bytes > 0 && MultiByteToWideChar(uint32_t(CurrentCodePage), 0, source, bytes, nullptr, 0) >= units)
                    --bytes;
                const int written = MultiByteToWideChar(uint32_t(CurrentCodePage), 0, source, bytes, target, units - 1);
                target[written > 0 ? written : 0] = 0;
            }
        }
    } else {
        const int written = Utf8ToWide(source, target, units - 1, 0);
        target[written] = 0;
    }
}

// Converts into a target of `bytes` bytes, always terminated.
void ToAnsi(const wchar_t* source, char* target, int bytes) {
    if (bytes <= 0) return;
    target[0] = 0;
    if (UsesCodePage()) {
        if (!WideToMultiByte(uint32_t(CurrentCodePage), source, -1, target, bytes)) {
            int units = int(std::wcslen(source));
            while (units > 0 &&
                   WideCharToMultiByte(uint32_t(CurrentCodePage), 0, source, units, nullptr, 0, nullptr, nullptr) >= bytes)
                --units;
            const int written =
                WideCharToMultiByte(uint32_t(CurrentCodePage), 0, source, units, target, bytes - 1, nullptr, nullptr);
            target[written > 0 ? written : 0] = 0;
        }
    } else {
        WideToUtf8(source, target, bytes);
        target[bytes - 1] = 0;
    }
}

bool ValidSlot(int slot) { return slot >= 0 && slot < kScratchSlots; }

}  // namespace

void* ConvertToScratch(int toWide, const void* source, int slot, int size) {
    if (!ValidSlot(slot)) return nullptr;
    uint32_t bytes;
    if (size > 0) {
        bytes = toWide ? uint32_t(size) * 2 : uint32_t(size);
    } else {
        if (!source) return nullptr;
        bytes = toWide ? 2 * (uint32_t(std::strlen(static_cast<const char*>(source))) + 1)
                       : AnsiBytesNeeded(static_cast<const wchar_t*>(source));
    }
    void* buffer = SlotBuffer(slot, bytes);
    if (!buffer || size > 0) return buffer;
    if (toWide)
        ToWide(static_cast<const char*>(source), static_cast<wchar_t*>(buffer), int(bytes / 2));
    else
        ToAnsi(static_cast<const wchar_t*>(source), static_cast<char*>(buffer), int(bytes));
    return buffer;
}

wchar_t* AnsiToWideScratch(const char* source, int slot) {
    return static_cast<wchar_t*>(ConvertToScratch(1, source, slot, 0));
}

char* WideToAnsiScratch(const wchar_t* source, int slot) {
    return static_cast<char*>(ConvertToScratch(0, source, slot, 0));
}

wchar_t* BridgeAnsiBufferToWide(char* callerBuffer, int size, int slot, int copyIn) {
    if (!ValidSlot(slot)) return nullptr;
    ScratchSlot& s = slots[slot];
    if (size > 0) {
        auto* wide = static_cast<wchar_t*>(ConvertToScratch(1, nullptr, slot, size));
        if (!wide) return nullptr;
        s.callerBuffer = callerBuffer;
        s.callerSize = size;
        wide[0] = 0;
        if (copyIn && callerBuffer) ToWide(callerBuffer, wide, size);
        return wide;
    }
    auto* wide = static_cast<wchar_t*>(s.buffer);
    if (wide && s.callerBuffer && s.callerSize > 0)
        ToAnsi(wide, static_cast<char*>(s.callerBuffer), s.callerSize);
    s.callerBuffer = nullptr;
    s.callerSize = 0;
    return wide;
}

char* BridgeWideBufferToAnsi(wchar_t* callerBuffer, int size, int slot, int copyIn) {
    if (!ValidSlot(slot)) return nullptr;
    ScratchSlot& s = slots[slot];
    if (size > 0) {
        auto* ansi = static_cast<char*>(ConvertToScratch(0, nullptr, slot, size));
        if (!ansi) return nullptr;
        s.callerBuffer = callerBuffer;
        s.callerSize = size;
        ansi[0] = 0;
        if (copyIn && callerBuffer) ToAnsi(callerBuffer, ansi, size);
        return ansi;
    }
    auto* ansi = static_cast<char*>(s.buffer);
    if (ansi && s.callerBuffer && s.callerSize > 0) {
        // The scratch text may lack a terminator when the caller's function
        // filled it whole.
        ansi[s.capacity - 1] = 0;
        ToWide(ansi, static_cast<wchar_t*>(s.callerBuffer), s.callerSize);
    }
    s.callerBuffer = nullptr;
    s.callerSize = 0;
    return ansi;
}

// ------------------------------------------------------------ menus

namespace {

// The part of the structure up to and with the text length (without the
// item bitmap of later versions), which every version of the menu
// functions accepts.
constexpr UINT kMenuInfoPart = UINT(sizeof(MENUITEMINFOA) - sizeof(HBITMAP));
static_assert(kMenuInfoPart >= offsetof(MENUITEMINFOA, cch) + sizeof(UINT));
static_assert(offsetof(MENUITEMINFOA, cch) == offsetof(MENUITEMINFOW, cch));

bool CarriesText(UINT mask, UINT type, const void* text) {
    return (mask & (MIIM_TYPE | MIIM_STRING)) && !(type & MFT_SEPARATOR) && text;
}

}  // namespace

BOOL WINAPI SubstituteGetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFOW* info) {
    MENUITEMINFOA ansi{};
    std::memcpy(&ansi, info, kMenuInfoPart);
    ansi.cbSize = kMenuInfoPart;
    char text[256];
    wchar_t* callerText = info->dwTypeData;
    const UINT callerRoom = info->cch;
    const bool withText = CarriesText(info->fMask, info->fType, callerText) && callerRoom > 0;
    if (withText) {
        text[0] = 0;
        ansi.dwTypeData = text;
        ansi.cch = callerRoom > 255 ? 255 : callerRoom;
    }
    const BOOL result = GetMenuItemInfoA(menu, item, byPosition, &ansi);
    const UINT callerSize = info->cbSize;
    std::memcpy(info, &ansi, kMenuInfoPart);
    info->cbSize = callerSize;
    if (withText && ansi.dwTypeData == text) {
        info->dwTypeData = callerText;
        text[255] = 0;
        const UINT room = ansi.cch + 1 < callerRoom ? ansi.cch + 1 : callerRoom;
        ToWide(text, callerText, int(room));
        info->cch = UINT(std::wcslen(callerText));
    } else if (withText) {
        info->dwTypeData = callerText;
    }
    return result;
}

BOOL WINAPI SubstituteSetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOW* info) {
    MENUITEMINFOA ansi{};
    std::memcpy(&ansi, info, kMenuInfoPart);
    ansi.cbSize = kMenuInfoPart;
    char text[256];
    if (CarriesText(info->fMask, info->fType, info->dwTypeData)) {
        ToAnsi(info->dwTypeData, text, 256);
        text[255] = 0;
        ansi.dwTypeData = text;
    }
    return SetMenuItemInfoA(menu, item, byPosition, &ansi);
}

// ---------------------------------------------------------- printers

namespace {

constexpr int kDevModeNameChars = CCHDEVICENAME;  // 32, as the form name
// The fixed part of the device mode, from dmSpecVersion up to the form name.
constexpr size_t kDevModeMiddleA = offsetof(DEVMODEA, dmFormName) - offsetof(DEVMODEA, dmSpecVersion);
constexpr size_t kDevModeNamedPartA = offsetof(DEVMODEA, dmFormName) + CCHFORMNAME;  // 102
constexpr size_t kDevModeNamedPartW = offsetof(DEVMODEW, dmFormName) + CCHFORMNAME * sizeof(wchar_t);  // 166
constexpr int kDevModeGrowth = int(kDevModeNamedPartW - kDevModeNamedPartA);  // 64
static_assert(kDevModeMiddleA == 38 && kDevModeNamedPartA == 102 && kDevModeGrowth == 64);

void NameToWide(const BYTE* name, wchar_t* target) {
    char text[kDevModeNameChars + 1];
    std::memcpy(text, name, kDevModeNameChars);
    text[kDevModeNameChars] = 0;
    ToWide(text, target, kDevModeNameChars);
}

void NameToAnsi(const wchar_t* name, BYTE* target) {
    wchar_t text[kDevModeNameChars + 1];
    std::memcpy(text, name, kDevModeNameChars * sizeof(wchar_t));
    text[kDevModeNameChars] = 0;
    ToAnsi(text, reinterpret_cast<char*>(target), kDevModeNameChars);
}

// The whole size of an 8-bit device mode and of its wide form.
size_t AnsiDevModeBytes(const DEVMODEA* a) { return size_t(a->dmSize) + a->dmDriverExtra; }

void DevModeToWide(const DEVMODEA* a, DEVMODEW* w) {
    NameToWide(a->dmDeviceName, w->dmDeviceName);
    std::memcpy(&w->dmSpecVersion, &a->dmSpecVersion, kDevModeMiddleA);
    NameToWide(a->dmFormName, w->dmFormName);
    const size_t rest = AnsiDevModeBytes(a) > kDevModeNamedPartA ? AnsiDevModeBytes(a) - kDevModeNamedPartA : 0;
    std::memcpy(reinterpret_cast<BYTE*>(w) + kDevModeNamedPartW, reinterpret_cast<const BYTE*>(a) + kDevModeNamedPartA,
                rest);
    // The wide form's own size, so that its driver bytes are found behind it.
    w->dmSize = WORD(a->dmSize + kDevModeGrowth);
}

void DevModeToAnsi(const DEVMODEW* w, DEVMODEA* a, size_t ansiBytes) {
    NameToAnsi(w->dmDeviceName, a->dmDeviceName);
    std::memcpy(&a->dmSpecVersion, &w->dmSpecVersion, kDevModeMiddleA);
    NameToAnsi(w->dmFormName, a->dmFormName);
    if (ansiBytes > kDevModeNamedPartA)
        std::memcpy(reinterpret_cast<BYTE*>(a) + kDevModeNamedPartA, reinterpret_cast<const BYTE*>(w) + kDevModeNamedPartW,
                    ansiBytes - kDevModeNamedPartA);
    a->dmSize = WORD(w->dmSize > kDevModeGrowth ? w->dmSize - kDevModeGrowth : kDevModeNamedPartA);
}

LONG rememberedAnsiSize = 0;

// Lays the wide form of the printer structures that the 8-bit call wrote
// into the caller's buffer over it. False when it does not fit there.
class PrinterInfoBuilder {
public:
    PrinterInfoBuilder(BYTE* block, DWORD capacity, BYTE* callerBuffer)
        : block(block), capacity(capacity), caller(callerBuffer) {}

    // Appends a converted string and returns where it will lie in the
    // caller's buffer.
    wchar_t* String(const char* text) {
        if (!text) return nullptr;
        const int units = MultiByteToWideChar(UsesCodePage() ? UINT(CurrentCodePage) : CP_UTF8, 0, text, -1, nullptr, 0);
        if (units <= 0 || !Room(DWORD(units) * 2, 2)) return nullptr;
        auto* at = reinterpret_cast<wchar_t*>(block + used);
        ToWide(text, at, units);
        return reinterpret_cast<wchar_t*>(Place(DWORD(units) * 2));
    }
    DEVMODEW* DevMode(const DEVMODEA* a) {
        if (!a) return nullptr;
        const DWORD bytes = DWORD(AnsiDevModeBytes(a) + kDevModeGrowth);
        if (!Room(bytes, alignof(DEVMODEW))) return nullptr;
        DevModeToWide(a, reinterpret_cast<DEVMODEW*>(block + used));
        return reinterpret_cast<DEVMODEW*>(Place(bytes));
    }
    void* Bytes(const void* source, DWORD bytes) {
        if (!source || !Room(bytes, sizeof(void*))) return nullptr;
        std::memcpy(block + used, source, bytes);
        return Place(bytes);
    }
    bool Reserve(DWORD bytes) { return Room(bytes, 1) && Place(bytes); }
    DWORD Used() const { return used; }
    bool Failed() const { return failed; }

private:
    bool Room(DWORD bytes, DWORD align) {
        used = (used + align - 1) / align * align;
        if (used + bytes > capacity) {
            failed = true;
            return false;
        }
        return true;
    }
    void* Place(DWORD bytes) {
        void* at = caller + used;
        used += bytes;
        return at;
    }

    BYTE* block;
    DWORD capacity;
    BYTE* caller;
    DWORD used = 0;
    bool failed = false;
};

// After the 8-bit call: double the needed count and rewrite the caller's
// structures in their wide form.
BOOL ConvertPrinterInfo(BOOL result, DWORD level, BYTE* buffer, DWORD size, DWORD* needed, DWORD count) {
    const DWORD lastError = GetLastError();
    if (needed) *needed *= 2;
    if (!result || !buffer || count == 0 || (level != 1 && level != 2)) {
        SetLastError(lastError);
        return result;
    }
    auto* block = static_cast<BYTE*>(AllocMem(size ? size : 1));
    if (!block) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    PrinterInfoBuilder out(block, size, buffer);
    const DWORD fixed = level == 1 ? sizeof(PRINTER_INFO_1W) : sizeof(PRINTER_INFO_2W);
    out.Reserve(fixed * count);
    for (DWORD i = 0; i < count && !out.Failed(); ++i) {
        if (level == 1) {
            const auto* a = reinterpret_cast<const PRINTER_INFO_1A*>(buffer) + i;
            auto* w = reinterpret_cast<PRINTER_INFO_1W*>(block) + i;
            w->Flags = a->Flags;
            w->pDescription = out.String(a->pDescription);
            w->pName = out.String(a->pName);
            w->pComment = out.String(a->pComment);
        } else {
            const auto* a = reinterpret_cast<const PRINTER_INFO_2A*>(buffer) + i;
            auto* w = reinterpret_cast<PRINTER_INFO_2W*>(block) + i;
            w->pServerName = out.String(a->pServerName);
            w->pPrinterName = out.String(a->pPrinterName);
            w->pShareName = out.String(a->pShareName);
            w->pPortName = out.String(a->pPortName);
            w->pDriverName = out.String(a->pDriverName);
            w->pComment = out.String(a->pComment);
            w->pLocation = out.String(a->pLocation);
            w->pSepFile = out.String(a->pSepFile);
            w->pPrintProcessor = out.String(a->pPrintProcessor);
            w->pDatatype = out.String(a->pDatatype);
            w->pParameters = out.String(a->pParameters);
            w->pDevMode = out.DevMode(a->pDevMode);
            // The descriptor's bytes lie in the buffer being rewritten.
            w->pSecurityDescriptor =
                a->pSecurityDescriptor && IsValidSecurityDescriptor(a->pSecurityDescriptor)
                    ? static_cast<PSECURITY_DESCRIPTOR>(
                          out.Bytes(a->pSecurityDescriptor, GetSecurityDescriptorLength(a->pSecurityDescriptor)))
                    : nullptr;
            w->Attributes = a->Attributes;
            w->Priority = a->Priority;
            w->DefaultPriority = a->DefaultPriority;
            w->StartTime = a->StartTime;
            w->UntilTime = a->UntilTime;
            w->Status = a->Status;
            w->cJobs = a->cJobs;
            w->AveragePPM = a->AveragePPM;
        }
    }
    if (out.Failed()) {
        // The caller's buffer holds the 8-bit form but not the wide one.
        FreeMem(block);
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(buffer, block, out.Used());
    FreeMem(block);
    SetLastError(lastError);
    return result;
}

}  // namespace

int WINAPI SubstituteDeviceCapabilitiesW(const wchar_t* device, const wchar_t* port, WORD capability,
                                         wchar_t* output, const DEVMODEW*) {
    const char* deviceA = WideToAnsiScratch(device, 0);
    const char* portA = WideToAnsiScratch(port, 1);
    int width = 0;
    if (capability == DC_BINNAMES) width = 24;
    if (capability == DC_FILEDEPENDENCIES || capability == DC_PAPERNAMES) width = 64;
    if (!width) return DeviceCapabilitiesA(deviceA, portA, capability, reinterpret_cast<char*>(output), nullptr);
    if (!output) {
        const int n = DeviceCapabilitiesA(deviceA, portA, capability, nullptr, nullptr);
        return n == -1 ? -1 : n * 2;
    }
    const int n = DeviceCapabilitiesA(deviceA, portA, capability, reinterpret_cast<char*>(output), nullptr);
    if (n <= 0) return n;
    // The 8-bit names fill the first half of the caller's buffer, sized for
    // the wide ones: convert from the last name down, in place.
    const char* names = reinterpret_cast<const char*>(output);
    for (int i = n; i-- > 0;) {
        char name[65];
        std::memcpy(name, names + size_t(i) * width, size_t(width));
        name[width] = 0;
        wchar_t wide[65];
        ToWide(name, wide, width);
        wchar_t* slotName = output + size_t(i) * width;
        std::memset(slotName, 0, size_t(width) * sizeof(wchar_t));
        std::memcpy(slotName, wide, std::wcslen(wide) * sizeof(wchar_t));
    }
    return n;
}

LONG WINAPI SubstituteDocumentPropertiesW(HWND window, HANDLE printer, wchar_t* deviceName, DEVMODEW* output,
                                          DEVMODEW* input, DWORD mode) {
    char* deviceA = WideToAnsiScratch(deviceName, 0);
    if (mode == 0) {
        const LONG size = DocumentPropertiesA(window, printer, deviceA, nullptr, nullptr, 0);
        if (size <= 0) return size;
        rememberedAnsiSize = size;
        return size + kDevModeGrowth;
    }
    DEVMODEA* inputA = nullptr;
    if ((mode & DM_IN_BUFFER) && input) {
        const size_t bytes = size_t(input->dmSize > kDevModeGrowth ? input->dmSize - kDevModeGrowth : kDevModeNamedPartA) +
                             input->dmDriverExtra;
        inputA = static_cast<DEVMODEA*>(AllocMem(DWORD(bytes < sizeof(DEVMODEA) ? sizeof(DEVMODEA) : bytes)));
        if (!inputA) return -1;
        DevModeToAnsi(input, inputA, bytes);
    }
    DEVMODEA* outputA = nullptr;
    LONG ansiSize = rememberedAnsiSize;
    if ((mode & DM_OUT_BUFFER) && output) {
        // Without a size query first, ask for the size now.
        if (ansiSize <= 0) ansiSize = DocumentPropertiesA(window, printer, deviceA, nullptr, nullptr, 0);
        if (ansiSize <= 0) {
            FreeMem(inputA);
            return ansiSize;
        }
        outputA = static_cast<DEVMODEA*>(AllocMem(DWORD(ansiSize)));
        if (!outputA) {
            FreeMem(inputA);
            return -1;
        }
    }
    const LONG result = DocumentPropertiesA(window, printer, deviceA, outputA, inputA, mode);
    if (outputA && result >= 0) {
        const size_t bytes = AnsiDevModeBytes(outputA);
        if (bytes <= size_t(ansiSize) && bytes > kDevModeNamedPartA) DevModeToWide(outputA, output);
    }
    if (outputA) rememberedAnsiSize = 0;
    FreeMem(outputA);
    FreeMem(inputA);
    return result;
}

BOOL WINAPI SubstituteEnumPrintersW(DWORD flags, wchar_t* name, DWORD level, BYTE* buffer, DWORD size,
                                    DWORD* needed, DWORD* returned) {
    DWORD count = 0;
    const BOOL result = EnumPrintersA(flags, WideToAnsiScratch(name, 0), level, buffer, size, needed, &count);
    if (returned) *returned = count;
    return ConvertPrinterInfo(result, level, buffer, size, needed, count);
}

BOOL WINAPI SubstituteGetPrinterW(HANDLE printer, DWORD level, BYTE* buffer, DWORD size, DWORD* needed) {
    const BOOL result = GetPrinterA(printer, level, buffer, size, needed);
    return ConvertPrinterInfo(result, level, buffer, size, needed, 1);
}

// ------------------------------------------------------ OLE dialogs

namespace {

template <typename Fn>
Fn OleDialogFunction(const char* name) {
    static HMODULE library = LoadLibraryW(L"oledlg.dll");
    return library ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library, name))) : nullptr;
}

// Caption through slot 0 and template name (unless a resource id) through
// slot 1; both pointers go back into the caller's structure afterwards.
template <typename Wide, typename Ansi>
struct CaptionSwap {
    explicit CaptionSwap(Wide* w) : wide(w), caption(w->lpszCaption), templateName(w->lpszTemplate) {
        ansi = reinterpret_cast<Ansi*>(w);
        ansi->lpszCaption = caption ? WideToAnsiScratch(caption, 0) : nullptr;
        if (templateName && !IS_INTRESOURCE(templateName)) ansi->lpszTemplate = WideToAnsiScratch(templateName, 1);
    }
    ~CaptionSwap() {
        wide->lpszCaption = caption;
        wide->lpszTemplate = templateName;
    }
    Wide* wide;
    Ansi* ansi;
    LPCWSTR caption;
    LPCWSTR templateName;
};

static_assert(sizeof(OLEUIBUSYW) == sizeof(OLEUIBUSYA));
static_assert(sizeof(OLEUIEDITLINKSW) == sizeof(OLEUIEDITLINKSA));
static_assert(sizeof(OLEUICONVERTW) == sizeof(OLEUICONVERTA));
static_assert(sizeof(OLEUIINSERTOBJECTW) == sizeof(OLEUIINSERTOBJECTA));
static_assert(sizeof(OLEUIPASTESPECIALW) == sizeof(OLEUIPASTESPECIALA));

// Converts a wide text to 8-bit text inside its own buffer.
void NarrowInPlace(wchar_t* text) {
    if (!text) return;
    char* ansi = WideToAnsiScratch(text, 2);
    if (!ansi) return;
    const size_t room = (std::wcslen(text) + 1) * sizeof(wchar_t);
    const size_t bytes = std::strlen(ansi) + 1;
    std::memcpy(text, ansi, bytes < room ? bytes : room);
    reinterpret_cast<char*>(text)[room - 1 < bytes - 1 ? room - 1 : bytes - 1] = 0;
}

}  // namespace

BOOL WINAPI SubstituteOleUIAddVerbMenuW(void* object, const wchar_t* shortType, HMENU menu, UINT position,
                                        UINT firstVerb, UINT lastVerb, BOOL addConvert, UINT convertId,
                                        HMENU* popup) {
    using Fn = BOOL(WINAPI*)(LPOLEOBJECT, LPCSTR, HMENU, UINT, UINT, UINT, BOOL, UINT, HMENU*);
    const Fn fn = OleDialogFunction<Fn>("OleUIAddVerbMenuA");
    if (!fn) return FALSE;
    return fn(static_cast<LPOLEOBJECT>(object), shortType ? WideToAnsiScratch(shortType, 0) : nullptr, menu, position,
              firstVerb, lastVerb, addConvert, convertId, popup);
}

UINT WINAPI SubstituteOleUIBusyW(void* busy) {
    using Fn = UINT(WINAPI*)(LPOLEUIBUSYA);
    const Fn fn = OleDialogFunction<Fn>("OleUIBusyA");
    if (!fn) return OLEUI_ERR_OLEMEMALLOC;
    CaptionSwap<OLEUIBUSYW, OLEUIBUSYA> swap(static_cast<OLEUIBUSYW*>(busy));
    return fn(swap.ansi);
}

UINT WINAPI SubstituteOleUIEditLinksW(void* editLinks) {
    using Fn = UINT(WINAPI*)(LPOLEUIEDITLINKSA);
    const Fn fn = OleDialogFunction<Fn>("OleUIEditLinksA");
    if (!fn) return OLEUI_ERR_OLEMEMALLOC;
    CaptionSwap<OLEUIEDITLINKSW, OLEUIEDITLINKSA> swap(static_cast<OLEUIEDITLINKSW*>(editLinks));
    return fn(swap.ansi);
}

UINT WINAPI SubstituteOleUIConvertW(void* convert) {
    using Fn = UINT(WINAPI*)(LPOLEUICONVERTA);
    const Fn fn = OleDialogFunction<Fn>("OleUIConvertA");
    if (!fn) return OLEUI_ERR_OLEMEMALLOC;
    auto* w = static_cast<OLEUICONVERTW*>(convert);
    NarrowInPlace(w->lpszUserType);
    NarrowInPlace(w->lpszDefLabel);
    CaptionSwap<OLEUICONVERTW, OLEUICONVERTA> swap(w);
    return fn(swap.ansi);
}

UINT WINAPI SubstituteOleUIInsertObjectW(void* insertObject) {
    using Fn = UINT(WINAPI*)(LPOLEUIINSERTOBJECTA);
    const Fn fn = OleDialogFunction<Fn>("OleUIInsertObjectA");
    if (!fn) return OLEUI_ERR_OLEMEMALLOC;
    auto* w = static_cast<OLEUIINSERTOBJECTW*>(insertObject);
    wchar_t* file = w->lpszFile;
    const UINT chars = w->cchFile;
    char* fileA = nullptr;
    if (file && chars) {
        fileA = static_cast<char*>(AllocMem(chars));
        if (!fileA) return OLEUI_ERR_OLEMEMALLOC;
        ToAnsi(file, fileA, int(chars));
    }
    UINT result;
    {
        CaptionSwap<OLEUIINSERTOBJECTW, OLEUIINSERTOBJECTA> swap(w);
        swap.ansi->lpszFile = fileA;
        result = fn(swap.ansi);
        w->lpszFile = file;
    }
    if (fileA) {
        fileA[chars - 1] = 0;
        ToWide(fileA, file, int(chars));
        FreeMem(fileA);
    }
    return result;
}

UINT WINAPI SubstituteOleUIPasteSpecialW(void* pasteSpecial) {
    using Fn = UINT(WINAPI*)(LPOLEUIPASTESPECIALA);
    const Fn fn = OleDialogFunction<Fn>("OleUIPasteSpecialA");
    if (!fn) return OLEUI_ERR_OLEMEMALLOC;
    auto* w = static_cast<OLEUIPASTESPECIALW*>(pasteSpecial);
    OLEUIPASTEENTRYW* entries = w->arrPasteEntries;
    const int count = entries && w->cPasteEntries > 0 ? w->cPasteEntries : 0;
    OLEUIPASTEENTRYA* copies = nullptr;
    if (count) {
        copies = static_cast<OLEUIPASTEENTRYA*>(AllocMem(DWORD(count) * sizeof(OLEUIPASTEENTRYA)));
        if (!copies) return OLEUI_ERR_OLEMEMALLOC;
    }
    auto narrowCopy = [](const wchar_t* text) -> char* {
        if (!text) return nullptr;
        const size_t bytes = (std::wcslen(text) + 1) * 2;  // room for double-byte characters
        auto* copy = static_cast<char*>(AllocMem(DWORD(bytes)));
        if (copy) ToAnsi(text, copy, int(bytes));
        return copy;
    };
    for (int i = 0; i < count; ++i) {
        copies[i].fmtetc = entries[i].fmtetc;
        copies[i].dwFlags = entries[i].dwFlags;
        copies[i].dwScratchSpace = entries[i].dwScratchSpace;
        copies[i].lpstrFormatName = narrowCopy(entries[i].lpstrFormatName);
        copies[i].lpstrResultText = narrowCopy(entries[i].lpstrResultText);
    }
    UINT result;
    {
        CaptionSwap<OLEUIPASTESPECIALW, OLEUIPASTESPECIALA> swap(w);
        swap.ansi->arrPasteEntries = copies;
        result = fn(swap.ansi);
        w->arrPasteEntries = entries;
    }
    for (int i = 0; i < count; ++i) {
        FreeMem(const_cast<char*>(copies[i].lpstrFormatName));
        FreeMem(const_cast<char*>(copies[i].lpstrResultText));
    }
    FreeMem(copies);
    return result;
}

int __cdecl SubstituteOleUIPromptUserW(int templateNumber, HWND owner) {
    using Fn = int(__cdecl*)(int, HWND, ...);
    const Fn fn = OleDialogFunction<Fn>("OleUIPromptUserA");
    if (!fn) return OLEUI_ERR_OLEMEMALLOC;
    return fn(templateNumber, owner);
}

// ---------------------------------------------------- override table

FARPROC GetWideFunctionSubstitute(const char* name) {
    struct Entry {
        const char* name;
        void* function;
    };
    static const Entry table[] = {
        {"GetMenuItemInfoW", reinterpret_cast<void*>(&SubstituteGetMenuItemInfoW)},
        {"SetMenuItemInfoW", reinterpret_cast<void*>(&SubstituteSetMenuItemInfoW)},
        {"DeviceCapabilitiesW", reinterpret_cast<void*>(&SubstituteDeviceCapabilitiesW)},
        {"DocumentPropertiesW", reinterpret_cast<void*>(&SubstituteDocumentPropertiesW)},
        {"EnumPrintersW", reinterpret_cast<void*>(&SubstituteEnumPrintersW)},
        {"GetPrinterW", reinterpret_cast<void*>(&SubstituteGetPrinterW)},
        {"OleUIAddVerbMenuW", reinterpret_cast<void*>(&SubstituteOleUIAddVerbMenuW)},
        {"OleUIBusyW", reinterpret_cast<void*>(&SubstituteOleUIBusyW)},
        {"OleUIEditLinksW", reinterpret_cast<void*>(&SubstituteOleUIEditLinksW)},
        {"OleUIConvertW", reinterpret_cast<void*>(&SubstituteOleUIConvertW)},
        {"OleUIInsertObjectW", reinterpret_cast<void*>(&SubstituteOleUIInsertObjectW)},
        {"OleUIPasteSpecialW", reinterpret_cast<void*>(&SubstituteOleUIPasteSpecialW)},
        {"OleUIPromptUserW", reinterpret_cast<void*>(&SubstituteOleUIPromptUserW)},
    };
    for (const Entry& e : table)
        if (std::strcmp(e.name, name) == 0) return reinterpret_cast<FARPROC>(e.function);
    return nullptr;
}
