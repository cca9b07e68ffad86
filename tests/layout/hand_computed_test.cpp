// Layout figures worked out by hand with the exact measurer: letters 100
// units, blanks and hyphens 50, 10 pt ascent 200 and descent 50.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "docmodel/border_format.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "layout/line_records.h"
#include "layout/page_areas.h"
#include "layout/paragraph_lines.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/layout_fixtures.h"
#include "docmodel/page_formats.h"

namespace {

std::vector<uint16_t> Colour(int value) { return FormatEscape(3, value); }

// A justified paragraph whose first line holds three runs that each end in
// a blank, with 10 units to spread.
std::wstring Justified() {
    LayoutFixture f;
    f.doc->compatibilityFlags = 0;
    const int pf = f.ParaFormatWith(3);
    f.Add(Concat({Units(L"ab "), Colour(5), Units(L"cd "), Colour(0x8000), Units(L"ef "), Colour(5), Units(L"gh"),
                  Colour(0x8000), Units(L" ij")}),
          pf);
    f.Layout(960);
    const auto lines = f.Lines();
    std::wstring out;
    for (const LaidRun& r : lines.at(0).runs)
        out += std::to_wstring(r.run->x) + L"+" + std::to_wstring(r.run->width) + L" ";
    out += L"end " + std::to_wstring(lines[0].VisibleRight(f.doc));
    out += L"; last line at " + std::to_wstring(lines.at(1).Left());
    return out;
}

// One line in 10 pt with the paragraph's line spacing word, and where the
// next paragraph's line starts.
std::wstring Spacing(int lineSpacing) {
    LayoutFixture f;
    f.Add(Units(L"abc"), f.ParaFormatWith(0, int16_t(lineSpacing)));
    f.Add(Units(L"d"));
    f.Layout(5000);
    const TextRun& r = f.story->first->runs[0];
    return L"height " + std::to_wstring(r.textHeight) + L" baseline " + std::to_wstring(r.baseline) + L" next at " +
           std::to_wstring(f.story->first->next->runs[0].y - r.y);
}

// 200 letters in one format: records close after the letter that passes
// 16384 units.
std::wstring WidthCut() {
    LayoutFixture f;
    f.Add(Units(std::wstring(200, L'x').c_str()));
    LayoutContext* c = AcquireLayoutContext(f.doc, 0, 0);
    c->story = f.story;
    c->nextParagraph = c->sectionFirstParagraph = f.story->first;
    FormatPendingParagraphs(c, nullptr);
    std::wstring out;
    for (int i = 0; i < c->lineCount; ++i) {
        const LineRecord* r = PeekLayoutLine(c, i);
        if (!r->paragraph->next) continue;  // the closing paragraph's mark
        out += std::to_wstring(r->count) + L"/" + std::to_wstring(r->width) + L" ";
    }
    ReleaseLayoutContext(c);
    return out;
}

std::wstring TabCase(int kind, int stop, const wchar_t* after, int width) {
    LayoutFixture f;
    f.doc->compatibilityFlags = 0;
    f.doc->decimalSeparator = L'.';
    const int tabs = f.TabListOf({{stop, kind}});
    f.Add(Concat({Units(L"a\t"), Units(after)}), f.ParaFormatWith(0, 100, 0, tabs));
    f.Layout(width);
    const auto lines = f.Lines();
    const TextRun& next = f.story->first->runs[1];
    return std::to_wstring(lines.size()) + L" line, text at " + std::to_wstring(next.x);
}

std::wstring Columns(uint16_t flags, int count, int gap, int total, std::initializer_list<int> widths) {
    PageFormat p{};
    p.flags = flags;
    p.columnCount = uint16_t(count);
    p.columnSpacing = uint16_t(gap);
    int i = 0;
    for (int w : widths) {
        p.columnWidths[i] = uint16_t(w);
        p.columnGaps[i++] = uint16_t(gap);
    }
    std::wstring out;
    for (int k = 0; k < count; ++k)
        out += std::to_wstring(GetColumnWidth(&p, total, k)) + (k + 1 < count ? L"," : L"");
    return out + L" gap " + std::to_wstring(GetColumnGap(&p, total, 0));
}

std::wstring Aligned(int alignment, const wchar_t* text) {
    LayoutFixture f;
    f.Add(Units(text), f.ParaFormatWith(alignment));
    f.Layout(1000);
    const auto lines = f.Lines();
    return L"x " + std::to_wstring(lines.at(0).Left()) + L" end " + std::to_wstring(lines[0].VisibleRight(f.doc));
}

std::wstring Breaks(const wchar_t* text, int width) {
    LayoutFixture f;
    f.Add(Units(text));
    f.Layout(width);
    std::wstring out;
    for (const LaidLine& l : f.Lines()) out += L"[" + l.Text() + L"]";
    return out;
}

// A double-spaced paragraph with 100 after, then one with 150 before: how
// far the second's text stands below the first's (its lines are 251 high).
std::wstring ParagraphGap(uint32_t compatibility) {
    LayoutFixture f;
    f.doc->compatibilityFlags = compatibility;
    ParaFormat pf = f.doc->paraFormats.items[f.ParaFormatWith(0, 200)];
    pf.spaceAfter = 100;
    Paragraph* one = f.Add(Units(L"one"), FindOrAddParaFormat(f.doc, &pf, -1));
    pf.lineSpacing = 100;
    pf.spaceAfter = 0;
    pf.spaceBefore = 150;
    Paragraph* two = f.Add(Units(L"two"), FindOrAddParaFormat(f.doc, &pf, -1));
    f.Layout(5000);
    return std::to_wstring(two->runs[0].y - one->runs[0].y);
}

struct Case {
    const char* name;
    std::wstring expected;
    std::function<std::wstring()> got;
};

}  // namespace

