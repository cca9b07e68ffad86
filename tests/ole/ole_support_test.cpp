// The support routines: shortcut files, dialog placement, class names.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "ole/ole_support.h"
#include "services/language_file.h"
#include "tests/ole/ole_test_support.h"

namespace {

class OleSupportTest : public OleTest {};

TEST_F(OleSupportTest, AShortcutResolvesToItsTargetAndAPlainFileLeavesTheOutputAsItWas) {
    const std::wstring target = ScratchPath(L"target.txt");
    const std::wstring plain = ScratchPath(L"plain.lnk");
    const std::wstring link = ScratchPath(L"link.lnk");
    // The target has to exist on disk, because GetLongPathNameW below fails for a path that is not
    // there. It is opened without sharing, so the handle is closed before the link is made.
    HANDLE h = CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    // The name ends in .lnk like a real shortcut, so the refusal has to come from the 14 bytes of
    // text inside.
    h = CreateFileW(plain.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(h, "not a shortcut", 14, &written, nullptr);
    CloseHandle(h);

    // A recognisable text in the buffer shows whether a failed call wrote to it.
    wchar_t out[MAX_PATH + 1] = L"untouched";
    EXPECT_TRUE(FAILED(ResolveShellLink(nullptr, plain.c_str(), out)));
    EXPECT_STREQ(out, L"untouched");

    ASSERT_EQ(CreateShellLink(target.c_str(), link.c_str(), L"test link"), S_OK);
    ASSERT_EQ(ResolveShellLink(nullptr, link.c_str(), out), S_OK);
    // The target comes back as a short path: compare the long forms.
    wchar_t longOut[MAX_PATH] = L"", longTarget[MAX_PATH] = L"";
    GetLongPathNameW(out, longOut, MAX_PATH);
    GetLongPathNameW(target.c_str(), longTarget, MAX_PATH);
    // Compared without regard to case, as Windows treats file names.
    EXPECT_EQ(lstrcmpiW(longOut, longTarget), 0) << std::wstring(out).c_str();
}

TEST_F(OleSupportTest, ADialogWiderThanTheScreenIsCentredAtANegativeX) {
    const int screen = GetSystemMetrics(SM_CXSCREEN);
    HWND w = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, screen + 200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    CenterWindowOnScreen(w);
    RECT r{};
    GetWindowRect(w, &r);
    // Half the difference of the widths: on a screen 1024 wide the window is 1224 wide, and (1024
    // - 1224) / 2 is -100. A position held at zero would fail here.
    EXPECT_EQ(r.left, -100);
    EXPECT_EQ(r.right - r.left, screen + 200);
    EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - 100) / 2);
    DestroyWindow(w);
}

TEST_F(OleSupportTest, AClassWithoutARegisteredNameGetsTheFallbackText) {
    const CLSID unknown = {0x1234abcd, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
    // The fallback is the language file's text (none when no file is loaded).
    wchar_t fallback[128] = L"";
    GetLanguageString(kTextUnknownClass, fallback, 128);
    // Starts as "x" so that an empty fallback must really be written: with no language file
    // loaded, the expected length is 0 and the name an empty string.
    wchar_t name[128] = L"x";
    EXPECT_EQ(GetUserTypeOfClass(unknown, name, 128, nullptr), int(std::wcslen(fallback)));
    EXPECT_STREQ(name, fallback);
    // Checked only where the test server could be registered; elsewhere this part is passed over
    // without failing.
    if (TestServerRegistered()) {
        EXPECT_GT(GetUserTypeOfClass(kTestServerClassId, name, 128, nullptr), 0);
        EXPECT_STREQ(name, kTestServerUserType);
    }
    wchar_t* linked = LinkedTypeName(L"Test Object");
    ASSERT_NE(linked, nullptr);
    EXPECT_STREQ(linked, L"Linked Test Object");
    // The text comes from the COM task allocator and belongs to the caller.
    CoTaskMemFree(linked);
}

}  // namespace
