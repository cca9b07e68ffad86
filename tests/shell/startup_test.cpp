// Start-up pieces in the process (command line, hand-over checks, the
// stored placement) and the real program started in a scratch folder.
#include <windows.h>
#include <ddeml.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/command_line.h"
#include "shell/frame_window.h"
#include "docmodel/undo_list.h"
#include "services/application_record.h"
#include "services/settings.h"
#include "shell/startup.h"
#include "tests/support/control_host.h"
#include "tests/support/program_launch.h"
#include "tests/support/program_settings.h"
#include "tests/support/scratch_files.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_capture.h"

namespace {

TEST(CommandLine, SplitsItemsAtBlanksOutsideQuotes) {
    struct Case {
        const wchar_t* text;
        std::vector<std::wstring> items;
    } cases[] = {
        {L"", {}},
        {L"   ", {}},
        {L"a.qld", {L"a.qld"}},
        {L"  /debug3  \"C:\\my files\\a b.rtf\" x", {L"/debug3", L"\"C:\\my files\\a b.rtf\"", L"x"}},
        {L"a\\ b c", {L"a\\ b", L"c"}},
        {L"\"open quote", {L"\"open quote"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitCommandLineItems(c.text), c.items) << c.text;
    std::wstring many;
    for (int i = 0; i < 70; ++i) many += L"f ";
    EXPECT_EQ(SplitCommandLineItems(many.c_str()).size(), 64u);
}

TEST(CommandLine, SwitchesAndPaths) {
    struct Case {
        const wchar_t* item;
        const wchar_t* path;
        bool noEmpty;
        bool handled;
    } cases[] = {
        {L"\"C:\\a b.rtf\"", L"C:\\a b.rtf", false, true},
        {L"/debug", L"", false, true},
        {L"-DEBUG7", L"", false, true},
        {L"/n", L"", true, true},
        {L"/Embedding", L"", true, true},
        {L"/automation", L"", true, true},
        {L"/Minimized", L"", false, true},
        {L"/Manager", L"", true, true},
        {L"/Daily.qld", L"Daily.qld", false, true},  // not the word: a file name
        {L"/x", L"", false, false},
    };
    for (const Case& c : cases) {
        CommandLineItem item = ParseCommandLineItem(c.item);
        EXPECT_EQ(item.path, c.path) << c.item;
        EXPECT_EQ(item.noEmptyDocument, c.noEmpty) << c.item;
        EXPECT_EQ(item.handled, c.handled) << c.item;
    }
}

TEST(CommandLine, DebugSwitchGivesTheLogLevel) {
    struct Case {
        const wchar_t* text;
        int level;
    } cases[] = {{L"/debug", 1}, {L"-DeBuG7 a.qld", 7}, {L"/debug0", 1}, {L"a.qld /debug", 4}, {L"", 4}};
    for (const Case& c : cases) EXPECT_EQ(DebugLevelOfCommandLine(c.text, 4), c.level) << c.text;
}

TEST(HandOver, AcceptsOnlyTerminatedTextWithinItsSize) {
    wchar_t good[] = L"a.qld";
    wchar_t unterminated[] = {L'a', L'b'};
    struct Case {
        ULONG_PTR tag;
        DWORD bytes;
        void* data;
        bool accepted;
    } cases[] = {
        {1131, sizeof good, good, true},
        {1131, 2, good + 5, true},                   // only the terminator: an empty line
        {1130, sizeof good, good, false},            // another tag
        {1131, sizeof good - 1, good, false},        // odd size
        {1131, 0, good, false},                      // nothing
        {1131, sizeof unterminated, unterminated, false},
        {1131, sizeof good, nullptr, false},
    };
    for (const Case& c : cases) {
        COPYDATASTRUCT data = {c.tag, c.bytes, c.data};
        std::wstring text;
        EXPECT_EQ(ReadHandOverText(&data, &text), c.accepted) << c.tag << " " << c.bytes;
        if (c.accepted) {
            EXPECT_EQ(text, c.bytes == 2 ? L"" : L"a.qld");
        }
    }
}

TEST(HandOver, PostedTextsAreTakenOnceAndForeignNumbersNameNothing) {
    HWND sink = CreateWindowW(L"STATIC", L"", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(sink);
    PostHandOverText(sink, L"x.qld");
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, sink, kMessageRunCommandLine, kMessageRunCommandLine, PM_REMOVE));
    std::wstring text;
    EXPECT_FALSE(TakePostedHandOverText(msg.lParam + 1000, &text));
    EXPECT_TRUE(TakePostedHandOverText(msg.lParam, &text));
    EXPECT_EQ(text, L"x.qld");
    EXPECT_FALSE(TakePostedHandOverText(msg.lParam, &text));
    DestroyWindow(sink);
}

TEST(Shutdown, StoresWhatAMinimisedFrameRestoresTo) {
    struct Case {
        UINT show;
        UINT flags;
        int stored;
    } cases[] = {{SW_SHOWMAXIMIZED, 0, 1},
                 {SW_SHOWNORMAL, 0, 0},
                 {SW_SHOWMINIMIZED, WPF_RESTORETOMAXIMIZED, 1},
                 {SW_SHOWMINIMIZED, 0, 0}};
    for (const Case& c : cases) {
        WINDOWPLACEMENT wp = {sizeof wp};
        wp.showCmd = c.show;
        wp.flags = c.flags;
        EXPECT_EQ(MaximisedSettingOfPlacement(wp), c.stored) << c.show;
    }
}

// The program's settings are written where they differ from their defaults
// and removed where they do not, so that the next start reads the default.
TEST(Shutdown, AppSettingsKeepOnlyWhatDiffersFromTheDefaults) {
    ShippedTexts texts;  // the settings' key names
    ASSERT_TRUE(texts.Loaded());
    ScratchFolder folder;
    SetSettingsFilePath(folder.File(L"qlvconfig.ini").c_str());
    ApplicationRecord& app = App();
    const ApplicationRecord saved = app;
    auto stored = [](int key) {
        wchar_t value[32] = L"";
        GetSettingString(SettingId(1012), SettingId(key), L"(none)", value, 32);
        return std::wstring(value);
    };
    app.showToolTips = 0;
    app.useSystemFileDialog = 0;
    app.documentFontChoice = 2;
    app.dialogFontChoice = 0;
    app.updateCheck = 1;
    app.option18496 = 0;
    app.wordExtensionDefault = 1;
    SetNotifyTableLimit(5);
    SaveAppSettings();
    EXPECT_EQ(stored(18318), L"0");
    EXPECT_EQ(stored(18385), L"0");
    EXPECT_EQ(stored(18384), L"1");
    // What was saved is what the next start reads: the own file dialog
    // stays chosen (it used to come back as the record's zero by chance only).
    app.useSystemFileDialog = 1;
    app.wordExtensionDefault = 0;
    ReadApplicationSettings();
    EXPECT_EQ(app.useSystemFileDialog, 0);
    EXPECT_EQ(app.wordExtensionDefault, 1);
    EXPECT_EQ(app.pictureMemoryLimit, 0x100000);
    EXPECT_EQ(stored(18447), L"2");
    EXPECT_EQ(stored(18448), L"(none)");
    EXPECT_EQ(stored(18494), L"(none)");
    EXPECT_EQ(stored(18496), L"0");
    EXPECT_EQ(stored(18320), L"5");
    // Back at the defaults every key goes.
    app.showToolTips = app.useSystemFileDialog = app.updateCheck = app.option18496 = 1;
    app.documentFontChoice = 0;
    app.wordExtensionDefault = 0;
    SetNotifyTableLimit(99);
    SaveAppSettings();
    for (const int key : {18318, 18320, 18384, 18385, 18447, 18494, 18496}) EXPECT_EQ(stored(key), L"(none)") << key;
    // An empty section reads as the defaults: the system's file dialog.
    app.useSystemFileDialog = 0;
    ReadApplicationSettings();
    EXPECT_EQ(app.useSystemFileDialog, 1);
    app.showToolTips = saved.showToolTips;
    app.useSystemFileDialog = saved.useSystemFileDialog;
    app.documentFontChoice = saved.documentFontChoice;
    app.updateCheck = saved.updateCheck;
    app.option18496 = saved.option18496;
    app.wordExtensionDefault = saved.wordExtensionDefault;
    app.pictureMemoryLimit = saved.pictureMemoryLimit;
    app.option18363 = saved.option18363;
    SetSettingsFilePath(nullptr);
}

// ---- The real program ----

std::vector<std::wstring> DocumentTitles(HWND frame) {
    std::vector<std::wstring> titles;
    HWND client = FindWindowExW(frame, nullptr, L"MDICLIENT", nullptr);
    for (HWND c = client ? GetWindow(client, GW_CHILD) : nullptr; c; c = GetWindow(c, GW_HWNDNEXT)) {
        wchar_t name[32] = L"", title[300] = L"";
        GetClassNameW(c, name, 32);
        if (wcscmp(name, L"WP") != 0) continue;
        GetWindowTextW(c, title, 300);
        titles.push_back(title);
    }
    return titles;
}

struct FoundBox {
    DWORD process;
    HWND box;
};

BOOL CALLBACK FindProcessBox(HWND w, LPARAM p) {
    auto* f = reinterpret_cast<FoundBox*>(p);
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    wchar_t name[16] = L"";
    GetClassNameW(w, name, 16);
    if (owner == f->process && IsWindowVisible(w) && wcscmp(name, L"DVDIALOG") == 0) {
        f->box = w;
        return FALSE;
    }
    return TRUE;
}

// The message box the program shows, closed by Escape: its text as the
// program's debug log recorded it (the box's own controls are drawn, not
// windows another process can read).
std::wstring TakeMessageBox(DWORD process, const std::wstring& logPath, int ms = 20000) {
    FoundBox found = {process, nullptr};
    WaitUntil(
        [&] {
            EnumWindows(FindProcessBox, LPARAM(&found));
            return found.box != nullptr;
        },
        ms);
    if (!found.box) return L"";
    PostMessageW(found.box, WM_COMMAND, IDCANCEL, 0);  // Escape: an OK box answers OK
    WaitUntil([&] { return !IsWindow(found.box); }, 5000);
    const std::string log = ReadBytes(logPath);
    const size_t at = log.rfind("Message: ");
    if (at == std::string::npos) return L"";
    const size_t end = log.find('\n', at);
    const std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
    const int n = MultiByteToWideChar(CP_ACP, 0, line.data(), int(line.size()), nullptr, 0);
    std::wstring text(size_t(n), L' ');
    MultiByteToWideChar(CP_ACP, 0, line.data(), int(line.size()), text.data(), n);
    return text;
}

std::wstring FindFileBelow(const std::wstring& folder, const wchar_t* name) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return L"";
    std::wstring found;
    do {
        const std::wstring entry = folder + L"\\" + data.cFileName;
        if (data.cFileName[0] == L'.') continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            found = FindFileBelow(entry, name);
        else if (_wcsicmp(data.cFileName, name) == 0)
            found = entry;
    } while (found.empty() && FindNextFileW(find, &data));
    FindClose(find);
    return found;
}

HDDEDATA CALLBACK ClientCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }

