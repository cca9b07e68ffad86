#include "wordformat/word_style_codecs.h"

#include "base/byte_order.h"
#include "wordformat/word_codec_support.h"

void ResetStshi(Stshi* header) { *header = Stshi{}; }

void InitStshi(Stshi* header, int version) {
    ResetStshi(header);
    if (version >= 8) {
        header->cbSTDBaseInFile = 10;
        header->stiMaxWhenSaved = 91;
        header->nVerBuiltInNamesWhenSaved = 2;
    } else if (version == 6 || version == 7) {
        header->cbSTDBaseInFile = 8;
        header->stiMaxWhenSaved = 75;
    } else {
        return;
    }
    header->flags = 1;
    header->istdMaxFixedWhenSaved = 15;
}

void CopyStshi(Stshi* to, const Stshi* from) { *to = *from; }

uint32_t UnpackStshi(Stshi* header, uint32_t cbStshi, const uint8_t* bytes, uint32_t available) {
    ResetStshi(header);
    if (!bytes || available < 12 || cbStshi > available) return 0;
    header->cstd = LoadU16(bytes);
    header->cbSTDBaseInFile = LoadU16(bytes + 2);
    header->flags = LoadU16(bytes + 4);
    header->stiMaxWhenSaved = LoadU16(bytes + 6);
    header->istdMaxFixedWhenSaved = LoadU16(bytes + 8);
    header->nVerBuiltInNamesWhenSaved = LoadU16(bytes + 10);
    uint16_t* fonts[3] = {&header->ftcAsci, &header->ftcFE, &header->ftcOther};
    uint32_t at = 12;
    for (int i = 0; i < 3 && at + 2 <= available; ++i) {
        if (i > 0 && at >= cbStshi) break;
        *fonts[i] = LoadU16(bytes + at);
        at += 2;
    }
    return at > cbStshi ? at : cbStshi;
}

int PackStshi(Stshi* header, uint8_t* out, uint32_t capacity, uint32_t* length, int version) {
    if (!header) return 0;
    header->cbSTDBaseInFile = version < 8 ? 8 : 10;
    uint8_t b[18];
    StoreU16(b, header->cstd);
    StoreU16(b + 2, header->cbSTDBaseInFile);
    StoreU16(b + 4, header->flags & 1);
    StoreU16(b + 6, header->stiMaxWhenSaved);
    StoreU16(b + 8, header->istdMaxFixedWhenSaved);
    StoreU16(b + 10, header->nVerBuiltInNamesWhenSaved);
    StoreU16(b + 12, header->ftcAsci);
    StoreU16(b + 14, header->ftcFE);
    StoreU16(b + 16, header->ftcOther);
    return FinishPack(b, version >= 8 ? 18 : 14, out, capacity, length);
}

void ResetStdBase(StdBase* style) { *style = StdBase{}; }

uint32_t ReadStdBase(StdBase* style, uint32_t cbSTDBaseInFile, const uint8_t* bytes, uint32_t available) {
    ResetStdBase(style);
    if (cbSTDBaseInFile < 2 || !bytes) return 0;
    uint32_t at = 0;
    uint16_t words[5] = {};
    int wanted = cbSTDBaseInFile > 8 ? 5 : 4;
    int read = 0;
    while (read < wanted && at < cbSTDBaseInFile) {
        if (at + 2 > available) break;
        words[read++] = LoadU16(bytes + at);
        at += 2;
    }
    if (read > 0) style->SetWord0(words[0]);
    if (read > 1) style->SetWord1(words[1]);
    if (read > 2) style->SetWord2(words[2]);
    if (read > 3) style->bchUpe = words[3];
    if (read > 4) style->word4 = words[4];
    if (read < wanted) return at;
    // A longer base of a later version: its extra bytes are skipped.
    if (cbSTDBaseInFile <= available) at = cbSTDBaseInFile;
    else at = available;
    return at;
}

