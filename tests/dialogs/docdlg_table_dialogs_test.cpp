// The table dialogs from the shipped templates, driven as a user would:
// what each hands back to its command, what it refuses and where the
// focus goes then, and Cancel.
#include <gtest/gtest.h>

#include <vector>

#include "controls/dialog_record.h"
#include "dialogs/message_box.h"
#include "docstruct/table.h"
#include "dialogs/docstruct/table_dialogs.h"
#include "docmodel/story.h"
#include "docstruct/table_edit.h"
#include "shell/menus.h"
#include "tests/support/editing_fixtures.h"
#include "view/view_context_menu.h"
#include "view/view_cursor.h"
#include "dialog_fixture.h"

namespace {

class TableDialogs : public DialogTest {};

// Outlives each test, so a test that checks its contents clears it before installing Record.
std::vector<uint32_t> gShown;
// Message hook: notes the text id it is handed and answers IDOK, so a refusal inside a dialog can
// be checked by a later driver step without anyone pressing a button.
int Record(uint32_t id) {
    gShown.push_back(id);
    return IDOK;
}

// Only queues two steps, one that clicks the field and one that types into it; nothing happens
// until d.Run. The lambdas copy the id and the text pointer, so the text must live until the run
// ends, as the literals and case tables here do.
void SetField(DialogDriver& d, int id, const wchar_t* text) {
    d.Then([id](HWND w) { DialogDriver::Click(w, id); });
    d.Then([id, text](HWND w) {
        SendDialogControlMessage(w, id, 1154, 0, MAKELPARAM(0, 0x7FFF));
        DialogDriver::Type(w, text);
    });
}

bool HasFocus(HWND w, int id) { return GetFocusedControlId(w) == id; }

bool Enabled(HWND w, int id) { return IsDialogControlEnabled(w, id) != 0; }

}  // namespace

