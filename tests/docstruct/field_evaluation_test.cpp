/*
 * Checks the text that field records show and what they store, from page numbers to calculations
 * and dates. A builder writes a record of 16-bit words, PlaceRecord makes it the whole text of a
 * new paragraph in the body, and a getter is called on the record where it lies in that paragraph.
 * A getter told to recompute works from the document's present state and writes its result into
 * the record, so positions, counts, names and times must be set before it is called. Later tests
 * reach the same records through the dispatcher and through the passes that refresh or update many
 * fields.
 */
#include "docstruct/field_evaluation.h"
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/time_values.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/field_record.h"
#include "layout/field_text_dispatch.h"
#include "layout/field_text_position.h"
#include "layout/field_refresh_walk.h"
#include "layout/field_text_page_refs.h"
#include "docstruct/date_pictures.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/field_fixtures.h"
#include "tests/support/scratch_files.h"
#include "tests/support/test_paths.h"
#include "docstruct/document_data_source.h"
#include "view/view_state.h"

namespace {

// The size goes in as the room available, 600 words, and comes back as the length used, to which
// the vector is cut. The parameter is a plain function pointer, so the lambdas passed here can't
// capture anything; their arguments have to be literals.
std::vector<uint16_t> Record(int (*build)(uint16_t*, int*)) {
    std::vector<uint16_t> record(600);
    int size = 600;
    build(record.data(), &size);
    record.resize(size_t(size));
    return record;
}

// A paragraph holding just the record; the record inside the paragraph.
uint16_t* PlaceRecord(Document* doc, const std::vector<uint16_t>& record, Paragraph** para = nullptr,
                      int paraFormat = 0) {
    // The record is the paragraph's entire text, so the start of the text is the start of the
    // record. Callers get a pointer into the paragraph, not a copy: what a getter stores can be
    // read back through it, and edits made through it are seen by the next call.
    Paragraph* p = AppendTestParagraph(doc, &doc->body, record, paraFormat);
    if (para) *para = p;
    return p->text;
}

// Member order matters: doc and body are initialised from `fixture`, and `language`, declared
// first, is destroyed last.
struct EvaluationFixture : ::testing::Test {
    BuiltLanguageScope language;
    FieldTestDocument fixture;
    Document* doc = fixture.doc;
    Story* body = &doc->body;
    void SetUp() override {
        // A missing language ends the set-up here, before the placeholder texts are loaded, and
        // the test body isn't run.
        ASSERT_TRUE(language.loaded);
        ReloadFieldPlaceholderTexts();
    }
    void TearDown() override { FreeFieldPlaceholderTexts(); }
};

TEST_F(EvaluationFixture, PageNumbersInTheirStyles) {
    doc->sections.items[0].pageNumberStart = 1;
    doc->sections.items[0].firstPage = 0;
    // Pages count from 0 here: with firstPage 0 and a start of 1, position 13 is page 13 - 0 + 1 =
    // 14.
    SetLayoutPosition(doc, 13, 0);
    // One value in four styles: Arabic, upper and lower Roman, and a style that shows nothing. The
    // stored value is 14 in the last case too, so an empty text doesn't mean the number wasn't
    // computed.
    const wchar_t* expected[] = {L"14", L"XIV", L"xiv", L""};
    for (int style = 0; style < 4; ++style) {
        std::vector<uint16_t> r(28);
        int size = 28;
        MakePageNumberField(r.data(), &size, 0, style);
        uint16_t* record = PlaceRecord(doc, r);
        EXPECT_STREQ(GetPageNumberFieldText(body, record, true), expected[style]);
        EXPECT_EQ(FieldWord(record, kPageNumberValueByte), 14);
    }
    // Kind 1 shows the number set for the section (else its place from 1).
    ASSERT_GT(doc->sections.count, 0);
    doc->sections.items[0].sectionNumber = 7;
    // The flag says that the section has a number of its own; without it the 7 would not be used.
    doc->sections.items[0].flags |= kSectionNumberSet;
    std::vector<uint16_t> r(28);
    int size = 28;
    MakePageNumberField(r.data(), &size, 1, 0);
    uint16_t* record = PlaceRecord(doc, r);
    EXPECT_STREQ(GetPageNumberFieldText(body, record, true), L"7");
    // Without recompute the stored text stays.
    SetLayoutPosition(doc, 2, 0);
    EXPECT_STREQ(GetPageNumberFieldText(body, record, false), L"7");
    // A section without a value of its own shows its number, from 1.
    SetLayoutPosition(doc, 2, 2);
    // The section index counts from 0, so index 2 is shown as 3.
    EXPECT_STREQ(GetPageNumberFieldText(body, record, true), L"3");
    EXPECT_NE(GetStoryFieldKinds(doc, body) & kFieldKindPageNumber, 0u);
    EXPECT_NE(GetDocumentFieldKinds(doc) & kFieldKindPageNumber, 0u);
}

TEST_F(EvaluationFixture, TotalPagesShowTheCountedPages) {
    Paragraph* para = nullptr;
    uint16_t* record = PlaceRecord(doc, Record([](uint16_t* r, int* s) { return MakeNumberStyleField(r, s, -1, 0, 1); }), &para);
    // The count has to be set before the text is asked for, since the field shows whatever the
    // document holds at that moment; 3 in upper Roman is III.
    SetTotalPageCount(doc, 3);
    // Asked for by layout, the field joins the page-reference list.
    EXPECT_STREQ(GetFieldText(body, para, record, nullptr, kFieldModeLayout, nullptr), L"III");
    EXPECT_EQ(FieldWord(record, kPageNumberValueByte), 3);
    // The paragraph is marked as well, as a sign that it holds a field whose text depends on
    // layout.
    EXPECT_NE(para->flags & kParaLayoutField, 0);
    // After pagination the listed fields take the new count.
    SetTotalPageCount(doc, 12);
    // Starts at -1 so that the count must come from the call. The first refresh turns III into XII
    // and reports 1; the second finds the same text already stored and reports 0.
    int changed = -1;
    RefreshPageRefFields(doc, &changed);
    EXPECT_EQ(changed, 1);
    EXPECT_STREQ(StoredFieldText(record), L"XII");
    RefreshPageRefFields(doc, &changed);
    EXPECT_EQ(changed, 0);
}

TEST_F(EvaluationFixture, FileNameOfSavedAndUnsavedDocuments) {
    uint16_t* name = PlaceRecord(doc, Record([](uint16_t* r, int* s) { return MakeFileNameField(r, s, 0); }));
    uint16_t* path = PlaceRecord(doc, Record([](uint16_t* r, int* s) { return MakeFileNameField(r, s, 1); }));
    // An empty file name is what makes a document untitled; the number is shown only in that
    // state. The same record is evaluated again below, so its old text has to be replaced.
    doc->fileName[0] = 0;
    doc->untitledNumber = 3;
    EXPECT_STREQ(GetFileNameFieldText(body, name, true), L"[Untitled 3]");
    std::wcscpy(doc->fileName, L"C:\\Letters\\offer.qld");
    EXPECT_STREQ(GetFileNameFieldText(body, name, true), L"offer.qld");
    EXPECT_STREQ(GetFileNameFieldText(body, path, true), L"C:\\Letters\\offer.qld");
}

TEST_F(EvaluationFixture, DocumentPropertiesAndUserNames) {
    uint16_t* comments = PlaceRecord(doc, Record([](uint16_t* r, int* s) { return MakeDocumentInfoField(r, s, 4); }));
    uint16_t* title = PlaceRecord(doc, Record([](uint16_t* r, int* s) { return MakeDocumentInfoField(r, s, 0); }));
    // A property that was never set gives an empty text, not a null pointer or an error.
    EXPECT_STREQ(GetDocumentInfoFieldText(body, title, true), L"");
    SetSummaryText(doc, kSummaryTitle, L"Offer");
    // Line ends are normalised on the way out: the \r\n pair becomes one \n, and the lone \r at
    // the end is dropped.
    SetSummaryText(doc, kSummaryComments, L"line one\r\nline two\r");
    EXPECT_STREQ(GetDocumentInfoFieldText(body, title, true), L"Offer");
    EXPECT_STREQ(GetDocumentInfoFieldText(body, comments, true), L"line one\nline two");

    uint16_t* user[3];
    user[0] = PlaceRecord(doc, Record([](uint16_t* r, int* s) { return MakeUserInfoField(r, s, 0); }));
    user[1] = PlaceRecord(doc, Record([](uint16_t* r, int* s) { return MakeUserInfoField(r, s, 1); }));
    user[2] = PlaceRecord(doc, Record([](uint16_t* r, int* s) { return MakeUserInfoField(r, s, 2); }));
    EXPECT_STREQ(GetUserInfoFieldText(body, user[2], true), L"");
    // Blanks around the given names are ignored. Field 0 shows the surname whole, field 1 the
    // first given name alone, and field 2 the first letter of each of the four words with its case
    // kept, which is why one of the initials is small.
    SetUserNames(doc, L" Anna Maria ", L"von Berg");
    EXPECT_STREQ(GetUserInfoFieldText(body, user[0], true), L"von Berg");
    EXPECT_STREQ(GetUserInfoFieldText(body, user[1], true), L"Anna");
    EXPECT_STREQ(GetUserInfoFieldText(body, user[2], true), L"AMvB");
}

TEST_F(EvaluationFixture, MergeInformation) {
    uint16_t* records[4];
    records[0] = PlaceRecord(doc, Record([](uint16_t* r, int* s) { return MakeMergeInfoField(r, s, 0); }));
    records[1] = PlaceRecord(doc, Record([](uint16_t* r, int* s) { return MakeMergeInfoField(r, s, 1); }));
    records[2] = PlaceRecord(doc, Record([](uint16_t* r, int* s) { return MakeMergeInfoField(r, s, 2); }));
    records[3] = PlaceRecord(doc, Record([](uint16_t* r, int* s) { return MakeMergeInfoField(r, s, 3); }));
    // Without a source the name field says so in words, while the count is a plain 0.
    EXPECT_STREQ(GetMergeInfoFieldText(body, records[0], true), L"No data source");
    EXPECT_STREQ(GetMergeInfoFieldText(body, records[3], true), L"0");
    // A delimited source of 42 lines.
    ScratchFolder folder;
    std::string lines = "Name;City\r\n";
    // Runs from 1 to 41, which with the heading line makes 42 lines. The count expected below is
    // 42, so the heading is included in it.
    for (int i = 1; i < 42; ++i) lines += "n;c\r\n";
    const std::wstring path = folder.File(L"clients.txt");
    ASSERT_TRUE(WriteBytes(path, lines));
    SetDocumentDataSource(doc, path.c_str(), 3);
    doc->mergeValue = 5;
    EXPECT_STREQ(GetMergeInfoFieldText(body, records[0], true), L"clients.txt");
    EXPECT_EQ(std::wstring(GetMergeInfoFieldText(body, records[1], true)), path);
    EXPECT_STREQ(GetMergeInfoFieldText(body, records[2], true), L"5");
    EXPECT_STREQ(GetMergeInfoFieldText(body, records[3], true), L"42");
    EXPECT_NE(GetStoryFieldKinds(doc, body) & kFieldKindMerge, 0u);
}

TEST_F(EvaluationFixture, CalculationsShownHiddenAndAsCodes) {
    // Decimal comma and grouping point, so 1234 * 2 = 2468 is written as 2.468,00. The scope has
    // to cover the evaluations, because the separators are applied when the text is made.
    LocaleSeparatorsScope locale(L',', L'.');
    uint16_t* shown = PlaceRecord(doc, Record([](uint16_t* r, int* s) { return MakeCalculationField(r, s, 2, 1, 0, L"1234*2"); }));
    uint16_t* hidden = PlaceRecord(doc, Record([](uint16_t* r, int* s) { return MakeCalculationField(r, s, 240, 0, 1, L"T=3"); }));
    uint16_t* failing = PlaceRecord(doc, Record([](uint16_t* r, int* s) { return MakeCalculationField(r, s, 240, 0, 0, L"1/0"); }));
    EXPECT_STREQ(GetCalculationFieldText(body, shown, true), L"2.468,00");
    EXPECT_STREQ(GetCalculationFieldText(body, hidden, true), L"");
    // A hidden calculation shows nothing but is still evaluated: its result, 3, is stored in the
    // record.
    EXPECT_STREQ(FieldTextAt(hidden, kCalcResultUnit), L"3");
    EXPECT_STREQ(GetCalculationFieldText(body, failing, true), L"{Division by zero}");
    // From here on the getters show what the field is instead of its result, and a hidden
    // calculation becomes visible too.
    doc->layoutFlags |= kDisplayFieldCodes;
    EXPECT_STREQ(GetCalculationFieldText(body, shown, true), L"{Calc: 1234*2}");
    EXPECT_STREQ(GetCalculationFieldText(body, hidden, true), L"{Hidden calc: T=3}");
}

TEST_F(EvaluationFixture, FieldCodesShowPlaceholders) {
    doc->layoutFlags |= kDisplayFieldCodes;
    uint16_t* page = PlaceRecord(doc, Record([](uint16_t* r, int* s) { return MakePageNumberField(r, s, 1, 2); }));
    EXPECT_STREQ(GetPageNumberFieldText(body, page, true), L"{Section page i}");
    // The value is still the -1 the record was built with, though recompute was asked for: showing
    // codes doesn't evaluate.
    EXPECT_EQ(FieldWord(page, kPageNumberValueByte), -1);  // stored values untouched
    uint16_t* user = PlaceRecord(doc, Record([](uint16_t* r, int* s) { return MakeUserInfoField(r, s, 2); }));
    EXPECT_STREQ(GetUserInfoFieldText(body, user, true), L"{User.Initials}");
    uint16_t* date = PlaceRecord(doc, Record([](uint16_t* r, int* s) { return MakeDateTimeField(r, s, L"dd", 4, 0); }));
    EXPECT_STREQ(GetDateTimeFieldText(body, date, nullptr, nullptr, true), L"{Save date}");
}

TEST_F(EvaluationFixture, NumberedItemsCountByLevel) {
    auto formatOfLevel = [this](int level) {
        // Works on a copy, so format 0 stays as it is; an equal format is reused if the table
        // already has one, otherwise the copy is added. The answer is the index that PlaceRecord
        // takes.
        ParaFormat f = doc->paraFormats.items[0];
        f.outlineLevel = uint8_t(level);
        return FindOrAddParaFormat(doc, &f, 0);
    };
    // The deeper item doesn't disturb the count above it: after 1.4 comes 1.4.1 and then 1.5. The
    // closing first-level item continues from the first one as 2. Only first-level numbers end in
    // a point.
    const int levels[] = {1, 2, 2, 2, 2, 3, 2, 1};
    const wchar_t* dotted[] = {L"1.", L"1.1", L"1.2", L"1.3", L"1.4", L"1.4.1", L"1.5", L"2."};
    // All items are placed before the first text is asked for. Each getter then needs the
    // paragraph as well as the record, because the level is kept in the paragraph's format and not
    // in the field.
    std::vector<std::pair<Paragraph*, uint16_t*>> items;
    for (int level : levels) {
        Paragraph* para = nullptr;
        uint16_t* record = PlaceRecord(doc, Record([](uint16_t* r, int* s) { return MakeNumberedItemField(r, s, 0); }),
                                       &para, formatOfLevel(level));
        items.push_back({para, record});
    }
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_STREQ(GetNumberedItemFieldText(body, items[i].second, items[i].first, true), dotted[i]) << i;
    // The outline selector writes the level's own pattern.
    SetFieldByte(items[5].second, kItemSelectorByte, 1);
    EXPECT_STREQ(GetNumberedItemFieldText(body, items[5].second, items[5].first, true), L"1.");
    SetFieldByte(items[6].second, kItemSelectorByte, 1);
    // The item is the fifth of its level, 1.5 in the dotted form, and the pattern of that level
    // uses capital letters, so 5 becomes E.
    EXPECT_STREQ(GetNumberedItemFieldText(body, items[6].second, items[6].first, true), L"E");
}

TEST_F(EvaluationFixture, DatesOfTheDocumentTimes) {
    CalendarTime local{};
    // Calendar fields as in the C library: years from 1900 and months from 0, so 124, 1, 29 is 29
    // February 2024, a date that exists only in a leap year. The -1 below leaves daylight saving
    // for the conversion to settle.
    local.year = 124;
    local.month = 1;
    local.day = 29;
    local.hour = 14;
    local.minute = 5;
    local.isDaylightSaving = -1;
    doc->creationTime = MakeTime(&local);
    // The structure is used again: year, hour and minute carry over, and month 4 counted from 0 is
    // May.
    local.day = 3;
    local.month = 4;
    doc->modificationTime = MakeTime(&local);
    uint16_t* created = PlaceRecord(doc, Record([](uint16_t* r, int* s) { return MakeDateTimeField(r, s, L"dd.mm.yyyy", 0, 0); }));
    // Case matters in a picture: small mm is the month, as in the field above, while MM after HH
    // is the minute.
    uint16_t* clock = PlaceRecord(doc, Record([](uint16_t* r, int* s) { return MakeDateTimeField(r, s, L"HH:MM", 1, 0); }));
    uint16_t* saved = PlaceRecord(doc, Record([](uint16_t* r, int* s) { return MakeDateTimeField(r, s, L"dd.mm.yy", 4, 0); }));
    EXPECT_STREQ(GetDateTimeFieldText(body, created, nullptr, nullptr, true), L"29.02.2024");
    // The time itself is stored in the record next to its text.
    EXPECT_EQ(FieldLong(created, kDateTimeByte), doc->creationTime);
    EXPECT_STREQ(GetDateTimeFieldText(body, clock, nullptr, nullptr, true), L"14:05");
    EXPECT_STREQ(GetDateTimeFieldText(body, saved, nullptr, nullptr, true), L"03.05.24");
    EXPECT_NE(GetStoryFieldKinds(doc, body) & kFieldKindDate, 0u);
}

TEST_F(EvaluationFixture, DispatchRecomputesByModeAndRefusesBrokenRecords) {
    doc->sections.items[0].pageNumberStart = 1;
    Paragraph* para = nullptr;
    uint16_t* record = PlaceRecord(doc, Record([](uint16_t* r, int* s) { return MakePageNumberField(r, s, 0, 0); }), &para);
    SetLayoutPosition(doc, 4, 0);
    EXPECT_STREQ(GetFieldText(body, para, record, nullptr, kFieldModeLayout, nullptr), L"5");
    SetLayoutPosition(doc, 8, 0);
    // The position has moved on to page 9, but these two modes return the text stored by the
    // layout call; the page mode below computes it anew.
    EXPECT_STREQ(GetFieldText(body, para, record, nullptr, kFieldModeRefresh, nullptr), L"5");
    EXPECT_STREQ(GetFieldText(body, para, record, nullptr, kFieldModeCurrent, nullptr), L"5");
    EXPECT_STREQ(GetFieldText(body, para, record, nullptr, kFieldModePage, nullptr), L"9");
    // A record whose tail was cut off gives no text.
    para->length = uint16_t(para->length - 1);
    // The words are still in memory and only the paragraph's length is one shorter, so the record
    // is measured against that length. The answer is null, which differs from a field whose text
    // is empty.
    EXPECT_EQ(GetFieldText(body, para, record, nullptr, kFieldModeLayout, nullptr), nullptr);

    Paragraph* literal = nullptr;
    PlaceRecord(doc, Record([](uint16_t* r, int* s) { return MakeTextField(r, s, L"fixed"); }), &literal);
    EXPECT_STREQ(GetFieldText(body, literal, literal->text, nullptr, kFieldModeLayout, nullptr), L"fixed");
}

TEST_F(EvaluationFixture, UpdateAssignsVariablesInDocumentOrder) {
    LocaleSeparatorsScope locale(L',', L'.');
    Paragraph* usePara = nullptr;
    // The field that reads the variable stands before the one that assigns it, so a single pass in
    // document order reaches it too early.
    uint16_t* use = PlaceRecord(doc, Record([](uint16_t* r, int* s) { return MakeCalculationField(r, s, 240, 0, 0, L"PRICE*2"); }), &usePara);
    uint16_t* set = PlaceRecord(doc, Record([](uint16_t* r, int* s) { return MakeCalculationField(r, s, 240, 0, 1, L"PRICE=21"); }));
    // The first pass makes the variable exist, so the earlier field reads it
    // without an error; its value is there when the line is laid out again.
    EXPECT_EQ(UpdateAllFields(doc), 1);
    // At this point PRICE exists but has no value yet, and 0 * 2 is stored. The assigning field is
    // a hidden one, hence its empty text.
    EXPECT_STREQ(StoredFieldText(use), L"0");
    EXPECT_STREQ(StoredFieldText(set), L"");
    // Layout mode recomputes, and by now the assignment has been made: 21 * 2 = 42.
    EXPECT_STREQ(GetFieldText(body, usePara, use, nullptr, kFieldModeLayout, nullptr), L"42");
}

}  // namespace
