// Text boxes of Word 97 and later files: each text box shape's frame shows
// its story of the text-box sub-document. Expected texts were read from
// the files' text-box plexes (PlcftxbxTxt) and the characters of the
// sub-document.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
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
#include "base/compound_stream.h"
#include "layout/text_box_layout.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "tests/support/word_damage_patcher.h"
#include "tests/support/word_test_files.h"
#include "wordimport/word_fib_reader.h"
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

// lo_shapes-line-ellipse with shape 1034's next-in-chain property (0x008A,
// its own id in the file) set to shape 1036: the two boxes become one
// chain. 1036's frame continues 1034's and shows 1034's story (story 2,
// two paragraphs), not its own; the chain's story is laid out from its
// first frame.
TEST(WordTextBoxes, ChainedBoxesShareTheFirstBoxsStory) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    Hooks hooks;
    const std::wstring source = WordCorpusFile(L"doc/lo_shapes-line-ellipse.doc");
    WordTestFile word;
    ASSERT_EQ(1, word.Open(source)) << word.failure;
    const uint32_t fc = word.fib->GetTableOffset(kFibDggInfo), lcb = word.fib->GetTableLength(kFibDggInfo);
    std::vector<uint8_t> drawing(lcb);
    ASSERT_EQ(fc, uint32_t(word.table->Seek(int32_t(fc), 0)));
    ASSERT_EQ(lcb, word.table->Read(drawing.data(), lcb));
    const std::vector<uint8_t> property = {0x8A, 0x00, 0x0A, 0x04, 0x00, 0x00};  // 0x008A = 1034
    const auto at = std::search(drawing.begin(), drawing.end(), property.begin(), property.end());
    ASSERT_NE(drawing.end(), at);
    const uint32_t offset = fc + uint32_t(at - drawing.begin()) + 2;
    const wchar_t* table = word.fib->GetTableStreamFlag() ? L"1Table" : L"0Table";
    ScratchFolder scratch;
    const std::wstring copy = scratch.File(L"chain.doc");
    ASSERT_TRUE(WriteDamagedWordCopy(source, copy, {{table, offset, WordLe32(1036)}}));

    int32_t result = 0;
    OwnedDocument doc = LoadAsWord(copy, &result);
    ASSERT_EQ(1, result);
    DrawingPage* page = doc->objectLayer;
    ASSERT_NE(nullptr, page);
    DrawObject* first = nullptr;
    FrameObject* next = nullptr;
    for (int i = 0; i < page->count; ++i) {
        InlineObject* host = page->objects[i]->hostItem;
        FrameObject* frame = host && host->type == kObjectFrame ? AsFrame(host) : nullptr;
        if (frame && frame->nextFrame) first = page->objects[i];
        if (frame && frame->previousFrame) {
            EXPECT_EQ(nullptr, next) << "one frame continues a chain";
            next = frame;
        }
    }
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, next);
    FrameObject* head = AsFrame(first->hostItem);
    EXPECT_EQ(head, next->previousFrame);
    EXPECT_EQ(next, head->nextFrame);
    ASSERT_EQ(head->story, next->story);
    int paragraphs = 0;
    for (const Paragraph* p = head->story->first; p && p->next; p = p->next) ++paragraphs;
    EXPECT_EQ(2, paragraphs);
    // The follow-on frame's own layout leaves the chain's story as its first
    // frame laid it out.
    DrawObject* follower = nullptr;
    for (int i = 0; i < page->count; ++i)
        if (page->objects[i]->hostItem == next) follower = page->objects[i];
    ASSERT_NE(nullptr, follower);
    LayOutObjectTextBoxes(doc.get(), first, 0);
    const int32_t width = head->frameWidth;
    ASSERT_GE(head->story->areaCount, 1);
    next->frameWidth = width + 500;
    LayOutObjectTextBoxes(doc.get(), follower, 0);
    EXPECT_EQ(width, head->story->areas[0].width);
    EXPECT_EQ(width + 500, next->frameWidth);
}
