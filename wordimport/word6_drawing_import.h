// Drawings of Word 6/95 documents: each drawn-object character of the text
// names a drawing record (through the drawing plex of the main text or of
// the headers and footers) whose primitives - lines, rectangles, ellipses,
// arcs, polylines, text boxes, callouts and groups of them - become drawing
// objects at the character's paragraph, on the body's drawing page or the
// section's header and footer layer. Text boxes and callouts get a text
// frame that the text-box pass fills.
#pragma once
#include <windows.h>

#include <cstdint>

class WordImporter;

// The drawing record of the character at cp of the main text (story kind
// 1) or of the headers and footers (3); kind is the header or footer kind
// (0 even header ... 5 first-page footer, -1 in the main text). 1 when the
// record was handled (also when it made nothing) or the story has no
// drawings, 0 when no record covers cp or it cannot be read.
int ImportWord6Drawing(WordImporter* im, uint32_t cp, int storyKind, int inHeader, int frameSelector, int kind);

// A primitive's colour: RGB in the low bytes, or with a high byte a grey
// level (above 200 black); a channel of exactly 128 becomes 127.
COLORREF ConvertPrimitiveColour(uint32_t value);

class DrawObject;
class Shape;
struct DrawingPrimitive;
struct DrawingPoint;
struct PrimitiveHeader;

// One drawing object per primitive kind, in a box of the primitive's
// size; null when the factory makes none.
DrawObject* BuildLinePrimitive(const DrawingPrimitive& p);
DrawObject* BuildTextBoxPrimitive(const DrawingPrimitive& p);
DrawObject* BuildRectanglePrimitive(const DrawingPrimitive& p);
DrawObject* BuildEllipsePrimitive(const DrawingPrimitive& p);
DrawObject* BuildArcPrimitive(const DrawingPrimitive& p);
DrawObject* BuildPolylinePrimitive(const DrawingPrimitive& p);
DrawObject* BuildCalloutPrimitive(const DrawingPrimitive& p);
// The callout code (504 to 519) of a callout's type word.
int32_t CalloutTypeCode(uint16_t typeWord);

// A line end's arrowhead into the kind, width and length (percent) of
// one end of a line; parts the word leaves 0 keep their values.
void ConvertArrowhead(uint16_t word, int32_t* kind, int32_t* width, int32_t* length);
// A primitive's shadow (when its flag is set) at its offsets.
void ApplyPrimitiveShadow(Shape* s, int16_t flag, int16_t xOffset, int16_t yOffset);
// All four text margins from a primitive's inner margin (twips).
void SetObjectTextMargins(Shape* s, int16_t margin);

struct PathPointValue {
    double x, y;
};
// A polyline point of the primitive's box (0..extent, a zero extent
// counts as 1) in shape space; a missing point is the corner (1, 1).
PathPointValue NormalisePolylinePoint(const DrawingPoint* point, int32_t dxa, int32_t dya);
// A callout's leader point (relative to its polyline part) in the shape
// space of its text box part.
PathPointValue NormaliseCalloutPoint(const DrawingPoint& point, const PrimitiveHeader& line, const PrimitiveHeader& box);
