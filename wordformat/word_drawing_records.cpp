/*
 * Converts fixed-size drawing records between their stored bytes and plain structs, either in a
 * caller's buffer or at an offset of a compound stream. Each pack function fills a local buffer of
 * the full stored size and hands it to Finish, which does the copy to the caller. Stream writes go
 * through WriteWhole and the matching pack function. Stream reads come in two kinds: those through
 * ReadWhole reset the record and answer all or nothing, while the header, Fdgg and Fidcl readers
 * answer how far they got. No state is kept between calls.
 */
#include "wordformat/word_drawing_records.h"

#include <cstring>

#include "base/byte_order.h"
#include "base/compound_stream.h"
#include "wordformat/word_stream_bytes.h"

namespace {

// Unlike the property-record codecs, a length query answers 0 here.
int Finish(const uint8_t* packed, uint32_t n, uint8_t* out, uint32_t capacity, uint32_t* size) {
    // The size goes out before the capacity test, so a caller without a buffer still learns n
    // although the answer is 0.
    if (size) *size = n;
    // A buffer that is too small gets no bytes at all rather than the front of a record.
    if (!out || capacity < n) return 0;
    std::memcpy(out, packed, n);
    return 1;
}

// The stored bytes at offset, as far as the stream holds them.
uint32_t ReadAt(CompoundStream* stream, uint32_t offset, uint8_t* b, uint32_t n) {
    if (!stream || stream->Seek(int32_t(offset), 0) < 0) return 0;
    return stream->Read(b, n);
}

// Clears the record first, so a failed read leaves defaults and not old values. N must be the size
// the unpack function asks for.
template <typename Record, uint32_t N>
uint32_t ReadWhole(Record* record, CompoundStream* stream, uint32_t offset,
                   uint32_t (*unpack)(Record*, const uint8_t*, uint32_t)) {
    if (!record || !stream) return 0;
    *record = Record{};
    uint8_t b[N];
    if (ReadAt(stream, offset, b, N) != N) {
        // A short read has moved the stream, so the position goes back to the start of the record
        // before the failure is answered.
        stream->Seek(int32_t(offset), 0);
        return 0;
    }
    return unpack(record, b, N);
}

// N has to be the packed size of the record: with a smaller N the pack function fails its capacity
// test, with a larger one the unset tail of b would be written too.
template <typename Record, uint32_t N>
uint32_t WriteWhole(const Record* record, CompoundStream* stream, uint32_t offset,
                    int (*pack)(const Record*, uint8_t*, uint32_t, uint32_t*)) {
    if (!record || !stream) return 0;
    uint8_t b[N];
    if (!pack(record, b, N, nullptr)) return 0;
    return WriteStreamRange(stream, offset, b, N) ? N : 0;
}

// Takes no length, so the caller must hold all 16 bytes; ReadFdggAt calls it only then.
uint32_t UnpackFdggBytes(Fdgg* r, const uint8_t* b) {
    r->spidMax = LoadU32(b);
    r->cidcl = LoadU32(b + 4);
    r->cspSaved = LoadU32(b + 8);
    r->cdgSaved = LoadU32(b + 12);
    return 16;
}

uint32_t UnpackFidclBytes(Fidcl* r, const uint8_t* b) {
    r->dgid = LoadU32(b);
    r->cspidCur = LoadU32(b + 4);
    return 8;
}

}  // namespace

// Keeps as much of a cut header as forms whole fields and answers the bytes used: 3 bytes read
// give recVer and recInstance and the answer 2, 6 bytes add recType and the answer 4. Fields not
// reached stay 0.
uint32_t ReadRecordHeaderAt(DrawingRecordHeader* h, CompoundStream* stream, uint32_t offset) {
    if (!h || !stream) return 0;
    *h = DrawingRecordHeader{};
    uint8_t b[8];
    uint32_t got = ReadAt(stream, offset, b, 8);
    if (got < 2) return got;
    uint16_t first = LoadU16(b);
    // One word holds both values: 0x0A1F gives recVer 15 and recInstance 0xA1.
    h->recVer = first & 15;
    h->recInstance = first >> 4;
    if (got < 4) return 2;
    h->recType = LoadU16(b + 2);
    if (got < 8) return 4;
    h->recLen = LoadU32(b + 4);
    return 8;
}

int PackRecordHeader(const DrawingRecordHeader* h, uint8_t* out, uint32_t capacity, uint32_t* size) {
    if (!h) return 0;
    uint8_t b[8];
    // The cast drops instance bits past the twelfth, so recInstance 0x1234 is stored as 0x234.
    StoreU16(b, uint16_t((h->recVer & 15) | h->recInstance << 4));
    StoreU16(b + 2, h->recType);
    StoreU32(b + 4, h->recLen);
    return Finish(b, 8, out, capacity, size);
}

