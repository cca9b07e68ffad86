// Device bitmaps of decoded pictures.
#pragma once
#include <windows.h>

struct PictureHandle;

// A DIB section of the picture's bitmap (its palette, colours used = its
// palette count) for the device, owned by the caller; null for metafiles,
// pictures without bits and failures.
HBITMAP CreatePictureDIBSection(const PictureHandle* picture, HDC hdc);
