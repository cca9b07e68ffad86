// The refresh after a page is stored reaches the page's notes at its foot
// from the page before's count of placed notes on: this holds the layout
// to placing each page's notes after those of the pages before, in a run
// from the start and in one resumed in the middle.
#include <gtest/gtest.h>

#include "docmodel/document.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "layout/pagination.h"
#include "view/document_life.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/paged_documents.h"

namespace {

// Pages with notes of their own; every note placed on a page lies in the
// range of the placed list between the page before's count and its own.
int CheckNotesFollowThePagesBefore(Document* doc) {
    int pagesWithNotes = 0;
    for (int page = 0; page < doc->pageCount; ++page) {
        const int first = page > 0 ? doc->pages[page - 1].notesPlaced : 0;
        const int end = doc->pages[page].notesPlaced;
        bool any = false;
        for (int i = 0, n = PlacedNoteCount(doc); i < n; ++i) {
            const InlineObject* note = PlacedNoteAt(doc, i);
            if (!note || note->placementPage != page) continue;
            any = true;
            EXPECT_GE(i, first) << "page " << page;
            EXPECT_LT(i, end) << "page " << page;
        }
        pagesWithNotes += any ? 1 : 0;
    }
    return pagesWithNotes;
}

}  // namespace

TEST(PageRefreshNotes, EachPagesNotesFollowThoseOfThePagesBefore) {
    ScopedExactMeasurer exact;
    Document* doc = BuildPagedDocument(40, true);
    ASSERT_NE(doc, nullptr);
    ASSERT_GT(LayOutAllPages(doc), 30);
    EXPECT_GT(CheckNotesFollowThePagesBefore(doc), 20);

    // Laid out again from the middle, as an edit there does.
    const int pages = doc->pageCount;
    RestartLayoutAtPage(doc, pages / 2, 0);
    RelayoutToPage(doc, 0x7FFF, 1);
    ASSERT_EQ(doc->pageCount, pages);
    EXPECT_GT(CheckNotesFollowThePagesBefore(doc), 20);
    FreeDocument(doc);
}

// More notes than a 16-bit count holds: the page table's counts, the
// numbers and a layout resumed past the 65,536th note stay right.
TEST(PageRefreshNotes, MoreNotesThanSixteenBitsCountStayNumberedInOrder) {
    constexpr int kNotes = 70000;
    ScopedExactMeasurer exact;
    Document* doc = BuildNoteHeavyDocument(kNotes, 40);
    ASSERT_NE(doc, nullptr);
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        ASSERT_EQ(PlacedNoteCount(doc), kNotes);
        EXPECT_EQ(int(doc->pages[doc->pageCount - 1].notesPlaced), kNotes);
        int wrong = 0;
        for (int i = 0; i < kNotes && wrong < 5; ++i) {
            const InlineObject* note = PlacedNoteAt(doc, i);
            if (note && note->number == i + 1) continue;
            ADD_FAILURE() << "placed note " << i << " has the number " << (note ? note->number : -1);
            ++wrong;
        }
    };
    ASSERT_GT(LayOutAllPages(doc), 100);
    check("laid out once");
    const int pages = doc->pageCount;
    RestartLayoutAtPage(doc, pages - 3, 0);
    RelayoutToPage(doc, 0x7FFF, 1);
    ASSERT_EQ(doc->pageCount, pages);
    check("laid out again from near the end");
    FreeDocument(doc);
}
