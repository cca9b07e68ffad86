// Office Drawing record bodies at a given offset of a Word stream: the
// record header, the picture-store entry (FBSE), shape (FSP), property
// entry (FOPTE), drawing-group and drawing records, the group rectangle and
// a four-byte flag record. Reads answer the bytes read; packs write only
// into a buffer of the whole stored size (a length query answers 0).
#pragma once
#include <cstdint>

// A declaration is enough, as the functions below take the stream only by pointer.
class CompoundStream;

// recVer is stored in 4 bits and recInstance in 12, so values above 15 and 4095 do not survive a
// write.
struct DrawingRecordHeader { uint16_t recVer = 0, recInstance = 0, recType = 0; uint32_t recLen = 0; };
struct Fdgg { uint32_t spidMax = 0, cidcl = 0, cspSaved = 0, cdgSaved = 0; };
struct Fidcl { uint32_t dgid = 0, cspidCur = 0; };
// Stored in member order in 36 bytes: 18 single bytes, tag at 18, three 32-bit values from 20 and
// four bytes from 32.
struct Fbse {
    uint8_t btWin32 = 0, btMacOS = 0, rgbUid[16] = {};
    uint16_t tag = 0;
    uint32_t size = 0, cRef = 0, foDelay = 0;
    uint8_t unused1 = 0, cbName = 0, unused2 = 0, unused3 = 0;
};
struct Fspgr { int32_t xLeft = 0, yTop = 0, xRight = 0, yBottom = 0; };
// Bits 0 to 11 of flags are the ones a write keeps.
struct Fsp { uint32_t spid = 0, flags = 0; };  // fGroup 0 ... fHaveSpt 11
struct Fdg { uint32_t csp = 0, spidCur = 0; };
// Pid masks off the top two bits of word: 0xC104 gives 0x0104. The stored entry has 6 bytes, fewer
// than the padded struct, so it cannot be copied as a block.
struct Fopte { uint16_t word = 0; uint32_t op = 0; uint16_t Pid() const { return word & 0x3FFF; } };
// Stored in 4 bytes with value at the odd offset 1, which the struct's own alignment does not
// match.
struct DrawingFlagRecord { uint8_t flags = 0; uint16_t value = 0; uint8_t byte = 0; };

// Answers 0, 1, 2, 4 or 8; only 8 means a whole header.
uint32_t ReadRecordHeaderAt(DrawingRecordHeader* header, CompoundStream* stream, uint32_t offset);
uint32_t WriteRecordHeaderAt(const DrawingRecordHeader* header, CompoundStream* stream, uint32_t offset);
uint32_t CopyRecordHeader(DrawingRecordHeader* to, const DrawingRecordHeader* from);
// Answers 1 when the bytes were written. The size may be null; otherwise it receives 8 even when
// the buffer is too small.
int PackRecordHeader(const DrawingRecordHeader* header, uint8_t* out, uint32_t capacity, uint32_t* size);
// Changes the record only when all 16 bytes were read.
uint32_t ReadFdggAt(Fdgg* fdgg, CompoundStream* stream, uint32_t offset);
uint32_t WriteFdggAt(const Fdgg* fdgg, CompoundStream* stream, uint32_t offset);
int PackFdgg(const Fdgg* fdgg, uint8_t* out, uint32_t capacity, uint32_t* size);
uint32_t ReadFidclAt(Fidcl* fidcl, CompoundStream* stream, uint32_t offset);
uint32_t WriteFidclAt(const Fidcl* fidcl, CompoundStream* stream, uint32_t offset);
int PackFidcl(const Fidcl* fidcl, uint8_t* out, uint32_t capacity, uint32_t* size);
// Answers 36 or 0, and a short read puts the stream back at the offset.
uint32_t ReadFbseAt(Fbse* fbse, CompoundStream* stream, uint32_t offset);
uint32_t WriteFbseAt(const Fbse* fbse, CompoundStream* stream, uint32_t offset);
// Here available is the count of bytes that may be read at the pointer.
uint32_t UnpackFbse(Fbse* fbse, const uint8_t* bytes, uint32_t available);
int PackFbse(const Fbse* fbse, uint8_t* out, uint32_t capacity, uint32_t* size);
uint32_t ReadFspgrAt(Fspgr* fspgr, CompoundStream* stream, uint32_t offset);
uint32_t WriteFspgrAt(const Fspgr* fspgr, CompoundStream* stream, uint32_t offset);
uint32_t UnpackFspgr(Fspgr* fspgr, const uint8_t* bytes, uint32_t available);
int PackFspgr(const Fspgr* fspgr, uint8_t* out, uint32_t capacity, uint32_t* size);
uint32_t ReadFspAt(Fsp* fsp, CompoundStream* stream, uint32_t offset);
uint32_t WriteFspAt(const Fsp* fsp, CompoundStream* stream, uint32_t offset);
uint32_t UnpackFsp(Fsp* fsp, const uint8_t* bytes, uint32_t available);
int PackFsp(const Fsp* fsp, uint8_t* out, uint32_t capacity, uint32_t* size);
uint32_t ReadFdgAt(Fdg* fdg, CompoundStream* stream, uint32_t offset);
uint32_t WriteFdgAt(const Fdg* fdg, CompoundStream* stream, uint32_t offset);
uint32_t UnpackFdg(Fdg* fdg, const uint8_t* bytes, uint32_t available);
int PackFdg(const Fdg* fdg, uint8_t* out, uint32_t capacity, uint32_t* size);
uint32_t ReadFopteAt(Fopte* fopte, CompoundStream* stream, uint32_t offset);
uint32_t WriteFopteAt(const Fopte* fopte, CompoundStream* stream, uint32_t offset);
uint32_t UnpackFopte(Fopte* fopte, const uint8_t* bytes, uint32_t available);
int PackFopte(const Fopte* fopte, uint8_t* out, uint32_t capacity, uint32_t* size);
void ResetFlagRecord(DrawingFlagRecord* record);
uint32_t UnpackFlagRecord(DrawingFlagRecord* record, const uint8_t* bytes, uint32_t available);
int PackFlagRecord(const DrawingFlagRecord* record, uint8_t* out, uint32_t capacity, uint32_t* size);
