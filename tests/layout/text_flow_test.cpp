// Lines beside drawing objects that push text aside, placed by hand on the
// first page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "layout/positioned_object_anchors.h"
#include "tests/support/drawn_shapes.h"
#include "layout/line_placement.h"
#include "layout/line_records.h"
#include "layout/positioned_object_anchors.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/layout_fixtures.h"

namespace {

struct FlowFixture : LayoutFixture {
    FlowFixture() { doc->objectLayer = NewDrawingPage(); }
    // An object of the page's layer at x..x+w, y..y+h.
    DrawObject* Place(bool ellipse, uint16_t wrap, int side, int x, int y, int w, int h) {
        InlineObject* host = NewInlineObject(doc, 13, InlineObjectSize(13), 0);
        host->x = x, host->y = y, host->width = w, host->height = h;
        host->placementPage = 0;
        // Anchored to the first page at its place there.
        host->placementFlags = kHostPageAnchored;
        host->horizontalSpec[2] = x;
        host->verticalSpec[2] = y;
        return AddWrappedShape(doc->objectLayer, host, wrap, side, ellipse);
    }
    // The free segments of a band in a column of the width.
    std::vector<LineSegment> Segments(int width, int top, int height) {
        LayoutContext* c = AcquireLayoutContext(doc, 0, 0);
        c->story = story;
        c->pageWidth = width;
        c->line.columnLeft = 0;
        c->line.columnRight = width;
        LineSegment s[kMaxLineSegments];
        const int n = GetFreeLineSegments(c, s, top, height);
        ReleaseLayoutContext(c);
        return std::vector<LineSegment>(s, s + n);
    }
};

std::wstring Text(const std::vector<LineSegment>& segments) {
    std::wstring out;
    for (const LineSegment& s : segments) out += L"[" + std::to_wstring(s.left) + L"," + std::to_wstring(s.right) + L"]";
    return out;
}

}  // namespace

TEST(TextFlow, FreeSegmentsBesideObjects) {
    ScopedExactMeasurer exact;
    struct Case {
        const char* name;
        bool ellipse;
        uint16_t wrap;
        int side, x, w, column;
        uint32_t options;
        std::wstring expected;
    } cases[] = {
        {"square in the middle", false, kWrapSquare, 0, 2000, 1000, 5000, 0, L"[0,2000][3000,5000]"},
        {"top and bottom", false, kWrapTopBottom, 0, 2000, 1000, 5000, 0, L""},
        {"text left only", false, kWrapSquare, 1, 2000, 1000, 5000, 0, L"[0,2000]"},
        {"text right only", false, kWrapSquare, 2, 2000, 1000, 5000, 0, L"[3000,5000]"},
        {"the wider side", false, kWrapSquare, 3, 1000, 1000, 5000, 0, L"[2000,5000]"},
        {"900 column keeps 200", false, kWrapSquare, 0, 200, 700, 900, 0x1000, L"[0,200]"},
        {"2000 column drops 200", false, kWrapSquare, 0, 200, 1800, 2000, 0x1000, L""},
        {"2000 column without the option", false, kWrapSquare, 0, 200, 1800, 2000, 0, L"[0,200]"},
        {"no wrap", false, 0, 0, 2000, 1000, 5000, 0, L"[0,5000]"},
    };
    for (const Case& k : cases) {
        FlowFixture f;
        f.doc->compatibilityFlags = k.options;
        f.Place(k.ellipse, k.wrap, k.side, k.x, 0, k.w, 1000);
        EXPECT_EQ(Text(f.Segments(k.column, 100, 250)), k.expected) << k.name;
        // Below the object the column is whole again.
        EXPECT_EQ(Text(f.Segments(k.column, 1000, 250)), L"[0," + std::to_wstring(k.column) + L"]") << k.name;
    }
}

// A turned object pushes the text aside by the box it covers turned, which
// is where it is painted; a quarter turn covers its placed box.
TEST(TextFlow, ATurnedObjectPushesTextAsideByItsTurnedBox) {
    ScopedExactMeasurer exact;
    FlowFixture f;
    f.doc->compatibilityFlags = 0;
    // 1000 by 600 at (2000, 0) turned by 30 degrees: 1166 by 1020 about
    // the centre (2500, 300).
    DrawObject* object = f.Place(false, kWrapSquare, 0, 2000, 0, 1000, 600);
    ASSERT_NE(nullptr, object);
    object->geometry.rotation = 3.14159265358979 / 6;
    EXPECT_EQ(Text(f.Segments(5000, 100, 250)), L"[0,1917][3083,5000]");
    EXPECT_EQ(Text(f.Segments(5000, 700, 50)), L"[0,1917][3083,5000]");  // below the unturned box
    EXPECT_EQ(Text(f.Segments(5000, 820, 50)), L"[0,5000]");
    object->geometry.rotation = 3.14159265358979 / 2;
    EXPECT_EQ(Text(f.Segments(5000, 100, 250)), L"[0,2000][3000,5000]");
    EXPECT_EQ(Text(f.Segments(5000, 700, 50)), L"[0,5000]");
}

