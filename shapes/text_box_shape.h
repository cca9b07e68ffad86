// The text box (shape type 18): a shape whose host item is a text frame,
// with the sizing the readers give it (fixed height, growing height or
// width, the page it was made for) and its distances from the text around.
#pragma once
#include <cstdint>

#include "shapes/frame_object_shapes.h"

struct Document;
struct DrawingPage;
struct FrameObject;

// The text frame's flag of a header or footer text box.
constexpr uint16_t kFrameHeaderFooterBox = 0x40;

// Auto-width values.
constexpr int32_t kTextBoxFixedWidth = 0;
constexpr int32_t kTextBoxGrowsWide = 2;

class TextBoxShape : public FrameShape {
public:
    TextBoxShape();
    DrawObject* Clone() const override;

    int32_t fixedHeight = 0;
    int32_t pageWidth = 0;
    int32_t pageHeight = 0;
    int32_t autoHeight = 0;
    int32_t autoWidth = kTextBoxFixedWidth;
    int32_t textBoxWord = 0;
    int32_t textDistances[4] = {};  // left, top, right, bottom
};

TextBoxShape* AsTextBox(DrawObject* object);

// A text box on the page whose host item is a new text frame (flagged as
// a host item, its story made): the anchor goes into the shape and the
// frame's placement. The shape, or null without memory (nothing added).
TextBoxShape* AddTextBoxWithFrame(DrawingPage* page, Document* doc, const PlacementAnchor& anchor, bool atHead);
// The text frame of a text box, or null.
FrameObject* TextBoxFrame(const DrawObject* object);
// Copies an anchor into the placement fields of an inline object.
void ApplyAnchorToHostItem(const PlacementAnchor& anchor, InlineObject* host);
