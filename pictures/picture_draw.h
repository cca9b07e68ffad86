// Drawing decoded pictures onto device contexts: stretched from a source
// rectangle into a destination, optionally with one colour transparent;
// on screen through the display bitmap cache, on printers at full quality.
// Rectangles are device coordinates with right and bottom included.
#pragma once
#include <windows.h>

#include <cstdint>

struct PictureHandle;

// The colour that stands for a metafile's background.
constexpr uint32_t kMetafileBackground = 0x1000000;

// The program's picture drawing state: the printing flag (set while a
// picture record is drawn on a printer) and the picture-scaling option.
struct PictureDrawingState {
    int printing;
    int scalingOption;
    int renderCount;  // metafile renderings and scaled bitmaps made
    // The zoom of the active view (percent), or 0 without one; the view
    // layer installs it. Unset, pictures draw as at low zoom.
    int (*activeViewZoom)();
};
PictureDrawingState& PictureDrawing();

void DrawPictureStretched(PictureHandle* picture, HDC hdc, const RECT* destination, const RECT* source,
                          int transparent, uint32_t colour, int scalingOption, int printing);
int DrawPicture(PictureHandle* picture, HDC hdc, const RECT* destination, const RECT* source, int scalingOption,
                int printing);
int DrawPictureTransparent(PictureHandle* picture, HDC hdc, const RECT* destination, const RECT* source,
                           uint32_t colour, int scalingOption, int printing);
int DrawPictureDIB(PictureHandle* picture, HDC hdc, const RECT* destination, const RECT* source);
int IsPostScriptPrinter(HDC hdc);
int CreateTransparencyMasks(HDC hdc, HBITMAP* mask, HBITMAP* image, HBITMAP source, int32_t width, int32_t height,
                            uint32_t colour);
