// The tooltip: its formatting language, its size and place, and the
// window shown by the delay timer and hidden on request.
#include <string>

#include "controls/tool_tip.h"
#include "controls_fixture.h"
#include "tests/support/png_writer.h"

namespace {

class ToolTip : public ControlsTest {};

// The tokens of a text, one letter per kind: T(text) F(weight,flags,height) B.
std::wstring Tokens(const wchar_t* text) {
    // One format record serves the whole text. The reader changes it in place, so codes add up
    // from token to token and start from the defaults set here.
    ToolTipFormat f;
    SetDefaultToolTipFormat(&f);
    std::wstring out;
    // The loop has no condition of its own: the reader moves p forward, and only the end token
    // leaves the loop.
    for (const wchar_t* p = text;;) {
        ToolTipToken t = ReadToolTipToken(&p, &f);
        if (t.kind == kToolTipEnd) break;
        // The piece is copied by its length, so it needs no terminator where it ends.
        if (t.kind == kToolTipText) out += L"T(" + std::wstring(t.text, size_t(t.length)) + L")";
        if (t.kind == kToolTipBreak) out += L"B";
        // Prints the running format after the change, as flags, height, face and colour, not the
        // code that was read.
        if (t.kind == kToolTipFormat)
            out += L"F(" + std::to_wstring(f.flags) + L"," + std::to_wstring(f.height) + L"," + f.face + L"," +
                   std::to_wstring(f.colour) + L")";
    }
    return out;
}

}  // namespace

TEST_F(ToolTip, FormattingLanguage) {
    const struct {
        const wchar_t* text;
        const wchar_t* tokens;
    } cases[] = {
        {L"\\b7 Head\\par Body", L"F(7,11,Tahoma,0)T(Head)BT(Body)"},
        {L"abc\\ul1", L"T(abc)F(20,11,Tahoma,0)"},
        {L"\\fs240 A", L"F(4,19,Tahoma,0)T(A)"},
        {L"\\FS240 A\\fs- b", L"F(4,19,Tahoma,0)T(A)F(4,11,Tahoma,0)T(b)"},
        {L"\\i1 \\ul1 x\\i0 y", L"F(148,11,Tahoma,0)T(x)F(20,11,Tahoma,0)T(y)"},
        {L"\\i1\\ul1 x", L"F(132,11,Tahoma,0)T(x)"},  // a value runs to the next blank
        {L"\\fn\"Courier New\"x", L"F(4,11,Courier New,0)T(x)"},
        {L"\\cf3 red\\cf- back", L"F(4,11,Tahoma,3)T(red)F(4,11,Tahoma,0)T(back)"},
        {L"\\b7 a\\line b", L"F(7,11,Tahoma,0)T(a)BT(b)"},  // a line break keeps the format
        {L"\\b7 a\\nb", L"F(7,11,Tahoma,0)T(a)BT(b)"},
        {L"\\b7 a\nb", L"F(7,11,Tahoma,0)T(a)BT(b)"},
        {L"\\s1 \\zz9 plain", L"F(4,11,Tahoma,0)T(plain)"},  // unknown codes are passed over
        {L"\\b7 \\par x", L"F(7,11,Tahoma,0)BT(x)"},
    };
    for (const auto& c : cases) EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;
}

TEST_F(ToolTip, PlacementKeepsInsideTheWorkArea) {
    // With this area and size the limits are easy to work out: 750 is pulled back to 800 - 100 - 2
    // = 698, and -50 is raised to 2. A visible tip stays for a shift of 10 across, but moves for
    // 40 across or 20 down.
    const RECT work{0, 0, 800, 600};
    const SIZE size{100, 40};
    const struct {
        POINT wanted;
        bool visible;
        POINT current;
        int mode;
        bool moves;
        POINT place;
    } cases[] = {
        {{-50, 100}, false, {}, 0, true, {2, 100}},
        {{750, 100}, false, {}, 0, true, {698, 100}},
        {{300, 590}, false, {}, 0, true, {300, 600 - 40 - 42}},
        {{310, 100}, true, {300, 100}, 0, false, {310, 100}},  // near enough: stays
        {{310, 100}, true, {300, 100}, kToolTipAlwaysMove, true, {310, 100}},
        {{340, 100}, true, {300, 100}, 0, true, {340, 100}},
        {{300, 120}, true, {300, 100}, 0, true, {300, 120}},
    };
    for (const auto& c : cases) {
        POINT place{};
        EXPECT_EQ(PlaceToolTip(work, c.wanted, size, c.visible, c.current, c.mode, &place), c.moves) << c.wanted.x;
        // The place is checked for the cases that do not move as well, so it must be filled in
        // whatever the result.
        EXPECT_EQ(place.x, c.place.x) << c.wanted.x;
        EXPECT_EQ(place.y, c.place.y) << c.wanted.x;
    }
}

