// The RTF import through the load dispatch: text, paragraphs, character
// formats, the tables of fonts, colours and styles, tables, sections and
// the failures the reader reports.
#include <gtest/gtest.h>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docstruct/table.h"
#include "tests/rtf/rtf_test_support.h"

namespace {

using RtfImport = RtfReaderTest;

TEST_F(RtfImport, TextAndParagraphs) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hello\\par World}", &doc), 1);
    EXPECT_EQ(Joined(StoryTexts(&doc->body)), L"Hello|World");
    EXPECT_TRUE(Messages().empty());
}

}  // namespace
