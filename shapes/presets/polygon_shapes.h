// Shapes of the system's own: a regular polygon and a star whose counts
// follow their handles, a grid of cells and an open spiral line.
#pragma once
#include "shapes/shape.h"

// Adjust 0 encodes the corner count, and the only handle sits on the first corner after the top.
class RegularPolygonShape : public Shape {
public:
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    // Overridden because the number of sites changes with the corner count, which a fixed table
    // could not follow.
    int GetConnectionPoint(int i, double* x, double* y) const override;
    int CornerCount() const;
};

// Adjust 0 sets the inner radius and adjust 1 the number of points, with handles numbered alike.
class PolygonStarShape : public Shape {
public:
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    // Five points have a table of their own, and any other count uses the shared side midpoints.
    const double* GetClassTable() const override;
    int PointCount() const;
};

// Adjust 0 sets the columns and adjust 1 the rows. The text rectangle is left to Shape.
class GridShape : public Shape {
public:
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void AdjustPartAttributes(FillAttributes* fill, LineAttributes* line, int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    // Between 2 and 20, or 0 when the adjust is exactly 1; Rows follows the same rule.
    int Columns() const;
    int Rows() const;
};

// Its one adjust is the radius reached after about half a turn.
class SpiralShape : public Shape {
public:
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void AdjustPartAttributes(FillAttributes* fill, LineAttributes* line, int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
};
