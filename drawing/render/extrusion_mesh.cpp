/*
 * Builds a solid from a flat outline by pairing front points with copies pushed back in z, then
 * turns, projects, lights and paints it. A mesh is created first, viewed by SetupView and only
 * then painted or measured, because those steps read the projected points, normals, lights and
 * back-to-front order that the view leaves behind. The vertices are turned in place, so a second
 * SetupView would add its rotation to the first. Solid painting goes sides, front, then edges. The
 * handle functions at the end reuse the same view on a mesh of one point.
 */
#include "drawing/render/extrusion_mesh.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/memory.h"
#include "drawing/render/coordinate_mapping.h"
#include "drawing/render/drawing_numbers.h"
#include "drawing/render/fill_paint.h"
#include "drawing/render/line_paint.h"
#include "drawing/render/selection_handles.h"
#include "drawing/render/shape_path.h"
#include "drawing/render/shape_region.h"
#include "graphics/device_context.h"
#include "graphics/pens_brushes.h"
#include "graphics/primitives.h"

namespace {

int32_t ClampDepth(int32_t depth) {
    return depth < kMinExtrusionDepth ? kMinExtrusionDepth : (depth > kMaxExtrusionDepth ? kMaxExtrusionDepth : depth);
}

// Skews of a quarter turn and more have no finite tangent.
double SkewTangent(int32_t centidegrees) {
    const int32_t limit = 8900;
    if (centidegrees > limit) centidegrees = limit;
    if (centidegrees < -limit) centidegrees = -limit;
    return std::tan(centidegrees * kRadiansPerCentidegree);
}

int32_t ClampChannel(int64_t v) { return v < 0 ? 0 : (v > 255 ? 255 : int32_t(v)); }

// The path's points in the context's device pixels.
void MapPathToDevice(DeviceContext* dc, ShapePath* path) {
    // Overwrites the path in place, so it runs once per path, before a PixelMappingScope is opened
    // for drawing.
    MapPointsToDevice(dc, reinterpret_cast<int32_t*>(path->points), path->count);
}

}  // namespace

// ---- storage ------------------------------------------------------------

void Mesh3D::Init() {
    specular = diffuse = 0;
    ambient = 0;
    std::memset(lights, 0, sizeof lights);
    lightCount = 0;
    vertexCount = faceCount = figureCount = 0;
    vertices = nullptr;
    faces = nullptr;
    order = nullptr;
    figures = nullptr;
    normal[0] = normal[1] = normal[2] = 0;
    vertexRoom_ = faceRoom_ = figureRoom_ = 0;
}

// Whatever the mesh held is freed first, even if the new rooms are refused. A room of zero may
// have a null array without counting as a failure.
bool Mesh3D::Allocate(int32_t vertexRoom, int32_t faceRoom, int32_t figureRoom) {
    Destroy();
    if (vertexRoom < 0 || faceRoom < 0 || figureRoom < 0) return false;
    vertices = static_cast<MeshVertex*>(AllocMem(uint32_t(vertexRoom) * sizeof(MeshVertex), 0));
    faces = static_cast<MeshFace*>(AllocMem(uint32_t(faceRoom) * sizeof(MeshFace), 0));
    order = static_cast<int32_t*>(AllocMem(uint32_t(faceRoom) * sizeof(int32_t), 0));
    figures = static_cast<MeshFigure*>(AllocMem(uint32_t(figureRoom) * sizeof(MeshFigure), 0));
    if ((vertexRoom && !vertices) || (faceRoom && (!faces || !order)) || (figureRoom && !figures)) {
        Destroy();
        return false;
    }
    vertexRoom_ = vertexRoom;
    faceRoom_ = faceRoom;
    figureRoom_ = figureRoom;
    return true;
}

void Mesh3D::Destroy() {
    FreeMem(vertices);
    FreeMem(faces);
    FreeMem(order);
    FreeMem(figures);
    vertices = nullptr;
    faces = nullptr;
    order = nullptr;
    figures = nullptr;
    vertexCount = faceCount = figureCount = 0;
    vertexRoom_ = faceRoom_ = figureRoom_ = 0;
}

// Returns the new index, or -1 once the reserved room is used up. px and py stay 0 until Project.
int32_t Mesh3D::AddVertex(double x, double y, double z) {
    if (vertexCount >= vertexRoom_) return -1;
    vertices[vertexCount] = {x, y, z, 0, 0};
    return vertexCount++;
}

