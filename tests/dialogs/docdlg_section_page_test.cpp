// The section page from its shipped template, inside a tabbed dialog of
// the test: what a merged section format shows, the numbering buttons and
// fields, and the format it hands back, applied with one undo step.
#include <gtest/gtest.h>

#include "controls/dialog_record.h"
#include "dialogs/tabbed_dialog.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "dialogs/docmodel/section_page_dialog.h"
#include "docmodel/undo_kinds.h"
#include "docmodel/undo_records.h"
#include "services/application_record.h"
#include "tests/support/editing_fixtures.h"
#include "view/section_layout_dialog.h"
#include "dialog_fixture.h"

namespace {

class SectionPage : public DialogTest {};

class SectionHost : public TabbedDialog {
public:
    int PreCreate() override {
        if (!LoadTemplate(App().instance, 10806, 0)) return 0;  // a frame of the page's size
        return AddPage(&page, App().instance, kSectionPageTemplate, 0, 0);
    }
    SectionPropertiesPage page;
};

HWND Page(HWND frame) { return GetTabbedDialogRecord(frame)->currentWindow; }
int Check(HWND page, int id) { return int(SendDialogControlMessage(page, id, kMsgGetCheck, 0, 0)); }
bool Enabled(HWND page, int id) {
    DialogRecord* record = GetDialogRecord(page);
    const int i = FindControlIndex(record, id);
    const bool on = i >= 0 && !(record->controls[i].style & WS_DISABLED);
    ReleaseDialogRecord(record);
    return on;
}

int RunPage(Section* format, DialogDriver& d) {
    SectionHost host;
    if (!host.Setup(nullptr)) return -1;
    host.page.Attach(format);
    const int result = d.Run([&] { return host.Run(); });
    host.Destroy();
    return result;
}

// A format merged from two sections: start kind and facing pages differ.
Section MergedFormat(const Document* doc) {
    Section format = doc->sections.items[0];
    format.flags = (format.flags & ~kSectionStartKind) | kSectionStartNotSet | kSectionFacingNotSet |
                   kSectionRestartPages;
    format.flags &= ~(kSectionRestartNotSet | kSectionNumberSet | kSectionNumberNotSet);
    format.pageNumberStart = 4;
    format.gutter = kSectionNotSet;
    format.titlePage = 0;
    return format;
}

}  // namespace

// What the page shows, then: restart the section numbers (the field gets
// 1 and is typed over), continue the page numbers (their field empties),
// an even start, facing pages with a gutter; OK hands back the format.
TEST_F(SectionPage, TheFormatShowsAndComesBackChanged) {
    EditingFixture f;
    Section format = MergedFormat(f.doc);
    DialogDriver d;
    d.Then([](HWND frame) {
        HWND p = Page(frame);
        for (int id : {13, 14, 15}) EXPECT_EQ(Check(p, id), 0) << "start kind undetermined: " << id;
        EXPECT_EQ(Check(p, 10), 1);
        EXPECT_FALSE(Enabled(p, 12));
        EXPECT_EQ(Check(p, 17), 1);
        EXPECT_TRUE(Enabled(p, 18));
        EXPECT_EQ(DialogControlText(p, 18), L"4");
        EXPECT_EQ(Check(p, 20), 2) << "facing pages undetermined";
        EXPECT_EQ(DialogControlText(p, 21), L"");
        EXPECT_EQ(DialogControlText(p, 22), L"1");
        EXPECT_TRUE(SaveDialogPng(frame, L"docdlg_section_page.png"));
        DialogDriver::Click(p, 11);
    });
    d.Then([](HWND frame) {
        HWND p = Page(frame);
        EXPECT_TRUE(Enabled(p, 12));
        EXPECT_EQ(DialogControlText(p, 12), L"1");
        SendDialogControlMessage(p, 12, 1154, 0, MAKELPARAM(0, 0x7FFF));
        DialogDriver::Type(p, L"7");
    });
    d.Then([](HWND frame) { DialogDriver::Click(Page(frame), 16); });
    d.Then([](HWND frame) {
        HWND p = Page(frame);
        EXPECT_FALSE(Enabled(p, 18));
        EXPECT_EQ(DialogControlText(p, 18), L"");
        DialogDriver::Click(p, 14);
    });
    d.Then([](HWND frame) { DialogDriver::Click(Page(frame), 20); });
    d.Then([](HWND frame) {
        HWND p = Page(frame);
        EXPECT_EQ(Check(p, 20), 1) << "one click from grey: ticked";
        DialogDriver::Click(p, 21);
        DialogDriver::Type(p, L"0.5in");
    });
    d.Then([](HWND frame) { DialogDriver::Command(frame, IDOK); });
    ASSERT_EQ(RunPage(&format, d), 1);
    EXPECT_EQ(format.flags & (kSectionStartKind | kSectionStartNotSet), 0u) << "even page";
    EXPECT_EQ(format.flags & (kSectionNumberSet | kSectionNumberNotSet), kSectionNumberSet);
    EXPECT_EQ(format.sectionNumber, 7);
    EXPECT_EQ(format.flags & (kSectionRestartPages | kSectionRestartNotSet), 0u);
    EXPECT_EQ(format.pageNumberStart, kSectionNotSet);
    EXPECT_EQ(format.flags & (kSectionFacingPages | kSectionFacingNotSet), kSectionFacingPages);
    EXPECT_EQ(format.gutter, 600);
    EXPECT_EQ(format.titlePage, 0);

    // The result applied as the view applies it: one undo step.
    FileSectionUndoRecords(true);
    SealLastUndoRecord(f.doc);
    const Section before = f.doc->sections.items[0];
    const int sections[] = {0};
    SectionUndo* left = nullptr;
    ASSERT_EQ(ApplySectionFormatChange(f.doc, &format, sections, 1, 16652, &left), 1);
    EXPECT_EQ(left, nullptr);
    const Section after = f.doc->sections.items[0];
    EXPECT_EQ(after.sectionNumber, 7);
    EXPECT_EQ(after.gutter, 600);
    EXPECT_EQ(after.pageNumberStart, before.pageNumberStart) << "not set: kept";
    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_EQ(f.doc->sections.items[0].flags, before.flags);
    EXPECT_EQ(f.doc->sections.items[0].gutter, before.gutter);
    EXPECT_EQ(f.doc->sections.items[0].sectionNumber, before.sectionNumber);
    ASSERT_EQ(RunUndoRedo(f.view, 0), 1);
    EXPECT_EQ(f.doc->sections.items[0].flags, after.flags);
    EXPECT_EQ(f.doc->sections.items[0].sectionNumber, 7);
    FileSectionUndoRecords(false);
}

