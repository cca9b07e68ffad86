// Broken metafiles: a metafile of every kind of record, damaged at random
// in its bytes, cut short and given lying sizes, must end with an error or
// a picture in bounded time and memory.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/support/metafile_render.h"
#include "tests/support/metafile_writer.h"

namespace {

std::vector<uint8_t> EveryKind() {
    MetafileWriter w = MetafileWriter::Placeable(0, 0, 2000, 1000, 1440);
    w.WindowOrg(0, 0).WindowExt(2000, 1000).SetMapMode(8).ViewportExt(1000, 500);
    w.Pen(1, 3, 0x102030).Brush(2, 0x00FF00, 3).Rectangle(10, 10, 500, 400);
    w.Font(120, 450, "Arial").Record(0x0102, {1}).Text(100, 100, "Hello");
    w.ExtText(200, 300, "abc", {40, 40, 40}, 4, std::vector<int16_t>{0, 0, 900, 900}.data());
    w.PolyPolygon({{0, 0, 100, 0, 100, 100}, {20, 20, 80, 20, 80, 80, 20, 80}});
    w.CreateRegion({{0, 50, 0, 100, 200, 300}, {50, 90, 0, 300}});
    // Entry 3 is the region: pen, brush and font took 0 to 2, so another object created before it
    // would shift these indexes.
    w.Record(0x0228, {3, 1}).Record(0x012C, {3}).Record(0x0429, {3, 1, 3, 3});
    w.Record(0x0817, {0, 500, 500, 0, 600, 600, 0, 0}).Record(0x081A, {0, 500, 500, 0, 600, 600, 0, 0});
    // The save and the restore of -1 bracket the 300 x 300 clip, so that it does not cut the
    // records that follow.
    w.Record(0x001E, {}).Record(0x0416, {300, 300, 0, 0}).Record(0x0418, {400, 400, 0, 0}).Record(0x0127, {0xFFFF});
    w.StretchDib(0, 0, 300, 300, 0, 0, 2, 2, MetafileWriter::Dib24(2, 2, {0xFF0000, 0xFF00, 0xFF, 0}));
    std::vector<uint8_t> pattern = MetafileWriter::Dib24(8, 8, std::vector<uint32_t>(64, 0x808080));
    std::vector<uint16_t> brush = {0, 0};
    // Joins bytes in pairs, low byte first, and so needs an even length; 8 pixels of 3 bytes give
    // rows of 24.
    for (size_t i = 0; i < pattern.size(); i += 2) brush.push_back(uint16_t(pattern[i] | pattern[i + 1] << 8));
    w.Record(0x0142, brush).Rectangle(600, 600, 900, 900);
    w.Record(0x0548, {1, 0, 0, 50, 50}).Record(0x041F, {0xFF, 0, 5, 5});
    w.Record(0x0410, {1, 2, 1, 2}).Record(0x0626, {9, 4, 0, 0});
    return w.Finish();
}

TEST(MetafileHostile, DamagedMetafilesEndInBoundedTime) {
    const std::vector<uint8_t> base = EveryKind();
    const MetafileRender clean = RenderMetafile(base, 65536);
    // The undamaged file has to draw, or the rounds might only exercise one early error.
    ASSERT_EQ(clean.error, 0);
    ASSERT_FALSE(clean.image.pixels.empty());
    // The fixed seed gives the same damage on each run, so a failing round can be repeated by its
    // number.
    uint32_t seed = 20261215;
    auto next = [&](uint32_t range) {
        seed = seed * 1664525 + 1013904223;
        // The low 8 bits are dropped because they repeat quickly in such a generator: the lowest
        // one just alternates.
        return (seed >> 8) % range;
    };
    int errors = 0, pictures = 0;
    double slowest = 0, largest = 0;
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bytes = base;
        const uint32_t kind = round % 3;
        if (kind == 0) {
            // One to eight bytes are overwritten, none of them in the 22-byte placeable header.
            for (uint32_t k = 0, n = 1 + next(8); k < n; ++k) bytes[22 + next(uint32_t(bytes.size() - 22))] = uint8_t(next(256));
        } else if (kind == 1) {
            // The placeable header stays whole and at least one byte is cut.
            bytes.resize(22 + next(uint32_t(bytes.size() - 22)));
        } else {
            // A record size word or a count made large.
            const size_t at = 40 + 2 * next(uint32_t((bytes.size() - 40) / 2));
            // Offset 40 is past both headers (22 + 18 bytes), and steps of 2 hit whole words,
            // which become 0x00FF to 0xFFFF.
            bytes[at] = 0xFF, bytes[at + 1] = uint8_t(next(256));
        }
        const MetafileRender r = RenderMetafile(bytes, 65536);
        (r.error ? errors : pictures)++;
        slowest = std::max(slowest, r.ms);
        largest = std::max(largest, r.peakMB);
        ASSERT_LT(r.ms, 3000.0) << "round " << round;
        ASSERT_LT(r.peakMB, 64.0) << "round " << round;
    }
    // Reached only when no round failed, so the two counts add up to 300; how they split is not
    // checked.
    std::printf("300 damaged metafiles: %d errors, %d pictures, slowest %.1f ms, largest %.2f MB\n", errors, pictures,
                slowest, largest);
}

}  // namespace
