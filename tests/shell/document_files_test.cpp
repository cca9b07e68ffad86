// Backups before a save, password verifiers and the print
// switches of the command line.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "shell/command_line.h"
#include "shell/document_files.h"
#include "shell/version_texts.h"
#include "shell/view_options.h"
#include "tests/support/scratch_files.h"
#include "tests/support/test_paths.h"

namespace {

TEST(DocumentFiles, PasswordVerifier) {
    // An empty and a null password both give 0, and the flag makes no difference to the result for
    // any of these passwords.
    struct Case {
        const wchar_t* password;
        uint16_t verifier;
    } cases[] = {{L"", 0}, {nullptr, 0}, {L"test", 0xCBEB}};
    for (const Case& c : cases) {
        EXPECT_EQ(ComputePasswordVerifier(c.password, false), c.verifier);
        EXPECT_EQ(ComputePasswordVerifier(c.password, true), c.verifier);
    }
    // Only the first 15 characters count.
    EXPECT_EQ(ComputePasswordVerifier(L"abcdefghijklmnopq", false), ComputePasswordVerifier(L"abcdefghijklmno", false));
    // The check tells upper from lower case: Test does not match the verifier of test.
    EXPECT_TRUE(CheckPasswordVerifier(0xCBEB, L"test", false));
    EXPECT_FALSE(CheckPasswordVerifier(0xCBEB, L"Test", false));
}

TEST(DocumentFiles, BackupKeepsTheOldFileUntilTheNewOneIsComplete) {
    ScratchFolder folder;
    const std::wstring path = folder.File(L"letter.qld"), backup = folder.File(L"letter.bak");
    wchar_t out[MAX_PATH + 8];
    // The options are global, so the test flips just the backup bit in this copy and writes the
    // copy back at the end.
    const uint32_t saved = GlobalViewOptions(1);

    // Backups off: the old file stays, nothing is deleted.
    SetGlobalViewOptions(1, saved & ~kOptionBackupBeforeSave);
    ASSERT_TRUE(WriteBytes(path, "old"));
    EXPECT_EQ(MakeBackupBeforeSave(path.c_str(), out, true), 0);
    EXPECT_STREQ(out, L"");
    EXPECT_EQ(ReadBytes(path), "old");

    // Backups on: an older read-only backup goes, the file becomes the backup.
    SetGlobalViewOptions(1, saved | kOptionBackupBeforeSave);
    ASSERT_TRUE(WriteBytes(backup, "older"));
    // Windows refuses to delete a read-only file, so this case passes only if the attribute does
    // not stop the old backup from being replaced.
    SetFileAttributesW(backup.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(MakeBackupBeforeSave(path.c_str(), out, true), 1);
    EXPECT_EQ(std::wstring(out), backup);
    EXPECT_EQ(ReadBytes(backup), "old");
    // The file was moved, not copied: until the save writes a new one, the old content exists only
    // under the backup name that out returns.
    EXPECT_FALSE(PathPresent(path));
    SetGlobalViewOptions(1, saved);
}

TEST(DocumentFiles, VersionText) {
    wchar_t text[64];
    // The whole text is compared, so a change of the revision number has to be made here too.
    FormatVersionText(text, 64);
    EXPECT_STREQ(text, L"Quillora 2006 (rev 454)");
}

TEST(CommandLine, PrintSwitchesAndTemplates) {
    // The options are 4 even for a file that is only opened, so print alone tells whether to
    // print; /F gives 6. For /Q the printer loses its middle part: Laser,winspool,LPT1: becomes
    // Laser,LPT1:. Quotes around the printer or the path are removed, and a path without them is
    // taken as well.
    struct Case {
        const wchar_t* item;
        const wchar_t* path;
        bool print;
        int options;
        const wchar_t* printer;
        bool isTemplate;
    } cases[] = {
        {L"/P\"C:\\a b.rtf\"", L"C:\\a b.rtf", true, 4, L"", false},
        {L"/F\"C:\\fax.qld\"", L"C:\\fax.qld", true, 6, L"", false},
        {L"/Q\"Laser,winspool,LPT1:\",\"C:\\x.qld\"", L"C:\\x.qld", true, 4, L"Laser,LPT1:", false},
        {L"/Q\"Laser\",C:\\x.qld", L"C:\\x.qld", true, 4, L"Laser", false},
        {L"C:\\letters\\memo.qlv", L"C:\\letters\\memo.qlv", false, 4, L"", true},
        {L"C:\\memo.qlv.bak", L"C:\\memo.qlv.bak", false, 4, L"", false},  // the text after the first dot decides
    };
    for (const Case& c : cases) {
        const CommandLineItem item = ParseCommandLineItem(c.item);
        EXPECT_EQ(item.path, c.path) << c.item;
        EXPECT_EQ(item.print, c.print) << c.item;
        EXPECT_EQ(item.printOptions, c.options) << c.item;
        EXPECT_EQ(item.printer, c.printer) << c.item;
        EXPECT_EQ(item.isTemplate, c.isTemplate) << c.item;
    }
}

// A name that exists as it stands is kept. Otherwise the extension is added without a file of that
// name having to exist: absent becomes absent.qld though neither is there, so the result is no
// proof that the file can be opened.
TEST(CommandLine, NamesWithoutExtensionGetTheNativeOne) {
    ScratchFolder folder;
    ASSERT_TRUE(WriteBytes(folder.File(L"plain"), "x"));
    EXPECT_EQ(ResolveCommandLinePath(folder.File(L"plain")), folder.File(L"plain"));
    EXPECT_EQ(ResolveCommandLinePath(folder.File(L"absent")), folder.File(L"absent.qld"));
}

}  // namespace
