// Linked text frames: refused links, the story flowing through the chain,
// cutting a chain, and undo and redo back to the document they started
// from.
#include <gtest/gtest.h>

#include <string>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docmodel/undo_records.h"
#include "docstruct/inline_object.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/editing_fixtures.h"
#include "docstruct/frame_chain.h"
#include "services/language_file.h"

namespace {

struct Frames {
    Frames() {
        for (auto*& f : frame) f = CreateFrameObject(e.doc, nullptr, 0, 0);
    }
    ~Frames() {
        // Followers share the first frame's story: cut every chain first.
        for (auto* f : frame) UnlinkTextFrames(e.doc, f, nullptr, 0);
        for (auto* f : frame) FreeInlineObject(e.doc, f);
    }
    EditingFixture e;
    FrameObject* frame[4];
};

}  // namespace

TEST(FrameChains, RefusedLinksChangeNothing) {
    Frames f;
    FrameObject *a = f.frame[0], *b = f.frame[1], *c = f.frame[2];
    ASSERT_EQ(LinkTextFrames(f.e.doc, c, b, nullptr, 0), 1);
    EXPECT_EQ(LinkTextFrames(f.e.doc, a, b, nullptr, 0), 0) << "b already follows c";
    ASSERT_EQ(LinkTextFrames(f.e.doc, b, a, nullptr, 0), 1);
    EXPECT_EQ(LinkTextFrames(f.e.doc, a, c, nullptr, 0), 0) << "a loop";
    EXPECT_EQ(LinkTextFrames(f.e.doc, c, f.frame[3], nullptr, 0), 0) << "c already continues";
    EXPECT_EQ(LinkTextFrames(f.e.doc, nullptr, c, nullptr, 0), 0);
    EXPECT_EQ(RenumberFrameChain(f.frame[3]), f.frame[3]) << "a single frame is its own last";
    EXPECT_EQ(RenumberFrameChain(c), a);
    EXPECT_EQ(FrameChainSequence(a), 2);
    EXPECT_EQ(a->story, c->story);
    EXPECT_TRUE(HasLinkedFrame(c, 1));
    EXPECT_FALSE(HasLinkedFrame(c, 0));
    EXPECT_TRUE(HasLinkedFrame(a, 0));
}

TEST(FrameChains, LinkingAndCuttingUndoAndRedoToTheStartingDocument) {
    Frames f;
    Document* doc = f.e.doc;
    FrameObject *a = f.frame[0], *b = f.frame[1], *c = f.frame[2];
    AppendTestParagraph(doc, a->story, Units(L"chain text"));
    AppendTestParagraph(doc, b->story, Units(L"b's own"));
    Story* bOwn = b->story;
    const std::wstring chainText = StoryText(a->story), bText = StoryText(b->story), emptyText = StoryText(c->story);

    // Linking a to b: b shows a's text; undo gives b its own text back.
    ASSERT_EQ(LinkTextFramesWithUndo(doc, a, b), 1);
    EXPECT_EQ(b->story, a->story);
    EXPECT_EQ(FrameChainSequence(b), 1);
    ASSERT_EQ(RunUndoRedo(f.e.view, 1), 1);
    EXPECT_EQ(a->nextFrame, nullptr);
    EXPECT_EQ(b->previousFrame, nullptr);
    EXPECT_EQ(b->story, bOwn);
    EXPECT_EQ(StoryText(b->story), bText);
    EXPECT_EQ(FrameChainSequence(b), 0);
    ASSERT_EQ(RunUndoRedo(f.e.view, 0), 1);
    EXPECT_EQ(b->story, a->story);

    // Three frames, cut after the second: the third starts empty at 0.
    ASSERT_EQ(LinkTextFramesWithUndo(doc, b, c), 1);
    EXPECT_EQ(FrameChainSequence(c), 2);
    ASSERT_EQ(UnlinkTextFramesWithUndo(doc, b), 1);
    EXPECT_EQ(StoryText(a->story), chainText);
    EXPECT_EQ(b->story, a->story);
    EXPECT_NE(c->story, a->story);
    EXPECT_EQ(StoryText(c->story), emptyText);
    EXPECT_EQ(FrameChainSequence(c), 0);
    // Undone: the chain is whole again; redone: cut again.
    ASSERT_EQ(RunUndoRedo(f.e.view, 1), 1);
    EXPECT_EQ(b->nextFrame, c);
    EXPECT_EQ(c->story, a->story);
    ASSERT_EQ(RunUndoRedo(f.e.view, 0), 1);
    EXPECT_EQ(b->nextFrame, nullptr);
    EXPECT_EQ(FrameChainSequence(c), 0);
    EXPECT_EQ(UnlinkTextFramesWithUndo(doc, c), 1) << "nothing follows: nothing to do";
    EXPECT_EQ(UnlinkTextFrames(nullptr, c, nullptr, 0), 0);
}

// A frame replaced in the middle of its chain: the text flows through the
// replacement, and undoing the four steps gives the old chain back.
TEST(FrameChains, AReplacementTakesTheFramesPlaceWithUndo) {
    Frames f;
    Document* doc = f.e.doc;
    FrameObject *a = f.frame[0], *b = f.frame[1], *c = f.frame[2], *r = f.frame[3];
    AppendTestParagraph(doc, a->story, Units(L"chain text"));
    ASSERT_EQ(LinkTextFrames(doc, a, b, nullptr, 0), 1);
    ASSERT_EQ(LinkTextFrames(doc, b, c, nullptr, 0), 1);
    EXPECT_TRUE(StoryHasNoText(r->story));
    EXPECT_FALSE(StoryHasNoText(a->story));
    const std::wstring text = StoryText(a->story);

    ASSERT_EQ(UnlinkFrameWithUndo(doc, b, r, TEXT_ID(16704)), 1);
    EXPECT_EQ(a->nextFrame, r);
    EXPECT_EQ(r->nextFrame, c);
    EXPECT_EQ(b->nextFrame, nullptr);
    EXPECT_EQ(b->previousFrame, nullptr);
    EXPECT_EQ(r->story, a->story);
    EXPECT_EQ(c->story, a->story);
    EXPECT_EQ(FrameChainSequence(c), 2);
    EXPECT_EQ(StoryText(a->story), text);

    for (int step = 0; step < 4; ++step) ASSERT_EQ(RunUndoRedo(f.e.view, 1), 1) << step;
    EXPECT_EQ(a->nextFrame, b);
    EXPECT_EQ(b->nextFrame, c);
    EXPECT_EQ(r->previousFrame, nullptr);
    EXPECT_EQ(r->nextFrame, nullptr);
    EXPECT_EQ(StoryText(a->story), text);
    EXPECT_EQ(UnlinkFrameWithUndo(doc, b, nullptr, TEXT_ID(16704)), 0);
}