// Corners go round the quad; the first three give the normal and a flip of 1 reverses it. The
// order entry starts as the face's own index, so faces can be walked before any sort.
int32_t Mesh3D::AddFace(int32_t c0, int32_t c1, int32_t c2, int32_t c3, int32_t flip) {
    if (faceCount >= faceRoom_) return -1;
    MeshFace& f = faces[faceCount];
    std::memset(&f, 0, sizeof f);
    f.c[0] = c0;
    f.c[1] = c1;
    f.c[2] = c2;
    f.c[3] = c3;
    f.flip = flip;
    order[faceCount] = faceCount;
    return faceCount++;
}

int32_t Mesh3D::AddFigure(int32_t first, int32_t count, int32_t endOfPart) {
    if (figureCount >= figureRoom_) return -1;
    figures[figureCount] = {first, count, endOfPart};
    return figureCount++;
}

// ---- building -----------------------------------------------------------

bool Mesh3D::BuildFromPath(const ShapePath& path, int32_t depth) {
    const int32_t n = path.count;
    if (n <= 0 || n > kMaxMeshPathPoints) {
        Destroy();
        return false;
    }
    depth = ClampDepth(depth);
    int32_t faceRoom = 0, figureRoom = 0;
    // Counts an upper bound for the arrays; the second pass adds no face for a side of no length.
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t kind = path.kinds[i];
        if ((kind & kPathKindMask) != kPathMoveTo) ++faceRoom;
        if (kind & kPathClose) {
            ++faceRoom;
            ++figureRoom;
        }
    }
    if (!Create(2 * n, faceRoom, figureRoom)) return false;
    // Front points take indices 0..n-1 and their back copies n..2n-1, so path indices serve as
    // vertex indices. With n = 5, the side from point 1 to point 2 becomes the face 1, 6, 7, 2.
    for (int32_t i = 0; i < n; ++i) AddVertex(path.points[i].x, path.points[i].y, 0);
    for (int32_t i = 0; i < n; ++i) AddVertex(path.points[i].x, path.points[i].y, depth);
    // One flip serves all figures of a part and is renewed only after the part's end. A hole drawn
    // against the direction of its outline thus gets walls that face into the hole.
    int32_t flip = path.IsFigureClockwise(0);
    int32_t start = 0;
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t kind = path.kinds[i];
        if ((kind & kPathKindMask) == kPathMoveTo) {
            start = i;
        } else if (i > 0) {
            const POINT a = path.points[i - 1], b = path.points[i];
            if (a.x != b.x || a.y != b.y) AddFace(i - 1, n + i - 1, n + i, i, flip);
        }
        if (kind & kPathClose) AddFigure(start, i - start + 1, kind & kPathPartEnd);
        if (kind & kPathPartEnd) flip = path.IsFigureClockwise(i + 1);
    }
    return true;
}

bool Mesh3D::CreateBox(double x0, double y0, double x1, double y1, double z0, double z1) {
    if (!Create(8, 4, 1)) return false;
    const double zs[2] = {z0, z1};
    // Indices 0..3 go round the z0 end and 4..7 round the z1 end in the same order, so i + 4 is
    // the partner of i.
    for (double z : zs) {
        AddVertex(x0, y0, z);
        AddVertex(x1, y0, z);
        AddVertex(x1, y1, z);
        AddVertex(x0, y1, z);
    }
    AddFigure(0, 4, 0);
    AddFace(1, 5, 6, 2, 0);
    AddFace(0, 3, 7, 4, 0);
    AddFace(0, 4, 5, 1, 0);
    AddFace(3, 2, 6, 7, 0);
    return true;
}

bool Mesh3D::CreateFromCorners(const CoordinateMapping& mapping, int32_t depth) {
    if (!Create(8, 4, 1)) return false;
    depth = ClampDepth(depth);
    static const double kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& corner : kCorners) {
        double x = corner[0], y = corner[1];
        mapping.Apply(&x, &y);
        AddVertex(x, y, 0);
        AddVertex(x, y, depth);
    }
    AddFigure(0, 4, 0);
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t j = (i + 1) % 4;
        // Corner i owns vertices 2i at z 0 and 2i + 1 at the depth, and the modulo closes the
        // ring: i = 3 gives the face 6, 7, 1, 0.
        AddFace(2 * i, 2 * i + 1, 2 * j + 1, 2 * j, 0);
    }
    return true;
}

// ---- viewing ------------------------------------------------------------

