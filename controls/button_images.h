// The button images of the image file: PNG sheets of tool-button pictures
// turned into screen bitmaps with a transparency mask and a dark-pixels
// mask, drawn by image number (100 + index into the file's image table);
// the file positions of the further pictures (the UI bitmaps); and the cache
// that gives icon handles pseudo handles where image numbers are expected.
#pragma once
#include <windows.h>

#include <cstdint>

struct DeviceContext;

// Reads the image file (program file 12). 1, or 0 after showing
// "File %s not found or invalid" when it is missing or invalid.
int LoadButtonImages();
void FreeButtonImages();
// Draws an image at device coordinates. Flag 1: the normal look, else the
// disabled look (embossed), flag 2 on a white ground. 0 for image number 0
// and for numbers outside the table.
int DrawButtonImage(DeviceContext* dc, int32_t x, int32_t y, uint32_t imageNumber, uint32_t flags);
// 100 + the index of the first table entry of the image id, 0 when none.
uint32_t FindButtonImageNumber(int imageId);
// The size of a standard button image (18 x 19, 30 x 30 with large buttons).
SIZE GetButtonImageSize();
uint32_t GetButtonImageCount();

// Icon handles as pseudo handles from 0x10000 upward in steps of 4.
uintptr_t RegisterCachedIcon(HICON icon);
HICON LookUpCachedIcon(uintptr_t pseudo, bool freeNode);
void FreeIconCache();
