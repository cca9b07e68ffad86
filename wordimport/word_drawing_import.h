// The floating drawings of Word 97 and later documents: the Office Drawing
// data of the table stream (one drawing for the main text, one for the
// headers and footers), read by the Office Drawing reader, whose questions
// about each shape the anchors the text walk recorded answer. Shapes of
// the main text go onto the body's drawing page, placed at their anchor;
// header and footer shapes onto their section's layer, once per anchor;
// shapes of SHAPE fields fill the items the text already holds for them.
#pragma once
#include <cstdint>

class DrawObject;
class WordImporter;

// 1 when the drawing data was read, 0 without any or when it is damaged
// (the objects read until then stay). Every object of the document's pages
// is finished afterwards, with or without drawing data.
int ImportDrawings(WordImporter* im);
// Frees the copy of a floating OLE object's data handed to the reader.
void FreeOleBuffer(uint8_t* buffer);
// The order of header and footer anchors: by the number the drawings'
// requests gave their shapes (the key is the entry).
struct ShapeAnchorEntry;
const ShapeAnchorEntry* ShapeAnchorKey(const ShapeAnchorEntry* entry);
int CompareShapeAnchorKeys(const ShapeAnchorEntry* a, const ShapeAnchorEntry* b);