int PackStdBase(const StdBase* style, uint8_t* out, uint32_t capacity, uint32_t* length, int version) {
    if (!style) return 0;
    uint8_t b[10];
    StoreU16(b, style->word0);
    StoreU16(b + 2, style->Word1());
    StoreU16(b + 4, style->Word2());
    StoreU16(b + 6, style->bchUpe);
    StoreU16(b + 8, style->word4 & 3);
    return FinishPack(b, version < 8 ? 8 : 10, out, capacity, length);
}

uint32_t UnpackStd(UnpackedStd* style, uint32_t cbSTDBaseInFile, uint32_t cbStd, const uint8_t* bytes) {
    FreeStd(style);
    if (!bytes || cbStd == 0) return 0;
    uint32_t at = ReadStdBase(&style->base, cbSTDBaseInFile, bytes, cbStd);
    if (at < cbSTDBaseInFile) return at;
    // Name: a 16-bit count of UTF-16 units after a base of 10 bytes or
    // more, unless the bytes left cannot hold it; an 8-bit one otherwise.
    uint32_t left = cbStd - at;
    bool wide = at >= 10;
    if (wide && (left < 2 || left - 2 < 2u * LoadU16(bytes + at))) wide = false;
    uint32_t count;
    if (wide) {
        count = LoadU16(bytes + at);
        at += 2;
        style->name.resize(count + 1);
        for (uint32_t i = 0; i < count; ++i) style->name[i] = wchar_t(LoadU16(bytes + at + 2 * i));
        at += 2 * count;
        if (at + 2 <= cbStd) at += 2;
    } else {
        if (left < 1) return at;
        count = bytes[at++];
        if (count > cbStd - at) return at;
        style->name.resize(count + 1);
        for (uint32_t i = 0; i < count; ++i) style->name[i] = wchar_t(bytes[at + i]);
        at += count;
        if (at < cbStd) at += 1;
    }
    uint32_t cupx = style->base.cupx;
    style->blocks.resize(cupx);
    for (uint32_t i = 0; i < cupx; ++i) {
        if (at & 1) ++at;
        if (at + 2 > cbStd) break;
        uint16_t cbUpx = LoadU16(bytes + at);
        at += 2;
        if (cbUpx > cbStd - at) break;  // a block past its style is none
        UpxBlock& block = style->blocks[i];
        block.length = cbUpx;
        if (cbUpx == 0) continue;
        if (cupx == 1 || (cupx == 2 && i == 1)) {
            block.data.assign(bytes + at, bytes + at + cbUpx);
        } else if (cupx == 2 && i == 0 && cbUpx >= 2) {
            block.istd = LoadU16(bytes + at);
            if (cbUpx > 2) block.data.assign(bytes + at + 2, bytes + at + cbUpx);
        }
        at += cbUpx;
    }
    if (at & 1) ++at;
    return at;
}

void FreeStd(UnpackedStd* style) { *style = UnpackedStd{}; }

void ResetUnpackedStylesheet(UnpackedStylesheet* sheet) { *sheet = UnpackedStylesheet{}; }

uint32_t UnpackStylesheet(UnpackedStylesheet* sheet, const uint8_t* bytes, uint32_t available) {
    ResetUnpackedStylesheet(sheet);
    if (!bytes || available < 2) return 0;
    uint32_t cbStshi = LoadU16(bytes);
    uint32_t used = UnpackStshi(&sheet->header, cbStshi, bytes + 2, available - 2);
    if (used == 0) return 2;
    uint32_t at = 2 + used;
    // Every slot takes at least its 2-byte length: the count cannot exceed that.
    uint32_t cstd = sheet->header.cstd;
    if (cstd > (available - at) / 2) cstd = (available - at) / 2;
    sheet->styles.resize(cstd);
    for (uint32_t i = 0; i < cstd; ++i) {
        if (at + 2 > available) break;
        uint32_t cbStd = LoadU16(bytes + at);
        at += 2;
        if (cbStd > available - at) break;
        if (cbStd) UnpackStd(&sheet->styles[i], sheet->header.cbSTDBaseInFile, cbStd, bytes + at);
        at += cbStd;
    }
    return at;
}
