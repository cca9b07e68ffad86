// The creation tool driven through a drawing selection: rectangles by
// click and drag (centred, squared), form controls at their default size,
// lines snapped to 45 degrees, polylines closed and ended, connectors glued,
// vertical text effects, and the cursors while a tool is armed.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <vector>

#include "drawing/draw_object.h"
#include "drawing/draw_undo.h"
#include "drawing/edit/creation_tool.h"
#include "drawing/edit/drawing_selection.h"
#include "drawing/forms/form_controls.h"
#include "drawing/host/tracking_records.h"
#include "drawing/objects/connector_object.h"
#include "drawing/objects/line_object.h"
#include "drawing/objects/text_effect.h"
#include "shapes/shape.h"
#include "shapes/shape_factory.h"
#include "tests/drawing/recording_host.h"
#include "tests/drawing/selection_desk.h"

namespace {

struct Desk : SelectionDesk {
    // A drag (or a click when the points are equal) with the tool armed.
    int Draw(int type, POINT from, POINT to, uint32_t flags = 0) {
        selection->StartCreationTool(nullptr, type);
        selection->MouseDown(nullptr, from.x, from.y, flags, 1);
        selection->MouseMove(nullptr, to.x, to.y, flags, 1);
        return selection->MouseUp(nullptr, to.x, to.y, flags, 1, nullptr);
    }
    DrawObject* Top() const { return page->GetFirstObject(); }
};

RECT Bounds(const DrawObject* o) {
    RECT r;
    o->GetBounds(&r);
    return r;
}

bool BoundsAre(const DrawObject* o, RECT expected) {
    const RECT r = Bounds(o);
    return EqualRect(&r, &expected) != 0;
}

TEST(CreationTool, RubberRectangles) {
    struct Case {
        POINT start, end;
        uint32_t flags;
        RECT expected;
    } cases[] = {
        {{100, 100}, {300, 200}, 0, {100, 100, 300, 200}},
        {{300, 200}, {100, 100}, 0, {100, 100, 300, 200}},  // dragged up and left
        {{200, 200}, {260, 230}, 8, {140, 170, 260, 230}},  // Ctrl: centred on the start
        {{100, 100}, {300, 160}, 4, {100, 100, 300, 300}},  // Shift: a square of the larger side
        {{100, 100}, {102, 101}, 0, {100, 100, 100, 100}},  // within 4 pixels: collapsed
    };
    for (const Case& c : cases) {
        RecordingHost host(1);
        DragState d{};
        d.active = 1;
        d.startX = c.start.x, d.startY = c.start.y, d.x = c.end.x, d.y = c.end.y;
        SetDragModifiers(&d, c.flags);
        const RECT r = RubberRectangle(d);
        EXPECT_TRUE(EqualRect(&r, &c.expected)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

TEST(CreationTool, ShapesAndControlsByDragAndClick) {
    Desk d;
    EXPECT_EQ(kMouseToolFinished, d.Draw(100, {100, 100}, {400, 300}) & kMouseToolFinished);
    ASSERT_EQ(1, d.page->count);
    DrawObject* shape = d.Top();
    EXPECT_EQ(100, shape->GetTypeCode());
    EXPECT_TRUE(BoundsAre(shape, {100, 100, 400, 300}));
    EXPECT_EQ(shape, d.selection->GetFirstSelected());
    EXPECT_EQ(std::vector<int>{25105}, d.UndoTexts());
    EXPECT_NE(0u, shape->extraFlags & 0x100);

    // A click makes the shape at its default size at the click point.
    d.Draw(100, {1000, 1000}, {1000, 1000});
    int32_t w = 0, h = 0;
    d.Top()->GetDefaultSize(&w, &h);
    EXPECT_TRUE(BoundsAre(d.Top(), {1000, 1000, 1000 + w, 1000 + h}));

    // A form control dragged smaller than 100 units takes its default size
    // at the drag's top-left corner.
    d.Draw(kFormCheckBox, {2000, 2000}, {2050, 2400});
    DrawObject* box = d.Top();
    box->GetDefaultSize(&w, &h);
    EXPECT_EQ(2000, Bounds(box).left);
    EXPECT_EQ(2000, Bounds(box).top);
    EXPECT_EQ(2000 + w, Bounds(box).right);
    EXPECT_EQ(25108, d.UndoTexts().back());

    // A text box has no fill and no line of its own making.
    d.Draw(18, {3000, 100}, {3600, 400});
    Shape* text = AsShape(d.Top());
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(0, text->fill.present);

    // In a read-only document the tool makes nothing.
    d.readOnly = 1;
    const int before = d.page->count;
    d.Draw(100, {100, 2000}, {400, 2300});
    EXPECT_EQ(before, d.page->count);
}

TEST(CreationTool, LinesSnapAndPolylinesCloseOrEnd) {
    Desk d;
    // A straight line with Shift ends on a 45-degree ray.
    d.Draw(10, {100, 100}, {400, 160}, 4);
    LineObject* line = AsLineObject(d.Top());
    ASSERT_NE(nullptr, line);
    ASSERT_EQ(2, line->CountVertices());
    const RECT flat = Bounds(line);
    EXPECT_LE(flat.bottom - flat.top, 2) << "horizontal (dragged 60 units down)";
    EXPECT_EQ(300, flat.right - flat.left);
    EXPECT_EQ(25103, d.UndoTexts().back());
    d.Draw(10, {100, 500}, {400, 760}, 4);
    const RECT b = Bounds(d.Top());
    EXPECT_NEAR(b.right - b.left, b.bottom - b.top, 2) << "diagonal";

    // A polyline: clicks add points, a click near the last is ignored, a
    // click near the first closes it and finishes the tool.
    d.selection->StartCreationTool(nullptr, 12);
    auto click = [&](int x, int y) {
        d.selection->MouseDown(nullptr, x, y, 0, 1);
        return d.selection->MouseUp(nullptr, x, y, 0, 1, nullptr);
    };
    const int count = d.page->count;
    click(1000, 1000);
    click(1300, 1000);
    click(1302, 1001);  // within 5 pixels of the last point
    click(1300, 1300);
    EXPECT_EQ(3, d.selection->GetTool()->GetPointCount());
    EXPECT_EQ(count, d.page->count);
    EXPECT_EQ(kMouseToolFinished, click(1005, 1006) & kMouseToolFinished);
    ASSERT_EQ(count + 1, d.page->count);
    LineObject* closed = AsLineObject(d.Top());
    ASSERT_NE(nullptr, closed);
    EXPECT_TRUE(closed->IsClosed());
    EXPECT_EQ(3, closed->CountVertices());
    EXPECT_EQ(25104, d.UndoTexts().back());

    // A double click ends an open polyline.
    d.selection->StartCreationTool(nullptr, 11);
    click(2000, 2000);
    click(2400, 2100);
    EXPECT_EQ(kMouseToolFinished, d.selection->DoubleClick(nullptr, 2600, 2500, 0) & kMouseToolFinished);
    LineObject* open = AsLineObject(d.Top());
    ASSERT_NE(nullptr, open);
    EXPECT_FALSE(open->IsClosed());
    EXPECT_EQ(3, open->CountVertices());
}

TEST(CreationTool, ConnectorsGlueToTheObjectsUnderTheirEnds) {
    Desk d;
    DrawObject* a = d.Put(100, {100, 100, 300, 300});
    DrawObject* b = d.Put(100, {1000, 100, 1200, 300});
    d.selection->StartCreationTool(nullptr, 13);
    // Over empty space the cursor is the tool's, over an object the glue's.
    d.selection->MouseMove(nullptr, 600, 600, 0, 1);
    EXPECT_EQ(22, d.selection->ChooseCursor(1));
    d.selection->MouseMove(nullptr, 200, 200, 0, 1);
    EXPECT_EQ(13, d.selection->ChooseCursor(1));
    d.selection->MouseDown(nullptr, 200, 200, 0, 1);
    d.selection->MouseMove(nullptr, 1100, 200, 0, 1);
    d.selection->MouseUp(nullptr, 1100, 200, 0, 1, nullptr);
    ConnectorObject* c = AsConnector(d.Top());
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(a, c->ends[0].object);
    EXPECT_EQ(b, c->ends[1].object);
    EXPECT_EQ(0, d.selection->ChooseCursor(1)) << "the tool has made its object: the arrow";

    // Both ends at one place: nothing is made.
    const int count = d.page->count;
    d.Draw(13, {600, 600}, {600, 600});
    EXPECT_EQ(count, d.page->count);
}

TEST(CreationTool, VerticalTextEffectIsTurnedOntoTheDraggedRectangle) {
    Desk d;
    CreationTool tool;
    DefaultAttributeSet defaults;
    InitDefaultAttributeSet(&defaults);
    defaults.textEffect.styleFlags |= 0x10;
    tool.Init(16, &defaults);
    tool.SetRect({100, 100, 500, 300});
    DrawObject* o = tool.MakeObject();
    ASSERT_NE(nullptr, o);
    EXPECT_NEAR(-1.5707963267948966, o->ownRotation, 1e-9);
    // Turned a quarter about its centre, the frame covers the dragged rectangle.
    EXPECT_NEAR(300, (o->geometry.left + o->geometry.right) / 2, 1);
    EXPECT_NEAR(200, o->geometry.right - o->geometry.left, 1);
    EXPECT_NEAR(400, o->geometry.bottom - o->geometry.top, 1);
    o->Release();
}

}  // namespace
