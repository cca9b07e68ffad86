#include "docmodel/format_tables.h"

#include <algorithm>
#include <cstring>

#include "base/memory.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/document_heaps.h"

void* GrowDocumentTable(Document* doc, void* items, int count, int entrySize, int newCapacity, bool smallPool) {
    const uint32_t needed = uint32_t(count + 1) * uint32_t(entrySize);
    const uint32_t wanted = uint32_t(std::max(newCapacity, count + 1)) * uint32_t(entrySize);
    if (!items) return smallPool ? AllocDocumentSmallBlock(doc, wanted) : AllocDocumentBlock(doc, wanted);
    if (GetPoolBlockSize(items) >= needed) return items;
    void* grown = ReallocDocumentBlock(items, wanted);
    if (grown) {
        const uint32_t used = uint32_t(count) * uint32_t(entrySize);
        std::memset(static_cast<uint8_t*>(grown) + used, 0, wanted - used);
    }
    return grown;
}

int FindCharFormat(Document* doc, const CharFormat* f) {
    CharFormat probe = *f;
    if (probe.raisedSize == kNotSet8) probe.raisedSize = 0;
    for (int i = 0; i < doc->charFormats.count; ++i)
        if (CharFormatsEqual(&doc->charFormats.items[i], &probe)) return i;
    return -1;
}

int FindOrAddCharFormat(Document* doc, CharFormat* f, int hint) {
    if (f->raisedSize == kNotSet8) f->raisedSize = 0;
    DocTable<CharFormat>& table = doc->charFormats;
    if (table.items) {
        if (hint >= 0 && hint < table.count && CharFormatsEqual(&table.items[hint], f)) return hint;
        for (int i = 0; i < table.count; ++i)
            if (CharFormatsEqual(&table.items[i], f)) return i;
        for (int i = 0; i < table.count; ++i) {
            if (table.items[i].westernSize <= 0) {
                table.items[i] = *f;
                return i;
            }
        }
    }
    const int grow = std::max(table.count / 2, 20);
    auto* items = static_cast<CharFormat*>(
        GrowDocumentTable(doc, table.items, table.count, sizeof(CharFormat), table.count + grow, true));
    if (!items) return -1;
    table.items = items;
    items[table.count] = *f;
    return table.count++;
}

void InitParaFormat(ParaFormat* f) {
    f->flags = 0;
    f->mask = 0xFFFF;
    f->outlineLevel = kNotSet8;
    f->pad = 0;
    SetFieldsNotSet(&f->leftIndent, 17);
}

int FindOrAddParaFormat(Document* doc, ParaFormat* f, int hint) {
    f->flags &= uint16_t(~kParaFormatFree);
    DocTable<ParaFormat>& table = doc->paraFormats;
    if (table.items) {
        auto equal = [&](int i) { return std::memcmp(&table.items[i], f, sizeof(ParaFormat)) == 0; };
        if (hint >= 0 && hint < table.count && equal(hint)) return hint;
        for (int i = 0; i < table.count; ++i)
            if (equal(i)) return i;
        for (int i = 0; i < table.count; ++i) {
            if (table.items[i].flags & kParaFormatFree) {
                table.items[i] = *f;
                return i;
            }
        }
    }
    auto* items = static_cast<ParaFormat*>(
        GrowDocumentTable(doc, table.items, table.count, sizeof(ParaFormat), table.count + 10, true));
    if (!items) return -1;
    table.items = items;
    items[table.count] = *f;
    return table.count++;
}

uint32_t ParaFormatDiffMask(const ParaFormat* a, const ParaFormat* b) {
    static const uint32_t kFieldBits[17] = {0x1,   0x2,   0x4,   0x8,    0x10,     0x20,     0x40, 0x80, 0x100,
                                            0x200, 0x800, 0x1000, 0x400000, 0x800000, 0,       0,    0};
    static const uint16_t kGroups[8] = {0x0003, 0x000C, 0x0010, 0x0040, 0x0080, 0x0100, 0x0200, 0x0400};
    static const uint32_t kGroupBits[8] = {0x2000, 0x4000, 0x8000, 0x20000, 0x40000, 0x100000, 0x200000, 0x1000000};
    uint32_t mask = a->outlineLevel != b->outlineLevel ? 0x80000 : 0;
    const int16_t* fa = &a->leftIndent;
    const int16_t* fb = &b->leftIndent;
    for (int i = 0; i < 17; ++i)
        if (fa[i] != fb[i]) mask |= kFieldBits[i];
    if (mask & 0x400000) mask |= 0x800001;
    for (int i = 0; i < 8; ++i)
        if ((a->flags ^ b->flags) & kGroups[i]) mask |= kGroupBits[i];
    return mask;
}

uint32_t MergeFlagGroups(uint32_t source, uint32_t target, const uint32_t* masks, const uint32_t* guards, int n) {
    for (int i = 0; i < n; ++i)
        if ((source & guards[i]) == 0) target = (target & ~masks[i]) | (source & masks[i]);
    return target;
}

void CopySetBytes(const uint8_t* source, uint8_t* target, int count) {
    for (int i = 0; i < count; ++i)
        if (source[i] != kNotSet8) target[i] = source[i];
}

int UnsetDifferingBytes(const uint8_t* a, uint8_t* b, int count) {
    int any = 0;
    for (int i = 0; i < count; ++i) {
        if (a[i] != b[i]) {
            b[i] = kNotSet8;
            any = 1;
        }
    }
    return any;
}

int ByteFieldsCompatible(const uint8_t* a, const uint8_t* b, int count) {
    for (int i = 0; i < count; ++i)
        if (a[i] != kNotSet8 && b[i] != kNotSet8 && a[i] != b[i]) return 0;
    return 1;
}

void MarkDifferingBytes(const uint8_t* a, uint8_t* b, int count) {
    for (int i = 0; i < count; ++i)
        if (a[i] != b[i]) b[i] = 0x7F;
}
