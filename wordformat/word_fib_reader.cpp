/*
 * Loads a Word file information block into three tables indexed as in Word 97, whichever layout
 * the stream holds, and writes them back. Read takes the 32-byte base first, since the version
 * derived from it selects the layout for the rest. In write mode Read only attaches the stream; on
 * a fresh reader CompleteTables must then run before the setters, which refuse entries not yet
 * present. Setters mark the reader dirty, and Flush, also called by the destructor, stores the
 * block, so the stream must outlive the reader.
 */
#include "wordformat/word_fib_reader.h"

#include <vector>

#include "base/byte_order.h"
#include "base/compound_file.h"
#include "base/compound_stream.h"
#include "wordformat/word_stream_bytes.h"
#include "wordformat/word_clx.h"

namespace {

// Where the Word 6/95 FIB keeps the 32-bit values: {index, offset, bytes}.
struct Word6Count { int index; uint32_t offset; uint32_t bytes; };
// The two-byte entries are not in file order: index 13 lies at 398 and index 15 at 396.
constexpr Word6Count kWord6Counts[] = {
    {0, 32, 4}, {3, 52, 4}, {4, 56, 4}, {5, 60, 4}, {6, 64, 4}, {7, 68, 4}, {8, 72, 4}, {9, 76, 4},
    {10, 80, 4}, {12, 394, 2}, {13, 398, 2}, {15, 396, 2}, {16, 400, 2},
};

// Indexes 0 to 72 without these four leave 69 pairs. An absent pair takes no room in the file, so
// its index must be tested before its offset is used.
bool Word6PairPresent(int i) { return i <= 72 && i != 40 && i != 41 && i != 50 && i != 55; }

// The bytes of the Word 6/95 FIB; its text starts after them.
constexpr uint32_t kWord6FibBytes = 682;

// The Word 6/95 offset of each present pair: the walk from 88 with its gaps.
uint32_t Word6PairOffset(int index) {
    // Pair 37 lies at 88 + 37 * 8 = 384 and pair 38 at 402, after a gap of 10 bytes that holds the
    // two-byte counts. The last pair, 72, lies at 674 and ends at 682, which is kWord6FibBytes.
    uint32_t at = 88;
    for (int i = 0; i < index; ++i) {
        if (!Word6PairPresent(i)) continue;
        at += 8;
        if (i == 37) at += 10;
        else if (i == 39) at += 16;
        else if (i == 49 || i == 54) at += 8;
    }
    return at;
}

// A FIB's bytes read as Word 6/95 hold together when the text starts after
// the Word 6 FIB and the tables every Word 6 file has (the stylesheet and
// both bin tables, of whole entries) lie after that start in the stream, as
// does a piece table the FIB names.
bool Word6LayoutHolds(const std::vector<uint8_t>& b, uint32_t streamSize) {
    // The caller must pass at least kWord6FibBytes bytes, as nothing below tests the size of b.
    const uint32_t fcMin = LoadU32(&b[24]);
    if (fcMin < kWord6FibBytes || fcMin >= streamSize) return false;
    for (int pair : {kFibStshf, kFibPlcfBteChpx, kFibPlcfBtePapx, kFibClx}) {
        const uint32_t at = Word6PairOffset(pair);
        const uint32_t fc = LoadU32(&b[at]), lcb = LoadU32(&b[at + 4]);
        // A length of 0 is allowed for the piece table alone, because a document need not have
        // one.
        if (pair == kFibClx && lcb == 0) continue;
        // The sum is taken in 64 bits; in 32 bits an fc of 0xFFFFFFF0 with a length of 0x20 would
        // wrap to 0x10 and pass.
        if (lcb == 0 || fc < fcMin || uint64_t(fc) + lcb > streamSize) return false;
        const bool binTable = pair == kFibPlcfBteChpx || pair == kFibPlcfBtePapx;
        // A bin table of n entries has n + 1 positions of 4 bytes and n page numbers of 2, so 6n +
        // 4 bytes: 10 for one entry, 16 for two.
        if (binTable && (lcb < 10 || (lcb - 4) % 6 != 0)) return false;
    }
    return true;
}

// Whether the storage of a Word stream holds a table stream ("0Table" or
// "1Table"); a stream outside a file has none to say.
bool HasTableStream(const CompoundStream* stream, bool* known) {
    const CompoundDirEntry* entry = stream->GetEntry();
    *known = entry && entry->parent;
    // The false answered here means undecided, not absent, so callers must look at known as well.
    if (!*known) return false;
    CompoundDirEntry* storage = entry->parent;
    return storage->FindChild(L"0Table", false) || storage->FindChild(L"1Table", false);
}

// Adds with a ceiling: 0xFFFFFFF0 + 0x20 gives 0xFFFFFFFF.
uint32_t AddHeld(uint32_t a, uint32_t b) {
    uint64_t sum = uint64_t(a) + b;
    return sum > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(sum);
}

// Fills exactly 32 bytes, at the offsets from which ReadBase loads the same fields.
void StoreBase(const FibBase& b, uint8_t* out) {
    StoreU16(out + 0, b.wIdent);
    StoreU16(out + 2, b.nFib);
    StoreU16(out + 4, b.product);
    StoreU16(out + 6, b.lid);
    StoreU16(out + 8, b.pnNext);
    StoreU16(out + 10, b.flags);
    StoreU16(out + 12, b.nFibBack);
    StoreU32(out + 14, b.lKey);
    out[18] = b.envr;
    out[19] = b.flags2;
    StoreU16(out + 20, b.characterSet);
    StoreU16(out + 22, b.tableCharacterSet);
    StoreU32(out + 24, b.fcMin);
    StoreU32(out + 28, b.fcMac);
}

// Succeeds only when the seek lands on the offset itself and every byte is written. The stream
// must not be null, which Flush tests before.
int WriteAt(CompoundStream* stream, uint32_t offset, const void* bytes, uint32_t n) {
    if (stream->Seek(int32_t(offset), 0) != int32_t(offset)) return 0;
    return stream->Write(bytes, n) == n;
}

}  // namespace

