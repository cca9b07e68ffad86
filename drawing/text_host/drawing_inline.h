// Drawing objects in running text (objects of type 13): their size and
// baseline in a line, and the walk over a metafile's records that finds
// the baseline an equation editor stored in its picture.
#pragma once
#include <cstdint>

struct Document;
struct DrawingInlineObject;
class DrawObject;

// The size an inline drawing is placed at: the object's own size (which
// layout keeps), the drawing's frame while the object has none.
void GetInlineDrawingAnchorSize(const DrawingInlineObject* object, int32_t* width, int32_t* height);

// Size and offset of the drawing in its line (the offset moves the
// drawing's frame so that what it paints starts at the line's box), and
// with `baseline` {ascent, descent}: an equation's picture sets it from its
// stored baseline, else the object's stored split when it adds up to the
// height, else the whole height stands above the baseline. Nothing happens
// for an object without a drawing.
void SizeDrawingInlineObject(Document* doc, DrawingInlineObject* object, int32_t size[2], int32_t offset[2],
                             int32_t* baseline);

// Called for each whole record: (user value, function number, parameters,
// parameter byte count); 0 ends the walk.
using MetafileRecordVisitor = int (*)(void* user, uint16_t function, const uint8_t* parameters,
                                      uint32_t parameterBytes);
// Walks the records of a Windows metafile (with or without its placeable
// header); an enhanced metafile is not walked. A record whose size is 0 or
// runs past the data ends the walk.
void ForEachMetafileRecord(MetafileRecordVisitor visitor, const uint8_t* data, uint32_t byteCount, void* user);

// The visitor that finds an equation's baseline comment: with the comment,
// `user` ({ascent, descent}) takes descent = the baseline value x 33 / 32
// (rounded) and ascent less that, and the walk stops; other records go on.
int CheckMathTypeHeader(void* user, uint16_t function, const uint8_t* parameters, uint32_t parameterBytes);
