// The metafile player: its interface and allocation list, the two passes,
// drawing state and mapping, regions, drawing, text and bitmap records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "pictures/mf_player.h"
#include "pictures/mf_raster_device.h"
#include "tests/pictures/metafile_fixture.h"
#include "tests/support/metafile_writer.h"

namespace {

std::vector<uint8_t> HeaderOnly() { return MetafileWriter::Placeable(0, 0, 0, 0, 1440).Finish(); }

// A PatBlt of w x h at (x, y): bounds without pen margin.
MetafileWriter& PatBlt(MetafileWriter& w, int16_t x, int16_t y, int16_t cx, int16_t cy, uint32_t rop = 0xF00021) {
    // Parameters are stored last argument first, with the raster operation's low word ahead of its
    // high word: 0xF00021 becomes 0x0021, 0x00F0. Negative coordinates keep their 16-bit pattern
    // through the casts.
    return w.Record(0x061D, {uint16_t(rop), uint16_t(rop >> 16), uint16_t(cy), uint16_t(cx), uint16_t(y), uint16_t(x)});
}

// Growth happens when an entry no longer fits, not when the list becomes full: 32 entries leave
// the capacity at 32, the 33rd makes it 64 and the 65th makes it 96. The loops run up to a count
// instead of a fixed number of calls, so blocks the player already holds do not matter.
TEST(MetafilePlayer, AllocationListGrowsBy32AndIgnoresForeignBlocks) {
    PlayerFixture f(HeaderOnly());
    ASSERT_NE(f.player, nullptr);
    PlayerAllocationList* list = f.player->list;
    while (list->count < 32) PlayerAlloc(f.player, 8);
    EXPECT_EQ(list->capacity, 32u);
    PlayerAlloc(f.player, 8);
    EXPECT_EQ(list->capacity, 64u);
    while (list->count < 65) PlayerAlloc(f.player, 8);
    EXPECT_EQ(list->capacity, 96u);
    int foreign = 0;
    const uint32_t count = list->count;
    // A pointer that is not on the list is left alone by both calls: no entry goes away and no
    // error is set.
    PlayerFree(f.player, &foreign);
    EXPECT_EQ(PlayerRealloc(f.player, &foreign, 16), nullptr);
    EXPECT_EQ(list->count, count);
    EXPECT_EQ(f.player->error, 0);
    EXPECT_EQ(PlayerAlloc(f.player, 0), nullptr);
    EXPECT_EQ(PlayerStrdup(f.player, nullptr), nullptr);
    // Checked after the zero-size request and the null string together, so it does not show which
    // of them set the error.
    EXPECT_EQ(f.player->error, kPlayerGlitch);
}

// A size in pixels is units * 72 / units per inch, cut to a whole number. For the plain 1024 x
// 1024 file that is 1024 * 72 / 1440 = 51.2, hence 51, while at 72 units an inch 1024 stays 1024.
// The 40000 units from -20000 to 20000 wrap to -25536 in 16 bits, and the expected width uses
// 25536: 1276.
TEST(MetafilePlayer, SizesFromPlaceableBoundsOrScannedBounds) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t error;
        int32_t width, height;
    };
    MetafileWriter big = MetafileWriter::Plain(), under = MetafileWriter::Plain();
    PatBlt(big, 0, 0, 1024, 1024);
    PatBlt(under, 0, 0, 1024, 1023);
    // Left and right are both 100, so the header gives no width. The scanned 7.2 points then
    // become 7.2 * 72 / 1440 = 0.36, which is cut to 0.
    MetafileWriter zeroWidth = MetafileWriter::Placeable(100, 0, 100, 500, 1440);
    PatBlt(zeroWidth, 0, 0, 144, 72);
    const Case cases[] = {
        {"header only, placeable 0 x 0: scanned bounds 0", HeaderOnly(), 0, 0, 0},
        {"placeable 2 x 1 inches", MetafileWriter::Placeable(0, 0, 2880, 1440, 1440).Finish(), 0, 144, 72},
        {"bounds wider than 32767 wrap in 16 bits", MetafileWriter::Placeable(-20000, 0, 20000, 1440, 1440).Finish(), 0,
         int32_t(25536 * 72 / 1440), 72},
        // The scanned 7.2 x 3.6 points are still divided by the header's 1440 units.
        {"zero width falls back to the scan, still at the header's inch", zeroWidth.Finish(), 0, 0, 0},
        {"plain 1024 x 1024 counts 1440 units an inch", big.Finish(), 0, 51, 51},
        {"plain 1024 x 1023 counts 72", under.Finish(), 0, 1024, 1023},
        {"placeable with 0 units per inch is bad format", MetafileWriter::Placeable(0, 0, 100, 100, 0).Finish(),
         kPlayerBadFormat, 0, 0},
    };
    for (const Case& c : cases) {
        PlayerFixture f(c.bytes);
        const int32_t scan = f.Scan();
        // Starting at -1 tells a size of 0 that was written from one that was never set.
        int32_t w = -1, h = -1;
        const int32_t size = scan ? scan : GetMetafileSize(f.player, &w, &h, 72, 72);
        EXPECT_EQ(size, c.error) << c.what;
        if (!c.error) {
            EXPECT_EQ(w, c.width) << c.what;
            EXPECT_EQ(h, c.height) << c.what;
        }
        // Destroying the player returns the error it has kept, so a failed scan shows up here
        // again.
        EXPECT_EQ(DestroyMetafilePlayer(f.player), c.error) << c.what;
        // The player is already gone; without this the fixture's destructor would destroy it a
        // second time.
        f.player = nullptr;
    }
}

