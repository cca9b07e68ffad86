/*
 * Covers the list of named folders: loading and saving it in the settings, its size limit, its
 * popup menu and its dialogs, and then the standard folders. List and settings are process-wide,
 * so the fixture clears the stored sections after each test. Menus are read through a popup hook,
 * dialogs are worked by a DialogDriver, and questions get answers prepared before the dialog runs.
 * Several tests depend on the order in which paths were added or saved.
 */
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "controls/dialog_record.h"
#include "dialogs/quick_path.h"
#include "file_dialog_fixture.h"
#include "shell/menus.h"
#include "services/program_folders.h"
#include "services/settings.h"
#include "tests/support/dialog_driver.h"

namespace {

// Removes the menu hook and drops both settings sections before the base class tears down, so that
// nothing stored by one test reaches the next.
class QuickPaths : public FileDialogTest {
protected:
    void TearDown() override {
        SetPopupMenuHook(nullptr);
        WriteSettingString(SettingId(18348), nullptr, nullptr);
        WriteSettingString(SettingId(16806), nullptr, nullptr);
        FileDialogTest::TearDown();
    }
};

// A missing key reads as "(none)", which sets it apart from a stored empty value.
std::wstring Setting(uint32_t section, const std::wstring& key) {
    wchar_t value[600] = L"";
    GetSettingString(SettingId(section), key.c_str(), L"(none)", value, 600);
    return value;
}

// Filled by ReadMenu and checked after the menu call has returned, when the menu itself may be
// gone.
std::vector<std::wstring> gMenuTexts;
std::vector<UINT> gMenuIds;
// What ReadMenu hands back as the chosen command.
int gMenuAnswer = 0;

// Stands in for the tracked popup, so no user has to choose. It clears the lists first, so they
// hold only the latest menu. A separator shows up as an empty text with id 0.
int ReadMenu(HMENU menu, int) {
    gMenuTexts.clear();
    gMenuIds.clear();
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[100];
        GetMenuEntryText(menu, UINT(i), text, 100, MF_BYPOSITION);
        gMenuTexts.push_back(text);
        gMenuIds.push_back(GetMenuItemID(menu, i));
    }
    return gMenuAnswer;
}

std::vector<std::wstring> HeldNames() {
    std::vector<std::wstring> out;
    for (int i = 0; i < QuickPathCount(); ++i) out.push_back(QuickPathAt(i)->name);
    return out;
}

}  // namespace

// Loading reads both sections in order and skips empty names; saving
// sorts by name, closes the gaps and writes only section 18348.
TEST_F(QuickPaths, SettingsRoundTripSortedWithGapsClosed) {
    // Leaves indices 1 and 2 without a name, and index 1 with a path only. Loading must pass over
    // them and still find index 3.
    WriteSettingString(SettingId(18348), L"QuickPathName0", L"beta");
    WriteSettingString(SettingId(18348), L"QuickPath0", L"C:\\B");
    WriteSettingString(SettingId(18348), L"QuickPathName3", L"Alpha");
    WriteSettingString(SettingId(18348), L"QuickPath3", L"C:\\A");
    WriteSettingString(SettingId(18348), L"QuickPath1", L"C:\\Nameless");
    WriteSettingString(SettingId(16806), L"QuickPathName0", L"gamma");
    WriteSettingString(SettingId(16806), L"QuickPath0", L"C:\\G");
    LoadQuickPaths();
    EXPECT_EQ(HeldNames(), (std::vector<std::wstring>{L"beta", L"Alpha", L"gamma"}));
    SaveQuickPaths();
    // Path and name move together: Alpha goes from index 3 to 0 with C:\A, and beta from 0 to 1
    // with C:\B, which overwrites the nameless path stored there.
    EXPECT_EQ(Setting(18348, L"QuickPathName0"), L"Alpha");
    EXPECT_EQ(Setting(18348, L"QuickPath0"), L"C:\\A");
    EXPECT_EQ(Setting(18348, L"QuickPathName1"), L"beta");
    EXPECT_EQ(Setting(18348, L"QuickPathName2"), L"gamma");
    // Three paths fill indices 0 to 2, so the old entry at index 3 has to be removed, or the next
    // load would read Alpha twice.
    EXPECT_EQ(Setting(18348, L"QuickPathName3"), L"(none)");
    EXPECT_EQ(Setting(18348, L"QuickPath1"), L"C:\\B");
    EXPECT_EQ(Setting(16806, L"QuickPathName0"), L"gamma");  // read, never written
}

