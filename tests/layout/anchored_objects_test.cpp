// Drawing objects anchored to paragraphs and pages, placed as their lines
// are laid: text moves aside or below them, a page is laid again when an
// object lands on lines already laid, and an anchor line that no longer
// fits takes its object to the next page.
#include <gtest/gtest.h>

#include <vector>

#include "docmodel/document.h"
#include "docmodel/editing_view.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/formula_objects.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "drawing/objects/drawing_page.h"
#include "layout/positioned_object_anchors.h"
#include "tests/support/drawn_shapes.h"
#include "layout/line_records.h"
#include "layout/pagination.h"
#include "layout/positioned_object_anchors.h"
#include "layout/positioned_object_position.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/paged_documents.h"

namespace {

constexpr int kMargin = 1440;
constexpr int kLine = 251;  // one line of the exact measurer's default text
constexpr int kTextBottom = kMargin + 10 * kLine + 5;  // ten lines a page

struct AnchoredDocument {
    ScopedExactMeasurer exact;
    Document* doc = NewDocument(nullptr, 0);
    std::vector<Paragraph*> lines;
    // `count` one-line paragraphs on pages of ten lines.
    explicit AnchoredDocument(int count) {
        Section& s = doc->sections.items[0];
        s.pageWidth = 12240;
        s.pageHeight = kTextBottom + kMargin;
        s.marginLeft = s.marginTop = s.marginRight = s.marginBottom = kMargin;
        Story* story = &doc->body;
        Paragraph* empty = story->first;
        story->first = empty->next;
        story->first->prev = nullptr;
        FreeParagraph(doc, empty);
        for (int i = 0; i < count; ++i) lines.push_back(AppendTestParagraph(doc, story, Units(L"line of text"), 0));
        doc->objectLayer = NewDrawingPage();
    }
    ~AnchoredDocument() { FreeDocument(doc); }
    int Order(const Paragraph* p) const {
        int i = 0;
        for (const Paragraph* q = doc->body.first; q && q != p; q = q->next) ++i;
        return i;
    }
    // A rectangle of w × h anchored to the paragraph (or, with page >= 0,
    // to that page) at the position specs.
    InlineObject* Anchor(int paragraph, int page, uint16_t wrap, PositionSpec h, PositionSpec v, int w, int height) {
        InlineObject* host = NewInlineObject(doc, kObjectDrawing, InlineObjectSize(kObjectDrawing), kObjectHostItem);
        host->width = w;
        host->height = height;
        host->placementFlags = kHostAllPending | (page >= 0 ? kHostPageAnchored : 0);
        host->placementParagraph = page >= 0 ? page : Order(lines[size_t(paragraph)]);
        const int32_t hs[3] = {h.alignment, h.reference, h.offset}, vs[3] = {v.alignment, v.reference, v.offset};
        for (int i = 0; i < 3; ++i) host->horizontalSpec[i] = hs[i], host->verticalSpec[i] = vs[i];
        AddWrappedShape(doc->objectLayer, host, wrap, 0);
        return host;
    }
    int PageOf(const Paragraph* p) const { return p->runCount > 0 ? p->runs[0].areaColumn & 0x0FFF : -1; }
    const TextRun& Run(int i) const { return lines[size_t(i)]->runs[0]; }
};

}  // namespace

// A square object on the anchor line's top pushes that line and the ones
// beside it aside, a top-and-bottom one sends them below it; the lines
// before keep their places.
TEST(AnchoredObjects, ObjectsOnTheirAnchorLinePushTextAsideOrDown) {
    struct Case {
        const char* name;
        uint16_t wrap;
        int left;      // expected left of the anchor line's text
        int topAtLeast;
    } cases[] = {
        {"square", kWrapSquare, kMargin + 3000, kMargin + 2 * kLine},
        {"top and bottom", kWrapTopBottom, kMargin, kMargin + 2 * kLine + 600},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        AnchoredDocument d(25);
        ASSERT_TRUE(PageObjectsEnabled(d.doc));
        InlineObject* host =
            d.Anchor(2, -1, k.wrap, {kAlignStart, kRefMargins, 0}, {kAlignStart, kRefAnchor, 0}, 3000, 600);
        LayOutAllPages(d.doc);
        EXPECT_EQ(host->placementPage, 0);
        EXPECT_EQ(host->x, kMargin);
        EXPECT_EQ(host->y, kMargin + 2 * kLine);
        EXPECT_EQ(host->placementFlags & (kHostAllPending | kHostPlacedThisPass), 0u);
        EXPECT_EQ(d.Run(1).x, kMargin);
        EXPECT_EQ(d.Run(2).leftBound, k.left);
        EXPECT_GE(d.Run(2).lineTop, k.topAtLeast);
        // The line after the object's bottom is back at the margin.
        const int below = k.wrap == kWrapSquare ? 5 : 3;
        EXPECT_EQ(d.Run(below).leftBound, kMargin);
        if (k.wrap == kWrapSquare) {
            EXPECT_EQ(d.Run(3).leftBound, kMargin + 3000) << "beside the object";
            EXPECT_EQ(d.Run(2).lineTop, kMargin + 2 * kLine);
        }
    }
}