void ResetFibBase(FibBase* base, int version) {
    if (!base || version < 6) return;
    *base = FibBase{};
    // The defaults of FibBase carry flag bits of the newer format, so both flag fields start from
    // 0 and the branch for version 8 and later sets what it needs.
    base->flags = 0;
    base->flags2 = 0;
    if (version >= 8) {
        base->product = version >= 10 ? 0x4035 : 0x0049;
        base->flags = kFibWhichTableStream | kFibExtChar;
    } else {
        base->wIdent = 0xA5DC;
        base->nFib = version == 7 ? 104 : 101;
        base->nFibBack = 101;
        base->product = version == 7 ? 0xE063 : 0xC03D;
        // Text begins at 768, past the 682 bytes of the Word 6/95 block, and is empty as both ends
        // are equal.
        base->fcMin = base->fcMac = 768;
    }
}

int GetFibBaseVersion(const FibBase& b) {
    // This identifier decides alone, before nFib is looked at.
    if (b.wIdent == 0x37FE) return 5;
    if (b.nFib < 101) return 2;
    if (b.nFib <= 103) return 6;
    if (b.nFib <= 105) return 7;
    // From nFib 106 on, the top three bits of product tell the version: 0x2039 gives 1 and so 9,
    // 0x6071 gives 3 and so 11. Higher values are held at 11.
    int v = 8 + (b.product >> 13);
    return v > 11 ? 11 : v;
}

FibReader::FibReader() = default;

// The result of this last write is lost, so a caller who must know whether it worked calls Flush
// first.
FibReader::~FibReader() { Flush(); }

int32_t FibReader::Release() {
    if (refCount > 0) --refCount;
    // The count is copied because the member is gone once the object has deleted itself.
    int32_t left = refCount;
    if (left == 0) delete this;
    return left;
}

// Answers null until the pairs have been read or completed. The pointer leads into the reader's
// own table, so a later SetTablePair shows through it.
const uint32_t* FibReader::GetTablePair(int index) const {
    return index >= 0 && index < pairPresent ? pairs[index] : nullptr;
}

// The sub-documents follow each other in one range of character positions, so a start is the sum
// of the lengths before it. With 100 characters of text, 20 of footnotes and 5 of headers,
// comments (kind 5) start at 125. The count kFibCcpMcr takes no part in the sum.
uint32_t FibReader::GetStoryStart(int kind) const {
    if (!stream) return 0;
    static const int kOrder[] = {kFibCcpText, kFibCcpFtn, kFibCcpHdd, kFibCcpAtn, kFibCcpEdn, kFibCcpTxbx, kFibCcpHdrTxbx};
    static const int kKinds[] = {1, 2, 3, 5, 6, 7, 8};
    uint32_t at = 0;
    for (int i = 0; i < 7; ++i) {
        if (kKinds[i] == kind) return kind == kWordStoryMain ? 0 : at;
        at = AddHeld(at, GetCount(kOrder[i]));
    }
    return 0;
}

