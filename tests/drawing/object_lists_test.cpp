// Walks over lists of drawing objects and groups: the visitor walk into
// groups, painting and hit-testing in stacking order, the collective edits,
// a new group's frame and anchors, host item updates, and the rectangle
// helpers; the group draws, hit-tests, wraps and copies as one.
#include <gtest/gtest.h>
#include <windows.h>

#include <climits>
#include <vector>

#include "drawing/draw_object.h"
#include "drawing/host/tracking_records.h"
#include "drawing/objects/group_object.h"
#include "drawing/objects/object_traversal.h"
#include "tests/drawing/recording_host.h"
#include "tests/drawing/rect_checks.h"

namespace {

// Probe::Draw records its calls here, and while this is null drawing leaves no trace. It points at
// a vector local to one test, so that test sets it back to null before the vector is gone.
std::vector<const DrawObject*>* gDrawn = nullptr;

// An object that says when it is drawn and can answer a hit kind of its own.
class Probe : public DrawObject {
public:
    explicit Probe(int type = 100, RECT frame = {0, 0, 100, 100}) : DrawObject(type) { SetBounds(frame); }
    void Draw(const ObjectPaintRequest&) override {
        if (gDrawn) gDrawn->push_back(this);
    }
    // The base class decides first whether the point is on the object. hitKind then replaces an
    // inside answer and nothing else, so a miss stays a miss, and a hitKind of 0 leaves the base's
    // answer alone.
    void HitTest(const DragState& drag, ObjectHit* hit) override {
        DrawObject::HitTest(drag, hit);
        if (hit->kind == kTrackInside && hitKind) hit->kind = hitKind;
    }
    // CopyFrom knows only the DrawObject part, so the copy starts with hitKind 0 even when this
    // object has another kind set.
    DrawObject* Clone() const override {
        auto* copy = new Probe(GetTypeCode());
        copy->CopyFrom(*this);
        return copy;
    }
    int32_t hitKind = 0;
};

// A list that holds its objects; the first given is the topmost.
struct List {
    ObjectList list;
    std::vector<DrawObject*> made;
    explicit List(std::initializer_list<DrawObject*> objects) {
        // An object arrives with the reference that new gave it. The list must take its own before
        // Release gives that one up, which is why the append comes first. made keeps bare
        // pointers, valid as long as the list holds the objects.
        for (DrawObject* o : objects) {
            AppendToObjectList(&list, o, 0);
            o->Release();
            made.push_back(o);
        }
    }
    // The index follows the order given to the constructor, so 0 is the topmost object. The
    // pointer carries no reference.
    DrawObject* operator[](size_t i) const { return made[i]; }
};

RECT Bounds(const DrawObject* o) {
    RECT r;
    o->GetBounds(&r);
    return r;
}

// A group of the children (the first given the bottom-most) around their frames.
GroupObject* MakeGroup(std::initializer_list<DrawObject*> children) {
    // The group's first reference goes to the caller, who hands it to a List or to another group,
    // or releases it. The references of the children pass to the group: AddMember keeps one, then
    // Release drops the creator's.
    auto* g = new GroupObject();
    for (DrawObject* c : children) {
        g->AddMember(c);
        c->Release();
    }
    // Anchors are fractions of the group's whole frame, so they can be worked out only after the
    // last child is in.
    g->AnchorChildren();
    return g;
}

// Start and current point are the same, which makes this a click without movement. A test that
// wants a drag moves x or y afterwards.
DragState At(int32_t x, int32_t y) {
    DragState d = {};
    d.x = d.startX = x;
    d.y = d.startY = y;
    return d;
}

// The host admits every object to the page; objects listed are behind the text.
void AdmitAll(RecordingHost* host, std::vector<const DrawObject*> behind = {}) {
    // The list is captured by value, because the host calls this function long after AdmitAll has
    // returned. Objects are recognised by their hostItemData, which the request carries as an
    // integer in p. Other request codes get INTPTR_MIN.
    host->answer = [behind](const HostRequest& r) -> intptr_t {
        if (r.code == kHostIsObjectOnPage) return 1;
        if (r.code == kHostIsBehindText) {
            for (const DrawObject* o : behind)
                if (r.p == reinterpret_cast<intptr_t>(o->hostItemData)) return 1;
            return 0;
        }
        return INTPTR_MIN;
    };
}

// One call of the callback, kept for checking after the walk. The box is copied by value, and
// hasBox tells a null box from one whose sides are all 0.
struct Seen {
    const DrawObject* object;
    int32_t depth;
    GroupAnchor box;
    bool hasBox;
};

// The two trailing arguments of VisitObjects arrive in values: the address of the result vector
// and the object to stop at. The object is stored before the comparison, so the one that ends the
// walk is still in the result. With a stop value of 0 the walk runs to its end.
int Record(VisitorRecord* r) {
    auto* seen = reinterpret_cast<std::vector<Seen>*>(r->values[0]);
    seen->push_back({r->visited, r->depth, r->box ? *r->box : GroupAnchor{}, r->box != nullptr});
    return r->visited != reinterpret_cast<const DrawObject*>(r->values[1]);
}

}  // namespace

