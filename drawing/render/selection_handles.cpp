/*
 * Draws the marks shown on a selected drawing object and copies pixels through a monochrome mask.
 * DrawHandle maps its document point to device pixels first and then enters a PixelMappingScope,
 * so squares, stars, arrows and circles keep their pixel size whatever scale the context has. The
 * scope saves the logical scale, origin and orientation and puts them back when it ends. HitHandle
 * tests document points against the same handle kinds. FillThroughMask paints a brush into a
 * memory bitmap and hands it to MaskedBlit, which has a slower way of its own for when MaskBlt
 * fails.
 */
#include "drawing/render/selection_handles.h"

#include <cmath>

#include "drawing/host/drawing_host.h"
#include "drawing/host/drawing_services.h"
#include "drawing/objects/object_geometry.h"
#include "drawing/render/drawing_numbers.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/pens_brushes.h"
#include "graphics/primitives.h"

namespace {

constexpr double kHalfPi = 1.570796326795;

// The three handle icons, loaded once each.
uintptr_t HandleIcon(int kind) {
    static uintptr_t icons[3] = {};
    static bool loaded[3] = {};
    const int slot = kind == kHandleRotate ? 0 : kind == kHandleShadow ? 1 : 2;
    // The slot is marked loaded even when the hook is missing or gives 0, so a failed load is not
    // repeated and DrawHandle keeps falling back to a square for that kind.
    if (!loaded[slot]) {
        static const int ids[3] = {2488, 2486, 2487};
        auto load = GetDrawingServiceHooks().loadProgramIcon;
        icons[slot] = load ? load(ids[slot]) : 0;
        loaded[slot] = true;
    }
    return icons[slot];
}

// The box reaches 4 pixels from the centre on each side. The two lines at +5 run down the right
// edge and back along the bottom, starting 1 pixel in from the box's corners, which gives the
// square a drop shadow.
void DrawSquare(DeviceContext* dc, int32_t px, int32_t py, COLORREF colour) {
    PenObject* pen = CreatePenObject(0, 1, 0);
    BrushObject* brush = CreateBrush(kBrushSolid, colour, 0, colour);
    const POINT box[4] = {{px - 4, py - 4}, {px + 4, py - 4}, {px + 4, py + 4}, {px - 4, py + 4}};
    DrawPolygon(dc, box, 4, pen, brush);
    PenObject* previous = SetDCPen(dc, GetStockPen(20));
    MoveToLogical(dc, px + 5, py - 3);
    LineToLogical(dc, px + 5, py + 5);
    LineToLogical(dc, px - 3, py + 5);
    SetDCPen(dc, previous);  // the caller's pen, for what it draws next
    DestroyPen(pen);
    DestroyBrush(brush);
}

void DrawAdjustMarker(DeviceContext* dc, int32_t px, int32_t py, int32_t x, int32_t y, const ObjectGeometry* g,
                      int marker) {
    PenObject* pen = CreatePenObject(0, 1, 0);
    // A COLORREF holds blue, green, red from high byte to low, so 0x00FFFF is yellow; in the same
    // way DrawHandle's 0x0000FF is red.
    BrushObject* brush = CreateBrush(kBrushSolid, 0x00FFFF, 0, 0x00FFFF);
    if (!g) {
        DrawHandleStar(dc, px, py, 0, pen, brush);
    } else {
        double d = g->rotation;
        // Device y grows downwards, so a positive angle here turns clockwise on the screen. The
        // rotation is negated when neither or both flips are set; a single flip mirrors the object
        // and reverses the sense once more.
        if ((g->flipHorizontal != 0) == (g->flipVertical != 0)) d = -d;
        const double cx = (g->left + g->right) / 2, cy = (g->top + g->bottom) / 2;
        const bool onCentre = std::fabs(x - cx) < 1e-6 && std::fabs(y - cy) < 1e-6;
        const double a = onCentre ? 0 : std::atan2(y - cy, x - cx);
        auto arrows = [&](double a1, double a2) {
            DrawHandleArrow(dc, px, py, a1, pen, brush);
            DrawHandleArrow(dc, px, py, a2, pen, brush);
        };
        // Angle d follows the object's own axes, while a points from the object's centre to the
        // handle. Markers 2 and 3 show movement along or across the object, 4 around the centre
        // and 5 towards or away from it. On the centre itself a has no meaning, so 4 and 5 become
        // a star.
        switch (marker) {
        case 1: DrawHandleStar(dc, px, py, d, pen, brush); break;
        case 2: arrows(d, d + kPi); break;
        case 3: arrows(d + kHalfPi, d - kHalfPi); break;
        case 4:
            if (onCentre)
                DrawHandleStar(dc, px, py, 0, pen, brush);
            else
                arrows(a + kHalfPi, a - kHalfPi);
            break;
        case 5:
            if (onCentre)
                DrawHandleStar(dc, px, py, 0, pen, brush);
            else
                arrows(a, a + kPi);
            break;
        case 6: DrawHandleStar(dc, px, py, a, pen, brush); break;
        default: break;
        }
    }
    DestroyPen(pen);
    DestroyBrush(brush);
}

// The polygon drawn first in black one pixel down and right, then in the
// handle's own pen and brush.
void DrawShadowedPolygon(DeviceContext* dc, POINT* p, int n, PenObject* pen, BrushObject* brush) {
    // The points must arrive already moved one pixel down and right: the black copy uses them as
    // they are, and the loop then shifts the caller's array back to the true position.
    DrawPolygon(dc, p, n, GetStockPen(20), GetStockBrush(5));
    for (int i = 0; i < n; ++i) {
        p[i].x -= 1;
        p[i].y -= 1;
    }
    DrawPolygon(dc, p, n, pen, brush);
}

}  // namespace

