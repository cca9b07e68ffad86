// Form controls in a document's window: a click on a check box toggles it
// through the page's drawing selection (the document stays read-only to the
// drawing module), the shape beside it is not dragged by the press, and a
// press beside the controls still selects objects as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/int_math.h"
#include "docmodel/document.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "drawing/forms/form_controls.h"
#include "drawing/object_mode.h"
#include "layout/positioned_object_anchors.h"
#include "layout/positioned_object_position.h"
#include "shapes/shape.h"
#include "shapes/shape_factory.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/drawn_shapes.h"
#include "tests/support/paged_documents.h"
#include "tests/support/editing_host.h"
#include "tests/view/view_window_fixture.h"
#include "view/view_cursor.h"
#include "view/view_objects.h"
#include "view/view_record.h"

namespace {

// Puts a shape and two check boxes on a document's drawing layer, shows it in a real window and
// sends mouse messages at points worked out from page units. ControlsDocument ties each object to
// a host record, and the tests read positions from those hosts and ticks from the controls. One
// test toggles the boxes; the other clicks and drags the shape, first read-only and then in an
// editing scope. Layout has to come before any click, because Pixel reads the page's position.
constexpr uint16_t kInFront = 0x8000;
constexpr COLORREF kShapeFill = RGB(40, 120, 200);

// Text with a shape and two check boxes in front of it on page 0.
struct ControlsDocument {
    Document* doc = NewDocument(nullptr, 0);
    // Objects keep pointers to these elements, so the vector is sized once and must not grow: a
    // reallocation would leave each hostItem dangling.
    std::vector<InlineObject> hosts = std::vector<InlineObject>(3);
    CheckBoxFormControl* first = nullptr;
    CheckBoxFormControl* second = nullptr;
    DrawObject* shape = nullptr;

    ControlsDocument() {
        for (int i = 0; i < 30; ++i)
            AppendTestParagraph(doc, &doc->body, Units(L"Form controls stand in front of this text"));
        doc->objectLayer = NewDrawingPage();
        shape = Add(&hosts[0], {1500, 1800, 4500, 3600}, NewTestShape({0, 0, 1000, 1000}, kShapeFill));
        first = static_cast<CheckBoxFormControl*>(Add(&hosts[1], {1500, 4200, 5100, 4560}, NewControl(L"Agreed")));
        second = static_cast<CheckBoxFormControl*>(Add(&hosts[2], {1500, 4800, 5100, 5160}, NewControl(L"Mailed")));
        LayOutAllPages(doc);
    }
    static DrawObject* NewControl(const wchar_t* caption) {
        auto* box = static_cast<CheckBoxFormControl*>(CreateDrawObject(kFormCheckBox, 0));
        box->caption.Assign(caption);
        box->attributes.fontHeight = 240;
        return box;
    }
    DrawObject* Add(InlineObject* host, RECT box, DrawObject* object) {
        *host = InlineObject{};
        host->type = kObjectRectangle;
        host->flags = uint16_t(kObjectHostItem | kInFront);
        host->x = box.left;
        host->y = box.top;
        host->width = box.right - box.left;
        host->height = box.bottom - box.top;
        host->placementPage = 0;
        host->placementFlags = kHostPageAnchored;
        host->placementParagraph = 0;
        // Both specs hold alignment, reference and offset in that order; the offset repeats the
        // host's x or y, so the two descriptions of the position agree.
        const int32_t h[3] = {kAlignStart, kRefPage, box.left}, v[3] = {kAlignStart, kRefPage, box.top};
        for (int i = 0; i < 3; ++i) {
            host->horizontalSpec[i] = h[i];
            host->verticalSpec[i] = v[i];
        }
        object->hostItem = host;
        object->SetBounds(box);
        AddDrawingObject(doc->objectLayer, object);
        // Gives up the creator's reference once the layer has the object; callers use the returned
        // pointer without owning it.
        object->Release();
        return object;
    }
};

LPARAM At(POINT p) { return MAKELPARAM(p.x, p.y); }

class ViewFormControls : public ::testing::Test {
protected:
    ControlsDocument d;
    // Declaration order matters: the window needs d.doc and view needs the window, and on teardown
    // the window goes before the hosts in d.
    ViewWindowFixture w{d.doc, 900, 700};
    View* view = w.view();

