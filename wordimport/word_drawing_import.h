// The floating drawings of Word 97 and later documents: the Office Drawing
// data of the table stream (one drawing for the main text, one for the
// headers and footers) joined with the anchors the text walk recorded.
// Pictures and simple shapes of the main text go onto the body's drawing
// page, placed at their anchor; shapes of SHAPE fields fill the items the
// text already holds for them.
#pragma once
#include <cstdint>

class DrawObject;
class WordImporter;
struct DrawingInlineObject;

// 1 when the drawing data was read, 0 without any or when it is damaged
// (the objects read until then stay).
int ImportDrawings(WordImporter* im);
// The drawing object of the first shape among the drawing records that
// follow an inline picture's header (a shape without a picture of its
// own, such as drawn text, shown by its outline and fill), width x height
// document units; null for a picture frame or without a shape.
DrawObject* MakeInlineShape(WordImporter* im, const uint8_t* data, uint32_t size, int32_t width, int32_t height);
// Notes the item that stands in the text for the shape of a SHAPE field.
void NoteInlineShape(WordImporter* im, int32_t spid, DrawingInlineObject* item);
