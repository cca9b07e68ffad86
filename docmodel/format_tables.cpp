#include "docmodel/format_tables.h"

#include <algorithm>
#include <cstring>
#include <vector>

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

namespace {

// While a document is read, its character formats are found through a hash
// of what CharFormatsEqual compares as well: a page of thousands of
// different formats (a colour a word) made each new one a walk over all
// the others. The index gives what the walk gives: the lowest equal entry,
// else the lowest free one, else a new one. During a read entries change in
// place only from free to used (painting gives a free entry its size back),
// which is checked on every miss; entries added by other means are taken
// in as they appear.
struct CharFormatIndex {
    Document* doc = nullptr;
    std::vector<int32_t> slots;  // entry + 1, 0 empty; the size a power of two
    int32_t used = 0;
    int32_t indexed = 0;  // entries [0, indexed) are in slots or in freeEntries
    std::vector<int32_t> freeEntries;  // ascending
    size_t nextFree = 0;
};
CharFormatIndex gCharFormatIndex;

// The index serves tables from this size on; below it the walk is as quick.
constexpr int kIndexedFormats = 32;

uint32_t HashCharFormat(const CharFormat* f) {
    uint32_t h = 2166136261u;
    auto mix = [&](uint32_t v) { h = (h ^ v) * 16777619u; };
    const int16_t* shorts = &f->charStyle;
    for (int i = 0; i < 16; ++i) mix(uint16_t(shorts[i]));
    mix(f->attrFlags);
    mix(f->extraFlags);
    mix(f->widthScaling | uint32_t(f->attrByteB) << 8 | uint32_t(f->attrByteC) << 16 | uint32_t(f->attrByteE) << 24);
    mix(uint8_t(f->baselineShift));
    if (f->baselineShift != 0) mix(f->raisedSize);
    return h;
}

bool IsFreeCharFormat(const CharFormat& f) { return f.westernSize <= 0; }

// The lowest entry equal to f, or -1.
int FindIndexed(const CharFormatIndex& x, const DocTable<CharFormat>& table, const CharFormat* f) {
    const size_t mask = x.slots.size() - 1;
    for (size_t at = HashCharFormat(f) & mask;; at = (at + 1) & mask) {
        const int32_t entry = x.slots[at] - 1;
        if (entry < 0) return -1;
        if (CharFormatsEqual(&table.items[entry], f)) return entry;
    }
}

void PutIndexed(CharFormatIndex& x, const DocTable<CharFormat>& table, int entry) {
    const size_t mask = x.slots.size() - 1;
    for (size_t at = HashCharFormat(&table.items[entry]) & mask;; at = (at + 1) & mask) {
        const int32_t other = x.slots[at] - 1;
        if (other < 0) {
            x.slots[at] = entry + 1;
            ++x.used;
            return;
        }
        // An equal entry of a lower index answers for both, as the walk does.
        if (CharFormatsEqual(&table.items[other], &table.items[entry])) return;
    }
}

void GrowIndex(CharFormatIndex& x, const DocTable<CharFormat>& table, size_t wanted) {
    size_t size = 64;
    while (size < wanted * 2) size *= 2;
    std::vector<int32_t> old;
    old.swap(x.slots);
    x.slots.assign(size, 0);
    x.used = 0;
    std::sort(old.begin(), old.end());
    for (int32_t e : old)
        if (e > 0) PutIndexed(x, table, e - 1);
}

// Brings the index level with the table: entries added since, or all of
// them again when the table was replaced by a shorter one.
void CatchUp(CharFormatIndex& x, const DocTable<CharFormat>& table) {
    if (x.indexed > table.count) {
        x.slots.clear();
        x.freeEntries.clear();
        x.nextFree = 0;
        x.used = x.indexed = 0;
    }
    if (x.slots.empty()) GrowIndex(x, table, size_t(table.count) + 1);
    for (; x.indexed < table.count; ++x.indexed) {
        if (size_t(x.used + 1) * 2 > x.slots.size()) GrowIndex(x, table, size_t(x.used) + 1);
        if (IsFreeCharFormat(table.items[x.indexed])) x.freeEntries.push_back(x.indexed);
        else PutIndexed(x, table, x.indexed);
    }
}

}  // namespace

int BeginCharFormatIndex(Document* doc) {
    if (gCharFormatIndex.doc) return 0;
    gCharFormatIndex = CharFormatIndex{};
    gCharFormatIndex.doc = doc;
    return 1;
}

void EndCharFormatIndex(Document* doc) {
    if (gCharFormatIndex.doc == doc) gCharFormatIndex = CharFormatIndex{};
}

int FindOrAddCharFormat(Document* doc, CharFormat* f, int hint) {
    if (f->raisedSize == kNotSet8) f->raisedSize = 0;
    DocTable<CharFormat>& table = doc->charFormats;
    if (table.items) {
        if (hint >= 0 && hint < table.count && CharFormatsEqual(&table.items[hint], f)) return hint;
        CharFormatIndex& x = gCharFormatIndex;
        if (x.doc == doc && table.count >= kIndexedFormats && !IsFreeCharFormat(*f)) {
            CatchUp(x, table);
            int found = FindIndexed(x, table, f);
            // A free entry that painting gave its size back to is in use
            // again: it joins the index, and may be the one asked for.
            for (size_t k = x.nextFree; k < x.freeEntries.size(); ++k) {
                const int i = x.freeEntries[k];
                if (i < 0 || i >= table.count || IsFreeCharFormat(table.items[i])) continue;
                x.freeEntries[k] = -1;
                if (size_t(x.used + 1) * 2 > x.slots.size()) GrowIndex(x, table, size_t(x.used) + 1);
                PutIndexed(x, table, i);
                if (CharFormatsEqual(&table.items[i], f) && (found < 0 || i < found)) found = i;
            }
            if (found >= 0) return found;
            while (x.nextFree < x.freeEntries.size()) {
                const int i = x.freeEntries[x.nextFree++];
                if (i < 0 || i >= table.count || !IsFreeCharFormat(table.items[i])) continue;
                table.items[i] = *f;
                if (size_t(x.used + 1) * 2 > x.slots.size()) GrowIndex(x, table, size_t(x.used) + 1);
                PutIndexed(x, table, i);
                return i;
            }
        } else {
            for (int i = 0; i < table.count; ++i)
                if (CharFormatsEqual(&table.items[i], f)) return i;
            for (int i = 0; i < table.count; ++i) {
                if (table.items[i].westernSize <= 0) {
                    table.items[i] = *f;
                    return i;
                }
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
