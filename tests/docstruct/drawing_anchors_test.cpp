// Anchors of drawing objects: rectangles into anchors and back on the body
// and a header/footer layer, the nearest line, offsets that wait for the
// layout, the earliest anchor of a batch, and paragraphs coming and going.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/editing_view.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "drawing/text_host/drawing_anchors.h"
#include "drawing/text_host/drawing_host.h"
#include "drawing/host/drawing_host.h"
#include "drawing/objects/drawing_page.h"
#include "shapes/shape.h"
#include "tests/support/drawn_shapes.h"
#include "tests/support/layout_fixtures.h"

namespace {

constexpr int kPageHeight = 2400;

// Twenty one-line paragraphs laid out on pages 2400 units high.
struct AnchorDocument {
    LayoutFixture f;
    AnchorDocument() {
        for (int i = 0; i < 20; ++i) {
            std::vector<uint16_t> units;
            for (wchar_t c : L"Paragraph " + std::to_wstring(i)) units.push_back(uint16_t(c));
            f.Add(units);
        }
        f.Layout(4800, kPageHeight);
    }
    Document* doc() const { return f.doc; }
    // The first line-start run of the paragraph.
    const TextRun& FirstLine(int index) const {
        Paragraph* p = f.story->first;
        for (int i = 0; i < index; ++i) p = p->next;
        return p->runs[0];
    }
};

}  // namespace

TEST(DrawingAnchors, BodyRectanglesTurnIntoAnchorsAndBack) {
    AnchorDocument d;
    ASSERT_GE(d.doc()->body.areaCount, 2);
    const int32_t pageHeight = d.doc()->body.areas[0].height;
    struct Case {
        RECT rect;
        int page;
        int32_t y;
    } cases[] = {
        {{100, 200, 1100, 800}, 0, 200},
        // The upper half mostly on the second page: anchored there, above its top.
        {{100, pageHeight - 100, 1100, pageHeight + 500}, 1, -100},
        {{300, pageHeight + 50, 900, pageHeight + 250}, 1, 50},
    };
    for (const Case& c : cases) {
        ObjectAnchor a = {};
        ASSERT_EQ(1, AnchorFromRect(d.doc(), c.rect, &a, -1, 0));
        EXPECT_EQ(c.page, a.page);
        EXPECT_EQ(c.y, a.y);
        EXPECT_EQ(c.rect.left, a.x);
        EXPECT_EQ(c.rect.right - c.rect.left, a.width);
        EXPECT_EQ(0u, a.flags & kAnchorPageOnly);
        EXPECT_GE(a.paragraph, 0);
        // Both offsets from the page (reference 0).
        EXPECT_EQ(a.x, a.horizontalOffset);
        EXPECT_EQ(a.y, a.verticalOffset);
        RECT back;
        EXPECT_EQ(1, RectFromAnchor(d.doc(), a, &back));
        EXPECT_TRUE(EqualRect(&back, &c.rect)) << back.left << " " << back.top << " " << back.right << " "
                                               << back.bottom;
    }
    // Beyond the laid-out pages the anchor is left alone.
    ObjectAnchor a = {};
    a.x = 7;
    int32_t below = 10;
    for (int i = 0; i < d.doc()->body.areaCount; ++i) below += d.doc()->body.areas[i].height;
    EXPECT_EQ(0, AnchorFromRect(d.doc(), {0, below, 10, below + 10}, &a, -1, 0));
    EXPECT_EQ(7, a.x);
    a.flags = kAnchorAbsolute;
    RECT r;
    EXPECT_EQ(0, RectFromAnchor(d.doc(), a, &r)) << "absolute anchors give their rectangle as it stands";
}

TEST(DrawingAnchors, TheNearestLineAndItsParagraph) {
    AnchorDocument d;
    const TextRun& third = d.FirstLine(3);
    ASSERT_EQ(0, third.areaColumn & 0x0FFF);
    ASSERT_GT(third.lineHeight, 0);
    POINT first;
    int line = -1;
    // Inside the line's band, far to the right of its text.
    EXPECT_EQ(3, NearestAnchorLine(d.doc(), {&d.doc()->body, 0, 4000, third.lineTop + 1}, &first, &line));
    EXPECT_EQ(0, line);
    EXPECT_EQ(third.leftBound, first.x);
    EXPECT_EQ(third.lineTop, first.y);
    // Left of every line and above the first: the nearest corner is the first line's.
    EXPECT_EQ(0, NearestAnchorLine(d.doc(), {&d.doc()->body, 0, -500, -500}, &first, &line));
    EXPECT_EQ(-1, NearestAnchorLine(d.doc(), {&d.doc()->body, 99, 0, 0}, &first, &line)) << "no such page";
}

