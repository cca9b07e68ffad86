// The page-layout dialog run for real and driven through its items: an
// unchanged confirm gives every margin back as it came (945 included), an
// undetermined orientation stays so, the bins stay without a printer, a
// typed margin is taken and one past the page is refused.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "controls/dialog_record.h"
#include "docmodel/document.h"
#include "docmodel/editing_view.h"
#include "docmodel/section.h"
#include "docmodel/undo_kinds.h"
#include "docmodel/undo_records.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/editing_fixtures.h"
#include "tests/support/started_flag.h"
#include "tests/view/section_layout_fixture.h"
#include "services/application_record.h"
#include "view/section_layout_dialog.h"
#include "view/view_commands.h"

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

// A letter page in document units (8.5 x 11 in) shows as inches whose text
// reads back one unit off: confirmed unchanged, it keeps its size.
TEST_F(SectionLayoutDialogTest, AnUnchangedConfirmKeepsThePageSize) {
    SectionLayoutRecord layout = {0, 0, 10200, 13200, 1440, 1440, 1440, 1440};
    PaperBinRecord bins = {{{0x8000, kBinNotSet}, {0x8000, kBinNotSet}}};
    DialogDriver d;
    d.Then([](HWND w) { DialogDriver::Command(w, IDOK); });
    ASSERT_EQ(d.Run([&] { return RunSectionLayoutDialog(nullptr, &layout, nullptr, &bins); }), 1);
    EXPECT_EQ(layout.width, 10200);
    EXPECT_EQ(layout.height, 13200);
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

// A changed margin sets how far each margin may reach: the page size along
// its direction less half the left-margin item's unit and the opposite
// margin; half the size less that when nothing would be left; never below 0.
TEST_F(SectionLayoutDialogTest, AChangedMarginLimitsTheMarginsAcrossFromIt) {
    SectionLayoutRecord layout = {1, 0, 12240, 15840, 1440, 1440, 1440, 1440};
    PaperBinRecord bins = {{{0x8000, kBinNotSet}, {0x8000, kBinNotSet}}};
    auto* dialog = new SectionLayoutDialog;
    dialog->SetInput(&layout, nullptr, &bins);
    struct Limits {
        int left, right, top, bottom;
    };
    std::vector<Limits> seen;
    int half = 0;
    auto record = [&](HWND) {
        half = dialog->MeasureItem(23)->divisor / 2;
        seen.push_back({dialog->MeasureItem(23)->maximum, dialog->MeasureItem(25)->maximum,
                        dialog->MeasureItem(19)->maximum, dialog->MeasureItem(21)->maximum});
    };
    auto change = [](DialogDriver& d, int id, const wchar_t* text) {
        SetField(d, id, text);
        d.Then([id](HWND w) { DialogDriver::Command(w, id, 3); });
    };
    DialogDriver d;
    change(d, 23, L"7 in");
    d.Then(record);
    change(d, 19, L"2 in");
    d.Then(record);
    change(d, 23, L"11 in");  // wider than the page less the right margin
    d.Then(record);
    d.Then([](HWND w) { DialogDriver::Command(w, IDCANCEL); });
    EXPECT_EQ(d.Run([&] {
        if (!dialog->Setup(nullptr)) return -1;
        const int result = dialog->Run();
        dialog->Destroy();
        return result;
    }),
              0);
    delete dialog;
    ASSERT_EQ(seen.size(), 3u);
    ASSERT_GT(half, 0);
    const int w = 12240, h = 15840;
    // Left 7 in: the right margin may reach the page less 7 in.
    EXPECT_EQ(seen[0].right, w - half - 8400);
    EXPECT_EQ(seen[0].left, w - half - 1440);
    EXPECT_EQ(seen[0].top, h - half - 1440);
    EXPECT_EQ(seen[0].bottom, h - half - 1440);
    // Top 2 in: only the vertical pair moves.
    EXPECT_EQ(seen[1].bottom, h - half - 2400);
    EXPECT_EQ(seen[1].top, h - half - 1440);
    EXPECT_EQ(seen[1].right, w - half - 8400);
    // Left 11 in leaves the right margin less than nothing: half the width.
    EXPECT_EQ(seen[2].right, w / 2 - half);
    EXPECT_EQ(seen[2].left, w - half - 1440);
}

// Command 5612 waits until the program has started: before, it opens no
// dialog and changes nothing; afterwards it opens the dialog.
TEST_F(SectionLayoutDialogTest, TheCommandWaitsUntilTheProgramHasStarted) {
    EditingFixture f;
    AppendTestParagraph(f.doc, &f.doc->body, Units(L"page"));
    f.Place(1, 0);
    const CommandTableEntry& row = GetCommandTable()[FindCommandRow(5612)];
    const CommandCall call = {f.view->window, f.doc, f.view, 0, 0};
    StartedFlagForTest started(0);
    DialogDriver before;  // no steps: a dialog that opened would be stuck
    EXPECT_EQ(before.Run([&] { return row.handler(call); }), 0);
    EXPECT_FALSE(before.Stuck());

    started.Set(1);
    bool shown = false;
    DialogDriver after;
    after.Then([&](HWND w) {
        shown = true;
        DialogDriver::Command(w, IDCANCEL);
    });
    EXPECT_EQ(after.Run([&] { return row.handler(call); }), 0);
    EXPECT_TRUE(shown);
}

namespace {

// The pixels of the orientation picture as the dialog shows it, once
// every paint the dialog and its controls still owe is done (a first
// paint can wait on the display server longer than the step's timer).
std::vector<COLORREF> OrientationPicture(HWND dialog) {
    std::vector<COLORREF> pixels;
    RECT r = {};
    if (!GetDialogControlRect(dialog, 13, &r)) return pixels;
    RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    HDC dc = GetDC(dialog);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) pixels.push_back(GetPixel(dc, x, y));
    ReleaseDC(dialog, dc);
    return pixels;
}

}  // namespace

