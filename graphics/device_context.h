// Device contexts: one record per HDC that maps logical units to device
// units with a quarter-turn orientation, keeps the wanted and the selected
// pen, brush and font, the colours, and stacks of saved states and clip
// regions.
#pragma once
#include <windows.h>

#include <cstdint>

struct PenObject;
struct BrushObject;
struct FontObject;

enum DeviceContextKind : int32_t {
    kDCWindow = 0,
    kDCPaint = 1,
    kDCMemory = 2,
    kDCPrinter = 3,
    kDCPrinterLike = 4,
};

constexpr COLORREF kNoColour = 0xFF000000;
constexpr COLORREF kTransparent = COLORREF(-1);

struct DCPair {
    int32_t x, y;
};

struct SavedDCState {
    uint32_t turns;
    int32_t deviceScaleX, deviceScaleY;
    int32_t deviceOriginX, deviceOriginY;
    int32_t logicalScaleX, logicalScaleY;
    int32_t logicalOriginX, logicalOriginY;
    BrushObject* currentBrush;
    PenObject* currentPen;
    FontObject* currentFont;
    COLORREF textColour;
    int32_t rasterOp;
    BrushObject* selectedBrush;
    PenObject* selectedPen;
    FontObject* selectedFont;
    COLORREF hdcTextColour;
    COLORREF hdcBackColour;
    uint8_t brushOriginX, brushOriginY;
    uint8_t uprightEastAsian;
};

struct DeviceContext {
    int32_t kind;
    HDC hdc;
    HWND window;
    uint32_t turns;
    int32_t deviceScaleX, deviceScaleY;
    int32_t deviceOriginX, deviceOriginY;
    int32_t logicalScaleX, logicalScaleY;
    int32_t logicalOriginX, logicalOriginY;
    int32_t refCount;
    BrushObject* currentBrush;
    PenObject* currentPen;
    FontObject* currentFont;
    COLORREF textColour;
    COLORREF backColour;
    int32_t rasterOp;
    SavedDCState* savedStates;
    int32_t savedCount;
    HRGN* clipStack;
    int32_t clipCount;
    BrushObject* selectedBrush;
    PenObject* selectedPen;
    FontObject* selectedFont;
    int32_t selectedFontSize;
    COLORREF hdcTextColour;
    COLORREF hdcBackColour;
    HBITMAP previousBitmap;
    HBITMAP ownBitmap;
    DeviceContext* next;
    DeviceContext* previous;
    uint8_t brushOriginX, brushOriginY;
    // Lines turned a quarter on a vertical page: East Asian characters are
    // drawn upright in them.
    uint8_t uprightEastAsian;
};

// The head of the list of every device context (newest first).
DeviceContext* FirstDeviceContext();

// Creation and release.
DeviceContext* GetDeviceContextForHDC(HWND window, HDC hdc, int32_t kind);
DeviceContext* AttachWindowHDC(HWND window, HDC hdc);
void DetachWindowHDC(DeviceContext* dc);
DeviceContext* GetWindowDeviceContext(HWND window);
DeviceContext* GetWindowFrameDeviceContext(HWND window);
int ReleaseWindowDeviceContext(HWND window, DeviceContext* dc);
DeviceContext* BeginPaintDC(HWND window, PAINTSTRUCT* ps);
void EndPaintDC(HWND window, PAINTSTRUCT* ps);
DeviceContext* CreateMemoryDeviceContext(DeviceContext* dc, int32_t width, int32_t height);
// A memory context to paint a window in off the screen and copy from, of a
// window's or paint context: the same as a memory context, made without
// round trips to the window server on a true-colour screen. Released with
// ReleaseMemoryDeviceContext; its bitmap stays in it.
DeviceContext* CreatePaintBufferDeviceContext(DeviceContext* dc, int32_t width, int32_t height);
DeviceContext* CreateMonoMemoryDeviceContext(DeviceContext* dc, int32_t width, int32_t height);
void ReleaseMemoryDeviceContext(DeviceContext* dc);
HBITMAP DetachMemoryBitmap(DeviceContext* dc);
DeviceContext* CreatePrinterDeviceContext(const wchar_t* printer);
int DeleteDeviceContext(DeviceContext* dc);

