// Linking text frames with the mouse on a real window: the link command,
// the pointer over each frame, a press on the source and on the target,
// refused loops and full targets with their messages, the question before
// an existing link is cut, and undo.
#include <gtest/gtest.h>

#include <vector>

#include "base/int_math.h"
#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docmodel/undo_records.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "drawing/object_mode.h"
#include "shapes/text_box_shape.h"
#include "layout/pagination.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/paged_documents.h"
#include "tests/view/view_window_fixture.h"
#include "docstruct/frame_chain.h"
#include "view/frame_link_mode.h"
#include "view/view_cursor.h"
#include "view/view_hit_test.h"
#include "view/view_objects.h"

namespace {

constexpr uint16_t kInFront = 0x8000;
constexpr WPARAM kLinkCommand = 5953;

// Boxes answer the message hook: the texts asked, and Yes or No.
std::vector<uint32_t> gAsked;
int gAnswer = IDYES;
int Answer(uint32_t text) {
    gAsked.push_back(text);
    return gAnswer;
}

// Three text boxes on page 0 in front of the text: A holds text, B is
// empty, C holds text of its own.
struct LinkDocument {
    Document* doc = NewDocument(nullptr, 0);
    FrameObject* frame[3] = {};
    DrawObject* shape[3] = {};

    LinkDocument() {
        for (int i = 0; i < 12; ++i)
            AppendTestParagraph(doc, &doc->body, Units(L"Text of the page under and beside the text boxes"));
        LayOutAllPages(doc);
        doc->objectLayer = NewDrawingPage();
        const RECT boxes[3] = {{1500, 4500, 4500, 6500}, {5500, 4500, 8500, 6500}, {1500, 7000, 4500, 8000}};
        for (int i = 0; i < 3; ++i) {
            FrameObject* f = CreateFrameObject(doc, nullptr, uint16_t(kObjectHostItem | kInFront), 0);
            f->x = boxes[i].left;
            f->y = boxes[i].top;
            f->width = boxes[i].right - boxes[i].left;
            f->height = boxes[i].bottom - boxes[i].top;
            f->placementPage = 0;
            auto* box = new TextBoxShape();
            box->hostItem = f;
            box->bounds = boxes[i];
            AddDrawingObject(doc->objectLayer, box);
            box->Release();
            frame[i] = f;
            shape[i] = box;
        }
        AppendTestParagraph(doc, frame[0]->story, Units(L"The chain's text"));
        AppendTestParagraph(doc, frame[2]->story, Units(L"C's own text"));
    }
};

LPARAM At(POINT p) { return MAKELPARAM(p.x, p.y); }

}  // namespace

class ViewFrameLinks : public ::testing::Test {
protected:
    LinkDocument d;
    ViewWindowFixture w{d.doc, 900, 700};
    View* view = w.view();
    FrameObject *a = d.frame[0], *b = d.frame[1], *c = d.frame[2];

    void SetUp() override {
        gAsked.clear();
        gAnswer = IDYES;
        SetMessageHook(Answer);
    }
    void TearDown() override {
        SetMessageHook(nullptr);
        // Followers share the first frame's story: the chains go first.
        for (FrameObject* f : d.frame) UnlinkTextFrames(d.doc, f, nullptr, 0);
    }

    // The middle of a frame's box in window pixels.
    POINT Middle(const InlineObject* f) const {
        const int32_t x = f->x + f->width / 2, y = view->document->pages[0].y + f->y + f->height / 2;
        return {LONG(MulDivRound(x - view->scrollX, 96, 1200)), LONG(MulDivRound(y - view->scrollY, 96, 1200))};
    }
    void Click(POINT p) {
        SendMessageW(view->window, WM_LBUTTONDOWN, MK_LBUTTON, At(p));
        SendMessageW(view->window, WM_LBUTTONUP, 0, At(p));
    }
    void Command(WPARAM id) { SendMessageW(view->window, WM_COMMAND, id, 0); }
    // The frame selected on the layer, as a user's click in object mode leaves it.
    void SelectOnLayer(FrameObject* f) {
        LayerSelection* s = GetViewLayerSelection(view);
        ASSERT_NE(s, nullptr);
        s->selected = f;
        s->part = 0;
        view->selectedFrame = f;
    }
    void Deselect() {
        if (LayerSelection* s = GetViewLayerSelection(view)) s->selected = nullptr;
        view->selectedFrame = nullptr;
    }
    int PointerAt(POINT p) {
        const HitResult at = HitTestViewPoint(view, p.x, p.y);
        InlineObject* object = nullptr;
        const int answer = HitTestViewObjects(view, at, 1, &object);
        return FrameLinkTrack(view, at, answer, FindDrawingObjectForHit(view, answer, object), object);
    }
};

