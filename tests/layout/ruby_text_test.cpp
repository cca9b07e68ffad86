// A phonetic guide's reading stands above its base: the line grows by the
// reading's height over the base (never less than clears the base's
// letters), and a reading wider than its base widens the base's place in
// the line on both sides.
#include <gtest/gtest.h>

#include <vector>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/field_record.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/layout_fixtures.h"

namespace {

std::vector<uint16_t> WithRuby(const wchar_t* base, const wchar_t* ruby, int halfPoints, int raise) {
    std::vector<uint16_t> units = Units(L"a");
    int size = 0;
    MakeRubyField(nullptr, &size, base, ruby, halfPoints, raise);
    std::vector<uint16_t> record(size_t(size), 0);
    EXPECT_EQ(1, MakeRubyField(record.data(), &size, base, ruby, halfPoints, raise));
    units.insert(units.end(), record.begin(), record.end());
    const std::vector<uint16_t> tail = Units(L"b");
    units.insert(units.end(), tail.begin(), tail.end());
    return units;
}

// The left edge of the run holding the paragraph's first `letter`.
int XOf(const LaidLine& line, wchar_t letter) {
    for (const LaidRun& r : line.runs)
        if (r.text.find(letter) != std::wstring::npos) return r.run->x;
    return -1;
}

}  // namespace

TEST(RubyText, TheReadingRaisesTheLineAndWidensANarrowerBase) {
    ScopedExactMeasurer exact;  // every character 100 wide; ascent 1.2 and descent 0.3 of the size
    const wchar_t* base = L"\u6771\u4EAC";
    struct Case {
        const char* name;
        const wchar_t* ruby;
        int halfPoints, raisePoints;
        int beforeBase, baseRoom;  // from "a" to the base, from the base to "b"
        int lineAbovePlain;        // the line's height over a line without the reading
    } cases[] = {
        // 183 units of text (11 pt): ascent 220, descent 55. The reading of
        // 5.5 pt (92: ascent 111, descent 28) has its baseline 20 points (320)
        // above the base's; 300 wider than the base, it widens its place by
        // 150 on each side.
        {"wider reading, raised as the field says", L"\u3068\u3046\u304D\u3087\u3046", 11, 20, 250, 350,
         320 + 111 - 220},
        // A reading of half the size, just above the base's letters.
        {"narrower reading, half size", L"\u3068", 0, 0, 100, 200, 220 + 28 + 111 - 220},
        // A raise that would put the reading into the base's letters.
        {"raise too small", L"\u3068", 0, 2, 100, 200, 220 + 28 + 111 - 220},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutFixture plain, ruby;
        for (LayoutFixture* f : {&plain, &ruby}) f->doc->charFormats.items[0].westernSize = 183;
        plain.Add(Units(L"a\u6771\u4EACb"));
        ruby.Add(WithRuby(base, c.ruby, c.halfPoints, c.raisePoints));
        plain.Layout(5000);
        ruby.Layout(5000);
        const std::vector<LaidLine> p = plain.Lines(), r = ruby.Lines();
        ASSERT_EQ(p.size(), 1u);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].Text(), L"a\u6771\u4EACb") << "the base shows in the line, the reading above it";
        EXPECT_EQ(XOf(r[0], base[0]) - XOf(r[0], L'a'), c.beforeBase);
        EXPECT_EQ(XOf(r[0], L'b') - XOf(r[0], base[0]), c.baseRoom);
        EXPECT_NEAR(r[0].runs[0].run->lineHeight - p[0].runs[0].run->lineHeight, c.lineAbovePlain, 2);
    }
}
