// Text boxes of Word 97 and later files: each text box shape's frame shows
// its story of the text-box sub-document. Expected texts were read from
// the files' text-box plexes (PlcftxbxTxt) and the characters of the
// sub-document.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "nativefmt/load_dispatch.h"
#include "tests/support/shell_language_builder.h"
#include "tests/wordimport/word_test_support.h"

namespace {

struct Hooks {
    ShippedTexts texts;
    Hooks() {
        SetLoadMessageHook(IgnoreLoadMessage);
        SetMessageHook(AnswerNoToAll);
    }
    ~Hooks() {
        SetLoadMessageHook(nullptr);
        SetMessageHook(nullptr);
    }
};

// The text of a frame's story, its paragraphs joined by "|".
std::wstring StoryText(const Story* story) {
    std::wstring out;
    for (const Paragraph* p = story ? story->first : nullptr; p && p->next; p = p->next) {
        if (!out.empty()) out += L"|";
        out += ShownText(p);
    }
    return out;
}

// The texts of the text frames hosting the objects of a page, in page order.
std::vector<std::wstring> FrameTexts(DrawingPage* page) {
    std::vector<std::wstring> out;
    for (int i = 0; page && i < page->count; ++i) {
        const InlineObject* host = page->objects[i]->hostItem;
        if (!host || host->type != kObjectFrame) continue;
        const std::wstring text = StoryText(AsFrame(host)->story);
        if (!text.empty()) out.push_back(text);
    }
    return out;
}

}  // namespace

// Each text box of the main text and of a header shows its own story:
// poi_test-fields keeps "Field in text box: " with a field, and a header
// text box with a time field; tika_testWORD_various one box of the main
// text. The stored field results stand in the frames.
TEST(WordTextBoxes, EachBoxShowsItsStory) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    Hooks hooks;
    struct Case {
        const wchar_t* file;
        std::vector<std::wstring> body, header;
    } cases[] = {
        {L"doc/poi_test-fields.doc", {L"Field in text box: 2"}, {L"Textbox in header with field: 3:18 PM"}},
        {L"doc/tika_testWORD_various.doc", {L"Here is a text box"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file);
        int32_t result = 0;
        OwnedDocument doc = LoadAsWord(WordCorpusFile(c.file), &result);
        ASSERT_EQ(1, result);
        EXPECT_EQ(c.body, FrameTexts(doc->objectLayer));
        std::vector<std::wstring> header;
        for (int s = 0; s < doc->sections.count; ++s)
            for (const std::wstring& t : FrameTexts(doc->sections.items[s].objectLayer)) header.push_back(t);
        EXPECT_EQ(c.header, header);
    }
}

// lo_shapes-line-ellipse's four text boxes (shapes 1037, 1034, 1036 and
// 1054) hold stories 1 to 4 of 2, 3, 2 and 3 characters: one empty
// paragraph, or two. Each box takes the story its text id names (the
// boxes are not in story order in the drawing).
TEST(WordTextBoxes, BoxesTakeTheStoriesTheirTextIdsName) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    Hooks hooks;
    int32_t result = 0;
    OwnedDocument doc = LoadAsWord(WordCorpusFile(L"doc/lo_shapes-line-ellipse.doc"), &result);
    ASSERT_EQ(1, result);
    std::vector<int> paragraphs;
    DrawingPage* page = doc->objectLayer;
    ASSERT_NE(nullptr, page);
    for (int i = 0; i < page->count; ++i) {
        const InlineObject* host = page->objects[i]->hostItem;
        ASSERT_NE(nullptr, host);
        ASSERT_EQ(kObjectFrame, host->type);
        int n = 0;
        for (const Paragraph* p = AsFrame(host)->story->first; p && p->next; p = p->next) ++n;
        if (n > 1) paragraphs.push_back(i);
    }
    // In the drawing's order, shapes 1034 and 1054 are the third and the last.
    EXPECT_EQ((std::vector<int>{2, page->count - 1}), paragraphs);
}