// An object placed below its anchor line moves only the lines that come
// after it: no line above it is laid again.
TEST(AnchoredObjects, AnObjectBelowItsLineMovesTheLinesAfterIt) {
    AnchoredDocument d(25);
    InlineObject* host =
        d.Anchor(1, -1, kWrapSquare, {kAlignEnd, kRefColumn, 0}, {kAlignStart, kRefAnchor, 3 * kLine}, 2000, 2 * kLine);
    LayOutAllPages(d.doc);
    EXPECT_EQ(host->x, 12240 - kMargin - 2000);
    EXPECT_EQ(host->y, kMargin + 4 * kLine);
    EXPECT_EQ(d.Run(4).rightBound, 12240 - kMargin - 2000);
    EXPECT_EQ(d.Run(5).rightBound, 12240 - kMargin - 2000);
    EXPECT_EQ(d.Run(3).rightBound, 12240 - kMargin);
    EXPECT_EQ(d.Run(6).rightBound, 12240 - kMargin);
    // Its page lists it among the named objects under its anchor's order.
    DrawObject* object = FindObjectByHostItem(d.doc->objectLayer, host);
    const int named = IndexOfNamedObject(d.doc, object);
    ASSERT_GE(named, 0);
    EXPECT_EQ(d.doc->namedObjects[named].value, 1);
}

// The anchor line near the page's foot cannot stand beside its tall object:
// the page ends before it, and line and object go to the next page, the
// object at the top and the line below it.
TEST(AnchoredObjects, AnAnchorLineThatMovesOnTakesItsObjectToTheNextPage) {
    AnchoredDocument d(25);
    InlineObject* host =
        d.Anchor(8, -1, kWrapTopBottom, {kAlignStart, kRefMargins, 0}, {kAlignStart, kRefAnchor, 0}, 4000, 1500);
    LayOutAllPages(d.doc);
    EXPECT_EQ(d.PageOf(d.lines[7]), 0);
    EXPECT_EQ(d.PageOf(d.lines[8]), 1);
    EXPECT_EQ(host->placementPage, 1);
    EXPECT_EQ(host->y, kMargin);
    EXPECT_GE(d.Run(8).lineTop, kMargin + 1500);
    EXPECT_EQ(d.doc->body.areas[0].lastParagraph, d.lines[7]);
}

// Objects anchored to pages stand on their page; one that covers the text
// area keeps its page free of text, and a page past the text is made for
// an object anchored there.
TEST(AnchoredObjects, PageAnchoredObjectsKeepTheirPages) {
    AnchoredDocument d(15);
    InlineObject* side =
        d.Anchor(0, 0, kWrapSquare, {kAlignStart, kRefMargins, 0}, {kAlignStart, kRefMargins, 0}, 2000, 3 * kLine);
    InlineObject* cover = d.Anchor(0, 1, kWrapSquare, {kAlignStart, kRefMargins, 0}, {kAlignStart, kRefMargins, 0},
                                   12240 - 2 * kMargin - 100, 10 * kLine);
    InlineObject* late =
        d.Anchor(0, 5, kWrapSquare, {kAlignCentre, kRefPage, 0}, {kAlignCentre, kRefPage, 0}, 1000, 1000);
    LayOutAllPages(d.doc);
    EXPECT_EQ(side->placementPage, 0);
    EXPECT_EQ(d.Run(0).leftBound, kMargin + 2000);
    EXPECT_EQ(d.Run(3).leftBound, kMargin);
    EXPECT_EQ(cover->placementPage, 1);
    EXPECT_EQ(d.PageOf(d.lines[9]), 0);
    EXPECT_EQ(d.PageOf(d.lines[10]), 2) << "page 1 is kept for the covering object";
    EXPECT_EQ(d.doc->body.areas[1].firstParagraph, nullptr);
    EXPECT_EQ(late->placementPage, 5);
    EXPECT_EQ(late->x, (12240 - 1000) / 2);
    EXPECT_EQ(d.doc->pageCount, 6);
}