TEST(MetafilePlayer, OperationsOutOfOrderAndStickyErrors) {
    PlayerFixture early(HeaderOnly());
    int32_t w, h;
    // Asking for the size before a scan is the mistake under test. The error it sets then makes
    // the scan of a good file and the play fail with the same code.
    EXPECT_EQ(GetMetafileSize(early.player, &w, &h, 72, 72), kPlayerGlitch);
    EXPECT_EQ(early.Scan(), kPlayerGlitch);
    EXPECT_EQ(PlayMetafile(early.player, 0, nullptr), kPlayerGlitch);

    MetafilePlayer* noStream = nullptr;
    // Opening without any stream callbacks succeeds; the lack of them is reported by the scan.
    EXPECT_EQ(OpenMetafileStream(&noStream, kPlayerLenient, nullptr, nullptr, nullptr, nullptr), 0);
    ASSERT_NE(noStream, nullptr);
    EXPECT_EQ(ScanMetafile(noStream, 0, nullptr), kPlayerGlitch);
    EXPECT_EQ(DestroyMetafilePlayer(noStream), kPlayerGlitch);

    // Twenty bytes would hold a whole 18-byte header, so it is the content and not the length that
    // is wrong here.
    const std::vector<uint8_t> notMetafile = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    PlayerFixture bad(notMetafile);
    EXPECT_EQ(bad.Scan(), kPlayerBadFormat);
    const std::vector<uint8_t> whole = HeaderOnly();
    // 30 bytes are the 22 of the placeable header and 8 of the 18 that should follow, so the
    // stream ends inside the second header.
    const std::vector<uint8_t> cut(whole.begin(), whole.begin() + 30);
    PlayerFixture shortFile(cut);
    EXPECT_EQ(shortFile.Scan(), kPlayerEndOfStream);
}

