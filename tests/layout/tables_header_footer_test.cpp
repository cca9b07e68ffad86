// Headers, footers and text boxes with the exact measurer: frame limits
// from the page, positions at their distances, a title page without them,
// odd and even pairs with page numbers laid out anew for every page, the
// text area moved below a tall header, and text box sizes from ratios.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/field_record.h"
#include "layout/field_text_dispatch.h"
#include "layout/header_footer_layout.h"
#include "layout/paint_flags.h"
#include "layout/paint_pages.h"
#include "layout/text_box_layout.h"
#include "view/view_device_contexts.h"
#include "view/view_refresh.h"
#include "docmodel/editing_view.h"
#include "layout/field_text_header_footer.h"
#include "docmodel/document_heaps.h"
#include "view/document_life.h"
#include "docstruct/header_footer_sets.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/graphics_canvas.h"
#include "tests/support/owned_document.h"
#include "tests/support/paged_documents.h"
#include "view/view_cursor.h"

namespace {


constexpr int kLine = 251;

FrameObject* NewHeaderFooter(Document* doc, bool header, int distance, const std::vector<std::vector<uint16_t>>& paras) {
    FrameObject* f = CreateFrameObject(doc, nullptr, header ? kObjectHeaderFrame : kObjectFooterFrame, 0);
    if (!f) return nullptr;
    f->frameFlags = 0x01;  // grows with its text
    f->wrapDistances[header ? 1 : 3] = int16_t(distance);
    Paragraph* first = f->story->first;
    ResizeParagraphText(first, int(paras[0].size()));
    for (size_t i = 0; i < paras[0].size(); ++i) first->text[i] = paras[0][i];
    for (size_t i = 1; i < paras.size(); ++i) AppendTestParagraph(doc, f->story, paras[i], 0);
    return f;
}

std::vector<uint16_t> PageNumberField() {
    std::vector<uint16_t> units(28);
    int size = 28;
    MakePageNumberField(units.data(), &size, 0, 0);
    units.resize(size_t(size));
    return units;
}

// The text the page-number field of the frame's first paragraph shows.
std::wstring FieldTextOf(FrameObject* frame) {
    Paragraph* p = frame->story->first;
    for (int pos = 0; pos < p->length; pos += EscapeUnitsAt(p->text, pos) > 0 ? EscapeUnitsAt(p->text, pos) : 1)
        if (p->text[pos] == kEscField) {
            const wchar_t* text = GetFieldText(frame->story, p, p->text + pos, nullptr, kFieldModeCurrent, nullptr);
            return text ? std::wstring(text) : std::wstring();
        }
    return L"";
}

// Letter pages, facing (odd and even pairs), a title page; the footers
// carry a page number, the header is `headerLines` lines high.
Document* BuildDocument(int bodyLines, int headerLines) {
    Document* doc = NewDocument(nullptr, 0);
    Section& s = doc->sections.items[0];
    s.pageWidth = 12240;
    s.pageHeight = 15840;
    s.marginLeft = s.marginTop = s.marginRight = s.marginBottom = 1440;
    s.flags |= kSectionFacingPages;
    s.titlePage = 1;
    s.pageNumberStart = 1;
    s.frameSets = static_cast<HeaderFooterSet*>(AllocDocumentBlock(doc, 2 * sizeof(HeaderFooterSet)));
    s.frameSetCount = 2;
    for (int i = 0; i < 2; ++i) {
        HeaderFooterSet& set = s.frameSets[i];
        set = HeaderFooterSet{};
        std::vector<std::vector<uint16_t>> header;
        for (int k = 0; k < headerLines; ++k) header.push_back(Units(i ? L"even head" : L"odd head"));
        set.header = NewHeaderFooter(doc, true, 720, header);
        set.footer = NewHeaderFooter(doc, false, 720, {Concat({Units(i ? L"even " : L"odd "), PageNumberField()})});
    }
    for (int i = 0; i < bodyLines; ++i) AppendTestParagraph(doc, &doc->body, Units(L"body"));
    return doc;
}

class TablesHeaderFooter : public ::testing::Test {
protected:
    ScopedExactMeasurer exact;
};

}  // namespace

