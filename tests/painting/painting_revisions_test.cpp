// Painting of what review and numbering add to the text: line numbers,
// change bars and revision colours, the horizontal rule, comments on table
// cells and the cell selection. Pictures go under the test output.
#include <gtest/gtest.h>

#include <vector>

#include "base/memory.h"
#include "docmodel/border_format.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/list_style.h"
#include "docmodel/numbering.h"
#include "docmodel/story.h"
#include "view/comment_commands.h"
#include "docstruct/comments.h"
#include "docstruct/inline_object.h"
#include "docstruct/painting_table_selection.h"
#include "docstruct/revision_authors.h"
#include "docstruct/revisions.h"
#include "docstruct/table.h"
#include "docstruct/comment_frame_objects.h"
#include "drawing/draw_object.h"
#include "graphics/colours.h"
#include "tests/painting/unsmoothed_text.h"
#include "graphics/device_context.h"
#include "layout/pagination.h"
#include "layout/paint_comments.h"
#include "layout/paint_flags.h"
#include "layout/paint_labels.h"
#include "layout/paint_lines.h"
#include "layout/paint_objects.h"
#include "layout/paint_revisions.h"
#include "layout/paint_snap.h"
#include "layout/paint_tables.h"
#include "layout/paint_tabs.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/graphics_canvas.h"
#include "tests/support/layout_fixtures.h"
#include "docmodel/page_formats.h"
#include "view/view_cursor.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// The first colour of the built-in list that passes the test.
template <typename Test>
int FindColour(Test test) {
    LoadBuiltInColours();
    for (int i = 1; i < 60; ++i)
        if (test(GetColourRGB(uint16_t(i)))) return i;
    return -1;
}
bool Reddish(COLORREF c) { return GetRValue(c) > 180 && GetGValue(c) < 80 && GetBValue(c) < 80; }
bool Bluish(COLORREF c) { return GetBValue(c) > 180 && GetRValue(c) < 80 && GetGValue(c) < 80; }

// One-line paragraphs of the body on page 0, with a page table.
struct LinesFixture {
    ScopedExactMeasurer exact;
    LayoutFixture f;
    View* view = nullptr;
    std::vector<Paragraph*> paras;
    explicit LinesFixture(int count) {
        for (int i = 0; i < count; ++i) paras.push_back(f.Add({L'l', L'i', L'n', L'e'}));
        // An inch of margin on the left, where numbers and bars go.
        const int16_t insets[4] = {1200, 0, 0, 0};
        SetStoryAreaGeometry(f.story, 1, 5200, 0x3FFF, insets);
        LayoutWholeStory(f.doc, f.story, 0, 0);
        f.doc->pages = static_cast<PageTableEntry*>(AllocMem(sizeof(PageTableEntry) * 2));
        f.doc->pages[0] = {236, 0, 0, -1, 0, 0, 0};
        f.doc->pageCount = 1;
        f.doc->pageCapacity = 2;
        view = NewView(f.doc);
        view->windowless = 1;
    }
    ~LinesFixture() {
        FreeView(view);
        FreeMem(f.doc->pages);
        f.doc->pages = nullptr;
        f.doc->pageCount = 0;
    }
    // Device rows of a paragraph's line on a canvas of 12.5 units a pixel.
    std::pair<int, int> Rows(int k) const {
        const TextRun& r = paras[size_t(k)]->runs[0];
        return {r.lineTop * 96 / 1200, (r.lineTop + r.lineHeight) * 96 / 1200};
    }
};

int InkIn(const GraphicsCanvas& c, RECT r) { return (r.right - r.left) * (r.bottom - r.top) - c.CountPixels(r, kWhite); }

}  // namespace

