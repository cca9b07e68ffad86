// Recent files: the list in the settings and the File menu's entries.
#include <windows.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "docmodel/document.h"
#include "view/document_life.h"
#include "shell/document_load.h"
#include "shell/menus.h"
#include "shell/recent_files.h"
#include "services/settings.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

namespace {

// Gives each test a settings file of its own in a scratch folder. An entry is stored under
// HistoryFile0, HistoryFile1 and so on as "type,path", and the helpers read and write those keys
// directly, past the recent-files code under test.
class RecentFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(texts.Loaded());
        SetSettingsFilePath(folder.File(L"qlvconfig.ini").c_str());
    }
    void TearDown() override {
        // Flushed while the path still names the scratch file, before that path is cleared and the
        // folder goes.
        FlushIniFiles();
        SetSettingsFilePath(L"");
    }
    std::wstring Place(int i) {
        wchar_t key[24], value[300] = L"";
        swprintf(key, 24, L"HistoryFile%d", i);
        GetSettingString(SettingId(kRecentSection), key, L"", value, 300);
        return value;
    }
    void Store(int i, const wchar_t* value) {
        wchar_t key[24];
        swprintf(key, 24, L"HistoryFile%d", i);
        WriteSettingString(SettingId(kRecentSection), key, value);
    }
    std::wstring Label(HMENU menu, int position) {
        wchar_t text[200] = L"";
        GetMenuEntryText(menu, UINT(position), text, 200, MF_BYPOSITION);
        return text;
    }
    ShippedTexts texts;
    ScratchFolder folder;
};

}  // namespace

TEST_F(RecentFiles, OpeningPutsAFileOnTopOnce) {
    // The count is written before LoadRecentFileCount, which reads it and returns it.
    WriteSettingInt(SettingId(kRecentSection), SettingId(18357), 3);
    EXPECT_EQ(LoadRecentFileCount(), 3);
    Store(0, L"0,C:\\a.qld");
    Store(1, L"no comma here");  // dropped
    Store(2, L"2,C:\\B.qld");
    Store(3, L"0,C:\\d.qld");  // beyond the count: neither read nor written
    Store(4, L"0,C:\\e.qld");
    // With a count of 3 only places 0 to 2 take part. The new entry goes to place 0 and a.qld
    // moves to 1; the entry without a comma and the old one for b are dropped, which leaves place
    // 2 empty.
    AddRecentFile(L"c:\\b.QLD", 5);
    EXPECT_EQ(Place(0), L"5,c:\\b.QLD");
    EXPECT_EQ(Place(1), L"0,C:\\a.qld");  // the old entry of b went (case ignored)
    EXPECT_EQ(Place(2), L"");
    EXPECT_EQ(Place(3), L"0,C:\\d.qld");
    wchar_t path[261];
    int type = -1;
    HMENU menu = CreatePopupMenu();
    AppendMenuEntry(menu, MF_STRING, 5601, L"&Open...", nullptr);
    BuildRecentFilesMenu(menu);
    EXPECT_EQ(GetMenuItemCount(menu), 4);  // Open, separator, two entries
    EXPECT_EQ(Label(menu, 2), L"&1 c:\\b.QLD");
    // Menu ids start at 1020 for the first entry. With two entries 1021 is the last, so 1022 gives
    // false, a null path or no entry, depending on the call.
    EXPECT_TRUE(GetRecentFile(1020, path, 261, &type));
    EXPECT_STREQ(path, L"c:\\b.QLD");
    EXPECT_EQ(type, 5);
    EXPECT_FALSE(GetRecentFile(1022, path, 261, &type));
    EXPECT_STREQ(GetRecentFilePath(1021), L"C:\\a.qld");
    EXPECT_EQ(GetRecentFileType(1021), 0);
    EXPECT_EQ(GetRecentFilePath(1022), nullptr);
    EXPECT_EQ(GetRecentFileType(1020), 5);
    // The document code's record goes on top the same way.
    RecentFileRecord record = {7, L"C:\\a.qld"};
    // The file is already at place 1 with type 0. It moves to the top with the record's type 7 and
    // b slips to place 1, so the list still has two entries.
    AddRecentFileRecord(&record);
    EXPECT_EQ(Place(0), L"7,C:\\a.qld");
    EXPECT_EQ(Place(1), L"5,c:\\b.QLD");
    // The result counts the file entries only; the separator is removed with them but not counted.
    EXPECT_EQ(RemoveRecentFileItems(menu), 2);
    EXPECT_EQ(GetMenuItemCount(menu), 1);  // the separator went too
    DestroyOwnMenu(menu);
}

