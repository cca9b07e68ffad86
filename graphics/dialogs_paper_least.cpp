#include "graphics/dialogs_paper_least.h"

#include <windows.h>
#include <winspool.h>

#include <cstdio>
#include <cwchar>

#include "base/memory.h"
#include "shell/language_file.h"

namespace {

constexpr uint32_t kPaperIdList = LIST_ID(15603), kPaperNameList = LIST_ID(15604), kPaperSizeList = LIST_ID(15605);
constexpr uint16_t kUserPaper = 256;
constexpr int kNameLength = 64;

// Splits "name,port" into its two parts (in place).
const wchar_t* SplitPort(wchar_t* text) {
    wchar_t* comma = wcschr(text, L',');
    if (!comma) return L"";
    *comma = 0;
    return comma + 1;
}

// One capability list of the printer (count entries of entrySize bytes).
void* Capability(const wchar_t* name, const wchar_t* port, WORD capability, int entrySize, int* count) {
    *count = 0;
    const int n = DeviceCapabilitiesW(name, port, DC_PAPERS, nullptr, nullptr);
    if (n <= 0 || n > 4096) return nullptr;
    void* block = AllocMem(uint32_t(n) * uint32_t(entrySize));
    if (!block) return nullptr;
    if (DeviceCapabilitiesW(name, port, capability, static_cast<wchar_t*>(block), nullptr) != n) {
        FreeMem(block);
        return nullptr;
    }
    *count = n;
    return block;
}

}  // namespace

int GetConfiguredPrinter(wchar_t* out, int length) {
    if (!out || length < 2) return 0;
    out[0] = 0;
    wchar_t name[256];
    DWORD size = 256;
    if (!GetDefaultPrinterW(name, &size) || !name[0]) return 0;
    HANDLE printer = nullptr;
    if (!OpenPrinterW(name, &printer, nullptr)) return 0;
    DWORD needed = 0;
    GetPrinterW(printer, 2, nullptr, 0, &needed);
    const wchar_t* port = L"";
    void* info = needed ? AllocMem(needed) : nullptr;
    if (info && GetPrinterW(printer, 2, static_cast<BYTE*>(info), needed, &needed))
        port = static_cast<PRINTER_INFO_2W*>(info)->pPortName ? static_cast<PRINTER_INFO_2W*>(info)->pPortName : L"";
    ClosePrinter(printer);
    const int written = swprintf(out, size_t(length), L"%ls,%ls", name, port);
    FreeMem(info);
    if (written < 0) {
        out[0] = 0;
        return 0;
    }
    return 1;
}

PaperSizeTable* BuildPaperSizeTable(const uint16_t* ids, int count, const wchar_t* names, const int32_t* sizes) {
    int nameCount = 0, sizeCount = 0;
    void* nameList = names ? nullptr : LoadLanguageStringList(kPaperNameList, &nameCount);
    void* sizeList = sizes ? nullptr : LoadLanguageStringList(kPaperSizeList, &sizeCount);
    auto* table = static_cast<PaperSizeTable*>(
        AllocMem(uint32_t(sizeof(PaperSizeTable) + sizeof(PaperSizeEntry) * size_t(count > 0 ? count : 1))));
    if (!table) {
        FreeLanguageStringList(nameList);
        FreeLanguageStringList(sizeList);
        return nullptr;
    }
    const auto* nameTexts = static_cast<const wchar_t* const*>(nameList);
    const auto* sizeTexts = static_cast<const wchar_t* const*>(sizeList);
    for (int i = 0; i < count; ++i) {
        const uint16_t id = ids[i];
        if (id == 0 || id == kUserPaper) {
            table->customSize = id == kUserPaper ? 1 : 0;
            continue;
        }
        PaperSizeEntry& e = table->entries[table->count];
        if (names) {
            wcsncpy(e.name, names + size_t(i) * kNameLength, kNameLength - 1);
        } else {
            if (id >= nameCount) continue;
            wcsncpy(e.name, nameTexts[id], kNameLength - 1);
        }
        e.name[kNameLength - 1] = 0;
        if (sizes) {
            e.width = sizes[2 * i];
            e.height = sizes[2 * i + 1];
        } else {
            int w = 0, h = 0;
            if (id >= sizeCount) continue;
            const wchar_t* text = sizeTexts[id] + (sizeTexts[id][0] == L'[' ? 1 : 0);
            if (swscanf(text, L"%d x %d", &w, &h) != 2 || w <= 0 || h <= 0) continue;
            e.width = w;
            e.height = h;
        }
        ++table->count;
    }
    FreeLanguageStringList(nameList);
    FreeLanguageStringList(sizeList);
    return table;
}

PaperSizeTable* GetPrinterPaperSizes(const wchar_t* printer, uint32_t) {
    if (printer && printer[0]) {
        wchar_t text[300];
        wcsncpy(text, printer, 299);
        text[299] = 0;
        const wchar_t* port = SplitPort(text);
        int count = 0, nameCount = 0, sizeCount = 0;
        auto* ids = static_cast<uint16_t*>(Capability(text, port, DC_PAPERS, sizeof(uint16_t), &count));
        auto* names = static_cast<wchar_t*>(Capability(text, port, DC_PAPERNAMES, kNameLength * sizeof(wchar_t), &nameCount));
        auto* sizes = static_cast<int32_t*>(Capability(text, port, DC_PAPERSIZE, sizeof(POINT), &sizeCount));
        PaperSizeTable* table = nullptr;
        if (ids && count > 0)
            table = BuildPaperSizeTable(ids, count, nameCount == count ? names : nullptr,
                                        sizeCount == count ? sizes : nullptr);
        FreeMem(ids);
        FreeMem(names);
        FreeMem(sizes);
        if (table) return table;
    }
    // No printer, or a driver without a list: the language file's papers.
    int count = 0;
    void* list = LoadLanguageStringList(kPaperIdList, &count);
    if (!list) return nullptr;
    const auto* texts = static_cast<const wchar_t* const*>(list);
    auto* ids = static_cast<uint16_t*>(AllocMem(uint32_t(count > 0 ? count : 1) * sizeof(uint16_t)));
    PaperSizeTable* table = nullptr;
    if (ids) {
        for (int i = 0; i < count; ++i) ids[i] = uint16_t(wcstoul(texts[i], nullptr, 10));
        table = BuildPaperSizeTable(ids, count, nullptr, nullptr);
    }
    FreeMem(ids);
    FreeLanguageStringList(list);
    return table;
}