TEST(TextFlow, TightWrapFollowsTheEllipse) {
    ScopedExactMeasurer exact;
    FlowFixture f;
    f.doc->compatibilityFlags = 0;
    f.Place(true, kWrapTight, 0, 2000, 0, 1000, 1000);
    const auto middle = f.Segments(5000, 450, 100);
    ASSERT_EQ(middle.size(), 2u);
    EXPECT_EQ(middle[0].right, 2000);
    EXPECT_EQ(middle[1].left, 3000);
    const auto nearTop = f.Segments(5000, 0, 20);
    ASSERT_EQ(nearTop.size(), 2u);
    EXPECT_GT(nearTop[0].right, 2200);  // the outline is narrow near its top
    EXPECT_LT(nearTop[1].left, 2800);
}

TEST(TextFlow, LinesFlowOnBothSidesAndBelowATopAndBottomObject) {
    ScopedExactMeasurer exact;
    {
        FlowFixture f;
        f.doc->compatibilityFlags = 0;
        f.Place(false, kWrapSquare, 0, 2000, 0, 1000, 200);
        f.Add(Units(L"aaaa bbbb cccc dddd eeee"));
        f.Layout(5000);
        const auto lines = f.Lines();
        ASSERT_GE(lines.size(), 1u);
        EXPECT_EQ(lines[0].Text(), L"aaaa bbbb cccc dddd eeee");
        ASSERT_EQ(lines[0].runs.size(), 2u);
        EXPECT_EQ(lines[0].runs[0].run->rightBound, 2000);
        EXPECT_EQ(lines[0].runs[1].run->x, 3000);
        EXPECT_TRUE(lines[0].runs[1].run->flags & 0x0001);  // a segment of its own
    }
    {
        FlowFixture f;
        f.doc->compatibilityFlags = 0;
        f.Place(false, kWrapTopBottom, 0, 2000, 0, 1000, 500);
        f.Add(Units(L"aaaa"));
        f.Layout(5000);
        const auto lines = f.Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_GE(lines[0].runs[0].run->lineTop, 500);
    }
}

// In the outline view a paragraph's own indents count for nothing; a
// numbered paragraph's text starts after its label, on every line.
TEST(TextFlow, TheOutlineViewIndentsOnlyByTheNumberingLabel) {
    ScopedExactMeasurer exact;
    LayoutFixture f;
    Document* doc = f.doc;
    doc->viewMode = 3;
    ParaFormat indented = doc->paraFormats.items[0];
    indented.leftIndent = 1000;
    indented.firstLineIndent = 500;
    NumberingDef numbered{};
    InitNumberingDef(&numbered);
    numbered.type = kNumberingNumbered;
    numbered.start = 1;
    numbered.indent = 360;
    ParaFormat list = doc->paraFormats.items[0];
    list.numberingDef = int16_t(AddNumberingDef(doc, &numbered));
    numbered.indent = 50;  // narrower than its label "1."
    ParaFormat narrow = doc->paraFormats.items[0];
    narrow.numberingDef = int16_t(AddNumberingDef(doc, &numbered));
    const int formats[] = {0, FindOrAddParaFormat(doc, &indented, -1), FindOrAddParaFormat(doc, &list, -1),
                           FindOrAddParaFormat(doc, &narrow, -1)};
    Paragraph* paras[4];
    for (int k = 0; k < 4; ++k) paras[k] = f.Add(Units(L"aaaa bbbb cccc dddd"), formats[k]);
    // Body text before the first heading is shifted by two outline steps.
    f.Layout(1500 + 2 * 300);
    const int labels[] = {0, 0, MeasureNumberingLabel(doc, paras[2], 1), MeasureNumberingLabel(doc, paras[3], 1)};
    EXPECT_EQ(labels[2], 360);
    EXPECT_GT(labels[3], 50);
    std::vector<int> left[4];
    for (const LaidLine& line : f.Lines())
        for (int k = 0; k < 4; ++k)
            if (line.runs[0].para == paras[k]) left[k].push_back(line.Left());
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(left[k].size(), 2u);
        for (int x : left[k]) EXPECT_EQ(x, left[0][0] + labels[k]);
    }
}

