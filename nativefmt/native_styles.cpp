/*
 * Reads the character and paragraph styles, tab lists, numbering definitions and list styles of a
 * native document into the document's tables. Each reader first checks that the announced entries
 * can fit in the file, then allocates a table and translates the stored form of the file's version
 * into the current structures. Styles and numbering replace the document's table only after the
 * last entry is read, while tab lists and list styles are installed first and keep what was read
 * before a failure. Numbering of 3.01 and before looks up character formats, so that table must be
 * loaded earlier.
 */
#include "nativefmt/native_styles.h"

#include <windows.h>

#include <cstring>

#include "base/byte_order.h"
#include "base/code_pages.h"
#include "base/int_math.h"
#include "docmodel/char_format.h"
#include "docmodel/format_tables.h"
#include "docmodel/list_style.h"
#include "docmodel/numbering.h"
#include "docmodel/styles.h"
#include "docmodel/tab_list.h"
#include "nativefmt/byte_swap.h"
#include "nativefmt/native_reader.h"
#include "nativefmt/native_record_io.h"

namespace {

constexpr int32_t kStyleNameBytes = 508;   // 254 UTF-16 units
constexpr int32_t kStyleNameUnits = 254;
constexpr int32_t kOldShortNameBytes = 24;  // before 3.13
constexpr int32_t kOldLongNameBytes = 254;  // 3.13 and 3.14
// This is a 32-byte name, 4 bytes of flags and nine levels of 44 bytes: 32 + 4 + 396 = 432.
constexpr int32_t kListStyleOldSize = 432;
// Two words and two dwords take 12 bytes, which leaves 32 for the one-byte pattern units.
constexpr int32_t kListLevelOldSize = 44;

// The name of a style entry and the fields behind it, brought to the
// current 528-byte image: name units at 0, words at 508 to 518, dwords at
// 520 and 524. `filled` tells whether the name used all 254 units
// without a terminator.
struct StyleImage {
    wchar_t name[kStyleNameUnits];
    // Files before 3.15 store five words, so the sixth stays 0 for them. The second dword stays 0
    // for character styles.
    uint16_t words[6];
    uint32_t dwords[2];
    bool filled;
};

// Reads one style entry of either kind; `dwords` is 1 for character
// styles and 2 for paragraph styles.
bool ReadStyleEntry(Document* doc, FileObject* file, int32_t dwords, StyleImage* out) {
    int32_t version = doc->fileVersion;
    int32_t nameBytes = version >= 315 ? kStyleNameBytes : version >= 313 ? kOldLongNameBytes : kOldShortNameBytes;
    // The current form keeps six words; older forms five.
    int32_t words = version >= 315 ? 6 : 5;
    // This must agree with the stored-size functions below, which the callers use to check the
    // space. A paragraph style of 3.13 gives 254 + 10 + 8 = 272, and a character style before that
    // 24 + 10 + 4 = 38.
    int32_t size = nameBytes + 2 * words + 4 * dwords;
    uint8_t raw[kStyleNameBytes + 12 + 8] = {};
    if (!ReadBytesOrReport(file, raw, size)) return false;
    uint8_t* tail = raw + nameBytes;
    if (doc->byteSwapped) {
        SwapWordBytes(tail, words);
        ReverseDwordBytes(tail + 2 * words, dwords);
    }
    memset(out, 0, sizeof *out);
    for (int32_t k = 0; k < words; ++k) out->words[k] = LoadU16(tail + 2 * k);
    for (int32_t k = 0; k < dwords; ++k) out->dwords[k] = LoadU32(tail + 2 * words + 4 * k);
    int32_t units = 0;
    if (version >= 315) {
        while (units < kStyleNameUnits && LoadU16(raw + 2 * units)) {
            out->name[units] = wchar_t(LoadU16(raw + 2 * units));
            ++units;
        }
    } else {
        wchar_t widened[kStyleNameUnits + 1];
        units = WidenNativeText(CP_ACP, raw, nameBytes, widened, kStyleNameUnits + 1);
        memcpy(out->name, widened, size_t(units) * sizeof(wchar_t));
    }
    // This has to be noted before the name is cut to 253 units; afterwards a full field could no
    // longer be told from a long name.
    out->filled = units >= kStyleNameUnits;
    // Names end at 253 characters whatever was stored.
    if (units > kStyleNameLength) units = kStyleNameLength;
    out->name[units] = 0;
    return true;
}

// A name that filled its field without a terminator ran into the numbers
// behind it: a style index above 256 there is not believed.
int16_t TrustedStyleIndex(const StyleImage& s, uint16_t value) {
    // In a filled entry 300 becomes 0, while 256 is kept. The comparison is signed, so a stored
    // 0xFFFF passes as -1, and an entry with a terminated name keeps any value.
    return s.filled && int16_t(value) > 256 ? int16_t(0) : int16_t(value);
}

// Old one-byte texts of numbering definitions, widened.
void WidenNumberingText(const uint8_t* text, int32_t bytes, wchar_t* out) {
    // The whole field is cleared first, so nothing undefined remains behind a short text. The
    // output must have room for kNumberingTextLength units.
    memset(out, 0, kNumberingTextLength * sizeof(wchar_t));
    WidenNativeText(CP_ACP, text, bytes, out, kNumberingTextLength);
}

// Numbering of 3.01 and before named a character format: a copy of it in
// the definition's colour (and, by the rule of the version, its size) is
// interned and its index kept. An index past the table takes format 0.
int16_t NumberingCharFormat(Document* doc, const uint8_t* raw, uint16_t type, bool sizeForEveryType) {
    // Without any character formats there is no entry 0 to fall back on, so the index 0 is
    // returned without a lookup.
    if (doc->charFormats.count <= 0) return 0;
    uint16_t index = LoadU16(raw + 12);
    if (index >= uint32_t(doc->charFormats.count)) index = 0;
    // A copy is changed, not the table entry, because text that uses the same format must keep its
    // own colour and size.
    CharFormat f = doc->charFormats.items[index];
    f.textColour = LoadI16(raw + 8);
    // Version 3.01 applies the size to every type; older versions leave it out for
    // kNumberingBulletChar.
    if (sizeForEveryType || type != kNumberingBulletChar) {
        int32_t size = 3 * int32_t(LoadI16(raw + 2));
        // Converting there and back rounds the size to a whole step of the coarser unit. A stored
        // 67 gives 201, then 12, and finally 200.
        f.westernSize = int16_t(MulDivRound(MulDivRound(size, 72, 1200), 1200, 72));
    }
    int found = FindOrAddCharFormat(doc, &f, -1);
    return int16_t(found < 0 ? 0 : found);
}

void FreeListStyleTable(Document* doc) {
    DocTable<ListStyle*>& table = doc->listStyles;
    // Each style is a block of its own, so the entries go before the array that points to them.
    for (int32_t i = 0; i < table.count; ++i)
        if (table.items[i]) PoolFree(table.items[i]);
    if (table.items) PoolFree(table.items);
    table.items = nullptr;
    table.count = 0;
}

}  // namespace

