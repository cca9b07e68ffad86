// The UI bitmap: one 810 x 128 strip of control cells (magenta is
// transparent) read from the image file, optionally recoloured to the
// system colours, held as an image and a mask memory DC, and copied cell by
// cell in five transparency modes; and nested off-screen drawing.
#pragma once
#include <windows.h>

#include <cstdint>

struct DeviceContext;
struct UiGrid;
class PngCodec;

constexpr int kUiBitmapWidth = 810;
constexpr int kUiBitmapHeight = 128;
constexpr COLORREF kUiTransparent = RGB(255, 0, 255);

// Blit modes: 0 opaque (transparent pixels black), 1 transparent, 2 the
// transparent pixels in the DC's brush, 3 and 4 in stock brush 14 or 15.
enum UiBlitMode : int { kUiOpaque = 0, kUiTransparentMode = 1, kUiBrush = 2, kUiDialogBack = 3, kUiAlternateBack = 4 };

HBITMAP LoadUiBitmap(int index, int recolour);
int LoadUiBitmapRecoloured(int index);
int LoadUiBitmapPlain(int index);
int BuildUiBitmapCells(HBITMAP bitmap);
void FreeUiBitmapCells();
void FreeUiBitmaps();
// The decoded picture of the last load (null before a load or after FreeUiBitmaps).
const PngCodec* GetUiBitmapPicture();

// The key colours replaced in the rows of a decoded strip: the entries
// from 0 (from 1 when the scroll-bar colour equals the window or the
// button-face colour) to 6, each compared in order on the pixel's current
// value. Returns the number of pixels changed.
int RecolourUiPicture(PngCodec* picture);

int BlitUiBitmap(DeviceContext* dc, int32_t x, int32_t y, int32_t width, int32_t height, int32_t cellX,
                 int32_t cellY, int mode);
int StretchUiBitmapCell(HDC hdc, int32_t x, int32_t y, int32_t width, int32_t height, int32_t cellX, int32_t cellY,
                        int32_t cellWidth, int32_t cellHeight, int mode);
void DrawUiNineGrid(DeviceContext* dc, const RECT* rect, int32_t cellX, int32_t cellY, const UiGrid& grid, int mode);

// Begins (1) or ends (0) off-screen drawing of a rectangle; dc and the four
// coordinates are in-out, other may be null. 0 for an empty rectangle.
int ToggleOffscreenDrawing(int begin, int copyBackground, int32_t margin, DeviceContext** dc, LONG* left, LONG* top,
                           LONG* right, LONG* bottom, RECT* other);
inline int ToggleOffscreenDrawing(int begin, int copyBackground, int32_t margin, DeviceContext** dc, RECT* rect,
                                  RECT* other = nullptr) {
    return ToggleOffscreenDrawing(begin, copyBackground, margin, dc, &rect->left, &rect->top, &rect->right,
                                  &rect->bottom, other);
}
void RefreshOffscreenBackground();
int GetOffscreenDepth();

// Packed-DIB helpers.
uint32_t DibColourCount(const BITMAPINFOHEADER* header);
uint32_t DibPaletteSize(const BITMAPINFOHEADER* header);
uint32_t DibRowStride(const BITMAPINFOHEADER* header);
const uint8_t* DibBits(const BITMAPINFOHEADER* header);
// A copy (FreeMem) of a 40-byte header with a 256-entry palette whose
// entries equal to a key colour take the replacement colour.
BITMAPINFOHEADER* RecolourDibPalette(const BITMAPINFOHEADER* header);