// Line numbers counted by 5 stand left of the text only on lines 5 and 10;
// the page keeps the last number for the next page.
TEST(LineNumbers, CountByFiveAndThePageState) {
    LinesFixture lines(12);
    PageFormat& pf = lines.f.doc->pageFormats.items[0];
    pf.flags |= 0x0400;  // numbering on, restarting per section
    pf.value20 = 142;    // distance from the text
    pf.value22 = 1;      // start number
    pf.value92 = 5;      // count by
    GraphicsCanvas c(420, 260);
    SetDCTextAlign(c.dc(), TA_BASELINE);
    DrawStoryLines(lines.view, c.dc(), lines.f.story, 0, 0);
    c.SavePng(L"painting/line_numbers.png");
    for (int k = 0; k < 12; ++k) {
        const auto rows = lines.Rows(k);
        const int ink = InkIn(c, {0, rows.first, 96 - 10, rows.second});
        if (k == 4 || k == 9)
            EXPECT_GT(ink, 5) << "line " << k + 1;
        else
            EXPECT_EQ(ink, 0) << "line " << k + 1;
    }
    EXPECT_EQ(lines.f.doc->pages[0].lineNumberState, 12);
    EXPECT_TRUE(lines.f.doc->pages[0].flags & kPageLineNumberKnown);
}

// The rules of the first number and of each step.
TEST(LineNumbers, RestartKinds) {
    LinesFixture lines(2);
    Document* doc = lines.f.doc;
    PageFormat& pf = doc->pageFormats.items[0];
    pf.flags |= 0x0400;
    pf.value22 = 3;
    doc->pages[0].lineNumberState = 40;
    Paragraph* p = lines.paras[0];
    const struct {
        uint16_t kind;
        int firstPage, otherPage;
    } cases[] = {{0x0000, 3, 41}, {0x1000, 3, 3}, {0x2000, 3, 41}, {0x3000, 0, 0}};
    for (const auto& k : cases) {
        pf.flags = uint16_t((pf.flags & ~0x3000) | k.kind);
        doc->pageCount = 2;
        EXPECT_EQ(FirstLineNumber(doc, 0, p, 1), k.firstPage) << k.kind;
        EXPECT_EQ(FirstLineNumber(doc, 1, p, 1), k.otherPage) << k.kind;
    }
    // A page break before a paragraph restarts kind 0 at the start number.
    p->flags |= 0x10;
    pf.flags = uint16_t(pf.flags & ~0x3000);
    EXPECT_EQ(StepLineNumber(doc, p, 0, 17), 3);
    EXPECT_EQ(StepLineNumber(doc, p, 1, 17), 18);
    p->flags &= uint16_t(~0x10);
    doc->pageCount = 1;
}

