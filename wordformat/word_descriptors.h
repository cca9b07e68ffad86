// Small fixed records of Word binary documents: the piece property
// reference and descriptor, paragraph heights, tab descriptors, section
// descriptors, the fields of a property-modifier code, and the stored
// records that the plexes of a document hold (dates, bin-table entries,
// paragraph-run offsets, bookmarks, notes, fields, shape anchors).
// Every unpack takes the bytes available and answers 0 when too few.
#pragma once
#include <cstdint>

// One word with two readings, chosen by bit 0. With the bit set the upper 15 bits are an index:
// 0x0007 gives Igrpprl 3. With it clear, bits 1 to 7 are Isprm and the high byte is Val: 0x0110
// gives Isprm 8 and Val 1. The accessors do not test the bit, so ask Complex() first.
struct Prm { uint16_t word = 0; bool Complex() const { return word & 1; } uint16_t Igrpprl() const { return word >> 1; }
             uint8_t Isprm() const { return uint8_t((word >> 1) & 0x7F); } uint8_t Val() const { return uint8_t(word >> 8); } };

// Stored in 8 bytes, but alignment usually makes the struct larger, so go through the pack and
// unpack functions and never copy its memory to a stream.
struct Pcd {
    uint16_t flags = 0;  // fNoParaLast 0, fPaphNil 1, fCopied 2, fn 8-15
    // For example 0x40000800 means 8-bit characters at 0x800 / 2 = 0x400. The codecs leave the bit
    // alone; decoding it is up to the reader of fc.
    uint32_t fc = 0;     // bit 30: 8-bit characters at (fc & ~bit 30) / 2
    Prm prm;
};

// Wide enough for the 12-byte form; the 6-byte form fills the low 16 bits of the same members, so
// later code need not care which one was read.
struct Phe {
    uint32_t first = 0;   // flags and clMac, or fSpare, fUnk and dcpTtpNext (second layout)
    uint32_t dxaCol = 0;
    uint32_t height = 0;  // dymLine, or dymTableHeight
};

// Unpacked from a single byte: jc in bits 0 to 2, tlc in bits 3 to 5, reserved in bits 6 and 7.
struct Tbd { uint8_t jc = 0; uint8_t tlc = 0; uint8_t reserved = 0; };

// The default state is not all zeros: fn is 4 and both 32-bit offsets have all bits set. Reset
// with ResetSed, not by clearing memory.
struct Sed {
    int16_t fn = 4;
    uint32_t fcSepx = 0xFFFFFFFF;
    int16_t fnMpr = 0;
    uint32_t fcMpr = 0xFFFFFFFF;
};

// The four parts of one 16-bit modifier code, 9 + 1 + 3 + 3 bits wide. The members are wider than
// that, and GetSprmCode drops what does not fit.
struct SprmCode { uint16_t ispmd = 0; uint8_t fSpec = 0; uint8_t sgc = 0; uint8_t spra = 0; };

// value3 is stored from version 8 on; in older records it is 0 after reading and left out when
// writing.
struct FlagWordRecord { uint16_t flags = 0; uint16_t value1 = 0; uint16_t value2 = 0; uint32_t value3 = 0; };
struct TwoWordRecord { uint16_t values[2] = {}; };
// Kept as an array of words because the codec treats all eight alike; the stored size is 16 bytes.
struct EightWordRecord { uint16_t values[8] = {}; };

void ResetPrm(Prm* prm);
uint32_t UnpackPrm(Prm* prm, const uint8_t* bytes, uint32_t available);
int PackPrm(const Prm* prm, uint8_t* out, uint32_t capacity, uint32_t* length);

void ResetPieceDescriptor(Pcd* pcd);
uint32_t UnpackPieceDescriptor(Pcd* pcd, const uint8_t* bytes, uint32_t available);
int PackPieceDescriptor(const Pcd* pcd, uint8_t* out, uint32_t capacity, uint32_t* length);

void ResetPhe(Phe* phe);
void CopyPhe(Phe* to, const Phe* from);
uint32_t UnpackPhe6(Phe* phe, const uint8_t* bytes, uint32_t available);
uint32_t UnpackPhe(Phe* phe, const uint8_t* bytes, uint32_t available, int secondLayout);
// Writes zeros whatever phe holds. Use PackRunOffset where the heights must survive.
int PackPhe(const Phe* phe, uint8_t* out, uint32_t capacity, uint32_t* length, int version);

void ResetTbd(Tbd* tbd);
void CopyTbd(Tbd* to, const Tbd* from);
uint32_t UnpackTbd(Tbd* tbd, const uint8_t* bytes, uint32_t available);
int PackTbd(const Tbd* tbd, uint8_t* out, uint32_t capacity, uint32_t* length);

