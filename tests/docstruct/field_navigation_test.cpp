/*
 * Checks how fields and objects are found in a document, listed by name and expanded from template
 * text. The navigation tests share a fixture whose body, frame and table cell each hold fields,
 * and move a view's cursor through it; where a search starts depends on where the previous one
 * left that cursor. The list tests collect entries, compare their names and positions and, for
 * calculations, jump to one. Tests that need code texts load a language and the placeholder texts
 * first and free the latter at the end.
 */
#include "docstruct/field_navigation.h"
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/cross_reference.h"
#include "docstruct/field_evaluation.h"
#include "docstruct/field_record.h"
#include "docstruct/formula.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/field_fixtures.h"
#include "tests/support/merge_fixtures.h"
#include "docstruct/document_data_source.h"
#include "view/view_cursor.h"

namespace {

std::vector<uint16_t> PageField(int kind) {
    std::vector<uint16_t> r(28);
    int size = 28;
    MakePageNumberField(r.data(), &size, kind, 0);
    return r;
}

std::vector<uint16_t> CalcField(const wchar_t* expression) {
    std::vector<uint16_t> r(kCalculationFieldUnits);
    int size = kCalculationFieldUnits;
    MakeCalculationField(r.data(), &size, 240, 0, 0, expression);
    return r;
}

std::vector<uint16_t> DateField(int kind) {
    std::vector<uint16_t> r(80);
    // The buffer is larger than needed; the builder puts the real length into size, and the vector
    // is cut to it so that no stray units follow the record in the paragraph.
    int size = 80;
    MakeDateTimeField(r.data(), &size, L"dd", kind, 0);
    r.resize(size_t(size));
    return r;
}

// The message hook is a plain function without a context argument, so the recorded texts live in a
// global that SetUp empties for each test.
std::vector<uint32_t> gBoxes;
int RecordBox(uint32_t text) {
    gBoxes.push_back(text);
    return 1;
}

// Body: "a" page field "b" | frame item | table item | date field.
// The frame holds a calculation, the table's second cell a page-count field.
struct NavigationFixture : ::testing::Test {
    FieldTestDocument fixture;
    Document* doc = fixture.doc;
    View* view = nullptr;
    FrameObject* frame = nullptr;
    TableObject* table = nullptr;
    Paragraph* first = nullptr;
    Paragraph* last = nullptr;

