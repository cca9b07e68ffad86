// The plain basic shapes: rounded rectangle, ellipse (or pie), the
// quadrilaterals, triangles and regular polygons, the plus and the plaque.
#pragma once
#include "shapes/shape.h"

// Corner radii along x (a0) and y (a1); a negative a1 of a stored shape means one radius for both, made circular on the page at the first read.
class RoundRectShape : public Shape {
public:
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void GetTextRect(double rect[4]) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    double GetAdjust(int i) const override;
};
// A full ellipse, or a pie between the angles a0 and a1 (fractions of a turn from the top, counter-clockwise).
class EllipseShape : public Shape {
public:
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void GetTextRect(double rect[4]) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    const double* GetClassTable() const override;
};
// Parallelogram.
class ParallelogramShape : public Shape {
public:
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void GetTextRect(double rect[4]) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    int GetConnectionPoint(int i, double* x, double* y) const override;
};
// Trapezoid, its wide edge at the top.
class TrapezoidShape : public Shape {
public:
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void GetTextRect(double rect[4]) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    int GetConnectionPoint(int i, double* x, double* y) const override;
};
// Diamond.
class DiamondShape : public Shape {
public:
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void GetTextRect(double rect[4]) const override;
};
// Isosceles triangle with a movable apex.
class TriangleShape : public Shape {
public:
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void GetTextRect(double rect[4]) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    int GetConnectionPoint(int i, double* x, double* y) const override;
};
// Right triangle.
class RightTriangleShape : public Shape {
public:
    int BuildPath(PathBuilder* builder, int part) const override;
    void GetTextRect(double rect[4]) const override;
    const double* GetClassTable() const override;
};
// Hexagon.
class HexagonShape : public Shape {
public:
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void GetTextRect(double rect[4]) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
};
// Octagon.
class OctagonShape : public Shape {
public:
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void GetTextRect(double rect[4]) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
};
// Regular pentagon.
class RegularPentagonShape : public Shape {
public:
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void GetTextRect(double rect[4]) const override;
    const double* GetClassTable() const override;
};
// Plus; the arms' insets are equal on the page.
class PlusShape : public Shape {
public:
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void GetTextRect(double rect[4]) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    static void GetInsetPoint(double a, double w, double h, double* x, double* y);
};
// Plaque: a rectangle whose corners are cut by concave quarter arcs.
class PlaqueShape : public Shape {
public:
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void GetTextRect(double rect[4]) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    static void GetInsetPoint(double a, double w, double h, double* x, double* y);
};
