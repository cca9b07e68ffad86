// RTF files cut short or missing their last closing braces: what was read
// up to the cut is shown, as the groups still open close at the end.
#include <gtest/gtest.h>

#include "docmodel/document.h"
#include "tests/rtf/rtf_test_support.h"

namespace {

class RtfCutFiles : public RtfReaderTest {};

TEST_F(RtfCutFiles, TheTextBeforeTheCutIsKept) {
    const char* kHead = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 ";
    struct Case {
        const char* what;
        const char* body;
        const wchar_t* paragraphs;
    } cases[] = {
        {"last brace lost", "one\\par two\\par three", L"one|two|three"},
        {"cut after a mark", "one\\par two\\par", L"one|two"},
        {"groups left open", "{\\b bold {\\i both\\par more", L"bold both|more"},
        {"cut inside a control word", "one\\par two\\pa", L"one|two"},
        {"binary count past the end", "one\\par two{\\pict\\bin99999 xx", L"one|two"},
        {"cut in a destination", "one\\par two{\\*\\bkmkstart mark", L"one|two"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RtfDocPtr doc;
        ASSERT_EQ(LoadRtf(std::string(kHead) + c.body, &doc), 1);
        EXPECT_EQ(Joined(StoryTexts(&doc->body)), c.paragraphs);
        EXPECT_TRUE(Messages().empty());
    }
}

}  // namespace
