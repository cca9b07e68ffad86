// Small types shared by the Office Drawing reader and the property sets:
// the map from shape ids to drawing objects, 16.16 fixed-point values, the
// in-memory image of an array property and the {present, value} slot of an
// optional property.
#pragma once
#include <cstdint>

#include "docstruct/property_slot.h"

class DrawObject;

// Shape id to drawing object for one drawing. It holds no references, so it
// is valid only while the objects live.
class ShapeIdMap {
public:
    ShapeIdMap();
    ~ShapeIdMap();
    ShapeIdMap(const ShapeIdMap&) = delete;
    ShapeIdMap& operator=(const ShapeIdMap&) = delete;

    // Appends a pair (duplicates allowed; lookups find the first); its index,
    // or -1 without memory.
    int32_t Add(uint32_t shapeId, DrawObject* object);
    void Clear() { count_ = 0; }
    int32_t GetCount() const { return count_; }
    int32_t GetCapacity() const { return capacity_; }
    uint32_t GetIdAt(int32_t i) const;
    DrawObject* GetObjectAt(int32_t i) const;
    // None for id 0 or when absent.
    DrawObject* FindObject(uint32_t shapeId) const;
    // 0 for no object or when absent.
    uint32_t FindId(const DrawObject* object) const;

private:
    struct Pair {
        uint32_t id;
        DrawObject* object;
    };
    Pair* pairs_ = nullptr;
    int32_t count_ = 0;
    int32_t capacity_ = 0;
};

// v / 65536, computed on the magnitude and negated for a negative value.
double FixedToDouble(int32_t v);
// The integer part of |x| shifted left by 16, with the first 16 binary
// digits of its fraction (truncated), negated for x < 0.
int32_t DoubleToFixed(double x);

// The value of an array property: the three counts of the stored array
// header, unchanged, and the owned data.
struct ComplexArray {
    uint16_t count = 0;
    uint16_t allocated = 0;
    uint16_t elementSize = 0;
    uint8_t* data = nullptr;

    ComplexArray() = default;
    ~ComplexArray() { Free(); }
    ComplexArray(const ComplexArray&) = delete;
    ComplexArray& operator=(const ComplexArray&) = delete;

    void Init();
    // count x element size, each read as a signed 16-bit number.
    int32_t GetByteSize() const;
    // A block of GetByteSize() bytes, stored and returned; none when that
    // size is not positive or memory is short.
    uint8_t* Allocate();
    // data + i x element size; none without data (callers keep i below the
    // count).
    uint8_t* GetElement(int32_t i) const;
    void Free();
};

// One optional property value of a shape: given or not, and the value (its
// default while not given).
using OptionalValue = PropertySlot<int32_t>;
