// Temporary picture files: bytes from inside a file copied into a file of
// their own, and every failure leaving no file behind.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "tests/support/scratch_files.h"
#include "tests/support/test_paths.h"
#include "view/temp_picture_files.h"

namespace {

// Counts the files in the temp folder whose names start with ~QLP. Files left there by other runs
// are counted too, so only the difference between two calls means something.
int TempPictureFiles() {
    wchar_t folder[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, folder);
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((std::wstring(folder) + L"~QLP*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return 0;
    int n = 0;
    // FindFirstFileW has already delivered the first match, so it is counted before the next one
    // is asked for.
    do ++n;
    while (FindNextFileW(h, &found));
    FindClose(h);
    return n;
}

}  // namespace

TEST(TempPictureFiles, CopiesTheRangeAndFailuresLeaveNoFile) {
    ScratchFolder folder;
    const std::wstring source = folder.File(L"doc.qld");
    ASSERT_TRUE(WriteBytes(source, "0123456789abcdefghij"));
    const int before = TempPictureFiles();

    wchar_t path[261];
    wcscpy(path, source.c_str());
    // The path is both input and output: it names the source going in and the new file coming out.
    // Offset 10, length 6 of the 20 bytes gives "abcdef".
    ASSERT_EQ(ExtractToTempPicture(path, 10, 6), 0);
    EXPECT_NE(std::wstring(path), source);
    EXPECT_NE(std::wstring(path).find(L"~QLP"), std::wstring::npos);
    EXPECT_EQ(ReadBytes(path), "abcdef");
    // Removed here, or the closing comparison with the earlier count would be one too high.
    DeleteFileW(path);

    const struct {
        // Against 20 bytes: a start past the end, two ranges ending at 21, a negative offset and a
        // negative length.
        int32_t offset, length;
    } past[] = {{21, 1}, {15, 6}, {0, 21}, {-1, 2}, {5, -1}};
    for (const auto& c : past) {
        wcscpy(path, source.c_str());
        EXPECT_EQ(ExtractToTempPicture(path, c.offset, c.length), 16170) << c.offset << " " << c.length;
        EXPECT_EQ(std::wstring(path), source) << "the path is left alone";
    }
    wcscpy(path, folder.File(L"missing.qld").c_str());
    EXPECT_EQ(ExtractToTempPicture(path, 0, 1), 16143);
    EXPECT_EQ(TempPictureFiles(), before) << "no temporary file stays behind";

    wchar_t name[MAX_PATH + 16];
    ASSERT_EQ(MakeTempPictureName(name), 1);
    EXPECT_EQ(GetFileAttributesW(name), INVALID_FILE_ATTRIBUTES) << "only the name is reserved";
}