uint32_t WriteRecordHeaderAt(const DrawingRecordHeader* h, CompoundStream* s, uint32_t o) {
    return WriteWhole<DrawingRecordHeader, 8>(h, s, o, PackRecordHeader);
}

uint32_t CopyRecordHeader(DrawingRecordHeader* to, const DrawingRecordHeader* from) {
    if (!to || !from) return 0;
    *to = *from;
    return 8;
}

// A short read answers its count, for example 10, so callers must compare with 16 and not just
// test for nonzero.
uint32_t ReadFdggAt(Fdgg* r, CompoundStream* s, uint32_t o) {
    if (!r || !s) return 0;
    uint8_t b[16];
    uint32_t got = ReadAt(s, o, b, 16);
    if (got == 16) UnpackFdggBytes(r, b);  // the record stays as it was otherwise
    return got;
}

int PackFdgg(const Fdgg* r, uint8_t* out, uint32_t capacity, uint32_t* size) {
    if (!r) return 0;
    uint8_t b[16];
    StoreU32(b, r->spidMax);
    StoreU32(b + 4, r->cidcl);
    StoreU32(b + 8, r->cspSaved);
    StoreU32(b + 12, r->cdgSaved);
    return Finish(b, 16, out, capacity, size);
}

uint32_t WriteFdggAt(const Fdgg* r, CompoundStream* s, uint32_t o) { return WriteWhole<Fdgg, 16>(r, s, o, PackFdgg); }

// Follows ReadFdggAt with 8 bytes: an answer of 1 to 7 means that r was not changed.
uint32_t ReadFidclAt(Fidcl* r, CompoundStream* s, uint32_t o) {
    if (!r || !s) return 0;
    uint8_t b[8];
    uint32_t got = ReadAt(s, o, b, 8);
    if (got == 8) UnpackFidclBytes(r, b);
    return got;
}

int PackFidcl(const Fidcl* r, uint8_t* out, uint32_t capacity, uint32_t* size) {
    if (!r) return 0;
    uint8_t b[8];
    StoreU32(b, r->dgid);
    StoreU32(b + 4, r->cspidCur);
    return Finish(b, 8, out, capacity, size);
}

uint32_t WriteFidclAt(const Fidcl* r, CompoundStream* s, uint32_t o) { return WriteWhole<Fidcl, 8>(r, s, o, PackFidcl); }

// With fewer than 36 bytes r keeps its old values; bytes after the 36 are ignored.
uint32_t UnpackFbse(Fbse* r, const uint8_t* b, uint32_t available) {
    if (!r || !b || available < 36) return 0;
    r->btWin32 = b[0];
    r->btMacOS = b[1];
    // These 16 bytes are copied in stored order and not loaded as numbers, so no byte order
    // applies to them.
    std::memcpy(r->rgbUid, b + 2, 16);
    r->tag = LoadU16(b + 18);
    r->size = LoadU32(b + 20);
    r->cRef = LoadU32(b + 24);
    r->foDelay = LoadU32(b + 28);
    r->unused1 = b[32];
    r->cbName = b[33];
    r->unused2 = b[34];
    r->unused3 = b[35];
    return 36;
}

// The unused bytes are written as they were read, so unpacking and packing again gives the same 36
// bytes.
int PackFbse(const Fbse* r, uint8_t* out, uint32_t capacity, uint32_t* size) {
    if (!r) return 0;
    uint8_t b[36];
    b[0] = r->btWin32;
    b[1] = r->btMacOS;
    std::memcpy(b + 2, r->rgbUid, 16);
    StoreU16(b + 18, r->tag);
    StoreU32(b + 20, r->size);
    StoreU32(b + 24, r->cRef);
    StoreU32(b + 28, r->foDelay);
    b[32] = r->unused1;
    b[33] = r->cbName;
    b[34] = r->unused2;
    b[35] = r->unused3;
    return Finish(b, 36, out, capacity, size);
}

// Unlike a bare UnpackFbse, a failed read here leaves the record reset.
uint32_t ReadFbseAt(Fbse* r, CompoundStream* s, uint32_t o) { return ReadWhole<Fbse, 36>(r, s, o, UnpackFbse); }
uint32_t WriteFbseAt(const Fbse* r, CompoundStream* s, uint32_t o) { return WriteWhole<Fbse, 36>(r, s, o, PackFbse); }

uint32_t UnpackFspgr(Fspgr* r, const uint8_t* b, uint32_t available) {
    if (!r || !b || available < 16) return 0;
    r->xLeft = LoadI32(b);
    r->yTop = LoadI32(b + 4);
    r->xRight = LoadI32(b + 8);
    r->yBottom = LoadI32(b + 12);
    return 16;
}