// A move inside the paragraph an object is tied to makes its offset
// absolute until the page is laid out; then it is tied to the line again.
TEST(DrawingAnchors, OffsetsFromTheParagraphWaitForTheLayout) {
    AnchorDocument d;
    const TextRun& line = d.FirstLine(2);
    ObjectAnchor a = {};
    const RECT first = {500, line.lineTop, 1500, line.lineTop + 100};
    ASSERT_EQ(1, AnchorFromRect(d.doc(), first, &a, -1, 1));
    ASSERT_EQ(2, a.paragraph);
    a.verticalReference = 2;
    a.verticalOffset = 0;
    const RECT moved = {500, line.lineTop + 20, 1500, line.lineTop + 120};
    ASSERT_EQ(1, AnchorFromRect(d.doc(), moved, &a, -1, 1));
    EXPECT_EQ(2, a.paragraph);
    EXPECT_EQ(0, a.verticalReference) << "made absolute";
    EXPECT_EQ(line.lineTop + 20, a.verticalOffset);
    EXPECT_EQ(kAnchorPendingVertical, a.flags & (kAnchorPendingVertical | kAnchorPendingHorizontal));
    EXPECT_EQ(0u, ResolvePendingOffsets(d.doc(), &a, 1)) << "another page's layout leaves it";
    EXPECT_EQ(kAnchorPendingVertical, ResolvePendingOffsets(d.doc(), &a, 0));
    EXPECT_EQ(2, a.verticalReference);
    EXPECT_EQ(20, a.verticalOffset);
    EXPECT_EQ(0u, a.flags & kAnchorPendingVertical);
}

TEST(DrawingAnchors, HeaderFooterRectanglesFindTheirSet) {
    AnchorDocument d;
    Section& s = d.doc()->sections.items[0];
    s.pageHeight = 15840;
    s.marginLeft = 1440;
    s.marginTop = 1000;
    s.frameSets = nullptr;
    s.frameSetCount = 0;
    ObjectAnchor a = {};
    a.horizontalReference = 1;  // the margin
    const RECT r = {2000, 15500, 3000, 16500};
    ASSERT_EQ(1, AnchorFromRect(d.doc(), r, &a, 0, 0));
    EXPECT_EQ(kAnchorHeaderFooter, a.flags & kAnchorHeaderFooter);
    EXPECT_EQ(1, a.page) << "the middle of the upper half lies below the page: the second set";
    EXPECT_EQ(15500 - 15840, a.y);
    EXPECT_EQ(1, a.horizontalReference) << "no header or footer story: the margin stays the reference";
    EXPECT_EQ(2000 - 1440, a.horizontalOffset);
    EXPECT_EQ(0, a.verticalReference);
    EXPECT_EQ(a.y, a.verticalOffset);
    RECT back;
    EXPECT_EQ(1, RectFromAnchor(d.doc(), a, &back));
    EXPECT_TRUE(EqualRect(&back, &r));
}

TEST(DrawingAnchors, TheEarliestAnchorOfABatch) {
    auto body = [](int16_t paragraph, int16_t page, uint32_t flags = 0) {
        ObjectAnchor a = {};
        a.paragraph = paragraph;
        a.page = page;
        a.flags = flags;
        return a;
    };
    auto headerFooter = [](int16_t section, int16_t set) {
        ObjectAnchor a = {};
        a.flags = kAnchorHeaderFooter;
        a.section = section;
        a.page = set;
        return a;
    };
    struct Case {
        ObjectAnchor earliest, candidate;
        int answer;
        bool candidateWins;
    } cases[] = {
        {body(9, 1), body(4, 1), 1, true},
        {body(4, 1), body(9, 1), 1, false},
        {body(4, 1), body(4, 1), 1, false},  // a tie keeps the earlier record
        // A page anchor on page 3 against a paragraph on page 2: by pages.
        {body(3, 3, kAnchorPageOnly), body(40, 2), 1, true},
        {body(-1, 0), body(5, 0), 1, true},
        {body(5, 0), body(-1, 0), 1, false},
        {body(-1, 0), body(-1, 0), 0, false},
        {headerFooter(0, 1), headerFooter(0, 0), 1, true},
        {headerFooter(0, 0), headerFooter(1, 0), 0, false},
        {headerFooter(0, 0), body(1, 0), 0, false},
    };
    for (const Case& c : cases) {
        ObjectAnchor result = {};
        result.x = 12345;
        EXPECT_EQ(c.answer, MergeEarliestAnchor(c.earliest, c.candidate, &result));
        if (!c.answer) {
            EXPECT_EQ(12345, result.x) << "no result";
            continue;
        }
        const ObjectAnchor& expected = c.candidateWins ? c.candidate : c.earliest;
        EXPECT_EQ(0, memcmp(&expected, &result, sizeof result));
    }
    ResetEarliestAnchor();
    EXPECT_EQ(-1, BatchEarliestAnchor().paragraph);
}

