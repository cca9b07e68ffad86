/*
 * Runs formula expressions against the parts of a document that hold values: table cells, named
 * tables, frames, form fields and drawing objects. MakeTable fills a table, At evaluates an
 * expression from one of its cells, and EvaluateToText with the body story stands for a formula
 * outside the table. Named objects are registered with the document before an expression looks
 * them up, under ascending values that let DropNamedObjectsFrom cut off the tail of the registry.
 * A failed evaluation comes back as the text "error N".
 */
#include "docstruct/formula_objects.h"
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "base/string_functions.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/formula.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "docmodel/text_frames.h"
#include "drawing/draw_object.h"
#include "tests/docstruct/table_test_support.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/field_fixtures.h"

namespace {

// Resizing comes first because the loop writes straight into the paragraph's text buffer. A failed
// ASSERT_EQ leaves just this helper, so the calling test would run on with the old text.
void SetFirstParagraphText(Story* story, const wchar_t* text) {
    const std::vector<uint16_t> units = Units(text);
    ASSERT_EQ(ResizeParagraphText(story->first, int(units.size())), 1);
    for (size_t i = 0; i < units.size(); ++i) story->first->text[i] = units[i];
}

// Members are built in declaration order: the separators are set before the document exists, and
// doc can take its pointer because fixture stands above it.
struct TableFormulas : ::testing::Test {
    LocaleSeparatorsScope locale{L',', L'.'};
    FieldTestDocument fixture;
    Document* doc = fixture.doc;
    TableObject* object = nullptr;
    Table* table = nullptr;