// Typing in a number field chooses restart (an empty field gets 1);
// Cancel leaves the caller's format.
TEST_F(SectionPage, TypingChoosesRestartAndCancelKeepsTheFormat) {
    EditingFixture f;
    Section format = MergedFormat(f.doc);
    format.flags = (format.flags & ~kSectionRestartPages);  // page numbers continue
    format.pageNumberStart = kSectionNotSet;
    const Section original = format;
    DialogDriver d;
    d.Then([](HWND frame) {
        HWND p = Page(frame);
        EXPECT_EQ(Check(p, 16), 1);
        SendMessageW(p, WM_COMMAND, MAKEWPARAM(18, 3), 0);
    });
    d.Then([](HWND frame) {
        HWND p = Page(frame);
        EXPECT_EQ(Check(p, 17), 1) << "typing chose restart";
        EXPECT_EQ(DialogControlText(p, 18), L"1");
        DialogDriver::Command(frame, IDCANCEL);
    });
    EXPECT_EQ(RunPage(&format, d), 0);
    EXPECT_EQ(format.flags, original.flags);
    EXPECT_EQ(format.pageNumberStart, kSectionNotSet);
}

// Page Setup opens the view's page setup dialog on the page's copy: a left
// margin confirmed there comes back with OK, the other values as they
// were. Without that dialog the button is not offered.
TEST_F(SectionPage, PageSetupEditsThePageValuesOfTheCopy) {
    EditingFixture f;
    Section format = f.doc->sections.items[0];
    format.marginLeft = 1200;
    const Section before = format;
    const SectionPageSetupHook saved = gRunSectionPageSetup;
    gRunSectionPageSetup = nullptr;
    DialogDriver without;
    without.Then([](HWND frame) {
        EXPECT_FALSE(Enabled(Page(frame), 23));
        DialogDriver::Command(frame, IDCANCEL);
    });
    EXPECT_EQ(RunPage(&format, without), 0);

    InstallSectionPageSetup();
    DialogDriver d;
    d.Then([](HWND frame) {
        EXPECT_TRUE(Enabled(Page(frame), 23));
        DialogDriver::Command(Page(frame), 23);
    });
    d.Then([](HWND setup) {
        EXPECT_EQ(DialogControlText(setup, 23), L"1 in") << "the copy's left margin";
        SendDialogControlMessage(setup, 23, WM_SETTEXT, 0, LPARAM(L"2 in"));
        DialogDriver::Command(setup, IDOK);
    });
    d.Then([](HWND frame) { DialogDriver::Command(frame, IDOK); });
    EXPECT_EQ(RunPage(&format, d), 1);
    EXPECT_EQ(format.marginLeft, 2400);
    EXPECT_EQ(format.marginRight, before.marginRight);
    gRunSectionPageSetup = saved;
}