// An inserted run takes its revision's colour and gets a change bar left of
// its column; other lines get none, and none when marks are not shown.
TEST(ChangeBars, RevisedLineGetsBarAndColour) {
    UnsmoothedText unsmoothed;
    LinesFixture lines(3);
    Document* doc = lines.f.doc;
    const int red = FindColour(Reddish), blue = FindColour(Bluish);
    ASSERT_GT(red, 0);
    ASSERT_GT(blue, 0);
    SetCurrentAuthorName(L"Ann");
    const int revision = StampRevision(doc, kRevisionInsertedText, nullptr);
    SetCurrentAuthorName(nullptr);
    ASSERT_GT(revision, 0);
    CharFormat cf = doc->charFormats.items[lines.paras[1]->runs[0].charFormat];
    cf.insertionRevision = int16_t(revision);
    const int revised = FindOrAddCharFormat(doc, &cf, -1);
    ASSERT_GE(revised, 0);
    for (int i = 0; i < lines.paras[1]->runCount; ++i) lines.paras[1]->runs[i].charFormat = uint16_t(revised);
    doc->tracking.insertionMark = 4;
    doc->tracking.insertionColour = red;
    doc->tracking.changeBarPosition = 1;
    doc->tracking.changeBarColour = blue;
    // The bar stands at 1200 - 100 .. + 17 units: device column 88.
    for (int shown = 0; shown < 2; ++shown) {
        doc->tracking.showMarksOnScreen = shown;
        GraphicsCanvas c(420, 100);
        SetDCTextAlign(c.dc(), TA_BASELINE);
        DrawStoryLines(lines.view, c.dc(), lines.f.story, 0, 0);
        c.SavePng(shown ? L"painting/change_bar.png" : L"painting/change_bar_hidden.png");
        const auto rows0 = lines.Rows(0), rows1 = lines.Rows(1);
        const COLORREF barColour = GetColourRGB(uint16_t(blue));
        const COLORREF textColour = GetColourRGB(uint16_t(red));
        const RECT bar = {84, rows1.first, 94, rows1.second};
        const RECT otherBar = {84, rows0.first, 94, rows0.second};
        const RECT text1 = {96, rows1.first, 200, rows1.second};
        if (shown) {
            EXPECT_GE(c.CountPixels(bar, barColour), rows1.second - rows1.first - 1);
            EXPECT_GT(c.CountPixels(text1, textColour), 5);
        } else {
            EXPECT_EQ(c.CountPixels(bar, barColour), 0);
            EXPECT_EQ(c.CountPixels(text1, textColour), 0);
        }
        EXPECT_EQ(c.CountPixels(otherBar, barColour), 0);
    }
    // The sides by bar mode and page: outside and inside swap on odd pages.
    const int sides[][3] = {{1, 0, 1}, {1, 1, 1}, {2, 0, 2}, {3, 0, 2}, {3, 1, 1}, {4, 0, 1}, {4, 1, 2}, {9, 0, 1}};
    for (const auto& s : sides) EXPECT_EQ(ChangeBarSide(s[0], s[1]), s[2]) << s[0] << " " << s[1];
    RECT right;
    GetChangeBarRect(lines.f.story, lines.paras[0], lines.paras[0]->runs[0], 2, &right);
    EXPECT_EQ(right.left, 5200 + 100);  // beyond the area, without a right inset to pull it into
    lines.f.story->areas[0].insets[2] = 50;
    GetChangeBarRect(lines.f.story, lines.paras[0], lines.paras[0]->runs[0], 2, &right);
    EXPECT_EQ(right.left, 5200 - 33);
    lines.f.story->areas[0].insets[0] = 20;  // too little room on the left: the bar comes to 17
    GetChangeBarRect(lines.f.story, lines.paras[0], lines.paras[0]->runs[0], 1, &right);
    EXPECT_EQ(right.left, 20 - 100);
    lines.f.story->areas[0].insets[0] = 40;
    GetChangeBarRect(lines.f.story, lines.paras[0], lines.paras[0]->runs[0], 1, &right);
    EXPECT_EQ(right.left, 17);
}

// A 50 % rule, centred in a 100-unit line, spans 25 .. 75; a bevelled rule
// draws its outline in its two colours.
TEST(HorizontalRules, WidthInPercentCentredAndBevel) {
    LoadBuiltInColours();
    HorizontalRuleObject rule{};
    rule.type = kObjectHorizontalRule;
    rule.ruleFlags = 1 | 4;
    rule.alignment = 2;
    rule.ruleWidth = 50;
    rule.ruleHeight = 4;
    rule.colours[0] = 1;
    rule.colours[1] = 1;
    TextRun run{};
    run.width = 100;
    run.baseline = 10;
    run.textHeight = 20;
    GraphicsCanvas c(120, 40, 96, 96);
    DrawHorizontalRule(nullptr, c.dc(), &rule, run, 0);
    c.SavePng(L"painting/horizontal_rule.png");
    // top = 4 - 10 + 10 - 2 = 2, four units high.
    EXPECT_EQ(c.CountPixels({25, 2, 75, 6}, kWhite), 0);
    EXPECT_EQ(c.CountPixels({0, 0, 120, 40}, kWhite), 120 * 40 - 50 * 4);
    // Fixed width wider than the line: the line's width, left aligned.
    GraphicsCanvas b(120, 40, 96, 96);
    rule.ruleFlags = 0;
    rule.alignment = 0;
    rule.ruleWidth = 500;
    rule.ruleHeight = 8;
    LayoutFixture f;
    Document* doc = f.doc;
    DrawHorizontalRule(doc, b.dc(), &rule, run, 0);
    b.SavePng(L"painting/horizontal_rule_bevel.png");
    // top = 8 - 10 + 10 - 4 = 4, the bottom line one unit inside: 11.
    EXPECT_NE(b.Pixel(0, 8), kWhite);    // left side
    EXPECT_NE(b.Pixel(50, 4), kWhite);   // top
    EXPECT_NE(b.Pixel(50, 11), kWhite);  // bottom
    EXPECT_NE(b.Pixel(101, 8), kWhite);  // right side, one beyond
    EXPECT_EQ(b.Pixel(50, 8), kWhite);   // hollow inside
    EXPECT_EQ(b.Pixel(50, 3), kWhite);
}

