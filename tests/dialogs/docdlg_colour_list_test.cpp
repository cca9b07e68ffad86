// Colour boxes: filled with the built-in and the document's colours, the
// automatic entry and the extra item, the bound value's selection, and
// each item drawn with the swatch of its colour.
#include <gtest/gtest.h>

#include <string>

#include "controls/list_box_messages.h"
#include "dialogs/bound_dialog.h"
#include "controls/dialog_record.h"
#include "dialogs/graphics/colour_list.h"
#include "graphics/colours.h"
#include "graphics/device_context.h"
#include "services/application_record.h"
#include "dialog_fixture.h"

namespace {

class ColourBoxes : public DialogTest {
protected:
    DocumentColours document;
    void SetUp() override {
        DialogTest::SetUp();
        ASSERT_EQ(LoadBuiltInColours(), 1);
        SelectDocumentColours(&document);
        const uint8_t teal[4] = {3, 129, 127, 0}, rose[4] = {251, 21, 119, 0};
        wchar_t a[20] = L"Teal two", b[20] = L"Rose";
        FindOrAddColour(1, teal, a);
        FindOrAddColour(1, rose, b);
        ASSERT_EQ(FindColourByName(L"Teal two"), 512);
        ASSERT_EQ(FindColourByName(L"Rose"), 513);
        PushColourDocument(&document);
    }
    void TearDown() override {
        SelectBuiltInColoursOnly();
        FreeDocumentColours(&document);
        DialogTest::TearDown();
    }
};

constexpr int kList = 301, kCombo = 302;

int RunOn60003(const DialogDriver::Step& step) {
    DialogDriver d;
    d.Then(step);
    d.Then([](HWND w) { DialogDriver::Command(w, IDCANCEL); });
    return d.Run([] { return RunDialogTemplate(App().instance, 60003, nullptr, nullptr, nullptr, 0, 0); });
}

std::wstring Item(HWND w, int id, int index) {
    wchar_t text[64] = L"";
    SendDialogControlMessage(w, id, id == kList ? UINT(kLbGetText) : UINT(1252), WPARAM(index), reinterpret_cast<LPARAM>(text));
    return text;
}

// One item drawn into a memory bitmap; the pixel at (x, y).
struct DrawnItem {
    DeviceContext* memory = nullptr;
    DrawnItem(HWND w, int id, int index, COLORREF* pixels, const POINT* at, int n) {
        DeviceContext* screen = GetWindowDeviceContext(w);
        memory = CreateMemoryDeviceContext(screen, 160, 16);
        ReleaseWindowDeviceContext(w, screen);
        ListDrawItem d = {};
        d.controlType = id == kList ? 2 : 3;
        d.controlId = uint32_t(id);
        d.item = index;
        d.action = 1;
        d.window = w;
        d.dc = memory;
        d.rect = RECT{0, 0, 160, 16};
        DrawDialogColourListItem(w, &d);
        for (int i = 0; i < n; ++i) pixels[i] = GetPixel(memory->hdc, at[i].x, at[i].y);
    }
    ~DrawnItem() { ReleaseMemoryDeviceContext(memory); }
};

}  // namespace

