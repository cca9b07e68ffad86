/*
 * Translates a frame's shading, border and margins into the fill, line and text settings of a
 * drawing shape. The name goes to whatever object is passed; the rest needs a FrameShape, and the
 * growth modes and wrap distances a text box. Null margins or wrap distances leave the present
 * values, but a null shading or line removes the fill or the line.
 */
#include "drawing/frame_style.h"

#include <cstring>

#include "docmodel/border_format.h"
#include "docstruct/inline_object.h"
#include "drawing/text_box_shape.h"
#include "graphics/colours.h"
#include "pictures/picture_record.h"

void SetDrawingFrameStyle(DrawObject* object, const Shading* shading, const BorderLine* line, const wchar_t* name,
                          const int16_t* inner, int32_t verticalAlignment, int growVertically, int growHorizontally,
                          const int16_t* wrap) {
    if (!object) return;
    if (name) object->SetName(name);
    auto* shape = dynamic_cast<FrameShape*>(object);
    if (!shape) return;
    // Shading patterns 2 to 13 become these built-in fill patterns.
    static const int kPatternOfShading[] = {17, 16, 46, 18, 19, 43, 13, 12, 44, 20, 21, 42};
    if (shading && shading->pattern == 1) {
        shape->fill.present = 1;
        shape->fill.kind = kFillSolid;
        shape->fill.fore = ComputeColourTint(GetColourRGB(uint16_t(shading->colour1)), shading->percent);
        shape->fill.back = ComputeColourTint(GetColourRGB(uint16_t(shading->colour2)), shading->percent2);
    } else if (shading && shading->pattern >= 2 && shading->pattern <= 13) {
        shape->fill.present = 1;
        // The table starts at pattern 2, hence the offset: pattern 2 takes entry 0, which is 17,
        // and pattern 13 takes entry 11, which is 42.
        if (const uint8_t* id = GetBuiltInPatternID(kPatternOfShading[shading->pattern - 2])) {
            shape->fill.kind = kFillPattern;
            std::memcpy(shape->fill.patternId, id, sizeof shape->fill.patternId);
        }
        shape->fill.fore = GetColourRGB(uint16_t(shading->colour1));
        shape->fill.back = GetColourRGB(uint16_t(shading->colour2));
    } else {
        shape->fill = FillAttributes{};
        shape->fill.kind = kFillNone;
    }
    // Cleared first, so that a null line, or a type other than 1 and 2, leaves present at 0 and no
    // widths from an earlier style.
    shape->line = LineAttributes{};
    if (line && (line->type == 1 || line->type == 2)) {
        shape->line.present = 1;
        shape->line.colour = GetColourRGB(uint16_t(line->colour));
        shape->line.kind = line->type;
        shape->line.width = GetBorderLineWidth(line);
        shape->line.firstWidth = line->width;
        // The second width and the gap count for a double line alone; a single one stores 0
        // whatever the border record holds.
        shape->line.secondWidth = line->type == 2 ? line->secondWidth : 0;
        shape->line.gap = line->type == 2 ? line->gap : 0;
    }
    if (inner)
        for (int i = 0; i < 4; ++i) shape->textMargins[i] = inner[i];
    if (auto* box = AsTextBox(shape)) {
        box->autoHeight = growVertically ? 1 : 0;
        box->autoWidth = growHorizontally ? kTextBoxGrowsWide : kTextBoxFixedWidth;
        if (wrap)
            for (int i = 0; i < 4; ++i) box->textDistances[i] = wrap[i];
    }
    // The flag is only set here; passing 0 for both directions does not clear one set earlier.
    if (growVertically || growHorizontally) shape->geometry.anchor.flags |= kAnchorAutoSize;
    if (FrameObject* frame = TextBoxFrame(shape)) frame->verticalAlignment = verticalAlignment;
}
