// The real program under the test display: an object of the test server on
// the OLE clipboard, Edit > Paste Special opened from the frame's menu, the
// object chosen in the paste-format dialog and pasted into the document,
// each step pictured; then the object's verb popup on the Edit menu and
// the Convert and Insert Object dialogs from their commands. The program
// is ended, and waited for, before the test ends, so that the next test
// in the same display finds no frame of it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "ole/ole_clipboard.h"
#include "ole/ole_container.h"
#include "ole/ole_object_life.h"
#include "ole/ole_object_site.h"
#include "tests/ole/ole_test_support.h"
#include "tests/support/program_launch.h"
#include "tests/support/program_settings.h"
#include "tests/support/scratch_files.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_capture.h"

namespace {

struct Search {
    DWORD process;
    HWND found;
};

// A visible top-level window of the process other than the frame.
BOOL CALLBACK FindDialog(HWND w, LPARAM p) {
    auto* s = reinterpret_cast<Search*>(p);
    DWORD process = 0;
    GetWindowThreadProcessId(w, &process);
    wchar_t name[64] = L"";
    GetClassNameW(w, name, 64);
    if (process == s->process && IsWindowVisible(w) && std::wstring(name) != L"qlvMdiFrame" &&
        (std::wstring(name).find(L"DIALOG") != std::wstring::npos || std::wstring(name) == L"#32770")) {
        s->found = w;
        return FALSE;
    }
    return TRUE;
}

void SaveFrame(HWND frame, const wchar_t* name, int extraBelow = 0) {
    // The frame painted through before the screen is read: a closed
    // dialog's place is otherwise repainted whenever the program gets to it.
    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT r;
    GetWindowRect(frame, &r);
    r.bottom += extraBelow;
    EXPECT_TRUE(SaveScreenRectAsPng(r, BuildOutputPath(name)));
}

// Whether the screen shows the test server's colour inside the window's
// client area, looked at every fourth pixel.
bool ShowsObjectColour(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    HDC screen = GetDC(nullptr);
    bool found = false;
    for (int y = r.top; y < r.bottom && !found; y += 4)
        for (int x = r.left; x < r.right && !found; x += 4) found = GetPixel(screen, x, y) == kTestServerNewColour;
    ReleaseDC(nullptr, screen);
    return found;
}

}  // namespace

