/*
 * Reads a printer's papers and bins from its driver, and falls back on lists in the language file
 * where the driver gives nothing usable. GetPrinterCapabilityList fetches one list at a time;
 * GetPrinterPaperSizes and GetPrinterBins pair the lists by index, so driver lists are used
 * together only when their lengths agree. GetPrinterPaperTable packs the papers into one block. A
 * bin query also rewrites the shared PaperBinTable, so the two code translations answer for the
 * printer whose bins were read last. Blocks handed out belong to the caller.
 */
#include "graphics/paper_bins.h"

#include <windows.h>
#include <winspool.h>

#include <cstdio>
#include <cwchar>

#include "base/memory.h"
#include "graphics/printer_devices.h"
#include "services/application_record.h"
#include "services/language_file.h"

namespace {

constexpr uint32_t kPaperIdList = LIST_ID(15603), kPaperNameList = LIST_ID(15604), kPaperSizeList = LIST_ID(15605);
constexpr uint32_t kBinNameList = LIST_ID(15606), kBinCodeList = LIST_ID(15607);
// Id 256 stands for a size of the user's own: it is not looked up in the lists but reported
// through customSize.
constexpr uint16_t kUserPaper = 256;
constexpr int kPaperNameLength = 64;
// Entries 0-15 hold the fixed codes, 16-45 the slots and 46 the end entry, 47 in all.
constexpr int kFirstSlot = 16, kSlotCount = 30, kEndEntry = kFirstSlot + kSlotCount;
// Marks a slot without a driver bin, and is also what an unknown code translates to.
constexpr int16_t kNoBin = 32767;

struct BinEntry {
    int16_t code, bin;
};

// The program's bin codes (stored in documents) to the driver's bin
// numbers: the fixed codes, the slots of the printer's own bins (codes 201
// on), the end entry.
BinEntry PaperBinTable[kEndEntry + 1];
bool PaperBinTableReady = false;

// Fills the table once. Code that touches the table calls this first; a first run coming later
// would wipe slots and a default bin already stored.
void InitBins() {
    if (PaperBinTableReady) return;
    PaperBinTableReady = true;
    // The index is the program's code and the value the driver's bin, so code 3 gives bin 14. Bin
    // 1 stands at codes 8, 9 and 14; SystemBinToCode searches upwards and turns it back into 8.
    static const int16_t fixed[kFirstSlot] = {0, 7, 2, 14, 4, 5, 3, 6, 1, 1, 9, 11, 8, 10, 1, 15};
    for (int i = 0; i < kFirstSlot; ++i) PaperBinTable[i] = {int16_t(i), fixed[i]};
    PaperBinTable[0].bin = 0;
    for (int i = kFirstSlot; i < kEndEntry; ++i) PaperBinTable[i] = {201, kNoBin};
    PaperBinTable[kEndEntry] = {200, kNoBin};
}

// The list texts at the positions given by ids (only positions inside the
// list, never 256), `stride` units each; the number taken.
int TextsAtPositions(uint32_t listId, const uint16_t* ids, int count, int stride, wchar_t** out) {
    *out = nullptr;
    int listCount = 0;
    void* list = LoadLanguageStringList(listId, &listCount);
    if (!list) return -1;
    const auto* texts = static_cast<const wchar_t* const*>(list);
    // At least one entry is allocated, so a count of 0 gives an empty block and the result 0, not
    // the -1 of a failure.
    auto* names = static_cast<wchar_t*>(AllocMem(uint32_t((count > 0 ? count : 1) * stride) * sizeof(wchar_t)));
    int taken = 0;
    if (names) {
        memset(names, 0, size_t(count > 0 ? count : 1) * size_t(stride) * sizeof(wchar_t));
        for (int i = 0; i < count; ++i) {
            // A skipped position leaves no gap, so a result below count means that the texts no
            // longer line up with ids. In a list of 50 texts, positions 1, 256 and 9 give two
            // texts, at places 0 and 1.
            if (ids[i] >= listCount || ids[i] == kUserPaper) continue;
            // One unit less than the stride is copied into zeroed memory, so an overlong text is
            // cut but still ends in a zero.
            wcsncpy(names + size_t(taken) * size_t(stride), texts[ids[i]], size_t(stride) - 1);
            ++taken;
        }
    }
    // The texts are read through the list itself, so it can go only after the copying.
    FreeLanguageStringList(list);
    if (!names) return -1;
    *out = names;
    return taken;
}

// Decimal texts of a list as u16 values.
uint16_t* DecimalsFromList(uint32_t listId, int* count) {
    *count = 0;
    void* list = LoadLanguageStringList(listId, count);
    if (!list) return nullptr;
    const auto* texts = static_cast<const wchar_t* const*>(list);
    auto* ids = static_cast<uint16_t*>(AllocMem(uint32_t(*count > 0 ? *count : 1) * sizeof(uint16_t)));
    if (ids)
        for (int i = 0; i < *count; ++i) ids[i] = uint16_t(wcstoul(texts[i], nullptr, 10));
    FreeLanguageStringList(list);
    return ids;
}

int PaperNamesFromList(const uint16_t* ids, int count, wchar_t** out) {
    return TextsAtPositions(kPaperNameList, ids, count, kPaperNameLength, out);
}
int BinNamesFromList(const uint16_t* codes, int count, wchar_t** out) {
    return TextsAtPositions(kBinNameList, codes, count, kBinNameLength, out);
}
uint16_t* ReadPaperIdsFromList(int* count) { return DecimalsFromList(kPaperIdList, count); }
uint16_t* ReadBinCodesFromList(int* count) { return DecimalsFromList(kBinCodeList, count); }

// Turns a text such as [2100 x 2970] into the pair 2100, 2970. Ids outside the list, id 256 and
// texts of another form are skipped, so the caller must compare the result with count before
// pairing sizes with ids.
int PaperSizesFromList(const uint16_t* ids, int count, int32_t** out) {
    *out = nullptr;
    int listCount = 0;
    void* list = LoadLanguageStringList(kPaperSizeList, &listCount);
    if (!list) return -1;
    const auto* texts = static_cast<const wchar_t* const*>(list);
    auto* sizes = static_cast<int32_t*>(AllocMem(uint32_t((count > 0 ? count : 1) * 2) * sizeof(int32_t)));
    int taken = 0;
    if (sizes)
        for (int i = 0; i < count; ++i) {
            if (ids[i] >= listCount || ids[i] == kUserPaper) continue;
            int w = 0, h = 0;
            if (swscanf(texts[ids[i]], L"[%d x %d]", &w, &h) != 2) continue;
            sizes[2 * taken] = w;
            sizes[2 * taken + 1] = h;
            ++taken;
        }
    FreeLanguageStringList(list);
    if (!sizes) return -1;
    *out = sizes;
    return taken;
}

bool IsWinFaxOnNt(const wchar_t* name, const wchar_t* port) {
    // For driver version 0x400 of this name on NT, the caller takes the bin count as 1 without
    // asking the driver.
    return App().platformId == VER_PLATFORM_WIN32_NT && _wcsicmp(name, L"WinFax") == 0 &&
           DeviceCapabilitiesW(name, port, DC_DRIVER, nullptr, nullptr) == 0x400;
}

}  // namespace

