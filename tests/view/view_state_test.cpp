// The change words of stories carried up to their containers.
#include <gtest/gtest.h>

#include <cwchar>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/inline_object.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"
#include "view/view_state.h"

namespace {

// Ties a frame to the body in both directions: the paragraph's text carries the frame's handle,
// and the frame records story, paragraph and offset.
FrameObject* AddFrame(Document* doc, uint16_t flags) {
    FrameObject* frame = CreateFrameObject(doc, nullptr, kObjectInText, 0);
    frame->flags = uint16_t(frame->flags | flags);
    // The handle has to exist first, because the paragraph's text embeds it.
    const uint32_t handle = RegisterObjectHandle(doc, frame);
    Paragraph* p = AppendTestParagraph(doc, &doc->body, Concat({Units(L"a"), ObjectEscape(handle), Units(L"b")}));
    frame->anchorStory = &doc->body;
    frame->anchorParagraph = p;
    // The object's code follows the single letter "a", so it starts at offset 1.
    frame->anchorOffset = 1;
    return frame;
}

}  // namespace

// Marks are made in the frames' stories only; what the body and the document report must have come
// up from there.
TEST(ViewState, ChangeWordsCarryUpToTheBodyAndTheDocument) {
    Document* doc = NewDocument(nullptr, 0);
    FrameObject* plain = AddFrame(doc, 0);
    FrameObject* header = AddFrame(doc, 0x3000);
    ASSERT_TRUE(plain->story && header->story);
    EXPECT_EQ(GetObjectKind(header), 5);
    MarkObjectFlags(doc, plain->story, 0x201);
    EXPECT_EQ(GetStoryFieldKinds(doc, plain->story), 0x201u);
    EXPECT_EQ(GetStoryFieldKinds(doc, &doc->body), 0x201u);
    EXPECT_EQ(GetDocumentFieldKinds(doc), 0x201u);
    // A header keeps its page-dependent kinds (0x200, 0x400, 0x800) to itself.
    MarkObjectFlags(doc, header->story, 0x402);
    EXPECT_EQ(GetStoryFieldKinds(doc, header->story), 0x402u);
    // Of 0x402 the header keeps 0x400 back and passes on 0x002; joined with the earlier 0x201 the
    // body has 0x203.
    EXPECT_EQ(GetStoryFieldKinds(doc, &doc->body), 0x203u);
    EXPECT_EQ(GetDocumentFieldKinds(doc), 0x203u);
    // Only page-dependent kinds in a header: nothing goes up.
    MarkObjectFlags(doc, header->story, 0x800);
    EXPECT_EQ(GetDocumentFieldKinds(doc) & 0x800, 0u);
    ClearFieldKindMarks(doc);
    EXPECT_EQ(GetDocumentFieldKinds(doc), 0u);
    FreeDocument(doc);
}
