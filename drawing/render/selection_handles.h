// Pieces the painters share: a scope in which a context's logical units are
// its device pixels, the selection handles of drawing objects with their
// hit test, and a copy through a monochrome mask.
#pragma once
#include <windows.h>

#include <cstdint>

struct DeviceContext;
struct BrushObject;
struct ObjectGeometry;

// While entered, every coordinate and length given to the context maps to
// itself. Entered and left strictly in pairs.
struct PixelMappingScope {
    explicit PixelMappingScope(DeviceContext* dc) { Enter(dc); }
    ~PixelMappingScope() { Leave(); }
    PixelMappingScope(const PixelMappingScope&) = delete;
    PixelMappingScope& operator=(const PixelMappingScope&) = delete;

    void Enter(DeviceContext* dc);
    void Leave();
    DeviceContext* GetContext() const { return context; }

    DeviceContext* context = nullptr;
    int32_t deviceScaleX = 0, deviceScaleY = 0;
    int32_t savedLogicalScaleX = 0, savedLogicalScaleY = 0;
    int32_t deviceOriginX = 0, deviceOriginY = 0;
    int32_t savedLogicalOriginX = 0, savedLogicalOriginY = 0;
    uint32_t savedOrientation = 0;
};

enum HandleKind : int {
    kHandleResize = 0,    // white square
    kHandleRotate = 1,    // program icon 2488
    kHandleAdjust = 2,    // yellow direction marker
    kHandleShadow = 3,    // program icon 2486
    kHandleVolume = 4,    // program icon 2487
    kHandleVertexSet = 5,  // red square
    kHandleVertex = 6,     // green square
    kHandlePivot = 7,      // white circle with a black dot
};

// A handle at the document point (x, y); an adjust handle's marker (1..6)
// is turned by the object's geometry when one is given.
void DrawHandle(DeviceContext* dc, int kind, int32_t x, int32_t y, const ObjectGeometry* geometry, int marker);
void DrawHandleAt(DeviceContext* dc, int kind, POINT point, const ObjectGeometry* geometry, int marker);
// 1 when the document point lies on the handle (tolerances in device
// pixels: 10 for the rotation handle, 7 for the pivot, 8 otherwise).
int HitHandle(int kind, POINT point, POINT handlePoint);

// The eight-pointed marker and the arrow of an adjust handle, in device
// pixels of a context inside a PixelMappingScope.
struct PenObject;
void DrawHandleStar(DeviceContext* dc, int32_t px, int32_t py, double angle, PenObject* pen, BrushObject* brush);
void DrawHandleArrow(DeviceContext* dc, int32_t px, int32_t py, double angle, PenObject* pen, BrushObject* brush);

// Copies the source where the mask is 0 and keeps the target where it is
// 1 (the contexts' raw device coordinates).
void MaskedBlit(DeviceContext* target, int32_t x, int32_t y, int32_t width, int32_t height, DeviceContext* source,
                int32_t sx, int32_t sy, HBITMAP mask, int32_t mx, int32_t my);
void FillThroughMask(DeviceContext* dc, int32_t x, int32_t y, int32_t width, int32_t height, HBITMAP mask,
                     BrushObject* brush);
