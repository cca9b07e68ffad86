// The basic shapes that look solid: painted in several parts with shaded
// forms of the fill colour.
#pragma once
#include "shapes/shape.h"

// Can: a body and an elliptical lid.
class CanShape : public Shape {
public:
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void AdjustPartAttributes(FillAttributes* fill, LineAttributes* line, int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    void GetTextRect(double rect[4]) const override;
    int GetConnectionPoint(int i, double* x, double* y) const override;
};
// Cube: front, top and side faces under one outline.
class CubeShape : public Shape {
public:
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void AdjustPartAttributes(FillAttributes* fill, LineAttributes* line, int part) const override;
    int PartInOutline(int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    void GetTextRect(double rect[4]) const override;
    int GetConnectionPoint(int i, double* x, double* y) const override;
};
// Bevel: an inner face framed by four lit or shaded bevels.
class BevelShape : public Shape {
public:
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void AdjustPartAttributes(FillAttributes* fill, LineAttributes* line, int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    void GetTextRect(double rect[4]) const override;
    int GetConnectionPoint(int i, double* x, double* y) const override;
};
// Folded corner: a sheet with its bottom-right corner turned up.
class FoldedCornerShape : public Shape {
public:
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void AdjustPartAttributes(FillAttributes* fill, LineAttributes* line, int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    void GetTextRect(double rect[4]) const override;
};