    // Cells given row by row; an empty text leaves the cell without story.
    void MakeTable(int rows, int columns, std::initializer_list<const wchar_t*> texts) {
        object = CreateTableObject(doc, nullptr, rows, columns, nullptr);
        ASSERT_NE(object, nullptr);
        table = object->table;
        int i = 0;
        for (const wchar_t* text : texts) {
            // The index advances for empty texts too, which keeps later texts in place: with 3
            // columns, text 7 lands in row 2, column 1.
            if (*text) SetCellText(doc, table, i / columns, i % columns, text);
            ++i;
        }
    }
    Story* Cell(int row, int column) { return GetCellStory(doc, table, row, column, false, nullptr); }
    // The story of the cell ties the expression to a place, so range keywords and references
    // without a table name resolve from there. Rows and columns count from 0 here, while $A1
    // inside an expression counts from 1.
    std::wstring At(int row, int column, const wchar_t* expression, int format = 240) {
        return EvaluateToText(doc, Cell(row, column), expression, format);
    }
};

TEST_F(TableFormulas, RangeKeywordsScanFromTheFormulaCell) {
    MakeTable(4, 3, {L"Amount", L"x", L"1",  //
                     L"10", L"5", L"2",       //
                     L"20", L"=", L"3",       //
                     L"", L"", L"4"});
    // Text cells add nothing: above lie "Amount", 10 and 20, which gives 30.
    EXPECT_EQ(At(3, 0, L"SUM(ABOVE)"), L"30");
    // The formula's own cell stays out of the range: 2 + 3 + 4 = 9, without the 1 in C1.
    EXPECT_EQ(At(0, 2, L"SUM(BELOW)"), L"9");
    EXPECT_EQ(At(1, 2, L"SUM(LEFT)"), L"15");
    EXPECT_EQ(At(1, 0, L"SUM(RIGHT)"), L"7");
    EXPECT_EQ(At(0, 0, L"SUM(ABOVE)"), L"0");  // the first row gives no range
    EXPECT_EQ(At(3, 2, L"COUNT(ABOVE)"), L"3");
    EXPECT_EQ(At(3, 2, L"AVG(ABOVE)"), L"2");
    // The keyword already stands for a whole range, so a further argument is refused.
    EXPECT_EQ(At(3, 2, L"SUM(ABOVE;1)"), L"error 11");
    // Outside a table there is no formula cell.
    EXPECT_EQ(EvaluateToText(doc, &doc->body, L"SUM(ABOVE)"), L"error 11");
}

TEST_F(TableFormulas, CornerRangesAndTheirAggregates) {
    // The third row has a number within text and a text without one: A3 counts as 7 and B3 is
    // skipped. That is why six cells give COUNT 5 and why MIN is 2, not 0.
    MakeTable(3, 2, {L"2", L"3", L"4", L"5", L"about 7 units", L"none"});
    EXPECT_EQ(At(2, 1, L"SUM($A1;$B2)"), L"14");
    // The product of all values of the range.
    EXPECT_EQ(At(2, 1, L"PROD($A1;$B2)"), L"120");
    // The corners may come in either order.
    EXPECT_EQ(At(2, 1, L"PROD($B2;$A1)"), L"120");
    EXPECT_EQ(At(2, 1, L"MIN($A1;$B3)"), L"2");
    EXPECT_EQ(At(2, 1, L"MAX($A1;$B3)"), L"7");
    EXPECT_EQ(At(2, 1, L"COUNT($A1;$B3)"), L"5");
    EXPECT_EQ(At(2, 1, L"AVG($A1;$A2)"), L"3");
    EXPECT_EQ(At(2, 1, L"SUM($A1)"), L"error 11");
    // The sum is 2 + 3 + 4 + 5 from the first two rows and 7 out of A3.
    EXPECT_EQ(At(2, 1, L"SUM($A1;$Z9)"), L"21");  // corners beyond the table read nothing
    EXPECT_EQ(EvaluateToText(doc, &doc->body, L"SUM($A1;$B2)"), L"error 15");
}

TEST_F(TableFormulas, CellReferencesAsTextAndAsNumber) {
    MakeTable(2, 3, {L"01234", L"1.234,5", L"abc", L"", L"=", L""});
    // "$" reads the cell as text and keeps the leading zero; the number 1234 could not be joined
    // to "!".
    EXPECT_EQ(At(1, 1, L"$A1+\"!\""), L"01234!");
    EXPECT_EQ(At(1, 1, L"#B1*2"), L"2469");
    EXPECT_EQ(At(1, 1, L"$B1"), L"1.234,5");
    // "#" on a text without a number gives 0, unlike the absent cell D1 below, which fails.
    EXPECT_EQ(At(1, 1, L"#C1"), L"0");
    EXPECT_EQ(At(1, 1, L"LEN($A2)"), L"0");   // a cell without story is empty
    EXPECT_EQ(At(1, 1, L"#D1+1"), L"error 9");  // beyond the row: no value
    // Letters without a row number are no cell reference.
    EXPECT_EQ(At(1, 1, L"$AB"), L"error 12");
    EXPECT_EQ(EvaluateToText(doc, &doc->body, L"$A1"), L"error 15");
    FormulaValue value;
    EXPECT_EQ(ReadTableCell(table, 0, 1, &value, false), 1);
    EXPECT_EQ(value.kind, kFormulaValueNumber);
    EXPECT_DOUBLE_EQ(value.number, 1234.5);
    // Digits with a leading zero and no decimal part stay a string, the same distinction that
    // IsNumericText makes.
    EXPECT_EQ(ReadTableCell(table, 0, 0, &value, false), 1);
    EXPECT_EQ(value.kind, kFormulaValueString);
}

TEST_F(TableFormulas, NamedTablesFramesAndFormFields) {
    MakeTable(2, 2, {L"2", L"3", L"4", L"5"});
    std::wcscpy(object->name, L"Prices");
    EXPECT_EQ(RegisterNamedObject(doc, object, 10, false, 0, false), 1);
    // Registering the same object again, here with the last argument true, returns 0 and adds no
    // entry; the count of 1 further down depends on that.
    EXPECT_EQ(RegisterNamedObject(doc, object, 11, false, 0, true), 0);

    auto* box = static_cast<CheckBoxObject*>(NewInlineObject(doc, kObjectCheckBox, sizeof(CheckBoxObject), 0));
    std::wcscpy(box->name, L"Agree");
    box->state = 1;
    box->label = DuplicateWideString(L"Yes, please");
    RegisterNamedObject(doc, box, 20, false, 0, false);

    auto* list = static_cast<DropDownObject*>(NewInlineObject(doc, kObjectDropDown, sizeof(DropDownObject), 0));
    std::wcscpy(list->name, L"Size");
    const wchar_t* entries[] = {L"small", L"large"};
    ASSERT_EQ(SetDropDownEntries(doc, list, entries, 2), 1);
    // The field counts its entries from 0, but a formula reads them from 1: selected 1 is "large"
    // and evaluates to 2.
    list->selected = 1;
    RegisterNamedObject(doc, list, 30, false, 0, false);

    Story* body = &doc->body;
    EXPECT_EQ(EvaluateToText(doc, body, L"prices.b2*2"), L"10");
    EXPECT_EQ(EvaluateToText(doc, body, L"Prices+1"), L"3");  // default cell A1
    EXPECT_EQ(EvaluateToText(doc, body, L"LEN(Prices.$A2)"), L"1");
    EXPECT_EQ(EvaluateToText(doc, body, L"SUM(Prices.$A1;Prices.$B2)"), L"14");
    // Each corner needs the table's name, since the body story has no table of its own to supply
    // it.
    EXPECT_EQ(EvaluateToText(doc, body, L"SUM(Prices.$A1;$B2)"), L"error 11");
    EXPECT_EQ(EvaluateToText(doc, body, L"Prices.Q"), L"error 12");
    EXPECT_EQ(EvaluateToText(doc, body, L"Agree"), L"1");
    EXPECT_EQ(EvaluateToText(doc, body, L"Agree.Text"), L"Yes, please");
    box->state = 0x20;
    EXPECT_EQ(EvaluateToText(doc, body, L"Agree.S"), L"255");
    EXPECT_EQ(EvaluateToText(doc, body, L"Size"), L"2");
    EXPECT_EQ(EvaluateToText(doc, body, L"Size.Text"), L"large");

    // Layout drops the objects it registered from a value on.
    DropNamedObjectsFrom(doc, 20);
    EXPECT_EQ(GetNamedObjectCount(doc), 1);
    EXPECT_EQ(EvaluateToText(doc, body, L"Agree"), L"error 3");
    EXPECT_EQ(IndexOfNamedObject(doc, object), 0);
    // Dropping the entries left both objects alive, so they still have to be freed here.
    FreeInlineObject(doc, box);
    FreeInlineObject(doc, list);
    // A freed object leaves its entry empty: nothing reads it afterwards.
    auto* gone = static_cast<CheckBoxObject*>(NewInlineObject(doc, kObjectCheckBox, sizeof(CheckBoxObject), 0));
    std::wcscpy(gone->name, L"Gone");
    RegisterNamedObject(doc, gone, 40, false, 0, false);
    FreeInlineObject(doc, gone);
    EXPECT_EQ(IndexOfNamedObject(doc, gone), -1);
    EXPECT_EQ(EvaluateToText(doc, body, L"Gone"), L"error 3");
}

TEST_F(TableFormulas, NamedFramesAndDrawingObjectsWithText) {
    FrameObject* frame = CreateFrameObject(doc, nullptr, 0, 0);
    ASSERT_NE(frame, nullptr);
    std::wcscpy(frame->name, L"Note");
    SetFirstParagraphText(frame->story, L"12,5 kg");
    RegisterNamedObject(doc, frame, 1, false, 0, false);

    FrameObject* host = CreateFrameObject(doc, nullptr, 0, 0);
    SetFirstParagraphText(host->story, L"7");
    auto* shape = new DrawObject(5);
    shape->SetName(L"Shape");
    // The shape has no text itself; formulas read the "7" from the frame set as its hostItem.
    shape->hostItem = host;
    auto* control = new DrawObject(kDrawingCheckControl);
    control->SetName(L"Box");
    auto* plain = new DrawObject(5);
    plain->SetName(L"Line");
    RegisterNamedObject(doc, shape, 2, true, 0, false);
    RegisterNamedObject(doc, control, 3, true, 0, false);
    RegisterNamedObject(doc, plain, 4, true, 0, false);

    Story* body = &doc->body;
    EXPECT_EQ(EvaluateToText(doc, body, L"Note.V*2"), L"25");
    EXPECT_EQ(EvaluateToText(doc, body, L"Note"), L"12,5 kg");
    EXPECT_EQ(EvaluateToText(doc, body, L"Note.X"), L"error 15");
    EXPECT_EQ(EvaluateToText(doc, body, L"Shape.W+1"), L"8");
    EXPECT_EQ(EvaluateToText(doc, body, L"Shape+\"!\""), L"7!");
    // Error 15 means the name was found but gives no value, whereas the plain shape below counts
    // as an unknown name, error 3.
    EXPECT_EQ(EvaluateToText(doc, body, L"Box"), L"error 15");
    EXPECT_EQ(EvaluateToText(doc, body, L"Line"), L"error 3");  // no text: not in formulas
    wchar_t name[16];
    GetNamedObjectName(doc, 1, name, 16);
    EXPECT_STREQ(name, L"Shape");
    // The registry is emptied before the releases, so no entry outlives its drawing object.
    DropNamedObjectsFrom(doc, 0);
    shape->Release();
    control->Release();
    plain->Release();
}

}  // namespace
