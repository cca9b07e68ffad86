// Formula fields between Word's syntax and the document's, both ways.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/shell_language_builder.h"
#include "wordformat/word_formulas.h"

// Runs formulas through both converters and compares the text, the cell names and the refusals.
// ConvertFormulaField goes from Word's syntax to the document's and returns -1 when it refuses;
// ConvertFormulaToWord goes the other way and returns 0. Each test keeps a ShippedTexts alive
// while it converts, for the character classes. The last test nests far deeper than is accepted
// and expects those failure values.
TEST(WordFormulas, WordToDocument) {
    ShippedTexts texts;  // character classes
    // In a table a bare row range takes the whole width and a bare column range the whole height:
    // 1:3 ends at #BK3, BK being column 2 * 26 + 11 = 63, and A:B ends at row 1000. A null own
    // asks for a refusal.
    struct Case { const wchar_t* word; int inTable; const wchar_t* own; } cases[] = {
        {L"SUM(ABOVE)", 1, L"SUM(ABOVE)"},
        {L"SUMME(\u00dcBER)", 1, L"SUM(ABOVE)"},
        {L"SUM(A1:B3)", 1, L"SUM(#A1 ; #B3)"},
        {L"SUM(1:3)", 1, L"SUM(#A1 ; #BK3)"},
        {L"SUM(A:B)", 1, L"SUM(#A1 ; #B1000)"},
        {L"SUM(A1;B2;C3)", 1, L"(#A1+#B2+#C3)"},
        {L"SUM(A1;B1:B3)", 1, L"(#A1+SUM(#B1 ; #B3))"},
        {L"SUM(A1)", 1, L"SUM(#A1)"},
        {L"MIN(2;A1)", 1, L"MIN(2;#A1)"},  // a number stands in a table too
        {L"SUM(1;2;3)", 0, L"(1+2+3)"},
        {L"SUM(5)", 0, nullptr},
        {L"2^3", 0, L"POW(2;3)"},
        {L"50%", 0, L"(50/100)"},
        {L"AND(1;0)", 0, L"((1)&(0))"},
        {L"WENN(1;2;3)", 0, L"IF(1;2;3)"},
        {L"DEFINED(x)", 0, nullptr},
        {L"SIGN(1)", 0, nullptr},
        {L"{1}", 0, nullptr},
        {L"SUM(1;2", 0, nullptr},
    };
    for (const Case& c : cases) {
        wchar_t out[128];
        int n = ConvertFormulaField(c.word, out, 128, c.inTable, nullptr, nullptr);
        if (!c.own) {
            EXPECT_EQ(-1, n) << std::string(c.word, c.word + wcslen(c.word));
        } else {
            // out is read only when n is not negative, as it has no initial value and a failed
            // conversion may not have filled it.
            EXPECT_EQ(std::wstring(c.own), std::wstring(n >= 0 ? out : L"(failed)"));
        }
    }
    wchar_t bookmark[32];
    // The last argument names a bookmark. It matches without regard to case, and the formula's own
    // spelling is kept.
    ASSERT_GT(ConvertFormulaField(L"Total1*2", bookmark, 32, 1, nullptr, L"total1"), 0);
    EXPECT_STREQ(L"Total1*2", bookmark);
}

TEST(WordFormulas, DocumentToWordAndCellNames) {
    ShippedTexts texts;
    struct Case { const wchar_t* own; int result; const wchar_t* word; } cases[] = {
        {L"SUM(#A1 ; #B3)", 1, L"SUM(A1 : B3)"},
        {L"POW(2;3)", 1, L"(2^3)"},
        {L"SQRT(4)", 1, L"(4^(1/2))"},
        {L"1&0", 1, L"AND(1;0)"},
        {L"LEFT", 4, L"LEFT"},
        {L"UPPER(1)", 0, nullptr},
    };
    for (const Case& c : cases) {
        wchar_t out[128];
        EXPECT_EQ(c.result, ConvertFormulaToWord(c.own, out, 128, 0, 0));
        if (c.word) {
            EXPECT_STREQ(c.word, out);
        }
    }
    // Columns count from 0: 25 is Z and 26 is AA. For 52, 52 / 26 = 2 gives B and the remainder 0
    // gives A.
    struct Cell { uint32_t column; const wchar_t* name; } cells[] = {
        {0, L"#A1"}, {25, L"#Z1"}, {26, L"#AA1"}, {51, L"#AZ1"}, {52, L"#BA1"}};
    for (const Cell& c : cells) {
        wchar_t name[16];
        FormatFormulaCellName(name, 0, c.column);
        EXPECT_STREQ(c.name, name);
    }
}

// Parentheses nested far deeper than formulas are written are refused in
// bounded depth of recursion; a few levels convert as before.
TEST(WordFormulas, DeepNestingIsRefused) {
    ShippedTexts texts;
    // Closes as many parentheses as it opens, so a refusal is not due to an unbalanced text.
    auto nested = [](const wchar_t* open, int depth) {
        std::wstring s;
        for (int i = 0; i < depth; ++i) s += open;
        s += L"1";
        for (int i = 0; i < depth; ++i) s += L")";
        return s;
    };
    wchar_t out[256];
    EXPECT_GT(ConvertFormulaField(nested(L"ABS(", 3).c_str(), out, 256, 0, nullptr, nullptr), 0);
    EXPECT_STREQ(L"ABS(ABS(ABS(1)))", out);
    for (int depth : {100, 2000}) {
        SCOPED_TRACE(depth);
        EXPECT_EQ(ConvertFormulaField(nested(L"ABS(", depth).c_str(), out, 256, 0, nullptr, nullptr), -1);
        // At depth 100 this is 201 characters, fewer than out holds, so lack of room does not
        // explain the refusal.
        EXPECT_EQ(ConvertFormulaField(nested(L"(", depth).c_str(), out, 256, 0, nullptr, nullptr), -1);
        EXPECT_EQ(ConvertFormulaToWord(nested(L"ABS(", depth).c_str(), out, 256, 0, 0), 0);
    }
}