    POINT Pixel(int32_t x, int32_t y) const {
        // The page's own y is added because scrollY counts from the document's top, not the
        // page's. Units are 1200 to the inch against 96 pixels: unscrolled, x 1800 gives 1800 * 96
        // / 1200 = 144.
        const int32_t wy = view->document->pages[0].y + y - view->scrollY;
        return {LONG(MulDivRound(x - view->scrollX, 96, 1200)), LONG(MulDivRound(wy, 96, 1200))};
    }
    void Click(POINT p) {
        SendMessageW(view->window, WM_LBUTTONDOWN, MK_LBUTTON, At(p));
        SendMessageW(view->window, WM_LBUTTONUP, 0, At(p));
        // Paints at once, so whatever the click invalidated is drawn before a picture is saved.
        UpdateWindow(view->window);
    }
    void ShowPage() {
        InvalidateRect(view->window, nullptr, FALSE);
        UpdateWindow(view->window);
    }
};

TEST_F(ViewFormControls, ClickTogglesACheckBoxWithoutMovingIt) {
    ShowPage();
    w.SaveInnerPng(L"view-form-controls-before.png");
    const RECT before = {d.first->hostItem->x, d.first->hostItem->y, d.first->hostItem->x + d.first->hostItem->width,
                         d.first->hostItem->y + d.first->hostItem->height};
    ASSERT_EQ(0, d.first->checked);
    // The point is 300 units in from the box's left edge and halfway down, as 4380 lies midway
    // between 4200 and 4560.
    Click(Pixel(1800, 4380));
    EXPECT_EQ(1, d.first->checked);
    EXPECT_EQ(0, d.second->checked);
    EXPECT_EQ(before.left, d.first->hostItem->x);
    EXPECT_EQ(before.top, d.first->hostItem->y);
    EXPECT_EQ(nullptr, view->selectedFrame) << "the view's object selection is not taken";
    w.SaveInnerPng(L"view-form-controls-ticked.png");
    // The second box, then the first again.
    Click(Pixel(1800, 4980));
    // The first box has now gone 0, 1, 0, while the second went from 0 to 1 and stays there.
    Click(Pixel(1800, 4380));
    EXPECT_EQ(0, d.first->checked);
    EXPECT_EQ(1, d.second->checked);
    // The controls' presses went through the layer's drawing selection.
    auto* layer = static_cast<LayerSelection*>(GetViewDrawingLayer(view, -1, 0));
    ASSERT_NE(nullptr, layer);
    EXPECT_NE(nullptr, layer->editor);
}

// The document is read-only: a click on a shape shows it selected, but a
// drag leaves it where it is; an editing host lets the drag move it.
TEST_F(ViewFormControls, ShapesBesideTheControlsAreShownSelectedAndMovedOnlyWhereEditable) {
    ShowPage();
    const InlineObject* host = d.shape->hostItem;
    const int32_t x = host->x, y = host->y;
    auto drag = [&] {
        const POINT from = Pixel(2400, 2400);
        SendMessageW(view->window, WM_LBUTTONDOWN, MK_LBUTTON, At(from));
        // Moves 40 by 20 pixels, which is 40 * 1200 / 96 = 500 units across and 250 down.
        SendMessageW(view->window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x + 40, from.y + 20));
        SendMessageW(view->window, WM_LBUTTONUP, 0, MAKELPARAM(from.x + 40, from.y + 20));
        UpdateWindow(view->window);
    };
    Click(Pixel(3000, 2700));
    EXPECT_EQ(host, view->selectedFrame);
    drag();
    EXPECT_EQ(x, host->x);
    EXPECT_EQ(y, host->y);
    EXPECT_EQ(0, d.doc->modified);
    {
        // Editing lasts only until this block closes. The earlier drag left the shape in place, so
        // the same points still hit it.
        EditingHostScope editing;
        Click(Pixel(3000, 2700));
        EXPECT_EQ(host, view->selectedFrame);
        EXPECT_EQ(0, d.first->checked);
        drag();
        EXPECT_EQ(x + 500, host->x);
        EXPECT_EQ(y + 250, host->y);
        w.SaveInnerPng(L"view-form-controls-shape.png");
    }
}

}  // namespace
