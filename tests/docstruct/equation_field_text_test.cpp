// The text equation fields show: arguments in order, raised or lowered by
// the points of \s\up and \s\do, the raised size from \* hpsN.
#include <gtest/gtest.h>

#include <string>

#include "docstruct/equation_field_text.h"

namespace {

// "text@raise|text@raise" for comparison.
std::wstring Shown(const EquationText& t) {
    std::wstring s;
    for (const EquationTextPiece& p : t.pieces) {
        if (!s.empty()) s += L'|';
        s += p.text + L'@' + std::to_wstring(p.raisePoints);
    }
    return s;
}

}  // namespace

TEST(EquationFieldText, ArgumentsInOrderWithTheirRaise) {
    struct Case {
        const wchar_t* instruction;
        const wchar_t* shown;
        int raisedHalfPoints;
    };
    const Case cases[] = {
        // A phonetic guide as word processors write it.
        {L"\x13" L"EQ \\* jc2 \\* \"Font:MS Mincho\" \\* hps11 \\o\\ad(\\s\\up 10(\x3068\x3046),\x6771\x4eac)\x15",
         L"\x3068\x3046@10|\x6771\x4eac@0", 11},
        {L"EQ \\s\\do 4(low) mid", L"low@-4|mid@0", 0},
        // Groups nest and their raises add up; escaped characters are text.
        {L"EQ \\s\\up 2(a\\s\\up 3(b)c)", L"a@2|b@5|c@2", 0},
        {L"EQ \\o(x\\,y; z)", L"x,y z@0", 0},
        // The separator ends the instruction; an unclosed group ends with it.
        {L"EQ \\s\\up 8(open\x14result", L"open@8", 0},
        {L"EQ", L"", 0},
        {L"", L"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.instruction)));
        const EquationText t = ReadEquationFieldText(c.instruction);
        EXPECT_EQ(Shown(t), c.shown);
        EXPECT_EQ(t.raisedHalfPoints, c.raisedHalfPoints);
    }
    EXPECT_TRUE(ReadEquationFieldText(nullptr).pieces.empty());
}

TEST(EquationFieldText, DeepOrLongInstructionsStayBounded) {
    std::wstring deep = L"EQ ";
    for (int i = 0; i < 5000; ++i) deep += L"\\s\\up 1(";
    deep += L"x";
    const EquationText t = ReadEquationFieldText(deep.c_str());
    ASSERT_EQ(t.pieces.size(), 1u);
    EXPECT_EQ(t.pieces[0].text, L"x");
    std::wstring longText = L"EQ \\o(" + std::wstring(10000, L'a') + L")";
    size_t units = 0;
    for (const EquationTextPiece& p : ReadEquationFieldText(longText.c_str()).pieces) units += p.text.size();
    EXPECT_EQ(units, 4096u);
}
