// The numbering label in front of a numbered or bulleted paragraph: a
// bullet character, a number text or one of six drawn shapes.
#pragma once
#include <cstdint>

struct Document;
struct Story;
struct Paragraph;
struct ParaFormat;
struct DeviceContext;

// How far the paragraph's numbering label stands left of its first line's
// text (the room it is drawn in); 0 when the paragraph draws no label.
int32_t NumberingLabelRoom(Document* doc, const ParaFormat* pf);

// 0 when drawn or nothing to draw, -1 when a drawn shape failed.
int DrawNumberingLabel(Document* doc, Story* story, DeviceContext* dc, Paragraph* para, int runIndex);
// Types 2 filled circle, 3 filled diamond, 5 hollow circle, 6 hollow
// diamond, 7 filled square, 8 hollow square; centred between top and
// bottom. 1, or 0 when the shape could not be drawn.
int DrawBulletShape(Document* doc, DeviceContext* dc, int type, int paraFormat, int32_t width, int32_t height,
                    int32_t x, int32_t top, int32_t bottom, int colour);
int DrawLabelText(Document* doc, DeviceContext* dc, const wchar_t* text, int charFormat, int paraFormat, int32_t x,
                  int32_t y, int colour);
// The Unicode look-alike of a bullet code (a byte, or its 0xF0xx form) of
// the symbol font of that face, 0 when there is none.
wchar_t SymbolBulletLookAlike(const wchar_t* face, uint16_t code);
