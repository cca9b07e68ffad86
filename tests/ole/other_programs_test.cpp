// Other programs: the registry and profile lookups, and web and mail
// addresses handed to the registered programs as one argument whatever
// they hold.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "ole/other_programs.h"
#include "tests/support/scratch_files.h"
#include "tests/support/test_paths.h"

namespace {

void SetValue(HKEY root, const std::wstring& key, const wchar_t* name, DWORD type, const void* data, DWORD size) {
    HKEY k;
    ASSERT_EQ(RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr), ERROR_SUCCESS);
    RegSetValueExW(k, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(k);
}

void SetText(HKEY root, const std::wstring& key, const std::wstring& value, DWORD type = REG_SZ) {
    SetValue(root, key, nullptr, type, value.c_str(), DWORD((value.size() + 1) * sizeof(wchar_t)));
}

const wchar_t kAppPaths[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

}  // namespace

TEST(ProgramCommandPath, TheCommandIsCutAfterItsProgramFile) {
    const struct {
        const wchar_t* command;
        const wchar_t* program;
    } cases[] = {
        {L"\"C:\\Program Files\\Quill\\quill.exe\" \"%1\"", L"\"C:\\Program Files\\Quill\\quill.exe\""},
        {L"\"C:\\Program Files\\App\\app.EXE\" \"%1\"", L"\"C:\\Program Files\\App\\app.EXE\""},
        {L"C:\\Quill\\QUILL.EXE /dde", L"C:\\Quill\\QUILL.EXE"},
        {L"C:\\a.exe\\b.exe %1", L"C:\\a.exe"},
        {L"C:\\App\\APP.Exe %1", L"C:\\App\\APP.Exe %1"},
        {L"quill %1", L"quill %1"},
    };
    for (const auto& c : cases) {
        wchar_t out[262] = L"";
        ASSERT_EQ(1, CutCommandAfterProgram(c.command, out, 262)) << c.command;
        EXPECT_STREQ(c.program, out);
    }
    wchar_t small[8];
    EXPECT_EQ(0, CutCommandAfterProgram(L"C:\\Quill\\quill.exe", small, 8));
    EXPECT_EQ(0, GetProgramCommandPath(L"qlvtest.NoSuchProgram", small, 8));
}

// Values are taken only as strings that fit; a long App Paths value is
// found whole; the programs of other vendors are found by their keys.
TEST(ProgramLookups, RegistryAndProfileValuesAreBoundedAndChecked) {
    const std::wstring longPath = L"C:\\" + std::wstring(140, L'p') + L"\\ds80.exe";
    SetText(HKEY_LOCAL_MACHINE, std::wstring(kAppPaths) + L"ds80.exe", longPath);
    wchar_t out[261];
    ASSERT_EQ(GetAppPath(L"ds80.exe", out, 261), 1);
    EXPECT_EQ(std::wstring(out), longPath);
    EXPECT_EQ(GetAppPath(L"ds80.exe", out, 100), 0);  // does not fit: nothing usable
    EXPECT_STREQ(out, L"");
    EXPECT_EQ(DetectDesigner(nullptr, 0), 1);

    // A number where a text belongs, and an expandable text.
    const DWORD number = 7;
    SetValue(HKEY_CURRENT_USER, L"Software\\Classes\\qlvtest.Number\\shell\\open\\command", nullptr, REG_DWORD,
             &number, sizeof number);
    EXPECT_EQ(GetShellOpenCommand(L"qlvtest.Number", out, 261), 0);
    SetEnvironmentVariableW(L"QLVTEST_TOOLS", L"C:\\tools");
    SetText(HKEY_CURRENT_USER, L"Software\\Classes\\qlvtest.Expand\\protocol\\server", L"%QLVTEST_TOOLS%\\eq.exe",
            REG_EXPAND_SZ);
    ASSERT_EQ(GetProtocolServer(L"qlvtest.Expand", out, 261), 1);
    EXPECT_STREQ(out, L"C:\\tools\\eq.exe");
    // A stored text without its terminator is read as far as it goes.
    const wchar_t unterminated[] = {L'a', L'b', L'c'};
    SetValue(HKEY_CURRENT_USER, L"Software\\Classes\\qlvtest.Raw\\shell\\open\\command", nullptr, REG_SZ,
             unterminated, sizeof unterminated);
    ASSERT_EQ(GetShellOpenCommand(L"qlvtest.Raw", out, 261), 1);
    EXPECT_STREQ(out, L"abc");

    EXPECT_EQ(DetectWindowsDraw(nullptr, 0), 0);
    WriteProfileStringW(L"Graphics Works", L"Windows Draw", L"C:\\gw\\draw.exe");
    EXPECT_EQ(DetectWindowsDraw(nullptr, 0), 1);
    EXPECT_EQ(DetectPhotoMagic(nullptr, 0), 0);
    WriteProfileStringW(L"Graphics Works", nullptr, nullptr);

    RegDeleteTreeW(HKEY_LOCAL_MACHINE, (std::wstring(kAppPaths) + L"ds80.exe").c_str());
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, (std::wstring(kAppPaths) + L"ds80.exe").c_str());
    for (const wchar_t* key : {L"Software\\Classes\\qlvtest.Number", L"Software\\Classes\\qlvtest.Expand",
                               L"Software\\Classes\\qlvtest.Raw"}) {
        RegDeleteTreeW(HKEY_CURRENT_USER, key);
        RegDeleteKeyW(HKEY_CURRENT_USER, key);
    }
    EXPECT_EQ(DetectDesigner(nullptr, 0), 0);
}

