// The frame's window-level and private messages on a real frame with
// document windows: what is sent on to every document window, what goes to
// the active one with its answer, the queued message boxes, the system
// settings change and the keyboard language.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "dialogs/message_box.h"
#include "docmodel/char_format.h"
#include "shell/document_open.h"
#include "controls/frame_strips.h"
#include "tests/shell/frame_fixture.h"
#include "view/view_cursor.h"

namespace {

struct Received {
    UINT message;
    WPARAM wParam;
};
std::map<HWND, WNDPROC> gOriginal;
std::map<HWND, std::vector<Received>> gReceived;
constexpr LRESULT kOwnerDrawAnswer = 77;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_FONTCHANGE:
        case WM_TIMECHANGE:
        case WM_CHAR:
        case kFramePaletteNotice:
        case kMessageCommandComing:
        case kMessageOwnerDraw:
        case kMessageOwnerMeasure: gReceived[window].push_back({message, wParam}); break;
        case WM_COMMAND: gReceived[window].push_back({message, LOWORD(wParam)}); break;
        default: break;
    }
    if (message == kMessageOwnerDraw || message == kMessageOwnerMeasure) return kOwnerDrawAnswer + LRESULT(wParam);
    return CallWindowProcW(gOriginal[window], window, message, wParam, lParam);
}

int Count(HWND window, UINT message) {
    int n = 0;
    for (const Received& r : gReceived[window]) n += r.message == message;
    return n;
}

std::vector<uint32_t> gBoxes;
int RecordBox(uint32_t textId) {
    gBoxes.push_back(textId);
    return IDOK;
}

class FrameMessages : public RealFrameTest {
protected:
    void SetUp() override {
        RealFrameTest::SetUp();
        gOriginal.clear();
        gReceived.clear();
        gBoxes.clear();
        SetMessageHook(RecordBox);
    }
    void TearDown() override {
        SetMessageHook(nullptr);
        for (auto& [window, proc] : gOriginal)
            if (IsWindow(window)) SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
        RealFrameTest::TearDown();
    }
    // The recorder sits in front of the window's procedure, so the window
    // no longer passes for a document window: only for the notices.
    HWND OpenRecorded() {
        HWND child = OpenDocumentWindow(nullptr);
        if (child)
            gOriginal[child] = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingProc)));
        return child;
    }
    static void Pump() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
};

TEST_F(FrameMessages, NoticesReachEveryDocumentWindowAndRequestsTheActiveOne) {
    HWND first = OpenRecorded();
    HWND second = OpenRecorded();
    ASSERT_TRUE(first && second);
    ASSERT_EQ(ActiveDocumentWindow(), second);
    EXPECT_EQ(CollectDocumentWindows().size(), 2u);

    const struct {
        UINT message;
        WPARAM wParam;
        LRESULT answer;
        int toActive, toOther;
    } cases[] = {
        {WM_FONTCHANGE, 0, -1, 1, 1},
        {WM_TIMECHANGE, 0, -1, 1, 1},
        {kFramePaletteNotice, 0, 0, 1, 1},
        {kMessageOwnerDraw, 3, kOwnerDrawAnswer + 3, 1, 0},  // forwarded with its answer
        {kMessageOwnerMeasure, 4, kOwnerDrawAnswer + 4, 1, 0},
        {WM_CHAR, L'x', -1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        gReceived.clear();
        const LRESULT answer = SendMessageW(frame, c.message, c.wParam, 0);
        if (c.answer >= 0) {
            EXPECT_EQ(answer, c.answer);
        }
        EXPECT_EQ(Count(second, c.message), c.toActive);
        EXPECT_EQ(Count(first, c.message), c.toOther);
    }

    // A frame command tells the active window first, with the command.
    gReceived.clear();
    SendMessageW(frame, WM_COMMAND, 1233, 0);
    ASSERT_EQ(Count(second, kMessageCommandComing), 1);
    EXPECT_EQ(gReceived[second].front().wParam, 1233u);
    EXPECT_EQ(Count(first, kMessageCommandComing), 0);

    // With no document window the requests answer 0 and nothing breaks.
    CloseAllDocumentWindows();
    EXPECT_TRUE(CollectDocumentWindows().empty());
    EXPECT_EQ(SendMessageW(frame, kMessageOwnerDraw, 3, 0), 0);
    SendMessageW(frame, WM_FONTCHANGE, 0, 0);
}

// The strip-focus commands reach the document window as 1217: 1219 and the
// strip toggles 1270 to 1288 under that id, nothing while the focus is locked.
TEST_F(FrameMessages, StripCommandsAreForwardedAsTheStripFocusCommand) {
    HWND child = OpenRecorded();
    ASSERT_TRUE(child);
    const struct {
        int command;
        int locked;
        int expected;  // the command the window gets, 0 for none
    } cases[] = {{1219, 0, 1217}, {1217, 0, 1217}, {1270, 0, 1217}, {1288, 0, 1217}, {1219, 1, 0}, {1217, 1, 0},
                 {1233, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        App().stripFocusLocked = c.locked;
        gReceived.clear();
        SendMessageW(frame, WM_COMMAND, WPARAM(c.command), 0);
        std::vector<WPARAM> commands;
        for (const Received& r : gReceived[child])
            if (r.message == WM_COMMAND) commands.push_back(r.wParam);
        EXPECT_EQ(commands, c.expected ? std::vector<WPARAM>{WPARAM(c.expected)} : std::vector<WPARAM>{});
    }
    App().stripFocusLocked = 0;
}

TEST_F(FrameMessages, QueuedMessageBoxesShowOnceAndForeignNumbersShowNothing) {
    // A number this process never queued names no text: nothing shows.
    SendMessageW(frame, kMessageShowMessage, 0x12345, 0x23456);
    SendMessageW(frame, kMessageShowMessage, 18015, 0x23456);
    EXPECT_TRUE(gBoxes.empty());

    // Text ids pass as they are.
    SendMessageW(frame, kMessageShowMessage, 18014, kTextErrorTitle);
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_EQ(gBoxes[0], 18014u);

    // A text is copied and shown when the frame's queue comes to it, once.
    gBoxes.clear();
    {
        std::wstring text = L"The printer went away.";
        PostFrameMessage(uintptr_t(text.c_str()), kTextErrorTitle);
        text.assign(text.size(), L'?');  // the caller's buffer may change
    }
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, frame, kMessageShowMessage, kMessageShowMessage, PM_REMOVE));
    EXPECT_GE(msg.wParam, 0x10000u);
    DispatchMessageW(&msg);
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_EQ(gBoxes[0], 0u);  // a ready text, not an id
    SendMessageW(frame, kMessageShowMessage, msg.wParam, msg.lParam);
    EXPECT_EQ(gBoxes.size(), 1u);

    // An error left for the idle message beeps and shows once.
    gBoxes.clear();
    SetPendingErrorText(18016);
    SendMessageW(frame, kMessageIdle, 0, 0);
    SendMessageW(frame, kMessageIdle, 0, 0);
    EXPECT_EQ(gBoxes, std::vector<uint32_t>{18016u});
    EXPECT_EQ(GetPendingErrorText(), 0);
}

