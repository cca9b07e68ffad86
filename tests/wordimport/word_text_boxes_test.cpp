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

TEST(WordTextBoxes, DISABLED_Explore) {
    if (!HaveWordCorpus()) GTEST_SKIP();
    Hooks hooks;
    for (const wchar_t* name : {L"doc/lo_shapes-line-ellipse.doc", L"doc/poi_test-fields.doc", L"doc/poi_vector_image.doc",
                                L"doc/tika_testWORD_various.doc"}) {
        int32_t result = 0;
        OwnedDocument doc = LoadAsWord(WordCorpusFile(name), &result);
        printf("%ls result %d\n", name, result);
        for (const std::wstring& t : FrameTexts(doc->objectLayer)) printf("  body: [%ls]\n", t.c_str());
        for (int s = 0; s < doc->sections.count; ++s)
            for (const std::wstring& t : FrameTexts(doc->sections.items[s].objectLayer))
                printf("  section %d: [%ls]\n", s, t.c_str());
    }
}