namespace {

// A two-by-two table held by a table object in the body's first paragraph,
// every cell shaded, one fragment.
struct CellTable {
    ScopedExactMeasurer exact;
    LayoutFixture f;
    Table* table = nullptr;
    TableObject* object = nullptr;
    View* view = nullptr;
    TableFragment fragment{};
    int shadeColour = 0;
    CellTable() {
        Paragraph* p = f.Add({L'x'});
        f.Layout(4000);
        table = NewTable(f.doc, 2, 2);
        for (int r = 0; r < 2; ++r) {
            table->rows[r].height = 40;
            for (int k = 0; k < 2; ++k) {
                table->rows[r].cells[k].x = int16_t(k * 60);
                table->rows[r].cells[k].width = 60;
                table->rows[r].cells[k].flags = 0;
            }
        }
        shadeColour = FindColour(Bluish);
        ObjectFormat of;
        InitObjectFormat(&of);
        of.shading = {0, 1, 100, 0, int16_t(shadeColour), 0};
        const int format = FindOrAddObjectFormat(f.doc, &of);
        for (int r = 0; r < 2; ++r)
            for (int k = 0; k < 2; ++k) table->rows[r].cells[k].format = int16_t(format);
        fragment = {0, 2, 0, 0, 0, 0};
        table->fragments = &fragment;
        table->fragmentCount = 1;
        object = static_cast<TableObject*>(NewInlineObject(f.doc, kObjectTable, sizeof(TableObject), 0));
        object->table = table;
        object->anchorStory = &f.doc->body;
        object->anchorParagraph = p;
        table->kind = 1;
        table->owner = object;
        view = NewView(f.doc);
        view->windowless = 1;
    }
    ~CellTable() {
        table->fragments = nullptr;
        table->fragmentCount = 0;
        object->table = nullptr;
        FreeInlineObject(f.doc, object);
        FreeTable(table);
        FreeView(view);
    }
    int AddCommentAt(TextAnchor start, TextAnchor end, std::vector<CommentCell> cells) {
        DrawingPage* layer = GetCommentLayer(f.doc);
        InlineObject* frame = layer ? AddCommentFrame(layer, f.doc, nullptr) : nullptr;
        if (!frame) return -1;
        frame->flags |= kObjectCommentFrame;
        Comment c{};
        c.start = start;
        c.end = end;
        c.frame = layer->count - 1;
        c.cells = cells.empty() ? nullptr : cells.data();
        c.cellCount = int(cells.size());
        return AddComment(f.doc, &c);
    }
    void Draw(GraphicsCanvas& canvas, uint32_t flags) {
        SaveDCState(canvas.dc());
        MoveOriginAndTurn(canvas.dc(), 10, 10, nullptr, 0);
        DrawTableFragment(view, canvas.dc(), table, 0, flags);
        RestoreDCState(canvas.dc(), -1);
    }
};

}  // namespace

