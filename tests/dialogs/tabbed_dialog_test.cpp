/*
 * Drives a dialog of twelve pages by tabs, arrows and keys, and checks the page shown, the layout
 * of the tab row and the values read at OK. Each test sets the dialog up, may choose a start page,
 * queues its steps, runs the dialog and destroys it afterwards. The steps are carried out only
 * during Run, so whatever they capture must live until then, and an action and the check of its
 * effect mostly stand in separate steps. OK makes Run answer 1, Escape 0.
 */
#include <gtest/gtest.h>

#include "controls/dialog_record.h"
#include "dialogs/tabbed_dialog.h"
#include "dialog_fixture.h"
#include "services/application_record.h"

namespace {

class TabbedDialogs : public DialogTest {};

class TwelvePages : public TabbedDialog {
public:
    // Setup comes through here, and 0 reports a template that could not be loaded or added. The
    // frame's template is 60020, and the pages 0 to 11 come from 60030 to 60041 in that order.
    int PreCreate() override {
        if (!LoadTemplate(nullptr, 60020, 0)) return 0;
        for (int id = 60030; id <= 60041; ++id)
            if (!AddPageTemplate(App().instance, id, 0)) return 0;
        return 1;
    }
};

// A control that is missing or lies at a negative position does not count as placed.
bool Placed(HWND frame, int id) {
    RECT r;
    return GetDialogControlRect(frame, id, &r) && r.left >= 0 && r.top >= 0;
}

// The page is looked up again in each step, as it is known only once the dialog runs. The text is
// held as a pointer, so callers must pass one that lasts until the run, such as a literal.
void Retype(DialogDriver& d, int id, const wchar_t* text) {
    d.Then([id](HWND frame) {
        HWND page = GetTabbedDialogRecord(frame)->currentWindow;
        DialogDriver::Click(page, id);
    });
    d.Then([id, text](HWND frame) {
        HWND page = GetTabbedDialogRecord(frame)->currentWindow;
        SendDialogControlMessage(page, id, 1154, 0, MAKELPARAM(0, 0x7FFF));
        DialogDriver::Type(page, text);
    });
}

}  // namespace

TEST_F(TabbedDialogs, TenTabsArrowsCtrlTabAndAPageFailingAtOk) {
    TwelvePages dialog;
    ASSERT_EQ(dialog.Setup(nullptr), 1);
    EXPECT_EQ(dialog.record.count, 12);
    // The same template may be added more than once. These three bring the count from 12 to the
    // limit of 15.
    EXPECT_EQ(dialog.AddPageTemplate(App().instance, 60041, 0), 1);
    EXPECT_EQ(dialog.AddPageTemplate(App().instance, 60041, 0), 1);
    EXPECT_EQ(dialog.AddPageTemplate(App().instance, 60041, 0), 1);
    EXPECT_EQ(dialog.AddPageTemplate(App().instance, 60041, 0), 0);  // a sixteenth page is refused
    // Takes the three extra pages out of the count again before the dialog runs.
    dialog.record.count = 12;
    DialogDriver d;
    // Makes a step that checks the current page. The number is captured by value because the step
    // runs after this call has ended.
    auto current = [&dialog](int page) {
        return [&dialog, page](HWND) { EXPECT_EQ(dialog.record.current, page); };
    };
    d.Then([&](HWND frame) {
        TabbedDialogRecord* r = GetTabbedDialogRecord(frame);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->current, 0);
        EXPECT_TRUE(IsWindowVisible(r->pages[0].window));
        EXPECT_FALSE(IsWindowVisible(r->pages[1].window));
        EXPECT_TRUE(Placed(frame, 15));
        EXPECT_TRUE(r->arrowsShown);  // ten tabs do not fit the row
        wchar_t title[64];
        GetWindowTextW(frame, title, 64);
        EXPECT_STREQ(title, L"Twelve pages");
        // Tab controls are numbered from 15, so 17 is the tab of page 2 and 20, clicked further
        // down, that of page 5.
        DialogDriver::Click(frame, 17);
    });
    d.Then(current(2));
    d.Then([](HWND frame) {
        HWND page = GetTabbedDialogRecord(frame)->currentWindow;
        EXPECT_EQ(GetFocusedControlId(page), 1001);
        // The last two arguments are Shift and Ctrl: Ctrl+Tab goes one page on, and with Shift as
        // well one page back.
        DialogDriver::Key(page, VK_TAB, false, true);
    });
    d.Then(current(3));
    d.Then([](HWND frame) { DialogDriver::Key(GetTabbedDialogRecord(frame)->currentWindow, VK_TAB, true, true); });
    d.Then(current(2));
    d.Then([](HWND frame) { DialogDriver::Click(frame, kNextTabId); });
    d.Then(current(3));
    d.Then([](HWND frame) { DialogDriver::Click(frame, kPreviousTabId); });
    d.Then(current(2));
    // 50 lies outside the 1 to 10 this field takes. Changing to page 5 is still allowed, and the
    // value is refused only at OK.
    Retype(d, 1001, L"50");
    d.Then([](HWND frame) { DialogDriver::Click(frame, 20); });
    d.Then([&](HWND frame) {
        EXPECT_EQ(dialog.record.current, 5);
        EXPECT_TRUE(SaveDialogPng(frame, L"dialogs_tabbed.png"));
        DialogDriver::Command(frame, IDOK);
    });
    // The message box is now the window on top, so this step receives it instead of the frame.
    d.Then([&](HWND box) {
        // The page in error is shown under its message.
        EXPECT_EQ(dialog.record.current, 2);
        EXPECT_EQ(DialogControlText(box, 14), L"Please enter a number from 1 to 10.");
        DialogDriver::Key(box, VK_RETURN);
    });
    d.Then([&](HWND frame) {
        // Closing the message leads back to the same frame: the failed OK did not end the dialog.
        EXPECT_EQ(frame, dialog.record.frameWindow);
        DialogDriver::Key(GetTabbedDialogRecord(frame)->currentWindow, VK_ESCAPE);
    });
    EXPECT_EQ(d.Run([&] { return dialog.Run(); }), 0);
    dialog.Destroy();
}

