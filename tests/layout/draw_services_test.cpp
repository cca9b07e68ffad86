// What layout asks of drawing objects: bounds, group geometry and visits,
// render information, and the host context around calls into the module.
#include <gtest/gtest.h>

#include <vector>

#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "drawing/objects/group_object.h"

TEST(DrawServices, GroupsTakeTheirMembersBoundsAndVisitThem) {
    InlineObject a{}, b{};
    a.x = 100, a.y = 200, a.width = 300, a.height = 400;
    b.x = 50, b.y = 700, b.width = 100, b.height = 100;
    auto* first = new DrawObject(5);
    auto* second = new DrawObject(6);
    first->hostItem = &a;
    second->hostItem = &b;
    second->alwaysShown = true;
    auto* group = new GroupObject();
    ASSERT_TRUE(group->AddMember(first));
    ASSERT_TRUE(group->AddMember(second));
    first->Release();
    second->Release();
    // The members take their frames from their hosts; the group spans them.
    first->ComputeGroupGeometry();
    second->ComputeGroupGeometry();
    group->AnchorChildren();
    group->ComputeGroupGeometry();
    RECT r;
    group->GetBounds(&r);
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.top, 200);
    EXPECT_EQ(r.right, 400);
    EXPECT_EQ(r.bottom, 800);

    std::vector<int> kinds;
    group->Visit([](DrawObject* o, void* user) {
        static_cast<std::vector<int>*>(user)->push_back(o->Kind());
        return 1;
    }, &kinds);
    EXPECT_EQ(kinds, (std::vector<int>{kDrawGroupKind, 5, 6}));
    // A visitor's 0 stops the visit.
    kinds.clear();
    EXPECT_EQ(group->Visit([](DrawObject* o, void* user) {
        static_cast<std::vector<int>*>(user)->push_back(o->Kind());
        return o->Kind() == 5 ? 0 : 1;
    }, &kinds), 0);
    EXPECT_EQ(kinds, (std::vector<int>{kDrawGroupKind, 5}));

    // A clone has members of its own with the same geometry and flags.
    DrawObject* copy = group->Clone();
    ASSERT_NE(copy, nullptr);
    auto* copied = static_cast<GroupObject*>(copy);
    ASSERT_EQ(copied->MemberCount(), 2);
    EXPECT_NE(copied->Member(1), group->Member(1));
    EXPECT_TRUE(copied->Member(1)->alwaysShown);
    copy->GetBounds(&r);
    EXPECT_EQ(r.bottom, 800);
    copy->Release();
    group->Release();
}

TEST(DrawServices, RenderInfoIsTheWholeRectangle) {
    DrawObject shape(5);
    DrawRenderInfo info;
    shape.GetRenderInfo(&info);
    EXPECT_EQ(info.textRect[0], 0);
    EXPECT_EQ(info.textRect[1], 0);
    EXPECT_EQ(info.textRect[2], kRenderFractionOne);
    EXPECT_EQ(info.textRect[3], kRenderFractionOne);
    for (int16_t inset : info.insets) EXPECT_EQ(inset, 0);
    EXPECT_EQ(info.quarterTurns, 0);
}

TEST(DrawServices, HostContextScopesNestAndRestore) {
    auto* outerContext = reinterpret_cast<DrawContext*>(0x10);
    auto* innerContext = reinterpret_cast<DrawContext*>(0x20);
    DrawingPage* page = NewDrawingPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(CurrentHostDrawContext(), nullptr);
    HostContextScope outer, inner;
    outer.Enter(outerContext, page);
    inner.Enter(innerContext, nullptr);
    EXPECT_EQ(CurrentHostDrawContext(), innerContext);
    EXPECT_EQ(CurrentHostDrawingPage(), nullptr);
    inner.Leave();
    inner.Leave();  // a second leave changes nothing
    EXPECT_EQ(CurrentHostDrawContext(), outerContext);
    EXPECT_EQ(CurrentHostDrawingPage(), page);
    outer.Leave();
    EXPECT_EQ(CurrentHostDrawContext(), nullptr);
    DeleteDrawingPage(page);
}
