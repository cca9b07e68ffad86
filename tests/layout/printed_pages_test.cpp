// The page layout's pages taken for the views with pages of their own: in
// normal and outline view every place of the text is on the printed page
// it is on in the page layout, however the view pages it, and a change of
// the text drops the pages taken.
#include <gtest/gtest.h>

#include <vector>

#include "docmodel/document.h"
#include "docmodel/editing_view.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "layout/printed_pages.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/owned_document.h"
#include "tests/support/paged_documents.h"

namespace {

// A place in the body and the page layout's page of it.
struct Place {
    const Paragraph* paragraph;
    int offset;
    int page;
};

}  // namespace

TEST(PrintedPages, NormalAndOutlineViewsFindEveryPlaceOnItsPrintedPage) {
    ScopedExactMeasurer exact;
    DocPtr doc(BuildPagedDocument(12));
    AddPagedHeaders(doc.get());
    // Narrow top margins: the headers push the page layout's text down,
    // which the normal view leaves out.
    for (int i = 0; i < doc->sections.count; ++i) doc->sections.items[i].marginTop = 360;
    const int printed = LayOutAllPages(doc.get());
    ASSERT_GT(printed, 5);
    // The first and the last place of each page (the first of a page that
    // goes on with the paragraph before lies inside that paragraph).
    std::vector<Place> places;
    for (int i = 0; i < printed; ++i) {
        const StoryArea& a = doc->body.areas[i];
        if (!a.firstParagraph) continue;
        places.push_back({a.firstParagraph, a.firstParagraph->runs[a.firstRun].offset, i});
        places.push_back({a.lastParagraph, a.lastParagraph->runs[a.lastRun].offset, i});
    }
    for (int mode : {2, 3}) {
        SCOPED_TRACE(mode);
        doc->viewMode = mode;
        ASSERT_TRUE(MakePrintedPages(doc.get()));
        EXPECT_NE(doc->pageCount, printed) << "the view pages the text as the page layout does: nothing shown";
        ASSERT_TRUE(PrintedPagesShown(doc.get()));
        EXPECT_EQ(PrintedPageCount(doc.get()), printed);
        for (const Place& p : places)
            EXPECT_EQ(PrintedPageOfPosition(doc.get(), &doc->body, p.paragraph, p.offset), p.page)
                << "offset " << p.offset;
        // Go To a page: where its text begins.
        TextPosition at{};
        ASSERT_TRUE(PrintedPageStart(doc.get(), 3, &at));
        EXPECT_EQ(PrintedPageOfPosition(doc.get(), &doc->body, at.paragraph, at.offset), 3);
        EXPECT_EQ(PrintedPageOfPosition(doc.get(), &doc->body, at.paragraph, at.offset) + 1,
                  PrintedPageNumber(doc.get(), 3));
    }
    // A change: the pages are of the text before it.
    SetDocumentModified(doc.get());
    EXPECT_FALSE(PrintedPagesShown(doc.get()));
    EXPECT_TRUE(PrintedPagesWanted(doc.get()));
    // The page layout itself numbers as it pages.
    doc->viewMode = 0;
    EXPECT_FALSE(PrintedPagesWanted(doc.get()));
}