// Sends one execute string to the program's DDE service; the answer.
DWORD DdeExecute(const std::wstring& command) {
    DWORD instance = 0;
    if (DdeInitializeW(&instance, ClientCallback, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) return 0;
    HSZ service = DdeCreateStringHandleW(instance, L"QLV", CP_WINUNICODE);
    HSZ topic = DdeCreateStringHandleW(instance, L"Control", CP_WINUNICODE);
    HCONV conversation = DdeConnect(instance, service, topic, nullptr);
    DWORD result = 0;
    if (conversation) {
        DdeClientTransaction(reinterpret_cast<BYTE*>(const_cast<wchar_t*>(command.c_str())),
                             DWORD((command.size() + 1) * 2), conversation, nullptr, CF_UNICODETEXT, XTYP_EXECUTE,
                             10000, &result);
        DdeDisconnect(conversation);
    }
    DdeFreeStringHandle(instance, service);
    DdeFreeStringHandle(instance, topic);
    DdeUninitialize(instance);
    return conversation ? (result ? result : DWORD(-1)) : 0;
}

// What the screen shows of the window once it painted itself: another
// process's window can't be copied from its own DC under Wine, but the
// screen can, within the screen's bounds (a maximised frame reaches past
// them, and a copy from outside them comes out black).
// The share of the picture (sampled, in percent) that is not black.
// The window is raised above every other one on the display (other tests'
// windows share it) while it is copied.
int SaveWindowShot(HWND window, const std::wstring& path) {
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASE);
    SettleProgram(window);
    RECT r;
    GetWindowRect(window, &r);
    const RECT screenRect = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    IntersectRect(&r, &r, &screenRect);
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (width <= 0 || height <= 0) return 0;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    int lit = 0, samples = 0;
    for (int y = 0; y < height; y += 8)
        for (int x = 0; x < width; x += 8, ++samples) lit += GetPixel(memory, x, y) != RGB(0, 0, 0);
    const bool saved = SaveDCAsPng(memory, width, height, path);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return saved && samples ? lit * 100 / samples : 0;
}