TEST(ObjectWalks, VisitSeesEachGroupBeforeItsChildrenWithTheirBoxes) {
    RecordingHost host;
    auto* a = new Probe(100, {0, 0, 100, 100});
    auto* b = new Probe(100, {100, 0, 200, 100});
    auto* inner = MakeGroup({new Probe(100, {100, 0, 150, 50}), new Probe(100, {150, 50, 200, 100})});
    DrawObject* innerFirst = inner->Member(0);
    // The outer frame becomes 0..200 by 0..100, so a is anchored at 0..0.5 across and the inner
    // group at 0.5..1.
    GroupObject* outer = MakeGroup({a, inner});
    List list({outer, b});

    std::vector<Seen> seen;
    // With a callback the result is not a count: it is 0 here although six objects are seen, in
    // the order outer, a, inner, its two children, b.
    EXPECT_EQ(0, VisitObjects(&list.list, Record, 0, reinterpret_cast<intptr_t>(&seen)));
    ASSERT_EQ(6u, seen.size());
    EXPECT_EQ(outer, seen[0].object);
    EXPECT_EQ(0, seen[0].depth);
    EXPECT_FALSE(seen[0].hasBox);
    EXPECT_EQ(a, seen[1].object);
    EXPECT_EQ(1, seen[1].depth);
    EXPECT_DOUBLE_EQ(0.5, seen[1].box.right) << "a child's box is its anchor";
    EXPECT_EQ(inner, seen[2].object);
    EXPECT_EQ(innerFirst, seen[3].object);
    EXPECT_EQ(2, seen[3].depth);
    // The inner group fills the right half; its first child its top-left quarter.
    EXPECT_DOUBLE_EQ(0.5, seen[3].box.left);
    // Boxes are multiplied down the nesting and stay relative to the outermost group. The child's
    // own anchor ends at 0.5 of the inner group, which spans 0.5..1, so its right side is 0.5 +
    // 0.5 * 0.5 = 0.75.
    EXPECT_DOUBLE_EQ(0.75, seen[3].box.right);
    EXPECT_DOUBLE_EQ(0.5, seen[3].box.bottom);
    EXPECT_EQ(b, seen[5].object);

    // Without a callback the walk counts; a callback's 0 stops it.
    EXPECT_EQ(6, VisitObjects(&list.list, nullptr, 0));
    seen.clear();
    // a is the second object visited, after its group, so the walk ends with two entries: the
    // outer group and a itself.
    VisitObjects(&list.list, Record, 0, reinterpret_cast<intptr_t>(&seen), reinterpret_cast<intptr_t>(a));
    EXPECT_EQ(2u, seen.size());
    seen.clear();
    VisitObjects(&list.list, Record, 1, reinterpret_cast<intptr_t>(&seen));
    EXPECT_EQ(b, seen[0].object) << "reversed: bottom first";
    // The search goes into groups: innerFirst lies two levels down and is in no list of its own.
    EXPECT_EQ(1, ContainsObject(&list.list, innerFirst));
    Probe stranger;
    EXPECT_EQ(0, ContainsObject(&list.list, &stranger));
}

