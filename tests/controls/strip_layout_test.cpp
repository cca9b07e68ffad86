// Strip geometry: image slots, item placement and the stretching of lists
// and fields in a docked strip.
#include <vector>

#include "base/memory.h"
#include "controls/strip_layout.h"
#include "controls_fixture.h"

namespace {

// A definition in one block, as the loaders make it.
struct OwnedStrip {
    explicit OwnedStrip(std::vector<StripItem> items) : block(sizeof(ToolStrip) + items.size() * sizeof(StripItem)) {
        strip()->verticalThickness = 27;
        strip()->horizontalThickness = 23;
        strip()->count = uint16_t(items.size());
        for (size_t i = 0; i < items.size(); ++i) GetStripItems(strip())[i] = items[i];
    }
    ToolStrip* strip() { return reinterpret_cast<ToolStrip*>(block.data()); }
    std::vector<uint64_t> block;  // aligned storage
};

StripItem Button(uint8_t kind, int count, int16_t gap = -1, uint16_t style = 0) {
    StripItem it{};
    it.kind = kind;
    it.count = uint8_t(count);
    it.gap = gap;
    it.style = style;
    it.width = it.height = 24;
    return it;
}

StripItem List(int16_t width, uint16_t style = 0) {
    StripItem it{};
    it.kind = kStripItemList;
    it.count = 1;
    it.gap = -1;
    it.style = style;
    it.width = width;
    it.height = 20;
    return it;
}

}  // namespace

TEST(StripLayout, ImageSlotsFollowKindAndLook) {
    std::vector<StripItem> items = {Button(1, 1), Button(1, 1, -1, 0x20), Button(1, 1, -1, 0x30), Button(2, 3),
                                    Button(3, 2, -1, 0x10), List(80), Button(1, 1)};
    EXPECT_EQ(AssignImageSlots(items.data(), int(items.size())), 1 + 2 + 3 + 9 + 8 + 0 + 1);
    const int firsts[] = {0, 1, 3, 6, 15, 23, 23};
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].firstSlot, firsts[i]) << i;
}

TEST(StripLayout, ItemsArePlacedAlongAndAcross) {
    OwnedStrip s({Button(1, 1), Button(2, 3, 6), StripItem{.kind = 5, .gap = -1}, List(100)});
    StripMetrics m;
    StripLayoutResult top = LayoutStripItems(s.strip(), kStripDockTop, m);
    ASSERT_EQ(top.controls.size(), 5u);
    // Gaps count one pixel more; buttons sit centred in the row height.
    const int xs[] = {0, 31, 55, 79, 103};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(top.controls[i].x, xs[i]) << i;
    EXPECT_EQ(top.height, 24);
    EXPECT_EQ(top.width, 24 + 72 + 100);
    EXPECT_EQ(top.controls[0].y, 3);
    EXPECT_EQ(top.controls[4].height, 21);  // the list font's height + 8
    EXPECT_EQ(top.controls[4].y, (24 + 6 - 21) / 2 - 1);

    StripLayoutResult left = LayoutStripItems(s.strip(), kStripDockLeft, m);
    EXPECT_EQ(left.width, 104);
    EXPECT_EQ(left.verticalThickness, 108);
    EXPECT_EQ(left.controls[0].x, (104 + 5 - 24) / 2 - 1);
    EXPECT_EQ(left.controls[1].y, 31);
    EXPECT_EQ(left.controls[4].height, 13 + 11);  // a list in a column: caption height + 11

    m.largeButtons = true;
    StripLayoutResult large = LayoutStripItems(s.strip(), kStripDockTop, m);
    EXPECT_EQ(large.controls[0].width, 36);
    EXPECT_EQ(large.height, 36);

    // Only separators: the strip keeps its least thickness and has no controls.
    OwnedStrip empty({StripItem{.kind = 4, .gap = 4}, StripItem{.kind = 6, .gap = -1}});
    StripLayoutResult none = LayoutStripItems(empty.strip(), kStripDockTop, StripMetrics{});
    EXPECT_TRUE(none.controls.empty());
    EXPECT_EQ(none.height, 23 - 4);
}

TEST(StripLayout, StretchingSharesTheWidthByWeight) {
    // Two buttons, a list (60..200, weight 1) and a field (40..100, weight 2).
    auto strip = [] {
        return std::vector<StretchControl>{
            {0, 24, false, false, 0, 0, 0, true},       {24, 48, false, false, 0, 0, 0, true},
            {50, 110, true, false, 60, 200, 1, true},   {112, 152, true, false, 40, 100, 2, true},
        };
    };
    const struct {
        int clientWidth;
        bool large;
        int factor;
        int listRight, fieldLeft, fieldRight;
    } cases[] = {
        {0, false, -1, 110, 112, 152},      // no room: nothing changes
        {100, false, 0, 110, 112, 152},     // narrower than the minimum: the minimum
        {200, false, 14, 124, 126, 194},    // list 74, field 68: the widest that fit
        {500, false, 999, 250, 252, 352},   // wider than every maximum: all at their maximum
    };
    for (const auto& c : cases) {
        std::vector<StretchControl> controls = strip();
        EXPECT_EQ(StretchStripControls(controls, c.clientWidth, true, c.large), c.factor) << c.clientWidth;
        EXPECT_EQ(controls[2].right, c.listRight) << c.clientWidth;
        EXPECT_EQ(controls[3].left, c.fieldLeft) << c.clientWidth;
        EXPECT_EQ(controls[3].right, c.fieldRight) << c.clientWidth;
        EXPECT_EQ(controls[1].right, 48) << c.clientWidth;
    }
    // A weightless stretchable control never grows, and the count ends.
    std::vector<StretchControl> stuck = {{0, 50, true, false, 50, 400, 0, true}, {52, 80, true, false, 28, 300, 1, true}};
    EXPECT_EQ(StretchStripControls(stuck, 600, true, false), 998);
    EXPECT_EQ(stuck[0].right, 50);
    EXPECT_EQ(stuck[1].right, 52 + 300);
    // With large buttons a scaled-style control gains the height budget in width.
    std::vector<StretchControl> scaled = {{0, 60, true, true, 60, 60, 1, true}};
    StretchStripControls(scaled, 500, true, true);
    EXPECT_EQ(scaled[0].right, 72);
}
