// Point mappings from a shape's normalised space (-1..1, y downward) to
// the page: the object's affine transform, a bilinear mapping onto a
// quadrilateral (shadows), the envelope warps that bend shape space (text
// effects) and their composition. Every mapping works on doubles in place.
// Mappings are made with new by whoever needs one for an operation and
// deleted through the base.
#pragma once
#include <cstdint>

class CoordinateMapping {
public:
    virtual ~CoordinateMapping() = default;
    virtual void Apply(double* x, double* y) const = 0;
    // Mappings without an inverse leave the point as it is.
    virtual void ApplyInverse(double* x, double* y) const = 0;
};

struct MappedBounds {
    double left, top, right, bottom;
};
// The extremes of the images of the -1..1 square's four corners.
MappedBounds GetSquareBounds(const CoordinateMapping& mapping);

class AffineMapping : public CoordinateMapping {
public:
    AffineMapping() = default;  // the identity
    AffineMapping(const AffineMapping& other) : CoordinateMapping() { CopyMatrix(other); }
    AffineMapping& operator=(const AffineMapping& other) {
        CopyMatrix(other);
        return *this;
    }

    // The -1..1 square onto the w x h rectangle about (cx, cy), turned by
    // angle (radians; positive turns the square's right side toward the top
    // of the page) and mirrored about the centre by the flips.
    void Set(double cx, double cy, double w, double h, double angle, int flipH, int flipV);
    // Takes points of the given rectangle in place of the -1..1 square; a
    // rectangle of no width or height leaves the mapping as it was.
    void SetSourceRect(double x1, double y1, double x2, double y2);
    void CopyMatrix(const AffineMapping& other);
    // The lengths of the mapped square's sides.
    double ScaleX() const;
    double ScaleY() const;

    void Apply(double* x, double* y) const override;
    // A singular matrix sends every point to (0, 0).
    void ApplyInverse(double* x, double* y) const override;

    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};

// The first mapping, then the second; either may be null.
class ComposedMapping : public CoordinateMapping {
public:
    ComposedMapping(CoordinateMapping* first, int owns, CoordinateMapping* second)
        : first_(first), second_(second), owns_(owns) {}
    ~ComposedMapping() override;
    ComposedMapping(const ComposedMapping&) = delete;
    ComposedMapping& operator=(const ComposedMapping&) = delete;

    void Apply(double* x, double* y) const override;
    void ApplyInverse(double* x, double* y) const override;
    CoordinateMapping* First() const { return first_; }
    CoordinateMapping* Second() const { return second_; }

private:
    CoordinateMapping* first_;
    CoordinateMapping* second_;
    int owns_;
};

struct MappedPoint {
    double x, y;
};

// The source rectangle bilinearly onto four corners: p0 the image of its
// bottom-left corner, p1 of the bottom-right, p2 of the top-right, p3 of
// the top-left. No inverse.
class FourCornerMapping : public CoordinateMapping {
public:
    void Set(double x1, double y1, double x2, double y2, MappedPoint p0, MappedPoint p1, MappedPoint p2,
             MappedPoint p3);
    void Apply(double* x, double* y) const override;
    void ApplyInverse(double*, double*) const override {}

    double x1 = 0, y1 = 0, x2 = 1, y2 = 1;
    double ax = 0, bx = 0, cx = 0, ex = 0;
    double ay = 0, by = 0, cy = 0, ey = 0;
};

constexpr int32_t kEnvelopeWarpKinds = 34;

// Bends shape space by one of the warp kinds 1..33 (0 and others leave it
// alone), driven by the owning shape's first two adjust values, which it
// reads at every call. No inverse.
class EnvelopeWarp : public CoordinateMapping {
public:
    EnvelopeWarp(int32_t kind, const double* adjusts) : kind_(kind), adjusts_(adjusts) {}
    void Apply(double* x, double* y) const override;
    void ApplyInverse(double*, double*) const override {}
    int32_t Kind() const { return kind_; }

private:
    int32_t kind_;
    const double* adjusts_;  // ten values, owned by the shape
};

// The warp of the given kind over the adjusts, then the object's
// transform; the result owns both. Null without memory (the transform is
// then deleted).
ComposedMapping* NewWarpedTransform(AffineMapping* transform, const double* adjusts, int32_t kind);
