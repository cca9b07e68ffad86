/*
 * Drives the program's own file dialog with queued steps and checks the parameter block, the
 * messages asked and the files on disk. A test fills a block with Prepare, queues lambdas on a
 * driver and calls Run with a lambda that opens the dialog. The lambdas capture locals by
 * reference, which holds because Run is called while those locals are still alive. Inside a step
 * RunningOwnFileDialog gives access to the dialog's state, and a test whose dialog isn't ended by
 * a choice queues a step that cancels it.
 */
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "controls/combo_box.h"
#include "controls/list_box.h"
#include "controls/list_header.h"
#include "controls/dialog_record.h"
#include "dialogs/file_dialog.h"
#include "dialogs/own_file_dialog.h"
#include "dialogs/quick_path.h"
#include "file_dialog_fixture.h"
#include "services/help_context.h"
#include "services/settings.h"
#include "tests/support/dialog_driver.h"

namespace {

class OwnDialog : public FileDialogTest {
protected:
    void SetUp() override {
        FileDialogTest::SetUp();
        SetUseSystemFileDialog(0);
    }
    void TearDown() override {
        // The choice of dialog is a setting of the whole process, so it goes back to 1 for the
        // tests that run after this one.
        SetUseSystemFileDialog(1);
        FileDialogTest::TearDown();
    }
};

// The order of gTypes fixes the type indexes used in the tests: 0 is text, 1 viewer, 2 all files.
// The arrays are writable because gTypes holds non-const pointers.
wchar_t gText[] = L"Text files (*.txt)";
// Two patterns in one type: an open tries them as extensions, so "c" finds c.dot, while a save
// takes the first, so "new" becomes new.qld.
wchar_t gViewer[] = L"Viewer files   (*.qld;*.dot)";
wchar_t gAll[] = L"All files (*.*)";
wchar_t* gTypes[] = {gText, gViewer, gAll};

// Sets what the tests have in common. The remaining fields keep what InitFileDialogParams gives
// them, so a test that needs others, such as multiSelect or fileName, must set them after this
// call.
void Prepare(FileDialogParams* b, int kind, const std::wstring& folder) {
    InitFileDialogParams(b);
    b->templateId = kind;
    b->isOpenDialog = !IsSaveFileDialogKind(kind);
    b->filters = gTypes;
    b->filterCount = 3;
    wcscpy(b->initialFolder, folder.c_str());
}

void TypeName(HWND w, const wchar_t* text) {
    SendDialogControlMessage(w, kOwnName, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

// Changes the selection and then sends the selection notification itself, so that the dialog's
// command handler runs as it would for a choice made by the user.
void PickOwnType(HWND w, int index) {
    SendDialogControlMessage(w, kOwnTypes, kCbSetCurrent, WPARAM(index), 0);
    SendMessageW(w, WM_COMMAND, MAKEWPARAM(kOwnTypes, kCnSelection), 0);
}

std::wstring NameField(HWND w) { return DialogControlText(w, kOwnName); }

}  // namespace

// What the name field resolves to: relative names against the selected
// folder, "." and "..", quotes, folders and patterns that keep the dialog
// open, names missing in an open kind, extensions of the open and save kinds
// and the replace question.
TEST_F(OwnDialog, TheNameFieldResolvesByTheTable) {
    // 144 characters with blanks and accented letters, below the 255 that a single file name may
    // have on NTFS.
    const std::wstring longName = std::wstring(130, L'n') + L" \u00e9t\u00e9 blank.txt";
    MakeFolder(L"sub");
    MakeFile(L"b.txt", 3);
    MakeFile(L"sub\\x.txt", 3);
    MakeFile(L"c.dot", 3);
    MakeFile(L"b.qld", 3);
    MakeFile(longName, 3);
    MakeFolder(L"hid");
    // A hidden folder must still open when its name is typed, which the row for "hid" checks.
    SetFileAttributesW(Path(L"hid").c_str(), FILE_ATTRIBUTE_HIDDEN);
    // The last part of the scratch path. It lets one row climb out with ".." and come back:
    // "..\<leaf>\b.txt" must end at b.txt in the scratch folder.
    const std::wstring leaf = scratch.substr(scratch.rfind(L'\\') + 1);
    enum Outcome { kChosen, kStays };
    // One typed name and what must come of it. The files made above decide the rows: "b" saved as
    // type 1 becomes b.qld, which exists, so 18090 is asked and the answer decides between staying
    // and ending; "new.txt" keeps its own extension although type 1 is picked.
    const struct Case {
        int kind;
        int type;  // -1: leave the type
        std::wstring typed;
        Outcome outcome;
        std::wstring path;    // chosen: the path; stays: the folder shown
        std::wstring shown;   // stays: the name field afterwards
        uint32_t message;     // the message asked, 0 none
        int answer;
    } cases[] = {
        {kFileDialogInsertFile, -1, L"b.txt", kChosen, Path(L"b.txt"), L"", 0, 0},
        {kFileDialogInsertFile, -1, L"sub\\..\\b.txt", kChosen, Path(L"b.txt"), L"", 0, 0},
        {kFileDialogInsertFile, -1, L".\\sub\\.\\x.txt", kChosen, Path(L"sub\\x.txt"), L"", 0, 0},
        {kFileDialogInsertFile, -1, L"..\\" + leaf + L"\\b.txt", kChosen, Path(L"b.txt"), L"", 0, 0},
        {kFileDialogInsertFile, -1, L"\"b.txt\"", kChosen, Path(L"b.txt"), L"", 0, 0},
        {kFileDialogInsertFile, -1, Path(L"sub\\x.txt"), kChosen, Path(L"sub\\x.txt"), L"", 0, 0},
        {kFileDialogInsertFile, -1, longName, kChosen, Path(longName), L"", 0, 0},
        {kFileDialogInsertFile, -1, L"sub", kStays, Path(L"sub"), L"", 0, 0},
        {kFileDialogInsertFile, -1, L"hid", kStays, Path(L"hid"), L"", 0, 0},
        {kFileDialogInsertFile, -1, L"*.qld", kStays, scratch, L"*.qld", 0, 0},
        {kFileDialogInsertFile, 2, L"sub\\*.txt", kStays, Path(L"sub"), L"*.txt", 0, 0},
        {kFileDialogInsertFile, -1, L"missing.txt", kStays, scratch, L"missing.txt", 18463, 0},
        {kFileDialogInsertFile, 1, L"c", kChosen, Path(L"c.dot"), L"", 0, 0},
        {kFileDialogSaveDocument, 1, L"new", kChosen, Path(L"new.qld"), L"", 0, 0},
        {kFileDialogSaveDocument, 1, L"new.txt", kChosen, Path(L"new.txt"), L"", 0, 0},
        {kFileDialogSaveDocument, 1, L"b", kStays, scratch, L"b", 18090, IDNO},
        {kFileDialogSaveDocument, 1, L"b", kChosen, Path(L"b.qld"), L"", 18090, IDYES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "typed " << std::string(c.typed.begin(), c.typed.end()));
        // Rows without a message put a harmless {0, 0} pair in the table. A question they don't
        // expect is then answered IDNO and recorded, and the check for an empty list below catches
        // it.
        AnswerMessages({{c.message, c.answer}});
        FileDialogParams block;
        Prepare(&block, c.kind, scratch);
        DialogDriver d;
        // Picking the type is a step of its own ahead of the typing, because the type decides
        // which extension a bare name gets.
        if (c.type >= 0) d.Then([&](HWND w) { PickOwnType(w, c.type); });
        d.Then([&](HWND w) {
            TypeName(w, c.typed.c_str());
            DialogDriver::Command(w, IDOK);
        });
        // A chosen name ends the dialog at IDOK, so no further step is queued for it. A row that
        // stays needs this one, both to look at the dialog while it is alive and to close it.
        if (c.outcome == kStays) {
            d.Then([&](HWND w) {
                OwnFileDialog* o = RunningOwnFileDialog();
                ASSERT_TRUE(o);
                EXPECT_EQ(std::wstring(o->currentFolder), c.path);
                EXPECT_EQ(NameField(w), c.shown);
                // For a typed pattern the type list follows. No type consists of "*.qld" alone,
                // but the viewer type contains it, giving 1. "*.txt" is exactly the text type,
                // giving 0 even though that row first picked type 2.
                if (c.typed.find(L'*') != std::wstring::npos) {
                    EXPECT_EQ(std::wstring(o->typedSpec), c.shown);
                    // The first type whose list is the pattern, else the last holding it.
                    EXPECT_EQ(o->SelectedType(), c.shown == L"*.qld" ? 1 : 0);
                }
                DialogDriver::Command(w, IDCANCEL);
            });
        }
        const int result = d.Run([&] { return RunFileDialog(nullptr, &block); });
        EXPECT_EQ(result, c.outcome == kChosen ? kFileDialogChosen : kFileDialogCancelled);
        if (c.outcome == kChosen) {
            EXPECT_EQ(std::wstring(block.fileName), c.path);
        }
        // A copy, since MessagesAsked returns a reference to the list that the next row's
        // AnswerMessages clears.
        const std::vector<uint32_t> asked = MessagesAsked();
        if (c.message) {
            EXPECT_EQ(asked, std::vector<uint32_t>{c.message});
        }
        else {
            EXPECT_TRUE(asked.empty());
        }
        // The dialog may have left the current folder in sub or hid. Moving back keeps one row
        // from affecting the next.
        SetCurrentDirectoryW(scratch.c_str());
    }
}

// Replacing a file that is in use: after the Yes to 18090 the dialog says
// so (17120) and stays open.
TEST_F(OwnDialog, AFileThatMayNotBeReplacedKeepsTheDialogOpen) {
    // The test types just "locked" with type 1 picked, so the save adds .qld and arrives at this
    // file.
    MakeFile(L"locked.qld", 3);
    // Another program holds the file open for writing; it lets others read.
    HANDLE held = CreateFileW(Path(L"locked.qld").c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    // Without this handle the file could be replaced, the dialog would end at OK and 17120 would
    // not be asked.
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    AnswerMessages({{18090, IDYES}, {17120, IDOK}});
    FileDialogParams block;
    Prepare(&block, kFileDialogSaveDocument, scratch);
    DialogDriver d;
    d.Then([](HWND w) { PickOwnType(w, 1); });
    d.Then([](HWND w) {
        TypeName(w, L"locked");
        DialogDriver::Command(w, IDOK);
    });
    // Turns true only if the last step finds the dialog still running after the refused
    // replacement.
    bool stayed = false;
    d.Then([&](HWND w) {
        stayed = RunningOwnFileDialog() != nullptr;
        DialogDriver::Command(w, IDCANCEL);
    });
    EXPECT_EQ(d.Run([&] { return RunFileDialog(nullptr, &block); }), kFileDialogCancelled);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(MessagesAsked(), (std::vector<uint32_t>{18090, 17120}));
    // The handle shares reading only, so the file can't be deleted while it is open. It has to be
    // closed before TearDown empties the scratch folder.
    CloseHandle(held);
    StopAnsweringMessages();
}

// A click on a column caption sorts by that column, each again turns the
// direction (the header's notification reaches the dialog's handler).
TEST_F(OwnDialog, ColumnCaptionClicksSortTheList) {
    MakeFile(L"a.txt", 30);
    MakeFile(L"b.txt", 10);
    MakeFile(L"c.txt", 20);
    // Starts from column 0 ascending, whatever an earlier test or run has stored. The first click
    // on column 1 is then a change of column and not a turn of direction.
    WriteSettingInt(SettingId(1012), SettingId(18487), 0);
    WriteSettingInt(SettingId(1012), SettingId(18488), 1);
    FileDialogParams block;
    Prepare(&block, kFileDialogInsertFile, scratch);
    DialogDriver d;
    std::vector<std::pair<int, std::wstring>> seen;
    auto click = [&](int column) {
        // column is captured by value because the step runs long after click has returned; d, seen
        // and the rest live in the test body and may be captured by reference.
        d.Then([&, column](HWND w) {
            HeaderNotify n = {w, kOwnHeader, kHnClick, column, 0, nullptr, nullptr};
            SendMessageW(w, kLhNotify, kOwnHeader, reinterpret_cast<LPARAM>(&n));
            OwnFileDialog* o = RunningOwnFileDialog();
            ASSERT_TRUE(o);
            std::wstring order;
            // The names differ in their first letter, so those letters are enough to spell the
            // order, as in "bca".
            for (int i = 0; i < o->entries.count; ++i) order += o->entries.entries[i]->name[0];
            // Column and direction are packed into one number: 1 is column 1 ascending, -1 the
            // same descending. Column 0 gives 0 either way, so for it only the order of the
            // letters shows the direction.
            seen.push_back({o->sort.column * o->sort.direction, order});
        });
    };
    click(1);
    click(1);
    click(0);
    d.Then([](HWND w) { DialogDriver::Command(w, IDCANCEL); });
    EXPECT_EQ(d.Run([&] { return RunFileDialog(nullptr, &block); }), kFileDialogCancelled);
    // With sizes a 30, b 10 and c 20, ascending gives b, c, a and descending a, c, b. The third
    // click goes to the names, which start ascending again.
    const std::vector<std::pair<int, std::wstring>> expected = {{1, L"bca"}, {-1, L"acb"}, {0, L"abc"}};
    EXPECT_EQ(seen, expected);
}

// A share root typed gets a root row of its own.
TEST_F(OwnDialog, AShareRootGetsARootRow) {
    FileDialogParams block;
    Prepare(&block, kFileDialogInsertFile, scratch);
    DialogDriver d;
    d.Then([](HWND w) {
        TypeName(w, L"\\\\server\\share");
        DialogDriver::Command(w, IDOK);
    });
    d.Then([](HWND w) {
        OwnFileDialog* o = RunningOwnFileDialog();
        EXPECT_STREQ(o->currentFolder, L"\\\\server\\share");
        ListItem* row = o->SelectedTreeRow();
        // A missing row is reported by the EXPECT below and not by an ASSERT, which would return
        // from the step before the dialog is cancelled.
        if (row) {
            EXPECT_STREQ(row->text, L"\\\\server\\share");
            EXPECT_EQ(row->parent, nullptr);
        }
        EXPECT_TRUE(row);
        DialogDriver::Command(w, IDCANCEL);
    });
    EXPECT_EQ(d.Run([&] { return RunFileDialog(nullptr, &block); }), kFileDialogCancelled);
}

// One table through both dialogs: the same steps give the same block.
TEST_F(OwnDialog, BothDialogsGiveTheSameResults) {
    MakeFile(L"one.txt", 1);
    MakeFile(L"two.txt", 2);
    MakeFile(L"pic.png", 3);
    MakeFile(L"b.qld", 4);
    struct Case {
        int kind;
        int type;
        const wchar_t* typed;
        bool toggle;   // the first option box
        int multi;
        int folderKind;
    };
    // folderKind -1 means that no standard folder takes part, and the folder comparison then sees
    // two empty strings.
    const Case cases[] = {
        {kFileDialogOpenDocument, 1, L"b.qld", true, 1, kStandardDocuments},
        {kFileDialogOpenDocument, 0, L"\"one.txt\" \"two.txt\"", false, 1, kStandardDocuments},
        {kFileDialogOther, 2, L"two.txt", false, 0, -1},
        {kFileDialogSavePicture, 0, L"shot", true, 0, kStandardPictures},
    };
    // The picture row replaces the shared types with this single one, so its type index 0 means
    // PNG.
    wchar_t png[] = L"Portable Network Graphics (*.png)";
    wchar_t* pngTypes[] = {png};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        // Copies of what one pass produced. The block is local to the pass and the multi buffer is
        // reused, so neither can be compared after the loop.
        struct Outcome {
            int result;
            std::wstring fileName, multi, folder;
            int filterIndex, multiSelect, options[3];
        } outcomes[2];
        // Pass 0 uses the system dialog and serves as the reference, pass 1 the own dialog.
        for (int own = 0; own < 2; ++own) {
            SetUseSystemFileDialog(own ? 0 : 1);
            // Set again for each pass, because a run may store the folder it ended in. What the
            // first pass stored must not pass for a result of the second.
            SetStandardFolder(kStandardDocuments, scratch.c_str());
            SetStandardFolder(kStandardPictures, scratch.c_str());
            // Static, so the buffer keeps its content from pass to pass and has to be zeroed each
            // time; otherwise leftovers behind a shorter result would be compared too.
            static wchar_t multi[kMultiBufferCapacity];
            wmemset(multi, 0, kMultiBufferCapacity);
            FileDialogParams block;
            Prepare(&block, c.kind, scratch);
            if (c.kind == kFileDialogSavePicture) block.filters = pngTypes, block.filterCount = 1;
            block.multiSelect = c.multi;
            block.multiBuffer = c.multi ? multi : nullptr;
            block.folderKind = -1;
            const int folderKind = c.folderKind;
            int result;
            if (own) {
                DialogDriver d;
                d.Then([&](HWND w) {
                    PickOwnType(w, c.type);
                    // In the own dialog the first option box has a different id in each variant.
                    // On the system dialog's side both variants use box 8.
                    if (c.toggle) DialogDriver::Click(w, c.kind == kFileDialogSavePicture ? kOwnPictureBox : kOwnNewWindowBox);
                });
                d.Then([&](HWND w) {
                    TypeName(w, c.typed);
                    if (c.kind == kFileDialogOpenDocument && c.toggle) SaveDialogPng(w, L"file_dialog_own_open.png");
                    DialogDriver::Command(w, IDOK);
                });
                result = d.Run([&] {
                    block.folderKind = folderKind;
                    return RunFileDialog(nullptr, &block);
                });
            } else {
                CommonDialogDriver d;
                d.Then([&](HWND w) {
                    CommonDialogDriver::PickType(w, c.type);
                    if (c.toggle) CommonDialogDriver::ToggleBox(w, 8);
                });
                // Name and OK are separate steps, so the dialog's loop runs between them and has
                // handled the new text before the press arrives.
                d.Then([&](HWND w) { CommonDialogDriver::SetName(w, c.typed); });
                d.Then([](HWND w) { CommonDialogDriver::PressOk(w); });
                result = d.Run([&] {
                    block.folderKind = folderKind;
                    return RunFileDialog(nullptr, &block);
                });
            }
            Outcome& o = outcomes[own];
            o.result = result;
            o.fileName = block.fileName;
            // Takes 200 characters as a raw range and not as a string that ends at the first zero,
            // so whatever lies behind an embedded zero is compared as well.
            o.multi.assign(multi, multi + 200);
            o.folder = c.folderKind >= 0 ? StandardFolder(c.folderKind) : L"";
            o.filterIndex = block.filterIndex;
            o.multiSelect = block.multiSelect;
            for (int i = 0; i < 3; ++i) o.options[i] = block.optionStates[i];
            SetCurrentDirectoryW(scratch.c_str());
        }
        const Outcome &common = outcomes[0], &own = outcomes[1];
        // Checked against the fixed value first. Comparing the passes only with each other would
        // also succeed if both had been cancelled.
        EXPECT_EQ(common.result, kFileDialogChosen);
        EXPECT_EQ(own.result, common.result);
        EXPECT_EQ(own.fileName, common.fileName);
        EXPECT_EQ(own.multi, common.multi);
        EXPECT_EQ(own.filterIndex, common.filterIndex);
        EXPECT_EQ(own.multiSelect, common.multiSelect);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(own.options[i], common.options[i]) << "option " << i;
        EXPECT_EQ(own.folder, common.folder);
        if (c.folderKind >= 0) {
            // The stored folder ends in a backslash, though it was handed in without one.
            EXPECT_EQ(own.folder, scratch + L"\\");
        }
        if (c.kind == kFileDialogSavePicture) {
            EXPECT_EQ(own.fileName, Path(L"shot.png"));
        }
    }
}

// Button 14 ends the dialog with 3 and leaves the results untouched; with
// the tree focused OK opens the folder instead of ending.
TEST_F(OwnDialog, TheOtherDialogButtonAndOkOnTheTree) {
    MakeFolder(L"sub");
    // Gives sub a child, so that its row in the tree has something to expand.
    MakeFolder(L"sub\\deeper");
    FileDialogParams block;
    Prepare(&block, kFileDialogOpenDocument, scratch);
    wcscpy(block.fileName, L"");
    DialogDriver d;
    d.Then([&](HWND w) {
        OwnFileDialog* o = RunningOwnFileDialog();
        ASSERT_TRUE(o);
        o->SelectFolderPath(nullptr, Path(L"sub").c_str());
        ListItem* row = o->SelectedTreeRow();
        ASSERT_TRUE(row);
        SendDialogControlMessage(w, kOwnTree, kLbTreeExpand, 0, LPARAM(row));
        // Has to come before the command, as OK looks at the focus to decide whether it opens the
        // selected row or ends the dialog.
        FocusDialogControl(w, kOwnTree);
        DialogDriver::Command(w, IDOK);
    });
    d.Then([](HWND) {
        ListItem* row = RunningOwnFileDialog()->SelectedTreeRow();
        ASSERT_TRUE(row);
        EXPECT_TRUE(row->flags & kTreeExpanded);  // the dialog stayed open
    });
    // The earlier OK left the dialog running, so this command is what ends it, and the result of
    // Run comes from here.
    d.Then([](HWND w) { DialogDriver::Command(w, kOwnOtherDialog); });
    EXPECT_EQ(d.Run([&] { return RunFileDialog(nullptr, &block); }), kFileDialogOtherDialog);
    EXPECT_EQ(block.accepted, 0);
    EXPECT_EQ(block.fileName[0], 0);
}

// The variant's Help button asks for help on the variant's context.
std::vector<int> gHelpContexts;
// Keeps the context alone, since that is what tells the variants apart; the window and the middle
// number are dropped.
void RecordHelp(HWND, int, int context) { gHelpContexts.push_back(context); }

TEST_F(OwnDialog, TheHelpButtonOfEachVariantAsksForItsHelp) {
    // The open and save variants have Help buttons with different ids, so each row names its own
    // button along with the context it must ask for.
    const struct {
        int kind, button, context;
    } cases[] = {{kFileDialogOpenDocument, kOwnHelpButton, 11007}, {kFileDialogSaveDocument, kOwnSaveHelpButton, 11019}};
    SetContextHelpHook(RecordHelp);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        gHelpContexts.clear();
        FileDialogParams block;
        Prepare(&block, c.kind, scratch);
        DialogDriver d;
        d.Then([&](HWND w) {
            DialogDriver::Command(w, c.button);
        });
        // Help leaves the dialog open, so a separate step closes it.
        d.Then([](HWND w) { DialogDriver::Command(w, IDCANCEL); });
        d.Run([&] { return RunFileDialog(nullptr, &block); });
        // Comparing the whole list also proves that one press asks exactly once.
        EXPECT_EQ(gHelpContexts, std::vector<int>{c.context});
    }
    // The hook is global; left in place, it would go on recording in later tests.
    SetContextHelpHook(nullptr);
}

// A new folder is made in the selected folder and selected; a name the
// file system refuses gives message 16064.
TEST_F(OwnDialog, NewFolderMakesAndSelectsIt) {
    FileDialogParams block;
    Prepare(&block, kFileDialogSaveDocument, scratch);
    AnswerMessages({{16064, IDOK}});
    DialogDriver d;
    d.Then([](HWND w) { DialogDriver::Command(w, kOwnNewFolder); });
    d.Then([](HWND w) {
        // This step gets the box opened by the command before it, not the file dialog. Control 11
        // is that box's name field, and IDOK confirms the box.
        SendDialogControlMessage(w, 11, WM_SETTEXT, 0, LPARAM(L"Made \u00e9"));
        DialogDriver::Command(w, IDOK);
    });
    d.Then([&](HWND w) {
        OwnFileDialog* o = RunningOwnFileDialog();
        // After the box closes, the dialog must have moved into the new folder. The second New
        // Folder command therefore works inside "Made é".
        EXPECT_EQ(std::wstring(o->currentFolder), Path(L"Made \u00e9"));
        DialogDriver::Command(w, kOwnNewFolder);
    });
    d.Then([](HWND w) {
        // Windows doesn't allow an asterisk in a file name, so making this folder is sure to fail.
        SendDialogControlMessage(w, 11, WM_SETTEXT, 0, LPARAM(L"bad*name"));
        DialogDriver::Command(w, IDOK);
    });
    d.Then([](HWND w) { DialogDriver::Command(w, IDCANCEL); });
    EXPECT_EQ(d.Run([&] { return RunFileDialog(nullptr, &block); }), kFileDialogCancelled);
    EXPECT_EQ(GetFileAttributesW(Path(L"Made \u00e9").c_str()) & FILE_ATTRIBUTE_DIRECTORY, DWORD(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(MessagesAsked(), std::vector<uint32_t>{16064});
}

// Dropping files on a folder: the overwrite answers 6, 10 and 11, the
// limit of 64 files, a message for what failed, and a folder never onto its
// own subfolder.
TEST_F(OwnDialog, DroppingFilesCopiesAndMovesByTheAnswers) {
    // Four files are dropped and three of them exist in the target. Answers 6 and IDNO settle one
    // file, so the question comes 3 times; 10 and 11 settle the remaining ones too, so it comes
    // once. d.txt has no counterpart and arrives whatever the answer.
    const struct Case {
        int answer;
        // 1 copies, 0 moves.
        int copy;
        int asked;           // questions 18091
        bool overwritten;    // the existing targets got the source's bytes
    } cases[] = {
        {6, 1, 3, true}, {10, 1, 1, true}, {11, 1, 1, false}, {IDNO, 1, 3, false}, {10, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "answer " << c.answer << " copy " << c.copy);
        MakeFolder(L"from");
        MakeFolder(L"to");
        // The sources have 7 bytes and the targets 2, so the size of a target afterwards tells
        // whether it was overwritten.
        for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt", L"d.txt"}) MakeFile(std::wstring(L"from\\") + name, 7);
        for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt"}) MakeFile(std::wstring(L"to\\") + name, 2);
        AnswerMessages({{18091, c.answer}});
        FileDialogParams block;
        Prepare(&block, kFileDialogOpenDocument, Path(L"from"));
        block.filterIndex = 0;
        DialogDriver d;
        d.Then([&](HWND w) {
            OwnFileDialog* o = RunningOwnFileDialog();
            // Index -1 selects all rows of the list, so the drop takes every file shown.
            SendDialogControlMessage(w, kOwnList, kLbSetSelected, 1, -1);
            TreePathQuery q = {nullptr, nullptr, L'\\'};
            wchar_t display[600];
            // The tree is searched by the path as it displays it, so the path on disk is converted
            // before the lookup.
            o->MapRootPath(0, display, Path(L"to").c_str());
            q.path = display;
            // Stands in for the mouse: DropOnFolder takes its target from dropRow, which the test
            // fills with the row found for the folder.
            o->dropRow = reinterpret_cast<ListItem*>(SendDialogControlMessage(w, kOwnTree, kLbTreeFindPath, 3, LPARAM(&q)));
            ASSERT_TRUE(o->dropRow);
            o->DropOnFolder(c.copy, kOwnList);
            DialogDriver::Command(w, IDCANCEL);
        });
        d.Run([&] { return RunFileDialog(nullptr, &block); });
        int asked = 0;
        // Counts the overwrite question alone, so other messages don't disturb the expected
        // number.
        for (uint32_t id : MessagesAsked()) asked += id == 18091;
        EXPECT_EQ(asked, c.asked);
        const std::wstring to = Path(L"to\\a.txt");
        WIN32_FILE_ATTRIBUTE_DATA info;
        ASSERT_TRUE(GetFileAttributesExW(to.c_str(), GetFileExInfoStandard, &info));
        EXPECT_EQ(info.nFileSizeLow, c.overwritten ? 7u : 2u);
        EXPECT_NE(GetFileAttributesW(Path(L"to\\d.txt").c_str()), INVALID_FILE_ATTRIBUTES);
        // A move takes away only what was copied.
        EXPECT_EQ(GetFileAttributesW(Path(L"from\\d.txt").c_str()) == INVALID_FILE_ATTRIBUTES, c.copy == 0);
        EXPECT_EQ(GetFileAttributesW(Path(L"from\\a.txt").c_str()) == INVALID_FILE_ATTRIBUTES,
                  c.copy == 0 && c.overwritten);
        // Both folders are removed and made anew for the next row. That works only once the
        // current folder is no longer one of them, and MakeFolder fails on a folder that is still
        // there.
        SetCurrentDirectoryW(scratch.c_str());
        for (const wchar_t* f : {L"from", L"to"}) {
            for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt", L"d.txt"})
                DeleteFileW((Path(f) + L"\\" + name).c_str());
            RemoveDirectoryW(Path(f).c_str());
        }
    }
}

TEST_F(OwnDialog, ADropTakesAtMost64FilesAndNamesTheFailures) {
    MakeFolder(L"from");
    MakeFolder(L"to");
    MakeFolder(L"from\\inner");
    // Starting at 100 gives every name three digits, f100 to f169, so sorting by name is the same
    // as sorting by number.
    for (int i = 0; i < 70; ++i) MakeFile(L"from\\f" + std::to_wstring(100 + i) + L".txt", 1);
    MakeFile(L"to\\f100.txt", 1);
    // Read-only makes the overwrite of f100 fail although the question is answered with 6, which
    // supplies the one failure that must be reported.
    SetFileAttributesW(Path(L"to\\f100.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    AnswerMessages({{18091, 6}, {18120, IDOK}});
    FileDialogParams block;
    Prepare(&block, kFileDialogOpenDocument, Path(L"from"));
    DialogDriver d;
    d.Then([&](HWND w) {
        OwnFileDialog* o = RunningOwnFileDialog();
        SendDialogControlMessage(w, kOwnList, kLbSetSelected, 1, -1);
        wchar_t display[600];
        o->MapRootPath(0, display, Path(L"to").c_str());
        TreePathQuery q = {nullptr, display, L'\\'};
        o->dropRow = reinterpret_cast<ListItem*>(SendDialogControlMessage(w, kOwnTree, kLbTreeFindPath, 3, LPARAM(&q)));
        ASSERT_TRUE(o->dropRow);
        o->DropOnFolder(0, kOwnList);
        // A folder onto its own subfolder is refused.
        wchar_t inner[600];
        o->MapRootPath(0, inner, Path(L"from\\inner").c_str());
        // For a drop from the tree the dragged folder is the selected one, so from is selected
        // here while its own child inner becomes the target.
        o->SelectFolderPath(nullptr, Path(L"from").c_str());
        TreePathQuery qi = {nullptr, inner, L'\\'};
        o->dropRow = reinterpret_cast<ListItem*>(SendDialogControlMessage(w, kOwnTree, kLbTreeFindPath, 3, LPARAM(&qi)));
        ASSERT_TRUE(o->dropRow);
        o->DropOnFolder(1, kOwnTree);
        DialogDriver::Command(w, IDCANCEL);
    });
    d.Run([&] { return RunFileDialog(nullptr, &block); });
    int moved = 0, left = 0;
    // f100 is found on both sides, as it failed to move and a file of that name was in the target
    // before. That is why the two counts add up to 71 and not 70.
    for (int i = 0; i < 70; ++i) {
        const std::wstring name = L"f" + std::to_wstring(100 + i) + L".txt";
        moved += GetFileAttributesW(Path(L"to\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES;
        left += GetFileAttributesW(Path(L"from\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    EXPECT_EQ(moved, 64);      // f100 was there already, read-only: 63 moved plus it
    EXPECT_EQ(left, 70 - 63);  // the six past the limit and the one that failed
    bool named = false;
    for (uint32_t id : MessagesAsked()) named |= id == 18120;
    EXPECT_TRUE(named) << "the files that failed are named";
    // This is where the copy would have landed if the drop of from onto inner had been carried
    // out.
    EXPECT_EQ(GetFileAttributesW(Path(L"from\\inner\\from").c_str()), INVALID_FILE_ATTRIBUTES);
    SetFileAttributesW(Path(L"to\\f100.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}
