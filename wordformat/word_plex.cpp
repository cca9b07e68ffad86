/*
 * Holds a table of positions with one fixed-size element per piece, and reads, searches, edits and
 * stores it. The table is open while there are as many positions as entries, and complete once
 * SetLastPosition has added the closing one; AddEntry needs the open state, Pack and Write the
 * complete one. Edits mark the table dirty, and Flush, also called on destruction, stores it when
 * write-back is on. Two cached search results depend on the positions, so code that alters those
 * has to call Changed.
 */
#include "wordformat/word_plex.h"

#include <algorithm>
#include <cstring>

#include "base/byte_order.h"
#include "wordformat/word_stream_bytes.h"

namespace {
constexpr int32_t kBlockPositions = 2048;  // exact search probes block by block
}

WordPlc::~WordPlc() { Flush(); }

WordPlc::WordPlc(WordPlc&& from) noexcept { *this = static_cast<WordPlc&&>(from); }

WordPlc& WordPlc::operator=(WordPlc&& from) noexcept {
    if (this == &from) return *this;
    // Must come first: the old table goes to its own stream and offset, which the lines below
    // overwrite.
    Flush();
    elementSize = from.elementSize;
    count = from.count;
    streamOffset = from.streamOffset;
    byteLength = from.byteLength;
    stream = from.stream;
    dirty = from.dirty;
    writeBack = from.writeBack;
    positions.swap(from.positions);
    elements.swap(from.elements);
    Changed();
    from.Changed();
    from.positions.clear();
    from.elements.clear();
    from.elementSize = -1;
    from.count = 0;
    from.streamOffset = from.byteLength = 0;
    from.stream = nullptr;
    // With dirty off, the source's destructor has nothing to write, so the table is stored by its
    // new owner alone.
    from.dirty = from.writeBack = false;
    return *this;
}

void WordPlc::Clear() {
    count = 0;
    positions.clear();
    elements.clear();
    Changed();
}

// Forgets what the searches worked out. A gapTo of 0 can never be above p, which switches the
// shortcut in FindNextBoundary off.
void WordPlc::Changed() {
    ascending = -1;
    gapTo = 0;
}

bool WordPlc::Ascending() const {
    if (ascending < 0)
        ascending = int8_t(count > 0 && positions.size() == size_t(count) + 1 &&
                           std::is_sorted(positions.begin(), positions.end()));
    return ascending != 0;
}

int WordPlc::Read(uint32_t fc, uint32_t lcb, int32_t cb, CompoundStream* from, int newWriteBack) {
    streamOffset = fc;
    byteLength = lcb;
    elementSize = cb;
    if (from) stream = from;
    writeBack = newWriteBack != 0;
    // With write-back on, nothing is read: the call only notes where the table is to be stored
    // later, and the entries in memory stay as they are.
    if (writeBack) return 1;
    if (!stream) return 0;
    Clear();
    if (lcb == 0 || cb < 0) return 0;
    std::vector<uint8_t> bytes;
    if (!ReadStreamRange(stream, fc, lcb, &bytes)) return 0;
    return ReadBytes(bytes.data(), lcb, cb);
}

int WordPlc::ReadBytes(const uint8_t* bytes, uint32_t lcb, int32_t cb) {
    Clear();
    elementSize = cb;
    byteLength = lcb;
    if (!bytes || lcb < 4 || cb < 0) return 0;
    // One position more than there are elements: lcb 52 with 12-byte elements gives (52 - 4) / 16
    // = 3 pieces, from 4 positions (16 bytes) and 3 elements (36 bytes). Bytes left over by the
    // division are ignored, and cb 0 gives positions alone.
    uint32_t n = (lcb - 4) / (uint32_t(cb) + 4);
    if (n == 0 || n > 0x7FFFFFF) return 0;
    positions.resize(n + 1);
    for (uint32_t i = 0; i <= n; ++i) {
        positions[i] = LoadU32(bytes + 4 * i);
        if (i > 0 && positions[i] < positions[i - 1]) {
            // Positions that go down make no ranges: the table is absent.
            Clear();
            return 0;
        }
    }
    if (cb > 0) elements.assign(bytes + 4 * (n + 1), bytes + 4 * (n + 1) + size_t(cb) * n);
    count = int32_t(n);
    Changed();
    return 1;
}

