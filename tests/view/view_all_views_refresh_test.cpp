// Every view refreshed after a program-wide setting changed: a new
// measurement unit reaches the rulers of every view.
#include <gtest/gtest.h>

#include <windows.h>

#include "docmodel/document.h"
#include "view/document_life.h"
#include "services/locale_defaults.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/view/view_window_fixture.h"
#include "view/ruler_horizontal.h"
#include "view/view_cursor.h"
#include "view/view_strip_states.h"

TEST(ViewAllViewsRefresh, ANewMeasurementUnitReachesTheRulers) {
    Document* doc = NewDocument(nullptr, 0);
    AppendTestParagraph(doc, &doc->body, Units(L"Text under the rulers"));
    ViewWindowFixture w(doc, 800, 600);
    View* view = w.view();
    ASSERT_NE(view, nullptr);
    // Fetched once and read again after each refresh, so the new grid has to appear in this same
    // state object.
    const RulerState* ruler = GetRulerState(view->horizontalRuler);
    ASSERT_NE(ruler, nullptr);
    const uint16_t saved = gCountrySettings.measurementUnit;
    const bool savedRuler = RulerUsesCentimetres();
    const struct {
        uint16_t unit;
        int32_t gridUnits;
    } cases[] = {{4, 12000}, {2, 1200}, {4, 12000}};
    // The grid must go from 12000 to 1200 and back to 12000, so a ruler that ignores the refresh
    // fails at least one pass, whatever unit it started with.
    for (const auto& c : cases) {
        gCountrySettings.measurementUnit = c.unit;
        RefreshAllViews();
        // EXPECT rather than ASSERT: a mismatch must still reach the lines below that put back the
        // process-wide settings.
        EXPECT_EQ(ruler->gridUnits, c.gridUnits) << "unit " << c.unit;
    }
    gCountrySettings.measurementUnit = saved;
    SetRulerUsesCentimetres(savedRuler);
}
