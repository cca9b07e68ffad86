// Inline objects sized in their lines with the exact measurer (letters 100
// units, blanks 50, lines of the default size 251 high with ascent 201): frames sized
// to their text, the baseline a frame sits on, tables left to the table
// layout, form fields measured in their font, the look-ahead stopping at a
// page break; text after a tab past the segment; frame and cell areas.
#include <gtest/gtest.h>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/form_field.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "layout/inline_sizing_objects.h"
#include "layout/line_records.h"
#include "layout/page_areas.h"
#include "layout/pagination.h"
#include "layout/paragraph_lines.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/layout_fixtures.h"

namespace {

// A frame whose story holds the given paragraphs.
FrameObject* FrameWithText(Document* doc, std::initializer_list<const wchar_t*> paragraphs) {
    FrameObject* f = CreateFrameObject(doc, nullptr, 0, 0);
    Story* s = f->story;
    Paragraph* empty = s->first;
    s->first = empty->next;
    s->first->prev = nullptr;
    FreeParagraph(doc, empty);
    for (const wchar_t* text : paragraphs) AppendTestParagraph(doc, s, Units(text), 0);
    return f;
}

struct SizeCase {
    const char* name;
    const wchar_t* text;
    uint16_t sizeFlags;
    int32_t minWidth, maxWidth, setWidth;
    int32_t minHeight, maxHeight, setHeight;
    int rotation;
    int32_t width, height;  // expected
};

}  // namespace

TEST(InlineSizing, FramesTakeTheSizeOfTheirTextWithinTheirLimits) {
    ScopedExactMeasurer exact;
    const SizeCase cases[] = {
        // 30 letters need 3000 units: the maximum holds.
        {"wide text at the maximum", L"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", kFrameSizeAutoWidth, 500, 2500, 0, 0, 0, 600, 0,
         2500, 600},
        // 3 letters need 300: the minimum holds.
        {"narrow text at the minimum", L"abc", kFrameSizeAutoWidth, 500, 2500, 0, 0, 0, 600, 0, 500, 600},
        {"width of the text between", L"abcdefgh", kFrameSizeAutoWidth, 500, 2500, 0, 0, 0, 600, 0, 800, 600},
        // Three lines of 251 in a frame of 400.
        {"height of three lines", L"aaa bbb ccc", kFrameSizeAutoHeight, 0, 0, 400, 0, 0, 0, 0, 400, 753},
        {"height at its maximum", L"aaa bbb ccc", kFrameSizeAutoHeight, 0, 0, 400, 0, 600, 0, 0, 400, 600},
        {"height at its minimum", L"aaa", kFrameSizeAutoHeight, 0, 0, 400, 400, 0, 0, 0, 400, 400},
        // Turned a quarter: the line of 500 runs down the frame.
        {"turned frame's height from its text width", L"abcde", kFrameSizeAutoHeight, 0, 0, 300, 0, 0, 0, 9000,
         300, 500},
        {"fixed size", L"aaa bbb ccc", 0, 0, 0, 700, 0, 0, 900, 0, 700, 900},
    };
    for (const SizeCase& k : cases) {
        LayoutFixture fx;
        FrameObject* f = FrameWithText(fx.doc, {k.text});
        f->frameFlags = k.sizeFlags;
        f->minWidth = k.minWidth;
        f->maxWidth = k.maxWidth;
        f->frameWidth = k.setWidth;
        f->minHeight = k.minHeight;
        f->maxHeight = k.maxHeight;
        f->frameHeight = k.setHeight;
        f->rotation = k.rotation;
        int32_t measured[2] = {0, 0};
        SizeFrameToContent(fx.doc, f, measured, 1, 1);
        EXPECT_EQ(f->width, 0) << k.name << ": measuring keeps the size";
        SizeFrameToContent(fx.doc, f, nullptr, 0, 1);
        EXPECT_EQ(f->width, k.width) << k.name;
        EXPECT_EQ(f->height, k.height) << k.name;
        EXPECT_EQ(measured[0], k.width) << k.name;
        EXPECT_EQ(measured[1], k.height) << k.name;
        // The story is laid out at the size taken (a turned one across).
        ASSERT_GE(f->story->areaCount, 1) << k.name;
        EXPECT_EQ(f->story->areas[0].width, k.rotation ? k.height : k.width) << k.name;
    }
}