TEST(MetafilePasses, RecordLimitsEndsAndDispatch) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t error;
    };
    auto withLargest = [](uint32_t largest, uint32_t params) {
        MetafileWriter w = MetafileWriter::Plain();
        // The function number is one the player does not know, so only the record's size decides
        // the result. With 5 parameter words the record is 8 words long, which is 5 + 3; with 6 it
        // is 9 and over the limit.
        w.LargestRecord(largest).Record(0x0000 + 0x0999, std::vector<uint16_t>(params, 0));
        return w.Finish();
    };
    MetafileWriter unknown = MetafileWriter::Plain();
    // The escape's second word counts bytes: 8 bytes are the four zero words after it.
    unknown.Record(0x0105, {1}).Record(0x0922, std::vector<uint16_t>(12, 0)).Record(0x0626, {15, 8, 0, 0, 0, 0});
    MetafileWriter noEnd = MetafileWriter::Plain();
    PatBlt(noEnd, 0, 0, 10, 10);
    MetafileWriter zero = MetafileWriter::Plain();
    // The end record is left out as well, so a pass that went on past the size of 0 would finish
    // with kPlayerEndOfStream. An error of 0 therefore shows that it stopped here.
    zero.RawRecord(0, 0x041B, {});
    PatBlt(zero, 0, 0, 10, 10);
    const Case cases[] = {
        // The header's largest record counts parameter words plus up to 3.
        {"largest record + 3 accepted", withLargest(5, 5), 0},
        {"one word more refused", withLargest(5, 6), kPlayerBadFormat},
        {"record shorter than 3 words", [] {
             MetafileWriter w = MetafileWriter::Plain();
             // A record's size includes its own size and function, which take 3 words, so 2 cannot
             // be a real record.
             w.RawRecord(2, 0x041B, {});
             return w.Finish();
         }(), kPlayerBadFormat},
        {"unknown records and escapes are skipped", unknown.Finish(), 0},
        {"no end record: the stream's end is error 4", noEnd.Finish(false), kPlayerEndOfStream},
        {"size 0 ends like the end record", zero.Finish(false), 0},
        {"a size past the data is error 4, not a buffer of that size", [] {
             MetafileWriter w = MetafileWriter::Plain();
             // The largest record is raised first, or the size limit would refuse this record
             // before its data is read. 0x40000000 words are 2 GiB, against three words present.
             w.LargestRecord(0x7FFFFFFF).RawRecord(0x40000000, 0x041B, {1, 2, 3});
             return w.Finish(false);
         }(), kPlayerEndOfStream},
    };
    for (const Case& c : cases) {
        PlayerFixture f(c.bytes);
        EXPECT_EQ(f.Scan(), c.error) << c.what;
        if (c.error == kPlayerEndOfStream) {
            // The peak staying under 1 MiB shows that the claimed size was not allocated up front.
            EXPECT_LT(f.player->list->peakBytes, 1u << 20) << c.what;
        }
    }
}

TEST(MetafilePasses, PlayTwiceAndNineWordDibBitBltFills) {
    MetafileWriter w = MetafileWriter::Plain();
    // A white fill that needs no brush; it also sets the scanned bounds to 100 x 50, so that
    // playing at that size gives one pixel per unit.
    PatBlt(w, 0, 0, 100, 50, 0xFF0062);
    w.Brush(0, 0x0000FF);
    // DibBitBlt of 9 words: raster op, 2 unused, height, width, y, x.
    w.Record(0x0940, {0x0021, 0x00F0, 0, 0, 0, 20, 30, 10, 20});
    PlayerFixture f(w.Finish());
    ASSERT_EQ(f.Scan(), 0);
    EXPECT_FLOAT_EQ(f.bounds[2], 100);
    EXPECT_FLOAT_EQ(f.bounds[3], 50);
    ASSERT_EQ(f.Play(100, 50), 0);
    EXPECT_EQ(f.image.At(25, 15), 0x0000FFu);
    EXPECT_EQ(f.image.At(5, 5), 0xFFFFFFu);
    // The same player plays again without a new scan. The fill covers x 20 to 50 and y 10 to 30,
    // so (45, 25) is inside it and (55, 25) just beyond its right edge.
    ASSERT_EQ(f.Play(100, 50), 0);
    EXPECT_EQ(f.image.At(45, 25), 0x0000FFu);
    EXPECT_EQ(f.image.At(55, 25), 0xFFFFFFu);
}

