/*
 * Takes the border sides of a frame as separate line objects. ConvertFramePartToDrawing chooses
 * the side from the frame's object format, and MakeSideLine builds the line and moves the anchor
 * onto it. Because the anchor is changed in place, each part needs a fresh copy of the frame's
 * anchor. Part 0 gives the frame a plain object format, so the sides have to be taken before it
 * while their borders can still be read.
 */
#include "shapes/frame_side_lines.h"

#include "docmodel/border_format.h"
#include "docmodel/document.h"
#include "docstruct/inline_object.h"
#include "drawing/objects/line_object.h"
#include "graphics/colours.h"
#include "shapes/frame_object_shapes.h"
#include "shapes/frame_to_drawing.h"

DrawObject* MakeSideLine(Document*, int lineType, int32_t totalWidth, int16_t colour, int side,
                         PlacementAnchor* anchor) {
    if (!anchor || side < kSideLeft || side > kSideBottom) return nullptr;
    DrawObject* made = CreateDrawObject(kTypeLine, 0);
    LineObject* line = AsLineObject(made);
    if (!line) {
        if (made) made->Release();
        return nullptr;
    }
    InitLineAttributes(&line->line);
    // Another line type still gives an object, but one whose line is not shown.
    line->line.present = lineType == 1 || lineType == 2;
    line->line.color = GetColourRGB(uint16_t(colour));
    line->line.width = totalWidth;
    line->line.lineWidths[0] = totalWidth;
    if (lineType == 2) {
        // Two strokes and the gap between them share the width in thirds.
        line->line.lineCount = 2;
        line->line.lineWidths[0] = line->line.lineWidths[1] = totalWidth / 3;
        // The gap takes the remainder of the division: a width of 20 gives strokes of 6 and a gap
        // of 8.
        line->line.lineGap = totalWidth - 2 * (totalWidth / 3);
    }
    line->fill.present = 0;

    const int32_t half = totalWidth / 2;
    const int32_t x = anchor->x, y = anchor->y;
    anchor->x = x + half;
    anchor->y = y + half;
    // The far sides need the anchor's full size, so this comes before the size is cut below. With
    // x 100, width 500 and a line of 20, the left side lies at 110 and the right one at 590.
    if (side == kSideRight) anchor->x = x + anchor->width - totalWidth + half;
    if (side == kSideBottom) anchor->y = y + anchor->height - totalWidth + half;
    if (side == kSideLeft || side == kSideRight) {
        anchor->width = 0;
        anchor->height -= totalWidth;
    } else {
        anchor->width -= totalWidth;
        anchor->height = 0;
    }
    line->SetBounds({anchor->x, anchor->y, anchor->x + anchor->width, anchor->y + anchor->height});
    return line;
}

DrawObject* ConvertFramePartToDrawing(Document* doc, FrameObject* frame, int part, PlacementAnchor* anchor,
                                      uint32_t frameFlagValue) {
    if (!doc || !frame || !anchor) return nullptr;
    if (part == 0) return ConvertFrameToDrawing(doc, frame, anchor, frameFlagValue);
    if (part < 1 || part > 4) return nullptr;
    ObjectFormat format;
    InitObjectFormat(&format);
    if (frame->objectFormat >= 0 && frame->objectFormat < doc->objectFormats.count)
        format = doc->objectFormats.items[frame->objectFormat];
    const BorderSet& b = format.borders;
    if (AllBorderLinesEqual(&b)) return nullptr;
    // This order follows the side numbers, so that part - 1 serves both as index and as side;
    // ConvertFrameToDrawing lists its sides differently.
    const BorderLine* sides[4] = {&b.left, &b.right, &b.top, &b.bottom};
    const BorderLine* line = sides[part - 1];
    if (line->type == 0) return nullptr;
    return MakeSideLine(doc, line->type, GetBorderLineWidth(line), line->colour, part - 1, anchor);
}