TEST(DrawingAnchors, ParagraphsComingAndGoingMoveTheAnchorsAfterThem) {
    AnchorDocument d;
    DrawingPage* layer = NewDrawingPage();
    ASSERT_NE(nullptr, layer);
    DrawingPage* documentLayer = d.doc()->objectLayer;
    d.doc()->objectLayer = layer;
    const int16_t paragraphs[] = {4, 6, 7, 9};
    for (int16_t p : paragraphs) {
        Shape* s = NewTestShape({0, 0, 10, 10}, RGB(0, 0, 0));
        ASSERT_NE(nullptr, s->hostItemData);
        AnchorOfItemData(s->hostItemData)->paragraph = p;
        AddDrawingObject(layer, s);
        s->Release();
    }
    Shape* pageAnchored = NewTestShape({0, 0, 10, 10}, RGB(0, 0, 0));
    AnchorOfItemData(pageAnchored->hostItemData)->paragraph = 9;
    AnchorOfItemData(pageAnchored->hostItemData)->flags = kAnchorPageOnly;
    AddDrawingObject(layer, pageAnchored);
    pageAnchored->Release();
    auto paragraphOf = [&](int i) { return AnchorOfItemData(layer->objects[i]->hostItemData)->paragraph; };

    AdjustObjectAnchorsForParagraphs(d.doc(), &d.doc()->body, 4, 3, 1);
    EXPECT_EQ(4, paragraphOf(0));
    EXPECT_EQ(9, paragraphOf(1));
    EXPECT_EQ(10, paragraphOf(2));
    EXPECT_EQ(12, paragraphOf(3));
    EXPECT_EQ(9, paragraphOf(4)) << "a page anchor holds a page";
    // Cutting paragraphs 5 up to 8: what lay after moves up, what lay in
    // the cut goes to the paragraph before it.
    for (int i = 0; i < 4; ++i) AnchorOfItemData(layer->objects[i]->hostItemData)->paragraph = paragraphs[i];
    AdjustObjectAnchorsForParagraphs(d.doc(), &d.doc()->body, 5, 3, 0);
    EXPECT_EQ(4, paragraphOf(0));
    EXPECT_EQ(4, paragraphOf(1));
    EXPECT_EQ(4, paragraphOf(2));
    EXPECT_EQ(6, paragraphOf(3));
    d.doc()->objectLayer = documentLayer;
    DeleteDrawingPage(layer);
}

namespace {

// The document's page list for the view's column: page i at i * (height +
// gap), restored on leaving.
struct PageColumn {
    Document* doc;
    PageTableEntry* saved;
    int32_t savedCount, savedGap;
    PageTableEntry pages[8] = {};
    PageColumn(Document* d, int32_t gap) : doc(d), saved(d->pages), savedCount(d->pageCount), savedGap(d->halfPageGap) {
        const int n = std::min<int>(d->body.areaCount, 8);
        for (int i = 0; i < n; ++i) pages[i].y = i * (kPageHeight + gap);
        d->pages = pages;
        d->pageCount = n;
        d->halfPageGap = gap / 2;
    }
    ~PageColumn() {
        doc->pages = saved;
        doc->pageCount = savedCount;
        doc->halfPageGap = savedGap;
    }
};

}  // namespace

// Snapping: the grid from the page's margin corner (a step of 0 counts as
// 1), two points moving together, the inverted switch, the margins.
TEST(DrawingAnchors, PointsSnapToTheGridAndTheMargins) {
    AnchorDocument d;
    Document* doc = d.doc();
    struct Case {
        uint32_t stepX;
        int32_t gridOn, margins, inverted;
        std::vector<POINT> points, want;
    } cases[] = {
        {0, 1, 0, 0, {{1300, 700}}, {{1300, 700}}},
        {600u << 16, 1, 0, 0, {{1300, 700}}, {{1200, 700}}},
        {600u << 16, 1, 0, 0, {{1300, 700}, {2000, 900}}, {{1200, 700}, {1900, 900}}},
        {600u << 16, 0, 0, 1, {{1300, 700}}, {{1200, 700}}},
        {600u << 16, 1, 0, 1, {{1300, 700}}, {{1300, 700}}},
        // Margins at 0 and 4800 across, 0 and 2400 down; tolerance 17 units.
        {0, 0, 1, 0, {{10, 2390}, {600, 600}}, {{0, 2400}, {590, 610}}},
    };
    for (const Case& c : cases) {
        doc->gridHorizontal = c.stepX;
        doc->gridVertical = 0;
        doc->snapToGrid = c.gridOn;
        doc->gridOption = uint8_t(c.margins);
        doc->snapSecond = 0;
        doc->snapTolerance = 1;
        std::vector<POINT> points = c.points;
        SnapPoints(doc, points.data(), int(points.size()), c.inverted);
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(c.want[i].x, points[i].x) << c.stepX << " point " << i;
            EXPECT_EQ(c.want[i].y, points[i].y) << c.stepX << " point " << i;
        }
    }
}

