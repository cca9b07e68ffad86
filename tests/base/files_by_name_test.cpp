/*
 * Runs the by-name file and folder functions against real files, with a scratch folder of its own
 * in each test, and compares return values with what is then found on disk. The result conventions
 * differ: existence checks, copies and folder creation answer 1 or 0, while access checks, rename,
 * remove and the info query answer 0 or -1. Contents are read back after refused operations too,
 * so a refusal that damages a file also fails. The folder tree test touches the process-wide
 * current folder and therefore saves it and sets it back between steps.
 */
#include "base/files_by_name.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "base/file_layer.h"
#include "base/text_file.h"
#include "tests/support/scratch_files.h"
#include "tests/support/test_paths.h"

namespace {

// The destructor puts the folder back even when a failed ASSERT leaves the test early, so later
// tests in the same process start where they expect to.
struct KeepCurrentFolder {
    wchar_t saved[MAX_PATH + 1];
    KeepCurrentFolder() { GetCurrentDirectoryW(MAX_PATH + 1, saved); }
    ~KeepCurrentFolder() { SetCurrentDirectoryW(saved); }
};

std::wstring CurrentFolder() {
    wchar_t folder[MAX_PATH + 1];
    GetCurrentDirectoryW(MAX_PATH + 1, folder);
    return folder;
}

TEST(FilesByName, ExistenceAttributesAndAccess) {
    ScratchFolder dir;
    std::wstring plain = dir.File(L"plain.txt"), hidden = dir.File(L"hidden.txt"), system = dir.File(L"sys.txt");
    std::wstring folder = dir.File(L"folder");
    WriteBytes(plain, "p");
    WriteBytes(hidden, "h");
    WriteBytes(system, "s");
    SetFileAttributesByName(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN);
    SetFileAttributesByName(system.c_str(), FILE_ATTRIBUTE_SYSTEM);
    CreateDirectoryW(folder.c_str(), nullptr);
    EXPECT_EQ(FileExists(plain.c_str()), 1);
    EXPECT_EQ(FileExists(hidden.c_str()), 1);
    // System files and folders do not count as existing files, whereas the hidden file above does.
    EXPECT_EQ(FileExists(system.c_str()), 0);
    EXPECT_EQ(FileExists(folder.c_str()), 0);
    // The name may hold wildcards: one match is enough, here plain.txt or hidden.txt.
    EXPECT_EQ(FileExists(dir.File(L"*.txt").c_str()), 1);
    EXPECT_EQ(FolderExists(folder.c_str()), 1);
    EXPECT_EQ(FolderExists((folder + L"\\").c_str()), 1);
    EXPECT_EQ(FolderExists(plain.c_str()), 0);
    EXPECT_EQ(FolderExists(L"C:"), 1);
    EXPECT_EQ(FolderExists(L"C:\\"), 1);
    // GetLogicalDrives gives A: bit 0, so Q: is bit 16. The expected value is worked out at run
    // time because some machines do have a drive Q:.
    EXPECT_EQ(FolderExists(L"Q:\\"), GetLogicalDrives() & (1u << 16) ? 1 : 0);
    EXPECT_EQ(FolderExists(L".."), 1);
    EXPECT_EQ(FolderExists(L""), 0);
    EXPECT_EQ(GetFileAttributesByName(hidden.c_str()) & FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(GetFileAttributesByName(dir.File(L"none").c_str()), -1);

    EXPECT_EQ(CheckFileAccess(plain.c_str(), 0), 0);
    EXPECT_EQ(CheckFileAccess(plain.c_str(), 6), 0);
    EXPECT_EQ(CheckFileAccess(dir.File(L"none").c_str(), 4), -1);
    // The same file has just passed with 6, so it is the mode 3 itself that is refused and not the
    // file.
    EXPECT_EQ(CheckFileAccess(plain.c_str(), 3), -1);
    FileObject* holder = FileOpen(plain.c_str(), L"wb");  // others may not even read
    EXPECT_EQ(CheckFileAccess(plain.c_str(), 4), -1);
    FileClose(holder);
}

TEST(FilesByName, InfoTimesAndTexts) {
    ScratchFolder dir;
    std::wstring path = dir.File(L"dated.txt");
    WriteBytes(path, std::string(1234, 'd'));
    int32_t created = 1000000000, written = 1100000000;
    // Times are seconds since 1970 in universal time, passed by pointer; the null pointer leaves
    // the access time out of the call.
    ASSERT_EQ(SetFileTimes(path.c_str(), &created, &written, nullptr), 1);
    int32_t c = 0, w = 0, a = 0;
    ASSERT_EQ(GetFileTimes(path.c_str(), &c, &w, &a), 1);
    // Wine keeps no creation time of its own on Unix file systems.
    EXPECT_EQ(w, written);
    FileInfo info;
    ASSERT_EQ(GetFileInfoByName(path.c_str(), &info), 0);
    EXPECT_EQ(info.size, 1234u);
    // The whole value is compared, so any further bit set beside 0x8000 fails here.
    EXPECT_EQ(info.mode, 0x8000);
    EXPECT_EQ(info.linkCount, 1);
    // Local calendar: off from universal time by the zone, never by more than a day.
    EXPECT_LE(std::abs(info.modificationTime - written), 86400);
    EXPECT_EQ(GetFileModifiedStamp(path.c_str()), info.modificationTime);
    EXPECT_EQ(GetFileSizeByName(path.c_str()), 1234u);
    EXPECT_EQ(GetFileSizeByName(dir.File(L"none").c_str()), 0u);
    FileInfo none;
    EXPECT_EQ(GetFileInfoByName(dir.File(L"none").c_str(), &none), -1);
    FileObject* f = FileOpen(path.c_str(), L"rb");
    // Reuses the record of the failed lookup, so the size of 1234 below must come from the open
    // file.
    EXPECT_EQ(GetFileInfoOfFileObject(f, &none), 0);
    EXPECT_EQ(none.size, 1234u);
    FileClose(f);

    wchar_t date[16], time[16];
    GetFileDateTimeText(path.c_str(), date, time);
    EXPECT_EQ(wcslen(date), 10u);
    EXPECT_EQ(date[2], L'.');
    EXPECT_EQ(std::wstring(date).substr(6), L"2004");  // 2004-11-09 in every zone
    EXPECT_EQ(time[2], L':');
    // These two take the output buffer first, unlike GetFileDateTimeText. The buffers still hold
    // the texts from above, so "-" proves that a missing file overwrites them.
    GetFileDateText(date, dir.File(L"none").c_str());
    GetFileTimeText(time, dir.File(L"none").c_str());
    EXPECT_STREQ(date, L"-");
    EXPECT_STREQ(time, L"-");
    FILETIME ft;
    EXPECT_EQ(TimeValueToFileTimePtr(nullptr, &ft), nullptr);
    int32_t zero = 0;
    TimeValueToFileTimePtr(&zero, &ft);
    // FILETIME counts units of 100 ns from 1601-01-01. 1970-01-01 lies 11644473600 seconds later,
    // which makes 116444736000000000 units or 0x019DB1DED53E8000, split here into its high and low
    // halves.
    EXPECT_EQ(ft.dwHighDateTime, 0x019DB1DEu);
    EXPECT_EQ(ft.dwLowDateTime, 0xD53E8000u);
}

TEST(FilesByName, CopyMoveRenameRemove) {
    ScratchFolder dir;
    std::wstring src = dir.File(L"src.bin"), dst = dir.File(L"dst.bin"), other = dir.File(L"other.bin");
    std::string data(5000, 0);
    // 7 is odd, so i * 7 cut to a byte runs through all 256 values before it repeats. Zero bytes,
    // line ends and 0x1A are among them, which a text-mode or string-based copy would alter.
    for (size_t i = 0; i < data.size(); ++i) data[i] = char(i * 7);
    WriteBytes(src, data);
    int32_t written = 1200000000;
    SetFileTimes(src.c_str(), nullptr, &written, nullptr);
    EXPECT_EQ(CopyFileContents(src.c_str(), dst.c_str(), 0), 1);
    EXPECT_EQ(ReadBytes(dst), data);
    int32_t w = 0;
    GetFileTimes(dst.c_str(), nullptr, &w, nullptr);
    // The copy takes over the modification time of its source instead of the time of copying.
    EXPECT_EQ(w, written);
    // Onto itself, even spelled otherwise: refused, the file stays whole.
    EXPECT_EQ(CopyFileContents(src.c_str(), (dir.Path() + L"\\.\\SRC.BIN").c_str(), 0), 0);
    EXPECT_EQ(ReadBytes(src), data);
    WriteBytes(other, "keep me");
    // A last argument of 1 keeps an existing target: the move is refused and both files stay. The
    // same move with 0 further down replaces the target and removes the source.
    EXPECT_EQ(MoveFileByCopy(src.c_str(), other.c_str(), 1), 0);
    EXPECT_EQ(ReadBytes(other), "keep me");
    EXPECT_EQ(ReadBytes(src), data);
    // A missing source has to be noticed before the target is opened for writing, because opening
    // would already empty it.
    EXPECT_EQ(CopyFileContents(dir.File(L"none").c_str(), other.c_str(), 0), 0);
    EXPECT_EQ(ReadBytes(other), "keep me");
    // A read-only target is not overwritten.
    SetFileAttributesW(other.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(CopyFileContents(src.c_str(), other.c_str(), 0), 0);
    // The attribute must go again, since the move below is meant to replace this very file.
    SetFileAttributesW(other.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadBytes(other), "keep me");

    EXPECT_EQ(MoveFileByCopy(src.c_str(), other.c_str(), 0), 1);
    EXPECT_FALSE(PathPresent(src));
    EXPECT_EQ(ReadBytes(other), data);
    EXPECT_EQ(RenameFile(other.c_str(), src.c_str()), 0);
    EXPECT_EQ(RenameFile(other.c_str(), src.c_str()), -1);
    EXPECT_EQ(RemoveFile(src.c_str()), 0);
    EXPECT_EQ(RemoveFile(src.c_str()), -1);
}

TEST(FilesByName, CompoundFileIsCopiedWhole) {
    ScratchFolder dir;
    std::wstring doc = dir.File(L"doc.stg"), copy = dir.File(L"copy.stg");
    FileObject* w = FileOpen(doc.c_str(), L"ws");
    ASSERT_NE(w, nullptr);
    FileWrite("content", 1, 7, w);
    FileCommit(w);
    FileClose(w);
    EXPECT_EQ(CopyFileContents(doc.c_str(), copy.c_str(), 0), 1);
    // Compares the raw bytes on disk and not the text read through a FileObject, so everything
    // stored around the seven content bytes has to match as well.
    EXPECT_EQ(ReadBytes(copy), ReadBytes(doc));
}

TEST(FilesByName, FolderTrees) {
    KeepCurrentFolder keep;
    ScratchFolder dir;
    std::wstring before = CurrentFolder();
    // Three levels are missing at once, and the blank and the dots in the first check that a
    // folder name is not cut at either.
    std::wstring deep = dir.File(L"a b.v1.2\\c\\d");
    EXPECT_EQ(CreateFolder(dir.File(L"one").c_str(), 0), 1);
    EXPECT_EQ(CurrentFolder(), before);
    EXPECT_EQ(CreateFolder(dir.File(L"one").c_str(), 0), 0);
    EXPECT_EQ(CreateFolder(dir.File(L"w*").c_str(), 0), 0);
    EXPECT_EQ(CreateFolderTree(deep.c_str(), 0), 1);
    EXPECT_EQ(FolderExists(deep.c_str()), 1);
    // An existing tree gives 0 here, while CreateFolderPath below gives 1 for a path already
    // there. Swapping one for the other therefore changes what a caller's check means.
    EXPECT_EQ(CreateFolderTree(deep.c_str(), 0), 0);
    // Set explicitly so that the steps below do not depend on where CreateFolderTree left the
    // current folder.
    SetCurrentDirectoryW(before.c_str());
    EXPECT_EQ(CreateFolderPath(dir.File(L"p\\q\\r").c_str()), 1);
    EXPECT_EQ(FolderExists(dir.File(L"p\\q\\r").c_str()), 1);
    EXPECT_EQ(CreateFolderPath(dir.File(L"p\\q\\r").c_str()), 1);  // already there
    WriteBytes(dir.File(L"p\\file"), "x");
    EXPECT_EQ(CreateFolderPath(dir.File(L"p\\file").c_str()), 0);  // a file is in the way
    EXPECT_EQ(CreateFolderPath(L"relative\\x"), 0);
    EXPECT_EQ(RemoveFolder(dir.File(L"p").c_str()), -1);  // not empty

    // A tree with files, a dot folder and a hidden folder.
    std::wstring src = dir.File(L"src");
    CreateFolderPath((src + L"\\sub").c_str());
    CreateFolderPath((src + L"\\.git").c_str());
    CreateFolderPath((src + L"\\hid").c_str());
    SetFileAttributesW((src + L"\\hid").c_str(), FILE_ATTRIBUTE_HIDDEN);
    WriteBytes(src + L"\\top.txt", "top");
    WriteBytes(src + L"\\sub\\inner.txt", "inner");
    std::wstring target = dir.File(L"copy");
    CreateFolderPath(target.c_str());
    std::wstring logPath = dir.File(L"copy.log");
    TextFile* log = OpenTextFile(logPath.c_str(), kTextWrite | kTextNoLineEnd);
    // The target comes before the source, the reverse of CopyFileContents. As the calls below
    // show, the three flags after the log mean move, keep existing files, and ask before
    // overwriting.
    EXPECT_EQ(CopyFolderTree(target.c_str(), src.c_str(), log, 0, 0, 0), 1);
    // The log is closed before it is read back, so that no line is still waiting in a buffer.
    CloseTextFile(log);
    EXPECT_EQ(ReadBytes(target + L"\\top.txt"), "top");
    EXPECT_EQ(ReadBytes(target + L"\\sub\\inner.txt"), "inner");
    EXPECT_FALSE(PathPresent(target + L"\\.git"));
    EXPECT_FALSE(PathPresent(target + L"\\hid"));
    std::string logText = ReadBytes(logPath);
    EXPECT_NE(logText.find("top.txt*0\n"), std::string::npos);
    // Keeping existing files makes the result 0 and leaves them alone.
    WriteBytes(target + L"\\top.txt", "changed");
    EXPECT_EQ(CopyFolderTree(target.c_str(), src.c_str(), nullptr, 0, 1, 0), 0);
    EXPECT_EQ(ReadBytes(target + L"\\top.txt"), "changed");
    // Asking without an answer (no question text to show) leaves the file too.
    EXPECT_EQ(CopyFolderTree(target.c_str(), src.c_str(), nullptr, 0, 0, 1), 0);
    EXPECT_EQ(ReadBytes(target + L"\\top.txt"), "changed");
    // Moving empties the source.
    std::wstring moved = dir.File(L"moved");
    CreateFolderPath(moved.c_str());
    EXPECT_EQ(CopyFolderTree(moved.c_str(), src.c_str(), nullptr, 1, 0, 0), 1);
    EXPECT_EQ(ReadBytes(moved + L"\\sub\\inner.txt"), "inner");
    // Only the entries that were copied are checked as gone; nothing is asserted about .git and
    // hid, which the copy passes over.
    EXPECT_FALSE(PathPresent(src + L"\\sub"));
    EXPECT_FALSE(PathPresent(src + L"\\top.txt"));
    // Windows does not remove a folder that is a process's current folder, so step out of the tree
    // before deleting it.
    SetCurrentDirectoryW(before.c_str());
    EXPECT_EQ(DeleteFolderTree(target.c_str()), 1);
    EXPECT_FALSE(PathPresent(target));
}

// Asking for a name must not change the disk. Both halves are needed: a function that always
// created and then deleted the file would pass the first and destroy the file of the second.
TEST(FilesByName, ShellDisplayNameLeavesNothingBehind) {
    ScratchFolder dir;
    std::wstring missing = dir.File(L"not here.qld");
    wchar_t name[261];
    GetShellDisplayName(missing.c_str(), name);
    EXPECT_GT(wcslen(name), 0u);
    EXPECT_FALSE(PathPresent(missing));
    std::wstring present = dir.File(L"here.txt");
    WriteBytes(present, "keep");
    GetShellDisplayName(present.c_str(), name);
    EXPECT_EQ(ReadBytes(present), "keep");
}

}  // namespace
