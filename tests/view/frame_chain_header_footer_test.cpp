// Header and footer frames of the page templates: made for a range of
// pages, removed, and undone and redone back to the document they started
// from; the space that layout grants them.
#include <gtest/gtest.h>

#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/text_frames.h"
#include "docmodel/undo_records.h"
#include "docstruct/inline_object.h"
#include "docstruct/view_selection.h"
#include "view/document_life.h"
#include "docstruct/header_footer_sets.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/paged_documents.h"
#include "view/header_footer_frame.h"
#include "view/header_footer_frame_moves.h"
#include "view/view_commands.h"
#include "view/view_cursor.h"

namespace {

// Builds a three-page document that is laid out and has a view but no window, and drives the
// header and footer functions on it. The constructor notes which frame set and section page 0
// uses, and Frame reads the current header or footer through that pair, so a test can compare
// frame pointers before and after each insertion, deletion, undo and redo. Steps run on the
// document, while undo, redo and cursor moves go through the view.
struct LaidOut {
    LaidOut() {
        doc = BuildPagedDocument(3);
        LayOutAllPages(doc);
        view = NewView(doc);
        slot = GetPageHeaderSlot(doc, 0);
        section = doc->pages[0].section;
    }
    ~LaidOut() {
        // The view was made on the document, so it goes first.
        FreeView(view);
        FreeDocument(doc);
    }
    // The frame of page 0's set.
    InlineObject* Frame(int, int, bool header) const {
        const int set = slot;
        const Section& s = doc->sections.items[section];
        // A missing set reads the same as a set without the frame: both give null.
        if (set < 0 || set >= s.frameSetCount || !s.frameSets) return nullptr;
        return header ? s.frameSets[set].header : s.frameSets[set].footer;
    }
    // Declared first, so it is in force before the constructor body lays the pages out and until
    // the destructor body has freed the document.
    ScopedExactMeasurer exact;
    Document* doc;
    View* view;
    int slot = -1, section = 0;  // of page 0, before any relayout
};

}  // namespace

TEST(HeaderFooterFrames, MadeForPagesAndUndoneToTheStartingDocument) {
    LaidOut d;
    ASSERT_GE(d.doc->pageCount, 2);
    const int slot = d.slot;
    ASSERT_GE(slot, 0);
    ASSERT_EQ(d.Frame(0, 0, true), nullptr);
    EXPECT_EQ(GetHeaderFooterStory(d.doc, 0, 1), nullptr);

    // The last argument picks the kind: 1 for the header, 0 for the footer.
    ASSERT_EQ(InsertHeaderFooterFrames(d.doc, 0, d.doc->pageCount - 1, 1), 1);
    InlineObject* header = d.Frame(0, 0, true);
    ASSERT_NE(header, nullptr);
    EXPECT_NE(header->flags & kObjectHeaderFrame, 0);
    EXPECT_EQ(AsFrame(header)->innerDistances[1], 472);
    EXPECT_EQ(AsFrame(header)->minHeight, 472);
    LayOutAllPages(d.doc);  // the insertion restarted the layout
    EXPECT_EQ(GetHeaderFooterStory(d.doc, 0, 1), AsFrame(header)->story);
    InlineObject* footer0 = d.Frame(0, 0, false);
    EXPECT_EQ(GetHeaderFooterStory(d.doc, 0, 0), footer0 ? AsFrame(footer0)->story : nullptr);
    LayOutAllPages(d.doc);
    EXPECT_EQ(InsertHeaderFooterFrames(d.doc, 0, 0, 1), 0) << "nothing missing: no second step";

    // The second argument of RunUndoRedo is 1 to undo and 0 to redo.
    ASSERT_EQ(RunUndoRedo(d.view, 1), 1);
    EXPECT_EQ(d.Frame(0, 0, true), nullptr);
    ASSERT_EQ(RunUndoRedo(d.view, 0), 1);
    // Pointer equality matters here: the undone frame was kept, not rebuilt, so header can still
    // be used below.
    EXPECT_EQ(d.Frame(0, 0, true), header) << "the same frame comes back";

    // A footer too (unless the document has one); the header's partner is
    // found from either side.
    int steps = 1;
    if (!footer0) {
        LayOutAllPages(d.doc);
        ASSERT_EQ(InsertHeaderFooterFrames(d.doc, 0, 0, 0), 1);
        ++steps;
    }
    InlineObject* footer = d.Frame(0, 0, false);
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(OtherHeaderFooterFrame(d.doc, AsFrame(header)), AsFrame(footer));
    EXPECT_EQ(OtherHeaderFooterFrame(d.doc, AsFrame(footer)), AsFrame(header));

    // Deleting the header, undone and redone.
    ASSERT_EQ(DeleteHeaderFooterFrame(d.doc, d.section, slot, 1), 1);
    EXPECT_EQ(d.Frame(0, 0, true), nullptr);
    // The refused call must leave no undo step, since the next undo has to bring the header back.
    EXPECT_EQ(DeleteHeaderFooterFrame(d.doc, d.section, slot, 1), 0) << "nothing left to delete";
    ASSERT_EQ(RunUndoRedo(d.view, 1), 1);
    EXPECT_EQ(d.Frame(0, 0, true), header);
    ASSERT_EQ(RunUndoRedo(d.view, 0), 1);
    EXPECT_EQ(d.Frame(0, 0, true), nullptr);
    // Back through every step to the document it started as.
    ++steps;
    for (int i = 0; i < steps; ++i) ASSERT_EQ(RunUndoRedo(d.view, 1), 1) << i;
    EXPECT_EQ(d.Frame(0, 0, true), nullptr);
    EXPECT_EQ(d.Frame(0, 0, false), footer0);
}

