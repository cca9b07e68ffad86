// The edit field: its line table, refusals, selection, scrolling, editing
// keys, undo, the real clipboard and the context menu.
#include <cstring>
#include <string>

#include "controls/edit_control.h"
#include "controls/edit_internal.h"
#include "graphics/fonts.h"
#include "controls_fixture.h"
#include "services/application_record.h"
#include "services/locale_defaults.h"
#include "shell/menus.h"

namespace {

// The modifiers sit above the low byte that holds the virtual key, so one number carries both:
// kCtrl | 'Z' is 0x200 | 0x5A = 0x25A.
constexpr uint32_t kShift = 0x100, kCtrl = 0x200;

// The host is a member, so it is built with the test object before SetUp runs and destroyed after
// TearDown.
class Edit : public ControlsTest {
protected:
    ControlHost host{500, 400};
    // Every field gets the id 40, the one Count looks for. Tests with several fields therefore
    // count the notifications of all of them together and call ClearMessages to start a new count.
    EditRecord* Make(const wchar_t* text, RECT r, uint32_t style) {
        auto* e = static_cast<EditRecord*>(host.Add(kControlEdit, text, r, 40, style));
        EXPECT_TRUE(e);
        return e;
    }
    std::wstring Text(EditRecord* e) {
        // The buffer has one place more than the text for the terminating zero, and the string is
        // then cut at the first zero.
        std::wstring s(size_t(e->length) + 1, L'\0');
        host.Send(e, WM_GETTEXT, WPARAM(s.size()), reinterpret_cast<LPARAM>(s.data()));
        s.resize(wcslen(s.c_str()));
        return s;
    }
    std::vector<int32_t> Lines(EditRecord* e) {
        std::vector<int32_t> starts;
        const int32_t n = int32_t(host.Send(e, kEmGetLineCount));
        for (int32_t i = 0; i < n; ++i) starts.push_back(int32_t(host.Send(e, kEmLineStart, WPARAM(i))));
        return starts;
    }
    // Counts how often the fields with id 40 have reported this code among the messages the host
    // holds.
    int Count(uint32_t code) {
        int n = 0;
        for (uint32_t c : host.Codes(40)) n += c == code;
        return n;
    }
    // Both offsets are packed into 16 bits each, so an end of -1 arrives as 0xFFFF, which the
    // field takes as the end of the text.
    void Select(EditRecord* e, int start, int end) { host.Send(e, kEmSetSelection, 0, MAKELPARAM(start, end)); }
};

void PutClipboardText(HWND window, const std::wstring& text) {
    ASSERT_TRUE(OpenClipboard(window));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * 2);
    memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * 2);
    GlobalUnlock(memory);
    // Once this succeeds the clipboard owns the memory, so it is not freed here. The clipboard
    // needs a movable block, and the size includes the terminating zero.
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

// Returns the 8-bit form up to its first zero, so the size leaves out the terminator. The result
// is empty both when the clipboard cannot be opened and when it holds no text.
std::string ClipboardBytes(HWND window) {
    std::string out;
    if (!OpenClipboard(window)) return out;
    HANDLE data = GetClipboardData(CF_TEXT);
    if (data) out = static_cast<const char*>(GlobalLock(data));
    if (data) GlobalUnlock(data);
    CloseClipboard();
    return out;
}

std::wstring ClipboardUnits(HWND window) {
    std::wstring out;
    if (!OpenClipboard(window)) return out;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (data) out = static_cast<const wchar_t*>(GlobalLock(data));
    // The handle still belongs to the clipboard, so it is unlocked but not freed, and the text is
    // copied before the clipboard is closed.
    if (data) GlobalUnlock(data);
    CloseClipboard();
    return out;
}

struct MenuState {
    bool copy, cut, paste, remove, all;
};
MenuState gMenu;
int gChoice = 0;
// Installed as the popup menu hook, it notes which of the five commands are enabled and returns
// gChoice as the command picked. An id that is not in the menu makes GetMenuState return all bits
// set, so it counts as not enabled.
int ReadMenu(HMENU menu, int) {
    auto on = [&](UINT id) { return !(GetMenuState(menu, id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)); };
    gMenu = {on(3060), on(3061), on(3062), on(3063), on(3064)};
    return gChoice;
}

}  // namespace

