// What paragraph preparation takes out of a text before layout (note
// references without their note, or in a comment, the note freed with
// them; the frames and form fields a comment's text cannot hold), what a
// story holding a list keeps, and the running numbers note references take
// when laid.
#include <gtest/gtest.h>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/comments.h"
#include "docstruct/cross_reference.h"
#include "docstruct/field_record.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "docstruct/comment_frame_objects.h"
#include "layout/pagination.h"
#include "layout/paragraph_preparation.h"
#include "docmodel/list_paragraphs.h"
#include "docmodel/format_state.h"
#include "docmodel/format_tables.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/marks_fixtures.h"

namespace {

// Returns the object handle stored kNoteObjectUnit units into the paragraph's note mark record, or
// 0 when the paragraph holds no note mark. A non-zero result therefore tells only that the mark is
// there; whether its note still exists takes a further ObjectFromHandle call.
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
    // Taken before the call, because stripping works on the paragraph itself: an unchanged length
    // shows that nothing was cut out of the text.
    const int keptLength = kept->length;
    StripParagraphCodes(doc, &doc->body, kept, 0);
    EXPECT_EQ(kept->length, keptLength);
    EXPECT_NE(NoteHandle(kept), 0u);

    // A restricted story (one holding a list) keeps it, and its note.
    FrameObject* second = m.NewNote(L"more");
    Paragraph* restricted = m.Add(Concat({Units(L"c"), m.NoteMark(second), Units(L"d")}));
    const uint32_t handle = NoteHandle(restricted);
    const int restrictedLength = restricted->length;
    // Checked before stripping, so that a mark built without a registered note fails here and is
    // not mistaken for a note lost by the call below.
    ASSERT_NE(ObjectFromHandle(doc, handle), nullptr);
    StripParagraphCodes(doc, &doc->body, restricted, 1);
    EXPECT_EQ(restricted->length, restrictedLength);
    EXPECT_EQ(ObjectFromHandle(doc, handle), second);

    // A reference whose note is gone.
    FrameObject* third = m.NewNote(L"gone");
    Paragraph* orphan = m.Add(Concat({Units(L"e"), m.NoteMark(third), Units(L"f")}));
    uint16_t* record = FieldAt(orphan, kFieldNoteMark);
    ASSERT_NE(record, nullptr);
    // The handle is read out of the mark while the note still exists, since ReleaseObjectHandle
    // below takes the handle and not the object.
    const uint32_t thirdHandle = HandleAt(record + kNoteObjectUnit);
    FreeInlineObject(doc, third);
    ReleaseObjectHandle(doc, thirdHandle);
    StripParagraphCodes(doc, &doc->body, orphan, 0);
    EXPECT_EQ(FieldAt(orphan, kFieldNoteMark), nullptr);
}

// A numbered paragraph in a story is a list item; it does not cost the
// story's note references their place, in the body or in a frame.
TEST(ParagraphRemovals, NumberedParagraphsLeaveNoteReferencesInTheirStory) {
    MarksDocument m;
    Document* doc = m.doc;
    NumberingDef numbered{};
    InitNumberingDef(&numbered);
    numbered.type = kNumberingNumbered;
    numbered.start = 1;
    // A copy is changed and added as a further format, so format 0, which the unnumbered
    // paragraphs below use, stays without numbering.
    ParaFormat pf = doc->paraFormats.items[0];
    pf.numberingDef = int16_t(AddNumberingDef(doc, &numbered));
    const int listFormat = FindOrAddParaFormat(doc, &pf, -1);
    // Defining a numbered format marks nothing by itself; the count rises only once paragraphs in
    // the story use it.
    EXPECT_EQ(CountMarkedItemsInRange(doc, &doc->body), 0);

    FrameObject* frame = CreateFrameObject(doc, nullptr, 0, 0);
    ASSERT_TRUE(frame);
    // Each round fills its own story with the same four paragraphs, so the frame's count does not
    // depend on what the body received before it.
    for (Story* story : {&doc->body, frame->story}) {
        SCOPED_TRACE(story == &doc->body ? "body" : "frame");
        AppendTestParagraph(doc, story, Units(L"item one"), listFormat);
        Paragraph* outline = AppendTestParagraph(doc, story, Units(L"heading"), 0);
        // This paragraph counts through its flag while keeping format 0, whereas the first one
        // counts through its numbered format.
        outline->flags |= kParaOutlineMark;
        AppendTestParagraph(doc, story, Units(L"plain"), 0);
        // One numbered item and one outline paragraph give 2; the plain paragraph adds nothing.
        EXPECT_EQ(CountMarkedItemsInRange(doc, story), 2);
        FrameObject* note = m.NewNote(L"text");
        Paragraph* referring = AppendTestParagraph(doc, story, Concat({Units(L"a"), m.NoteMark(note), Units(L"b")}), 0);
        const int length = referring->length;
        // The last argument is 0 although the story holds two marked items, so the mark has to
        // survive without the caller asking for the restricted treatment.
        StripParagraphCodes(doc, story, referring, 0);
        EXPECT_EQ(referring->length, length);
        EXPECT_NE(NoteHandle(referring), 0u);
        EXPECT_NE(ObjectFromHandle(doc, NoteHandle(referring)), nullptr);
    }
}

