// Objects that stand on a page rather than in the text, on a real window:
// a drawing object anchored to its page is dragged onto another page, and
// the header/footer objects of the page's section are hit, selected and
// moved in page view.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "base/int_math.h"
#include "controls/strip_commands.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/undo_records.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "drawing/object_hit.h"
#include "drawing/object_mode.h"
#include "shapes/shape.h"
#include "tests/support/drawn_shapes.h"
#include "tests/support/editing_host.h"
#include "layout/positioned_object_anchors.h"
#include "layout/positioned_object_position.h"
#include "nativefmt/load_dispatch.h"
#include "shell/document_activation.h"
#include "docmodel/document_heaps.h"
#include "view/document_life.h"
#include "controls/frame_strips.h"
#include "docstruct/header_footer_sets.h"
#include "tests/support/document_loading.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/paged_documents.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "tests/view/view_window_fixture.h"
#include "view/view_cursor.h"
#include "view/view_hit_test.h"
#include "view/view_messages.h"
#include "view/view_objects.h"
#include "view/view_record.h"

namespace {

constexpr COLORREF kPageObjectFill = RGB(40, 160, 60);
constexpr COLORREF kHeaderObjectFill = RGB(200, 60, 200);
constexpr uint16_t kInFront = 0x8000;

// Small pages (4 inches high) so that two show in the window, a shape in
// front of the text anchored to page 0, and a shape on the section's
// header/footer layer in the top margin of every page.
struct PageObjectDocument {
    Document* doc = NewDocument(nullptr, 0);
    std::vector<InlineObject> hosts = std::vector<InlineObject>(2);
    InlineObject* pageObject = &hosts[0];
    InlineObject* headerObject = &hosts[1];

    PageObjectDocument() {
        Section& s = doc->sections.items[0];
        s.pageWidth = 7200;
        s.pageHeight = 4800;
        s.marginLeft = s.marginRight = s.marginTop = s.marginBottom = 600;
        for (int i = 0; i < 40; ++i)
            AppendTestParagraph(doc, &doc->body, Units(L"Text of the small pages under the objects"));
        doc->objectLayer = NewDrawingPage();
        Box(pageObject, {1200, 1200, 2400, 2400}, uint16_t(kObjectHostItem | kInFront));
        pageObject->placementFlags = kHostPageAnchored;
        pageObject->placementPage = 0;
        pageObject->placementParagraph = 0;
        const int32_t h[3] = {kAlignStart, kRefPage, 1200}, v[3] = {kAlignStart, kRefPage, 1200};
        for (int i = 0; i < 3; ++i) {
            pageObject->horizontalSpec[i] = h[i];
            pageObject->verticalSpec[i] = v[i];
        }
        Add(doc->objectLayer, pageObject, kPageObjectFill);
        // One header/footer set without frames: the page shows its slot.
        s.frameSets = static_cast<HeaderFooterSet*>(AllocDocumentBlock(doc, sizeof(HeaderFooterSet)));
        s.frameSets[0] = HeaderFooterSet{};
        s.frameSetCount = 1;
        s.objectLayer = NewDrawingPage();
        Box(headerObject, {3600, 100, 4800, 500}, uint16_t(kObjectHostItem | kInFront));
        headerObject->headerKind = 0;
        const int32_t hh[3] = {kAlignStart, kRefPage, 3600}, hv[3] = {kAlignStart, kRefPage, 100};
        for (int i = 0; i < 3; ++i) {
            headerObject->horizontalSpec[i] = hh[i];
            headerObject->verticalSpec[i] = hv[i];
        }
        Add(s.objectLayer, headerObject, kHeaderObjectFill);
        LayOutAllPages(doc);
    }
    static void Box(InlineObject* host, RECT box, uint16_t flags) {
        *host = InlineObject{};
        host->type = kObjectRectangle;
        host->flags = flags;
        host->x = box.left;
        host->y = box.top;
        host->width = box.right - box.left;
        host->height = box.bottom - box.top;
    }
    static void Add(DrawingPage* layer, InlineObject* host, COLORREF fill) {
        Shape* shape = NewTestShape({0, 0, 1000, 1000}, fill);
        shape->hostItem = host;
        AddDrawingObject(layer, shape);
        shape->Release();
    }
};

LPARAM At(POINT p) { return MAKELPARAM(p.x, p.y); }

}  // namespace

class ViewPageObjects : public ::testing::Test {
protected:
    EditingHostScope editing;
    PageObjectDocument d;
    ViewWindowFixture w{d.doc, 900, 700};
    View* view = w.view();

