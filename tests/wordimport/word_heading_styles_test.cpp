// Word's built-in heading styles found by their style identifier: the
// headings a Word file marks as heading 1 are the document's headings,
// whatever name the file gives the style.
#include <gtest/gtest.h>

#include <string>

#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/styles.h"
#include "tests/support/shell_language_builder.h"
#include "tests/wordimport/word_test_support.h"
#include "tools/go_to.h"

TEST(WordHeadingStyles, BuiltInHeadingsByIdentifier) {
    ShippedTexts texts;
    ScratchFolder folder;
    struct Case {
        const char* name;
        const wchar_t* local;  // the name given the identifier of heading 1
    } cases[] = {{"heading 1", nullptr}, {"Kop 1", L"Kop 1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = folder.File(L"heading.doc");
        const std::string rtf = std::string("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}{\\stylesheet{\\s0 Normal;}{\\s1\\b\\fs32 ") +
                                c.name + ";}}\\pard\\s1\\f0\\b\\fs32 Title of it\\par\\pard\\s0\\f0\\fs24 Body text.\\par}";
        ASSERT_TRUE(WriteWordFromRtf(rtf, path));
        ASSERT_TRUE(!c.local || SetWordStyleIdentifier(path, c.local, 1));
        int32_t result = 0;
        OwnedDocument doc = LoadAsWord(path, &result);
        ASSERT_EQ(result, 1);
        int count = 0;
        wchar_t** headings = ListHeadings(doc.get(), &count);
        ASSERT_EQ(count, 1);
        EXPECT_EQ(std::wstring(headings[0]), L"Title of it");
        FreeMem(headings);
    }
}