// The count is set to 0 at once and gets its value on success only; entrySize is not written on
// failure.
void* GetPrinterCapabilityList(const wchar_t* printerText, int capability, int* count, int* entrySize) {
    if (count) *count = 0;
    int size = 0;
    switch (capability) {
        case DC_PAPERS: size = 2; break;
        case DC_PAPERSIZE: size = 8; break;
        case DC_BINS: size = 2; break;
        case DC_BINNAMES: size = 2 * kBinNameLength; break;
        case DC_PAPERNAMES: size = 2 * kPaperNameLength; break;
        default: return nullptr;
    }
    if (!printerText || !printerText[0]) return nullptr;
    wchar_t text[kPrinterTextLength + 1];
    wcsncpy(text, printerText, kPrinterTextLength);
    // wcsncpy writes no closing zero when the text fills the buffer.
    text[kPrinterTextLength] = 0;
    wchar_t *name, *port;
    SplitDeviceString(text, &name, &port);
    HANDLE printer = nullptr;
    // The handle only proves that the printer can be opened; the capability calls go by name and
    // port.
    if (!OpenPrinterW(name, &printer, nullptr)) return nullptr;
    // The number of papers also serves for their sizes and names, while bins and bin names are
    // each counted by their own query.
    const WORD countCapability = capability == DC_BINS || capability == DC_BINNAMES ? WORD(capability) : WORD(DC_PAPERS);
    int n = capability == DC_BINS && IsWinFaxOnNt(name, port)
                ? 1
                : DeviceCapabilitiesW(name, port, countCapability, nullptr, nullptr);
    void* block = nullptr;
    // A failed count is -1 and leaves the block null, as do 0 and 4096 or more entries.
    if (n > 0 && n < 4096) {
        // Bin names: room for more than the driver's 24 units a name.
        const uint32_t bytes = uint32_t(n) * uint32_t(capability == DC_BINNAMES ? 120 : size);
        block = AllocMem(bytes);
        if (block) {
            memset(block, 0, bytes);
            if (DeviceCapabilitiesW(name, port, WORD(capability), static_cast<wchar_t*>(block), nullptr) == -1) {
                FreeMem(block);
                block = nullptr;
            }
        }
    }
    ClosePrinter(printer);
    if (!block) return nullptr;
    if (capability == DC_BINS) {
        // Must run before the slots are written, or the InitBins call inside SystemBinToCode could
        // clear them again.
        InitBins();
        // Numbers the slots 201 to 230 and empties them, so the previous printer's own bins are
        // forgotten. A failed query has already returned and leaves the table as it was.
        for (int i = kFirstSlot; i < kEndEntry; ++i) PaperBinTable[i] = {int16_t(201 + (i - kFirstSlot)), kNoBin};
        auto* bins = static_cast<int16_t*>(block);
        int slot = kFirstSlot;
        // Bins above 255 are the driver's own and take slots in the order they come. Bins 15, 258
        // and 1 put 258 into the first slot, and the next loop hands out the codes 15, 201 and 8.
        // Once the 30 slots are full, a further bin of this kind gets code 0.
        for (int i = 0; i < n; ++i)
            if (uint16_t(bins[i]) > 255 && slot < kEndEntry) PaperBinTable[slot++].bin = bins[i];
        for (int i = 0; i < n; ++i) bins[i] = SystemBinToCode(bins[i]);
    }
    if (count) *count = n;
    if (entrySize) *entrySize = size;
    return block;
}

