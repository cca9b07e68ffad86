/*
 * Maps character positions to byte offsets in the text stream through a piece table, and reads,
 * rebuilds and writes the Clx block that holds it. WordClx walks the block's tagged parts, owns
 * the modifier lists and the table found there, and can make a one-piece table when a file stores
 * none. In memory the table uses the Word 97 form, in which a flag bit marks 8-bit text; packing
 * and flushing switch older documents back for the moment of output. Lookups remember the last
 * piece, so neighbouring positions need no new search.
 */
#include "wordformat/word_clx.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/byte_order.h"
#include "wordformat/word_descriptors.h"
#include "wordformat/word_generate_sprms.h"
#include "wordformat/word_sprm.h"
#include "wordformat/word_stream_bytes.h"
#include "wordformat/word_fib_reader.h"

int WordPieceTable::Load(uint32_t fc, uint32_t lcb, CompoundStream* from, int newVersion, int extendedCharacters,
                         int newWriteBack) {
    if (!Read(fc, lcb, 8, from, newWriteBack)) return 0;
    // A write-back load skips Prepare: offsets are not converted and textEnd is not set, which is
    // why GetTextEnd can work it out later.
    if (newWriteBack) {
        version = newVersion;
        extended = extendedCharacters;
        return 1;
    }
    return Prepare(newVersion, extendedCharacters);
}

int WordPieceTable::LoadBytes(const uint8_t* bytes, uint32_t lcb, int newVersion, int extendedCharacters) {
    if (!ReadBytes(bytes, lcb, 8)) return 0;
    return Prepare(newVersion, extendedCharacters);
}

int WordPieceTable::Prepare(int newVersion, int extendedCharacters) {
    version = newVersion;
    extended = extendedCharacters;
    // There is one more position than pieces, and the last one is the end of the text. An end of 0
    // means an empty table, which is refused.
    textEnd = GetPosition(count);
    if (textEnd == 0) return 0;
    // Older 8-bit documents store plain byte offsets. 0x600 becomes 0x40000C00, which Decode
    // halves back to 0x600. This must run once per load, as a second pass would double the offsets
    // again. Double-byte documents keep their offsets, since an fc without the flag already means
    // 16-bit text.
    if (version < 8 && !extended) {
        for (int32_t i = 0; i < count; ++i) {
            uint8_t* e = elements.data() + size_t(i) * 8;
            StoreU32(e + 2, (LoadU32(e + 2) * 2) | kPieceCompressed);
        }
    }
    cacheIndex = 0;
    cacheStart = GetPosition(0);
    // An end of 0 makes the cache match nothing, so the next call searches and fills it with the
    // first piece.
    cacheEnd = 0;
    GetStreamOffset(cacheStart);
    return 1;
}

void WordPieceTable::Decode(uint32_t fc, uint32_t* offset, int* sixteenBit) const {
    if (fc & kPieceCompressed) {
        *offset = (fc & ~kPieceCompressed) / 2;
        *sixteenBit = 0;
    } else {
        *offset = fc;
        *sixteenBit = 1;
    }
}

uint32_t WordPieceTable::GetStreamOffset(uint32_t cp) {
    // The end position itself is accepted, so callers can ask where the text stops; anything
    // beyond it answers 0.
    if (cp > textEnd || count <= 0) return 0;
    if (cacheStart <= cp && cp < cacheEnd) return cacheOffset + (cp - cacheStart) * (cacheWide ? 2 : 1);
    int32_t i;
    uint32_t start, delta;
    if (GetDataAt(cp)) {
        i = FindIndex(cp);
        start = cp;
        delta = 0;
    } else {
        // Walks back from the end to the last piece that starts before cp. With positions 0, 10,
        // 25 and cp 12 it stops at piece 1, start 10, delta 2.
        i = count;
        while (GetPosition(i) >= cp && i != 0) --i;
        start = GetPosition(i);
        delta = cp - start;
    }
    const uint8_t* pcd = GetDataAt(start);
    uint32_t fc = pcd ? LoadU32(pcd + 2) : 0;
    uint32_t offset;
    int wide;
    Decode(fc, &offset, &wide);
    // The distance is in characters; 16-bit text takes two bytes for each.
    if (wide) delta *= 2;
    cacheIndex = i;
    cacheStart = start;
    cacheEnd = GetPosition(i + 1);
    // The offset belongs to cacheStart, without delta, because a later hit adds its own distance.
    cacheOffset = offset;
    cacheWide = wide;
    return offset + delta;
}

int32_t WordPieceTable::FindPiece(uint32_t cp) {
    if (cp >= GetTextEnd()) return -1;
    if (cacheStart <= cp && cp < cacheEnd) return cacheIndex;
    int32_t i = FindIndex(cp);
    if (i == -1) {
        i = count;
        while (GetPosition(i) >= cp && i != 0) --i;
    }
    // Called for its side effect: it moves the cache to this piece, so the next lookup inside it
    // returns at once.
    GetStreamOffset(GetPosition(i));
    cacheIndex = i;
    return i;
}