// A cell with a comment shows the comment's colour instead of its shading;
// a comment over the table's whole paragraph fills every cell the same way;
// printing without printed comments keeps the shading.
TEST(TableCellComments, CommentColourReplacesShading) {
    CellTable t;
    ASSERT_GT(t.shadeColour, 0);
    const COLORREF shade = GetColourRGB(uint16_t(t.shadeColour));
    {
        GraphicsCanvas c(140, 100, 96, 96);
        t.Draw(c, 0);
        EXPECT_EQ(c.Pixel(40, 30), shade);
    }
    const int comment = t.AddCommentAt(MakeCellAnchor(0, 0, 1), MakeCellAnchor(0, 0, 1), {{1, 0}});
    ASSERT_GE(comment, 0);
    COLORREF tint = 0;
    GetCommentColour(t.f.doc, &t.f.doc->comments.items[comment], 0, 0, &tint, nullptr);
    {
        GraphicsCanvas c(140, 100, 96, 96);
        t.Draw(c, 0);
        c.SavePng(L"painting/cell_comment.png");
        EXPECT_EQ(c.Pixel(100, 30), tint);   // row 0, cell 1: the comment
        EXPECT_EQ(c.Pixel(40, 30), shade);   // row 0, cell 0
        EXPECT_EQ(c.Pixel(100, 70), shade);  // row 1, cell 1
    }
    {
        GraphicsCanvas c(140, 100, 96, 96);
        t.Draw(c, kPaintPrinter);
        EXPECT_EQ(c.Pixel(100, 30), shade);
    }
    // The paragraph's own comment: found by the lookup at the paragraph's
    // start, and filled (it used to count without being painted).
    t.f.doc->comments.items[comment].frame = kDeletedCommentFrame;
    ASSERT_GE(t.AddCommentAt(MakeTextAnchor(0, 0), MakeTextAnchor(0, 1), {}), 0);
    GraphicsCanvas c(140, 100, 96, 96);
    t.Draw(c, 0);
    c.SavePng(L"painting/cell_comment_paragraph.png");
    GetCommentColour(t.f.doc, &t.f.doc->comments.items[t.f.doc->comments.count - 1], 0, 0, &tint, nullptr);
    EXPECT_EQ(c.Pixel(40, 30), tint);
    EXPECT_EQ(c.Pixel(100, 70), tint);
    // A cell without a format of its own is filled too.
    t.table->rows[1].cells[0].format = -1;
    GraphicsCanvas plain(140, 100, 96, 96);
    t.Draw(plain, 0);
    EXPECT_EQ(plain.Pixel(40, 70), tint);
}

// The selected cells of the view's table are inverted; inverting twice
// gives back the picture.
TEST(TableCellSelection, SelectedCellsInvertedTwiceRestores) {
    CellTable t;
    GraphicsCanvas plain(140, 100, 96, 96);
    t.Draw(plain, kPaintWindow);
    t.view->cursorKind = kCursorCells;
    t.view->selectedTable = t.table;
    // The second column: cell 1 of rows 1 and 0 (ends in either order).
    const int32_t range[4] = {1, 1, 1, 0};
    for (int k = 0; k < 4; ++k) t.view->cellRange[k] = range[k];
    GraphicsCanvas c(140, 100, 96, 96);
    t.Draw(c, kPaintWindow);
    c.SavePng(L"painting/cell_selection.png");
    const COLORREF shade = plain.Pixel(100, 30);
    EXPECT_EQ(c.Pixel(100, 30), RGB(255 - GetRValue(shade), 255 - GetGValue(shade), 255 - GetBValue(shade)));
    EXPECT_EQ(c.Pixel(100, 70), c.Pixel(100, 30));
    EXPECT_EQ(c.Pixel(40, 30), plain.Pixel(40, 30));
    SaveDCState(c.dc());
    MoveOriginAndTurn(c.dc(), 10, 10, nullptr, 0);
    DrawTableCellSelection(t.view, t.table, range, 0, c.dc(), 1);
    RestoreDCState(c.dc(), -1);
    EXPECT_EQ(c.CountPixels({0, 0, 140, 100}, kWhite), plain.CountPixels({0, 0, 140, 100}, kWhite));
    EXPECT_EQ(c.Pixel(100, 30), plain.Pixel(100, 30));
    t.view->cursorKind = kCursorCaret;
}

