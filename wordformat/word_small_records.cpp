/*
 * Converts small fixed-size document records between their stored bytes and plain structs. Each
 * unpack first resets the record, then checks the available bytes, reads the fields at fixed
 * offsets and answers the size consumed; each pack builds the same layout in a local buffer and
 * hands it to FinishPack with the caller's output, capacity and length. Comment references and
 * sub-document entries have two layouts, chosen by the version passed in, so both directions need
 * the same version.
 */
#include "wordformat/word_small_records.h"

#include "base/byte_order.h"
#include "wordformat/word_codec_support.h"

void ResetTextBoxBreak(TextBoxBreak* bkd) { *bkd = TextBoxBreak{}; }

uint32_t UnpackTextBoxBreak(TextBoxBreak* bkd, const uint8_t* bytes, uint32_t available) {
    ResetTextBoxBreak(bkd);
    // The reset has already run, so a short or null input leaves default values rather than those
    // of an earlier record.
    if (!bytes || available < 6) return 0;
    bkd->ipgd = LoadI16(bytes);
    bkd->dcpDepend = LoadI16(bytes + 2);
    bkd->flags = LoadU16(bytes + 4);
    return 6;
}

int PackTextBoxBreak(const TextBoxBreak* bkd, uint8_t* out, uint32_t capacity, uint32_t* length) {
    if (!bkd) return 0;
    uint8_t b[6];
    StoreU16(b, uint16_t(bkd->ipgd));
    StoreU16(b + 2, uint16_t(bkd->dcpDepend));
    // A value of 0xFFFF is written as 0x1FFF, so the top three bits do not survive unpacking and
    // packing again.
    StoreU16(b + 4, uint16_t(bkd->flags & 0x1FFF));  // bits 13-15 are unused
    return FinishPack(b, 6, out, capacity, length);
}

uint32_t CommentReferenceSize(int version) { return version >= 8 ? 30 : 20; }

uint32_t UnpackCommentReference(CommentReference* atrd, const uint8_t* bytes, uint32_t available, int version) {
    *atrd = CommentReference{};
    const uint32_t size = CommentReferenceSize(version);
    if (!bytes || available < size) return 0;
    const uint32_t unit = version >= 8 ? 2 : 1;
    // The older form has one byte per element, widened here so that callers see the same array for
    // both versions.
    for (int i = 0; i < 10; ++i) atrd->initials[i] = unit == 2 ? LoadU16(bytes + 2 * i) : bytes[i];
    // The ten elements take 20 or 10 bytes and the four fields after them 10 more, which gives the
    // sizes 30 and 20.
    const uint8_t* p = bytes + 10 * unit;
    atrd->ibst = LoadI16(p);
    atrd->ak = LoadU16(p + 2);
    atrd->grfbmc = LoadU16(p + 4);
    atrd->lTagBkmk = LoadI32(p + 6);
    return size;
}

int PackCommentReference(const CommentReference* atrd, uint8_t* out, uint32_t capacity, uint32_t* length, int version) {
    if (!atrd) return 0;
    uint8_t b[30] = {};
    const uint32_t unit = version >= 8 ? 2 : 1;
    for (int i = 0; i < 10; ++i) {
        // Below version 8 just the low byte of each element is kept: 0x0141 is stored as 0x41.
        if (unit == 2) StoreU16(b + 2 * i, atrd->initials[i]);
        else b[i] = uint8_t(atrd->initials[i]);
    }
    uint8_t* p = b + 10 * unit;
    StoreU16(p, uint16_t(atrd->ibst));
    StoreU16(p + 2, atrd->ak);
    StoreU16(p + 4, atrd->grfbmc);
    StoreU32(p + 6, uint32_t(atrd->lTagBkmk));
    return FinishPack(b, CommentReferenceSize(version), out, capacity, length);
}

void ResetFootnoteReference(FootnoteReference* frd) { *frd = FootnoteReference{}; }

uint32_t UnpackFootnoteReference(FootnoteReference* frd, const uint8_t* bytes, uint32_t available) {
    ResetFootnoteReference(frd);
    if (!bytes || available < 2) return 0;
    frd->nAuto = LoadI16(bytes);
    return 2;
}