int32_t CharacterStyleStoredSize(int32_t version) {
    // The sizes are name, words and one dword: 508 + 12 + 4, 254 + 10 + 4 and 24 + 10 + 4.
    return version >= 315 ? 524 : version >= 313 ? 268 : 38;
}

int32_t ParagraphStyleStoredSize(int32_t version) {
    // A paragraph style is 4 bytes longer than a character style in every version, for its second
    // mask.
    return version >= 315 ? 528 : version >= 313 ? 272 : 42;
}

int32_t NumberingDefStoredSize(int32_t version) {
    // The sizes are the leading words and two texts: 16 + 42 + 42, 16 + 21 + 21 and 18 + 6 + 6.
    // Before 3.01 there are seven words and no texts.
    return version >= 315 ? 100 : version >= 302 ? 58 : version == 301 ? 30 : 14;
}

// From 3.15 on the stored form has the size of ListStyle in memory, so a change to that structure
// would also change how files are read.
int32_t ListStyleStoredSize(int32_t version) { return version >= 315 ? int32_t(sizeof(ListStyle)) : kListStyleOldSize; }

int32_t ReadCharacterStyles(Document* doc, int32_t count, FileObject* file) {
    // The count comes from the file, so it is checked against the space left before a table of
    // that size is allocated.
    if (!NativeEntriesFit(file, count, CharacterStyleStoredSize(doc->fileVersion))) return ReportNativeShortRead();
    CharacterStyle* table = NewNativeTable<CharacterStyle>(doc, count);
    if (!table) return 0;
    for (int32_t i = 0; i < count; ++i) {
        StyleImage s;
        if (!ReadStyleEntry(doc, file, 1, &s)) {
            // The new table is not yet part of the document, so freeing it is enough and the old
            // styles remain.
            PoolFree(table);
            return 0;
        }
        CharacterStyle* c = &table[i];
        memcpy(c->name, s.name, sizeof s.name);
        // The word order differs from paragraph styles: the second word is already the shortcut
        // key here, and the fifth is the size percentage.
        c->baseStyle = TrustedStyleIndex(s, s.words[0]);
        c->shortcutKey = s.words[1];
        c->flags = s.words[2];
        c->charFormat = int16_t(s.words[3]);
        c->sizePercent = s.words[4];
        c->diffMask = s.dwords[0];
    }
    ReplaceNativeTable(&doc->charStyles, table, count);
    return 1;
}

