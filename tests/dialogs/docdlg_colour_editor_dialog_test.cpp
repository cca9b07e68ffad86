// The colour editor from its shipped templates: the spectrum field's
// corners, the lightness reset and the bar, the cross-hair and arrow in
// pixels, the palette's swatches, Add, Rename and Delete through their
// prompts, keeping a changed colour on OK, and the result position with
// the built-ins shown and hidden.
#include <gtest/gtest.h>

#include <string>

#include "controls/list_box_messages.h"
#include "controls/dialog_record.h"
#include "dialogs/message_box.h"
#include "dialogs/tabbed_dialog.h"
#include "dialogs/graphics/colour_editor_dialog.h"
#include "dialogs/graphics/colour_picker.h"
#include "graphics/colours.h"
#include "colour_editor_fixture.h"
#include "dialog_fixture.h"

namespace {

struct Editor : ColourEditorSetUp {
    Editor(bool shown, int selectedRow)
        : ColourEditorSetUp(shown, MakeColourEntry(L"Snow", 255, 255, 255), selectedRow) {}
};

class ColourEditorDialogs : public DialogTest {};

HWND Page(HWND frame) { return GetTabbedDialogRecord(frame)->currentWindow; }

int Number(HWND page, int id) { return std::stoi(L"0" + DialogControlText(page, id)); }

void SetText(HWND w, int id, const wchar_t* text) {
    SendDialogControlMessage(w, id, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

void ClickAt(HWND window, int x, int y) {
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// What the screen shows at a point of the window's client area.
COLORREF ScreenPixel(HWND window, POINT p) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    GdiFlush();
    ClientToScreen(window, &p);
    HDC screen = GetDC(nullptr);
    const COLORREF c = GetPixel(screen, p.x, p.y);
    ReleaseDC(nullptr, screen);
    return c;
}

int gYes = 0, gNo = 0, gExists = 0;
int AnswerKeep(uint32_t id) {
    if (id == TEXT_ID(18458)) {
        ++gExists;
        return IDOK;
    }
    if (id == TEXT_ID(18461) || id == TEXT_ID(18460)) {
        ++gYes;
        return IDYES;
    }
    ++gNo;
    return IDNO;
}

}  // namespace

// A click at the field's top-left corner gives hue 0 and saturation 240,
// at its bottom-right corner hue 240 and saturation 0; the first pick
// after loading a colour of lightness 240 sets lightness 120. The bar sets
// the lightness alone. The cross-hair's arms are black around an open
// centre, the arrow is white inside a black outline. Cancel keeps the
// document's list as it was.
TEST_F(ColourEditorDialogs, SpectrumCornersLightnessAndPixels) {
    Editor e(true, 3);  // "Snow": lightness 240
    DialogDriver d;
    d.Then([&](HWND frame) {
        HWND page = Page(frame);
        EXPECT_EQ(Number(page, 34), 240);
        EXPECT_EQ(e.state.resetLightness, 1);
        EXPECT_TRUE(SaveDialogPng(frame, L"docdlg_colour_editor_spectrum.png"));
        HWND field = GetDlgItem(page, kSpectrumFieldId);
        ASSERT_NE(field, nullptr);
        RECT c;
        GetClientRect(field, &c);
        ClickAt(field, 1, 1);
        EXPECT_EQ(Number(page, 30), 0);
        EXPECT_EQ(Number(page, 32), 240);
        EXPECT_EQ(Number(page, 34), 120) << "lightness reset for a white colour";
        EXPECT_EQ(e.state.colourDirty, 1);
        ClickAt(field, c.right - 1, c.bottom - 1);
        EXPECT_EQ(Number(page, 30), 240);
        EXPECT_EQ(Number(page, 32), 0);
        EXPECT_EQ(Number(page, 34), 120);
        // Red from the fields: hue 0, full saturation, lightness 120.
        ClickAt(field, 1, 1);
        EXPECT_EQ(Number(page, 36), 255);
        EXPECT_EQ(Number(page, 38), 0);
        const POINT hair = SpectrumCrossHair(&c, 0, 240);
        EXPECT_EQ(ScreenPixel(field, POINT{hair.x, hair.y + 6}), RGB(0, 0, 0)) << "the lower arm";
        EXPECT_EQ(ScreenPixel(field, POINT{hair.x + 6, hair.y}), RGB(0, 0, 0)) << "the right arm";
        EXPECT_NE(ScreenPixel(field, POINT{hair.x + 2, hair.y + 2}), RGB(0, 0, 0)) << "the open centre";
        // The bar: its top end is lightness 240, the arrow follows.
        HWND bar = GetDlgItem(page, kLightnessBarId);
        ASSERT_NE(bar, nullptr);
        RECT b;
        GetClientRect(bar, &b);
        ClickAt(bar, 2, 4);
        EXPECT_EQ(Number(page, 34), 240);
        EXPECT_EQ(Number(page, 30), 0) << "the hue stays";
        ClickAt(bar, 2, b.bottom / 2);
        const int l = Number(page, 34);
        EXPECT_NEAR(l, 120, 12);
        const POINT tip = LightnessArrowTip(&b, l);
        EXPECT_EQ(ScreenPixel(bar, POINT{tip.x + 4, tip.y}), RGB(255, 255, 255)) << "inside the arrow";
        EXPECT_EQ(ScreenPixel(bar, POINT{tip.x + 6, tip.y}), RGB(0, 0, 0)) << "the arrow's back";
        EXPECT_TRUE(SaveDialogPng(frame, L"docdlg_colour_editor_spectrum_picked.png"));
    });
    d.Then([](HWND frame) { DialogDriver::Command(frame, IDCANCEL); });
    EXPECT_EQ(d.Run([&] { return RunColourEditor(nullptr, &e.state, 0); }), 0);
    EXPECT_EQ(e.count, 2);
    EXPECT_EQ(e.document[0].value[0], 255);
    EXPECT_EQ(CurrentEditorState(), nullptr) << "no state is left behind";
}

// The palette page: a full page of swatches drawn in their colours; a
// swatch click puts its colour in the fields; Add takes the swatch's name,
// Rename refuses an existing name (any case) and asks again, Delete of the
// last document colour selects the new last one. OK gives the selected
// colour's position and the list's change.
TEST_F(ColourEditorDialogs, PaletteAddRenameDelete) {
    Editor e(true, 4);  // "Moss"
    int count = 0;
    const PaletteColour* palette = GetPaletteColourList(&count, 0);
    ASSERT_EQ(count, kLastSwatchId - kFirstSwatchId + 1) << "a full page of swatches";
    gExists = 0;
    SetMessageHook(AnswerKeep);
    DialogDriver d;
    d.Then([](HWND frame) { DialogDriver::Click(frame, kFirstPageTabId + 1); });
    d.Then([&](HWND frame) {
        HWND page = Page(frame);
        EXPECT_TRUE(SaveDialogPng(frame, L"docdlg_colour_editor_palette.png"));
        for (int id : {kFirstSwatchId, kFirstSwatchId + 40, kLastSwatchId}) {
            RECT r;
            ASSERT_TRUE(GetDialogControlRect(page, id, &r));
            const POINT middle = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            EXPECT_EQ(ScreenPixel(page, middle), COLORREF(palette[id - kFirstSwatchId].value)) << id;
        }
        EXPECT_EQ(SendDialogControlMessage(page, 71, kLbGetCount, 0, 0), 5);
        DialogDriver::Click(page, kFirstSwatchId + 40);
    });
    d.Then([&](HWND frame) {
        HWND page = Page(frame);
        const COLORREF v = palette[40].value;
        // Red, green and blue come back through hue, lightness and saturation.
        EXPECT_NEAR(Number(page, 86), GetRValue(v), 3);
        EXPECT_NEAR(Number(page, 88), GetGValue(v), 3);
        EXPECT_NEAR(Number(page, 90), GetBValue(v), 3);
        EXPECT_EQ(std::wstring(e.state.paletteName), std::wstring(palette[40].name + 1));
        DialogDriver::Command(page, 72);  // Add: the prompt opens
    });
    d.Then([&](HWND prompt) {
        EXPECT_EQ(DialogControlText(prompt, 11), std::wstring(palette[40].name + 1));
        DialogDriver::Command(prompt, IDOK);
    });
    d.Then([&](HWND frame) {
        HWND page = Page(frame);
        EXPECT_EQ(e.count, 3);
        EXPECT_EQ(std::wstring(e.document[2].name), std::wstring(palette[40].name + 1));
        EXPECT_EQ(e.state.selectedPosition, 5);
        EXPECT_EQ(SendDialogControlMessage(page, 71, kLbGetCount, 0, 0), 6);
        DialogDriver::Command(page, 73);  // Rename
    });
    d.Then([](HWND prompt) {
        SetText(prompt, 11, L"moss");
        DialogDriver::Command(prompt, IDOK);
    });
    d.Then([](HWND prompt) {
        EXPECT_EQ(gExists, 1) << "an existing name in another case";
        SetText(prompt, 11, L"Fern");
        DialogDriver::Command(prompt, IDOK);
    });
    d.Then([&](HWND frame) {
        EXPECT_STREQ(e.document[2].name, L"Fern");
        EXPECT_EQ(e.state.selectedPosition, 5);
        DialogDriver::Command(Page(frame), 75);  // Delete "Fern"
    });
    d.Then([&](HWND frame) {
        EXPECT_EQ(e.count, 2);
        EXPECT_EQ(e.state.selectedPosition, 4) << "the new last document colour";
        EXPECT_EQ(SendDialogControlMessage(Page(frame), 71, kLbGetCurrent, 0, 0), 4);
        EXPECT_EQ(Number(Page(frame), 86), 60) << "Moss is loaded";
        DialogDriver::Command(frame, IDOK);
    });
    EXPECT_EQ(d.Run([&] { return RunColourEditor(nullptr, &e.state, 0); }), 1);
    SetMessageHook(nullptr);
    EXPECT_EQ(e.state.resultPosition, 4);
    EXPECT_EQ(GetResultModified(&e.state), 1);
}

// OK after a pick in the field asks to keep the colour: over a document
// colour it changes that colour; over a built-in it adds a new one. In
// both modes the result is the colour's position among built-ins, then
// document colours.
TEST_F(ColourEditorDialogs, KeepingAPickedColourOnOk) {
    const struct {
        bool shown;
        int row;           // "Moss" shown, or "Red" shown / "Snow" hidden
        bool changes;      // the selected document colour changes
        int resultPosition;
    } cases[] = {{true, 4, true, 4}, {false, 1, true, 4}, {true, 1, false, 5}, {false, 0, true, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "shown " << c.shown << " row " << c.row);
        Editor e(c.shown, c.row);
        e.state.confirmChanges = 1;
        gYes = 0;
        SetMessageHook(AnswerKeep);
        DialogDriver d;
        d.Then([](HWND frame) {
            HWND field = GetDlgItem(Page(frame), kSpectrumFieldId);
            ClickAt(field, 1, 1);  // red
            DialogDriver::Command(frame, IDOK);
        });
        // Keeping a built-in adds a colour: its prompt comes up.
        if (!c.changes)
            d.Then([](HWND prompt) {
                SetText(prompt, 11, L"Bright");
                DialogDriver::Command(prompt, IDOK);
            });
        EXPECT_EQ(d.Run([&] { return RunColourEditor(nullptr, &e.state, 0); }), 1);
        SetMessageHook(nullptr);
        EXPECT_EQ(gYes, 1);
        const ColourEntry& kept = c.changes ? e.document[c.resultPosition - 3] : e.document[2];
        EXPECT_EQ(e.count, c.changes ? 2 : 3);
        // Hue 0 at full saturation, at the colour's own lightness.
        EXPECT_GT(kept.value[0], 100);
        EXPECT_EQ(kept.value[1], 0);
        EXPECT_EQ(kept.value[2], 0);
        EXPECT_EQ(e.state.resultPosition, c.resultPosition);
    }
}
