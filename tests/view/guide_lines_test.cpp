// Guide lines: the position lists with their 7-unit snap, the grid snap,
// and the drag operations run directly on a laid-out document: moving,
// adding, removing and the new guide dropped off the page.
#include <gtest/gtest.h>

#include <vector>

#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/undo_records.h"
#include "view/document_life.h"
#include "docstruct/header_footer_sets.h"
#include "tests/support/paged_documents.h"
#include "view/guide_lines.h"
#include "view/view_cursor.h"

namespace {

std::vector<int> Positions(const int16_t* list) {
    std::vector<int> out;
    for (int i = 0; list && i < list[0]; ++i) out.push_back(list[1 + i]);
    return out;
}

// A laid-out two-page document with a view (no window).
struct GuideDocument {
    GuideDocument() {
        doc = BuildPagedDocument(2);
        LayOutAllPages(doc);
        view = NewView(doc);
        view->zoom = 1200;
    }
    ~GuideDocument() {
        FreeView(view);
        FreeDocument(doc);
    }
    const int16_t* Guides(int page, bool horizontal) {
        HeaderFooterSet* set = GetPageHeaderFooterSet(doc, page, kSetCreate);
        return set ? (horizontal ? set->headerTabs : set->footerTabs) : nullptr;
    }
    Document* doc;
    View* view;
};

}  // namespace

TEST(GuideLines, PositionListsSnapWithinSevenUnits) {
    Document* doc = NewDocument(nullptr, 0);
    int16_t* list = AddPositionToList(doc, nullptr, 95);
    ASSERT_NE(list, nullptr);
    list = AddPositionToList(doc, list, 100);
    EXPECT_EQ(Positions(list), (std::vector<int>{95}));
    list = AddPositionToList(doc, list, 108);
    list = AddPositionToList(doc, list, 50);
    EXPECT_EQ(Positions(list), (std::vector<int>{50, 95, 108}));
    RemovePositionAt(list, 0);
    list = RemovePositionFromList(list, 102);
    EXPECT_EQ(Positions(list), (std::vector<int>{108}));  // the first within 7 units
    list = AddPositionToList(doc, list, 95);
    list = MovePositionInList(list, 0, 108);
    EXPECT_EQ(Positions(list), (std::vector<int>{108}));
    list = AddPositionToList(doc, list, 300);
    list = MovePositionInList(list, 1, 20);
    EXPECT_EQ(Positions(list), (std::vector<int>{20, 108}));

    EXPECT_EQ(NearestListedPosition(100, list, 10), 108);
    EXPECT_EQ(NearestListedPosition(60, list, 10), kNoListedPosition);
    EXPECT_EQ(NearestListedPosition(60, nullptr, 1000), kNoListedPosition);
    EXPECT_EQ(FindNearestPositionIndex(list, 64, 100), 0);  // 44 from 20 and from 108: the first wins
    EXPECT_EQ(FindNearestPositionIndex(list, 100, 8), -1);  // the distance must be below the limit
    EXPECT_EQ(FindNearestPositionIndex(list, 100, 9), 1);
    EXPECT_EQ(FindNearestPositionIndex(nullptr, 100, 9), -1);

    int16_t* copy = CopyCountedString(doc, list);
    EXPECT_EQ(Positions(copy), Positions(list));
    EXPECT_NE(copy, list);
    int16_t* empty = DuplicateCountedString(doc, nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty[0], 0);
    FreeDocument(doc);

    const uint32_t grid = 236u << 16;
    EXPECT_EQ(SnapToGrid(240, grid), 236);
    EXPECT_EQ(SnapToGrid(354, grid), 472);
    EXPECT_EQ(SnapToGrid(117, grid), 0);
    EXPECT_EQ(SnapToGrid(118, grid), 236);
}