int32_t ReadParagraphStyles(Document* doc, int32_t count, FileObject* file) {
    if (!NativeEntriesFit(file, count, ParagraphStyleStoredSize(doc->fileVersion))) return ReportNativeShortRead();
    ParagraphStyle* table = NewNativeTable<ParagraphStyle>(doc, count);
    if (!table) return 0;
    for (int32_t i = 0; i < count; ++i) {
        StyleImage s;
        if (!ReadStyleEntry(doc, file, 2, &s)) {
            PoolFree(table);
            return 0;
        }
        ParagraphStyle* p = &table[i];
        memcpy(p->name, s.name, sizeof s.name);
        p->baseStyle = TrustedStyleIndex(s, s.words[0]);
        // The next style is an extra second word, which moves the shortcut key, flags and format
        // one word further back. Being a style index too, it gets the same check as the base
        // style.
        p->nextStyle = TrustedStyleIndex(s, s.words[1]);
        p->shortcutKey = s.words[2];
        p->flags = s.words[3];
        p->paraFormat = int16_t(s.words[4]);
        p->diffMask = s.dwords[0];
        p->markDiffMask = s.dwords[1];
    }
    ReplaceNativeTable(&doc->paraStyles, table, count);
    return 1;
}

int32_t ReadTabLists(Document* doc, int32_t count, FileObject* file) {
    // Every list has its 4-byte head at least.
    if (!NativeEntriesFit(file, count, 4)) return ReportNativeShortRead();
    TabList* table = NewNativeTable<TabList>(doc, count);
    if (!table) return 0;
    // The table is installed first: a failure keeps the lists read so far.
    ReplaceNativeTable(&doc->tabLists, table, count);
    // From here on the table belongs to the document. Each failure sets the count to i, so the
    // unfinished list is not counted, and the table itself must not be freed.
    for (int32_t i = 0; i < count; ++i) {
        uint8_t head[4];
        if (!ReadBytesOrReport(file, head, 4)) {
            doc->tabLists.count = i;
            return 0;
        }
        if (doc->byteSwapped) SwapWordBytes(head, 2);
        TabList* list = &table[i];
        int16_t stops = LoadI16(head);
        list->defaultDistance = LoadI16(head + 2);
        if (stops <= 0) {
            // A negative number of stops is kept as the mark 0x8000, which reads as -32768 in the
            // signed field, so users of the list must not take count as a plain length. No stops
            // follow in the file in either case.
            list->count = int16_t(stops < 0 ? 0x8000 : 0);
            continue;
        }
        // The first check covered only the heads, so the stops of each list are checked on their
        // own before their block is allocated.
        if (!NativeEntriesFit(file, stops, 4)) {
            doc->tabLists.count = i;
            return ReportNativeShortRead();
        }
        auto* block = static_cast<TabStop*>(AllocDocumentSmallBlock(doc, uint32_t(stops) * sizeof(TabStop)));
        if (!block) {
            doc->tabLists.count = i;
            return 0;
        }
        for (int16_t k = 0; k < stops; ++k) {
            uint8_t stop[4];
            if (!ReadBytesOrReport(file, stop, 4)) {
                PoolFree(block);
                doc->tabLists.count = i;
                return 0;
            }
            // Kind and leader are single bytes; only the position behind them has a byte order.
            if (doc->byteSwapped) SwapWordBytes(stop + 2, 1);
            // The kTabMarkDiffers bit is not taken over from the file.
            block[k].kind = uint8_t(stop[0] & ~kTabMarkDiffers);
            block[k].leader = stop[1];
            block[k].position = LoadI16(stop + 2);
        }
        // The block is attached only when all its stops are read; until then a failed read has to
        // free it here, as nothing else points to it.
        list->count = stops;
        list->stops = block;
    }
    return 1;
}

