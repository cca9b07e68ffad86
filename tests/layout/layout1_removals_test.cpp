// What paragraph preparation takes out of a text before layout: note
// references without their note, or in a comment or a restricted story
// (the note freed with them), and the frames and form fields a comment's
// text cannot hold.
#include <gtest/gtest.h>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/comments.h"
#include "docstruct/field_record.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "drawing/comment_frames_least.h"
#include "layout/paragraph_preparation.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/marks_fixtures.h"

namespace {

// Reads the object handle stored in the paragraph's first note mark found by FieldAt. Returns 0
// when there is no mark, so a nonzero result shows that the reference is still in the text.
uint32_t NoteHandle(Paragraph* p) {
    const uint16_t* record = FieldAt(p, kFieldNoteMark);
    return record ? HandleAt(record + kNoteObjectUnit) : 0;
}

}  // namespace

TEST(ParagraphRemovals, NoteReferencesStayOnlyInPlainStoriesWithTheirNote) {
    MarksDocument m;
    Document* doc = m.doc;
    FrameObject* note = m.NewNote(L"text");
    Paragraph* kept = m.Add(Concat({Units(L"a"), m.NoteMark(note), Units(L"b")}));
    const int keptLength = kept->length;
    StripParagraphCodes(doc, &doc->body, kept, 0);
    // An equal length shows that nothing was cut from the paragraph, neither the mark nor the
    // letters around it.
    EXPECT_EQ(kept->length, keptLength);
    EXPECT_NE(NoteHandle(kept), 0u);

    // The same reference in a restricted story goes, and its note with it.
    FrameObject* second = m.NewNote(L"more");
    Paragraph* restricted = m.Add(Concat({Units(L"c"), m.NoteMark(second), Units(L"d")}));
    // The handle has to be read before stripping, because the mark that stores it is removed by
    // that call.
    const uint32_t handle = NoteHandle(restricted);
    ASSERT_NE(ObjectFromHandle(doc, handle), nullptr);
    // The last argument, 1, marks the story as restricted; the body and the kind of reference are
    // the same as in the case above, which passes 0.
    StripParagraphCodes(doc, &doc->body, restricted, 1);
    // Text() parts paragraphs with a bar, so the piece after the last bar is the paragraph added
    // last.
    EXPECT_EQ(m.Text().substr(m.Text().rfind(L'|') + 1), L"cd");
    EXPECT_EQ(ObjectFromHandle(doc, handle), nullptr);

    // A reference whose note is gone.
    FrameObject* third = m.NewNote(L"gone");
    Paragraph* orphan = m.Add(Concat({Units(L"e"), m.NoteMark(third), Units(L"f")}));
    uint16_t* record = FieldAt(orphan, kFieldNoteMark);
    ASSERT_NE(record, nullptr);
    const uint32_t thirdHandle = HandleAt(record + kNoteObjectUnit);
    // Freeing the note and releasing its handle leaves the mark in the text with a handle that
    // leads to no object. The handle was copied out first, since the release needs it.
    FreeInlineObject(doc, third);
    ReleaseObjectHandle(doc, thirdHandle);
    StripParagraphCodes(doc, &doc->body, orphan, 0);
    EXPECT_EQ(FieldAt(orphan, kFieldNoteMark), nullptr);
}

TEST(ParagraphRemovals, ACommentsTextKeepsNoFramesFieldsOrNoteReferences) {
    MarksDocument m;
    Document* doc = m.doc;
    InlineObject* comment = AddCommentFrame(GetCommentLayer(doc), doc, nullptr, 0);
    ASSERT_NE(comment, nullptr);
    // The flag is set by hand and the assertion below confirms that the story now counts as a
    // comment's; the removals checked later depend on that.
    comment->flags |= kObjectCommentFrame;
    Story* story = AsFrame(comment)->story;
    ASSERT_TRUE(IsInCommentFrame(story, nullptr, nullptr));

    FrameObject* inner = CreateFrameObject(doc, nullptr, kObjectInText, 0);
    InlineObject* box = NewInlineObject(doc, kObjectCheckBox, InlineObjectSize(kObjectCheckBox), 0);
    InlineObject* rule = NewInlineObject(doc, kObjectHorizontalRule, InlineObjectSize(kObjectHorizontalRule), 0);
    const uint32_t frameHandle = RegisterObjectHandle(doc, inner);
    const uint32_t boxHandle = RegisterObjectHandle(doc, box);
    const uint32_t ruleHandle = RegisterObjectHandle(doc, rule);
    FrameObject* note = m.NewNote(L"note");
    // A letter stands between most of the codes, so a removal that took too many units would show
    // up as a missing letter in the final text.
    Paragraph* p = AppendTestParagraph(
        doc, story,
        Concat({Units(L"a"), ObjectEscape(frameHandle), Units(L"b"), ObjectEscape(boxHandle), Units(L"c"),
                ObjectEscape(ruleHandle), m.NoteMark(note), FieldEscape(9, {0, 0, 5}), Units(L"d")}),
        0);
    // The restricted argument is 0 here, so the removals follow from the story belonging to a
    // comment.
    StripParagraphCodes(doc, story, p, 0);
    // Only the rule stays; the note mark's own format instructions too.
    EXPECT_EQ(ObjectFromHandle(doc, frameHandle), nullptr);
    EXPECT_EQ(ObjectFromHandle(doc, boxHandle), nullptr);
    // The handle must still lead to the very same object, not merely to some object.
    EXPECT_EQ(ObjectFromHandle(doc, ruleHandle), rule);
    EXPECT_EQ(FieldAt(p, kFieldNoteMark), nullptr);
    EXPECT_EQ(FieldAt(p, kFieldNamedItem), nullptr);
    std::wstring text;
    int objects = 0;
    // Steps over an escape as a whole and over an ordinary unit by one. Otherwise the units inside
    // the rule's escape, such as its handle, could be taken for letters.
    for (int pos = 0; pos < p->length; pos += EscapeUnitsAt(p->text, pos) > 0 ? EscapeUnitsAt(p->text, pos) : 1) {
        if (p->text[pos] == kEscObject) ++objects;
        // Units up to 4 are left out as codes. The remaining sequence a, b, c, rule, d thus gives
        // "abcd" and one object.
        if (p->text[pos] > 4) text += wchar_t(p->text[pos]);
    }
    EXPECT_EQ(text, L"abcd");
    EXPECT_EQ(objects, 1);
}
