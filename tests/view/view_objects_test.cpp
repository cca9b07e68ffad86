// Object mode on a real window: drawing objects of the body layer picked,
// moved and sized with mouse messages, the text keeping what lies on its
// lines, and the way back to the text.
#include <gtest/gtest.h>

#include <vector>

#include "base/int_math.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/undo_records.h"
#include "docstruct/header_footer_sets.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "drawing/object_hit.h"
#include "drawing/objects/drawing_page.h"
#include "layout/field_text_header_footer.h"
#include "layout/positioned_object_position.h"
#include "shapes/shape.h"
#include "tests/support/drawn_shapes.h"
#include "tests/support/editing_host.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/paged_documents.h"
#include "tests/view/view_window_fixture.h"
#include "view/view_cursor.h"
#include "view/view_hit_test.h"
#include "drawing/text_host/drawing_anchors.h"
#include "view/view_drawing_tools.h"
#include "view/view_objects.h"

namespace {

constexpr COLORREF kFront = RGB(40, 160, 60);
constexpr COLORREF kBehind = RGB(250, 220, 120);
constexpr uint16_t kInFront = 0x8000;

// A short first line with a shape behind it that reaches past its end, a
// shape in front of the text lower on the page, and more text.
struct ObjectDocument {
    Document* doc = NewDocument(nullptr, 0);
    Paragraph* first = nullptr;
    std::vector<InlineObject> hosts = std::vector<InlineObject>(2);
    InlineObject* behind = &hosts[0];
    InlineObject* front = &hosts[1];

    ObjectDocument() {
        first = AppendTestParagraph(doc, &doc->body, Units(L"Short line"));
        for (int i = 0; i < 12; ++i)
            AppendTestParagraph(doc, &doc->body, Units(L"Text of the page under and beside the drawing objects"));
        LayOutAllPages(doc);
        doc->objectLayer = NewDrawingPage();
        const TextRun& r = first->runs[0];
        Add(behind, {r.x, r.lineTop, r.x + 6000, r.lineTop + r.lineHeight}, kBehind, 0);
        Add(front, {2400, 4800, 4800, 6000}, kFront, kInFront);
    }
    void Add(InlineObject* host, RECT box, COLORREF fill, uint16_t flags) {
        *host = InlineObject{};
        host->type = kObjectRectangle;
        host->flags = uint16_t(kObjectHostItem | flags);
        host->x = box.left;
        host->y = box.top;
        host->width = box.right - box.left;
        host->height = box.bottom - box.top;
        host->placementPage = 0;
        // Measured from the page's edges, so that a new layout puts the
        // object where it stands.
        const int32_t across[3] = {kAlignStart, kRefPage, box.left}, down[3] = {kAlignStart, kRefPage, box.top};
        for (int i = 0; i < 3; ++i) {
            host->horizontalSpec[i] = across[i];
            host->verticalSpec[i] = down[i];
        }
        Shape* shape = NewTestShape({0, 0, 1000, 1000}, fill);
        shape->hostItem = host;
        AddDrawingObject(doc->objectLayer, shape);
        shape->Release();
    }
};

LPARAM At(POINT p) { return MAKELPARAM(p.x, p.y); }

bool Same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != 0; }

}  // namespace

class ViewObjects : public ::testing::Test {
protected:
    // The program keeps documents read-only: shapes are picked and moved
    // only where the host lets them be edited.
    EditingHostScope editing;
    ObjectDocument d;
    ViewWindowFixture w{d.doc, 900, 700};
    View* view = w.view();

    // A point of page 0 (document units) in window pixels.
    POINT Pixel(int32_t x, int32_t y) const {
        const int32_t wy = view->document->pages[0].y + y - view->scrollY;
        return {LONG(MulDivRound(x - view->scrollX, 96, 1200)), LONG(MulDivRound(wy, 96, 1200))};
    }
    void Click(POINT p, WPARAM keys = 0) {
        SendMessageW(view->window, WM_LBUTTONDOWN, MK_LBUTTON | keys, At(p));
        SendMessageW(view->window, WM_LBUTTONUP, keys, At(p));
    }
    void Drag(POINT from, POINT to) {
        SendMessageW(view->window, WM_LBUTTONDOWN, MK_LBUTTON, At(from));
        SendMessageW(view->window, WM_MOUSEMOVE, MK_LBUTTON, At(to));
        SendMessageW(view->window, WM_LBUTTONUP, 0, At(to));
    }
    COLORREF PixelAt(POINT p) const {
        UpdateWindow(view->window);
        int width = 0, height = 0;
        const std::vector<COLORREF> pixels = w.Pixels(&width, &height);
        if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height) return CLR_INVALID;
        return pixels[size_t(p.y) * size_t(width) + size_t(p.x)];
    }
    RECT Box(const InlineObject* host) const { return HostItemBox(host); }
    // The point of page 0 a window pixel stands for.
    POINT PagePoint(POINT pixel) const {
        return {LONG(ScaleSigned(pixel.x, 1200, 96) + view->scrollX),
                LONG(ScaleSigned(pixel.y, 1200, 96) + view->scrollY - view->document->pages[0].y)};
    }
    // A selection handle is drawn around the point: its black outline.
    bool HandleAround(POINT p) const { return w.ColourNear(p, 4, RGB(0, 0, 0)); }
};

