// The page-layout dialog run for real and driven through its items: an
// unchanged confirm gives every margin back as it came (945 included), an
// undetermined orientation stays so, the bins stay without a printer, a
// typed margin is taken and one past the page is refused.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "dialogs/dialog_record.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/undo_kinds.h"
#include "docmodel/undo_records.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/editing_fixtures.h"
#include "tests/view/section_layout_fixture.h"
#include "view/section_layout_dialog.h"

namespace {

// The text is put into the field directly: typed keys race the driver's
// timer on a loaded machine.
void SetField(DialogDriver& d, int id, const wchar_t* text) {
    d.Then([id, text](HWND w) { SendDialogControlMessage(w, id, WM_SETTEXT, 0, LPARAM(text)); });
}

}  // namespace

TEST_F(SectionLayoutDialogTest, AnUnchangedConfirmKeepsEveryValue) {
    SectionLayoutRecord layout = {-1, 0, 12240, 15840, 945, 946, 1440, 945};
    PaperBinRecord bins = {{{7, 0}, {0x8000, kBinNotSet}}};
    const SectionLayoutRecord before = layout;
    DialogDriver d;
    d.Then([](HWND w) {
        EXPECT_FALSE(DialogControlText(w, 23).empty());
        EXPECT_EQ(DialogControlText(w, 23), DialogControlText(w, 21)) << "945 is shown as 944 in both";
        EXPECT_TRUE(SaveDialogPng(w, L"section_layout.png"));
        DialogDriver::Command(w, IDOK);
    });
    ASSERT_EQ(d.Run([&] { return RunSectionLayoutDialog(nullptr, &layout, nullptr, &bins); }), 1);
    EXPECT_EQ(layout.orientation, -1) << "an undetermined orientation left so keeps each section's";
    EXPECT_EQ(layout.width, before.width);
    EXPECT_EQ(layout.height, before.height);
    EXPECT_EQ(layout.left, 945);
    EXPECT_EQ(layout.top, 946);
    EXPECT_EQ(layout.right, 1440);
    EXPECT_EQ(layout.bottom, 945);
    // A bin the printer does not offer comes back not set, and a not-set
    // entry leaves the section's bin alone.
    Section section = {};
    section.firstPageSource = {7, 0, 0};
    section.otherPagesSource = {3, 0, 0};
    section.orientation = kOrientationLandscape;
    LayoutToSectionFormat(&layout, &bins, &section);
    EXPECT_EQ(section.firstPageSource.bin, 7);
    EXPECT_EQ(section.otherPagesSource.bin, 3);
    EXPECT_EQ(section.orientation & kOrientationNotSet, kOrientationNotSet);
    EXPECT_EQ(section.marginLeft, 945);
    EXPECT_TRUE(gSectionLayoutShown.empty());
}

TEST_F(SectionLayoutDialogTest, TypedMarginsAreTakenAndOnePastThePageIsRefused) {
    SectionLayoutRecord layout = {1, 0, 12240, 15840, 945, 1440, 1440, 1440};
    PaperBinRecord bins = {{{0x8000, kBinNotSet}, {0x8000, kBinNotSet}}};
    DialogDriver d;
    SetField(d, 23, L"20 in");
    d.Then([](HWND w) { DialogDriver::Command(w, IDOK); });
    d.Then([](HWND w) {
        EXPECT_EQ(gSectionLayoutShown.size(), 1u) << "one refusal, its text formatted with the limits";
        EXPECT_TRUE(IsWindow(w)) << "the dialog stays open";
    });
    SetField(d, 23, L"1 in");
    d.Then([](HWND w) {
        EXPECT_EQ(DialogControlText(w, 23), L"1 in");
        DialogDriver::Command(w, IDOK);
    });

    ASSERT_EQ(d.Run([&] { return RunSectionLayoutDialog(nullptr, &layout, nullptr, &bins); }), 1);
    EXPECT_EQ(layout.left, 1200);
    EXPECT_EQ(layout.orientation, 1);

    // Cancel hands back nothing.
    SectionLayoutRecord kept = layout;
    DialogDriver c;
    SetField(c, 25, L"2 in");
    c.Then([](HWND w) { DialogDriver::Command(w, IDCANCEL); });
    EXPECT_EQ(c.Run([&] { return RunSectionLayoutDialog(nullptr, &layout, nullptr, &bins); }), 0);
    EXPECT_EQ(layout.right, kept.right);
}

// Through the command: a typed left margin reaches the section and undo
// takes it back; the top margin of 945 that nobody touched stays 945.
TEST_F(SectionLayoutDialogTest, TheCommandStoresTheChangeWithUndo) {
    EditingFixture f;
    Document* doc = f.doc;
    AppendTestParagraph(doc, &doc->body, Units(L"page"));
    f.Place(1, 0);
    ASSERT_GT(doc->sections.count, 0);
    Section& s = doc->sections.items[0];
    s.marginTop = 945;
    s.marginLeft = 945;
    FileSectionUndoRecords(true);
    DialogDriver d;
    SetField(d, 23, L"1 in");
    d.Then([](HWND w) { DialogDriver::Command(w, IDOK); });
    EXPECT_EQ(d.Run([&] { return SectionLayoutCommand(f.view); }), 1);
    EXPECT_EQ(doc->sections.items[0].marginLeft, 1200);
    EXPECT_EQ(doc->sections.items[0].marginTop, 945);
    EXPECT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_EQ(doc->sections.items[0].marginLeft, 945);
    FileSectionUndoRecords(false);
}