TEST(ObjectWalks, DrawingGoesBottomFirstThroughLayersAndClip) {
    RecordingHost host;
    auto* top = new Probe(100, {0, 0, 100, 100});
    // This object is the one that differs in both respects: it is behind the text and it lies at
    // 500..600, outside the clip used below. The same list can then show the effect of the mask
    // and of the clip apart.
    auto* middle = new Probe(100, {500, 0, 600, 100});
    auto* bottom = new Probe(100, {0, 0, 100, 100});
    List list({top, middle, bottom});
    AdmitAll(&host, {middle});
    std::vector<const DrawObject*> drawn;
    gDrawn = &drawn;
    struct Case {
        int32_t mask;
        const int32_t* clip;
        std::vector<const DrawObject*> want;
    };
    const int32_t left[4] = {0, 0, 100, 100};
    // The wanted orders are the reverse of the list, whose first object is the topmost and so must
    // be painted last.
    const Case cases[] = {
        {kPaintInFront | kPaintBehind, nullptr, {bottom, middle, top}},
        {kPaintInFront, nullptr, {bottom, top}},
        {kPaintBehind, nullptr, {middle}},
        {kPaintInFront | kPaintBehind, left, {bottom, top}},
    };
    for (const Case& c : cases) {
        drawn.clear();
        ObjectPaintRequest r;
        InitPaintRequest(&r, nullptr, c.clip, 0, c.mask, 0, nullptr);
        DrawObjects(&list.list, r, 0);
        EXPECT_EQ(c.want, drawn) << "mask " << c.mask;
    }
    // A group draws its children bottom first, and is drawn as one.
    drawn.clear();
    auto* lower = new Probe(100, {0, 0, 10, 10});
    auto* upper = new Probe(100, {5, 5, 20, 20});
    // MakeGroup takes the bottom-most child first while List takes the topmost object first, so
    // lower is the one painted first here. The group itself is no Probe and leaves no entry in
    // drawn.
    List grouped({MakeGroup({lower, upper})});
    ObjectPaintRequest r;
    InitPaintRequest(&r, nullptr, nullptr, 0, kPaintInFront, 0, nullptr);
    DrawObjects(&grouped.list, r, 0);
    EXPECT_EQ((std::vector<const DrawObject*>{lower, upper}), drawn);
    gDrawn = nullptr;
}

TEST(ObjectWalks, HitsFindTheTopmostAndAGroupAsOne) {
    RecordingHost host;
    AdmitAll(&host);
    auto* comment = new Probe(18, {0, 0, 1000, 1000});
    comment->flags |= kDrawFlagCommentFrame;
    auto* left = new Probe(100, {0, 0, 100, 100});
    auto* right = new Probe(100, {200, 0, 300, 100});
    // This child answers with a kind of its own, to show that the group turns it into a plain
    // inside hit on the group.
    right->hitKind = kTrackControl;
    GroupObject* group = MakeGroup({left, right});
    // This object fills the same frame as the group, 0..300 by 0..100. A click at x = 150, in the
    // gap between the children at 100..200, must fall through the group and land here.
    auto* under = new Probe(100, {0, 0, 300, 100});
    List list({comment, group, under});

    struct Case {
        POINT p;
        int skipComments;
        int32_t kind;
        const DrawObject* object;
    };
    const Case cases[] = {
        {{50, 50}, 0, kTrackInside, comment},
        {{50, 50}, 1, kTrackInside, group},   // a child selects its group
        {{250, 50}, 1, kTrackInside, group},  // a control's part counts as the inside
        {{150, 50}, 1, kTrackInside, under},  // inside the group's frame, between its children
        {{150, 500}, 1, kTrackNothing, nullptr},
    };
    for (const Case& c : cases) {
        ObjectHit hit = {};
        HitTestObjects(&list.list, At(c.p.x, c.p.y), &hit, c.skipComments, kPaintInFront | kPaintBehind);
        EXPECT_EQ(c.kind, hit.kind) << c.p.x << "," << c.p.y;
        // The case that hits nothing names no object, so only its kind is compared.
        if (c.object) {
            EXPECT_EQ(c.object, hit.object) << c.p.x << "," << c.p.y;
        }
    }
    ObjectHit hit = {};
    // Asking the group directly shows that the miss in the gap comes from the group's own test and
    // not from the search through the list.
    group->HitTest(At(150, 50), &hit);
    EXPECT_EQ(kTrackNothing, hit.kind) << "a click between the children hits nothing";
}

