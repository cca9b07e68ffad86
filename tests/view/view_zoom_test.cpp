// Zoom and view modes on a real document window: the zoom steps, texts of
// the zoom box and the wheel, the span cap, whole page and page width, the
// zoom rectangle dragged with the mouse, text widths at three zooms, and
// mode switches that keep the view on its page.
#include <gtest/gtest.h>

#include <cstdio>

#include "base/int_math.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/paged_documents.h"
#include "tests/support/shell_language_builder.h"
#include "tests/view/view_window_fixture.h"
#include "view/view_cursor.h"
#include "view/view_caret_display.h"
#include "view/view_hit_test.h"
#include "view/view_messages.h"
#include "view/view_modes.h"
#include "view/view_scrolling.h"
#include "view/view_state.h"
#include "view/view_zoom.h"

namespace {

Document* ShortDocument() {
    Document* doc = NewDocument(nullptr, 0);
    AppendTestParagraph(doc, &doc->body, Units(L"Zoom"));
    for (int i = 0; i < 6; ++i) AppendTestParagraph(doc, &doc->body, Units(L"Text of the page shown at every zoom."));
    LayOutAllPages(doc);
    return doc;
}

int Percent(const View* view) { return ZoomPercent(uint32_t(view->zoom)); }
int32_t ZoomOfPercent(int p) { return int32_t(MulDivUnsigned(120000, 1, uint32_t(p))); }

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

}  // namespace

TEST(ViewZoom, StepsTextsAndTheWheel) {
    ShippedTexts texts;
    ViewWindowFixture w(ShortDocument(), 800, 600);
    View* view = w.view();
    ASSERT_NE(view, nullptr);
    struct Case {
        const char* what;
        int from;     // percent
        int kind;     // 0 step smaller, 1 step larger, 2 zoom text, 3 Ctrl+wheel (delta)
        int delta;
        const wchar_t* text;
        int answer;   // ApplyZoomText's
        int to;       // percent after
    } cases[] = {
        {"larger at 500 cycles to 30", 500, 1, 0, nullptr, 0, 30},
        {"smaller at 30 cycles to 500", 30, 0, 0, nullptr, 0, 500},
        {"smaller at 60 gives 50", 60, 0, 0, nullptr, 0, 50},
        {"smaller at 75 gives 50", 75, 0, 0, nullptr, 0, 50},
        {"smaller at 20 gives 30", 20, 0, 0, nullptr, 0, 30},
        {"larger at 100 gives 150", 100, 1, 0, nullptr, 0, 150},
        {"smaller at 500 gives 250", 500, 0, 0, nullptr, 0, 250},
        {"text 75%", 100, 2, 0, L"75%", 75, 75},
        {"text with a leading blank", 100, 2, 0, L" 75", 75, 75},
        {"text 25 rejected", 100, 2, 0, L"25", 0, 100},
        {"text 1001 rejected", 100, 2, 0, L"1001", 0, 100},
        {"text without a number", 100, 2, 0, L"big", 0, 100},
        {"text 1000", 100, 2, 0, L"1000", 1000, 1000},
        {"wheel in at 290 gives 300", 290, 3, 120, nullptr, 0, 300},
        {"wheel in at 300 gives 325", 300, 3, 120, nullptr, 0, 325},
        {"wheel out at 496 gives 471", 496, 3, -120, nullptr, 0, 471},
        {"wheel in at 502 rounds to 500 and gives 550", 502, 3, 120, nullptr, 0, 550},
        {"wheel out stops at 30", 30, 3, -120, nullptr, 0, 30},
        {"wheel in stops at 1000", 1000, 3, 120, nullptr, 0, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetViewZoom(view, ZoomOfPercent(c.from), 0);
        ASSERT_EQ(Percent(view), c.from);
        switch (c.kind) {
            case 0:
            case 1: StepZoom(view, c.kind); break;
            case 2: EXPECT_EQ(ApplyZoomText(view, c.text), c.answer); break;
            default: SendMessageW(view->window, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, c.delta), 0); break;
        }
        EXPECT_EQ(Percent(view), c.to);
        EXPECT_EQ(view->zoomKind, kZoomPercentage);
        EXPECT_EQ(view->document->storedZoom, view->zoom);
    }
    // A language text matches exactly and wins over a number.
    SetViewZoom(view, 1200, 0);
    EXPECT_EQ(ApplyZoomText(view, L"Whole page"), 1);
    EXPECT_EQ(view->zoomKind, kZoomWholePage);
    EXPECT_EQ(ApplyZoomText(view, L"whole page"), 0);
}

