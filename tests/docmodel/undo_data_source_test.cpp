/*
 * Checks that undo and redo carry a document's merge data source through two changes, from one
 * file to another and then to none. The helpers set and read the source, and the test records the
 * state before each change.
 */
#include "docmodel/undo_data_source.h"
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "docmodel/document.h"
#include "tests/support/editing_fixtures.h"
#include "docstruct/document_data_source.h"

namespace {

// Keeps the source and the option bit in step, as they are set separately; a null path clears
// both.
void UseSource(Document* doc, const wchar_t* path, int type) {
    if (!path) {
        SetDocumentDataSource(doc, nullptr, 0);
        doc->optionsA = uint16_t(doc->optionsA & ~kDocHasDataSource);
        return;
    }
    ASSERT_EQ(SetDocumentDataSource(doc, path, type), 1);
    doc->optionsA = uint16_t(doc->optionsA | kDocHasDataSource);
}

// Gives the same text for missing merge data and for an empty path, so the test needs no null
// check.
std::wstring SourcePath(const Document* doc) {
    const DocumentMergeData* merge = FindDocumentMergeData(doc);
    return merge && merge->dataSourcePath[0] ? merge->dataSourcePath : L"(none)";
}

}  // namespace

// The data source, its type and the document's bit go back and forth with
// one record; a source that was removed comes back by its path.
TEST(UndoDataSource, PathTypeAndBitAreExchanged) {
    EditingFixture f;
    Document* doc = f.doc;
    UseSource(doc, L"Z:\\data\\customers.dbf", 2);
    // Captures customers.dbf with type 2. The first source was set without a record, so two undos
    // end there and not at no source.
    ASSERT_EQ(RecordDataSourceUndo(doc, 16651), 1);
    UseSource(doc, L"Z:\\data\\list.csv", 3);
    ASSERT_EQ(RecordDataSourceUndo(doc, 16651), 1);
    UseSource(doc, nullptr, 0);

    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_EQ(SourcePath(doc), L"Z:\\data\\list.csv");
    EXPECT_EQ(FindDocumentMergeData(doc)->dataSourceType, 3);
    EXPECT_TRUE(doc->optionsA & kDocHasDataSource);
    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_EQ(SourcePath(doc), L"Z:\\data\\customers.dbf");
    EXPECT_EQ(FindDocumentMergeData(doc)->dataSourceType, 2);
    ASSERT_EQ(RunUndoRedo(f.view, 0), 1);
    ASSERT_EQ(RunUndoRedo(f.view, 0), 1);
    EXPECT_EQ(SourcePath(doc), L"(none)");
    EXPECT_FALSE(doc->optionsA & kDocHasDataSource);
}
