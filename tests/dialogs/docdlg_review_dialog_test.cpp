// The review-changes dialog on documents built in memory: its rows as
// drawn (indent, connector, history colour), accepting and rejecting one
// change or all of them as one undo step each, sorting by every column
// with the history groups kept whole, and closing without a change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/memory.h"
#include "base/time_values.h"
#include "controls/list_box_messages.h"
#include "controls/list_header.h"
#include "controls/dialog_record.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/undo_records.h"
#include "dialogs/docstruct/review_dialog.h"
#include "docstruct/revision_authors.h"
#include "docstruct/revisions.h"
#include "docstruct/story_walk.h"
#include "graphics/colours.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/editing_fixtures.h"
#include "dialog_fixture.h"

namespace {

class ReviewDialog : public DialogTest {};

// A new revision of the type in an editing cycle of its own (so that no
// two share a record), by the author, at the time.
int NewChange(Document* doc, int type, const wchar_t* author, int32_t time, int older = 0) {
    ++doc->tracking.editCycle;
    SetCurrentAuthorName(author);
    const int32_t plain = 0;
    const int r = StampRevision(doc, type, type == kRevisionCharFormat ? &plain : nullptr);
    Revision* record = GetRevision(doc, r);
    record->time = time;
    record->olderRevision = older;
    return r;
}

// "x<changed>y": the changed text carries the revision by its attribute.
void AppendChanged(Document* doc, int attribute, int revision, const wchar_t* changed) {
    std::vector<uint16_t> on = FormatEscape(attribute, revision), off = FormatEscape(attribute, -32768);
    if (attribute == 25) {
        on = Concat({FormatEscape(2, 300), on});
        off = Concat({FormatEscape(2, -32768), off});
    }
    AppendTestParagraph(doc, &doc->body, Concat({Units(L"x"), on, Units(changed), off, Units(L"y")}));
}

// An insertion, a deletion and a format change with two older ones.
struct ThreeChanges : EditingFixture {
    int insertion, deletion, format[3];
    ThreeChanges() {
        insertion = NewChange(doc, kRevisionInsertedText, L"Ann", 1700000000);
        AppendChanged(doc, 23, insertion, L"new");
        deletion = NewChange(doc, kRevisionDeletedText, L"Bob", 1700003600);
        AppendChanged(doc, 24, deletion, L"old");
        format[2] = NewChange(doc, kRevisionCharFormat, L"Cy", 1700007200);
        format[1] = NewChange(doc, kRevisionCharFormat, L"Cy", 1700010800, format[2]);
        format[0] = NewChange(doc, kRevisionCharFormat, L"Cy", 1700014400, format[1]);
        AppendChanged(doc, 25, format[0], L"shaped");
        SetCurrentAuthorName(L"Reviewer");
    }
    ~ThreeChanges() { SetCurrentAuthorName(nullptr); }
};

int RunDialog(ReviewChangesDialog& dialog, View* view, DialogDriver& d) {
    dialog.view = view;
    return d.Run([&] {
        if (!dialog.Setup(nullptr)) return -1;
        const int result = dialog.Run();
        dialog.Destroy();
        return result;
    });
}

// The client area of the dialog as shown on the screen.
struct Capture {
    HDC memory = nullptr;
    HBITMAP bitmap = nullptr;
    explicit Capture(HWND w) {
        RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        GdiFlush();
        RECT r;
        GetClientRect(w, &r);
        HDC screen = GetDC(w);
        memory = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, r.right, r.bottom);
        SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, r.right, r.bottom, screen, 0, 0, SRCCOPY);
        ReleaseDC(w, screen);
    }
    ~Capture() {
        DeleteDC(memory);
        DeleteObject(bitmap);
    }
    COLORREF At(int x, int y) const { return GetPixel(memory, x, y); }
};