TEST(Program, StartsOpensHandsOverAndClosesWithCodeZero) {
    const std::wstring exe = BuiltProgramPath();
    if (exe.empty()) GTEST_SKIP() << "qlv.exe not built";
    ASSERT_FALSE(FindWindowW(kFrameClassName, nullptr)) << "another frame is running";

    // The window icons the build drew are in the program file.
    HMODULE resources = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(resources);
    for (int id : {900, 904}) {
        HICON icon = HICON(LoadImageW(resources, MAKEINTRESOURCEW(id), IMAGE_ICON, 32, 32, 0));
        EXPECT_TRUE(icon) << id;
        if (!icon) continue;
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 32, 32);
        HGDIOBJ old = SelectObject(memory, bitmap);
        RECT all = {0, 0, 32, 32};
        FillRect(memory, &all, GetSysColorBrush(COLOR_BTNFACE));
        DrawIconEx(memory, 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL);
        EXPECT_TRUE(SaveDCAsPng(memory, 32, 32, BuildOutputPath(id == 900 ? L"icon_900.png" : L"icon_904.png")));
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
        DestroyIcon(icon);
    }
    FreeLibrary(resources);

    ScratchFolder folder;
    const std::wstring dir = folder.Path() + L"\\";
    ASSERT_TRUE(PrepareProgramFolder(dir) && MoveProgramSettingsIntoFolder(dir));
    ASSERT_TRUE(WriteBytes(dir + L"letter.rtf", "{\\rtf1\\ansi Dear reader,\\par a short letter.\\par}"));
    ASSERT_TRUE(WriteBytes(dir + L"notes.rtf", "{\\rtf1\\ansi Notes\\par}"));

    RunningProgram first;
    ASSERT_TRUE(first.Start(dir + L"qlv.exe", L"/debug \"" + dir + L"letter.rtf\"", dir));
    HWND frame = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (frame = FindWindowW(kFrameClassName, nullptr)) != nullptr; }));
    ASSERT_TRUE(WaitUntil([&] { return DocumentTitles(frame).size() == 1; }));
    EXPECT_EQ(DocumentTitles(frame)[0], L"letter.rtf");

    // The hand-over refuses records without their terminator.
    wchar_t bad[] = {L'x', L'y'};
    COPYDATASTRUCT refused = {1131, sizeof bad, bad};
    EXPECT_EQ(SendMessageW(frame, WM_COPYDATA, 0, LPARAM(&refused)), 0);

    // A second start hands its file to the running one and ends.
    RunningProgram second;
    ASSERT_TRUE(second.Start(dir + L"qlv.exe", L"\"" + dir + L"notes.rtf\"", dir));
    EXPECT_EQ(second.Wait(20000), 0u);
    ASSERT_TRUE(WaitUntil([&] { return DocumentTitles(frame).size() == 2; }));

    // DDE: an Open request of the shell (names in any case).
    ASSERT_TRUE(WriteBytes(dir + L"memo.rtf", "{\\rtf1\\ansi Memo\\par}"));
    EXPECT_EQ(DdeExecute(L"[open(\"" + dir + L"memo.rtf\")]") & DDE_FACK, DWORD(DDE_FACK));
    EXPECT_TRUE(WaitUntil([&] { return DocumentTitles(frame).size() == 3; }));
    EXPECT_EQ(DdeExecute(L"[Erase(\"" + dir + L"memo.rtf\")]") & DDE_FBUSY, DWORD(DDE_FBUSY));

    // A missing and a locked file: the message names the path, the program
    // runs on and creates nothing.
    const std::wstring missing = dir + L"missing.rtf", locked = dir + L"locked.rtf";
    RunningProgram third;
    ASSERT_TRUE(third.Start(dir + L"qlv.exe", L"\"" + missing + L"\"", dir));
    EXPECT_EQ(third.Wait(20000), 0u);
    std::wstring box = TakeMessageBox(first.info.dwProcessId, dir + L"qllog.txt");
    EXPECT_NE(box.find(L"could not be opened"), std::wstring::npos) << box;
    EXPECT_NE(box.find(L"missing.rtf"), std::wstring::npos) << box;
    ASSERT_TRUE(WriteBytes(locked, "plain words"));
    HANDLE hold = CreateFileW(locked.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hold, INVALID_HANDLE_VALUE);
    RunningProgram fourth;
    ASSERT_TRUE(fourth.Start(dir + L"qlv.exe", L"\"" + locked + L"\"", dir));
    EXPECT_EQ(fourth.Wait(20000), 0u);
    box = TakeMessageBox(first.info.dwProcessId, dir + L"qllog.txt");
    EXPECT_NE(box.find(L"in use"), std::wstring::npos) << box;
    EXPECT_NE(box.find(L"locked.rtf"), std::wstring::npos) << box;
    CloseHandle(hold);
    EXPECT_FALSE(PathPresent(missing));
    EXPECT_EQ(DocumentTitles(frame).size(), 3u);

    SendMessageW(frame, WM_COMMAND, 1216, 0);
    EXPECT_TRUE(SettleProgram(frame));
    EXPECT_GT(SaveWindowShot(frame, BuildOutputPath(L"startup_frame.png")), 50) << "the frame's picture is black";

    SendMessageW(frame, WM_COMMAND, 1234, 0);
    EXPECT_TRUE(WaitUntil([&] { return DocumentTitles(frame).empty(); }));

    PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(first.Wait(20000), 0u);
    EXPECT_EQ(GetProfileIntW(L"Dravinel", L"Dirty", 0), 0);

    // The logged stages, in their order.
    // The placement went to the settings file of the settings folder.
    const std::string settings = ReadBytes(ProgramSettingsFolder(dir) + L"qlvconfig.ini");
    EXPECT_NE(settings.find("FramePosition="), std::string::npos) << settings;
    const std::string log = ReadBytes(dir + L"qllog.txt");
    size_t at = 0;
    // The DDE service is announced once the command line's documents show.
    for (const char* stage : {"StartMain", "comInit: Ole2", "comInit: CmdLine", "comInit: Controls",
                              "comInit: Icons", "comInit: Res", "comInit: Register", "comInit: InitMenu", "comInit: Colors",
                              "comInit: Import", "comInit: CreateMain", "comInit: Menuhelp", "comInit: DragDrop",
                              "comInit: CtlStrips", "comInit: WindowSize", "comInit: Treeview", "comInit: Brushes",
                              "comInit: appData", "appCmdList Start", "appCmdList End", "comInit: ShowWindow",
                              "comInit: DDE", "comInit: Dispatch", "CloseApp", "Shutdown: DDE", "Shutdown: Memory",
                              "Shutdown: AppCleanup", "Shutdown: CleanupDialog", "Shutdown: Complete", "Exit 0"}) {
        const size_t found = log.find(stage, at);
        EXPECT_NE(found, std::string::npos) << stage << " missing or out of order in:\n" << log;
        if (found != std::string::npos) at = found;
    }
    // The system report of the /debug start, before the menus.
    for (const char* line : {"Windows NT", "Application: ", "Printers:", "Resource files:", "qlv_us.dwr : ",
                             "Currently running jobs:", "qlv.exe"})
        EXPECT_NE(log.find(line), std::string::npos) << line << " missing in:\n" << log;
    CopyFileW((dir + L"qllog.txt").c_str(), BuildOutputPath(L"qllog_debug_start.txt").c_str(), FALSE);
}


