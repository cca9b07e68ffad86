// The header and footer dialog from its shipped templates: tab positions
// added and removed in the header's and the footer's list, the document's
// options, one undo step, Cancel, and a set made for a section without one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/list_box_messages.h"
#include "controls/dialog_record.h"
#include "dialogs/message_box.h"
#include "dialogs/tabbed_dialog.h"
#include "docmodel/document.h"
#include "docmodel/header_footer_options.h"
#include "dialogs/docmodel/header_footer_dialog.h"
#include "docmodel/section.h"
#include "docmodel/undo_records.h"
#include "docstruct/header_footer_sets.h"
#include "shell/view_options.h"
#include "tests/support/editing_fixtures.h"
#include "dialog_fixture.h"

namespace {

class HeaderFooterDialogs : public DialogTest {};

int gMessages = 0;
int CountMessage(uint32_t) {
    ++gMessages;
    return IDOK;
}

HWND Page(HWND frame) { return GetTabbedDialogRecord(frame)->currentWindow; }

void Retype(DialogDriver& d, int id, const wchar_t* text) {
    d.Then([id](HWND frame) { DialogDriver::Click(Page(frame), id); });
    d.Then([id, text](HWND frame) {
        SendDialogControlMessage(Page(frame), id, 1154, 0, MAKELPARAM(0, 0x7FFF));
        DialogDriver::Type(Page(frame), text);
    });
}

void Press(DialogDriver& d, int id) {
    d.Then([id](HWND frame) { DialogDriver::Command(Page(frame), id); });
}

std::vector<int> Positions(const int16_t* list) {
    std::vector<int> out;
    for (int i = 0; list && i < list[0]; ++i) out.push_back(list[1 + i]);
    return out;
}

int Rows(HWND page) { return int(SendDialogControlMessage(page, 13, kLbGetCount, 0, 0)); }

HeaderFooterSet* SetOf(Document* doc, int section, int set) {
    Section& s = doc->sections.items[section];
    return s.frameSets && set < s.frameSetCount ? &s.frameSets[set] : nullptr;
}

}  // namespace

// A section without sets: the header gets 1 and 2 inches (a third position
// 3 units from 2 inches is refused), the footer 3 inches, then 1 inch is
// removed again; OK makes the set, the options go into the document, and
// one undo step gives back the old lists and options.
TEST_F(HeaderFooterDialogs, TabPositionsAndOptionsAreOneUndoStep) {
    EditingFixture f;
    Document* doc = f.doc;
    ASSERT_EQ(SetOf(doc, 0, 0), nullptr);
    // The options are the document's drawing grid.
    doc->gridHorizontal = 0x0005AAAA;
    doc->snapToGrid = int32_t(0xBBBB0007);
    doc->snapSecond = 0;
    SealLastUndoRecord(doc);
    const int page = 0;
    DialogDriver d;
    d.Then([](HWND frame) {
        EXPECT_EQ(SendDialogControlMessage(Page(frame), 16, kMsgGetCheck, 0, 0), 1) << "the header's list is shown";
        EXPECT_EQ(Rows(Page(frame)), 0);
        EXPECT_TRUE(SaveDialogPng(frame, L"docdlg_header_footer_tabs.png"));
    });
    Retype(d, 10, L"1in");
    Press(d, 11);
    Retype(d, 10, L"2in");
    Press(d, 11);
    Retype(d, 10, L"2.0025in");
    Press(d, 11);
    d.Then([](HWND frame) { EXPECT_EQ(Rows(Page(frame)), 2); });
    d.Then([](HWND frame) { DialogDriver::Click(Page(frame), 17); });
    Retype(d, 10, L"3in");
    Press(d, 11);
    d.Then([](HWND frame) { EXPECT_EQ(Rows(Page(frame)), 1); });
    d.Then([](HWND frame) { DialogDriver::Click(Page(frame), 16); });
    Retype(d, 10, L"1.004in");
    Press(d, 12);
    d.Then([](HWND frame) { EXPECT_EQ(Rows(Page(frame)), 1); });
    d.Then([](HWND frame) { DialogDriver::Click(Page(frame), 15); });
    Retype(d, 19, L"0.5in");
    // The second page: the header edge in the upper half of word 0, the line
    // count in the lower half of word 2.
    d.Then([](HWND frame) { DialogDriver::Click(frame, kFirstPageTabId + 1); });
    d.Then([](HWND frame) { EXPECT_TRUE(SaveDialogPng(frame, L"docdlg_header_footer_options.png")); });
    Retype(d, 20, L"0.25in");
    Retype(d, 22, L"3");
    d.Then([](HWND frame) { DialogDriver::Command(frame, IDOK); });
    EXPECT_EQ(d.Run([&] { return RunHeaderFooterDialog(doc, 0, page, 1200 | 0x8000, 1); }), 1);

    HeaderFooterSet* set = SetOf(doc, 0, 0);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(Positions(set->headerTabs), (std::vector<int>{2400}));
    EXPECT_EQ(Positions(set->footerTabs), (std::vector<int>{3600}));
    const Document::HeaderFooterOptions o = GetHeaderFooterOptions(doc);
    EXPECT_EQ(o.switchWord & 1, 1);
    EXPECT_EQ(o.distance, 600);
    EXPECT_EQ(o.words[0], 0x012CAAAAu);
    EXPECT_EQ(o.words[2], 0xBBBB0003u);
    EXPECT_EQ(doc->gridHorizontal, 0x012CAAAAu) << "the grid that pages paint and snapping use";
    EXPECT_EQ(doc->snapSecond, 1);
    EXPECT_EQ(doc->gridValue, 600);
    EXPECT_EQ(doc->modified, 1);

    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    set = SetOf(doc, 0, 0);
    EXPECT_EQ(Positions(set->headerTabs), std::vector<int>{});
    EXPECT_EQ(Positions(set->footerTabs), std::vector<int>{});
    EXPECT_EQ(GetHeaderFooterOptions(doc).switchWord, 0);
    EXPECT_EQ(GetHeaderFooterOptions(doc).distance, 0);
    EXPECT_EQ(GetHeaderFooterOptions(doc).words[0], 0x0005AAAAu);
    EXPECT_EQ(GetHeaderFooterOptions(doc).words[2], 0xBBBB0007u);
    ASSERT_EQ(RunUndoRedo(f.view, 0), 1);
    EXPECT_EQ(Positions(SetOf(doc, 0, 0)->headerTabs), (std::vector<int>{2400}));
    EXPECT_EQ(GetHeaderFooterOptions(doc).words[0], 0x012CAAAAu);
}

