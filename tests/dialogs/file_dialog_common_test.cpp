/*
 * Checks the file dialog from its parts up to whole runs: filter text, start folder and block
 * defaults first, then RunFileDialog over the system's common dialog. A FileDialogParams block
 * carries the request in and the answer out, so tests fill it after InitFileDialogParams and read
 * the same fields afterwards. Driver steps are queued first and work inside the dialog's own loop
 * while Run waits. Which dialog opens depends on a process-wide choice, so the tests that run one
 * switch the system dialog on beforehand. The scratch folder of the fixture supplies the files and
 * the expected paths.
 */
#include <windows.h>
#include <commdlg.h>
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "base/memory.h"
#include "dialogs/file_dialog.h"
#include "dialogs/own_file_dialog.h"
#include "dialogs/quick_path.h"
#include "file_dialog_fixture.h"
#include "services/application_record.h"
#include "services/settings.h"
#include "controls/tool_tip.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/png_writer.h"
#include "tests/support/test_paths.h"

namespace {

class CommonFileDialog : public FileDialogTest {};

// Walks a list of strings laid end to end and closed by an empty one. In a filter buffer even
// positions are texts and odd ones patterns, so 3 is the pattern of the second filter; in a
// several-files buffer 0 is the folder. The walk stops at the closing null, so an index past the
// end gives an empty string.
std::wstring FilterAt(const wchar_t* buffer, int index) {
    const wchar_t* at = buffer;
    for (int i = 0; i < index && *at; ++i) at += wcslen(at) + 1;
    return at;
}

}  // namespace

// The record is the old layout on both targets, as measured under Wine.
TEST(FileDialogParts, TheRecordSizeIsTheOldLayoutOfTheTarget) {
    EXPECT_EQ(kOpenFileNameSize, sizeof(void*) == 8 ? 136u : 76u);
    EXPECT_EQ(kOpenFileNameSize, DWORD(OPENFILENAME_SIZE_VERSION_400W));
}

TEST(FileDialogParts, FilterBufferPatternsAndDefaultExtensions) {
    // Writable arrays, not literals, because BuildFilterBuffer shortens the runs of blanks in the
    // caller's text.
    wchar_t first[] = L"Rich Text   (*.rtf)";
    wchar_t second[] = L"Viewer documents (*.qld;*.dot)";
    wchar_t third[] = L"Everything (*.*)";
    wchar_t* texts[] = {first, second, third};
    int length = 0;
    wchar_t* buffer = BuildFilterBuffer(texts, 3, &length);
    ASSERT_TRUE(buffer);
    // Three blanks before "(" became one, in the text itself too.
    EXPECT_STREQ(first, L"Rich Text (*.rtf)");
    EXPECT_EQ(FilterAt(buffer, 0), L"Rich Text (*.rtf)");
    EXPECT_EQ(FilterAt(buffer, 1), L"*.rtf");
    EXPECT_EQ(FilterAt(buffer, 3), L"*.qld;*.dot");
    EXPECT_EQ(FilterAt(buffer, 5), L"*.*");
    EXPECT_EQ(FilterAt(buffer, 6), L"");
    // Counted in characters with every null: 24 for the first filter, 43 for the second, 21 for
    // the third and one closing null, 89 together.
    EXPECT_EQ(length, (17 + 1 + 6) + (30 + 1 + 12) + (16 + 1 + 4) + 1);

    OPENFILENAMEW record = {};
    record.lpstrFilter = buffer;
    const struct {
        DWORD index;
        const wchar_t* extension;
    } extensions[] = {{1, L"rtf"}, {2, L"qld"}, {3, L"*"}, {4, L""}, {0, L""}};
    // Filter indexes count from 1. Index 2 has two patterns and gives the extension of the first;
    // 0 and 4 lie outside the list and give an empty string. The "?" put in beforehand shows that
    // the buffer is written in those cases too.
    for (const auto& e : extensions) {
        record.nFilterIndex = e.index;
        wchar_t out[258] = L"?";
        GetFilterDefaultExtension(&record, out, 258);
        EXPECT_STREQ(out, e.extension) << "filter " << e.index;
    }
    record.nFilterIndex = 3;
    // The whole pattern is compared, without regard to case. A part of one, such as "*.qld" alone,
    // does not match, and the record's current index 3 comes back.
    EXPECT_EQ(FindFilterByPattern(&record, L"*.QLD;*.dot"), 2);
    EXPECT_EQ(FindFilterByPattern(&record, L"*.rtf"), 1);
    EXPECT_EQ(FindFilterByPattern(&record, L"*.qld"), 3);  // no exact pattern: unchanged
    // The buffer belongs to the caller, and the record's lpstrFilter points into it until here.
    FreeMem(buffer);

    int emptyLength = 0;
    // No filters still give an allocated buffer holding just the closing null, which has to be
    // freed as well.
    wchar_t* empty = BuildFilterBuffer(nullptr, 0, &emptyLength);
    ASSERT_TRUE(empty);
    EXPECT_EQ(emptyLength, 1);
    EXPECT_EQ(empty[0], 0);
    FreeMem(empty);
}

