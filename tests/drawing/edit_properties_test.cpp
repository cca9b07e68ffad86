// The object properties model: how loading several objects merges their
// values, which groups apply to which objects, the line presets, and what
// applying the model writes back (including what it rewrites when the user
// changed nothing).
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "base/byte_order.h"
#include "drawing/draw_object.h"
#include "drawing/edit/object_properties.h"
#include "drawing/forms/form_controls.h"
#include "drawing/host/drawing_services.h"
#include "drawing/objects/picture_frame.h"
#include "drawing/render/attribute_records.h"
#include "shapes/shape.h"
#include "shapes/shape_factory.h"
#include "tests/drawing/recording_host.h"

namespace {

// Pairs Reset with Destroy, so a test that returns early at an ASSERT still tears its model down.
// The tests then drive the model the way a dialog would: Load for each object, SetChanged for what
// the user picks, Apply to write back.
struct Model {
    Model() { m.Reset(); }
    ~Model() { m.Destroy(); }
    ObjectPropertiesModel m;
};

// Holds one reference to a new object and gives it back at scope end. Copying a Made would release
// the same object twice.
struct Made {
    DrawObject* o;
    explicit Made(int type) : o(CreateDrawObject(type, 0)) { o->SetBounds({0, 0, 1000, 500}); }
    ~Made() { o->Release(); }
    Shape* shape() const { return AsShape(o); }
};

TEST(PropertiesModel, MergingKeepsMixedAndUserValues) {
    RecordingHost host(1);
    Made a(100), b(100), c(100);
    a.shape()->fill.color = RGB(1, 2, 3);
    b.shape()->fill.color = RGB(9, 9, 9);
    c.shape()->fill.color = RGB(1, 2, 3);
    Model model;
    model.m.Load(a.o);
    EXPECT_EQ(kValueCommon, model.m.fillGroup.color.state);
    model.m.Load(b.o);
    EXPECT_EQ(kValueMixed, model.m.fillGroup.color.state);
    // A mixed value still carries a number, here that of the object loaded last. Code that reads
    // the value must look at the state first.
    EXPECT_EQ(int32_t(RGB(9, 9, 9)), model.m.fillGroup.color.value);
    model.m.Load(c.o);
    EXPECT_EQ(kValueMixed, model.m.fillGroup.color.state) << "mixed stays mixed";
    // SetChanged stands for the user's input. The later Load brings the object's own width, which
    // must not replace 77.
    model.m.lineGroup.width.SetChanged(77);
    model.m.Load(a.o);
    EXPECT_EQ(77, model.m.lineGroup.width.value) << "a user's value is not loaded over";

    // Doubles: NaNs compare equal to anything.
    DoubleValue d;
    d.Reset();
    // A plain != would call 1.5 and NaN different and turn the state to mixed, so the merge has to
    // treat NaN specially.
    d.Merge(1.5);
    d.Merge(std::nan(""));
    EXPECT_EQ(kValueCommon, d.state);

    StopArrayValue stops;
    // Positions are held between 1 and 99: 0 is raised to 1, and the 150 below is lowered to 99.
    EXPECT_EQ(0, stops.SetPosition(0, 0));
    EXPECT_EQ(1, stops.pairs[0][0]);
    stops.SetPosition(0, 150);
    EXPECT_EQ(99, stops.pairs[0][0]);
}

TEST(PropertiesModel, GroupsApplyByKind) {
    RecordingHost host(1);
    // Only the page size request is answered, through the SIZE pointer that travels as an integer
    // in r.q. The answer feeds the width limit checked in the first block.
    host.answer = [](const HostRequest& r) -> intptr_t {
        if (r.code == kHostGetItemPageSize) {
            *reinterpret_cast<SIZE*>(r.q) = {10200, 13200};
            return 0;
        }
        return INTPTR_MIN;
    };
    {
        // Each block has its own model, because merged states would otherwise carry over from one
        // combination of objects to the next.
        Made shape(100);
        shape.o->maxWidth = 32767;
        Model model;
        model.m.Load(shape.o);
        // Loading alone leaves this value in the changed state, the one that the placement test
        // sets by hand for a user's choice. The state is therefore no proof that the user touched
        // the limit.
        EXPECT_EQ(kValueChanged, model.m.sizeLimitGroup.maxWidth.state);
        EXPECT_EQ(10200, model.m.sizeLimitGroup.maxWidth.value) << "no limit reads as the page width";
        EXPECT_EQ(kGroupNotApplicable, model.m.controlGroup.state);
        EXPECT_EQ(kGroupInUse, model.m.typeGroup.state);
    }
    {
        Made first(17), second(17), ole(50);
        // Makes sure that type 17 really is a picture frame before the picture group is tested
        // with it.
        auto* frame = AsPictureFrame(first.o);
        ASSERT_NE(nullptr, frame);
        Model model;
        model.m.Load(first.o);
        model.m.Load(second.o);
        EXPECT_EQ(nullptr, model.m.pictureGroup.picture) << "two pictures: none shown";
        // One object that does not support these settings is enough to disable them for everything
        // loaded. The enabled flags belong to single values and are separate from the state of the
        // group.
        model.m.Load(ole.o);
        EXPECT_EQ(0, model.m.pictureGroup.pictureFile.enabled);
        EXPECT_EQ(0, model.m.pictureGroup.quarterTurns.enabled);
        EXPECT_EQ(0, model.m.pictureGroup.transparencyMode.enabled);
        EXPECT_EQ(kGroupNotApplicable, model.m.volumeGroup.state);
    }
    {
        Made box(kFormCheckBox), list(kFormList), list2(kFormList);
        Model model;
        model.m.Load(box.o);
        EXPECT_EQ(kFormCheckBox, model.m.controlGroup.controlType);
        model.m.Load(list.o);
        EXPECT_EQ(0, model.m.controlGroup.controlType);
        // The second list repeats the kind just loaded. If 0 were taken for "nothing loaded yet",
        // this load would put kFormList back and hide that a check box is among the objects.
        model.m.Load(list2.o);
        EXPECT_EQ(0, model.m.controlGroup.controlType) << "once mixed it stays 0";
        EXPECT_EQ(0, model.m.identityGroup.hyperlink.enabled) << "controls carry no link";
    }
}

TEST(PropertiesModel, LinePresets) {
    LineAttributes line{};
    line.present = 1;
    // Each case gives the line count, three widths and the gap, then the expected row, where 0
    // means no match. Widths count as well as the number of lines: three lines with gap 1 give row
    // 8 at width 1 and row 9 at width 2. Row 7 is found with a third width of 0, although applying
    // style 7 stores 1 there.
    struct Case {
        int count, w1, w2, w3, gap;
        int row;
    } cases[] = {
        {1, 1, 0, 0, 0, 1}, {1, 5, 0, 0, 0, 4}, {3, 2, 2, 2, 1, 9}, {3, 1, 1, 1, 1, 8}, {2, 2, 2, 0, 2, 7},
        {4, 1, 1, 1, 1, 0},  // no row with four lines
    };
    // The same record serves all cases; every field that differs between them is set again on each
    // pass, so nothing is left from the case before.
    for (const Case& c : cases) {
        line.lineCount = c.count;
        line.lineWidths[0] = c.w1, line.lineWidths[1] = c.w2, line.lineWidths[2] = c.w3;
        line.lineGap = c.gap;
        EXPECT_EQ(c.row, MatchLinePreset(line)) << c.count << " " << c.w1 << c.w2 << c.w3 << " gap " << c.gap;
    }
}

TEST(PropertiesModel, ApplyWritesLinesShadowsAndLights) {
    RecordingHost host(1);
    Made a(100);
    Shape* s = a.shape();
    // Starts with a single shadow layer, so that the second one found after Apply must come from
    // the chosen style.
    s->shadow.present = 1;
    s->shadow.layerCount = 1;
    s->shadow.sets[0].offsetX = s->shadow.sets[0].offsetY = 33;
    s->shadow.sets[0].color = RGB(10, 200, 250);
    Model model;
    model.m.Load(a.o);
    model.m.lineGroup.lineStyle.SetChanged(7);
    model.m.shadowGroup.shadowStyle.SetChanged(3);
    model.m.volumeGroup.lightDirection.SetChanged(0);
    // Starting at -1 shows that Apply really stores its answer in changed, whichever value it
    // reports.
    int geometry = -1, layout = -1, changed = -1;
    EXPECT_EQ(a.o, model.m.Apply(a.o, &geometry, &layout, &changed));
    EXPECT_EQ(1, changed);
    // The field present takes the number of the style, not just 0 or 1, so it should be tested
    // against zero and not against 1.
    EXPECT_EQ(7, s->line.present);
    EXPECT_EQ(2, s->line.lineCount);
    EXPECT_EQ(2, s->line.lineWidths[0]);
    EXPECT_EQ(2, s->line.lineWidths[1]);
    EXPECT_EQ(1, s->line.lineWidths[2]);
    EXPECT_EQ(2, s->line.lineGap);
    EXPECT_EQ(2, s->shadow.layerCount);
    // The second layer takes the first one's offsets with the sign turned, 33 to -33, which puts
    // it on the opposite side of the shape.
    EXPECT_EQ(-33, s->shadow.sets[1].offsetX);
    EXPECT_EQ(-33, s->shadow.sets[1].offsetY);
    // The expected colour is the first layer's with 102 added to each channel and capped at 255:
    // 10 gives 112, 200 would give 302 and 250 would give 352, so both end at 255.
    EXPECT_EQ(RGB(112, 255, 255), s->shadow.sets[1].color);
    // One direction value sets both lights. For direction 0 the second light is not the exact
    // opposite of the first, since its angleB is 0 and not 8000; for direction 1 below, the two
    // are exact opposites.
    EXPECT_EQ(-8000, s->volume.lights[0].angleA);
    EXPECT_EQ(-8000, s->volume.lights[0].angleB);
    EXPECT_EQ(8000, s->volume.lights[1].angleA);
    EXPECT_EQ(0, s->volume.lights[1].angleB);
    model.m.volumeGroup.lightDirection.SetChanged(1);
    // The three result pointers are optional; a caller that does not need the answers passes null.
    model.m.Apply(a.o, nullptr, nullptr, nullptr);
    EXPECT_EQ(0, s->volume.lights[0].angleA);
    EXPECT_EQ(-8000, s->volume.lights[0].angleB);
    EXPECT_EQ(0, s->volume.lights[1].angleA);
    EXPECT_EQ(8000, s->volume.lights[1].angleB);
}

TEST(PropertiesModel, AFreshModelStillRewritesWrapFlagsAndSizeLimits) {
    RecordingHost host(1);
    Made a(18);
    ASSERT_NE(nullptr, a.o->hostItemData);
    auto* item = static_cast<uint8_t*>(a.o->hostItemData);
    StoreU32(item + 4, 0x100);  // wrap side, behind the text
    // Set beforehand so that the test can see Apply clear it: the size limit group does not apply
    // to this object, yet the flag is still written.
    a.o->flags |= kDrawFlagGrowsToText;
    a.o->wrapDistances[0] = 0x12345;
    Model model;
    model.m.Load(a.o);
    ASSERT_EQ(kGroupNotApplicable, model.m.sizeLimitGroup.state) << "no host item: no text box";
    int geometry = 0, layout = 0, changed = 0;
    // No value was set by hand, so all that changes here comes from loading and writing back. The
    // three results of 1 therefore do not mean that the user edited something.
    model.m.Apply(a.o, &geometry, &layout, &changed);
    // Of the bits in the mask 0x8300, the loaded 0x100 stays, 0x8000 is added and 0x200 remains
    // clear.
    EXPECT_EQ(0x8100u, LoadU32(item + 4) & 0x8300u) << "the wrap flags are rewritten";
    EXPECT_EQ(0x2345, a.o->wrapDistances[0]) << "written back as its low 16 bits";
    EXPECT_EQ(0u, a.o->flags & kDrawFlagGrowsToText);
    EXPECT_EQ(1, geometry);
    EXPECT_EQ(1, layout);
    EXPECT_EQ(1, changed);
}

TEST(PropertiesModel, ControlValuesAndTypeChange) {
    RecordingHost host(1);
    Made box(kFormCheckBox);
    auto* check = static_cast<CheckBoxFormControl*>(box.o);
    check->defined = 0;
    Model model;
    model.m.Load(box.o);
    // The model folds the control's two fields into one number: 0 and 1 are the checked states,
    // and 2 stands for a control whose defined field is 0. Writing 1 back must therefore set both
    // fields.
    EXPECT_EQ(2, model.m.controlGroup.controlValue.value) << "undefined";
    model.m.controlGroup.controlValue.SetChanged(1);
    model.m.Apply(box.o, nullptr, nullptr, nullptr);
    EXPECT_EQ(1, check->defined);
    EXPECT_EQ(1, check->checked);

    Made rect(100);
    Model typed;
    typed.m.Load(rect.o);
    typed.m.typeGroup.type.SetChanged(102);
    int changed = 0;
    // Changing the type cannot be done in place, so Apply returns another object. The caller has
    // to go on with the returned pointer, as the old one no longer stands for the result.
    DrawObject* replaced = typed.m.Apply(rect.o, nullptr, nullptr, &changed);
    ASSERT_NE(rect.o, replaced);
    EXPECT_EQ(102, replaced->GetTypeCode());
    EXPECT_EQ(1, changed);
    // The replacement has its own reference, released here; the old rectangle is still released by
    // its Made.
    replaced->Release();
}

}  // namespace

