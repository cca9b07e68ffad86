// The busy state, the nesting counters, the message-filter hook and the
// status texts of menu items.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "controls/frame_strips.h"
#include "services/application_record.h"
#include "services/busy_state.h"
#include "services/help_context.h"
#include "services/language_file.h"
#include "tests/support/shell_language_builder.h"

namespace {

// The scope is a member, so the language folder is set before the constructor body loads the file
// from it.
struct LanguageLoaded {
    LanguageFolderScope scope{TestProgramFolder()};
    LanguageLoaded() { LoadLanguageResources(QLV_BUILD_CHECK_TEXT, kBuildCheckTextId); }
};

std::wstring Text(int id) {
    wchar_t text[256] = L"";
    GetLanguageString(uint32_t(id), text, 256);
    return text;
}

HWND MakeWindow() {
    return CreateWindowW(L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
}

TEST(BusyState, NestedBeginsShowTheTextOnceAndRestoreAtTheLastEnd) {
    LanguageLoaded language;
    HWND window = MakeWindow();
    ASSERT_TRUE(window);
    SetItemTextOnStrips(1, 0, 0);
    ASSERT_EQ(GetCapture(), nullptr);

    // Text gives an empty string for a missing id, and comparing two empty strings below would
    // prove nothing.
    ASSERT_NE(Text(16009), L"");
    SetBusyCursor(window, 16009);
    EXPECT_EQ(LastItemTextOnStrips(1), Text(16009));
    EXPECT_EQ(GetCapture(), window);
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_WAIT));
    // A marker text: a nested begin or end that wrote to the strip would overwrite it.
    SetItemTextOnStrips(1, reinterpret_cast<intptr_t>(L"between"), 0);
    SetBusyCursor(window, 18014);
    SetBusyCursor(window, 18014);
    // The depth goes from 1 to 3 with the two begins and back to 1 here, so the state is still
    // busy and the capture still held.
    SetBusyCursor(nullptr, 18014);
    SetBusyCursor(nullptr, 18014);
    EXPECT_EQ(std::wstring(LastItemTextOnStrips(1)), L"between");  // nested: no change
    EXPECT_EQ(BusyNesting(), 1);
    EXPECT_EQ(GetCapture(), window);
    // The last end shows the text of its own id and releases the capture.
    SetBusyCursor(nullptr, 18014);
    EXPECT_EQ(LastItemTextOnStrips(1), Text(18014));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(BusyNesting(), 0);
    SetBusyCursor(nullptr, 0);  // an end without a begin stays at 0
    EXPECT_EQ(BusyNesting(), 0);
    DestroyWindow(window);
}

TEST(BusyState, LeavesAForeignCaptureAlone) {
    HWND holder = MakeWindow(), busy = MakeWindow();
    SetCapture(holder);
    // The busy state takes the mouse capture only when no window holds it, and its end must not
    // release a capture it did not take.
    SetBusyCursor(busy, 0);
    EXPECT_EQ(GetCapture(), holder);
    SetBusyCursor(nullptr, 0);
    EXPECT_EQ(GetCapture(), holder);
    ReleaseCapture();
    DestroyWindow(holder);
    DestroyWindow(busy);
}

TEST(Counters, NeverGoBelowZero) {
    EXPECT_FALSE(IsModalStateActive());
    EnterModalState();
    EXPECT_TRUE(IsModalStateActive());
    LeaveModalState();
    // One leave more than there were enters must do no harm.
    LeaveModalState();
    EXPECT_FALSE(IsModalStateActive());

    EnterDrawGuard();
    EXPECT_TRUE(IsDrawGuardSet());
    LeaveDrawGuard();
    LeaveDrawGuard();
    EXPECT_FALSE(IsDrawGuardSet());

    EnterUserAction();
    EnterUserAction();
    EXPECT_TRUE(IsUserActionActive());
    // The answer is the depth that remains. -1 reports a leave without an enter.
    EXPECT_EQ(LeaveUserAction(), 1);
    EXPECT_EQ(LeaveUserAction(), 0);
    EXPECT_EQ(LeaveUserAction(), -1);
    EXPECT_FALSE(IsUserActionActive());
}