// Mapping.
int32_t MapXToDevice(const DeviceContext* dc, int32_t x);
int32_t MapYToDevice(const DeviceContext* dc, int32_t y);
int32_t MapXToLogical(const DeviceContext* dc, int32_t x);
int32_t MapYToLogical(const DeviceContext* dc, int32_t y);
void MapPointsToDevice(const DeviceContext* dc, int32_t* points, int32_t n);
void MapPointsToLogical(const DeviceContext* dc, int32_t* points, int32_t n);
int32_t LogicalToDeviceWidth(const DeviceContext* dc, int32_t length);
int32_t LogicalToDeviceHeight(const DeviceContext* dc, int32_t length);
int32_t DeviceToLogicalWidth(const DeviceContext* dc, int32_t length);
int32_t DeviceToLogicalHeight(const DeviceContext* dc, int32_t length);
int GetClipBoxLogical(DeviceContext* dc, RECT* rect);
void NormaliseTurnedRect(RECT* rect, int32_t n);
void OrderPair(int32_t* a, int32_t* b);
inline void OrderPair(LONG* a, LONG* b) {
    if (*b < *a) {
        LONG t = *a;
        *a = *b;
        *b = t;
    }
}
void SetDeviceScale(DeviceContext* dc, int32_t x, int32_t y, DCPair* old);
void SetLogicalScale(DeviceContext* dc, int32_t x, int32_t y, DCPair* old);
void SetDeviceOrigin(DeviceContext* dc, int32_t x, int32_t y, DCPair* old);
void SetLogicalOrigin(DeviceContext* dc, int32_t x, int32_t y, DCPair* old);
void GetDeviceScale(const DeviceContext* dc, DCPair* out);
void GetLogicalScale(const DeviceContext* dc, DCPair* out);
void GetDeviceOrigin(const DeviceContext* dc, DCPair* out);
void GetLogicalOrigin(const DeviceContext* dc, DCPair* out);
void ShiftDeviceOrigin(DeviceContext* dc, int32_t dx, int32_t dy, DCPair* old);
void ShiftLogicalOrigin(DeviceContext* dc, int32_t dx, int32_t dy, DCPair* old);
uint32_t SetDCOrientation(DeviceContext* dc, uint32_t angle);
uint32_t GetDCOrientation(const DeviceContext* dc);

// State.
int32_t SaveDCState(DeviceContext* dc);
int RestoreDCState(DeviceContext* dc, int32_t n);
BrushObject* SetDCBrush(DeviceContext* dc, BrushObject* brush);
PenObject* SetDCPen(DeviceContext* dc, PenObject* pen);
COLORREF SetDCTextColour(DeviceContext* dc, COLORREF colour);
COLORREF GetDCTextColour(const DeviceContext* dc);
COLORREF SetDCBackColour(DeviceContext* dc, COLORREF colour);
void ApplyDCTextColour(DeviceContext* dc, COLORREF colour);
void ApplyDCBackColour(DeviceContext* dc, COLORREF colour);
int32_t SetDCRasterOp(DeviceContext* dc, int32_t code);
void SetDCRasterOpRaw(DeviceContext* dc, int r2);
void SetDCBrushOrigin(DeviceContext* dc, int32_t x, int32_t y, DCPair* old);
void GetDCBrushOrigin(const DeviceContext* dc, DCPair* out);
UINT SetDCTextAlign(DeviceContext* dc, UINT flags);
HGDIOBJ SelectIntoDC(DeviceContext* dc, HGDIOBJ handle);
int GetDCCaps(const DeviceContext* dc, int index);
HDC GetDCHandle(const DeviceContext* dc);
HWND GetDCWindow(const DeviceContext* dc);
bool IsPrinterDC(const DeviceContext* dc);
// A printer, or a context that stands for one (a page painted as printed).
bool IsPrintTargetDC(const DeviceContext* dc);
COLORREF GetNearestDCColour(const DeviceContext* dc, COLORREF colour);

// Clipping.
int IntersectClipLogicalRect(DeviceContext* dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
int ExcludeClipLogicalRect(DeviceContext* dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
int SelectClipRegion(DeviceContext* dc, HRGN region);
int ExtSelectClipRegion(DeviceContext* dc, HRGN region, int mode);
int ExcludeUpdateRegion(DeviceContext* dc, HWND window);
int32_t PushClipRegion(DeviceContext* dc);
int PopClipRegion(DeviceContext* dc);
BOOL IsLogicalRectVisible(DeviceContext* dc, const RECT* rect);

// The screen resolution pair read from the first HDC wrapped (0 before).
DCPair GetScreenResolution();