// Laid out again from a page, or run page by page (to a page target or a
// past deadline), a document with notes, odd and even headers and footers
// with their objects, and anchored objects comes out as one uninterrupted
// run lays it out.
TEST(AnchoredObjects, ResumedRunsWithObjectsAndHeadersEqualOneRun) {
    ScopedExactMeasurer exact;
    auto build = [] {
        Document* doc = BuildPagedDocument(30, true);
        AddAnchoredTestObjects(doc, 7);
        AddPagedHeaders(doc);
        return doc;
    };
    Document* whole = build();
    LayOutAllPages(whole);
    const LayoutSnapshot expected = TakeLayoutSnapshot(whole);
    ASSERT_GT(expected.objectsPlaced, 10);
    ASSERT_FALSE(expected.headers.empty());

    Document* byPage = build();
    RestartLayoutAtPage(byPage, 0, 1);
    for (int slices = 0; byPage->mainLayout && slices < 1000; ++slices) {
        LayoutContext* c = byPage->mainLayout;
        c->flags = (c->flags & ~kRunStopMask) | kRunStopPage;
        c->targetPage = byPage->pageCount - 1;
        if (RunLayoutGuarded(c)) break;
    }
    EXPECT_EQ(CompareLayoutSnapshots(expected, TakeLayoutSnapshot(byPage)), "") << "page target";
    RestartLayoutAtPage(byPage, 0, 1);
    for (int slices = 0; byPage->mainLayout && slices < 1000; ++slices) {
        LayoutContext* c = byPage->mainLayout;
        c->flags = (c->flags & ~kRunStopMask) | kRunStopDeadline;
        c->deadline = 0;
        if (RunLayoutGuarded(c)) break;
    }
    EXPECT_EQ(CompareLayoutSnapshots(expected, TakeLayoutSnapshot(byPage)), "") << "deadline";
    for (int page : {1, expected.pageCount / 3, expected.pageCount / 2, expected.pageCount - 1}) {
        RestartLayoutAtPage(byPage, page, 0);
        RelayoutToPage(byPage, 0x7FFF, 1);
        EXPECT_EQ(CompareLayoutSnapshots(expected, TakeLayoutSnapshot(byPage)), "") << "restart at " << page;
    }
    FreeDocument(byPage);
    FreeDocument(whole);
}

// Selected objects anchored to laid-out paragraphs give the snapshot their
// column and paragraph top; objects on different lines differ downwards
// only, and a conversion from the paragraph keeps the object in place on
// the page, or keeps its offset where the selected objects differ.
TEST(AnchoredObjects, SelectedObjectsGiveTheirParagraphsBoxesForAConversion) {
    AnchoredDocument d(25);
    InlineObject* a = d.Anchor(2, -1, 0, {kAlignStart, kRefMargins, 0}, {kAlignStart, kRefColumn, 0}, 1000, 500);
    InlineObject* b = d.Anchor(3, -1, 0, {kAlignStart, kRefMargins, 0}, {kAlignStart, kRefColumn, 0}, 1000, 500);
    InlineObject* onPage = d.Anchor(0, 1, 0, {kAlignStart, kRefPage, 0}, {kAlignStart, kRefPage, 0}, 1000, 500);
    LayOutAllPages(d.doc);
    const DrawObject* objects[3] = {d.doc->objectLayer->objects[0], d.doc->objectLayer->objects[1],
                                    d.doc->objectLayer->objects[2]};
    ASSERT_EQ(objects[0]->hostItem, a);
    ASSERT_EQ(objects[1]->hostItem, b);
    ASSERT_EQ(objects[2]->hostItem, onPage);
    View view = {};
    view.document = d.doc;
    view.drawingLayerSection = -1;

    CaptureAnchorGeometry(&view, objects, 1);
    const AnchorGeometry& g = CurrentAnchorGeometry();
    EXPECT_EQ(g.page.right, 12240);
    EXPECT_EQ(g.page.marginLeft, kMargin);
    EXPECT_EQ(g.columnLeft, kMargin);
    EXPECT_EQ(g.columnWidth, 12240 - 2 * kMargin);
    EXPECT_EQ(g.paragraphTop, d.Run(2).lineTop);
    EXPECT_EQ(g.horizontalDiffers | g.verticalDiffers, 0);
    // Down from the paragraph's top to down from the page: the offset takes
    // the paragraph's top; the mode and reference are the anchor's.
    const int32_t fromParagraph[3] = {1, 2, 300};
    int32_t toPage[3] = {1, 0, -1};
    EXPECT_EQ(ConvertItemPosition(fromParagraph, toPage, 0, 1, 1000, 500), 1);
    EXPECT_EQ(toPage[2], d.Run(2).lineTop + 300);
    // Across from the paragraph's first line to the margins.
    const int32_t acrossParagraph[3] = {1, 2, 400};
    int32_t toMargins[3] = {1, 1, -1};
    ConvertItemPosition(acrossParagraph, toMargins, 1, 1, 1000, 500);
    EXPECT_EQ(toMargins[2], 400);

    // With the page-anchored object the page box is the same: nothing differs.
    const DrawObject* withPage[2] = {objects[0], objects[2]};
    CaptureAnchorGeometry(&view, withPage, 2);
    EXPECT_EQ(g.horizontalDiffers | g.verticalDiffers, 0);
    EXPECT_EQ(g.paragraphTop, d.Run(2).lineTop);

    // Two paragraphs one line apart: the vertical offset stays as it was.
    CaptureAnchorGeometry(&view, objects, 2);
    EXPECT_EQ(g.horizontalDiffers, 0);
    EXPECT_EQ(g.verticalDiffers, 1);
    toPage[2] = -1;
    ConvertItemPosition(fromParagraph, toPage, 0, 1, 1000, 500);
    EXPECT_EQ(toPage[2], 300);
}