TEST(PasteSpecialProgram, PastesAnEmbeddedObjectFromTheEditMenu) {
    if (!CorpusAvailable()) GTEST_SKIP() << "the corpus folder is absent";
    StartOleForTests();
    if (!TestServerRegistered()) GTEST_SKIP() << "the test OLE server could not be registered";
    // The object on the clipboard, rendered there so that it outlives us.
    OleContainer* source = CreateDocumentContainer(nullptr, L"Test source", nullptr);
    ASSERT_NE(source, nullptr);
    wchar_t storageName[kStorageNameUnits];
    MakeUniqueStorageName(source, storageName);
    OleObjectState* state = CreateOleObject(2, source, kTestServerClassId, nullptr, 0, nullptr, storageName);
    ASSERT_NE(state, nullptr);
    auto* site = NewObjectSite();
    ConnectSiteAndState(site, state);
    LinkObjectSite(source, site);
    RefreshCachedExtent(state, nullptr);
    CopyObjectToClipboard(source, site);
    ASSERT_EQ(OleFlushClipboard(), S_OK);

    ScratchFolder folder;
    const std::wstring dir = folder.Path() + L"\\";
    ASSERT_TRUE(PrepareProgramFolder(dir) && MoveProgramSettingsIntoFolder(dir));
    ASSERT_TRUE(CopyFileW(CorpusPath(L"rtf/tika_testRTFVarious.rtf").c_str(), (dir + L"various.rtf").c_str(), FALSE));
    // The corpus's files are read-only, and a read-only document takes no paste.
    SetFileAttributesW((dir + L"various.rtf").c_str(), FILE_ATTRIBUTE_NORMAL);
    RunningProgram program;
    struct EndProgram {
        RunningProgram& p;
        ~EndProgram() {
            if (p.info.hProcess && WaitForSingleObject(p.info.hProcess, 0) != WAIT_OBJECT_0) {
                TerminateProcess(p.info.hProcess, 99);
                WaitForSingleObject(p.info.hProcess, 10000);
            }
        }
    } endProgram{program};
    ASSERT_TRUE(program.Start(dir + L"qlv.exe", L"\"" + dir + L"various.rtf\"", dir));
    HWND frame = nullptr, inner = nullptr;
    ASSERT_TRUE(WaitForProgramView(&frame, &inner));
    // The program has taken every message so far: it waits for input.
    auto settle = [&] { WaitForInputIdle(program.info.hProcess, 10000); };
    settle();
    SetWindowPos(frame, HWND_TOPMOST, 0, 0, 1000, 700, 0);
    settle();
    SaveFrame(frame, L"paste_special_before.png");
    ASSERT_FALSE(ShowsObjectColour(frame)) << "the document shows the object's colour before the paste";

    // The Edit menu, opened as the keyboard opens it, pictured and closed.
    // Its item is then chosen by its command: whether the menu's own loop
    // takes a posted key depends on timing, so no key is posted to it.
    PostMessageW(frame, WM_SYSCOMMAND, SC_KEYMENU, 'e');
    settle();
    SaveFrame(frame, L"paste_special_menu.png");
    PostMessageW(frame, WM_CANCELMODE, 0, 0);
    settle();
    PostMessageW(frame, WM_COMMAND, 5704, 0);
    Search search = {program.info.dwProcessId, nullptr};
    // The dialog, looked for until it shows or ten seconds have passed (each
    // look waits for the program to be idle, or for it to end).
    auto findDialog = [&] {
        for (int i = 0; i < 100 && !search.found; ++i) {
            settle();
            EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&search));
            if (!search.found && WaitForSingleObject(program.info.hProcess, 100) == WAIT_OBJECT_0) break;
        }
    };
    findDialog();
    SaveFrame(frame, L"paste_special_opened.png");
    ASSERT_NE(search.found, nullptr) << "the paste-format dialog did not open";
    EXPECT_TRUE(SaveWindowAsPng(search.found, BuildOutputPath(L"paste_special_dialog.png")));
    // The object is the first entry and chosen already.
    PostMessageW(search.found, WM_COMMAND, MAKEWPARAM(IDOK, 2), 0);
    for (int i = 0; i < 100 && IsWindow(search.found); ++i) WaitForSingleObject(program.info.hProcess, 100);
    EXPECT_FALSE(IsWindow(search.found)) << "the paste-format dialog did not close";
    settle();
    SaveFrame(frame, L"paste_special_pasted.png");
    EXPECT_TRUE(ShowsObjectColour(frame)) << "the pasted object is not drawn in the document";

    // The pasted object is selected: the Edit menu's last item is its verb
    // popup, beside Insert Object and Links.
    PostMessageW(frame, WM_SYSCOMMAND, SC_KEYMENU, 'e');
    settle();
    SaveFrame(frame, L"ole_edit_menu.png", 120);
    PostMessageW(frame, WM_CANCELMODE, 0, 0);
    settle();
    // Convert and Insert Object, each from its command; each dialog is
    // pictured and cancelled.
    for (auto [command, picture] : {std::pair{26822, L"ole_convert_from_menu.png"}, {5740, L"ole_insert_object.png"}}) {
        search = {program.info.dwProcessId, nullptr};
        PostMessageW(frame, WM_COMMAND, WPARAM(command), 0);
        findDialog();
        EXPECT_NE(search.found, nullptr) << command;
        if (!search.found) continue;
        EXPECT_TRUE(SaveWindowAsPng(search.found, BuildOutputPath(picture)));
        PostMessageW(search.found, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
        for (int i = 0; i < 100 && IsWindow(search.found); ++i) WaitForSingleObject(program.info.hProcess, 100);
        settle();
    }
    RemoveAllOleObjects(source);
    ReleaseContainer(source);
}
