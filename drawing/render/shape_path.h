// The point list every drawing object produces when it is painted,
// hit-tested or outlined, with the integer curve flatteners and the
// Bresenham walker it rests on, and the measurements asked of it (distance
// to a point, span in a band of rows, orientation, offset outlines).
// Coordinates are device pixels or document units; the path does not know
// which.
#pragma once
#include <windows.h>

#include <cstdint>

// Kind bytes, in the encoding of GDI's PolyDraw plus one bit.
constexpr uint8_t kPathKindMask = 6;
constexpr uint8_t kPathMoveTo = 6;
constexpr uint8_t kPathLineTo = 2;
constexpr uint8_t kPathCurveTo = 4;   // three in a row: two controls, the end
constexpr uint8_t kPathClose = 1;     // the figure closes back to its start
constexpr uint8_t kPathPartEnd = 0x10;  // the current part of the outline ends

// Limits that keep hostile geometry finite: points one path may hold, steps
// one subdivided line may take, and the depth of curve subdivision.
constexpr int32_t kMaxPathPoints = 1 << 22;
constexpr int32_t kMaxLineSteps = 1 << 16;
constexpr int kMaxFlattenDepth = 16;

using SegmentCallback = void (*)(int32_t x0, int32_t y0, int32_t x1, int32_t y1, void* user);
// Pixel and point callbacks answer non-zero to go on.
using PixelCallback = int (*)(int32_t x, int32_t y, void* user);

struct ShapePath {
    ShapePath() = default;
    ~ShapePath() { Destroy(); }
    ShapePath(const ShapePath&) = delete;
    ShapePath& operator=(const ShapePath&) = delete;

    int32_t subdivide = 1;
    int32_t stepX = 0, stepY = 0;
    int32_t count = 0;
    POINT* points = nullptr;
    uint8_t* kinds = nullptr;
    int32_t capacity = 0;

    void InitFromPoints(int32_t n, const POINT* source, const uint8_t* sourceKinds);
    void SetSubdivision(int32_t x, int32_t y);
    // For a fresh path: exactly n points; null kinds make one open polyline.
    void SetPoints(int32_t n, const POINT* source, const uint8_t* sourceKinds);
    // Room for n points (grown to n + 100); false when it cannot be had.
    bool Reserve(int32_t n);
    void Destroy();
    // Copies another path, each point mapped through {a, b, c, d, dx, dy}
    // when a transform is given (rounded toward zero after adding 0.5).
    void CopyFrom(const ShapePath& source, const float* transform);
    void Append(const ShapePath& other);

    void MoveTo(int32_t x, int32_t y);
    void LineTo(int32_t x, int32_t y);
    void CurveTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3);
    void QuadTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void CloseFigure();
    void MarkPartEnd();
    void Offset(int32_t dx, int32_t dy);

    int HasClosedFigure() const;
    int GetBounds(RECT* rect) const;
    // Every segment, curves flattened; the number delivered.
    int32_t ForEachSegment(SegmentCallback callback, void* user) const;

    // Measurements.
    int32_t DistanceToPoint(int32_t x, int32_t y) const;
    int GetSpanInBand(int32_t y0, int32_t y1, int32_t* minX, int32_t* maxX, const RECT* margins) const;
    void BuildOffsetPath(ShapePath* out, double distance) const;
    int IsFigureClockwise(int32_t start) const;

    // Appends one raw point of any kind (the builders of offset outlines
    // and arrowheads); false when the path is full.
    bool AppendPoint(int32_t x, int32_t y, uint8_t kind);

private:
    void AddOffsetJoin(ShapePath* out, int32_t i0, int32_t i1, int32_t i2, double d, POINT* first) const;
    void AddOffsetStart(ShapePath* out, int32_t i0, int32_t i1, double d) const;
    void AddOffsetEnd(ShapePath* out, int32_t i0, int32_t i1, double d) const;
};

void DestroyShapePath(ShapePath* path);

// Pixels from the start (excluded) to the end (included); the number of
// calls that answered non-zero before the first that answered 0.
int32_t WalkLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, PixelCallback callback, void* user);
int32_t WalkLineInclusive(int32_t x0, int32_t y0, int32_t x1, int32_t y1, PixelCallback callback, void* user);
// Curves flattened in fixed point with a flatness of one unit: in point
// mode each piece's end point is delivered, in pixel mode every pixel of
// each piece's chord.
int32_t FlattenCubic(const int32_t xs[4], const int32_t ys[4], PixelCallback callback, void* user, int walkPixels);
int32_t FlattenCubicInclusive(const int32_t xs[4], const int32_t ys[4], PixelCallback callback, void* user,
                              int walkPixels);
int32_t FlattenQuadratic(const int32_t xs[3], const int32_t ys[3], PixelCallback callback, void* user,
                         int walkPixels);

int IsPolygonClockwise(const POINT* points, int32_t n);
void PerpendicularPoint(int32_t x0, int32_t y0, int32_t x1, int32_t y1, double distance, int left, POINT* out);
int OffsetMiterPoint(POINT p0, POINT p1, POINT p2, double distance, POINT* out);
int PointsOnOppositeSides(double a, double b, double c, double d, POINT lineStart, POINT lineEnd);
