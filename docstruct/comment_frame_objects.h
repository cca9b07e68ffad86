// The drawing objects of comment frames: each comment's text frame is the
// host item of a comment frame on the document's comment layer. The
// drawing module makes and removes them (through DrawingModelHooks).
#pragma once
#include <cstdint>

struct Document;
struct DrawingPage;
struct InlineObject;

// The anchoring that a new comment frame takes: the paragraph of the
// comment's end, the anchor flags, the horizontal placement, the vertical
// reference (2: the anchor paragraph) and the width.
struct CommentFrameAnchor {
    int32_t paragraph;
    uint32_t flags;
    int32_t horizontalPlacement;
    int32_t verticalReference;
    int32_t width;
};

// Puts a new comment frame on top of the layer, named uniquely; its host
// item (a text frame flagged as a host item, placed by the anchoring), or
// null without memory.
InlineObject* AddCommentFrame(DrawingPage* layer, Document* doc, const CommentFrameAnchor* anchor);
// Removes the comment frame whose host item is given; 1 when there was one.
int RemoveObjectOfHostItem(DrawingPage* layer, const InlineObject* host);