// A full path is split at its last backslash, which goes to neither part. A bare name comes back
// as both folder and name. With no name, the standard folder arrives with a trailing backslash and
// initialFolder just as it was written.
TEST_F(CommonFileDialog, StartFolderAndNameFromTheBlock) {
    SetStandardFolder(kStandardPictures, scratch.c_str());
    const struct {
        const wchar_t* fileName;
        int folderKind;
        const wchar_t* initialFolder;
        std::wstring folder, name;
    } cases[] = {
        {L"C:\\Docs\\a.qld", -1, L"", L"C:\\Docs", L"a.qld"},
        {L"a.qld", -1, L"", L"a.qld", L"a.qld"},
        {L"", kStandardPictures, L"", scratch + L"\\", L""},
        {L"", -1, L"D:\\Start", L"D:\\Start", L""},
    };
    for (const auto& c : cases) {
        FileDialogParams block;
        InitFileDialogParams(&block);
        wcscpy(block.fileName, c.fileName);
        block.folderKind = c.folderKind;
        wcscpy(block.initialFolder, c.initialFolder);
        wchar_t folder[kFileNameCapacity], name[kFileNameCapacity];
        TakeFileDialogStart(&block, folder, name, kFileNameCapacity);
        EXPECT_EQ(folder, c.folder) << c.fileName;
        EXPECT_EQ(name, c.name) << c.fileName;
        // The start is taken out of the block, not copied: fileName is left empty, ready for the
        // result.
        EXPECT_EQ(block.fileName[0], 0);
    }
}

