// The UI bitmap cells, off-screen drawing, the container services and the
// labels with mnemonic marks.
#include <cstring>

#include "controls/button.h"
#include "controls/control_painters.h"
#include "controls/theme_metrics.h"
#include "controls/ui_bitmaps.h"
#include "controls_fixture.h"
#include "graphics/device_context.h"
#include "graphics/fonts.h"
#include "graphics/pens_brushes.h"
#include "graphics/text_runs.h"
#include "pictures/image_codec.h"
#include "services/application_record.h"
#include "services/settings.h"
#include "shell/menus.h"
#include "tests/support/graphics_canvas.h"

namespace {

// Draws on memory canvases and on a test control container, then reads pixels, return values and
// record fields back to pin down the exact behaviour of the drawing and container services. The
// picture tests build small rows by hand, recolour them and compare each pixel. The container
// tests call the services with the host's record, which holds the one timer and the one device
// context its controls share. The options, look and metrics live in the record App() returns, so a
// test sets what it depends on before it draws.
class Framework : public ControlsTest {};

// A one-row picture of the given colours (bottom-up BGR rows, as decoded).
PngCodec* RowPicture(std::initializer_list<COLORREF> colours) {
    // The caller owns the result and hands it to FreeRowPicture.
    PngCodec* p = new PngCodec;
    // With a single row, pixel i starts at byte 3 * i and row padding never enters the arithmetic.
    SetPictureLayout(&p->picture, int32_t(colours.size()), 1, 24);
    AllocatePictureBits(&p->picture);
    int i = 0;
    for (COLORREF c : colours) {
        // Blue comes first in memory, so RGB(0, 0, 128) is stored as the bytes 128, 0, 0.
        p->picture.bits[3 * i] = GetBValue(c);
        p->picture.bits[3 * i + 1] = GetGValue(c);
        p->picture.bits[3 * i + 2] = GetRValue(c);
        ++i;
    }
    return p;
}

COLORREF PixelOf(const PngCodec* p, int i) {
    return RGB(p->picture.bits[3 * i + 2], p->picture.bits[3 * i + 1], p->picture.bits[3 * i]);
}

void FreeRowPicture(PngCodec* p) {
    // The picture is a member of the codec, so its bits have to be released before the codec is
    // deleted.
    ReleaseCodecPicture(&p->picture);
    delete p;
}

}  // namespace

TEST_F(Framework, RecolouringFollowsTheKeyTable) {
    {
        // The classic scroll bar shows the window colour: key 0 stays, key 1 takes the highlight.
        SysColourScope colours({{COLOR_SCROLLBAR, RGB(255, 255, 255)},
                                {COLOR_WINDOW, RGB(255, 255, 255)},
                                {COLOR_BTNFACE, RGB(200, 200, 200)},
                                {COLOR_BTNHIGHLIGHT, RGB(250, 250, 250)}});
        // The last pixel, (1, 2, 3), matches no key and has to come through unchanged.
        PngCodec* p = RowPicture({RGB(222, 222, 222), RGB(0, 0, 128), RGB(192, 192, 192), RGB(1, 2, 3)});
        RecolourUiPicture(p);
        EXPECT_EQ(PixelOf(p, 0), RGB(222, 222, 222));
        EXPECT_EQ(PixelOf(p, 1), RGB(250, 250, 250));
        EXPECT_EQ(PixelOf(p, 2), RGB(200, 200, 200));
        EXPECT_EQ(PixelOf(p, 3), RGB(1, 2, 3));
        FreeRowPicture(p);
    }
    {
        // A replacement that equals a later key is replaced again: face white, highlight (9, 9, 9).
        SysColourScope colours({{COLOR_SCROLLBAR, RGB(10, 20, 30)},
                                {COLOR_BTNFACE, RGB(255, 255, 255)},
                                {COLOR_BTNHIGHLIGHT, RGB(9, 9, 9)}});
        // (192, 192, 192) becomes the white face colour first, and that white is then taken for a
        // later key and ends as (9, 9, 9). The key 0 pixel, left alone in the block above, ends
        // there too.
        PngCodec* p = RowPicture({RGB(192, 192, 192), RGB(222, 222, 222)});
        RecolourUiPicture(p);
        EXPECT_EQ(PixelOf(p, 0), RGB(9, 9, 9));
        EXPECT_EQ(PixelOf(p, 1), RGB(9, 9, 9));
        FreeRowPicture(p);
    }
}

