// The strips' text colour lists filled again on request: every strip that
// holds the list takes the built-in colours, with the extra item only when
// asked for.
#include <gtest/gtest.h>

#include "controls/combo_box.h"
#include "controls/strip_commands.h"
#include "controls/strip_window.h"
#include "dialogs/graphics/colour_list.h"
#include "graphics/colours.h"
#include "services/application_record.h"
#include "controls/frame_strips.h"
#include "view/view_strip_states.h"
#include "colour_strip_frame.h"

namespace {

}  // namespace

class StripColourRefresh : public ColourStripFrameTest {
protected:
    HWND strips[2] = {};
    void SetUp() override {
        ColourStripFrameTest::SetUp();
        if (HasFatalFailure()) return;
        strips[0] = CreateToolStrip(60950, 0xFFFF, 1, 1, L"Colours");
        strips[1] = CreateToolStrip(60950, 0xFFFF, 1, 1, L"More colours");
        ASSERT_NE(strips[0], nullptr);
        ASSERT_NE(strips[1], nullptr);
    }
    int Count(HWND strip) const {
        return int(SendStripItemMessage(strip, kStripTextColourCommand, kCbGetCount, 0, 0));
    }
};

TEST_F(StripColourRefresh, EveryStripsListTakesTheColoursWithTheExtraItemWhenAsked) {
    const int colours = GetBuiltInColourCount();
    ASSERT_GT(colours, 0);
    for (const int withExtra : {0, 1}) {
        for (HWND strip : strips) SendStripItemMessage(strip, kStripTextColourCommand, kCbReset, 0, 0);
        RefreshStripControls(2, withExtra);
        for (HWND strip : strips) EXPECT_EQ(Count(strip), colours + withExtra) << "with the extra item: " << withExtra;
    }
}
