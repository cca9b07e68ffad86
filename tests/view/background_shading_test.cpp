// The shading behind a paragraph: its own when set, else that of the cell
// or frame around its text, found outward through a frame in a cell; a
// comment frame gives its comment's colour; plain text has none.
#include <gtest/gtest.h>

#include "docmodel/border_format.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "layout/background_shading.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"

namespace {

// The colour number serves as a mark: the test gives cell, frame and paragraph different ones and
// tells from the number read back whose shading was found.
Shading Tint(int colour) {
    Shading s{};
    InitShading(&s);
    s.pattern = 1;
    s.percent = 20;
    s.colour1 = int16_t(colour);
    return s;
}

// Returns an index into the document's table of object formats, which cells and frames store in
// place of the shading itself.
int ObjectFormatWith(Document* doc, const Shading& s) {
    ObjectFormat f{};
    InitBorders(&f.borders);
    f.shading = s;
    return FindOrAddObjectFormat(doc, &f);
}

// A paragraph reaches its shading in two steps, through its paragraph format to a border format.
// The first format of the document is copied and just its border format replaced, so all else
// stays as in plain text.
int ShadedParaFormat(Document* doc, const Shading& s) {
    BorderFormat b{};
    InitBorderLines(&b.between, 1);
    InitBorders(&b.borders);
    b.shading = s;
    ParaFormat pf = doc->paraFormats.items[0];
    pf.borderFormat = int16_t(FindOrAddBorderFormat(doc, &b));
    return FindOrAddParaFormat(doc, &pf, -1);
}

}  // namespace

TEST(BackgroundShading, OwnThenCellThenFrameOutward) {
    Document* doc = NewDocument(nullptr, 0);
    // A frame in a cell of a table in the body; the cell is shaded with
    // colour 3, the frame with none.
    auto* t = static_cast<TableObject*>(NewInlineObject(doc, kObjectTable, sizeof(TableObject), kObjectInText));
    t->table = NewTable(doc, 1, 1);
    t->table->kind = kTableOfObject;
    t->table->owner = t;
    Story* cell = NewStory(doc, kStoryCell, t->table, 0);
    t->table->rows[0].cells[0].flags = kCellHoldsStory;
    t->table->rows[0].cells[0].story = cell;
    t->table->rows[0].cells[0].format = int16_t(ObjectFormatWith(doc, Tint(3)));
    // The handle has to exist before the paragraph is made, because the text refers to the table
    // by that number.
    const uint32_t table = RegisterObjectHandle(doc, t);
    Paragraph* tableParagraph = AppendTestParagraph(doc, &doc->body, ObjectEscape(table, 0));
    tableParagraph->flags |= kParaObject;
    // The anchors are the way outward: the frame's names the cell's story, the table's names the
    // body.
    SetAnchor(t, {&doc->body, tableParagraph, 0, 0});
    const int32_t size[2] = {2000, 600};
    FrameObject* frame = CreateFrameObject(doc, size, 0, 0);
    frame->flags |= kObjectInText;
    Paragraph* inCell = AppendTestParagraph(doc, cell, ObjectEscape(RegisterObjectHandle(doc, frame)));
    SetAnchor(frame, {cell, inCell, 0, 0});
    Paragraph* inFrame = AppendTestParagraph(doc, frame->story, Units(L"framed"));
    Paragraph* plain = AppendTestParagraph(doc, &doc->body, Units(L"plain"));
    Paragraph* shaded = AppendTestParagraph(doc, &doc->body, Units(L"shaded"), ShadedParaFormat(doc, Tint(5)));

    BackgroundShading got{};
    ASSERT_EQ(GetBackgroundShading(doc, frame->story, inFrame, &got), 1) << "the cell's, through the frame";
    EXPECT_EQ(got.shading.colour1, 3);
    EXPECT_EQ(got.hasColour, 0);
    // The same paragraph is asked again with just the frame's format changed, so the new answer
    // can come from nothing else.
    frame->objectFormat = ObjectFormatWith(doc, Tint(4));
    ASSERT_EQ(GetBackgroundShading(doc, frame->story, inFrame, &got), 1);
    EXPECT_EQ(got.shading.colour1, 4) << "the frame is nearer than the cell";
    ASSERT_EQ(GetBackgroundShading(doc, &doc->body, shaded, &got), 1);
    EXPECT_EQ(got.shading.colour1, 5) << "the paragraph's own";
    // Plain body text has no cell or frame around it, so the search ends with 0; no result record
    // is needed for that.
    EXPECT_EQ(GetBackgroundShading(doc, &doc->body, plain, nullptr), 0);
    FreeDocument(doc);
}