TEST_F(FrameMessages, ASystemSettingsChangeRebuildsTheMenusAndKeepsTheWindowList) {
    HWND child = OpenDocumentWindow(nullptr);
    ASSERT_TRUE(child);
    SendMessageW(App().mdiClientWindow, WM_MDIRESTORE, WPARAM(child), 0);
    HMENU before = App().documentMenu;
    ASSERT_EQ(GetMenu(frame), before);

    // Another section of the settings leaves the menus alone.
    SendMessageW(frame, WM_WININICHANGE, 0, LPARAM(L"intl"));
    EXPECT_EQ(App().documentMenu, before);
    EXPECT_EQ(GetMenu(frame), before);

    SendMessageW(frame, WM_WININICHANGE, 0, LPARAM(L"windows"));
    HMENU after = App().documentMenu;
    ASSERT_TRUE(after);
    EXPECT_NE(after, before);
    EXPECT_FALSE(IsMenu(before));
    EXPECT_EQ(GetMenu(frame), after);
    EXPECT_EQ(App().currentFrameMenu, after);
    EXPECT_TRUE(App().menuFont);
    // The new window-list popup lists the open document window.
    HMENU windows = GetSubMenu(after, 4);
    ASSERT_TRUE(windows);
    EXPECT_NE(GetMenuState(windows, 31100, MF_BYCOMMAND), UINT(-1));

    // A null section counts as the whole of the settings.
    SendMessageW(frame, WM_WININICHANGE, 0, 0);
    EXPECT_NE(App().documentMenu, after);
    EXPECT_EQ(GetMenu(frame), App().documentMenu);
}

TEST_F(FrameMessages, TheMouseOverTheFrameOrTheEmptyClientClearsTheStatusText) {
    for (HWND target : {frame, App().mdiClientWindow}) {
        SetItemTextOnStrips(1, intptr_t(L"Opens a document"), 0);
        const int given = ItemTextOnStripsCount(1);
        SendMessageW(target, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        EXPECT_EQ(ItemTextOnStripsCount(1), given + 1);
        EXPECT_STREQ(LastItemTextOnStrips(1), L"");
    }
    // An ordinary character in a menu is ignored (answer 0).
    EXPECT_EQ(SendMessageW(frame, WM_MENUCHAR, MAKEWPARAM(L'q', MF_POPUP), 0), 0);
}

TEST_F(FrameMessages, TheTypingLanguageFollowsTheKeyboard) {
    HWND child = OpenDocumentWindow(nullptr);
    ASSERT_TRUE(child);
    View* view = ViewOfWindow(child);
    ASSERT_TRUE(view);
    ASSERT_EQ(view->cursorKind, kCursorCaret);
    const struct {
        int language;
        int16_t western, asian, complex;
        uint16_t script;
    } cases[] = {
        {0x0411, 0x0411, 0x0411, 0x0411, 0x10},  // Japanese: East Asian script
        {0x0401, 0x0401, 0x0401, 0x0401, 0x20},  // Arabic: complex script
        {0x0407, 0x0407, 0x0407, 0x0407, 0x00},  // German: neither
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        SendMessageW(frame, WM_INPUTLANGCHANGEREQUEST, 0, LPARAM(c.language));
        EXPECT_EQ(view->charFormat.westernLanguage, c.western);
        EXPECT_EQ(view->charFormat.asianLanguage, c.asian);
        EXPECT_EQ(view->charFormat.complexLanguage, c.complex);
        EXPECT_EQ(view->charFormat.extraFlags & 0x30, c.script);
        EXPECT_EQ(view->pendingFormatChosen, 1);
    }
}

}  // namespace
