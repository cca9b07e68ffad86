// The system report: no secrets in the log, nothing written with logging
// off, and the import walk over damaged executables.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "services/debug_log.h"
#include "services/settings.h"
#include "shell/system_report.h"
#include "tests/support/test_paths.h"
#include "tests/support/shell_language_builder.h"

namespace {

void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) { std::memcpy(&b[at], &v, 2); }
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); }

constexpr uint32_t kHeader = 0x80, kOptional = 0x98, kSections = 0x98 + 0xE0, kRaw = 0x200, kVa = 0x1000;

// A small 32-bit executable with one section holding its import
// descriptors and the imported names.
std::vector<uint8_t> MakeExecutable(const std::vector<std::string>& imports) {
    std::vector<uint8_t> b(0x400, 0);
    b[0] = 'M';
    b[1] = 'Z';
    Put16(b, 24, 0x40);
    Put32(b, 60, kHeader);
    Put32(b, kHeader, 0x4550);
    Put16(b, kHeader + 4, 0x14C);
    Put16(b, kHeader + 6, 1);       // one section
    Put16(b, kHeader + 20, 0xE0);   // optional header size
    Put16(b, kHeader + 22, 0x2102);
    Put16(b, kOptional, 0x10B);
    Put32(b, kOptional + 92, 16);
    const uint32_t descriptors = uint32_t(imports.size() + 1) * 20;
    Put32(b, kOptional + 96 + 8, kVa);  // import directory
    Put32(b, kOptional + 96 + 12, descriptors);
    std::memcpy(&b[kSections], ".idata", 6);
    Put32(b, kSections + 8, 0x200);
    Put32(b, kSections + 12, kVa);
    Put32(b, kSections + 16, 0x200);
    Put32(b, kSections + 20, kRaw);
    uint32_t name = kRaw + descriptors;
    for (size_t i = 0; i < imports.size(); ++i) {
        Put32(b, kRaw + i * 20 + 12, kVa + (name - kRaw));
        std::memcpy(&b[name], imports[i].data(), imports[i].size());
        name += uint32_t(imports[i].size()) + 1;
    }
    return b;
}

std::string ReadText(const std::wstring& path) {
    const std::vector<uint8_t> bytes = ReadBytesFile(path);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::wstring> Names(const ModuleEntry* e) {
    std::vector<std::wstring> out;
    for (; e; e = e->next) out.push_back(e->name);
    return out;
}

}  // namespace

