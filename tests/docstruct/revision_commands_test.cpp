/*
 * Runs the view's revision commands on small documents with tracked text and checks the text, the
 * selection and undo. Each change is a stretch between an opening and a closing format code, 23
 * for an insertion and 24 for a deletion. A test stamps the revision, appends paragraphs that
 * refer to it and places the caret at the start, so that the first move finds the first change.
 * Undo is checked against an image of the document taken before the first command.
 */
#include "docstruct/revisions.h"
#include <gtest/gtest.h>

#include <string>

#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/story.h"
#include "docmodel/undo_records.h"
#include "view/revision_commands.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/editing_fixtures.h"
#include "view/view_cursor.h"

namespace {

std::vector<uint16_t> Marked(int id, const wchar_t* text, int revision) {
    // Opens the stretch with the revision's index and closes it with the same code and the value
    // -32768.
    return Concat({FormatEscape(id, revision), Units(text), FormatEscape(id, -32768)});
}

// Next change selects each change in turn; accepting at the selection and
// accepting all work through the view, each undone in one step.
TEST(RevisionCommands, NextChangeAcceptAndUndoThroughTheView) {
    EditingFixture f;
    Document* doc = f.doc;
    const int del = StampRevision(doc, kRevisionDeletedText, nullptr);
    const int ins = StampRevision(doc, kRevisionInsertedText, nullptr);
    Paragraph* a = AppendTestParagraph(doc, &doc->body, Concat({Units(L"one "), Marked(24, L"two", del), Units(L" three")}));
    Paragraph* b = AppendTestParagraph(doc, &doc->body, Concat({Units(L"four "), Marked(23, L"five", ins)}));
    f.Place(0, 0);
    const DocumentImage image = TakeDocumentImage(doc);

    ASSERT_EQ(GoToNextRevision(f.view), 1);
    TextPosition s, e;
    GetOrderedSelection(f.view, &s, &e);
    EXPECT_EQ(s.paragraph, a);
    Story* story = nullptr;
    TextPosition rs, re;
    EXPECT_EQ(FindRevisionAtSelection(f.view, &story, &rs, &re), del);

    ASSERT_EQ(GoToNextRevision(f.view), 1);
    GetOrderedSelection(f.view, &s, &e);
    EXPECT_EQ(s.paragraph, b);
    ASSERT_EQ(GoToPreviousRevision(f.view), 1);
    GetOrderedSelection(f.view, &s, &e);
    EXPECT_EQ(s.paragraph, a);

    ASSERT_EQ(AcceptRevisionAtSelection(f.view), 1);
    EXPECT_EQ(StoryText(&doc->body).find(L"two"), std::wstring::npos);
    // One step must bring back the whole document, which also leaves both changes pending for the
    // rejection below.
    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_TRUE(SameDocument(image, TakeDocumentImage(doc)));

    ASSERT_EQ(RejectAllRevisions(f.view, kTextRejectAllChanges), 1);
    const std::wstring rejected = StoryText(&doc->body);
    // Rejecting a deletion keeps its text; rejecting an insertion removes it.
    EXPECT_NE(rejected.find(L"one two three"), std::wstring::npos);
    EXPECT_EQ(rejected.find(L"five"), std::wstring::npos);
    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_TRUE(SameDocument(image, TakeDocumentImage(doc)));
}

// The letters between the selection's ends, format codes left out.
std::wstring SelectedLetters(View* view) {
    TextPosition s, e;
    GetOrderedSelection(view, &s, &e);
    std::wstring out;
    // Offsets in two paragraphs can't be compared, so this returns a text that matches no expected
    // one.
    if (s.paragraph != e.paragraph) return L"<more than a paragraph>";
    for (int i = s.offset; i < e.offset;) {
        // A format code spans several units and is stepped over whole, while a plain letter gives
        // 1. A result of 0 still advances by one, so the loop ends.
        const int n = EscapeUnitsAt(s.paragraph->text, i);
        if (n <= 1) out += wchar_t(s.paragraph->text[i]);
        i += n > 0 ? n : 1;
    }
    return out;
}

// A change accepted at the selection leaves the selection on the same
// letters, though the codes that opened and closed the change went with it.
TEST(RevisionCommands, AcceptingAtTheSelectionKeepsTheSelectedLetters) {
    for (const int type : {kRevisionInsertedText, kRevisionDeletedText}) {
        SCOPED_TRACE(type);
        EditingFixture f;
        Document* doc = f.doc;
        const int rev = StampRevision(doc, type, nullptr);
        AppendTestParagraph(doc, &doc->body, Concat({Units(L"four "), Marked(type == kRevisionInsertedText ? 23 : 24, L"five", rev),
                                                     Units(L" six")}));
        f.Place(0, 0);
        ASSERT_EQ(GoToNextRevision(f.view), 1);
        ASSERT_EQ(SelectedLetters(f.view), L"five");
        ASSERT_EQ(AcceptRevisionAtSelection(f.view), 1);
        // An accepted insertion keeps its letters; an accepted deletion removes them, so the
        // selection then holds nothing.
        if (type == kRevisionInsertedText) EXPECT_EQ(SelectedLetters(f.view), L"five");
        else EXPECT_EQ(SelectedLetters(f.view), L"");
        // The spaces on both sides of the deleted word stay, hence two in a row.
        EXPECT_NE(StoryText(&doc->body).find(type == kRevisionInsertedText ? L"four five six" : L"four  six"),
                  std::wstring::npos);
    }
}

}  // namespace