// Run by the registered open commands of the test below (never by CTest):
// writes the number of its arguments and its last one to the file that
// QLV_ARGS_LOG names, then renames it to its final name.
TEST(ArgumentLogger, DISABLED_RecordArguments) {
    wchar_t path[MAX_PATH];
    if (!GetEnvironmentVariableW(L"QLV_ARGS_LOG", path, MAX_PATH)) return;
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::wstring text = L"argc " + std::to_wstring(argc) + L"\n";
    if (argv && argc > 0) text += std::wstring(L"arg ") + argv[argc - 1] + L"\n";
    LocalFree(argv);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(size_t(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), utf8.data(), bytes, nullptr, nullptr);
    const std::wstring part = std::wstring(path) + L".part";
    WriteBytes(part, utf8);
    MoveFileW(part.c_str(), path);
}

namespace {

// The ".htm" and MailTo commands of the test prefix name the logger above.
class RegisteredArgumentLogger {
public:
    RegisteredArgumentLogger() {
        wchar_t self[MAX_PATH];
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        const std::wstring command = std::wstring(L"\"") + self +
                                     L"\" --gtest_also_run_disabled_tests "
                                     L"--gtest_filter=ArgumentLogger.DISABLED_RecordArguments \"%1\"";
        SetText(HKEY_CURRENT_USER, L"Software\\Classes\\.htm", L"qlvtest.argsfile");
        SetText(HKEY_CURRENT_USER, L"Software\\Classes\\qlvtest.argsfile\\shell\\open\\command", command);
        // The mail client's command has its marker unquoted.
        std::wstring mail = command;
        mail.replace(mail.find(L"\"%1\""), 4, L"%1");
        SetText(HKEY_CURRENT_USER, L"Software\\Classes\\MailTo\\Shell\\Open\\Command", mail);
    }
    ~RegisteredArgumentLogger() {
        for (const wchar_t* key : {L"Software\\Classes\\.htm", L"Software\\Classes\\qlvtest.argsfile",
                                   L"Software\\Classes\\MailTo"})
            RegDeleteTreeW(HKEY_CURRENT_USER, key), RegDeleteKeyW(HKEY_CURRENT_USER, key);
        SetEnvironmentVariableW(L"QLV_ARGS_LOG", nullptr);
    }
};

// What the started logger wrote, once its file has its final name.
std::string WaitForArguments(const std::wstring& log) {
    // The logger renames its finished file into place: each change of names
    // in the folder wakes the wait, at most ten seconds in all, until the
    // file is there and reads.
    const std::wstring folder = log.substr(0, log.find_last_of(L'\\'));
    HANDLE change = FindFirstChangeNotificationW(folder.c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME);
    const DWORD start = GetTickCount();
    std::string text;
    for (;;) {
        if (PathPresent(log) && (text = ReadBytes(log)) != "<missing>") break;
        const DWORD spent = GetTickCount() - start;
        if (change == INVALID_HANDLE_VALUE || spent >= 10000) break;
        if (WaitForSingleObject(change, 10000 - spent) != WAIT_OBJECT_0) break;
        FindNextChangeNotification(change);
    }
    if (change != INVALID_HANDLE_VALUE) FindCloseChangeNotification(change);
    return text;
}

std::string Utf8(const std::wstring& text) {
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), out.data(), bytes, nullptr, nullptr);
    return out;
}

}  // namespace