BOOL CALLBACK FindMdiClient(HWND w, LPARAM found) {
    wchar_t name[32];
    GetClassNameW(w, name, 32);
    if (_wcsicmp(name, L"MDICLIENT") != 0) return TRUE;
    *reinterpret_cast<HWND*>(found) = w;
    return FALSE;
}

RECT ClientOnScreen(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// A start with the default placement (maximised) on a display without a
// window manager: the frame covers the work area and no more, the MDI
// client lies in the frame's client area and the first document window,
// scroll bars and all, in the MDI client.
TEST(Program, TheFrameAndItsFirstDocumentWindowFitTheScreen) {
    const std::wstring exe = BuiltProgramPath();
    if (exe.empty()) GTEST_SKIP() << "qlv.exe not built";
    ASSERT_FALSE(FindWindowW(kFrameClassName, nullptr)) << "another frame is running";
    ScratchFolder folder;
    const std::wstring dir = folder.Path() + L"\\";
    ASSERT_TRUE(PrepareProgramFolder(dir) && MoveProgramSettingsIntoFolder(dir));
    ASSERT_TRUE(WriteBytes(dir + L"letter.rtf", "{\\rtf1\\ansi A letter.\\par}"));
    RunningProgram program;
    ASSERT_TRUE(program.Start(dir + L"qlv.exe", L"\"" + dir + L"letter.rtf\"", dir));
    HWND frame = nullptr, inner = nullptr;
    ASSERT_TRUE(WaitForProgramView(&frame, &inner));
    EXPECT_TRUE(SettleProgram(frame));
    const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    EXPECT_TRUE(SaveScreenRectAsPng(screen, BuildOutputPath(L"startup_screen.png")));

    RECT work = {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const RECT frameClient = ClientOnScreen(frame);
    EXPECT_TRUE(Inside(frameClient, work)) << "the frame's client area runs past the work area";
    EXPECT_GE(frameClient.right - frameClient.left, (work.right - work.left) * 9 / 10) << "a maximised frame";
    EXPECT_GE(frameClient.bottom - frameClient.top, (work.bottom - work.top) * 8 / 10);

    HWND client = nullptr;
    EnumChildWindows(frame, FindMdiClient, LPARAM(&client));
    ASSERT_TRUE(client);
    RECT clientRect;
    GetWindowRect(client, &clientRect);
    EXPECT_TRUE(Inside(clientRect, frameClient)) << "the MDI client runs past the frame";
    const RECT clientArea = ClientOnScreen(client);
    HWND document = GetAncestor(inner, GA_PARENT);
    while (document && GetParent(document) != client) document = GetParent(document);
    ASSERT_TRUE(document);
    // A maximised document window hides its own border outside the client.
    EXPECT_TRUE(Inside(ClientOnScreen(document), clientArea)) << "the document window runs past the frame";
    PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.Wait(20000), 0u);
}

}  // namespace
