/*
 * Reads the two dialog resources of the language file and turns each into one allocated block that
 * holds what its own pointers refer to. A window template is copied as raw bytes and stays in file
 * form: ParseWindowTemplate checks it whole, and ReadTemplateControl walks its entries, each
 * giving the offset of the next. An item table is expanded instead: BuildItem runs over the items
 * twice through an ItemTableBuilder, first to count the room and then to write. Offsets inside a
 * resource count from the start of its data block, not from the resource header.
 */
#include "controls/dialog_templates.h"

#include <cstring>

#include "base/byte_order.h"
#include "base/code_pages.h"
#include "base/memory.h"
#include "base/memory_stream.h"
#include "services/language_file.h"
#include "services/locale_defaults.h"

namespace {

// Templates are small; a length beyond this is a damaged file.
constexpr uint32_t kMaxResourceLength = 1u << 20;

// The 8-byte header and the bytes it counts, from the current file.
uint8_t* ReadResource(int type, int id, uint32_t* length) {
    LanguageFileHandle file = OpenLanguageFile();
    if (!file) return nullptr;
    uint8_t* block = nullptr;
    uint8_t header[8];
    if (SeekLanguageResource(file, uint32_t(id), type) && ReadLanguageFile(file, header, 8) &&
        LoadU16(header) == type) {
        const uint32_t n = LoadU32(header + 4);
        // The limit is tested before the allocation, so n + 8 cannot wrap around.
        if (n <= kMaxResourceLength) {
            block = static_cast<uint8_t*>(AllocMem(n + 8, 1));
            if (block) {
                // The header stays at the front of the returned block because ReadWindowTemplate
                // and ReadItemTable check the type and length in it again. The caller frees the
                // block.
                memcpy(block, header, 8);
                if (n && !ReadLanguageFile(file, block + 8, n)) {
                    FreeMem(block);
                    block = nullptr;
                }
                *length = n + 8;
            }
        }
    }
    CloseLanguageFile(file);
    return block;
}

// The length of the NUL-terminated string at the offset, or -1 when it does
// not end inside the block.
int32_t StringLength(const uint8_t* bytes, uint32_t size, uint32_t offset) {
    // This test must come first: size - offset would wrap for a larger offset. An empty string
    // gives 0, so callers test for a negative result and not for zero.
    if (offset >= size) return -1;
    const void* end = memchr(bytes + offset, 0, size - offset);
    return end ? int32_t(static_cast<const uint8_t*>(end) - (bytes + offset)) : -1;
}

// Widens an 8-bit name one to one, keeping at most capacity - 1 characters.
void WidenName(const char* name, wchar_t* out, int capacity) {
    // The cast through uint8_t keeps bytes from 0x80 up positive: 0xE9 becomes 0x00E9, where a
    // signed char would give 0xFFE9.
    int i = 0;
    for (; name[i] && i < capacity - 1; ++i) out[i] = wchar_t(uint8_t(name[i]));
    out[i] = 0;
}

}  // namespace

// Copies the template's bytes behind the structure in the same allocation, so the result does not
// depend on the resource buffer and one FreeMem releases both.
WindowTemplate* ReadWindowTemplate(const uint8_t* resource, uint32_t size) {
    if (!resource || size < 8 || LoadU16(resource) != kResDialogWindow) return nullptr;
    const uint32_t n = LoadU32(resource + 4);
    // The size was found to be at least 8 above, so size - 8 cannot wrap. A 40-byte resource may
    // claim at most 32 bytes; trailing bytes beyond n are ignored.
    if (n > size - 8) return nullptr;
    auto* t = static_cast<WindowTemplate*>(AllocMem(uint32_t(sizeof(WindowTemplate)) + n + 1, 1));
    if (!t) return nullptr;
    t->length = n;
    t->bytes = reinterpret_cast<uint8_t*>(t + 1);
    t->id = 0;
    memcpy(t->bytes, resource + 8, n);
    return t;
}

WindowTemplate* LoadWindowTemplate(HINSTANCE, int templateId) {
    uint32_t length = 0;
    uint8_t* resource = ReadResource(kResDialogWindow, templateId, &length);
    if (!resource) return nullptr;
    WindowTemplate* t = ReadWindowTemplate(resource, length);
    FreeMem(resource);
    if (t) t->id = templateId;
    return t;
}

