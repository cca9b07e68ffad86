// The static class: texts, wrapping, sunken fields and icons.
#include "controls/button_images.h"
#include "controls/static_text.h"
#include "controls_fixture.h"
#include "graphics/device_context.h"
#include "graphics/fonts.h"
#include "graphics/text_runs.h"
#include "services/application_record.h"

namespace {

class StaticText : public ControlsTest {};

// The cast is unchecked, so the record must come from a host.Add call with kControlStatic, as it
// does in the icon test.
StaticRecord* AsStatic(ControlRecord* c) { return static_cast<StaticRecord*>(c); }

// Rows of the area that hold text-coloured pixels, as bands of rows.
int TextBands(const ControlHost& host, RECT area, COLORREF colour) {
    int bands = 0;
    bool inside = false;
    for (int y = area.top; y < area.bottom; ++y) {
        // Each pass looks at a strip one pixel high, and a band is counted only where ink follows
        // a blank row. Ink on rows 12 to 20 and 26 to 34 gives 2; lines that touch with no blank
        // row between them count as one.
        const bool ink = host.CountPixels({area.left, y, area.right, y + 1}, colour) > 0;
        if (ink && !inside) ++bands;
        inside = ink;
    }
    return bands;
}

}  // namespace

TEST_F(StaticText, SettingTheSameTextRepaintsNothing) {
    ControlHost host;
    ControlRecord* s = host.Add(kControlStatic, L"Same", {10, 10, 100, 30}, 1, kStaticText);
    UpdateWindow(host.window);
    // Empties the update region, so that the checks below see only what WM_SETTEXT itself
    // invalidates.
    ValidateRect(host.window, nullptr);
    host.Send(s, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Same"));
    RECT update;
    EXPECT_FALSE(GetUpdateRect(host.window, &update, FALSE));
    host.Send(s, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Other"));
    EXPECT_TRUE(GetUpdateRect(host.window, &update, FALSE));
    wchar_t text[4];
    // The size of 4 includes the terminating null, which leaves room for three characters, and the
    // answer counts those without the null.
    EXPECT_EQ(host.Send(s, WM_GETTEXT, 4, reinterpret_cast<LPARAM>(text)), 3);
    EXPECT_STREQ(text, L"Oth");
}

TEST_F(StaticText, LineFeedsAndLongWordsMakeLines) {
    ControlHost host(300, 200);
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    host.Add(kControlStatic, L"a\nb", {10, 10, 200, 60}, 1, kStaticText);
    // A word wider than the label breaks before the character that no longer fits.
    host.Add(kControlStatic, L"WWWWWWWWWWWWWWWWWWWWWWWW", {10, 80, 60, 180}, 2, kStaticText);
    host.PaintAll(RGB(255, 255, 255));
    EXPECT_EQ(TextBands(host, {10, 10, 200, 60}, ink), 2);
    // The label is 50 pixels wide. How many letters fit on a line depends on the font, so only a
    // lower limit is checked.
    EXPECT_GE(TextBands(host, {10, 80, 60, 180}, ink), 3);
    EXPECT_EQ(host.CountPixels({60, 80, 100, 180}, ink), 0);  // nothing drawn past the right edge
}

TEST_F(StaticText, SunkenFieldsShowTheirAmpersands) {
    ControlHost host(300, 60);
    ControlRecord* sunken = host.Add(kControlStatic, L"A&&B&C", {10, 10, 290, 30}, 1, kStaticSunkenField);
    ControlRecord* plain = host.Add(kControlStatic, L"A&&B&C", {10, 35, 290, 55}, 2, kStaticText);
    (void)sunken;
    (void)plain;
    host.PaintAll(RGB(255, 255, 255));
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    // Gives the last column with ink, or 0 when there is none. Both labels start at x = 10, so the
    // larger column means the wider text.
    auto inkWidth = [&](int top, int bottom) {
        int last = 0;
        for (int x = 10; x < 290; ++x)
            if (host.CountPixels({x, top, x + 1, bottom}, ink)) last = x;
        return last;
    };
    // The row ranges stay two pixels inside each label's top and bottom. Under the usual prefix
    // rule the plain label draws four characters, A&BC, while the sunken field draws all six.
    EXPECT_GT(inkWidth(12, 28), inkWidth(37, 53));
}

TEST_F(StaticText, AnIconStaticWithoutANumberStaysEmpty) {
    ControlHost host(100, 60);
    host.Add(kControlStatic, L"none", {10, 10, 42, 42}, 1, kStaticIcon);
    host.PaintAll(RGB(1, 2, 3));
    // The label is 32 by 32, so 1024 pixels still in the fill colour mean that not even the text
    // "none" was drawn.
    EXPECT_EQ(host.CountPixels({10, 10, 42, 42}, RGB(1, 2, 3)), 32 * 32);
    // A number names an image of the image file.
    ControlRecord* icon = host.Add(kControlStatic, L"6001", {50, 10, 82, 42}, 2, kStaticIcon);
    host.PaintAll(RGB(1, 2, 3));
    EXPECT_LT(host.CountPixels({50, 10, 82, 42}, RGB(1, 2, 3)), 32 * 32);
    EXPECT_EQ(AsStatic(icon)->icon, FindButtonImageNumber(6001));
}

TEST_F(StaticText, WindowedStaticsAnswerWithTheirText) {
    ControlHost host;
    HWND s = CreateWindowExW(0, L"DVSTATIC", L"Window label", WS_CHILD | WS_VISIBLE, 10, 10, 120, 20, host.window,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(s);
    wchar_t text[64] = {};
    // For a window of the same process this call sends WM_GETTEXT, so the control's own window
    // procedure supplies the text.
    GetWindowTextW(s, text, 64);
    EXPECT_STREQ(text, L"Window label");
    SendMessageW(s, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Changed"));
    GetWindowTextW(s, text, 64);
    EXPECT_STREQ(text, L"Changed");
    DestroyWindow(s);
}