TEST(FileDialogParts, TheDefaultsOfTheBlockAndTheCallback) {
    FileDialogParams b;
    InitFileDialogParams(&b);
    EXPECT_EQ(b.templateId, kFileDialogOther);
    EXPECT_EQ(b.folderKind, -1);
    EXPECT_EQ(b.purpose, -1);
    EXPECT_EQ(b.isOpenDialog, 1);
    EXPECT_EQ(b.reserved2, 3);
    EXPECT_EQ(b.reserved3, -1);
    // Points at the block itself, so a plain copy of a block would still hand the callback the
    // original.
    EXPECT_EQ(b.callbackData, &b);
    // The default callback accepts IDOK and the private message with 1, and answers another
    // command, 5 here, with 0.
    EXPECT_EQ(b.callback(nullptr, nullptr, nullptr, WM_COMMAND, IDOK, 0, 0), 1);
    EXPECT_EQ(b.callback(nullptr, nullptr, nullptr, WM_COMMAND, 5, 0, 0), 0);
    EXPECT_EQ(b.callback(nullptr, nullptr, nullptr, kFileDialogPrivateMessage, 0, 0, 0), 1);
    const struct {
        int kind;
        const wchar_t* name;
    } names[] = {{11001, L"IDDLG_WP_CREATEDB"}, {11007, L"IDDLG_WP_FILEOPEN"}, {11008, L"IDDLG_WP_INSFILE"},
                 {11010, L"IDDLG_WP_NEWPIC"},   {11019, L"IDDLG_WP_SAVEAS"},   {11021, L"IDDLG_WP_SELDB"},
                 {11023, L"IDDLG_WP_SETDB"},    {11086, L"IDDLG_WP_SAVEPIC"},  {11614, L"IDDLG_SYS_COMOPEN"}};
    for (const auto& n : names) {
        ASSERT_STREQ(FileDialogTemplateName(n.kind), n.name);
        // Every named template is among the program's resources.
        EXPECT_TRUE(FindResourceW(GetModuleHandleW(nullptr), n.name, MAKEINTRESOURCEW(5))) << n.name;
    }
    // An unknown kind gives null, not an empty name.
    EXPECT_EQ(FileDialogTemplateName(12345), nullptr);
    const struct {
        int type;
        const wchar_t* extension;
    } pictures[] = {{1, L"bmp"}, {2, L"jpg"}, {3, L"png"}, {4, L"pct"}, {5, L"emf"}, {6, L"wmf"},
                    {7, L"pcx"}, {8, L"tif"}, {9, L"gif"}, {10, L"tga"}, {0, L""}, {11, L""}};
    // 0 and 11 lie just outside the known types and must give an empty string; EXPECT_STREQ would
    // tell a null from it.
    for (const auto& p : pictures) EXPECT_STREQ(PictureTypeExtension(p.type), p.extension) << p.type;
}

