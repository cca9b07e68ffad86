// A device context freed after text was drawn on it: the font cache that
// remembers which font it realised last, and where, must forget it.
#include <gtest/gtest.h>

#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "graphics/device_context.h"
#include "tests/support/graphics_canvas.h"
#include "tests/support/layout_fixtures.h"

TEST(FreedDrawingContext, TheNextContextGetsItsFontRealisedWhereverItStands) {
    LayoutFixture f;
    FontObject* realised = nullptr;
    {
        GraphicsCanvas first(100, 40);
        ASSERT_TRUE(RealiseFontForFormat(f.doc, 0, L'a', first.dc()));
        realised = first.dc()->currentFont;
        ASSERT_NE(realised, nullptr);
    }
    // A new context (often made where the freed one stood) asks for the same
    // font: it must get it, not keep its stock font.
    GraphicsCanvas next(100, 40);
    ASSERT_TRUE(RealiseFontForFormat(f.doc, 0, L'a', next.dc()));
    EXPECT_EQ(next.dc()->currentFont, realised);
}