uint32_t WordPlc::GetPosition(int32_t i) const {
    return i >= 0 && i <= count && size_t(i) < positions.size() ? positions[i] : 0;
}

const uint8_t* WordPlc::GetData(int32_t i) const {
    if (elementSize <= 0 || i < 0 || i >= count || elements.size() < size_t(count) * elementSize) return nullptr;
    return elements.data() + size_t(i) * elementSize;
}

// Finds an exact match only, and may return count, the closing position, which has no element;
// GetDataAt filters that out. Of several equal positions, whichever the halving meets first is
// returned.
int32_t WordPlc::FindIndex(uint32_t p) const {
    int32_t total = int32_t(positions.size());
    for (int32_t first = 0; first < total; first += kBlockPositions) {
        int32_t n = total - first < kBlockPositions ? total - first : kBlockPositions;
        const uint32_t* block = positions.data() + first;
        if (int32_t(block[0] - p) > 0 || int32_t(block[n - 1] - p) < 0) continue;
        int32_t lo = 0, hi = n;
        while (lo < hi - 1) {
            int32_t mid = (lo + hi) / 2;
            int32_t d = int32_t(block[mid] - p);
            if (d == 0) return first + mid;
            if (d < 0) lo = mid;
            else hi = mid;
        }
        // The halving never probes index 0 of the block, so a match there is found only here.
        if (block[lo] == p) return first + lo;
    }
    return -1;
}

const uint8_t* WordPlc::GetDataAt(uint32_t p) const {
    int32_t i = FindIndex(p);
    return i >= 0 && i < count ? GetData(i) : nullptr;
}

// A position past the end gets the last element and one before the start gets the first. With
// positions 0, 10, 20, 30, asking for 15 narrows lo to 1 and gives the element at 10.
const uint8_t* WordPlc::GetDataAtOrBefore(uint32_t p) const {
    if (const uint8_t* found = GetDataAt(p)) return found;
    if (count <= 0) return nullptr;
    uint32_t taken;
    if (p >= GetPosition(count)) {
        taken = GetPosition(count - 1);
    } else {
        int32_t lo = 0, hi = count;
        while (lo < hi - 1) {
            int32_t mid = (lo + hi) / 2;
            uint32_t at = GetPosition(mid);
            if (at == p) { lo = mid; break; }
            if (at < p) lo = mid;
            else hi = mid;
        }
        taken = GetPosition(lo);
    }
    return GetDataAt(taken);
}

uint32_t WordPlc::FindNextBoundary(uint32_t p) const {
    if (count <= 0) return kNoBoundary;
    // The text walk asks at every run: strictly between two positions the
    // answer found last holds.
    if (p > gapFrom && p < gapTo) return gapTo;
    int32_t i = FindIndex(p);
    // With positions 0, 10, 20, asking for 12 gives i = 1, remembers the gap 10 to 20 and returns
    // 20. Asking for 25 gives i = count and so no boundary; a p before the first position gives
    // -1, and the first position is returned.
    if (i == -1 && Ascending()) {
        // The last position at or before p, -1 when all stand after it, as
        // the walk down from the end below finds it: the text walk asks at
        // every run, and a long table walked each time grows with the text.
        i = int32_t(std::upper_bound(positions.begin(), positions.end(), p) - positions.begin()) - 1;
        if (i >= 0 && i < count) {
            gapFrom = positions[size_t(i)];
            gapTo = positions[size_t(i) + 1];
        }
    } else if (i == -1) {
        i = count;
        while (GetPosition(i) > p && i != 0) --i;
        if (i == 0 && GetPosition(0) > p) i = -1;
    }
    if (i == count) return kNoBoundary;
    return GetPosition(i + 1);
}

