// Floating shapes: the anchors of the drawn-object characters, in text
// order, with the text around them whole. Expected values were read from
// the file's PlcSpaMom (CPs and FSPAs) and its pieces.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "nativefmt/load_dispatch.h"
#include "view/document_life.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "tests/support/word_damage_patcher.h"
#include "tests/wordimport/word_test_support.h"
#include "wordimport/word_importer.h"

namespace {

struct Imported {
    OwnedDocument doc{NewDocument(nullptr, 0)};
    WordImporter im;
    int result = -9;
    explicit Imported(const std::wstring& path) { result = im.Import(doc.get(), path.c_str(), 0, 0); }
    int Paragraphs() const {
        int n = 0;
        for (Paragraph* p = doc->body.first; p && p->next; p = p->next) ++n;
        return n;
    }
};

}  // namespace

TEST(WordShapeAnchors, AnchorsInTextOrder) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    ShippedTexts texts;
    SetLoadMessageHook(IgnoreLoadMessage);
    SetMessageHook(AnswerNoToAll);
    const std::wstring file = WordCorpusFile(L"doc/lo_shapes-line-ellipse.doc");
    Imported shapes(file);
    ASSERT_EQ(0, shapes.result);
    const std::vector<int32_t> spids = {1026, 1037, 1049, 1048, 1038, 1039, 1035,
                                        1034, 1027, 1040, 1036, 1053, 1054};
    std::vector<int32_t> got;
    for (const ShapeAnchorEntry& e : shapes.im.shapeAnchors) got.push_back(e.fspa.spid);
    EXPECT_EQ(spids, got);
    ASSERT_EQ(spids.size(), shapes.im.shapeAnchors.size());
    const ShapeAnchorEntry& line = shapes.im.shapeAnchors[4];  // a vertical line
    EXPECT_EQ(0, line.fspa.xaRight - line.fspa.xaLeft);
    EXPECT_EQ(240, line.fspa.yaBottom - line.fspa.yaTop);
    EXPECT_EQ(-1, shapes.im.shapeAnchors[0].kind);
    EXPECT_EQ(0, shapes.im.shapeAnchors[0].inHeader);
    // Later anchors stand in later paragraphs.
    EXPECT_LT(shapes.im.shapeAnchors[0].paragraph, shapes.im.shapeAnchors[12].paragraph);
    // The first paragraph is the 67 letters before the first anchor.
    ASSERT_NE(nullptr, shapes.doc->body.first);
    EXPECT_EQ(67u, VisibleText(shapes.doc->body.first).size());

    // An anchor plex running past the table stream is left out; the text stays.
    ScratchFolder scratch;
    const std::wstring damaged = scratch.File(L"spa.doc");
    ASSERT_TRUE(WriteDamagedWordCopy(file, damaged, {{L"WordDocument", 154 + 40 * 8 + 4, WordLe32(0x7FFFFFF0)}}));
    Imported cut(damaged);
    ASSERT_EQ(0, cut.result);
    EXPECT_TRUE(cut.im.shapeAnchors.empty());
    EXPECT_EQ(shapes.Paragraphs(), cut.Paragraphs());
    SetLoadMessageHook(nullptr);
    SetMessageHook(nullptr);
}
