// Pens and brushes in logical units, realised per device, and the numbered
// stock pens and brushes of the program.
#pragma once
#include <windows.h>

#include <cstdint>

struct DeviceContext;

// Equals Win32's PS_GEOMETRIC, a bit clear of the dash styles, so it can be or-ed with PS_DASH and
// the like in one style word.
constexpr uint32_t kGeometricPen = 0x10000;

struct PenSpec {
    uint32_t style;
    int32_t widthX, widthY;
    COLORREF colour;
};

// Carries the logical widths as well as the device ones. The fields are not in PenSpec's order,
// since the colour comes before widthX, so copy them one by one and not as a block.
struct PenObject {
    HPEN hpen;
    uint32_t style;
    int32_t deviceWidthX, deviceWidthY;
    COLORREF colour;
    int32_t widthX, widthY;
};

// Values 0 to 3 match Win32's BS_SOLID to BS_PATTERN. From 6 on the numbers are the program's own;
// a LOGBRUSH would read 6 as BS_DIBPATTERNPT.
enum BrushStyle : uint32_t {
    kBrushSolid = 0,
    kBrushHollow = 1,
    kBrushHatched = 2,
    kBrushPattern = 3,
    kBrushShade = 6,
    kBrushPaletteSolid = 7,
    kBrushGradientFirst = 8,
    kBrushGradientLast = 14,
};

struct BrushSpec {
    uint32_t style;
    COLORREF colour;
    uintptr_t hatch;  // hatch style, pattern bitmap handle, or the shade percentage in its low byte
    COLORREF extra;
};

struct BrushObject {
    HBRUSH hbrush;
    uint32_t style;
    COLORREF colour;
    uintptr_t hatch;
    COLORREF extra;
    int32_t originX, originY;
};

// Pens. (CreatePenObject is the single-width form; the name CreatePen is Win32's.)
PenObject* CreatePenFromRecord(const PenSpec& recipe);
PenObject* CreatePenObject(uint32_t style, int32_t width, COLORREF colour);
void DestroyPen(PenObject* pen);
int ApplyDCPen(DeviceContext* dc, PenObject* pen);
PenObject* UpdatePen(PenObject* pen, const PenSpec& recipe);
PenObject* UpdatePenValues(PenObject* pen, uint32_t style, int32_t width, COLORREF colour);
void GetPenSpec(const PenObject* pen, PenSpec* out);
PenObject* GetStockPen(int n);
PenObject* GetSystemColourPen(int n, int refresh);
void FreeStockPens(int keepBasic);

// Brushes.
BrushObject* CreateBrushFromRecord(const BrushSpec& recipe);
BrushObject* CreateBrush(uint32_t style, COLORREF colour, uintptr_t hatch, COLORREF extra);
BrushObject* CreateBrushForPalette(const BrushSpec& recipe);
void DestroyBrushForPalette(BrushObject* brush);
void DestroyBrush(BrushObject* brush);
int ApplyDCBrush(DeviceContext* dc, BrushObject* brush);
HBRUSH GetBrushHandleForDC(DeviceContext* dc, BrushObject* brush);
void ApplyDCObjects(DeviceContext* dc);
BrushObject* UpdateBrushObject(BrushObject* brush, const BrushSpec& recipe);
void GetBrushSpec(const BrushObject* brush, BrushSpec* out);
BrushObject* GetStockBrush(int n);
BrushObject* GetSystemColourBrush(int n, int refresh);
BrushObject* GetPatternBrush(COLORREF backColour);
void InitStockObjects();
void FreeStockBrushes(int keepBasic);
HBRUSH GetWindowClassBrush(HWND window);
COLORREF MixColours(COLORREF a, COLORREF b, int32_t percent);

// Null counts as no gradient, so drawing code may ask before checking the pointer. Only the lower
// end is compared: 7 gives false, 8 gives true, and a style added above 14 would count as a
// gradient too.
inline bool IsGradientBrush(const BrushObject* brush) { return brush && brush->style >= kBrushGradientFirst; }
