// Whether a document may take a file as its own: not while another window
// shows it, nor while another program holds it; its own file always.
#include <gtest/gtest.h>

#include <windows.h>

#include <cwchar>
#include <string>

#include "docmodel/document.h"
#include "view/document_life.h"
#include "tests/support/test_paths.h"
#include "tests/view/view_window_fixture.h"
#include "view/view_file_checks.h"
#include "view/view_cursor.h"

namespace {

// Creates real files in a scratch folder, gives one's name to a document shown in a real window,
// keeps a second open through a Win32 handle, and runs a table of paths through
// CheckFileAlreadyOpen. Each row pairs a path with the view that asks and the answer expected. The
// window and the holding handle have to exist before the table runs, since the refusals depend on
// them.
std::wstring MakeFile(const ScratchFolder& scratch, const wchar_t* name) {
    const std::wstring path = scratch.File(name);
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    EXPECT_NE(f, INVALID_HANDLE_VALUE);
    DWORD put = 0;
    WriteFile(f, "plain", 5, &put, nullptr);
    // Opened with no sharing, the file has to be closed here, or the holder's later open of it
    // would fail.
    CloseHandle(f);
    return path;
}

}  // namespace

TEST(ViewFileChecks, AFileShownElsewhereOrHeldIsRefusedAndTheViewsOwnPasses) {
    ScratchFolder scratch;
    const std::wstring shown = MakeFile(scratch, L"shown.txt");
    const std::wstring held = MakeFile(scratch, L"held.txt");
    const std::wstring spare = MakeFile(scratch, L"free.txt");
    Document* doc = NewDocument(nullptr, 0);
    wcsncpy(doc->fileName, shown.c_str(), 261);
    ViewWindowFixture w(doc, 600, 400);
    View* view = w.view();
    ASSERT_NE(view, nullptr);
    std::wstring upper = shown;
    // Windows file names ignore letter case, so this still names the file the view shows.
    for (wchar_t& c : upper) c = wchar_t(towupper(c));
    // Another program reads the file and lets others only read it.
    HANDLE holder = CreateFileW(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);

    const struct {
        const char* what;
        std::wstring path;
        const View* asking;
        uint32_t answer;
    } cases[] = {
        {"shown in the window, asked for another document", shown, nullptr, kTextFileOpenElsewhere},
        {"the view's own file, in other letters", upper, view, 0},
        {"held by another program", held, view, 17120},
        {"free", spare, view, 0},
        {"missing", scratch.File(L"missing.txt"), view, 0},
        {"no name", L"", view, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckFileAlreadyOpen(c.path.c_str(), c.asking), c.answer) << c.what;
    // The handle stays open until the whole table has run; closed earlier, nothing would hold the
    // file whose row expects 17120.
    CloseHandle(holder);
}