TEST(TablesHeaderFooterFrames, LimitsAndPlacesFromThePage) {
    DocPtr doc(NewDocument(nullptr, 0));
    FrameObject* header = CreateFrameObject(doc.get(), nullptr, kObjectHeaderFrame, 0);
    FrameObject* footer = CreateFrameObject(doc.get(), nullptr, kObjectFooterFrame, 0);
    ASSERT_TRUE(header && footer);
    const PageBox box{12240, 13200, {1800, 1440, 1800, 6000}};
    header->frameFlags = 0x01;
    header->wrapDistances[1] = 720;
    InitFrameFromPage(doc.get(), header, box);
    // A third of the page is more than the top margin less the distance.
    EXPECT_EQ(header->maxHeight, 4400);
    EXPECT_EQ(header->minHeight, 0);
    EXPECT_EQ(header->frameWidth, 12240 - 3600);
    header->height = 500;
    PositionHeaderFooterFrame(header, box);
    EXPECT_EQ(header->x, 1800);
    EXPECT_EQ(header->y, 720);
    // The footer's room below the text is larger than a third of the page.
    footer->frameFlags = 0x01 | 0x02;
    footer->wrapDistances[3] = 500;
    InitFrameFromPage(doc.get(), footer, box);
    EXPECT_EQ(footer->maxHeight, 5500);
    EXPECT_EQ(footer->frameWidth, 12240);
    footer->height = 300;
    PositionHeaderFooterFrame(footer, box);
    EXPECT_EQ(footer->x, 0);
    EXPECT_EQ(footer->y, 13200 - 500 - 300);
    // A fixed height is both limits.
    footer->frameFlags = 0;
    footer->frameHeight = 800;
    InitFrameFromPage(doc.get(), footer, box);
    EXPECT_EQ(footer->minHeight, 800);
    EXPECT_EQ(footer->maxHeight, 800);
    FreeInlineObject(doc.get(), header);
    FreeInlineObject(doc.get(), footer);
}

TEST_F(TablesHeaderFooter, OddAndEvenFootersNumberEveryPage) {
    // 51 lines of 251 fill the 12960 of text: 200 lines make 4 pages.
    DocPtr doc(BuildDocument(200, 1));
    EXPECT_EQ(LayOutAllPages(doc.get()), 4);
    const Section& s = doc->sections.items[0];
    for (int page = 1; page < doc->pageCount; ++page) {
        int16_t margins[4] = {1440, 1440, 1440, 1440};
        PrepareHeaderFooterForPage(doc.get(), 0, page, margins);
        const HeaderFooterSet& pair = s.frameSets[page & 1];
        EXPECT_EQ(pair.flags & kPairRefreshPerPage, kPairRefreshPerPage) << page;
        EXPECT_EQ(pair.lastPage, page);
        auto* footer = static_cast<FrameObject*>(pair.footer);
        EXPECT_EQ(FieldTextOf(footer), std::to_wstring(page + 1)) << page;
        // One line high, its distance above the page's bottom edge.
        EXPECT_EQ(footer->height, kLine);
        EXPECT_EQ(footer->y, 15840 - 720 - kLine);
        EXPECT_EQ(footer->x, 1440);
        EXPECT_EQ(footer->width, 12240 - 2880);
        // A header of fixed text is laid out once, for its first page.
        auto* header = static_cast<FrameObject*>(pair.header);
        EXPECT_EQ(pair.header->y, 720);
        EXPECT_EQ(header->height, kLine);
        ASSERT_EQ(header->story->areaCount, 1);
        // The short frames leave the margins as they are.
        EXPECT_EQ(margins[1], 1440);
        EXPECT_EQ(margins[3], 1440);
    }
    // The title page has neither: its margins stay.
    int16_t margins[4] = {1440, 1440, 1440, 1440};
    const int before = s.frameSets[0].lastPage;
    PrepareHeaderFooterForPage(doc.get(), 0, 0, margins);
    EXPECT_EQ(s.frameSets[0].lastPage, before);
}

