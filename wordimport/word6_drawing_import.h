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