TEST(GuideLines, DraggingAddsMovesAndRemovesGuidesWithUndo) {
    GuideDocument g;
    ASSERT_GE(g.doc->pageCount, 2);
    // A new horizontal guide dragged in from the ruler onto page 0.
    BeginGuideDrag(g.view, GuideHit{0, 0, 3000, -1}, 1);
    EXPECT_EQ(CurrentGuideDrag().mode, kGuideDragHorizontal);
    TrackGuideDrag(g.view, GuideHit{0, 500, 2400, -1}, 1, 0, 1);
    EXPECT_EQ(CurrentGuideDrag().position, 2400);
    ASSERT_EQ(EndGuideDrag(g.view, GuideHit{0, 500, 2400, -1}, 0), 1);
    EXPECT_EQ(Positions(g.Guides(0, true)), (std::vector<int>{2400}));
    EXPECT_NE(g.doc->modified, 0);

    // Moving it by 3 units (under half the 8-pixel tolerance) changes nothing.
    BeginGuideDrag(g.view, GuideHit{0, 0, 2400, 0}, 1);
    TrackGuideDrag(g.view, GuideHit{0, 0, 2403, 0}, 1, 0, 1);
    EXPECT_EQ(EndGuideDrag(g.view, GuideHit{0, 0, 2403, 0}, 0), 0);
    // With the grid snap key the guide lands on a grid line.
    BeginGuideDrag(g.view, GuideHit{0, 0, 2400, 0}, 1);
    TrackGuideDrag(g.view, GuideHit{0, 0, 3000, 0}, 1, kGuideKeySnap, 1);
    EXPECT_EQ(CurrentGuideDrag().position, 3068);  // 13 grid steps of 236
    ASSERT_EQ(EndGuideDrag(g.view, GuideHit{0, 0, 3000, 0}, 0), 1);
    EXPECT_EQ(Positions(g.Guides(0, true)), (std::vector<int>{3068}));

    // Onto another page: off this one, so the guide goes.
    BeginGuideDrag(g.view, GuideHit{0, 0, 3068, 0}, 1);
    TrackGuideDrag(g.view, GuideHit{1, 0, 3068, 0}, 1, 0, 1);
    EXPECT_EQ(CurrentGuideDrag().position, -1);
    ASSERT_EQ(EndGuideDrag(g.view, GuideHit{1, 0, 3068, 0}, 0), 1);
    EXPECT_EQ(Positions(g.Guides(0, true)), (std::vector<int>{}));

    // Undo brings the guide back, step by step.
    ASSERT_EQ(RunUndoRedo(g.view, 1), 1);
    EXPECT_EQ(Positions(g.Guides(0, true)), (std::vector<int>{3068}));
    ASSERT_EQ(RunUndoRedo(g.view, 1), 1);
    EXPECT_EQ(Positions(g.Guides(0, true)), (std::vector<int>{2400}));
    ASSERT_EQ(RunUndoRedo(g.view, 0), 1);
    EXPECT_EQ(Positions(g.Guides(0, true)), (std::vector<int>{3068}));

    // A vertical guide, and Ctrl makes a copy instead of moving.
    BeginGuideDrag(g.view, GuideHit{0, 1200, 0, -1}, 0);
    TrackGuideDrag(g.view, GuideHit{0, 1200, 0, -1}, 1, 0, 1);
    ASSERT_EQ(EndGuideDrag(g.view, GuideHit{0, 1200, 0, -1}, 0), 1);
    BeginGuideDrag(g.view, GuideHit{0, 1200, 0, 0}, 0);
    TrackGuideDrag(g.view, GuideHit{0, 2400, 0, 0}, 1, kGuideKeyCtrl, 1);
    ASSERT_EQ(EndGuideDrag(g.view, GuideHit{0, 2400, 0, 0}, kGuideKeyCtrl), 1);
    EXPECT_EQ(Positions(g.Guides(0, false)), (std::vector<int>{1200, 2400}));
}

TEST(GuideLines, ANewGuideDroppedOffThePageLeavesTheDocumentAsItWas) {
    GuideDocument g;
    g.doc->modified = 0;
    wchar_t before[100] = L"", after[100] = L"";
    GetUndoText(g.doc, before, 100);
    BeginGuideDrag(g.view, GuideHit{0, 0, 3000, -1}, 1);
    TrackGuideDrag(g.view, GuideHit{-1, 0, 0, -1}, 0, 0, 1);
    EXPECT_EQ(CurrentGuideDrag().position, -1);
    EXPECT_EQ(EndGuideDrag(g.view, GuideHit{-1, 0, 0, -1}, 0), 0);
    EXPECT_EQ(g.doc->modified, 0);
    GetUndoText(g.doc, after, 100);
    EXPECT_STREQ(after, before) << "no undo step was recorded";
    EXPECT_EQ(Positions(g.Guides(0, true)), (std::vector<int>{}));
    // Positions past the page's height are off the page too.
    EXPECT_EQ(SetGuidePosition(g.doc, 0, 1, -1, g.doc->sections.items[0].pageHeight + 1, 0), 0);
    EXPECT_EQ(SetGuidePosition(g.doc, 99, 1, -1, 100, 0), 0);
}
