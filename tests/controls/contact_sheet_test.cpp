// A contact sheet per look: every control class in its states, saved as a
// PNG under the build folder's test output for a person to look at.
#include <string>

#include "controls/button.h"
#include "controls/edit_control.h"
#include "controls/scroll_bar.h"
#include "controls/static_text.h"
#include "controls_fixture.h"
#include "services/application_record.h"

namespace {

// Each test below picks a look with UseLook and then calls Draw, which lays out the same controls
// at the same places, so the saved sheets can be held side by side and compared position by
// position.
class ContactSheet : public ControlsTest {
protected:
    void Draw(const wchar_t* name) {
        ControlHost host(520, 340);
        // The state bits and the check value are written straight into the record after Add, so a
        // hot, pressed or focused button can be shown without any mouse or keyboard input. The
        // bits are added to those Add left there, while the check value replaces what was there. A
        // null result from Add is passed on untouched.
        auto button = [&](const wchar_t* text, RECT r, uint32_t style, uint16_t state = 0, uint16_t check = 0) {
            auto* b = static_cast<ButtonRecord*>(host.Add(kControlButton, text, r, 100, style));
            if (b) {
                b->state |= state;
                b->check = check;
            }
            return b;
        };
        const int32_t x0 = 10;
        const wchar_t* pushes[] = {L"Normal", L"Default", L"Pressed", L"Hot", L"Disabled", L"&Focus"};
        // The columns step by 78 and each button is 74 wide, which leaves a gap of 4. The sixth
        // runs from 10 + 5 * 78 = 400 to 474 and so stays clear of the vertical scroll bar at 490.
        for (int i = 0; i < 6; ++i) {
            uint32_t style = i == 1 ? kButtonDefaultPush : kButtonPush;
            // Being disabled is part of the style given at creation, unlike the pressed, hot and
            // focused looks, which are state bits set afterwards.
            if (i == 4) style |= kControlDisabled;
            const uint16_t state = i == 2 ? kButtonShownPressed : i == 3 ? kButtonHot : i == 5 ? kButtonFocused : 0;
            button(pushes[i], {x0 + i * 78, 10, x0 + i * 78 + 74, 33}, style, state);
        }
        const wchar_t* checks[] = {L"Off", L"On", L"Mixed", L"Disabled", L"Hot", L"Pressed"};
        for (int i = 0; i < 6; ++i) {
            uint32_t style = i == 2 ? kButtonThreeState : kButtonCheckBox;
            if (i == 3) style |= kControlDisabled;
            const uint16_t state = i == 4 ? kButtonHot : i == 5 ? kButtonShownPressed : 0;
            // Only the first box is unchecked and only the third gets the value 2, for which it
            // needs the three-state style. The disabled, hot and pressed boxes are all checked, so
            // the sheet shows the mark in those states too.
            button(checks[i], {x0 + i * 78, 42, x0 + i * 78 + 74, 62}, style, state, i == 0 ? 0 : i == 2 ? 2 : 1);
        }
        const wchar_t* radios[] = {L"Off", L"On", L"Disabled", L"Hot"};
        for (int i = 0; i < 4; ++i) {
            uint32_t style = kButtonRadio | (i == 2 ? kControlDisabled : 0);
            // The last argument is a comparison that becomes 0 or 1: "On" and "Disabled" are
            // selected, "Off" and "Hot" are not.
            button(radios[i], {x0 + i * 78, 66, x0 + i * 78 + 74, 86}, style, i == 3 ? kButtonHot : 0, i == 1 || i == 2);
        }
        button(L"&Group box", {x0, 92, x0 + 150, 170}, kButtonGroupBox);
        button(L"Menu", {x0 + 10, 112, x0 + 90, 135}, kButtonPush | kButtonArrow);
        button(L"Plain text", {x0 + 10, 140, x0 + 140, 160}, kButtonPlain);
        // The box is 140 wide and 48 high, too narrow for the label on one line but with height
        // for several.
        button(L"A check box with a label that wraps over lines", {x0 + 160, 92, x0 + 300, 140},
               kButtonCheckBox | kButtonMultiLine, 0, 1);
        auto label = [&](const wchar_t* text, RECT r, uint32_t style) {
            return host.Add(kControlStatic, text, r, 200, style);
        };
        label(L"Label with a &mnemonic", {x0 + 160, 145, x0 + 310, 162}, kStaticText);
        label(L"Sunken & field", {x0 + 160, 166, x0 + 310, 184}, kStaticSunkenField);
        label(L"Bordered", {x0 + 160, 188, x0 + 310, 208}, kStaticBordered);
        label(L"Raised panel", {x0 + 160, 212, x0 + 310, 240}, kStaticRaisedPanel);
        label(L"Two\nlines", {x0, 176, x0 + 70, 206}, kStaticText | kStaticCentred);
        label(L"Disabled label", {x0, 210, x0 + 140, 226}, kStaticText | kControlDisabled);
        // The loop number itself is the style, so the six types from 1 to 6 stand next to each
        // other without text. Each is 8 wide in steps of 10: type 1 covers x 100 to 108 and type 6
        // covers 150 to 158, between the two-line label and the column at 170.
        for (uint32_t type = 1; type <= 6; ++type)
            label(nullptr, {x0 + 80 + int(type) * 10, 178, x0 + 88 + int(type) * 10, 204}, type);
        // A maximum of 0 skips all three messages and leaves the bar as Add created it. Otherwise
        // the range goes first and the position last, so the position falls in a range that is
        // already set.
        auto bar = [&](RECT r, uint32_t style, int maximum, int position) {
            ControlRecord* s = host.Add(kControlScrollBar, nullptr, r, 300, style);
            if (s && maximum) {
                host.Send(s, kSbSetRange, 0, maximum);
                host.Send(s, kSbSetPage, maximum + 10, 10);
                host.Send(s, kSbSetPosition, position, 0);
            }
            return s;
        };
        bar({490, 10, 490 + 17, 200}, kScrollVertical, 100, 30);
        bar({x0, 246, x0 + 300, 263}, 0, 100, 70);
        ControlRecord* pressed = bar({x0, 268, x0 + 300, 285}, 0, 100, 0);
        // The part is marked as pressed directly in the record, because no mouse button is held
        // while the sheet is painted.
        if (pressed) static_cast<ScrollBarRecord*>(pressed)->pressedPart = 5;
        bar({x0, 290, x0 + 300, 307}, kControlDisabled, 100, 50);
        ControlRecord* keep = bar({x0, 312, x0 + 300, 329}, 0, 0, 0);
        // This bar was made with a maximum of 0, so it is the one on the sheet that never received
        // a range.
        if (keep) host.Send(keep, kSbSetKeepVisible, 1);
        auto edit = [&](const wchar_t* text, RECT r, uint32_t style) {
            return host.Add(kControlEdit, text, r, 400, style | WS_BORDER);
        };
        ControlRecord* focused = edit(L"Selected text", {330, 120, 480, 142}, 0);
        edit(L"secret", {330, 146, 480, 168}, kEditPassword);
        edit(L"Read-only", {330, 172, 480, 194}, kEditReadOnly);
        edit(L"Disabled", {330, 198, 480, 220}, kControlDisabled);
        edit(L"A multi-line field with a vertical scroll bar that appears as soon as the lines "
             L"no longer fit.\r\nA second paragraph.\r\nAnd a third one with more words in it.\r\nA fourth.\r\nA fifth.",
             {330, 226, 507, 306}, kEditMultiLine | kEditVScroll | WS_VSCROLL);
        if (focused) {
            // The focus comes before the selection: a field shows its selection only while it has
            // the focus, and gaining the focus may change what is selected. Offsets 0 to 8 then
            // cover the word "Selected".
            host.Focus(focused);
            host.Send(focused, kEmSetSelection, 0, MAKELPARAM(0, 8));
        }
        // Magenta serves as a marker that the controls are not expected to use, so a pixel that is
        // still magenta was not painted.
        host.PaintAll(RGB(255, 0, 255));
        // Whatever the look, every control painted something of its own.
        for (int32_t i = 0; i < host.ControlCount(); ++i) {
            RECT r = ControlRect(host.Control(i));
            const int area = (r.right - r.left) * (r.bottom - r.top);
            // One painted pixel is enough to pass. The first button covers 74 * 23 = 1702 pixels,
            // and the check fails only if all 1702 are still magenta.
            EXPECT_LT(host.CountPixels(r, RGB(255, 0, 255)), area) << "control " << i;
        }
        // The second pass over the normal dialog background removes the marker colour before the
        // picture is saved.
        host.PaintAll(kDialogBackground);
        EXPECT_TRUE(host.SavePng(name, 2));
    }
};

}  // namespace

TEST_F(ContactSheet, Look1Classic) {
    UseLook(1);
    Draw(L"controls_look1.png");
}

TEST_F(ContactSheet, Look2) {
    UseLook(2);
    Draw(L"controls_look2.png");
}

TEST_F(ContactSheet, Look4Plain) {
    UseLook(4);
    Draw(L"controls_look4.png");
}

TEST_F(ContactSheet, Look8Flat) {
    UseLook(8);
    Draw(L"controls_look8.png");
}

TEST_F(ContactSheet, Look16Themed) {
    // The colour name has to be in place before the theme is detected, which UseLook takes care
    // of. The tests that pass no name remove the registry value instead, so a name from an earlier
    // test does not linger.
    UseLook(16, L"NormalColor");
    Draw(L"controls_look16.png");
}

TEST_F(ContactSheet, Look16HomeStead) {
    UseLook(16, L"HomeStead");
    Draw(L"controls_look16_homestead.png");
}

TEST_F(ContactSheet, Look16Metallic) {
    UseLook(16, L"Metallic");
    Draw(L"controls_look16_metallic.png");
}
