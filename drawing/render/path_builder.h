// Emits outline figures computed in a shape's normalised space into a
// ShapePath: each point goes through the coordinate mapping, is rounded
// once to whole units and, with a context, converted to its device pixels.
// Also arcs and ellipses as Bezier curves or short segments. A small value
// made afresh for each part of each outline; it owns nothing.
#pragma once
#include <cstdint>

struct DeviceContext;
struct ShapePath;
class CoordinateMapping;

// Mapped points beyond this many units from the origin (or not finite)
// make the part unsound: it is dropped from the path.
constexpr double kMaxMappedCoordinate = 67108864.0;
// The control-point factor of the quarter arcs.
constexpr double kQuarterArcFactor = 0.5528475;

class PathBuilder {
public:
    // A null mapping is the identity; a null context keeps logical units.
    PathBuilder(DeviceContext* dc, const CoordinateMapping* mapping, ShapePath* path);

    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    void QuarterArcTo(double x, double y, int clockwise);
    void QuarterArcLinesTo(double x, double y, int clockwise);
    void ArcAroundTo(double cx, double cy, double x, double y, int clockwise);
    void Ellipse(double x1, double y1, double x2, double y2, int clockwise);
    void CloseFigure();
    void EndPart();

    double CurrentX() const { return x_; }
    double CurrentY() const { return y_; }
    // Whether a point could not be mapped soundly; the points given since
    // the builder was made are then gone from the path and no more are
    // taken.
    bool Failed() const { return failed_; }

private:
    bool Map(double x, double y, int32_t* px, int32_t* py);
    void Fail();

    DeviceContext* dc_;
    const CoordinateMapping* mapping_;
    ShapePath* path_;
    double x_ = 0, y_ = 0;
    int32_t startCount_;
    bool failed_ = false;
};
