// What a user meets going once more through the program's windows: a
// write-protected document, the fax, comments beside a wrapped text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/menu_states.h"
#include "tests/acceptance/screen_pixels.h"
#include "tests/support/window_capture.h"

namespace {

const char kLetter[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 A short letter with a "
    "{\\b bold} word.\\par Its second line.\\par}";

bool PutTextOnClipboard(const wchar_t* text) {
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    const size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    bool done = false;
    if (memory) {
        std::memcpy(GlobalLock(memory), text, bytes);
        GlobalUnlock(memory);
        done = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        if (!done) GlobalFree(memory);
    }
    CloseClipboard();
    return done;
}

// The tool strips docked under the menu bar: the top rows of the frame's
// client area.
ScreenPixels StripPixels(HWND frame) {
    const ScreenPixels all = CaptureWindowPixels(frame, true);
    ScreenPixels top;
    top.width = all.width;
    top.height = std::min(all.height, 56);
    top.pixels.assign(all.pixels.begin(), all.pixels.begin() + size_t(top.width) * top.height);
    return top;
}

}  // namespace

// A write-protected file: the commands that would change it are greyed on
// the menus and the strips, its keys change nothing, and closing asks
// nothing. (They stayed enabled and did nothing when chosen.) The same
// letter from a writable file offers them.
TEST(AcceptanceReadOnly, AWriteProtectedDocumentGreysTheCommandsThatWouldChangeIt) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"letter.rtf", kLetter));
    ASSERT_TRUE(qlv.Put(L"locked.rtf", kLetter));
    const std::wstring locked = qlv.Path(L"locked.rtf");
    ASSERT_TRUE(SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_READONLY));
    struct Unlock {
        std::wstring path;
        ~Unlock() { SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL); }
    } unlock{locked};
    ASSERT_TRUE(PutTextOnClipboard(L"pasted"));
    ASSERT_TRUE(qlv.Start(L"/debug letter.rtf locked.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    ASSERT_TRUE(WaitUntil([&] { return qlv.Title().find(L"locked.rtf") != std::wstring::npos; }))
        << Narrow(qlv.Title());

    const UINT kChanging[] = {5701, 5703, 5704, 5708, 5931, 6235, 9584};
    const UINT kReading[] = {5702, 5706, 5707, 5710, 5613};
    auto expectStates = [&](const char* which, bool changing) {
        qlv.Press('A', kCtrl);
        ASSERT_TRUE(qlv.Settle());
        const MenuState state = ReadMenuBar(qlv);
        ASSERT_GT(state.popups, 0) << "no menu states logged";
        for (const UINT id : kChanging) {
            const auto found = state.enabled.find(id);
            ASSERT_NE(found, state.enabled.end()) << id << " is not on the menus";
            EXPECT_EQ(found->second, changing) << which << ": command " << id;
        }
        for (const UINT id : kReading) {
            const auto found = state.enabled.find(id);
            ASSERT_NE(found, state.enabled.end()) << id << " is not on the menus";
            EXPECT_TRUE(found->second) << which << ": command " << id << " reads the document and stays";
        }
    };
    expectStates("write-protected", false);
    const ScreenPixels lockedStrips = StripPixels(qlv.Frame());
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"ux_read_only_document.png"));
    // Its keys change nothing: the selection stays as it was painted.
    const ScreenPixels page = CaptureWindowPixels(qlv.View(), true);
    qlv.Press('X', kCtrl);
    qlv.Press('B', kCtrl);
    qlv.Press('V', kCtrl);
    qlv.Type(L"x");
    ASSERT_TRUE(qlv.Settle());
    EXPECT_TRUE(CaptureWindowPixels(qlv.View(), true) == page) << "a key changed the write-protected letter";

    qlv.Press(VK_F6, kCtrl);
    ASSERT_TRUE(WaitUntil([&] { return qlv.Title().find(L"letter.rtf") != std::wstring::npos; }))
        << Narrow(qlv.Title());
    expectStates("writable", true);
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"ux_read_only_beside_writable.png"));
    // The Standard strip's Cut and Paste and the Formatting strip's
    // switches grey and come back with the document in front.
    EXPECT_FALSE(StripPixels(qlv.Frame()) == lockedStrips) << "the strips look alike for both documents";
    // Nothing was changed: closing asks no question.
    EXPECT_EQ(qlv.Quit(), 0u);
}
