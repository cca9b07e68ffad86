/*
 * Builds field records in plain buffers and checks their size, stored parameters and soundness. A
 * record is three head units, a payload and three tail units; the builders fill it, the accessors
 * read it by byte or unit offset, and IsFieldRecordSound decides whether its lengths and texts
 * fit. Several tests damage one spot of a good record to see it refused. The tests that place
 * records in a paragraph check character counting, stepping and text lookup there.
 */
#include "docstruct/field_record.h"
#include <gtest/gtest.h>

#include <vector>

#include "docmodel/document.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/field_fixtures.h"
#include "layout/field_text_dispatch.h"
#include "layout/field_text_position.h"

namespace {

TEST(FieldRecord, BuildersAskForTheirSizeFirst) {
    // Captureless lambdas convert to function pointers, so builders with different parameters fit
    // one table. Sizes include six units of head and tail: "abc" takes 6 + 3 + 1 = 10, and the
    // ruby record 6 + 3 + 4 + 2 = 15 for base, reading and two numbers.
    struct Case {
        int (*build)(uint16_t*, int*);
        int units;
        int type;
    } cases[] = {
        {[](uint16_t* b, int* s) { return MakePageNumberField(b, s, 1, 2); }, 28, kFieldPageNumber},
        {[](uint16_t* b, int* s) { return MakeNumberStyleField(b, s, -1, 0, 0); }, 28, kFieldTotalPages},
        {[](uint16_t* b, int* s) { return MakePageCountField(b, s, 3); }, 263, kFieldPageCount},
        {[](uint16_t* b, int* s) { return MakeDocumentInfoField(b, s, 4); }, 263, kFieldDocumentInfo},
        {[](uint16_t* b, int* s) { return MakeUserInfoField(b, s, 2); }, 263, kFieldUserInfo},
        {[](uint16_t* b, int* s) { return MakeFileNameField(b, s, 1); }, 263, kFieldFileName},
        {[](uint16_t* b, int* s) { return MakeMergeInfoField(b, s, 3); }, 263, kFieldMergeInfo},
        {[](uint16_t* b, int* s) { return MakeCalculationField(b, s, 2, 1, 0, L"1+1"); }, 483, kFieldCalculation},
        {[](uint16_t* b, int* s) { return MakeNumberedItemField(b, s, 1); }, 58, kFieldNumberedItem},
        {[](uint16_t* b, int* s) { return MakeDateTimeField(b, s, L"dd.mm.yy", 2, 1); }, 60, kFieldDateTime},
        {[](uint16_t* b, int* s) { return MakeTextField(b, s, L"abc"); }, 10, kFieldLiteralText},
        // Base, 0, reading, 0, size, raise.
        {[](uint16_t* b, int* s) { return MakeRubyField(b, s, L"ab", L"xyz", 11, -3); }, 15, kFieldRuby},
    };
    for (const Case& c : cases) {
        // The filler value reveals stray writes, both from the refused call and behind the
        // finished record.
        std::vector<uint16_t> buffer(600, 0xAAAA);
        // One unit short, so the first call has to refuse and report the needed size in the same
        // variable. The second call then succeeds with that size unchanged.
        int size = c.units - 1;
        EXPECT_EQ(c.build(buffer.data(), &size), 0);
        EXPECT_EQ(size, c.units);
        EXPECT_EQ(buffer[0], 0xAAAA) << "nothing written";
        EXPECT_EQ(c.build(buffer.data(), &size), 1);
        EXPECT_EQ(size, c.units);
        EXPECT_EQ(FieldRecordUnits(buffer.data()), c.units);
        EXPECT_EQ(FieldType(buffer.data()), c.type);
        EXPECT_TRUE(IsFieldRecordSound(buffer.data(), c.units)) << c.type;
        EXPECT_FALSE(IsFieldRecordSound(buffer.data(), c.units - 1)) << c.type;
        EXPECT_EQ(buffer[c.units], 0xAAAA) << "nothing past the record";
    }
}

TEST(FieldRecord, StoredParametersLandAtTheirBytes) {
    uint16_t record[600];
    int size = 600;
    MakeRubyField(record, &size, L"ab", L"xyz", 11, -3);
    EXPECT_STREQ(StoredFieldText(record), L"ab") << "the base is what the field shows";
    EXPECT_STREQ(GetRubyText(record), L"xyz");
    EXPECT_EQ(GetRubyHalfPoints(record), 11);
    EXPECT_EQ(GetRubyRaisePoints(record), -3);
    // The base takes payload units 0 to 2 and the reading 3 to 5, which puts the reading's
    // terminator at 6; the 3 skips the head.
    record[3 + 6] = L'w';  // the reading's terminator gone: the numbers would be read as text
    EXPECT_FALSE(IsFieldRecordSound(record, size));

    size = 600;
    MakePageNumberField(record, &size, 1, 2);
    // A new record holds -1 here, not a page number.
    EXPECT_EQ(FieldWord(record, kPageNumberValueByte), -1);
    EXPECT_EQ(FieldByte(record, kPageNumberStyleByte), 2);
    EXPECT_EQ(FieldByte(record, kPageNumberKindByte), 1);

    size = 600;
    MakeDateTimeField(record, &size, L"hh:mm", 3, 1);
    // Five characters and the terminator make 6; the result text begins right behind these six
    // units, whatever the picture's length.
    EXPECT_EQ(DateFormatCapacity(record), 6);
    EXPECT_EQ(DateResultCapacity(record), 40);
    // A new date record carries no time yet.
    EXPECT_EQ(FieldLong(record, kDateTimeByte), 0);
    EXPECT_EQ(FieldByte(record, kDateKindByte), 3);
    EXPECT_STREQ(FieldTextAt(record, kDatePictureUnit), L"hh:mm");
    EXPECT_EQ(DateResultText(record), FieldTextAt(record, kDatePictureUnit + 6));

    size = 600;
    // Longer than the expression buffer: the builder cuts it to 255 characters and still
    // terminates it.
    std::wstring longExpression(300, L'1');
    MakeCalculationField(record, &size, 240, 1, 1, longExpression.c_str());
    EXPECT_EQ(FieldWord(record, kCalcHiddenByte), 1);
    EXPECT_EQ(FieldByte(record, kCalcFormatByte), 240);
    EXPECT_EQ(FieldByte(record, kCalcFlagsByte), 1);
    EXPECT_EQ(std::wstring(FieldTextAt(record, kCalcExpressionUnit)), std::wstring(255, L'1'));

    size = 600;
    MakeTextField(record, &size, L"lit");
    EXPECT_STREQ(StoredFieldText(record), L"lit");
    EXPECT_EQ(GetFieldData(record), record + 3);
}

TEST(FieldRecord, ItemCountersShareTheirHighBytes) {
    uint16_t record[64];
    int size = 64;
    MakeNumberedItemField(record, &size, 0);
    // The three levels are written before one is read back, so a store that spilled into another
    // level would show. Level 3 keeps 16 bits, split into 0x34 and a high byte 0x12 in a separate
    // row.
    SetItemCounter(record, 3, 0x1234);
    SetItemCounter(record, 7, 0x1FF);  // levels 6 to 10 keep a byte
    SetItemCounter(record, 12, 9);     // nothing above 10
    EXPECT_EQ(GetItemCounter(record, 3), 0x1234);
    EXPECT_EQ(GetItemCounter(record, 7), 0xFF);
    EXPECT_EQ(GetItemCounter(record, 12), 0);
    EXPECT_EQ(FieldByte(record, kItemCounterHighByte + 3), 0x12);
}

TEST(FieldRecord, EmptyRecordIsOneCharacterBothWays) {
    FieldTestDocument fixture;
    Document* doc = fixture.doc;
    uint16_t empty[12];
    // No payload, so the record is just head and tail, six of the twelve units.
    BuildFieldRecord(empty, 0, 7);
    std::vector<uint16_t> units = Units(L"a");
    units.insert(units.end(), empty, empty + 6);
    units.push_back(L'b');
    Paragraph* p = AppendTestParagraph(doc, &doc->body, units);
    EXPECT_EQ(p->length, 8);
    // The units are "a" at 0, the record at 1 to 6 and "b" at 7. Eight units thus make three
    // characters, and the third character starts at unit 7.
    EXPECT_EQ(CharIndexFromUnits(p, 8), 3);
    EXPECT_EQ(UnitsFromCharIndex(p, 2), 7);
    // Walking back over the tail lands on the head with the same type.
    TextPosition pos{p, 7, 0, 0};
    // From unit 7 a step of one unit would land in the tail; the step has to cross the six units
    // as one character.
    StepTextPositionBack(&pos);
    EXPECT_EQ(pos.offset, 1);
    EXPECT_EQ(FieldType(p->text + pos.offset), 7);
    EXPECT_EQ(SoundFieldRecordAt(p->text, 1, p->length), 6);
}

TEST(FieldRecord, RecordsThatDoNotFitAreRefused) {
    uint16_t record[600];
    int size = 600;
    MakePageNumberField(record, &size, 0, 0);
    // A page-number record whose payload is too short for its text.
    uint16_t shortRecord[12];
    // The payload length is given in bytes: 8 bytes are four units, ten with head and tail, where
    // a page-number record has 28.
    BuildFieldRecord(shortRecord, 8, kFieldPageNumber);
    EXPECT_FALSE(IsFieldRecordSound(shortRecord, 10));
    // Tail that disagrees with the head.
    record[26] = 21;
    EXPECT_FALSE(IsFieldRecordSound(record, 28));
    // A date record whose stored capacities point past its payload.
    size = 600;
    MakeDateTimeField(record, &size, L"dd", 0, 0);
    // "dd" needs a capacity of 3; with 500 the result text would begin far outside the record.
    SetFieldWord(record, kDateFormatCapacityByte, 500);
    EXPECT_FALSE(IsFieldRecordSound(record, size));
    // A literal text without terminator inside its payload.
    size = 600;
    MakeTextField(record, &size, L"abc");
    // Unit 6 holds the terminator, three head units and "abc" coming before it. The reader then
    // gives an empty text instead of running on into the tail.
    record[6] = L'x';
    EXPECT_FALSE(IsFieldRecordSound(record, size));
    EXPECT_STREQ(StoredFieldText(record), L"");
}

TEST(FieldRecord, TextsReadFromFilesStayInsideTheirBuffers) {
    FieldTestDocument fixture;
    Document* doc = fixture.doc;
    // A page-number record whose text fills its buffer without terminator,
    // as a damaged file may hold it.
    std::vector<uint16_t> units(28);
    int size = 28;
    MakePageNumberField(units.data(), &size, 0, 0);
    // Fills the text buffer to its last unit, so a reader that looked for a terminator would
    // continue into the tail.
    for (int i = 0; i < kPageNumberTextUnits; ++i) units[size_t(kPageNumberTextUnit + i)] = L'x';
    Paragraph* p = AppendTestParagraph(doc, &doc->body, units);
    const wchar_t* text = GetFieldText(&doc->body, p, p->text, nullptr, kFieldModeCurrent, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::wstring(text), std::wstring(19, L'x'));

    // Date records without room for a picture or a result are refused.
    std::vector<uint16_t> date(80);
    size = 80;
    MakeDateTimeField(date.data(), &size, L"dd", 0, 0);
    SetFieldWord(date.data(), kDateResultCapacityByte, 0);
    EXPECT_FALSE(IsFieldRecordSound(date.data(), size));
    // Puts the result capacity right again, so that the empty picture is the sole reason for the
    // second refusal.
    SetFieldWord(date.data(), kDateResultCapacityByte, 40);
    SetFieldWord(date.data(), kDateFormatCapacityByte, 0);
    EXPECT_FALSE(IsFieldRecordSound(date.data(), size));

    // A calculation whose expression fills its buffer evaluates the first
    // 255 characters.
    std::vector<uint16_t> calc(kCalculationFieldUnits);
    size = kCalculationFieldUnits;
    // Built without an expression; the loop then fills the buffer including the unit meant for the
    // terminator, which the builder itself would not do.
    MakeCalculationField(calc.data(), &size, 240, 0, 0, nullptr);
    for (int i = 0; i < kCalcExpressionUnits; ++i) calc[size_t(kCalcExpressionUnit + i)] = L'1';
    Paragraph* q = AppendTestParagraph(doc, &doc->body, calc);
    text = GetFieldText(&doc->body, q, q->text, nullptr, kFieldModeLayout, nullptr);
    ASSERT_NE(text, nullptr);
    // The failed evaluation shows a text in braces in place of a number.
    EXPECT_EQ(text[0], L'{');  // 255 digits are too many for a number
}

}  // namespace
