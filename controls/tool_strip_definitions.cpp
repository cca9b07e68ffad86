/*
 * Builds strip definitions, each one block of a header with its items behind it, from the language
 * file or from the user's tools.dat, and writes tools.dat back. Built-in items are read straight
 * into the block, while user items are stored in a shorter form that names buttons by stable
 * number and are converted through the button table. Parsing works on the bytes of a whole file in
 * memory; the functions that take a path or slot only load those bytes and pass them on. The
 * caller owns a returned strip and releases it with FreeMem.
 */
#include "controls/tool_strip_definitions.h"

#include <cstring>
#include <cwchar>

#include "base/memory.h"
#include "base/memory_stream.h"
#include "rtf/common/button_substitutes.h"
#include "services/language_file.h"
#include "services/program_folders.h"
#include "services/text_lines.h"

namespace {

constexpr int kStripResourceType = 9;
constexpr uint16_t kVerticalThickness = 27, kHorizontalThickness = 23;
constexpr uint16_t kUserRecordSize = sizeof(UserStripRecord), kUserItemSize = sizeof(UserStripItem);
constexpr uint8_t kUserVersion = 4;
constexpr uint32_t kMaxUserFileBytes = 4u << 20;

// One block holds header and items, so one FreeMem releases both: 3 items take 12 + 3 * 28 = 96
// bytes. Only the thicknesses are set here; ParseUserStrip counts up from strip->count, so the
// block has to start zeroed.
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
// The top byte is made unsigned before its shift, since 128 or more shifted by 24 does not fit an
// int.
uint32_t LittleU32(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24); }

}  // namespace

int FindCommandIndex(int command) {
    // Command 0 ends the table, so it can never be found as a row.
    if (command <= 0) return -1;
    for (int row = 0; ButtonCommandTable[row].command; ++row)
        if (ButtonCommandTable[row].command == command) return row;
    return -1;
}

int FindButtonNumber(int number) {
    // Unlike a command, number 0 may belong to a real row, so only negative numbers are refused;
    // the loop still ends at command 0.
    if (number < 0) return -1;
    for (int row = 0; ButtonCommandTable[row].command; ++row)
        if (ButtonCommandTable[row].number == number) return row;
    return -1;
}

int GetCommandId(int row, int exact) {
    // Accepts the -1 of a failed lookup, so the result of FindCommandIndex or FindButtonNumber can
    // be passed in unchecked.
    if (row < 0 || row >= kButtonCommandRows) return 0;
    int command = ButtonCommandTable[row].command;
    return exact ? command : UnmapSpecialCharacter(command);
}

uint32_t GetCommandImageId(int row, int exact) {
    if (row < 0 || row >= kButtonCommandRows) return 0;
    const ButtonCommandRow& r = ButtonCommandTable[row];
    return exact ? r.imageId : uint32_t(uint16_t(MapSpecialCharacter(r.command, r.imageId)));
}

int GetCommandCategory(int row) {
    if (row < 0 || row >= kButtonCommandRows) return -1;
    // Drops the flag bits, so a stored 0x4003 is category 3.
    return ButtonCommandTable[row].category & 0x0FFF;
}

bool IsCommandListed(int row, int category) {
    if (row < 0 || row >= kButtonCommandRows) return false;
    const ButtonCommandRow& r = ButtonCommandTable[row];
    return !(r.category & 0x4000) && (category == -1 || GetCommandCategory(row) == category);
}

bool IsCommandOfferedAsButton(int row, int category) {
    if (row < 0 || row >= kButtonCommandRows) return false;
    const ButtonCommandRow& r = ButtonCommandTable[row];
    return (category == -1 || GetCommandCategory(row) == category) && !(r.category & 0x8000) && r.imageId;
}

ToolStrip* NewEmptyToolStrip() { return AllocStrip(0); }