TEST(ObjectWalks, AlignDistributeAndSelectByRectangle) {
    RecordingHost host;
    {
        List list({new Probe(100, {0, 0, 100, 100}), new Probe(100, {500, 200, 550, 300}),
                   new Probe(100, {1000, 0, 1200, 50})});
        // The middle object keeps its width of 50 and its vertical place, so it ends at 525..575
        // by 200..300. Both gaps are then equal: 525 - 100 and 1000 - 575 are 425.
        DistributeObjects(&list.list, 1);
        // Gaps (500 - 100 + 1000 - 550) / 2 = 425: the middle one starts at 525.
        ExpectRect({525, 200, 575, 300}, Bounds(list[1]));
        ExpectRect({0, 0, 100, 100}, Bounds(list[0]), "the first stays");
        ExpectRect({1000, 0, 1200, 50}, Bounds(list[2]), "the last stays");
        // The bottoms are 100, 300 and 50, and the lowest of them on the page, 300, is the line
        // they are brought to.
        AlignObjects(&list.list, 0, 1);
        EXPECT_EQ(300, Bounds(list[0]).bottom);
        EXPECT_EQ(300, Bounds(list[2]).bottom);
        AlignObjects(&list.list, 1, 0);
        // The three frames together span 0..1200 with the centre at 600. Left plus right is twice
        // the centre, which avoids a division that might round.
        EXPECT_EQ(1200, Bounds(list[1]).left + Bounds(list[1]).right) << "centred on 0..1200";
    }
    {
        List two({new Probe(100, {0, 0, 10, 10}), new Probe(100, {50, 0, 60, 10})});
        DistributeObjects(&two.list, 1);
        ExpectRect({50, 0, 60, 10}, Bounds(two[1]), "two objects stay where they are");
    }
    auto* comment = new Probe(18, {10, 10, 20, 20});
    comment->flags |= kDrawFlagCommentFrame;
    auto* inside = new Probe(100, {30, 30, 40, 40});
    // This object starts inside the rectangle at 90 but ends at 150, past its edge at 100. It
    // appears in no result below, since an object must lie wholly inside to be taken.
    auto* across = new Probe(100, {90, 90, 150, 150});
    List list({comment, inside, across});
    ObjectList out;
    // Left and top are larger than right and bottom, as after a drag from the lower right to the
    // upper left. The selection must put the corners in order first.
    const RECT reversedRect = {100, 100, 0, 0};
    EXPECT_EQ(1, SelectObjectsInRect(&list.list, &reversedRect, 0, &out)) << "a comment frame is taken alone";
    EXPECT_EQ(comment, out.head->object);
    // Results are added to what out already holds, so it is emptied between separate questions.
    // The repeated call further down leaves it filled on purpose.
    out.Destroy();
    EXPECT_EQ(1, SelectObjectsInRect(&list.list, &reversedRect, 1, &out));
    EXPECT_EQ(inside, out.head->object);
    EXPECT_EQ(1, SelectObjectsInRect(&list.list, &reversedRect, 1, &out));
    EXPECT_EQ(1, out.count) << "an object already selected is not added twice";
    out.Destroy();
    // An ordinary object found first keeps the comment frame out.
    inside->AddRef();
    // The List constructor releases one reference of each object it is given. These two already
    // belong to the first list, so they need an extra reference, or the second list would use up
    // the first one's.
    comment->AddRef();
    List second({inside, comment});
    EXPECT_EQ(1, SelectObjectsInRect(&second.list, nullptr, 0, &out));
    EXPECT_EQ(inside, out.head->object);
}