// The offsets that keep the object in place go through the text engine's
// position conversion: the triples of the item as loaded and the placement
// chosen now, the item's size and the parity of its page; the model itself
// stays. With several objects loaded nothing is converted.
TEST(PropertiesModel, PlacementOffsetsAreResolvedFromTheLoadedItem) {
    RecordingHost host(1);
    struct Call {
        int32_t from[3], to[3];
        int horizontal, evenPage;
        int32_t width, height;
    };
    // Static because the hook below is a lambda without captures, which can reach no ordinary
    // local variable. It outlives the test, hence the clear before use.
    static std::vector<Call> calls;
    calls.clear();
    auto& hooks = GetDrawingServiceHooks();
    // The hook table is shared with the model under test, so the former function is kept and put
    // back at the end.
    const auto saved = hooks.convertItemPosition;
    hooks.convertItemPosition = [](const int32_t from[3], int32_t to[3], int horizontal, int evenPage, int32_t w,
                                   int32_t h) {
        // Recorded before to[2] is overwritten, so the list shows the triple as the model passed
        // it in.
        calls.push_back({{from[0], from[1], from[2]}, {to[0], to[1], to[2]}, horizontal, evenPage, w, h});
        // The two axes add different amounts, so each result tells which call it came from: 1500 +
        // 100 = 1600 across and 700 + 200 = 900 down.
        to[2] = from[2] + (horizontal ? 100 : 200);
        return 1;
    };
    Made a(kTypeRectangle);
    ASSERT_NE(nullptr, a.o->hostItemData);
    auto* item = static_cast<uint8_t*>(a.o->hostItemData);
    // Pairs of byte offset and value: the horizontal triple is at 12 to 20, the vertical one at 24
    // to 32, then width and height. The checks below expect exactly these numbers in the calls.
    const int32_t words[][2] = {{12, 1}, {16, 0}, {20, 1500}, {24, 1}, {28, 1}, {32, 700}, {36, 2400}, {40, 1200}};
    for (const auto& w : words) StoreU32(item + w[0], uint32_t(w[1]));
    StoreU16(item + 44, 3);  // the fourth page, a left-hand one
    Model model;
    model.m.Load(a.o);
    PlacementGroup& p = model.m.placementGroup;
    p.horizontalAlignment.value = 1;  // now from the margins
    p.horizontalAlignment.state = kValueChanged;
    int32_t offsets[2] = {};
    int horizontal = 0, vertical = 0;
    model.m.ResolvePlacementOffsets(offsets, &horizontal, &vertical);
    ASSERT_EQ(2u, calls.size());
    const Call& across = calls[0];
    EXPECT_EQ((std::vector<int32_t>{1, 0, 1500}), std::vector<int32_t>(across.from, across.from + 3));
    // Only the middle word differs from the loaded triple: it is the alignment chosen above. The
    // last word enters as the loaded offset, and the hook replaces it.
    EXPECT_EQ((std::vector<int32_t>{1, 1, 1500}), std::vector<int32_t>(across.to, across.to + 3));
    EXPECT_EQ(1, across.horizontal);
    // The page index 3 counts from zero and is odd, so the flag is 0 although this is the fourth
    // page.
    EXPECT_EQ(0, across.evenPage);
    EXPECT_EQ(2400, across.width);
    EXPECT_EQ(1200, across.height);
    EXPECT_EQ(0, calls[1].horizontal);
    EXPECT_EQ(700, calls[1].from[2]);
    EXPECT_EQ(1600, offsets[0]);
    EXPECT_EQ(900, offsets[1]);
    EXPECT_EQ(1, horizontal);
    EXPECT_EQ(1, vertical);
    EXPECT_EQ(1500, p.horizontalOffset.value) << "the model keeps its values";

    // One axis asked for; then a second object disables the conversion.
    calls.clear();
    // A null pointer for one axis leaves that axis out, so a single call is made, the vertical
    // one.
    model.m.ResolvePlacementOffsets(offsets, nullptr, &vertical);
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(0, calls[0].horizontal);
    Made b(kTypeRectangle);
    model.m.Load(b.o);
    calls.clear();
    model.m.ResolvePlacementOffsets(offsets, &horizontal, &vertical);
    EXPECT_TRUE(calls.empty());
    // With both flags at 0 the caller has no converted offsets to use, whatever the array holds.
    EXPECT_EQ(0, horizontal);
    EXPECT_EQ(0, vertical);
    hooks.convertItemPosition = saved;
}