TEST_F(Framework, BlitModesShowOrHideTheTransparentPixels) {
    GraphicsCanvas canvas(40, 10, 96, 96);
    canvas.Clear(RGB(255, 255, 255));
    // The inside of the field-frame cell is transparent.
    BlitUiBitmap(canvas.dc(), 0, 0, 10, 10, 190, 8, kUiOpaque);
    // The same cell is drawn 20 pixels further right, so x = 5 and x = 25 sample the same spot:
    // black when opaque, the white canvas when transparent.
    BlitUiBitmap(canvas.dc(), 20, 0, 10, 10, 190, 8, kUiTransparentMode);
    EXPECT_EQ(canvas.Pixel(5, 5), RGB(0, 0, 0));
    EXPECT_EQ(canvas.Pixel(25, 5), RGB(255, 255, 255));
    // A width of zero is refused with 0.
    EXPECT_EQ(BlitUiBitmap(canvas.dc(), 0, 0, 0, 5, 190, 8, kUiOpaque), 0);
}

TEST_F(Framework, NarrowNineGridKeepsItsEdgesToHalfTheWidth) {
    // The classic push-button cell: a highlight left column, a dark right column.
    GraphicsCanvas canvas(20, 30, 96, 96);
    // An unusual background makes a pixel the nine-grid left undrawn stand out from the system
    // colours expected below.
    canvas.Clear(RGB(1, 2, 3));
    RECT r = {0, 0, 20, 24};
    DrawUiNineGrid(canvas.dc(), &r, 216, 0, App().lookMetrics.pushButton, kUiOpaque);
    EXPECT_EQ(canvas.Pixel(0, 10), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(canvas.Pixel(19, 10), GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(canvas.Pixel(10, 10), GetSysColor(COLOR_BTNFACE));
}

TEST_F(Framework, OffscreenDrawingNestsAndCanBeSwitchedOff) {
    ControlHost host(100, 50);
    DeviceContext* window = GetWindowDeviceContext(host.window);
    ASSERT_TRUE(window);
    App().option18322 = 0;
    DeviceContext* dc = window;
    RECT r = {10, 10, 30, 30};
    // With the option off the call still reports success but leaves the device context and the
    // rectangle as they were.
    EXPECT_EQ(ToggleOffscreenDrawing(1, 0, 0, &dc, &r), 1);
    EXPECT_EQ(dc, window);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(ToggleOffscreenDrawing(0, 0, 0, &dc, &r), 1);
    RECT empty = {10, 10, 5, 5};
    // Right and bottom lie before left and top, and such a rectangle is refused even while the
    // option is off.
    EXPECT_EQ(ToggleOffscreenDrawing(1, 0, 0, &dc, &empty), 0);
    App().option18322 = 1;
    PatBlt(window->hdc, 0, 0, 100, 50, WHITENESS);
    // The margin of 2 becomes the new origin: left goes from 10 to 2, so window coordinates shift
    // by -8 on both axes until the matching end call.
    EXPECT_EQ(ToggleOffscreenDrawing(1, 1, 2, &dc, &r), 1);
    EXPECT_NE(dc, window);
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.top, 2);
    RECT inner = {12, 12, 20, 20};
    DeviceContext* nested = dc;
    // A nested start gets no second bitmap. It keeps the outer device context and applies the
    // outer shift, so 12 - 8 = 4.
    EXPECT_EQ(ToggleOffscreenDrawing(1, 1, 0, &nested, &inner), 1);
    EXPECT_EQ(nested, dc);
    EXPECT_EQ(inner.left, 4);  // the outer offsets
    // Off-screen 4 to 7 corresponds to window 12 to 15, which is why pixel (13, 13) is the one
    // watched.
    PatBlt(dc->hdc, inner.left, inner.top, 4, 4, BLACKNESS);
    // Ending the inner level only restores its rectangle; the copy to the window waits for the
    // outermost end.
    EXPECT_EQ(ToggleOffscreenDrawing(0, 1, 0, &nested, &inner), 1);
    EXPECT_EQ(inner.left, 12);
    GdiFlush();
    EXPECT_EQ(GetPixel(window->hdc, 13, 13), RGB(255, 255, 255));  // nothing copied yet
    // The outermost end copies the bitmap, then gives back the window's device context and the
    // original rectangle.
    EXPECT_EQ(ToggleOffscreenDrawing(0, 1, 2, &dc, &r), 1);
    EXPECT_EQ(dc, window);
    EXPECT_EQ(r.left, 10);
    GdiFlush();
    EXPECT_EQ(GetPixel(window->hdc, 13, 13), RGB(0, 0, 0));
    EXPECT_EQ(GetOffscreenDepth(), 0);
    ReleaseWindowDeviceContext(host.window, window);
}

TEST_F(Framework, TimerIsRefusedUnderAnotherIdAndHandedOverUnderTheSame) {
    ControlHost host;
    ControlRecord* a = host.Add(kControlStatic, L"a", {0, 0, 10, 10}, 1, 0);
    ControlRecord* b = host.Add(kControlStatic, L"b", {0, 20, 10, 30}, 2, 0);
    EXPECT_EQ(SetControlTimer(&host.record, a, 28673, 250), 1);
    // The container has one timer slot. While 28673 runs, another id is turned away and the first
    // owner stays.
    EXPECT_EQ(SetControlTimer(&host.record, b, 28674, 25), 0);
    EXPECT_EQ(host.record.timerControl, a);
    EXPECT_EQ(SetControlTimer(&host.record, b, 28673, 50), 1);
    EXPECT_EQ(host.record.timerControl, b);
    EXPECT_EQ(KillControlTimer(&host.record, a, 28674), 0);
    // The id decides, not the control: b holds the timer by now, yet a call naming a stops it.
    EXPECT_EQ(KillControlTimer(&host.record, a, 28673), 1);
    EXPECT_EQ(host.record.timerControl, nullptr);
    // Once the slot is free the id refused earlier is accepted.
    EXPECT_EQ(SetControlTimer(&host.record, a, 28674, 25), 1);
    KillControlTimer(&host.record, a, 28674);
}

TEST_F(Framework, NestedHandlersShareOneDeviceContext) {
    ControlHost host;
    EXPECT_EQ(host.record.dc, nullptr);
    {
        ControlHandlerScope outer(&host.record);
        // The context is fetched on first request and stored in the record, where the inner scope
        // finds it again.
        DeviceContext* first = GetDialogDC(&host.record);
        ASSERT_TRUE(first);
        {
            ControlHandlerScope inner(&host.record);
            EXPECT_EQ(GetDialogDC(&host.record), first);
        }
        // Leaving the inner scope must not release the context, because the outer handler may
        // still be drawing with it.
        EXPECT_EQ(host.record.dc, first);
    }
    EXPECT_EQ(host.record.dc, nullptr);
    EXPECT_EQ(host.record.nesting, 0);
}

TEST_F(Framework, MnemonicLabelsMeasureAndUnderline) {
    GraphicsCanvas canvas(200, 30, 96, 96);
    DeviceContext* dc = canvas.dc();
    SetDCFont(dc, GetDialogFont());
    SIZE raw = {}, pair = {}, amp = {};
    // The raw width counts both ampersands while the mnemonic width counts the pair as one, hence
    // the difference of a single ampersand.
    MeasureTextRun(dc, L"&&Word", 6, &raw);
    MeasureTextRun(dc, L"&", 1, &amp);
    MeasureMnemonicText(dc, L"&&Word", 6, &pair);
    EXPECT_EQ(pair.cx, raw.cx - amp.cx);
    FontMetrics metrics = {};
    ASSERT_TRUE(UpdateFontMetrics(dc, GetDialogFont(), &metrics));
    // The underline sits in the middle of the descent: with ascent 11 and height 13 this gives 11
    // + 4 / 2 - 1 = 12.
    const int row = metrics.ascent + (metrics.height - metrics.ascent + 2) / 2 - 1;
    // Returns the first and last x of a line exactly one pixel thick. Requiring other colours
    // above and below keeps letter strokes out; with no such pixel both values are -1.
    auto underlined = [&](const wchar_t* text) {
        canvas.Clear(RGB(255, 255, 255));
        SetDCTextColour(dc, RGB(0, 0, 0));
        SetDCBackColour(dc, kTransparent);
        DrawMnemonicText(dc, 0, 0, 0, nullptr, text, int32_t(wcslen(text)), GetStockPen(20));
        GdiFlush();
        int first = -1, last = -1;
        for (int x = 0; x < 200; ++x)
            if (canvas.Pixel(x, row) == RGB(0, 0, 0) && canvas.Pixel(x, row + 1) != RGB(0, 0, 0) &&
                canvas.Pixel(x, row - 1) != RGB(0, 0, 0)) {
                if (first < 0) first = x;
                last = x;
            }
        return std::make_pair(first, last);
    };
    // "Fi&le" underlines the l, after the width of "Fi".
    SIZE fi = {}, l = {};
    MeasureTextRun(dc, L"Fi", 2, &fi);
    MeasureTextRun(dc, L"l", 1, &l);
    auto [start, end] = underlined(L"Fi&le");
    // This also fails when nothing was underlined, since start would then be -1.
    EXPECT_GE(start, fi.cx - 1);
    EXPECT_LE(end, fi.cx + l.cx);
    // Two ampersands make one and underline nothing; a trailing ampersand underlines nothing.
    int lines = 0;
    for (const wchar_t* text : {L"&&Word", L"Word&"}) {
        canvas.Clear(RGB(255, 255, 255));
        DrawMnemonicText(dc, 0, 0, 0, nullptr, text, int32_t(wcslen(text)), GetStockPen(20));
        GdiFlush();
        int run = 0, longest = 0;
        for (int x = 0; x < 200; ++x) {
            // A column that is black in the next row too belongs to a letter stroke, so it
            // restarts the count at 1 instead of lengthening the run.
            run = canvas.Pixel(x, row + 1) == RGB(0, 0, 0) && canvas.Pixel(x, row) == RGB(0, 0, 0) ? 0 : run;
            run = canvas.Pixel(x, row) == RGB(0, 0, 0) ? run + 1 : 0;
            if (run > longest) longest = run;
        }
        // Runs of up to 6 pixels pass as parts of letters; only a longer one counts as an
        // underline.
        lines += longest > 6;
    }
    EXPECT_EQ(lines, 0);
}

TEST_F(Framework, LooksFollowTheSettingAndTheThemeColourName) {
    struct Case {
        int look;
        const wchar_t* colourName;
        int theme;
        uint8_t gripSize;
        int flat;
    };
    // Without a colour name the theme is -1; the three names give 1, 2 and 3.
    const Case cases[] = {
        {1, nullptr, -1, 16, 1}, {2, L"NormalColor", 1, 5, 0}, {4, nullptr, -1, 16, 0},
        {8, nullptr, -1, 5, 1},  {16, L"HomeStead", 2, 17, 1}, {16, L"Metallic", 3, 17, 1},
    };
    for (const Case& c : cases) {
        UseLook(c.look, c.colourName);
        EXPECT_EQ(App().uiStyle, c.look);
        EXPECT_EQ(App().themeColour, c.theme) << c.look;
        EXPECT_EQ(App().lookMetrics.thumbGripSize, c.gripSize) << c.look;
        EXPECT_EQ(App().flatLook, c.flat) << c.look;
        EXPECT_TRUE(App().uiBitmapDC);
    }
    // Without a stored look the theme colour name decides: 16 with one, 2 without.
    WriteSettingString(SettingId(1012), SettingId(18332), nullptr);
    // This leaves the style at 1 and the colour name at Metallic, so the 16 found after StartMenus
    // cannot be left over from the loop.
    UseLook(1, L"Metallic");
    WriteSettingString(SettingId(1012), SettingId(18332), nullptr);
    StartMenus();
    EXPECT_EQ(App().uiStyle, 16);
}

TEST_F(Framework, TheControlsCursorsAreResourcesOfTheProgram) {
    for (int id : {8000, 8001, 8002, 8003, 8173, 8174, 8175, 8176})
        EXPECT_TRUE(LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id))) << id;
}
