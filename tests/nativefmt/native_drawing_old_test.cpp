// Objects of old native files (lines, rectangles, groups on pages and in
// header/footer frame sets) become drawing objects of the layers.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docstruct/inline_object.h"
#include "drawing/body_drawing_page.h"
#include "drawing/draw_object.h"
#include "drawing/objects/drawing_page.h"
#include "drawing/objects/group_object.h"
#include "drawing/objects/line_object.h"
#include "layout/positioned_object_anchors.h"
#include "nativefmt/native_drawing_old.h"
#include "shapes/frame_object_shapes.h"
#include "shapes/shape.h"
#include "view/document_life.h"
#include "tests/support/native_load_fixture.h"
#include "tests/support/native_writer.h"

namespace {

using OldDrawingObjects = NativeLoadTest;

// Makes an object of an old type in the document and gives it a box. The cast isn't checked, so T
// has to be the class that belongs to the type number. On failure it returns null and leaves the
// assertion to the test, because a function that returns a value can't use ASSERT.
template <typename T>
T* NewOld(Document* doc, int type, int32_t x, int32_t y, int32_t w, int32_t h) {
    auto* o = static_cast<T*>(NewInlineObject(doc, type, InlineObjectSize(type), 0));
    if (!o) return nullptr;
    o->x = x, o->y = y, o->width = w, o->height = h;
    return o;
}

std::vector<DrawObject*> Objects(const DrawingPage* page) {
    std::vector<DrawObject*> out;
    // A null page gives an empty list, so a missing layer fails the size check in the test and
    // doesn't crash it.
    for (int i = 0; page && i < page->count; ++i) out.push_back(page->objects[i]);
    return out;
}


TEST_F(OldDrawingObjects, PageAndFrameSetObjectsJoinTheirLayers) {
    InlineLineObject line;
    memset(static_cast<void*>(&line), 0, sizeof line);
    line.type = kObjectLine;
    // The box runs from 500 to 1700 across. With a line width of 4, half of which is 2, the
    // converted line should reach from 502 to 1698.
    line.x = 500, line.y = 700;
    line.width = 1200, line.height = 10;
    line.lineWidth = 4;
    // The same bytes are used three times, twice in the frame set and once on the page, so one set
    // of expectations fits all the converted lines.
    const std::string record = NativeObjectRecord(&line, 305, false, {});
    Section only;
    memset(&only, 0, sizeof only);
    only.flags = 2;
    only.extraValue = -1;
    NativeFrameSet set{{300}, {40}, 0, 0, false, false, 2, {record, record}};
    PageTableEntry p0{0, 0, 0u, 0, 0, 0, 0};
    NativePage page{&p0, {7}, {}, 1, {record}};
    int32_t result = 0;
    DocPtr doc = Load(305, false,
                      {{10, 1, NativeSections({{&only, {set}}}, 305, false)}, {11, 1, NativePageTable({page}, 305, false)}},
                      &result);
    ASSERT_EQ(result, 1);
    ASSERT_EQ(doc->sections.count, 1);
    // Objects of a header or footer frame set are looked for in the layer of their section, those
    // of a page in the body's drawing page. The sizes 2 and 1 show that none landed in the wrong
    // one.
    const std::vector<DrawObject*> inSet = Objects(doc->sections.items[0].objectLayer);
    const std::vector<DrawObject*> onPage = Objects(BodyDrawingPage(doc.get()));
    ASSERT_EQ(inSet.size(), 2u);
    ASSERT_EQ(onPage.size(), 1u);
    for (DrawObject* o : {inSet[0], inSet[1], onPage[0]}) {
        ASSERT_NE(AsLineObject(o), nullptr);
        EXPECT_EQ(AsLineObject(o)->line.width, 4);
        // Drawn inside its box: half the line's width in from each side.
        EXPECT_EQ(o->bounds.left, 502);
        EXPECT_EQ(o->bounds.right, 500 + 1200 - 2);
        // The host item is dereferenced after the loop, so it has to be there.
        ASSERT_NE(o->hostItem, nullptr);
    }
    EXPECT_EQ(onPage[0]->hostItem->placementPage, 0);
    // The host item's position includes the inset too: 502 and not the stored 500.
    EXPECT_EQ(onPage[0]->hostItem->x, 502);
}

TEST_F(OldDrawingObjects, LinesRectanglesAndGroupsConvert) {
    DocPtr doc(NewDocument(nullptr, 0));
    ASSERT_TRUE(doc);
    // A line runs corner to corner; the mirror bits choose which corners.
    struct {
        // The corners are given in a box that runs from -1 to 1 both ways. Bit 0x8000 swaps left
        // and right, 0x2000 swaps top and bottom, and 0xA000 does both, so that line starts at (1,
        // 1).
        uint16_t flags;
        double x0, y0;
    } lines[] = {{0, -1, -1}, {0x8000, 1, -1}, {0x2000, -1, 1}, {0xA000, 1, 1}};
    for (const auto& c : lines) {
        auto* line = NewOld<InlineLineObject>(doc.get(), kObjectLine, 0, 0, 1000, 500);
        ASSERT_NE(line, nullptr);
        line->flags = c.flags;
        PlacementAnchor anchor;
        MakeAnchorForOldObject(doc.get(), line, -1, 0, &anchor);
        DrawObject* made = ConvertOldObjectToDrawing(doc.get(), line, 0, &anchor);
        LineObject* l = AsLineObject(made);
        ASSERT_NE(l, nullptr);
        ASSERT_NE(l->firstVertex, nullptr);
        ASSERT_NE(l->firstVertex->next, nullptr);
        EXPECT_EQ(l->firstVertex->x, c.x0) << c.flags;
        EXPECT_EQ(l->firstVertex->y, c.y0) << c.flags;
        // The second vertex lies across from the first, so its x has the opposite sign.
        EXPECT_EQ(l->firstVertex->next->x, -c.x0) << c.flags;
        // The converted object is released on each pass, after the last look at its vertices.
        made->Release();
    }

    // Rounded corners become the adjusts of a rounded rectangle, as shares
    // of the box; square ones a plain rectangle.
    for (uint16_t radius : {0, 200}) {
        auto* rect = NewOld<RectangleObject>(doc.get(), kObjectRectangle, 0, 0, 1000, 400);
        ASSERT_NE(rect, nullptr);
        rect->radii[0] = rect->radii[1] = radius;
        PlacementAnchor anchor;
        MakeAnchorForOldObject(doc.get(), rect, -1, 0, &anchor);
        DrawObject* made = ConvertOldObjectToDrawing(doc.get(), rect, 0, &anchor);
        Shape* shape = AsShape(made);
        ASSERT_NE(shape, nullptr);
        if (radius) {
            EXPECT_EQ(made->GetTypeCode(), 101);
            // The radius is divided by the side it lies along: 200 of a width of 1000 is 0.2, and
            // 200 of a height of 400 is 0.5.
            EXPECT_DOUBLE_EQ(shape->GetAdjust(0), 0.2);
            EXPECT_DOUBLE_EQ(shape->GetAdjust(1), 0.5);
        } else {
            EXPECT_NE(made->GetTypeCode(), 101);
        }
        made->Release();
    }

    // A group's children keep their places as shares of the group's box.
    auto* group = NewOld<InlineGroupObject>(doc.get(), kObjectGroup, 1000, 1000, 2000, 1000);
    ASSERT_NE(group, nullptr);
    // The child array comes from a pool of the document because the group keeps a pointer to it.
    auto** kids = static_cast<InlineObject**>(PoolAlloc(doc->largePool, 2 * sizeof(InlineObject*)));
    ASSERT_NE(kids, nullptr);
    kids[0] = NewOld<EllipseObject>(doc.get(), kObjectEllipse, 1000, 1000, 1000, 500);
    // The group's box reaches from (1000, 1000) to (3000, 2000). This child starts 1500 of 2000
    // across and 500 of 1000 down, which gives the shares 0.75 and 0.5.
    kids[1] = NewOld<RectangleObject>(doc.get(), kObjectRectangle, 2500, 1500, 500, 500);
    ASSERT_TRUE(kids[0] && kids[1]);
    group->children = kids;
    group->childCount = 2;
    PlacementAnchor anchor;
    MakeAnchorForOldObject(doc.get(), group, -1, 0, &anchor);
    DrawObject* made = ConvertOldObjectToDrawing(doc.get(), group, 0, &anchor);
    GroupObject* g = AsGroupObject(made);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->MemberCount(), 2);
    std::vector<GroupAnchor> shares;
    for (int i = 0; i < 2; ++i) shares.push_back(g->Member(i)->groupAnchor);
    // Added from the last child to the first.
    EXPECT_DOUBLE_EQ(shares[0].left, 0.75);
    EXPECT_DOUBLE_EQ(shares[0].top, 0.5);
    // Member 1 is the ellipse, the first child. It ends 1000 of 2000 across and 500 of 1000 down.
    EXPECT_DOUBLE_EQ(shares[1].right, 0.5);
    EXPECT_DOUBLE_EQ(shares[1].bottom, 0.5);
    made->Release();

    double out[4];
    // The parent box has no width or height, so shares of it can't be worked out by division. The
    // child is then expected to span the whole width, 0 to 1, whatever its own 5 and 3 say.
    PlacementAnchor flat{}, child{};
    child.x = 5, child.width = 3;
    RelativeChildRect(flat, child, out);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[2], 1);
}

}  // namespace
