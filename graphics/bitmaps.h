// Bitmap output, blits, packed DIBs and the program palette.
#pragma once
#include <windows.h>

#include <cstdint>

struct DeviceContext;

struct BlitRect {
    int32_t x, y, w, h;
};

// Device offsets that phase tiled bitmaps (set by the page painter).
extern int32_t gTileOriginX, gTileOriginY;

// A 32-bit top-down section of width by height pixels (bits set to its
// pixels, a row after a row); null when it cannot be made.
HBITMAP CreateTrueColourSection(HDC hdc, int32_t width, int32_t height, uint32_t** bits = nullptr);

// A bitmap for pixels of the screen's kind, `screen` a window's context or
// the screen's: on a true-colour screen a 32-bit section, else one
// compatible with the screen. One compatible with the screen goes through
// the system's list of displays when it is made and again when it is
// selected (round trips to the window server); a section does neither.
HBITMAP CreateScreenBitmap(HDC screen, int32_t width, int32_t height);

int DrawBitmapAt(DeviceContext* dc, int32_t x, int32_t y, int32_t width, int32_t height, bool tile, HBITMAP bitmap);
bool ClipBlitRects(HDC hdc, BlitRect* dest, BlitRect* source, int32_t* sourceYFromBottom);
BOOL BlitBetweenDCs(DeviceContext* dest, int32_t x, int32_t y, int32_t width, int32_t height, DeviceContext* source,
                    int32_t sx, int32_t sy, DWORD rop);
bool CreateScratchBitmapDC();
void ReleaseScratchBitmapDC();
int DrawPatternBitmap(DeviceContext* dc, int32_t x, int32_t y, int32_t cx, int32_t cy, HBITMAP bitmap);
uint32_t GetColourTableBytes(uint32_t bitsPerPixel, uint32_t coloursUsed);
HGLOBAL BitmapToPackedDIB(HDC hdc, HBITMAP bitmap);
HGLOBAL DCBitmapToPackedDIB(DeviceContext* dc, HBITMAP bitmap);
int DrawPackedDIB(DeviceContext* dc, const BITMAPINFO* info, const RECT* source, const RECT* dest);
int DrawPackedDIBHandle(DeviceContext* dc, HGLOBAL handle, const RECT* source, const RECT* dest);

// The program palette.
int CreateProgramPalette();
int DeleteProgramPalette();
bool HasProgramPalette();
bool IsPaletteOrMonoDisplay();
// Tests stand in for a palette or one-bit screen.
void SetPaletteOrMonoDisplay(bool on);
int SelectProgramPalette(HDC hdc);
void SelectProgramPaletteDC(DeviceContext* dc);
int RealizeProgramPalette(HWND window);
int SyncPaletteWithSystem();
COLORREF GetNearestPaletteColour(uint8_t red, uint8_t green, uint8_t blue);
COLORREF MarkPaletteColour(COLORREF colour, bool asPaletteColour);
int32_t ColourDistance2(int32_t dr, int32_t dg, int32_t db);
int SetProgramColourTable(DeviceContext* dc);

// The 256 colours of the program palette when the program file has no
// palette resource: the 20 static colours at 0-9 and 246-255, a colour cube
// and greys between.
void GetDefaultPaletteColours(PALETTEENTRY out[256]);
