#include "controls/tool_strip_definitions.h"

#include <cstring>
#include <cwchar>

#include "base/memory.h"
#include "base/memory_stream.h"
#include "rtf/common/button_substitutes.h"
#include "shell/services/language_file.h"
#include "shell/services/program_folders.h"
#include "shell/services/text_lines.h"

namespace {

constexpr int kStripResourceType = 9;
constexpr uint16_t kVerticalThickness = 27, kHorizontalThickness = 23;
constexpr uint16_t kUserRecordSize = 108, kUserItemSize = 18;
constexpr uint8_t kUserVersion = 4;
constexpr uint32_t kMaxUserFileBytes = 4u << 20;

ToolStrip* AllocStrip(uint32_t count) {
    auto* strip = static_cast<ToolStrip*>(AllocMem(uint32_t(sizeof(ToolStrip) + count * sizeof(StripItem))));
    if (!strip) return nullptr;
    strip->verticalThickness = kVerticalThickness;
    strip->horizontalThickness = kHorizontalThickness;
    return strip;
}

bool IsButtonKind(uint8_t kind) {
    return kind == kStripItemButton || kind == kStripItemButtonRow || kind == kStripItemRadioGroup;
}

uint16_t LittleU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t LittleU32(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24); }

}  // namespace

int FindCommandIndex(int command) {
    if (command <= 0) return -1;
    for (int row = 0; kButtonCommandTable[row].command; ++row)
        if (kButtonCommandTable[row].command == command) return row;
    return -1;
}

int FindButtonNumber(int number) {
    if (number < 0) return -1;
    for (int row = 0; kButtonCommandTable[row].command; ++row)
        if (kButtonCommandTable[row].number == number) return row;
    return -1;
}

int GetCommandId(int row, int exact) {
    if (row < 0 || row >= kButtonCommandRows) return 0;
    int command = kButtonCommandTable[row].command;
    return exact ? command : GetButtonCommandSubstitute(command);
}

uint32_t GetCommandImageId(int row, int exact) {
    if (row < 0 || row >= kButtonCommandRows) return 0;
    const ButtonCommandRow& r = kButtonCommandTable[row];
    return exact ? r.imageId : uint32_t(uint16_t(GetButtonPictureSubstitute(r.command, r.imageId)));
}

int GetCommandCategory(int row) {
    if (row < 0 || row >= kButtonCommandRows) return -1;
    return kButtonCommandTable[row].category & 0x0FFF;
}

bool IsCommandListed(int row, int category) {
    if (row < 0 || row >= kButtonCommandRows) return false;
    const ButtonCommandRow& r = kButtonCommandTable[row];
    return !(r.category & 0x4000) && (category == -1 || GetCommandCategory(row) == category);
}

bool IsCommandOfferedAsButton(int row, int category) {
    if (row < 0 || row >= kButtonCommandRows) return false;
    const ButtonCommandRow& r = kButtonCommandTable[row];
    return (category == -1 || GetCommandCategory(row) == category) && !(r.category & 0x8000) && r.imageId;
}

ToolStrip* NewEmptyToolStrip() { return AllocStrip(0); }

namespace {

// The record header and the strip header of a built-in strip, or false.
bool OpenBuiltinStrip(LanguageFileHandle file, int stripId, uint8_t* header) {
    uint8_t record[8];
    return file && SeekLanguageResource(file, uint32_t(stripId), kStripResourceType) &&
           ReadLanguageFile(file, record, 8) && LittleU16(record) == kStripResourceType &&
           ReadLanguageFile(file, header, 12);
}

}  // namespace