void ResetSed(Sed* sed);
uint32_t UnpackSed(Sed* sed, const uint8_t* bytes, uint32_t available);
int PackSed(const Sed* sed, uint8_t* out, uint32_t capacity, uint32_t* length);

void ResetSprmCode(SprmCode* code);
void SetSprmCode(SprmCode* code, uint16_t value);
void GetSprmCode(const SprmCode* code, uint16_t* value);

void ResetFlagWordRecord(FlagWordRecord* record);
// The stored bytes do not tell their own version, so unpack and pack must be given that of the
// file, or the following record is read from the wrong place.
uint32_t UnpackFlagWordRecord(FlagWordRecord* record, const uint8_t* bytes, uint32_t available, int version);
int PackFlagWordRecord(const FlagWordRecord* record, uint8_t* out, uint32_t capacity, uint32_t* length, int version);
void ResetTwoWordRecord(TwoWordRecord* record);
uint32_t UnpackTwoWordRecord(TwoWordRecord* record, const uint8_t* bytes, uint32_t available);
int PackTwoWordRecord(const TwoWordRecord* record, uint8_t* out, uint32_t capacity, uint32_t* length);
void ResetEightWordRecord(EightWordRecord* record);
uint32_t UnpackEightWordRecord(EightWordRecord* record, const uint8_t* bytes, uint32_t available);
int PackEightWordRecord(const EightWordRecord* record, uint8_t* out, uint32_t capacity, uint32_t* length);

// Stored records of the plexes.
struct Dttm { uint8_t mint = 0, hr = 0, dom = 0, mon = 0; uint16_t yr = 0; uint8_t wdy = 0; };
// bOffset is half the byte position of the run's record within its disk page, so that one byte
// reaches the whole page; 0 stands for no record.
struct RunOffset { uint8_t bOffset = 0; Phe phe; };  // BX
struct BookmarkFirst { int16_t ibkl = 0; uint16_t bits = 0; };  // BKF
struct FieldDescriptor { uint8_t ch = 0; uint8_t byte1 = 0; };  // FLD: flt for ch 0x13, else flags
// The members take 26 bytes when stored, with flags between the 32-bit values.
struct ShapeAnchor { int32_t spid = 0, xaLeft = 0, yaTop = 0, xaRight = 0, yaBottom = 0; uint16_t flags = 0; int32_t cTxbx = 0; };
struct DrawingAnchor { int32_t fc = 0; uint16_t ctxbx = 0; };  // FDOA

void ResetDateTime(Dttm* dttm);
void CopyDateTime(Dttm* to, const Dttm* from);
uint32_t UnpackDateTime(Dttm* dttm, const uint8_t* bytes, uint32_t available);
int PackDateTime(const Dttm* dttm, uint8_t* out, uint32_t capacity, uint32_t* length);
uint32_t BinTableEntrySize(int version);
uint32_t UnpackBinTableEntry(uint32_t* pn, const uint8_t* bytes, uint32_t available, int version);
int PackBinTableEntry(uint32_t pn, uint8_t* out, uint32_t capacity, uint32_t* length, int version);
uint32_t RunOffsetSize(int version);  // 13 from Word 97 on, 7 before
void ResetRunOffset(RunOffset* bx);
// The two unpack functions are fixed to the 7-byte and the 13-byte form, and the caller picks by
// version; PackRunOffset makes that choice itself.
uint32_t UnpackRunOffset6(RunOffset* bx, const uint8_t* bytes, uint32_t available);
uint32_t UnpackRunOffset97(RunOffset* bx, const uint8_t* bytes, uint32_t available);
int PackRunOffset(const RunOffset* bx, uint8_t* out, uint32_t capacity, uint32_t* length, int version);
uint32_t UnpackBookmarkFirst(BookmarkFirst* bkf, const uint8_t* bytes, uint32_t available);
int PackBookmarkFirst(const BookmarkFirst* bkf, uint8_t* out, uint32_t capacity, uint32_t* length);
void ResetFieldDescriptor(FieldDescriptor* fld);
uint32_t UnpackFieldDescriptor(FieldDescriptor* fld, const uint8_t* bytes, uint32_t available);
int PackFieldDescriptor(const FieldDescriptor* fld, uint8_t* out, uint32_t capacity, uint32_t* length);
void ResetShapeAnchor(ShapeAnchor* fspa);
uint32_t UnpackShapeAnchor(ShapeAnchor* fspa, const uint8_t* bytes, uint32_t available);
int PackShapeAnchor(const ShapeAnchor* fspa, uint8_t* out, uint32_t capacity, uint32_t* length);
void ResetDrawingAnchor(DrawingAnchor* fdoa);
uint32_t UnpackDrawingAnchor(DrawingAnchor* fdoa, const uint8_t* bytes, uint32_t available);
int PackDrawingAnchor(const DrawingAnchor* fdoa, uint8_t* out, uint32_t capacity, uint32_t* length);