void Mesh3D::SetupView(const RECT& rect, const VolumeAttributes& volume) {
    const int32_t cx = int32_t((int64_t(rect.right) + rect.left) / 2);
    const int32_t cy = int32_t((int64_t(rect.bottom) + rect.top) / 2);
    const double tx = SkewTangent(volume.skewX), ty = SkewTangent(volume.skewY);
    const double len = std::sqrt(tx * tx + ty * ty);
    double vx = 0, vy = 0;
    if (std::fabs(len) > 1e-6) {
        // The eye moves off centre along the skew direction. The steeper axis sets the step, half
        // the rectangle plus 1500, and the other follows in proportion. A 45 degree x skew alone
        // on a rectangle 2000 wide gives vx = 2500 and len = 1, hence an eye 5000 right of the
        // centre.
        if (std::fabs(tx) <= std::fabs(ty)) {
            vy = double((int64_t(rect.bottom) - rect.top) / 2 + 1500);
            if (ty < 0) vy = -vy;
            if (std::fabs(ty) > 1e-6) vx = vy / ty * tx;
        } else {
            vx = double((int64_t(rect.right) - rect.left) / 2 + 1500);
            if (tx < 0) vx = -vx;
            if (std::fabs(tx) > 1e-6) vy = vx / tx * ty;
        }
    }
    // Turning comes first because Project takes normals and depths from the turned vertices. The
    // pivot lies on the plane z = 0, so the rectangle's centre there stays put.
    Rotate(cx, cy, 0, volume.rotationX * kRadiansPerCentidegree, volume.rotationY * kRadiansPerCentidegree);
    Project(volume.perspective, cx + 2 * len * vx, cy + 2 * len * vy, volume.viewDistance, tx, ty);
    specular = volume.specular / 100.0;
    diffuse = volume.diffuse / 100.0;
    ambient = volume.ambient;
    lightCount = 2;
    for (int i = 0; i < 2; ++i) {
        const double a = volume.lights[i].angleA * kRadiansPerCentidegree;
        const double b = volume.lights[i].angleB * kRadiansPerCentidegree;
        MeshLight& light = lights[i];
        light.dx = std::sin(a);
        light.dy = std::sin(b);
        // Both angles at 0 give (0, 0, -1), straight toward the viewer. At 45 degrees each the
        // vector is (0.71, 0.71, -0.5), 1.12 long, hence the scaling to unit length that Lighting
        // relies on.
        light.dz = -std::cos(a) * std::cos(b);
        const double length = std::sqrt(light.dx * light.dx + light.dy * light.dy + light.dz * light.dz);
        if (length > 1e-6) {
            light.dx /= length;
            light.dy /= length;
            light.dz /= length;
        }
        light.intensity = volume.lights[i].intensity;
        light.wrap = volume.lights[i].wrap / 100.0;
    }
}

// Turns about the vertical axis by angleY, then about the horizontal one by angleX; the other
// order would give another position. dx, dy and dz keep the old offsets while v is overwritten.
// With angleY a quarter turn and angleX 0, a point 100 behind the pivot ends 100 left of it.
void Mesh3D::Rotate(double cx, double cy, double cz, double angleX, double angleY) {
    const double cX = std::cos(angleX), sX = std::sin(angleX), cY = std::cos(angleY), sY = std::sin(angleY);
    for (int32_t i = 0; i < vertexCount; ++i) {
        MeshVertex& v = vertices[i];
        const double dx = v.x - cx, dy = v.y - cy, dz = v.z - cz;
        v.x = cx + dx * cY - dz * sY;
        v.y = cy + dy * cX + dx * sY * sX + dz * cY * sX;
        v.z = cz + dx * sY * cX + dz * cY * cX - dy * sX;
    }
}

// Slides each point in proportion to its distance from the plane z0, whose own points stay. With
// kx = 0.5, a point 100 behind the plane moves 50 to the left.
void Mesh3D::Shear(double z0, double kx, double ky) {
    for (int32_t i = 0; i < vertexCount; ++i) {
        vertices[i].x -= (vertices[i].z - z0) * kx;
        vertices[i].y -= (vertices[i].z - z0) * ky;
    }
}

