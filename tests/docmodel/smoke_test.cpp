/*
 * Checks that a new document can be built and freed again.
 */
#include <gtest/gtest.h>

#include "docmodel/document.h"
#include "shell/document_heaps.h"

TEST(DocumentRecord, NewDocumentBuilds) {
    Document* doc = NewDocument(nullptr, 0);
    ASSERT_NE(doc, nullptr);
    FreeDocument(doc);
}