int PackFootnoteReference(const FootnoteReference* frd, uint8_t* out, uint32_t capacity, uint32_t* length) {
    if (!frd) return 0;
    uint8_t b[2];
    // The cast keeps the bit pattern, so -1 is stored as 0xFFFF and LoadI16 brings back -1.
    StoreU16(b, uint16_t(frd->nAuto));
    return FinishPack(b, 2, out, capacity, length);
}

void ResetTextBoxStory(TextBoxStory* story) { *story = TextBoxStory{}; }

uint32_t UnpackTextBoxStory(TextBoxStory* story, const uint8_t* bytes, uint32_t available) {
    ResetTextBoxStory(story);
    if (!bytes || available < 22) return 0;
    story->cTxbx = LoadI32(bytes);
    story->cReusable = LoadI32(bytes + 4);
    story->fReusable = LoadI16(bytes + 8);
    // Stored fields are packed without gaps, so this four-byte value starts at offset 10. The
    // struct aligns it differently, which is why the record is moved field by field and not with
    // one memcpy.
    story->reserved = LoadU32(bytes + 10);
    story->lid = LoadI32(bytes + 14);
    story->txidUndo = LoadI32(bytes + 18);
    return 22;
}

int PackTextBoxStory(const TextBoxStory* story, uint8_t* out, uint32_t capacity, uint32_t* length) {
    if (!story) return 0;
    uint8_t b[22];
    StoreU32(b, uint32_t(story->cTxbx));
    StoreU32(b + 4, uint32_t(story->cReusable));
    StoreU16(b + 8, uint16_t(story->fReusable));
    StoreU32(b + 10, story->reserved);
    StoreU32(b + 14, uint32_t(story->lid));
    StoreU32(b + 18, uint32_t(story->txidUndo));
    return FinishPack(b, 22, out, capacity, length);
}

void ResetSubdocumentEntry(SubdocumentEntry* wkb) { *wkb = SubdocumentEntry{}; }

uint32_t UnpackSubdocumentEntry(SubdocumentEntry* wkb, const uint8_t* bytes, uint32_t available, int version) {
    ResetSubdocumentEntry(wkb);
    const uint32_t size = version >= 8 ? 12 : 10;
    if (!bytes || available < size) return 0;
    wkb->fn = LoadI16(bytes);
    wkb->grfwkb = LoadU16(bytes + 2);
    wkb->lvl = LoadI16(bytes + 4);
    wkb->fnptFnpd = LoadU16(bytes + 6);
    // The older two-byte value is read unsigned: 0xFFFF becomes 65535, while four bytes of 0xFF in
    // the newer form become -1.
    wkb->doc = version >= 8 ? LoadI32(bytes + 8) : int32_t(LoadU16(bytes + 8));
    return size;
}

int PackSubdocumentEntry(const SubdocumentEntry* wkb, uint8_t* out, uint32_t capacity, uint32_t* length, int version) {
    if (!wkb) return 0;
    uint8_t b[12];
    StoreU16(b, uint16_t(wkb->fn));
    StoreU16(b + 2, wkb->grfwkb);
    StoreU16(b + 4, uint16_t(wkb->lvl));
    StoreU16(b + 6, wkb->fnptFnpd);
    // The older form has room for the low 16 bits alone, so a doc of 65536 would be stored as 0.
    if (version >= 8) StoreU32(b + 8, uint32_t(wkb->doc));
    else StoreU16(b + 8, uint16_t(wkb->doc));
    return FinishPack(b, version >= 8 ? 12 : 10, out, capacity, length);
}

void ResetValuePair(ValuePair* pair) { *pair = ValuePair{}; }
void CopyValuePair(ValuePair* to, const ValuePair* from) { *to = *from; }

uint32_t UnpackValuePair(ValuePair* pair, const uint8_t* bytes, uint32_t available) {
    ResetValuePair(pair);
    if (!bytes || available < 4) return 0;
    pair->values[0] = LoadI16(bytes);
    pair->values[1] = LoadI16(bytes + 2);
    return 4;
}

int PackValuePair(const ValuePair* pair, uint8_t* out, uint32_t capacity, uint32_t* length) {
    if (!pair) return 0;
    uint8_t b[4];
    StoreU16(b, uint16_t(pair->values[0]));
    StoreU16(b + 2, uint16_t(pair->values[1]));
    return FinishPack(b, 4, out, capacity, length);
}
