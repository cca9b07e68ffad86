// The explosions, the five-pointed star and the regular stars (seals) of
// 4 to 32 points.
#pragma once
#include "shapes/shape.h"

// A fixed outline of 24 points. It reads no adjust value, so the descriptor and handle methods
// stay the base's.
class IrregularSeal1Shape : public Shape {
public:
    void GetTextRect(double rect[4]) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    const double* GetClassTable() const override;
};

// The same set of overrides over a fixed outline of 28 points.
class IrregularSeal2Shape : public Shape {
public:
    void GetTextRect(double rect[4]) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    const double* GetClassTable() const override;
};

// Ten fixed corners, tips and inner ones in turn; the descriptor is overridden for the reference
// size.
class StarShape : public Shape {
public:
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    const double* GetClassTable() const override;
};

// n points, the inner ones at the radius 0.9 a0 + 0.1.
class SealShape : public Shape {
public:
    // The count has to be above zero, since BuildPath divides the full turn by it. Each point
    // yields a tip and an inner corner, so 8 give 16 corners.
    explicit SealShape(int points) : points_(points) {}
    ~SealShape() override = default;
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    const double* GetClassTable() const override;
    int PointCount() const { return points_; }

private:
    int points_;
};