// Options 100 to 102 stand for modes 0 to 2, so a click on 102 gives mode 2. The at-end button
// closes the dialog with result 1 just as OK does; only atEnd tells the two apart.
TEST_F(TableDialogs, InsertCellsEndsWithTheAtEndButtonOrOk) {
    struct Case {
        const char* what;
        int option;  // control clicked, 0 none
        int closing;  // IDOK, IDCANCEL or the at-end button 105
        int result, mode, count, atEnd;
    } cases[] = {
        {"at the end", 101, 105, 1, 1, 4, 1},
        {"OK", 102, IDOK, 1, 2, 4, 0},
        {"Cancel", 102, IDCANCEL, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // These are also the values the Cancel row expects back: 102 is clicked and 4 typed there,
        // yet mode stays 0 and count stays 1.
        int mode = 0, count = 1, atEnd = 0;
        DialogDriver d;
        d.Then([](HWND w) {
            // The dialog opens from the values passed in: mode 0 checks option 100 and count 1
            // stands in field 103.
            EXPECT_EQ(int(SendDialogControlMessage(w, 100, kMsgGetCheck, 0, 0)), 1);
            EXPECT_EQ(DialogControlText(w, 103), L"1");
            EXPECT_TRUE(SaveDialogPng(w, L"docdlg_insert_cells.png"));
        });
        d.Then([&c](HWND w) { DialogDriver::Click(w, c.option); });
        SetField(d, 103, L"4");
        // The at-end button is pressed as a control of the dialog, while OK and Cancel arrive as
        // commands.
        if (c.closing == 105)
            d.Then([](HWND w) { DialogDriver::Click(w, 105); });
        else
            d.Then([&c](HWND w) { DialogDriver::Command(w, c.closing); });
        EXPECT_EQ(d.Run([&] { return RunInsertCellsDialog(nullptr, &mode, &count, &atEnd); }), c.result);
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(atEnd, c.atEnd);
    }
}

TEST_F(TableDialogs, DeleteCellsHandsBackTheChosenMode) {
    // Option 0 is not clicked, which shows that a plain OK hands back the mode passed in. For the
    // others the control is 110 plus the mode, so 112 gives 2.
    for (int option = 0; option < 3; ++option) {
        int mode = 0;
        DialogDriver d;
        if (option == 0) d.Then([](HWND w) { EXPECT_TRUE(SaveDialogPng(w, L"docdlg_delete_cells.png")); });
        if (option) d.Then([option](HWND w) { DialogDriver::Click(w, 110 + option); });
        d.Then([](HWND w) { DialogDriver::Command(w, IDOK); });
        EXPECT_EQ(d.Run([&] { return RunDeleteCellsDialog(nullptr, &mode); }), 1);
        EXPECT_EQ(mode, option);
    }
    // Starting from 2 shows two things: the dialog checks 112 from the incoming mode, and the
    // later click on 110 would turn it into 0 if Cancel wrote anything back.
    int mode = 2;
    DialogDriver cancel;
    cancel.Then([](HWND w) {
        EXPECT_EQ(int(SendDialogControlMessage(w, 112, kMsgGetCheck, 0, 0)), 1);
        DialogDriver::Click(w, 110);
    });
    cancel.Then([](HWND w) { DialogDriver::Command(w, IDCANCEL); });
    EXPECT_EQ(cancel.Run([&] { return RunDeleteCellsDialog(nullptr, &mode); }), 0);
    EXPECT_EQ(mode, 2);
}

// Merging first: the range's rows must be a multiple of the rows asked
// for, and a range of more than one row cannot grow; counts below 1 are
// refused before anything divides by them. Each refusal keeps the dialog
// open with the focus on the field, and the next answer is taken.
TEST_F(TableDialogs, SplitCellsRefusesRowCountsThatDoNotFitTheRange) {
    // Where refused is null the refusal steps are not queued and refusedField is not looked at.
    // With refusalText 0 the test still wants exactly one message, but not a particular one.
    struct Case {
        const char* what;
        int rangeRows;
        const wchar_t* refused;  // rows typed first and refused
        uint32_t refusalText;     // 0: the dialog's own range message
        int refusedField;
        const wchar_t* accepted;
        int rows;
    } cases[] = {
        {"6 rows into 4", 6, L"4", kTextSplitNotMultiple, 105, L"3", 3},
        {"6 rows into 6", 6, nullptr, 0, 0, L"6", 6},
        {"2 rows into 3", 2, L"3", kTextSplitTooManyRows, 105, L"1", 1},
        {"no rows", 6, L"0", 0, 105, L"2", 2},
    };
    // Traced by rows: 6 % 4 leaves 2, so 4 is refused, while 6 % 3 and 6 % 6 leave 0 and pass. For
    // a range of 2, asking for 3 is refused as too many and 1 is taken. A 0 has to be caught
    // before it can become a divisor.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fourth value is the row count of the range and the last one the columns; the list is
        // positional, so a change in the order of the struct's fields changes what these cases
        // test.
        SplitCellsParameters p{0, 0, 0, c.rangeRows, 1, 1, 2};
        gShown.clear();
        SetMessageHook(Record);
        DialogDriver d;
        if (c.refused) {
            SetField(d, 105, c.refused);
            d.Then([](HWND w) { DialogDriver::Command(w, IDOK); });
            d.Then([&c](HWND w) {
                // A failed ASSERT here leaves only this lambda; the steps queued after it still
                // run, so the dialog is still closed.
                ASSERT_EQ(gShown.size(), 1u);
                if (c.refusalText) {
                    EXPECT_EQ(gShown[0], c.refusalText);
                }
                EXPECT_TRUE(HasFocus(w, c.refusedField));
            });
        }
        SetField(d, 105, c.accepted);
        d.Then([](HWND w) { DialogDriver::Command(w, IDOK); });
        EXPECT_EQ(d.Run([&] { return RunSplitCellsDialog(nullptr, &p, nullptr, nullptr); }), 1);
        SetMessageHook(nullptr);
        // Counted over the whole run: a second message, raised by the accepted answer, would fail
        // here although the step above had passed.
        EXPECT_EQ(gShown.size(), c.refused ? 1u : 0u);
        EXPECT_EQ(p.rows, c.rows);
        EXPECT_EQ(p.mode, 1);
    }
    // Columns below 1 are refused too; Cancel then hands back nothing.
    SplitCellsParameters p{1, 0, 0, 1, 0, 1, 2};
    gShown.clear();
    SetMessageHook(Record);
    DialogDriver d;
    SetField(d, 110, L"0");
    d.Then([](HWND w) { DialogDriver::Command(w, IDOK); });
    // Focus is asked for while the dialog is still open, so this step also shows that OK with 0
    // columns did not close it.
    d.Then([](HWND w) {
        EXPECT_EQ(gShown.size(), 1u);
        EXPECT_TRUE(HasFocus(w, 110));
        DialogDriver::Command(w, IDCANCEL);
    });
    EXPECT_EQ(d.Run([&] { return RunSplitCellsDialog(nullptr, &p, nullptr, nullptr); }), 0);
    SetMessageHook(nullptr);
    // The 2 passed in, not the 0 typed before Cancel.
    EXPECT_EQ(p.columns, 2);
    EXPECT_EQ(p.mode, 0);
}