// A combo filled with the combo's redraw message ends with the extra
// item; a list filled through the list's messages does not. With an
// automatic entry, document colour 513 sits at built-ins + 2.
TEST_F(ColourBoxes, BoxesListEveryColourAndSelectTheBoundOne) {
    const int builtIns = GetBuiltInColourCount();
    ASSERT_GT(builtIns, 0);
    RunOn60003([&](HWND w) {
        ColourBoxBinding combo = {kColourBoxAutomatic, kCombo, 514, L"Automatic", L""};
        FillColourList(w, kColourComboMessages, &combo, 1);
        EXPECT_EQ(SendDialogControlMessage(w, kCombo, 1257, 0, 0), builtIns + 2 + 2);
        EXPECT_EQ(Item(w, kCombo, 0), L"Automatic");
        EXPECT_EQ(Item(w, kCombo, builtIns + 2), L"Rose");
        EXPECT_EQ(Item(w, kCombo, builtIns + 3), L"Other colour...");
        EXPECT_EQ(SendDialogControlMessage(w, kCombo, 1248, 0, 0), builtIns + 2);
        EXPECT_EQ(ColourIndexFromListItem(&combo, L"Rose"), 514);
        EXPECT_EQ(ColourIndexFromListItem(&combo, L"no such colour"), 0);

        ColourBoxBinding list = {0, kList, 512, nullptr, L""};
        FillColourList(w, kColourListMessages, &list, 1);
        EXPECT_EQ(SendDialogControlMessage(w, kList, kLbGetCount, 0, 0), builtIns + 2);
        EXPECT_EQ(SendDialogControlMessage(w, kList, kLbGetCurrent, 0, 0), builtIns);
        EXPECT_EQ(ColourIndexFromListItem(&list, L"no such colour"), -1);
        EXPECT_TRUE(SaveDialogPng(w, L"docdlg_colour_boxes.png"));
    });
}

// A custom colour name is listed after the colours and selected; an
// undetermined value leaves the box without selection and stores 0xFFFF.
TEST_F(ColourBoxes, CustomNamesAndUndeterminedValues) {
    const int builtIns = GetBuiltInColourCount();
    RunOn60003([&](HWND w) {
        wchar_t custom[32];
        MakeCustomColourName(custom, 32, RGB(1, 2, 3));
        ColourBoxBinding named = {0, kCombo, 0, nullptr, custom};
        FillColourList(w, kColourComboMessages, &named, 1);
        EXPECT_EQ(Item(w, kCombo, builtIns + 2), custom);
        EXPECT_EQ(SendDialogControlMessage(w, kCombo, 1248, 0, 0), builtIns + 2);

        ColourBoxBinding unknown = {kColourBoxUndetermined, kCombo, 3, nullptr, L""};
        FillColourList(w, kColourComboMessages, &unknown, 1);
        EXPECT_EQ(unknown.value, 0xFFFF);
        EXPECT_TRUE(unknown.options & kColourBoxShowsUndetermined);
        EXPECT_EQ(SendDialogControlMessage(w, kCombo, 1248, 0, 0), -1);
        EXPECT_EQ(DialogControlText(w, kCombo), L"");
    });
}

// Each item shows the swatch of its own colour inside a frame; the extra
// item has no swatch and its text starts at the left edge.
TEST_F(ColourBoxes, ItemsDrawTheSwatchOfTheirColour) {
    const int builtIns = GetBuiltInColourCount();
    RunOn60003([&](HWND w) {
        ColourBoxBinding combo = {0, kCombo, 0, nullptr, L""};
        FillColourList(w, kColourComboMessages, &combo, 1);
        const POINT at[] = {{10, 8}, {2, 8}, {1, 8}};
        COLORREF px[3];
        {
            DrawnItem rose(w, kCombo, builtIns + 1, px, at, 3);
            EXPECT_EQ(px[0], RGB(251, 21, 119)) << "the swatch";
            EXPECT_NE(px[1], GetSysColor(COLOR_WINDOW)) << "its frame";
            EXPECT_EQ(px[2], GetSysColor(COLOR_WINDOW));
        }
        {
            DrawnItem first(w, kCombo, 0, px, at, 1);
            EXPECT_EQ(px[0], GetColourRGB(0));
        }
        {
            // The extra item: no swatch or frame, the text from x 2.
            DrawnItem extra(w, kCombo, builtIns + 2, px, at, 3);
            EXPECT_EQ(px[2], GetSysColor(COLOR_WINDOW));
            bool ink = false;
            for (int x = 2; x < 14 && !ink; ++x)
                for (int y = 0; y < 16 && !ink; ++y) ink = GetPixel(extra.memory->hdc, x, y) != GetSysColor(COLOR_WINDOW);
            EXPECT_TRUE(ink) << "the extra item's text starts at the left";
        }
    });
}
