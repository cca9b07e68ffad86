// Line breaking with the exact measurer: hyphenation modes against the
// real dictionary, the failure of a line record, damaged paragraphs.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "layout/line_breaking.h"
#include "layout/line_records.h"
#include "layout/paragraph_lines.h"
#include "layout/pagination.h"
#include "layout/hyphenation_engine.h"
#include "services/language_table.h"
#include "services/program_folders.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/layout_fixtures.h"
#include "tests/support/test_paths.h"

namespace {

class WithDictionary : public ::testing::Test {
protected:
    void SetUp() override {
        SetModuleFileName(nullptr);
        ReadLanguageTableFrom(folder.File(L"none.cfn").c_str());  // the built-in English line
    }
    void TearDown() override {
        CloseHyphenationEngine();
        FreeHyphenationCache();
        FreeLanguageTable();
    }
    ScratchFolder folder;
    ScopedExactMeasurer exact;
};

std::wstring Joined(const std::vector<LaidLine>& lines) {
    std::wstring out;
    for (const LaidLine& l : lines) out += L"[" + l.Text() + (l.Hyphenated() ? L"-" : L"") + L"]";
    return out;
}

std::vector<LaidLine> LayOut(LayoutFixture& f, const wchar_t* text, int mode, int width) {
    f.doc->compatibilityFlags = 0;
    for (int i = 0; i < f.doc->charFormats.count; ++i) f.doc->charFormats.items[i].westernLanguage = 1033;
    f.Add(Units(text), f.ParaFormatWith(0, 100, mode));
    f.Layout(width);
    return f.Lines();
}

}  // namespace

TEST_F(WithDictionary, HyphenationModesDecideWhichLinesEndInAHyphen) {
    const wchar_t* text = L"hyphenation hyphenation hyphenation hyphenation hyphenation";
    LayoutFixture f0, f4, f8;
    // "hyphenation" is 1100 units; lines of 1500 leave room for "hyphen-".
    const std::wstring none = Joined(LayOut(f0, text, 0, 1500));
    const std::vector<LaidLine> always = LayOut(f4, text, 4, 1500);
    const std::vector<LaidLine> alternate = LayOut(f8, text, 8, 1500);
    EXPECT_EQ(none.find(L"-]"), std::wstring::npos) << none;
    int hyphenated = 0;
    for (const LaidLine& l : always) hyphenated += l.Hyphenated();
    EXPECT_GE(hyphenated, 2) << Joined(always);
    for (size_t i = 0; i < always.size(); ++i) {
        if (!always[i].Hyphenated()) continue;
        // Two letters or more on each side of the point.
        const std::wstring t = always[i].Text();
        EXPECT_GE(t.size() - t.rfind(L' ') - 1, 2u) << t;
    }
    for (size_t i = 1; i < alternate.size(); ++i)
        EXPECT_FALSE(alternate[i].Hyphenated() && alternate[i - 1].Hyphenated()) << Joined(alternate);
    int alternateCount = 0;
    for (const LaidLine& l : alternate) alternateCount += l.Hyphenated();
    EXPECT_GE(alternateCount, 1) << Joined(alternate);
}

TEST_F(WithDictionary, AShortWordNeverHyphenatesAndHardHyphensNeedNoDictionary) {
    LayoutFixture f;
    EXPECT_EQ(Joined(LayOut(f, L"ab cat", 4, 450)), L"[ab ][cat]");
    const int calls = GetHyphenationEngineCalls();
    LayoutFixture g;
    EXPECT_EQ(Joined(LayOut(g, L"aaa-bbbb-cc", 0, 650)), L"[aaa-][bbbb-cc]");
    EXPECT_EQ(GetHyphenationEngineCalls(), calls);
}

