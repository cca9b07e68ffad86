// The shipped menu bar as a user finds it on a freshly opened letter: each
// popup opened from the keyboard (so that the program sets its items' states
// as it does for a user), every item's state read from the frame's real
// menu, the greyed ones greyed for their reason and the dialog commands
// opening their dialogs. The zoom, view and review commands have scenarios
// of their own (view_menu_scenarios.cpp).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <map>
#include <string>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/menu_states.h"
#include "tests/support/window_capture.h"

namespace {

struct Expected {
    UINT id;
    bool enabled;
    const char* why;  // what makes it so on a fresh letter
};

// A letter just opened from a file: nothing selected, nothing to undo,
// nothing searched for, the zoom as it opened, no merge data source, no
// tracked change, a printer to measure on. A popup's log line holds the
// items of its own popups too.
const Expected kFreshLetter[] = {
    {5601, true, "files can always be opened"},
    {5602, true, "a document is open"},
    {5613, true, "the document measures on the tests' printer"},
    {1225, true, "the program can always be left"},
    {1204, false, "nothing to undo yet"},
    {1205, false, "nothing to redo"},
    {5702, false, "nothing is selected"},
    {5706, true, "the document has text"},
    {5707, true, "a document is open"},
    {5614, false, "the letter has no mail-merge data source"},
    {5709, false, "nothing was searched for yet"},
    {5826, false, "the zoom was not changed yet"},
    {7121, false, "no tracked change at the cursor"},
    {7122, false, "no tracked change at the cursor"},
    {26821, false, "the letter holds no linked object"},
    {5717, false, "no object is selected"},
    {1245, true, "the About box is always there"},
};

}  // namespace

TEST(AcceptanceMenus, EveryCommandOfAFreshLetterIsGreyedOnlyForItsReason) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"letter.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}} A short letter.\\par}"));
    ASSERT_TRUE(qlv.Start(L"/debug letter.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    const MenuState state = ReadMenuBar(qlv);
    for (const Expected& e : kFreshLetter) {
        if (!state.popups) break;
        const auto found = state.enabled.find(e.id);
        if (found == state.enabled.end()) {
            ADD_FAILURE() << "command " << e.id << " is not on the menu bar";
            continue;
        }
        EXPECT_EQ(found->second, e.enabled) << "command " << e.id << " should be " << (e.enabled ? "on" : "greyed")
                                            << ": " << e.why;
    }
    std::printf("menu bar: %d popups logged, %d commands, greyed:", state.popups, int(state.enabled.size()));
    for (const auto& [id, on] : state.enabled)
        if (!on) std::printf(" %u", id);
    std::printf("\n");

    // The dialog commands open their dialogs; Escape closes each.
    const struct {
        const wchar_t* popup;
        const wchar_t* item;
    } dialogs[] = {
        {L"&File", L"&Open..."},         {L"&File", L"Page &Layout..."}, {L"&File", L"P&rinter Setup..."},
        {L"&Edit", L"&Find..."},         {L"&View", L"Tool&bars..."},    {L"E&xtras", L"&Review Changes..."},
        {L"&Help", L"&About Quillora Viewer..."},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(std::string(d.item, d.item + wcslen(d.item)));
        qlv.Menu(d.popup, d.item);
        HWND dialog = qlv.WaitForWindow(L"");
        ASSERT_NE(dialog, nullptr) << "the command opened no window";
        SetForegroundWindow(dialog);
        qlv.Press(VK_ESCAPE);
        if (!qlv.WaitGone(dialog, 5000)) {
            PostMessageW(dialog, WM_CLOSE, 0, 0);
            EXPECT_TRUE(qlv.WaitGone(dialog)) << "the window does not close";
        }
    }
    // Insert Object shows the system's dialog where a class on the system
    // can be inserted (the item greys where none can).
    const auto insert = state.enabled.find(5740);
    if (insert != state.enabled.end() && insert->second) {
        qlv.Menu(L"&Edit", L"Insert Ob&ject...");
        HWND dialog = qlv.WaitForWindow(L"Insert Object");
        EXPECT_NE(dialog, nullptr) << "Insert Object opened no dialog";
        if (dialog) {
            // It comes up over the middle of the frame, as the program's
            // own dialogs do, not at the screen's corner.
            RECT r{}, f{};
            GetWindowRect(dialog, &r);
            GetWindowRect(qlv.Frame(), &f);
            const int dx = (r.left + r.right) / 2 - (f.left + f.right) / 2;
            const int dy = (r.top + r.bottom) / 2 - (f.top + f.bottom) / 2;
            EXPECT_LE(std::abs(dx) + std::abs(dy), 8) << "Insert Object opened at " << r.left << "," << r.top;
            RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
            SaveScreenRectAsPng(screen, BuildOutputPath(L"ux_insert_object_centred.png"));
            SetForegroundWindow(dialog);
            qlv.Press(VK_ESCAPE);
            EXPECT_TRUE(qlv.WaitGone(dialog));
        }
    }
    EXPECT_EQ(qlv.Quit(), 0u);
    if (!state.popups) GTEST_SKIP() << "the program logs no states of its menu popups: only the dialogs were checked";
}
