// Word 6/95 drawings: the drawing object (DO) header kept in the main
// stream at a drawing anchor's offset, and the primitives it holds (lines,
// text boxes, rectangles, ellipses, arcs, polylines, callouts, groups and
// the sample of default values), each with reset, unpack and pack.
#pragma once
#include <cstdint>
#include <vector>

class CompoundStream;

struct LineEnd { uint16_t word = 0x28; };  // style 0-1, width 2-3, length 4-5
struct DrawingPoint { int16_t xa = 0, ya = 0; };

struct PrimitiveHeader {  // DPHEAD
    uint16_t dpk = 0;
    int16_t cb = 0, xa = 0, ya = 0, dxa = 0, dya = 0;
    int Kind() const { return dpk & 0xFF; }
};

struct LinePrimitive {
    DrawingPoint start, end;
    uint32_t lnpc = 0;
    int16_t lnpw = 0, lnps = 0;
    LineEnd startEnd, endEnd;
    int16_t shdwpi = 0, xaOffset = 0, yaOffset = 0;
};

struct FilledPrimitive {  // the common part of text boxes, rectangles, ellipses, arcs
    uint32_t lnpc = 0;
    int16_t lnpw = 0, lnps = 0;
    uint32_t dlpcFg = 0, dlpcBg = 0;
    int16_t flpp = 0, shdwpi = 0, xaOffset = 0, yaOffset = 0;
};

struct TextBoxPrimitive {
    FilledPrimitive fill;
    uint16_t cornerWord = 0;  // fRoundCorners 0, zaShape 1-15
    int16_t dzaInternalMargin = 0;
};

struct ArcPrimitive {
    FilledPrimitive fill;
    uint8_t fLeft = 0, fUp = 0;
};

struct PolylinePrimitive {
    uint32_t lnpc = 0;
    int16_t lnpw = 0, lnps = 0;
    uint32_t dlpcFg = 0, dlpcBg = 0;
    int16_t flpp = 0;
    LineEnd startEnd, endEnd;
    int16_t shdwpi = 0, xaOffset = 0, yaOffset = 0;
    uint16_t polyWord = 0;  // fPolygon 0, cpt 1-15
    DrawingPoint first, second;
    std::vector<DrawingPoint> others;  // the cpt - 2 further points
    int Count() const { return polyWord >> 1; }
};

struct CalloutPrimitive {
    uint16_t unused = 0;
    int16_t dzaOffset = 0, dzaDescent = 0, dzaLength = 0;
    PrimitiveHeader boxHeader;
    TextBoxPrimitive box;
    PrimitiveHeader lineHeader;
    PolylinePrimitive line;
};

struct SamplePrimitive {
    uint32_t lnpc = 0;
    int16_t lnpw = 0, lnps = 0;
    uint32_t dlpcFg = 0, dlpcBg = 0;
    int16_t flpp = 0;
    LineEnd startEnd, endEnd;
    int16_t values[6] = {};  // shdwpi, xaOffset, yaOffset first
    uint16_t cornerWord = 0;
    int16_t dzaInternalMargin = 0;
};

// One primitive of any kind.
struct DrawingPrimitive {
    PrimitiveHeader head;
    uint16_t groupWord = 0;  // kinds 0 and 8
    LinePrimitive line;
    TextBoxPrimitive box;       // kinds 2 and 3
    FilledPrimitive ellipse;
    ArcPrimitive arc;
    PolylinePrimitive polyline;
    CalloutPrimitive callout;
    SamplePrimitive sample;
};

struct DrawingObjectHeader {  // DO
    uint16_t dok = 0, cb = 0;
    uint8_t bx = 0, by = 0;
    uint16_t dhgt = 0;
    uint16_t flags = 0;  // fAnchorLock 0
    std::vector<uint8_t> primitives;
};

void ResetLineEnd(LineEnd* end);
uint32_t UnpackLineEnd(LineEnd* end, const uint8_t* bytes, uint32_t available);
int PackLineEnd(const LineEnd* end, uint8_t* out, uint32_t capacity, uint32_t* size);
void ResetPoint(DrawingPoint* point);
uint32_t UnpackPoint(DrawingPoint* point, const uint8_t* bytes, uint32_t available);
int PackPoint(const DrawingPoint* point, uint8_t* out, uint32_t capacity, uint32_t* size);

void ResetPrimitiveHeader(PrimitiveHeader* head);
uint32_t UnpackPrimitiveHeader(PrimitiveHeader* head, const uint8_t* bytes, uint32_t available);
int PackPrimitiveHeader(const PrimitiveHeader* head, uint8_t* out, uint32_t capacity, uint32_t* size);

