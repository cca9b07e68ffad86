// Anchor markers of a selected drawing object: the drag value's packing,
// the page that shows a paragraph, and the marker's square left of the
// anchor paragraph's column, at a page's corner, or nowhere.
#include <gtest/gtest.h>

#include <memory>

#include "docmodel/document.h"
#include "docmodel/editing_view.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "base/memory.h"
#include "view/anchor_drag.h"
#include "view/anchor_markers.h"
#include "drawing/text_host/drawing_host.h"
#include "drawing/text_host/drawing_anchors.h"
#include "drawing/draw_object.h"
#include "shapes/shape_factory.h"
#include "docstruct/inline_object.h"
#include "drawing/body_drawing_page.h"
#include "drawing/object_mode.h"
#include "graphics/colours.h"
#include "graphics/device_context.h"
#include "layout/paint_flags.h"
#include "layout/paint_pages.h"
#include "view/view_device_contexts.h"
#include "view/document_life.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/graphics_canvas.h"
#include "tests/support/paged_documents.h"
#include "view/view_cursor.h"
#include "view/view_objects.h"
#include "view/view_state.h"

namespace {

struct PagedView {
    PagedView() {
        doc = BuildPagedDocument(3);
        LayOutAllPages(doc);
        BodyDrawingPage(doc);
        view = NewView(doc);
        const int32_t size[2] = {1000, 1000};
        host = CreateFrameObject(doc, size, kObjectHostItem, 0);
    }
    ~PagedView() {
        if (LayerSelection* s = GetCurrentLayerSelection(view)) s->selected = nullptr;
        FreeInlineObject(doc, host);
        FreeView(view);
        FreeDocument(doc);
    }
    void Select(uint32_t flags, int32_t paragraph, int16_t page) {
        host->placementFlags = flags;
        host->placementParagraph = paragraph;
        host->placementPage = page;
        host->headerSection = 0;
        GetCurrentLayerSelection(view)->selected = host;
    }
    Document* doc;
    View* view;
    FrameObject* host;
};

}  // namespace

TEST(AnchorMarkers, DragValuePacksParagraphLineAndFooter) {
    struct Case {
        int32_t paragraph, line;
        bool footer;
        uint32_t packed;
        int32_t paragraphBack, lineBack;
    };
    const Case cases[] = {
        {5, 3, false, 0x00030005u, 5, 3},
        {70000, 1, true, 0x80011170u, 0x1170, 1},  // the paragraph as a 16-bit value
        {-1, 0, false, 0x0000FFFFu, 0xFFFF, 0},
        {2, 0x18001, false, 0x00010002u, 2, 1},  // the line keeps 15 bits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PackAnchorDragValue(c.paragraph, c.line, c.footer), c.packed) << c.paragraph;
        int32_t p = 0, l = 0;
        bool f = false;
        UnpackAnchorDragValue(c.packed, &p, &l, &f);
        EXPECT_EQ(p, c.paragraphBack);
        EXPECT_EQ(l, c.lineBack);
        EXPECT_EQ(f, c.footer);
    }
}

