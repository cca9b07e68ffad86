// A shape painted as a solid: its outline extruded to a depth, turned,
// projected with or without perspective, the side faces lit by two lights
// and painted from the deepest to the nearest, the front painted with the
// shape's fill and framed by lit edges; or, as a wireframe, only the face
// outlines. Also where the 3-D handle lies and how dragging it changes the
// record. Geometry is in document units until the faces are painted.
#pragma once
#include <windows.h>

#include <cstdint>

#include "drawing/render/attribute_records.h"

struct DeviceContext;
struct ShapePath;
struct ShapeRegion;
class CoordinateMapping;

// Depths beyond these are taken as the nearest of them.
constexpr int32_t kMinExtrusionDepth = 0;
constexpr int32_t kMaxExtrusionDepth = 20000;
// Outline points one mesh takes at most; a longer outline is not extruded.
constexpr int32_t kMaxMeshPathPoints = 1 << 16;
constexpr int32_t kMaxMeshLights = 10;

struct MeshVertex {
    double x, y, z;
    int32_t px, py;  // the projected point, document units
};

struct MeshFace {
    int32_t reserved;
    int32_t c[4];  // corner vertices
    int32_t flip;  // 1: the normal is negated
    double nx, ny, nz;
    double depthMin, depthMax;
    double facing;  // cosine between the normal and the way to the eye; -1 degenerate
};

struct MeshFigure {
    int32_t first, count;
    int32_t endOfPart;  // kPathPartEnd or 0
};

struct MeshLight {
    double dx, dy, dz;  // unit length
    int32_t intensity;
    double wrap;
};

struct Mesh3D {
    Mesh3D() { Init(); }
    ~Mesh3D() { Destroy(); }
    Mesh3D(const Mesh3D&) = delete;
    Mesh3D& operator=(const Mesh3D&) = delete;

    void Init();
    // Room for the given counts (never grown afterwards); false without
    // memory.
    bool Allocate(int32_t vertexRoom, int32_t faceRoom, int32_t figureRoom);
    bool Create(int32_t vertexRoom, int32_t faceRoom, int32_t figureRoom) {
        Init();
        return Allocate(vertexRoom, faceRoom, figureRoom);
    }
    void Destroy();

    // The index, or -1 when the room is used up.
    int32_t AddVertex(double x, double y, double z);
    int32_t AddFace(int32_t c0, int32_t c1, int32_t c2, int32_t c3, int32_t flip);
    int32_t AddFigure(int32_t first, int32_t count, int32_t endOfPart);

    // The flattened outline at z = 0 and again at the depth, joined by one
    // side face per segment; false when the outline cannot be extruded.
    bool BuildFromPath(const ShapePath& path, int32_t depth);
    bool CreateBox(double x0, double y0, double x1, double y1, double z0, double z1);
    // The shape space's corners through the object's mapping, front and
    // back: the box of the feedback while the 3-D handle is dragged.
    bool CreateFromCorners(const CoordinateMapping& mapping, int32_t depth);

    // Turns, projects and lights the mesh as the record asks, for the
    // object's rectangle.
    void SetupView(const RECT& rect, const VolumeAttributes& volume);
    void Rotate(double cx, double cy, double cz, double angleX, double angleY);
    void Project(int perspective, double vx, double vy, double distance, double tx, double ty);
    void Shear(double z0, double kx, double ky);
    int32_t Lighting(double nx, double ny, double nz, int edge) const;

    // Paints the solid; every painted area is united into `collect` when
    // one is given (device pixels).
    void Paint(DeviceContext* dc, const VolumeAttributes& volume, const FillAttributes& fill,
               const LineAttributes& line, ShapeRegion* collect);
    int32_t PaintWireframe(DeviceContext* dc, int32_t width, COLORREF colour, ShapeRegion* collect);
    void DrawXorFaces(DeviceContext* dc) const;
    void CollectFacePaths(ShapePath* path) const;
    // Bounds of the faces' projected corners; 0 without faces.
    int GetFacesBounds(RECT* rect) const;
    void GetProjectedBounds(RECT* rect) const;
    void FacePath(int32_t face, ShapePath* path) const;

    double specular, diffuse;
    int32_t ambient;
    MeshLight lights[kMaxMeshLights];
    int32_t lightCount;
    int32_t vertexCount;
    MeshVertex* vertices;
    int32_t faceCount;
    MeshFace* faces;
    int32_t* order;  // faces in painting order
    int32_t figureCount;
    MeshFigure* figures;
    double normal[3];  // of the front, toward the eye

private:
    void SortFaces(int32_t first, int32_t last);
    void PaintFaces(DeviceContext* dc, COLORREF colour, ShapeRegion* collect);
    void BuildFrontRegion(DeviceContext* dc, ShapeRegion* region) const;
    void DrawEdges(DeviceContext* dc, COLORREF colour, int32_t width) const;
    int32_t vertexRoom_, faceRoom_, figureRoom_;
};

// -1, 0 or 1: whether face a paints before face b.
int CompareFaceDepth(const MeshFace& a, const MeshFace& b);
// The colour at brightness b (65 unchanged), hue kept.
COLORREF ApplyBrightness(COLORREF colour, int32_t brightness);
void ShadeFillAttributes(FillAttributes* fill, int32_t brightness);
// The unit normal of the triangle; 0 when it is degenerate.
int TriangleNormal(const MeshVertex& p, const MeshVertex& q, const MeshVertex& r, int flip, double n[3]);
int NormalizeVector(double* x, double* y, double* z, int negate);
double PlaneDepthAt(const MeshVertex& p, const MeshVertex& q, const MeshVertex& r, double x, double y);

// Where the 3-D handle of an object with that rectangle lies.
void ProjectVolumeHandle(const VolumeAttributes& volume, const RECT& rect, POINT* point);
// Mask bits: 1 rotationX, 2 rotationY, 4 skewX, 8 skewY, 16 depth; each
// field asked for is searched so that the handle lands near (x, y).
void DragVolumeHandle(VolumeAttributes* volume, const RECT& rect, int32_t x, int32_t y, uint32_t mask);