    void SetUp() override {
        // Unit offsets used by the tests below: "a" is unit 0, the 28-unit record covers 1 to 28,
        // and "b" is unit 29.
        first = AppendTestParagraph(doc, &doc->body, Concat({Units(L"a"), PageField(0), Units(L"b")}));
        frame = CreateFrameObject(doc, nullptr, 0, 0);
        AppendTestParagraph(doc, frame->story, Concat({Units(L"in frame "), CalcField(L"1+1")}));
        AppendTestParagraph(doc, &doc->body, ObjectEscape(RegisterObjectHandle(doc, frame)));
        table = CreateTableObject(doc, nullptr, 1, 2, nullptr);
        // Row 0, column 1: the right-hand cell of a table with one row and two columns.
        Story* cell = GetCellStory(doc, table->table, 0, 1, false, nullptr);
        std::vector<uint16_t> count(kTextFieldUnits);
        int size = kTextFieldUnits;
        MakePageCountField(count.data(), &size, 12);
        AppendTestParagraph(doc, cell, count);
        AppendTestParagraph(doc, &doc->body, ObjectEscape(RegisterObjectHandle(doc, table)));
        last = AppendTestParagraph(doc, &doc->body, DateField(2));
        view = NewView(doc);
        ASSERT_NE(view, nullptr);
        gBoxes.clear();
        SetMessageHook(RecordBox);
    }
    void TearDown() override {
        // The hook is removed and the view freed here, while the document still exists; the
        // fixture member that holds it is destroyed after TearDown.
        SetMessageHook(nullptr);
        FreeView(view);
    }
    Story* SelectedStory() const { return view->story; }
};

TEST_F(NavigationFixture, AnyFieldStopsEverywhereInDocumentOrder) {
    std::vector<int> types;
    // The second argument is the direction, 0 forward and 1 back; the last is the message shown
    // when nothing more is found, with 0 for none. Frame and table contents are visited where
    // their object stands in the body.
    while (GoToNextField(view, 0, kFieldSearchAnyField, 0, 16999)) {
        TextPosition start, end;
        GetOrderedSelection(view, &start, &end);
        // Stops the loop should a search keep finding the same field.
        ASSERT_LT(types.size(), 10u);
        types.push_back(FieldType(start.paragraph->text + start.offset));
        // The selection covers the whole record, head and tail included.
        EXPECT_EQ(end.offset - start.offset, FieldRecordUnits(start.paragraph->text + start.offset));
    }
    EXPECT_EQ(types, (std::vector<int>{kFieldPageNumber, kFieldCalculation, kFieldPageCount, kFieldDateTime}));
    // Four searches succeed and the fifth fails, so exactly one box is recorded.
    EXPECT_EQ(gBoxes, (std::vector<uint32_t>{16999}));

    // And back again from the last one.
    std::vector<int> back;
    // The failed forward search leaves the cursor at the date field. Searching back therefore
    // starts with the page count, and the date field itself is not reported again.
    while (GoToNextField(view, 1, kFieldSearchAnyField, 0, 0)) {
        TextPosition start, end;
        GetOrderedSelection(view, &start, &end);
        ASSERT_LT(back.size(), 10u);
        back.push_back(FieldType(start.paragraph->text + start.offset));
    }
    EXPECT_EQ(back, (std::vector<int>{kFieldPageCount, kFieldCalculation, kFieldPageNumber}));
}

TEST_F(NavigationFixture, FieldKindsAndSubkinds) {
    EXPECT_EQ(GoToNextField(view, 0, kFieldPageNumber, 1, 0), 0);  // kind byte differs
    EXPECT_EQ(GoToNextField(view, 0, kFieldDateTime, 2, 0), 1);
    EXPECT_EQ(view->story, &doc->body);
    // The cursor is now at the date field, behind the page count, so a forward search has to begin
    // again at the top of the body.
    SetViewCursorSimple(view, &doc->body, nullptr, nullptr);
    EXPECT_EQ(GoToNextField(view, 0, kFieldPageCount, 1, 0), 1);  // subtype 12: above 9
    EXPECT_NE(view->story, &doc->body);
    // Without this reset the cursor would still be on the sole page-count field, and the 0 below
    // would prove nothing about the subkind.
    SetViewCursorSimple(view, &doc->body, nullptr, nullptr);
    EXPECT_EQ(GoToNextField(view, 0, kFieldPageCount, 0, 0), 0);
}

TEST_F(NavigationFixture, ObjectSearchesByType) {
    // A type of 0 in the later calls means any object except a table; here the table is asked for
    // by its type.
    EXPECT_EQ(GoToNextObject(view, 0, 0, kObjectTable, 0), 1);
    TextPosition start, end;
    GetOrderedSelection(view, &start, &end);
    // The object's handle sits two units into its escape sequence. The search sets a bare cursor
    // in front of the escape and selects nothing, unlike the field search.
    EXPECT_EQ(ObjectFromHandle(doc, HandleAt(start.paragraph->text + start.offset + 2)), table);
    EXPECT_EQ(start.offset, end.offset);

    SetViewCursorSimple(view, &doc->body, nullptr, nullptr);
    EXPECT_EQ(GoToNextObject(view, 0, 0, 0, 0), 1);
    GetOrderedSelection(view, &start, &end);
    EXPECT_EQ(ObjectFromHandle(doc, HandleAt(start.paragraph->text + start.offset + 2)), frame);
    // Any object but tables: the table is passed over.
    EXPECT_EQ(GoToNextObject(view, 0, 0, 0, 0), 0);
}

TEST_F(NavigationFixture, FieldInRangeAcrossParagraphs) {
    // Offset 2 lies inside the page field's record; the search must still get past it to the date
    // field three paragraphs on.
    TextPosition from{first, 2, 0, 0};
    TextPosition to{last, last->length, 0, 0};
    uint16_t* payload = FindFieldInRange(&from, &to, kFieldDateTime);
    ASSERT_NE(payload, nullptr);
    // The result points at the payload, behind the three head units, not at the start of the
    // record.
    EXPECT_EQ(payload, last->text + 3);
    // A range that ends where the record begins does not contain it.
    TextPosition early{last, 0, 0, 0};
    EXPECT_EQ(FindFieldInRange(&from, &early, kFieldDateTime), nullptr);
    TextPosition start{first, 0, 0, 0};
    // One unit for "a" and three for the head give 4.
    EXPECT_EQ(FindFieldInRange(&start, &to, kFieldPageNumber), first->text + 4);
}

TEST(FieldNameLists, DuplicatesAreCountedInBrackets) {
    NameList* list = NewNameList(kFieldReference);
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(AddNameToList(list, L"Ref", nullptr, nullptr, i), 1);
    EXPECT_STREQ(GetNameText(list, 0), L"Ref");
    EXPECT_STREQ(GetNameText(list, 1), L"Ref[1]");
    EXPECT_STREQ(GetNameText(list, 2), L"Ref[2]");
    // The bracketed name is itself taken by the second entry, so it gets a counter of its own.
    AddNameToList(list, L"Ref[1]", nullptr, nullptr, 3);
    EXPECT_STREQ(GetNameText(list, 3), L"Ref[1][1]");
    // More than a block holds chains a new block.
    for (int i = 0; i < 120; ++i) ASSERT_EQ(AddNameToList(list, std::to_wstring(i).c_str(), nullptr, nullptr, i), 1);
    // Four entries came before the loop, so number i of the loop has index 4 + i: 119 is at 123,
    // and 124 is the first index past the end.
    EXPECT_STREQ(GetNameText(list, 123), L"119");
    EXPECT_EQ(GetNameEntry(list, 123)->charIndex, 119);
    EXPECT_EQ(GetNameEntry(list, 124), nullptr);
    EXPECT_EQ(GetNameEntry(list, -1), nullptr);
    EXPECT_EQ(FindNameEntry(list, L"57")->charIndex, 57);
    FreeNameList(list);
}

TEST_F(NavigationFixture, CalculationsListedByCodeAndReached) {
    // The language has to be loaded before the placeholder texts are read from it.
    BuiltLanguageScope language;
    ASSERT_TRUE(language.loaded);
    ReloadFieldPlaceholderTexts();
    AppendTestParagraph(doc, &doc->body, Concat({Units(L"xy"), CalcField(L"1+1")}));
    NameList* list = CollectListedItems(doc, kFieldCalculation);
    ASSERT_NE(list, nullptr);
    // The frame stands earlier in the body than the new paragraph, so its calculation is listed
    // first and the new one takes the counter.
    EXPECT_STREQ(GetNameText(list, 0), L"{Calc: 1+1}");
    EXPECT_STREQ(GetNameText(list, 1), L"{Calc: 1+1}[1]");
    EXPECT_EQ(GetNameText(list, 2), nullptr);
    NameEntry* second = GetNameEntry(list, 1);
    // Just "xy" precedes the record, so character index and unit offset agree here; after another
    // record they would differ, as a record counts as one character.
    EXPECT_EQ(second->charIndex, 2);
    EXPECT_EQ(GoToNameEntry(view, second), 1);
    TextPosition start, end;
    GetOrderedSelection(view, &start, &end);
    EXPECT_EQ(start.offset, 2);
    EXPECT_EQ(end.offset, 2 + kCalculationFieldUnits);
    FreeNameList(list);
    FreeFieldPlaceholderTexts();
}

TEST(FieldNameLists, ReferencesListedUnderTheirCodeTexts) {
    BuiltLanguageScope language;
    ASSERT_TRUE(language.loaded);
    ReloadFieldPlaceholderTexts();
    FieldTestDocument fixture;
    Document* doc = fixture.doc;
    std::vector<uint16_t> reference(kReferenceFieldUnits);
    int size = kReferenceFieldUnits;
    ASSERT_EQ(MakeReferenceField(reference.data(), &size, kReferenceBookmark, kReferenceShowPage, L"Intro"), 1);
    for (int i = 0; i < 3; ++i) AppendTestParagraph(doc, &doc->body, Concat({Units(L"see "), reference}));
    NameList* list = CollectListedItems(doc, kFieldReference);
    ASSERT_NE(list, nullptr);
    // The wording comes from the loaded language, so the first name serves as the pattern for the
    // two duplicates.
    const std::wstring code = GetNameText(list, 0);
    EXPECT_FALSE(code.empty());
    EXPECT_EQ(GetNameText(list, 1), code + L"[1]");
    EXPECT_EQ(GetNameText(list, 2), code + L"[2]");
    EXPECT_EQ(GetNameEntry(list, 2)->charIndex, 4);
    FreeNameList(list);
    FreeFieldPlaceholderTexts();
}

TEST(FieldTemplates, PlaceholdersExpandOrVanish) {
    BuiltLanguageScope language;
    ASSERT_TRUE(language.loaded);
    LocaleSeparatorsScope locale(L',', L'.');
    FieldTestDocument fixture;
    Document* doc = fixture.doc;
    const MergeFieldFixture fields[] = {{L"Name", L"Ann", kDataText}};
    SetDocumentDataSource(doc, L"C:\\names.dbf", kSourceDbaseOem);
    GiveMergeRecord(doc, fields, 1);
    // Names are trimmed and matched without regard to case. A doubled brace stands for a literal
    // one, an unknown name or a failed calculation leaves nothing, and an unknown prefix or an
    // unclosed brace stays as typed. In code form a known name keeps its braces, while
    // calculations are still worked out: 2*3 gives 6 and 1/0 nothing, leaving "6" and the blank
    // between them.
    struct Case {
        const wchar_t* text;
        const wchar_t* expanded;
        const wchar_t* asCode;
    } cases[] = {
        {L"Dear {Name}, hello", L"Dear Ann, hello", L"Dear {Name}, hello"},
        {L"{ name }!", L"Ann!", L"{name}!"},
        {L"{{Name}", L"{Name}", L"{Name}"},
        {L"x{Nope}y", L"xy", L"xy"},
        {L"{Calc:2*3} {Calc:1/0}", L"6 ", L"6 "},
        {L"{Fax.Recipient}.", L".", L"."},
        {L"{Other:1}", L"{Other:1}", L"{Other:1}"},
        {L"open {Name and {Name}", L"open {Name and Ann", L"open {Name and {Name}"},
    };
    for (const Case& c : cases) {
        wchar_t out[64];
        ExpandTemplateText(doc, c.text, out, 64, false);
        EXPECT_STREQ(out, c.expanded) << c.text;
        ExpandTemplateText(doc, c.text, out, 64, true);
        EXPECT_STREQ(out, c.asCode) << c.text;
    }
    // Capacities include the terminator: one unit holds just that, and four units hold "abc". The
    // initial letter shows that the terminator really is written.
    wchar_t tiny[1] = {L'z'};
    ExpandTemplateText(doc, L"{Name}", tiny, 1, false);
    EXPECT_EQ(tiny[0], 0);
    wchar_t cut[4];
    ExpandTemplateText(doc, L"abcdef", cut, 4, false);
    EXPECT_STREQ(cut, L"abc");
}

}  // namespace