void ResetDrawingPrimitive(DrawingPrimitive* p);
// Bytes used: the primitive's cb when larger than what was read (14 for a
// group start, whose members follow); 0 without bytes or when they end
// inside what the primitive's kind needs.
uint32_t UnpackDrawingPrimitive(DrawingPrimitive* p, const uint8_t* bytes, uint32_t available);
int PackDrawingPrimitive(const DrawingPrimitive* p, uint8_t* out, uint32_t capacity, uint32_t* size);
void FreeDrawingPrimitive(DrawingPrimitive* p);

void ResetDrawingObjectHeader(DrawingObjectHeader* header);
uint32_t UnpackDrawingObjectHeader(DrawingObjectHeader* header, const uint8_t* bytes, uint32_t available);
uint32_t ReadDrawingObjectHeader(DrawingObjectHeader* header, CompoundStream* stream, uint32_t offset);
int PackDrawingObjectHeader(const DrawingObjectHeader* header, uint8_t* out, uint32_t capacity, uint32_t* size);
void FreeDrawingObjectHeader(DrawingObjectHeader* header);

// Each kind's body alone (after its DPHEAD): unpacks answer the bytes of
// the body read (0 when the bytes end inside it), packs 1/0 with the body
// size. Text boxes and rectangles share one record; a rectangle has no
// internal margin. A callout's parts go through the text box's and the
// polyline's walks.
void ResetLinePrimitive(LinePrimitive* line);
uint32_t UnpackLinePrimitive(LinePrimitive* line, const uint8_t* bytes, uint32_t available);
int PackLinePrimitive(const LinePrimitive* line, uint8_t* out, uint32_t capacity, uint32_t* size);
void ResetTextBoxPrimitive(TextBoxPrimitive* box);
uint32_t UnpackTextBoxPrimitive(TextBoxPrimitive* box, const uint8_t* bytes, uint32_t available);
int PackTextBoxPrimitive(const TextBoxPrimitive* box, uint8_t* out, uint32_t capacity, uint32_t* size);
void ResetRectanglePrimitive(TextBoxPrimitive* rect);
uint32_t UnpackRectanglePrimitive(TextBoxPrimitive* rect, const uint8_t* bytes, uint32_t available);
int PackRectanglePrimitive(const TextBoxPrimitive* rect, uint8_t* out, uint32_t capacity, uint32_t* size);
void ResetEllipsePrimitive(FilledPrimitive* ellipse);
uint32_t UnpackEllipsePrimitive(FilledPrimitive* ellipse, const uint8_t* bytes, uint32_t available);
int PackEllipsePrimitive(const FilledPrimitive* ellipse, uint8_t* out, uint32_t capacity, uint32_t* size);
void ResetArcPrimitive(ArcPrimitive* arc);
uint32_t UnpackArcPrimitive(ArcPrimitive* arc, const uint8_t* bytes, uint32_t available);
int PackArcPrimitive(const ArcPrimitive* arc, uint8_t* out, uint32_t capacity, uint32_t* size);
void ResetPolylinePrimitive(PolylinePrimitive* polyline);
uint32_t UnpackPolylinePrimitive(PolylinePrimitive* polyline, const uint8_t* bytes, uint32_t available);
int PackPolylinePrimitive(const PolylinePrimitive* polyline, uint8_t* out, uint32_t capacity, uint32_t* size);
void ResetCalloutPrimitive(CalloutPrimitive* callout);
uint32_t UnpackCalloutPrimitive(CalloutPrimitive* callout, const uint8_t* bytes, uint32_t available);
int PackCalloutPrimitive(const CalloutPrimitive* callout, uint8_t* out, uint32_t capacity, uint32_t* size);
void ResetSamplePrimitive(SamplePrimitive* sample);
uint32_t UnpackSamplePrimitive(SamplePrimitive* sample, const uint8_t* bytes, uint32_t available);
int PackSamplePrimitive(const SamplePrimitive* sample, uint8_t* out, uint32_t capacity, uint32_t* size);

// The point arrays only; the record stays.
void FreePolylinePoints(PolylinePrimitive* polyline);
void FreeCalloutPoints(CalloutPrimitive* callout);
// Records made with new: their point arrays (or primitive bytes) and the
// record.
void DeletePolyline(PolylinePrimitive* polyline);
void DeleteCallout(CalloutPrimitive* callout);
void DeleteDrawingObjectHeader(DrawingObjectHeader* header);
