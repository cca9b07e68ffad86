// The tab-order dialog run for real and driven through its items: it lists
// the named form items in tab order, enables the move buttons by the
// selection, moves and sorts, and on OK writes the list order into the
// objects; unnamed items keep theirs, Cancel keeps every order.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "controls/list_box_messages.h"
#include "controls/dialog_record.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/formula_objects.h"
#include "docstruct/inline_object.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/editing_fixtures.h"
#include "tests/view/section_layout_fixture.h"
#include "view/form_tab_dialog.h"
#include "view/form_tab_order.h"
#include "view/view_cursor.h"

namespace {

// Builds one-paragraph documents of check boxes, opens the tab-order dialog on their view and
// scripts it with messages to its control ids. Form gathers text units as Box creates and
// registers objects; Place must follow the last Box, since it copies those units into the
// paragraph and anchors the objects. The scripted step runs inside DialogDriver::Run and ends with
// an OK or Cancel command, so the document's orders are read only after Run returns.
class TabOrderDialogTest : public SectionLayoutDialogTest {};

std::vector<std::wstring> ListEntries(HWND w) {
    std::vector<std::wstring> out;
    const int n = int(SendDialogControlMessage(w, 10, kLbGetCount, 0, 0));
    for (int i = 0; i < n; ++i) {
        wchar_t text[64] = L"";
        SendDialogControlMessage(w, 10, kLbGetText, WPARAM(i), LPARAM(text));
        out.push_back(text);
    }
    return out;
}

// Enabled state of top, up, down, bottom as "1100".
std::string Buttons(HWND w) {
    std::string s;
    // Ids 13 to 16 run in the same order as the digits, so "0011" means 13 and 14 are disabled.
    for (int id = 13; id <= 16; ++id) s += IsDialogControlEnabled(w, id) ? '1' : '0';
    return s;
}

void Select(HWND w, int row) {
    SendDialogControlMessage(w, 10, kLbSetCurrent, WPARAM(row), 0);
    // The selection notice is sent explicitly, so the dialog has set its buttons for the new row
    // before the next check.
    SendMessageW(w, WM_COMMAND, MAKEWPARAM(10, kLnSelection), 0);
}

// A button press, handled before the step goes on.
void Press(HWND w, int id) { SendMessageW(w, WM_COMMAND, MAKEWPARAM(id, 2), 0); }

struct Form : EditingFixture {
    CheckBoxObject* Box(const wchar_t* name, int order) {
        auto* box = static_cast<CheckBoxObject*>(NewInlineObject(doc, kObjectCheckBox, 0, kObjectInText));
        wcsncpy(box->name, name, kObjectNameUnits - 1);
        RegisterNamedObject(doc, box, 0, false, 0, false);
        SetObjectTabOrder(doc, box, order);
        // Each box takes five units with a 2 at both ends. The handle goes in at the third: with
        // two boxes there are ten units, and the second handle starts at index 7.
        units.insert(units.end(), {2, 0, 0, 0, 2});
        SetHandleAt(&units[units.size() - 3], RegisterObjectHandle(doc, box));
        return box;
    }
    void Place() {
        Paragraph* para = doc->body.first;
        // The text is resized first because the loop writes straight into it. A failure here
        // leaves Place only; the calling test goes on.
        ASSERT_TRUE(ResizeParagraphText(para, int(units.size())));
        for (size_t i = 0; i < units.size(); ++i) para->text[i] = units[i];
        para->flags |= kParaOwnsEscapes;
        AnchorParagraphObjects(doc, &doc->body, para);
    }
    std::vector<uint16_t> units;
};

}  // namespace

TEST_F(TabOrderDialogTest, MovesAnEntryAndWritesTheListOrderOnOk) {
    Form f;
    // Creation and text order is Gamma, Alpha, unnamed, Beta, so a list sorted by order cannot be
    // mistaken for either.
    CheckBoxObject* c = f.Box(L"Gamma", 3);
    CheckBoxObject* a = f.Box(L"Alpha", 1);
    CheckBoxObject* unnamed = f.Box(L"", 7);
    CheckBoxObject* b = f.Box(L"Beta", 2);
    f.Place();
    // Cleared after the setup, so the 1 checked at the end comes from the dialog.
    f.doc->modified = 0;
    DialogDriver d;
    d.Then([](HWND w) {
        EXPECT_EQ((std::vector<std::wstring>{L"Alpha", L"Beta", L"Gamma"}), ListEntries(w)) << "in tab order, unnamed left out";
        EXPECT_EQ("0011", Buttons(w)) << "the first entry moves only down";
        Select(w, 2);
        EXPECT_EQ("1100", Buttons(w));
        EXPECT_TRUE(SaveDialogPng(w, L"form_tab_order.png"));
        Press(w, 13);  // to the top
        EXPECT_EQ((std::vector<std::wstring>{L"Gamma", L"Alpha", L"Beta"}), ListEntries(w));
        Press(w, 15);  // Gamma one down
        EXPECT_EQ((std::vector<std::wstring>{L"Alpha", L"Gamma", L"Beta"}), ListEntries(w));
        // The selection travels with the moved entry: Gamma is now the middle of three rows, free
        // to go both ways.
        EXPECT_EQ("1111", Buttons(w));
        Press(w, 16);  // to the bottom
        EXPECT_EQ((std::vector<std::wstring>{L"Alpha", L"Beta", L"Gamma"}), ListEntries(w));
        Press(w, 14);  // one up
        EXPECT_EQ((std::vector<std::wstring>{L"Alpha", L"Gamma", L"Beta"}), ListEntries(w));
        DialogDriver::Command(w, IDOK);
    });
    ASSERT_EQ(1, d.Run([&] { return RunTabOrderDialog(f.view); }));
    // OK numbers the rows from 1: Alpha 1, Gamma 2, Beta 3.
    EXPECT_EQ(1, GetObjectTabOrder(f.doc, a));
    EXPECT_EQ(2, GetObjectTabOrder(f.doc, c));
    EXPECT_EQ(3, GetObjectTabOrder(f.doc, b));
    EXPECT_EQ(7, GetObjectTabOrder(f.doc, unnamed));
    EXPECT_EQ(1, f.doc->modified);
}

TEST_F(TabOrderDialogTest, SortsByPlaceAndCancelKeepsTheOrders) {
    Form f;
    // Place and tab order disagree on purpose: First stands first in the text but has order 2.
    CheckBoxObject* first = f.Box(L"First", 2);
    CheckBoxObject* second = f.Box(L"Second", 1);
    f.Place();
    DialogDriver d;
    d.Then([](HWND w) {
        EXPECT_EQ((std::vector<std::wstring>{L"Second", L"First"}), ListEntries(w));
        Press(w, 11);
        EXPECT_EQ((std::vector<std::wstring>{L"First", L"Second"}), ListEntries(w));
        DialogDriver::Command(w, IDCANCEL);
    });
    // Cancel returns 0, and the sort has changed only the list.
    EXPECT_EQ(0, d.Run([&] { return RunTabOrderDialog(f.view); }));
    EXPECT_EQ(2, GetObjectTabOrder(f.doc, first));
    EXPECT_EQ(1, GetObjectTabOrder(f.doc, second));

    Form one;
    one.Box(L"Only", 1);
    one.Place();
    DialogDriver e;
    e.Then([](HWND w) {
        EXPECT_EQ("0000", Buttons(w)) << "a single entry cannot move";
        DialogDriver::Command(w, IDOK);
    });
    EXPECT_EQ(1, e.Run([&] { return RunTabOrderDialog(one.view); }));
}