// An entry is 14 fixed bytes, the class name, the text, a count byte and that many extra bytes.
// With the class "EDIT", an empty text and no extra bytes, an entry at offset 0 has its name at
// 14, its text at 19, the count byte at 20, and next is 21.
int ReadTemplateControl(const WindowTemplate* t, uint32_t offset, TemplateControl* out) {
    // Covers only the fixed fields and one byte of the class name; the variable parts are checked
    // one by one below. The offset is compared first so that the subtraction cannot wrap.
    if (!t || offset > t->length || t->length - offset < 15) return 0;
    const uint8_t* p = t->bytes + offset;
    out->x = LoadI16(p);
    out->y = LoadI16(p + 2);
    out->width = LoadI16(p + 4);
    out->height = LoadI16(p + 6);
    out->id = LoadU16(p + 8);
    out->style = LoadU32(p + 10);
    uint32_t at = offset + 14;
    const int32_t classLength = StringLength(t->bytes, t->length, at);
    if (classLength < 0) return 0;
    // A longer class name is cut to 15 characters, but the offset advances by its full length, so
    // the text is still found.
    int32_t kept = classLength < 15 ? classLength : 15;
    memcpy(out->className, t->bytes + at, size_t(kept));
    out->className[kept] = 0;
    at += uint32_t(classLength) + 1;
    const int32_t textLength = StringLength(t->bytes, t->length, at);
    if (textLength < 0) return 0;
    // Points into the template, so it is valid only as long as the template's block is.
    out->text = reinterpret_cast<const char*>(t->bytes + at);
    at += uint32_t(textLength) + 1;
    if (at >= t->length) return 0;
    const uint32_t extra = t->bytes[at];
    if (extra > t->length - at - 1) return 0;
    // For the last entry this may equal the template's length, which is a valid end but not a
    // readable offset.
    out->next = at + 1 + extra;
    return 1;
}

// Fills info while it checks, so after a result of 0 its contents are only partly set and must not
// be used.
int ParseWindowTemplate(const WindowTemplate* t, WindowTemplateInfo* info) {
    if (!t || t->length < 16) return 0;
    const uint8_t* b = t->bytes;
    info->style = LoadU32(b);
    // A single byte, so a template has at most 255 controls; zero is accepted.
    info->controlCount = b[4];
    info->x = LoadI16(b + 6);
    info->y = LoadI16(b + 8);
    info->width = LoadI16(b + 10);
    info->height = LoadI16(b + 12);
    uint32_t at = 16;
    // The first string is stepped over without being kept, but it must still end inside the block,
    // or the class name and caption would be looked for at a wrong place.
    const int32_t skipped = StringLength(b, t->length, at);
    if (skipped < 0) return 0;
    at += uint32_t(skipped) + 1;
    const int32_t classLength = StringLength(b, t->length, at);
    if (classLength < 0) return 0;
    WidenName(reinterpret_cast<const char*>(b + at), info->className, 20);
    at += uint32_t(classLength) + 1;
    const int32_t captionLength = StringLength(b, t->length, at);
    if (captionLength < 0) return 0;
    Utf8ToWide(reinterpret_cast<const char*>(b + at), info->caption, 128, 0);
    info->caption[128] = 0;
    at += uint32_t(captionLength) + 1;
    info->firstControl = at;
    // Every entry must be whole before anything is created from them.
    for (int i = 0; i < info->controlCount; ++i) {
        TemplateControl c;
        if (!ReadTemplateControl(t, at, &c)) return 0;
        at = c.next;
    }
    return 1;
}

// ------------------------------------------------------------ item tables

bool ItemOwnsRange(uint16_t kind) {
    switch (kind) {
        case 3: case 4: case 13: case 17: case 18: case 19: case 21: case 22: case 23: return true;
        default: return false;
    }
}

// Tells BuildItem how to read the item's 32-bit field at offset 32: as two 16-bit numbers for
// these kinds, as the offset of a text for the others.
bool ItemFieldIsNumeric(uint16_t kind) {
    switch (kind) {
        case 2: case 20: case 21: case 22: case 23: case 31: case 32: return true;
        default: return false;
    }
}

namespace {

bool IsNumberListKind(uint16_t kind) {
    return kind == 6 || kind == 8 || kind == 15 || kind == 16 || kind == 24 || kind == 25;
}

// Lays the converted texts and tables out behind the items: a first pass
// only counts the room (fill false), the second writes.
struct ItemTableBuilder {
    // In the counting pass this is the resource itself, in the writing pass the copy inside the
    // result, so pointers made from it then belong to the returned block.
    const uint8_t* raw;  // the item block, copied into the result
    uint32_t size;
    uint8_t* pointers;   // next free pointer slot
    wchar_t* texts;      // next free text unit
    uint32_t pointerBytes = 0, textUnits = 0;
    bool fill = false;