TEST_F(RecentFiles, MenuEntriesNumberedWithTheirMnemonicAndAmpersandsDoubled) {
    // Nothing is stored in the new settings file, so this is the default count.
    EXPECT_EQ(LoadRecentFileCount(), 10);
    for (int i = 0; i < 10; ++i) {
        const std::wstring value = L"0,C:\\R&D\\file" + std::to_wstring(i) + L".qld";
        Store(i, value.c_str());
    }
    HMENU menu = CreatePopupMenu();
    AppendMenuEntry(menu, MF_STRING, 5601, L"&Open...", nullptr);
    BuildRecentFilesMenu(menu);
    BuildRecentFilesMenu(menu);  // rebuilt, not added twice
    // Open, the separator and ten entries; a second build that didn't first remove the old entries
    // would give more.
    ASSERT_EQ(GetMenuItemCount(menu), 12);
    // A single ampersand in a menu text underlines the next letter, so the one in the path is
    // doubled to be shown as itself.
    EXPECT_EQ(Label(menu, 2), L"&1 C:\\R&&D\\file0.qld");
    // The tenth entry takes the digit 0, to keep its mnemonic a single key, and its id is 1020 + 9
    // = 1029.
    EXPECT_EQ(Label(menu, 11), L"&0 C:\\R&&D\\file9.qld");
    EXPECT_EQ(GetMenuItemID(menu, 11), 1029u);
    DestroyOwnMenu(menu);
}

TEST_F(RecentFiles, MissingFilesLeaveTheListWhenChecked) {
    const std::wstring kept = folder.File(L"kept.qld");
    WriteBytesFile(kept, {1, 2, 3});
    // Setting 18358 turns on the check that files exist; it is off again at the end of the test.
    WriteSettingInt(SettingId(kRecentSection), SettingId(18358), 1);
    LoadRecentFileCount();
    Store(0, (L"0," + folder.File(L"gone.qld")).c_str());
    Store(1, (L"0," + kept).c_str());
    HMENU menu = CreatePopupMenu();
    AppendMenuEntry(menu, MF_STRING, 5601, L"&Open...", nullptr);
    BuildRecentFilesMenu(menu);
    // Open, the separator and one entry, since gone.qld was never created. The file kept was
    // stored at place 1 but is now numbered 1 with id 1020, so label, id and path agree.
    ASSERT_EQ(GetMenuItemCount(menu), 3);  // the numbering closes up
    EXPECT_EQ(Label(menu, 2).substr(0, 3), L"&1 ");
    wchar_t path[261];
    // The type may be left out by passing null.
    EXPECT_TRUE(GetRecentFile(1020, path, 261, nullptr));
    EXPECT_EQ(std::wstring(path), kept);
    DestroyOwnMenu(menu);
    WriteSettingInt(SettingId(kRecentSection), SettingId(18358), 0);
}

// A closed document joins the list by its source and type; one read from a
// temporary copy is listed by its own name.
TEST_F(RecentFiles, AClosedDocumentIsListedByItsFileNotItsTemporaryCopy) {
    WriteSettingInt(SettingId(kRecentSection), SettingId(18357), 4);
    ASSERT_EQ(LoadRecentFileCount(), 4);
    Document* doc = NewDocument(nullptr, 0);
    ASSERT_TRUE(doc);
    const struct {
        const wchar_t *fileName, *sourcePath;
        int16_t type;
        const wchar_t* listed;
    } cases[] = {
        {L"C:\\docs\\memo.rtf", L"C:\\docs\\memo.rtf", 4, L"4,C:\\docs\\memo.rtf"},
        {L"C:\\docs\\report.doc", L"C:\\temp\\~wd1234.TMP", 2, L"2,C:\\docs\\report.doc"},
        {L"", L"", 0, L"2,C:\\docs\\report.doc"},  // untitled: nothing listed
    };
    // One document is reused with other names. The memo's source is its own file; the report's
    // source is a .TMP file, so its file name is listed instead. The number before the comma is
    // the requested type.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sourcePath);
        wcscpy(doc->fileName, c.fileName);
        wcscpy(doc->sourcePath, c.sourcePath);
        doc->requestedType = c.type;
        // The untitled document also returns 1, so the result doesn't tell whether something was
        // listed; place 0 still holding the report does.
        EXPECT_EQ(1, AddDocumentToRecentFiles(doc, nullptr, 1));
        EXPECT_EQ(Place(0), c.listed);
    }
    FreeDocument(doc);
}
