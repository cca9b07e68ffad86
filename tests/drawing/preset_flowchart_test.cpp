// Flowchart symbols: fixed outlines, sizes, text rectangles and sites.
#include <gtest/gtest.h>

#include <cmath>

#include "drawing/render/attribute_records.h"
#include "drawing/render/shape_path.h"
#include "tests/drawing/preset_test_support.h"

// Each row gives a type code with the reference size, part count and 3D flag its descriptor must
// report. The expectations for no handles and no line ends sit outside the table because they hold
// for all of these symbols.
TEST(PresetFlowchart, DescriptorsOfEverySymbol) {
    struct Row {
        int type, w, h, parts, allows3D;
    };
    const Row rows[] = {{300, 1100, 730, 1, 1}, {301, 1100, 730, 1, 1}, {302, 1100, 730, 1, 1}, {303, 1100, 730, 1, 1},
                        {304, 1100, 730, 2, 0}, {305, 730, 730, 2, 0},  {306, 1100, 730, 1, 1}, {307, 1281, 912, 4, 0},
                        {308, 1100, 367, 1, 1}, {309, 1279, 730, 1, 1}, {310, 1100, 549, 1, 1}, {311, 1100, 730, 1, 1},
                        {312, 549, 549, 1, 1},  {313, 730, 730, 1, 1},  {314, 1100, 959, 1, 1}, {315, 1100, 959, 1, 1},
                        {316, 730, 730, 2, 0},  {317, 730, 730, 2, 0},  {318, 549, 1100, 1, 0}, {319, 549, 1100, 1, 0},
                        {320, 825, 825, 1, 1},  {321, 825, 825, 1, 1},  {322, 825, 825, 1, 0},  {323, 1100, 730, 1, 1},
                        {324, 730, 730, 1, 1},  {325, 1100, 730, 2, 0}, {326, 1100, 825, 2, 0}, {327, 1100, 730, 1, 1},
                        {328, 730, 730, 1, 1}};
    for (const Row& row : rows) {
        PresetHolder shape = MakePreset(row.type);
        // The assertion ends the test at a code that makes no shape, because the holder is
        // dereferenced right below.
        ASSERT_TRUE(shape) << row.type;
        // The record starts zeroed but for a part count of 1, so a field that the shape leaves
        // untouched compares as 0, or as a single part.
        GeometryDescriptor d = {};
        d.partCount = 1;
        shape->GetGeometryDescriptor(&d);
        EXPECT_EQ(d.refWidth, row.w) << row.type;
        EXPECT_EQ(d.refHeight, row.h) << row.type;
        EXPECT_EQ(d.partCount, row.parts) << row.type;
        EXPECT_EQ(d.allows3D, row.allows3D) << row.type;
        EXPECT_EQ(d.handleCount, 0) << row.type;
        EXPECT_EQ(d.hasLineEnds, 0) << row.type;
    }
}