void Mesh3D::Project(int perspective, double vx, double vy, double c, double tx, double ty) {
    // Without a positive distance to the eye there is no perspective.
    if (!(c > 0)) perspective = 0;
    // facing is the cosine between the normal and the direction to the eye, positive for a side
    // turned toward it. A face too small for a normal gets -1 and so counts as turned away.
    for (int32_t i = 0; i < faceCount; ++i) {
        MeshFace& f = faces[i];
        const MeshVertex &p = vertices[f.c[0]], &q = vertices[f.c[1]], &r = vertices[f.c[2]];
        double n[3];
        if (!TriangleNormal(p, q, r, f.flip, n)) {
            f.nx = f.ny = f.nz = 0;
            f.facing = -1.0;
            continue;
        }
        f.nx = n[0];
        f.ny = n[1];
        f.nz = n[2];
        double ex = 0, ey = 0, ez = -1;
        if (perspective) {
            ex = vx - (p.x + q.x + r.x) / 3;
            ey = vy - (p.y + q.y + r.y) / 3;
            ez = -c;
            NormalizeVector(&ex, &ey, &ez, 0);
        }
        f.facing = ex * n[0] + ey * n[1] + ez * n[2];
    }
    for (int32_t i = 0; i < vertexCount; ++i) {
        MeshVertex& v = vertices[i];
        if (perspective) {
            // A point at or behind the eye is held in front of it, as the
            // shadows hold their perspective factor.
            const double k = c / std::fmax(c + v.z, c / 50);
            // k is 1 on the plane z = 0, whose points stay in place, and falls with depth: c =
            // 1000 and z = 1000 give 0.5, halfway to (vx, vy).
            v.px = ToCoordinate(vx + (v.x - vx) * k);
            v.py = ToCoordinate(vy + (v.y - vy) * k);
        } else {
            v.px = ToCoordinate(tx * v.z + v.x);
            v.py = ToCoordinate(ty * v.z + v.y);
        }
    }
    for (int32_t i = 0; i < faceCount; ++i) {
        MeshFace& f = faces[i];
        double depths[2];
        for (int k = 0; k < 2; ++k) {
            // Only corners 0 and 3 count; in a mesh built from a path these are the two ends of
            // the side's front edge. A parallel view adds the distance from (vx, vy), so sides
            // farther from that point are painted earlier.
            const MeshVertex& v = vertices[f.c[k == 0 ? 0 : 3]];
            depths[k] = perspective ? v.z : v.z + std::sqrt((v.x - vx) * (v.x - vx) + (v.y - vy) * (v.y - vy));
        }
        f.depthMin = std::fmin(depths[0], depths[1]);
        f.depthMax = std::fmax(depths[0], depths[1]);
        order[i] = i;
    }
    if (faceCount >= 2) SortFaces(0, faceCount - 1);
    double sum[3] = {0, 0, 0};
    for (int32_t g = 0; g < figureCount; ++g) {
        const MeshFigure& fig = figures[g];
        // Tries wider triangles until one has a normal, since points in a line give none; five
        // points allow (0, 1, 2) and (0, 2, 4). Each figure adds at most one normal.
        for (int32_t k = 1; k <= (fig.count - 1) / 2; ++k) {
            const int32_t a = fig.first, b = fig.first + k, cc = fig.first + 2 * k;
            if (a < 0 || cc >= vertexCount) break;
            double n[3];
            if (TriangleNormal(vertices[a], vertices[b], vertices[cc], 0, n)) {
                sum[0] += n[0];
                sum[1] += n[1];
                sum[2] += n[2];
                break;
            }
        }
    }
    // Negated because a figure that runs clockwise on the page gives +z, away from the viewer.
    // Figures of opposite direction can cancel, which leaves the front normal at zero.
    if (NormalizeVector(&sum[0], &sum[1], &sum[2], 1)) {
        normal[0] = sum[0];
        normal[1] = sum[1];
        normal[2] = sum[2];
    } else {
        normal[0] = normal[1] = normal[2] = 0;
    }
}

// A negative result puts a first, and the deeper face goes first so that nearer ones paint over
// it. Overlapping ranges are settled by their middles: for 10..20 against 15..40 the sums are 30
// and 55, and b goes first. Two faces with equal ranges give -1 either way round, so this is no
// strict order.
int CompareFaceDepth(const MeshFace& a, const MeshFace& b) {
    if (&a == &b) return 0;
    if (b.depthMax <= a.depthMin) return -1;
    if (b.depthMin >= a.depthMax || b.depthMin + b.depthMax > a.depthMin + a.depthMax) return 1;
    return -1;
}

