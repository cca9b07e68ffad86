/*
 * Translates shading and border records between packed little-endian bytes and structs with one
 * field per value. Every unpacker resets its target first, so null or short input leaves the
 * defaults and answers 0; otherwise it answers the bytes consumed, by which a caller can step
 * forward. The packers build the record in a local array and end in FinishPack, so a null output
 * buffer acts as a length query. The version argument chooses between the four-byte and two-byte
 * form of Brc80. Brc10 is only read here and then turned into a Brc80.
 */
#include "wordformat/word_borders.h"

#include "base/byte_order.h"
#include "wordformat/word_codec_support.h"

void ResetShading(Shd80* shd) { *shd = Shd80{}; }
void CopyShading(Shd80* to, const Shd80* from) { *to = *from; }

uint32_t UnpackShading(Shd80* shd, const uint8_t* bytes, uint32_t available) {
    ResetShading(shd);
    if (!bytes || available < 2) return 0;
    // Bits 0-4 are the foreground, 5-9 the background and 10-15 the pattern: 0x0443 gives 3, 2 and
    // 1.
    uint16_t w = LoadU16(bytes);
    shd->icoFore = uint8_t(w & 31);
    shd->icoBack = uint8_t((w >> 5) & 31);
    shd->ipat = uint8_t(w >> 10);
    return 2;
}

int PackShading(const Shd80* shd, uint8_t* out, uint32_t capacity, uint32_t* length) {
    if (!shd) return 0;
    uint8_t b[2];
    // The masks keep an oversized field from spilling into its neighbour's bits.
    StoreU16(b, uint16_t((shd->icoFore & 31) | (shd->icoBack & 31) << 5 | (shd->ipat & 63) << 10));
    return FinishPack(b, 2, out, capacity, length);
}

void ResetColorShading(Shd* shd) { *shd = Shd{}; }
void CopyColorShading(Shd* to, const Shd* from) { *to = *from; }

uint32_t UnpackColorShading(Shd* shd, const uint8_t* bytes, uint32_t available) {
    ResetColorShading(shd);
    if (!bytes || available < 10) return 0;
    // The stored form is 10 bytes without padding, so fields are moved one by one instead of
    // copying the struct.
    shd->cvFore = LoadU32(bytes);
    shd->cvBack = LoadU32(bytes + 4);
    shd->ipat = LoadU16(bytes + 8);
    return 10;
}

int PackColorShading(const Shd* shd, uint8_t* out, uint32_t capacity, uint32_t* length) {
    if (!shd) return 0;
    uint8_t b[10];
    StoreU32(b, shd->cvFore);
    StoreU32(b + 4, shd->cvBack);
    StoreU16(b + 8, shd->ipat);
    return FinishPack(b, 10, out, capacity, length);
}

void ResetBorder(Brc* brc) { *brc = Brc{}; }
void CopyBorder(Brc* to, const Brc* from) { *to = *from; }

uint32_t UnpackBorder(Brc* brc, const uint8_t* bytes, uint32_t available) {
    ResetBorder(brc);
    if (!bytes || available < 8) return 0;
    brc->cv = LoadU32(bytes);
    brc->dptLineWidth = bytes[4];
    brc->brcType = bytes[5];
    // Kept whole, reserved bits included; the accessors of Brc pick the fields out.
    brc->word3 = LoadU16(bytes + 6);
    return 8;
}

int PackBorder(const Brc* brc, uint8_t* out, uint32_t capacity, uint32_t* length) {
    if (!brc) return 0;
    uint8_t b[8];
    StoreU32(b, brc->cv);
    // The reserved bits are never written.
    StoreU32(b + 4, uint32_t(brc->dptLineWidth) | uint32_t(brc->brcType) << 8 | uint32_t(brc->DptSpace()) << 16 |
                        uint32_t(brc->Shadow()) << 21 | uint32_t(brc->Frame()) << 22);
    return FinishPack(b, 8, out, capacity, length);
}

void ResetBorder80(Brc80* brc) { *brc = Brc80{}; }
void CopyBorder80(Brc80* to, const Brc80* from) { *to = *from; }
uint32_t Border80Size(int version) { return version >= 8 ? 4 : 2; }