TEST(ObjectWalks, GroupFrameAndAnchorsAndTheChildrenFollowTheGroup) {
    RecordingHost host;
    {
        List one({new Probe(100, {100, 200, 300, 600})});
        RECT u;
        GroupBoundsAndAnchors(&one.list, &u);
        ExpectRect({100, 200, 300, 600}, u);
        const GroupAnchor& a = one[0]->groupAnchor;
        EXPECT_DOUBLE_EQ(0, a.left);
        EXPECT_DOUBLE_EQ(0, a.top);
        EXPECT_DOUBLE_EQ(1, a.right);
        EXPECT_DOUBLE_EQ(1, a.bottom);
    }
    auto* a = new Probe(100, {0, 0, 100, 100});
    auto* b = new Probe(100, {300, 100, 400, 200});
    GroupObject* g = MakeGroup({a, b});
    ExpectRect({0, 0, 400, 200}, Bounds(g));
    // b starts 300 into a frame 400 wide: 300 / 400 = 0.75.
    EXPECT_DOUBLE_EQ(0.75, b->groupAnchor.left);
    // Doubling the group doubles its children's places.
    g->SetBounds({0, 0, 800, 400});
    // SetBounds changes the group, and this call works out the children's places again from their
    // anchors. For b the left side becomes 0.75 * 800 = 600 and the top 0.5 * 400 = 200. The test
    // makes this call after each change and before it reads a child's bounds.
    g->ComputeGroupGeometry(nullptr);
    ExpectRect({600, 200, 800, 400}, Bounds(b));
    // Moving it carries them along; the group's redraw bounds take them in.
    g->Move(100, 0, 1);
    g->ComputeGroupGeometry(nullptr);
    ExpectRect({700, 200, 900, 400}, Bounds(b));
    RECT redraw;
    g->GetRedrawBounds(&redraw, 0);
    ExpectRect({100, 0, 900, 400}, redraw);
    // A group turned half round puts its first child at the other end.
    g->Rotate(3.14159265359, nullptr);
    g->ComputeGroupGeometry(nullptr);
    // Before the turn a lay at 100..300 in a group spanning 100..900, whose centre is at 500. Half
    // a turn mirrors it to 1000 - 300 = 700 and 1000 - 100 = 900. The tolerance of 1 leaves room
    // for rounding.
    const RECT turned = Bounds(a);
    EXPECT_NEAR(700, turned.left, 1);
    EXPECT_NEAR(900, turned.right, 1);
    // Ungrouping gives each child its effective geometry as its own.
    g->PrepareUngroup();
    // The turn was made on the group alone. After ungrouping there is no group left to supply it,
    // so the child must carry the angle itself.
    EXPECT_NEAR(3.14159265359, a->ownRotation, 1e-9);
    g->Release();
}

TEST(ObjectWalks, GroupCopiesKeepOrderAndWrapAsOne) {
    RecordingHost host;
    GroupObject* g = MakeGroup({new Probe(100, {0, 0, 100, 100}), new Probe(100, {50, 50, 150, 150}),
                                new Probe(100, {100, 100, 200, 300})});
    g->Member(1)->SetName(L"middle");
    DrawObject* copy = g->Clone();
    auto* c = AsGroupObject(copy);
    ASSERT_NE(nullptr, c);
    ASSERT_EQ(3, c->MemberCount());
    EXPECT_STREQ(L"middle", c->Member(1)->Name()) << "the stacking order stays";
    EXPECT_NE(g->Member(1), c->Member(1)) << "children are copied, not shared";
    ExpectRect(Bounds(g->Member(2)), Bounds(c->Member(2)));

    // The wrap extent of a band is the union of the children's, with the
    // group's wrap distances; a band that misses every child gives none.
    const int16_t none[4] = {0, 0, 0, 0};
    // With distances of 0 the extents below are the bare edges of the children.
    g->SetWrapDistances(none);
    int32_t l = 0, r = 0;
    // The band 120..130 crosses the second child (50..150 both ways) and the third (x 100..200, y
    // 100..300) but not the first, which ends at 100. The union runs from 50 to 200.
    ASSERT_EQ(1, g->GetWrapExtent(nullptr, nullptr, 120, 130, &l, &r));
    EXPECT_EQ(50, l);
    EXPECT_EQ(200, r);
    // At 250..260 only the third child is left, so the extent starts at 100. The band at 400..500
    // lies below all three and gives 0.
    EXPECT_EQ(1, g->GetWrapExtent(nullptr, nullptr, 250, 260, &l, &r));
    EXPECT_EQ(100, l);
    EXPECT_EQ(0, g->GetWrapExtent(nullptr, nullptr, 400, 500, &l, &r));
    // A group of shapes shows the rotation handle; one holding a picture frame not.
    EXPECT_EQ(1, g->IsOrdinaryShape());
    g->AddMember(new Probe(51));
    // The new child is at index 3, after the first three. The group holds its own reference by
    // now, so this one gives up the reference from new.
    g->Member(3)->Release();
    EXPECT_EQ(0, g->IsOrdinaryShape());
    copy->Release();
    g->Release();
}

