// Lines, rectangles, ellipses, polygons, frames, bevels and inversions in
// logical units on a device context.
#pragma once
#include <windows.h>

#include <cstdint>

struct DeviceContext;
struct PenObject;
struct BrushObject;

BOOL LineToLogical(DeviceContext* dc, int32_t x, int32_t y);
int MoveToLogical(DeviceContext* dc, int32_t x, int32_t y);
BOOL DrawRectangleLogical(DeviceContext* dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
BOOL DrawRoundRect(DeviceContext* dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t cornerWidth,
                   int32_t cornerHeight, PenObject* pen, BrushObject* brush);
int DrawEllipse(DeviceContext* dc, int32_t left, int32_t top, int32_t right, int32_t bottom, PenObject* pen,
                BrushObject* brush);
int DrawPolygon(DeviceContext* dc, const POINT* points, int32_t n, PenObject* pen, BrushObject* brush);
int DrawPolygonPoints(DeviceContext* dc, const POINT* points, int32_t n, PenObject* pen, BrushObject* brush, bool logical);
int DrawFrameRect(DeviceContext* dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t thicknessX,
                  int32_t thicknessY, BrushObject* brush);
void DrawSizingFrame(DeviceContext* dc, const RECT* rect, bool systemThickness);
BOOL InvalidateFrame(HWND window, const RECT* rect, bool systemThickness);
void DrawBevelFrame(DeviceContext* dc, const RECT* rect, int32_t n);
void DrawCaptionBar(DeviceContext* dc, const RECT* rect, const wchar_t* text, bool active);
void DrawFocusFrame(DeviceContext* dc, const RECT* rect);
void DrawFocusFrameMapped(DeviceContext* dc, const RECT* rect, int systemColourIndex);
void DrawDottedFrame(HDC hdc, const RECT* rect, int systemColourIndex, bool extendLeft);
void InvertLogicalRect(DeviceContext* dc, const RECT* rect);
BOOL InvertFrame(DeviceContext* dc, const RECT* rect, int32_t thicknessX, int32_t thicknessY);
COLORREF GetPixelLogical(DeviceContext* dc, int32_t x, int32_t y);
void SetPixelLogical(DeviceContext* dc, int32_t x, int32_t y, COLORREF colour);
// What DrawIconAt needs of the window controls, which install it at
// start-up: the painter of the button image file's pictures (numbers below
// 0x10000), the icon cache behind pseudo handles and the lookup of a
// picture's number by its id. Unset, such a picture draws nothing, a
// pseudo handle is taken as the icon itself and no id is found.
struct ButtonImageHooks {
    int (*drawButtonImage)(DeviceContext* dc, int32_t x, int32_t y, uint32_t imageNumber, uint32_t flags);
    HICON (*lookUpCachedIcon)(uintptr_t pseudo, bool freeNode);
    uint32_t (*findButtonImageNumber)(int imageId);
};
void SetButtonImageHooks(const ButtonImageHooks& hooks);
// The number of the button image file's picture of that id, for DrawIconAt;
// 0 when there is none.
uint32_t FindButtonImageNumberById(int imageId);
int DrawIconAt(DeviceContext* dc, int32_t x, int32_t y, uintptr_t image, const RECT* clip, uint32_t flags);
int DrawDisabledIcon(HDC hdc, int32_t x, int32_t y, HICON icon, int32_t width, int32_t height);
int GetIconSize(HWND window, RECT* rect);
