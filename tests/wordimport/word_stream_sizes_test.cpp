// A Word file whose table stream declares a size far beyond its sectors
// (found by the fuzz run): the stream is as long as what the file holds,
// nothing is allocated from the declared figure, and the document reads
// as its sound original does.
#include <gtest/gtest.h>

#include <string>

#include "base/compound_file.h"
#include "base/compound_stream.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "nativefmt/load_dispatch.h"
#include "tests/support/compound_test_support.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "tests/wordimport/word_test_support.h"

TEST(WordStreamSizes, TableStreamSizedByItsChain) {
    const std::wstring path = TestDataPath(L"fuzz\\word_table_stream_size.doc");
    const uint64_t fileBytes = ReadWholeFile(path).size();
    CompoundFile* file = new CompoundFile;
    file->writable = 0;
    ASSERT_EQ(file->Open(path.c_str(), -1), 0);
    CompoundStream* table = nullptr;
    ASSERT_EQ(file->OpenStream(L"/", L"1Table", 0, &table), 0);
    EXPECT_LE(table->GetSize(), fileBytes);
    EXPECT_GT(table->GetSize(), 0u);
    CompoundStream::Release(table);
    CompoundFile::Release(file);

    ShippedTexts texts;
    SetLoadMessageHook(IgnoreLoadMessage);
    int32_t result = 0;
    OwnedDocument damaged = LoadAsWord(path, &result);
    EXPECT_EQ(result, 1);
    ASSERT_TRUE(damaged);
    if (HaveWordCorpus()) {
        int32_t sound = 0;
        OwnedDocument original = LoadAsWord(WordCorpusFile(L"doc/poi_Lists.doc"), &sound);
        ASSERT_EQ(sound, 1);
        EXPECT_EQ(BodyText(damaged.get(), L"|"), BodyText(original.get(), L"|"));
    }
    SetLoadMessageHook(nullptr);
}
