// Text that wraps round a floating picture keeps the picture's own
// distance from it, in Word files of every version: the lines beside a
// picture standing at the left start its width and its right distance
// (half an inch here) from the column's edge.
#include <gtest/gtest.h>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "drawing/objects/drawing_page.h"
#include "view/document_life.h"
#include "tests/support/document_loading.h"
#include "tests/support/owned_document.h"
#include "tests/support/paged_documents.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

TEST(WrapDistance, WordTextKeepsThePicturesDistance) {
    ShippedTexts texts;
    // A Word 2002 file: a picture of 2 x 1 inches at the column's left,
    // square wrapping, right distance half an inch, then a paragraph.
    DocPtr doc(LoadFileIntoNewDocument(TestDataPath(L"layout\\word-wrap-distance.doc")));
    ASSERT_TRUE(doc);
    ASSERT_EQ(LayOutAllPages(doc.get()), 1);
    ASSERT_TRUE(doc->objectLayer && doc->objectLayer->count == 1);
    const InlineObject* host = doc->objectLayer->objects[0]->hostItem;
    ASSERT_TRUE(host);
    EXPECT_EQ(host->wrapDistances[2], 600);
    const Paragraph* p = doc->body.first;
    ASSERT_TRUE(p && p->runCount > 0);
    EXPECT_LT(p->runs[0].y, host->y + host->height) << "the first line stands beside the picture";
    EXPECT_NEAR(p->runs[0].x, host->x + host->width + 600, 2);
}