// The option group is for ranges that can be merged first; splitting each
// cell of a range with merged cells keeps its rows.
TEST_F(TableDialogs, SplitCellsEnablesWhatTheRangeAllows) {
    // A single cell has nothing to merge, so both options are disabled and only the counts can be
    // set. The range below differs in its first value, which is 0, and there option 100 can be
    // used.
    SplitCellsParameters single{1, 0, 0, 1, 0, 1, 2};
    DialogDriver d;
    d.Then([](HWND w) {
        EXPECT_FALSE(Enabled(w, 100));
        EXPECT_FALSE(Enabled(w, 101));
        EXPECT_TRUE(Enabled(w, 105));
        EXPECT_EQ(DialogControlText(w, 110), L"2");
        EXPECT_TRUE(SaveDialogPng(w, L"docdlg_split_cells.png"));
        DialogDriver::Command(w, IDOK);
    });
    EXPECT_EQ(d.Run([&] { return RunSplitCellsDialog(nullptr, &single, nullptr, nullptr); }), 1);

    SplitCellsParameters merged{0, 0, 1, 3, 1, 1, 2};
    DialogDriver m;
    // Each click is checked in the following step, after the dialog has handled it. Option 100
    // splits cell by cell and disables the row controls 105 and 120; option 101 merges first and
    // enables 105 again.
    m.Then([](HWND w) {
        EXPECT_TRUE(Enabled(w, 100));
        EXPECT_TRUE(Enabled(w, 105));
        DialogDriver::Click(w, 100);
    });
    m.Then([](HWND w) {
        EXPECT_FALSE(Enabled(w, 105));
        EXPECT_FALSE(Enabled(w, 120));
        DialogDriver::Click(w, 101);
    });
    m.Then([](HWND w) {
        EXPECT_TRUE(Enabled(w, 105));
        DialogDriver::Command(w, IDCANCEL);
    });
    EXPECT_EQ(m.Run([&] { return RunSplitCellsDialog(nullptr, &merged, nullptr, nullptr); }), 0);
}

TEST_F(TableDialogs, InsertTableTakesAtMostTwentyThousandCells) {
    int rows = 3, columns = 3;
    // Filled by the dialog: the zeros passed in come back as kDefaultCellMargin in all four places
    // once OK is taken.
    int16_t margins[4] = {0, 0, 0, 0};
    gShown.clear();
    SetMessageHook(Record);
    DialogDriver d;
    d.Then([](HWND w) {
        EXPECT_EQ(DialogControlText(w, 10), L"3");
        EXPECT_FALSE(DialogControlText(w, 14).empty());
        EXPECT_TRUE(SaveDialogPng(w, L"docdlg_insert_table.png"));
    });
    // 101 rows by 200 columns are 20200 cells and are refused; 100 by 200 are exactly 20000 and
    // pass, so the limit itself is allowed.
    SetField(d, 10, L"101");
    SetField(d, 12, L"200");
    d.Then([](HWND w) { DialogDriver::Command(w, IDOK); });
    d.Then([](HWND) { EXPECT_EQ(gShown, std::vector<uint32_t>{kTextTableCellsLimit}); });
    // Only the rows are typed again. The 200 columns expected below must therefore have stayed in
    // their field through the refusal.
    SetField(d, 10, L"100");
    d.Then([](HWND w) { DialogDriver::Command(w, IDOK); });
    EXPECT_EQ(d.Run([&] { return RunInsertTableDialog(&rows, &columns, margins, kMaxTableRows); }), 1);
    SetMessageHook(nullptr);
    EXPECT_EQ(rows, 100);
    EXPECT_EQ(columns, 200);
    for (int16_t m : margins) EXPECT_EQ(m, kDefaultCellMargin);

    // The row limit is the caller's; Cancel hands back nothing.
    DialogDriver limited;
    SetField(limited, 10, L"11");
    limited.Then([](HWND w) { DialogDriver::Command(w, IDOK); });
    limited.Then([](HWND w) {
        EXPECT_TRUE(HasFocus(w, 10));
        DialogDriver::Command(w, IDCANCEL);
    });
    // The first run left 100 here; starting from 3 again lets the last check see whether Cancel
    // wrote to it.
    rows = 3;
    SetMessageHook(Record);
    EXPECT_EQ(limited.Run([&] { return RunInsertTableDialog(&rows, &columns, margins, 10); }), 0);
    SetMessageHook(nullptr);
    EXPECT_EQ(rows, 3);
}

