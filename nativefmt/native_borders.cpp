/*
 * Decodes border and shading records of several file versions into one in-memory form and fills
 * the document's border-format and object-format tables. Small decoders turn raw bytes into lines,
 * sets and shadings; the two table readers pick a record size from the file version, decode each
 * entry, then apply version-dependent corrections. A new table is built aside and handed to the
 * document only after its last entry was read, so a failed read leaves the document's table as it
 * was.
 */
#include "nativefmt/native_borders.h"

#include <cstring>

#include "base/byte_order.h"
#include "base/file_layer.h"
#include "base/memory.h"
#include "docmodel/border_format.h"
#include "docmodel/document.h"
#include "nativefmt/byte_swap.h"
#include "nativefmt/native_record_io.h"
#include "nativefmt/native_reader.h"
#include "docmodel/document_heaps.h"

namespace {

// A current line takes 10 bytes, with the colour as the last word at offset 8. Nothing here checks
// bounds, so the caller must supply the full record.
BorderLine LineAt(const uint8_t* p) {
    return BorderLine{p[0], p[1], LoadI16(p + 2), LoadI16(p + 4), LoadI16(p + 6), LoadI16(p + 8)};
}

// Old lines are 8 bytes: type, colour byte, three widths.
BorderLine OldLineAt(const uint8_t* p) {
    return BorderLine{p[0], 0, LoadI16(p + 2), LoadI16(p + 4), LoadI16(p + 6), int16_t(p[1])};
}

// Four 10-byte lines followed by the set's word, 42 bytes in all.
BorderSet SetAt(const uint8_t* p) {
    return BorderSet{LineAt(p), LineAt(p + 10), LineAt(p + 20), LineAt(p + 30), LoadU16(p + 40)};
}

BorderSet OldSetAt(const uint8_t* p, int32_t version) {
    BorderSet set{OldLineAt(p), OldLineAt(p + 8), OldLineAt(p + 16), OldLineAt(p + 24), LoadU16(p + 32)};
    if (version < 200) {
        // Before 2.00 the set's word carried the colour of all four lines.
        int16_t colour = int16_t(set.word & 0xFF);
        set.top.colour = set.bottom.colour = set.left.colour = set.right.colour = colour;
        // The word held only the colour in these versions, so it is cleared once the lines have
        // it.
        set.word = 0;
    }
    return set;
}

Shading ShadingAt(const uint8_t* p) { return Shading{p[0], p[1], p[2], p[3], LoadI16(p + 4), LoadI16(p + 6)}; }

// Two bytes before 2.00: colours in the nibbles, then the pattern value;
// three bytes from 2.00: colours, pattern, one percentage for both.
Shading OldShadingAt(const uint8_t* p, int32_t version) {
    Shading s{};
    s.colour1 = int16_t(p[0] & 0x0F);
    s.colour2 = int16_t(p[0] >> 4);
    if (version < 200) {
        uint8_t v = p[1];
        // One byte carries both pattern and percentage: 0 gives pattern 0, 51 gives pattern 1 at
        // 50 percent, and 102 gives pattern 2 at 100 percent.
        s.pattern = v == 0 ? 0 : v <= 101 ? 1 : uint8_t(v - 100);
        s.percent = v >= 1 && v <= 101 ? uint8_t(v - 1) : 100;
        s.percent2 = 100;
    } else {
        s.pattern = p[1];
        s.percent = s.percent2 = p[2];
    }
    return s;
}

// Must run after the shading is decoded, because it replaces the second colour read from the file
// when the pattern is 1.
void FixOldShading(Shading* s, int32_t version) {
    if (version < 313 && s->pattern == 1) s->colour2 = 7;
}

}  // namespace