// Commented text gets the comment's colour behind it and brackets at its
// two ends in the comment's own colour; printing leaves them out unless
// comments are printed.
TEST(CommentMarks, BackgroundAndBracketsOfCommentedText) {
    UnsmoothedText unsmoothed;
    ScopedExactMeasurer exact;
    LoadBuiltInColours();
    LayoutFixture f;
    Paragraph* p = f.Add({L'a', L'a', L'a', L'b', L'b', L'b', L'b', L'c', L'c', L'c'});
    f.Layout(4000);
    DrawingPage* layer = GetCommentLayer(f.doc);
    ASSERT_NE(layer, nullptr);
    InlineObject* frame = AddCommentFrame(layer, f.doc, nullptr);
    ASSERT_NE(frame, nullptr);
    frame->flags |= kObjectCommentFrame;
    Comment comment{};
    comment.start = MakeTextAnchor(0, 3);
    comment.end = MakeTextAnchor(0, 7);
    comment.frame = layer->count - 1;
    const int index = AddComment(f.doc, &comment);
    ASSERT_GE(index, 0);
    COLORREF fill = 0, border = 0;
    GetCommentColour(f.doc, &f.doc->comments.items[index], 0, 0, &fill, nullptr);
    GetCommentColour(f.doc, &f.doc->comments.items[index], -1, 0, &border, nullptr);
    ASSERT_NE(fill, RGB(0, 0, 0));
    ASSERT_NE(border, RGB(0, 0, 0));
    View* view = NewView(f.doc);
    view->windowless = 1;
    const TextRun& run = p->runs[0];
    const int x3 = RunOffsetX(f.doc, p, run, 3), x7 = RunOffsetX(f.doc, p, run, 7);
    auto px = [](int units) { return units * 384 / 1200; };
    for (uint32_t flags : {0u, uint32_t(kPaintPrinter)}) {
        GraphicsCanvas c(400, 100, 1200, 384);
        SetDCTextAlign(c.dc(), TA_BASELINE);
        SetDCBackColour(c.dc(), COLORREF(-1));
        DrawStoryLines(view, c.dc(), f.story, 0, flags);
        if (!flags) c.SavePng(L"painting/comment_marks.png");
        const int top = px(run.y) + 3, bottom = px(run.y + run.textHeight) - 3;
        const int inside = c.CountPixels({px(x3) + 2, top, px(x7) - 1, bottom}, fill);
        const int before = c.CountPixels({0, top, px(x3) - 1, bottom}, fill);
        const int bracketStart = c.CountPixels({px(x3) - 1, top, px(x3) + 2, bottom}, border);
        const int bracketEnd = c.CountPixels({px(x7) - 2, top, px(x7) + 1, bottom}, border);
        if (flags) {
            EXPECT_EQ(inside, 0);
            EXPECT_EQ(bracketStart, 0);
        } else {
            EXPECT_GT(inside, 20);
            EXPECT_EQ(before, 0);
            // The letters are drawn over the bars.
            EXPECT_GE(bracketStart, (bottom - top) / 2);
            EXPECT_GE(bracketEnd, (bottom - top) / 2);
        }
    }
    FreeView(view);
}

// With tracked changes shown, a bullet of a paragraph with an inserted
// break takes the revision's colour and a one-pixel line 17 units below
// it, two pixels wider on each side; double underline adds a second line
// two pixels lower.
TEST(NumberingLabels, RevisedBulletIsUnderlined) {
    LayoutFixture f;
    Document* doc = f.doc;
    const int red = FindColour(Reddish);
    ASSERT_GT(red, 0);
    SetCurrentAuthorName(L"Ann");
    const int revision = StampRevision(doc, kRevisionInsertedBreak, nullptr);
    SetCurrentAuthorName(nullptr);
    ASSERT_GT(revision, 0);
    ParaFormat pf = doc->paraFormats.items[0];
    pf.breakInsertionRevision = int16_t(revision);
    const int revised = FindOrAddParaFormat(doc, &pf, -1);
    ASSERT_GE(revised, 0);
    doc->tracking.showMarksOnScreen = 1;
    doc->tracking.insertionColour = red;
    const COLORREF rgb = GetColourRGB(uint16_t(red));
    for (int mode : {4, 5}) {
        doc->tracking.insertionMark = mode;
        GraphicsCanvas c(60, 60, 96, 96);
        // A filled square of 10 at 20, 10 .. 20: the line at 20 + 17.
        EXPECT_EQ(DrawBulletShape(doc, c.dc(), 7, revised, 10, 10, 20, 10, 20, 0), 1);
        c.SavePng(mode == 4 ? L"painting/bullet_revision_underline.png" : L"painting/bullet_revision_double.png");
        EXPECT_EQ(c.Pixel(25, 12), rgb);
        EXPECT_EQ(c.CountPixels({18, 37, 32, 38}, rgb), 14);
        EXPECT_EQ(c.Pixel(17, 37), kWhite);
        EXPECT_EQ(c.Pixel(32, 37), kWhite);
        EXPECT_EQ(c.CountPixels({18, 38, 32, 39}, rgb), 0);
        EXPECT_EQ(c.CountPixels({18, 39, 32, 40}, rgb), mode == 5 ? 14 : 0);
    }
    doc->tracking.showMarksOnScreen = 0;
}