void Mesh3D::SortFaces(int32_t first, int32_t last) {
    // The smaller side recursively and the larger in the loop, so that the
    // stack stays shallow; the sides are disjoint, so the order is the same.
    while (first < last) {
        // Only order is rearranged and faces stay where they are, so the pivot reference holds
        // through the swaps. The scans carry their own bounds because the comparison alone can't
        // be relied on to stop them.
        const MeshFace& pivot = faces[order[(first + last) / 2]];
        int32_t i = first, j = last;
        while (i <= j) {
            while (i <= last && CompareFaceDepth(faces[order[i]], pivot) < 0) ++i;
            while (j >= first && CompareFaceDepth(faces[order[j]], pivot) > 0) --j;
            if (i <= j) {
                const int32_t t = order[i];
                order[i] = order[j];
                order[j] = t;
                ++i;
                --j;
            }
        }
        if (j - first < last - i) {
            if (first < j) SortFaces(first, j);
            first = i;
        } else {
            if (i < last) SortFaces(i, last);
            last = j;
        }
    }
}

int32_t Mesh3D::Lighting(double nx, double ny, double nz, int edge) const {
    double b = ambient * diffuse;
    for (int32_t i = 0; i < lightCount && i < kMaxMeshLights; ++i) {
        const MeshLight& light = lights[i];
        if (!(1 + light.wrap > 1e-6)) continue;
        // wrap lets light reach round the solid: with 0.5, a surface at right angles to the light
        // still gets 0.5 / 1.5 = 0.33, and the light ends at a dot product of -0.5. A wrap of -1
        // would divide by zero, so such a light is left out above.
        const double o = (nx * light.dx + ny * light.dy + nz * light.dz + light.wrap) / (1 + light.wrap);
        if (!(o >= 0)) continue;
        const double r = (edge == 1 && light.wrap < 0.2) ? diffuse + specular : diffuse;
        b += light.intensity * o * r;
    }
    return ToCoordinate(b);
}

// ---- vectors and colours ------------------------------------------------

int NormalizeVector(double* x, double* y, double* z, int negate) {
    const double length = std::sqrt(*x * *x + *y * *y + *z * *z);
    // A vector too short to have a direction is left as it was, so callers have to look at the
    // result before taking it as unit length.
    if (!(length > 1e-6)) return 0;
    const double k = negate ? -1 / length : 1 / length;
    *x *= k;
    *y *= k;
    *z *= k;
    return 1;
}

// The cross product of the two sides from p, so the order of the corners decides which way it
// points. For points in a line the result is 0 and n holds the unscaled product.
int TriangleNormal(const MeshVertex& p, const MeshVertex& q, const MeshVertex& r, int flip, double n[3]) {
    const double ux = q.x - p.x, uy = q.y - p.y, uz = q.z - p.z;
    const double wx = r.x - p.x, wy = r.y - p.y, wz = r.z - p.z;
    n[0] = uy * wz - uz * wy;
    n[1] = uz * wx - ux * wz;
    n[2] = ux * wy - uy * wx;
    return NormalizeVector(&n[0], &n[1], &n[2], flip == 1);
}

double PlaneDepthAt(const MeshVertex& p, const MeshVertex& q, const MeshVertex& r, double x, double y) {
    // The plane x*A + y*B + z*C = 1 through the three points, by Cramer's rule.
    const double det = p.x * (q.y * r.z - q.z * r.y) - p.y * (q.x * r.z - q.z * r.x) + p.z * (q.x * r.y - q.y * r.x);
    // This form can't express a plane through the origin, and a plane parallel to the z axis has
    // no single depth; both give 0. The points (0, 0, 5), (1, 0, 5) and (0, 1, 5) give a = b = 0,
    // c = 0.2 and a depth of 5.
    if (std::fabs(det) < 1e-6) return 0;
    const double a = ((q.y * r.z - q.z * r.y) - p.y * (r.z - q.z) + p.z * (r.y - q.y)) / det;
    const double b = (p.x * (r.z - q.z) - (q.x * r.z - q.z * r.x) + p.z * (q.x - r.x)) / det;
    const double c = (p.x * (q.y - r.y) - p.y * (q.x - r.x) + (q.x * r.y - q.y * r.x)) / det;
    if (std::fabs(c) < 1e-6) return 0;
    return (1 - x * a - y * b) / c;
}

