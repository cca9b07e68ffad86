// Damaged documents the layout must survive in bounded time: a line made
// of very many records (laid out with every growth of a store moving it,
// so that a record kept across the growth faults), pages that leave no
// room for text, and markup nested past any document's depth.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "base/moving_stores.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "view/document_life.h"
#include "tests/support/document_loading.h"
#include "tests/support/owned_document.h"
#include "tests/support/paged_documents.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

namespace {

class DamagedPages : public ::testing::Test {
protected:
    ShippedTexts texts;
    ScratchFolder scratch;
};

// Every store that grows moves while it is alive.
struct MovingStoresOn {
    MovingStoresOn() { SetMovingStores(true); }
    ~MovingStoresOn() { SetMovingStores(false); }
};

}  // namespace

// One laid-out line of thousands of records after a window of earlier
// ones: fitting it splits records and formats ahead, and each growth of
// the record window moves it. A record kept across that reads poison.
TEST_F(DamagedPages, LongLineAfterManyRecordsLaysOutWithMovingStores) {
    MovingStoresOn moving;
    std::string page = "<html><body>";
    for (int i = 0; i < 120; ++i) page += "<p>a</p>";
    page += "<pre>" + std::string(12000, 'x') + "</pre></body></html>";
    DocPtr doc(LoadBytesIntoNewDocument(scratch.File(L"long-line.html"), page));
    ASSERT_TRUE(doc.get());
    const int pages = LayOutAllPages(doc.get());
    EXPECT_GE(pages, 2);
    EXPECT_LT(pages, 200);
}