TEST(ViewZoom, WholePageWidthAndTheWayBack) {
    ViewWindowFixture w(BuildPagedDocument(3), 800, 600);
    View* view = w.view();
    Document* doc = view->document;
    LayOutAllPages(doc);
    RECT client;
    GetClientRect(view->window, &client);
    SetViewZoom(view, 1200, 0);
    ZoomToWholePage(view, 1);
    EXPECT_EQ(view->zoomKind, kZoomWholePage);
    EXPECT_EQ(doc->storedZoomMode, kZoomWholePage);
    // The page and half a gap around it fill the window in one direction.
    const int32_t pw = MulDivRound(doc->body.areas[0].width + 120, 96, view->zoom);
    const int32_t ph = MulDivRound(doc->body.areas[0].height + 120, 96, view->zoom);
    EXPECT_LE(pw, client.right + 1);
    EXPECT_LE(ph, client.bottom + 1);
    EXPECT_TRUE(pw >= client.right - 1 || ph >= client.bottom - 1) << pw << " x " << ph;
    EXPECT_NEAR(view->scrollY, doc->pages[0].y - 60, 15);
    const int32_t wholePage = view->zoom;
    std::printf("whole page: zoom %d (%d %%), page %d x %d px in %ld x %ld\n", view->zoom, Percent(view), pw, ph,
                client.right, client.bottom);
    ZoomToPageWidth(view, 1);
    EXPECT_EQ(view->zoomKind, kZoomPageWidth);
    const Section& s = doc->sections.items[doc->pages[0].section];
    const int32_t text = MulDivRound(doc->body.areas[0].width - s.marginLeft - s.marginRight + 480, 96, view->zoom);
    EXPECT_NEAR(text, client.right, 1);
    EXPECT_NEAR(view->scrollX, s.marginLeft - 240, 15);
    std::printf("page width: zoom %d (%d %%)\n", view->zoom, Percent(view));
    // Back to the whole page, and back again.
    const int32_t pageWidth = view->zoom;
    RestoreZoomMode(view);
    EXPECT_EQ(view->zoomKind, kZoomWholePage);
    EXPECT_EQ(view->zoom, wholePage);
    RestoreZoomMode(view);
    EXPECT_EQ(view->zoomKind, kZoomPageWidth);
    EXPECT_EQ(view->zoom, pageWidth);
    // A percentage between them comes back the same way.
    SetViewZoom(view, 1600, 0);
    RestoreZoomMode(view);
    EXPECT_EQ(view->zoomKind, kZoomPageWidth);
    RestoreZoomMode(view);
    EXPECT_EQ(view->zoomKind, kZoomPercentage);
    EXPECT_EQ(view->zoom, 1600);
}

TEST(ViewZoom, AWideWindowSpansAtMost55000Units) {
    ViewWindowFixture w(ShortDocument(), 800, 600);
    View* view = w.view();
    // 1920 pixels at 30 % would span 80000 units.
    SetWindowPos(view->window, nullptr, 0, 0, 1920, 400, SWP_NOZORDER | SWP_NOACTIVATE);
    SetViewZoom(view, 4000, 0);
    EXPECT_EQ(view->zoom, 2700);
    EXPECT_EQ(Percent(view), 44);
    EXPECT_LE(ViewClientWidthUnits(view), kMaxWindowSpan);
    EXPECT_EQ(view->previousScale, 4000);
    EXPECT_EQ(view->previousZoomKind, kZoomPercentage);
}