TEST_F(Edit, LineTableBreaksAtLineBreaksWordsAndOverflow) {
    struct Case {
        const wchar_t* text;
        std::vector<int32_t> starts;
    };
    // The expected values are the offsets at which lines begin. CR LF is a single break of two
    // characters, so "def" begins at 5, but at 4 after a lone CR or LF. An empty text has no lines
    // at all. In the last case the whole run of spaces stays with the first line, though it
    // overflows, and the next line begins at the first "b", offset 31.
    const Case cases[] = {
        {L"abc\r\ndef", {0, 5}},
        {L"abc\rdef", {0, 4}},
        {L"abc\ndef", {0, 4}},
        {L"", {}},
        {L"aaaaaaaaaa bbbbbbbbbb", {0, 11}},
        {L"aaaaaaaaaa                     bbbb", {0, 31}},
    };
    for (const Case& c : cases) {
        EditRecord* e = Make(c.text, {10, 10, 110, 200}, kEditMultiLine | kEditVScroll);
        EXPECT_EQ(Lines(e), c.starts) << std::string(c.text, c.text + wcslen(c.text));
    }
    // A word longer than the width breaks at the character that overflows; every line keeps one.
    EditRecord* e = Make(L"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", {10, 10, 110, 200}, kEditMultiLine | kEditVScroll);
    const std::vector<int32_t> starts = Lines(e);
    ASSERT_GE(starts.size(), 2u);
    const int32_t w = GetCharWidthCached(e->font, L'W');
    // The field is 100 wide and loses 2 on each side, which leaves 96. If a "W" were 11 wide, 96 /
    // 11 = 8 would fit and the second line would begin at offset 8.
    EXPECT_EQ(starts[1], (100 - 2 - 2) / w + ((100 - 4) % w ? 0 : 0));
    EXPECT_EQ(host.Send(e, kEmLineStart, 0), 0);
}

TEST_F(Edit, RefusalsSendNotificationTwo) {
    // A single-line field without horizontal scrolling stops at its right edge.
    EditRecord* narrow = Make(nullptr, {10, 10, 60, 30}, 0);
    host.Focus(narrow);
    host.Type(L"mmmmmmmmmmmmmmmmmmmm");
    // Twenty characters were typed into a field 50 wide, so some must have been refused.
    EXPECT_LT(narrow->length, 20);
    EXPECT_GE(Count(kEnRefused), 1);
    // A limit of five takes five.
    host.ClearMessages();
    EditRecord* limited = Make(nullptr, {10, 40, 300, 60}, kEditHScroll);
    host.Send(limited, kEmSetLimit, 5);
    host.Focus(limited);
    host.Type(L"abcdef");
    EXPECT_EQ(Text(limited), L"abcde");
    EXPECT_EQ(Count(kEnRefused), 1);
    // A full multi-line field of three lines without vertical scrolling refuses Enter.
    host.ClearMessages();
    EditRecord* three = Make(nullptr, {10, 70, 300, 70 + 2 + 3 * 13 + 2}, kEditMultiLine | kEditWantReturn);
    // The number of lines is worked out from the field's own measurements, so the test does not
    // depend on the height of the font.
    const int32_t lines = (three->textHeight - 2) / three->lineHeight;
    host.Focus(three);
    // The first line needs no Enter, so with room for three lines two Enters are accepted and the
    // other two of the four are refused.
    for (int i = 0; i < lines + 1; ++i) {
        host.Type(L"x");
        host.Key(VK_RETURN);
    }
    EXPECT_EQ(three->lineCount, lines);
    EXPECT_GE(Count(kEnRefused), 1);
    // No text beyond 65535 characters.
    host.ClearMessages();
    std::wstring full(65535, L'z');
    EditRecord* big = Make(nullptr, {10, 200, 300, 220}, kEditHScroll);
    // Exactly 65535 characters are still accepted, and the field answers 1.
    EXPECT_EQ(host.Send(big, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(full.c_str())), 1);
    host.Focus(big);
    // End leaves the caret behind the last character with nothing selected, so the typed character
    // would have to be added and could not replace anything.
    host.Key(VK_END);
    host.Type(L"y");
    EXPECT_EQ(big->length, 65535);
    EXPECT_EQ(Count(kEnRefused), 1);
    // With 65536 characters WM_SETTEXT answers 0.
    full += L'z';
    EXPECT_EQ(host.Send(big, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(full.c_str())), 0);
}