// With the caret in a cell, the first sub-menu loses its paragraph items
// and gains the table items with their texts; elsewhere it stays as it is.
TEST_F(TableDialogs, TheCellContextMenuTakesTheTableItems) {
    EditingFixture f;
    Story* cell = NewStory(f.doc, kStoryCell, nullptr, 0);
    ASSERT_NE(cell, nullptr);
    // Builds a new menu for each pass, since the call under test edits the menu in place. Id 1234
    // is not one of the paragraph items and has to survive in both passes.
    auto build = [] {
        HMENU menu = CreatePopupMenu(), sub = CreatePopupMenu();
        for (UINT id : {5912u, 1234u, 5930u, 5916u, 5914u}) AppendMenuEntry(sub, MF_STRING, id, L"item", nullptr);
        AppendMenuEntry(menu, MF_POPUP, 0, L"Edit", sub);
        return menu;
    };
    // Lists the ids of the first sub-menu in order, so the comparison covers position as well as
    // presence. The 0 in the expected list is an entry with id 0, as a separator has.
    auto ids = [](HMENU menu) {
        std::vector<int> out;
        HMENU sub = GetSubMenu(menu, 0);
        for (int i = 0; i < GetMenuItemCount(sub); ++i) out.push_back(int(GetMenuItemID(sub, i)));
        return out;
    };
    Story* body = f.view->story;
    for (const bool inCell : {true, false}) {
        SCOPED_TRACE(inCell ? "in a cell" : "in the body");
        HMENU menu = build();
        // Both passes have the caret, so the kind of story the view is in decides alone whether
        // the table items appear.
        f.view->story = inCell ? cell : body;
        f.view->cursorKind = kCursorCaret;
        AddTableItemsToContextMenu(f.view, menu);
        if (inCell) {
            EXPECT_EQ(ids(menu), (std::vector<int>{1234, 6102, 6104, 0, 6109, 6101}));
            wchar_t text[64];
            GetMenuEntryText(GetSubMenu(menu, 0), 6102, text, 64, MF_BYCOMMAND);
            EXPECT_STREQ(text, L"&Insert cells...");
            GetMenuEntryText(GetSubMenu(menu, 0), 6101, text, 64, MF_BYCOMMAND);
            EXPECT_STREQ(text, L"Table &properties...");
        } else {
            EXPECT_EQ(ids(menu), (std::vector<int>{5912, 1234, 5930, 5916, 5914}));
        }
        DestroyOwnMenu(menu);
    }
    // The fixture gets back the story it started with before it is torn down.
    f.view->story = body;
}

// The view's text menu from the shipped file: the table items join it
// exactly when the caret is in a cell.
TEST_F(TableDialogs, TheViewsTextMenuOffersTheTableItemsInACell) {
    EditingFixture f;
    Story* cell = NewStory(f.doc, kStoryCell, nullptr, 0);
    ASSERT_NE(cell, nullptr);
    Story* body = f.view->story;
    for (const bool inCell : {true, false}) {
        SCOPED_TRACE(inCell ? "in a cell" : "in the body");
        f.view->story = inCell ? cell : body;
        f.view->cursorKind = kCursorCaret;
        // This menu has none of the paragraph items, so in a cell its own two entries stay and the
        // table items simply follow them.
        HMENU menu = BuildViewContextMenu(f.view);
        ASSERT_NE(menu, nullptr);
        std::vector<int> ids;
        HMENU sub = GetSubMenu(menu, 0);
        for (int i = 0; i < GetMenuItemCount(sub); ++i) ids.push_back(int(GetMenuItemID(sub, i)));
        EXPECT_EQ(ids, inCell ? (std::vector<int>{5702, 5706, 6102, 6104, 0, 6109, 6101}) : (std::vector<int>{5702, 5706}));
        DestroyOwnMenu(menu);
    }
    f.view->story = body;

    // Shown at the click: the popup holds the items; nothing chosen runs nothing.
    static std::vector<int> shown;
    // The list is static because the hook lambda captures nothing and can still reach it; clearing
    // it keeps entries of an earlier run in the same process out.
    shown.clear();
    // The hook is handed the popup itself, not the menu around it, so there is no GetSubMenu here.
    // Its 0 means nothing was chosen and is also what ShowViewContextMenu returns.
    SetPopupMenuHook([](HMENU popup, int menuId) {
        EXPECT_EQ(menuId, kViewTextContextMenu);
        for (int i = 0; i < GetMenuItemCount(popup); ++i) shown.push_back(int(GetMenuItemID(popup, i)));
        return 0;
    });
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    f.view->window = window;
    EXPECT_EQ(ShowViewContextMenu(f.view, 10, 10), 0);
    // Cleared before the window is destroyed, so the view does not keep a dead handle.
    f.view->window = nullptr;
    DestroyWindow(window);
    SetPopupMenuHook(nullptr);
    EXPECT_EQ(shown, (std::vector<int>{5702, 5706}));
}