    // A point of a page (document units) in window pixels.
    POINT Pixel(int page, int32_t x, int32_t y) const {
        const int32_t wy = view->document->pages[page].y + y - view->scrollY;
        return {LONG(MulDivRound(x - view->scrollX, 96, 1200)), LONG(MulDivRound(wy, 96, 1200))};
    }
    void Click(POINT p) {
        SendMessageW(view->window, WM_LBUTTONDOWN, MK_LBUTTON, At(p));
        SendMessageW(view->window, WM_LBUTTONUP, 0, At(p));
    }
    void Drag(POINT from, POINT to) {
        SendMessageW(view->window, WM_LBUTTONDOWN, MK_LBUTTON, At(from));
        SendMessageW(view->window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((from.x + to.x) / 2, (from.y + to.y) / 2));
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
    // The window starts at the first line of text: the top margin comes
    // into sight.
    void ShowPageTop() {
        view->scrollY = view->document->pages[0].y - 240;
        InvalidateRect(view->window, nullptr, FALSE);
    }
    LayerSelection* SectionSelection() const {
        return static_cast<LayerSelection*>(GetViewDrawingLayer(view, 0, 0));
    }
};

// The selected object anchored to page 0 is dragged onto page 1: it keeps
// the grabbed point under the mouse, is anchored to page 1 from then on
// (a new layout leaves it there), and one undo step takes it back.
TEST_F(ViewPageObjects, APageObjectIsDraggedOntoAnotherPage) {
    ASSERT_NE(view, nullptr);
    ASSERT_GE(d.doc->pageCount, 2);
    InlineObject* o = d.pageObject;
    // Taken beside its middle, where the selected shape's rotation pivot is.
    const POINT grab = Pixel(0, 1500, 1500);
    ASSERT_EQ(PixelAt(grab), kPageObjectFill);
    Click(grab);
    ASSERT_EQ(view->editMode, 1);
    ASSERT_EQ(view->selectedFrame, o);
    EXPECT_EQ(view->drawingLayerSection, -1);

    // A 3-pixel move is no drag.
    Drag(grab, {grab.x + 3, grab.y + 2});
    EXPECT_EQ(o->placementPage, 0);
    EXPECT_EQ(o->x, 1200);
    EXPECT_EQ(o->y, 1200);
    EXPECT_EQ(d.doc->modified, 0);

    const POINT drop = Pixel(1, 3600, 2400);
    const HitResult from = HitTestViewPoint(view, grab.x, grab.y), to = HitTestViewPoint(view, drop.x, drop.y);
    ASSERT_EQ(to.page, 1);
    Drag(grab, drop);
    EXPECT_EQ(view->tool, 0);
    const int32_t x = 1200 + to.x - from.x, y = 1200 + to.y - from.y;
    EXPECT_EQ(o->placementPage, 1);
    EXPECT_EQ(o->x, x);
    EXPECT_EQ(o->y, y);
    EXPECT_EQ(o->placementParagraph, 1);
    EXPECT_EQ(o->horizontalSpec[1], kRefPage);
    EXPECT_EQ(o->horizontalSpec[2], x);
    EXPECT_EQ(o->verticalSpec[2], y);
    EXPECT_NE(d.doc->modified, 0);
    // Drawn where it was dropped (the grabbed point, 300 units into it).
    EXPECT_EQ(PixelAt(Pixel(1, x + 300, y + 300)), kPageObjectFill);
    EXPECT_NE(PixelAt(Pixel(0, 1300, 1300)), kPageObjectFill);
    w.SaveInnerPng(L"view_page_object_moved.png");

    LayOutAllPages(d.doc);
    EXPECT_EQ(o->placementPage, 1);
    EXPECT_EQ(o->x, x);
    EXPECT_EQ(o->y, y);

    ASSERT_EQ(RunUndoRedo(view, 1), 1);
    EXPECT_EQ(o->placementPage, 0);
    EXPECT_EQ(o->x, 1200);
    EXPECT_EQ(o->y, 1200);
    EXPECT_EQ(o->placementParagraph, 0);
    EXPECT_EQ(o->horizontalSpec[2], 1200);
    ASSERT_EQ(RunUndoRedo(view, 0), 1);
    EXPECT_EQ(o->placementPage, 1);
    EXPECT_EQ(o->x, x);
}

// A handle of the selected page object still sizes it on its page.
TEST_F(ViewPageObjects, AHandleOfAPageObjectSizesIt) {
    ASSERT_NE(view, nullptr);
    InlineObject* o = d.pageObject;
    Click(Pixel(0, 1800, 1800));
    ASSERT_EQ(view->selectedFrame, o);
    // The corner goes where the mouse is let go (500 x 250 units on, to
    // the pixel).
    const POINT corner = Pixel(0, 2400, 2400), release = {corner.x + 40, corner.y + 20};
    const HitResult to = HitTestViewPoint(view, release.x, release.y);
    ASSERT_EQ(to.page, 0);
    EXPECT_NEAR(to.x, 2400 + 500, 13);
    EXPECT_NEAR(to.y, 2400 + 250, 13);
    Drag(corner, release);
    EXPECT_EQ(o->placementPage, 0);
    EXPECT_EQ(o->x, 1200);
    EXPECT_EQ(o->y, 1200);
    EXPECT_EQ(o->width, to.x - 1200);
    EXPECT_EQ(o->height, to.y - 1200);
}

// The objects of the section's header/footer layer answer in page view,
// unless the document keeps that layer to the header/footer view.
TEST_F(ViewPageObjects, HeaderLayerObjectsAnswerInPageView) {
    ASSERT_NE(view, nullptr);
    ShowPageTop();
    struct Case {
        const char* name;
        int32_t x, y;
        uint16_t options;
        int answer;
        InlineObject* object;
    } cases[] = {
        {"the header layer's shape", 4200, 300, 0, kObjectAnswerInFront, d.headerObject},
        {"the page object", 1800, 1800, 0, kObjectAnswerInFront, d.pageObject},
        {"beside both in the margin", 2400, 300, 0, kObjectAnswerText, nullptr},
        {"the header layer kept to its own view", 4200, 300, 0x100, kObjectAnswerText, nullptr},
    };
    const uint16_t options = d.doc->optionsB;
    for (const Case& c : cases) {
        d.doc->optionsB = uint16_t(options | c.options);
        const POINT p = Pixel(0, c.x, c.y);
        const HitResult hit = HitTestViewPoint(view, p.x, p.y);
        InlineObject* object = nullptr;
        EXPECT_EQ(HitTestViewObjects(view, hit, 0, &object), c.answer) << c.name;
        EXPECT_EQ(object, c.object) << c.name;
        EXPECT_EQ(view->drawingLayerSection, -1) << c.name << ": no switch asked for";
    }
    d.doc->optionsB = options;
}

// A click on the header layer's shape makes that layer current and
// selects the shape there; a drag moves it (one undo step); a click on a
// body object goes back to the body layer and drops the other selection.
TEST_F(ViewPageObjects, HeaderLayerObjectsAreSelectedAndMoved) {
    ASSERT_NE(view, nullptr);
    ShowPageTop();
    InlineObject* h = d.headerObject;
    // Taken beside its middle, where the selected shape's rotation pivot is.
    const POINT middle = Pixel(0, 3900, 300);
    ASSERT_EQ(PixelAt(middle), kHeaderObjectFill);
    Click(middle);
    EXPECT_EQ(view->editMode, 1);
    EXPECT_EQ(view->drawingLayerSection, 0);
    EXPECT_EQ(view->selectedFrame, h);
    ASSERT_NE(SectionSelection(), nullptr);
    EXPECT_EQ(SectionSelection()->selected, h);
    // Its handles are painted on the page: one at the top-left corner.
    EXPECT_TRUE(w.ColourNear(Pixel(0, 3600, 100), 4, RGB(0, 0, 0)));

    Drag(middle, {middle.x + 40, middle.y + 20});
    EXPECT_EQ(h->x, 3600 + 500);
    EXPECT_EQ(h->y, 100 + 250);
    EXPECT_EQ(PixelAt(Pixel(0, 3900 + 500, 300 + 250)), kHeaderObjectFill);
    w.SaveInnerPng(L"view_header_layer_object_moved.png");
    ASSERT_EQ(RunUndoRedo(view, 1), 1);
    EXPECT_EQ(h->x, 3600);
    EXPECT_EQ(h->y, 100);

    Click(Pixel(0, 1800, 1800));
    EXPECT_EQ(view->drawingLayerSection, -1);
    EXPECT_EQ(view->selectedFrame, d.pageObject);
    EXPECT_EQ(SectionSelection()->selected, nullptr);
    EXPECT_FALSE(w.ColourNear(Pixel(0, 3600, 100), 4, RGB(0, 0, 0)));
}

// A Word file with a text box in its header: a click on the box in page
// view works in its text; in object mode it selects the box.
TEST(ViewPageObjectsCorpus, AHeaderTextBoxOfAWordFileIsHitAndSelected) {
    ShippedTexts texts;
    Document* doc = LoadFileIntoNewDocument(CorpusPath(L"doc\\poi_test-fields.doc"));
    if (!doc) GTEST_SKIP() << "corpus file absent";
    ViewWindowFixture w(doc, 1000, 800);
    View* view = w.view();
    ASSERT_NE(view, nullptr);
    RunIdleLayout(view);
    ASSERT_GT(doc->pageCount, 0);
    const int section = doc->pages[0].section;
    ASSERT_GE(section, 0);
    DrawingPage* layer = doc->sections.items[section].objectLayer;
    ASSERT_NE(layer, nullptr);
    // The first text box of the page's slot.
    InlineObject* box = nullptr;
    for (int32_t i = 0; i < layer->count && !box; ++i) {
        InlineObject* host = layer->objects[i] ? layer->objects[i]->hostItem : nullptr;
        if (host && host->type == kObjectFrame && host->headerKind == 0 && host->width > 600) box = host;
    }
    ASSERT_NE(box, nullptr) << "no header text box";
    // A point inside the box, left of its middle (the window may scroll to
    // the caret between the clicks).
    auto inBox = [&] {
        const int32_t wy = doc->pages[0].y + box->y + box->height / 2 - view->scrollY;
        return POINT{LONG(MulDivRound(box->x + 300 - view->scrollX, 96, 1200)), LONG(MulDivRound(wy, 96, 1200))};
    };
    POINT p = inBox();
    SendMessageW(view->window, WM_LBUTTONDOWN, MK_LBUTTON, At(p));
    SendMessageW(view->window, WM_LBUTTONUP, 0, At(p));
    EXPECT_EQ(view->drawingLayerSection, section);
    EXPECT_EQ(view->editMode, 0);
    ASSERT_NE(view->story, nullptr);
    EXPECT_EQ(view->story, static_cast<FrameObject*>(box)->story);
    w.SaveInnerPng(L"view_corpus_header_box_caret.png");

    // In object mode the same click selects the box on the section's
    // layer, handles and all.
    ASSERT_EQ(SetViewEditMode(view, kCommandObjectMode, false), 1);
    p = inBox();
    SendMessageW(view->window, WM_LBUTTONDOWN, MK_LBUTTON, At(p));
    SendMessageW(view->window, WM_LBUTTONUP, 0, At(p));
    EXPECT_EQ(view->editMode, 1);
    EXPECT_EQ(view->drawingLayerSection, section);
    EXPECT_EQ(view->selectedFrame, box);
    w.SaveInnerPng(L"view_corpus_header_box_selected.png");
}

// In object mode the status strip shows the pointer's place on its page:
// the same point of two pages reads the same.
TEST_F(ViewPageObjects, ObjectModeShowsThePointersPlaceOnItsPage) {
    ASSERT_NE(view, nullptr);
    ShippedTexts texts;
    Click(Pixel(0, 1800, 1800));
    ASSERT_EQ(view->editMode, 1);
    auto placeAt = [&](POINT p) {
        SendMessageW(view->window, WM_MOUSEMOVE, 0, At(p));
        wchar_t text[kStripTextUnits] = L"";
        BroadcastStripCommand(7767, WM_GETTEXT, reinterpret_cast<intptr_t>(text));
        return std::wstring(text);
    };
    // Across and down, as read back (a pixel apart at most).
    auto numbers = [](const std::wstring& text) {
        double a = -1, b = -1;
        swscanf(text.c_str(), L"%lf, %lf", &a, &b);
        return std::pair<double, double>(a, b);
    };
    const auto first = numbers(placeAt(Pixel(0, 3000, 2400))), second = numbers(placeAt(Pixel(1, 3000, 2400)));
    EXPECT_GT(first.first, 0);
    EXPECT_GT(first.second, 0);
    EXPECT_EQ(first.first, second.first);
    EXPECT_NEAR(first.second, second.second, 0.04);
    const auto lower = numbers(placeAt(Pixel(0, 3000, 3600)));
    EXPECT_GT(lower.second, first.second + 0.5);
}

// In object mode, resting the pointer beside the selected object names it
// in the status line.
TEST_F(ViewPageObjects, ObjectModeNamesTheSelectedObjectInTheStatusLine) {
    ASSERT_NE(view, nullptr);
    ShippedTexts texts;
    Click(Pixel(0, 1800, 1800));
    ASSERT_EQ(view->editMode, 1);
    wcscpy(d.pageObject->name, L"Logo");
    SetItemTextOnStrips(1, intptr_t(L"before"), 0);
    SendMessageW(view->window, WM_MOUSEMOVE, 0, At(Pixel(0, 4800, 3600)));
    EXPECT_STREQ(LastItemTextOnStrips(1), L"Selected: Logo");
}