// View points: the page under the point, clamping onto it; a new object's
// default place raised into the margins; the area objects may take.
TEST(DrawingAnchors, ViewPointsAndTheDefaultPlaceOfNewObjects) {
    AnchorDocument d;
    Document* doc = d.doc();
    PageColumn column(doc, 200);
    View view = {};
    view.document = doc;
    view.drawingLayerSection = -1;
    PagePosition p;
    EXPECT_EQ(1, ViewPointToPagePosition(&view, {300, kPageHeight + 200 + 50}, &p));
    EXPECT_EQ(1, p.page);
    EXPECT_EQ(50, p.y);
    EXPECT_EQ(0, ViewPointToPagePosition(&view, {300, kPageHeight + 50}, &p)) << "in the gap: clamped";
    EXPECT_EQ(0, p.page);
    EXPECT_EQ(kPageHeight, p.y);
    EXPECT_EQ(0, ViewPointToPagePosition(&view, {300, -500}, &p));
    EXPECT_EQ(-1, p.page);
    view.scrollY = kPageHeight + 200;
    POINT docPoint;
    ViewPointsToDocPoints(&view, std::vector<POINT>{{300, 50}}.data(), 1, &docPoint);
    EXPECT_EQ(kPageHeight + 50, docPoint.y) << "the document column has no gaps";
    POINT back;
    DocPointsToViewPoints(&view, &docPoint, 1, &back);
    EXPECT_EQ(50, back.y);
    view.scrollY = 0;

    const int16_t savedInsets[2] = {doc->body.areas[0].insets[0], doc->body.areas[0].insets[1]};
    doc->body.areas[0].insets[0] = 1440;
    doc->body.areas[0].insets[1] = 100;
    ObjectAnchor a = {};
    POINT corner = {};
    DefaultAnchor(&view, &a, &corner);
    EXPECT_EQ(1440, a.x) << "472 lies left of the margin";
    EXPECT_EQ(472, a.y);
    EXPECT_EQ(472, a.width);
    EXPECT_EQ(472, a.height);
    EXPECT_EQ(a.y, a.verticalOffset);
    EXPECT_EQ(0, a.horizontalReference);
    EXPECT_EQ(0, a.page);
    EXPECT_EQ(1440, corner.x);
    doc->body.areas[0].insets[0] = savedInsets[0];
    doc->body.areas[0].insets[1] = savedInsets[1];

    RECT area;
    view.drawingLayerPage = 1;
    ObjectArea(&view, &area);
    EXPECT_EQ(kPageHeight, area.top) << "the current page's place in the column";
    EXPECT_EQ(kPageHeight + doc->body.areas[1].height, area.bottom);
    EXPECT_EQ(doc->body.areas[1].width, area.right);
    ObjectArea(nullptr, &area);
    EXPECT_EQ(32767, area.right);

    // A new object without a place is tied to the view's page and its text
    // (a view without a window shows no middle page).
    DrawingHostViewHooks& hooks = GetDrawingHostViewHooks();
    const auto savedPageAt = hooks.pageAtWindowLine;
    hooks.pageAtWindowLine = nullptr;
    ObjectAnchor placed = {};
    placed.x = 500;
    placed.y = 300;
    placed.horizontalReference = 2;
    PlaceNewObject(&view, &placed);
    EXPECT_EQ(0u, placed.flags & (kAnchorHeaderFooter | kAnchorPageOnly));
    EXPECT_EQ(1, placed.page);
    EXPECT_EQ(-1, placed.section);
    EXPECT_GE(placed.paragraph, 0);
    EXPECT_EQ(0, placed.horizontalReference);
    EXPECT_EQ(500, placed.horizontalOffset);
    hooks.pageAtWindowLine = savedPageAt;
}