TEST(HandComputed, LayoutFiguresMatchTheTable) {
    ScopedExactMeasurer exact;
    const Case cases[] = {
        {"three equal columns, gap 300, in 700", L"150,150,150 gap 125",
         [] { return Columns(kPageColumnsEven, 3, 300, 700, {}); }},
        {"unequal 4000/2000, gap 500, in 13000", L"8000,4000 gap 1000",
         [] { return Columns(0, 2, 500, 13000, {4000, 2000}); }},
        {"justified 3 runs, 10 to spread", L"0+253 253+254 507+253 760+200 960+50 end 960; last line at 0", Justified},
        {"exact spacing 300", L"height 300 baseline 240 next at 300", [] { return Spacing(0x8000 | 300); }},
        // The room a line lacks to its least height stands above its text.
        {"at least 400", L"height 400 baseline 350 next at 400", [] { return Spacing(0x4000 | 400); }},
        {"at least 200, the text taller", L"height 251 baseline 201 next at 251", [] { return Spacing(0x4000 | 200); }},
        {"200 letters: the 16384-unit cut", L"164/16400 36/3600 ", WidthCut},
        {"right tab at 1000", L"1 line, text at 800", [] { return TabCase(1, 1000, L"bb", 5000); }},
        {"right tab beyond the 900 margin", L"1 line, text at 700", [] { return TabCase(1, 2000, L"bb", 900); }},
        {"decimal tab at 1000 on 12.5", L"1 line, text at 750", [] { return TabCase(3, 1000, L"12.5", 5000); }},
        {"decimal tab, no separator", L"1 line, text at 700", [] { return TabCase(3, 1000, L"125", 5000); }},
        {"centre tab at 1000", L"1 line, text at 900", [] { return TabCase(2, 1000, L"bb", 5000); }},
        {"left tab beyond the margin", L"2 line, text at 0", [] { return TabCase(0, 2000, L"bb", 900); }},
        {"right aligned, trailing blanks", L"x 550 end 1000", [] { return Aligned(1, L"ab cd  "); }},
        {"centred", L"x 275 end 725", [] { return Aligned(2, L"ab cd"); }},
        {"break at the last blank", L"[ab cd ][efgh]", [] { return Breaks(L"ab cd efgh", 700); }},
        {"hard hyphens break after the first", L"[aaa-][bbb-ccc]", [] { return Breaks(L"aaa-bbb-ccc", 650); }},
        {"a word wider than the line is cut", L"[abcde][fgh]", [] { return Breaks(L"abcdefgh", 500); }},
        {"a one-letter room keeps one letter", L"[a][b][c]", [] { return Breaks(L"abc", 50); }},
        {"spaces add up: 251 + 251 + 100 + 150", L"752", [] { return ParagraphGap(0); }},
        {"collapsed: the double line's 502 + the larger 150", L"652", [] { return ParagraphGap(0x800); }},
    };
    std::printf("%-40s | %-48s | %s\n", "case", "expected", "got");
    for (const Case& c : cases) {
        const std::wstring got = c.got();
        std::printf("%-40s | %-48ls | %ls\n", c.name, c.expected.c_str(), got.c_str());
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST(HandComputed, BorderedParagraphsShareTheirBorder) {
    ScopedExactMeasurer exact;
    LayoutFixture f;
    BorderFormat b{};
    InitBorderLines(&b.between, 1);
    InitBorders(&b.borders);
    InitShading(&b.shading);
    b.borders.top = {1, 0, 20, 0, 0, 0};
    b.borders.bottom = {1, 0, 20, 0, 0, 0};
    b.between = {1, 0, 10, 0, 0, 0};
    b.distances[1] = 40;
    b.distances[3] = 30;
    ParaFormat pf = f.doc->paraFormats.items[0];
    pf.borderFormat = int16_t(FindOrAddBorderFormat(f.doc, &b));
    pf.spaceBefore = pf.spaceAfter = 0;
    const int bordered = FindOrAddParaFormat(f.doc, &pf, -1);
    Paragraph* one = f.Add(Units(L"one"), bordered);
    Paragraph* two = f.Add(Units(L"two"), bordered);
    f.doc->compatibilityFlags = 0;
    f.Layout(5000);
    auto above = [](const Paragraph* p) { return p->runs[0].y - p->runs[0].lineTop; };
    auto below = [](const Paragraph* p) {
        const TextRun& r = p->runs[0];
        return r.lineHeight - (r.y - r.lineTop) - r.textHeight;
    };
    EXPECT_EQ(above(one), 60);  // top line 20 + distance 40
    EXPECT_EQ(below(one), 40);  // between line 10 + distance 30
    EXPECT_EQ(above(two), 40);  // shared: the distance only
    EXPECT_EQ(below(two), 50);  // bottom line 20 + distance 30
    EXPECT_TRUE(one->runs[0].flags & 0x0100);
    EXPECT_FALSE(two->runs[0].flags & 0x0100);
}