// Scales the largest channel by brightness / 65 and keeps the others in proportion: 65 leaves a
// colour as it is, 13 turns (200, 100, 0) into (40, 20, 0). The largest is held to 255 before the
// others are derived, so strong light doesn't shift the hue.
COLORREF ApplyBrightness(COLORREF colour, int32_t brightness) {
    const int32_t ch[3] = {int32_t(GetRValue(colour)), int32_t(GetGValue(colour)), int32_t(GetBValue(colour))};
    int32_t hi = ch[0], lo = ch[0];
    for (int32_t v : ch) {
        if (v > hi) hi = v;
        if (v < lo) lo = v;
    }
    if (hi == 0) return 0;
    int64_t f = int64_t(brightness) * hi / 65;
    if (f > 255) f = 255;
    if (f < 0) return 0;
    // Greys leave here, because the spread hi - lo is a divisor below.
    if (hi == lo) return RGB(f, f, f);
    const int64_t g = f * (hi - lo) / hi;
    int32_t out[3];
    for (int i = 0; i < 3; ++i) out[i] = ClampChannel(f - (hi - ch[i]) * g / (hi - lo));
    return RGB(out[0], out[1], out[2]);
}

void ShadeFillAttributes(FillAttributes* fill, int32_t brightness) {
    if (!fill->present) return;
    fill->color = ApplyBrightness(fill->color, brightness);
    if (fill->kind == kFillSolid) return;
    fill->color2 = ApplyBrightness(fill->color2, brightness);
    const int32_t stops = fill->stopCount < 0 ? 0 : (fill->stopCount > kMaxGradientStops ? kMaxGradientStops : fill->stopCount);
    for (int32_t i = 0; i < stops; ++i) fill->stops[i].colour = ApplyBrightness(fill->stops[i].colour, brightness);
}

// ---- paths and bounds ---------------------------------------------------

void Mesh3D::FacePath(int32_t face, ShapePath* path) const {
    // Adds to whatever the path already holds, which lets callers gather many faces in one path.
    // Five points go in, the last equal to the first.
    if (face < 0 || face >= faceCount) return;
    const MeshFace& f = faces[face];
    path->MoveTo(vertices[f.c[0]].px, vertices[f.c[0]].py);
    for (int k = 1; k < 4; ++k) path->LineTo(vertices[f.c[k]].px, vertices[f.c[k]].py);
    path->LineTo(vertices[f.c[0]].px, vertices[f.c[0]].py);
}

void Mesh3D::CollectFacePaths(ShapePath* path) const {
    for (int32_t i = 0; i < faceCount; ++i) {
        FacePath(order[i], path);
        path->CloseFigure();
    }
}

// Looks only at vertices that faces use, whereas GetProjectedBounds takes them all. Without faces
// the rectangle is zero and so is the result.
int Mesh3D::GetFacesBounds(RECT* rect) const {
    *rect = {0, 0, 0, 0};
    bool any = false;
    for (int32_t i = 0; i < faceCount; ++i) {
        for (int32_t c : faces[i].c) {
            const MeshVertex& v = vertices[c];
            if (!any || v.px < rect->left) rect->left = v.px;
            if (!any || v.px > rect->right) rect->right = v.px;
            if (!any || v.py < rect->top) rect->top = v.py;
            if (!any || v.py > rect->bottom) rect->bottom = v.py;
            any = true;
        }
    }
    return any ? 1 : 0;
}

void Mesh3D::GetProjectedBounds(RECT* rect) const {
    *rect = {0, 0, 0, 0};
    for (int32_t i = 0; i < vertexCount; ++i) {
        const MeshVertex& v = vertices[i];
        if (i == 0 || v.px < rect->left) rect->left = v.px;
        if (i == 0 || v.px > rect->right) rect->right = v.px;
        if (i == 0 || v.py < rect->top) rect->top = v.py;
        if (i == 0 || v.py > rect->bottom) rect->bottom = v.py;
    }
}

// ---- painting -----------------------------------------------------------

void Mesh3D::DrawXorFaces(DeviceContext* dc) const {
    ShapePath path;
    for (int32_t i = 0; i < faceCount; ++i) FacePath(order[i], &path);
    DrawXorPath(dc, path, 0xFF0000, PS_DOT);
}

// Faces that point away are drawn too. collect gathers whole face areas, not just the strokes.
int32_t Mesh3D::PaintWireframe(DeviceContext* dc, int32_t width, COLORREF colour, ShapeRegion* collect) {
    if (!dc) return 0;
    for (int32_t i = 0; i < faceCount; ++i) {
        ShapePath path;
        FacePath(order[i], &path);
        MapPathToDevice(dc, &path);
        PixelMappingScope scope(dc);
        StrokeSegments(dc, path, width, colour, nullptr);
        if (collect) {
            ShapeRegion region;
            region.SetPolygons(path.count, path.points, nullptr);
            collect->Union(region);
        }
    }
    return faceCount;
}

