// The browse strip's form-field and object targets, and the paragraphs the
// go-to dialog steps through.
#include <gtest/gtest.h>

#include <cwchar>
#include <vector>

#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "docstruct/form_field.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"
#include "view/browse_flagged_paragraphs.h"
#include "tools/browse_targets.h"
#include "view/browse_targets.h"
#include "view/name_table.h"
#include "view/view_cursor.h"
#include "view/view_record.h"

namespace {

std::vector<uint32_t> gBoxes;
int RecordBox(uint32_t text) {
    gBoxes.push_back(text);
    return 1;
}

// Reads the object whose escape stands at the start of the selection, or returns null when there
// is none. The length is tested first, so that neither the escape code nor the handle two units in
// is read past the paragraph's text.
InlineObject* SelectedObject(View* view) {
    TextPosition start, end;
    GetOrderedSelection(view, &start, &end);
    if (start.offset + kObjectEscUnits > start.paragraph->length || start.paragraph->text[start.offset] != kEscObject)
        return nullptr;
    return ObjectFromHandle(view->document, HandleAt(start.paragraph->text + start.offset + 2));
}

}  // namespace

// Body: a check box, a table, a drop-down list; the table's cell holds a
// second check box. Each target stops at its own kind, in document order,
// then reports that there is nothing further.
TEST(BrowseTargets, FormFieldsTablesAndObjectsInDocumentOrder) {
    Document* doc = NewDocument(nullptr, 0);
    InlineObject* box = NewInlineObject(doc, kObjectCheckBox, 0, kObjectInText);
    AppendTestParagraph(doc, &doc->body, Concat({Units(L"a"), ObjectEscape(RegisterObjectHandle(doc, box))}));
    TableObject* table = CreateTableObject(doc, nullptr, 1, 1, nullptr);
    InlineObject* inner = NewInlineObject(doc, kObjectCheckBox, 0, kObjectInText);
    // The inner box goes into the cell's story, not the body, so finding it shows that the search
    // enters tables.
    AppendTestParagraph(doc, GetCellStory(doc, table->table, 0, 0, false, nullptr),
                        ObjectEscape(RegisterObjectHandle(doc, inner)));
    AppendTestParagraph(doc, &doc->body, ObjectEscape(RegisterObjectHandle(doc, table)));
    auto* list = static_cast<DropDownObject*>(NewInlineObject(doc, kObjectDropDown, 0, kObjectInText));
    const wchar_t* entries[] = {L"one", L"two"};
    SetDropDownEntries(doc, list, entries, 2);
    AppendTestParagraph(doc, &doc->body, Concat({Units(L"b"), ObjectEscape(RegisterObjectHandle(doc, list))}));
    View* view = NewView(doc);
    ASSERT_TRUE(view);
    gBoxes.clear();
    SetMessageHook(RecordBox);

    // The form-field search passes over the table itself but takes the box in its cell; the
    // results search takes the drop-down list alone. With no picture present, the first step
    // already fails and must still report once.
    const struct {
        int target;
        std::vector<InlineObject*> forward;
    } cases[] = {
        {kBrowseFormFields, {box, inner, list}},
        {kBrowseFormFieldResults, {list}},
        {kBrowseTables, {table}},
        {kBrowsePictures, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        // The previous case left the cursor at its last find, so each case goes back to the start
        // of the body.
        SetViewCursorSimple(view, &doc->body, nullptr, nullptr);
        std::vector<InlineObject*> found;
        gBoxes.clear();
        while (StepToBrowseTarget(view, c.target, 1)) {
            // Three finds are the most expected here; the limit ends the test if a step keeps
            // succeeding without getting further.
            ASSERT_LT(found.size(), 6u);
            found.push_back(SelectedObject(view));
        }
        EXPECT_EQ(found, c.forward);
        EXPECT_EQ(gBoxes.size(), 1u);  // the one "nothing further"
    }
    // Back from the end.
    Paragraph* last = doc->body.first;
    while (last->next && last->next->next) last = last->next;
    // The walk above stops one paragraph short of the chain's last. The cursor goes behind that
    // paragraph's final unit, so the list in it still lies ahead of a backward search.
    TextPosition end{last, last->length, 0, 0};
    SetViewCursorSimple(view, &doc->body, &end, nullptr);
    std::vector<InlineObject*> back;
    while (StepToBrowseTarget(view, kBrowseFormFields, 0)) {
        ASSERT_LT(back.size(), 6u);
        back.push_back(SelectedObject(view));
    }
    EXPECT_EQ(back, (std::vector<InlineObject*>{list, inner, box}));
    // A target number that matches no kind gives 0, like a search that finds nothing.
    EXPECT_EQ(StepToBrowseTarget(view, 9999, 1), 0);
    // The hook is shared by the whole process; left in place, it would catch the messages of later
    // tests as well.
    SetMessageHook(nullptr);
    // The view goes before the document it points to.
    FreeView(view);
    FreeDocument(doc);
}

// The start of each run of flagged body paragraphs, and none twice.
TEST(BrowseTargets, FlaggedParagraphStarts) {
    Document* doc = NewDocument(nullptr, 0);
    std::vector<Paragraph*> p;
    for (const wchar_t* t : {L"a", L"b", L"c", L"d", L"e", L"f"}) p.push_back(AppendTestParagraph(doc, &doc->body, Units(t)));
    // Flags b, c and e. Paragraphs 1 and 2 form one run and 4 stands alone, so the starts are 1
    // and 4, and 2 is not listed.
    for (int i : {1, 2, 4}) p[size_t(i)]->flags |= kParaFlagged;
    ParagraphList list = {};
    ASSERT_EQ(CollectFlaggedParagraphStarts(doc, &list), 1);
    ASSERT_EQ(list.count, 2);
    EXPECT_EQ(list.items[0].paragraph, p[1]);
    EXPECT_EQ(list.items[1].paragraph, p[4]);
    // Collected again: the list is emptied first.
    p[4]->flags &= uint16_t(~kParaFlagged);
    // Only the run at 1 and 2 is left. Had the two old entries been kept, the count would be 3
    // instead of 1.
    ASSERT_EQ(CollectFlaggedParagraphStarts(doc, &list), 1);
    ASSERT_EQ(list.count, 1);
    EXPECT_EQ(list.items[0].paragraph, p[1]);
    // The list holds storage of its own, released separately from the document.
    FreePoolHolder(&list);
    FreeDocument(doc);
}
