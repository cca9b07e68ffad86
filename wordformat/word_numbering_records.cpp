/*
 * Converts the older automatic numbering records between stored bytes and structs. Each Unpack
 * resets its struct first and answers the bytes used, or 0 with the defaults in place when the
 * input is null or short. Each Pack lays the fields out in a local buffer of the record's full
 * size and hands it to FinishPack. Fields go by explicit offsets, so Unpack and Pack of a record
 * must change together. The 16-byte level record is also the building block of the descriptor and
 * the outline list.
 */
#include "wordformat/word_numbering_records.h"

#include <cstring>

#include "base/byte_order.h"
#include "wordformat/word_codec_support.h"

void ResetAnlv(Anlv* anlv) { *anlv = Anlv{}; }

uint32_t UnpackAnlv(Anlv* anlv, const uint8_t* b, uint32_t available) {
    ResetAnlv(anlv);
    if (!b || available < 16) return 0;
    anlv->nfc = b[0];
    anlv->cxchTextBefore = b[1];
    anlv->cxchTextAfter = b[2];
    anlv->byte3 = b[3];
    anlv->byte4 = b[4];
    // kul has the low three bits and ico the upper five: 0x2B gives kul 3 and ico 5.
    anlv->kul = b[5] & 7;
    anlv->ico = b[5] >> 3;
    anlv->ftc = LoadU16(b + 6);
    anlv->hps = LoadU16(b + 8);
    anlv->iStartAt = LoadU16(b + 10);
    anlv->dxaIndent = LoadU16(b + 12);
    anlv->dxaSpace = LoadU16(b + 14);
    return 16;
}

namespace {
// Writes exactly 16 bytes and checks nothing, so callers must have that room in their buffer.
void StoreAnlv(const Anlv* a, uint8_t* b) {
    std::memset(b, 0, 16);
    b[0] = a->nfc;
    b[1] = a->cxchTextBefore;
    b[2] = a->cxchTextAfter;
    b[3] = a->byte3;
    b[4] = a->byte4;
    // The masks keep a value out of its neighbour's bits: a kul of 9 is stored as 1 and does not
    // alter ico.
    b[5] = uint8_t((a->kul & 7) | (a->ico & 31) << 3);
    StoreU16(b + 6, a->ftc);
    StoreU16(b + 8, a->hps);
    StoreU16(b + 10, a->iStartAt);
    StoreU16(b + 12, a->dxaIndent);
    StoreU16(b + 14, a->dxaSpace);
}
}  // namespace

int PackAnlv(const Anlv* anlv, uint8_t* out, uint32_t capacity, uint32_t* length) {
    if (!anlv) return 0;
    uint8_t b[16];
    StoreAnlv(anlv, b);
    return FinishPack(b, 16, out, capacity, length);
}

void ResetNumberingDescriptor(Anld* anld) { *anld = Anld{}; }
// Level record and four flag bytes take 20, then come 32 characters: 20 + 64 = 84 with two bytes
// each, 20 + 32 = 52 with one.
uint32_t NumberingDescriptorSize(int version) { return version >= 8 ? 84 : 52; }

uint32_t UnpackNumberingDescriptor(Anld* anld, const uint8_t* b, uint32_t available, int version) {
    ResetNumberingDescriptor(anld);
    uint32_t size = NumberingDescriptorSize(version);
    if (!b || available < size) return 0;
    UnpackAnlv(&anld->anlv, b, 16);
    anld->fNumber1 = b[16];
    anld->fNumberAcross = b[17];
    anld->fRestartHdn = b[18];
    anld->fSpareX = b[19];
    // One-byte characters are widened but not converted, so whoever reads rgxch still has to know
    // the version.
    for (int i = 0; i < 32; ++i) anld->rgxch[i] = version >= 8 ? LoadU16(b + 20 + 2 * i) : b[20 + i];
    return size;
}