// Saving puts a new DC in force whose colours and modes are the defaults, while the selected pen
// and the window origin carry over. The values set beforehand differ from the defaults, so a plain
// copy of the old DC would fail the checks.
TEST(MetafileState, SaveDCStartsFromDefaultsAndKeepsObjects) {
    PlayerFixture f(HeaderOnly());
    ASSERT_EQ(f.Scan(), 0);
    f.BeginState();
    f.Call(PlaySetColour, 0x0209, {0x00FF, 0});
    f.Call(PlaySetDCValue, 0x0102, {1});
    // The words come y first: 7 is the vertical origin and 5 the horizontal one.
    f.Call(PlayWindowViewport, 0x020B, {7, 5});
    PlayerDC* before = f.player->state->dc;
    f.Call(PlaySaveDC, 0x001E, {});
    PlayerDC* dc = f.player->state->dc;
    ASSERT_NE(dc, before);
    EXPECT_EQ(dc->textColour.red, 0);
    EXPECT_EQ(dc->bkColour.blue, 255);
    EXPECT_EQ(dc->bkMode, 2);
    EXPECT_EQ(dc->polyFillMode, 1);
    EXPECT_EQ(dc->rop, 13);
    EXPECT_EQ(dc->pen, before->pen);
    EXPECT_EQ(dc->windowOrgX, 5);
    EXPECT_EQ(dc->windowOrgY, 7);
    // 0xFFFF is -1 as a signed word, the most recent save. The very same DC comes back, with its
    // red text colour.
    f.Call(PlayRestoreDC, 0x0127, {0xFFFF});
    EXPECT_EQ(f.player->state->dc, before);
    EXPECT_EQ(f.player->state->dc->textColour.red, 255);
    // Nothing is saved any more, so one restore too many is an error.
    f.Call(PlayRestoreDC, 0x0127, {0xFFFF});
    EXPECT_EQ(f.player->error, kPlayerGlitch);
}

TEST(MetafileState, MappingModesExtentsAndScale) {
    PlayerFixture f(MetafileWriter::Plain().Finish());
    ASSERT_EQ(f.Scan(), 0);
    f.BeginState();
    PlayerDC* dc = f.player->state->dc;
    // Mode 8, window 100 x 200, viewport 1024 x 1024: both axes 5.12.
    f.Call(PlaySetMapMode, 0x0103, {8});
    // The height of 200 comes first. The axes alone would give 1024 / 100 = 10.24 and 1024 / 200 =
    // 5.12; mode 8 uses the smaller for both.
    f.Call(PlayWindowViewport, 0x020C, {200, 100});
    EXPECT_NEAR(dc->pixelWidth, 5.12, 1e-6);
    EXPECT_NEAR(dc->pixelHeight, 5.12, 1e-6);
    // A window extent of 0 keeps the previous scale instead of dividing by it.
    f.Call(PlayWindowViewport, 0x020C, {0, 100});
    EXPECT_NEAR(dc->pixelWidth, 5.12, 1e-6);
    EXPECT_TRUE(std::isfinite(GetPixelHeight(f.player)));
    // Mode 7 derives only the horizontal scale.
    f.Call(PlaySetMapMode, 0x0103, {7});
    // The new height of 100 would give 10.24 as well, but the vertical scale stays at 5.12. The
    // horizontal 10.24 dates from the width of 100 still in force when mode 7 was set, as the new
    // width of 0 is passed over.
    f.Call(PlayWindowViewport, 0x020C, {100, 0});
    EXPECT_NEAR(GetPixelWidth(f.player), 10.24, 1e-6);
    EXPECT_NEAR(GetPixelHeight(f.player), 5.12, 1e-6);
    // A zero denominator is bad format and changes nothing.
    f.Call(PlayScaleExtent, 0x0410, {1, 2, 0, 3});
    EXPECT_EQ(f.player->error, kPlayerBadFormat);
    EXPECT_EQ(dc->windowExtX, 0);
    // The vertical factor 2 / 1 is valid, yet the extent is still 100 and not 200: both
    // denominators have to be checked before either extent is stored.
    EXPECT_EQ(dc->windowExtY, 100);

    // A second player is needed because the first one keeps its error.
    PlayerFixture g(MetafileWriter::Plain().Finish());
    ASSERT_EQ(g.Scan(), 0);
    g.BeginState();
    g.Call(PlaySetMapMode, 0x0103, {2});
    // Mode 2 counts tenths of a millimetre, 254 to the inch, and an inch is 72 points.
    EXPECT_NEAR(g.player->state->dc->pixelWidth, 72.0 / 254, 1e-9);
    g.Call(PlaySetMapMode, 0x0103, {1});
    // The scale is set by hand to keep the sums simple. With the origin at x 10, y 20 the point
    // comes out at (100 - 10) * 0.5 = 45 and (100 - 20) * 0.5 = 40, so the origin is taken off
    // before scaling.
    g.player->state->dc->pixelWidth = g.player->state->dc->pixelHeight = 0.5;
    g.Call(PlayWindowViewport, 0x020D, {20, 10});
    const DevicePoint p = LogicalToDevice(g.player, 100, 100);
    EXPECT_FLOAT_EQ(p.x, 45);
    EXPECT_FLOAT_EQ(p.y, 40);
    // A record asking for mode 9 is bad format here, although BeginState sets that mode directly
    // for a placeable file.
    g.Call(PlaySetMapMode, 0x0103, {9});
    EXPECT_EQ(g.player->error, kPlayerBadFormat);
}