// A position equal to p counts too. When p stands before the whole table the walk stops at 0, so
// the first index is returned and not -1.
int32_t WordPlc::FindLastIndexBefore(uint32_t p) const {
    if (count <= 0) return -1;
    int32_t i = count;
    if (p >= GetPosition(count)) i = count - 1;
    else
        while (GetPosition(i) > p && i != 0) --i;
    return FindIndex(GetPosition(i));
}

int WordPlc::AddEntry(const uint8_t* element, uint32_t start, int32_t* index) {
    if (elementSize > 0 && !element) return 0;
    if (elementSize < 0) elementSize = 0;
    // Appending after a complete table would leave its final position
    // among the starts; entries go in before SetLastPosition.
    if (positions.size() != size_t(count)) return 0;
    positions.push_back(start);
    Changed();
    if (elementSize > 0) elements.insert(elements.end(), element, element + elementSize);
    if (index) *index = count;
    ++count;
    GetByteSize();
    dirty = true;
    return 1;
}

// Closes the table, or moves the closing position if there is one already. Without entries there
// is nothing to close, and 0 is returned.
int WordPlc::SetLastPosition(uint32_t p) {
    if (count == 0) return 0;
    if (positions.size() == size_t(count) + 1) positions[count] = p;
    else positions.push_back(p);
    Changed();
    dirty = true;
    return 1;
}

int WordPlc::RemoveLastPosition() {
    if (positions.size() != size_t(count) + 1) return 0;
    positions.pop_back();
    Changed();
    return 1;
}

int WordPlc::SetPosition(int32_t i, uint32_t p) {
    if (!writeBack || i < 0 || size_t(i) >= positions.size()) return 0;
    positions[i] = p;
    // The new value may break the ascending order; Ascending then answers false and
    // FindNextBoundary falls back to its walk from the end.
    Changed();
    dirty = true;
    return 1;
}

int WordPlc::SetStreamOffset(uint32_t fc) {
    if (!writeBack) return 0;
    streamOffset = fc;
    dirty = true;
    return 1;
}

// Positions are untouched, so the cached searches stay good and Changed is not needed.
int WordPlc::SetData(int32_t i, const uint8_t* element) {
    if (elementSize <= 0 || !element || i < 0 || i >= count) return 0;
    std::memcpy(elements.data() + size_t(i) * elementSize, element, elementSize);
    dirty = true;
    return 1;
}

// Counts the closing position even while the table is still open: 3 entries of 12 bytes give 3 *
// 16 + 4 = 52. An empty table takes 0 bytes, not 4.
uint32_t WordPlc::GetByteSize() {
    int32_t cb = elementSize > 0 ? elementSize : 0;
    byteLength = count == 0 ? 0 : uint32_t(count) * uint32_t(cb + 4) + 4;
    return byteLength;
}

int WordPlc::Pack(uint8_t* out, uint32_t capacity, uint32_t* outSize) {
    uint32_t size = GetByteSize();
    if (size == 0 || positions.size() != size_t(count) + 1) return 0;
    if (outSize) *outSize = size;
    if (!out) return 1;
    if (capacity < size) return 0;
    for (int32_t i = 0; i <= count; ++i) StoreU32(out + 4 * i, positions[i]);
    if (elementSize > 0) std::memcpy(out + 4 * (count + 1), elements.data(), size_t(count) * elementSize);
    return 1;
}

// An empty table counts as written without touching the stream; an open one fails in Pack.
int WordPlc::Write() {
    if (!stream) return 0;
    uint32_t size = GetByteSize();
    if (size == 0) return 1;
    std::vector<uint8_t> bytes(size);
    if (!Pack(bytes.data(), size, nullptr)) return 0;
    return WriteStreamRange(stream, streamOffset, bytes.data(), size);
}

int WordPlc::Flush() {
    if (!dirty || !writeBack) return 1;
    int written = Write();
    // A failed write leaves the table dirty, so a later Flush tries again.
    dirty = !written;
    return written;
}
