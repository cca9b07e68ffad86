// Boxes with block arrows (one, two opposite, or four) and the circular
// arrow.
#pragma once
#include "shapes/shape.h"

// Declares four shapes that plug into Shape by overriding its geometry calls. Each one supplies a
// text rectangle, a descriptor, a path and a pair of handle calls, so a change to where a handle
// sits has to be made in both its getter and its setter. The path is asked for by part number.
// Orientation is the only state held here: it is passed at construction, and no setter is declared
// for it.
class ArrowCalloutShape : public Shape {
public:
    explicit ArrowCalloutShape(int direction) : direction_(direction) {}
    ~ArrowCalloutShape() override = default;
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    int GetConnectionPoint(int i, double* x, double* y) const override;

private:
    void Place(double u, double v, double* x, double* y) const;
    int direction_;
};

class DoubleArrowCalloutShape : public Shape {
public:
    explicit DoubleArrowCalloutShape(int variant) : variant_(variant) {}
    ~DoubleArrowCalloutShape() override = default;
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;

private:
    int variant_;  // 1 left-right, 0 up-down
};

// With four arrows there is no direction to choose, so this class takes no constructor argument,
// and it keeps the connection points it inherits from Shape.
class QuadArrowCalloutShape : public Shape {
public:
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
};

class CircularArrowShape : public Shape {
public:
    // Only this class replaces the extended bounds; the boxes above inherit them.
    void GetExtendedBounds(RECT* out) const override;
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    int GetConnectionPoint(int i, double* x, double* y) const override;
};