void Mesh3D::PaintFaces(DeviceContext* dc, COLORREF colour, ShapeRegion* collect) {
    for (int32_t i = 0; i < faceCount; ++i) {
        const MeshFace& f = faces[order[i]];
        // Faces turned away are dropped only when the mesh has figures. An outline without closed
        // figures has no front to hide its sides, so they are painted from behind as well.
        if (figureCount > 0 && !(f.facing >= 0)) continue;
        ShapePath path;
        FacePath(order[i], &path);
        MapPathToDevice(dc, &path);
        ShapeRegion region;
        region.SetPolygons(path.count, path.points, nullptr);
        PixelMappingScope scope(dc);
        FillRegionTransparent(dc, region, ApplyBrightness(colour, Lighting(f.nx, f.ny, f.nz, 0)), 0);
        if (collect) collect->Union(region);
    }
}

void Mesh3D::BuildFrontRegion(DeviceContext* dc, ShapeRegion* region) const {
    ShapePath path;
    for (int32_t g = 0; g < figureCount; ++g) {
        const MeshFigure& fig = figures[g];
        if (fig.count <= 0 || fig.first < 0 || fig.first + fig.count > vertexCount) continue;
        for (int32_t k = 0; k < fig.count; ++k) {
            const MeshVertex& v = vertices[fig.first + k];
            if (k == 0)
                path.MoveTo(v.px, v.py);
            else
                path.LineTo(v.px, v.py);
        }
        path.CloseFigure();
        if (fig.endOfPart) path.MarkPartEnd();
    }
    MapPathToDevice(dc, &path);
    // The kinds go along because this path, unlike that of a single face, can hold several figures
    // and parts.
    region->SetPolygons(path.count, path.points, path.kinds);
}

void Mesh3D::DrawEdges(DeviceContext* dc, COLORREF colour, int32_t width) const {
    for (int32_t g = 0; g < figureCount; ++g) {
        const MeshFigure& fig = figures[g];
        if (fig.count <= 0 || fig.first < 0 || fig.first + fig.count > vertexCount) continue;
        for (int32_t j = 0; j < fig.count; ++j) {
            // j = 0 pairs the last point with the first and closes the ring. Where an outline
            // repeats its start point, no face holds both of these and the pair is skipped below.
            const int32_t a = fig.first + (j == 0 ? fig.count - 1 : j - 1), b = fig.first + j;
            // The face that holds both ends gives the edge its light.
            const MeshFace* face = nullptr;
            for (int32_t i = 0; i < faceCount && !face; ++i) {
                bool hasA = false, hasB = false;
                for (int32_t c : faces[i].c) {
                    hasA = hasA || c == a;
                    hasB = hasB || c == b;
                }
                if (hasA && hasB) face = &faces[i];
            }
            if (!face) continue;
            // The edge is lit as if it faced halfway between the front and the side. The 1 passed
            // to Lighting lets it take the specular share.
            double n[3] = {normal[0] + face->nx, normal[1] + face->ny, normal[2] + face->nz};
            NormalizeVector(&n[0], &n[1], &n[2], 0);
            const COLORREF lit = ApplyBrightness(colour, Lighting(n[0], n[1], n[2], 1));
            PenObject* pen = CreatePenObject(0, width, lit);
            if (!pen) continue;
            int32_t ends[4] = {vertices[a].px, vertices[a].py, vertices[b].px, vertices[b].py};
            MapPointsToDevice(dc, ends, 2);
            PixelMappingScope scope(dc);
            PenObject* previous = SetDCPen(dc, pen);
            MoveToLogical(dc, ends[0], ends[1]);
            LineToLogical(dc, ends[2], ends[3]);
            // The old pen goes back before the new one is destroyed, so the context isn't left
            // holding a destroyed pen.
            SetDCPen(dc, previous);
            DestroyPen(pen);
        }
    }
}