TEST(InlineSizing, AFrameThatContinuesAChainKeepsItsSize) {
    ScopedExactMeasurer exact;
    LayoutFixture fx;
    FrameObject* first = FrameWithText(fx.doc, {L"abc"});
    FrameObject* second = FrameWithText(fx.doc, {L"abc"});
    first->nextFrame = second;
    second->previousFrame = first;
    second->frameFlags = kFrameSizeAutoWidth | kFrameSizeAutoHeight;
    second->width = 1234;
    second->height = 567;
    int32_t size[2] = {0, 0};
    SizeFrameToContent(fx.doc, second, size, 0, 0);
    EXPECT_EQ(size[0], 1234);
    EXPECT_EQ(size[1], 567);
    EXPECT_EQ(second->width, 1234);
    EXPECT_FALSE(IsPlainFrame(second));
    first->nextFrame = second->previousFrame = nullptr;
}

TEST(InlineSizing, AFrameSitsInItsLineOnTheBaselineItsAlignmentChooses) {
    ScopedExactMeasurer exact;
    // Three lines 251 high with the baseline 201 below each line's top.
    const struct {
        int alignment;
        int ascent;
    } cases[] = {{0, 201}, {1, 452}, {3, 452}, {2, 703}};
    for (const auto& k : cases) {
        LayoutFixture fx;
        FrameObject* f = FrameWithText(fx.doc, {L"aaa bbb ccc"});
        f->frameWidth = 400;
        f->frameHeight = 753;
        f->verticalAlignment = k.alignment;
        SizeFrameToContent(fx.doc, f, nullptr, 0, 1);
        SetFrameBaseline(fx.doc, f);
        EXPECT_EQ(f->ascent, k.ascent) << "alignment " << k.alignment;
        EXPECT_EQ(f->descent, 753 - k.ascent) << "alignment " << k.alignment;
    }
}

TEST(InlineSizing, AFrameInABodyLineGivesTheLineItsWidthAndBaseline) {
    ScopedExactMeasurer exact;
    LayoutFixture fx;
    FrameObject* f = FrameWithText(fx.doc, {L"aaa bbb ccc"});
    f->frameWidth = 400;
    f->frameHeight = 753;
    f->verticalAlignment = 1;
    f->wrapDistances[0] = 20;
    f->wrapDistances[2] = 30;
    f->wrapDistances[1] = 10;
    const uint32_t handle = RegisterObjectHandle(fx.doc, f);
    fx.Add(Concat({Units(L"ab "), ObjectEscape(handle), Units(L" cd")}));
    fx.Layout(5000);
    const std::vector<LaidLine> lines = fx.Lines();
    ASSERT_EQ(lines.size(), 1u);
    const TextRun* object = nullptr;
    for (const LaidRun& r : lines[0].runs)
        if (r.run->flags & 0x0020) object = r.run;
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->width, 20 + 400 + 30);
    // The line's baseline lies 10 + 452 below its top: the frame's second
    // line stands on it.
    EXPECT_EQ(object->baseline, 462);
    EXPECT_EQ(f->width, 400);
}

