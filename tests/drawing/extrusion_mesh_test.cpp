// The extruded solid: building the mesh from an outline, the view, the
// lighting and colour figures, painting (pixels at named points) and the
// 3-D handle.
#include <gtest/gtest.h>

#include <cstdlib>

#include "drawing/render/coordinate_mapping.h"
#include "drawing/render/extrusion_mesh.h"
#include "drawing/render/path_builder.h"
#include "drawing/render/shape_path.h"
#include "tests/drawing/solid_painting.h"
#include "tests/support/graphics_canvas.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
const RECT kRect = {600, 600, 1800, 1800};  // 48..144 pixels on the canvas

// Passes the mapping a centre and a size: kRect becomes centre (1200, 1200), width and height
// 1200. The builder holds the mapping's address, so the mapping is declared first.
void RectanglePath(ShapePath* path, const RECT& r) {
    AffineMapping m;
    m.Set((r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0, r.right - r.left, r.bottom - r.top, 0, 0, 0);
    PathBuilder b(nullptr, &m, path);
    RectangleOutline(&b);
}

VolumeAttributes PresentVolume() {
    VolumeAttributes v;
    InitVolumeAttributes(&v);
    v.present = 1;
    return v;
}

// A square of 1200 units at (1200, 1200), extruded with the defaults.
TestSolid ExtrudedSquare(COLORREF colour) {
    TestSolid solid;
    solid.cx = solid.cy = 1200;
    solid.width = solid.height = 1200;
    solid.fill.color = colour;
    solid.volume = PresentVolume();
    return solid;
}

// The path has five points, its last one back at the first, and the mesh holds them twice:
// vertices 0 to 4 are the front and 5 to 9 the back, which is why vertex 5 carries the depth of
// 667. Five points give four lines and so four sides.
TEST(ExtrusionMesh, ARectangleGivesTenVerticesFourSidesAndOneFigure) {
    ShapePath path;
    RectanglePath(&path, kRect);
    ASSERT_EQ(5, path.count) << "the closing line is explicit";
    Mesh3D mesh;
    ASSERT_TRUE(mesh.BuildFromPath(path, 667));
    EXPECT_EQ(10, mesh.vertexCount);
    EXPECT_EQ(4, mesh.faceCount);
    ASSERT_EQ(1, mesh.figureCount);
    EXPECT_EQ(0, mesh.figures[0].first);
    EXPECT_EQ(5, mesh.figures[0].count);
    EXPECT_EQ(kPathPartEnd, mesh.figures[0].endOfPart);
    EXPECT_DOUBLE_EQ(667, mesh.vertices[5].z);

    ShapePath empty;
    EXPECT_FALSE(mesh.BuildFromPath(empty, 667));
}

TEST(ExtrusionMesh, DefaultViewPutsTheBackUpAndToTheRightAndLightsTheFront) {
    ShapePath path;
    RectanglePath(&path, kRect);
    Mesh3D mesh;
    ASSERT_TRUE(mesh.BuildFromPath(path, 667));
    mesh.SetupView(kRect, PresentVolume());
    const MeshVertex& front = mesh.vertices[1];  // top-right corner
    // The back partner of a front vertex is five places on, the number of points in the outline: 1
    // + 5 = 6.
    const MeshVertex& back = mesh.vertices[6];
    EXPECT_EQ(1800, front.px) << "the front stays where it is";
    EXPECT_EQ(600, front.py);
    EXPECT_GT(back.px, front.px);
    EXPECT_LT(back.py, front.py);
    EXPECT_NEAR(-1, mesh.normal[2], 1e-9);
    // The sum is 20 + 6.60 + 22.30 = 48.90 and the fraction is dropped, so 48 is expected and not
    // 49.
    EXPECT_EQ(48, mesh.Lighting(0, 0, -1, 0)) << "20 + 38 x 0.17365 + 38 x 1.17365 / 2";
    int facing = 0;
    for (int i = 0; i < mesh.faceCount; ++i) facing += mesh.faces[i].facing >= 0;
    EXPECT_EQ(2, facing) << "the top and the right side are seen";
}

// A brightness of 65 leaves a colour as it is; other values scale each channel by brightness / 65
// and drop the fraction, as in 255 x 48 / 65 = 188. The scale is held where the largest channel
// reaches 255, which keeps the channels in proportion: (40, 80, 120) grows by 255 / 120 at most,
// to (85, 170, 255). A negative brightness gives black.
TEST(ExtrusionMesh, BrightnessKeepsTheHue) {
    const struct {
        COLORREF colour;
        int32_t brightness;
        COLORREF want;
    } cases[] = {
        {RGB(255, 0, 0), 65, RGB(255, 0, 0)},     {RGB(255, 0, 0), 130, RGB(255, 0, 0)},
        {RGB(100, 100, 100), 13, RGB(20, 20, 20)}, {RGB(200, 100, 50), 65, RGB(200, 100, 50)},
        {RGB(255, 0, 0), 48, RGB(188, 0, 0)},      {RGB(0, 0, 0), 65, RGB(0, 0, 0)},
        {RGB(40, 80, 120), -3, RGB(0, 0, 0)},      {RGB(40, 80, 120), INT32_MAX, RGB(85, 170, 255)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.want, ApplyBrightness(c.colour, c.brightness)) << std::hex << c.colour << " at " << std::dec
                                                                   << c.brightness;
    FillAttributes fill;
    InitFillAttributes(&fill);
    fill.present = 1;
    fill.kind = kFillLinear;
    fill.color = RGB(100, 100, 100);
    fill.color2 = RGB(200, 200, 200);
    fill.stopCount = 99;  // more than the record holds: the eight it has
    ShadeFillAttributes(&fill, 13);
    EXPECT_EQ(RGB(20, 20, 20), fill.color);
    EXPECT_EQ(RGB(40, 40, 40), fill.color2);
}

TEST(ExtrusionMesh, PaintsSidesFrontAndEdgesAtNamedPoints) {
    GraphicsCanvas canvas(200, 200);
    TestSolid solid = ExtrudedSquare(RGB(255, 0, 0));
    solid.volume.edgeWidth = 0;
    PaintSolid(canvas.dc(), solid);
    canvas.SavePng(L"extrusion_red_square.png");
    // The front covers pixels 48 to 144, so the next four points lie three pixels outside it,
    // where a side shows if it faces the viewer. The reds are 255 x brightness / 65 without the
    // fraction: 48 gives 188, 57 gives 223 and 39 gives 153.
    EXPECT_EQ(RGB(188, 0, 0), canvas.Pixel(96, 96)) << "the front at 48/65";
    EXPECT_EQ(RGB(223, 0, 0), canvas.Pixel(147, 96)) << "the right side, lit by the right light";
    EXPECT_EQ(RGB(153, 0, 0), canvas.Pixel(96, 45)) << "the top, lit by the wrapping light alone";
    EXPECT_EQ(kWhite, canvas.Pixel(45, 96)) << "the left side faces away";
    EXPECT_EQ(kWhite, canvas.Pixel(96, 147)) << "the bottom faces away";
    EXPECT_EQ(kWhite, canvas.Pixel(165, 96)) << "beyond the depth";
}

TEST(ExtrusionMesh, WireframeDrawsOnlyOutlines) {
    GraphicsCanvas canvas(200, 200);
    TestSolid solid = ExtrudedSquare(RGB(255, 0, 0));
    solid.line.color = RGB(0, 128, 0);
    solid.volume.wireframe = 1;
    PaintSolid(canvas.dc(), solid);
    EXPECT_EQ(kWhite, canvas.Pixel(96, 96)) << "no fill";
    EXPECT_EQ(RGB(0, 128, 0), canvas.Pixel(144, 96)) << "the front's right edge";
    // The area starts at 145, one pixel right of the front's edge, so the front's own line is not
    // counted.
    EXPECT_GT(canvas.CountPixels({145, 40, 160, 144}, RGB(0, 128, 0)), 5) << "the back's edges";
}

TEST(ExtrusionMesh, DepthsOutOfRangeAreHeldAndZeroDepthShowsTheFrontOnly) {
    const struct {
        int32_t depth;
        bool sides;
    } cases[] = {{0, false}, {-5000, false}, {2000000000, true}, {INT32_MIN, false}};
    for (const auto& c : cases) {
        GraphicsCanvas canvas(200, 200);
        TestSolid solid = ExtrudedSquare(RGB(0, 0, 255));
        solid.volume.depth = c.depth;
        PaintSolid(canvas.dc(), solid);
        EXPECT_EQ(RGB(0, 0, 188), canvas.Pixel(96, 96)) << c.depth;
        EXPECT_EQ(!c.sides, canvas.Pixel(147, 96) == kWhite) << c.depth;
    }
    // A hostile view: skews of a quarter turn, a zero and a negative eye
    // distance, lights that wrap by -100 %.
    GraphicsCanvas canvas(200, 200);
    TestSolid solid = ExtrudedSquare(RGB(0, 0, 255));
    // No pixel is checked here: the loop passes when PaintSolid returns for each distance.
    for (int32_t distance : {0, -10800, 1}) {
        solid.volume.skewX = 9000;
        solid.volume.skewY = -27000;
        solid.volume.viewDistance = distance;
        solid.volume.rotationX = 9000;
        solid.volume.lights[0].wrap = -100;
        PaintSolid(canvas.dc(), solid);
    }
    SUCCEED();
}

// The target is where the handle lies at the wanted value. The field is then set to something
// else, and the drag to the target has to find the value again. The target holds whole
// coordinates, so the result is compared with a tolerance.
TEST(ExtrusionMesh, TheHandleFollowsADragOfTheDepth) {
    VolumeAttributes v = PresentVolume();
    v.depth = 5000;
    POINT target;
    ProjectVolumeHandle(v, kRect, &target);
    v.depth = 300;
    POINT start;
    ProjectVolumeHandle(v, kRect, &start);
    EXPECT_NE(start.x, target.x);
    // With 16 as the last argument the drag changes the depth and must leave the rotations and the
    // skew alone; with 2, further down, it is rotationY that moves.
    DragVolumeHandle(&v, kRect, target.x, target.y, 16);
    EXPECT_LE(std::abs(v.depth - 5000), 20) << v.depth;
    EXPECT_EQ(0, v.rotationX);
    EXPECT_EQ(0, v.rotationY);
    EXPECT_EQ(1878, v.skewX);

    v = PresentVolume();
    v.depth = 1000;
    v.rotationY = 3000;
    ProjectVolumeHandle(v, kRect, &target);
    v.rotationY = 0;
    DragVolumeHandle(&v, kRect, target.x, target.y, 2);
    EXPECT_LE(std::abs(v.rotationY - 3000), 100) << v.rotationY;
    // A depth of 100 is below the 200 used while searching, so this shows that the caller's own
    // value is kept.
    v.depth = 100;
    DragVolumeHandle(&v, kRect, target.x, target.y, 1);
    EXPECT_EQ(100, v.depth) << "raised to 200 for the search only";
}

}  // namespace
