/*
 * Converts the small records of a Word document between their stored bytes and plain structs. An
 * unpack first puts the record into its default state, then checks the length, and returns the
 * number of bytes it consumed, so a caller can step on by that amount and a failed read leaves
 * defaults rather than old values. A pack writes field by field at fixed positions, mostly into a
 * local buffer that FinishPack hands over, and answers 0 for a null record. Nested records reuse
 * the smaller codecs: a piece descriptor ends in a property reference, and a run offset carries a
 * paragraph height.
 */
#include "wordformat/word_descriptors.h"

#include <cstring>

#include "base/byte_order.h"
#include "wordformat/word_codec_support.h"

void ResetPrm(Prm* prm) { prm->word = 0; }

// The reset comes before the check on bytes, so prm must point at a record even when there is
// nothing to read.
uint32_t UnpackPrm(Prm* prm, const uint8_t* bytes, uint32_t available) {
    ResetPrm(prm);
    if (!bytes || available < 2) return 0;
    prm->word = LoadU16(bytes);
    return 2;
}

int PackPrm(const Prm* prm, uint8_t* out, uint32_t capacity, uint32_t* length) {
    if (!prm) return 0;
    uint8_t b[2];
    StoreU16(b, prm->word);
    return FinishPack(b, 2, out, capacity, length);
}

void ResetPieceDescriptor(Pcd* pcd) { *pcd = Pcd{}; }

// The stored form is 2 bytes of flags, 4 of fc and 2 of prm. fc is kept raw with bit 30 in place,
// so that packing gives back the same value.
uint32_t UnpackPieceDescriptor(Pcd* pcd, const uint8_t* bytes, uint32_t available) {
    ResetPieceDescriptor(pcd);
    if (!bytes || available < 8) return 0;
    pcd->flags = LoadU16(bytes);
    pcd->fc = LoadU32(bytes + 2);
    // The length test above leaves at least 2 bytes here, so the nested unpack returns 2 and the
    // sum is 8.
    return 6 + UnpackPrm(&pcd->prm, bytes + 6, available - 6);
}

int PackPieceDescriptor(const Pcd* pcd, uint8_t* out, uint32_t capacity, uint32_t* length) {
    if (!pcd) return 0;
    uint8_t b[8];
    StoreU16(b, pcd->flags);
    StoreU32(b + 2, pcd->fc);
    StoreU16(b + 6, pcd->prm.word);
    return FinishPack(b, 8, out, capacity, length);
}

void ResetPhe(Phe* phe) { *phe = Phe{}; }
void CopyPhe(Phe* to, const Phe* from) { *to = *from; }

// The six-byte form has three 16-bit fields. They land in the low halves of the 32-bit members,
// whose upper halves stay 0.
uint32_t UnpackPhe6(Phe* phe, const uint8_t* bytes, uint32_t available) {
    ResetPhe(phe);
    if (!bytes || available < 6) return 0;
    phe->first = LoadU16(bytes);
    phe->dxaCol = LoadU16(bytes + 2);
    phe->height = LoadU16(bytes + 4);
    return 6;
}

// Needs 12 bytes. The result is the same for both values of secondLayout; whoever reads phe->first
// must know which layout its bits follow.
uint32_t UnpackPhe(Phe* phe, const uint8_t* bytes, uint32_t available, int secondLayout) {
    ResetPhe(phe);
    if (!bytes || available < 12) return 0;
    // Both layouts keep the first 32 bits whole: the flags word and the
    // reserved word, or the one field of the second layout.
    (void)secondLayout;
    phe->first = LoadU32(bytes);
    phe->dxaCol = LoadU32(bytes + 4);
    phe->height = LoadU32(bytes + 8);
    return 12;
}

