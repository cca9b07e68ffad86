// The text colour box of a tool strip: filled with the built-in colours
// and the extra item when the strip makes it, its items drawn by the strip
// with their swatches, the closed field with the swatch alone; choosing the
// extra item runs the colour editor and the box shows what it chose.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/memory.h"
#include "controls/combo_box.h"
#include "controls/list_box_messages.h"
#include "controls/strip_commands.h"
#include "controls/strip_window.h"
#include "controls/dialog_record.h"
#include "dialogs/message_box.h"
#include "dialogs/tabbed_dialog.h"
#include "dialogs/graphics/colour_picker.h"
#include "dialogs/graphics/colour_strip_choice.h"
#include "dialogs/graphics/colour_list.h"
#include "graphics/colours.h"
#include "graphics/device_context.h"
#include "services/application_record.h"
#include "controls/frame_strips.h"
#include "colour_strip_frame.h"

namespace {

int gOwnerChoices = 0;  // text colour choices the strip passed on

void CountOwnerChoices(UINT m, WPARAM wp) {
    if (m == WM_COMMAND && LOWORD(wp) == kStripTextColourCommand) ++gOwnerChoices;
}

class StripColourBox : public ColourStripFrameTest {
protected:
    HWND strip = nullptr;
    void SetUp() override {
        ColourStripFrameTest::SetUp();
        if (HasFatalFailure()) return;
        messageSpy = CountOwnerChoices;
        strip = CreateToolStrip(60950, 0xFFFF, 1, 1, L"Colours");
        ASSERT_NE(strip, nullptr);
        ShowWindow(frame, SW_SHOW);
        SetStripContext(0, 32);
        SendMessageW(frame, kMessageStripRelayout, 0, 0);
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

int gAnswer = IDYES;
int Answer(uint32_t) { return gAnswer; }

std::wstring ItemText(HWND strip, int item) {
    wchar_t text[64] = L"";
    SendStripItemMessage(strip, kStripTextColourCommand, kCbGetItemText, WPARAM(item), reinterpret_cast<LPARAM>(text));
    return text;
}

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

// The extra item opens the editor on the colour shown before (a document
// colour here). Cancel shows that colour again and passes nothing on; OK
// after a pick either changes the document colour, which stays selected,
// or (kept unnamed) adds its custom colour name after the colours.
TEST_F(StripColourBox, TheExtraItemRunsTheColourEditor) {
    const struct {
        int button;
        int answer;  // to keeping the picked colour
        int result;
        bool unnamed;
    } cases[] = {{IDCANCEL, IDYES, 0, false}, {IDOK, IDYES, 1, false}, {IDOK, IDNO, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button << " answer " << c.answer);
        DocumentColours doc;
        doc.list = static_cast<ColourEntry*>(AllocMem(sizeof(ColourEntry)));
        std::memset(doc.list, 0, sizeof(ColourEntry));
        wcscpy(doc.list[0].name, L"Moss");
        doc.list[0].model = 1;
        doc.list[0].value[0] = 60, doc.list[0].value[1] = 120, doc.list[0].value[2] = 40;
        doc.count = 1;
        SelectDocumentColours(&doc);
        const int colours = GetBuiltInColourCount() + 1;
        SendStripItemMessage(strip, kStripTextColourCommand, kCbReset, 0, 0);
        ASSERT_EQ(FillStripColourCombo(strip, kStripTextColourCommand, 1), colours);
        const int moss = colours - 1;
        SendStripItemMessage(strip, kStripTextColourCommand, kCbSetOpeningSelection, WPARAM(moss), 0);
        // A colour item needs nothing.
        SendStripItemMessage(strip, kStripTextColourCommand, kCbSetCurrent, WPARAM(moss), 0);
        EXPECT_EQ(TakeStripColourChoice(strip, kStripTextColourCommand, frame), 1);
        SendStripItemMessage(strip, kStripTextColourCommand, kCbSetCurrent, WPARAM(colours), 0);

        gAnswer = c.answer;
        SetMessageHook(Answer);
        std::wstring red, green, blue;
        DialogDriver d;
        d.Then([&](HWND editor) {
            HWND page = GetTabbedDialogRecord(editor)->currentWindow;
            red = DialogControlText(page, 36);
            green = DialogControlText(page, 38);
            blue = DialogControlText(page, 40);
            HWND field = GetDlgItem(page, kSpectrumFieldId);
            SendMessageW(field, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));  // red
            SendMessageW(field, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
            DialogDriver::Command(editor, c.button);
        });
        EXPECT_EQ(d.Run([&] { return TakeStripColourChoice(strip, kStripTextColourCommand, frame); }), c.result);
        SetMessageHook(nullptr);
        EXPECT_FALSE(d.Stuck());
        EXPECT_EQ(red + L"," + green + L"," + blue, L"60,120,40") << "the editor starts from the colour shown";

        const int count = int(SendStripItemMessage(strip, kStripTextColourCommand, kCbGetCount, 0, 0));
        const int selected = int(SendStripItemMessage(strip, kStripTextColourCommand, kCbGetCurrent, 0, 0));
        EXPECT_EQ(doc.count, 1) << "no colour added";
        COLORREF custom;
        if (c.unnamed) {
            EXPECT_EQ(count, colours + 2);
            EXPECT_EQ(selected, colours);
            EXPECT_TRUE(ParseCustomColourName(ItemText(strip, selected).c_str(), &custom));
            EXPECT_EQ(GetRValue(custom) > 100 && GetGValue(custom) == 0, true);
            EXPECT_EQ(doc.list[0].value[0], 60) << "Moss kept";
        } else {
            EXPECT_EQ(count, colours + 1);
            EXPECT_EQ(selected, moss);
            EXPECT_EQ(ItemText(strip, selected), L"Moss");
            const bool changed = c.button == IDOK;
            EXPECT_EQ(doc.list[0].value[0] > 100 && doc.list[0].value[1] == 0, changed);
        }
        SelectBuiltInColoursOnly();
        FreeDocumentColours(&doc);
    }
}

// Through the strip: a colour item chosen goes on to the owner; the extra
// item opens the editor, and cancelling it passes nothing on.
TEST_F(StripColourBox, TheStripPassesOnColoursButNotACancelledEditor) {
    const int colours = GetBuiltInColourCount();
    const WPARAM clicked = MAKEWPARAM(0x80, 9);  // the strip's first item, an item clicked
    gOwnerChoices = 0;
    SendStripItemMessage(strip, kStripTextColourCommand, kCbSetCurrent, 1, 0);
    SendMessageW(strip, WM_COMMAND, clicked, 0);
    EXPECT_EQ(gOwnerChoices, 1);
    SendStripItemMessage(strip, kStripTextColourCommand, kCbSetOpeningSelection, 1, 0);
    SendStripItemMessage(strip, kStripTextColourCommand, kCbSetCurrent, WPARAM(colours), 0);
    DialogDriver d;
    d.Then([](HWND editor) { DialogDriver::Command(editor, IDCANCEL); });
    d.Run([&] {
        SendMessageW(strip, WM_COMMAND, clicked, 0);
        return 0;
    });
    EXPECT_FALSE(d.Stuck());
    EXPECT_EQ(d.next, d.steps.size()) << "the editor opened";
    EXPECT_EQ(gOwnerChoices, 1);
    EXPECT_EQ(int(SendStripItemMessage(strip, kStripTextColourCommand, kCbGetCurrent, 0, 0)), 1);
}
