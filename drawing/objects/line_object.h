// Straight lines, freeform paths and polylines: an open or closed ring of
// vertices joined by straight or cubic Bezier segments, every vertex also
// a connection site. One class serves type codes 10 (a straight line), 11
// (a freeform) and 12 (a polyline); the outline is the vertex ring in shape
// space (-1..1 across the bounds, y down).
#pragma once
#include <windows.h>

#include <cstdint>

#include "shapes/shape.h"

// One vertex of the ring. Importers build and link these directly, so the
// layout is shared.
struct LineVertex {
    int32_t kind;  // 0 automatic, 1 symmetric, 2 smooth, 3 corner
    double x, y;
    double inX, inY;    // the control point of the segment that ends here
    double outX, outY;  // the control point of the segment that starts here
    int32_t inCurved;   // the segment that ends here uses `in`
    int32_t outCurved;  // the segment that starts here uses `out`
    LineVertex* next;
    LineVertex* prev;
};

constexpr int32_t kVertexAutomatic = 0;
constexpr int32_t kVertexSymmetric = 1;
constexpr int32_t kVertexSmooth = 2;
constexpr int32_t kVertexCorner = 3;
// Beyond this many points a path is refused: a hostile vertex list would
// otherwise grow the ring without end.
constexpr int32_t kMaxLineVertices = 1 << 16;

class LineObject : public Shape {
public:
    // Two automatic vertices, the diagonal (-1, -1) to (1, 1).
    LineObject();
    ~LineObject() override;

    int32_t GetTypeCode() const override;
    DrawObject* Clone() const override;
    void DrawOutline(DeviceContext* dc, const ObjectHit* hit, const DragState& drag) override;
    void DrawSelectionFrame(const ObjectPaintRequest& request, int showExtras) override;
    void HitTestHandles(const DragState& drag, ObjectHit* hit, int showExtras) override;
    int DragHandle(const ObjectHit& hit, const DragState& drag) override;
    void EndTracking() override;
    void BeginTracking(const DragState& mouse) override;
    int HasLineEnds() const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    int GetConnectionPoint(int i, double* x, double* y) const override;

    void CopyFrom(const LineObject& other);
    LineVertex* GetAttachedItem() const { return firstVertex; }
    int CountVertices() const;
    int IsClosed() const { return closed; }
    // Vertex i counted from the head, or null.
    LineVertex* VertexAt(int i) const;

    void ResetVertices();
    void CopyVertices(const LineObject& other);
    void InsertVertex(LineVertex* vertex, LineVertex* after, int updateNeighbours);
    // A new automatic vertex at the shape-space point after `after` (null:
    // at the end); null without memory.
    LineVertex* AddVertex(double x, double y, LineVertex* after, int refit);
    int DeleteVertex(LineVertex* vertex, int updateNeighbours);
    int MergeIntoNext(LineVertex* vertex, int updateNeighbours);
    int SetVertexKind(LineVertex* vertex, int32_t kind);
    int OpenPath(LineVertex* vertex);
    int ClosePath(int join);
    int InsertVertexAtPoint(POINT point);
    int IsSegmentCurved(const LineVertex* vertex) const;
    int StraightenSegment(LineVertex* vertex);
    int CurveSegment(LineVertex* vertex);
    // Document points; a byte per point, non-zero where the point starts a
    // straight segment (null: all straight). 0 for fewer than two or more
    // than kMaxLineVertices points.
    int SetFromPoints(const POINT* points, const uint8_t* straightFlags, int count, int closePath, int refit);
    // points[0] carries the box size (w, h) on entry; the vertex count.
    int GetVertexPoints(POINT* points, int capacity, int* closedOut) const;
    int GetStartCorner() const;
    void UpdateHandles(LineVertex* vertex, int fromIn);
    void FitBoundsToVertices();
    void GetVertexBounds(RECT* rect) const;
    int HitTestSegment(double x, double y, const LineVertex* vertex, double* t, double* distance) const;
    LineVertex* FindSegmentAt(double x, double y, double* t) const;

    LineVertex* firstVertex = nullptr;
    int32_t closed = 0;
    LineVertex* selectedVertex = nullptr;
    int32_t verticesMoved = 0;

private:
    bool InUseIn(const LineVertex* v) const { return v->inCurved && (v != firstVertex || closed); }
    bool InUseOut(const LineVertex* v) const { return v->outCurved && (v->next != firstVertex || closed); }
    void DrawVertexHandles(DeviceContext* dc) const;
};

// Straightens the point against the reference to the nearest of the eight
// directions (document points, in place).
void SnapToOctant(POINT reference, POINT* point);

LineObject* AsLineObject(DrawObject* object);
const LineObject* AsLineObject(const DrawObject* object);
