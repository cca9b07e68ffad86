/*
 * Converts a font name record and its two parts, the PANOSE bytes and the font signature, between
 * structs and stored bytes. Unpacking clears the target first and then checks the lengths, so a
 * result of 0 leaves a cleared struct. The Word 97 entry puts both parts between the six-byte
 * head, which the older form shares, and the name. Packing takes the entry's length from its count
 * byte, not from the name in memory.
 */
#include "wordformat/word_font_record.h"

#include <cstring>

#include "base/byte_order.h"
#include "wordformat/word_codec_support.h"

void ResetPanose(Panose* panose) { *panose = Panose{}; }

uint32_t UnpackPanose(Panose* panose, const uint8_t* bytes, uint32_t available) {
    ResetPanose(panose);
    if (!bytes || available < 10) return 0;
    std::memcpy(panose->bytes, bytes, 10);
    return 10;
}

int PackPanose(const Panose* panose, uint8_t* out, uint32_t capacity, uint32_t* size) {
    return FinishPack(panose->bytes, 10, out, capacity, size);
}

void ResetFontSignature(FontSignature* fs) { *fs = FontSignature{}; }

uint32_t UnpackFontSignature(FontSignature* fs, const uint8_t* bytes, uint32_t available) {
    ResetFontSignature(fs);
    if (!bytes || available < 24) return 0;
    for (int i = 0; i < 4; ++i) fs->fsUsb[i] = LoadU32(bytes + 4 * i);
    for (int i = 0; i < 2; ++i) fs->fsCsb[i] = LoadU32(bytes + 16 + 4 * i);
    return 24;
}

int PackFontSignature(const FontSignature* fs, uint8_t* out, uint32_t capacity, uint32_t* size) {
    uint8_t b[24];
    for (int i = 0; i < 4; ++i) StoreU32(b + 4 * i, fs->fsUsb[i]);
    for (int i = 0; i < 2; ++i) StoreU32(b + 16 + 4 * i, fs->fsCsb[i]);
    return FinishPack(b, 24, out, capacity, size);
}

void ResetFontNameRecord(FontNameRecord* ffn) { *ffn = FontNameRecord{}; }

// The count byte does not count itself: a value of 15 means an entry of 16 bytes, 6 of head and 10
// of name. The name is cut at kFfnNameUnits, so the result can be smaller than the entry; its full
// length is cbFfnM1 + 1.
uint32_t UnpackFontNameRecord6(FontNameRecord* ffn, const uint8_t* bytes, uint32_t available) {
    ResetFontNameRecord(ffn);
    if (!bytes || available < 6) return 0;
    uint32_t total = uint32_t(bytes[0]) + 1;
    if (total > available || total < 6) return 0;
    ffn->cbFfnM1 = bytes[0];
    ffn->flags = bytes[1];
    ffn->wWeight = LoadU16(bytes + 2);
    ffn->chs = bytes[4];
    ffn->ixchSzAlt = bytes[5];
    uint32_t n = total - 6;
    if (n > kFfnNameUnits) n = kFfnNameUnits;
    // One byte becomes one unit by widening alone; no code page is applied here.
    for (uint32_t i = 0; i < n; ++i) ffn->xszFfn[i] = wchar_t(bytes[6 + i]);
    return 6 + n;
}

// The fixed part takes 40 bytes: 6 of head, 10 of PANOSE and 24 of signature. A count byte of 59
// gives 60 bytes and so 10 name units; an odd last byte is dropped by the division.
uint32_t UnpackFontNameRecord97(FontNameRecord* ffn, const uint8_t* bytes, uint32_t available) {
    ResetFontNameRecord(ffn);
    if (!bytes || available < 40) return 0;
    uint32_t total = uint32_t(bytes[0]) + 1;
    if (total > available || total < 40) return 0;
    ffn->cbFfnM1 = bytes[0];
    ffn->flags = bytes[1];
    ffn->wWeight = LoadU16(bytes + 2);
    ffn->chs = bytes[4];
    ffn->ixchSzAlt = bytes[5];
    UnpackPanose(&ffn->panose, bytes + 6, 10);
    UnpackFontSignature(&ffn->fs, bytes + 16, 24);
    uint32_t n = (total - 40) / 2;
    if (n > kFfnNameUnits) n = kFfnNameUnits;
    for (uint32_t i = 0; i < n; ++i) ffn->xszFfn[i] = wchar_t(LoadU16(bytes + 40 + 2 * i));
    return 40 + 2 * n;
}

// cbFfnM1 must be set before packing, as it decides how much of the name is written. With a value
// of 15, version 6 and the count byte, the head ends at 6 and the entry at 16, so 10 units follow.
// Without the count byte both ends move down by one and the name stays the same.
int PackFontNameRecord(const FontNameRecord* ffn, uint8_t* out, uint32_t capacity, uint32_t* size, int version,
                       int withCount) {
    if (!ffn) return 0;
    uint8_t b[256 + 2 * kFfnNameUnits] = {};
    uint32_t at = 0;
    if (withCount) b[at++] = ffn->cbFfnM1;
    b[at++] = ffn->flags;
    StoreU16(b + at, ffn->wWeight);
    at += 2;
    b[at++] = ffn->chs;
    b[at++] = ffn->ixchSzAlt;
    if (version >= 8) {
        PackPanose(&ffn->panose, b + at, 10, nullptr);
        PackFontSignature(&ffn->fs, b + at + 10, 24, nullptr);
        at += 34;
    }
    uint32_t end = withCount ? uint32_t(ffn->cbFfnM1) + 1 : ffn->cbFfnM1;
    uint32_t unit = version >= 8 ? 2 : 1;
    // The comparison keeps the unsigned subtraction from wrapping when the count byte is smaller
    // than the fixed part.
    uint32_t n = end > at ? (end - at) / unit : 0;
    if (n > kFfnNameUnits) n = kFfnNameUnits;
    for (uint32_t i = 0; i < n; ++i) {
        if (unit == 2) StoreU16(b + at, uint16_t(ffn->xszFfn[i]));
        else b[at] = uint8_t(ffn->xszFfn[i]);
        at += unit;
    }
    // The size is reported before the buffer is looked at, so a null out asks for the length, and
    // a call refused for lack of room still tells how much is needed.
    if (size) *size = at;
    if (!out) return 1;
    if (capacity < at) return 0;
    std::memcpy(out, b, at);
    return 1;
}