// The common dialog of Wine, driven inside its own loop: a name, a type,
// the option boxes and OK; every kind with a template opens (none fails
// into a silent cancel).
TEST_F(CommonFileDialog, NameTypeAndOptionsComeBackInTheBlock) {
    MakeFile(L"b.qld", 10);
    MakeFile(L"a.txt", 10);
    SetUseSystemFileDialog(1);
    FileDialogParams block;
    InitFileDialogParams(&block);
    block.templateId = kFileDialogOpenDocument;
    block.titleTextId = 16461;
    block.filterListId = 15023;
    block.filterIndex = 1;
    block.folderKind = kStandardDocuments;
    block.optionStates[0] = -2;  // checked, disabled
    wcscpy(block.initialFolder, scratch.c_str());
    // With -1 the start folder is taken from initialFolder, where b.qld was made; the full path
    // expected below depends on that.
    block.folderKind = -1;
    CommonDialogDriver d;
    d.Then([](HWND w) {
        HWND child = CommonDialogDriver::Child(w);
        // The program's own controls sit in a child window of the common dialog, so option box 8
        // has to be looked up there.
        ASSERT_TRUE(child);
        EXPECT_EQ(SendMessageW(GetDlgItem(child, 8), BM_GETCHECK, 0, 0), 1);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(child, 8)));
        wchar_t text[80];
        GetWindowTextW(GetDlgItem(child, 8), text, 80);
        EXPECT_STREQ(text, L"Open in a new &window");
        wchar_t caption[80];
        GetWindowTextW(w, caption, 80);
        EXPECT_STREQ(caption, L"Open Document");
    });
    d.Then([](HWND w) { CommonDialogDriver::PickType(w, 2); });
    d.Then([](HWND w) { CommonDialogDriver::SetName(w, L"b.qld"); });
    d.Then([](HWND w) { CommonDialogDriver::PressOk(w); });
    EXPECT_EQ(d.Run([&] { return RunFileDialog(nullptr, &block); }), kFileDialogChosen);
    EXPECT_EQ(std::wstring(block.fileName), Path(L"b.qld"));
    // The type picked in the dialog replaces the 1 passed in.
    EXPECT_EQ(block.filterIndex, 2);
    // The -2 that went in returns as a plain 1: the result says that the box is checked, no longer
    // that it was disabled.
    EXPECT_EQ(block.optionStates[0], 1);
    EXPECT_EQ(block.accepted, 1);
    EXPECT_EQ(block.filters, nullptr);  // the loaded list is gone with the call

    // Every kind opens its own child template and cancels only when told.
    for (int kind : {11001, 11007, 11008, 11010, 11019, 11021, 11023, 11086, 11614}) {
        FileDialogParams b;
        InitFileDialogParams(&b);
        b.templateId = kind;
        // Must agree with the kind, because it decides whether the dialog runs as an open or as a
        // save dialog.
        b.isOpenDialog = !IsSaveFileDialogKind(kind);
        wcscpy(b.initialFolder, scratch.c_str());
        CommonDialogDriver c;
        bool sawChild = false;
        c.Then([&](HWND w) {
            sawChild = CommonDialogDriver::Child(w) != nullptr;
            if (kind == 11010) {
                HWND child = CommonDialogDriver::Child(w);
                wchar_t t[80] = L"";
                GetWindowTextW(GetDlgItem(child, 10), t, 80);
                EXPECT_STREQ(t, L"&Store in the document");
            }
            if (kind == 11007) {
                EXPECT_TRUE(SaveDialogPng(w, L"file_dialog_common_open.png"));
            }
            // Posted rather than sent, so this step returns before the dialog begins to close.
            PostMessageW(w, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(c.Run([&] { return RunFileDialog(nullptr, &b); }), kFileDialogCancelled) << kind;
        EXPECT_TRUE(sawChild) << "kind " << kind << " showed its child template";
        // A common dialog that fails to open also ends without a file. A zero here, together with
        // sawChild, shows that it was really the cancel.
        EXPECT_EQ(CommDlgExtendedError(), 0u) << kind;
    }
}

// Several files: the folder, then the names, and the position of the
// first name; the documents folder becomes the folder.
TEST_F(CommonFileDialog, SeveralFilesGiveTheFolderAndTheNames) {
    MakeFile(L"one.txt", 1);
    MakeFile(L"two.txt", 1);
    SetUseSystemFileDialog(1);
    static wchar_t multi[kMultiBufferCapacity];
    FileDialogParams block;
    InitFileDialogParams(&block);
    block.templateId = kFileDialogOpenDocument;
    block.multiSelect = 1;
    block.multiBuffer = multi;
    block.folderKind = kStandardDocuments;
    SetStandardFolder(kStandardDocuments, scratch.c_str());
    CommonDialogDriver d;
    // Quotes around each name are how the name field of the common dialog takes several files.
    d.Then([](HWND w) { CommonDialogDriver::SetName(w, L"\"one.txt\" \"two.txt\""); });
    d.Then([](HWND w) { CommonDialogDriver::PressOk(w); });
    ASSERT_EQ(d.Run([&] { return RunFileDialog(nullptr, &block); }), kFileDialogChosen);
    EXPECT_EQ(std::wstring(multi), scratch);
    // multiSelect goes in as a switch and comes back as an offset: the length of the folder plus
    // one for its null. A folder of 10 characters would give 11.
    EXPECT_EQ(block.multiSelect, int(scratch.size()) + 1);
    EXPECT_EQ(FilterAt(multi, 1), L"one.txt");
    EXPECT_EQ(FilterAt(multi, 2), L"two.txt");
    EXPECT_EQ(FilterAt(multi, 3), L"");
    EXPECT_EQ(std::wstring(StandardFolder(kStandardDocuments)), scratch + L"\\");
}

// The choice between the dialogs: setting 18385 of section 1012.
TEST_F(CommonFileDialog, TheSettingChoosesTheDialog) {
    WriteSettingString(SettingId(1012), SettingId(18385), L"0");
    LoadFileDialogChoice();
    EXPECT_EQ(UseSystemFileDialog(), 0);
    EXPECT_EQ(App().useSystemFileDialog, 0);
    // The options page switches the application record: the next dialog follows.
    App().useSystemFileDialog = 1;
    // The record is read at each call, so a change to it counts at once, without loading or
    // storing the setting.
    EXPECT_EQ(UseSystemFileDialog(), 1);
    App().useSystemFileDialog = 0;
    EXPECT_EQ(UseSystemFileDialog(), 0);
    SetUseSystemFileDialog(1);
    // Only the off state is written. Storing 1 removes the key, so the read below falls back to
    // its own default "none".
    StoreFileDialogChoice();
    wchar_t value[8] = L"none";
    GetSettingString(SettingId(1012), SettingId(18385), L"none", value, 8);
    EXPECT_STREQ(value, L"none");  // on: the key is removed
    SetUseSystemFileDialog(0);
    StoreFileDialogChoice();
    GetSettingString(SettingId(1012), SettingId(18385), L"none", value, 8);
    EXPECT_STREQ(value, L"0");
    // Writing null deletes the key; loading without it then gives 1, the default.
    WriteSettingString(SettingId(1012), SettingId(18385), nullptr);
    LoadFileDialogChoice();
    EXPECT_EQ(UseSystemFileDialog(), 1);
}

// A strip button's tooltip goes before either dialog shows.
TEST_F(CommonFileDialog, TheToolTipIsHiddenBeforeTheDialog) {
    ASSERT_TRUE(RegisterToolTipClass(GetModuleHandleW(nullptr)));
    HWND tip = CreateToolTipWindow(GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(tip);
    POINT at = {200, 150};
    SetToolTipText(&at, L"Open");
    ASSERT_TRUE(IsWindowVisible(tip));
    SetUseSystemFileDialog(1);
    FileDialogParams block;
    InitFileDialogParams(&block);
    wcscpy(block.initialFolder, scratch.c_str());
    CommonDialogDriver d;
    bool hiddenWhileShown = false;
    d.Then([&](HWND w) {
        // Sampled while the dialog is up; a check after Run could not tell whether the tip went
        // before the dialog or with it.
        hiddenWhileShown = !IsWindowVisible(tip);
        PostMessageW(w, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(d.Run([&] { return RunFileDialog(nullptr, &block); }), kFileDialogCancelled);
    EXPECT_TRUE(hiddenWhileShown);
    EXPECT_EQ(GetToolTipState(), -1);
    HideToolTip(0, false);
    DestroyWindow(tip);
}

// The quick-path button carries the program's arrow icon 6031 at its right
// edge, one pixel further right and down when pressed.
TEST_F(CommonFileDialog, TheQuickPathButtonShowsItsArrow) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made compatible with the screen, since a bitmap made from the fresh memory context would be
    // monochrome and lose the colours checked below.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 100, 24);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT r = {0, 0, 100, 24};
    // GetPixel returns the colour the bitmap could hold, so the face colour is rounded the same
    // way before comparing.
    const COLORREF face = GetNearestColor(dc, GetSysColor(COLOR_BTNFACE));
    for (int pressed = 0; pressed < 2; ++pressed) {
        DrawQuickPathButton(dc, &r, pressed ? ODS_SELECTED : 0);
        // The arrow's corner is (86, 2) at rest and (87, 3) when pressed. At rest (89, 8) and (89,
        // 11) must be black, while (86, 11) beside the tip and (89, 14) below it keep the face
        // colour.
        const int x = 100 - 14 + pressed, y = 2 + pressed;
        // The arrow's widest row is row 6 (seven pixels), its tip row 9.
        EXPECT_EQ(GetPixel(dc, x + 3, y + 6), RGB(0, 0, 0)) << pressed;
        EXPECT_EQ(GetPixel(dc, x + 3, y + 9), RGB(0, 0, 0)) << pressed;
        EXPECT_EQ(GetPixel(dc, x, y + 9), face) << pressed;
        EXPECT_EQ(GetPixel(dc, x + 3, y + 12), face) << pressed;
        if (!pressed) {
            EXPECT_TRUE(SaveBitmapAsPng(dc, 100, 24, BuildOutputPath(L"file_dialog_quick_path_button.png")));
        }
    }
    // The old bitmap goes back in first, because a bitmap still selected into a context cannot be
    // deleted.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}