TEST_F(ToolTip, DelayTimerShowsAndHidingSuppresses) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    // The class has to exist before the window can be created, and everything below needs the
    // window, hence the asserts.
    ASSERT_EQ(RegisterToolTipClass(instance), 1);
    HWND tip = CreateToolTipWindow(instance, nullptr);
    ASSERT_TRUE(tip);
    const POINT at{100, 100};
    // No window is passed, so the text reaches the one created above. Giving a point shows the tip
    // at once, without the timer.
    SetToolTipText(&at, L"\\b7 Open\\par Opens a document");
    EXPECT_TRUE(IsWindowVisible(tip));
    EXPECT_EQ(GetToolTipState(), 1);
    RECT r;
    GetWindowRect(tip, &r);
    EXPECT_EQ(r.left, 100);
    // Two lines: taller than one line of the default font, wider than the heading.
    HDC screen = GetDC(nullptr);
    const SIZE one = DrawToolTipText(screen, L"Open", false);
    const SIZE two = DrawToolTipText(screen, L"\\b7 Open\\par Opens a document", false);
    ReleaseDC(nullptr, screen);
    // The window is exactly as large as the measured text, with nothing added around it.
    EXPECT_EQ(r.right - r.left, two.cx);
    EXPECT_EQ(r.bottom - r.top, two.cy);
    EXPECT_GT(two.cy, one.cy + 8);
    EXPECT_GT(two.cx, one.cx);

    // A picture of it beside the test program, for looking at.
    HDC window = GetWindowDC(tip);
    HDC memory = CreateCompatibleDC(window);
    HBITMAP bitmap = CreateCompatibleBitmap(window, r.right - r.left, r.bottom - r.top);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // The window DC covers the borders too, so the size taken from GetWindowRect fits it.
    BitBlt(memory, 0, 0, r.right - r.left, r.bottom - r.top, window, 0, 0, SRCCOPY);
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    // Keeps the last backslash, so the file name can be appended directly. With no backslash, npos
    // + 1 wraps to 0 and the folder is empty.
    folder.resize(folder.rfind(L'\\') + 1);
    EXPECT_TRUE(SaveBitmapAsPng(memory, r.right - r.left, r.bottom - r.top, folder + L"tool_tip.png"));
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(tip, window);

    // The first argument becomes the state: -1 here, 0 at the end.
    HideToolTip(-1, false);
    EXPECT_FALSE(IsWindowVisible(tip));
    EXPECT_EQ(GetToolTipState(), -1);

    // The delay timer's expiry shows it at the cursor.
    SetCursorPos(200, 150);
    // Sending runs the window procedure before the call returns, so the checks need no waiting or
    // message loop. The state of -1 does not stop this message from showing the tip.
    SendMessageW(tip, WM_TIMER, kToolTipDelayTimer, 0);
    EXPECT_TRUE(IsWindowVisible(tip));
    EXPECT_EQ(GetToolTipState(), 1);
    GetWindowRect(tip, &r);
    POINT cursor;
    // The position is read back, not assumed to be 200, 150. At that point the tip would stand at
    // 198, 172.
    GetCursorPos(&cursor);
    EXPECT_EQ(r.left, cursor.x - 2);
    EXPECT_EQ(r.top, cursor.y + 22);
    HideToolTip(0, false);
    EXPECT_EQ(GetToolTipState(), 0);
    DestroyWindow(tip);
    EXPECT_EQ(GetToolTipWindow(), nullptr);
}
