// Lines of East Asian text set in a face that lacks it (the system draws it
// in the linked CJK face) take the CJK face's height, as lines set in that
// face itself do.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "view/document_life.h"
#include "tests/support/document_loading.h"
#include "tests/support/owned_document.h"
#include "tests/support/paged_documents.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

TEST(CjkLineHeight, EastAsianTextTakesTheLinkedFacesHeight) {
    ShippedTexts texts;
    ScratchFolder scratch;
    const std::string cjk = "\\u26085?\\u26412?\\u35486?";  // Japanese for "Japanese"
    const std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}{\\f1 WenQuanYi Micro Hei;}}"
                            "\\pard\\plain\\fs24 Latin\\par"
                            "\\pard\\plain\\fs24 " + cjk + "\\par"
                            "\\pard\\plain\\fs24\\f1\\dbch\\af1 " + cjk + "\\par}";
    DocPtr doc(LoadBytesIntoNewDocument(scratch.File(L"cjk.rtf"), rtf));
    ASSERT_TRUE(doc);
    ASSERT_EQ(LayOutAllPages(doc.get()), 1);
    const Paragraph* latin = doc->body.first;
    const Paragraph* linked = latin ? latin->next : nullptr;
    const Paragraph* own = linked ? linked->next : nullptr;
    ASSERT_TRUE(latin && linked && own && latin->runCount && linked->runCount && own->runCount);
    const int latinHeight = latin->runs[0].lineHeight, linkedHeight = linked->runs[0].lineHeight,
              ownHeight = own->runs[0].lineHeight;
    EXPECT_GT(ownHeight, latinHeight) << "the CJK face is taller than the serif face";
    EXPECT_NEAR(linkedHeight, ownHeight, 2);  // it was the serif face's
}
