// The file type's shell verbs as registry text, its import, and the
// registration at start-up.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "base/text_file.h"
#include "ole/other_programs.h"
#include "ole/registry_text.h"
#include "services/program_folders.h"
#include "tests/support/scratch_files.h"
#include "tests/support/test_paths.h"

namespace {

std::wstring Value(HKEY root, const std::wstring& key, const wchar_t* name = nullptr) {
    wchar_t out[1024];
    return ReadRegistryText(root, key.c_str(), name, out, 1024) ? out : L"<none>";
}

void DeleteTree(HKEY root, const wchar_t* key) {
    // The results are ignored, since the key may not be there: this also runs before a test to
    // clear what an earlier run left.
    RegDeleteTreeW(root, key);
    RegDeleteKeyW(root, key);
}

std::string Utf16ToUtf8(const std::string& bytes) {
    std::wstring wide(bytes.size() / 2, L'\0');
    // The units are copied as this machine stores them, low byte first, and an odd last byte is
    // left out by the halved size.
    memcpy(wide.data(), bytes.data(), wide.size() * 2);
    if (!wide.empty() && wide[0] == 0xFEFF) wide.erase(0, 1);
    std::string out;
    // Each unit is narrowed to one char, which is right only for ASCII text such as the entries
    // compared here.
    for (wchar_t c : wide) out += char(c);
    return out;
}

}  // namespace

TEST(RegistryText, VerbEntriesAreWrittenAsTheImportReadsThem) {
    ScratchFolder folder;
    const std::wstring path = folder.File(L"verbs.reg");
    TextFile* file = OpenTextFile(path.c_str(), kTextWrite | kTextUtf16Le);
    ASSERT_NE(file, nullptr);
    wchar_t command[300];
    // With the last argument 1 the result is also put between escaped quotes: 14 characters, two
    // doubled backslashes and two quotes of two characters each make 20, too many for the eight
    // units tried below.
    ASSERT_EQ(EscapeRegistryString(L"C:\\Q V\\qlv.exe", command, 300, 1), 1);
    EXPECT_STREQ(command, L"\\\"C:\\\\Q V\\\\qlv.exe\\\"");
    wchar_t small[8];
    EXPECT_EQ(EscapeRegistryString(L"C:\\Q V\\qlv.exe", small, 8, 1), 0);
    ASSERT_GT(WriteTextLine(L"REGEDIT4", file), 0);
    // The command is passed in already escaped, because the entry puts it between the quotes of a
    // registry text value as it stands.
    ASSERT_EQ(WriteShellVerbEntries(file, L"HKEY_CURRENT_USER\\Software\\qlvtest", command, L"printto",
                                    L"PrintToAndQuit", kVerbPrintTo),
              1);
    // Closed before it is read back, so that buffered lines are in the file for both the
    // comparison and the import.
    ASSERT_EQ(CloseTextFile(file), 0);
    EXPECT_EQ(Utf16ToUtf8(ReadBytes(path)),
              "REGEDIT4\r\n"
              "[HKEY_CURRENT_USER\\Software\\qlvtest\\QLV\\shell\\printto\\command]\r\n"
              "@=\"\\\"C:\\\\Q V\\\\qlv.exe\\\" /Shell /Minimized\"\r\n\r\n"
              "[HKEY_CURRENT_USER\\Software\\qlvtest\\QLV\\shell\\printto\\ddeexec]\r\n"
              "@=\"[printto(\\\"%2,%3,%4\\\",\\\"%1\\\")]\"\r\n\r\n"
              "[HKEY_CURRENT_USER\\Software\\qlvtest\\QLV\\shell\\printto\\ddeexec\\Application]\r\n"
              "@=\"QLV\"\r\n\r\n"
              "[HKEY_CURRENT_USER\\Software\\qlvtest\\QLV\\shell\\printto\\ddeexec\\Topic]\r\n"
              "@=\"control\"\r\n\r\n"
              "[HKEY_CURRENT_USER\\Software\\qlvtest\\QLV\\shell\\printto\\ddeexec\\ifexec]\r\n"
              "@=\"[PrintToAndQuit(\\\"%2,%3,%4\\\",\\\"%1\\\")]\"\r\n\r\n");

    // The import takes off one level of escaping: \"C:\\Q V\\qlv.exe\" in the file is stored as
    // "C:\Q V\qlv.exe", quotes included.
    ASSERT_EQ(ImportRegistryText(path.c_str()), 0);
    const std::wstring verb = L"Software\\qlvtest\\QLV\\shell\\printto";
    EXPECT_EQ(Value(HKEY_CURRENT_USER, verb + L"\\command"), L"\"C:\\Q V\\qlv.exe\" /Shell /Minimized");
    EXPECT_EQ(Value(HKEY_CURRENT_USER, verb + L"\\ddeexec"), L"[printto(\"%2,%3,%4\",\"%1\")]");
    EXPECT_EQ(Value(HKEY_CURRENT_USER, verb + L"\\ddeexec\\Application"), L"QLV");
    EXPECT_EQ(Value(HKEY_CURRENT_USER, verb + L"\\ddeexec\\Topic"), L"control");
    EXPECT_EQ(Value(HKEY_CURRENT_USER, verb + L"\\ddeexec\\ifexec"), L"[PrintToAndQuit(\"%2,%3,%4\",\"%1\")]");
    DeleteTree(HKEY_CURRENT_USER, L"Software\\qlvtest");
}