int PackPhe(const Phe* phe, uint8_t* out, uint32_t capacity, uint32_t* length, int version) {
    if (!phe) return 0;
    // Stored paragraphs carry no height information.
    uint32_t size = version >= 8 ? 12 : 6;
    // The size is reported before out is looked at, so a call with a null out is a plain size
    // query. With a short buffer the part that fits is cleared and the answer is 0: at version 8
    // and capacity 6, six bytes become zero and length says 12.
    if (length) *length = size;
    if (!out) return 1;
    std::memset(out, 0, capacity < size ? capacity : size);
    return capacity >= size;
}

void ResetTbd(Tbd* tbd) { *tbd = Tbd{}; }
void CopyTbd(Tbd* to, const Tbd* from) { *to = *from; }

// Splits one byte into 3 + 3 + 2 bits: 0xCA gives jc 2, tlc 1 and reserved 3.
uint32_t UnpackTbd(Tbd* tbd, const uint8_t* bytes, uint32_t available) {
    ResetTbd(tbd);
    if (!bytes || available < 1) return 0;
    tbd->jc = bytes[0] & 7;
    tbd->tlc = (bytes[0] >> 3) & 7;
    tbd->reserved = bytes[0] >> 6;
    return 1;
}

int PackTbd(const Tbd* tbd, uint8_t* out, uint32_t capacity, uint32_t* length) {
    if (!tbd) return 0;
    if (length) *length = 1;
    if (capacity < 1) return 0;
    // The top two bits are written as 0, so reserved is not carried over: a record read from 0xCA
    // goes out as 0x0A. The masks keep an oversized jc from running into tlc.
    if (out) out[0] = uint8_t((tbd->jc & 7) | (tbd->tlc & 7) << 3);
    return 1;
}

void ResetSed(Sed* sed) { *sed = Sed{}; }

// The 32-bit offsets sit at bytes 2 and 8, and the first is not aligned to 4, which is why the
// fields are loaded one by one and not by copying the struct.
uint32_t UnpackSed(Sed* sed, const uint8_t* bytes, uint32_t available) {
    ResetSed(sed);
    if (!bytes || available < 12) return 0;
    sed->fn = LoadI16(bytes);
    sed->fcSepx = LoadU32(bytes + 2);
    sed->fnMpr = LoadI16(bytes + 6);
    sed->fcMpr = LoadU32(bytes + 8);
    return 12;
}

int PackSed(const Sed* sed, uint8_t* out, uint32_t capacity, uint32_t* length) {
    if (!sed) return 0;
    uint8_t b[12];
    StoreU16(b, uint16_t(sed->fn));
    StoreU32(b + 2, sed->fcSepx);
    StoreU16(b + 6, uint16_t(sed->fnMpr));
    StoreU32(b + 8, sed->fcMpr);
    return FinishPack(b, 12, out, capacity, length);
}

void ResetSprmCode(SprmCode* code) { *code = SprmCode{}; }

// Splits a 16-bit code from the low end into 9, 1, 3 and 3 bits. 0x4A30 gives ispmd 0x30, fSpec 1,
// sgc 2 and spra 2. A null code is ignored.
void SetSprmCode(SprmCode* code, uint16_t value) {
    if (!code) return;
    code->ispmd = value & 0x1FF;
    code->fSpec = (value >> 9) & 1;
    code->sgc = (value >> 10) & 7;
    code->spra = (value >> 13) & 7;
}

// The inverse of SetSprmCode: 0x30 | 1 << 9 | 2 << 10 | 2 << 13 is 0x4A30 again. Fields are masked
// to their width, so an excess bit is lost instead of changing its neighbour.
void GetSprmCode(const SprmCode* code, uint16_t* value) {
    if (!code || !value) return;
    *value = uint16_t((code->ispmd & 0x1FF) | (code->fSpec & 1) << 9 | (code->sgc & 7) << 10 | (code->spra & 7) << 13);
}

void ResetFlagWordRecord(FlagWordRecord* record) { *record = FlagWordRecord{}; }