// The ids decide the count, and names and sizes must match it exactly or the result is 0. The
// early failures leave the out pointers unwritten, so callers set them to null beforehand.
int GetPrinterPaperSizes(const wchar_t* printerText, uint16_t** idsOut, int32_t** sizesOut, wchar_t** namesOut,
                         int* customSize, int) {
    if (customSize) *customSize = 0;
    int count = 0;
    bool fromList = false;
    auto* ids = static_cast<uint16_t*>(GetPrinterCapabilityList(printerText, DC_PAPERS, &count, nullptr));
    wchar_t* names = nullptr;
    int32_t* sizes = nullptr;
    if (ids) {
        int nameCount = 0;
        names = static_cast<wchar_t*>(GetPrinterCapabilityList(printerText, DC_PAPERNAMES, &nameCount, nullptr));
        if (names && nameCount != count) {
            FreeMem(names);
            names = nullptr;
        }
        if (!names) {
            // Names from the language file also rule out the driver's sizes further down.
            fromList = true;
            if (PaperNamesFromList(ids, count, &names) != count) {
                // The language file lacks some of the driver's papers: no list.
                FreeMem(names);
                names = nullptr;
            }
        }
    } else {
        ids = ReadPaperIdsFromList(&count);
        fromList = true;
        if (ids) {
            // Only ids inside the lists are kept, the same for names and sizes.
            int listCount = 0;
            // Loaded for its length alone. Filtering the ids first means that the name lookup
            // skips nothing and the names stay paired with the ids.
            void* list = LoadLanguageStringList(kPaperNameList, &listCount);
            FreeLanguageStringList(list);
            int kept = 0;
            for (int i = 0; i < count; ++i)
                if (ids[i] < listCount && ids[i] != kUserPaper) ids[kept++] = ids[i];
                else if (ids[i] == kUserPaper && customSize) *customSize = 1;
            count = kept;
            if (PaperNamesFromList(ids, count, &names) < 0) names = nullptr;
        }
    }
    if (!ids || !names) {
        FreeMem(ids);
        FreeMem(names);
        return 0;
    }
    if (!fromList) {
        int sizeCount = 0;
        sizes = static_cast<int32_t*>(GetPrinterCapabilityList(printerText, DC_PAPERSIZE, &sizeCount, nullptr));
        if (sizes && sizeCount != count) {
            FreeMem(sizes);
            sizes = nullptr;
        }
    }
    if (!sizes && PaperSizesFromList(ids, count, &sizes) != count) {
        FreeMem(sizes);
        sizes = nullptr;
    }
    if (!sizes) {
        FreeMem(ids);
        FreeMem(names);
        return 0;
    }
    // Papers of id 0 and the user's own size are no choice of their own.
    int kept = 0;
    // Closes the gaps in all three lists together. Ids 1, 256, 9 become 1, 9: the last paper's
    // size moves from places 4 and 5 to 2 and 3, its name from entry 2 to entry 1, and kept ends
    // at 2.
    for (int i = 0; i < count; ++i) {
        if (ids[i] == 0 || ids[i] == kUserPaper) {
            if (customSize) *customSize = ids[i] == kUserPaper ? 1 : 0;
            continue;
        }
        ids[kept] = ids[i];
        sizes[2 * kept] = sizes[2 * i];
        sizes[2 * kept + 1] = sizes[2 * i + 1];
        if (kept != i)
            memmove(names + size_t(kept) * kPaperNameLength, names + size_t(i) * kPaperNameLength,
                    kPaperNameLength * sizeof(wchar_t));
        ++kept;
    }
    if (idsOut) *idsOut = ids; else FreeMem(ids);
    if (sizesOut) *sizesOut = sizes; else FreeMem(sizes);
    if (namesOut) *namesOut = names; else FreeMem(names);
    return kept;
}