int32_t ReadNumberingDefs(Document* doc, int32_t count, FileObject* file) {
    int32_t version = doc->fileVersion;
    int32_t stored = NumberingDefStoredSize(version);
    if (!NativeEntriesFit(file, count, stored)) return ReportNativeShortRead();
    NumberingDef* table = NewNativeTable<NumberingDef>(doc, count);
    if (!table) return 0;
    for (int32_t i = 0; i < count; ++i) {
        uint8_t raw[100] = {};
        if (!ReadBytesOrReport(file, raw, stored)) {
            PoolFree(table);
            return 0;
        }
        // The numbers lead every form; the texts behind them stay as stored.
        if (doc->byteSwapped) SwapWordBytes(raw, version >= 315 ? 7 : version >= 302 ? 8 : version == 301 ? 9 : 7);
        NumberingDef* d = &table[i];
        d->type = LoadU16(raw);
        if (version >= 315) {
            d->indent = LoadI16(raw + 2);
            d->labelOffset = LoadI16(raw + 4);
            d->attributeSet = LoadI16(raw + 6);
            d->character = LoadU16(raw + 8);
            d->labelAlignment = LoadU16(raw + 10);
            d->start = LoadI16(raw + 12);
            d->numberStyle = LoadI16(raw + 14);
            for (int k = 0; k < kNumberingTextLength; ++k) {
                d->prefix[k] = wchar_t(LoadU16(raw + 16 + 2 * k));
                d->suffix[k] = wchar_t(LoadU16(raw + 58 + 2 * k));
            }
            // The last unit of each text is forced to 0, so a field stored without a terminator
            // loses its last character but stays bounded.
            d->prefix[kNumberingTextLength - 1] = d->suffix[kNumberingTextLength - 1] = 0;
        } else if (version >= 302) {
            d->indent = LoadI16(raw + 2);
            d->labelOffset = LoadI16(raw + 4);
            // In this form numbered definitions keep the reference at byte 10 and the other types
            // at byte 6. Before 3.14 it still names a whole character format, which
            // FinishNativeRecords turns into an attribute set.
            d->attributeSet = LoadI16(raw + (d->type == kNumberingNumbered ? 10 : 6));
            d->character = LoadU16(raw + 8);
            d->start = LoadI16(raw + 12);
            d->numberStyle = LoadI16(raw + 14);
            WidenNumberingText(raw + 16, 21, d->prefix);
            WidenNumberingText(raw + 37, 21, d->suffix);
        } else {
            // The oldest forms have the size at byte 2, the colour at 8 and the character format
            // at 12; NumberingCharFormat takes those three from the raw entry.
            d->indent = LoadI16(raw + 4);
            d->labelOffset = LoadI16(raw + 6);
            d->character = LoadU16(raw + 10);
            // Entries before 3.01 end after 14 bytes, so they hold no start value, number style or
            // texts to read.
            if (version == 301) {
                d->start = LoadI16(raw + 14);
                d->numberStyle = LoadI16(raw + 16);
                WidenNumberingText(raw + 18, 6, d->prefix);
                WidenNumberingText(raw + 24, 6, d->suffix);
            }
            d->attributeSet = NumberingCharFormat(doc, raw, d->type, version == 301);
        }
    }
    ReplaceNativeTable(&doc->numberingDefs, table, count);
    return 1;
}

