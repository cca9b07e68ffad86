/*
 * Converts list records between their stored bytes and structs: list definitions, levels, list
 * overrides and level overrides. Unpackers take a memory block and return the bytes used, or 0
 * when it is too short; packers lay the record out in a local buffer and hand it to FinishPack
 * with the caller's buffer. The stream readers fetch the bytes themselves and return how many they
 * took, so callers detect a short record by that count. Unpackers and readers reset the record
 * first, so nothing from an earlier use survives a failure.
 */
#include "wordformat/word_list_records.h"

#include <cstring>

#include "base/byte_order.h"
#include "base/compound_stream.h"
#include "wordformat/word_codec_support.h"

void ResetListDefinition(Lstf* lstf) { *lstf = Lstf{}; }

// The record pointer must be valid, since it is reset before the input is checked. A null or short
// block leaves the defaults in place.
uint32_t UnpackListDefinition(Lstf* lstf, const uint8_t* b, uint32_t available) {
    ResetListDefinition(lstf);
    if (!b || available < 28) return 0;
    lstf->lsid = LoadI32(b);
    lstf->tplc = LoadI32(b + 4);
    // Nine 16-bit values fill bytes 8 to 25, which puts the flags at 26.
    for (int i = 0; i < 9; ++i) lstf->rgistdPara[i] = LoadU16(b + 8 + 2 * i);
    lstf->flags = b[26];
    lstf->grfhic = b[27];
    return 28;
}

int PackListDefinition(const Lstf* lstf, uint8_t* out, uint32_t capacity, uint32_t* size) {
    if (!lstf) return 0;
    uint8_t b[28];
    StoreU32(b, uint32_t(lstf->lsid));
    StoreU32(b + 4, uint32_t(lstf->tplc));
    for (int i = 0; i < 9; ++i) StoreU16(b + 8 + 2 * i, lstf->rgistdPara[i]);
    // Only the two low flag bits are stored, though unpacking keeps all eight: flags of 0x07 are
    // written as 0x03.
    b[26] = lstf->flags & 3;
    b[27] = lstf->grfhic;
    return FinishPack(b, 28, out, capacity, size);
}

void ResetLevelHeader(Lvlf* lvlf) { *lvlf = Lvlf{}; }
void CopyLevelHeader(Lvlf* to, const Lvlf* from) { *to = *from; }

uint32_t UnpackLevelHeader(Lvlf* l, const uint8_t* b, uint32_t available) {
    ResetLevelHeader(l);
    if (!b || available < 28) return 0;
    l->iStartAt = LoadI32(b);
    l->nfc = b[4];
    l->flags = b[5];
    std::memcpy(l->rgbxchNums, b + 6, 9);
    l->ixchFollow = b[15];
    l->dxaSpace = LoadI32(b + 16);
    l->dxaIndent = LoadI32(b + 20);
    l->cbGrpprlChpx = b[24];
    l->cbGrpprlPapx = b[25];
    l->reserved = LoadI16(b + 26);
    return 28;
}

int PackLevelHeader(const Lvlf* l, uint8_t* out, uint32_t capacity, uint32_t* size) {
    if (!l) return 0;
    uint8_t b[28];
    StoreU32(b, uint32_t(l->iStartAt));
    b[4] = l->nfc;
    // The top bit is cleared on writing, so 0xFF is stored as 0x7F.
    b[5] = l->flags & 0x7F;
    std::memcpy(b + 6, l->rgbxchNums, 9);
    b[15] = l->ixchFollow;
    StoreU32(b + 16, uint32_t(l->dxaSpace));
    StoreU32(b + 20, uint32_t(l->dxaIndent));
    b[24] = l->cbGrpprlChpx;
    b[25] = l->cbGrpprlPapx;
    StoreU16(b + 26, uint16_t(l->reserved));
    return FinishPack(b, 28, out, capacity, size);
}

// Empties the level in place; the object itself is not deleted and can be filled again.
void FreeLevel(Lvl* lvl) { *lvl = Lvl{}; }