ToolStrip* LoadBuiltinStrip(int stripId) {
    LanguageFileHandle file = OpenLanguageFile();
    uint8_t header[12];
    ToolStrip* strip = nullptr;
    if (OpenBuiltinStrip(file, stripId, header)) {
        uint16_t count = LittleU16(header + 8);
        strip = AllocStrip(count);
        if (strip && !ReadLanguageFile(file, GetStripItems(strip), uint32_t(count) * sizeof(StripItem))) {
            FreeMem(strip);
            strip = nullptr;
        } else if (strip) {
            strip->state = LittleU32(header);
            strip->count = count;
        }
    }
    if (file) CloseLanguageFile(file);
    if (!strip) return NewEmptyToolStrip();
    StripItem* items = GetStripItems(strip);
    for (uint16_t i = 0; i < strip->count; ++i) {
        StripItem& item = items[i];
        if (!IsButtonKind(item.kind)) continue;
        item.imageId = GetCommandImageId(FindCommandIndex(item.command), 1);
        if (item.width < 24) item.width = 24;
        if (item.height < 24) item.height = 24;
    }
    return strip;
}

void GetStripCellSize(int stripId, int* first, int* second) {
    *first = kHorizontalThickness;
    *second = kVerticalThickness;
    LanguageFileHandle file = OpenLanguageFile();
    uint8_t header[12];
    if (OpenBuiltinStrip(file, stripId, header)) {
        *first = LittleU16(header + 4);
        *second = LittleU16(header + 6);
    }
    if (file) CloseLanguageFile(file);
}

namespace {

void CopyTitle(const uint8_t* units, wchar_t* title) {
    // The stored title may lack its terminator: at most 39 units are taken.
    int n = 0;
    for (; n < kStripTitleUnits - 1; ++n) {
        wchar_t c = wchar_t(LittleU16(units + 2 * n));
        if (!c) break;
        title[n] = c;
    }
    title[n] = 0;
}

// Converts one stored item; false when its button number has no row.
bool ConvertUserItem(const uint8_t* record, StripItem* item) {
    int row = FindButtonNumber(int(LittleU16(record + 2)) - 1);
    if (row < 0) return false;
    *item = StripItem{};
    item->kind = record[0];
    int16_t gap = int16_t(LittleU16(record + 4));
    item->gap = gap < 0 ? -1 : gap;
    item->command = uint16_t(GetCommandId(row, 1));
    item->imageId = GetCommandImageId(row, 1);
    uint16_t style = LittleU16(record + 6);
    item->width = int16_t(LittleU16(record + 8));
    item->height = int16_t(LittleU16(record + 12));
    item->maxWidth = int16_t(LittleU16(record + 14));
    item->weight = int16_t(LittleU16(record + 16));
    switch (item->kind) {
    case kStripItemButton:
        item->count = 1;
        item->style = style == 6 ? 6 : 0;
        item->minWidth = item->maxWidth = item->width;
        break;
    case kStripItemButtonRow:
    case kStripItemRadioGroup:
        item->count = uint8_t(style & 0xFF);
        item->minWidth = item->maxWidth = item->width;
        break;
    case kStripItemList:
    case kStripItemList2:
        item->count = 1;
        item->style = style;
        item->fixedWidth = int16_t(LittleU16(record + 10));
        item->minWidth = item->fixedWidth ? item->fixedWidth : item->width;
        break;
    case kStripItemText:
        item->count = 1;
        item->style = uint16_t(style | 0x40);
        item->minWidth = item->width;
        break;
    case kStripItemEdit:
        item->count = 1;
        item->style = style;
        item->minWidth = item->width;
        break;
    default:
        break;  // separators and empty entries make no control
    }
    return true;
}

}  // namespace

namespace {

// The first 108 bytes of strip record `slot` (a shorter record leaves the
// rest zero) and the file's item size; false when the bytes are not a
// strip file of version 4 or the record lies outside them.
bool ReadStripRecordBytes(MemoryReader& in, uint32_t size, int slot, uint8_t* record, uint16_t* itemSize) {
    uint8_t header[12];
    if (!in.Read(header, 12) || memcmp(header, "csu", 4) != 0 || header[4] != kUserVersion) return false;
    uint16_t strips = LittleU16(header + 6), recordSize = LittleU16(header + 8);
    *itemSize = LittleU16(header + 10);
    if (slot >= strips || recordSize == 0 || *itemSize == 0) return false;
    memset(record, 0, kUserRecordSize);
    int64_t at = 12 + int64_t(slot) * recordSize;
    int32_t take = recordSize < kUserRecordSize ? recordSize : kUserRecordSize;
    if (at + take > int64_t(size)) return false;
    in.Seek(int32_t(at));
    return in.Read(record, take);
}

}  // namespace