TEST(PresetFlowchart, PolygonSymbolsAndTheirSites) {
    PresetHolder data = MakePreset(303);
    ExpectOutline(*data, 0, {{-0.6, -1}, {1, -1}, {0.6, 1}, {-1, 1}, {-0.6, -1}});
    ExpectTextRect(*data, -0.6, -1, 0.6, 1);
    // The sites on the slanted sides are the midpoints of those sides: from (-0.6, -1) to (-1, 1)
    // gives (-0.8, 0). The top edge runs from -0.6 to 1, so its midpoint is 0.2, listed beside the
    // frame's own middle at 0.
    ExpectSites(*data, {{0.2, -1}, {0, -1}, {-0.8, 0}, {-0.2, 1}, {0, 1}, {0.8, 0}});
    // At y = -0.9 the slanted sides stand at x = -0.62 and 0.98, so 0.7 is inside while -0.9 falls
    // in the corner that the slant cuts off.
    EXPECT_TRUE(PartContains(*data, 0, 0.7, -0.9));
    EXPECT_FALSE(PartContains(*data, 0, -0.9, -0.9));

    PresetHolder offpage = MakePreset(313);
    ExpectOutline(*offpage, 0, {{-1, -1}, {1, -1}, {1, 0.6}, {0, 1}, {-1, 0.6}, {-1, -1}});
    // The text rectangle ends at 0.6, where the vertical sides stop and the outline starts to
    // narrow to its point.
    ExpectTextRect(*offpage, -1, -1, 1, 0.6);

    PresetHolder collate = MakePreset(318);
    ExpectSites(*collate, {{0, -1}, {0.001, 0}, {0, 1}});  // the centre sits off (0, 0)
    EXPECT_FALSE(PartContains(*collate, 0, -0.8, 0));      // between the triangles

    PresetHolder disk = MakePreset(325);
    // The first site shares y = -0.374 with the top of the text rectangle; the other four are the
    // middles of the frame's sides.
    ExpectSites(*disk, {{0, -0.374}, {0, -1}, {-1, 0}, {0, 1}, {1, 0}});
    ExpectTextRect(*disk, -1, -0.374, 1, 0.687);
    PresetHolder drum = MakePreset(326);
    ExpectSites(*drum, {{0, -1}, {-1, 0}, {0, 1}, {0.374, 0}, {1, 0}});
}

TEST(PresetFlowchart, AlternateProcessCornersFollowTheShorterSide) {
    // With these factors the corner measures 0.1 * 1000 = 100 units across and 0.2 * 500 = 100
    // units down, so it stays round on the page although the frame is twice as wide as high.
    PresetHolder wide = MakePreset(301, 2000, 1000);
    // kx = 1 - 0.2 * 1000 / 2000 = 0.9, ky = 0.8.
    const auto outline = BuildOutline(*wide, 0);
    ASSERT_FALSE(outline.empty());
    EXPECT_NEAR(outline[0].x, -1, 0.0016);
    EXPECT_NEAR(outline[0].y, -0.8, 0.0016);
    // An arc adds three points to the outline, two control points and its end, so index 3 follows
    // the start at index 0.
    EXPECT_NEAR(outline[3].x, -0.9, 0.0016);  // the first arc's end
    EXPECT_NEAR(outline[3].y, -1, 0.0016);
    // 0.2929 is 1 - cos 45 degrees, which puts each corner of the text rectangle on the middle of
    // the rounded corner: -1 + 0.1 * 0.2929 = -0.97071 across and -1 + 0.2 * 0.2929 = -0.94142
    // down.
    ExpectTextRect(*wide, -1 + 0.1 * 0.2929, -1 + 0.2 * 0.2929, 1 - 0.1 * 0.2929, 1 - 0.2 * 0.2929);
    PresetHolder square = MakePreset(301, 1000, 1000);
    ExpectTextRect(*square, -1 + 0.2 * 0.2929, -1 + 0.2 * 0.2929, 1 - 0.2 * 0.2929, 1 - 0.2 * 0.2929);
    // A frame without height keeps square corners across instead of dividing.
    PresetHolder flat = MakePreset(301, 1000, 0);
    ExpectTextRect(*flat, -1, -1 + 0.2 * 0.2929, 1, 1 - 0.2 * 0.2929);
}

