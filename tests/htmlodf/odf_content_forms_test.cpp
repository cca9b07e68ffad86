// Forms of OpenDocument content that show less than they hold, or nothing
// at all: the single-file root in the content member, hidden sections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "tests/htmlodf/odf_test_support.h"

namespace {

// Builds small content parts from string literals, imports each through the fixture's Open and
// compares the paragraph texts of the body as one list, so that text which leaks in fails as
// surely as text which is lost.
class OdfContentFormsTest : public OdfImportTest {};

TEST_F(OdfContentFormsTest, SingleFileRootInTheContentMember) {
    std::string content = OdfContent("<style:style style:name=\"P1\" style:family=\"paragraph\"/>",
                                     "<text:p text:style-name=\"P1\">one</text:p><text:p>two</text:p>");
    // The single-file form names its root office:document.
    for (const char* from : {"<office:document-content ", "</office:document-content>"}) {
        // The blank at the end of the opening name is part of what is replaced, so the new name
        // brings its own. Start and end tag are both renamed, as XML with unmatched tags is not
        // well-formed.
        const size_t at = content.find(from);
        ASSERT_NE(at, std::string::npos);
        content.replace(at, std::strlen(from), from[1] == '/' ? "</office:document>" : "<office:document ");
    }
    auto doc = Open(content);
    ASSERT_TRUE(doc);
    EXPECT_EQ(HtmlTexts(&doc->body), (std::vector<std::wstring>{L"one", L"two"}));
}

TEST_F(OdfContentFormsTest, HiddenSectionShowsNothing) {
    // The section Inner has no display attribute of its own, so its text can vanish only through
    // the section around it; "after" shows that hiding ends with that section.
    auto doc = Open(OdfContent("", "<text:p>before</text:p><text:section text:name=\"Hidden\" text:display=\"none\">"
                                   "<text:p>hidden</text:p><text:section text:name=\"Inner\"><text:p>inner</text:p>"
                                   "</text:section></text:section><text:section text:name=\"Shown\" text:display=\"true\">"
                                   "<text:p>shown</text:p></text:section><text:p>after</text:p>"));
    ASSERT_TRUE(doc);
    EXPECT_EQ(HtmlTexts(&doc->body), (std::vector<std::wstring>{L"before", L"shown", L"after"}));
}

}  // namespace