// Named values, the default value, other roots, lines without "=" and an
// over-long line: only well-formed entries of the three roots are stored,
// and the pairs of lines stay in step.
TEST(RegistryText, ImportStoresOnlyWellFormedEntries) {
    ScratchFolder folder;
    const std::wstring path = folder.File(L"in.reg");
    // Over 2100 characters in a single key line. The well-formed pair for "d" comes after it in
    // the file, so its value shows whether the import lost its place.
    const std::string longLine = "[HKEY_CURRENT_USER\\Software\\qlvtest\\" + std::string(2100, 'x') + "]";
    ASSERT_TRUE(WriteBytes(path,
                           "header\r\n"
                           "[HKEY_CURRENT_USER\\Software\\qlvtest\\a]\r\n"
                           "\"@\"=\"x\"\r\n"
                           "[HKEY_USERS\\.DEFAULT\\Software\\qlvtest\\u]\r\n"
                           "@=\"never\"\r\n"
                           "[HKEY_CURRENT_USER\\Software\\qlvtest\\a\\b]\r\n"
                           "\"Named\"=\"say \\\"hi\\\" at C:\\\\x\"\r\n"
                           "[HKEY_CURRENT_USER\\Software\\qlvtest\\c]\r\n"
                           "no equals sign\r\n" +
                               longLine + "\r\n@=\"long\"\r\n"
                                          "[HKEY_CURRENT_USER\\Software\\qlvtest\\d]\r\n"
                                          "@=\"last\"\n"));
    // Entries that are passed over do not make the import fail: the answer is 0 here, while a file
    // that is not there gives -1 below.
    ASSERT_EQ(ImportRegistryText(path.c_str()), 0);
    // The name "@" in quotes sets the key's default value, just as a bare @ does.
    EXPECT_EQ(Value(HKEY_CURRENT_USER, L"Software\\qlvtest\\a"), L"x");
    EXPECT_EQ(Value(HKEY_CURRENT_USER, L"Software\\qlvtest\\a\\b", L"Named"), L"say \"hi\" at C:\\x");
    EXPECT_EQ(Value(HKEY_CURRENT_USER, L"Software\\qlvtest\\c"), L"<none>");
    // This last line ends in a bare line feed, unlike the others, and is still read whole.
    EXPECT_EQ(Value(HKEY_CURRENT_USER, L"Software\\qlvtest\\d"), L"last");
    HKEY key;
    EXPECT_NE(RegOpenKeyExW(HKEY_USERS, L".DEFAULT\\Software\\qlvtest", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(ImportRegistryText(folder.File(L"missing.reg").c_str()), -1);
    DeleteTree(HKEY_CURRENT_USER, L"Software\\qlvtest");
}

// The start-up registration writes the verbs of "QLV" for the program,
// recognises them as its own afterwards (letter case aside) and then
// leaves them alone unless forced.
TEST(RegistryText, RegisterFileTypesWritesTheVerbsOnce) {
    // The same choice of root has to serve for the clearing, the reading and the changed entry
    // below, or the test would look at keys the registration does not write.
    HKEY root = HasWindowsRegistryKey() ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    const wchar_t* type = L"SOFTWARE\\Classes\\QLV";
    DeleteTree(root, type);
    // Quotes cannot stand in a real file name; they are here to show that the path survives
    // escaping and import unchanged. It equals the folder and name given to RegisterFileTypes
    // below, joined and with ".exe" added.
    const std::wstring program = L"C:\\Program Files\\Q&V \"x\"\\qlv.exe";
    EXPECT_EQ(IsShellOpenCommandOurs(0, program.c_str()), 0);
    ASSERT_EQ(RegisterFileTypes(L"C:\\Program Files\\Q&V \"x\"\\", L"qlv", 0), 1);
    const std::wstring shell = std::wstring(type) + L"\\shell\\";
    EXPECT_EQ(Value(root, shell + L"open\\command"), L"\"" + program + L"\" /Shell");
    EXPECT_EQ(Value(root, shell + L"open\\ddeexec"), L"[open(\"%1\")]");
    // The open verb has no ifexec entry, while print has one that names a different command from
    // its ddeexec.
    EXPECT_EQ(Value(root, shell + L"open\\ddeexec\\ifexec"), L"<none>");
    EXPECT_EQ(Value(root, shell + L"print\\command"), L"\"" + program + L"\" /Shell /Minimized");
    EXPECT_EQ(Value(root, shell + L"print\\ddeexec\\ifexec"), L"[PrintAndQuit(\"%1\")]");
    EXPECT_EQ(Value(root, shell + L"printto\\ddeexec\\Topic"), L"control");
    // The first argument matters as well as the path: the same program is recognised with 0 and
    // not with 1.
    EXPECT_EQ(IsShellOpenCommandOurs(0, L"c:\\PROGRAM FILES\\q&v \"X\"\\QLV.EXE"), 1);
    EXPECT_EQ(IsShellOpenCommandOurs(1, program.c_str()), 0);
    EXPECT_EQ(IsShellOpenCommandOurs(0, L"C:\\other\\qlv.exe"), 0);

    // Already ours: a changed entry stays until forced.
    HKEY key;
    ASSERT_EQ(RegOpenKeyExW(root, (shell + L"print\\ddeexec\\Topic").c_str(), 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    // The size is in bytes and counts the ending zero: eight units of two bytes are 16.
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(L"changed"), 16);
    RegCloseKey(key);
    // The answer is 1 also when the verbs are found in place and nothing is written, so only the
    // changed topic shows which way was taken.
    ASSERT_EQ(RegisterFileTypes(L"C:\\Program Files\\Q&V \"x\"\\", L"qlv", 0), 1);
    EXPECT_EQ(Value(root, shell + L"print\\ddeexec\\Topic"), L"changed");
    ASSERT_EQ(RegisterFileTypes(L"C:\\Program Files\\Q&V \"x\"\\", L"qlv", 1), 1);
    EXPECT_EQ(Value(root, shell + L"print\\ddeexec\\Topic"), L"control");
    DeleteTree(root, type);
    // With no texts given there is nothing to register, and the answer is still 1.
    EXPECT_EQ(RegisterShellVerbs(nullptr, nullptr), 1);
}