// At most 30 are held; a command past the count names none and does nothing.
TEST_F(QuickPaths, ThirtyAtMostAndCommandsPastTheCount) {
    for (int i = 0; i < 31; ++i) {
        const std::wstring name = L"p" + std::to_wstring(i);
        // The 31st call, with i at 30, must report failure. The names differ but the folder is the
        // same, so equal folders are allowed.
        EXPECT_EQ(AddQuickPath(name.c_str(), scratch.c_str()), i < kMaxQuickPaths) << i;
    }
    EXPECT_EQ(QuickPathCount(), kMaxQuickPaths);
    EXPECT_EQ(QuickPathAt(kMaxQuickPaths), nullptr);
    FreeQuickPaths();
    AddQuickPath(L"only", scratch.c_str());
    // With one path held only kQuickPathFirst itself is valid; the next id is already past the
    // count.
    EXPECT_EQ(HandleQuickPathCommand(nullptr, kQuickPathFirst + 1), nullptr);
    EXPECT_EQ(HandleQuickPathCommand(nullptr, kQuickPathFirst + 150), nullptr);
    EXPECT_EQ(QuickPathCount(), 1);
    DeleteQuickPath(FindQuickPath(L"only"));
    EXPECT_EQ(QuickPathCount(), 0);
    EXPECT_EQ(FindQuickPath(L"ONLY"), nullptr);  // names match exactly
}

// The menu read from the tracked popup: the personal folder when none is
// stored, names cut at 42 characters, the add and manage commands.
TEST_F(QuickPaths, TheMenuHoldsThePathsAndTheCommands) {
    SetPopupMenuHook(ReadMenu);
    gMenuAnswer = 0;
    ShowQuickPathMenu(nullptr, nullptr, 15);
    wchar_t personal[261];
    GetPersonalFolder(personal, 261);
    ASSERT_TRUE(personal[0]) << "Wine's Documents folder";
    // One path, a separator and the two commands; the empty text is the separator.
    EXPECT_EQ(gMenuTexts, (std::vector<std::wstring>{L"Personal Folder", L"", L"&Add the Shown Folder",
                                                      L"&Manage Quick Paths..."}));
    EXPECT_EQ(gMenuIds, (std::vector<UINT>{kQuickPathFirst, 0, kQuickPathAdd, kQuickPathManage}));
    EXPECT_EQ(std::wstring(QuickPathAt(0)->path), personal);  // it stays in the list
    const std::wstring fifty(50, L'q');
    AddQuickPath(fifty.c_str(), scratch.c_str());
    ShowQuickPathMenu(nullptr, nullptr, 15);
    // An ASSERT, because the lines below index into the lists.
    ASSERT_EQ(gMenuTexts.size(), 5u);
    EXPECT_EQ(gMenuTexts[1], std::wstring(42, L'q') + L"...");
    // A path's command id is kQuickPathFirst plus its index in the list.
    EXPECT_EQ(gMenuIds[1], kQuickPathFirst + 1);
}