TEST(SystemReport, LogsTheSystemButNoSecretsAndNothingWhileLoggingIsOff) {
    ShippedTexts texts;
    ScratchFolder folder;
    SetSettingsFilePath(folder.File(L"qlvconfig.ini").c_str());
    WriteSettingString(SettingId(1012), L"Password", L"hunter2-secret");
    WriteSettingString(SettingId(1012), L"MailLogin", L"ada.mail.login");
    WriteSettingString(L"winprn", SettingId(16807), L"Test Printer,winspool,LPT1:");
    SetEnvironmentVariableW(L"QLV_REPORT_TOKEN", L"token-in-the-environment");

    const std::wstring off = folder.File(L"off.txt");
    SetLogPath(off.c_str());
    SetLogLevel(0);
    WriteSystemReport(GetModuleHandleW(nullptr));
    EXPECT_EQ(GetFileAttributesW(off.c_str()), INVALID_FILE_ATTRIBUTES) << "a file was opened with logging off";

    const std::wstring log = folder.File(L"qllog.txt");
    SetLogPath(log.c_str());
    SetLogLevel(1);
    WriteSystemReport(GetModuleHandleW(nullptr));
    SetLogLevel(0);
    SetEnvironmentVariableW(L"QLV_REPORT_TOKEN", nullptr);
    const std::string text = ReadText(log);
    for (const char* secret : {"hunter2-secret", "ada.mail.login", "token-in-the-environment", "--gtest"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    for (const char* line : {"Windows NT", "Windows: ", "Tempfiles: ", "TEMP: ", "TMP: ", "Application: ",
                             "Printers:", "Default printer <Test Printer,winspool,LPT1:>", "Windows printer <",
                             "File: ", "Resource files:", "None.", "Currently running jobs:", "test_shell.exe"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    WriteSettingString(L"winprn", SettingId(16807), nullptr);
}

TEST(SystemReport, ImportWalkOverDamagedExecutables) {
    ScratchFolder folder;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int status;
        std::vector<std::wstring> modules;  // newest first; empty: not checked beyond the first
        std::vector<std::wstring> missing;  // of the file itself
    };
    std::vector<Case> cases;
    cases.push_back({"sound", MakeExecutable({"nosuch_a.dll", "nosuch_b.dll", "nosuch_a.dll"}), 0, {L"sound.exe"},
                     {L"nosuch_b.dll", L"nosuch_a.dll"}});
    {
        auto b = MakeExecutable({"nosuch_a.dll"});
        b.resize(0x150);  // inside the optional header
        cases.push_back({"cut short", b, 2, {}, {}});
    }
    {
        auto b = MakeExecutable({"nosuch_a.dll"});
        Put32(b, 60, 0x100000);
        cases.push_back({"header offset past the end", b, 2, {}, {}});
    }
    {
        auto b = MakeExecutable({"nosuch_a.dll"});
        Put32(b, kOptional + 96 + 8, 0x9000);
        cases.push_back({"imports outside every section", b, 0, {L"imports outside every section.exe"}, {}});
    }
    {
        auto b = MakeExecutable({"nosuch_a.dll", "nosuch_b.dll"});
        // The second name runs to the end of the file without a terminator.
        Put32(b, kRaw + 20 + 12, kVa + 0x1F0);
        for (size_t i = kRaw + 0x1F0; i < b.size(); ++i) b[i] = 'x';
        cases.push_back({"name without end", b, 0, {L"name without end.exe"}, {L"nosuch_a.dll"}});
    }
    {
        auto b = MakeExecutable({"nosuch_a.dll"});
        // A directory that claims far more descriptors than its section holds,
        // none of them ending the list.
        Put32(b, kOptional + 96 + 12, 0xFFFFFFF0);
        for (uint32_t at = kRaw + 20; at + 20 <= kRaw + 0x200; at += 20) Put32(b, at + 12, kVa + 12);
        cases.push_back({"descriptors past the section", b, 0, {}, {}});
    }
    cases.push_back({"selfimp", MakeExecutable({"selfimp.exe"}), 0, {L"selfimp.exe"}, {}});
    cases.push_back({"empty", {}, 1, {}, {}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = folder.File((std::wstring(c.name, c.name + strlen(c.name)) + L".exe").c_str());
        WriteBytesFile(path, c.bytes);
        ModuleList list;
        const DWORD started = GetTickCount();
        BuildModuleList(&list, path.c_str());
        EXPECT_LT(GetTickCount() - started, 5000u);
        EXPECT_EQ(list.status, c.status) << ModuleStatusName(list.status);
        if (c.status == 0) {
            ASSERT_GE(list.count, 1);
            // The file itself is the oldest entry.
            const ModuleEntry* self = list.first;
            while (self->next) self = self->next;
            if (!c.modules.empty()) {
                EXPECT_EQ(Names(list.first), c.modules);
            }
            if (std::string(c.name) != "descriptors past the section") {
                EXPECT_EQ(Names(self->missing), c.missing);
            }
        } else {
            EXPECT_EQ(list.count, 0);
        }
        FreeModuleList(&list);
    }
}

TEST(SystemReport, ProgramFilesKindsAndDirectories) {
    PeFile f;
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    ASSERT_EQ(OpenPeFile(&f, self), 1);
    EXPECT_EQ(f.kind, 5);
    EXPECT_EQ(f.headerState, 0);
    EXPECT_GT(GetDataDirectorySize(&f, 1), 0);
    EXPECT_EQ(GetDataDirectoryAddress(&f, 16), -1);
    EXPECT_EQ(GetDataDirectorySize(&f, 16), -1);
    EXPECT_GE(RvaToOffset(&f, uint32_t(GetDataDirectoryAddress(&f, 1)), 20), 0);
    EXPECT_EQ(RvaToOffset(&f, 0xFFFFFF00u, 20), -1);
    ClosePeFile(&f);
    ModuleList list;
    BuildModuleList(&list, self);
    EXPECT_EQ(list.status, 0);
    EXPECT_GT(list.count, 3);  // the test program and the system modules it imports
    FreeModuleList(&list);
    EXPECT_EQ(OpenPeFile(&f, L"c:\\no\\such\\file.exe"), 0);
    EXPECT_EQ(f.status, 1);
    EXPECT_EQ(f.headerState, 1);
    ClosePeFile(&f);
}