// The record takes 10 bytes from version 8 on and 6 before. In the short form value3 keeps the 0
// of the reset.
uint32_t UnpackFlagWordRecord(FlagWordRecord* record, const uint8_t* bytes, uint32_t available, int version) {
    ResetFlagWordRecord(record);
    uint32_t size = version >= 8 ? 10 : 6;
    if (!bytes || available < size) return 0;
    record->flags = LoadU16(bytes);
    record->value1 = LoadU16(bytes + 2);
    record->value2 = LoadU16(bytes + 4);
    if (version >= 8) record->value3 = LoadU32(bytes + 6);
    return size;
}

int PackFlagWordRecord(const FlagWordRecord* record, uint8_t* out, uint32_t capacity, uint32_t* length, int version) {
    if (!record) return 0;
    uint8_t b[10];
    StoreU16(b, record->flags);
    StoreU16(b + 2, record->value1);
    StoreU16(b + 4, record->value2);
    StoreU32(b + 6, record->value3);
    // The buffer is always filled to 10 bytes; for older versions the size passed here cuts value3
    // off the end.
    return FinishPack(b, version >= 8 ? 10 : 6, out, capacity, length);
}

void ResetTwoWordRecord(TwoWordRecord* record) { *record = TwoWordRecord{}; }

uint32_t UnpackTwoWordRecord(TwoWordRecord* record, const uint8_t* bytes, uint32_t available) {
    ResetTwoWordRecord(record);
    if (!bytes || available < 4) return 0;
    for (int i = 0; i < 2; ++i) record->values[i] = LoadU16(bytes + 2 * i);
    return 4;
}

int PackTwoWordRecord(const TwoWordRecord* record, uint8_t* out, uint32_t capacity, uint32_t* length) {
    if (!record) return 0;
    uint8_t b[4];
    for (int i = 0; i < 2; ++i) StoreU16(b + 2 * i, record->values[i]);
    return FinishPack(b, 4, out, capacity, length);
}

void ResetEightWordRecord(EightWordRecord* record) { *record = EightWordRecord{}; }

uint32_t UnpackEightWordRecord(EightWordRecord* record, const uint8_t* bytes, uint32_t available) {
    ResetEightWordRecord(record);
    if (!bytes || available < 16) return 0;
    for (int i = 0; i < 8; ++i) record->values[i] = LoadU16(bytes + 2 * i);
    return 16;
}

int PackEightWordRecord(const EightWordRecord* record, uint8_t* out, uint32_t capacity, uint32_t* length) {
    if (!record) return 0;
    uint8_t b[16];
    for (int i = 0; i < 8; ++i) StoreU16(b + 2 * i, record->values[i]);
    return FinishPack(b, 16, out, capacity, length);
}

void ResetDateTime(Dttm* dttm) { *dttm = Dttm{}; }
void CopyDateTime(Dttm* to, const Dttm* from) { *to = *from; }

// Two 16-bit words hold the fields, lowest bits first: 6 for mint, 5 for hr and 5 for dom, then 4
// for mon, 9 for yr and 3 for wdy. A first word of 0x4B9E gives mint 30, hr 14 and dom 9. No range
// is checked, so hr can come out as 31 or mon as 15.
uint32_t UnpackDateTime(Dttm* dttm, const uint8_t* bytes, uint32_t available) {
    ResetDateTime(dttm);
    if (!bytes || available < 4) return 0;
    uint16_t a = LoadU16(bytes), b = LoadU16(bytes + 2);
    dttm->mint = a & 63;
    dttm->hr = (a >> 6) & 31;
    dttm->dom = uint8_t(a >> 11);
    dttm->mon = b & 15;
    dttm->yr = (b >> 4) & 511;
    dttm->wdy = uint8_t(b >> 13);
    return 4;
}

// Values are cut to their bit widths, not clamped: a mint of 64 is stored as 0, and a yr above 511
// loses its upper bits.
int PackDateTime(const Dttm* dttm, uint8_t* out, uint32_t capacity, uint32_t* length) {
    if (!dttm) return 0;
    uint8_t b[4];
    StoreU16(b, uint16_t((dttm->mint & 63) | (dttm->hr & 31) << 6 | (dttm->dom & 31) << 11));
    StoreU16(b + 2, uint16_t((dttm->mon & 15) | (dttm->yr & 511) << 4 | (dttm->wdy & 7) << 13));
    return FinishPack(b, 4, out, capacity, length);
}