// Landscape turns the page (width and height change places) and the
// picture beside the buttons; portrait again turns it back.
TEST_F(SectionLayoutDialogTest, LandscapeTurnsThePageAndItsPicture) {
    SectionLayoutRecord layout = {1, 0, 12240, 15840, 1440, 1440, 1440, 1440};
    PaperBinRecord bins = {{{0x8000, kBinNotSet}, {0x8000, kBinNotSet}}};
    std::wstring width, height;
    std::vector<COLORREF> portrait;
    DialogDriver d;
    d.Then([&](HWND w) {
        width = DialogControlText(w, 15);
        height = DialogControlText(w, 17);
        EXPECT_TRUE(SaveDialogPng(w, L"section_layout_portrait.png"));
        portrait = OrientationPicture(w);
        DialogDriver::Click(w, 12);
    });
    d.Then([&](HWND w) {
        EXPECT_EQ(DialogControlText(w, 15), height);
        EXPECT_EQ(DialogControlText(w, 17), width);
        EXPECT_TRUE(SaveDialogPng(w, L"section_layout_landscape.png"));
        const std::vector<COLORREF> landscape = OrientationPicture(w);
        ASSERT_FALSE(landscape.empty());
        EXPECT_NE(landscape, portrait) << "the picture did not turn";
        int colours = 0;
        for (COLORREF c : landscape) colours += c != landscape[0];
        EXPECT_GT(colours, 20) << "no picture is drawn";
        DialogDriver::Click(w, 12);  // landscape again: nothing more turns
    });
    d.Then([&](HWND w) {
        EXPECT_EQ(DialogControlText(w, 15), height);
        DialogDriver::Command(w, IDOK);
    });
    ASSERT_EQ(d.Run([&] { return RunSectionLayoutDialog(nullptr, &layout, nullptr, &bins); }), 1);
    EXPECT_EQ(layout.orientation, 0);
    EXPECT_EQ(layout.width, 15840);
    EXPECT_EQ(layout.height, 12240);
}