TEST(ViewZoom, ZoomRectangleDraggedWithTheMouse) {
    ViewWindowFixture w(BuildPagedDocument(2), 800, 600);
    View* view = w.view();
    LayOutAllPages(view->document);
    SetViewZoom(view, 1200, 0);
    RECT client;
    GetClientRect(view->window, &client);
    struct Case {
        const char* what;
        int x0, y0, x1, y1;  // window pixels
        int percent;         // expected after the release; 0: half the zoom value
    } cases[] = {
        {"a quarter of the window doubles and more", 100, 100, 100 + client.right / 4, 100 + client.bottom / 4, 0},
        {"a box of the window's shape", 80, 60, 80 + client.right / 2, 60 + client.bottom / 2, 200},
        {"a tiny box halves the zoom value", 200, 200, 200, 200, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetViewZoom(view, 1200, 0);
        ScrollViewTo(view, 0, 0, 1);
        EnterZoomRectangleMode(view);
        EXPECT_EQ(view->tool, kToolZoomRectangle);
        const HitResult down = HitTestViewPoint(view, c.x0, c.y0);
        SendMessageW(view->window, WM_LBUTTONDOWN, MK_LBUTTON, At(c.x0, c.y0));
        SendMessageW(view->window, WM_MOUSEMOVE, MK_LBUTTON, At((c.x0 + c.x1) / 2, (c.y0 + c.y1) / 2));
        SendMessageW(view->window, WM_MOUSEMOVE, MK_LBUTTON, At(c.x1, c.y1));
        int page = -1;
        int32_t r[4] = {};
        if (c.percent >= 0) {
            ASSERT_TRUE(GetZoomRectangle(&page, r));
            EXPECT_EQ(page, down.page);
        }
        SendMessageW(view->window, WM_LBUTTONUP, 0, At(c.x1, c.y1));
        if (c.percent < 0) {
            // No width: dropped, the zoom stays and the tool still runs.
            EXPECT_EQ(view->zoom, 1200);
            EXPECT_EQ(view->tool, kToolZoomRectangle);
            EndViewMouseMode(view);
            continue;
        }
        EXPECT_EQ(view->tool, 0);
        EXPECT_EQ(Percent(view) % 25, 0) << Percent(view);
        EXPECT_LE(Percent(view), 1000);
        if (c.percent > 0) EXPECT_EQ(Percent(view), c.percent);
        else EXPECT_GT(Percent(view), 200);
        // The rectangle's corner is the window's corner now.
        EXPECT_NEAR(view->scrollX, r[0], 20);
        EXPECT_NEAR(view->scrollY, view->document->pages[page].y + r[1], 20);
    }
    // Quantising: 30 % once the box is more than eight times the window.
    SetViewZoom(view, 1200, 0);
    const int32_t z = ComputeZoomForArea(view, ViewClientWidthUnits(view) * 9, ViewClientHeightUnits(view) * 9, 1, 0, 1, 1);
    EXPECT_EQ(z, 4000);
    // Both ratios below 10: half the zoom value.
    EXPECT_EQ(ComputeZoomForArea(view, 50, 50, 0, 0, 1, 1), 600);
}

TEST(ViewZoom, TextWidthsFollowTheZoom) {
    ViewWindowFixture w(ShortDocument(), 1000, 800);
    View* view = w.view();
    // The first line, "Zoom", measured in the pixels the view painted
    // inside its run's box.
    const Paragraph* zoom = view->document->body.first;
    while (zoom && zoom->length == 0) zoom = zoom->next;
    ASSERT_NE(zoom, nullptr);
    ASSERT_GT(zoom->runCount, 0);
    const TextRun& run = zoom->runs[0];
    auto inkWidth = [&](int percent, const wchar_t* png) {
        SetViewZoom(view, ZoomOfPercent(percent), 1);
        InvalidateRect(view->window, nullptr, TRUE);
        UpdateWindow(view->window);
        EXPECT_TRUE(w.SaveInnerPng(png));
        int width = 0, height = 0;
        const std::vector<COLORREF> px = w.Pixels(&width, &height);
        auto toX = [&](int32_t x) { return MulDivRound(x - view->scrollX, 96, view->zoom); };
        auto toY = [&](int32_t y) { return MulDivRound(view->document->pages[0].y + y - view->scrollY, 96, view->zoom); };
        const int x0 = toX(run.x) - 2, x1 = toX(run.x + run.width) + 2;
        const int y0 = toY(run.lineTop), y1 = toY(run.lineTop + run.lineHeight);
        int left = width, right = -1;
        for (int y = y0 < 0 ? 0 : y0; y < y1 && y < height; ++y)
            for (int x = x0 < 0 ? 0 : x0; x < x1 && x < width; ++x) {
                const COLORREF c = px[size_t(y) * size_t(width) + size_t(x)];
                // Ink, smoothed at small sizes: anything clearly off white.
                if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 600) {
                    left = x < left ? x : left;
                    right = x > right ? x : right;
                }
            }
        return right - left + 1;
    };
    const int w50 = inkWidth(50, L"view_zoom_50.png");
    const int w100 = inkWidth(100, L"view_zoom_100.png");
    const int w200 = inkWidth(200, L"view_zoom_200.png");
    std::printf("\"Zoom\" is %d, %d and %d pixels wide at 50, 100 and 200 %%\n", w50, w100, w200);
    ASSERT_GT(w50, 5);
    EXPECT_NEAR(w100, 2 * w50, 3);
    EXPECT_NEAR(w200, 2 * w100, 4);
}

