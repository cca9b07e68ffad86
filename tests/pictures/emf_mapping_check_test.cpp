// Enhanced metafiles whose transforms turn the drawing at a scale that
// carries it billions of pixels away (the system's player takes tens of
// seconds over one such shape), or whose curves are far larger than the
// picture: the record that would bring the mapping there, or the curve, is
// left out when the metafile is checked, and the rest is kept.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/byte_order.h"
#include "base/memory.h"
#include "pictures/metafile_codec.h"

namespace {

struct Record {
    uint32_t type;
    std::vector<uint32_t> words;  // after type and size
};

uint32_t F(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

Record Transform(uint32_t type, float m11, float m12, float m21, float m22, uint32_t mode = 4) {
    Record r{type, {F(m11), F(m12), F(m21), F(m22), F(0), F(0)}};
    if (type == 36) r.words.push_back(mode);
    return r;
}
const Record kRectangle{43, {0, 0, 14031, 9921}};

// A font of the height and width given (the rest of its 332 bytes zero).
Record Font(int32_t height, int32_t width) {
    Record r{82, std::vector<uint32_t>(81, 0)};
    r.words[0] = 1;  // its slot
    r.words[1] = uint32_t(height);
    r.words[2] = uint32_t(width);
    return r;
}

// A pen and an extended pen (solid, no bitmap) of the width given.
Record Pen(int32_t width) { return Record{38, {1, 0, uint32_t(width), 0, 0}}; }
Record ExtPen(uint32_t width) { return Record{95, {1, 0, 0, 0, 0, 0x10000, width, 0, 0, 0, 0}}; }

// The reference device's size in pixels and millimetres.
struct Device {
    int32_t pixels[2] = {14031, 9921}, millimetres[2] = {297, 210};
};

std::vector<uint8_t> Emf(const std::vector<Record>& records, const Device& device = {}) {
    std::vector<uint8_t> b(88, 0);
    StoreU32(b.data(), 1);
    StoreU32(b.data() + 4, 88);
    StoreU32(b.data() + 16, 14031);  // bounds in device units
    StoreU32(b.data() + 20, 9921);
    for (int i = 0; i < 2; ++i) {
        StoreU32(b.data() + 72 + 4 * i, uint32_t(device.pixels[i]));
        StoreU32(b.data() + 80 + 4 * i, uint32_t(device.millimetres[i]));
    }
    StoreU32(b.data() + 24, 14031);  // frame in 0.01 mm
    StoreU32(b.data() + 28, 9921);
    StoreU32(b.data() + 40, 0x464D4520);
    StoreU32(b.data() + 44, 0x10000);
    StoreU32(b.data() + 56, 2);
    std::vector<Record> all = records;
    all.push_back({14, {0, 16, 20}});
    for (const Record& r : all) {
        const size_t at = b.size();
        b.resize(at + 8 + 4 * r.words.size());
        StoreU32(b.data() + at, r.type);
        StoreU32(b.data() + at + 4, uint32_t(8 + 4 * r.words.size()));
        for (size_t i = 0; i < r.words.size(); ++i) StoreU32(b.data() + at + 8 + 4 * i, r.words[i]);
    }
    StoreU32(b.data() + 48, uint32_t(b.size()));
    StoreU32(b.data() + 52, uint32_t(all.size() + 1));
    return b;
}

// The types of the records kept after the header, the end left out.
std::vector<uint32_t> Kept(const std::vector<Record>& records) {
    const std::vector<uint8_t> bytes = Emf(records);
    uint32_t size = 0;
    uint8_t* clean = SanitiseEnhancedMetafile(bytes.data(), uint32_t(bytes.size()), &size);
    std::vector<uint32_t> types;
    if (!clean) return types;
    for (uint32_t at = 88; at + 8 <= size && LoadU32(clean + at) != 14; at += LoadU32(clean + at + 4))
        types.push_back(LoadU32(clean + at));
    FreeMem(clean);
    return types;
}

TEST(EmfMappingCheck, TurnedMappingsPastTheScaleAreLeftOut) {
    const Record mapMode{17, {8}}, window{9, {1, 1}}, hugeViewport{11, {2000000000, 2000000000}};
    const struct {
        const char* what;
        std::vector<Record> records;
        std::vector<uint32_t> kept;
    } cases[] = {
        {"turned at 1e12 (a damaged transform)", {Transform(36, 0.55f, -0.32f, 0.32f, -1.8e38f, 2), kRectangle}, {43}},
        {"turned at 1e10, set", {Transform(35, 0.55f, -0.3f, 0.3f, 1e10f), kRectangle}, {43}},
        {"turned at a drawing's scale", {Transform(35, 0.55f, -0.3f, 0.3f, 0.55f), kRectangle}, {35, 43}},
        {"scaled far but not turned", {Transform(35, 1e12f, 0, 0, 1e12f), kRectangle}, {35, 43}},
        {"no number", {Transform(35, NAN, 0, 0, 1), Transform(35, 1, 0, 0, INFINITY), kRectangle}, {43}},
        {"extents far, then turned", {mapMode, window, hugeViewport, Transform(35, 0.55f, -0.3f, 0.3f, 0.55f), kRectangle},
         {17, 9, 11, 43}},
        {"turned, then extents far", {Transform(35, 0.55f, -0.3f, 0.3f, 0.55f), mapMode, window, hugeViewport, kRectangle},
         {35, 17, 9, 43}},
        {"turned far by steps", {Transform(35, 8, 1, 1, 8), Transform(36, 10, 0, 0, 10, 2), Transform(36, 100, 0, 0, 100, 3),
                                            kRectangle},
         {35, 36, 43}},
        // A restored context drops the scale saved before it.
        {"scale restored", {Transform(35, 8, 1, 1, 8), {33, {}}, Transform(36, 10, 0, 0, 10, 2), {34, {uint32_t(-1)}},
                            Transform(36, 10, 0, 0, 10, 2), kRectangle},
         {35, 33, 36, 34, 36, 43}},
        {"identity after a far one", {Transform(35, 1e12f, 1, 1, 1), Transform(36, 0, 0, 0, 0, 1), kRectangle}, {36, 43}},
        // Letters up to twice the picture's size are kept (by the mapping
        // when they are made), not past it.
        {"fonts", {Font(-400, 0), Font(-20000000, 0), Font(-400, 200000000), Font(-28000, 0)}, {82, 82}},
        {"a font made far by the mapping", {Transform(35, 1000, 0, 0, 1000), Font(-400, 0)}, {35}},
        // So are pens up to twice the picture's width (one 3.4 billion
        // units wide, a damaged value, took the system minutes to draw).
        {"pens", {Pen(6), Pen(int32_t(0xCC000006)), Pen(28000), Pen(-29000), ExtPen(50), ExtPen(0xCC000006)}, {38, 38, 95}},
        {"a pen made wide by the mapping", {Transform(35, 1000, 0, 0, 1000), Pen(50), ExtPen(50)}, {35}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Kept(c.records), c.kept);
    }
}

// Curves (ellipses, arcs, chords, pies, rounded corners) a thousand times
// the picture's size are left out: the system walks every row of them,
// clipped or not. Rectangles and polygons cost it nothing and stay.
TEST(EmfMappingCheck, CurvesFarLargerThanThePictureAreLeftOut) {
    constexpr uint32_t kFar = 100000000, kNear = 2 * 9921;
    const struct {
        const char* what;
        std::vector<Record> records;
        std::vector<uint32_t> kept;
    } cases[] = {
        {"ellipses", {{42, {0, 0, 100, kFar}}, {42, {0, 0, 100, kNear}}, {42, {uint32_t(-int32_t(kFar)), 0, 0, 100}}}, {42}},
        {"arc, chord, pie, arc to",
         {{45, {0, 0, 100, kFar, 0, 0, 100, 0}}, {46, {0, 0, 100, kFar, 0, 0, 100, 0}}, {47, {0, 0, 100, kFar, 0, 0, 100, 0}},
          {55, {0, 0, 100, kFar, 0, 0, 100, 0}}, {47, {0, 0, 100, kNear, 0, 0, 100, 0}}},
         {47}},
        {"angle arc by its radius", {{41, {50, 50, kFar / 2, F(0), F(90)}}, {41, {50, 50, 100, F(0), F(90)}}}, {41}},
        {"rounded corners, not the box", {{44, {0, 0, 100, kFar, 20, 20}}, {44, {0, 0, 100, kFar, 100, kFar}}}, {44}},
        {"rectangles and polygons stay", {{43, {0, 0, 100, kFar}}, {3, {0, 0, 100, 100, 2, 0, 0, 100, kFar}}}, {43, 3}},
        {"an ellipse made kFar by the mapping", {Transform(35, 10000, 0, 0, 10000), {42, {0, 0, 100, kNear}}}, {35}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Kept(c.records), c.kept);
    }
}

// A reference device of a few pixels a kilometre (one flipped bit) or
// thousands a micrometre is taken as a screen's 96 dpi of its pixels; real
// ones stay as they are.
TEST(EmfMappingCheck, ImpossibleReferenceDevicesAreMended) {
    const struct {
        const char* what;
        Device device;
        int32_t pixels[2], millimetres[2];
    } cases[] = {
        {"a printer", {{10205, 13181}, {216, 279}}, {10205, 13181}, {216, 279}},
        {"a screen", {{1024, 768}, {270, 203}}, {1024, 768}, {270, 203}},
        {"67 km tall", {{10205, 13181}, {216, 67109143}}, {10205, 13181}, {216, 3487}},
        {"no millimetres", {{1024, 768}, {0, -5}}, {1024, 768}, {271, 203}},
        {"no pixels", {{0, 2000000000}, {216, 279}}, {1024, 768}, {271, 203}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = Emf({kRectangle}, c.device);
        uint32_t size = 0;
        uint8_t* clean = SanitiseEnhancedMetafile(bytes.data(), uint32_t(bytes.size()), &size);
        ASSERT_TRUE(clean);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(int32_t(LoadU32(clean + 72 + 4 * i)), c.pixels[i]);
            EXPECT_EQ(int32_t(LoadU32(clean + 80 + 4 * i)), c.millimetres[i]);
        }
        FreeMem(clean);
    }
}

}  // namespace