TEST(InlineSizing, FieldsTablesAndTheLookAheadStop) {
    ScopedExactMeasurer exact;
    LayoutFixture fx;
    Document* doc = fx.doc;
    TableObject* table = CreateTableObject(doc, nullptr, 2, 2, nullptr);
    auto* box = static_cast<CheckBoxObject*>(NewInlineObject(doc, kObjectCheckBox, InlineObjectSize(kObjectCheckBox), 0));
    auto* late = static_cast<CheckBoxObject*>(NewInlineObject(doc, kObjectCheckBox, InlineObjectSize(kObjectCheckBox), 0));
    fx.Add(ObjectEscape(RegisterObjectHandle(doc, table)));
    fx.Add(Concat({Units(L"x"), ObjectEscape(RegisterObjectHandle(doc, box))}));
    Paragraph* afterBreak = fx.Add(Concat({Units(L"y"), ObjectEscape(RegisterObjectHandle(doc, late))}));
    afterBreak->flags |= kParaOwnPageFormat;  // a page break before it

    {
        LayoutContext* c = AcquireLayoutContext(doc, 0, 0);
        ASSERT_NE(c, nullptr);
        SetLayoutStory(c, fx.story);
        ASSERT_EQ(FormatPendingParagraphs(c, nullptr), 1);
        c->textWidth = 7000;
        c->columnCount = 3;
        c->columnWidth[0] = 3000;
        c->columnWidth[1] = 1500;
        c->columnWidth[2] = 2500;
        c->objectsSizedUpTo = 0;
        SizeObjectsInLines(c, 0);
        // The table's width pass is left to the table layout in its column.
        EXPECT_NE(table->flags & kObjectPlacedUnsized, 0);
        EXPECT_EQ(table->table->owner, table);
        // The check box is measured in its line's font (ascent 201, descent
        // 50): a square of the font's 10 points (167) and an eighth of it
        // after the box.
        EXPECT_EQ(box->ascent, 201);
        EXPECT_EQ(box->descent, 50);
        EXPECT_EQ(box->width, 167 + 167 / 8);
        EXPECT_EQ(box->flags & kObjectPlacedUnsized, 0);
        // The line before the page break stops the look-ahead.
        EXPECT_EQ(c->objectsSizedUpTo, -1);
        EXPECT_NE(late->flags & kObjectPlacedUnsized, 0);
        // Sized when its own page is laid.
        SizeObjectsInLines(c, c->lineCount - 2);
        EXPECT_EQ(late->flags & kObjectPlacedUnsized, 0);
        EXPECT_EQ(c->objectsSizedUpTo, c->lineCount);
        ReleaseLayoutContext(c);
    }
}

TEST(InlineSizing, TheTextAfterATabPastTheSegmentStartsTheNextLine) {
    ScopedExactMeasurer exact;
    LayoutFixture fx;
    fx.doc->compatibilityFlags = 0;
    const int tabs = fx.TabListOf({{5000, 0}});
    // The blanks after the tab stay on its line.
    fx.Add(Units(L"ab\t   cd ef"), fx.ParaFormatWith(0, 100, 0, tabs));
    fx.Add(Units(L"gh\tij"), fx.ParaFormatWith(0, 100, 0, tabs));
    fx.Layout(1000);
    const std::vector<LaidLine> lines = fx.Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].Text(), L"ab   ");
    EXPECT_EQ(lines[1].Text(), L"cd ef");
    EXPECT_EQ(lines[2].Text(), L"gh");
    EXPECT_EQ(lines[3].Text(), L"ij");
    EXPECT_EQ(lines[1].Left(), 0);
}