// The command starts picking the source; a press on A makes it the source,
// a press on the empty B links them, and undo takes the link back.
TEST_F(ViewFrameLinks, PickingSourceAndTargetLinksTheFramesAndUndoCutsThem) {
    ASSERT_NE(view, nullptr);
    Story* bOwn = b->story;
    Command(kLinkCommand);
    EXPECT_EQ(view->tool, kToolLinkSource);
    EXPECT_EQ(view->editMode, 1);
    struct Pointer {
        const char* name;
        POINT at;
        int shape;
    };
    for (const Pointer& p : {Pointer{"a frame without a follower", Middle(a), kLinkPointerSource},
                             Pointer{"beside every frame", POINT{20, 20}, kLinkPointerNone}})
        EXPECT_EQ(PointerAt(p.at), p.shape) << p.name;

    Click(Middle(a));
    EXPECT_EQ(view->tool, kToolLinkTarget);
    EXPECT_EQ(FrameLinkSource(view), d.shape[0]);
    EXPECT_EQ(view->selectedFrame, a);
    EXPECT_EQ(a->nextFrame, nullptr) << "the first press links nothing";
    for (const Pointer& p : {Pointer{"an empty frame", Middle(b), kLinkPointerTarget},
                             Pointer{"the source itself", Middle(a), kLinkPointerFollowed},
                             Pointer{"a frame with text", Middle(c), kLinkPointerFollowed},
                             Pointer{"beside every frame", POINT{20, 20}, kLinkPointerNone}})
        EXPECT_EQ(PointerAt(p.at), p.shape) << p.name;

    Click(Middle(b));
    EXPECT_EQ(a->nextFrame, b);
    EXPECT_EQ(b->previousFrame, a);
    EXPECT_EQ(b->story, a->story);
    EXPECT_EQ(FrameChainSequence(b), 1);
    EXPECT_EQ(view->tool, 0) << "link mode ends with the link";
    EXPECT_TRUE(gAsked.empty());
    EXPECT_TRUE(w.SavePng(L"view_frame_link.png"));

    ASSERT_EQ(RunUndoRedo(view, 1), 1);
    EXPECT_EQ(a->nextFrame, nullptr);
    EXPECT_EQ(b->previousFrame, nullptr);
    EXPECT_EQ(b->story, bOwn);
    ASSERT_EQ(RunUndoRedo(view, 0), 1);
    EXPECT_EQ(a->nextFrame, b);
}

// Refusals in link mode: a loop and a target with text each show their
// message and link nothing; the mode ends after the press.
TEST_F(ViewFrameLinks, LoopsAndFullTargetsAreRefusedWithTheirMessages) {
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(LinkTextFrames(d.doc, a, b, nullptr, 1), 1);
    struct Case {
        const char* name;
        FrameObject* source;
        FrameObject* target;
        uint32_t message;
    } cases[] = {
        {"back to the chain's start", b, a, 16256},
        {"a target with text", b, c, 16255},
    };
    for (const Case& k : cases) {
        gAsked.clear();
        SelectOnLayer(k.source);
        Command(kLinkCommand);
        ASSERT_EQ(view->tool, kToolLinkTarget) << k.name;
        Click(Middle(k.target));
        EXPECT_EQ(gAsked, std::vector<uint32_t>{k.message}) << k.name;
        EXPECT_EQ(view->tool, 0) << k.name;
        EXPECT_EQ(k.source->nextFrame, nullptr) << k.name;
        EXPECT_EQ(a->nextFrame, b) << k.name;
        EXPECT_EQ(c->previousFrame, nullptr) << k.name;
        EXPECT_NE(c->story, a->story) << k.name;
    }
}