TEST(PresetFlowchart, CurvesAndArcsOfTheSymbols) {
    PresetHolder document = MakePreset(306);
    // The bottom edge is one curve from (1, 0.5) to (-1, 0.8). Its second control point at y = 1.3
    // lies below the frame, yet the curve itself gets no lower than about 0.96.
    ExpectOutline(*document, 0,
                  {{-1, -1}, {1, -1}, {1, 0.5}, {0.5, 0.5}, {-0.3, 1.3}, {-1, 0.8}, {-1, -1}});
    ExpectSites(*document, {{0, -1}, {-1, 0}, {0, 0.9}, {1, 0}});

    PresetHolder terminator = MakePreset(308);
    // The end arcs are 1 - 0.68 = 0.32 wide and 1 high, so the insets are 0.32 * 0.2929 = 0.093728
    // across and 0.2929 down.
    ExpectTextRect(*terminator, -1 + 0.093728, -1 + 0.2929, 1 - 0.093728, 1 - 0.2929);
    // From (-1, 0) to (-0.68, -1) clockwise: it leaves vertically.
    ExpectOutline(*terminator, 0,
                  {{-1, 0}, {-1, -0.5528}, {-0.8569, -1}, {-0.68, -1}, {0.68, -1}, {0.8569, -1}, {1, -0.5528}, {1, 0},
                   {1, 0.5528}, {0.8569, 1}, {0.68, 1}, {-0.68, 1}, {-0.8569, 1}, {-1, 0.5528}, {-1, 0}});

    // The summing junction's cross ends on the circle, not at 0.7071.
    PresetHolder junction = MakePreset(316);
    const double c = std::cos(0.785398163398);
    ExpectOutline(*junction, 1, {{-c, -c}, {c, c}, {-c, c}, {c, -c}});
    FillAttributes fill = {};
    LineAttributes line = {};
    fill.present = line.present = 1;
    // The cross consists of open strokes, so its part gives up the fill and keeps the line.
    junction->AdjustPartAttributes(&fill, &line, 1);
    EXPECT_EQ(fill.present, 0);
    EXPECT_EQ(line.present, 1);
}

TEST(PresetFlowchart, SortAndOfflineStorageLinesShareThePart) {
    PresetHolder sort = MakePreset(319);
    const auto outline = BuildOutline(*sort, 0);
    int figures = 0;
    // The close and part-end flags share the byte with the point's kind, so they are masked off
    // before the comparison; a flagged move would otherwise go uncounted.
    for (const auto& p : outline) figures += (p.kind & ~(kPathClose | kPathPartEnd)) == kPathMoveTo;
    EXPECT_EQ(figures, 2);
    EXPECT_FALSE(outline.back().kind & kPathClose);  // the line is open
    PresetHolder offline = MakePreset(322);
    // The first four points go round the triangle, and the last two are the line across it. At y =
    // 0.6 the slanted sides stand at x = -0.2 and 0.2, so the line ends exactly on them.
    ExpectOutline(*offline, 0, {{-1, -1}, {1, -1}, {0, 1}, {-1, -1}, {-0.2, 0.6}, {0.2, 0.6}});
}

TEST(PresetFlowchart, MultidocumentFillsOnceAndOutlinesThreeSheets) {
    PresetHolder stack = MakePreset(307);
    FillAttributes fill = {};
    LineAttributes line = {};
    fill.present = line.present = 1;
    // Part 0 lays down the fill without a line, and parts 1 to 3 draw lines without a fill, so no
    // sheet's line is covered by a later fill.
    stack->AdjustPartAttributes(&fill, &line, 0);
    EXPECT_EQ(fill.present, 1);
    EXPECT_EQ(line.present, 0);
    for (int part = 1; part <= 3; ++part) {
        // Each part needs fresh records because the call changes them in place: part 0 has already
        // cleared the line in the pair above.
        FillAttributes f = {};
        LineAttributes l = {};
        f.present = l.present = 1;
        stack->AdjustPartAttributes(&f, &l, part);
        EXPECT_EQ(f.present, 0) << part;
        EXPECT_EQ(l.present, 1) << part;
        EXPECT_EQ(stack->PartInOutline(part), 1) << part;
        EXPECT_EQ(stack->PartCastsShadow(part), 1) << part;
    }
    EXPECT_EQ(stack->PartInOutline(0), 0);
    ExpectSites(*stack, {{0, -1}, {-1, 0}, {0, 0.84}, {1, 0}});
    // The outline of part 3 is open: it starts at (-0.7, -0.85) and stops at (0.85, 0.343) without
    // returning to its start.
    ExpectOutline(*stack, 3, {{-0.7, -0.85}, {-0.7, -1}, {1, -1}, {1, 0.333}, {0.85, 0.333}, {0.85, 0.343}, {0.85, 0.343}});
}