TEST(InlineSizing, FrameAndCellAreas) {
    LayoutFixture fx;
    Document* doc = fx.doc;
    FrameObject* first = FrameWithText(doc, {L"a"});
    FrameObject* second = CreateFrameObject(doc, nullptr, 0, 0);
    first->nextFrame = second;
    second->previousFrame = first;
    first->width = 1000;
    first->height = 2000;
    second->width = 1500;
    second->height = 2500;
    second->innerDistances[0] = -5;
    second->innerDistances[1] = 40;
    second->verticalAlignment = 2;
    second->rotation = 27000;
    int32_t size[2];
    int16_t insets[4], borders[4];
    EXPECT_EQ(GetFrameStoryArea(doc, first, 1, size, insets, borders), 1);
    EXPECT_EQ(size[0], 1500);
    EXPECT_EQ(size[1], 2500);
    EXPECT_EQ(insets[0], 0);
    EXPECT_EQ(insets[1], 40);
    EXPECT_EQ(GetFrameStoryArea(doc, first, 2, size, insets, borders), 0);  // the chain is shorter
    EXPECT_EQ(size[0], 1500);
    EXPECT_EQ(IndexOfTextNode(first->story, second), 1);
    int align[3];
    ASSERT_TRUE(GetAreaTextAlignment(first->story, 1, align));
    EXPECT_EQ(align[0], 2);
    EXPECT_EQ(align[1], 3);
    ASSERT_TRUE(GetAreaTextAlignment(first->story, 0, align));
    EXPECT_EQ(align[0], 0);
    first->nextFrame = second->previousFrame = nullptr;

    // A cell merged over rows 3 to 5 (index 2 to 4), the table cut after
    // row 4: in the second fragment only row 5 counts.
    Table* t = NewDefaultTable(doc, nullptr, kTableOfObject, 6, 2, nullptr);
    ASSERT_NE(t, nullptr);
    for (int r = 0; r < 6; ++r) t->rows[r].height = int16_t(100 * (r + 1));
    for (int r = 2; r <= 4; ++r) {
        TableCell& cell = t->rows[r].cells[0];
        cell.flags = uint16_t((cell.flags & ~kCellMergeBits) | (r == 2 ? kCellMergeOrigin : kCellMerged));
        cell.link = r < 4 ? 0 : -1;
    }
    TableCell& origin = t->rows[2].cells[0];
    origin.width = 1800;
    origin.margins[0] = 47;
    origin.options = uint16_t(origin.options | 0x0100);  // centred
    TableFragment fragments[2] = {{0, 4, 0, 0, 0, 0}, {4, 2, 0, 0, 0, 0}};
    t->fragments = fragments;
    t->fragmentCount = 2;
    Story* story = GetCellStory(doc, t, 2, 0, false, nullptr);
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(GetCellStoryArea(t, story, 0, size, insets, borders), 1);
    EXPECT_EQ(size[0], 1800);
    EXPECT_EQ(size[1], 300 + 400);
    EXPECT_EQ(insets[0], 47);
    EXPECT_EQ(GetCellStoryArea(t, story, 1, size, insets, borders), 1);
    EXPECT_EQ(size[1], 500);
    // Laid out for row 6 (index 5), the second area takes that row too;
    // the hint ends with the layout.
    SetStoryRowHint(story, 1, 5);
    EXPECT_EQ(GetCellStoryArea(t, story, 1, size, insets, borders), 1);
    EXPECT_EQ(size[1], 500 + 600);
    EXPECT_EQ(GetCellStoryArea(t, story, 0, size, insets, borders), 1);
    EXPECT_EQ(size[1], 300 + 400);
    SetStoryRowHint(story, -1, 0);
    EXPECT_EQ(story->kindFlags & kStoryRowHint, 0);
    EXPECT_EQ(GetCellStoryArea(t, story, 1, size, insets, borders), 1);
    EXPECT_EQ(size[1], 500);
    ASSERT_TRUE(GetAreaTextAlignment(story, 0, align));
    EXPECT_EQ(align[0], 1);
    EXPECT_EQ(GetCellStoryArea(t, fx.story, 0, size, insets, borders), 0);  // not a cell's story
    t->fragments = nullptr;
    t->fragmentCount = 0;
    FreeTable(t);
}

// A horizontal rule's line is as high as the rule, which keeps its height;
// the text below it starts under it.
TEST(InlineSizing, ARuleTakesItsOwnHeight) {
    ScopedExactMeasurer exact;
    LayoutFixture fx;
    Document* doc = fx.doc;
    HorizontalRuleObject* rule = NewCheckBoxField(doc, 0);
    ASSERT_NE(rule, nullptr);
    rule->ruleHeight = 60;
    Paragraph* above = fx.Add(Units(L"above"));
    Paragraph* ruled = fx.Add(ObjectEscape(RegisterObjectHandle(doc, rule)));
    Paragraph* below = fx.Add(Units(L"below"));
    ASSERT_EQ(fx.Layout(6000), 1);
    EXPECT_EQ(rule->ruleHeight, 60);
    EXPECT_EQ(rule->ascent, 60);
    EXPECT_EQ(rule->width, 6000);
    ASSERT_GT(ruled->runCount, 0);
    EXPECT_EQ(ruled->runs[0].textHeight, 60);
    ASSERT_GT(above->runCount, 0);
    ASSERT_GT(below->runCount, 0);
    EXPECT_EQ(below->runs[0].y, above->runs[0].y + above->runs[0].textHeight + 60);
}