bool GetPrinterBins(const wchar_t* printerText, int16_t** codesOut, wchar_t** namesOut, int* count) {
    *count = 0;
    int n = 0;
    auto* codes = static_cast<int16_t*>(GetPrinterCapabilityList(printerText, DC_BINS, &n, nullptr));
    wchar_t* names = nullptr;
    bool ok = false;
    if (codes) {
        int nameCount = 0;
        names = static_cast<wchar_t*>(GetPrinterCapabilityList(printerText, DC_BINNAMES, &nameCount, nullptr));
        if (names && nameCount == n) {
            *count = n;
            ok = true;
        } else {
            FreeMem(names);
            names = nullptr;
        }
    }
    // Codes and names must come from one source, so unusable driver names discard the driver's
    // codes too. The language file's codes double as positions in its name list.
    if (!ok) {
        FreeMem(codes);
        int listCount = 0;
        auto* listCodes = reinterpret_cast<int16_t*>(ReadBinCodesFromList(&listCount));
        codes = listCodes;
        if (codes && BinNamesFromList(reinterpret_cast<uint16_t*>(codes), listCount, &names) >= 0)
            ok = true;
        else {
            FreeMem(codes);
            codes = nullptr;
        }
        *count = 0;
    }
    if (codesOut) *codesOut = codes; else FreeMem(codes);
    if (namesOut) *namesOut = names; else FreeMem(names);
    return ok;
}

// Codes from 201 on have a meaning only for the printer whose bins were read last; a code not in
// the table gives the end entry's 32767.
int16_t BinCodeToSystemBin(int16_t code) {
    InitBins();
    for (int i = 0; i <= kEndEntry; ++i)
        if (PaperBinTable[i].code == code) return PaperBinTable[i].bin;
    return PaperBinTable[kEndEntry].bin;
}

int16_t SystemBinToCode(int16_t bin) {
    InitBins();
    // Starts at 1 because entry 0 holds the changeable default bin, which would otherwise answer
    // with code 0 for a bin that has a code of its own.
    for (int i = 1; i <= kEndEntry; ++i)
        if (PaperBinTable[i].bin == bin) return PaperBinTable[i].code;
    return 0;
}

bool BinListContains(int16_t code, const int16_t* codes, int count) {
    for (int i = 0; codes && i < count; ++i)
        if (codes[i] == code) return true;
    return false;
}

void SetDefaultPrinterBin(int16_t bin) {
    // The first run sets entry 0 to bin 0, so it has to come before the new default is stored.
    InitBins();
    PaperBinTable[0].bin = bin;
}

PaperSizeTable* GetPrinterPaperTable(const wchar_t* printerText, uint32_t) {
    uint16_t* ids = nullptr;
    int32_t* sizes = nullptr;
    wchar_t* names = nullptr;
    int custom = 0;
    int count = GetPrinterPaperSizes(printerText, &ids, &sizes, &names, &custom, 1);
    if (count <= 0 && printerText && printerText[0]) {
        // A driver without a list: the language file's papers.
        count = GetPrinterPaperSizes(nullptr, &ids, &sizes, &names, &custom, 1);
    }
    if (count <= 0) return nullptr;
    // The structure already contains one entry, so the block has room for one more than count.
    auto* table = static_cast<PaperSizeTable*>(
        AllocMem(uint32_t(sizeof(PaperSizeTable) + sizeof(PaperSizeEntry) * size_t(count))));
    if (table) {
        memset(table, 0, sizeof(PaperSizeTable) + sizeof(PaperSizeEntry) * size_t(count));
        table->count = count;
        table->customSize = custom;
        for (int i = 0; i < count; ++i) {
            wcsncpy(table->entries[i].name, names + size_t(i) * kPaperNameLength, kPaperNameLength - 1);
            table->entries[i].width = sizes[2 * i];
            table->entries[i].height = sizes[2 * i + 1];
        }
    }
    FreeMem(ids);
    FreeMem(sizes);
    FreeMem(names);
    return table;
}