TEST_F(Edit, GetTextTerminatesWithinItsBufferAndSelectionMessages) {
    EditRecord* e = Make(L"abcde", {10, 10, 300, 30}, kEditHScroll);
    wchar_t buffer[3] = {L'x', L'x', L'x'};
    // A buffer of 3 receives two characters and the terminating zero, and the answer counts only
    // the two. WM_GETTEXTLENGTH below still reports all five.
    EXPECT_EQ(host.Send(e, WM_GETTEXT, 3, reinterpret_cast<LPARAM>(buffer)), 2);
    EXPECT_EQ(buffer[0], L'a');
    EXPECT_EQ(buffer[1], L'b');
    EXPECT_EQ(buffer[2], 0);
    EXPECT_EQ(host.Send(e, WM_GETTEXTLENGTH), 5);
    EditRecord* ten = Make(L"0123456789", {10, 40, 300, 60}, kEditHScroll);
    host.ClearMessages();
    Select(ten, 2, -1);
    // The start is in the low word and the end in the high word: 2 and 10 give 0xA0002. A
    // selection set by message is not announced with kEnSelection.
    EXPECT_EQ(host.Send(ten, kEmGetSelection), LRESULT(2 | (10 << 16)));
    EXPECT_EQ(Count(kEnSelection), 0);
}

TEST_F(Edit, TheVerticalBarAppearsWhenTheLinesNoLongerFitAndTheWheelPages) {
    // The field is 4 + 5 * 13 = 69 high. WS_VSCROLL allows it a bar, but with a single line of
    // text the bar stays hidden.
    EditRecord* e = Make(L"one", {10, 10, 200, 10 + 4 + 5 * 13}, kEditMultiLine | kEditVScroll | WS_VSCROLL);
    EXPECT_FALSE(e->state & kEditVBarShown);
    RECT before;
    host.Send(e, kEmGetTextArea, 0, reinterpret_cast<LPARAM>(&before));
    std::wstring many;
    for (int i = 0; i < 30; ++i) many += L"line " + std::to_wstring(i) + L"\r\n";
    host.Send(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(many.c_str()));
    EXPECT_TRUE(e->state & kEditVBarShown);
    RECT after;
    host.Send(e, kEmGetTextArea, 0, reinterpret_cast<LPARAM>(&after));
    // The bar takes its width from the text area, so the right edge has to move to the left.
    EXPECT_LT(after.right, before.right);
    // A value of -1 is the system setting for scrolling a whole page per wheel notch.
    App().wheelScrollLines = -1;
    host.Send(e, WM_MOUSEWHEEL, WPARAM(uint32_t(uint16_t(-120)) << 16), 0);
    EXPECT_EQ(e->firstVisibleLine, EditVisibleLines(e));
    App().wheelScrollLines = 3;
    // A notch up with a setting of 3 goes back three lines from there.
    host.Send(e, WM_MOUSEWHEEL, WPARAM(uint32_t(120) << 16), 0);
    EXPECT_EQ(e->firstVisibleLine, EditVisibleLines(e) - 3);
    // Page Down moves half the visible lines.
    host.Focus(e);
    Select(e, 0, 0);
    host.Key(VK_NEXT);
    EXPECT_EQ(EditLineOf(e, e->anchor), EditVisibleLines(e) / 2);
}

