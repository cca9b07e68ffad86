/*
 * Lists a fixture folder of known files and compares the names found with expected sets, then
 * tests wildcard and attribute matching directly on strings and bits. A search begins with
 * FindFirstEntry, continues with FindNextEntry while the result is 0, and is closed with EndFind,
 * even when the first call found nothing. The fixture has an entry for the cases a mask tells
 * apart: plain, hidden, read-only and folder.
 */
#include "base/folder_search.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <string>

#include "tests/support/scratch_files.h"
#include "tests/support/test_paths.h"

namespace {

// Collects into a set because the order of folder entries is not guaranteed; the price is that a
// name reported twice would go unnoticed.
std::set<std::wstring> Search(const std::wstring& pattern, uint32_t mask) {
    std::set<std::wstring> names;
    FolderSearch s;
    for (int r = FindFirstEntry(pattern.c_str(), &s, mask); r == 0; r = FindNextEntry(&s)) names.insert(s.name);
    EndFind(&s);
    return names;
}

class FolderSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteBytes(dir.File(L"README"), "r");
        WriteBytes(dir.File(L"a.txt"), "aaa");
        WriteBytes(dir.File(L"h.txt"), "h");
        SetFileAttributesW(dir.File(L"h.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
        WriteBytes(dir.File(L"longname.html"), "<p>");
        WriteBytes(dir.File(L"ro.txt"), "ro");
        SetFileAttributesW(dir.File(L"ro.txt").c_str(), FILE_ATTRIBUTE_READONLY);
        CreateDirectoryW(dir.File(L"sub").c_str(), nullptr);
    }
    // Windows refuses to delete a read-only file, so the attribute is cleared here, before the
    // member dir is destroyed.
    void TearDown() override { SetFileAttributesW(dir.File(L"ro.txt").c_str(), FILE_ATTRIBUTE_NORMAL); }
    ScratchFolder dir;
};

TEST_F(FolderSearchTest, MasksDecideWhatIsListed) {
    std::wstring all = dir.File(L"*.*");
    EXPECT_EQ(Search(all, 0), (std::set<std::wstring>{L"README", L"a.txt", L"longname.html", L"ro.txt"}));
    // Mask 16 adds folders to the files. Only single names are looked up, so entries such as "."
    // and ".." do not disturb the test.
    std::set<std::wstring> withFolders = Search(all, 16);
    EXPECT_TRUE(withFolders.count(L"sub"));
    EXPECT_FALSE(withFolders.count(L"h.txt"));
    EXPECT_TRUE(Search(all, 3).count(L"h.txt"));
    // Long names only: the short alias "LONGNA~1.HTM" must not count.
    EXPECT_TRUE(Search(dir.File(L"*.htm"), 0).empty());
    EXPECT_EQ(Search(dir.File(L"*.html"), 0), (std::set<std::wstring>{L"longname.html"}));
}

TEST_F(FolderSearchTest, SingleNameAndRecordFields) {
    FolderSearch s;
    ASSERT_EQ(FindFirstEntry(dir.File(L"A.TXT").c_str(), &s, 0), 0);
    EXPECT_STREQ(s.name, L"a.txt");
    EXPECT_EQ(s.size, 3u);
    EXPECT_EQ(s.attributes & kDosFolder, 0u);
    // A DOS date keeps the years since 1980 above its low 9 bits, so 20 * 512 = 10240 is less than
    // any date from 2000 on.
    EXPECT_GT(s.date, (2000 - 1980) * 512);
    EXPECT_EQ(FindNextEntry(&s), -1);
    EndFind(&s);
    ASSERT_EQ(FindFirstEntry(dir.File(L"ro.txt").c_str(), &s, 0), 0);
    EXPECT_EQ(s.attributes & kDosReadOnly, kDosReadOnly);
    EndFind(&s);
    EXPECT_EQ(FindFirstEntry(dir.File(L"h.txt").c_str(), &s, 0), -1);
    EndFind(&s);
    EXPECT_EQ(FindFirstEntry(dir.File(L"nothing\\*.*").c_str(), &s, 16), -1);
    EndFind(&s);
    // A zeroed record that never started a search must also be accepted by EndFind.
    FolderSearch never{};
    EndFind(&never);
}

TEST_F(FolderSearchTest, LongNamesAreFoundWhole) {
    // 216 characters, within the 255 that a Windows name may have, with extra dots to show that
    // the name is not cut at the first one.
    std::wstring longName = std::wstring(200, L'n') + L".report.v1.2.txt";
    ASSERT_TRUE(WriteBytes(dir.File(longName.c_str()), "x"));
    EXPECT_EQ(Search(dir.File(L"nnn*.txt"), 0), (std::set<std::wstring>{longName}));
    EXPECT_EQ(Search(dir.File(longName.c_str()), 0), (std::set<std::wstring>{longName}));
}

TEST(FolderSearch, WildcardRules) {
    struct Case {
        const wchar_t* pattern;
        const wchar_t* name;
        int match;
    } cases[] = {
        {L"a*?c", L"abxc", 1}, {L"a*?c", L"ac", 0},      {L"*.", L"README", 1}, {L"*.", L"a.txt", 0},
        {L"*.*", L"README", 1}, {L"*.TXT", L"a.txt", 1},  {L"?.txt", L"ab.txt", 0}, {L"*", L"", 1},
        {L"a?", L"a", 0},       {L"*b*b", L"abcb", 1},    {L"x.v1.2*", L"X.V1.2.exe", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(MatchWildcardName(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
    EXPECT_EQ(AttributesMatch(0, kDosReadOnly | kDosArchive), 1);
    EXPECT_EQ(AttributesMatch(0, kDosHidden), 0);
    EXPECT_EQ(AttributesMatch(3, kDosHidden), 1);
    // Mask 3 covers the DOS bits 1 (read-only) and 2 (hidden); system is 4 and stays excluded.
    EXPECT_EQ(AttributesMatch(3, kDosSystem), 0);
    EXPECT_EQ(AttributesMatch(16, kDosFolder), 1);
    EXPECT_EQ(AttributesMatch(8, 0x40), 1);
}

}  // namespace