TEST(HeaderFooterFrames, SpaceGrantedAndSectionSteps) {
    const int16_t box[8] = {0, 0, 10200, 13200, 1800, 1440, 1800, 1440};
    // A third of the height 13200 is 4400, more than the 968 left when 472 is taken from 1440.
    EXPECT_EQ(HeaderFooterSpace(box, nullptr, 472, 1), 4400);
    const int16_t tall[8] = {0, 0, 10200, 1200, 1800, 1440, 1800, 2000};
    // Here a third of 1200 is only 400, so the margins decide: 1440 - 472 = 968 for the header and
    // 2000 - 472 = 1528 for the footer.
    EXPECT_EQ(HeaderFooterSpace(tall, nullptr, 472, 1), 968);
    EXPECT_EQ(HeaderFooterSpace(tall, nullptr, 472, 0), 1528);
    LaidOut d;
    // Stepping past either end of the section list gives -1.
    EXPECT_EQ(PreviousSectionIndex(d.doc, 0), -1);
    EXPECT_EQ(NextSectionIndex(d.doc, d.doc->sections.count - 1), -1);
}

TEST(HeaderFooterFrames, TheCursorMovesBetweenSwitchesLeavesAndDeletes) {
    LaidOut d;
    ASSERT_GE(d.slot, 0);
    ASSERT_EQ(InsertHeaderFooterFrames(d.doc, 0, d.doc->pageCount - 1, 1), 1);
    LayOutAllPages(d.doc);
    if (!d.Frame(0, 0, false)) {
        ASSERT_EQ(InsertHeaderFooterFrames(d.doc, 0, d.doc->pageCount - 1, 0), 1);
    }
    LayOutAllPages(d.doc);
    FrameObject* header = AsFrame(d.Frame(0, 0, true));
    FrameObject* footer = AsFrame(d.Frame(0, 0, false));
    // With a null frame, the comparisons with FindEnclosingHeaderFooter below could pass on two
    // nulls.
    ASSERT_TRUE(header && footer);

    EXPECT_EQ(FindEnclosingHeaderFooter(d.view), nullptr);
    EXPECT_EQ(IsCommandEnabled(d.view, FindCommandRow(9583)), 0) << "leaving needs a header or footer";
    // From the main text there is no frame to start from, so the move is refused.
    EXPECT_EQ(MoveToAdjacentHeaderFooter(d.view, kHeaderFooterForward), 0);
    ASSERT_EQ(EnterObjectStory(d.view, header, 4), 1);
    EXPECT_EQ(FindEnclosingHeaderFooter(d.view), header);
    EXPECT_NE(IsCommandEnabled(d.view, FindCommandRow(9583)), 0);

    // Header to footer and back; one set in one section: nothing before the
    // header or after the footer.
    EXPECT_EQ(SwitchHeaderFooter(d.view, 1), 1);
    EXPECT_EQ(FindEnclosingHeaderFooter(d.view), header) << "the test does not move";
    ASSERT_EQ(SwitchHeaderFooter(d.view, 0), 1);
    EXPECT_EQ(FindEnclosingHeaderFooter(d.view), footer);
    // Further sets or sections could offer another frame after this footer, so the refusal is
    // checked only for a single set.
    if (d.doc->sections.count == 1 && d.doc->sections.items[0].frameSetCount == 1) {
        EXPECT_EQ(MoveToAdjacentHeaderFooter(d.view, kHeaderFooterForward | kHeaderFooterTestOnly), 0);
        EXPECT_EQ(IsCommandEnabled(d.view, FindCommandRow(9580)), 0);
    }
    // Without the forward flag the move goes backward.
    ASSERT_EQ(MoveToAdjacentHeaderFooter(d.view, 0), 1);
    EXPECT_EQ(FindEnclosingHeaderFooter(d.view), header);
    ASSERT_EQ(MoveToAdjacentHeaderFooter(d.view, kHeaderFooterForward), 1);
    EXPECT_EQ(FindEnclosingHeaderFooter(d.view), footer);

    ASSERT_EQ(LeaveHeaderFooter(d.view), 1);
    EXPECT_EQ(d.view->story, &d.doc->body);
    EXPECT_EQ(DeleteHeaderOrFooter(d.view), 0) << "the main text holds no frame to delete";

    // Deleting the header moves the cursor on to the footer; undo brings
    // the same frame back.
    ASSERT_EQ(EnterObjectStory(d.view, header, 4), 1);
    ASSERT_EQ(DeleteHeaderOrFooter(d.view), 1);
    EXPECT_EQ(d.Frame(0, 0, true), nullptr);
    EXPECT_EQ(FindEnclosingHeaderFooter(d.view), footer);
    ASSERT_EQ(RunUndoRedo(d.view, 1), 1);
    EXPECT_EQ(d.Frame(0, 0, true), header);
}
