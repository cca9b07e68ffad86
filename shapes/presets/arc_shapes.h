// The open line shapes among the basic shapes: the arc, the bracket and
// brace pairs and the single bracket and brace. Part 0 is the filled area
// without a line, part 1 the open stroke that takes arrowheads.
#pragma once
#include "shapes/shape.h"

// An arc of an ellipse between the angles a0 and a1 (fractions of a turn
// from the top, counter-clockwise). a2..a5 hold the object's rectangle
// (left, top, right, bottom) inside the whole ellipse's -1..1 square; the
// object shows only that part, and refits itself when its angles change.
class ArcShape : public Shape {
public:
    ArcShape();
    ~ArcShape() override = default;
    int DragHandle(const ObjectHit& hit, const DragState& drag) override;
    CoordinateMapping* MakeTransform(int warp, double minimumSize) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    void ResetAdjust(int i) override;
    void ResetAllAdjusts() override;
    void SetAdjust(int i, double v) override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void AdjustPartAttributes(FillAttributes* fill, LineAttributes* line, int part) const override;
    int PartInOutline(int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    int GetConnectionPoint(int i, double* x, double* y) const override;

    // The frame that holds the arc and the centre, from the angles.
    void FitFrame();
    // FitFrame, moving and resizing the object so that the whole ellipse
    // keeps its place and size on the page.
    void RefitBounds();
    // The start (0), end (1) or centre (other) as fractions of the
    // object's rectangle from its left and top.
    void GetPointFraction(int i, double* u, double* v) const;
};

class BracketPairShape : public Shape {
public:
    BracketPairShape();
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void AdjustPartAttributes(FillAttributes* fill, LineAttributes* line, int part) const override;
    int PartInOutline(int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
};

class BracePairShape : public BracketPairShape {
public:
    void GetTextRect(double rect[4]) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
};

class BracketShape : public Shape {
public:
    explicit BracketShape(int right);
    ~BracketShape() override = default;
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void AdjustPartAttributes(FillAttributes* fill, LineAttributes* line, int part) const override;
    int PartInOutline(int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    const double* GetClassTable() const override;

private:
    int variant_;  // 0 left, 1 right
};

class BraceShape : public Shape {
public:
    explicit BraceShape(int right);
    ~BraceShape() override = default;
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void AdjustPartAttributes(FillAttributes* fill, LineAttributes* line, int part) const override;
    int PartInOutline(int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    const double* GetClassTable() const override;

private:
    int variant_;  // 0 left, 1 right
};