bool ParseUserStripPlacement(const uint8_t* data, uint32_t size, int slot, UserStripPlacement* out) {
    *out = UserStripPlacement{};
    if (!data || slot < 0 || size > 0x7FFFFFFF) return false;
    MemoryReader in(data, int32_t(size));
    uint8_t record[kUserRecordSize];
    uint16_t itemSize = 0;
    if (!ReadStripRecordBytes(in, size, slot, record, &itemSize)) return false;
    out->switchedOn = LittleU16(record + 4) != 0;
    const uint16_t side = LittleU16(record + 6);
    out->dockSide = side <= kStripDockFloating ? side : kStripDockTop;
    out->hasFloatingRect = (LittleU16(record) & 1) == 0;
    if (out->hasFloatingRect)
        out->floatingRect = RECT{int16_t(LittleU16(record + 12)), int16_t(LittleU16(record + 14)),
                                 int16_t(LittleU16(record + 16)), int16_t(LittleU16(record + 18))};
    return true;
}

bool ReadUserStripPlacement(int slot, UserStripPlacement* out) {
    *out = UserStripPlacement{};
    wchar_t path[MAX_PATH + 1];
    uint32_t size = 0;
    uint8_t* data = ReadWholeFile(GetProgramFileName(kFileUserStrips, path), kMaxUserFileBytes, &size);
    if (!data) return false;
    const bool found = ParseUserStripPlacement(data, size, slot, out);
    FreeMem(data);
    return found;
}

ToolStrip* ParseUserStrip(const uint8_t* data, uint32_t size, int slot, wchar_t* title) {
    title[0] = 0;
    if (!data || slot < 0 || size > 0x7FFFFFFF) return nullptr;
    MemoryReader in(data, int32_t(size));
    uint8_t record[kUserRecordSize];
    uint16_t itemSize = 0;
    if (!ReadStripRecordBytes(in, size, slot, record, &itemSize)) return nullptr;
    CopyTitle(record + 20, title);

    uint16_t count = LittleU16(record + 100);
    uint32_t itemsAt = LittleU32(record + 104);
    if (count && (itemsAt > size || uint64_t(count) * itemSize > size - itemsAt)) return nullptr;
    ToolStrip* strip = AllocStrip(count);
    if (!strip) return nullptr;
    uint16_t side = LittleU16(record + 6);
    strip->state = side <= kStripDockFloating ? side : kStripDockTop;
    StripItem* items = GetStripItems(strip);
    int take2 = itemSize < kUserItemSize ? itemSize : kUserItemSize;
    for (uint16_t i = 0; i < count; ++i) {
        uint8_t stored[kUserItemSize] = {};
        in.Seek(int32_t(itemsAt + uint32_t(i) * itemSize));
        if (!in.Read(stored, take2)) break;
        if (ConvertUserItem(stored, &items[strip->count])) ++strip->count;
    }
    return strip;
}

ToolStrip* ReadUserStripFile(const wchar_t* path, int slot, wchar_t* title) {
    title[0] = 0;
    uint32_t size = 0;
    uint8_t* data = ReadWholeFile(path, kMaxUserFileBytes, &size);
    if (!data) return nullptr;
    ToolStrip* strip = ParseUserStrip(data, size, slot, title);
    FreeMem(data);
    return strip;
}

ToolStrip* ReadUserStrip(wchar_t* title, int slot) {
    wchar_t path[MAX_PATH + 1];
    return ReadUserStripFile(GetProgramFileName(kFileUserStrips, path), slot, title);
}