uint32_t WordPieceTable::GetPieceOffset(int32_t i, int* sixteenBit) {
    // A second cache, keyed by piece number and independent of the one for character positions.
    if (i == indexCachePiece && i >= 0) {
        if (sixteenBit) *sixteenBit = indexCacheWide;
        return indexCacheOffset;
    }
    const uint8_t* pcd = GetData(i);
    // The unsigned comparison also rejects negative indexes. On this path sixteenBit is left
    // untouched, so callers should initialise it.
    if (uint32_t(i) >= uint32_t(count) || !pcd) return 0;
    uint32_t offset;
    int wide;
    Decode(LoadU32(pcd + 2), &offset, &wide);
    indexCachePiece = i;
    indexCacheOffset = offset;
    indexCacheWide = wide;
    if (sixteenBit) *sixteenBit = wide;
    return offset;
}

uint32_t WordPieceTable::GetPieceStreamEnd(int32_t i) {
    if (uint32_t(i) >= uint32_t(count)) return 0;
    int wide = 0;
    uint32_t offset = GetPieceOffset(i, &wide);
    // A piece of 15 characters at 0x600 ends at 0x60F as 8-bit text and at 0x61E as 16-bit text.
    return offset + (GetPieceEnd(i) - GetPieceStart(i)) * (wide ? 2 : 1);
}

uint32_t WordPieceTable::GetTextEnd() {
    if (count <= 0) return 0;
    if (textEnd == 0) textEnd = GetPosition(count);
    return textEnd;
}

int WordPieceTable::GetPieceModifier(uint32_t cp, uint16_t* prm) {
    // With this bound checked first, FindPiece cannot answer -1 below.
    if (cp >= GetTextEnd()) return 0;
    int32_t i = FindPiece(cp);
    const uint8_t* pcd = GetData(i);
    if (!pcd) return 0;
    *prm = LoadU16(pcd + 6);
    return 1;
}

// Undoes the conversion made by Prepare, 0x40000C00 back to 0x600. It changes the elements in
// place, so PackTable and FlushTable save them first and put them back whether or not the output
// succeeded; lookups would otherwise take the offsets for 16-bit text.
void WordPieceTable::RestoreWord6Offsets() {
    if (version >= 8 || extended) return;
    for (int32_t i = 0; i < count; ++i) {
        uint8_t* e = elements.data() + size_t(i) * 8;
        uint32_t fc = LoadU32(e + 2);
        if (fc & kPieceCompressed) StoreU32(e + 2, (fc & ~kPieceCompressed) / 2);
    }
}

int WordPieceTable::PackTable(uint8_t* out, uint32_t capacity, uint32_t* outSize) {
    // The stored form of an older document keeps its byte offsets; the
    // table in memory keeps the Word 97 form.
    std::vector<uint8_t> saved = elements;
    RestoreWord6Offsets();
    int result = Pack(out, capacity, outSize);
    elements = saved;
    return result;
}

int WordPieceTable::FlushTable() {
    // Having nothing to write counts as success.
    if (!writeBack || !dirty) return 1;
    std::vector<uint8_t> saved = elements;
    RestoreWord6Offsets();
    int result = Flush();
    elements = saved;
    return result;
}

int32_t WordPieceTable::Release() {
    // The count holds extra references beyond the first owner, so Release on an object without any
    // deletes it. After one AddRef it takes two calls.
    if (references > 0) return --references;
    delete this;
    return 0;
}

WordClx::~WordClx() { Reset(); }

void WordClx::Reset() {
    // Deleting the table may flush it, so its stream must still exist here. Pointers obtained from
    // GetPieceTable or GetGrpprl end with this call.
    delete pieces;
    pieces = nullptr;
    for (WordGrpprl* list : prcs) DeleteGrpprlItem(list, 0);
    prcs.clear();
    stream = nullptr;
    offset = length = 0;
}

int WordClx::Load(int newVersion, CompoundStream* from, uint32_t fc, uint32_t lcb, int extendedCharacters, int newWriteBack) {
    // Must come before the assignments, as it clears stream, offset and length.
    Reset();
    version = newVersion;
    stream = from;
    offset = fc;
    length = lcb;
    extended = extendedCharacters;
    writeBack = newWriteBack != 0;
    return Parse();
}

int WordClx::Parse() {
    if (!stream) return 0;
    std::vector<uint8_t> bytes;
    if (!ReadStreamRange(stream, offset, length, &bytes)) return 0;
    return ParseBytes(bytes.data(), length);
}