// The browser commands start the program that App Paths names (a quoted
// command line is run as it stands); without an entry nothing starts.
TEST(ProgramLaunch, BrowsersStartWhatAppPathsNames) {
    ScratchFolder folder;
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring logger = std::wstring(L"\"") + self +
                                L"\" --gtest_also_run_disabled_tests --gtest_filter=ArgumentLogger.DISABLED_RecordArguments";
    const std::wstring explorerKey = std::wstring(kAppPaths) + L"iexplore.exe";
    wchar_t kept[MAX_PATH] = L"";
    const bool hadExplorer = GetAppPath(L"iexplore.exe", kept, MAX_PATH) == 1;
    const struct {
        const wchar_t* file;
        int (*start)();
    } browsers[] = {{L"iexplore.exe", StartInternetExplorer}, {L"mozilla.exe", StartMozilla}};
    int n = 0;
    for (const auto& b : browsers) {
        const std::wstring log = folder.File((L"browser" + std::to_wstring(n++) + L".txt").c_str());
        SetEnvironmentVariableW(L"QLV_ARGS_LOG", log.c_str());
        SetText(HKEY_LOCAL_MACHINE, std::wstring(kAppPaths) + b.file, logger + L" " + b.file);
        ASSERT_EQ(b.start(), 1) << b.file;
        EXPECT_EQ(WaitForArguments(log), "argc 4\narg " + Utf8(b.file) + "\n");
    }
    SetEnvironmentVariableW(L"QLV_ARGS_LOG", nullptr);
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, (std::wstring(kAppPaths) + L"mozilla.exe").c_str());
    EXPECT_EQ(StartMozilla(), 0);
    if (hadExplorer) SetText(HKEY_LOCAL_MACHINE, explorerKey, kept);
    else RegDeleteKeyW(HKEY_LOCAL_MACHINE, explorerKey.c_str());
}

// Hostile addresses (quotes, ampersands, blanks, trailing backslashes,
// long texts) arrive as exactly one argument, unchanged; a text too long
// for a command line starts nothing.
TEST(ProgramLaunch, HostileTargetsStayOneArgument) {
    RegisteredArgumentLogger logger;
    ScratchFolder folder;
    const std::wstring targets[] = {
        L"http://example.org/a b\"c\" & calc.exe & \"",
        L"http://x/\" --gtest_filter=* \"",
        L"file://C:\\My Docs\\",
        L"ftp://host/\\\\\"\\",
        L"http://example.org/" + std::wstring(1500, L'w') + L"?a=1&b=2",
    };
    int n = 0;
    for (const std::wstring& target : targets) {
        const std::wstring log = folder.File((L"args" + std::to_wstring(n++) + L".txt").c_str());
        SetEnvironmentVariableW(L"QLV_ARGS_LOG", log.c_str());
        ASSERT_EQ(OpenFileWithHtmlHandler(target.c_str()), 1) << Utf8(target);
        const std::string text = WaitForArguments(log);
        // The program, the two switches and the target.
        EXPECT_EQ(text, "argc 4\narg " + Utf8(target) + "\n");
    }
    const std::wstring mails[] = {
        L"mailto:ann@example.org?subject=a \"b\" & c",
        L"mailto:x@y\" \"--gtest_filter=*",
    };
    for (const std::wstring& mail : mails) {
        const std::wstring log = folder.File((L"args" + std::to_wstring(n++) + L".txt").c_str());
        SetEnvironmentVariableW(L"QLV_ARGS_LOG", log.c_str());
        ASSERT_EQ(OpenMailtoWithMailClient(mail.c_str()), 1) << Utf8(mail);
        EXPECT_EQ(WaitForArguments(log), "argc 4\narg " + Utf8(mail) + "\n");
    }
    const std::wstring tooLong = L"http://example.org/" + std::wstring(5000, L'w');
    EXPECT_EQ(OpenFileWithHtmlHandler(tooLong.c_str()), 0);
    EXPECT_EQ(OpenFileWithHtmlHandler(L""), 0);
}

TEST(ProgramLaunch, WindowsVersion) {
    EXPECT_EQ(GetWindowsPlatform(), 2);
    CacheWindowsVersion();
    EXPECT_GE(CachedWindowsVersion().major, 5);
}
