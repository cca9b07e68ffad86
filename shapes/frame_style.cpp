/*
 * Carries a frame's look over to a drawing object, in steps that each need a more special kind of
 * object: the name goes to any object, fill, outline and margins to a shape, growth and wrap
 * distances to a text box, and the auto-size flag to a shape with an anchor. Fill and outline are
 * reset before they are filled in, so a null shading or line switches them off, while null margins
 * or distances leave the old ones.
 */
#include "shapes/frame_style.h"

#include <cstring>

#include "docmodel/border_format.h"
#include "docstruct/inline_object.h"
#include "shapes/text_box_shape.h"
#include "graphics/colours.h"
#include "pictures/picture_record.h"

void SetDrawingFrameStyle(DrawObject* object, const Shading* shading, const BorderLine* line, const wchar_t* name,
                          const int16_t* inner, int32_t verticalAlignment, int growVertically, int growHorizontally,
                          const int16_t* wrap) {
    if (!object) return;
    if (name) object->SetName(name);
    Shape* shape = AsShape(object);
    if (!shape) return;
    // Shading patterns 2 to 13 become these built-in fill patterns.
    static const int kPatternOfShading[] = {17, 16, 46, 18, 19, 43, 13, 12, 44, 20, 21, 42};
    InitFillAttributes(&shape->fill);
    shape->fill.present = 0;
    if (shading && shading->pattern == 1) {
        shape->fill.present = 1;
        shape->fill.kind = kFillSolid;
        // Only solid shading mixes in the percentages; the patterns below take both colours as
        // they are.
        shape->fill.color = ComputeColourTint(GetColourRGB(uint16_t(shading->colour1)), shading->percent);
        shape->fill.color2 = ComputeColourTint(GetColourRGB(uint16_t(shading->colour2)), shading->percent2);
    } else if (shading && shading->pattern >= 2 && shading->pattern <= 13) {
        shape->fill.present = 1;
        // The table starts at shading pattern 2, so pattern 5 reads entry 3, which is built-in
        // pattern 18. If no id is found, the fill stays present with the kind that
        // InitFillAttributes gave it.
        if (const uint8_t* id = GetBuiltInPatternID(kPatternOfShading[shading->pattern - 2])) {
            shape->fill.kind = kFillPattern;
            std::memcpy(shape->fill.pictureId, id, sizeof shape->fill.pictureId);
        }
        shape->fill.color = GetColourRGB(uint16_t(shading->colour1));
        shape->fill.color2 = GetColourRGB(uint16_t(shading->colour2));
    }
    InitLineAttributes(&shape->line);
    shape->line.present = 0;
    if (line && (line->type == 1 || line->type == 2)) {
        shape->line.present = 1;
        shape->line.color = GetColourRGB(uint16_t(line->colour));
        shape->line.width = GetBorderLineWidth(line);
        // The width above is that of the whole border; this is the first stroke alone, and a
        // double line adds its second stroke and gap.
        shape->line.lineWidths[0] = line->width;
        if (line->type == 2) {
            shape->line.lineCount = 2;
            shape->line.lineWidths[1] = line->secondWidth;
            shape->line.lineGap = line->gap;
        }
    }
    // Given margins are the text's: the automatic ones would take their place.
    if (inner) {
        shape->automaticMargins = 0;
        // The order is left, top, right, bottom, as ConvertFrameToDrawing passes them.
        for (int i = 0; i < 4; ++i) shape->textMargins[i] = inner[i];
    }
    if (auto* box = AsTextBox(object)) {
        box->autoHeight = growVertically ? 1 : 0;
        box->autoWidth = growHorizontally ? kTextBoxGrowsWide : kTextBoxFixedWidth;
        if (wrap)
            for (int i = 0; i < 4; ++i) box->textDistances[i] = wrap[i];
    }
    // A frame that grows sideways does not wrap its text; one that grows
    // downwards fits its shape to the text.
    object->SetWrapFlags(growHorizontally ? 1 : 0, growVertically ? 1 : 0);
    FrameShape* placed = AsFrameShape(object);
    // Growth in either direction is enough; the flag is only added here, never taken away.
    if (placed && (growVertically || growHorizontally)) placed->placement.anchor.flags |= kAnchorAutoSize;
    if (FrameObject* frame = TextBoxFrame(shape)) frame->verticalAlignment = verticalAlignment;
}
