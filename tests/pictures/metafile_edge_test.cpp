// Edge cases of the metafile player and its raster device, from synthetic
// metafiles: regions and clips, text measurement and alignment, text on
// the canvas, bitmaps and the device's drawing rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "pictures/mf_player.h"
#include "pictures/mf_raster_device.h"
#include "tests/pictures/metafile_fixture.h"
#include "tests/support/metafile_writer.h"
#include "tests/support/test_paths.h"

namespace {

MetafileWriter& White(MetafileWriter& w, int16_t cx, int16_t cy) {
    return w.Record(0x061D, {0x0062, 0x00FF, uint16_t(cy), uint16_t(cx), 0, 0});
}

// What the player hands the text slot.
struct TextCall {
    TextArgs args;
    std::vector<int32_t> advances;
    std::string text;
};
std::vector<TextCall> textCalls;
void RecordText(MetafilePlayer*, const TextArgs* a, int32_t* advances) {
    TextCall c{*a, {}, a->text};
    if (advances) c.advances.assign(advances, advances + c.text.size() + 1);
    textCalls.push_back(c);
}

int CountColour(const RgbImage& image, uint32_t rgb) {
    int n = 0;
    for (uint32_t p : image.pixels) n += p == rgb;
    return n;
}

TEST(MetafileRegions, UnionDifferenceAndCoalescing) {
    PlayerFixture f(MetafileWriter::Plain().Finish());
    MetafilePlayer* p = f.player;
    PlayerRegion a, b, out;
    ASSERT_TRUE(InitPlayerRegion(p, &a, 8) && InitPlayerRegion(p, &b, 8) && InitPlayerRegion(p, &out, 8));
    struct Case {
        const char* what;
        RegionRect first, second;
        int operation;
        uint32_t count;
        uint16_t type;
        RegionRect firstRect;
    } cases[] = {
        {"stacked with equal edges coalesce to one", {0, 0, 10, 5}, {0, 5, 10, 9}, 2, 1, kRegionComplex, {0, 0, 10, 9}},
        {"overlapping in one band: one spanning rectangle", {0, 0, 10, 5}, {5, 0, 20, 5}, 2, 1, kRegionComplex, {0, 0, 20, 5}},
        {"an L shape keeps two bands", {0, 0, 10, 5}, {0, 5, 4, 9}, 2, 2, kRegionComplex, {0, 0, 10, 5}},
        {"a covering difference is empty", {2, 2, 4, 4}, {0, 0, 10, 10}, 4, 0, kRegionEmpty, {0, 0, 0, 0}},
        {"a hole splits the band", {0, 0, 10, 3}, {4, 0, 6, 3}, 4, 2, kRegionComplex, {0, 0, 4, 3}},
        {"intersection", {0, 0, 10, 10}, {5, 5, 20, 20}, 1, 1, kRegionComplex, {5, 5, 10, 10}},
        {"disjoint intersection is empty", {0, 0, 1, 1}, {5, 5, 6, 6}, 1, 0, kRegionEmpty, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SetRegionToRect(&a, &c.first);
        SetRegionToRect(&b, &c.second);
        EXPECT_EQ(a.type, kRegionRect);
        CombinePlayerRegions(p, &out, &a, &b, c.operation);
        EXPECT_EQ(out.count, c.count) << c.what;
        EXPECT_EQ(out.type, c.type) << c.what;
        if (c.count) {
            EXPECT_EQ(out.rects[0].left, c.firstRect.left) << c.what;
            EXPECT_EQ(out.rects[0].right, c.firstRect.right) << c.what;
            EXPECT_EQ(out.rects[0].bottom, c.firstRect.bottom) << c.what;
        }
    }
    // A region built from many scans stays quick (no work per rectangle over all earlier ones).
    std::vector<std::vector<int16_t>> scans;
    for (int16_t y = 0; y < 3000; ++y) scans.push_back({y, int16_t(y + 1), int16_t(y % 7), int16_t(y % 7 + 20), 40, 50});
    MetafileWriter w = MetafileWriter::Plain();
    w.CreateRegion(scans);
    PlayerFixture many(w.Finish());
    const DWORD start = GetTickCount();
    ASSERT_EQ(many.Scan(), 0);
    EXPECT_LT(GetTickCount() - start, 2000u);
    // Odd rectangle counts are bad format.
    MetafileWriter odd = MetafileWriter::Plain();
    odd.Record(0x06FF, {0, 6, 0, 0, 0, 1, 0, 0, 0, 0, 0, 3, 0, 5, 1, 2, 3, 3});
    PlayerFixture bad(odd.Finish());
    EXPECT_EQ(bad.Scan(), kPlayerBadFormat);
}

TEST(MetafileRegions, ClipsAndRegionRecordsOnTheCanvas) {
    MetafileWriter w = MetafileWriter::Plain();
    White(w, 100, 100);
    w.Brush(0, 0xFF0000);
    // Clip to 10..50 in x, then exclude does not apply (intersect first).
    w.Record(0x0416, {50, 50, 10, 10});  // IntersectClipRect bottom, right, top, left
    w.Rectangle(0, 0, 100, 100);
    w.Record(0x0416, {200, 200, 0, 0});
    w.Record(0x0220, {0, 40});  // OffsetClipRgn by (40, 0)
    w.Brush(0, 0x00FF00);
    w.Rectangle(0, 0, 100, 100);
    PlayerFixture f(w.Finish());
    ASSERT_EQ(f.Scan(), 0);
    ASSERT_EQ(f.Play(100, 100), 0);
    EXPECT_EQ(f.image.At(5, 5), 0xFFFFFFu);
    EXPECT_EQ(f.image.At(20, 20), 0xFF0000u);
    EXPECT_EQ(f.image.At(60, 20), 0x00FF00u);
    EXPECT_EQ(f.image.At(95, 95), 0xFFFFFFu);

    // Excluding from no clip leaves the clip empty: nothing is clipped.
    MetafileWriter x = MetafileWriter::Plain();
    White(x, 100, 100);
    x.Brush(0, 0x0000FF).Record(0x0415, {50, 50, 10, 10}).Rectangle(0, 0, 100, 100);
    PlayerFixture g(x.Finish());
    ASSERT_EQ(g.Scan(), 0);
    ASSERT_EQ(g.Play(100, 100), 0);
    EXPECT_EQ(g.image.At(20, 20), 0x0000FFu);

    // FillRegion of a union; FrameRegion 2 x 3 widens the bounds by 2 and 3.
    MetafileWriter r = MetafileWriter::Plain();
    White(r, 100, 100);
    r.CreateRegion({{10, 20, 10, 30}, {20, 30, 10, 30}});
    r.Brush(0, 0x123456);
    r.Record(0x0228, {0, 1});
    r.Record(0x0429, {0, 1, 3, 2});
    PlayerFixture h(r.Finish());
    ASSERT_EQ(h.Scan(), 0);
    ASSERT_EQ(h.Play(100, 100), 0);
    EXPECT_EQ(h.image.At(20, 15), 0x123456u);
    EXPECT_EQ(h.image.At(20, 25), 0x123456u);
    EXPECT_EQ(h.image.At(40, 25), 0xFFFFFFu);
    MetafileWriter fr = MetafileWriter::Plain();
    fr.CreateRegion({{10, 20, 10, 30}});
    fr.Brush(0, 0);
    fr.Record(0x0429, {0, 1, 3, 2});
    PlayerFixture k(fr.Finish());
    ASSERT_EQ(k.Scan(), 0);
    EXPECT_FLOAT_EQ(k.bounds[0], 8);
    EXPECT_FLOAT_EQ(k.bounds[1], 7);
    EXPECT_FLOAT_EQ(k.bounds[2], 32);
    EXPECT_FLOAT_EQ(k.bounds[3], 23);
}

TEST(MetafileText, AdvancesAlignmentsAndEscapement) {
    // 96 units an inch: pixel width 0.75, so advances of 10 become 7, 7, 8, 7, 8.
    MetafileWriter w = MetafileWriter::Placeable(0, 0, 960, 960, 96);
    w.Font(20, 0, "Arial");
    w.ExtText(100, 100, "abcde", {10, 10, 10, 10, 10});
    w.Record(0x012E, {2}).Text(500, 100, "right");
    w.Record(0x012E, {6}).Text(500, 200, "centre");
    w.Record(0x012E, {0}).Font(20, 900, "Times New Roman").Text(300, 500, "up");
    w.Record(0x02FB, {0, 0, 0, 0, 400, 0, 0, 0, 0, 'T' | 'i' << 8, 'm' | 'e' << 8, 's'});  // height 0
    w.Text(10, 10, "zero");
    w.ExtText(10, 20, "ab", {10});  // fewer advances than characters: none
    PlayerFixture f(w.Finish());
    ASSERT_EQ(f.Scan(), 0);
    textCalls.clear();
    f.player->device->DrawText = RecordText;
    ASSERT_EQ(f.Play(720, 720), 0);
    ASSERT_EQ(textCalls.size(), 6u);
    const TextCall& ext = textCalls[0];
    ASSERT_EQ(ext.advances.size(), 6u);
    const int32_t want[5] = {7, 7, 8, 7, 8};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ext.advances[i], want[i]) << i;
    EXPECT_FLOAT_EQ(ext.args.fontHeight, 15);
    EXPECT_FLOAT_EQ(ext.args.fontRatio, 0);
    // Right-aligned text ends at its reference point: the box's far corner.
    const TextCall& right = textCalls[1];
    EXPECT_NEAR(right.args.box[1].x, 375, 0.01);
    EXPECT_LT(right.args.reference.x, 375);
    EXPECT_NEAR(right.args.box[0].x, right.args.reference.x, 0.01);
    // Centred text straddles its point.
    const TextCall& centre = textCalls[2];
    EXPECT_NEAR((centre.args.box[0].x + centre.args.box[1].x) / 2, 375, 1.0);
    // Escapement 900 turns the box along the device y axis.
    const TextCall& up = textCalls[3];
    EXPECT_NEAR(up.args.box[2].x, up.args.box[3].x, 0.01);
    EXPECT_GT(std::fabs(up.args.box[3].y - up.args.box[2].y), 5);
    // A font of height 0 gets the ratio 0 and height 0.
    EXPECT_EQ(textCalls[4].args.fontRatio, 0);
    EXPECT_EQ(textCalls[4].args.fontHeight, 0);
    EXPECT_TRUE(textCalls[5].advances.empty());
}

TEST(MetafileText, OpaqueAndTransparentTextOnTheCanvas) {
    struct Case {
        const char* what;
        const char* face;
        uint16_t mode;
    } cases[] = {{"opaque Arial", "Arial", 2}, {"transparent Arial", "Arial", 1},
                 {"opaque Times", "Times", 2}, {"transparent Times New Roman", "Times New Roman", 1},
                 {"opaque Courier New", "Courier New", 2}};
    for (const Case& c : cases) {
        MetafileWriter w = MetafileWriter::Plain();
        w.Brush(0, 0x00FF00);
        w.Rectangle(0, 0, 200, 60);
        w.Record(0x0102, {c.mode}).Record(0x0201, {0x00FF, 0x0000}).Record(0x0209, {0x0000, 0x00FF});
        w.Font(30, 0, c.face).Text(10, 10, "Hxg");
        PlayerFixture f(w.Finish());
        ASSERT_EQ(f.Scan(), 0) << c.what;
        const float box[4] = {0, 0, 200, 60};
        ASSERT_EQ(f.Play(200, 60, box), 0) << c.what;
        SavePng(f.image, BuildOutputPath((std::wstring(L"metafile_text_") + std::to_wstring(&c - cases) + L".png").c_str()));
        const int blue = CountColour(f.image, 0x0000FF), red = CountColour(f.image, 0xFF0000);
        EXPECT_GT(blue, 50) << c.what;  // glyph pixels in the text colour
        if (c.mode == 2) {
            EXPECT_GT(red, 200) << c.what;  // the box in the background colour
        } else {
            EXPECT_EQ(red, 0) << c.what;
            EXPECT_EQ(f.image.At(5, 5), 0x00FF00u) << c.what;
        }
    }
}

TEST(MetafileDevice, DrawingRules) {
    // No target size: error 6 at BeginImage.
    MetafileWriter none = MetafileWriter::Plain();
    none.Rectangle(0, 0, 10, 10);
    PlayerFixture f(none.Finish());
    ASSERT_EQ(f.Scan(), 0);
    EXPECT_EQ(f.Play(0, 10), kPlayerGlitch);

    // Hatches: opaque mode paints the background between the lines, transparent lets the canvas show.
    for (uint16_t mode : {2, 1}) {
        MetafileWriter w = MetafileWriter::Plain();
        w.Brush(0, 0x00FF00).Record(0x061D, {0x0021, 0x00F0, 40, 40, 0, 0});  // green PatBlt
        w.Record(0x0102, {mode}).Record(0x0201, {0x00FF, 0});               // red background
        w.Brush(2, 0x0000FF, 0).Pen(5, 1, 0).Rectangle(0, 0, 40, 40);       // horizontal hatch, no outline
        PlayerFixture g(w.Finish());
        ASSERT_EQ(g.Scan(), 0);
        const float box[4] = {0, 0, 40, 40};
        ASSERT_EQ(g.Play(40, 40, box), 0);
        EXPECT_EQ(g.image.At(5, 3), 0x0000FFu) << mode;
        EXPECT_EQ(g.image.At(5, 5), mode == 2 ? 0xFF0000u : 0x00FF00u) << mode;
    }

    // A hollow brush makes raster operations draw nothing, even BLACKNESS;
    // rounded rectangles keep their corners unpainted; a one-point polyline
    // draws nothing.
    MetafileWriter w = MetafileWriter::Plain();
    White(w, 50, 50);
    w.Record(0x061D, {0x0042, 0x0000, 10, 10, 0, 0});
    w.Brush(0, 0xFF0000).Pen(5, 1, 0);
    w.Record(0x061C, {10, 10, 40, 40, 20, 20});  // RoundRect 20,20 - 40,40, corners 10
    w.Record(0x0325, {1, 5, 45});
    PlayerFixture h(w.Finish());
    ASSERT_EQ(h.Scan(), 0);
    const float box[4] = {0, 0, 50, 50};
    ASSERT_EQ(h.Play(50, 50, box), 0);
    EXPECT_EQ(h.image.At(5, 5), 0xFFFFFFu);
    EXPECT_EQ(h.image.At(20, 20), 0xFFFFFFu);
    EXPECT_EQ(h.image.At(40, 40), 0xFFFFFFu);
    EXPECT_EQ(h.image.At(30, 30), 0xFF0000u);
    EXPECT_EQ(h.image.At(30, 21), 0xFF0000u);
    EXPECT_EQ(h.image.At(5, 45), 0xFFFFFFu);

    // Bounds of no width or height map at scale 1 instead of dividing by zero.
    RasterDeviceState* device = RasterDevice(h.player);
    const float flat[4] = {5, 5, 5, 5};
    std::copy(flat, flat + 4, device->bounds);
    int32_t px = 0, py = 0;
    MapToCanvas(h.player, 7.5f, 9.0f, &px, &py);
    EXPECT_EQ(px, 2);
    EXPECT_EQ(py, 4);
    EXPECT_DOUBLE_EQ(CanvasScaleX(h.player, 3.0), 3.0);

    // A thick pen draws with a pen image, dashed pens in the background colour's gaps.
    MetafileWriter thick = MetafileWriter::Plain();
    White(thick, 60, 20);
    thick.Pen(0, 6, 0x0000FF).Record(0x0214, {5, 0}).Record(0x0213, {5, 60});
    thick.Pen(1, 1, 0xFF0000).Record(0x0201, {0xFF00, 0}).Record(0x0214, {15, 0}).Record(0x0213, {15, 60});
    PlayerFixture t(thick.Finish());
    ASSERT_EQ(t.Scan(), 0);
    const float strip[4] = {0, 0, 60, 20};
    ASSERT_EQ(t.Play(60, 20, strip), 0);
    EXPECT_EQ(t.image.At(30, 3), 0x0000FFu);
    EXPECT_EQ(t.image.At(30, 7), 0x0000FFu);
    int ink = 0, gap = 0;
    for (int x = 0; x < 60; ++x) ink += t.image.At(x, 15) == 0xFF0000u, gap += t.image.At(x, 15) == 0x00FF00u;
    EXPECT_GT(ink, 25);
    EXPECT_GT(gap, 15);

    // A placeable file whose window height has the sign opposite to the viewport's comes out mirrored.
    MetafileWriter m = MetafileWriter::Placeable(0, 0, 100, 100, 72);
    m.WindowExt(100, -100).Brush(0, 0x0000FF).Pen(5, 1, 0).Rectangle(0, 0, 100, 20);
    PlayerFixture k(m.Finish());
    ASSERT_EQ(k.Scan(), 0);
    const float frame[4] = {0, 0, 100, 100};
    ASSERT_EQ(k.Play(100, 100, frame), 0);
    EXPECT_EQ(k.image.At(50, 95), 0x0000FFu);
    EXPECT_EQ(k.image.At(50, 5), 0xFFFFFFu);
}

TEST(MetafileBitmaps, StretchedCroppedAndBounded) {
    // A 2 x 2 DIB: red, green / blue, white.
    const std::vector<uint8_t> dib = MetafileWriter::Dib24(2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
    MetafileWriter w = MetafileWriter::Plain();
    White(w, 40, 40);
    w.StretchDib(0, 0, 20, 20, 0, 0, 2, 2, dib);
    // Source beyond the bitmap is cropped; a source x of exactly the width restarts at 0.
    w.StretchDib(20, 20, 20, 20, 2, 0, 5, 5, dib);
    w.StretchDib(0, 20, 0, 20, 0, 0, 2, 2, dib);  // destination width 0: skipped
    PlayerFixture f(w.Finish());
    ASSERT_EQ(f.Scan(), 0);
    EXPECT_FLOAT_EQ(f.bounds[2], 40);
    ASSERT_EQ(f.Play(40, 40), 0);
    // Bilinear samples across the whole bitmap: near each corner its own colour dominates.
    auto similar = [](uint32_t got, uint32_t want) {
        for (int k = 0; k < 3; ++k)
            if (std::abs(int((got >> (8 * k)) & 0xFF) - int((want >> (8 * k)) & 0xFF)) > 64) return false;
        return true;
    };
    EXPECT_PRED2(similar, f.image.At(1, 1), 0xFF0000u);
    EXPECT_PRED2(similar, f.image.At(19, 1), 0x00FF00u);
    EXPECT_PRED2(similar, f.image.At(1, 19), 0x0000FFu);
    EXPECT_PRED2(similar, f.image.At(19, 19), 0xFFFFFFu);
    EXPECT_PRED2(similar, f.image.At(21, 21), 0xFF0000u);
    EXPECT_PRED2(similar, f.image.At(39, 39), 0xFFFFFFu);
    EXPECT_EQ(f.image.At(5, 30), 0xFFFFFFu);

    // A bitmap past the decoded-picture ceiling is refused before its buffer;
    // the lenient player just leaves it out.
    std::vector<uint8_t> huge(40, 0);
    huge[0] = 40;
    const uint32_t side = 20000;
    for (int i = 0; i < 4; ++i) huge[4 + i] = uint8_t(side >> (8 * i)), huge[8 + i] = uint8_t(side >> (8 * i));
    huge[12] = 1, huge[14] = 24;
    MetafileWriter big = MetafileWriter::Plain();
    White(big, 40, 40);
    big.StretchDib(0, 0, 40, 40, 0, 0, 100, 100, huge);
    PlayerFixture g(big.Finish());
    ASSERT_EQ(g.Scan(), 0);
    ASSERT_EQ(g.Play(40, 40), 0);
    EXPECT_LT(g.player->list->peakBytes, 4u << 20);
    EXPECT_EQ(g.image.At(20, 20), 0xFFFFFFu);
    PlayerFixture strict(big.Finish(), 0);
    ASSERT_EQ(strict.Scan(), 0);
    EXPECT_EQ(strict.Play(40, 40), kPlayerBadFormat);
}

}  // namespace
