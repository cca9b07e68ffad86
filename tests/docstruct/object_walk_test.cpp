// Object walks: depth first through tables and frames, part 0 only, note
// records by their reference flag, and a visitor that stops the walk.
#include <gtest/gtest.h>

#include <vector>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/inline_object.h"
#include "docstruct/object_walk.h"
#include "docstruct/table.h"
#include "tests/docstruct/table_test_support.h"
#include "tests/support/docmodel_fixtures.h"

namespace {

// Goes to the walk as user data. Record appends each visited object, so the vector keeps the
// visiting order. The default limit is far above the few objects in these tests and lets a walk
// run to its end.
struct Seen {
    std::vector<InlineObject*> objects;
    size_t stopAfter = 1000;
};

// Stores the object before it tests the limit, so with stopAfter 1 the first call keeps one object
// and returns 0, which ends the walk.
int Record(Document*, InlineObject* object, void* user, void*) {
    auto* seen = static_cast<Seen*>(user);
    seen->objects.push_back(object);
    return seen->objects.size() < seen->stopAfter ? 1 : 0;
}

uint32_t Handle(Document* doc, InlineObject* object) { return RegisterObjectHandle(doc, object); }

}  // namespace

TEST(ObjectWalk, BodyTablesFramesAndNotesInStoryOrder) {
    DocumentPtr doc = MakeTestDocument();
    Document* d = doc.get();
    // A table of three fragments whose cell (1, 0) holds a frame with a rule.
    TableObject* table = CreateTableObject(d, nullptr, 2, 2, nullptr);
    Paragraph* tablePara = AppendTestParagraph(d, &d->body, {});
    tablePara->flags |= kParaObject;
    // The table fills three parts of this paragraph, yet the walk must report it once.
    FillObjectParagraph(d, tablePara, table, 3);
    FrameObject* frame = CreateFrameObject(d, nullptr, kObjectInText, 0);
    HorizontalRuleObject* rule = NewCheckBoxField(d, 0);
    Paragraph* inFrame = AppendTestParagraph(d, frame->story, Concat({Units(L"a"), ObjectEscape(Handle(d, rule))}));
    inFrame->flags |= 0x0002;
    Story* cell = GetCellStory(d, table->table, 1, 0, false, nullptr);
    Paragraph* inCell = AppendTestParagraph(d, cell, ObjectEscape(Handle(d, frame)));
    inCell->flags |= 0x0002;
    // Two note-mark records: one holds its note, one says it holds none.
    FrameObject* note = CreateFrameObject(d, nullptr, kObjectNote, 0);
    FrameObject* unreferenced = CreateFrameObject(d, nullptr, kObjectNote, 0);
    // A note record carries its handle as two 16-bit units, low half first: 0x00012345 would go in
    // as 0x2345 and 0x0001. The unit before them is 1 where the record holds its note.
    const uint32_t noteHandle = Handle(d, note), otherHandle = Handle(d, unreferenced);
    Paragraph* notes = AppendTestParagraph(
        d, &d->body,
        Concat({Units(L"x"), FieldEscape(10, {1, uint16_t(noteHandle), uint16_t(noteHandle >> 16)}),
                FieldEscape(10, {0, uint16_t(otherHandle), uint16_t(otherHandle >> 16)})}));
    notes->flags |= 0x0002;

    Seen seen;
    ForEachInlineObject(Record, d, true, &seen, nullptr);
    // The table, the frame in its cell and the rule inside that frame come before the note, which
    // sits in a later body paragraph.
    const std::vector<InlineObject*> expected = {table, frame, rule, note};
    EXPECT_EQ(seen.objects, expected);

    Seen first;
    first.stopAfter = 1;
    ForEachInlineObject(Record, d, true, &first, nullptr);
    EXPECT_EQ(first.objects.size(), 1u);

    Seen none;
    // The objects hang from the body, so leaving the body out leaves nothing to visit.
    ForEachInlineObject(Record, d, false, &none, nullptr);
    EXPECT_TRUE(none.objects.empty());
    // A walk without a visitor has to be accepted too.
    ForEachInlineObject(nullptr, d, true, &none, nullptr);

    // The unreferenced note belongs to no text; free it with the test.
    FreeInlineObject(d, unreferenced);
    ReleaseObjectHandle(d, otherHandle);
}

TEST(ObjectWalk, MarkingMakesFormatsAndFontsUsedAgain) {
    DocumentPtr doc = MakeTestDocument();
    Document* d = doc.get();
    ASSERT_GT(d->charFormats.count, 0);
    ASSERT_GT(d->fonts.count, 1);
    // A negative size stands for an unused format and bit 0x80 for an unused font; the marking
    // walk must turn -200 into 200 and clear the bit.
    d->charFormats.items[0].westernSize = -200;
    d->fonts.items[1].flags |= 0x80;
    TableObject* table = CreateTableObject(d, nullptr, 1, 1, nullptr);
    Paragraph* para = AppendTestParagraph(d, &d->body, {});
    para->flags |= kParaObject;
    FillObjectParagraph(d, para, table, 1);
    Story* cell = GetCellStory(d, table->table, 0, 0, false, nullptr);
    // The references sit in a table cell, so the walk has to go from the body through the table
    // into the cell to meet them.
    AppendTestParagraph(d, cell, Concat({FormatEscape(0, 0), FormatEscape(1, 1), Units(L"t")}));
    VisitAllStories(nullptr, d, false);
    EXPECT_EQ(d->charFormats.items[0].westernSize, -200);  // without the body nothing reaches the cell
    VisitAllStories(nullptr, d, true);
    EXPECT_EQ(d->charFormats.items[0].westernSize, 200);
    EXPECT_EQ(d->fonts.items[1].flags & 0x80, 0);
}
