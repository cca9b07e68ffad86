// A note mark read from a damaged file may name an object that is no note,
// one that stands in the text by its own item. Dropping such a mark must
// leave that object alone: the text still refers to it.
#include <gtest/gtest.h>

#include <vector>

#include "docmodel/document.h"
#include "docstruct/field_record.h"
#include "docstruct/inline_object.h"
#include "docmodel/story.h"
#include "docstruct/note.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/marks_fixtures.h"
#include "tests/support/whole_layout.h"

TEST(NoteMarkNamingAnotherObject, DroppingTheMarkLeavesTheObjectToItsOwner) {
    MarksDocument m;
    InlineObject* box = NewInlineObject(m.doc, kObjectCheckBox, 0, kObjectInText);
    const uint32_t handle = RegisterObjectHandle(m.doc, box);
    ASSERT_NE(handle, 0u);
    std::vector<uint16_t> mark = m.NoteMark(nullptr);
    uint16_t* record = mark.data() + 4;
    SetHandleAt(record + kNoteObjectUnit, handle);
    SetFieldByte(record, kNoteReferenceByte, 1);
    m.Add(Concat({mark, Units(L"end")}));

    LayOutWholeDocument(m.doc);
    EXPECT_EQ(L"|end", m.Text()) << "a mark without its note is dropped";
    EXPECT_EQ(ObjectFromHandle(m.doc, handle), box) << "the dropped mark took the object with it";
    FreeInlineObject(m.doc, box);
}