TEST(ViewModes, SwitchesKeepThePageAndItsOffset) {
    ViewWindowFixture w(BuildPagedDocument(100), 800, 600);
    View* view = w.view();
    Document* doc = view->document;
    LayOutAllPages(doc);
    ASSERT_GE(doc->pageCount, 50);
    // The cursor on page 40, the window starting 3000 units above its text
    // (the cursor in view, so that nothing scrolls it there).
    const int page = 40;
    TextPosition at{doc->body.areas[page].firstParagraph, 0, 0, 0};
    // One character into the page's first line: its start would also be
    // the end of the page before.
    at.offset = uint16_t(at.paragraph->runs[doc->body.areas[page].firstRun].offset + 1);
    SetViewCursor(view, &doc->body, &at, nullptr, 2);
    auto topMargin = [&](int p) { return int32_t(doc->sections.items[doc->pages[p].section].marginTop); };
    ScrollViewTo(view, view->scrollX, doc->pages[page].y + topMargin(page) - 3000, 1);
    ASSERT_EQ(GetCursorPage(view), page);
    const int32_t offset = view->scrollY - doc->pages[page].y - topMargin(page);
    struct Step {
        int mode;
        int32_t gap, ends, sides;
    } steps[] = {{2, 60, 94, 94}, {0, 120, 236, 236}, {2, 60, 94, 94}, {0, 120, 236, 236}, {3, 60, 94, 94}, {0, 120, 236, 236}};
    std::printf("%4s %5s %9s %7s\n", "mode", "page", "offset", "scrollY");
    for (const Step& s : steps) {
        SCOPED_TRACE(s.mode);
        const int before = GetCursorPage(view);
        SetViewMode(view, s.mode);
        EXPECT_EQ(doc->viewMode, s.mode);
        EXPECT_EQ(doc->screenMargins[0], s.gap);
        EXPECT_EQ(doc->screenMargins[1], s.ends);
        EXPECT_EQ(doc->screenMargins[2], s.sides);
        const int now = GetCursorPage(view);
        const int32_t off = view->scrollY - doc->pages[now].y - topMargin(now);
        std::printf("%4d %5d %9d %7d\n", s.mode, now, off, view->scrollY);
        // The cursor's page shows in the window.
        const int32_t h = ViewClientHeightUnits(view);
        EXPECT_LE(GetPageAtY(doc, view->scrollY), now);
        EXPECT_GE(GetPageAtY(doc, view->scrollY + h - 1), now);
        // Back from the outline view too, which pages the text otherwise.
        if (s.mode != 3) {
            EXPECT_EQ(now, page) << "from page " << before;
            // From the outline view the offset was one of another page.
            if (before == page) {
                EXPECT_NEAR(off, offset, 13);
            }
        }
    }
    // 0 and 1 keep the scroll positions and the margins.
    const int32_t x01 = view->scrollX, y01 = view->scrollY;
    SetViewMode(view, 1);
    EXPECT_EQ(doc->viewMode, 1);
    EXPECT_EQ(view->scrollX, x01);
    EXPECT_EQ(view->scrollY, y01);
    EXPECT_EQ(doc->screenMargins[0], 120);
    SetViewMode(view, 0);
    EXPECT_EQ(view->scrollY, y01);
    // Page-less documents.
    doc->noPageDisplay = 1;
    SetViewModeMargins(doc);
    EXPECT_EQ(doc->screenMargins[0], 0);
    EXPECT_EQ(doc->screenMargins[1], 50);
    EXPECT_EQ(doc->screenMargins[2], 0);
    doc->noPageDisplay = 0;
    SetViewMode(view, 0);
}
