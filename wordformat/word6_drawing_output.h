// Drawing objects written back as Word 6/95 drawing primitives, the quarter
// turns that writers apply to a shape's rectangle and vectors, a picture's
// frame line as Word borders, and 16.16 fixed-point helpers.
#pragma once
#include <cstdint>

#include "wordformat/word6_drawings.h"

class DrawObject;
class FrameShape;
struct CheckBoxObject;
struct Document;
struct DropDownObject;
struct Brc80;
struct LineAttributes;

// Primitive kind words.
constexpr uint16_t kPrimitiveGroupStart = 0x1900;
constexpr uint16_t kPrimitiveGroupEnd = 0x0108;
constexpr uint16_t kPrimitiveLine = 0x0001;
constexpr uint16_t kPrimitivePolyline = 0x0806;
constexpr uint16_t kPrimitiveTextBox = 0x0402;
constexpr uint16_t kPrimitiveRectangle = 0x0003;
constexpr uint16_t kPrimitiveEllipse = 0x0204;
constexpr uint16_t kPrimitiveArc = 0x0205;
constexpr uint16_t kPrimitiveCallout = 0x0807;

int IsWord6Exportable(DrawObject* object);
int PolylinePrimitiveSize(int points);
int CalloutPrimitiveSize(int type);
int PrimitiveSize(DrawObject* object);
// The children's sizes + 28, or -1 when the group cannot be exported.
int GroupPrimitiveSize(DrawObject* group);

// The primitive of one object; the box is in the parent's box (x0, y0, x1,
// y1 in 1/1200 inch) when given, else from the object's anchor. 0 for a
// type without a primitive (the record is left cleared).
int BuildPrimitiveFromObject(DrawObject* object, DrawingPrimitive* out, const int32_t* parentBox);
// The group as one primitive byte sequence: 1 when written (or only
// counted, without a buffer), 0 when it cannot be exported, has no size,
// memory is short or the buffer is too small.
int WriteGroupPrimitives(DrawObject* group, uint8_t* buffer, uint32_t capacity, uint32_t* count,
                         const int32_t* parentBox);

// What a primitive takes of a shape's records: the shadow and its offsets
// in twips (75 and 50 without one), line colour, width in twips (15 for
// the thinnest) and style (5 none), the arrow words of both ends, the
// fill's colours and its pattern (0 none, 1 solid, else the hatch).
int PrimitiveShadowFlag(const FrameShape* shape);
int16_t PrimitiveShadowX(const FrameShape* shape);
int16_t PrimitiveShadowY(const FrameShape* shape);
uint32_t PrimitiveLineColour(const FrameShape* shape);
int16_t PrimitiveLineWidth(const FrameShape* shape);
int16_t PrimitiveLineStyle(const FrameShape* shape);
uint16_t PrimitiveStartArrow(const FrameShape* shape);
uint16_t PrimitiveEndArrow(const FrameShape* shape);
uint32_t PrimitiveFillFore(const FrameShape* shape);
uint32_t PrimitiveFillBack(const FrameShape* shape);
int16_t PrimitivePattern(const FrameShape* shape);

// The arrow word of an arrowhead (style, width, length in two bits each).
uint16_t PrimitiveArrowWord(int32_t kind, int32_t width, int32_t length);

// The quarter turn (0 to 3) nearest to the angle in radians.
int QuarterOfAngle(double angle);
void RotateRectQuarter(double* rect, double angle, int flipHorizontal, int flipVertical);
double RotateQuarterX(double a, double b, double angle, int flipHorizontal, int flipVertical);
double RotateQuarterY(double a, double b, double angle, int flipHorizontal, int flipVertical);

// A form control (types 20 to 29) as a text-box shape whose text frame
// holds the matching form field (a check box for 20, a drop-down for 21)
// or the control's caption; null without an argument, for another type or
// without memory. The fields and the character format the text takes:
CheckBoxObject* TextFieldFromFormControl(Document* doc, DrawObject* control);
DropDownObject* DropDownFieldFromFormControl(Document* doc, DrawObject* control);
// The document character format of the control's font and colours.
int32_t FormControlCharFormat(Document* doc, DrawObject* control);
DrawObject* MakeShapeFromLineObject(Document* doc, DrawObject* control);

// The frame line (or none) as count equal BRC80 of the version.
void ObjectLineToBorders(const LineAttributes* line, Brc80* brcs, int count, int version);

uint32_t FixedFromRatio(uint32_t a, uint32_t b);
int32_t MulFixedSigned(int32_t f, int32_t b);
uint32_t MulFixedUnsigned(uint32_t f, uint32_t b);