// The first list paragraph of a range, ends included; null story, start
// and end stand for the body, its first and its last paragraph.
TEST(ParagraphRemovals, TheFirstListParagraphOfARange) {
    MarksDocument m;
    Document* doc = m.doc;
    Paragraph* plain = m.Add(Units(L"plain"));
    Paragraph* outline = m.Add(Units(L"heading"));
    outline->flags |= kParaOutlineMark;
    Paragraph* after = m.Add(Units(L"after"));
    Paragraph* second = m.Add(Units(L"second"));
    // With the outline paragraph outside the range, this flag alone must make the search from
    // "after" to the end of the body find the paragraph.
    second->flags |= 0x2000;
    // The paragraphs stand in the order plain, outline, after, second. In the last row the end
    // lies before the start, and the start paragraph is still examined and found.
    const struct {
        const Story* story;
        Paragraph *start, *end, *found;
    } cases[] = {
        {nullptr, nullptr, nullptr, outline}, {&doc->body, plain, plain, nullptr},
        {&doc->body, plain, outline, outline}, {&doc->body, after, nullptr, second},
        {&doc->body, after, after, nullptr},  {&doc->body, second, plain, second},
    };
    for (const auto& c : cases) EXPECT_EQ(FindListParagraphInRange(doc, c.story, c.start, c.end), c.found);
    FrameObject* frame = CreateFrameObject(doc, nullptr, 0, 0);
    ASSERT_TRUE(frame);
    AppendTestParagraph(doc, frame->story, Units(L"frame text"), 0);
    // The body holds two list paragraphs at this point, but null ends are taken within the story
    // passed in, so the frame's single plain paragraph gives no result.
    EXPECT_EQ(FindListParagraphInRange(doc, frame->story, nullptr, nullptr), nullptr);
}

// Laying out a frame that holds a numbered list takes none of its note
// references, named items, references or merge fields out of its text.
TEST(ParagraphRemovals, AFrameHoldingAListKeepsItsNotesAndFields) {
    MarksDocument m;
    Document* doc = m.doc;
    NumberingDef numbered{};
    InitNumberingDef(&numbered);
    numbered.type = kNumberingNumbered;
    numbered.start = 1;
    ParaFormat pf = doc->paraFormats.items[0];
    pf.numberingDef = int16_t(AddNumberingDef(doc, &numbered));
    const int listFormat = FindOrAddParaFormat(doc, &pf, -1);
    FrameObject* frame = CreateFrameObject(doc, nullptr, 0, 0);
    ASSERT_TRUE(frame);
    Story* story = frame->story;
    Paragraph* item = AppendTestParagraph(doc, story, Units(L"item"), listFormat);
    FrameObject* note = m.NewNote(L"text");
    // The note mark and the three fields sit in an unnumbered paragraph beside the list item, so
    // what is tested is the effect of a list elsewhere in the same story.
    Paragraph* p = AppendTestParagraph(doc, story,
                                       Concat({Units(L"a"), m.NoteMark(note), FieldEscape(kFieldNamedItem, {0, 0, 5}),
                                               FieldEscape(kFieldReference, std::vector<uint16_t>(kReferenceFieldUnits - 6, 0)),
                                               FieldEscape(kFieldMergeField, {0, 1}), Units(L"b")}),
                                       0);
    ASSERT_EQ(FindListParagraphInRange(doc, story, nullptr, nullptr), item);
    // Each field must be found before layout, or its presence afterwards would say nothing about
    // what layout kept.
    for (int type : {kFieldNamedItem, kFieldReference, kFieldMergeField}) ASSERT_NE(FieldAt(p, type), nullptr) << type;
    const int length = p->length;
    const int16_t insets[4] = {0, 0, 0, 0};
    SetStoryAreaGeometry(story, 1, 9000, 0x3FFF, insets);
    ASSERT_EQ(LayoutWholeStory(doc, story, 0, 0), 1);
    EXPECT_EQ(p->length, length);
    // Compared with the note itself and not just with null: the mark must still lead to the same
    // object after layout.
    EXPECT_EQ(ObjectFromHandle(doc, NoteHandle(p)), note);
    for (int type : {kFieldNamedItem, kFieldReference, kFieldMergeField}) EXPECT_NE(FieldAt(p, type), nullptr) << type;
    // Runs show that this paragraph was really laid; an untouched length would prove little if
    // layout had passed it by.
    EXPECT_GT(p->runCount, 0);
}

