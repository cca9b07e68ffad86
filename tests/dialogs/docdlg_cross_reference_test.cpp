// The cross-reference dialog on a document with bookmarks, a note and a
// named object: the lists follow the kind chosen, OK inserts the reference
// as one undo step, and without a target or with Cancel nothing changes.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "controls/list_box_messages.h"
#include "controls/dialog_record.h"
#include "docmodel/document.h"
#include "docmodel/text_frames.h"
#include "docmodel/undo_records.h"
#include "docstruct/cross_reference.h"
#include "dialogs/docstruct/cross_reference_dialog.h"
#include "docstruct/field_record.h"
#include "view/view_refresh.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/editing_fixtures.h"
#include "tests/support/marks_fixtures.h"
#include "tests/support/whole_layout.h"
#include "dialog_fixture.h"

namespace {

class CrossReferenceDialogs : public DialogTest {};

// Clicks the middle of a row, counted from 0 at the top of the list, so the list must not be
// scrolled. With rows 16 high, row 1 is hit at 2 + 16 + 8 = 26 below the list's top. The messages
// are posted, not sent: the click takes effect after the calling step has returned, so its outcome
// can only be checked in a later step.
void ClickRow(HWND w, int list, int row) {
    RECT r;
    GetDialogControlRect(w, list, &r);
    const int h = int(SendDialogControlMessage(w, list, kLbGetRowHeight, 0, 0));
    const LPARAM at = MAKELPARAM(r.left + 20, r.top + 2 + h * row + h / 2);
    // The pointer comes to the point first: a hot button under the real
    // pointer would otherwise hold the mouse and take the press.
    PostMessageW(w, WM_MOUSEMOVE, 0, at);
    PostMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(w, WM_LBUTTONUP, 0, at);
}

std::wstring Row(HWND w, int list, int row) {
    wchar_t text[100] = L"";
    SendDialogControlMessage(w, list, kLbGetText, WPARAM(row), reinterpret_cast<LPARAM>(text));
    return text;
}

int Rows(HWND w, int list) { return int(SendDialogControlMessage(w, list, kLbGetCount, 0, 0)); }

// One document with a target for several kinds: two bookmarks, a note and a frame named "Chart".
// The bookmarks stand in the text as zeta, then Alpha, so a sorted list can be told from one in
// text order.
struct Targets : MarksDocument {
    Paragraph* at;
    Targets() {
        FrameObject* note = NewNote(L"the note");
        Add(Concat({Bookmark(L"zeta"), Bookmark(L"Alpha"), NoteMark(note)}));
        FrameObject* frame = CreateFrameObject(doc, nullptr, kObjectInText, 0);
        wcscpy(frame->name, L"Chart");
        Paragraph* holder = Add(Concat({Units(L"x"), ObjectEscape(RegisterObjectHandle(doc, frame))}));
        // The offset 1 is the place of the object's escape, just behind the single unit "x".
        SetAnchor(frame, ObjectItemAnchor{&doc->body, holder, -1, 1});
        at = Add(Units(L"see "));
        LayOutWholeDocument(doc);
        // The caret goes behind the four units of "see ", in the paragraph where the tests later
        // look for the field.
        Place(at, 4);
    }
};

}  // namespace

TEST_F(CrossReferenceDialogs, TheChosenTargetBecomesAReferenceAsOneUndoStep) {
    Targets m;
    // The edits that built the document must stay out of the step under test: a single undo has to
    // lead back to the image taken next, not past it.
    SealLastUndoRecord(m.doc);
    const DocumentImage before = TakeDocumentImage(m.doc);
    DialogDriver d;
    d.Then([](HWND w) {
        // List 10 holds the kinds, 12 the targets of the chosen kind and 11 what the reference can
        // show.
        EXPECT_EQ(Rows(w, 10), 4);
        EXPECT_EQ(Row(w, 12, 0), L"Alpha");
        EXPECT_EQ(Row(w, 12, 1), L"zeta");
        EXPECT_EQ(Rows(w, 11), 2);
        EXPECT_TRUE(SaveDialogPng(w, L"docdlg_cross_reference.png"));
        ClickRow(w, 12, 1);
    });
    d.Then([](HWND w) { ClickRow(w, 11, 1); });
    d.Then([](HWND w) { DialogDriver::Command(w, IDOK); });
    EXPECT_EQ(d.Run([&] { return RunCrossReferenceDialog(m.view); }), 1);
    uint16_t* record = FieldAt(m.at, kFieldReference);
    ASSERT_NE(record, nullptr);
    // The checks read the record by bytes: the kind of target at 6, the show choice at 7 and the
    // target's name from 12, which is the seventh 16-bit unit.
    const uint8_t* payload = reinterpret_cast<const uint8_t*>(record);
    EXPECT_EQ(payload[6], kReferenceBookmark);
    EXPECT_EQ(payload[7], kReferenceShowText);
    EXPECT_STREQ(reinterpret_cast<const wchar_t*>(payload + 12), L"zeta");
    const DocumentImage after = TakeDocumentImage(m.doc);
    // The last argument picks the direction: 1 undoes, 0 redoes.
    ASSERT_EQ(RunUndoRedo(m.view, 1), 1);
    EXPECT_TRUE(SameDocument(before, TakeDocumentImage(m.doc))) << "after undo";
    ASSERT_EQ(RunUndoRedo(m.view, 0), 1);
    EXPECT_TRUE(SameDocument(after, TakeDocumentImage(m.doc))) << "after redo";
}

// The kind decides the targets and the show choices; OK without a target
// keeps the dialog open, Cancel inserts nothing.
TEST_F(CrossReferenceDialogs, TheListsFollowTheKindAndNothingIsInsertedWithoutATarget) {
    Targets m;
    const DocumentImage before = TakeDocumentImage(m.doc);
    DialogDriver d;
    // Choice 1 is made before the kind changes, to see whether it outlives the change: it does
    // while the new kind also has two choices.
    d.Then([](HWND w) { ClickRow(w, 11, 1); });
    d.Then([](HWND w) { ClickRow(w, 10, 1); });
    d.Then([](HWND w) {
        EXPECT_EQ(Rows(w, 12), 1);
        EXPECT_EQ(Row(w, 12, 0), L"1) the note");
        EXPECT_EQ(Rows(w, 11), 2);
        EXPECT_EQ(int(SendDialogControlMessage(w, 11, kLbGetCurrent, 0, 0)), 1) << "the show choice stays";
        ClickRow(w, 10, 3);
    });
    d.Then([](HWND w) {
        EXPECT_EQ(Rows(w, 11), 1) << "list styles show only a page";
        // Choice 1 no longer exists in a list of one row, so the selection falls back to row 0.
        EXPECT_EQ(int(SendDialogControlMessage(w, 11, kLbGetCurrent, 0, 0)), 0);
        DialogDriver::Command(w, IDOK);
    });
    // This step needs the dialog to be still open after OK.
    d.Then([](HWND w) { DialogDriver::Command(w, IDCANCEL); });
    // Run gives 1 here as it does after an insertion, so only the two checks below show that the
    // document is unchanged.
    EXPECT_EQ(d.Run([&] { return RunCrossReferenceDialog(m.view); }), 1);
    EXPECT_EQ(FieldAt(m.at, kFieldReference), nullptr);
    EXPECT_TRUE(SameDocument(before, TakeDocumentImage(m.doc)));
}
