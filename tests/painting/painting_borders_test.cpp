// Borders of bordered paragraph groups: a box over a whole block of two
// columns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docmodel/border_format.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/page_formats.h"
#include "docmodel/para_format.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "graphics/colours.h"
#include "graphics/device_context.h"
#include "layout/paint_lines.h"
#include "shell/document_life.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/graphics_canvas.h"
#include "tests/support/paged_documents.h"
#include "view/view_cursor.h"

namespace {

constexpr int kPageWidth = 6000, kPageHeight = 4000, kMargin = 600, kGap = 600;

int BlueColour() {
    LoadBuiltInColours();
    for (int i = 1; i < 60; ++i) {
        const COLORREF c = GetColourRGB(uint16_t(i));
        if (GetBValue(c) > 180 && GetRValue(c) < 80 && GetGValue(c) < 80) return i;
    }
    return -1;
}

int Px(int units) { return units * 96 / 1200; }

// Pages of `columns` columns holding a bordered group of `words` words
// after an unbordered paragraph; the border lines are blue.
struct BorderedPages {
    ScopedExactMeasurer exact;
    Document* doc = NewDocument(nullptr, 0);
    int blue = BlueColour();

    BorderedPages(int columns, int extentMode, int words) {
        Section& s = doc->sections.items[0];
        s.pageWidth = kPageWidth;
        s.pageHeight = kPageHeight;
        s.marginLeft = s.marginTop = s.marginRight = s.marginBottom = kMargin;
        PageFormat two;
        MakeDefaultPageFormat(doc, &two);
        two.columnCount = uint16_t(columns);
        two.columnSpacing = kGap;
        const int format = AddPageFormat(doc, &two);
        BorderFormat b{};
        InitBorderLines(&b.between, 1);
        InitBorders(&b.borders);
        InitShading(&b.shading);
        for (BorderLine* line : {&b.borders.top, &b.borders.bottom, &b.borders.left, &b.borders.right})
            *line = {1, 0, 25, 0, 0, int16_t(blue)};
        b.distances[1] = b.distances[3] = 40;
        b.extentMode = uint8_t(extentMode);
        ParaFormat pf = doc->paraFormats.items[0];
        pf.borderFormat = int16_t(FindOrAddBorderFormat(doc, &b));
        const int bordered = FindOrAddParaFormat(doc, &pf, -1);
        Paragraph* first = doc->body.first;
        first->flags |= kParaOwnPageFormat;
        first->pageFormat = uint16_t(format);
        ResizeParagraphText(first, 5);
        for (int i = 0; i < 5; ++i) first->text[i] = uint16_t(L"intro"[i]);
        std::wstring text;
        for (int i = 0; i < words; ++i) text += L"word ";
        AppendTestParagraph(doc, &doc->body, Units(text.c_str()), bordered);
        LayOutAllPages(doc);
    }
    ~BorderedPages() { FreeDocument(doc); }

    // The rows of the canvas where a horizontal blue line crosses most of
    // [left, right).
    // The page painted as the program paints it.
    void Paint(GraphicsCanvas* c, int page) const {
        View* view = NewView(doc);
        view->windowless = 1;
        SetDCTextAlign(c->dc(), TA_BASELINE);
        SetDCBackColour(c->dc(), COLORREF(-1));
        DrawStoryOnPage(view, c->dc(), &doc->body, page, 0);
        FreeView(view);
    }

    std::vector<int> LineRows(const GraphicsCanvas& c, int left, int right) const {
        const COLORREF shade = GetColourRGB(uint16_t(blue));
        std::vector<int> rows;
        for (int y = 0; y < c.height; ++y)
            if (c.CountPixels({left, y, right, y + 1}, shade) > (right - left) * 3 / 4) rows.push_back(y);
        return rows;
    }
};

}  // namespace

// A box over the whole block spans both columns and the gap between them.
TEST(ParagraphBorders, AWholeColumnBoxOverTwoColumnsIsOneBox) {
    BorderedPages page(2, 1, 60);
    Document* doc = page.doc;
    // The whole block bordered: the unbordered first paragraph goes.
    Paragraph* intro = doc->body.first;
    intro->paraFormat = doc->body.first->next->paraFormat;
    LayOutAllPages(doc);
    ASSERT_EQ(doc->pageCount, 1);
    GraphicsCanvas c(Px(kPageWidth), Px(kPageHeight));
    page.Paint(&c, 0);
    c.SavePng(L"painting/border_box_two_columns.png");
    const int column = (kPageWidth - 2 * kMargin - kGap) / 2;
    // The gap between the columns is crossed by the box's top and bottom.
    const std::vector<int> gap = page.LineRows(c, Px(kMargin + column) + 2, Px(kMargin + column + kGap) - 2);
    ASSERT_GE(gap.size(), 2u);
    EXPECT_GT(gap.back() - gap.front(), 20);
}
