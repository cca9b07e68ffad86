/*
 * Keeps shape ids beside object pointers in one flat array, converts 16.16 fixed-point numbers,
 * and owns the memory behind an array property. Lookups scan the pairs in the order they were
 * added, so their cost grows with the drawing. An array property needs its count and element size
 * set before Allocate, which sizes the block from them.
 */
#include "officedrawing/shape_values.h"

#include <cstring>

#include "base/memory.h"

namespace {
constexpr int32_t kFirstCapacity = 50;
constexpr int32_t kGrowth = 10;
}  // namespace

ShapeIdMap::ShapeIdMap() {
    pairs_ = static_cast<Pair*>(AllocMem(sizeof(Pair) * kFirstCapacity, 0));
    capacity_ = pairs_ ? kFirstCapacity : 0;
}

ShapeIdMap::~ShapeIdMap() { FreeMem(pairs_); }

int32_t ShapeIdMap::Add(uint32_t shapeId, DrawObject* object) {
    if (count_ >= capacity_) return -1;
    pairs_[count_] = Pair{shapeId, object};
    const int32_t index = count_++;
    // The array always keeps one spare pair.
    if (count_ == capacity_) {
        // Adding pair 50 grows the array to 60 at once. If that fails, the capacity stays as it
        // was: this pair is kept and the next Add returns -1.
        Pair* grown = static_cast<Pair*>(ReallocMem(pairs_, sizeof(Pair) * (capacity_ + kGrowth), 0));
        if (grown) {
            pairs_ = grown;
            capacity_ += kGrowth;
        }
    }
    return index;
}

uint32_t ShapeIdMap::GetIdAt(int32_t i) const { return i >= 0 && i < count_ ? pairs_[i].id : 0; }

DrawObject* ShapeIdMap::GetObjectAt(int32_t i) const { return i >= 0 && i < count_ ? pairs_[i].object : nullptr; }

DrawObject* ShapeIdMap::FindObject(uint32_t shapeId) const {
    if (!shapeId) return nullptr;
    for (int32_t i = 0; i < count_; ++i)
        if (pairs_[i].id == shapeId) return pairs_[i].object;
    return nullptr;
}

uint32_t ShapeIdMap::FindId(const DrawObject* object) const {
    if (!object) return 0;
    for (int32_t i = 0; i < count_; ++i)
        if (pairs_[i].object == object) return pairs_[i].id;
    return 0;
}

double FixedToDouble(int32_t v) {
    // Negating as unsigned keeps the lowest int32_t defined: its magnitude is 0x80000000 and the
    // result -32768.0.
    const uint32_t magnitude = v < 0 ? 0u - uint32_t(v) : uint32_t(v);
    double fraction = 0, weight = 1.0 / 65536;
    for (int bit = 0; bit < 16; ++bit, weight *= 2)
        if (magnitude & (1u << bit)) fraction += weight;
    const double result = double(magnitude >> 16) + fraction;
    return v < 0 ? -result : result;
}

int32_t DoubleToFixed(double x) {
    const bool negative = x < 0;
    double magnitude = negative ? -x : x;
    if (magnitude >= 32768.0) magnitude = 32767.0 + 65535.0 / 65536;  // the largest that fits
    const uint32_t whole = uint32_t(magnitude);
    double fraction = magnitude - whole;
    uint32_t bits = 0;
    for (int i = 0; i < 16; ++i) {
        fraction *= 2;
        bits <<= 1;
        if (fraction >= 1) bits |= 1, fraction -= 1;
    }
    // 1.75 has whole 1 and bits 0xC000, which gives 0x1C000 = 114688.
    const int32_t result = int32_t(whole << 16 | bits);
    return negative ? -result : result;
}

void ComplexArray::Init() {
    count = allocated = elementSize = 0;
    data = nullptr;
}

// An element size of 0xFFF0 reads as -16, so three elements give -48 and Allocate returns no
// block.
int32_t ComplexArray::GetByteSize() const { return int32_t(int16_t(count)) * int32_t(int16_t(elementSize)); }

uint8_t* ComplexArray::Allocate() {
    FreeMem(data);
    data = nullptr;
    const int32_t size = GetByteSize();
    if (size > 0) data = static_cast<uint8_t*>(AllocMem(size, 0));
    return data;
}

uint8_t* ComplexArray::GetElement(int32_t i) const { return data ? data + i * elementSize : nullptr; }

// Init also zeroes the counts and the pointer, so a second Free, or the destructor after it, finds
// only a null pointer.
void ComplexArray::Free() {
    FreeMem(data);
    Init();
}
