// Placing one line: the space above it, the free segments of its band
// beside objects that push text aside, filling them, retrying taller or
// lower, and storing the line's vertical values in its records.
#pragma once
#include <windows.h>

#include <cstdint>

struct LayoutContext;
struct LineSegment;
struct Document;
struct Paragraph;
class DrawObject;
struct InlineObject;

constexpr int kWideColumn = 945;
constexpr int kNarrowestSegment = 354;
constexpr int kBandSearchStep = 17;

// In the outline view the body's paragraphs (and tables) stand right of
// the column's edge by their outline indent; 0 elsewhere.
int OutlineViewIndent(const LayoutContext* c, const Paragraph* para);
void BeginLineState(LayoutContext* c, int y, int firstRecord);
void PlaceLine(LayoutContext* c, int force);
// The free segments of the band (0 when a top-and-bottom object crosses
// it); sets the line's tab origin.
int GetFreeLineSegments(LayoutContext* c, LineSegment* segments, int bandTop, int bandHeight);
// The wrap box of an object placed on the context's page that pushes text
// aside (grown by its wrap distances with the layout option); its wrap
// kind, 0 when it pushes nothing aside here.
uint16_t GetPlacedWrapBox(LayoutContext* c, DrawObject* object, int rect[4]);
// The objects of the section's header and footer that stand on the page
// being laid out (the page's set; none on a title page) and push text
// aside, at most `capacity`, into `out`; their count.
int HeaderFooterWrapObjects(LayoutContext* c, DrawObject** out, int capacity);
// How a placed object pushes text aside: a wrap outline by its own kind
// and side; a text box (the frame of positioned paragraphs) by the wrap
// bits and side of its host's anchor, its rectangle standing for any
// contour. Kind 0 for objects that push nothing aside.
struct ObjectWrap {
    uint16_t kind;
    int side;
};
ObjectWrap GetObjectWrap(DrawObject* object, const InlineObject* host);
// The object's rectangle as its host places it (or the given one), grown
// by the host's wrap distances when asked.
RECT GetObjectWrapBounds(DrawObject* object, const RECT* rect, bool grow);
// The side that takes no text reaches to the page's edge.
void WidenByWrapSide(const LayoutContext* c, int side, int* left, int* right);
int GetTightWrapSpan(Document* doc, DrawObject* object, int bandTop, int bandHeight, int rect[4]);
int FindWiderRoomBelow(LayoutContext* c, int firstRecord, int bandTop, int bandHeight, int count,
                       const LineSegment* segments);
int FillLineSegments(LayoutContext* c, const LineSegment* segments, int count, int force, int heightCheck);
