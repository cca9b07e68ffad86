// The question the program asks before it drops changes: it must stand in
// front, where the user sees it and can click its buttons, whichever
// document window it is asked for.
#include <gtest/gtest.h>

#include <windows.h>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/screen_pixels.h"
#include "tests/support/program_launch.h"

namespace {

// True when a click at the window's centre reaches the window (or one of
// its controls), not a window over it.
bool InFrontAtItsCentre(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    const POINT centre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    HWND hit = WindowFromPoint(centre);
    return hit && (hit == window || GetAncestor(hit, GA_ROOT) == window);
}

}  // namespace

// Two documents, the one in the background changed: closing the program
// asks about it, and the question stands over the frame. (It stood behind
// the frame, so the program looked stuck and clicks went past it.)
TEST(AcceptanceCloseQuestion, TheQuestionForADocumentInTheBackgroundStandsInFront) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"first.rtf", "{\\rtf1\\ansi The first letter.\\par}"));
    ASSERT_TRUE(qlv.Put(L"second.rtf", "{\\rtf1\\ansi The second letter.\\par}"));
    ASSERT_TRUE(qlv.Start(L"/debug first.rtf second.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    ASSERT_TRUE(WaitUntil([&] { return qlv.Title().find(L"second.rtf") != std::wstring::npos; }))
        << Narrow(qlv.Title());
    // The window in front is changed, then the other one comes to the front.
    qlv.Type(L"x");
    qlv.Press(VK_F6, kCtrl);
    ASSERT_TRUE(WaitUntil([&] { return qlv.Title().find(L"first.rtf") != std::wstring::npos; }))
        << Narrow(qlv.Title());
    ASSERT_TRUE(qlv.Settle());

    qlv.Press(VK_F4, kAlt);
    HWND question = qlv.WaitForWindow(L"");
    ASSERT_NE(question, nullptr) << "no question about the changed document";
    EXPECT_NE(qlv.LastMessage().find(L"second.rtf was changed here"), std::wstring::npos) << Narrow(qlv.LastMessage());
    EXPECT_TRUE(InFrontAtItsCentre(question)) << "the question stands behind another window";
    SetForegroundWindow(question);
    qlv.Press('Y');
    EXPECT_TRUE(qlv.WaitGone(question));
    // Anything more (the clipboard's question) is answered No.
    for (int i = 0; i < 2 && qlv.WaitForExit(0) == DWORD(STILL_ACTIVE); ++i) {
        HWND more = qlv.WaitForWindow(L"", 5000);
        if (!more) break;
        SetForegroundWindow(more);
        qlv.Press('N');
        qlv.WaitGone(more, 10000);
    }
    EXPECT_EQ(qlv.WaitForExit(), 0u);
}

// A second start of the program (a file opened from the shell, say) while
// the question is open brings the running program forward: the question
// must stay over the frame, looking as it did. (The frame came over it.)
TEST(AcceptanceCloseQuestion, ASecondStartWhileTheQuestionIsOpenLeavesItInFront) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"letter.rtf", "{\\rtf1\\ansi A letter.\\par}"));
    ASSERT_TRUE(qlv.Start(L"/debug letter.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    qlv.Type(L"x");
    qlv.Press(VK_F4, kAlt);
    HWND question = qlv.WaitForWindow(L"");
    ASSERT_NE(question, nullptr) << "no question about the changed document";
    ASSERT_TRUE(InFrontAtItsCentre(question));
    const ScreenPixels before = CaptureWindowPixels(question);

    RunningProgram second;
    ASSERT_TRUE(second.Start(qlv.Folder() + L"qlv.exe", L"", qlv.Folder()));
    EXPECT_EQ(second.Wait(30000), 0u) << "the second start hands over and ends";
    ASSERT_TRUE(qlv.Settle());
    EXPECT_TRUE(InFrontAtItsCentre(question)) << "the frame came over the question";
    EXPECT_TRUE(CaptureWindowPixels(question) == before) << "the question no longer shows as it did";
    EXPECT_EQ(ProgramSession::Front(), question);

    SetForegroundWindow(question);
    qlv.Press('Y');
    EXPECT_TRUE(qlv.WaitGone(question));
    EXPECT_EQ(qlv.WaitForExit(), 0u);
}