// Which layer a point belongs to, by view mode and object selection.
TEST_F(ViewObjects, PointsAnswerTheirLayer) {
    ASSERT_NE(view, nullptr);
    const TextRun& r = d.first->runs[0];
    struct Case {
        const char* name;
        int32_t x, y;
        uint32_t options;  // view options (2: objects first)
        int answer;
        InlineObject* object;
        int mode;  // ClassifyClick
    } cases[] = {
        {"a shape in front of the text", 3600, 5400, 0, kObjectAnswerInFront, d.front, 1},
        {"on the text over a shape behind it", r.x + r.width / 2, r.lineTop + r.lineHeight / 2, 0,
         kObjectAnswerText, nullptr, 0},
        {"a shape behind the text, beside the line", r.x + 5000, r.lineTop + r.lineHeight / 2, 0,
         kObjectAnswerBehind, d.behind, 1},
        {"the text, objects first", r.x + r.width / 2, r.lineTop + r.lineHeight / 2, 2, kObjectAnswerBehind,
         d.behind, 1},
        {"nothing there, objects first", 600, 9000, 2, kObjectAnswerText, nullptr, 1},
    };
    for (const Case& c : cases) {
        view->viewOptions = c.options;
        const POINT p = Pixel(c.x, c.y);
        const HitResult hit = HitTestViewPoint(view, p.x, p.y);
        InlineObject* object = nullptr;
        EXPECT_EQ(HitTestViewObjects(view, hit, 0, &object), c.answer) << c.name;
        EXPECT_EQ(object, c.object) << c.name;
        EXPECT_EQ(ClassifyClick(view, c.answer, object), c.mode) << c.name;
    }
    view->viewOptions = 0;
    // Page view tests the body layer, comments and page-anchored objects;
    // the text wins on its lines.
    d.doc->viewMode = 0;
    const uint32_t page = ComputeObjectHitFlags(view, 1);
    EXPECT_EQ(page & (kObjectHitBody | kObjectHitTextWins | kObjectHitPageAnchored | kObjectHitComments),
              kObjectHitBody | kObjectHitTextWins | kObjectHitPageAnchored | kObjectHitComments);
    d.doc->viewMode = 1;
    EXPECT_EQ(ComputeObjectHitFlags(view, 1) & (kObjectHitBody | kObjectHitTextWins), 0u);
    d.doc->viewMode = 0;
}

TEST_F(ViewObjects, PressSelectsDragMovesHandlesSize) {
    ASSERT_NE(view, nullptr);
    const POINT middle = Pixel(3600, 5400);
    ASSERT_EQ(PixelAt(middle), kFront);
    Click(middle);
    EXPECT_EQ(view->editMode, 1);
    EXPECT_EQ(view->selectedFrame, d.front);
    EXPECT_EQ(view->cursorKind, kCursorNone);
    // The handles are painted: one at the top-left corner.
    EXPECT_TRUE(HandleAround(Pixel(2400, 4800)));

    // A 3-pixel move is no drag: the object stays. Drags take the object
    // beside its middle, where the selected shape's rotation pivot is.
    const RECT before = Box(d.front);
    const POINT grab = Pixel(3000, 5100);
    Drag(grab, {grab.x + 3, grab.y + 2});
    EXPECT_TRUE(Same(before, Box(d.front)));
    EXPECT_EQ(d.doc->modified, 0);

    // A drag moves it by the mouse's way (40 x 20 pixels = 500 x 250 units).
    Drag(grab, {grab.x + 40, grab.y + 20});
    RECT moved = before;
    OffsetRect(&moved, 500, 250);
    EXPECT_TRUE(Same(moved, Box(d.front)));
    EXPECT_NE(d.doc->modified, 0);
    EXPECT_EQ(PixelAt(Pixel(moved.right - 100, moved.bottom - 100)), kFront);
    EXPECT_NE(PixelAt(Pixel(before.left + 100, before.top + 100)), kFront);

    // The bottom-right handle sizes it: the corner goes where the mouse is
    // let go (1000 x 500 units on, to the pixel); the top-left one pulled
    // past the opposite corner folds the box down to that corner's side.
    const POINT corner = PagePoint(Pixel(moved.right + 1000, moved.bottom + 500));
    Drag(Pixel(moved.right, moved.bottom), Pixel(moved.right + 1000, moved.bottom + 500));
    const RECT sized = {moved.left, moved.top, corner.x, corner.y};
    EXPECT_TRUE(Same(sized, Box(d.front)));
    const POINT past = PagePoint(Pixel(sized.right + 500, sized.top + 250));
    Drag(Pixel(sized.left, sized.top), Pixel(sized.right + 500, sized.top + 250));
    const RECT turned = {sized.right, past.y, sized.right, sized.bottom};
    EXPECT_TRUE(Same(turned, Box(d.front)));
    w.SaveInnerPng(L"view_objects_sized.png");

    // A click on the text goes back to it with the caret there.
    const TextRun& r = d.first->runs[0];
    Click(Pixel(r.x + r.width / 2, r.lineTop + r.lineHeight / 2));
    EXPECT_EQ(view->editMode, 0);
    EXPECT_EQ(view->selectedFrame, nullptr);
    EXPECT_EQ(view->cursorKind, kCursorCaret);
    EXPECT_EQ(view->cursor.pos.paragraph, d.first);
    EXPECT_FALSE(HandleAround(Pixel(turned.left, turned.top)));
}