uint32_t UnpackBorder80(Brc80* brc, const uint8_t* bytes, uint32_t available, int version) {
    ResetBorder80(brc);
    uint32_t size = Border80Size(version);
    if (!bytes || available < size) return 0;
    if (version >= 8) {
        brc->dptLineWidth = bytes[0];
        brc->brcType = bytes[1];
        brc->ico = bytes[2];
        brc->dptSpace = bytes[3] & 31;
        brc->fShadow = (bytes[3] >> 5) & 1;
        brc->fFrame = (bytes[3] >> 6) & 1;
        // Kept so that PackBorder80 can write the same bit back.
        brc->reserved = (bytes[3] >> 7) & 1;
    } else {
        // 0x0849 gives width 1, type 1, no shadow, colour 1 and space 1. This form has no frame or
        // reserved bit, so both stay 0 from the reset.
        uint16_t w = LoadU16(bytes);
        brc->dptLineWidth = uint8_t(w & 7);
        brc->brcType = uint8_t((w >> 3) & 3);
        brc->fShadow = uint8_t((w >> 5) & 1);
        brc->ico = uint8_t((w >> 6) & 31);
        brc->dptSpace = uint8_t((w >> 11) & 31);
    }
    return size;
}

namespace {

// The Word 6/95 word has two bits for the line type: 0 none, 1 single,
// 2 thick, 3 double. Dotted and dashed lines are single lines drawn with
// the width codes 6 and 7; every other type becomes a single line, so that
// no type turns into an unrelated one by losing its upper bits.
void MapBorderToWord6(const Brc80* brc, uint8_t* type, uint8_t* width) {
    *width = brc->dptLineWidth & 7;
    // The masked width is set beforehand, so only the dotted and dashed cases need to replace it.
    switch (brc->brcType) {
    case 0: case 1: case 2: case 3: *type = brc->brcType; break;
    case 6: *type = 1; *width = 6; break;                       // dotted
    case 7: case 8: case 9: case 22: *type = 1; *width = 7; break;  // dashed
    default: *type = 1; break;
    }
}

}  // namespace

int PackBorder80(const Brc80* brc, uint8_t* out, uint32_t capacity, uint32_t* length, int version) {
    if (!brc) return 0;
    uint8_t b[4];
    uint32_t size = Border80Size(version);
    if (version >= 8) {
        StoreU16(b, uint16_t(brc->dptLineWidth | brc->brcType << 8));
        // The colour fills its whole byte and needs no mask; the space has five bits and would
        // otherwise run into the shadow bit.
        StoreU16(b + 2, uint16_t(brc->ico | (brc->dptSpace & 31) << 8 | (brc->fShadow & 1) << 13 | (brc->fFrame & 1) << 14 |
                                 (brc->reserved & 1) << 15));
    } else {
        uint8_t type, width;
        MapBorderToWord6(brc, &type, &width);
        // The mapping leaves type at most 3 and width at most 7, so these two fit their bits
        // unmasked.
        StoreU16(b, uint16_t(width | type << 3 | (brc->fShadow & 1) << 5 | (brc->ico & 31) << 6 | (brc->dptSpace & 31) << 11));
    }
    return FinishPack(b, size, out, capacity, length);
}

void ResetBrc10(Brc10* brc) { *brc = Brc10{}; }
void CopyBrc10(Brc10* to, const Brc10* from) { *to = *from; }

uint32_t UnpackBrc10(Brc10* brc, const uint8_t* bytes, uint32_t available) {
    ResetBrc10(brc);
    if (!bytes || available < 2) return 0;
    uint16_t w = LoadU16(bytes);
    // Three 3-bit widths, then five bits of space and two flags: 0x0049 gives 1 for second line,
    // gap and first line, which Brc10ToBorder80 turns into type 3.
    brc->dxpLine2Width = uint8_t(w & 7);
    brc->dxpSpaceBetween = uint8_t((w >> 3) & 7);
    brc->dxpLine1Width = uint8_t((w >> 6) & 7);
    brc->dxpSpace = uint8_t((w >> 9) & 31);
    brc->fShadow = uint8_t((w >> 14) & 1);
    brc->fSpare = uint8_t((w >> 15) & 1);
    return 2;
}

// Carries over space and shadow and derives the type from the three widths; the other fields keep
// their reset values.
void Brc10ToBorder80(Brc80* to, const Brc10* from) {
    ResetBorder80(to);
    to->dptSpace = from->dxpSpace;
    to->fShadow = from->fShadow;
    int l1 = from->dxpLine1Width, gap = from->dxpSpaceBetween, l2 = from->dxpLine2Width;
    uint8_t type = 0;
    // Without a gap and second line, the first width acts as a code for the line type; codes not
    // listed mean no border.
    if (gap == 0 && l2 == 0) {
        switch (l1) {
        case 1: type = 1; break;
        case 2: type = 2; break;
        case 4: type = 3; break;
        case 6: type = 6; break;
        case 7: type = 5; break;
        default: type = 0; break;
        }
    } else if (l1 == 1 && gap == 1 && l2 == 1) {
        // Only the combination 1, 1, 1 counts as a double line; other two-line widths leave type
        // 0.
        type = 3;
    }
    to->brcType = type;
}
