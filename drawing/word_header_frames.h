// Text frames that Word files place on pages by an anchor of their own:
// the first-page headers and footers, which stand on the body's drawing
// page as positioned frames. The drawing object keeps the anchor the file
// gave; its host item, the frame, carries the placement the layout reads.
#pragma once
#include <cstdint>

#include "drawing/draw_object.h"

struct Document;
struct FrameObject;

// Kind of a positioned text frame's drawing object.
constexpr int kDrawTextFrameKind = 18;

// The anchor of a page-placed object (the file's drawing anchor): paragraph and row it belongs to, its
// flags (0x10 header, 0x80 footer, 0x2000 text area, 0x8000 in front of the
// text, 0x10000 first-page header, 0x20000 first-page footer), the
// position rule across and down (kind, relation, offset) in 1/1200 inch,
// its size, and the header/footer frame and section it belongs to.
struct PageObjectAnchor {
    int16_t paragraph = 0, row = 0;
    uint32_t flags = 0, flags2 = 0;
    int32_t posh = 0, horizontalRelation = 0, x = 0;
    int32_t posv = 0, verticalRelation = 0, y = 0;
    int32_t width = 0, height = 0;
    int16_t frameSelector = 0, section = 0;
    int32_t originX = 0, originY = 0;
};
constexpr uint32_t kAnchorFirstPageHeader = 0x10000;
constexpr uint32_t kAnchorFirstPageFooter = 0x20000;

class TextFrameDrawObject : public DrawObject {
public:
    TextFrameDrawObject() : DrawObject(kDrawTextFrameKind) {}
    DrawObject* Clone() const override;
    PageObjectAnchor anchor;
};

// The document's body drawing page, made on first use; null without memory.
DrawingPage* GetBodyDrawingPage(Document* doc);
// A text frame placed on the body page at the anchor: paragraph-anchored
// to the anchor's paragraph (order in the body), at the page's left and top
// (bottom with footer set); null when it cannot be made.
FrameObject* AddPositionedTextFrame(Document* doc, const PageObjectAnchor& anchor, bool footer);