// Each drag is one undo step, whatever the number of moves in it: undo
// puts the boxes back in turn, redo does the drag again.
TEST_F(ViewObjects, EachMoveOrSizeIsOneUndoStep) {
    ASSERT_NE(view, nullptr);
    const POINT middle = Pixel(3600, 5400);
    Click(middle);
    ASSERT_EQ(view->selectedFrame, d.front);
    const RECT start = Box(d.front);
    // Beside the middle, where the selected shape's rotation pivot is.
    const POINT grab = Pixel(3000, 5100);
    SendMessageW(view->window, WM_LBUTTONDOWN, MK_LBUTTON, At(grab));
    for (int step = 1; step <= 4; ++step)
        SendMessageW(view->window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(grab.x + 10 * step, grab.y + 5 * step));
    SendMessageW(view->window, WM_LBUTTONUP, 0, MAKELPARAM(grab.x + 40, grab.y + 20));
    const RECT moved = Box(d.front);
    ASSERT_FALSE(Same(moved, start));
    Drag(Pixel(moved.right, moved.bottom), Pixel(moved.right + 1000, moved.bottom + 500));
    const RECT sized = Box(d.front);
    ASSERT_FALSE(Same(sized, moved));

    ASSERT_EQ(RunUndoRedo(view, 1), 1);
    EXPECT_TRUE(Same(Box(d.front), moved));
    ASSERT_EQ(RunUndoRedo(view, 1), 1);
    EXPECT_TRUE(Same(Box(d.front), start));
    ASSERT_EQ(RunUndoRedo(view, 0), 1);
    EXPECT_TRUE(Same(Box(d.front), moved));
}

// With objects first a press beside every object keeps object mode and
// drops the selection; the shape behind the text is picked on its line.
TEST_F(ViewObjects, ObjectsFirstKeepsObjectMode) {
    ASSERT_NE(view, nullptr);
    view->viewOptions |= 2u;
    const TextRun& r = d.first->runs[0];
    Click(Pixel(r.x + r.width / 2, r.lineTop + r.lineHeight / 2));
    EXPECT_EQ(view->editMode, 1);
    EXPECT_EQ(view->selectedFrame, d.behind);
    Click(Pixel(600, 9000));
    EXPECT_EQ(view->editMode, 1);
    EXPECT_EQ(view->selectedFrame, nullptr);
    EXPECT_EQ(view->objectMode, 0);
}