TEST_F(TabbedDialogs, OkReadsEveryPage) {
    TwelvePages dialog;
    ASSERT_EQ(dialog.Setup(nullptr), 1);
    dialog.SetStartPage(1);
    DialogDriver d;
    d.Then([&](HWND) { EXPECT_EQ(dialog.record.current, 1); });
    Retype(d, 1001, L"9");
    // Enter in the field works as OK does.
    d.Then([](HWND frame) { DialogDriver::Key(GetTabbedDialogRecord(frame)->currentWindow, VK_RETURN); });
    EXPECT_EQ(d.Run([&] { return dialog.Run(); }), 1);
    EXPECT_EQ(dialog.pages[1].items[0].value, 9);
    // Page 0 was not opened by the test, yet OK filled in its value too.
    EXPECT_EQ(dialog.pages[0].items[0].value, 1);
    dialog.Destroy();
}

namespace {

// Whether page p's tab stands whole inside the row.
bool TabWhole(const TabbedDialogRecord* r, int p, int left, int right) {
    const RECT& t = r->tabRects[p];
    return t.right - t.left == r->pages[p].tabWidth && t.left >= left && t.right <= right;
}

}  // namespace

// A row that does not fit: opened on the last tab it is laid out from the
// right end; the previous arrow walks to the first page and the next arrow
// back, the current tab always whole, the row turning where it must.
TEST_F(TabbedDialogs, ARowTooLongIsLaidOutFromEitherEnd) {
    TwelvePages dialog;
    ASSERT_EQ(dialog.Setup(nullptr), 1);
    dialog.SetStartPage(9);
    DialogDriver d;
    // Filled in by the first step, once the row has been laid out, and read by the later ones.
    int left = 0, right = 0;
    d.Then([&](HWND frame) {
        TabbedDialogRecord* r = GetTabbedDialogRecord(frame);
        ASSERT_TRUE(r);
        left = AcrossUnits(5);
        right = r->rowLimit - 21;
        // With direction -1 the row is built from its right end: firstTab is the tab standing
        // there, and lastTab the one reached at the left.
        EXPECT_EQ(r->direction, -1);
        EXPECT_EQ(r->firstTab, 9);
        EXPECT_EQ(r->clipped, 1);
        EXPECT_EQ(r->tabRects[9].right, right);  // flush with the row's right end
        EXPECT_TRUE(TabWhole(r, 9, left, right));
        EXPECT_EQ(r->tabRects[r->lastTab].left, left);  // the cut tab at the left end
    });
    for (int page = 8; page >= 0; --page) {
        d.Then([](HWND frame) { DialogDriver::Click(frame, kPreviousTabId); });
        // The page number is captured by value, since the loop is over before any of these steps
        // runs.
        d.Then([&, page](HWND frame) {
            TabbedDialogRecord* r = GetTabbedDialogRecord(frame);
            EXPECT_EQ(r->current, page);
            EXPECT_TRUE(TabWhole(r, page, left, right)) << page;
        });
    }
    d.Then([&](HWND frame) {
        TabbedDialogRecord* r = GetTabbedDialogRecord(frame);
        // Somewhere on the way to page 0 the row has turned, and now it starts with that tab at
        // the left end.
        EXPECT_EQ(r->direction, 1);
        EXPECT_EQ(r->firstTab, 0);
        EXPECT_EQ(r->tabRects[0].left, left);
        EXPECT_TRUE(SaveDialogPng(frame, L"dialogs_tabbed_first.png"));
    });
    for (int page = 1; page <= 9; ++page) {
        d.Then([](HWND frame) { DialogDriver::Click(frame, kNextTabId); });
        d.Then([&, page](HWND frame) {
            TabbedDialogRecord* r = GetTabbedDialogRecord(frame);
            EXPECT_EQ(r->current, page);
            EXPECT_TRUE(TabWhole(r, page, left, right)) << page;
        });
    }
    d.Then([&](HWND frame) {
        TabbedDialogRecord* r = GetTabbedDialogRecord(frame);
        // Walking forward to page 9 has turned the row back to being laid out from the right.
        EXPECT_EQ(r->direction, -1);
        EXPECT_TRUE(SaveDialogPng(frame, L"dialogs_tabbed_last.png"));
        DialogDriver::Key(r->currentWindow, VK_ESCAPE);
    });
    EXPECT_EQ(d.Run([&] { return dialog.Run(); }), 0);
    dialog.Destroy();
}