TEST(ParagraphRemovals, ACommentsTextKeepsNoFramesFieldsOrNoteReferences) {
    MarksDocument m;
    Document* doc = m.doc;
    InlineObject* comment = AddCommentFrame(GetCommentLayer(doc), doc, nullptr);
    ASSERT_NE(comment, nullptr);
    comment->flags |= kObjectCommentFrame;
    Story* story = AsFrame(comment)->story;
    // The removals below depend on the story being recognised as a comment's text, so this is
    // settled before anything is put into it.
    ASSERT_TRUE(IsInCommentFrame(story, nullptr, nullptr));

    FrameObject* inner = CreateFrameObject(doc, nullptr, kObjectInText, 0);
    InlineObject* box = NewInlineObject(doc, kObjectCheckBox, InlineObjectSize(kObjectCheckBox), 0);
    InlineObject* rule = NewInlineObject(doc, kObjectHorizontalRule, InlineObjectSize(kObjectHorizontalRule), 0);
    // The text refers to objects by handle, so each one is registered first; the handles also let
    // the test ask later which objects are left.
    const uint32_t frameHandle = RegisterObjectHandle(doc, inner);
    const uint32_t boxHandle = RegisterObjectHandle(doc, box);
    const uint32_t ruleHandle = RegisterObjectHandle(doc, rule);
    FrameObject* note = m.NewNote(L"note");
    Paragraph* p = AppendTestParagraph(
        doc, story,
        Concat({Units(L"a"), ObjectEscape(frameHandle), Units(L"b"), ObjectEscape(boxHandle), Units(L"c"),
                ObjectEscape(ruleHandle), m.NoteMark(note), FieldEscape(9, {0, 0, 5}), Units(L"d")}),
        0);
    // The last argument is 0, as for the body paragraph that kept its note mark, so the different
    // outcome here comes from the story the paragraph is in.
    StripParagraphCodes(doc, story, p, 0);
    // Only the rule stays; the note mark's own format instructions too.
    EXPECT_EQ(ObjectFromHandle(doc, frameHandle), nullptr);
    EXPECT_EQ(ObjectFromHandle(doc, boxHandle), nullptr);
    EXPECT_EQ(ObjectFromHandle(doc, ruleHandle), rule);
    EXPECT_EQ(FieldAt(p, kFieldNoteMark), nullptr);
    EXPECT_EQ(FieldAt(p, kFieldNamedItem), nullptr);
    std::wstring text;
    int objects = 0;
    // An escape is stepped over as a whole and any other unit singly, so the units inside an
    // escape, such as parts of a handle, are never taken for letters.
    for (int pos = 0; pos < p->length; pos += EscapeUnitsAt(p->text, pos) > 0 ? EscapeUnitsAt(p->text, pos) : 1) {
        if (p->text[pos] == kEscObject) ++objects;
        if (p->text[pos] > 4) text += wchar_t(p->text[pos]);
    }
    // All four letters in their order show that each removal took out just its own escape and no
    // neighbouring text.
    EXPECT_EQ(text, L"abcd");
    EXPECT_EQ(objects, 1);
}