void Mesh3D::Paint(DeviceContext* dc, const VolumeAttributes& volume, const FillAttributes& fill,
                   const LineAttributes& line, ShapeRegion* collect) {
    if (!dc) return;
    if (volume.wireframe) {
        PaintWireframe(dc, 1, line.color, collect);
        return;
    }
    PaintFaces(dc, volume.useFillColor ? fill.color : volume.extrusionColor, collect);
    ShapeRegion front;
    BuildFrontRegion(dc, &front);
    // Shading works on a copy, so the edge colour below still starts from the unlit fill.
    FillAttributes shaded = fill;
    if (volume.lightFront) ShadeFillAttributes(&shaded, Lighting(normal[0], normal[1], normal[2], 0));
    {
        // The block ends this scope before LogicalToDeviceWidth and DrawEdges do their own
        // conversion to pixels.
        PixelMappingScope scope(dc);
        PaintFill(dc, front, shaded, nullptr, nullptr, 0);
    }
    if (collect) collect->Union(front);
    if (volume.edgeWidth > 0 && fill.present && fill.kind == kFillSolid) {
        // The edge pen is the edge width in pixels, at least one.
        const int32_t width = LogicalToDeviceWidth(dc, volume.edgeWidth);
        const COLORREF colour =
            volume.useFillColor ? fill.color : GradientColorAt(fill.color, volume.extrusionColor, 0.5, 0, nullptr);
        DrawEdges(dc, colour, width > 1 ? width : 1);
    }
    front.Clear();
}

// ---- the 3-D handle -----------------------------------------------------

void ProjectVolumeHandle(const VolumeAttributes& volume, const RECT& rect, POINT* point) {
    // The handle is the point behind the rectangle's centre at full depth. Sending it through
    // SetupView as a one-vertex mesh keeps it in step with the painted solid.
    Mesh3D mesh;
    if (!mesh.Create(1, 0, 0)) {
        *point = {LONG((int64_t(rect.left) + rect.right) / 2), LONG((int64_t(rect.top) + rect.bottom) / 2)};
        return;
    }
    mesh.AddVertex(double((int64_t(rect.left) + rect.right) / 2), double((int64_t(rect.top) + rect.bottom) / 2),
                   ClampDepth(volume.depth));
    mesh.SetupView(rect, volume);
    *point = {mesh.vertices[0].px, mesh.vertices[0].py};
}

// Finds settings by trial: each field chosen by mask is searched for the value that brings the
// projected handle nearest to (x, y). Fields go in table order, and a later one starts from what
// the earlier ones settled on. The search takes the distance to fall and then rise over the range.
void DragVolumeHandle(VolumeAttributes* volume, const RECT& rect, int32_t x, int32_t y, uint32_t mask) {
    struct Search {
        uint32_t bit;
        int32_t VolumeAttributes::*field;
        int32_t lo, hi, stop;
    };
    static const Search kSearches[] = {
        {1, &VolumeAttributes::rotationX, -9000, 9000, 50}, {2, &VolumeAttributes::rotationY, -9000, 9000, 50},
        {4, &VolumeAttributes::skewX, -6000, 6000, 50},     {8, &VolumeAttributes::skewY, -6000, 6000, 50},
        {16, &VolumeAttributes::depth, 50, 20000, 10},
    };
    // Measures the volume as it stands, so a trial value must be stored in it before the call.
    auto miss = [&]() {
        POINT p;
        ProjectVolumeHandle(*volume, rect, &p);
        return std::llabs(int64_t(p.x) - x) + std::llabs(int64_t(p.y) - y);
    };
    for (const Search& s : kSearches) {
        if (!(mask & s.bit)) continue;
        const int32_t savedDepth = volume->depth;
        const bool angle = s.bit != 16;
        // A shallow solid barely moves its handle when turned.
        if (angle && volume->depth < 200) volume->depth = 200;
        int32_t lo = s.lo, hi = s.hi;
        while (hi - lo > s.stop) {
            // Each step drops a third: -9000..9000 tries -3000 and 3000, and keeps -9000..3000 if
            // -3000 lands nearer. Some 15 steps bring that range down to 50. stop is at least 10,
            // so the thirds are never zero and the loop ends.
            const int32_t m1 = lo + (hi - lo) / 3, m2 = lo + 2 * (hi - lo) / 3;
            volume->*s.field = m1;
            const int64_t d1 = miss();
            volume->*s.field = m2;
            const int64_t d2 = miss();
            if (d1 < d2)
                hi = m2;
            else
                lo = m1;
        }
        volume->*s.field = (lo + hi) / 2;
        // The raised depth served only the search; the next field and the caller get the real one
        // back.
        if (angle) volume->depth = savedDepth;
    }
}
