// Comment frames as drawing objects: the rectangles of a document's comment
// layer, each hosting the text frame that holds a comment's text. They
// grow with their text and are filled light yellow.
#pragma once
#include <cstdint>

#include "drawing/draw_object.h"

struct Document;
struct DrawingPage;
struct InlineObject;

constexpr int kDrawKindRectangle = 18;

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

// Shape flags.
constexpr uint32_t kShapeGrowsWithHostText = 0x0001;
constexpr uint32_t kShapeCommentFrame = 0x0040;  // set by the insert-comment command

class CommentFrameShape : public DrawObject {
public:
    CommentFrameShape();
    DrawObject* Clone() const override;
    uint32_t fillColour;  // COLORREF
    uint32_t shapeFlags = kShapeGrowsWithHostText;
};

// Appends a new comment frame with the shape flags given besides its own
// to the page and gives it a name unique on the page; its host item, a
// text frame flagged as a host item, or null without memory.
InlineObject* AddCommentFrame(DrawingPage* page, Document* doc, const CommentFrameAnchor* anchor,
                              uint32_t shapeFlags = 0);
// Removes the object whose host item is given; 1 when there was one.
int RemoveObjectOfHostItem(DrawingPage* page, const InlineObject* host);
