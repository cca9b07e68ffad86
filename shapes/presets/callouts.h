// Callouts: boxes with a pointer whose tip stays where the user put it.
// The wedge callouts keep the tip in their first two adjust values; the
// line callouts draw a leader of one to three segments to it.
#pragma once
#include "shapes/shape.h"

// The base of every callout: moving or resizing the box keeps the tip
// (handle 0) at its document point.
class CalloutShape : public Shape {
public:
    void Move(double dx, double dy, int whole) override;
    void Rotate(double angle, const ObjectPivot* pivot) override;
    void Resize(double fx, double fy, const ObjectPivot* fixed) override;

protected:
    // Handle 0 in document units, and handle 0 put back to such a point.
    void TipDocumentPoint(double* x, double* y) const;
    void PutTipAt(double x, double y);
    // A shape-space point in document units (and back).
    void ToDocument(double* x, double* y) const;
    void FromDocument(double* x, double* y) const;
    // Widens the rectangle to hold the document point of (x, y).
    void IncludeShapePoint(RECT* rect, double x, double y) const;
};

// The tip is (a0, a1), any value, in shape space.
class WedgeCalloutShape : public CalloutShape {
public:
    void GetExtendedBounds(RECT* out) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    void SetAdjust(int i, double v) override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
};

class WedgeRectCalloutShape : public WedgeCalloutShape {
public:
    explicit WedgeRectCalloutShape(int variant) : variant_(variant) {}
    ~WedgeRectCalloutShape() override = default;
    void GetTextRect(double rect[4]) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    int GetConnectionPoint(int i, double* x, double* y) const override;
    const double* GetClassTable() const override;

private:
    int variant_;  // 0 square corners, 1 rounded
};

class WedgeEllipseCalloutShape : public WedgeCalloutShape {
public:
    void GetTextRect(double rect[4]) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    int GetConnectionPoint(int i, double* x, double* y) const override;
    const double* GetClassTable() const override;
};

class CloudCalloutShape : public WedgeCalloutShape {
public:
    void GetExtendedBounds(RECT* out) const override;
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void AdjustPartAttributes(FillAttributes* fill, LineAttributes* line, int part) const override;
    int PartInOutline(int part) const override;
    int GetConnectionPoint(int i, double* x, double* y) const override;
    const double* GetClassTable() const override;
};

// A text box with a leader line to a tip, an optional accent bar and an
// optional border. The leader keeps fixed distances to the box in
// document units, so dragging its handles may move the box.
class LineCalloutShape : public CalloutShape {
public:
    LineCalloutShape(int accent, int border, int kind);
    ~LineCalloutShape() override = default;
    void GetExtendedBounds(RECT* out) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int GetHandleCount() const override;
    int PartCastsShadow(int part) const override;
    void ResetAllAdjusts() override;
    void SetAdjust(int i, double v) override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void AdjustPartAttributes(FillAttributes* fill, LineAttributes* line, int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    int GetConnectionPoint(int i, double* x, double* y) const override;
    const double* GetClassTable() const override;

    // Where the leader meets the box's side, in shape space.
    double GetAttachX() const;
    double GetAttachY() const;
    // Moves the box by a shape-space vector, the adjusts unchanged.
    void MoveByShapeOffset(double dx, double dy);

    int gapX = 90;   // document units between the box's side and the attach point
    int gapY = 140;  // document units from the box's top to the attach point
    int accent;
    int border;
    int kind;  // 0 one snapped segment, else the number of segments

private:
    void DragStraight(int i, double x, double y);
};
