// Content that can never fit on a page (padding taller than the page, a
// frame anchored to a page far past the text) is laid on one page and the
// layout goes on, instead of making empty pages up to the page limit.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "view/document_life.h"
#include "tests/support/document_loading.h"
#include "tests/support/owned_document.h"
#include "tests/support/paged_documents.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "tests/support/zip_package.h"

namespace {


Document* LoadBytes(const ScratchFolder& scratch, const std::wstring& name, const std::string& bytes) {
    return LoadBytesIntoNewDocument(scratch.File(name.c_str()), bytes);
}

Document* LoadOdt(const ScratchFolder& scratch, const std::string& body, const std::string& styles = "") {
    const std::string content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
        "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" office:version=\"1.2\">"
        "<office:automatic-styles>" + styles + "</office:automatic-styles><office:body><office:text>" + body + "</office:text></office:body></office:document-content>";
    const std::wstring path = scratch.File(L"unfitting.odt");
    if (!WriteZipPackage(path, {{"mimetype", "application/vnd.oasis.opendocument.text", 0}, {"content.xml", content}}))
        return nullptr;
    return LoadFileIntoNewDocument(path);
}

class UnfittingContent : public ::testing::Test {
protected:
    ShippedTexts texts;
    ScratchFolder scratch;
};

}  // namespace

// Padding larger than the page, given every way the readers take it: the
// table goes on one page (its cell clipped) and the text after it follows.
TEST_F(UnfittingContent, PaddingTallerThanThePageTakesOnePage) {
    struct Case {
        const wchar_t* file;
        std::string bytes;
        int pages;
    };
    const std::vector<Case> cases = {
        {L"pad.html", "<table cellpadding=\"400\"><td>x", 1},
        {L"pad_after.html", "<table cellpadding=\"400\"><tr><td>x</td></tr></table><p>after</p>", 2},
        {L"cellpad.rtf", "{\\rtf1\\trowd\\clpadt20000\\clpadft3\\clpadb20000\\clpadfb3\\cellx3000\\intbl x\\cell\\row"
                         "\\pard after\\par}", 2},
        {L"rowpad.rtf", "{\\rtf1\\trowd\\trpaddt16000\\trpaddft3\\trpaddb16000\\trpaddfb3\\cellx3000\\intbl x\\cell"
                        "\\intbl y\\cell\\row\\pard after\\par}", 2},
    };
    for (const Case& c : cases) {
        DocPtr doc(LoadBytes(scratch, c.file, c.bytes));
        ASSERT_TRUE(doc) << c.bytes;
        EXPECT_EQ(LayOutAllPages(doc.get()), c.pages) << c.bytes;
    }
}

// Frames: anchored to a page far past the text, or larger than the page.
// A frame anchored to the page after the text still gets that page.
TEST_F(UnfittingContent, FramesThatCannotFitMakeNoEmptyPages) {
    struct Case {
        const char* anchor;
        const char* size;
        int pages;
    };
    const Case cases[] = {
        {"text:anchor-type=\"page\" text:anchor-page-number=\"100000\"", "svg:width=\"4cm\" svg:height=\"2cm\"", 1},
        {"text:anchor-type=\"page\" text:anchor-page-number=\"2\"", "svg:width=\"4cm\" svg:height=\"2cm\"", 2},
        {"text:anchor-type=\"paragraph\"", "svg:width=\"4cm\" svg:height=\"100cm\"", 1},
        {"text:anchor-type=\"paragraph\"", "svg:width=\"400cm\" svg:height=\"100cm\"", 1},
        {"text:anchor-type=\"as-char\"", "svg:width=\"4cm\" svg:height=\"100cm\"", 1},
    };
    for (const Case& k : cases) {
        const std::string frame = std::string("<draw:frame ") + k.anchor + " svg:x=\"1cm\" svg:y=\"1cm\" " + k.size +
                                  "><draw:text-box><text:p>boxed</text:p></draw:text-box></draw:frame>";
        DocPtr doc(LoadOdt(scratch, "<text:p>body" + frame + "</text:p>"));
        ASSERT_TRUE(doc) << frame;
        EXPECT_EQ(LayOutAllPages(doc.get()), k.pages) << frame;
    }
}

// Lines taller than the page in a table cell, after something that stood
// on the page before (an empty paragraph, a line break after a bold
// word): each page goes on behind what the page before laid, one line a
// page, instead of laying that again and making empty pages to the limit.
TEST_F(UnfittingContent, CellLinesTallerThanThePageGoOnAPageEach) {
    const std::string huge =
        "<style:style style:name=\"P1\" style:family=\"paragraph\"><style:text-properties fo:font-size=\"700pt\"/>"
        "</style:style><style:style style:name=\"T1\" style:family=\"text\"><style:text-properties "
        "fo:font-weight=\"bold\"/></style:style>";
    struct Case {
        const char* cell;
        int pages;  // one a letter, and the page of what stood before
    };
    const Case cases[] = {
        {"<text:p/><text:p text:style-name=\"P1\">abcd</text:p>", 6},
        {"<text:p>small</text:p><text:p text:style-name=\"P1\">abcd</text:p>", 6},
        {"<text:p text:style-name=\"P1\"><text:span text:style-name=\"T1\">ab</text:span><text:line-break/>cd</text:p>", 5},
    };
    for (const Case& k : cases) {
        DocPtr doc(LoadOdt(scratch,
                           std::string("<table:table><table:table-column/><table:table-row><table:table-cell>") + k.cell +
                               "</table:table-cell></table:table-row></table:table><text:p>after</text:p>",
                           huge));
        ASSERT_TRUE(doc) << k.cell;
        EXPECT_EQ(LayOutAllPages(doc.get()), k.pages) << k.cell;
    }
}