// Setting the logical scale and origin equal to the device ones makes the mapping an identity.
// Entering again without leaving would overwrite the saved values with the identity ones and lose
// the caller's mapping.
void PixelMappingScope::Enter(DeviceContext* dc) {
    context = dc;
    if (!dc) return;
    DCPair pair, old;
    GetDeviceScale(dc, &pair);
    deviceScaleX = pair.x;
    deviceScaleY = pair.y;
    SetLogicalScale(dc, pair.x, pair.y, &old);
    savedLogicalScaleX = old.x;
    savedLogicalScaleY = old.y;
    GetDeviceOrigin(dc, &pair);
    deviceOriginX = pair.x;
    deviceOriginY = pair.y;
    SetLogicalOrigin(dc, pair.x, pair.y, &old);
    savedLogicalOriginX = old.x;
    savedLogicalOriginY = old.y;
    savedOrientation = SetDCOrientation(dc, 0);
}

void PixelMappingScope::Leave() {
    // Leave clears context, so the destructor does nothing after an explicit Leave, or when the
    // scope was given a null context.
    if (!context) return;
    SetLogicalScale(context, savedLogicalScaleX, savedLogicalScaleY, nullptr);
    SetLogicalOrigin(context, savedLogicalOriginX, savedLogicalOriginY, nullptr);
    SetDCOrientation(context, savedOrientation);
    context = nullptr;
}

void DrawHandleStar(DeviceContext* dc, int32_t px, int32_t py, double angle, PenObject* pen, BrushObject* brush) {
    POINT p[8];
    for (int i = 0; i < 8; ++i) {
        // Radii alternate between 8 and 4, which makes four long points with notches between them.
        // At angle 0 the first two vertices are (px+9, py+1) and (px+3, py+3), which the shadow
        // step moves to (px+8, py) and (px+2, py+2).
        const double a = i * (kPi / 4) + angle, r = (i % 2 == 0) ? 8 : 4;
        p[i] = {px + int32_t(std::cos(a) * r) + 1, py + int32_t(std::sin(a) * r) + 1};
    }
    DrawShadowedPolygon(dc, p, 8, pen, brush);
}

void DrawHandleArrow(DeviceContext* dc, int32_t px, int32_t py, double angle, PenObject* pen, BrushObject* brush) {
    const int32_t qx = px + 1, qy = py + 1;
    // The tip is 10 pixels out and the base corners lie 1.2 radians to either side at radius 6.
    // The extra 0.1 keeps a cosine slightly below 1 from being cut down to 9.
    POINT p[3] = {{qx + int32_t(std::cos(angle) * 10.1), qy + int32_t(std::sin(angle) * 10.1)},
                  {qx + int32_t(std::cos(angle + 1.2) * 6), qy + int32_t(std::sin(angle + 1.2) * 6)},
                  {qx + int32_t(std::cos(angle - 1.2) * 6), qy + int32_t(std::sin(angle - 1.2) * 6)}};
    DrawShadowedPolygon(dc, p, 3, pen, brush);
}

