// The straight block arrows (one head, two heads back to back, four arms,
// three arms) and the bent and turning ones whose shaft turns a corner.
#pragma once
#include "shapes/presets/arrow_frame.h"
#include "shapes/shape.h"

// One straight arrow whose direction is handed over at construction. Frame() returns its
// ArrowFrame by value, so this class declares no stored frame that could fall out of step with the
// shape's adjusts.
class BlockArrowShape : public Shape {
public:
    // explicit stops a plain int from turning silently into an arrow where a shape is expected.
    explicit BlockArrowShape(int direction) : direction_(direction) {}
    ~BlockArrowShape() override = default;
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    int GetConnectionPoint(int i, double* x, double* y) const override;

private:
    ArrowFrame Frame() const;
    int direction_;
};

// Two heads on one axis. The variant picks the axis, and both heads are described through the same
// Frame() method, told apart by its argument.
class DoubleArrowShape : public Shape {
public:
    explicit DoubleArrowShape(int variant) : variant_(variant) {}
    ~DoubleArrowShape() override = default;
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    int GetConnectionPoint(int i, double* x, double* y) const override;

private:
    // Returned by value for the head that is asked for; a caller that needs both heads has to call
    // it twice.
    ArrowFrame Frame(int second) const;
    int variant_;  // 1 left-right, 0 up-down
};

// Symmetrical in both axes, so it takes no direction or variant. It does not override
// GetConnectionPoint, unlike most classes here, and keeps whatever Shape does for that.
class QuadArrowShape : public Shape {
public:
    ~QuadArrowShape() override = default;
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
};

// Holds no state of its own and declares no frame helper, so its outline, handles and text box
// have to be kept in agreement method by method.
class LeftRightUpArrowShape : public Shape {
public:
    ~LeftRightUpArrowShape() override = default;
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    int GetConnectionPoint(int i, double* x, double* y) const override;
};

// The single head goes through Frame(), while the corner of the shaft is left to this class's own
// methods.
class BentArrowShape : public Shape {
public:
    ~BentArrowShape() override = default;
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    int GetConnectionPoint(int i, double* x, double* y) const override;

private:
    ArrowFrame Frame() const;
};

// Declares no handle methods, so Shape's handling applies. It is also the one class here that
// overrides GetConnectionSite and GetClassTable instead of GetConnectionPoint.
class UTurnArrowShape : public Shape {
public:
    ~UTurnArrowShape() override = default;
    int GetConnectionSite(int32_t index, POINT* point, int32_t* side) const override;
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    const double* GetClassTable() const override;
};

// The left-up (two heads) and bent-up (one head) arrows share their up
// head and its handles.
class LeftUpArrowShape : public Shape {
public:
    ~LeftUpArrowShape() override = default;
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    int GetConnectionPoint(int i, double* x, double* y) const override;

private:
    // Fills both frames through the pointers in one call, so the two heads are derived together.
    void Frames(ArrowFrame* up, ArrowFrame* left) const;
};

// With one head a single returned frame is enough, where the left-up arrow needs two out
// parameters.
class BentUpArrowShape : public Shape {
public:
    ~BentUpArrowShape() override = default;
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    int GetConnectionPoint(int i, double* x, double* y) const override;

private:
    ArrowFrame Frame() const;
};
