/*
 * Checks the formula evaluator from single expressions up to whole formula fields, together with
 * the helpers that read and format numbers. Most of the checks go through EvaluateToText, which
 * returns either the result text or "error N"; EvaluateFormula and EvaluateFormulaField are called
 * directly where the output buffer, the error span or the return value matters. Expected texts
 * depend on the decimal and thousands separators, so tests that rely on a certain pair set it
 * through LocaleSeparatorsScope first. Variables live in the document, and therefore the order of
 * evaluations within a test counts.
 */
#include "docstruct/formula.h"
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "docmodel/document.h"
#include "tests/support/field_fixtures.h"
#include "tests/support/merge_fixtures.h"
#include "datasources/data_source.h"

namespace {

// Some rows of the table below rest on less obvious rules. Comparisons chain from the left: 3>2>1
// becomes 1>1, which is 0. The remainder takes the sign of the dividend, so -7%3 is -1. Two-digit
// years turn over between 29 and 30, giving 2029 and 1930. From 28.02.2024 to 01.03.2024 there are
// 2 days because of the leap day.
struct FormulaCase {
    const wchar_t* expression;
    const wchar_t* expected;  // result text, or "error N"
};

// Each result computed by hand; comma decimal separator, full-stop
// thousands separator, general number format.
const FormulaCase kCases[] = {
    // Precedence, unary operators and chained comparisons.
    {L"2+3*4", L"14"},
    {L"(2+3)*4", L"20"},
    {L"-2*3", L"-6"},
    {L"!0", L"1"},
    {L"!5", L"0"},
    {L"1<2<3", L"1"},
    {L"3>2>1", L"0"},
    {L"10-4-3", L"3"},
    {L"7%3", L"1"},
    {L"-7%3", L"-1"},
    {L"2,5*2", L"5"},
    {L"1.000+1", L"1001"},
    {L"1&0", L"0"},
    {L"1|0", L"1"},
    {L"\"\"|\"x\"", L"1"},
    {L"\"ab\"+\"cd\"", L"abcd"},
    {L"\"b\">\"a\"", L"1"},
    {L"\"a\"==\"A\"", L"0"},
    {L"2<>3", L"1"},
    {L"2!=2", L"0"},
    {L"3>=3", L"1"},
    // Errors.
    {L"1/0", L"error 8"},
    {L"5%0", L"error 8"},
    {L"\"ab\"+1", L"error 9"},
    {L"\"ab\"<1", L"error 9"},
    {L"-\"a\"", L"error 7"},
    {L"\"a\"*2", L"error 7"},
    {L"1 2", L"error 4"},
    {L"1234567890123456789", L"error 4"},
    {L"(1+2", L"error 1"},
    {L"*2", L"error 2"},
    {L"UNKNOWN", L"error 3"},
    {L"NOSUCH(1)", L"error 6"},
    {L"SUM", L"error 4"},
    {L"ABS(1", L"error 4"},
    {L"A:B", L"error 2"},
    // Functions.
    {L"ABS(-3,5)", L"3,5"},
    {L"ABS(\"x\")", L"error 11"},
    {L"ABS(1;2)", L"error 11"},
    {L"ASC(\"A\")", L"65"},
    {L"AT(\"hello\";\"ll\")", L"3"},
    {L"AT(\"hello\";\"z\")", L"0"},
    {L"CHR(66)", L"B"},
    {L"DAY(\"24.12.2026\")", L"24"},
    {L"MONTH(\"24.12.2026\")", L"12"},
    {L"YEAR(\"01.02.29\")", L"2029"},
    {L"YEAR(\"01.02.30\")", L"1930"},
    {L"DAY(\"2026\")", L"error 9"},
    {L"NTOD(DTON(\"24.12.2026\"))", L"24.12.2026"},
    {L"DTON(\"01.03.2024\")-DTON(\"28.02.2024\")", L"2"},
    {L"IF(1;\"a\";\"b\")", L"a"},
    {L"IF(0;3;4)+1", L"5"},
    {L"IF(0;\"x\";4)", L"4"},
    {L"INT(-3,7)", L"-3"},
    {L"LEFT(\"hello\";2)", L"he"},
    {L"RIGHT(\"hello\";2)", L"lo"},
    {L"RIGHT(\"hello\";9)", L"hello"},
    {L"LEN(\"hello\")", L"5"},
    {L"LEN(\"\")", L"0"},
    {L"LOWER(\"AbC\")", L"abc"},
    {L"UPPER(\"AbC\")", L"ABC"},
    {L"TRIM(\"  a b  \")", L"a b"},
    {L"LTRIM(\"  a  \")", L"a  "},
    {L"RTRIM(\"  a  \")", L"  a"},
    {L"POW(2;10)", L"1024"},
    {L"POW(2;-1)", L"0,5"},
    {L"POW(0;-1)", L"error 8"},
    {L"POW(-8;0,5)", L"error 14"},
    {L"ROUND(2,675;2)", L"2,68"},
    {L"ROUND(-2,5;0)", L"-3"},
    {L"ROUND(1234,5;-2)", L"1200"},
    {L"SQRT(16)", L"4"},
    {L"SQRT(-1)", L"error 14"},
    {L"STR(\"1,500\")", L"1,5"},
    {L"STR(\"2,000\")", L"2"},
    {L"STRING(\"ab\";3)", L"ababab"},
    {L"SUBSTR(\"abcdef\";2;3)", L"bcd"},
    {L"SUBSTR(\"abc\";9;3)", L""},
    {L"TRUNC(3,14159;2)", L"3,14"},
    {L"VAL(\"abc 12,5 x\")", L"12,5"},
    {L"LEN(TODAY())", L"10"},
    {L"0,1+0,2", L"0,3"},
    {L"1/3", L"0,333333333333333"},
    {L"2/3*3", L"2"},
};

// Rounding cases matter here because doubles are inexact: 2,675 is stored slightly below its
// decimal value, yet ROUND must give 2,68, and 0,1+0,2 must show as 0,3 without the binary
// remainder.
TEST(Formula, ExpressionTable) {
    LocaleSeparatorsScope locale(L',', L'.');
    FieldTestDocument fixture;
    // The cases share one document. That works because none of them assigns a variable, so no row
    // can change the result of a later one; keep assignments out of this table. The expression is
    // streamed into the message to identify a failing row.
    for (const FormulaCase& c : kCases)
        EXPECT_EQ(EvaluateToText(fixture.doc, &fixture.doc->body, c.expression), std::wstring(c.expected))
            << c.expression;
}

TEST(Formula, FullStopDecimalSeparator) {
    LocaleSeparatorsScope locale(L'.', L',');
    FieldTestDocument fixture;
    EXPECT_EQ(EvaluateToText(fixture.doc, &fixture.doc->body, L"ROUND(2.675;2)"), L"2.68");
    // With the separators swapped, the comma groups digits: 1,000.5 is 1000.5, and doubled it is
    // 2001.
    EXPECT_EQ(EvaluateToText(fixture.doc, &fixture.doc->body, L"1,000.5*2"), L"2001");
    EXPECT_EQ(EvaluateToText(fixture.doc, &fixture.doc->body, L"1234567.891", 2, 7), L"1,234,567.89");
}

TEST(Formula, NumberFormatsAndThousands) {
    LocaleSeparatorsScope locale(L',', L'.');
    FieldTestDocument fixture;
    Story* body = &fixture.doc->body;
    EXPECT_EQ(EvaluateToText(fixture.doc, body, L"1234567,891", 2, 7), L"1.234.567,89");
    // The sign does not count as a digit when grouping, so no separator follows the minus.
    EXPECT_EQ(EvaluateToText(fixture.doc, body, L"-1234", 0, 7), L"-1.234");
    EXPECT_EQ(EvaluateToText(fixture.doc, body, L"IF(0;3;4)", 2, 6), L"4,00");
    // A text result passes through unchanged, although two decimals were asked for.
    EXPECT_EQ(EvaluateToText(fixture.doc, body, L"IF(1;\"a\";\"b\")", 2, 6), L"a");

    wchar_t text[kGeneralNumberRoom];
    FormatGeneralNumber(text, 1e20);
    EXPECT_STREQ(text, L"1E+020");
    // The exponent has at least three digits, and the mantissa uses the locale's decimal
    // separator.
    FormatGeneralNumber(text, -2.5e-12);
    EXPECT_STREQ(text, L"-2,5E-012");
    FormatGeneralNumber(text, 0);
    EXPECT_STREQ(text, L"0");

    // A fixed number that does not fit writes nothing.
    wchar_t small[4] = L"xyz";
    // "12,50" needs six characters with its terminator, and the buffer has four.
    EXPECT_EQ(FormatFixedNumber(small, 4, 2, 12.5), 0);
    EXPECT_STREQ(small, L"xyz");
    // Seven digits and the terminator fill the buffer exactly, so the two separators of
    // "1.234.567" have no room and the digits must stay as they were.
    wchar_t grouped[8] = L"1234567";
    EXPECT_EQ(InsertThousandsSeparators(grouped, 8), 0);
    EXPECT_STREQ(grouped, L"1234567");
}

TEST(Formula, NumberReading) {
    LocaleSeparatorsScope locale(L',', L'.');
    EXPECT_FALSE(IsNumericText(L"01234"));
    // A leading zero rules out plain digits, but not a number with a decimal part.
    EXPECT_TRUE(IsNumericText(L"0123,4"));
    EXPECT_TRUE(IsNumericText(L"1.234,5"));
    EXPECT_TRUE(IsNumericText(L"1.234.567"));
    // After a thousands separator three digits must follow; "23" breaks the grouping.
    EXPECT_FALSE(IsNumericText(L"1.23.567"));
    EXPECT_FALSE(IsNumericText(L"1-2-3"));
    EXPECT_FALSE(IsNumericText(L"12a"));
    EXPECT_DOUBLE_EQ(ParseLocaleNumber(L"1.234,5"), 1234.5);
    EXPECT_DOUBLE_EQ(ParseLocaleNumber(L"total: -3,25 EUR"), -3.25);
    EXPECT_TRUE(ContainsNumber(L"about 12"));
    EXPECT_TRUE(ContainsNumber(L"(5)"));
    // Digits directly after a letter do not count as a number, while a space or a bracket before
    // them is fine.
    EXPECT_FALSE(ContainsNumber(L"A12"));
    int column = 0, row = 0;
    ASSERT_TRUE(ParseCellReference(L"ab12", &column, &row));
    // Columns count from 1 in base 26 and ignore case: "ab" is 1 * 26 + 2 = 28.
    EXPECT_EQ(column, 28);
    EXPECT_EQ(row, 12);
    EXPECT_FALSE(ParseCellReference(L"A0", &column, &row));
    EXPECT_FALSE(ParseCellReference(L"12", &column, &row));
    EXPECT_FALSE(ParseCellReference(L"B", &column, &row));
}

// One document is carried through the whole test, so each step builds on the variables left by
// earlier ones. Names ignore case: x and X are the same variable.
TEST(Formula, VariablesAssignAndCompare) {
    LocaleSeparatorsScope locale(L',', L'.');
    FieldTestDocument fixture;
    Document* doc = fixture.doc;
    EXPECT_EQ(EvaluateToText(doc, &doc->body, L"x=5"), L"5");
    EXPECT_EQ(EvaluateToText(doc, &doc->body, L"X"), L"5");
    EXPECT_EQ(EvaluateToText(doc, &doc->body, L"x*2"), L"10");
    // Not the first token: the equals sign compares.
    EXPECT_EQ(EvaluateToText(doc, &doc->body, L"2+X=5"), L"0");
    EXPECT_EQ(EvaluateToText(doc, &doc->body, L"2+Y=5"), L"error 3");
    // Assignments without storing give a new variable "0" and keep old ones.
    EXPECT_EQ(EvaluateToText(doc, &doc->body, L"Y=7", 240, kFormulaAssign), L"7");
    EXPECT_EQ(EvaluateToText(doc, &doc->body, L"Y"), L"0");
    // The expression yields the assigned 9, but X keeps the 5 stored at the start.
    EXPECT_EQ(EvaluateToText(doc, &doc->body, L"X=9", 240, kFormulaAssign), L"9");
    EXPECT_EQ(EvaluateToText(doc, &doc->body, L"X"), L"5");
    EXPECT_EQ(EvaluateToText(doc, &doc->body, L"S=\"ab\"+\"c\""), L"abc");
    EXPECT_EQ(EvaluateToText(doc, &doc->body, L"s+\"d\""), L"abcd");
    // Without assignments nothing is created.
    EXPECT_EQ(EvaluateToText(doc, &doc->body, L"Z=1", 240, 0), L"1");
    EXPECT_EQ(EvaluateToText(doc, &doc->body, L"Z"), L"error 3");
}

TEST(Formula, ExpressionNamesAreUpperCasedInPlace) {
    FieldTestDocument fixture;
    // This must be a writable array, since evaluation changes the names in the caller's buffer. It
    // does so even though adding text to a number fails with 9, and the quoted text keeps its
    // case.
    wchar_t expression[] = L"abs(-1)+\"txt\"";
    wchar_t out[32];
    EXPECT_EQ(EvaluateFormula(fixture.doc, &fixture.doc->body, expression, out, 32, nullptr, 240, 0), 9);
    EXPECT_STREQ(expression, L"ABS(-1)+\"txt\"");
}

TEST(Formula, ErrorSpanCoversTheFailingPart) {
    FieldTestDocument fixture;
    wchar_t expression[] = L"1+2+/3";
    wchar_t out[32] = L"kept";
    int span[2] = {-1, -1};
    EXPECT_EQ(EvaluateFormula(fixture.doc, &fixture.doc->body, expression, out, 32, span, 240, 0), 2);
    // Position 3 is the second "+", where the failing part begins, and 5 is the "3" after the
    // slash.
    EXPECT_EQ(span[0], 3);
    EXPECT_EQ(span[1], 5);
    EXPECT_STREQ(out, L"kept");
}

TEST(Formula, LongStringLiteralFails) {
    FieldTestDocument fixture;
    std::wstring text = L"\"" + std::wstring(101, L'a') + L"\"";
    EXPECT_EQ(EvaluateToText(fixture.doc, &fixture.doc->body, text.c_str()), L"error 13");
    // A literal of exactly 100 characters is accepted. Joining "b" to it would make 101, and the
    // result is then cut to 100 without an error.
    text = L"\"" + std::wstring(100, L'a') + L"\"+\"b\"";
    EXPECT_EQ(EvaluateToText(fixture.doc, &fixture.doc->body, text.c_str()), std::wstring(100, L'a'));
}

TEST(Formula, MergeFieldsOfTheCurrentRecord) {
    LocaleSeparatorsScope locale(L',', L'.');
    FieldTestDocument fixture;
    Document* doc = fixture.doc;
    const MergeFieldFixture fields[] = {
        {L"Name", L"Ann", kDataText}, {L"Amount", L"12,5", kDataNumber}, {L"Due", L" ", kDataDate, L""}};
    GiveMergeRecord(doc, fields, 3);
    EXPECT_EQ(EvaluateToText(doc, &doc->body, L"amount*2"), L"25");
    EXPECT_EQ(EvaluateToText(doc, &doc->body, L"NAME+\"!\""), L"Ann!");
    EXPECT_EQ(EvaluateToText(doc, &doc->body, L"~Amount+1"), L"13,5");
    // A "~" name that matches no data field reads data field 0.
    EXPECT_EQ(EvaluateToText(doc, &doc->body, L"~Nope"), L"Ann");
    // A date field holding just a space reads as empty text while the default date is off.
    EXPECT_EQ(EvaluateToText(doc, &doc->body, L"LEN(Due)"), L"0");
    SetEmptyMergeDateDefault(true);
    EXPECT_EQ(EvaluateToText(doc, &doc->body, L"Due"), L"01.01.2000");
    // The switch takes no document, so it would stay on for later tests if it were not reset here.
    SetEmptyMergeDateDefault(false);
}

TEST(Formula, FieldEvaluationShowsErrorsInBraces) {
    // The error text comes from the language resources, which therefore have to be loaded first.
    BuiltLanguageScope language;
    ASSERT_TRUE(language.loaded);
    FieldTestDocument fixture;
    wchar_t out[102];
    EXPECT_EQ(EvaluateFormulaField(fixture.doc, &fixture.doc->body, L"1/0", out, 102, 240, 0), 0);
    EXPECT_STREQ(out, L"{Division by zero}");
    // With room for 8, the message is shortened but the closing brace is kept: seven characters
    // and the terminator.
    EXPECT_EQ(EvaluateFormulaField(fixture.doc, &fixture.doc->body, L"1/0", out, 8, 240, 0), 0);
    EXPECT_STREQ(out, L"{Divis}");
    EXPECT_EQ(EvaluateFormulaField(fixture.doc, &fixture.doc->body, L"Q=2*3", out, 102, 2, 1), 1);
    EXPECT_STREQ(out, L"6,00");
    // The variable holds the plain value; the two decimals belonged to the field's output alone.
    EXPECT_EQ(EvaluateToText(fixture.doc, &fixture.doc->body, L"Q"), L"6");
}

}  // namespace
