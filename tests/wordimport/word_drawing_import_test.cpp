// Floating drawings of Word files: the shapes of the drawing data joined
// with their anchors and put on the body's drawing page. Expected values
// were read from the files' PlcSpaMom (FSPAs) and the drawing data of the
// table stream (shape ids, types, picture indexes, fill properties, the
// store entries' delay offsets).
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "drawing/frame_object_shapes.h"
#include "drawing/painting_shapes_least.h"
#include "layout/pagination.h"
#include "layout/positioned_object_anchors.h"
#include "layout/positioned_object_position.h"
#include "nativefmt/load_dispatch.h"
#include "pictures/picture_record.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "tests/support/word_damage_patcher.h"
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

std::vector<DrawObject*> BodyObjects(Document* doc) {
    std::vector<DrawObject*> out;
    for (int i = 0; doc->objectLayer && i < doc->objectLayer->count; ++i) out.push_back(doc->objectLayer->objects[i]);
    return out;
}

int Paragraphs(Document* doc) {
    int n = 0;
    for (Paragraph* p = doc->body.first; p && p->next; p = p->next) ++n;
    return n;
}

}  // namespace

// poi_FloatingPictures: four picture frames (type 75), each showing store
// entry 2, a PNG kept at offset 22117 of the main stream; anchored to the
// column and the paragraph, 1500 x 1125 twips.
TEST(WordDrawings, FloatingPicturesStandAtTheirAnchors) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    Hooks hooks;
    const std::wstring file = WordCorpusFile(L"doc/poi_FloatingPictures.doc");
    int32_t result = 0;
    OwnedDocument doc = LoadAsWord(file, &result);
    ASSERT_EQ(1, result);
    const std::vector<DrawObject*> objects = BodyObjects(doc.get());
    ASSERT_EQ(4u, objects.size());
    struct Place {
        int x, y;
        bool inFront;
    };
    // In the drawing's order (shapes 1028 to 1031, bottom to top): fBelowText 1, 0, 1, 0.
    const Place want[] = {{2850, 520, false}, {2550, 600, true}, {0, 0, false}, {0, 0, true}};
    for (size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(i);
        auto* frame = dynamic_cast<PictureFrameShape*>(objects[i]);
        ASSERT_NE(nullptr, frame);
        ASSERT_NE(nullptr, frame->picture);
        EXPECT_EQ(kKindPng, frame->picture->kind);
        EXPECT_NE(nullptr, frame->picture->decoded);
        const InlineObject* host = frame->hostItem;
        ASSERT_NE(nullptr, host);
        EXPECT_EQ(1250, host->width);
        EXPECT_EQ(938, host->height);
        EXPECT_EQ(kRefColumn, host->horizontalSpec[1]);
        EXPECT_EQ(kRefColumn, host->verticalSpec[1]);
        EXPECT_EQ(want[i].x, host->horizontalSpec[2]);
        EXPECT_EQ(want[i].y, host->verticalSpec[2]);
        EXPECT_EQ(want[i].inFront, (host->flags & 0x8000) != 0);
    }
    // The four share one picture record.
    EXPECT_EQ(static_cast<PictureFrameShape*>(objects[0])->picture,
              static_cast<PictureFrameShape*>(objects[3])->picture);
}

// lo_shapes-line-ellipse: of its 13 anchored shapes, the ellipses (type 3)
// and rectangles (type 1, text boxes) are drawn; its lines are not.
TEST(WordDrawings, RectanglesAndEllipsesWithTheirFills) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    Hooks hooks;
    int32_t result = 0;
    OwnedDocument doc = LoadAsWord(WordCorpusFile(L"doc/lo_shapes-line-ellipse.doc"), &result);
    ASSERT_EQ(1, result);
    int ellipses = 0, rectangles = 0, grey = 0, outlined = 0;
    for (DrawObject* object : BodyObjects(doc.get())) {
        auto* shape = dynamic_cast<PaintedShape*>(object);
        ASSERT_NE(nullptr, shape);
        ASSERT_NE(nullptr, object->hostItem);
        (shape->ellipse ? ellipses : rectangles) += 1;
        if (shape->fillColour == RGB(0xD9, 0xD9, 0xD9)) ++grey;
        else EXPECT_EQ(RGB(255, 255, 255), shape->fillColour);
        if (shape->lineColour != COLORREF(-1)) ++outlined;
    }
    EXPECT_EQ(4, ellipses);
    EXPECT_EQ(4, rectangles);
    EXPECT_EQ(2, grey);      // shapes 1026 and 1037
    EXPECT_EQ(4, outlined);  // the ellipses; the text boxes switch their line off
}

TEST(WordDrawings, DamagedDrawingDataIsSkipped) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    Hooks hooks;
    const std::wstring file = WordCorpusFile(L"doc/poi_FloatingPictures.doc");
    int32_t result = 0;
    OwnedDocument whole = LoadAsWord(file, &result);
    ASSERT_EQ(1, result);
    struct Case {
        const char* name;
        WordStreamPatch patch;
        size_t objects;
        bool pictures;
    };
    const Case cases[] = {
        {"drawing data past the table stream", {L"WordDocument", 558, WordLe32(0x7FFFFFF0)}, 0, false},
        {"a picture past the main stream", {L"1Table", 10932, WordLe32(0xFFFFFF00)}, 4, false},
        {"a shape longer than its group", {L"1Table", 11045 + 4, WordLe32(0x7FFF)}, 0, false},
        {"a drawing that is no drawing container", {L"1Table", 10967, WordLe16(0xF00B)}, 0, false},
    };
    ScratchFolder scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring damaged = scratch.File(L"drawing.doc");
        ASSERT_TRUE(WriteDamagedWordCopy(file, damaged, {c.patch}));
        OwnedDocument doc = LoadAsWord(damaged, &result);
        ASSERT_EQ(1, result);
        EXPECT_EQ(Paragraphs(whole.get()), Paragraphs(doc.get()));
        const std::vector<DrawObject*> objects = BodyObjects(doc.get());
        EXPECT_EQ(c.objects, objects.size());
        for (DrawObject* object : objects) {
            auto* frame = dynamic_cast<PictureFrameShape*>(object);
            ASSERT_NE(nullptr, frame);
            EXPECT_EQ(c.pictures, frame->picture != nullptr);
        }
    }
}

// Laid out, each floating picture lands on the page of its paragraph,
// at its offset from that paragraph and column, and within the page.
TEST(WordDrawings, FloatingPicturesArePlacedOnTheirPages) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    Hooks hooks;
    int32_t result = 0;
    OwnedDocument doc = LoadAsWord(WordCorpusFile(L"doc/poi_FloatingPictures.doc"), &result);
    ASSERT_EQ(1, result);
    RestartLayoutAtPage(doc.get(), 0, 1);
    RelayoutToPage(doc.get(), 0x7FFF, 1);
    for (DrawObject* object : BodyObjects(doc.get())) {
        const InlineObject* host = object->hostItem;
        ASSERT_NE(nullptr, host);
        EXPECT_GE(host->placementPage, 0);
        ASSERT_LT(host->placementPage, doc->body.areaCount);
        EXPECT_EQ(0u, host->placementFlags & kHostPositionPending);
        const StoryArea& area = doc->body.areas[host->placementPage];
        EXPECT_GE(host->x, 0);
        EXPECT_GE(host->y, 0);
        EXPECT_LE(host->x + host->width, area.width);
        EXPECT_LE(host->y + host->height, area.height);
    }
}