int32_t ReadListStyles(Document* doc, FileObject* file) {
    int32_t version = doc->fileVersion;
    uint8_t head[4];
    if (!ReadBytesOrReport(file, head, 4)) return 0;
    if (doc->byteSwapped) ReverseDwordBytes(head, 1);
    // The number of styles comes from the record's own first four bytes, not from the record
    // parameter.
    uint32_t count = LoadU32(head);
    DocTable<ListStyle*>& table = doc->listStyles;
    if (count == 0) {
        // A document without list styles keeps the one empty style.
        FreeListStyleTable(doc);
        ListStyle empty;
        memset(&empty, 0, sizeof empty);
        return FindOrAddListStyle(doc, &empty) == 0xFFFF ? 0 : 1;
    }
    int32_t stored = ListStyleStoredSize(version);
    // The upper limit keeps the count within 16 bits, the range of the style indexes, where 0xFFFF
    // already stands for a failure.
    if (count > 0xFFFF || !NativeEntriesFit(file, int64_t(count), stored)) return ReportNativeShortRead();
    // The array is allocated before the old styles are freed, so running out of memory here leaves
    // them in place.
    auto* items = NewNativeTable<ListStyle*>(doc, int32_t(count));
    if (!items) return 0;
    FreeListStyleTable(doc);
    // Installed before the entries: a failure keeps the styles read so far.
    table.items = items;
    table.count = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // The buffer also takes the old form, so ListStyle must not become smaller than its 432
        // bytes.
        uint8_t raw[sizeof(ListStyle)];
        if (!ReadBytesOrReport(file, raw, stored)) return 0;
        auto* style = static_cast<ListStyle*>(AllocDocumentBlock(doc, sizeof(ListStyle)));
        if (!style) return 0;
        memset(style, 0, sizeof *style);
        bool wide = version >= 315;
        // The flags follow the name, which is 32 units of two bytes in the wide form and 32 single
        // bytes in the old one.
        int32_t flagsAt = wide ? 64 : 32;
        if (doc->byteSwapped) ReverseDwordBytes(raw + flagsAt, 1);
        if (wide) CopyNativeUnits(raw, kListStyleNameLength, style->name, kListStyleNameLength);
        else WidenNativeText(CP_ACP, raw, 32, style->name, kListStyleNameLength);
        style->flags = LoadU32(raw + flagsAt);
        int32_t levelSize = wide ? int32_t(sizeof(ListLevel)) : kListLevelOldSize;
        for (int level = 0; level < kListLevelCount; ++level) {
            // Levels follow the 4 bytes of flags. In an old file level 2 starts at 32 + 4 + 2 * 44
            // = 124.
            uint8_t* l = raw + flagsAt + 4 + level * levelSize;
            if (doc->byteSwapped) {
                SwapWordBytes(l, 2);
                ReverseDwordBytes(l + 4, 2);
            }
            ListLevel* out = &style->levels[level];
            out->definition = LoadI16(l);
            out->levelIndent = LoadI16(l + 2);
            out->flags = LoadU32(l + 4);
            out->patternLength = LoadU32(l + 8);
            // Pattern units 0 to 8 stand for level numbers, so each unit is
            // taken on its own rather than as a terminated text.
            for (int k = 0; k < kListPatternLength; ++k) {
                if (wide) {
                    out->pattern[k] = wchar_t(LoadU16(l + 12 + 2 * k));
                } else {
                    uint8_t b = l[12 + k];
                    wchar_t unit = wchar_t(b);
                    // Bytes below 0x80 keep their value, which preserves the level numbers. A
                    // higher byte is converted alone, and stays as its plain value if the
                    // conversion fails.
                    if (b >= 0x80) MultiByteToWide(CP_ACP, reinterpret_cast<const char*>(l + 12 + k), 1, &unit, 1);
                    out->pattern[k] = unit;
                }
            }
        }
        // A hidden style is marked free but keeps its slot, so the indexes of the styles behind it
        // do not shift.
        if (style->flags & kListStyleHidden) style->flags = (style->flags & ~kListStyleHidden) | kListStyleFree;
        items[i] = style;
        // The count grows only after the entry is filled, so after a failure the table covers just
        // the finished styles.
        table.count = int32_t(i + 1);
    }
    return 1;
}
