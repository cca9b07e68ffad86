// The list of fields that show page numbers: entries of body paragraphs
// from a paragraph on are dropped when the layout goes again from there,
// and an entry whose paragraph left the body goes with them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "layout/field_text_page_refs.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"

namespace {

struct DocDeleter {
    void operator()(Document* d) const { FreeDocument(d); }
};

}  // namespace

TEST(PageRefFields, DroppedFromTheParagraphTheLayoutGoesAgainFrom) {
    std::unique_ptr<Document, DocDeleter> doc(NewDocument(nullptr, 0));
    Story* body = &doc->body;
    std::vector<Paragraph*> p;
    for (int i = 0; i < 5; ++i) p.push_back(AppendTestParagraph(doc.get(), body, Units(L"line")));
    // The body starts with its own empty paragraph: p[i] is paragraph i + 1.
    ASSERT_EQ(AddPageRefField(doc.get(), body, p[0], 0), 0);
    ASSERT_EQ(AddPageRefField(doc.get(), body, p[3], 0), 1);
    EXPECT_EQ(AddPageRefField(doc.get(), body, p[0], 0), 0) << "an entry is listed once";
    DropPageRefFieldsFrom(doc.get(), 3);
    ASSERT_EQ(doc->pageRefCount, 1);
    EXPECT_EQ(doc->pageRefs[0].paragraph, p[0]);
    EXPECT_EQ(doc->pageRefs[0].anchorOrdinal, 1);

    // A paragraph taken out of the body (still allocated here) takes its
    // entry with it; the others stay.
    ASSERT_EQ(AddPageRefField(doc.get(), body, p[2], 0), 1);
    p[1]->next = p[2]->next;
    p[2]->next->prev = p[1];
    DropPageRefFieldsFrom(doc.get(), 100);
    ASSERT_EQ(doc->pageRefCount, 1);
    EXPECT_EQ(doc->pageRefs[0].paragraph, p[0]);
    p[1]->next = p[2];
    p[2]->next->prev = p[2];
}