TEST(MetafileState, ObjectsTakeTheLowestFreeEntry) {
    MetafileWriter w = MetafileWriter::Plain();
    PlayerFixture f(w.Objects(4).Finish());
    ASSERT_EQ(f.Scan(), 0);
    f.BeginState();
    PlayerObject* objects = f.player->state->objects;
    // Fills entries 0 to 2 of the four, leaving only entry 3 free.
    for (int i = 0; i < 3; ++i) f.Call(PlayCreateBrushIndirect, 0x02FC, {0, uint16_t(i), 0, 0});
    f.Call(PlaySelectObject, 0x012D, {2});
    PlayerDC* dc = f.player->state->dc;
    // The DC points into the object table and holds no copy, so whatever is later stored in entry
    // 2 is what it sees.
    EXPECT_EQ(dc->brush, &objects[2].brush);
    f.Call(PlayDeleteObject, 0x01F0, {2});
    EXPECT_EQ(objects[2].kind, kObjectFree);
    // The next create reuses entry 2, and the DC that pointed at it draws with it.
    f.Call(PlayCreatePenIndirect, 0x02FA, {0, 0, 0, 0x00FF, 0});
    EXPECT_EQ(objects[2].kind, kObjectPen);
    // A pen width of 0 in the record becomes 1.
    EXPECT_DOUBLE_EQ(objects[2].pen.width, 1.0);
    // The palette takes entry 3, the last free one; selecting it as an ordinary object is
    // accepted.
    f.Call(PlayCreatePalette, 0x00F7, {});
    f.Call(PlaySelectObject, 0x012D, {3});
    EXPECT_EQ(f.player->error, 0);
    // With all four entries in use, the next create fails instead of replacing one.
    f.Call(PlayCreatePalette, 0x00F7, {});
    EXPECT_EQ(f.player->error, kPlayerBadFormat);

    // A table of no entries refuses even the first create with the same error.
    PlayerFixture none(MetafileWriter::Plain().Objects(0).Finish());
    ASSERT_EQ(none.Scan(), 0);
    none.BeginState();
    none.Call(PlayCreateBrushIndirect, 0x02FC, {0, 0, 0, 0});
    EXPECT_EQ(none.player->error, kPlayerBadFormat);
}

// The bounds cover the start and end points exactly as the record gives them, not moved onto the
// ellipse, plus the box's extreme points the arc is taken to pass. With ends at (90, 60) and (95,
// 55) and no extremes, the half unit of margin gives 89.5 to 95.5 across and 54.5 to 60.5 down.
TEST(MetafileDraw, ArcBoundsByQuadrant) {
    struct Case {
        const char* what;
        int16_t sx, sy, ex, ey;
        float left, top, right, bottom;
    };
    // Box 0,0 - 100,100 (centre 50, 50); null pen width 1: margin 0.5.
    const Case cases[] = {
        {"same quadrant, start left of end: only the ends", 90, 60, 95, 55, 89.5f, 54.5f, 95.5f, 60.5f},
        {"same quadrant, start beyond end: all four extremes", 95, 60, 90, 55, -0.5f, -0.5f, 100.5f, 100.5f},
        {"start in 1, end in 2: R, B and L", 90, 60, 10, 60, -0.5f, 49.5f, 100.5f, 100.5f},
        {"start in 3, end in 1: L and T", 10, 40, 90, 60, -0.5f, -0.5f, 90.5f, 60.5f},
    };
    for (const Case& c : cases) {
        MetafileWriter w = MetafileWriter::Plain();
        // The words run backwards: end y, end x, start y, start x, then bottom, right, top and
        // left of the box.
        w.Record(0x0817, {uint16_t(c.ey), uint16_t(c.ex), uint16_t(c.sy), uint16_t(c.sx), 100, 100, 0, 0});
        PlayerFixture f(w.Finish());
        ASSERT_EQ(f.Scan(), 0) << c.what;
        EXPECT_FLOAT_EQ(f.bounds[0], c.left) << c.what;
        EXPECT_FLOAT_EQ(f.bounds[1], c.top) << c.what;
        EXPECT_FLOAT_EQ(f.bounds[2], c.right) << c.what;
        EXPECT_FLOAT_EQ(f.bounds[3], c.bottom) << c.what;
    }
}