void ClickListRow(HWND w, int row) {
    RECT r;
    GetDialogControlRect(w, 110, &r);
    const int h = int(SendDialogControlMessage(w, 110, kLbGetRowHeight, 0, 0));
    const LPARAM at = MAKELPARAM(r.left + 30, r.top + 2 + h * row + h / 2);
    // The pointer comes to the point first: a hot button under the real
    // pointer would otherwise hold the mouse and take the press.
    PostMessageW(w, WM_MOUSEMOVE, 0, at);
    PostMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(w, WM_LBUTTONUP, 0, at);
}

int RevisionsLeft(Document* doc) {
    RevisionEntry* list = nullptr;
    Story* stories[1] = {&doc->body};
    const int n = BuildRevisionEntries(doc, &list, stories, 1, nullptr, 0);
    FreeMem(list);
    return n;
}

}  // namespace

TEST_F(ReviewDialog, RowsShowTheHistoryIndentedWithConnectorsInTheHistoryColour) {
    ThreeChanges f;
    ReviewChangesDialog dialog;
    DialogDriver d;
    d.Then([&](HWND w) {
        ASSERT_EQ(dialog.entryCount, 5);
        EXPECT_EQ(SendDialogControlMessage(w, 110, kLbGetCount, 0, 0), 5);
        const int depths[5] = {0, 0, 0, 1, 2};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(dialog.entries[i].depth, depths[i]) << i;
        EXPECT_EQ(dialog.entries[0].revision, f.insertion);
        EXPECT_EQ(dialog.entries[4].revision, f.format[2]);
        EXPECT_TRUE(SaveDialogPng(w, L"docdlg_review_changes.png"));

        Capture c(w);
        RECT list;
        GetDialogControlRect(w, 110, &list);
        const int h = int(SendDialogControlMessage(w, 110, kLbGetRowHeight, 0, 0));
        const COLORREF window = GetSysColor(COLOR_WINDOW), highlight = GetSysColor(COLOR_HIGHLIGHT);
        // The first row is selected: find its top from the highlight.
        int top = -1;
        for (int y = list.top; y < list.top + 2 * h && top < 0; ++y)
            if (c.At(list.left + 40, y) == highlight) top = y;
        ASSERT_GE(top, 0);
        auto firstInk = [&](int row) {
            const int y0 = top + row * h;
            for (int x = list.left; x < list.left + 80; ++x)
                for (int y = y0; y < y0 + h; ++y)
                    if (c.At(x, y) != window) return x;
            return -1;
        };
        const int depth1 = firstInk(3), depth2 = firstInk(4);
        EXPECT_EQ(depth2 - depth1, kReviewIndent) << "one indent per level";
        // The connector's vertical stroke runs from the row's top down.
        EXPECT_NE(c.At(depth1, top + 3 * h), window);
        EXPECT_NE(c.At(depth1, top + 3 * h + h / 2 - 1), window);
        // History rows draw in colour 15.
        SelectDocumentColours(&f.doc->colours);
        const COLORREF history = GetColourRGB(kReviewHistoryColour);
        bool found = false;
        for (int x = list.left; x < list.left + 200 && !found; ++x)
            for (int y = top + 3 * h; y < top + 4 * h && !found; ++y) found = c.At(x, y) == history;
        EXPECT_TRUE(found) << "no pixel of the history colour in a history row";
        DialogDriver::Command(w, IDCANCEL);
    });
    const DocumentImage before = TakeDocumentImage(f.doc);
    EXPECT_EQ(RunDialog(dialog, f.view, d), 0);
    EXPECT_TRUE(SameDocument(before, TakeDocumentImage(f.doc))) << "closing changes nothing";
    EXPECT_EQ(dialog.entryCount, 0);
}

