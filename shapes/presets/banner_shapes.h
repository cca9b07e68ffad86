// The banners: straight and curved ribbons, scrolls and waves. Ribbons and
// scrolls paint in three parts: the whole area, the darker folds or curls,
// and all lines.
#pragma once
#include "shapes/shape.h"

class RibbonShape : public Shape {
public:
    // up: 1 for the ribbon whose ends hang down (its band's lower edge
    // below the middle), 0 for its mirror image.
    explicit RibbonShape(int up) : d_(up ? 1 : -1) {}
    ~RibbonShape() override = default;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void AdjustPartAttributes(FillAttributes* fill, LineAttributes* line, int part) const override;
    int PartInOutline(int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    int GetConnectionPoint(int i, double* x, double* y) const override;
    void GetTextRect(double rect[4]) const override;

protected:
    double d_;  // +1 or -1: mirrors the ribbon top to bottom
};

// The ribbon bent along circles; a2 sets how strongly.
class EllipseRibbonShape : public RibbonShape {
public:
    explicit EllipseRibbonShape(int up) : RibbonShape(up) {}
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    void GetTextRect(double rect[4]) const override;
};

class ScrollShape : public Shape {
public:
    explicit ScrollShape(int horizontal) : horizontal_(horizontal) {}
    ~ScrollShape() override = default;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void AdjustPartAttributes(FillAttributes* fill, LineAttributes* line, int part) const override;
    int PartInOutline(int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    int GetConnectionPoint(int i, double* x, double* y) const override;
    void GetTextRect(double rect[4]) const override;

private:
    // The two roll sizes, equal on the page: h across the rolls, V along.
    void RollSizes(double* h, double* v) const;
    int horizontal_;  // 1 horizontal, 0 vertical (the figure transposed)
};

class WaveShape : public Shape {
public:
    explicit WaveShape(int waves) : waves_(waves) {}
    ~WaveShape() override = default;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    int GetConnectionPoint(int i, double* x, double* y) const override;
    void GetTextRect(double rect[4]) const override;

    // One period of the wave template in the box (x0, y0)-(x1, y1),
    // starting with a line to its first point when first is set.
    static void EmitWave(PathBuilder* builder, double x0, double y0, double x1, double y1, int first);
    static void EmitWaves(PathBuilder* builder, double x0, double y0, double x1, double y1, int n);

private:
    int waves_;  // 1 or 2 periods along each edge
};