TEST(ObjectWalks, DeepNestingIsWalkedOnlySoFar) {
    RecordingHost host;
    DrawObject* inner = new Probe();
    // Each pass puts one more group around the last and hands it the only reference, so 200 groups
    // end up around a single Probe.
    for (int i = 0; i < 200; ++i) inner = MakeGroup({inner});
    List list({inner});
    const int seen = VisitObjects(&list.list, nullptr, 0);
    // There is one object at each depth, so the walk sees depths 0 to kMaxGroupNesting and stops.
    // The check works while that limit is not above the 200 groups built here.
    EXPECT_EQ(kMaxGroupNesting + 1, seen);
}

TEST(ObjectWalks, HostItemsAreSentTheirPlacementInOneBatch) {
    RecordingHost host;
    // Made-up addresses that serve only to tell the two items apart. They must not be
    // dereferenced, which is also why they are set back to null at the end, before the list lets
    // go of its objects.
    InlineObject* items[2] = {reinterpret_cast<InlineObject*>(0x10), reinterpret_cast<InlineObject*>(0x20)};
    auto* boxed = new Probe(100, {0, 0, 100, 100});
    boxed->hostItem = items[0];
    boxed->hostIsTextFrame = true;  // the test's items are never read
    auto* plain = new Probe(100, {100, 0, 200, 100});
    // One item sits in a group and the other directly in the list, so the count of two placements
    // shows that the sync goes into groups.
    GroupObject* g = MakeGroup({boxed, plain});
    auto* alone = new Probe(100, {500, 0, 600, 100});
    alone->hostItem = items[1];
    alone->hostIsTextFrame = true;
    List list({g, alone});
    // Requests sent while the objects were being built are dropped, so that the first and last
    // entries belong to the sync alone.
    host.requests.clear();
    SyncHostItems(&list.list, 1, 0, nullptr);
    ASSERT_GE(host.requests.size(), 4u);
    EXPECT_EQ(kHostBeginBatch, host.requests.front().code);
    EXPECT_EQ(kHostEndBatch, host.requests.back().code);
    EXPECT_EQ(2, host.Count(kHostApplyItemPlacement));
    EXPECT_EQ(0, host.Count(kHostApplyItemProperties));
    host.requests.clear();
    // The flags are now the other way round, and the last argument narrows the update to one
    // object: the item inside the group gets no properties request.
    SyncHostItems(&list.list, 0, 1, alone);
    EXPECT_EQ(1, host.Count(kHostApplyItemProperties));
    EXPECT_EQ(reinterpret_cast<intptr_t>(items[1]), host.Last(kHostApplyItemProperties)->p);
    alone->hostItem = boxed->hostItem = nullptr;
}

TEST(ObjectWalks, SnappedDragsMoveTheWholeSelection) {
    RecordingHost host;
    // The host's grid: every point to the nearest multiple of 100.
    host.answer = [](const HostRequest& r) -> intptr_t {
        if (r.code != kHostSnapPoints) return INTPTR_MIN;
        auto* p = reinterpret_cast<POINT*>(r.p);
        // The number of points is in the lower 31 bits of q, so the top bit is masked off before
        // counting.
        for (int i = 0; i < int(r.q & 0x7FFFFFFF); ++i) {
            // Integer division does the rounding: 130 gives 180 / 100 * 100 = 100, and 170 gives
            // 220 / 100 * 100 = 200. This holds for the coordinates used here, none of which is
            // negative.
            p[i].x = (p[i].x + 50) / 100 * 100;
            p[i].y = (p[i].y + 50) / 100 * 100;
        }
        return 0;
    };
    RECT r = {130, 170, 330, 370};
    POINT offset;
    SnapRectOffset(r, &offset, 0);
    EXPECT_EQ(-30, offset.x) << "left and right both move by -30";
    EXPECT_EQ(30, offset.y);
    r = {110, 160, 340, 370};  // left -10, right -40; top +40, bottom +30
    SnapRectOffset(r, &offset, 0);
    // Smaller means nearer to 0, whatever the sign, and is chosen for each axis by itself: -10
    // against -40 across, 30 against 40 down.
    EXPECT_EQ(-10, offset.x) << "the smaller correction";
    EXPECT_EQ(30, offset.y);
    auto* a = new Probe(100, {0, 0, 100, 100});
    auto* b = new Probe(100, {200, 0, 300, 100});
    List list({a, b});
    ObjectHit hit = {};
    hit.kind = kTrackInside;
    hit.object = a;
    DragState drag = At(50, 50);
    drag.x = 120;  // 70 to the right: the selection's edges snap 30 further
    ApplyTrackingDrag(&list.list, hit, &drag);
    EXPECT_EQ(120, drag.x) << "the drag state is given back as it was";
    // The two objects span 0..300. Moved by 70 they span 70..370, which the grid takes to
    // 100..400, so the whole offset is 70 + 30 = 100. a goes from 0 to 100 and b from 200 to 300.
    EXPECT_EQ(100, Bounds(a).left);
    EXPECT_EQ(300, Bounds(b).left) << "both moved by the same snapped offset";
}