// Dialog 11607 adds the shown folder under a name; renaming onto another
// name asks 18109 and Yes replaces that one. Dialog 11606 deletes after 18111.
TEST_F(QuickPaths, TheAddEditAndManageDialogs) {
    // The dialog takes the current directory as the shown folder when it gets no file dialog, so
    // this must come before it opens.
    SetCurrentDirectoryW(scratch.c_str());
    LoadQuickPaths();
    {
        DialogDriver d;
        d.Then([&](HWND w) {
            EXPECT_EQ(DialogControlText(w, 21), scratch);  // the shown folder
            wchar_t caption[80];
            GetWindowTextW(w, caption, 80);
            EXPECT_STREQ(caption, L"Add Quick Path");
            SendDialogControlMessage(w, 20, WM_SETTEXT, 0, LPARAM(L"work"));
            SaveDialogPng(w, L"file_dialog_quick_path_add.png");
            DialogDriver::Command(w, IDOK);
        });
        d.Run([] { return EditQuickPath(nullptr, kQuickPathAdd, nullptr); });
    }
    AddQuickPath(L"other", L"C:\\");
    SaveQuickPaths();
    // Saving sorts by name: "other" takes index 0 and "work" moves to 1.
    EXPECT_EQ(Setting(18348, L"QuickPathName1"), L"work");
    // Answers for both questions are set up here, though 18111 is asked only later, by the manage
    // dialog.
    AnswerMessages({{18109, IDYES}, {18111, IDYES}});
    {
        DialogDriver d;
        d.Then([](HWND w) {
            SendDialogControlMessage(w, 20, WM_SETTEXT, 0, LPARAM(L"work"));
            SendDialogControlMessage(w, 21, WM_SETTEXT, 0, LPARAM(L"C:\\windows"));
            DialogDriver::Command(w, IDOK);
        });
        d.Run([] { return EditQuickPath(nullptr, kQuickPathManage, FindQuickPath(L"other")); });
    }
    EXPECT_EQ(MessagesAsked(), std::vector<uint32_t>{18109});
    // Yes drops the old "work", and the renamed entry takes its place with the path typed in the
    // dialog: two entries become one.
    EXPECT_EQ(HeldNames(), std::vector<std::wstring>{L"work"});
    EXPECT_EQ(std::wstring(FindQuickPath(L"work")->path), L"C:\\windows");
    {
        DialogDriver d;
        d.Then([](HWND w) {
            EXPECT_EQ(DialogControlText(w, 29), L"C:\\windows");
            SaveDialogPng(w, L"file_dialog_quick_path_manage.png");
            DialogDriver::Command(w, 32);
        });
        // Runs after the delete command has been handled. The list is empty by then, so button 31
        // must be disabled.
        d.Then([](HWND w) {
            EXPECT_FALSE(IsDialogControlEnabled(w, 31));
            DialogDriver::Command(w, IDOK);
        });
        d.Run([] {
            ManageQuickPaths(nullptr);
            return 1;
        });
    }
    EXPECT_EQ(QuickPathCount(), 0);
    // The deletion has reached the settings as well as the list in memory.
    EXPECT_EQ(Setting(18348, L"QuickPathName0"), L"(none)");
}

// Standard folders: from a document's path, and where a dialog starts.
TEST_F(QuickPaths, StandardFoldersFollowThePaths) {
    // The file name is cut off and the closing backslash kept, so "C:\top.qld" below gives "C:\".
    SetStandardFoldersFromPath(nullptr, (scratch + L"\\letter.qld").c_str());
    EXPECT_EQ(std::wstring(StandardFolder(kStandardDocuments)), scratch + L"\\");
    SetStandardFoldersFromPath(nullptr, L"C:\\top.qld");
    EXPECT_EQ(std::wstring(StandardFolder(kStandardDocuments)), L"C:\\");
    SetStandardFolder(kStandardDatabases, scratch.c_str());
    // Reads the folders back from the settings, which shows that setting one also stores it. The
    // folder was given without a closing backslash and comes back with one.
    LoadStandardFolders();
    EXPECT_EQ(std::wstring(StandardFolder(kStandardDatabases)), scratch + L"\\");
    EXPECT_EQ(std::wstring(StandardFolder(7)), L"C:\\");  // any other kind: documents
    SetStandardFolder(kStandardPictures, (scratch + L"\\*.png").c_str());
    DialogItem item = {};
    wchar_t spec[40] = L"";
    item.flags = 16;
    item.text = spec;
    // Matches the 40 characters of spec, the buffer that receives the pattern.
    item.decimals = 40;
    // Splits the stored "folder\*.png": the folder becomes the current directory and the pattern
    // goes into the item's text.
    EnterStandardFolder(&item, 0);
    EXPECT_STREQ(spec, L"*.png");
    wchar_t now[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, now);
    EXPECT_EQ(std::wstring(now), scratch);
    // The standard folders outlive the test, so all four kinds are pointed back at the personal
    // folder.
    for (int kind : {1, 2, 3, 4}) SetStandardFolder(kind, GetProgramFolder(kFolderPersonal));
}
