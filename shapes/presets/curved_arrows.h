// The curved arrows (a band bending round to a head, in four directions),
// the striped and the notched right arrow, the pentagon and the chevron.
#pragma once
#include "shapes/presets/arrow_frame.h"
#include "shapes/shape.h"

class CurvedArrowShape : public Shape {
public:
    explicit CurvedArrowShape(int direction) : direction_(direction) {}
    ~CurvedArrowShape() override = default;
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void AdjustPartAttributes(FillAttributes* fill, LineAttributes* line, int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    int GetConnectionPoint(int i, double* x, double* y) const override;

private:
    // From the right-pointing arrow's (u, v) to shape space and back.
    void Place(double u, double v, double* x, double* y) const;
    void Unplace(double x, double y, double* u, double* v) const;
    // The turn of an arc of the right-pointing arrow, mirrored for 3 and 7.
    int Turn(int clockwise) const;
    int direction_;
};

class StripedArrowShape : public Shape {
public:
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    int GetConnectionPoint(int i, double* x, double* y) const override;

private:
    ArrowFrame Frame() const;
};

class NotchedArrowShape : public Shape {
public:
    int GetConnectionSite(int32_t index, POINT* point, int32_t* side) const override;
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    int GetConnectionPoint(int i, double* x, double* y) const override;

private:
    ArrowFrame Frame() const;
    double NotchX() const;
};

class PentagonShape : public Shape {
public:
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    int GetConnectionPoint(int i, double* x, double* y) const override;
};

class ChevronShape : public Shape {
public:
    int GetConnectionSite(int32_t index, POINT* point, int32_t* side) const override;
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    int GetConnectionPoint(int i, double* x, double* y) const override;
};