uint32_t FibReader::GetStoryEnd(int kind) const {
    if (!stream) return 0;
    // Indexed by story kind; -1 marks the kinds 0 and 4, which have no count. The end is one past
    // the last character, so 7 characters of comments starting at 125 end at 132.
    static const int kCount[9] = {-1, kFibCcpText, kFibCcpFtn, kFibCcpHdd, -1, kFibCcpAtn, kFibCcpEdn, kFibCcpTxbx, kFibCcpHdrTxbx};
    if (kind < 1 || kind > 8 || kCount[kind] < 0) return 0;
    return AddHeld(GetStoryStart(kind), GetCount(kCount[kind]));
}

// Resets the base first, so a stream shorter than 32 bytes leaves defaults and no values from an
// earlier read.
int FibReader::ReadBase(CompoundStream* from) {
    *static_cast<FibBase*>(this) = FibBase{};
    std::vector<uint8_t> b;
    if (!ReadStreamRange(from, 0, 32, &b)) return 0;
    wIdent = LoadU16(&b[0]);
    nFib = LoadU16(&b[2]);
    product = LoadU16(&b[4]);
    lid = LoadU16(&b[6]);
    pnNext = LoadU16(&b[8]);
    flags = LoadU16(&b[10]);
    nFibBack = LoadU16(&b[12]);
    lKey = LoadU32(&b[14]);
    envr = b[18];
    flags2 = b[19];
    characterSet = LoadU16(&b[20]);
    tableCharacterSet = LoadU16(&b[22]);
    fcMin = LoadU32(&b[24]);
    fcMac = LoadU32(&b[28]);
    return 1;
}

// Walks three arrays, each led by its own count. With the usual counts of 14 and 22, csw lies at
// 32, cslw at 62 and cbRgFcLcb at 152, the defaults of the position members.
int FibReader::ReadWord97(CompoundStream* from) {
    std::vector<uint8_t> b;
    // The counts rise only after their array has been loaded, so a read that stops halfway does
    // not report entries it never got.
    shortPresent = longPresent = pairPresent = 0;
    if (!ReadStreamRange(from, 32, 2, &b)) return 0;
    csw = LoadU16(b.data());
    uint32_t at = 34;
    // Only as many values are kept as the table holds, but the next offset below uses the stored
    // csw, so a longer array is stepped over correctly.
    uint32_t n = csw < kShortCount ? csw : kShortCount;
    if (!ReadStreamRange(from, at, 2 * n, &b)) return 0;
    for (uint32_t i = 0; i < n; ++i) shortValues[i] = LoadU16(&b[2 * i]);
    shortPresent = int(n);
    at = 2u * csw + 34;
    if (!ReadStreamRange(from, at, 2, &b)) return 0;
    cslw = LoadU16(b.data());
    n = cslw < kLongCount ? cslw : kLongCount;
    if (!ReadStreamRange(from, at + 2, 4 * n, &b)) return 0;
    for (uint32_t i = 0; i < n; ++i) longValues[i] = LoadU32(&b[4 * i]);
    longPresent = int(n);
    at = 4u * cslw + 2u * csw + 36;
    if (!ReadStreamRange(from, at, 2, &b)) return 0;
    cbRgFcLcb = LoadU16(b.data());
    n = cbRgFcLcb < kPairCount ? cbRgFcLcb : kPairCount;
    if (!ReadStreamRange(from, at + 2, 8 * n, &b)) return 0;
    for (uint32_t i = 0; i < n; ++i) {
        pairs[i][0] = LoadU32(&b[8 * i]);
        pairs[i][1] = LoadU32(&b[8 * i + 4]);
    }
    pairPresent = kPairCount;
    return 1;
}

