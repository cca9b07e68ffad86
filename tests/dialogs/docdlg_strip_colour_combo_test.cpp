// The text colour box of a tool strip: filled with the built-in colours
// and the extra item when the strip makes it, its items drawn by the strip
// with their swatches, the closed field with the swatch alone.
#include <gtest/gtest.h>

#include "controls/combo_box.h"
#include "controls/list_box_messages.h"
#include "controls/strip_commands.h"
#include "controls/strip_window.h"
#include "dialogs/dialog_record.h"
#include "graphics/colour_list.h"
#include "graphics/colours.h"
#include "graphics/device_context.h"
#include "shell/application_record.h"
#include "shell/frame_strips.h"
#include "dialog_fixture.h"

namespace {

LRESULT CALLBACK ColourStripFrameProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == kMessageStripRelayout || m == WM_SIZE) {
        RECT area;
        GetClientRect(w, &area);
        DockFrameStrips(&area);
        return 0;
    }
    return DefWindowProcW(w, m, wp, lp);
}

class StripColourBox : public DialogTest {
protected:
    HWND frame = nullptr;
    HWND strip = nullptr;
    void SetUp() override {
        DialogTest::SetUp();
        ASSERT_EQ(LoadBuiltInColours(), 1);
        SelectBuiltInColoursOnly();
        WNDCLASSW wc = {};
        wc.lpfnWndProc = ColourStripFrameProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"qlvColourStripFrame";
        RegisterClassW(&wc);
        frame = CreateWindowExW(0, wc.lpszClassName, L"Strip", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 600, 300,
                                nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(frame, nullptr);
        App().frameWindow = frame;
        App().stripCount = 0;
        RegisterStripClass(wc.hInstance);
        strip = CreateToolStrip(60950, 0xFFFF, 1, 1, L"Colours");
        ASSERT_NE(strip, nullptr);
        ShowWindow(frame, SW_SHOW);
        SetStripContext(0, 32);
        SendMessageW(frame, kMessageStripRelayout, 0, 0);
    }
    void TearDown() override {
        DestroyToolStrips();
        App().frameWindow = nullptr;
        if (frame) DestroyWindow(frame);
        DialogTest::TearDown();
    }

    // Item `index` drawn by the strip into a memory bitmap at `left`.
    struct Drawn {
        DeviceContext* memory = nullptr;
        Drawn(HWND strip, int index, int left) {
            DeviceContext* screen = GetWindowDeviceContext(strip);
            memory = CreateMemoryDeviceContext(screen, 160, 16);
            ReleaseWindowDeviceContext(strip, screen);
            PatBlt(memory->hdc, 0, 0, 160, 16, WHITENESS);
            ListDrawItem d = {};
            d.controlType = 3;
            d.controlId = 0x80;  // the strip's first item
            d.item = index;
            d.action = 1;
            d.window = strip;
            d.dc = memory;
            d.rect = RECT{left, 0, 160, 16};
            EXPECT_EQ(SendMessageW(strip, kMsgDrawItem, 0, reinterpret_cast<LPARAM>(&d)), 1);
        }
        ~Drawn() { ReleaseMemoryDeviceContext(memory); }
        COLORREF At(int x, int y) const { return GetPixel(memory->hdc, x, y); }
        // Pixels of the text colour right of the swatch.
        int TextPixels(int from) const {
            const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
            int n = 0;
            for (int x = from; x < 160; ++x)
                for (int y = 0; y < 16; ++y) n += At(x, y) == text ? 1 : 0;
            return n;
        }
    };
};

}  // namespace

TEST_F(StripColourBox, FilledWhenMadeAndDrawnWithSwatches) {
    const int colours = GetBuiltInColourCount();
    ASSERT_GT(colours, 2);
    EXPECT_EQ(int(SendStripItemMessage(strip, kStripTextColourCommand, kCbGetCount, 0, 0)), colours + 1)
        << "the colours and the extra item";
    // Filling again counts the colours only.
    SendStripItemMessage(strip, kStripTextColourCommand, kCbReset, 0, 0);
    EXPECT_EQ(FillStripColourCombo(strip, kStripTextColourCommand, 0), colours);

    const COLORREF colour = GetColourRGB(2);
    {
        Drawn open(strip, 2, 0);  // an item of the open list
        EXPECT_EQ(open.At(10, 8), colour) << "the swatch";
        EXPECT_GT(open.TextPixels(21), 0) << "the name";
    }
    {
        Drawn field(strip, 2, 4);  // the closed field
        EXPECT_EQ(field.At(14, 8), colour);
        EXPECT_EQ(field.TextPixels(25), 0) << "only the swatch";
    }
    SendStripItemMessage(strip, kStripTextColourCommand, kCbReset, 0, 0);
    FillStripColourCombo(strip, kStripTextColourCommand, 1);
    {
        Drawn extra(strip, colours, 0);
        EXPECT_GT(extra.TextPixels(2), 0);
        EXPECT_NE(extra.At(10, 8), colour);
        EXPECT_GT(extra.TextPixels(2) - extra.TextPixels(19), 0) << "its text starts at the left edge";
    }
}