// A level is a header, two byte groups sized by that header, a 16-bit count and that many 16-bit
// text units. With groups of 10 and 4 bytes and 3 units it takes 28 + 10 + 4 + 2 + 6 = 50 bytes.
// On a 0 return the parts already unpacked stay in the level.
uint32_t UnpackLevel(Lvl* lvl, const uint8_t* b, uint32_t available) {
    FreeLevel(lvl);
    if (UnpackLevelHeader(&lvl->header, b, available) != 28) return 0;
    uint32_t at = 28;
    uint32_t papx = lvl->header.cbGrpprlPapx, chpx = lvl->header.cbGrpprlChpx;
    // The subtraction can't wrap, because the header unpacked only if 28 bytes were available. The
    // extra 2 covers the text count read after the groups.
    if (papx + chpx + 2 > available - at) return 0;
    lvl->grpprlPapx.assign(b + at, b + at + papx);
    at += papx;
    lvl->grpprlChpx.assign(b + at, b + at + chpx);
    at += chpx;
    uint32_t count = LoadU16(b + at);
    at += 2;
    if (2 * count > available - at) return 0;  // a number text past the table
    for (uint32_t i = 0; i < count; ++i) lvl->text.push_back(LoadU16(b + at + 2 * i));
    return at + 2 * count;
}

uint32_t LevelStoredSize(const Lvl* lvl) {
    return 28 + uint32_t(lvl->grpprlPapx.size()) + uint32_t(lvl->grpprlChpx.size()) + 2 + 2 * uint32_t(lvl->text.size());
}

int PackLevel(const Lvl* lvl, uint8_t* out, uint32_t capacity, uint32_t* size) {
    if (!lvl) return 0;
    std::vector<uint8_t> b(LevelStoredSize(lvl));
    // The group sizes come from the vectors, not from the level's own header, so a changed group
    // needs no header update. The work is done on a copy as the level is const. Each size is
    // stored in one byte, so a group must not exceed 255 bytes.
    Lvlf header = lvl->header;
    header.cbGrpprlPapx = uint8_t(lvl->grpprlPapx.size());
    header.cbGrpprlChpx = uint8_t(lvl->grpprlChpx.size());
    PackLevelHeader(&header, b.data(), 28, nullptr);
    uint32_t at = 28;
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!lvl->grpprlPapx.empty()) std::memcpy(&b[at], lvl->grpprlPapx.data(), lvl->grpprlPapx.size());
    at += uint32_t(lvl->grpprlPapx.size());
    if (!lvl->grpprlChpx.empty()) std::memcpy(&b[at], lvl->grpprlChpx.data(), lvl->grpprlChpx.size());
    at += uint32_t(lvl->grpprlChpx.size());
    StoreU16(&b[at], uint16_t(lvl->text.size()));
    at += 2;
    for (uint16_t unit : lvl->text) {
        StoreU16(&b[at], unit);
        at += 2;
    }
    return FinishPack(b.data(), uint32_t(b.size()), out, capacity, size);
}

// The groups are vectors, so the target gets its own copies and later edits to either level don't
// reach the other.
void CopyLevel(Lvl* to, const Lvl* from) { *to = *from; }

void ResetList(WordList* list) { *list = WordList{}; }

void ResetListOverride(Lfo* lfo) { *lfo = Lfo{}; }

uint32_t UnpackListOverride(Lfo* lfo, const uint8_t* b, uint32_t available) {
    ResetListOverride(lfo);
    if (!b || available < 16) return 0;
    lfo->lsid = LoadI32(b);
    lfo->reserved1 = LoadI32(b + 4);
    lfo->reserved2 = LoadI32(b + 8);
    lfo->clfolvl = b[12];
    lfo->ibstFltAutoNum = b[13];
    lfo->grfhic = b[14];
    lfo->reserved3 = b[15];
    return 16;
}

int PackListOverride(const Lfo* lfo, uint8_t* out, uint32_t capacity, uint32_t* size) {
    if (!lfo) return 0;
    uint8_t b[16];
    StoreU32(b, uint32_t(lfo->lsid));
    StoreU32(b + 4, uint32_t(lfo->reserved1));
    StoreU32(b + 8, uint32_t(lfo->reserved2));
    b[12] = lfo->clfolvl;
    b[13] = lfo->ibstFltAutoNum;
    b[14] = lfo->grfhic;
    b[15] = lfo->reserved3;
    return FinishPack(b, 16, out, capacity, size);
}