namespace {

void PutU16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// The stored form of one item; false when it has no button number.
bool EncodeUserItem(const StripItem& item, uint8_t* out) {
    int row = FindCommandIndex(item.command);
    if (row < 0 && item.count == 0) row = 0;  // a separator needs only some known number
    if (row < 0) return false;
    memset(out, 0, kUserItemSize);
    out[0] = item.kind;
    PutU16(out + 2, kButtonCommandTable[row].number + 1u);
    PutU16(out + 4, uint16_t(item.gap));
    uint16_t style = item.style;
    if (item.kind == kStripItemButton) style = (item.style & 7) == 6 ? 6 : 0;
    if (item.kind == kStripItemButtonRow || item.kind == kStripItemRadioGroup) style = item.count;
    PutU16(out + 6, style);
    PutU16(out + 8, uint16_t(item.width));
    PutU16(out + 10, uint16_t(item.fixedWidth));
    PutU16(out + 12, uint16_t(item.height));
    PutU16(out + 14, uint16_t(item.maxWidth));
    PutU16(out + 16, uint16_t(item.weight));
    return true;
}

bool WriteAll(HANDLE file, const uint8_t* data, int32_t size) {
    DWORD done = 0;
    return WriteFile(file, data, DWORD(size), &done, nullptr) && done == DWORD(size);
}

}  // namespace

int WriteUserStrips(const wchar_t* path, const UserStripEntry* entries, int count) {
    if (!path || count < 0 || count > 0xFFFF) return 0;
    MemoryWriter out;
    out.Write("csu", 4);
    out.WriteU8(kUserVersion);
    out.WriteU8(0);
    out.WriteU16(uint16_t(count));
    out.WriteU16(kUserRecordSize);
    out.WriteU16(kUserItemSize);
    // Items follow the records; each strip's are written after all records.
    MemoryWriter items;
    uint32_t itemsBase = 12u + uint32_t(count) * kUserRecordSize;
    for (int s = 0; s < count; ++s) {
        const UserStripEntry& e = entries[s];
        uint8_t record[kUserRecordSize] = {};
        PutU16(record, e.hasFloatingRect ? 0 : 1);
        PutU16(record + 4, e.switchedOn);
        PutU16(record + 6, e.dockSide);
        if (e.hasFloatingRect) {
            PutU16(record + 12, uint16_t(e.floatingRect.left));
            PutU16(record + 14, uint16_t(e.floatingRect.top));
            PutU16(record + 16, uint16_t(e.floatingRect.right));
            PutU16(record + 18, uint16_t(e.floatingRect.bottom));
        }
        for (int i = 0; e.title && e.title[i] && i < kStripTitleUnits - 1; ++i) PutU16(record + 20 + 2 * i, e.title[i]);
        uint32_t first = itemsBase + uint32_t(items.GetSize());
        uint16_t kept = 0;
        const StripItem* stripItems = e.strip ? GetStripItems(e.strip) : nullptr;
        for (uint16_t i = 0; e.strip && i < e.strip->count; ++i) {
            uint8_t stored[kUserItemSize];
            if (!EncodeUserItem(stripItems[i], stored)) continue;
            if (!items.Write(stored, kUserItemSize)) return 0;
            ++kept;
        }
        PutU16(record + 100, kept);
        record[104] = uint8_t(first);
        record[105] = uint8_t(first >> 8);
        record[106] = uint8_t(first >> 16);
        record[107] = uint8_t(first >> 24);
        if (!out.Write(record, kUserRecordSize)) return 0;
    }
    const uint8_t* itemBytes = nullptr;
    int32_t itemLength = items.GetData(&itemBytes, 0);
    if (itemLength && !out.Write(itemBytes, itemLength)) return 0;

    wchar_t temp[MAX_PATH + 8];
    if (swprintf(temp, MAX_PATH + 8, L"%ls.new", path) < 0) return 0;
    HANDLE file = CreateFileW(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    const uint8_t* bytes = nullptr;
    int32_t length = out.GetData(&bytes, 0);
    bool written = WriteAll(file, bytes, length) && FlushFileBuffers(file);
    CloseHandle(file);
    if (!written || !MoveFileExW(temp, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temp);
        return 0;
    }
    return 1;
}