TEST(LineRecords, AFailedRecordKeepsItsParagraphPending) {
    ScopedExactMeasurer exact;
    LayoutFixture f;
    Paragraph* first = f.Add(Units(L"first paragraph"));
    f.Add(Units(L"second"));
    const int16_t insets[4] = {};
    SetStoryAreaGeometry(f.story, 1, 5000, 0x3FFF, insets);
    FreeLayoutContextPool();  // a fresh context, whose window must grow
    LayoutContext* c = AcquireLayoutContext(f.doc, 0, 0);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->capacity, 0);
    c->story = f.story;
    c->nextParagraph = c->sectionFirstParagraph = first;
    SetLineWindowGrowthBudget(0);
    const int formatted = FormatPendingParagraphs(c, nullptr);
    SetLineWindowGrowthBudget(-1);
    EXPECT_EQ(formatted, 0);
    EXPECT_EQ(c->nextParagraph, first);  // still pending, not lost
    EXPECT_EQ(c->lineCount, 0);
    EXPECT_EQ(c->appendFailed, 1);
    ReleaseLayoutContext(c);
    FreeLayoutContextPool();

    // A whole run that cannot grow its window stops and says so; once
    // memory is back everything is laid out.
    SetLineWindowGrowthBudget(0);
    EXPECT_EQ(LayoutWholeStory(f.doc, f.story, 0, 0), 0);
    SetLineWindowGrowthBudget(-1);
    EXPECT_EQ(f.Layout(5000), 1);
    std::wstring text;
    for (const LaidLine& l : f.Lines()) text += l.Text() + L"|";
    EXPECT_EQ(text, L"first paragraph|second|");
}

TEST(LineRecords, SplitMergeAndWindowIndices) {
    ScopedExactMeasurer exact;
    LayoutFixture f;
    f.Add(Units(L"abcdef"));
    LayoutContext* c = AcquireLayoutContext(f.doc, 0, 0);
    c->story = f.story;
    c->nextParagraph = c->sectionFirstParagraph = f.story->first;
    FormatPendingParagraphs(c, nullptr);
    ASSERT_EQ(c->lineCount, 2);  // the text and the closing paragraph's mark
    c->lineBeforePage = 1;
    ASSERT_EQ(SplitLineRecord(c, 0, 2, -1), 1);
    EXPECT_EQ(c->lineBeforePage, 2);
    LineRecord* a = PeekLayoutLine(c, 0);
    LineRecord* b = PeekLayoutLine(c, 1);
    EXPECT_EQ(a->count, 2);
    EXPECT_EQ(a->width, 200);
    EXPECT_EQ(b->first, 2);
    EXPECT_EQ(b->width, 400);
    ASSERT_EQ(SplitLineRecord(c, 1, 0, -1), 1);  // n = 0: an empty first half
    EXPECT_EQ(PeekLayoutLine(c, 1)->width, 0);
    EXPECT_EQ(PeekLayoutLine(c, 2)->width, 400);
    RemoveLineRecord(c, 1);
    b = PeekLayoutLine(c, 1);
    b->x = 200;
    EXPECT_EQ(MergeLineRecords(c, 0, 1), 1);
    EXPECT_EQ(PeekLayoutLine(c, 0)->count, 6);
    EXPECT_TRUE(PeekLayoutLine(c, 1)->lineFlags & kLineMergedAway);
    EXPECT_EQ(MergeLineRecords(c, 0, 1), 0);
    EXPECT_EQ(GetLayoutLine(c, -1, 0), nullptr);
    EXPECT_EQ(GetLayoutLine(c, c->lineCount, 0), nullptr);
    ReleaseLayoutContext(c);
    // A context from the free list keeps its window.
    LayoutContext* again = AcquireLayoutContext(f.doc, 0, 0);
    EXPECT_EQ(again, c);
    EXPECT_GE(again->capacity, 20);
    EXPECT_EQ(again->lineCount, 0);
    ReleaseLayoutContext(again);
}