// A right-to-left paragraph starts at the right: its left and first-line
// indents, and a numbered paragraph's label room, stand at the column's
// right edge, its right indent at the left.
TEST(TextFlow, ARightToLeftParagraphMirrorsItsIndents) {
    ScopedExactMeasurer exact;
    LayoutFixture f;
    Document* doc = f.doc;
    const int column = 2000;
    ParaFormat mirrored = doc->paraFormats.items[0];
    mirrored.flags = uint16_t((mirrored.flags & ~3) | 1 | 0x0400);  // aligned right, right to left
    mirrored.leftIndent = 600;
    mirrored.firstLineIndent = 300;
    mirrored.rightIndent = 200;
    ParaFormat leftAligned = mirrored;
    leftAligned.flags = uint16_t(leftAligned.flags & ~3);
    ParaFormat justified = mirrored;
    justified.flags = uint16_t(justified.flags | 3);
    // A numbered paragraph and its left-to-right twin.
    NumberingDef numbered{};
    InitNumberingDef(&numbered);
    numbered.type = kNumberingNumbered;
    numbered.start = 1;
    numbered.indent = 360;
    ParaFormat twin = doc->paraFormats.items[0];
    twin.leftIndent = 720;
    twin.firstLineIndent = -360;
    twin.numberingDef = int16_t(AddNumberingDef(doc, &numbered));
    ParaFormat list = twin;
    list.flags = uint16_t((list.flags & ~3) | 1 | 0x0400);
    Paragraph* paras[5] = {
        f.Add(Units(L"aaaa bbbb cccc dddd eeee"), FindOrAddParaFormat(doc, &mirrored, -1)),
        f.Add(Units(L"aaaa bbbb cccc dddd eeee"), FindOrAddParaFormat(doc, &leftAligned, -1)),
        f.Add(Units(L"aaaa"), FindOrAddParaFormat(doc, &twin, -1)),
        f.Add(Units(L"aaaa"), FindOrAddParaFormat(doc, &list, -1)),
        f.Add(Units(L"aaaa bbbb cccc dddd eeee"), FindOrAddParaFormat(doc, &justified, -1)),
    };
    f.Layout(column);
    std::vector<LaidLine> lines[5];
    for (const LaidLine& line : f.Lines())
        for (int k = 0; k < 5; ++k)
            if (line.runs[0].para == paras[k]) lines[k].push_back(line);
    ASSERT_GE(lines[0].size(), 2u);
    EXPECT_EQ(lines[0][0].VisibleRight(doc), column - 900);  // the left and first-line indents
    for (size_t i = 1; i < lines[0].size(); ++i) EXPECT_EQ(lines[0][i].VisibleRight(doc), column - 600) << i;
    // Left-aligned, its lines start at the right indent.
    ASSERT_GE(lines[1].size(), 2u);
    for (const LaidLine& line : lines[1]) {
        EXPECT_EQ(line.Left(), 200);
        EXPECT_LE(line.VisibleRight(doc), column - 600);
    }
    // The numbered text stands as far from the right edge as its twin's
    // from the left.
    ASSERT_EQ(lines[2].size(), 1u);
    ASSERT_EQ(lines[3].size(), 1u);
    EXPECT_GT(lines[2][0].Left(), 0);
    EXPECT_EQ(lines[3][0].VisibleRight(doc), column - lines[2][0].Left());
    // Justified, its lines fill the measure and the last starts at the right.
    ASSERT_GE(lines[4].size(), 2u);
    EXPECT_EQ(lines[4].front().Left(), 200);
    EXPECT_EQ(lines[4].back().VisibleRight(doc), column - 600);
}

// A blank, number or sign between Hebrew words reads with them and is set in
// their face and size, so it stays in their run; one beside a Latin word or
// at a Hebrew word's end keeps the Latin face.
TEST(TextFlow, NeutralsBetweenHebrewWordsStayInTheHebrewRun) {
    ScopedExactMeasurer exact;
    const struct {
        const wchar_t* text;
        std::vector<std::wstring> runs;
    } cases[] = {
        {L"\x5D0\x5D1 \x5D2\x5D3", {L"\x5D0\x5D1 \x5D2\x5D3"}},
        {L"\x5D0 (12), \x5D2", {L"\x5D0 (12), \x5D2"}},
        {L"\x5D0\x5D1 ab \x5D2", {L"\x5D0\x5D1", L" ab ", L"\x5D2"}},
        {L"ab \x5D0\x5D1. ", {L"ab ", L"\x5D0\x5D1", L". "}},
    };
    for (const auto& k : cases) {
        LayoutFixture f;
        f.Add(Units(k.text));
        f.Layout(20000);
        const std::vector<LaidLine> lines = f.Lines();
        ASSERT_EQ(lines.size(), 1u) << k.text;
        std::vector<std::wstring> runs;
        for (const LaidRun& r : lines[0].runs)
            if (!r.text.empty() && r.text != L"\r") runs.push_back(r.text);
        EXPECT_EQ(runs, k.runs) << k.text;
    }
}