TEST(AnchorMarkers, SquareLeftOfTheColumnOrAtThePageCorner) {
    ScopedExactMeasurer exact;
    PagedView f;
    Document* doc = f.doc;
    ASSERT_GE(doc->body.areaCount, 2);
    GraphicsCanvas canvas(850, 1100);
    DeviceContext* dc = canvas.dc();
    const int32_t d = DeviceToLogicalHeight(dc, 20);

    // The page of a paragraph: the first and the last lie on the first and
    // the last page, one past the end nowhere.
    const int last = IndexOfParagraph(&doc->body, doc->body.areas[doc->body.areaCount - 1].lastParagraph);
    EXPECT_EQ(PageOfParagraph(&doc->body, 0), 0);
    EXPECT_EQ(PageOfParagraph(&doc->body, last), doc->body.areaCount - 1);
    EXPECT_EQ(PageOfParagraph(&doc->body, last + 1), -1);

    RECT r;
    int kind = -1;
    EXPECT_EQ(AnchorMarkerRect(doc, 0, dc, &r, &kind), 0) << "nothing selected";

    // A body anchor: left of the column of its paragraph's first line, on
    // the anchor's page only.
    const int secondPage = IndexOfParagraph(&doc->body, doc->body.areas[1].firstParagraph) + 1;
    const Paragraph* p = ParagraphAtIndex(&doc->body, secondPage);
    ASSERT_TRUE(p && p->runCount > 0);
    f.Select(0, secondPage, 1);
    ASSERT_EQ(AnchorMarkerRect(doc, 1, dc, &r, &kind), 1);
    EXPECT_EQ(kind, kMarkerOrdinary);
    const StoryArea& area = doc->body.areas[1];
    if ((p->runs[0].areaColumn >> 12) == 0) {
        EXPECT_EQ(r.left, std::max(area.insets[0] - d, 0));
    }
    EXPECT_EQ(r.top, p->runs[0].lineTop + 17);
    EXPECT_EQ(r.right - r.left, d * 8 / 10);
    EXPECT_EQ(r.bottom - r.top, d * 8 / 10);
    EXPECT_EQ(AnchorMarkerRect(doc, 0, dc, &r, &kind), 0) << "another page";
    // Painted: framed in black, white inside.
    canvas.Clear();
    ASSERT_EQ(AnchorMarkerRect(doc, 1, dc, &r, &kind), 1);
    ASSERT_EQ(PaintAnchorMarker(doc, 1, dc), 1);
    const int px = MapXToDevice(dc, r.left), py = MapYToDevice(dc, r.top);
    const int qx = MapXToDevice(dc, (r.left + r.right) / 2), qy = MapYToDevice(dc, (r.top + r.bottom) / 2);
    EXPECT_EQ(canvas.Pixel(px, py), RGB(0, 0, 0));
    EXPECT_EQ(canvas.Pixel(qx, qy), RGB(255, 255, 255));
    EXPECT_EQ(PaintAnchorMarker(doc, 0, dc), 0);
    f.Select(kMarkerAnchorFixed, secondPage, 1);
    ASSERT_EQ(AnchorMarkerRect(doc, 1, dc, &r, &kind), 1);
    EXPECT_EQ(kind, kMarkerFixed);

    // An object on a page: the corner at a tenth of the smaller margin.
    Section& s = doc->sections.items[doc->pages[1].section];
    s.marginLeft = 945;
    s.marginTop = 1200;
    f.Select(kMarkerAnchorOnPage, 0, 1);
    ASSERT_EQ(AnchorMarkerRect(doc, 1, dc, &r, &kind), 1);
    EXPECT_EQ(kind, kMarkerPageCorner);
    EXPECT_EQ(r.left, 94);
    EXPECT_EQ(r.top, 94);
    EXPECT_EQ(r.right, 94 + DeviceToLogicalWidth(dc, 32));

    // A header object in a section without a header frame: the corner too.
    f.Select(kMarkerAnchorHeaderFooter, 0, int16_t(doc->pages[1].section * 2));
    if (doc->sections.items[doc->pages[1].section].frameSetCount == 0) {
        ASSERT_EQ(AnchorMarkerRect(doc, 1, dc, &r, &kind), 1);
        EXPECT_EQ(kind, kMarkerPageCorner);
    }

    // While the marker is dragged it shows at the paragraph the drag points at.
    f.Select(0, secondPage, 1);
    f.view->mouseState = kMouseAnchorDrag;
    f.view->anchorDragValue = PackAnchorDragValue(0, 0, false);
    ASSERT_EQ(AnchorMarkerRect(doc, 0, dc, &r, &kind), 1);
    EXPECT_EQ(r.top, doc->body.first->runs[0].lineTop + 17);
    EXPECT_EQ(AnchorMarkerRect(doc, 1, dc, &r, &kind), 0);
    // Another mouse action of the view shows none; nor does a view that
    // paints while it scrolls by itself.
    f.view->mouseState = 3;
    EXPECT_EQ(AnchorMarkerRect(doc, 1, dc, &r, &kind), 0);
    f.view->mouseState = 0;
    f.view->flags |= kViewPaintActive | kViewAutoScrolling;
    EXPECT_EQ(AnchorMarkerRect(doc, 1, dc, &r, &kind), 0);
    f.view->flags &= ~(kViewPaintActive | kViewAutoScrolling);

    // A paragraph that holds an object by itself has no marker.
    Paragraph* own = ParagraphAtIndex(&doc->body, secondPage);
    own->flags |= kParaObject;
    EXPECT_EQ(AnchorMarkerRect(doc, 1, dc, &r, &kind), 0);
    own->flags &= uint16_t(~kParaObject);
}