TEST_F(TablesHeaderFooter, TheLayerRefreshLaysTheHeaderFooterPairForTheLayersPage) {
    DocPtr doc(BuildDocument(200, 1));
    ASSERT_EQ(LayOutAllPages(doc.get()), 4);
    HeaderFooterSet& even = doc->sections.items[0].frameSets[1];
    RelayoutPageHeaderFooter(doc.get(), 3);
    ASSERT_EQ(even.lastPage, 3);
    View view = {};
    view.document = doc.get();
    // The body layer leaves the pairs where they were laid.
    view.drawingLayerSection = -1;
    view.drawingLayerPage = 1;
    RefreshViewLayout(&view);
    EXPECT_EQ(even.lastPage, 3);
    // The section's layer: its objects stand on page 2, whose footer shows 2.
    view.drawingLayerSection = 0;
    RefreshViewLayout(&view);
    EXPECT_EQ(even.lastPage, 1);
    EXPECT_EQ(FieldTextOf(static_cast<FrameObject*>(even.footer)), L"2");
    // No page of the layer yet: nothing moves.
    view.drawingLayerPage = -1;
    RefreshViewLayout(&view);
    EXPECT_EQ(even.lastPage, 1);
}

TEST_F(TablesHeaderFooter, TallHeaderMovesTheTextDown) {
    // Eight lines of header below 720 end at 720 + 8 * 251 = 2728: later
    // pages hold (15840 - 2728 - 1440) / 251 = 46 lines, the title page 51.
    DocPtr doc(BuildDocument(200, 8));
    EXPECT_EQ(LayOutAllPages(doc.get()), 5);
    const Story* body = &doc->body;
    for (int page = 0; page < doc->pageCount; ++page) {
        const StoryArea& a = body->areas[page];
        ASSERT_TRUE(a.firstParagraph) << page;
        EXPECT_EQ(a.firstParagraph->runs[0].y, page == 0 ? 1440 : 720 + 8 * kLine) << page;
        EXPECT_EQ(a.insets[1], page == 0 ? 1440 : 720 + 8 * kLine) << page;
    }
}

TEST(TablesTextBoxes, SizesFollowTheirRatios) {
    FrameObject frame{};
    frame.inset = 50;
    frame.textArea[2] = 20000;  // half the object's width
    frame.textArea[3] = 40000;  // all of its height
    struct Case {
        int32_t text[2];
        int32_t max[2];
        int32_t object[2];
        int32_t textOut[2];
    } cases[] = {
        {{1000, 400}, {12240, 15840}, {2200, 500}, {1000, 400}},
        {{1000, 400}, {2000, 450}, {2000, 450}, {900, 350}},  // the page is narrower
    };
    for (const Case& k : cases) {
        int32_t text[2] = {k.text[0], k.text[1]}, object[2] = {0, 0};
        FitTextBoxSize(nullptr, &frame, k.max, text, object);
        EXPECT_EQ(object[0], k.object[0]);
        EXPECT_EQ(object[1], k.object[1]);
        EXPECT_EQ(text[0], k.textOut[0]);
        EXPECT_EQ(text[1], k.textOut[1]);
    }
    // Without a ratio the object takes the page's edge.
    frame.textArea[2] = 0;
    int32_t text[2] = {1000, 400}, object[2] = {0, 0};
    const int32_t max[2] = {9000, 15840};
    FitTextBoxSize(nullptr, &frame, max, text, object);
    EXPECT_EQ(object[0], 9000);
    EXPECT_EQ(text[0], 9000 - 100);
}

// A page with its header and footer painted for a person to look at, the
// pair laid out for that page first (as painting a page asks).
TEST_F(TablesHeaderFooter, PictureOfAPageWithItsFooterNumber) {
    DocPtr doc(BuildDocument(200, 2));
    ASSERT_EQ(LayOutAllPages(doc.get()), 4);
    for (int page : {1, 2}) {
        int16_t margins[4] = {1440, 1440, 1440, 1440};
        PrepareHeaderFooterForPage(doc.get(), 0, page, margins);
        View* view = NewView(doc.get());
        view->windowless = 1;
        view->scrollY = doc->pages[page].y - 120;
        GraphicsCanvas canvas(1100, 1400, 1200, 96);
        PrepareViewDC(canvas.dc(), view);
        FillViewBackground(view, canvas.dc());
        DrawPage(view, canvas.dc(), page, kPaintWindow, 0);
        canvas.SavePng(page == 1 ? L"layout/tables_even_page_footer.png" : L"layout/tables_odd_page_footer.png");
        // The footer's line, at its distance above the page's bottom edge.
        const int top = (doc->pages[page].y - view->scrollY + 15840 - 720 - kLine) * 96 / 1200;
        const RECT footer = {0, top - 4, canvas.width, top + kLine * 96 / 1200 + 4};
        EXPECT_GT(canvas.CountPixels(footer, RGB(0, 0, 0)), 20) << page;
        FreeView(view);
    }
}