int FibReader::ReadWord6(CompoundStream* from) {
    // A FIB that its stream cuts short keeps the fields it has; the
    // missing ones read as 0 (no tables, no text past the stream).
    std::vector<uint8_t> b(kWord6FibBytes, 0);
    // The 32 bytes of the base are the least accepted; a shorter tail is covered by the zeros
    // already in b.
    if (from->Seek(0, 0) != 0 || from->Read(b.data(), kWord6FibBytes) < 32) return 0;
    // The Word 97 sizes are set because the values are placed under Word 97 indexes.
    csw = 14;
    cslw = 22;
    cbRgFcLcb = 108;
    for (const Word6Count& c : kWord6Counts)
        longValues[c.index] = c.bytes == 4 ? LoadU32(&b[c.offset]) : LoadU16(&b[c.offset]);
    // The same four words also serve as short values, besides being widened into the 32-bit table
    // above.
    shortValues[5] = LoadU16(&b[394]);
    shortValues[6] = LoadU16(&b[398]);
    shortValues[8] = LoadU16(&b[396]);
    shortValues[9] = LoadU16(&b[400]);
    for (int i = 0; i < kPairCount; ++i) {
        if (!Word6PairPresent(i)) continue;
        uint32_t at = Word6PairOffset(i);
        pairs[i][0] = LoadU32(&b[at]);
        pairs[i][1] = LoadU32(&b[at + 4]);
    }
    shortPresent = kShortCount;
    longPresent = kLongCount;
    pairPresent = kPairCount;
    return 1;
}

int FibReader::Read(CompoundStream* from, int requestWrite) {
    if (!from) return 0;
    // Tested before any member changes, so a refused request leaves the reader as it was.
    if (requestWrite && !from->IsWritable()) return 0;
    writeMode = requestWrite ? 1 : 0;
    stream = from;
    if (writeMode) return 1;  // nothing is read for a FIB that is to be written
    if (!ReadBase(from)) return 0;
    int version = GetVersion();
    if (version == 6 || version == 7) return ReadWord6(from);
    // Versions 2 and 5 have just their base read, and that counts as success.
    if (version < 8 || version > 11) return 1;
    const int read97 = ReadWord97(from);
    if (read97 && csw == kShortCount && cslw == kLongCount) return 1;
    // A FIB that says Word 97 or later, without the counts every such FIB
    // has and without the table stream it needs, cannot be read as one; a
    // Word 6/95 file whose version field is damaged reads as Word 6 when the
    // Word 6 layout of its FIB holds together.
    bool known = false;
    // The other layout is tried only when the storage is known and has no table stream; a stream
    // outside a file keeps its Word 97 reading.
    if (!HasTableStream(from, &known) && known) {
        std::vector<uint8_t> b;
        if (ReadStreamRange(from, 0, kWord6FibBytes, &b) && Word6LayoutHolds(b, from->GetSize())) {
            // Makes GetVersion answer 6, so that ReadClx and other callers agree with the layout
            // read here. The tables are emptied next because ReadWord6 fills only some indexes and
            // would leave Word 97 values in the others.
            nFib = 101;
            for (auto& v : shortValues) v = 0;
            for (auto& v : longValues) v = 0;
            for (auto& p : pairs) p[0] = p[1] = 0;
            return ReadWord6(from);
        }
    }
    return read97;
}

// Detaches the stream without writing, so changes not yet flushed are dropped. The reference count
// stays.
void FibReader::Clear() {
    writeMode = 0;
    dirty = 0;
    stream = nullptr;
    csw = 14;
    cslw = 22;
    cbRgFcLcb = 108;
    cswPosition = 32;
    cslwPosition = 62;
    cbRgFcLcbPosition = 152;
    *static_cast<FibBase*>(this) = FibBase{};
    for (auto& v : shortValues) v = 0;
    for (auto& v : longValues) v = 0;
    for (auto& p : pairs) p[0] = p[1] = 0;
    shortPresent = longPresent = pairPresent = 0;
}

// In read mode a setter changes only the values in memory; nothing is marked and Flush writes
// nothing.
void FibReader::MarkDirty() {
    if (!writeMode) return;
    dirty = 1;
    if (stream && stream->GetFile()) stream->GetFile()->MarkDirty();
}

// Fills only the entries that are not present, so values already read or set are kept. Afterwards
// the setters accept every index of their tables.
int FibReader::CompleteTables() {
    for (int i = shortPresent; i < kShortCount; ++i) shortValues[i] = 0;
    // These three entries start at 0x000FFFFF instead of 0.
    for (int i = longPresent; i < kLongCount; ++i) longValues[i] = (i == 11 || i == 14 || i == 17) ? 0x000FFFFF : 0;
    for (int i = pairPresent; i < kPairCount; ++i) pairs[i][0] = pairs[i][1] = 0;
    shortPresent = kShortCount;
    longPresent = kLongCount;
    pairPresent = kPairCount;
    csw = 14;
    cslw = 22;
    cbRgFcLcb = 108;
    MarkDirty();
    return 1;
}