    // The UTF-16 form of the UTF-8 text at the offset, with room for at
    // least `capacity` characters; null when the text is not inside the block.
    bool Text(uint32_t offset, uint32_t capacity, wchar_t** out) {
        const int32_t n = StringLength(raw, size, offset);
        if (n < 0) return false;
        // A UTF-8 text of n bytes never needs more than n UTF-16 units, so n + 1 is enough with
        // the terminator. Five bytes take 6 units with capacity 0, and 32 units with capacity 32.
        uint32_t units = uint32_t(n) + 1;
        if (units < capacity) units = capacity;
        if (fill) {
            Utf8ToWide(reinterpret_cast<const char*>(raw + offset), texts, n, 0);
            texts[n] = 0;
            *out = texts;
            texts += units;
        }
        // Counted in both passes. The writing pass must ask for the same pieces in the same order
        // as the counting pass, or it would run past the room reserved.
        textUnits += units;
        return true;
    }
    void* Pointers(uint32_t count) {
        void* at = pointers;
        if (fill) pointers += count * sizeof(void*);
        pointerBytes += count * uint32_t(sizeof(void*));
        return at;
    }
};

// Decodes one item and claims room for its tables and texts. In the counting pass item is null and
// nothing is stored through it; a false result means an offset points outside the block.
bool BuildItem(ItemTableBuilder& b, const uint8_t* p, DialogItem* item, uintptr_t instanceValue) {
    DialogItem d = {};
    d.kind = LoadU16(p);
    d.flags = LoadU32(p + 4) | kItemChanged;
    d.id = LoadU16(p + 8);
    d.count = LoadU16(p + 10);
    d.maximum32 = LoadI32(p + 12);
    d.lowValue = LoadU16(p + 16);
    d.value = LoadU16(p + 18);
    // The four bytes at offset 20 are read in several ways: as two 16-bit limits, as one 32-bit
    // minimum, and below as the offset of the item's table. The kind and flags decide which
    // reading counts.
    d.minimum = LoadI16(p + 20);
    d.maximum = LoadI16(p + 22);
    d.minimum32 = LoadI32(p + 20);
    d.limit = LoadU16(p + 24);
    d.divisor = LoadU16(p + 26);
    d.decimals = LoadU16(p + 28);
    const uint32_t field32 = LoadU32(p + 32);
    if (d.kind == kItemOrientation) d.divisor = uint16_t(instanceValue);
    if (d.kind == kItemOrientationPaper) d.value = uint16_t(instanceValue);
    if (d.flags & kItemHasStrings) {
        if (d.kind == kItemRecordList) {
            // Records stay as they are in the block; the table points to each.
            const uint32_t at = LoadU32(p + 20);
            // Dividing the remaining room by 4 instead of multiplying the count keeps the test
            // free of overflow.
            if (at > b.size || (b.size - at) / 4 < d.count) return false;
            auto** records = static_cast<uint8_t**>(b.Pointers(d.count));
            for (uint32_t i = 0; i < d.count; ++i) {
                const uint32_t r = LoadU32(b.raw + at + 4 * i);
                // Each record must have at least 34 bytes left in the block from its start.
                if (r > b.size || b.size - r < 34) return false;
                if (b.fill) records[i] = const_cast<uint8_t*>(b.raw) + r;
            }
            d.table = records;
        } else {
            // Here the table offset is 16 bits wide, unlike the record list's, while the entries
            // it leads to are 32-bit text offsets.
            const uint32_t at = LoadU16(p + 20);
            if (at > b.size || (b.size - at) / 4 < d.count) return false;
            auto** strings = static_cast<wchar_t**>(b.Pointers(d.count));
            for (uint32_t i = 0; i < d.count; ++i) {
                wchar_t* s = nullptr;
                if (!b.Text(LoadU32(b.raw + at + 4 * i), 0, &s)) return false;
                if (b.fill) strings[i] = s;
            }
            d.table = strings;
        }
    } else if (IsNumberListKind(d.kind) && LoadU16(p + 20)) {
        const uint32_t at = LoadU16(p + 20);
        // The entry size is 2 bytes for kinds 6 and 8 or when limit is 0, otherwise limit itself.
        // With kind 15, limit 4 and count 10, the table needs 40 bytes from its offset. The
        // numbers are used where they lie in the block.
        const uint32_t stride = (d.kind == 6 || d.kind == 8 || !d.limit) ? 2 : d.limit;
        if (d.count && (at > b.size || (b.size - at) / stride < d.count)) return false;
        d.table = const_cast<uint8_t*>(b.raw) + at;
    }
    if (d.kind == kItemNetwork) {
        // Visibility is decided at load time: the item is hidden unless a network drive is found
        // at that moment.
        if (GetFirstNetworkDrive())
            d.flags &= ~kItemHiddenBoth;
        else
            d.flags |= kItemHiddenBoth;
    }
    if (ItemFieldIsNumeric(d.kind)) {
        // The low half is the step and the high half the text id: 0x00640005 gives a step of 5 and
        // a rangeTextId of 100.
        d.spinStep = uint16_t(field32);
        d.rangeTextId = uint16_t(field32 >> 16);
    } else if (field32) {
        // For the three text kinds decimals holds a buffer capacity in characters, so the text
        // gets at least that much room to be edited in place.
        const bool textKind = d.kind == kItemText || d.kind == kItemStringList || d.kind == kItemStringCombo;
        if (!b.Text(field32 & 0xFFFF, textKind ? d.decimals : 0, &d.text)) return false;
    } else if (d.kind == kItemText || d.kind == kItemStringCombo) {
        // A buffer of the item's capacity even without a starting text.
        if (d.decimals) {
            wchar_t* empty = nullptr;
            static const uint8_t kNul = 0;
            // Text is lent a one-byte block holding just a NUL, which makes it reserve the
            // capacity for an empty string. The real block must be put back before the next offset
            // is resolved.
            const uint8_t* savedRaw = b.raw;
            const uint32_t savedSize = b.size;
            b.raw = &kNul;
            b.size = 1;
            b.Text(0, d.decimals, &empty);
            b.raw = savedRaw;
            b.size = savedSize;
            d.text = empty;
        }
    }
    if (d.kind == kItemMultiList) {
        // The selection array is taken from the text area, one 16-bit unit for each entry and at
        // least one, so that selected is not null in the finished item.
        const uint32_t units = d.count ? d.count : 1;
        wchar_t* area = nullptr;
        static const uint8_t kNul = 0;
        const uint8_t* savedRaw = b.raw;
        const uint32_t savedSize = b.size;
        b.raw = &kNul;
        b.size = 1;
        b.Text(0, units, &area);
        b.raw = savedRaw;
        b.size = savedSize;
        d.selected = reinterpret_cast<uint16_t*>(area);
    }
    if (b.fill) *item = d;
    return true;
}

}  // namespace

