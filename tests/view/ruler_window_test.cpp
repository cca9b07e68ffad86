// The rulers of a real document window at several zooms and in both
// units: the horizontal ruler's text area starts where the page's text
// starts on the screen and is as wide; the vertical scale starts at the
// top of the page shown. The pictures are saved to be looked at.
#include <gtest/gtest.h>

#include <windows.h>

#include "base/int_math.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "layout/pagination.h"
#include "tests/support/paged_documents.h"
#include "tests/support/shell_language_builder.h"
#include "tests/view/view_window_fixture.h"
#include "view/paragraph_settings.h"
#include "view/ruler_horizontal.h"
#include "view/ruler_vertical.h"
#include "view/view_cursor.h"
#include "view/view_record.h"
#include "view/view_window_layout.h"
#include "view/view_zoom.h"

namespace {

struct RulersShown {
    uint32_t a = GetViewOptionWordA(), b = GetViewOptionWordB();
    RulersShown() { SetViewOptionWords(a, b | 0x30); }
    ~RulersShown() {
        SetViewOptionWords(a, b);
        SetRulerUsesCentimetres(false);
    }
};

int ScreenLeft(HWND window) {
    POINT p = {0, 0};
    ClientToScreen(window, &p);
    return p.x;
}

}  // namespace

TEST(RulerWindows, TheTextAreaOfTheRulerLinesUpWithThePageAtEveryZoom) {
    ShippedTexts texts;
    RulersShown shown;
    Document* doc = BuildPagedDocument(3);
    LayOutAllPages(doc);
    ViewWindowFixture w(doc, 1000, 700);
    View* view = w.view();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->horizontalRuler, nullptr);
    ASSERT_NE(view->verticalRuler, nullptr);
    LayoutDocumentWindow(view);
    ASSERT_TRUE(IsWindowVisible(view->horizontalRuler));
    SetViewCursor(view, &doc->body, nullptr, nullptr, 2);
    const StoryArea& page = doc->body.areas[0];
    const struct {
        const wchar_t* png;
        int32_t zoom;
        bool centimetres;
    } cases[] = {
        {L"ruler_window_100.png", 1200, false},
        {L"ruler_window_50.png", 2400, false},
        {L"ruler_window_200.png", 600, false},
        {L"ruler_window_cm_100.png", 1200, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.zoom) + (c.centimetres ? " cm" : " in"));
        SetRulerUsesCentimetres(c.centimetres);
        SetViewZoom(view, c.zoom, 0);
        SendRulerZoom(view, c.zoom);
        ResetRulerCache(view);
        RefreshFormatControls(view);
        ViewWindowFixture::Pump();
        UpdateWindow(view->horizontalRuler);
        UpdateWindow(view->verticalRuler);
        const RulerState* s = GetRulerState(view->horizontalRuler);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->disabled, 0);
        EXPECT_EQ(s->textWidth, page.width - page.insets[0] - page.insets[2]);
        // Where the page's text starts on the screen, and where the ruler
        // puts position 0 of its text area.
        const int textX = ScreenLeft(view->window) + MulDivRound(page.insets[0] - view->scrollX, 96, c.zoom);
        const int rulerX = ScreenLeft(view->horizontalRuler) + s->origin;
        EXPECT_NEAR(rulerX, textX, 1);
        EXPECT_TRUE(w.SavePng(c.png));
    }
}