namespace {

// The record header and the strip header of a built-in strip, or false.
bool OpenBuiltinStrip(LanguageFileHandle file, int stripId, uint8_t* header) {
    uint8_t record[8];
    // The order of the reads matters: the seek leads to an 8-byte record header whose first word
    // must repeat the resource type, then come the 12 bytes of the strip header. On success the
    // file stands at the first item, where LoadBuiltinStrip goes on reading.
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
            // State and count are set only once all items have been read, so the loop below never
            // walks over partly read ones.
            strip->state = LittleU32(header);
            strip->count = count;
        }
    }
    if (file) CloseLanguageFile(file);
    // A missing file, a missing strip, a short read and a failed allocation all end here; the
    // header alone is a smaller request that may still succeed.
    if (!strip) return NewEmptyToolStrip();
    StripItem* items = GetStripItems(strip);
    for (uint16_t i = 0; i < strip->count; ++i) {
        StripItem& item = items[i];
        if (!IsButtonKind(item.kind)) continue;
        // The picture comes from the button table and replaces the stored one; a command without a
        // row gets 0.
        item.imageId = GetCommandImageId(FindCommandIndex(item.command), 1);
        // Buttons are at least 24 by 24, so a stored 16 by 30 becomes 24 by 30. Other kinds keep
        // their stored size.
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

void CopyTitle(const uint16_t* units, wchar_t* title) {
    // The stored title may lack its terminator: at most 39 units are taken.
    int n = 0;
    // Stops at index 39 at the latest, which leaves the last of the 40 units for the terminator.
    for (; n < kStripTitleUnits - 1; ++n) {
        wchar_t c = wchar_t(units[n]);
        if (!c) break;
        title[n] = c;
    }
    title[n] = 0;
}

// Converts one stored item; false when its button number has no row.
bool ConvertUserItem(const UserStripItem* record, StripItem* item) {
    const UserStripItem& r = *record;
    // Numbers are stored plus one: 8 means button 7, and 0 becomes -1, which finds no row, so a
    // zeroed entry is dropped.
    int row = FindButtonNumber(int(r.buttonNumber) - 1);
    if (row < 0) return false;
    *item = StripItem{};
    item->kind = r.kind;
    item->gap = r.gap < 0 ? -1 : r.gap;
    item->command = uint16_t(GetCommandId(row, 1));
    item->imageId = GetCommandImageId(row, 1);
    const uint16_t style = r.style;
    item->width = int16_t(r.width);
    item->height = int16_t(r.height);
    item->maxWidth = int16_t(r.maxWidth);
    item->weight = int16_t(r.weight);
    switch (item->kind) {
    case kStripItemButton:
        item->count = 1;
        item->style = style == 6 ? 6 : 0;
        // Equal limits give a button one fixed width, whatever maximum was stored.
        item->minWidth = item->maxWidth = item->width;
        break;
    case kStripItemButtonRow:
    case kStripItemRadioGroup:
        // For rows and radio groups the stored style is the number of controls, so item->style
        // stays 0.
        item->count = uint8_t(style & 0xFF);
        item->minWidth = item->maxWidth = item->width;
        break;
    case kStripItemList:
    case kStripItemList2:
        item->count = 1;
        item->style = style;
        item->fixedWidth = int16_t(r.fixedWidth);
        // With width 120 a fixed width of 80 gives a minimum of 80, and a fixed width of 0 gives
        // 120.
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
        // Their count stays 0 from the reset above, yet the entry is still converted and kept in
        // the strip.
        break;  // separators and empty entries make no control
    }
    return true;
}

}  // namespace

namespace {

// The first 108 bytes of strip record `slot` (a shorter record leaves the
// rest zero) and the file's item size; false when the bytes are not a
// strip file of version 4 or the record lies outside them.
bool ReadStripRecordBytes(MemoryReader& in, uint32_t size, int slot, UserStripRecord* record, uint16_t* itemSize) {
    UserStripHeader header{};
    if (!in.Read(&header, sizeof header) || memcmp(header.magic, "csu", 4) != 0 || header.version != kUserVersion)
        return false;
    *itemSize = header.itemSize;
    // A record or item size of 0 would put every slot or item at the same place.
    if (slot >= header.stripCount || header.recordSize == 0 || *itemSize == 0) return false;
    *record = UserStripRecord{};
    // Steps by the record size the file states, not by the structure's, so longer records are
    // skipped over correctly: slot 2 at 108 bytes starts at 12 + 216 = 228. The 64-bit product
    // cannot overflow.
    int64_t at = int64_t(sizeof header) + int64_t(slot) * header.recordSize;
    int32_t take = header.recordSize < kUserRecordSize ? header.recordSize : kUserRecordSize;
    // Checked before the seek; as callers limit size to 0x7FFFFFFF, a position that passes also
    // fits the int32_t cast.
    if (at + take > int64_t(size)) return false;
    in.Seek(int32_t(at));
    return in.Read(record, take);
}

}  // namespace