// A paragraph of a list style shows the style's label for its level left
// of its text; a level beyond the style's levels shows none.
TEST(NumberingLabels, ListStyleLabels) {
    ScopedExactMeasurer exact;
    LayoutFixture f;
    Document* doc = f.doc;
    const int style = AddNamedListStyle(doc, L"Numbers", 0);
    ASSERT_GT(style, 0);
    auto format = [&](int level) {
        ParaFormat pf = doc->paraFormats.items[0];
        pf.listStyle = int16_t(style);
        pf.listLevel = int16_t(level);
        pf.leftIndent = 1200;
        return FindOrAddParaFormat(doc, &pf, -1);
    };
    // The level's label stands half an inch left of the text.
    const int def = doc->listStyles.items[style]->levels[0].definition;
    ASSERT_GT(def, 0);
    doc->numberingDefs.items[def].labelOffset = 600;
    Paragraph* numbered = f.Add({L'o', L'n', L'e'}, format(1));
    Paragraph* beyond = f.Add({L't', L'w', L'o'}, format(12));
    f.Layout(4000);
    ASSERT_TRUE(numbered->runs[0].flags & kRunFlagLabel);
    EXPECT_FALSE(beyond->runs[0].flags & kRunFlagLabel);
    wchar_t label[kListLabelCapacity];
    ComputeListNumbers(doc, f.story, numbered, label, kListLabelCapacity);
    EXPECT_NE(label[0], 0);
    GraphicsCanvas c(340, 60);
    SetDCTextAlign(c.dc(), TA_BASELINE);
    SetDCBackColour(c.dc(), COLORREF(-1));
    EXPECT_EQ(DrawNumberingLabel(doc, f.story, c.dc(), numbered, 0), 0);
    c.SavePng(L"painting/list_style_label.png");
    const TextRun& r = numbered->runs[0];
    const int left = r.x * 96 / 1200;
    EXPECT_GT(InkIn(c, {0, 0, left - 1, 60}), 10);  // the label before the text
    GraphicsCanvas none(340, 60);
    EXPECT_EQ(DrawNumberingLabel(doc, f.story, none.dc(), beyond, 0), 0);
    EXPECT_EQ(InkIn(none, {0, 0, 340, 60}), 0);
}

