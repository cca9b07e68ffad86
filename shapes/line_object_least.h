// The least of the line and freeform objects that the readers need until
// those objects are built: a shape whose outline is its chain of vertices
// in shape space, joined by straight segments, open (with arrowheads at
// its ends) or closed. Types 10 (a straight line), 11 (a freeform) and 12
// (a polyline).
#pragma once
#include <vector>

#include "shapes/shape.h"

struct LinePoint {
    double x, y;  // shape space
};

class LineObject : public Shape {
public:
    LineObject();
    ~LineObject() override;
    DrawObject* Clone() const override;
    int HasLineEnds() const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    // Every vertex is a connection site.
    int GetConnectionPoint(int i, double* x, double* y) const override;
    void CopyFrom(const LineObject& other);

    std::vector<LinePoint> vertices;  // at least two
    int32_t closed = 0;
};

LineObject* AsLineObject(DrawObject* object);
const LineObject* AsLineObject(const DrawObject* object);
