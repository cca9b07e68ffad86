// The basic shapes that draw a symbol: smiley, donut, no-smoking sign,
// block arc, heart, lightning bolt, sun and moon.
#pragma once
#include "shapes/shape.h"

// Smiley: a0 0 is the broadest smile, 1 the deepest frown.
class SmileyFaceShape : public Shape {
public:
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void AdjustPartAttributes(FillAttributes* fill, LineAttributes* line, int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    void GetTextRect(double rect[4]) const override;
    const double* GetClassTable() const override;
};
// Donut: a ring whose hole has the radius a0.
class DonutShape : public Shape {
public:
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    void GetTextRect(double rect[4]) const override;
    const double* GetClassTable() const override;
};
// No-smoking sign: a ring crossed by a bar as wide as the ring.
class NoSmokingShape : public Shape {
public:
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    void GetTextRect(double rect[4]) const override;
    const double* GetClassTable() const override;
};
// Block arc: a band between two angles, symmetric about the vertical axis.
class BlockArcShape : public Shape {
public:
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    void GetTextRect(double rect[4]) const override;
    int GetConnectionPoint(int i, double* x, double* y) const override;
};
// Heart.
class HeartShape : public Shape {
public:
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void GetTextRect(double rect[4]) const override;
    const double* GetClassTable() const override;
};
// Lightning bolt.
class LightningBoltShape : public Shape {
public:
    int BuildPath(PathBuilder* builder, int part) const override;
    void GetTextRect(double rect[4]) const override;
    const double* GetClassTable() const override;
};
// Sun: a disc and 4 to 16 rays.
class SunShape : public Shape {
public:
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    void GetTextRect(double rect[4]) const override;
};
// Moon: a crescent whose inner arc crosses the middle line at 1.8 a0 - 1.
class MoonShape : public Shape {
public:
    int GetConnectionSite(int32_t index, POINT* point, int32_t* side) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    void GetTextRect(double rect[4]) const override;
    int GetConnectionPoint(int i, double* x, double* y) const override;
};
