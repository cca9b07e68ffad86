// Damaged documents the layout must survive in bounded time: a line made
// of very many records (laid out with every growth of a store moving it,
// so that a record kept across the growth faults), pages that leave no
// room for text, and markup nested past any document's depth.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "base/moving_stores.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "view/document_life.h"
#include "tests/support/document_loading.h"
#include "tests/support/owned_document.h"
#include "tests/support/paged_documents.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "tests/support/zip_package.h"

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

int BodyUnits(const Document* doc) {
    int n = 0;
    for (const Paragraph* p = doc->body.first; p; p = p->next) n += p->length;
    return n;
}

std::string OdtContent(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
           "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.2\">"
           "<office:body><office:text>" +
           body + "</office:text></office:body></office:document-content>";
}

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

// A page of 1 x 1 twip, or margins wider than the page, leaves no text
// area: each reader brings it to a page that holds text, and the layout
// makes the few pages the text needs (not a letter a page up to the page
// limit).
TEST_F(DamagedPages, PagesWithNoRoomForTextAreMadeSound) {
    const std::string text = []() {
        std::string t;
        for (int i = 0; i < 150; ++i) t += "hello world ";
        return t;
    }();
    struct Case {
        const wchar_t* file;
        std::string bytes;
    };
    const std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}";
    const std::string styles =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<office:document-styles xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.2\">"
        "<office:automatic-styles><style:page-layout style:name=\"pm1\"><style:page-layout-properties "
        "fo:page-width=\"8.5in\" fo:page-height=\"11in\" fo:margin-left=\"5in\" fo:margin-right=\"5in\" "
        "fo:margin-top=\"6in\" fo:margin-bottom=\"6in\"/></style:page-layout></office:automatic-styles>"
        "<office:master-styles><style:master-page style:name=\"Standard\" style:page-layout-name=\"pm1\"/>"
        "</office:master-styles></office:document-styles>";
    const Case cases[] = {
        {L"paper-1twip.rtf", rtf + "\\paperw1\\paperh1\\margl0\\margr0\\margt0\\margb0 " + text + "\\par}"},
        {L"margins-past-paper.rtf",
         rtf + "\\paperw12240\\paperh15840\\margl12000\\margr12000\\margt9000\\margb9000 " + text + "\\par}"},
        {L"section-paper-1twip.rtf", rtf + "\\sectd\\pgwsxn1\\pghsxn1\\marglsxn0\\margrsxn0 " + text + "\\par}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file, c.file + wcslen(c.file)));
        DocPtr doc(LoadBytesIntoNewDocument(scratch.File(c.file), c.bytes));
        ASSERT_TRUE(doc.get());
        for (int k = 0; k < doc->sections.count; ++k) {
            const Section& s = doc->sections.items[k];
            EXPECT_GE(s.pageWidth, kSmallestPageSide);
            EXPECT_GE(s.pageHeight, kSmallestPageSide);
            EXPECT_GE(s.pageWidth - s.marginLeft - s.marginRight - s.gutter, kSmallestTextSide);
            EXPECT_GE(s.pageHeight - s.marginTop - s.marginBottom, kSmallestTextSide);
        }
        EXPECT_LE(LayOutAllPages(doc.get()), 2);
    }
    const std::wstring odt = scratch.File(L"margins-past-paper.odt");
    ASSERT_TRUE(WriteZipPackage(odt, {{"mimetype", "application/vnd.oasis.opendocument.text", 0},
                                      {"styles.xml", styles},
                                      {"content.xml", OdtContent("<text:p>" + text + "</text:p>")}}));
    DocPtr doc(LoadFileIntoNewDocument(odt));
    ASSERT_TRUE(doc.get());
    const Section& s = doc->sections.items[0];
    EXPECT_GE(s.pageWidth - s.marginLeft - s.marginRight, kSmallestTextSide);
    EXPECT_GE(s.pageHeight - s.marginTop - s.marginBottom, kSmallestTextSide);
    EXPECT_LE(LayOutAllPages(doc.get()), 2);
}

// The figures of a page are brought to sound ones by the same rule for
// every reader; a sound page is left as it is.
TEST(PageSoundness, TooSmallSidesAndTooWideMarginsGiveWayInProportion) {
    struct Case {
        int width, height, margins[4], gutter;
        bool changes;
        int widthAfter, heightAfter, marginsAfter[4], gutterAfter;
    };
    int paperWidth = 0, paperHeight = 0;
    {
        int w = 1, h = 1, m[4] = {0, 0, 0, 0};
        MakePageSound(&w, &h, m, nullptr);
        paperWidth = w, paperHeight = h;
    }
    ASSERT_GE(paperWidth, kSmallestPageSide);
    ASSERT_GE(paperHeight, kSmallestPageSide);
    const Case cases[] = {
        // Letter with its usual margins stays.
        {10200, 13200, {1500, 1200, 1500, 1200}, 0, false, 10200, 13200, {1500, 1200, 1500, 1200}, 0},
        // Margins past the page: half the side is left for the text, the
        // margins share the rest as they stood (a fixed top keeps its sign).
        {10200, 13200, {10000, -7500, 10000, 7500}, 0, true, 10200, 13200, {2550, -3300, 2550, 3300}, 0},
        // The gutter gives up room with the side margins.
        {10200, 13200, {5000, 1200, 3000, 1200}, 2000, true, 10200, 13200, {2550, 1200, 1530, 1200}, 1020},
        // A side under an inch is the default paper's.
        {1, 20000, {0, 0, 0, 0}, 0, true, paperWidth, 20000, {0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " margins " << c.margins[0]);
        int w = c.width, h = c.height, m[4] = {c.margins[0], c.margins[1], c.margins[2], c.margins[3]}, g = c.gutter;
        EXPECT_EQ(MakePageSound(&w, &h, m, &g) != 0, c.changes);
        EXPECT_EQ(w, c.widthAfter);
        EXPECT_EQ(h, c.heightAfter);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(m[k], c.marginsAfter[k]) << "margin " << k;
        EXPECT_EQ(g, c.gutterAfter);
    }
}

// Elements nested past any document's depth: the reading of the member
// stops there, with what was read before kept and the open elements
// closed, instead of keeping a record of each of millions of levels.
TEST_F(DamagedPages, OpenDocumentNestingIsBounded) {
    std::string body = "<text:p>before</text:p><text:p>";
    const int depth = 30000;
    for (int i = 0; i < depth; ++i) body += "<text:span>";
    body += "deep";
    for (int i = 0; i < depth; ++i) body += "</text:span>";
    body += "</text:p><text:p>after</text:p>";
    const std::wstring path = scratch.File(L"deep-spans.odt");
    ASSERT_TRUE(WriteZipPackage(path, {{"mimetype", "application/vnd.oasis.opendocument.text", 0},
                                       {"content.xml", OdtContent(body)}}));
    DocPtr doc(LoadFileIntoNewDocument(path));
    ASSERT_TRUE(doc.get());
    std::wstring text;
    for (const Paragraph* p = doc->body.first; p; p = p->next)
        for (int i = 0; i < p->length; ++i) text += wchar_t(p->text[i]);
    EXPECT_NE(text.find(L"before"), std::wstring::npos);
    EXPECT_EQ(text.find(L"deep"), std::wstring::npos);
    EXPECT_GT(BodyUnits(doc.get()), 0);
    EXPECT_GE(LayOutAllPages(doc.get()), 1);
}
