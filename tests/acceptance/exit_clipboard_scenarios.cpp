// Leaving the program after a large copy: the question whether the copied
// text stays on the clipboard comes in front, owned by the frame, and the
// answer decides what another program finds on the clipboard afterwards.
#include <gtest/gtest.h>

#include <string>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/support/window_capture.h"

namespace {

// Well over the size from which the program asks: about 160 KB of text.
std::string LargeLetter() {
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\fs20 ";
    for (int i = 0; i < 2000; ++i)
        rtf += "Line " + std::to_string(i) + " of a long letter that is copied whole and then the program is left.\\par ";
    return rtf + "}";
}

// Whether `above` stands above `below` in the order of top-level windows.
bool Above(HWND above, HWND below) {
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w == above) return true;
        if (w == below) return false;
    }
    return false;
}

// Starts the program on the letter, copies it all and closes the program;
// the question is answered with the key. What the clipboard holds after.
std::wstring CopyAllAndLeave(WORD answer, const wchar_t* picture) {
    ProgramSession qlv;
    EXPECT_TRUE(qlv.Put(L"long.rtf", LargeLetter()));
    if (!qlv.Start(L"/debug long.rtf") || !qlv.WaitForView()) {
        ADD_FAILURE() << "the program did not show the letter";
        return L"?";
    }
    qlv.Menu(L"&Edit", L"Select &All");
    qlv.Menu(L"&Edit", L"&Copy");
    HWND frame = qlv.Frame();
    PostMessageW(frame, WM_SYSCOMMAND, SC_CLOSE, 0);
    HWND question = qlv.WaitForWindow(L"");
    if (!question) {
        ADD_FAILURE() << "no question at exit";
        return L"?";
    }
    SaveScreenRectAsPng(RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)},
                        BuildOutputPath(picture));
    EXPECT_EQ(GetWindow(question, GW_OWNER), frame) << "the question is not the frame's";
    EXPECT_TRUE(Above(question, frame)) << "the question stands behind the frame";
    EXPECT_EQ(ProgramSession::Front(), question) << "the question is not the active window";
    EXPECT_NE(qlv.Log().find(L"Message: The clipboard holds a large amount of text"), std::wstring::npos);
    SetForegroundWindow(question);
    qlv.Press(answer);
    EXPECT_EQ(qlv.WaitForExit(), 0u) << "the program did not end after the answer";
    const std::wstring log = qlv.Log();
    WriteBytes(BuildOutputPath((std::wstring(picture) + L".log.txt").c_str()), std::string(log.begin(), log.end()));
    return ClipboardText();
}

}  // namespace

TEST(AcceptanceExit, TheClipboardQuestionComesInFrontAndItsAnswerHolds) {
    const std::wstring kept = CopyAllAndLeave('Y', L"acceptance_exit_question_yes.png");
    EXPECT_NE(kept.find(L"Line 0 of a long letter"), std::wstring::npos) << "Yes kept nothing";
    EXPECT_NE(kept.find(L"Line 1999 of a long letter"), std::wstring::npos) << "Yes kept only a part";
    const std::wstring dropped = CopyAllAndLeave('N', L"acceptance_exit_question_no.png");
    EXPECT_EQ(dropped.find(L"of a long letter"), std::wstring::npos) << "No kept the text";
}