void ResetLevelOverride(Lfolvl* l) { *l = Lfolvl{}; }

uint32_t UnpackLevelOverride(Lfolvl* l, const uint8_t* b, uint32_t available) {
    ResetLevelOverride(l);
    if (!b || available < 8) return 0;
    l->iStartAt = LoadI32(b);
    l->flags = b[4];
    // These three bytes are kept as found so that packing can write them back unchanged.
    std::memcpy(l->rest, b + 5, 3);
    return 8;
}

int PackLevelOverride(const Lfolvl* l, uint8_t* out, uint32_t capacity, uint32_t* size) {
    if (!l) return 0;
    uint8_t b[8];
    StoreU32(b, uint32_t(l->iStartAt));
    b[4] = l->flags;
    std::memcpy(b + 5, l->rest, 3);
    return FinishPack(b, 8, out, capacity, size);
}

// The list must have been created with new; null is harmless.
void DeleteList(WordList* list) { delete list; }

namespace {

// Reads a fixed-size record and unpacks it; the bytes read.
template <typename Record, uint32_t Size>
uint32_t ReadFixed(Record* record, CompoundStream* stream, uint32_t (*unpack)(Record*, const uint8_t*, uint32_t),
                   void (*reset)(Record*)) {
    reset(record);
    if (!stream) return 0;
    uint8_t b[Size];
    const uint32_t got = stream->Read(b, Size);
    // The result can be ignored: the buffer holds exactly the size the unpacker asks for. After a
    // short read the record stays reset, while the count returned may still be above 0.
    if (got == Size) unpack(record, b, Size);
    return got;
}

}  // namespace

uint32_t ReadListDefinition(Lstf* lstf, CompoundStream* stream) {
    return ReadFixed<Lstf, 28>(lstf, stream, UnpackListDefinition, ResetListDefinition);
}

uint32_t ReadListOverride(Lfo* lfo, CompoundStream* stream) {
    return ReadFixed<Lfo, 16>(lfo, stream, UnpackListOverride, ResetListOverride);
}

uint32_t ReadLevelOverride(Lfolvl* lfolvl, CompoundStream* stream) {
    return ReadFixed<Lfolvl, 8>(lfolvl, stream, UnpackLevelOverride, ResetLevelOverride);
}

// Reads the layout UnpackLevel takes, but piece by piece, since the total size is known only once
// the header and text count are in. Unlike UnpackLevel it keeps what arrived before the stream ran
// out.
uint32_t ReadLevel(Lvl* lvl, CompoundStream* stream) {
    FreeLevel(lvl);
    if (!stream) return 0;
    uint8_t head[28];
    uint32_t read = stream->Read(head, 28);
    if (read != 28 || UnpackLevelHeader(&lvl->header, head, 28) != 28) return read;
    auto group = [&](std::vector<uint8_t>* into, uint32_t size) {
        into->resize(size);
        const uint32_t got = size ? stream->Read(into->data(), size) : 0;
        // Trims the vector to the bytes that arrived, so no zero filler passes for data. The
        // header still holds the size it stated.
        into->resize(got);
        read += got;
        return got == size;
    };
    // The order matters, as the groups follow each other in the stream; a short first group stops
    // the second from being read.
    if (!group(&lvl->grpprlPapx, lvl->header.cbGrpprlPapx) || !group(&lvl->grpprlChpx, lvl->header.cbGrpprlChpx))
        return read;
    uint8_t word[2];
    if (stream->Read(word, 2) != 2) return read;
    read += 2;
    const uint32_t count = LoadU16(word);
    for (uint32_t i = 0; i < count; ++i) {
        // Half a unit at the end of the stream is dropped and not counted in the result.
        if (stream->Read(word, 2) != 2) break;
        read += 2;
        lvl->text.push_back(LoadU16(word));
    }
    return read;
}
