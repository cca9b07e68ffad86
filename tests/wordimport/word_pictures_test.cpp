// Pictures of imported Word files: until pictures are read, each picture
// character becomes a drawing item of the size its picture header gives.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "docstruct/inline_object.h"
#include "nativefmt/load_dispatch.h"
#include "tests/support/shell_language_builder.h"
#include "tests/wordimport/word_test_support.h"

// Expected values were read from each picture character's run (its
// picture location) and the picture header there in the Data stream:
// (goal - crops) in document units, times the scale. A shape field's item
// takes its shape anchor's size instead (poi_testPictures' 7950 x 4800).
TEST(WordPictures, PlaceholdersTakeTheirHeadersSize) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    ShippedTexts texts;
    SetLoadMessageHook(IgnoreLoadMessage);
    SetMessageHook(AnswerNoToAll);
    using Size = std::pair<int, int>;
    struct Case {
        const wchar_t* file;
        std::vector<Size> sizes;  // in handle order, which is text order
    };
    const Case cases[] = {
        {L"doc/poi_testPictures.doc",
         {{3420, 2565}, {8030, 6022}, {7950, 4800}, {3574, 3075}, {1750, 1688}, {3611, 3956}, {2860, 2145}, {4925, 1274}}},
        {L"doc/poi_header_image.doc", {{3333, 2500}, {2300, 913}}},
        {L"doc/poi_vector_image.doc", {{7192, 5888}}},
        // Embedded objects: the pictures of their fields' results.
        {L"doc/poi_word_with_embeded.doc", {{813, 763}, {813, 763}, {5988, 4488}, {7800, 1273}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file, c.file + wcslen(c.file)));
        int32_t result = 0;
        OwnedDocument doc = LoadAsWord(WordCorpusFile(c.file), &result);
        ASSERT_EQ(1, result);
        std::vector<Size> got;
        for (int h = 0; h < doc->objectHandles.count; ++h) {
            const InlineObject* o = doc->objectHandles.objects[h];
            if (o && o->type == kObjectDrawing) {
                got.emplace_back(o->width, o->height);
                EXPECT_EQ(nullptr, static_cast<const DrawingInlineObject*>(o)->drawObject);
                EXPECT_TRUE(o->flags & kObjectInText);
            }
        }
        std::sort(got.begin(), got.end());
        std::vector<Size> want = c.sizes;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(want, got);
    }
    SetLoadMessageHook(nullptr);
    SetMessageHook(nullptr);
}