TEST_F(Edit, UndoRestoresOneStepAndToggles) {
    EditRecord* e = Make(nullptr, {10, 10, 300, 30}, kEditHScroll);
    host.Focus(e);
    host.Type(L"abc");
    EXPECT_EQ(host.Send(e, kEmGetModified), 1);
    host.Key(kCtrl | 'Z');
    EXPECT_EQ(Text(e), L"");
    host.Type(L"ab");
    host.Key(VK_LEFT);
    host.Type(L"c");
    // Typing "ab", moving left and typing "c" gives "acb". The caret movement separates the two
    // runs of typing, so the undo takes back only the "c".
    host.Key(kCtrl | 'Z');
    EXPECT_EQ(Text(e), L"ab");
    // Copying records nothing and leaves the modified flag: the undo goes past it.
    host.Send(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    host.Type(L"xy");
    // The flag is cleared after the typing, so it could only be set again by the copy.
    host.Send(e, kEmSetModified, 0);
    Select(e, 0, -1);
    host.Key(kCtrl | 'C');
    EXPECT_EQ(host.Send(e, kEmGetModified), 0);
    EXPECT_EQ(ClipboardUnits(host.window), L"xy");
    host.Key(kCtrl | 'Z');
    EXPECT_EQ(Text(e), L"");
    // With undo toggling, two undos come back.
    EditRecord* t = Make(nullptr, {10, 40, 300, 60}, kEditHScroll | kEditUndoToggles);
    host.Focus(t);
    host.Type(L"abc");
    host.Key(kCtrl | 'Z');
    EXPECT_EQ(Text(t), L"");
    host.Key(kCtrl | 'Z');
    EXPECT_EQ(Text(t), L"abc");
}

TEST_F(Edit, CutRecordsUndoAndReportsTheChange) {
    EditRecord* e = Make(nullptr, {10, 10, 300, 30}, kEditHScroll);
    host.Focus(e);
    host.Type(L"abcd");
    // Offsets 1 to 3 enclose "bc", so the cut leaves "ad".
    Select(e, 1, 3);
    host.ClearMessages();
    host.Key(kCtrl | 'X');
    EXPECT_EQ(Text(e), L"ad");
    EXPECT_EQ(ClipboardUnits(host.window), L"bc");
    EXPECT_EQ(Count(kEnChanged), 1);
    host.Key(kCtrl | 'Z');
    EXPECT_EQ(Text(e), L"abcd");
}

TEST_F(Edit, PasteFiltersAndCutsAtLineBreaks) {
    EditRecord* single = Make(nullptr, {10, 10, 300, 30}, kEditHScroll);
    host.Focus(single);
    PutClipboardText(host.window, L"a\tb\r\ncd");
    host.ClearMessages();
    host.Key(kCtrl | 'V');
    // The tab becomes a space and the paste ends at the line break, so "cd" is dropped. The whole
    // paste is reported as one change.
    EXPECT_EQ(Text(single), L"a b");
    EXPECT_EQ(Count(kEnChanged), 1);
    // Digits only: typed and pasted characters pass the same filter.
    EditRecord* digits = Make(nullptr, {10, 40, 300, 60}, kEditHScroll);
    host.Send(digits, kEmSetNumberFilter, 1);
    host.Focus(digits);
    // The country setting comes first, and the locale supplies the separator only when that
    // setting is empty, so the test follows the settings in force.
    const wchar_t separator = gCountrySettings.decimalSeparator[0] ? gCountrySettings.decimalSeparator[0]
                                                                   : gLocaleSettings.decimalSeparator;
    const wchar_t typed[] = {L'1', separator, L'-', L'x', 0};
    host.Type(typed);
    EXPECT_EQ(Text(digits), std::wstring({L'1', separator, L'-'}));
    PutClipboardText(host.window, L"2a3");
    host.Key(kCtrl | 'V');
    // The "a" in the middle is skipped without ending the paste, so both "2" and "3" arrive.
    EXPECT_EQ(Text(digits), std::wstring({L'1', separator, L'-', L'2', L'3'}));
}

TEST_F(Edit, TextClipboardFormatIsSizedByTheConversionAndPastedWhole) {
    const uint16_t saved = gCountrySettings.ansiCodePage;
    // The code page is global, so the old value is kept and put back at the end of the test.
    gCountrySettings.ansiCodePage = 932;
    EditRecord* e = Make(L"\x65E5\x672C" L"a", {10, 10, 300, 30}, kEditHScroll);
    host.Focus(e);
    Select(e, 0, -1);
    host.Send(e, WM_COPY);
    // In code page 932 the two ideographs take two bytes each and the "a" one, 5 in all, although
    // the text has only 3 characters.
    EXPECT_EQ(ClipboardBytes(host.window).size(), 5u);
    // 1 byte and 150 double-byte characters: the chunk of 256 bytes ends on a lead byte.
    std::string bytes = "a";
    std::wstring expected = L"a";
    // The "a" is at offset 0, so the lead bytes fall on the odd offsets 1, 3, 5 and so on. The
    // last byte of the first 256 is at offset 255 and is therefore a lead byte, whose second half
    // comes only with the next chunk.
    for (int i = 0; i < 150; ++i) {
        bytes += "\x93\xfa";  // the character U+65E5 in code page 932
        expected += L'\x65E5';
    }
    // The system makes the UTF-16 form of 8-bit clipboard text itself, so the
    // 8-bit reading is given the bytes directly.
    EditRecord* target = Make(nullptr, {10, 40, 300, 60}, kEditHScroll);
    // The count passed includes the terminating zero: 1 + 150 * 2 + 1 = 302 bytes.
    EditPasteAnsiBytes(&host.record, target, bytes.c_str(), uint32_t(bytes.size() + 1));
    EXPECT_EQ(Text(target), expected);
    gCountrySettings.ansiCodePage = saved;
}

TEST_F(Edit, EnterKeysAndLineBreakMovement) {
    EditRecord* e = Make(L"ab", {10, 10, 300, 200}, kEditMultiLine | kEditVScroll);
    host.Focus(e);
    host.Key(VK_END | kCtrl);
    host.ClearMessages();
    host.Key(VK_RETURN);
    host.Pump();
    // Without kEditWantReturn a plain Enter is handed on as an unused key and leaves the text
    // alone, while Ctrl+Enter inserts the break.
    EXPECT_EQ(host.Taken(kMsgUnusedKey).size(), 1u);
    host.Key(VK_RETURN | kCtrl);
    host.Type(L"cd");
    EXPECT_EQ(Text(e), L"ab\r\ncd");
    // The text is 6 characters long and the limit becomes 7. A line break needs two characters, so
    // it is refused although one would still fit.
    host.Send(e, kEmSetLimit, WPARAM(e->length + 1));
    host.ClearMessages();
    host.Key(VK_RETURN | kCtrl);
    EXPECT_EQ(Count(kEnRefused), 1);
    // Right from before the CR lands after the LF; Shift+Right from one before the pair stops between them.
    Select(e, 2, 2);
    host.Key(VK_RIGHT);
    EXPECT_EQ(e->anchor, 4);
    Select(e, 1, 1);
    host.Key(VK_RIGHT | kShift);
    // The moving end of a selection is the anchor plus the length. In "ab\r\ncd" offset 3 lies
    // between the CR at 2 and the LF at 3.
    EXPECT_EQ(e->anchor + e->selectionLength, 3);
}

TEST_F(Edit, ShiftCtrlHomeSelectsAtMostTenThousand) {
    EditRecord* e = Make(nullptr, {10, 10, 300, 30}, kEditHScroll);
    const std::wstring text(12000, L'q');
    host.Send(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    host.Focus(e);
    Select(e, 12000, 12000);
    host.Key(VK_HOME | kShift | kCtrl);
    EXPECT_EQ(e->anchor, 12000);
    // A negative length means the selection runs backwards from the anchor. It ends at offset
    // 12000 - 10000 = 2000, short of the start of the text.
    EXPECT_EQ(e->selectionLength, -10000);
}

TEST_F(Edit, DoubleClickSelectsTheWordAndDragSelects) {
    EditRecord* e = Make(L"first second", {10, 10, 300, 30}, kEditHScroll);
    host.Focus(e);
    // The two tens cancel out, so x is the left edge of the text area plus the position of offset
    // 8, which lies inside "second" (offsets 6 to 12).
    const int32_t x = 10 + e->textArea.left - 10 + EditXOfOffset(e, 8);
    host.Click(x, 20);
    // Windows sends the double-click message in place of the second button press, so it follows a
    // complete click and is ended by its own release.
    host.Deliver(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, 20));
    host.MouseUp(x, 20);
    EXPECT_EQ(e->anchor, 6);
    EXPECT_EQ(e->selectionLength, 6);
    // A drag from the start to the middle selects what lies between.
    host.MouseDown(e->textArea.left + 2, 20);
    host.MouseMove(x, 20);
    host.MouseUp(x, 20);
    EXPECT_EQ(e->anchor, 0);
    EXPECT_EQ(e->selectionLength, 8);
    // The capture taken for the drag has to be given back on release, or the field would go on
    // receiving the mouse.
    EXPECT_EQ(host.record.captureControl, nullptr);
}

TEST_F(Edit, ContextMenuEnablesByStyleAndDeleteLeavesTheRestSelected) {
    SetPopupMenuHook(ReadMenu);
    EditRecord* password = Make(L"secret", {10, 10, 300, 30}, kEditHScroll | kEditPassword);
    host.Focus(password);
    Select(password, 0, -1);
    gChoice = 0;
    host.Deliver(WM_RBUTTONDOWN, 0, MAKELPARAM(20, 20));
    // Even with the whole text selected, a password field offers neither copy nor cut.
    EXPECT_FALSE(gMenu.copy);
    EXPECT_FALSE(gMenu.cut);
    EXPECT_FALSE(gMenu.all);
    EditRecord* empty = Make(nullptr, {10, 40, 300, 60}, kEditHScroll);
    host.Focus(empty);
    host.Deliver(WM_RBUTTONDOWN, 0, MAKELPARAM(20, 50));
    EXPECT_FALSE(gMenu.all);
    EXPECT_FALSE(gMenu.copy);
    EditRecord* e = Make(L"keep this", {10, 70, 300, 90}, kEditHScroll);
    host.Focus(e);
    Select(e, 4, 9);
    host.ClearMessages();
    // The choice is set before the right click, because the hook returns it while that click is
    // being handled.
    gChoice = 3063;
    host.Deliver(WM_RBUTTONDOWN, 0, MAKELPARAM(20, 80));
    EXPECT_TRUE(gMenu.remove);
    // Offsets 4 to 9 cover " this", so "keep" remains and is then selected as a whole, from 0 with
    // a length of 4.
    EXPECT_EQ(Text(e), L"keep");
    EXPECT_EQ(e->anchor, 0);
    EXPECT_EQ(e->selectionLength, 4);
    EXPECT_EQ(Count(kEnChanged), 1);
    host.Key(kCtrl | 'Z');
    EXPECT_EQ(Text(e), L"keep this");
}

TEST_F(Edit, TheSelectionIsPaintedOnlyWithTheFocus) {
    EditRecord* e = Make(L"Selected text", {10, 10, 300, 32}, WS_BORDER);
    Select(e, 0, 8);
    host.PaintAll();
    const RECT area = e->textArea;
    EXPECT_EQ(host.CountPixels(area, GetSysColor(COLOR_HIGHLIGHT)), 0);
    host.Focus(e);
    // The selection is set again after the focus, so the count is made with the first eight
    // characters selected whatever the focus did to it.
    Select(e, 0, 8);
    host.PaintAll();
    // The exact number depends on the font, so the test asks only for clearly more than a few
    // stray pixels.
    EXPECT_GT(host.CountPixels(area, GetSysColor(COLOR_HIGHLIGHT)), 100);
}

TEST_F(Edit, WindowedFieldsAnswerGetWindowText) {
    HWND field = CreateWindowExW(0, L"DVEDIT", L"typed text", WS_CHILD | WS_VISIBLE | WS_BORDER | kEditHScroll, 10, 10,
                                 200, 24, host.window, reinterpret_cast<HMENU>(41), GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(field);
    wchar_t text[6];
    // Room for 6 characters gives 5 and the terminating zero, which cuts "typed text" to "typed".
    // The length query is not tied to a buffer and reports all 10.
    EXPECT_EQ(GetWindowTextW(field, text, 6), 5);
    EXPECT_STREQ(text, L"typed");
    EXPECT_EQ(GetWindowTextLengthW(field), 10);
    SetFocus(field);
    SendMessageW(field, WM_CHAR, L'!', 1);
    wchar_t all[32];
    GetWindowTextW(field, all, 32);
    EXPECT_EQ(std::wstring(all).size(), 1u);  // the focus selected everything, the character replaced it
    DestroyWindow(field);
}

TEST_F(Edit, ADragOutsideKeepsScrollingOnTheDragTimer) {
    std::wstring text;
    for (int i = 0; i < 40; ++i) text += L"row " + std::to_wstring(i) + L"\r\n";
    // The field is 4 + 4 * 13 = 56 high and the text has 40 rows, so there is plenty left to
    // scroll to.
    EditRecord* e = Make(text.c_str(), {10, 10, 200, 10 + 4 + 4 * 13}, kEditMultiLine | kEditVScroll);
    host.Focus(e);
    Select(e, 0, 0);
    host.MouseDown(20, 15);
    host.MouseMove(20, 120);  // below the field
    EXPECT_EQ(host.record.timerId, kEditDragTimer);
    // Both values are noted after the mouse has left the field, so any growth seen later comes
    // from the timer ticks and not from the movement.
    const int32_t first = e->firstVisibleLine;
    const int32_t end = e->anchor + e->selectionLength;
    // The ticks are delivered by hand, so the test does not have to wait for the real timer.
    host.Deliver(WM_TIMER, kEditDragTimer);
    host.Deliver(WM_TIMER, kEditDragTimer);
    EXPECT_GT(e->anchor + e->selectionLength, end);
    EXPECT_GT(e->firstVisibleLine, first);
    host.MouseMove(20, 30);  // back inside: the timer stops
    EXPECT_EQ(host.record.timerId, 0u);
    host.MouseUp(20, 30);
    EXPECT_EQ(host.record.captureControl, nullptr);
}

TEST_F(Edit, ABlockThatCannotGrowRefusesTheCharacter) {
    // A fixed buffer never grows: the one-character block of an empty field takes nothing.
    EditRecord* e = Make(nullptr, {10, 10, 300, 30}, kEditHScroll | kEditFixedBuffer);
    host.Focus(e);
    host.ClearMessages();
    host.Type(L"a");
    EXPECT_EQ(e->length, 0);
    // The character is reported as refused and not as a change, so the dialog hears of the refusal
    // without being told of new text.
    EXPECT_EQ(Count(kEnRefused), 1);
    EXPECT_EQ(Count(kEnChanged), 0);
}

TEST_F(Edit, UnusedKeysGoToTheDialogButLettersWaitForTheirCharacters) {
    EditRecord* e = Make(nullptr, {10, 10, 300, 30}, kEditHScroll);
    host.Focus(e);
    host.ClearMessages();
    host.Key(VK_F7);
    host.Key('Q');
    host.Key(VK_UP);
    host.Pump();
    const std::vector<HostMessage> keys = host.Taken(kMsgUnusedKey);
    // F7 and Up mean nothing to a single-line field and are passed on in the order pressed. The
    // "Q" is held back because its character message follows the key, and passing on both would
    // have it handled twice.
    ASSERT_EQ(keys.size(), 2u);
    // The virtual key is in the high word of lParam.
    EXPECT_EQ(HIWORD(keys[0].lParam), VK_F7);
    EXPECT_EQ(HIWORD(keys[1].lParam), VK_UP);
}