bool ParseUserStripPlacement(const uint8_t* data, uint32_t size, int slot, UserStripPlacement* out) {
    *out = UserStripPlacement{};
    // MemoryReader is given a signed 32-bit size, so larger images are refused.
    if (!data || slot < 0 || size > 0x7FFFFFFF) return false;
    MemoryReader in(data, int32_t(size));
    UserStripRecord record{};
    uint16_t itemSize = 0;
    if (!ReadStripRecordBytes(in, size, slot, &record, &itemSize)) return false;
    out->switchedOn = record.switchedOn != 0;
    const uint16_t side = record.dockSide;
    // A side above 4 falls back to the top.
    out->dockSide = side <= kStripDockFloating ? side : kStripDockTop;
    out->hasFloatingRect = (record.flags & 1) == 0;
    if (out->hasFloatingRect)
        out->floatingRect = RECT{record.floatingRect[0], record.floatingRect[1], record.floatingRect[2],
                                 record.floatingRect[3]};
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
    // Cleared first, so the title is terminated on every early return.
    title[0] = 0;
    if (!data || slot < 0 || size > 0x7FFFFFFF) return nullptr;
    MemoryReader in(data, int32_t(size));
    UserStripRecord record{};
    uint16_t itemSize = 0;
    if (!ReadStripRecordBytes(in, size, slot, &record, &itemSize)) return nullptr;
    // The title is taken before the item range is checked, so it can be filled although the result
    // is null; the pointer alone tells success.
    CopyTitle(record.title, title);

    const uint16_t count = record.itemCount;
    const uint32_t itemsAt = record.itemOffset;
    // The first test keeps size - itemsAt from wrapping, and the product is 64-bit. With 400
    // bytes, items at 228 and 10 items of 18, 180 exceeds the 172 left and the strip is refused.
    // Without items the offset is not looked at.
    if (count && (itemsAt > size || uint64_t(count) * itemSize > size - itemsAt)) return nullptr;
    ToolStrip* strip = AllocStrip(count);
    if (!strip) return nullptr;
    const uint16_t side = record.dockSide;
    strip->state = side <= kStripDockFloating ? side : kStripDockTop;
    StripItem* items = GetStripItems(strip);
    int take2 = itemSize < kUserItemSize ? itemSize : kUserItemSize;
    for (uint16_t i = 0; i < count; ++i) {
        UserStripItem stored{};
        // Like the records, items are spaced by the file's own item size, while at most 18 bytes
        // of each are used.
        in.Seek(int32_t(itemsAt + uint32_t(i) * itemSize));
        if (!in.Read(&stored, take2)) break;
        // Writes to the next free place and advances only on success, so a dropped item leaves no
        // hole and count may end below the number allocated for.
        if (ConvertUserItem(&stored, &items[strip->count])) ++strip->count;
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

// The stored form of one item; false when it has no button number.
bool EncodeUserItem(const StripItem& item, UserStripItem* out) {
    // The reverse of ConvertUserItem. Picture and minimum width are not stored, because reading
    // derives them again.
    int row = FindCommandIndex(item.command);
    if (row < 0 && item.count == 0) row = 0;  // a separator needs only some known number
    if (row < 0) return false;
    *out = UserStripItem{};
    out->kind = item.kind;
    out->buttonNumber = uint16_t(ButtonCommandTable[row].number + 1u);
    out->gap = item.gap;
    uint16_t style = item.style;
    // Only the low three bits decide: 0x76 is stored as 6 and 0x72 as 0, so the look bits of a
    // button are not kept.
    if (item.kind == kStripItemButton) style = (item.style & 7) == 6 ? 6 : 0;
    if (item.kind == kStripItemButtonRow || item.kind == kStripItemRadioGroup) style = item.count;
    out->style = style;
    out->width = uint16_t(item.width);
    out->fixedWidth = uint16_t(item.fixedWidth);
    out->height = uint16_t(item.height);
    out->maxWidth = uint16_t(item.maxWidth);
    out->weight = uint16_t(item.weight);
    return true;
}

bool WriteAll(HANDLE file, const uint8_t* data, int32_t size) {
    DWORD done = 0;
    // A write can succeed with fewer bytes than asked for, so the count is compared too.
    return WriteFile(file, data, DWORD(size), &done, nullptr) && done == DWORD(size);
}

}  // namespace

int WriteUserStrips(const wchar_t* path, const UserStripEntry* entries, int count) {
    // The header keeps the strip count in 16 bits.
    if (!path || count < 0 || count > 0xFFFF) return 0;
    MemoryWriter out;
    UserStripHeader header{{'c', 's', 'u', 0}, kUserVersion, 0, uint16_t(count), kUserRecordSize, kUserItemSize};
    if (!out.Write(&header, sizeof header)) return 0;
    // Items follow the records; each strip's are written after all records.
    MemoryWriter items;
    // Item offsets count from the start of the file, though the items are gathered in a separate
    // writer. For two strips the items begin at 12 + 2 * 108 = 228; if the first strip keeps 3
    // items, the second one's start at 228 + 54 = 282.
    uint32_t itemsBase = uint32_t(sizeof(UserStripHeader)) + uint32_t(count) * kUserRecordSize;
    for (int s = 0; s < count; ++s) {
        const UserStripEntry& e = entries[s];
        UserStripRecord record{};
        record.flags = e.hasFloatingRect ? 0 : 1;
        record.switchedOn = uint16_t(e.switchedOn);
        record.dockSide = uint16_t(e.dockSide);
        if (e.hasFloatingRect) {
            record.floatingRect[0] = int16_t(e.floatingRect.left);
            record.floatingRect[1] = int16_t(e.floatingRect.top);
            record.floatingRect[2] = int16_t(e.floatingRect.right);
            record.floatingRect[3] = int16_t(e.floatingRect.bottom);
        }
        // The zeroed record supplies the terminator after at most 39 units.
        for (int i = 0; e.title && e.title[i] && i < kStripTitleUnits - 1; ++i) record.title[i] = e.title[i];
        uint32_t first = itemsBase + uint32_t(items.GetSize());
        uint16_t kept = 0;
        const StripItem* stripItems = e.strip ? GetStripItems(e.strip) : nullptr;
        for (uint16_t i = 0; e.strip && i < e.strip->count; ++i) {
            UserStripItem stored{};
            if (!EncodeUserItem(stripItems[i], &stored)) continue;
            if (!items.Write(&stored, kUserItemSize)) return 0;
            ++kept;
        }
        record.itemCount = kept;
        record.itemOffset = first;
        // Written after the strip's items, because only then is the number of kept items known.
        if (!out.Write(&record, kUserRecordSize)) return 0;
    }
    const uint8_t* itemBytes = nullptr;
    int32_t itemLength = items.GetData(&itemBytes, 0);
    if (itemLength && !out.Write(itemBytes, itemLength)) return 0;

    wchar_t temp[MAX_PATH + 8];
    // A negative result means the name did not fit the buffer; nothing has been created by then.
    if (swprintf(temp, MAX_PATH + 8, L"%ls.new", path) < 0) return 0;
    HANDLE file = CreateFileW(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    const uint8_t* bytes = nullptr;
    int32_t length = out.GetData(&bytes, 0);
    // Flushed before the rename, so the old file is not replaced by one whose data has not been
    // written out.
    bool written = WriteAll(file, bytes, length) && FlushFileBuffers(file);
    // The file was opened without sharing, so it must be closed before it can be renamed or
    // deleted.
    CloseHandle(file);
    if (!written || !MoveFileExW(temp, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temp);
        return 0;
    }
    return 1;
}