TEST(MessageHook, F1InDialogsIsSwallowedAndInMenusStillSeen) {
    HWND target = MakeWindow();
    InstallMessageHook(target);
    MSG f1 = {target, WM_KEYDOWN, VK_F1, 0, 0, {}};
    MSG other = {target, WM_KEYDOWN, 'A', 0, 0, {}};
    MSG character = {target, WM_CHAR, 'a', 0, 0, {}};
    struct Case {
        int code;
        MSG* msg;
        LRESULT answer;
        UINT posted;  // 0: nothing
    } cases[] = {
        {MSGF_DIALOGBOX, &f1, 1, 1128},
        {MSGF_DIALOGBOX, &other, 0, 0},
        {MSGF_MENU, &f1, 1, 1127},
        {MSGF_MENU, &other, 0, 0},
        {MSGF_SCROLLBAR, &f1, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MessageFilterHook(c.code, 0, LPARAM(c.msg)), c.answer) << c.code;
        MSG posted;
        // Removing the message keeps it from being counted for the next case, and the narrow range
        // leaves unrelated messages out. When nothing was found, posted is not filled in, so the
        // next line reads it only if got is set.
        const bool got = PeekMessageW(&posted, target, 1127, 1128, PM_REMOVE);
        EXPECT_EQ(got ? posted.message : 0u, c.posted) << c.code;
    }
    SuspendMessageHook();
    EXPECT_EQ(MessageFilterHook(MSGF_DIALOGBOX, 0, LPARAM(&f1)), 0);
    ResumeMessageHook();
    // The request holds for one character: the first WM_CHAR is swallowed, the same message passes
    // the second time.
    SwallowNextCharacter();
    EXPECT_EQ(MessageFilterHook(MSGF_DIALOGBOX, 0, LPARAM(&character)), 1);
    EXPECT_EQ(MessageFilterHook(MSGF_DIALOGBOX, 0, LPARAM(&character)), 0);
    RemoveMessageHook();
    DestroyWindow(target);
}

TEST(MenuSelectHelp, TextsOfItemsPopupsAndSystemMenus) {
    HWND frame = CreateWindowW(L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    HMENU bar = CreateMenu(), file = CreatePopupMenu(), view = CreatePopupMenu(), nested = CreatePopupMenu();
    AppendMenuW(file, MF_POPUP, UINT_PTR(nested), L"Nested");
    AppendMenuW(bar, MF_POPUP, UINT_PTR(file), L"File");
    AppendMenuW(bar, MF_POPUP, UINT_PTR(view), L"View");
    HMENU system = GetSystemMenu(frame, FALSE);
    // Ids from 31100 to 31119 share the one text 31100, which is why 31105 below gives 31100.
    SetSystemMenuHelp(frame, nullptr, system, nullptr, 31100, 31119, 31100);
    App().currentFrameMenu = bar;
    // Popups of the frame menu are numbered from this base by position: View is at position 1 and
    // gives 31201.
    const int previousBase = SetMenuHelpBase(31200);
    struct Case {
        UINT_PTR item;
        HMENU menu;
        UINT flags;
        int text;
    } cases[] = {
        {1025, file, 0, 1020},                    // a recent file, whatever its position
        {5601, file, 0, 5601},
        {31105, file, 0, 31100},                  // the window list
        {SC_CLOSE, bar, 0, 31018},                // a maximised document's system command
        {UINT_PTR(view), bar, MF_POPUP, 31201},   // second popup of the frame menu
        {UINT_PTR(nested), file, MF_POPUP, 2},    // a popup of another menu
        {UINT_PTR(system), system, MF_POPUP | MF_SYSMENU, 31023},
        {UINT_PTR(nested), nullptr, MF_POPUP | MF_SYSMENU, 31024},
        {SC_MOVE, system, MF_SYSMENU, 31011},
        {SC_TASKLIST, system, MF_SYSMENU, 31022},
        {SC_MOVE, nullptr, MF_SYSMENU, 31012},    // a document window's system menu
        {SC_NEXTWINDOW, nullptr, MF_SYSMENU, 31021},
        {0x1234, nullptr, MF_SYSMENU, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MenuSelectHelp(c.item, c.menu, c.flags), c.text) << c.item;
        // Text 2 is the answer for items without a text of their own, and the help context is then
        // the one for 0.
        EXPECT_EQ(GetHelpContext(), MapHelpContext(c.text == 2 ? 0 : c.text)) << c.item;
    }
    SetMenuHelpBase(previousBase);
    // Cleared before the menu is destroyed, so that the shared record does not keep a dead handle.
    App().currentFrameMenu = nullptr;
    // Destroys the attached popups file, view and nested as well.
    DestroyMenu(bar);
    DestroyWindow(frame);
}

}  // namespace