uint32_t BinTableEntrySize(int version) { return version >= 8 ? 4 : 2; }

// Like the struct records, the entry is cleared before the length test, so pn must not be null and
// is 0 after a short read.
uint32_t UnpackBinTableEntry(uint32_t* pn, const uint8_t* bytes, uint32_t available, int version) {
    *pn = 0;
    uint32_t size = BinTableEntrySize(version);
    if (!bytes || available < size) return 0;
    *pn = version >= 8 ? LoadU32(bytes) : LoadU16(bytes);
    return size;
}

int PackBinTableEntry(uint32_t pn, uint8_t* out, uint32_t capacity, uint32_t* length, int version) {
    uint8_t b[4];
    // From version 8 on the low 22 bits are stored. UnpackBinTableEntry returns all 32 bits as
    // read, so an entry with higher bits set does not come back unchanged after a round trip.
    // Older versions store 16 bits, and pn has to fit them.
    if (version >= 8) StoreU32(b, pn & 0x3FFFFF);
    else StoreU16(b, uint16_t(pn));
    return FinishPack(b, BinTableEntrySize(version), out, capacity, length);
}

// One byte of bOffset plus a paragraph height of 12 or 6 bytes. The page reader and the page
// builder both space their tables by this value.
uint32_t RunOffsetSize(int version) { return version >= 8 ? 13 : 7; }
void ResetRunOffset(RunOffset* bx) { *bx = RunOffset{}; }

uint32_t UnpackRunOffset6(RunOffset* bx, const uint8_t* bytes, uint32_t available) {
    ResetRunOffset(bx);
    if (!bytes || available < 7) return 0;
    bx->bOffset = bytes[0];
    // With at least 7 bytes present the nested unpack has its 6, so the sum is 7, the entry size
    // RunOffsetSize gives for versions before 8.
    return 1 + UnpackPhe6(&bx->phe, bytes + 1, available - 1);
}

uint32_t UnpackRunOffset97(RunOffset* bx, const uint8_t* bytes, uint32_t available) {
    ResetRunOffset(bx);
    if (!bytes || available < 13) return 0;
    bx->bOffset = bytes[0];
    return 1 + UnpackPhe(&bx->phe, bytes + 1, available - 1, 0);
}

// Unlike PackPhe, which writes zeros, this stores the height kept in phe. Before version 8 the low
// 16 bits of its members are written. A null out asks for the size; a short buffer receives the
// leading bytes and the answer 0.
int PackRunOffset(const RunOffset* bx, uint8_t* out, uint32_t capacity, uint32_t* length, int version) {
    if (!bx) return 0;
    uint8_t b[13];
    uint32_t size = RunOffsetSize(version);
    b[0] = bx->bOffset;
    // The paragraph height stays with the run and is written back unchanged.
    if (version >= 8) {
        StoreU32(b + 1, bx->phe.first);
        StoreU32(b + 5, bx->phe.dxaCol);
        StoreU32(b + 9, bx->phe.height);
    } else {
        StoreU16(b + 1, uint16_t(bx->phe.first));
        StoreU16(b + 3, uint16_t(bx->phe.dxaCol));
        StoreU16(b + 5, uint16_t(bx->phe.height));
    }
    if (length) *length = size;
    if (!out) return 1;
    std::memcpy(out, b, capacity < size ? capacity : size);
    return capacity >= size;
}

// bits is carried as a raw word, so its flags survive a round trip without being interpreted here.
uint32_t UnpackBookmarkFirst(BookmarkFirst* bkf, const uint8_t* bytes, uint32_t available) {
    *bkf = BookmarkFirst{};
    if (!bytes || available < 4) return 0;
    bkf->ibkl = LoadI16(bytes);
    bkf->bits = LoadU16(bytes + 2);
    return 4;
}