int32_t ReadBorderFormats(Document* doc, int32_t count, FileObject* file) {
    int32_t version = doc->fileVersion;
    // From 3.00 the 70 bytes are the between line (10), the set (42), distances (8), shading (8)
    // and two single bytes. Older records have 8-byte lines and a shorter shading.
    int32_t stored = version >= 300 ? 70 : version >= 200 ? 56 : 54;
    if (!NativeEntriesFit(file, count, stored)) return ReportNativeShortRead();
    BorderFormat* table = NewNativeTable<BorderFormat>(doc, count);
    if (!table) return 0;
    for (int32_t i = 0; i < count; ++i) {
        uint8_t raw[70] = {};
        if (!ReadBytesOrReport(file, raw, stored)) {
            PoolFree(table);
            return 0;
        }
        BorderFormat* f = &table[i];
        if (version >= 300) {
            if (doc->byteSwapped) {
                // The swaps change raw in place and so must precede decoding. The five lines are
                // the between line and the set's four, bytes 0 to 49.
                SwapLineWidths(raw, 5);
                SwapWordBytes(raw + 52, 4);
            }
            f->between = LineAt(raw);
            f->borders = SetAt(raw + 10);
            for (int k = 0; k < 4; ++k) f->distances[k] = LoadI16(raw + 52 + 2 * k);
            f->shading = ShadingAt(raw + 60);
            f->extentMode = raw[68];
            f->flags = raw[69];
        } else {
            f->between = OldLineAt(raw);
            // Read from the raw bytes because OldSetAt clears the word before 2.00, while the
            // between line still needs its colour.
            uint16_t setWord = LoadU16(raw + 8 + 32);
            f->borders = OldSetAt(raw + 8, version);
            if (version < 200) f->between.colour = int16_t(setWord & 0xFF);
            // Two 32-bit values hold the four distances.
            for (int k = 0; k < 4; ++k) f->distances[k] = LoadI16(raw + 42 + 2 * k);
            f->shading = OldShadingAt(raw + 50, version);
            // Before 2.00 the two-byte shading ends at 52, where this byte follows directly; from
            // 2.00 the shading ends at 53 and byte 53 is skipped.
            f->extentMode = raw[version >= 200 ? 54 : 52];
            f->flags = raw[version >= 200 ? 55 : 53];
        }
        if (version < 310) f->flags &= kBorderFormatFree;
        if (version < 311) SwapDoubleBorderLines(&f->borders);
        FixOldShading(&f->shading, version);
    }
    ReplaceNativeTable(&doc->borderFormats, table, count);
    return 1;
}

int32_t ReadObjectFormats(Document* doc, int32_t count, FileObject* file) {
    int32_t version = doc->fileVersion;
    // The set and the shading only: 42 + 8 bytes from 3.00, before that 34 plus a 4-byte area of
    // which the shading uses two or three.
    int32_t stored = version >= 300 ? 50 : 38;
    if (!NativeEntriesFit(file, count, stored)) return ReportNativeShortRead();
    ObjectFormat* table = NewNativeTable<ObjectFormat>(doc, count);
    if (!table) return 0;
    for (int32_t i = 0; i < count; ++i) {
        uint8_t raw[50] = {};
        if (!ReadBytesOrReport(file, raw, stored)) {
            PoolFree(table);
            return 0;
        }
        ObjectFormat* f = &table[i];
        if (version >= 300) {
            f->borders = SetAt(raw);
            f->shading = ShadingAt(raw + 42);
        } else {
            f->borders = OldSetAt(raw, version);
            f->shading = OldShadingAt(raw + 34, version);
        }
        if (version < 311) SwapDoubleBorderLines(&f->borders);
        FixOldShading(&f->shading, version);
    }
    ReplaceNativeTable(&doc->objectFormats, table, count);
    return 1;
}

// These wrappers give other files the decoders above. They apply no later correction, so a caller
// decoding a shading from before 3.13 calls FixOldNativeShading itself to get the table readers'
// result.
BorderLine NativeBorderLineAt(const uint8_t* p) { return LineAt(p); }
BorderLine NativeOldBorderLineAt(const uint8_t* p) { return OldLineAt(p); }
BorderSet NativeBorderSetAt(const uint8_t* p) { return SetAt(p); }
BorderSet NativeOldBorderSetAt(const uint8_t* p, int32_t version) { return OldSetAt(p, version); }
Shading NativeShadingAt(const uint8_t* p) { return ShadingAt(p); }
Shading NativeOldShadingAt(const uint8_t* p, int32_t version) { return OldShadingAt(p, version); }
void FixOldNativeShading(Shading* s, int32_t version) { FixOldShading(s, version); }