// Records put in and taken out near either end of a long window, its
// front dropped and records added past its end: the window holds what a
// plain list would, whichever records moved.
TEST(LineRecords, EditsNearEitherEndOfALongWindowKeepItsRecords) {
    LayoutFixture f;
    f.Add(Units(L"x"));
    LayoutContext* c = AcquireLayoutContext(f.doc, 0, 0);
    std::vector<std::pair<int, int>> model;  // first and count of each record from firstKept on
    auto append = [&](int i) {
        LineRecord r{};
        r.paragraph = f.story->first;
        r.first = uint16_t(i % 50 * 1000);
        ASSERT_EQ(AppendLineRecord(c, &r, r.first + 1000), 1);
        model.push_back({r.first, 1000});
    };
    auto split = [&](int a, int n) {
        ASSERT_EQ(SplitLineRecord(c, a, n, 0), 1);
        auto at = model.begin() + (a - c->firstKept);
        const std::pair<int, int> rest = {at->first + n, at->second - n};
        at->second = n;
        model.insert(at + 1, rest);
    };
    auto same = [&](const char* step) {
        ASSERT_EQ(c->lineCount - c->firstKept, int(model.size())) << step;
        for (size_t i = 0; i < model.size(); ++i) {
            const LineRecord* r = PeekLayoutLine(c, c->firstKept + int(i));
            ASSERT_EQ(std::make_pair(int(r->first), int(r->count)), model[i]) << step << ", record " << i;
        }
    };
    for (int i = 0; i < 400; ++i) append(i);
    same("appended");
    DropLinesBefore(c, 30);
    model.erase(model.begin(), model.begin() + 30);
    same("front dropped");
    // A long word split for each of its lines, more often than the window
    // has free slots in front.
    c->lineBeforePage = c->lineCount - 1;
    for (int k = 0; k < 150; ++k) split(c->firstKept + 1 + k, 3);
    same("split near the front");
    EXPECT_EQ(c->lineBeforePage, c->lineCount - 1);
    RemoveLineRecord(c, c->firstKept + 2);
    model.erase(model.begin() + 2);
    RemoveLineRecord(c, c->lineCount - 3);
    model.erase(model.end() - 3);
    same("removed near both ends");
    split(c->lineCount - 5, 2);
    same("split near the end");
    DropLinesBefore(c, c->firstKept + 100);
    model.erase(model.begin(), model.begin() + 100);
    for (int i = 0; i < 600; ++i) append(i);  // past the block's end: the window moves back
    same("appended after the front was dropped");
    ReleaseLayoutContext(c);
}

TEST(LineRecords, DamagedParagraphsFormatWithinTheirText) {
    ScopedExactMeasurer exact;
    const std::vector<std::vector<uint16_t>> damaged = {
        {L'a', 3, 4, 1, L'x', L'y'},              // field trailer missing
        {L'a', 3, 400, 1, L'x', 255, 400, 3},     // payload length past the end
        {L'a', 2, 0, 1},                          // object item cut short
        {L'a', 1, 3},                             // format instruction cut short
        {3},                                      // a lone field head
        {L'a', 3, 2, 1, 0, 0, 255, 2, 3, L'b'},   // sound empty field
    };
    for (size_t k = 0; k < damaged.size(); ++k) {
        LayoutFixture f;
        Paragraph* p = f.Add(damaged[k]);
        LayoutContext* c = AcquireLayoutContext(f.doc, 0, 0);
        c->story = f.story;
        c->nextParagraph = c->sectionFirstParagraph = f.story->first;
        FormatPendingParagraphs(c, nullptr);
        for (int i = 0; i < c->lineCount; ++i) {
            const LineRecord* r = PeekLayoutLine(c, i);
            if (r->paragraph != p) continue;
            EXPECT_LE(r->first + r->count, p->length) << "case " << k;
        }
        ReleaseLayoutContext(c);
        EXPECT_EQ(f.Layout(3000), 1) << "case " << k;
    }
}

