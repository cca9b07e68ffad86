// Check-box and drop-down form fields taken onto a drawing layer as form
// controls, and the control font made from a character format.
#pragma once
#include <cstdint>

class DrawObject;
struct CheckBoxObject;
struct ControlFontAttributes;
struct Document;
struct DropDownObject;
struct InlineObject;
struct PlacementAnchor;

// The font of the character format: face, size, bold (weight 7), italic,
// text colour and background (opaque when the format sets one). 0 for an
// index outside the document's formats (the font is left as it was).
int FontFromCharFormat(Document* doc, int32_t charFormat, ControlFontAttributes* font);

// A check-box control (type 20) with the field's font, label, state, name
// and wrap distances; its natural size becomes the anchor's width and
// height. Null without memory.
DrawObject* CreateCheckBoxControl(Document* doc, const CheckBoxObject* object, PlacementAnchor* anchor);
// A drop-down control (type 21) with the field's font, entries in order,
// name and wrap distances, and its selected entry; its natural size
// becomes the anchor's width and height. Null without memory.
DrawObject* CreateDropDownControl(Document* doc, const DropDownObject* object, PlacementAnchor* anchor);

// The interned character format of a control's font: face, size, text and
// background colour, bold and italic; -1 without a document.
int CharFormatFromControlFont(Document* doc, const ControlFontAttributes& font);
// A drop-down form field of a list control (type 21): its name, entries,
// selection and font; null for another object or without memory.
InlineObject* DropDownFieldFromFormControl(Document* doc, const DrawObject* drawing);