// The selected object in sight scrolls nothing; scrolled out of the window
// it is brought back, and its box comes back in view points.
TEST_F(ViewObjects, TheSelectedObjectIsScrolledIntoSight) {
    ASSERT_NE(view, nullptr);
    Click(Pixel(3600, 5400));
    ASSERT_EQ(view->selectedFrame, d.front);
    const int32_t before = view->scrollY;
    POINT box[2] = {};
    EXPECT_EQ(ScrollSelectedDrawingIntoView(view, box), 1);
    EXPECT_EQ(view->scrollY, before);
    // The redraw bounds: the box with its outline.
    EXPECT_NEAR(box[0].x, 2400 - view->scrollX, 150);
    EXPECT_NEAR(box[0].y, view->document->pages[0].y + 4800 - view->scrollY, 150);
    EXPECT_NEAR(box[1].x - box[0].x, 2400, 300);

    // Far below the object: the window comes back to it.
    view->scrollY = view->document->pages[0].y + 40000;
    EXPECT_EQ(ScrollSelectedDrawingIntoView(view, nullptr), 1);
    const int32_t top = view->document->pages[0].y + 4800;
    EXPECT_LE(view->scrollY, top + 1200 / 96) << "the top in sight, to the pixel the window scrolls by";
    EXPECT_GT(view->scrollY + 700 * 1200 / 96, top + 1200);

    // Points of the view and of the page: beside every page nothing.
    PagePosition p;
    EXPECT_EQ(ViewPointToPagePosition(view, {2400 - view->scrollX, top - view->scrollY}, &p), 1);
    EXPECT_EQ(p.page, 0);
    EXPECT_EQ(p.x, 2400);
    EXPECT_EQ(p.y, 4800);
    EXPECT_EQ(ViewPointToPagePosition(view, {-5000 - view->scrollX, top - view->scrollY}, &p), 0) << "clamped";
    EXPECT_EQ(p.x, 0);
}

// A double click reaches the layer's drawing selection: on the selected
// shape's rotation pivot it puts the pivot back in the middle, and a
// polyline being drawn ends where it is double-clicked.
TEST_F(ViewObjects, DoubleClicksGoToTheDrawingSelection) {
    ASSERT_NE(view, nullptr);
    Click(Pixel(3600, 5400));
    ASSERT_EQ(view->selectedFrame, d.front);
    DrawObject* shape = FindObjectByHostItem(d.doc->objectLayer, d.front);
    ASSERT_NE(shape, nullptr);
    shape->pivotX = 0.5;
    shape->pivotY = -0.5;
    // Half the way from the middle to the top-right corner.
    const POINT pivot = Pixel(4200, 5100);
    SendMessageW(view->window, WM_LBUTTONDBLCLK, MK_LBUTTON, At(pivot));
    SendMessageW(view->window, WM_LBUTTONUP, 0, At(pivot));
    EXPECT_EQ(shape->pivotX, 0);
    EXPECT_EQ(shape->pivotY, 0);
    EXPECT_EQ(view->selectedFrame, d.front);

    // The strip's open polyline (command 27011) in the left margin.
    const int count = d.doc->objectLayer->count;
    ASSERT_EQ(SelectDrawingTool(view, 27011), 1);
    ASSERT_TRUE(ObjectCreationRunning(view));
    Click(Pixel(300, 9000));
    Click(Pixel(1200, 9600));
    SendMessageW(view->window, WM_LBUTTONDBLCLK, MK_LBUTTON, At(Pixel(600, 10800)));
    SendMessageW(view->window, WM_LBUTTONUP, 0, At(Pixel(600, 10800)));
    EXPECT_FALSE(ObjectCreationRunning(view));
    ASSERT_EQ(d.doc->objectLayer->count, count + 1);
}

// Every mouse message first lays the header and footer that serve the page
// under the pointer for that page: a pair last laid for another page would
// show that page's number and put its objects where they stand there.
TEST(ViewMousePages, EachMouseMessageLaysThePairOfThePageUnderIt) {
    EditingHostScope editing;
    Document* doc = BuildPagedDocument(8);
    AddPagedHeaders(doc);
    LayOutAllPages(doc);
    ASSERT_GE(doc->pageCount, 4);
    ViewWindowFixture w{doc, 900, 700};
    View* view = w.view();
    ASSERT_NE(view, nullptr);
    const int slot = GetPageHeaderSlot(doc, 1);
    ASSERT_GE(slot, 0);
    ASSERT_EQ(GetPageHeaderSlot(doc, 3), slot) << "the even pages share their pair";
    HeaderFooterSet& pair = doc->sections.items[doc->pages[1].section].frameSets[slot];
    // A point in the second page's text, the window scrolled to it.
    view->scrollY = doc->pages[1].y - 1200;
    const int32_t wy = doc->pages[1].y + 3000 - view->scrollY;
    const LPARAM at = MAKELPARAM(MulDivRound(3000 - view->scrollX, 96, 1200), MulDivRound(wy, 96, 1200));
    for (UINT message : {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP, WM_LBUTTONDBLCLK}) {
        RelayoutPageHeaderFooter(doc, 3);
        ASSERT_EQ(pair.lastPage, 3);
        SendMessageW(view->window, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, at);
        EXPECT_EQ(pair.lastPage, 1) << message;
    }
    SendMessageW(view->window, WM_LBUTTONUP, 0, at);
}