TEST(LineRecords, FieldOfResultTextChecksItsRecord) {
    //             head     payload: result "12", 0      trailer
    const uint16_t sound[] = {3, 4, 1, L'1', L'2', 0, 0, 255, 4, 3};
    int type = -1;
    EXPECT_EQ(GetFieldFromResultText(sound + 3, sound, sound + 10, &type), sound + 3);
    EXPECT_EQ(type, 1);
    const uint16_t noTrailer[] = {3, 4, 1, L'1', L'2', 0, 0};
    EXPECT_EQ(GetFieldFromResultText(noTrailer + 3, noTrailer, noTrailer + 7, &type), nullptr);
    const uint16_t headBefore[] = {4, 1, L'1', 0, 255, 4, 3};  // the head would lie before the text
    EXPECT_EQ(GetFieldFromResultText(headBefore + 2, headBefore, headBefore + 7, &type), nullptr);
    const uint16_t wrongLength[] = {3, 3, 1, L'1', L'2', 0, 0, 255, 4, 3};
    EXPECT_EQ(GetFieldFromResultText(wrongLength + 3, wrongLength, wrongLength + 10, &type), nullptr);
}

// Chinese and Japanese text breaks between any two of its characters, not
// only at blanks (which left a Japanese line with a few Latin words broken
// at its last blank and justified with wide gaps), except before a closing
// sign or stop and after an opening bracket.
TEST(EastAsianBreaking, LinesBreakBetweenCharactersButNotAroundBrackets) {
    ScopedExactMeasurer exact;  // every character 100 wide, a blank 50
    const struct {
        const char* name;
        const wchar_t* text;
        int width;
        std::wstring lines;
    } cases[] = {
        {"between ideographs", L"\u65E5\u672C\u8A9E\u306E\u6587\u7AE0\u3067\u3059", 300,
         L"[\u65E5\u672C\u8A9E][\u306E\u6587\u7AE0][\u3067\u3059]"},
        // The Latin word keeps whole; the line fills after it.
        {"after a Latin word", L"ab cd \u65E5\u672C\u8A9E\u306E\u6587\u7AE0", 700,
         L"[ab cd \u65E5\u672C][\u8A9E\u306E\u6587\u7AE0]"},
        // The stop does not start the third line: the character before it goes along.
        {"no stop at a line's start", L"\u65E5\u672C\u8A9E\u306E\u6587\u3002\u7AE0", 500,
         L"[\u65E5\u672C\u8A9E\u306E][\u6587\u3002\u7AE0]"},
        // The opening bracket does not end the first line.
        {"no opening bracket at a line's end", L"\u65E5\u672C\u300C\u8A9E\u300D\u6587", 300,
         L"[\u65E5\u672C][\u300C\u8A9E\u300D][\u6587]"},
    };
    for (const auto& c : cases) {
        LayoutFixture f;
        f.Add(Units(c.text), f.ParaFormatWith(3));  // justified
        f.Layout(c.width);
        std::wstring out;
        for (const LaidLine& l : f.Lines()) out += L"[" + l.Text() + L"]";
        EXPECT_EQ(out, c.lines) << c.name;
    }
}

// A justified line of East Asian text fills the measure though it holds no
// blank: the room goes between its characters (the last line stays as it
// is). A line of Latin words still grows at its blanks only.
TEST(EastAsianBreaking, JustifiedLinesSpreadBetweenTheCharacters) {
    ScopedExactMeasurer exact;  // every character 100 wide, a blank 50
    const struct {
        const char* name;
        const wchar_t* text;
        int width;
        int firstLineRight;
    } cases[] = {
        {"ideographs", L"\u65E5\u672C\u8A9E\u306E\u6587\u7AE0\u3067\u3059", 350, 350},
        {"Latin words", L"aaa bbb ccc", 900, 900},
        {"Latin word without a blank before the break", L"aaaaaaaaa bb", 950, 900},
    };
    for (const auto& c : cases) {
        LayoutFixture f;
        f.Add(Units(c.text), f.ParaFormatWith(3));  // justified
        f.Layout(c.width);
        const std::vector<LaidLine> lines = f.Lines();
        ASSERT_GE(lines.size(), 2u) << c.name;
        EXPECT_EQ(lines[0].Left(), 0) << c.name;
        EXPECT_EQ(lines[0].VisibleRight(f.doc), c.firstLineRight) << c.name;
        EXPECT_LT(lines.back().VisibleRight(f.doc), c.width) << c.name;
    }
}
