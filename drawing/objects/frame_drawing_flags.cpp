#include "drawing/objects/frame_drawing_flags.h"

#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "drawing/objects/picture_frame.h"

namespace {

// Display flag bit, drawing flag bit, and whether the two are equal (else
// the drawing bit is set when the display bit is clear).
struct FlagPair {
    uint16_t display;
    uint32_t drawing;
    bool equal;
};
constexpr FlagPair kFlagPairs[] = {
    {0x0100, 0x01, false},  // not shown on screen / visible
    {0x0080, 0x02, true},
    {0x0001, 0x04, false},  // not printed / printed
    {0x0020, 0x08, false},
    {0x0002, 0x80, true},
};

}  // namespace

void CopyFrameFlagsToDrawing(DrawObject* drawing, const InlineObject* object) {
    if (!drawing || !object) return;
    for (const FlagPair& p : kFlagPairs) {
        const bool displaySet = (object->displayFlags & p.display) != 0;
        if (displaySet == p.equal) drawing->flags |= p.drawing;
        else drawing->flags &= ~p.drawing;
    }
    drawing->orderKey = object->stackingOrder;
}

void CopyDrawingFlagsToFrame(const DrawObject* drawing, InlineObject* object) {
    if (!drawing || !object) return;
    for (const FlagPair& p : kFlagPairs) {
        const bool drawingSet = (drawing->flags & p.drawing) != 0;
        if (drawingSet == p.equal) object->displayFlags |= p.display;
        else object->displayFlags &= uint16_t(~p.display);
    }
}

void SetDrawingSizeLimits(DrawObject* drawing, int32_t minWidth, int32_t maxWidth, int32_t minHeight,
                          int32_t maxHeight) {
    if (!drawing) return;
    drawing->minWidth = minWidth;
    drawing->maxWidth = maxWidth;
    drawing->minHeight = minHeight;
    drawing->maxHeight = maxHeight;
    if (PictureFrameObject* frame = AsPictureFrame(drawing)) frame->FitSize(minWidth, minHeight);
}
