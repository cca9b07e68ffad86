// The property sheet of drawing objects on real templates: pages that join
// or refuse, the page a sheet reopens on for the same set of pages, and the
// start-page memory.
#include <gtest/gtest.h>

#include "dialogs/tabbed_dialog.h"
#include "dialogs/docmodel/header_footer_dialog.h"
#include "dialogs/drawing/property_sheet.h"
#include "tests/support/dialog_driver.h"
#include "dialog_fixture.h"

namespace {

class DrawingPropertySheets : public DialogTest {};

// A page whose answer to joining is fixed when it is made. Its destructor adds one to a counter it
// does not own, which must outlive the page; that is how the tests see who deletes it.
struct Page : PropertySheetPage {
    Page(int id, int join, int* deleted) : join(join), deleted(deleted) { pageTemplate = id; }
    ~Page() override {
        if (deleted) ++*deleted;
    }
    int CanJoinSheet() override { return join; }
    int CanLeaveSheet(intptr_t) override { return leave; }
    int join, leave = 1;
    int* deleted;
};

// AddPage takes ownership even of a page it turns away. `refused` starts at -1, so the 0 expected
// later can only come from AddPage.
struct Sheet : PropertySheetDialog {
    int OnCreatePages() override {
        AddPage(new Page(kHeaderFooterTabsTemplate, 1, &deleted));
        AddPage(new Page(kHeaderFooterOptionsTemplate, 1, &deleted));
        refused = AddPage(new Page(kHeaderFooterTabsTemplate, 0, &deleted));
        return 1;
    }
    int deleted = 0;
    int refused = -1;
};

TEST_F(DrawingPropertySheets, ReopensOnThePageLastLeft) {
    // The memory is shared by the whole process; emptied, it lets the first run open on page 0.
    GetStartPageMemory() = StartPageMemory{};
    int key = 0;
    {
        Sheet sheet;
        sheet.frameTemplateId = kHeaderFooterFrameTemplate;
        sheet.SetCaption(L"Object properties");
        DialogDriver d;
        d.Then([&](HWND frame) {
            key = sheet.PageComboKey();
            EXPECT_EQ(0, GetTabbedDialogRecord(frame)->current);
        });
        d.Then([](HWND frame) { DialogDriver::Click(frame, kFirstPageTabId + 1); });
        d.Then([](HWND frame) { EXPECT_TRUE(SaveDialogPng(frame, L"drawing_property_sheet.png")); });
        d.Then([](HWND frame) { DialogDriver::Command(frame, IDOK); });
        EXPECT_EQ(1, d.Run([&] { return sheet.Run(nullptr, -1); }));
        EXPECT_EQ(0, sheet.refused) << "a page that does not join is not added";
        // Read while `sheet` still exists, so the pages must be gone when Run returns.
        EXPECT_EQ(3, sheet.deleted) << "the refused page at once, the others with the sheet";
    }
    // Only joined pages enter the key. Low four bits of 5 and 6, for example, would give (5 << 2)
    // | 6 = 22.
    EXPECT_EQ(((kHeaderFooterTabsTemplate & 15) << 2) | (kHeaderFooterOptionsTemplate & 15), key);
    EXPECT_EQ(kHeaderFooterOptionsTemplate, GetStartPageMemory().Lookup(key));
    // The pages and the -1 are the same as before, so opening on page 1 comes from the memory
    // alone.
    Sheet again;
    again.frameTemplateId = kHeaderFooterFrameTemplate;
    DialogDriver d;
    d.Then([](HWND frame) { EXPECT_EQ(1, GetTabbedDialogRecord(frame)->current) << "the page left last time"; });
    d.Then([](HWND frame) { DialogDriver::Command(frame, IDCANCEL); });
    EXPECT_EQ(0, d.Run([&] { return again.Run(nullptr, -1); }));
}

TEST(PropertySheetMemory, NewestFirstAndThirtyKept) {
    GetStartPageMemory() = StartPageMemory{};
    GetStartPageMemory().Remember(0, 5);
    GetStartPageMemory().Remember(7, 0);
    EXPECT_EQ(0, GetStartPageMemory().Lookup(7));
    // Keys 1 to 31 store 101 to 131. With 30 kept, key 1 falls out and looks up as 0, while key 2
    // still gives 102.
    for (int key = 1; key <= 31; ++key) GetStartPageMemory().Remember(key, 100 + key);
    EXPECT_EQ(0, GetStartPageMemory().Lookup(1)) << "the oldest of 31 is forgotten";
    EXPECT_EQ(102, GetStartPageMemory().Lookup(2));
    GetStartPageMemory().Remember(2, 7);
    EXPECT_EQ(7, GetStartPageMemory().Lookup(2)) << "the newest entry wins";
    GetStartPageMemory() = StartPageMemory{};
}

}  // namespace