// The notes are made in one order and laid in another, so the expected numbers can come only from
// the order of laying.
TEST(ParagraphRemovals, NoteReferencesTakeTheRunningNumberWhereTheyAreLaid) {
    MarksDocument m;
    Document* doc = m.doc;
    FrameObject* a = m.NewNote(L"first made");
    FrameObject* b = m.NewNote(L"second made");
    FrameObject* custom = m.NewNote(L"own mark");
    // Laid in the order b, custom, a.
    Paragraph* pb = m.Add(Concat({Units(L"x"), m.NoteMark(b)}));
    Paragraph* pc = m.Add(Concat({Units(L"y"), m.NoteMark(custom, L"*")}));
    Paragraph* pa = m.Add(Concat({Units(L"z"), m.NoteMark(a)}));
    // The counter is set before layout and holds the next number to give. From 1, b takes 1, the
    // note with its own mark takes none, and a takes 2, which leaves 3.
    SetNoteCounter(doc, 0, 1);
    const int16_t insets[4] = {0, 0, 0, 0};
    SetStoryAreaGeometry(&doc->body, 1, 9000, 0x3FFF, insets);
    ASSERT_EQ(LayoutWholeStory(doc, &doc->body, 0, 0), 1);
    EXPECT_EQ(b->number, 1);
    // Shown with its own mark: the running number is not used up.
    EXPECT_NE(custom->flags & kNoteCustomMark, 0);
    EXPECT_EQ(a->number, 2);
    EXPECT_EQ(GetNoteCounter(doc, 0), 3);
    // Joins the text of the runs carrying this flag. Runs are offsets and lengths into the
    // paragraph's text, so after layout the number itself must stand in that text; the leading x,
    // y or z must not appear in the result.
    auto shown = [](Paragraph* p) {
        std::wstring out;
        for (int k = 0; k < p->runCount; ++k)
            if (p->runs[k].flags & 0x2000)
                for (int u = 0; u < p->runs[k].length; ++u) out += wchar_t(p->text[p->runs[k].offset + u]);
        return out;
    };
    EXPECT_EQ(shown(pb), L"1");
    EXPECT_EQ(shown(pc), L"*");
    EXPECT_EQ(shown(pa), L"2");
}

// The note lists hold registered notes only: a note whose handle is
// released leaves them, as does one that was never registered, however
// often the lists were read in between.
TEST(NoteLists, NotesLeaveTheListsWhenTheirHandleGoes) {
    MarksDocument m;
    Document* doc = m.doc;
    FrameObject* notes[3];
    uint32_t handles[3];
    for (int i = 0; i < 3; ++i) {
        notes[i] = m.NewNote(L"text", false);
        // The notes are made unregistered and registered by hand, so that the test holds the
        // handles it releases later.
        handles[i] = RegisterObjectHandle(doc, notes[i]);
        ASSERT_GE(AddPendingNote(doc, notes[i]), 0);
    }
    // The third note is now in both lists, so that one release can be seen to take it out of each.
    ASSERT_GE(AddPlacedNote(doc, notes[2]), 0);
    EXPECT_EQ(PendingNoteCount(doc), 3);
    EXPECT_EQ(IndexOfPendingNote(doc, notes[1]), 1);
    ReleaseObjectHandle(doc, handles[1]);
    EXPECT_EQ(PendingNoteCount(doc), 2);
    // With the middle note gone the later one moves up from index 2 to 1; an index kept from
    // before a release is no longer valid.
    EXPECT_EQ(IndexOfPendingNote(doc, notes[2]), 1);
    ReleaseObjectHandle(doc, handles[2]);
    EXPECT_EQ(PendingNoteCount(doc), 1);
    EXPECT_EQ(PlacedNoteCount(doc), 0);
    FrameObject* stray = m.NewNote(L"never registered", false);
    // Adding succeeds even for an unregistered note, so a result of 0 or more does not mean the
    // note will be there when the list is next read.
    ASSERT_GE(AddPendingNote(doc, stray), 0);
    EXPECT_EQ(PendingNoteCount(doc), 1);
    EXPECT_EQ(IndexOfPendingNote(doc, notes[0]), 0);
    // Releasing a handle leaves the note object itself in being, so the two released notes and the
    // stray are freed here directly; the first note is still registered.
    for (FrameObject* f : {notes[1], notes[2], stray}) FreeInlineObject(doc, f);
}
