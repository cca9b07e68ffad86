#include "graphics/metafile_record_check.h"

#include "base/byte_order.h"

namespace {

// Pixels a decoded bitmap may have: the player makes a full bitmap of
// them, so a small compressed record must not ask for gigabytes.
constexpr uint64_t kMaxPixels = uint64_t(1) << 26;

// The parameter words of a record, with bounds.
struct Params {
    const uint8_t* p;
    uint32_t count;
    uint32_t Word(uint32_t i) const { return i < count ? LoadU16(p + 2 * i) : 0; }
    bool Has(uint64_t n) const { return n <= count; }
};

bool IndexFits(const Params& w, uint32_t at, uint32_t handles) { return w.Has(at + 1) && w.Word(at) < handles; }

bool BitCountIsKnown(uint32_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// The DIB from parameter word `at` to the end of the record.
bool DibAt(const Params& w, uint32_t at, uint32_t usage) {
    return w.Has(at) && MetafileDibFits(w.p + 2 * at, (w.count - at) * 2, usage);
}

// The device-dependent bitmap of the old bit-block records: type, width,
// height, bytes per row, planes and bits per pixel, then the rows.
bool OldBitmapAt(const Params& w, uint32_t at) {
    if (!w.Has(at + 5)) return false;
    uint32_t width = w.Word(at + 1), height = w.Word(at + 2);
    uint32_t planes = w.Word(at + 4) & 0xFF, bits = w.Word(at + 4) >> 8;
    if (planes != 1 || !BitCountIsKnown(bits) || width == 0 || height == 0) return false;
    if (uint64_t(width) * height > kMaxPixels) return false;
    // The rows as the player makes the bitmap: padded to 16 bits, whatever
    // the stored bytes-per-row says.
    const uint64_t stride = (uint64_t(width) * bits + 15) / 16 * 2;
    return stride * height <= uint64_t(w.count - (at + 5)) * 2;
}

bool TextFits(const Params& w) {  // TEXTOUT: length, string, y, x
    return w.Has(1) && w.Has(1 + (uint64_t(w.Word(0)) + 1) / 2 + 2);
}

bool ExtTextFits(const Params& w) {  // y, x, length, options, [rectangle], string, [spacing]
    if (!w.Has(4)) return false;
    uint32_t length = w.Word(2);
    uint64_t fixed = 4 + ((w.Word(3) & (ETO_OPAQUE | ETO_CLIPPED)) ? 4 : 0) + (uint64_t(length) + 1) / 2;
    if (!w.Has(fixed)) return false;
    uint64_t spacing = w.count - fixed;
    return spacing == 0 || spacing >= length;
}

bool PolyPolygonFits(const Params& w) {
    if (!w.Has(1)) return false;
    uint32_t polygons = w.Word(0);
    if (polygons == 0 || !w.Has(1 + uint64_t(polygons))) return false;
    uint64_t points = 0;
    for (uint32_t i = 0; i < polygons; ++i) {
        uint32_t n = w.Word(1 + i);
        if (n == 0 || n > 0x7FFF) return false;  // the player sums them as signed 16-bit values
        points += n;
    }
    return w.Has(1 + uint64_t(polygons) + 2 * points);
}

bool FontFits(const Params& w) {  // 18 bytes of fields, then the face name
    if (!w.Has(9)) return false;
    uint32_t nameBytes = (w.count - 9) * 2;
    if (nameBytes >= 32) return true;
    for (uint32_t i = 0; i < nameBytes; ++i)
        if (w.p[18 + i] == 0) return true;
    return false;
}

bool RegionFits(const Params& w) {  // header of 11 words, then the scan bands
    if (!w.Has(11)) return false;
    uint32_t at = 11;
    for (uint32_t band = 0; band < w.Word(5); ++band) {
        if (!w.Has(at + 1)) return false;
        uint32_t n = w.Word(at);
        uint64_t end = uint64_t(at) + n + 3;
        if ((n & 1) || !w.Has(end + 1) || w.Word(uint32_t(end)) != n) return false;
        at = uint32_t(end + 1);
    }
    return true;
}

bool PaletteFits(const Params& w) {  // start or version, count, entries
    return w.Has(2) && w.Has(2 + 2 * uint64_t(w.Word(1)));
}

bool IsObjectRecord(uint16_t function) {
    switch (function) {
        case 0x00F7: case 0x00F8: case 0x0142: case 0x01F9: case 0x02FA:
        case 0x02FB: case 0x02FC: case 0x02FD: case 0x06FE: case 0x06FF:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool MetafileDibFits(const uint8_t* dib, uint32_t bytes, uint32_t usage) {
    MetafileDibLayout layout;
    return ReadMetafileDibLayout(dib, bytes, usage, &layout);
}

bool ReadMetafileDibLayout(const uint8_t* dib, uint32_t bytes, uint32_t usage, MetafileDibLayout* layout) {
    if (usage > DIB_PAL_COLORS || bytes < 12) return false;
    const uint32_t headerSize = LoadU32(dib);
    int64_t width, height;
    uint32_t planes, bits, compression = BI_RGB, colours, imageSize = 0, masks = 0;
    uint32_t entry = usage == DIB_PAL_COLORS ? 2 : 4;
    if (headerSize == 12) {
        width = LoadU16(dib + 4);
        height = LoadU16(dib + 6);
        planes = LoadU16(dib + 8);
        bits = LoadU16(dib + 10);
        colours = bits <= 8 ? 1u << bits : 0;
        if (usage == DIB_RGB_COLORS) entry = 3;
    } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108 || headerSize == 124) {
        if (bytes < headerSize) return false;
        width = LoadI32(dib + 4);
        height = LoadI32(dib + 8);
        planes = LoadU16(dib + 12);
        bits = LoadU16(dib + 14);
        compression = LoadU32(dib + 16);
        imageSize = LoadU32(dib + 20);
        uint32_t used = LoadU32(dib + 32);
        colours = used ? used : (bits <= 8 ? 1u << bits : 0);
        if (headerSize == 40 && compression == BI_BITFIELDS) masks = 12;
    } else {
        return false;
    }
    if (planes != 1 || !BitCountIsKnown(bits) || width <= 0 || height == 0) return false;
    const uint64_t rows = uint64_t(height < 0 ? -height : height);
    if (uint64_t(width) * rows > kMaxPixels) return false;
    const uint64_t start = uint64_t(headerSize) + masks + uint64_t(colours) * entry;
    if (start > bytes) return false;
    const uint64_t data = bytes - start;
    *layout = {uint32_t(start), compression, imageSize};
    switch (compression) {
        case BI_RGB:
        case BI_BITFIELDS:
            if (compression == BI_BITFIELDS && bits != 16 && bits != 32) return false;
            return (uint64_t(width) * bits + 31) / 32 * 4 * rows <= data;
        case BI_RLE8:
        case BI_RLE4:
            // Run-length data: bottom-up only, as long as its size field says.
            if (bits != (compression == BI_RLE8 ? 8u : 4u) || height < 0) return false;
            return imageSize > 0 && imageSize <= data;
        default:
            return false;
    }
}

bool FindMetafileRecordDib(const uint8_t* record, uint32_t recordBytes, uint32_t* offset, uint32_t* usage) {
    if (recordBytes < 6) return false;
    const Params w = {record + 6, (recordBytes - 6) / 2};
    uint32_t at = 0;
    *usage = DIB_RGB_COLORS;
    switch (LoadU16(record + 4)) {
        case 0x0940: at = w.count > 9 ? 8 : 0; break;    // DIBBITBLT
        case 0x0B41: at = w.count > 11 ? 10 : 0; break;  // DIBSTRETCHBLT
        case 0x0D33:                                     // SETDIBTODEV
            at = 9;
            *usage = w.Word(0);
            break;
        case 0x0F43:  // STRETCHDIB
            at = 11;
            *usage = w.Word(2);
            break;
        default: break;
    }
    if (at == 0 || !w.Has(at)) return false;
    *offset = 6 + 2 * at;
    return true;
}

bool MetafileRecordFits(const uint8_t* record, uint32_t recordBytes, uint32_t handles) {
    if (recordBytes < 6) return false;
    const uint16_t function = LoadU16(record + 4);
    const Params w = {record + 6, (recordBytes - 6) / 2};
    switch (function) {
        case 0x001E:  // SAVEDC
        case 0x0035:  // REALIZEPALETTE
            return true;
        case 0x0102: case 0x0103: case 0x0104: case 0x0105: case 0x0106:
        case 0x0107: case 0x0108: case 0x0127: case 0x012E: case 0x0139:
            return w.Has(1);  // modes, counts and RESTOREDC
        case 0x0201: case 0x0209: case 0x020A: case 0x020B: case 0x020C:
        case 0x020D: case 0x020E: case 0x020F: case 0x0211: case 0x0213:
        case 0x0214: case 0x0220: case 0x0231: case 0x0149:
            return w.Has(2);  // colours, points and flags
        case 0x0410: case 0x0412: case 0x0415: case 0x0416: case 0x0418:
        case 0x0419: case 0x041B: case 0x041F:
            return w.Has(4);  // scales, rectangles, FLOODFILL, SETPIXEL
        case 0x0548:  // EXTFLOODFILL
            return w.Has(5);
        case 0x061C: case 0x061D:  // ROUNDRECT, PATBLT
            return w.Has(6);
        case 0x0817: case 0x081A: case 0x0830:  // ARC, PIE, CHORD
            return w.Has(8);
        case 0x012A: case 0x012B: case 0x012C: case 0x012D: case 0x01F0: case 0x0234:
            return IndexFits(w, 0, handles);  // region, select, delete and palette records
        case 0x0228:  // FILLREGION: region, brush
            return IndexFits(w, 0, handles) && IndexFits(w, 1, handles);
        case 0x0429:  // FRAMEREGION: region, brush, height, width
            return w.Has(4) && IndexFits(w, 0, handles) && IndexFits(w, 1, handles);
        case 0x0324: case 0x0325:  // POLYGON, POLYLINE
            return w.Has(1) && w.Has(1 + 2 * uint64_t(w.Word(0)));
        case 0x0538:
            return PolyPolygonFits(w);
        case 0x0521:
            return TextFits(w);
        case 0x0A32:
            return ExtTextFits(w);
        case 0x0037: case 0x0436: case 0x00F7:  // SETPALENTRIES, ANIMATEPALETTE, CREATEPALETTE
            return PaletteFits(w);
        case 0x02FA:  // CREATEPENINDIRECT
            return w.Has(5);
        case 0x02FB:
            return FontFits(w);
        case 0x02FC:  // CREATEBRUSHINDIRECT
            return w.Has(4);
        case 0x06FF:
            return RegionFits(w);
        case 0x0142:  // DIBCREATEPATTERNBRUSH: style, usage, DIB
            return w.Has(2) && DibAt(w, 2, w.Word(1));
        case 0x0940:  // DIBBITBLT: without a DIB exactly 9 words
            return w.count == 9 || (w.count > 9 && DibAt(w, 8, DIB_RGB_COLORS));
        case 0x0B41:  // DIBSTRETCHBLT: without a DIB exactly 11 words
            return w.count == 11 || (w.count > 11 && DibAt(w, 10, DIB_RGB_COLORS));
        case 0x0D33:  // SETDIBTODEV: usage first, DIB after 9 words
            return w.Has(9) && DibAt(w, 9, w.Word(0));
        case 0x0F43:  // STRETCHDIB: usage at word 2, DIB after 11 words
            return w.Has(11) && DibAt(w, 11, w.Word(2));
        case 0x0922:  // BITBLT: without a bitmap exactly 9 words
            return w.count == 9 || OldBitmapAt(w, 8);
        case 0x0B23:  // STRETCHBLT: without a bitmap exactly 11 words
            return w.count == 11 || OldBitmapAt(w, 10);
        default:
            return false;  // not checked, so never played
    }
}

void HoldSlotOfSkippedRecord(HANDLETABLE* table, int handleCount, uint16_t function) {
    if (!table || !IsObjectRecord(function)) return;
    int slot = 0;
    while (slot < handleCount && table->objectHandle[slot]) ++slot;
    if (slot >= handleCount) return;
    HGDIOBJ stand = nullptr;
    switch (function) {
        case 0x02FA:
            stand = CreatePen(PS_NULL, 0, 0);
            break;
        case 0x02FB:
            stand = CreateFontW(0, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"");
            break;
        case 0x00F7: {
            LOGPALETTE palette = {0x300, 1, {{0, 0, 0, 0}}};
            stand = CreatePalette(&palette);
            break;
        }
        case 0x06FF:
            stand = CreateRectRgn(0, 0, 0, 0);
            break;
        case 0x02FD:
        case 0x06FE:
            stand = CreateBitmap(1, 1, 1, 1, nullptr);
            break;
        default: {
            LOGBRUSH none = {BS_NULL, 0, 0};
            stand = CreateBrushIndirect(&none);
            break;
        }
    }
    table->objectHandle[slot] = stand;
}
