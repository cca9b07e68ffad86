// The preview of a drawing-object type fitted into a rectangle.
#include <gtest/gtest.h>
#include <windows.h>

#include "dialogs/drawing/property_sheet.h"
#include "graphics/device_context.h"
#include "tests/drawing/recording_host.h"
#include "tests/support/graphics_canvas.h"

namespace {

// Type 9999 is expected to return 0 and to leave all 120 x 80 pixels white, so a caller can tell
// from the result that nothing was painted.
TEST(TypePreviews, DrawTheTypeOrNothing) {
    RecordingHost host(1);
    GraphicsCanvas canvas(120, 80, 96, 96);
    const RECT box = {10, 10, 110, 70};
    EXPECT_EQ(0, DrawTypePreview(canvas.dc(), box, 9999, 0, nullptr, nullptr));
    EXPECT_EQ(canvas.width * canvas.height, canvas.CountPixels({0, 0, 120, 80}, RGB(255, 255, 255)));
    EXPECT_EQ(1, DrawTypePreview(canvas.dc(), box, 102, 0, nullptr, nullptr));
    const RECT ink = canvas.InkBounds();
    // One pixel of slack is allowed at either side of the box.
    EXPECT_GE(ink.left, box.left - 1);
    EXPECT_LE(ink.right, box.right + 1);
    // The box covers 100 x 60 = 6000 pixels; fewer white ones prove that ink landed in it.
    EXPECT_LT(canvas.CountPixels(box, RGB(255, 255, 255)), 100 * 60) << "the ellipse is drawn inside the box";
}

}  // namespace