int WordClx::ParseBytes(const uint8_t* bytes, uint32_t lcb) {
    length = lcb;
    uint32_t pos = 0;
    bool readTable = false;
    while (pos < lcb) {
        uint8_t clxt = bytes[pos++];
        if (clxt == 0x01) {
            // pos never passes lcb, so comparing with the remainder cannot wrap, unlike adding an
            // untested length to pos.
            if (lcb - pos < 2) return 0;
            uint32_t cb = LoadU16(bytes + pos);
            pos += 2;
            if (cb > lcb - pos) return 0;
            WordGrpprl* list = new (std::nothrow) WordGrpprl;
            if (!list) return 0;
            if (!list->ParseBytes(bytes + pos, cb, version)) {
                delete list;
                return 0;
            }
            pos += cb;
            prcs.push_back(list);
        } else if (clxt == 0x02) {
            // A block may hold only one piece table; a second one fails the parse.
            if (readTable) return 0;
            delete pieces;
            pieces = new (std::nothrow) WordPieceTable;
            if (!pieces) return 0;
            if (lcb - pos < 4) {
                delete pieces;
                pieces = nullptr;
                return 0;
            }
            uint32_t plexLength = LoadU32(bytes + pos);
            pos += 4;
            if (plexLength > lcb - pos) return 0;
            if (!pieces->LoadBytes(bytes + pos, plexLength, version, extended)) return 0;
            // Remember where the plex lives for writing it back.
            pieces->Read(offset + pos, plexLength, 8, stream, 1);
            // Read was told to write back in order to record the range; the setting of this object
            // now replaces that.
            pieces->writeBack = writeBack;
            pos += plexLength;
            readTable = true;
        }
    }
    return 1;
}

int WordClx::BuildPieceTable(const FibReader* fib, uint32_t streamBytes, uint32_t runsEnd) {
    if (version == 0 || !fib) return 0;
    Pcd pcd;
    ResetPieceDescriptor(&pcd);
    pcd.fc = fib->fcMin;
    // Summed in 64 bits so that large damaged counts do not wrap to a small, plausible total.
    uint64_t counted = 1;
    for (int i = 3; i <= 10; ++i) counted += fib->GetCount(i);
    // Damaged counts name no more text than the stream holds after fcMin,
    // and no more than the paragraph runs cover where they are known.
    const uint32_t width = (fib->flags & kFibExtChar) ? 2 : 1;
    uint64_t held = streamBytes > fib->fcMin ? (streamBytes - fib->fcMin) / width : 0;
    // With fcMin 1536, a stream of 10000 bytes and 8-bit text, 8464 characters fit. A count of
    // 50000 exceeds that, so a runsEnd of 5000 lowers the limit to 3464.
    if (counted > held && runsEnd > fib->fcMin && runsEnd <= streamBytes) held = (runsEnd - fib->fcMin) / width;
    const uint32_t textLength = uint32_t(std::max<uint64_t>(1, std::min(counted, held)));
    // Word 6/95 files of the double-byte versions keep their text as 16-bit
    // units too (fExtChar): each unit a code of the text's code page.
    if (fib->flags & kFibExtChar) {
        extended = 1;
    } else {
        // Prepare is not run on this table, so the Word 97 form is made here.
        pcd.fc = pcd.fc * 2 | kPieceCompressed;
        extended = 0;
    }
    delete pieces;
    pieces = new (std::nothrow) WordPieceTable;
    if (!pieces) return 0;
    uint8_t element[8];
    PackPieceDescriptor(&pcd, element, 8, nullptr);
    // The plex starts five bytes into the block, after the tag byte and the 4-byte length, as
    // Write lays it out.
    if (!pieces->Read(offset + 5, 0, 8, stream, 1) || !pieces->AddEntry(element, 0, nullptr) ||
        !pieces->SetLastPosition(textLength))
        return 0;
    pieces->version = version;
    pieces->extended = extended;
    pieces->textEnd = textLength;
    pieces->MarkWriteBack(writeBack);
    return 1;
}

WordGrpprl* WordClx::GetGrpprl(int32_t i) const {
    return i >= 0 && size_t(i) < prcs.size() ? prcs[i] : nullptr;
}

uint32_t WordClx::GetByteSize() {
    uint32_t total = 0;
    // Each list has three bytes in front, a tag and a 2-byte length; the table has five. A 10-byte
    // list and a 16-byte table make 34.
    for (WordGrpprl* list : prcs) total += 3 + uint32_t(list->GetByteSize());
    if (pieces) total += 5 + pieces->GetByteSize();
    length = total;
    return total;
}

int WordClx::Write() {
    uint32_t size = GetByteSize();
    if (size == 0 || !stream) return 0;
    std::vector<uint8_t> bytes(size);
    uint32_t at = 0;
    for (WordGrpprl* list : prcs) {
        uint32_t n = 0;
        bytes[at] = 0x01;
        if (!list->Pack(bytes.data() + at + 3, size - at - 3, &n)) return 0;
        // Filled in after packing, because only then is the length known.
        StoreU16(bytes.data() + at + 1, uint16_t(n));
        at += 3 + n;
    }
    if (pieces) {
        uint32_t n = 0;
        bytes[at] = 0x02;
        StoreU32(bytes.data() + at + 1, pieces->GetByteSize());
        if (!pieces->PackTable(bytes.data() + at + 5, size - at - 5, &n)) return 0;
        at += 5 + n;
    }
    return WriteStreamRange(stream, offset, bytes.data(), at);
}