int PackNumberingDescriptor(const Anld* anld, uint8_t* out, uint32_t capacity, uint32_t* length, int version) {
    if (!anld) return 0;
    // Sized for the larger form; for the older one only the first 52 bytes are filled and passed
    // on.
    uint8_t b[84] = {};
    StoreAnlv(&anld->anlv, b);
    b[16] = anld->fNumber1;
    b[17] = anld->fNumberAcross;
    b[18] = anld->fRestartHdn;
    b[19] = anld->fSpareX;
    for (int i = 0; i < 32; ++i) {
        // The older form keeps the low byte of each unit, so 0x2022 would be stored as 0x22.
        if (version >= 8) StoreU16(b + 20 + 2 * i, anld->rgxch[i]);
        else b[20 + i] = uint8_t(anld->rgxch[i]);
    }
    return FinishPack(b, NumberingDescriptorSize(version), out, capacity, length);
}

void ResetOutlineList(Olst* olst) { *olst = Olst{}; }

uint32_t UnpackOutlineList(Olst* olst, const uint8_t* b, uint32_t available, int version) {
    ResetOutlineList(olst);
    (void)version;  // both forms keep the 64 bytes; Word 95 and later read them as 32 units
    if (!b || available < 212) return 0;
    // Nine levels of 16 bytes fill offsets 0 to 143, which puts the flag at 144 and the text at
    // 148, ending at 212. The check above covers them all, so the single results need no test.
    for (int i = 0; i < 9; ++i) UnpackAnlv(&olst->rganlv[i], b + 16 * i, 16);
    olst->fRestartHdr = b[144];
    std::memcpy(olst->spare, b + 145, 3);
    std::memcpy(olst->rgxch, b + 148, 64);
    return 212;
}

int PackOutlineList(const Olst* olst, uint8_t* out, uint32_t capacity, uint32_t* length, int version) {
    if (!olst) return 0;
    (void)version;
    uint8_t b[212] = {};
    for (int i = 0; i < 9; ++i) StoreAnlv(&olst->rganlv[i], b + 16 * i);
    b[144] = olst->fRestartHdr;
    std::memcpy(b + 145, olst->spare, 3);
    std::memcpy(b + 148, olst->rgxch, 64);
    return FinishPack(b, 212, out, capacity, length);
}

void ResetNumberRevision(Numrm* numrm) { *numrm = Numrm{}; }

uint32_t UnpackNumberRevision(Numrm* n, const uint8_t* b, uint32_t available) {
    ResetNumberRevision(n);
    if (!b || available < 128) return 0;
    n->fNumRM = b[0];
    n->spare1 = b[1];
    n->ibstNumRM = LoadU16(b + 2);
    UnpackDateTime(&n->dttmNumRM, b + 4, 4);
    // Two nine-byte arrays starting at 8 end at 26. After the spare unit, nine 32-bit values run
    // from 28 to 64 and 32 units from there to 128.
    std::memcpy(n->rgbxchNums, b + 8, 9);
    std::memcpy(n->rgnfc, b + 17, 9);
    n->spare2 = LoadU16(b + 26);
    for (int i = 0; i < 9; ++i) n->pnbr[i] = LoadU32(b + 28 + 4 * i);
    for (int i = 0; i < 32; ++i) n->xst[i] = LoadU16(b + 64 + 2 * i);
    return 128;
}

int PackNumberRevision(const Numrm* n, uint8_t* out, uint32_t capacity, uint32_t* length) {
    if (!n) return 0;
    uint8_t b[128] = {};
    b[0] = n->fNumRM;
    // Spare fields are written back as well, so a record that is read and packed again keeps them.
    b[1] = n->spare1;
    StoreU16(b + 2, n->ibstNumRM);
    // The date has a fixed place of 4 bytes, so no length is asked back.
    PackDateTime(&n->dttmNumRM, b + 4, 4, nullptr);
    std::memcpy(b + 8, n->rgbxchNums, 9);
    std::memcpy(b + 17, n->rgnfc, 9);
    StoreU16(b + 26, n->spare2);
    for (int i = 0; i < 9; ++i) StoreU32(b + 28 + 4 * i, n->pnbr[i]);
    for (int i = 0; i < 32; ++i) StoreU16(b + 64 + 2 * i, n->xst[i]);
    return FinishPack(b, 128, out, capacity, length);
}