// Cancel leaves lists and options as they were and records nothing; the
// footer's list is shown when the second value is 0, with the first value
// (bit 15 cleared) in the position field; a position past the page width
// is refused with a message.
TEST_F(HeaderFooterDialogs, CancelChangesNothingAndPositionsStayOnThePage) {
    EditingFixture f;
    Document* doc = f.doc;
    ASSERT_NE(GetSectionHeaderFooterSet(doc, 0, 0), nullptr);
    SealLastUndoRecord(doc);
    NotifyEntry* lastBefore = LastUndoEntry(doc);
    gMessages = 0;
    SetMessageHook(CountMessage);
    DialogDriver d;
    // The dialog opens on the page shown last: the first test ended on the second.
    d.Then([](HWND frame) { DialogDriver::Click(frame, kFirstPageTabId); });
    d.Then([](HWND frame) {
        HWND page = Page(frame);
        EXPECT_EQ(SendDialogControlMessage(page, 17, kMsgGetCheck, 0, 0), 1);
        EXPECT_EQ(DialogControlText(page, 10).substr(0, 3), L"0.5");
    });
    Press(d, 11);
    d.Then([](HWND frame) { EXPECT_EQ(Rows(Page(frame)), 1); });
    Retype(d, 10, L"20in");
    Press(d, 11);
    d.Then([](HWND frame) {
        EXPECT_EQ(gMessages, 1) << "20 inches lie past the page";
        EXPECT_EQ(Rows(Page(frame)), 1);
        DialogDriver::Command(frame, IDCANCEL);
    });
    EXPECT_EQ(d.Run([&] { return RunHeaderFooterDialog(doc, 0, 0, 600 | 0x8000, 0); }), 0);
    SetMessageHook(nullptr);
    EXPECT_EQ(Positions(SetOf(doc, 0, 0)->footerTabs), std::vector<int>{});
    EXPECT_EQ(GetHeaderFooterOptions(doc).distance, 0);
    EXPECT_EQ(LastUndoEntry(doc), lastBefore) << "nothing recorded";
}

// The view option of the second page is stored at once and switches every
// open view.
TEST_F(HeaderFooterDialogs, TheViewOptionIsStored) {
    EditingFixture f;
    const uint32_t before = GlobalViewOptions(2);
    DialogDriver d;
    d.Then([](HWND frame) { DialogDriver::Click(frame, kFirstPageTabId + 1); });
    d.Then([](HWND frame) { DialogDriver::Click(Page(frame), 23); });
    d.Then([](HWND frame) { DialogDriver::Command(frame, IDOK); });
    EXPECT_EQ(d.Run([&] { return EditHeaderFooterAtCursor(f.view, 1); }), 1);
    EXPECT_EQ(GlobalViewOptions(2) ^ before, kHeaderFooterViewOption);
    SetGlobalViewOptions(2, before);
    SaveViewOptions();
}
