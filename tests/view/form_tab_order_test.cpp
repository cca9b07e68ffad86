// Tab and Shift+Tab through a form: the tab order of the named objects
// (equal orders by list position, wrapping at both ends, excluded items
// passed over), cells and the form fields in them, leaving a table from its
// last cell, and the items the tab-order dialog sorts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/formula_objects.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "drawing/draw_object.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/editing_fixtures.h"
#include "view/form_tab_order.h"
#include "view/view_cursor.h"

namespace {

// Checks tab navigation and item sorting on small documents built in memory. Text and
// FormFixture::Item yield unit sequences that operator+ joins; SetUnits writes the result into a
// paragraph and anchors the objects in it, so the boxes must exist before it runs. Walk steps the
// view with GoToAdjacentFormField and records each stop, while two tests call NextItemInTabOrder
// and the item functions directly on the document without moving the view.
void SetUnits(Document* doc, Story* story, Paragraph* para, const std::vector<uint16_t>& units) {
    ASSERT_TRUE(ResizeParagraphText(para, int(units.size())));
    for (size_t i = 0; i < units.size(); ++i) para->text[i] = units[i];
    para->flags |= kParaOwnsEscapes;
    AnchorParagraphObjects(doc, story, para);
}

// The range ends at wcslen, so the terminating zero does not become a unit of the paragraph.
std::vector<uint16_t> Text(const wchar_t* text) { return std::vector<uint16_t>(text, text + wcslen(text)); }

// The left operand is a copy that gets extended, so a chain of + builds one sequence from left to
// right and leaves named vectors unchanged.
std::vector<uint16_t> operator+(std::vector<uint16_t> a, const std::vector<uint16_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct FormFixture : EditingFixture {
    CheckBoxObject* NewBox(const wchar_t* name, int order) {
        auto* box = static_cast<CheckBoxObject*>(NewInlineObject(doc, kObjectCheckBox, 0, kObjectInText));
        wcsncpy(box->name, name, kObjectNameUnits - 1);
        RegisterNamedObject(doc, box, 0, false, 0, false);
        SetObjectTabOrder(doc, box, order);
        return box;
    }
    std::vector<uint16_t> Item(InlineObject* object) { return ObjectEscape(RegisterObjectHandle(doc, object)); }

    // The name of what the view selected: a form field, else "cell r,c".
    std::wstring Selected() const {
        // A frame counts only if the cursor kind says so and the pointer is set. Any other state
        // is reported by row and column, even when the cursor is not in a table.
        if (view->cursorKind == kCursorFrame && view->selectedFrame) return view->selectedFrame->name;
        return L"cell " + std::to_wstring(view->cellRow) + L"," + std::to_wstring(view->cellColumn);
    }
    std::vector<std::wstring> Walk(int forward, int steps) {
        std::vector<std::wstring> names;
        for (int i = 0; i < steps; ++i) {
            // A failed step is reported but does not end the walk, so the result has one name per
            // step.
            EXPECT_EQ(1, GoToAdjacentFormField(view, forward));
            names.push_back(Selected());
        }
        return names;
    }
};

using Names = std::vector<std::wstring>;

}  // namespace

TEST(FormTabOrder, FollowsTheOrderWithEqualOrdersByListPositionAndWraps) {
    FormFixture f;
    // B and C share order 1, and B was registered first, so the sequence is B, C, A. Left has the
    // lowest order and would lead it without the flag set below.
    CheckBoxObject* a = f.NewBox(L"A", 2);
    CheckBoxObject* b = f.NewBox(L"B", 1);
    CheckBoxObject* c = f.NewBox(L"C", 1);
    CheckBoxObject* left = f.NewBox(L"Left", 0);
    left->flags |= kObjectLeftOutOfTabOrder;
    SetUnits(f.doc, &f.doc->body, f.doc->body.first,
             Text(L"x") + f.Item(a) + f.Item(b) + f.Item(c) + f.Item(left) + Text(L"y"));

    EXPECT_EQ((Names{L"B", L"C", L"A", L"B"}), f.Walk(1, 4));
    // This walk starts on B, where the forward one ended, so its first step wraps back to A.
    EXPECT_EQ((Names{L"A", L"C", L"B", L"A"}), f.Walk(0, 4));
    // From plain text, backward starts at the last item.
    f.view->cursorKind = kCursorCaret;
    // The last walk ended on A. Without resetting both the kind and the frame, a step back would
    // give C instead of A.
    f.view->selectedFrame = nullptr;
    EXPECT_EQ((Names{L"A"}), f.Walk(0, 1));
}

TEST(FormTabOrder, NextItemPassesOverExcludedEntriesAndDrawingsOutsideTheForm) {
    FormFixture f;
    CheckBoxObject* first = f.NewBox(L"First", 1);
    CheckBoxObject* hidden = f.NewBox(L"Hidden", 2);
    hidden->flags |= kObjectNoTabStop;
    DrawObject control(kDrawingCheckControl);
    DrawObject excluded(kDrawingListControl);
    RegisterNamedObject(f.doc, &control, 0, true, 0, false);
    RegisterNamedObject(f.doc, &excluded, 0, true, 0, false);
    SetObjectTabOrder(f.doc, &control, 3, kFormInTabOrder);
    SetObjectTabOrder(f.doc, &excluded, 4, kFormInTabOrder | kFormExcluded);
    CheckBoxObject* flagged = f.NewBox(L"Flagged", 5);
    RegisterNamedObject(f.doc, flagged, 0, false, 1, true);  // list flag 1 keeps it out

    int32_t order = -1;
    EXPECT_EQ(0, NextItemInTabOrder(f.doc, nullptr, nullptr, -1, 1, &order));
    EXPECT_EQ(1, order);
    // The return value is the position in the named-object list. After First, Hidden at order 2 is
    // passed over, which leads to the control at index 2 with order 3.
    EXPECT_EQ(2, NextItemInTabOrder(f.doc, nullptr, first, -1, 1, &order));
    EXPECT_EQ(3, order);
    // Orders 4 and 5 follow the control, but both items are kept out, so the search wraps to
    // First. The order output may be null.
    EXPECT_EQ(0, NextItemInTabOrder(f.doc, &control, nullptr, -1, 1, nullptr));  // wraps
    EXPECT_EQ(2, NextItemInTabOrder(f.doc, nullptr, nullptr, -1, 0, nullptr));
    // An excluded current item counts as none.
    EXPECT_EQ(0, NextItemInTabOrder(f.doc, &excluded, nullptr, -1, 1, nullptr));
    // The drawings are locals destroyed before the fixture, so the document must drop its pointers
    // to them first.
    ForgetNamedObject(f.doc, &control);
    ForgetNamedObject(f.doc, &excluded);
}

TEST(FormTabOrder, GoesCellByCellIntoCellFieldsAndLeavesTheLastCellByTheOrder) {
    FormFixture f;
    TableObject* object = CreateTableObject(f.doc, nullptr, 2, 2, nullptr);
    ASSERT_NE(nullptr, object);
    wcscpy(object->name, L"Table");
    Paragraph* tablePara = AppendTestParagraph(f.doc, &f.doc->body, {});
    tablePara->flags |= kParaObject;
    FillObjectParagraph(f.doc, tablePara, object, 1);
    // The table's paragraph is not filled through SetUnits, so its anchor is set by hand.
    object->anchorStory = &f.doc->body;
    object->anchorParagraph = tablePara;
    RegisterNamedObject(f.doc, object, 0, false, 0, false);
    SetObjectTabOrder(f.doc, object, 1);
    Table* table = object->table;

    // Order 9 is the highest here, yet the field is reached in the middle of the table: inside it
    // the walk goes by cell, not by tab order.
    CheckBoxObject* inCell = f.NewBox(L"InCell", 9);
    Story* cell01 = GetCellStory(f.doc, table, 0, 1, false, nullptr);
    ASSERT_NE(nullptr, cell01);
    SetUnits(f.doc, cell01, cell01->first, Text(L"ok ") + f.Item(inCell));
    CheckBoxObject* after = f.NewBox(L"After", 2);
    CheckBoxObject* before = f.NewBox(L"Before", 0);
    SetUnits(f.doc, &f.doc->body, f.doc->body.first, f.Item(before));
    Paragraph* last = AppendTestParagraph(f.doc, &f.doc->body, {});
    SetUnits(f.doc, &f.doc->body, last, f.Item(after));

    // Into the table at its first cell, then cell by cell and into the
    // cell's field; from the last cell on along the tab order.
    f.view->cursorKind = kCursorFrame;
    f.view->selectedFrame = before;
    // Before has order 0, so the first step enters the table at order 1. Cell 0,1 shows up as
    // InCell because its field is selected in place of the cell.
    EXPECT_EQ((Names{L"cell 0,0", L"InCell", L"cell 1,0", L"cell 1,1", L"After"}), f.Walk(1, 5));
    // Starting on After, the backward walk enters the table at its last cell and mirrors the
    // forward one.
    EXPECT_EQ((Names{L"cell 1,1", L"cell 1,0", L"InCell", L"cell 0,0", L"Before"}), f.Walk(0, 5));
}

TEST(FormTabOrder, ItemsSortByOrderAndByPlaceInTheDocument) {
    FormFixture f;
    CheckBoxObject* late = f.NewBox(L"Late", 1);
    CheckBoxObject* early = f.NewBox(L"Early", 2);
    CheckBoxObject* loose = f.NewBox(L"Loose", 0);
    // Loose is also never written into a paragraph, so it has no place in the text.
    loose->flags &= uint16_t(~kObjectInText);
    SetUnits(f.doc, &f.doc->body, f.doc->body.first, f.Item(early) + Text(L" ") + f.Item(late));
    f.doc->body.first->order = 1;

    int count = 0;
    TabOrderItem* items = BuildTabOrderItems(f.doc, &count);
    ASSERT_EQ(3, count);
    qsort(items, size_t(count), sizeof(TabOrderItem), CompareTabOrderItemsByOrder);
    // The index is the registration position: Late 0, Early 1, Loose 2. Their orders 1, 2 and 0
    // sort to 2, 0, 1.
    EXPECT_EQ((std::vector<int>{2, 0, 1}), (std::vector<int>{items[0].index, items[1].index, items[2].index}));
    qsort(items, size_t(count), sizeof(TabOrderItem), CompareTabOrderItemsByPosition);
    // Unanchored first, then by offset in the paragraph.
    EXPECT_EQ((std::vector<int>{2, 1, 0}), (std::vector<int>{items[0].index, items[1].index, items[2].index}));
    // The caller owns the item array and releases it with FreeMem.
    FreeMem(items);

    FormFixture empty;
    // Without named objects the result is null and the count is overwritten with 0, so there is
    // nothing to free.
    EXPECT_EQ(nullptr, BuildTabOrderItems(empty.doc, &count));
    EXPECT_EQ(0, count);
}