void DrawHandle(DeviceContext* dc, int kind, int32_t x, int32_t y, const ObjectGeometry* geometry, int marker) {
    if (!dc) return;
    // This must come before the scope: inside it the mapping is the identity, and document units
    // would be taken for pixels.
    const int32_t px = MapXToDevice(dc, x), py = MapYToDevice(dc, y);
    PixelMappingScope scope(dc);
    switch (kind) {
    case kHandlePivot:
        // The box from -6 to +7 is 13 wide, so its middle falls in the middle of pixel px; the
        // dot's box, 3 wide, is centred alike.
        DrawEllipse(dc, px - 6, py - 6, px + 7, py + 7, GetStockPen(20), GetStockBrush(4));
        DrawEllipse(dc, px - 1, py - 1, px + 2, py + 2, GetStockPen(20), GetStockBrush(5));
        break;
    case kHandleRotate:
    case kHandleShadow:
    case kHandleVolume: {
        const int32_t offset = kind == kHandleRotate ? 8 : 6;
        // Without the program's icon the handle shows as a plain square.
        if (uintptr_t icon = HandleIcon(kind))
            DrawIconAt(dc, px - offset, py - offset, icon, nullptr, 1);
        else
            DrawSquare(dc, px, py, 0xFFFFFF);
        break;
    }
    case kHandleAdjust:
        DrawAdjustMarker(dc, px, py, x, y, geometry, marker);
        break;
    case kHandleVertexSet:
        DrawSquare(dc, px, py, 0x0000FF);
        break;
    case kHandleVertex:
        DrawSquare(dc, px, py, 0x00FF00);
        break;
    default:
        DrawSquare(dc, px, py, 0xFFFFFF);
        break;
    }
}

void DrawHandleAt(DeviceContext* dc, int kind, POINT point, const ObjectGeometry* geometry, int marker) {
    DrawHandle(dc, kind, point.x, point.y, geometry, marker);
}

int HitHandle(int kind, POINT point, POINT handlePoint) {
    const int tolerance = kind == kHandleRotate ? 10 : kind == kHandlePivot ? 7 : 8;
    return IsPointNearPoint(point, handlePoint, tolerance);
}

void MaskedBlit(DeviceContext* target, int32_t x, int32_t y, int32_t width, int32_t height, DeviceContext* source,
                int32_t sx, int32_t sy, HBITMAP mask, int32_t mx, int32_t my) {
    if (!target || !source || !mask || width <= 0 || height <= 0) return;
    HDC t = GetDCHandle(target), s = GetDCHandle(source);
    // This raster code applies the mask rule in a single call; the rest runs when the device or
    // driver refuses it.
    if (MaskBlt(t, x, y, width, height, s, sx, sy, mask, mx, my, 0xCCAA0029)) return;
    HDC maskDC = CreateCompatibleDC(t);
    if (!maskDC) return;
    HGDIOBJ oldMask = SelectObject(maskDC, mask);
    const COLORREF oldBack = SetBkColor(t, RGB(255, 255, 255));
    const COLORREF oldText = SetTextColor(t, RGB(0, 0, 0));
    if (DeviceContext* temp = CreateMemoryDeviceContext(target, width, height)) {
        HDC m = GetDCHandle(temp);
        // Where the mask is 0, temp becomes the source and the target becomes black, so the final
        // XOR leaves the source. Where it is 1, temp becomes black and the target is kept, so the
        // XOR changes nothing. The white background and black text set on the target make the
        // mask's ones white and its zeros black when it is blitted there.
        BitBlt(m, 0, 0, width, height, maskDC, mx, my, SRCCOPY);
        BitBlt(m, 0, 0, width, height, s, sx, sy, SRCERASE);
        BitBlt(t, x, y, width, height, maskDC, mx, my, SRCAND);
        BitBlt(t, x, y, width, height, m, 0, 0, SRCINVERT);
        ReleaseMemoryDeviceContext(temp);
    }
    SetBkColor(t, oldBack);
    SetTextColor(t, oldText);
    // The mask belongs to the caller and must be out of the context before that is deleted, or it
    // could not be selected elsewhere.
    SelectObject(maskDC, oldMask);
    DeleteDC(maskDC);
}

void FillThroughMask(DeviceContext* dc, int32_t x, int32_t y, int32_t width, int32_t height, HBITMAP mask,
                     BrushObject* brush) {
    if (!dc || width <= 0 || height <= 0) return;
    DeviceContext* memory = CreateMemoryDeviceContext(dc, width, height);
    if (!memory) return;
    // The mask's top left pixel corresponds to (x, y). A null mask ends in MaskedBlit's own check,
    // with nothing drawn.
    FillDeviceRect(memory, 0, 0, width, height, brush);
    MaskedBlit(dc, x, y, width, height, memory, 0, 0, mask, 0, 0);
    ReleaseMemoryDeviceContext(memory);
}
