#include "base/paths.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "base/files_by_name.h"
#include "tests/support/scratch_files.h"
#include "tests/support/test_paths.h"

namespace {

struct Split {
    std::wstring drive, folder, name, extension;
    int flags;
};

Split DoSplit(const wchar_t* path) {
    wchar_t d[261], f[261], n[261], e[261];
    int flags = SplitPath(path, d, f, n, e);
    return {d, f, n, e, flags};
}

// Keeps the process's current folder across a test that moves it.
struct KeepCurrentFolder {
    wchar_t saved[MAX_PATH + 1];
    KeepCurrentFolder() { GetCurrentDirectoryW(MAX_PATH + 1, saved); }
    ~KeepCurrentFolder() { SetCurrentDirectoryW(saved); }
};

TEST(Paths, SplitPlainAndNetwork) {
    Split s = DoSplit(L"\\\\srv\\share\\dir\\f.txt");
    EXPECT_EQ(s.drive, L"\\\\srv\\share");
    EXPECT_EQ(s.folder, L"\\dir\\");
    EXPECT_EQ(s.name, L"f");
    EXPECT_EQ(s.extension, L".txt");
    EXPECT_EQ(s.flags, kPathIsNetwork | kPathHasFolder | kPathHasName | kPathHasExtension);
    s = DoSplit(L"\\\\srv");
    EXPECT_EQ(s.flags & kPathIsNetwork, 0);
    s = DoSplit(L"C:\\a\\*.qld");
    EXPECT_EQ(s.flags, kPathHasDrive | kPathHasFolder | kPathHasName | kPathHasExtension | kPathHasWildcard);
    s = DoSplit(L"C:name.v1.2.txt");  // drive-relative
    EXPECT_EQ(s.drive, L"C:");
    EXPECT_EQ(s.name, L"name.v1.2");
    EXPECT_EQ(s.flags, kPathHasDrive | kPathHasName | kPathHasExtension);
    EXPECT_EQ(SplitPathPlain(L"a/b/c", nullptr, nullptr, nullptr, nullptr), kPathHasFolder | kPathHasName);
}

TEST(Paths, Builders) {
    wchar_t out[261];
    MakePath(out, L"\\\\srv\\share", L"dir", L"f", nullptr);
    EXPECT_STREQ(out, L"\\\\srv\\share\\dir\\f");
    MakePath(out, L"c", L"\\x\\", L"n", L"txt");
    EXPECT_STREQ(out, L"c:\\x\\n.txt");
    EXPECT_EQ(JoinPath(L"C:\\a\\", out, L"b"), 1);
    EXPECT_STREQ(out, L"C:\\a\\b");
    std::wstring longName(258, L'x');
    wcscpy(out, L"unchanged");
    EXPECT_EQ(JoinPath(L"C:\\", out, longName.c_str()), 0);
    EXPECT_STREQ(out, L"unchanged");
    EXPECT_EQ(MakeSiblingPath(L"C:\\a\\doc.qld", out, L"pic.png"), 1);
    EXPECT_STREQ(out, L"C:\\a\\pic.png");
    EXPECT_EQ(MakePathInSubfolder(L"C:\\a\\doc.qld", out, L"sub", L"pic.png"), 1);
    EXPECT_STREQ(out, L"C:\\a\\sub\\pic.png");
    ChangeExtension(L"C:\\a.b\\doc.qld", out, L".txt");
    EXPECT_STREQ(out, L"C:\\a.b\\doc.txt");
    GetFileNameWithExtension(L"C:\\a\\doc.qld", out);
    EXPECT_STREQ(out, L"doc.qld");
    GetExtension(L"C:\\a\\doc.qld", out);
    EXPECT_STREQ(out, L".qld");
    GetDriveAndFolder(L"\\\\srv\\share\\d\\f.txt", out);
    EXPECT_STREQ(out, L"\\\\srv\\share\\d\\");
    wcscpy(out, L"C:\\a");
    SetTrailingBackslash(out, 1);
    SetTrailingBackslash(out, 1);
    EXPECT_STREQ(out, L"C:\\a\\");
    SetTrailingBackslash(out, 0);
    EXPECT_STREQ(out, L"C:\\a");
    EXPECT_EQ(IsAbsolutePath(L"\\\\srv\\s"), 1);
    EXPECT_EQ(IsAbsolutePath(L"C:\\x"), 1);
    EXPECT_EQ(IsAbsolutePath(L"C:x"), 0);
    EXPECT_EQ(GetParentFolder(L"C:\\a\\b\\", out), 1);
    EXPECT_STREQ(out, L"C:\\a\\");
    EXPECT_EQ(GetParentFolder(L"\\\\srv", out), 0);
    EXPECT_EQ(GetParentFolder(L"\\x", out), 0);
}

TEST(Paths, ShortenForMenu) {
    wchar_t out[261];
    ShortenPathForMenu(out, L"C:\\Documents\\Letters\\2006\\letter.qld", 30);
    EXPECT_STREQ(out, L"C:\\Documents\\...\\letter.qld");
    ShortenPathForMenu(out, L"C:\\short.qld", 30);
    EXPECT_STREQ(out, L"C:\\short.qld");
    ShortenPathForMenu(out, L"C:\\averyveryverylongfolder\\x.qld", 12);
    EXPECT_STREQ(out, L"C:\\x.qld");
}

TEST(Paths, NormalizeAndRelative) {
    wchar_t p[261] = L"C:\\a\\b\\..\\c\\.\\d.txt";
    EXPECT_EQ(NormalizePath(p, nullptr, nullptr), 1);
    EXPECT_STREQ(p, L"C:\\a\\c\\d.txt");
    wcscpy(p, L"C:\\..");
    EXPECT_EQ(NormalizePath(p, nullptr, nullptr), 1);
    EXPECT_STREQ(p, L"C:\\..");
    wcscpy(p, L"C:\\a\\doc");
    NormalizePath(p, L"qld", nullptr);
    EXPECT_STREQ(p, L"C:\\a\\doc.qld");
    wcscpy(p, L"C:\\a.b\\doc");
    NormalizePath(p, L"qld", nullptr);
    EXPECT_STREQ(p, L"C:\\a.b\\doc");
    wcscpy(p, L"\\\\srv");
    EXPECT_EQ(NormalizePath(p, nullptr, nullptr), 0);
    p[0] = 0;
    EXPECT_EQ(NormalizePath(p, nullptr, nullptr), 0);

    KeepCurrentFolder keep;
    ScratchFolder dir;
    SetCurrentDirectoryW(dir.Path().c_str());
    wcscpy(p, L"rel\\x.txt");
    int exists = 1;
    EXPECT_EQ(NormalizePath(p, L"txt", &exists), 1);
    EXPECT_EQ(_wcsicmp(p, (dir.Path() + L"\\rel\\x.txt").c_str()), 0);
    EXPECT_EQ(exists, 0);
    // A drive letter and a bare name: completed with the current folder.
    wcscpy(p, L"C:doc.qld");
    EXPECT_EQ(NormalizePath(p, nullptr, nullptr), 1);
    EXPECT_EQ(_wcsicmp(p + 2, (dir.Path() + L"\\doc.qld").c_str() + 2), 0);
    wcscpy(p, L"sub");
    CreateDirectoryW(dir.File(L"sub").c_str(), nullptr);
    EXPECT_EQ(NormalizePath(p, nullptr, &exists), 1);
    EXPECT_EQ(exists, 1);

    EXPECT_STREQ(MakeRelativePath(L"C:\\a\\b\\doc", L"C:\\a\\c\\pic"), L"..\\c\\pic");
    EXPECT_STREQ(MakeRelativePath(L"C:\\a\\b\\doc", L"c:\\A\\B\\pic"), L"c:\\A\\B\\pic");  // letter differs exactly
    EXPECT_STREQ(MakeRelativePath(L"C:\\a\\b\\doc", L"C:\\A\\B\\pic"), L"pic");
    EXPECT_STREQ(MakeRelativePath(L"C:\\a\\doc", L"D:\\x"), L"D:\\x");
    EXPECT_STREQ(ResolveRelativePath(L"C:\\a\\doc", L"..\\..\\..\\x"), L"C:\\x");
    EXPECT_STREQ(ResolveRelativePath(L"C:\\a\\b\\doc", L"..\\c\\pic"), L"C:\\a\\c\\pic");
    EXPECT_STREQ(ResolveRelativePath(L"C:\\a\\doc", L"\\root.txt"), L"C:\\root.txt");
    EXPECT_STREQ(ResolveRelativePath(L"C:\\a\\doc", L"D:\\y"), L"D:\\y");
}

TEST(Paths, ValidatingNames) {
    std::wstring n254(254, L'n'), n255(255, L'n');
    EXPECT_EQ(ValidateFileName((L"C:\\" + n254).c_str()), 0);
    EXPECT_EQ(ValidateFileName((L"C:\\" + n255).c_str()), 8);
    EXPECT_EQ(ValidateFileName(L"C:\\a|b.txt"), 2);
    EXPECT_EQ(ValidateFileName(L"C:\\a\x01.txt"), 2);
    EXPECT_EQ(ValidateFileName(L"C:\\dir\\"), 2);
    EXPECT_EQ(ValidateFileName(L"  \t"), 1);
    EXPECT_EQ(IsValidFileName(L"report.qld"), 1);
    EXPECT_EQ(IsValidFileName(L"C:x"), 0);
    EXPECT_EQ(IsValidFileName(L"a<b"), 0);
    EXPECT_EQ(ContainsNoneOf(L"", L"x"), 1);
    int longest = 0, extension = -1;
    wchar_t forbidden[16], separator = L'x';
    GetFileNameRules(L"C:", forbidden, &longest, &extension, &separator);
    EXPECT_STREQ(forbidden, L"?\"/<>*|:");
    EXPECT_EQ(longest, 255);
    EXPECT_EQ(extension, 0);

    KeepCurrentFolder keep;
    ScratchFolder dir;
    EXPECT_EQ(CheckPath((dir.Path() + L"\\new.qld").c_str()), 0);
    EXPECT_EQ(CheckPath((dir.Path() + L"\\nosuch\\new.qld").c_str()), 4);
    EXPECT_EQ(CheckPath((dir.Path() + L"\\bad|name").c_str()), 2);
}

TEST(Paths, DrivesAndCurrentFolder) {
    KeepCurrentFolder keep;
    int drive = GetCurrentDrive();
    EXPECT_GE(drive, 0);
    EXPECT_EQ(IsDriveAbsent(2), 0);   // C: is the Wine prefix's drive
    EXPECT_EQ(IsDriveAbsent(40), 1);
    EXPECT_EQ(GetDriveKind(L"c:\\x", nullptr), kDriveFixed);
    EXPECT_EQ(IsDriveUnusable(L'C'), 0);
    wchar_t drives[200];
    int n = ListLogicalDrives(200, drives);
    ASSERT_GT(n, 0);
    EXPECT_EQ((n - 1) % 4, 0);
    if (n > 5) {
        EXPECT_EQ(ListLogicalDrives(9, drives), 5);  // room for one root only
    }
    EXPECT_EQ(ListLogicalDrives(5, drives), 0);
    EXPECT_EQ(drives[4], 0);

    ScratchFolder dir;
    std::wstring mixed = dir.File(L"MixedCase");
    CreateDirectoryW(mixed.c_str(), nullptr);
    std::wstring lower = mixed;
    for (auto& c : lower) c = wchar_t(towlower(c));
    ASSERT_EQ(SetCurrentFolder(lower.c_str()), 0);
    wchar_t current[261];
    ASSERT_NE(GetCurrentFolder(current, 261), nullptr);
    EXPECT_EQ(std::wstring(current).substr(1), mixed.substr(1));
    wchar_t full[261];
    GetFullPath(full, L"..\\MIXEDCASE\\doc.qld");
    EXPECT_EQ(std::wstring(full).substr(1), mixed.substr(1) + L"\\doc.qld");
    EXPECT_EQ(SetCurrentFolderChecked(L"C:\\no\\such\\folder"), 0);
    wchar_t after[261];
    GetCurrentFolder(after, 261);
    EXPECT_STREQ(after, current);
    EXPECT_EQ(SetCurrentDrive(GetCurrentDrive()), 1);
    EXPECT_EQ(SetCurrentDrive(40), 0);
    EXPECT_GT(GetDriveFreeSpaceKb(L'C'), 0u);
    int fileSystem = GetFileSystemKind(L"C:\\");
    EXPECT_TRUE(fileSystem == 0 || fileSystem == 1 || fileSystem == 3);
}

TEST(Paths, TempNamesAreReservedOnDisk) {
    wchar_t a[261], b[261];
    ASSERT_EQ(MakeTempFileName(L"~stgXYZ", a), 1);
    ASSERT_EQ(MakeTempFileName(L"~stgXYZ", b), 1);
    std::wstring name = wcsrchr(a, L'\\') + 1;
    EXPECT_EQ(name.substr(0, 4), L"~stg");
    EXPECT_EQ(name.size(), 12u);
    EXPECT_EQ(name.substr(8), L".TMP");
    EXPECT_STRNE(a, b);
    EXPECT_TRUE(PathPresent(a));  // created as reserved
    DeleteFileW(a);
    DeleteFileW(b);

    ScratchFolder dir;
    wchar_t u[261], v[261];
    ASSERT_EQ(MakeUniqueTempName(dir.Path().c_str(), u), 1);
    EXPECT_EQ(std::wstring(u), dir.File(L"~dv7cff.tmp"));
    ASSERT_EQ(MakeUniqueTempName(dir.Path().c_str(), v), 1);
    EXPECT_EQ(std::wstring(v), dir.File(L"~dv7cfe.tmp"));
    wchar_t w[261];
    EXPECT_EQ(MakeUniqueTempName(dir.File(L"missing").c_str(), w), 0);
    ASSERT_EQ(MakeUniqueTempName(nullptr, w), 1);
    EXPECT_NE(wcsstr(w, L"~dv"), nullptr);
    DeleteFileW(w);
}

}  // namespace