int PackFspgr(const Fspgr* r, uint8_t* out, uint32_t capacity, uint32_t* size) {
    if (!r) return 0;
    uint8_t b[16];
    // The casts keep the bit pattern: -1 is stored as 0xFFFFFFFF and UnpackFspgr loads it as -1
    // again.
    StoreU32(b, uint32_t(r->xLeft));
    StoreU32(b + 4, uint32_t(r->yTop));
    StoreU32(b + 8, uint32_t(r->xRight));
    StoreU32(b + 12, uint32_t(r->yBottom));
    return Finish(b, 16, out, capacity, size);
}

uint32_t ReadFspgrAt(Fspgr* r, CompoundStream* s, uint32_t o) { return ReadWhole<Fspgr, 16>(r, s, o, UnpackFspgr); }
uint32_t WriteFspgrAt(const Fspgr* r, CompoundStream* s, uint32_t o) { return WriteWhole<Fspgr, 16>(r, s, o, PackFspgr); }

uint32_t UnpackFsp(Fsp* r, const uint8_t* b, uint32_t available) {
    if (!r || !b || available < 8) return 0;
    r->spid = LoadU32(b);
    r->flags = LoadU32(b + 4);
    return 8;
}

int PackFsp(const Fsp* r, uint8_t* out, uint32_t capacity, uint32_t* size) {
    if (!r) return 0;
    uint8_t b[8];
    StoreU32(b, r->spid);
    // Drops the bits above 11, which UnpackFsp had kept: flags of 0x12345 are stored as 0x345.
    StoreU32(b + 4, r->flags & 0xFFF);
    return Finish(b, 8, out, capacity, size);
}

uint32_t ReadFspAt(Fsp* r, CompoundStream* s, uint32_t o) { return ReadWhole<Fsp, 8>(r, s, o, UnpackFsp); }
uint32_t WriteFspAt(const Fsp* r, CompoundStream* s, uint32_t o) { return WriteWhole<Fsp, 8>(r, s, o, PackFsp); }

uint32_t UnpackFdg(Fdg* r, const uint8_t* b, uint32_t available) {
    if (!r || !b || available < 8) return 0;
    r->csp = LoadU32(b);
    r->spidCur = LoadU32(b + 4);
    return 8;
}

int PackFdg(const Fdg* r, uint8_t* out, uint32_t capacity, uint32_t* size) {
    if (!r) return 0;
    uint8_t b[8];
    StoreU32(b, r->csp);
    StoreU32(b + 4, r->spidCur);
    return Finish(b, 8, out, capacity, size);
}

uint32_t ReadFdgAt(Fdg* r, CompoundStream* s, uint32_t o) { return ReadWhole<Fdg, 8>(r, s, o, UnpackFdg); }
uint32_t WriteFdgAt(const Fdg* r, CompoundStream* s, uint32_t o) { return WriteWhole<Fdg, 8>(r, s, o, PackFdg); }

uint32_t UnpackFopte(Fopte* r, const uint8_t* b, uint32_t available) {
    if (!r || !b || available < 6) return 0;
    // The word is kept whole, with the two top bits that Pid leaves out, so that PackFopte can
    // store them again.
    r->word = LoadU16(b);
    r->op = LoadU32(b + 2);
    return 6;
}

int PackFopte(const Fopte* r, uint8_t* out, uint32_t capacity, uint32_t* size) {
    if (!r) return 0;
    uint8_t b[6];
    StoreU16(b, r->word);
    StoreU32(b + 2, r->op);
    return Finish(b, 6, out, capacity, size);
}

uint32_t ReadFopteAt(Fopte* r, CompoundStream* s, uint32_t o) { return ReadWhole<Fopte, 6>(r, s, o, UnpackFopte); }
uint32_t WriteFopteAt(const Fopte* r, CompoundStream* s, uint32_t o) { return WriteWhole<Fopte, 6>(r, s, o, PackFopte); }

// Has no null test, unlike the pack and unpack functions, so r must point to a record.
void ResetFlagRecord(DrawingFlagRecord* r) { *r = DrawingFlagRecord{}; }

uint32_t UnpackFlagRecord(DrawingFlagRecord* r, const uint8_t* b, uint32_t available) {
    if (!r || !b || available < 4) return 0;
    r->flags = b[0];
    r->value = LoadU16(b + 1);
    r->byte = b[3];
    return 4;
}

int PackFlagRecord(const DrawingFlagRecord* r, uint8_t* out, uint32_t capacity, uint32_t* size) {
    if (!r) return 0;
    // The value is split low byte first to match the load at offset 1: 0x1234 puts 0x34 at 1 and
    // 0x12 at 2.
    uint8_t b[4] = {r->flags, uint8_t(r->value), uint8_t(r->value >> 8), r->byte};
    return Finish(b, 4, out, capacity, size);
}