int PackBookmarkFirst(const BookmarkFirst* bkf, uint8_t* out, uint32_t capacity, uint32_t* length) {
    if (!bkf) return 0;
    uint8_t b[4];
    StoreU16(b, uint16_t(bkf->ibkl));
    StoreU16(b + 2, bkf->bits);
    return FinishPack(b, 4, out, capacity, length);
}

void ResetFieldDescriptor(FieldDescriptor* fld) { *fld = FieldDescriptor{}; }

uint32_t UnpackFieldDescriptor(FieldDescriptor* fld, const uint8_t* bytes, uint32_t available) {
    ResetFieldDescriptor(fld);
    if (!bytes || available < 2) return 0;
    fld->ch = bytes[0];
    fld->byte1 = bytes[1];
    return 2;
}

int PackFieldDescriptor(const FieldDescriptor* fld, uint8_t* out, uint32_t capacity, uint32_t* length) {
    if (!fld) return 0;
    // ch is cut to 5 bits on writing while the unpack keeps the whole byte: 0x93 is read as 0x93
    // and written as 0x13. byte1 passes through whole.
    uint8_t b[2] = {uint8_t(fld->ch & 31), fld->byte1};
    return FinishPack(b, 2, out, capacity, length);
}

void ResetShapeAnchor(ShapeAnchor* fspa) { *fspa = ShapeAnchor{}; }

// Five 32-bit values, a 16-bit flags word and one more 32-bit value make 26 bytes. The last value
// starts at byte 22, off any 4-byte boundary, so the struct's memory layout cannot stand in for
// the stored one.
uint32_t UnpackShapeAnchor(ShapeAnchor* fspa, const uint8_t* bytes, uint32_t available) {
    ResetShapeAnchor(fspa);
    if (!bytes || available < 26) return 0;
    fspa->spid = LoadI32(bytes);
    fspa->xaLeft = LoadI32(bytes + 4);
    fspa->yaTop = LoadI32(bytes + 8);
    fspa->xaRight = LoadI32(bytes + 12);
    fspa->yaBottom = LoadI32(bytes + 16);
    fspa->flags = LoadU16(bytes + 20);
    fspa->cTxbx = LoadI32(bytes + 22);
    return 26;
}

int PackShapeAnchor(const ShapeAnchor* fspa, uint8_t* out, uint32_t capacity, uint32_t* length) {
    if (!fspa) return 0;
    uint8_t b[26];
    // The casts to unsigned keep the bit pattern, so negative coordinates come back unchanged
    // through LoadI32.
    StoreU32(b, uint32_t(fspa->spid));
    StoreU32(b + 4, uint32_t(fspa->xaLeft));
    StoreU32(b + 8, uint32_t(fspa->yaTop));
    StoreU32(b + 12, uint32_t(fspa->xaRight));
    StoreU32(b + 16, uint32_t(fspa->yaBottom));
    StoreU16(b + 20, fspa->flags);
    StoreU32(b + 22, uint32_t(fspa->cTxbx));
    return FinishPack(b, 26, out, capacity, length);
}

void ResetDrawingAnchor(DrawingAnchor* fdoa) { *fdoa = DrawingAnchor{}; }

// Six stored bytes: a signed 32-bit fc followed by a 16-bit ctxbx.
uint32_t UnpackDrawingAnchor(DrawingAnchor* fdoa, const uint8_t* bytes, uint32_t available) {
    ResetDrawingAnchor(fdoa);
    if (!bytes || available < 6) return 0;
    fdoa->fc = LoadI32(bytes);
    fdoa->ctxbx = LoadU16(bytes + 4);
    return 6;
}

int PackDrawingAnchor(const DrawingAnchor* fdoa, uint8_t* out, uint32_t capacity, uint32_t* length) {
    if (!fdoa) return 0;
    uint8_t b[6];
    StoreU32(b, uint32_t(fdoa->fc));
    StoreU16(b + 4, fdoa->ctxbx);
    return FinishPack(b, 6, out, capacity, length);
}