// A source that already continues: the question comes first; No keeps the
// link and the mode, Yes cuts it and the frame becomes the source.
TEST_F(ViewFrameLinks, ASourceThatContinuesAsksBeforeItsLinkIsCut) {
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(LinkTextFrames(d.doc, a, b, nullptr, 1), 1);
    Deselect();
    Command(kLinkCommand);
    ASSERT_EQ(view->tool, kToolLinkSource);
    EXPECT_EQ(PointerAt(Middle(a)), kLinkPointerContinued);
    gAnswer = IDNO;
    Click(Middle(a));
    EXPECT_EQ(gAsked, std::vector<uint32_t>{16254});
    EXPECT_EQ(a->nextFrame, b);
    EXPECT_EQ(view->tool, kToolLinkSource);
    gAnswer = IDYES;
    Click(Middle(a));
    EXPECT_EQ(a->nextFrame, nullptr);
    EXPECT_NE(b->story, a->story) << "the cut-off frame starts with a story of its own";
    EXPECT_EQ(view->tool, kToolLinkTarget);
    EXPECT_EQ(FrameLinkSource(view), d.shape[0]);
}

// The command on a selected frame that continues cuts its chain and starts
// no mode; any other command, or a press beside every frame, ends the mode.
TEST_F(ViewFrameLinks, TheCommandCutsAContinuedFrameAndOtherCommandsEndTheMode) {
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(LinkTextFrames(d.doc, a, b, nullptr, 1), 1);
    SelectOnLayer(a);
    Command(kLinkCommand);
    EXPECT_EQ(a->nextFrame, nullptr);
    EXPECT_EQ(view->tool, 0);
    ASSERT_EQ(RunUndoRedo(view, 1), 1);
    EXPECT_EQ(a->nextFrame, b) << "the cut is one undo step";

    Deselect();
    Command(kLinkCommand);
    ASSERT_EQ(view->tool, kToolLinkSource);
    SendMessageW(view->window, 1151, 5951, 0);
    EXPECT_EQ(view->tool, kToolLinkSource) << "the drawing mode command leaves the mode on";
    SendMessageW(view->window, 1151, 1204, 0);
    EXPECT_EQ(view->tool, 0);

    Command(kLinkCommand);
    ASSERT_EQ(view->tool, kToolLinkSource);
    Command(kLinkCommand);
    EXPECT_EQ(view->tool, 0) << "the command again ends the mode";

    Command(kLinkCommand);
    Click(POINT{20, 20});
    EXPECT_EQ(view->tool, 0) << "a press on no frame ends the mode";
}

// The text of a text box takes the mouse: a press in a box puts the caret
// in its story, and in a chain each box answers from its own part of the
// shared story.
TEST_F(ViewFrameLinks, APressInATextBoxPlacesTheCaretInItsPartOfTheChain) {
    ASSERT_NE(view, nullptr);
    Document* doc = d.doc;
    for (int i = 0; i < 30; ++i) AppendTestParagraph(doc, a->story, Units(L"More of the chain's text"));
    ASSERT_EQ(LinkTextFrames(doc, a, b, nullptr, 0), 1);
    const int16_t insets[4] = {0, 0, 0, 0};
    ASSERT_TRUE(SetStoryAreaGeometry(a->story, 2, a->width, a->height, insets));
    LayoutWholeStory(doc, a->story, 0, 0);
    ASSERT_GE(a->story->areaCount, 2);
    const Paragraph* firstOfB = a->story->areas[1].firstParagraph;
    ASSERT_NE(firstOfB, nullptr) << "the text flows on into the second box";
    ASSERT_NE(firstOfB, a->story->areas[0].firstParagraph);

    // The press lands on the first line of each box.
    for (FrameObject* f : {a, b}) {
        const int area = f == a ? 0 : 1;
        const Paragraph* top = a->story->areas[area].firstParagraph;
        const int32_t x = f->x + 300, y = view->document->pages[0].y + f->y + top->runs[0].lineHeight / 2;
        const POINT p = {LONG(MulDivRound(x - view->scrollX, 96, 1200)), LONG(MulDivRound(y - view->scrollY, 96, 1200))};
        Click(p);
        EXPECT_EQ(view->story, a->story) << "box " << area;
        ASSERT_NE(view->cursor.pos.paragraph, nullptr);
        EXPECT_EQ(view->cursor.pos.paragraph->runs[0].areaColumn & 0xFFF, area) << "box " << area;
    }
}