// A deleted inline object with the strike-through deletion style shows a
// bar 17 units high through its middle in the deletion colour; with marks
// hidden it shows none.
TEST(ObjectRevisionMarks, DeletedObjectStruckThrough) {
    LayoutFixture f;
    Document* doc = f.doc;
    const int red = FindColour(Reddish);
    ASSERT_GT(red, 0);
    auto* rule = static_cast<HorizontalRuleObject*>(NewInlineObject(doc, kObjectHorizontalRule, InlineObjectSize(9), 0));
    ASSERT_NE(rule, nullptr);
    rule->width = 400;
    rule->height = 100;
    rule->ascent = 100;
    rule->ruleFlags = 1;
    rule->ruleWidth = 0;  // the rule itself draws nothing
    const uint32_t handle = RegisterObjectHandle(doc, rule);
    Paragraph* p = f.Add(ObjectEscape(handle));
    SetCurrentAuthorName(L"Ann");
    const int revision = StampRevision(doc, kRevisionDeletedText, nullptr);
    SetCurrentAuthorName(nullptr);
    ASSERT_GT(revision, 0);
    CharFormat cf = doc->charFormats.items[0];
    cf.deletionRevision = int16_t(revision);
    const int deleted = FindOrAddCharFormat(doc, &cf, -1);
    ASSERT_GE(deleted, 0);
    TextRun& run = p->runs[0];
    run = TextRun{};
    run.x = 100;
    run.y = 100;
    run.baseline = 100;
    run.textHeight = 150;
    run.width = 400;
    run.flags = kRunFlagObject | kRunFlagLineStart;
    run.charFormat = uint16_t(deleted);
    run.length = uint16_t(p->length);
    p->runCount = 1;
    doc->tracking.deletionMark = 6;
    doc->tracking.deletionColour = red;
    View* view = NewView(doc);
    view->windowless = 1;
    const COLORREF rgb = GetColourRGB(uint16_t(red));
    for (int shown = 1; shown >= 0; --shown) {
        doc->tracking.showMarksOnScreen = shown;
        GraphicsCanvas c(600, 300, 96, 96);
        DrawObjectRun(view, c.dc(), &doc->body, p, 0, 0);
        if (shown) c.SavePng(L"painting/object_deleted.png");
        // The object stands at 100, 100 .. 500, 200: the bar at y 150 .. 167.
        EXPECT_EQ(c.CountPixels({100, 150, 500, 167}, rgb), shown ? 400 * 17 : 0);
        EXPECT_EQ(c.CountPixels({100, 100, 500, 149}, rgb), 0);
        EXPECT_EQ(c.CountPixels({100, 168, 500, 200}, rgb), 0);
    }
    doc->tracking.showMarksOnScreen = 0;
    FreeView(view);
}

// The balloons of the page's comments: filled in the comment's tint and
// bordered in its colour, one pixel wide, two for the selected comment;
// none on another page, none while comments are hidden.
TEST(CommentBalloons, BorderedAndTheSelectedOneWider) {
    ScopedExactMeasurer exact;
    LoadBuiltInColours();
    LayoutFixture f;
    f.Add({L't', L'e', L'x', L't'});
    f.Layout(4000);
    DrawingPage* layer = GetCommentLayer(f.doc);
    ASSERT_NE(layer, nullptr);
    InlineObject* frames[2] = {};
    for (int k = 0; k < 2; ++k) {
        frames[k] = AddCommentFrame(layer, f.doc, nullptr);
        ASSERT_NE(frames[k], nullptr);
        frames[k]->flags |= kObjectCommentFrame;
        frames[k]->x = 1200 + 1200 * k;
        frames[k]->y = 600;
        frames[k]->width = 900;
        frames[k]->height = 600;
        frames[k]->placementPage = 0;
        Comment c{};
        c.start = MakeTextAnchor(0, k);
        c.end = MakeTextAnchor(0, k + 1);
        c.frame = layer->count - 1;
        ASSERT_GE(AddComment(f.doc, &c), 0);
    }
    COLORREF border = 0;
    GetCommentColour(f.doc, &f.doc->comments.items[0], -1, 0, &border, nullptr);
    View* view = NewView(f.doc);
    view->windowless = 1;
    view->selectedFrame = frames[1];
    GraphicsCanvas c(400, 200);
    SetDCTextAlign(c.dc(), TA_BASELINE);
    SetDCBackColour(c.dc(), COLORREF(-1));
    DrawPageComments(view, c.dc(), 0, 0);
    c.SavePng(L"painting/comment_balloons.png");
    // Frame 0 at 96..168 x 48..96 pixels, frame 1 at 192..264.
    EXPECT_EQ(c.CountPixels({95, 60, 96, 80}, border), 20);   // one-pixel left edge
    EXPECT_EQ(c.CountPixels({94, 60, 95, 80}, border), 0);
    EXPECT_EQ(c.CountPixels({190, 60, 192, 80}, border), 40);  // the selected one: two pixels
    EXPECT_NE(c.Pixel(120, 80), RGB(255, 255, 255));           // filled
    GraphicsCanvas other(400, 200);
    DrawPageComments(view, other.dc(), 1, 0);
    f.doc->optionsB |= kOptionCommentsHidden;
    DrawPageComments(view, other.dc(), 0, 0);
    EXPECT_EQ(other.CountPixels({0, 0, 400, 200}, RGB(255, 255, 255)), 400 * 200);
    view->selectedFrame = nullptr;
    FreeView(view);
}