TEST(Rectangles, HelpersAndDirtyLists) {
    RECT r = {10, 20, 0, 5};
    NormalizeRect(&r);
    ExpectRect({0, 5, 10, 20}, r);
    RECT fitted;
    // A square in a frame of 100 by 50 is limited by the height, so it is 50 wide and centred:
    // (100 - 50) / 2 = 25 on either side.
    FitAspectInRect({0, 0, 100, 50}, {1, 1}, &fitted);
    ExpectRect({25, 0, 75, 50}, fitted);
    FitAspectInRect({0, 0, 50, 100}, {1, 1}, &fitted);
    ExpectRect({0, 25, 50, 75}, fitted);
    EXPECT_EQ(1, RectsOverlapWithin({0, 0, 10, 10}, {10, 0, 20, 10}, 0, 0)) << "touching";
    EXPECT_EQ(0, RectsOverlapWithin({0, 0, 10, 10}, {11, 0, 20, 10}, 0, 0));
    // With a distance of 1 touching is no longer enough, so this argument makes the test stricter
    // and not wider.
    EXPECT_EQ(0, RectsOverlapWithin({0, 0, 10, 10}, {10, 0, 20, 10}, 1, 0));

    struct Case {
        uint8_t mode;
        std::vector<RECT> add;
        std::vector<RECT> want;
    };
    // Mode 5 joins neighbours where one ends at 9 and the next starts at 10. Mode 9 keeps two
    // distant rectangles apart, mode 0 joins even those into their union, and mode 10 keeps two
    // equal ones as two entries.
    const Case cases[] = {
        {5, {{0, 0, 9, 9}, {10, 0, 19, 9}}, {{0, 0, 19, 9}}},
        {9, {{0, 0, 9, 9}, {100, 100, 109, 109}}, {{0, 0, 9, 9}, {100, 100, 109, 109}}},
        {0, {{0, 0, 9, 9}, {100, 100, 109, 109}}, {{0, 0, 109, 109}}},
        {10, {{0, 0, 9, 9}, {0, 0, 9, 9}}, {{0, 0, 9, 9}, {0, 0, 9, 9}}},
    };
    for (const Case& c : cases) {
        DirtyRectList list(c.mode);
        for (const RECT& a : c.add) list.Add(a);
        // The count is asserted first, since the loop below dereferences what Get returns, and Get
        // answers null at the end of the list.
        ASSERT_EQ(int32_t(c.want.size()), list.Count()) << "mode " << int(c.mode);
        for (size_t i = 0; i < c.want.size(); ++i) ExpectRect(c.want[i], *list.Get(int32_t(i)));
        EXPECT_EQ(nullptr, list.Get(list.Count()));
    }
    // Mode 10 is needed here: consecutive rectangles touch at a corner, and a mode that joins them
    // could leave fewer than 45.
    DirtyRectList many(10);
    for (int i = 0; i < 45; ++i) many.Add({i, i, i + 1, i + 1});
    EXPECT_EQ(45, many.Count()) << "the list grows past its first capacity";
    EXPECT_EQ(44, many.Get(44)->left);
}
