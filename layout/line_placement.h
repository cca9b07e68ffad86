// Placing one line: the space above it, the free segments of its band
// beside objects that push text aside, filling them, retrying taller or
// lower, and storing the line's vertical values in its records.
#pragma once

struct LayoutContext;
struct LineSegment;
struct Document;
class DrawObject;

constexpr int kWideColumn = 945;
constexpr int kNarrowestSegment = 354;
constexpr int kBandSearchStep = 17;

void BeginLineState(LayoutContext* c, int y, int firstRecord);
void PlaceLine(LayoutContext* c, int force);
// The free segments of the band (0 when a top-and-bottom object crosses
// it); sets the line's tab origin.
int GetFreeLineSegments(LayoutContext* c, LineSegment* segments, int bandTop, int bandHeight);
int GetTightWrapSpan(Document* doc, DrawObject* object, int bandTop, int bandHeight, int rect[4]);
int FindWiderRoomBelow(LayoutContext* c, int firstRecord, int bandTop, int bandHeight, int count,
                       const LineSegment* segments);
int FillLineSegments(LayoutContext* c, const LineSegment* segments, int count, int force, int heightCheck);