// The view's page painting shows the marker of the object selected in
// object mode, on the anchor's page only, through the hook the shell fills.
TEST(AnchorMarkers, ThePagePaintingShowsTheSelectedObjectsMarker) {
    ScopedExactMeasurer exact;
    PagedView f;
    Document* doc = f.doc;
    ASSERT_GE(doc->body.areaCount, 2);
    LoadBuiltInColours();
    auto& hooks = GetDrawingHostViewHooks();
    const auto saved = hooks.paintAnchorMarker;
    hooks.paintAnchorMarker = PaintAnchorMarker;
    const int anchorPara = IndexOfParagraph(&doc->body, doc->body.areas[1].firstParagraph) + 1;
    f.Select(0, anchorPara, 1);
    f.view->objectMode = 1;
    f.view->windowless = 1;
    GraphicsCanvas canvas(900, 1150, 1200, 96);
    DeviceContext* dc = canvas.dc();
    PrepareViewDC(dc, f.view);
    RECT r = {};
    int kind = -1;
    for (int page = 0; page < 2; ++page) {
        f.view->scrollY = doc->pages[page].y - 120;
        canvas.Clear();
        FillViewBackground(f.view, dc);
        DrawPage(f.view, dc, page, kPaintWindow, 0);
        // The page painting leaves the context mapped to the page.
        ASSERT_EQ(AnchorMarkerRect(doc, 1, dc, &r, &kind), 1);
        const int px = MapXToDevice(dc, r.left), py = MapYToDevice(dc, r.top);
        const int qx = MapXToDevice(dc, (r.left + r.right) / 2), qy = MapYToDevice(dc, (r.top + r.bottom) / 2);
        if (page == 1) {
            canvas.SavePng(L"docstruct/anchor_marker_page.png");
            EXPECT_EQ(canvas.Pixel(px, py), RGB(0, 0, 0)) << "the frame";
            EXPECT_EQ(canvas.Pixel(qx, qy), RGB(255, 255, 255)) << "the inside";
        } else {
            EXPECT_NE(canvas.Pixel(px, py), RGB(0, 0, 0)) << "no marker on another page";
        }
    }
    // Out of object mode the page shows none.
    f.view->objectMode = 0;
    canvas.Clear();
    FillViewBackground(f.view, dc);
    DrawPage(f.view, dc, 1, kPaintWindow, 0);
    EXPECT_NE(canvas.Pixel(MapXToDevice(dc, r.left), MapYToDevice(dc, r.top)), RGB(0, 0, 0));
    hooks.paintAnchorMarker = saved;
}

TEST(AnchorDrag, TheReleaseMovesTheAnchorAndKeepsTheObjectsPlace) {
    ScopedExactMeasurer exact;
    PagedView f;
    Document* doc = f.doc;
    ASSERT_GE(doc->body.areaCount, 3);
    DrawingPage* layer = BodyDrawingPage(doc);
    ASSERT_TRUE(layer);
    DrawObject* box = CreateDrawObject(kTypeRectangle, 0);
    ASSERT_TRUE(box);
    if (!box->hostItemData) box->hostItemData = AllocMem(sizeof(ObjectAnchor));
    box->hostItem = f.host;
    AddDrawingObject(layer, box);
    box->Release();  // the layer's reference stays
    auto* anchor = AnchorOfItemData(box->hostItemData);
    const int first = IndexOfParagraph(&doc->body, doc->body.areas[1].firstParagraph) + 1;
    *anchor = {};
    anchor->paragraph = int16_t(first);
    anchor->page = 1;
    anchor->horizontalMode = anchor->verticalMode = 1;
    anchor->horizontalReference = anchor->verticalReference = 2;  // from the anchor paragraph
    anchor->x = 3000;
    anchor->y = 4000;
    GetCurrentLayerSelection(f.view)->selected = f.host;

    // Pressed on the marker: the drag shows the object's own anchor.
    const PagePosition onPage1 = {&doc->body, 1, 100, 100};
    StartAnchorDrag(f.view, onPage1);
    EXPECT_EQ(f.view->mouseState, kMouseAnchorDrag);
    EXPECT_EQ(f.view->anchorDragValue, PackAnchorDragValue(first, 0, false));
    EXPECT_NE(doc->stateFlags & 0x100, 0u);

    // Over the first line of the second paragraph of page 3.
    const Paragraph* target = doc->body.areas[2].firstParagraph->next;
    ASSERT_TRUE(target && target->runCount > 0);
    const int targetIndex = IndexOfParagraph(&doc->body, target);
    const TextRun& line = target->runs[0];
    const PagePosition over = {&doc->body, 2, line.x + 20, line.lineTop + 10};
    TrackAnchorDrag(f.view, over);
    EXPECT_EQ(f.view->anchorDragValue, PackAnchorDragValue(targetIndex, 0, false));
    EXPECT_EQ(f.view->anchorDragPage, 2);
    EXPECT_EQ(anchor->paragraph, first) << "the anchor changes only at the release";

    FinishAnchorDrag(f.view, over);
    EXPECT_EQ(anchor->paragraph, targetIndex);
    EXPECT_EQ(anchor->page, 2);
    EXPECT_EQ(anchor->horizontalOffset, 3000 - line.leftBound);
    EXPECT_EQ(anchor->verticalOffset, 4000 - line.lineTop);
    EXPECT_EQ(doc->stateFlags & 0x100, 0u);

    // A release over the anchor it already has changes nothing.
    const ObjectAnchor before = *anchor;
    StartAnchorDrag(f.view, over);
    FinishAnchorDrag(f.view, over);
    EXPECT_EQ(anchor->horizontalOffset, before.horizontalOffset);
    EXPECT_EQ(anchor->paragraph, before.paragraph);
    f.view->mouseState = 0;
    box->hostItem = nullptr;
    DeleteDrawingObject(layer, box);
}