int FibReader::SetShortValue(int index, uint16_t value) {
    if (index < 0 || index >= shortPresent) return 0;
    shortValues[index] = value;
    MarkDirty();
    return 1;
}

int FibReader::SetCount(int index, uint32_t value) {
    if (index < 0 || index >= longPresent) return 0;
    longValues[index] = value;
    MarkDirty();
    return 1;
}

int FibReader::SetTablePair(int index, const uint32_t* pair) {
    if (!pair || index < 0 || index >= pairPresent) return 0;
    pairs[index][0] = pair[0];
    pairs[index][1] = pair[1];
    MarkDirty();
    return 1;
}

// Versions 8 to 11 share nFib 193 and differ only in product, whose top bits GetFibBaseVersion
// reads: 0x4055 gives 2 and so version 10.
void FibReader::SetVersion(int version) {
    switch (version) {
    case 2: nFib = 99; break;
    case 6: nFib = 101; break;
    case 7: nFib = 104; break;
    case 8: nFib = 193; product = 0x0049; break;
    case 9: nFib = 193; product = 0x2039; break;
    case 10: nFib = 193; product = 0x4055; break;
    case 11: nFib = 193; product = 0x6071; break;
    default: nFib = 193; break;
    }
    MarkDirty();
}

int FibReader::WriteBase() {
    uint8_t b[32];
    StoreBase(*this, b);
    return WriteAt(stream, 0, b, 32);
}

int FibReader::Flush() {
    // With nothing to write the answer is 1, the same as after a successful write.
    if (!writeMode || !dirty || !stream) return 1;
    int version = GetVersion();
    // Stays 0 for versions 2 and 5, which have no writer here, so their flush fails.
    int ok = 0;
    if (version == 6 || version == 7) {
        ok = WriteBase();
        for (const Word6Count& c : kWord6Counts) {
            uint8_t v[4];
            // The value is stored in full but only c.bytes of it are written, so a two-byte entry
            // keeps the low half: 0x00012345 goes out as 0x2345.
            StoreU32(v, longValues[c.index]);
            ok = ok && WriteAt(stream, c.offset, v, c.bytes);
        }
        for (int i = 0; ok && i < kPairCount; ++i) {
            if (!Word6PairPresent(i)) continue;
            uint8_t v[8];
            StoreU32(v, pairs[i][0]);
            StoreU32(v + 4, pairs[i][1]);
            ok = WriteAt(stream, Word6PairOffset(i), v, 8);
        }
    } else if (version >= 8 && version <= 11) {
        // The three arrays are written at full size whatever counts were read: 986 bytes, which
        // from 32 end at 1018, below the default fcMin of 1024.
        std::vector<uint8_t> b(2 + 2 * kShortCount + 2 + 4 * kLongCount + 2 + 8 * kPairCount);
        uint8_t* p = b.data();
        StoreU16(p, kShortCount);
        for (int i = 0; i < kShortCount; ++i) StoreU16(p + 2 + 2 * i, i < shortPresent ? shortValues[i] : 0);
        p += 2 + 2 * kShortCount;
        StoreU16(p, kLongCount);
        for (int i = 0; i < kLongCount; ++i) StoreU32(p + 2 + 4 * i, i < longPresent ? longValues[i] : 0);
        p += 2 + 4 * kLongCount;
        StoreU16(p, kPairCount);
        for (int i = 0; i < kPairCount; ++i) {
            StoreU32(p + 2 + 8 * i, i < pairPresent ? pairs[i][0] : 0);
            StoreU32(p + 6 + 8 * i, i < pairPresent ? pairs[i][1] : 0);
        }
        ok = WriteBase() && WriteAt(stream, cswPosition, b.data(), uint32_t(b.size()));
    }
    // A failed write stays dirty, so the next Flush, at the latest the one in the destructor,
    // tries again.
    dirty = !ok;
    return ok;
}

// The caller takes over the returned object; a failed load deletes it here.
WordClx* ReadClx(const FibReader* fib, CompoundStream* tableStream) {
    if (!fib || !tableStream) return nullptr;
    WordClx* clx = new WordClx;
    if (!clx->Load(fib->GetVersion(), tableStream, fib->GetTableOffset(kFibClx), fib->GetTableLength(kFibClx),
                   (fib->flags & kFibExtChar) ? 1 : 0, 0)) {
        delete clx;
        return nullptr;
    }
    return clx;
}