TEST(MetafileDraw, PolygonSetsMergeIntoOneOutline) {
    PlayerFixture f(HeaderOnly());
    // One polygon repeats its first point and the other does not, so both forms are covered in one
    // merge.
    DevicePoint outer[5] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};  // given closed
    DevicePoint inner[4] = {{8, 8}, {8, 2}, {2, 2}, {2, 8}};
    DevicePoint* polygons[2] = {outer, inner};
    uint16_t counts[2] = {5, 4};
    DevicePoint buffer[32];
    PolylineBuffer out{buffer, 0, 32};
    MergePolygons(f.player, PolygonSet{polygons, counts, 2}, &out, 0);
    // Outer to its point nearest (8, 8), i.e. (10, 10); round the inner; back; closed.
    const DevicePoint want[] = {{0, 0}, {10, 0}, {10, 10}, {8, 8}, {8, 2}, {2, 2}, {2, 8}, {8, 8},
                                {10, 10}, {0, 10}, {0, 0}};
    // 3 outer points up to the bridge, 4 inner ones and the return to (8, 8), then 3 outer ones
    // make 11. A wrong count stops the test before entries that were never written are compared.
    ASSERT_EQ(out.count, std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        EXPECT_FLOAT_EQ(buffer[i].x, want[i].x) << i;
        EXPECT_FLOAT_EQ(buffer[i].y, want[i].y) << i;
    }
    // Played: the hole stays unfilled, both outlines are drawn.
    MetafileWriter w = MetafileWriter::Plain();
    w.Brush(0, 0xFF0000).Pen(0, 1, 0x0000FF);
    PatBlt(w, 0, 0, 100, 100, 0xFF0062);
    w.PolyPolygon({{10, 10, 90, 10, 90, 90, 10, 90}, {30, 30, 70, 30, 70, 70, 30, 70}});
    PlayerFixture g(w.Finish());
    ASSERT_EQ(g.Scan(), 0);
    const float box[4] = {0, 0, 100, 100};
    ASSERT_EQ(g.Play(100, 100, box), 0);
    // (20, 50) lies between the outlines and (50, 50) in the hole, while x 30 and x 10 are the
    // left edges of the inner and outer squares.
    EXPECT_EQ(g.image.At(20, 50), 0xFF0000u);
    EXPECT_EQ(g.image.At(50, 50), 0xFFFFFFu);
    EXPECT_EQ(g.image.At(30, 50), 0x0000FFu);
    EXPECT_EQ(g.image.At(10, 50), 0x0000FFu);
}

