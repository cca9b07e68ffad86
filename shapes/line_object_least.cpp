/*
 * Implements a shape that is a chain of vertices: the path, the line ends and the connection
 * points all come from that one list and the closed flag.
 */
#include "shapes/line_object_least.h"

#include "drawing/render/path_builder.h"
#include "shapes/shape_factory.h"

// A new line runs from corner to corner, so it starts with the two vertices it needs.
LineObject::LineObject() : vertices{{-1, -1}, {1, 1}} {}

LineObject::~LineObject() = default;

LineObject* AsLineObject(DrawObject* object) { return dynamic_cast<LineObject*>(object); }
const LineObject* AsLineObject(const DrawObject* object) { return dynamic_cast<const LineObject*>(object); }

void LineObject::CopyFrom(const LineObject& other) {
    Shape::CopyFrom(other);
    vertices = other.vertices;
    closed = other.closed;
}

DrawObject* LineObject::Clone() const {
    // The factory picks the class from the type code, so the result is checked before it is used.
    DrawObject* made = CreateDrawObject(typeCode, variant);
    LineObject* copy = AsLineObject(made);
    if (!copy) {
        if (made) made->Release();
        return nullptr;
    }
    copy->CopyFrom(*this);
    return copy;
}

int LineObject::HasLineEnds() const { return closed ? 0 : 1; }

int LineObject::BuildPath(PathBuilder* b, int) const {
    if (!vertices.empty()) {
        b->MoveTo(vertices[0].x, vertices[0].y);
        for (size_t i = 1; i < vertices.size(); ++i) b->LineTo(vertices[i].x, vertices[i].y);
        if (closed) b->CloseFigure();
    }
    // The part is ended even when there are no vertices, leaving it empty.
    b->EndPart();
    return 1;
}

int LineObject::GetConnectionPoint(int i, double* x, double* y) const {
    // An index out of range returns 0 and leaves x and y untouched.
    if (i < 0 || size_t(i) >= vertices.size()) return 0;
    *x = vertices[size_t(i)].x;
    *y = vertices[size_t(i)].y;
    return 1;
}