// Each accept or reject is one undo step: undone, the document is as it
// was; redone, as after.
TEST_F(ReviewDialog, AcceptAndRejectOneChangeAreOneUndoStepEach) {
    struct Case {
        const char* what;
        int row;
        int button;
        int left;  // revisions left afterwards
        int selectedAfter;
    } cases[] = {
        {"accept the insertion", 0, 120, 4, 0},
        {"reject the deletion", 1, 130, 4, 1},
        {"accept the newest format change", 2, 120, 2, 1},
        // Rejecting an older format change takes the newer one with it.
        {"reject a history row", 3, 130, 2, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ThreeChanges f;
        SealLastUndoRecord(f.doc);
        const DocumentImage before = TakeDocumentImage(f.doc);
        DocumentImage after;
        ReviewChangesDialog dialog;
        DialogDriver d;
        d.Then([&](HWND w) { ClickListRow(w, k.row); });
        d.Then([&](HWND w) {
            EXPECT_EQ(int(SendDialogControlMessage(w, 110, kLbGetCurrent, 0, 0)), k.row);
            DialogDriver::Click(w, k.button);
        });
        d.Then([&](HWND w) {
            EXPECT_EQ(dialog.entryCount, k.left);
            EXPECT_EQ(int(SendDialogControlMessage(w, 110, kLbGetCurrent, 0, 0)), k.selectedAfter);
            DialogDriver::Command(w, IDCANCEL);
        });
        RunDialog(dialog, f.view, d);
        EXPECT_EQ(RevisionsLeft(f.doc), k.left);
        after = TakeDocumentImage(f.doc);
        EXPECT_FALSE(SameDocument(before, after));
        ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
        EXPECT_TRUE(SameDocument(before, TakeDocumentImage(f.doc))) << "after undo";
        EXPECT_EQ(RevisionsLeft(f.doc), 5);
        ASSERT_EQ(RunUndoRedo(f.view, 0), 1);
        EXPECT_TRUE(SameDocument(after, TakeDocumentImage(f.doc))) << "after redo";
    }
}

// Accept all or reject all leaving nothing closes the dialog; one step.
TEST_F(ReviewDialog, AcceptAllOrRejectAllThatLeavesNothingCloses) {
    for (int button : {140, 150}) {
        SCOPED_TRACE(button);
        ThreeChanges f;
        SealLastUndoRecord(f.doc);
        const DocumentImage before = TakeDocumentImage(f.doc);
        ReviewChangesDialog dialog;
        DialogDriver d;
        d.Then([button](HWND w) { DialogDriver::Click(w, button); });
        EXPECT_EQ(RunDialog(dialog, f.view, d), 1);
        EXPECT_EQ(RevisionsLeft(f.doc), 0);
        ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
        EXPECT_TRUE(SameDocument(before, TakeDocumentImage(f.doc)));
        ASSERT_EQ(RunUndoRedo(f.view, 0), 1);
        EXPECT_EQ(RevisionsLeft(f.doc), 0);
    }
}

// A write-protected document is reviewed, not changed: the list shows its
// changes and the four buttons that would change it are greyed.
TEST_F(ReviewDialog, AWriteProtectedDocumentShowsItsChangesButGreysTheButtons) {
    ThreeChanges f;
    f.doc->readOnly = 1;
    const DocumentImage before = TakeDocumentImage(f.doc);
    ReviewChangesDialog dialog;
    DialogDriver d;
    d.Then([&](HWND w) {
        EXPECT_EQ(SendDialogControlMessage(w, 110, kLbGetCount, 0, 0), 5);
        for (int button : {120, 130, 140, 150}) EXPECT_FALSE(IsDialogControlEnabled(w, button)) << button;
        DialogDriver::Command(w, IDCANCEL);
    });
    EXPECT_EQ(RunDialog(dialog, f.view, d), 0);
    EXPECT_TRUE(SameDocument(before, TakeDocumentImage(f.doc)));
}

// A few hundred changes by several authors at several times, some with
// older format changes: every column sorts both ways, each history group
// stays whole behind its newest change, and accept all takes them all.
TEST_F(ReviewDialog, HundredsOfChangesSortByEveryColumnAndAcceptAll) {
    EditingFixture f;
    static const wchar_t* kAuthors[] = {L"Dora", L"Abel", L"Cleo", L"Bert", L"Emil"};
    for (int i = 0; i < 300; ++i) {
        const int32_t time = 1700000000 + (i * 7919) % 1000 * 60;
        if (i % 10 == 0) {
            const int older = NewChange(f.doc, kRevisionCharFormat, kAuthors[i % 5], time - 50);
            AppendChanged(f.doc, 25, NewChange(f.doc, kRevisionCharFormat, kAuthors[i % 5], time, older), L"f");
        } else {
            AppendChanged(f.doc, 23, NewChange(f.doc, kRevisionInsertedText, kAuthors[i % 5], time), L"i");
        }
    }
    SetCurrentAuthorName(L"Reviewer");
    ReviewChangesDialog dialog;
    auto checkOrder = [&](int column, int direction) {
        int heads = 0;
        const RevisionEntry* previous = nullptr;
        for (int i = 0; i < dialog.entryCount; ++i) {
            const RevisionEntry& e = dialog.entries[i];
            if (e.depth > 0) {
                ASSERT_GT(i, 0);
                EXPECT_EQ(GetRevision(f.doc, dialog.entries[i - 1].revision)->olderRevision, e.revision)
                    << "the group broke apart at row " << i;
                continue;
            }
            ++heads;
            if (previous) {
                const Revision* a = GetRevision(f.doc, previous->revision);
                const Revision* b = GetRevision(f.doc, e.revision);
                int c = 0;
                switch (column) {
                    case 1: c = a->type - b->type; break;
                    case 2: c = wcscmp(GetAuthorName(f.doc, a->author), GetAuthorName(f.doc, b->author)); break;
                    case 3: c = a->time - b->time; break;
                    default: c = CompareRevisionKeys(previous->key, e.key); break;
                }
                EXPECT_LE(c * direction, 0) << "column " << column << " row " << i;
            }
            previous = &e;
        }
        EXPECT_EQ(heads, 300);
    };
    DialogDriver d;
    d.Then([&](HWND w) {
        EXPECT_EQ(dialog.entryCount, 330);
        checkOrder(4, 1);
        // The author column's caption reports a click, as the header does.
        HeaderNotify click = {w, 100, kHnClick, 1, 0, nullptr, nullptr};
        SendMessageW(w, kLhNotify, 100, reinterpret_cast<LPARAM>(&click));
    });
    d.Then([&](HWND) {
        EXPECT_EQ(dialog.sort, 2);
        checkOrder(2, 1);
        for (int column = 1; column <= 4; ++column) {
            dialog.HeaderClicked(column);
            if (dialog.sort < 0) dialog.HeaderClicked(column);
            EXPECT_EQ(dialog.sort, column);
            checkOrder(column, 1);
            dialog.HeaderClicked(column);
            EXPECT_EQ(dialog.sort, -column);
            checkOrder(column, -1);
        }
    });
    d.Then([](HWND w) { DialogDriver::Click(w, 140); });
    EXPECT_EQ(RunDialog(dialog, f.view, d), 1);
    EXPECT_EQ(RevisionsLeft(f.doc), 0);
    SetCurrentAuthorName(nullptr);
}

// The date column: the locale's short date and its time, not a picture of
// digits without separators.
TEST(ReviewDialogDates, TheLocaleWritesTheDateAndTime) {
    CalendarTime t = {};
    t.year = 98, t.month = 11, t.day = 18, t.hour = 15, t.minute = 43;
    const int32_t time = MakeTime(&t);
    wchar_t text[128];
    FormatLocaleDateTime(time, text, 128);
    wchar_t dateSeparator[8] = L"", timeSeparator[8] = L"";
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDATE, dateSeparator, 8);
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIME, timeSeparator, 8);
    const std::wstring shown = text;
    EXPECT_NE(shown.find(std::wstring(L"12") + dateSeparator), std::wstring::npos);
    EXPECT_NE(shown.find(L"18"), std::wstring::npos);
    EXPECT_NE(shown.find(std::wstring(timeSeparator) + L"43"), std::wstring::npos);
    EXPECT_EQ(shown.find(L"121898"), std::wstring::npos);
}