// The old blit records carry a device-dependent bitmap (type, width,
// height, bytes per row, planes | bits << 8, rows top first, each padded
// to 16 bits): a monochrome one shows 0 bits in the text colour and 1 bits
// in the background colour; 24-bit rows are blue, green, red. Without a
// bitmap they fill by raster operation like PATBLT.
TEST(MetafileDraw, OldBitBltAndStretchBltDrawTheirBitmaps) {
    MetafileWriter w = MetafileWriter::Plain();
    PatBlt(w, 0, 0, 100, 100, 0xFF0062);
    // Colours come low word first, with blue in the third byte, so 0x00FF in the second word is
    // blue and 0xFF00 in the first is green.
    w.Record(0x0209, {0x0000, 0x00FF}).Record(0x0201, {0xFF00, 0x0000});  // text blue, background green
    // BITBLT of an 8 x 8 monochrome bitmap at (10, 10): its top four rows 0 bits, the others 1 bits.
    std::vector<uint16_t> bitBlt = {0x0020, 0x00CC, 0, 0, 8, 8, 10, 10, 0, 8, 8, 2, 0x0101};
    // The first byte of a row is the word's low byte, so 0x00FF sets all 8 pixels and the high
    // byte is padding.
    for (int row = 0; row < 8; ++row) bitBlt.push_back(row < 4 ? 0x0000 : 0x00FF);
    w.Record(0x0922, bitBlt);
    // STRETCHBLT of a 2 x 2 24-bit bitmap (red, white in both rows) over 40 x 20 at (50, 50).
    w.Record(0x0B23, {0x0020, 0x00CC, 2, 2, 0, 0, 20, 40, 50, 50, 0, 2, 2, 6, 0x1801, 0x0000, 0xFFFF, 0xFFFF,
                      0x0000, 0xFFFF, 0xFFFF});
    // STRETCHBLT without a bitmap: the brush (red) over 10 x 10 at (80, 10).
    w.Brush(0, 0xFF0000).Record(0x0B23, {0x0021, 0x00F0, 0, 0, 0, 0, 0, 10, 10, 10, 80});
    PlayerFixture f(w.Finish());
    ASSERT_EQ(f.Scan(), 0);
    const float box[4] = {0, 0, 100, 100};
    ASSERT_EQ(f.Play(100, 100, box), 0);
    // Compares red, green and blue separately, each of which may differ by up to 40. The plain
    // fills below are compared exactly.
    auto similar = [](uint32_t a, uint32_t b) {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > 40) return false;
        return true;
    };
    // The bitmap covers rows 10 to 17, so row 11 falls in its top four and row 16 in the others.
    EXPECT_PRED2(similar, f.image.At(14, 11), 0x0000FFu);  // 0 bits: text colour
    EXPECT_PRED2(similar, f.image.At(14, 16), 0x00FF00u);  // 1 bits: background colour
    // x 51 and x 89 are near the two ends of the 40 pixels from 50, well away from where red meets
    // white.
    EXPECT_PRED2(similar, f.image.At(51, 60), 0xFF0000u);
    EXPECT_PRED2(similar, f.image.At(89, 60), 0xFFFFFFu);
    EXPECT_EQ(f.image.At(85, 15), 0xFF0000u);
    EXPECT_EQ(f.image.At(5, 5), 0xFFFFFFu);
}

// ROUNDRECT: corner width and height give its corners quarters of an
// ellipse; a square corner's pixel stays unpainted.
TEST(MetafileDraw, RoundedRectanglesHaveRoundCorners) {
    MetafileWriter w = MetafileWriter::Plain();
    PatBlt(w, 0, 0, 100, 100, 0xFF0062);
    w.Brush(0, 0xFF0000).Pen(5, 0, 0);  // a red fill and no outline
    w.Record(0x061C, {40, 40, 90, 90, 10, 10});  // corner height, width, bottom, right, top, left
    PlayerFixture f(w.Finish());
    ASSERT_EQ(f.Scan(), 0);
    const float box[4] = {0, 0, 100, 100};
    ASSERT_EQ(f.Play(100, 100, box), 0);
    // Corners 40 wide and high have a radius of 20, the first one centred on (30, 30). (12, 12) is
    // about 25.5 from it and stays white, while (18, 18) is about 17 away and is filled. (87, 87)
    // is about 24 from the opposite centre at (70, 70).
    EXPECT_EQ(f.image.At(50, 50), 0xFF0000u);
    EXPECT_EQ(f.image.At(50, 11), 0xFF0000u);  // the edge's middle is straight
    EXPECT_EQ(f.image.At(12, 12), 0xFFFFFFu);  // outside the rounded corner
    EXPECT_EQ(f.image.At(87, 87), 0xFFFFFFu);
    EXPECT_EQ(f.image.At(18, 18), 0xFF0000u);  // inside the corner's arc
}

}  // namespace