// The result is laid out as items, pointer tables, a copy of the raw block, then the texts.
// Pointers follow the items directly and so stay aligned.
DialogItem* ReadItemTable(const uint8_t* resource, uint32_t size, uintptr_t instanceValue, int* count) {
    if (count) *count = 0;
    if (!resource || size < 10 || LoadU16(resource) != kResDialogItems) return nullptr;
    const uint32_t length = LoadU32(resource + 4);
    if (length < 2 || length > size - 8) return nullptr;
    const uint32_t n = LoadU16(resource + 8);
    // The length also covers the 2-byte item count, which is not part of the block that offsets
    // refer to.
    const uint32_t blockSize = length - 2;
    if (blockSize / kDialogItemFileSize < n) return nullptr;
    const uint8_t* raw = resource + 10;
    ItemTableBuilder sizing{raw, blockSize, nullptr, nullptr};
    for (uint32_t i = 0; i < n; ++i)
        if (!BuildItem(sizing, raw + i * kDialogItemFileSize, nullptr, instanceValue)) return nullptr;
    // An empty table still gets room for one item, so a sound resource without items gives a block
    // and a count of 0, distinct from the null of a failure.
    const uint32_t itemsBytes = uint32_t(sizeof(DialogItem)) * (n ? n : 1);
    const uint32_t total = itemsBytes + sizing.pointerBytes + blockSize + 2 * sizing.textUnits + 8;
    auto* block = static_cast<uint8_t*>(AllocMem(total));
    if (!block) return nullptr;
    uint8_t* pointers = block + itemsBytes;
    uint8_t* copy = pointers + sizing.pointerBytes;
    memcpy(copy, raw, blockSize);
    // Rounded up to an even offset for the 16-bit texts: a block of 101 bytes puts them at 102.
    // The 8 spare bytes in the total cover the rounding.
    auto* texts = reinterpret_cast<wchar_t*>(copy + ((blockSize + 1) & ~1u));
    ItemTableBuilder filling{copy, blockSize, pointers, texts};
    filling.fill = true;
    auto* items = reinterpret_cast<DialogItem*>(block);
    // The results need no check here: the copy holds the same bytes that the counting pass
    // accepted.
    for (uint32_t i = 0; i < n; ++i) BuildItem(filling, copy + i * kDialogItemFileSize, &items[i], instanceValue);
    if (count) *count = int(n);
    return items;
}

DialogItem* LoadDialogTemplate(HINSTANCE instance, int templateId, int* count) {
    uint32_t length = 0;
    if (count) *count = 0;
    uint8_t* resource = ReadResource(kResDialogItems, templateId, &length);
    if (!resource) return nullptr;
    // The instance travels as a plain number; BuildItem stores its low 16 bits in items of the two
    // orientation kinds.
    DialogItem* items = ReadItemTable(resource, length, uintptr_t(instance), count);
    FreeMem(resource);
    return items;
}
