// Device bitmaps of decoded pictures.
#pragma once
#include <windows.h>

struct PictureHandle;

// A DIB section of the picture's bitmap (its palette, colours used = its
// palette count) for the device, owned by the caller; null for metafiles,
// pictures without bits and failures.
HBITMAP CreatePictureDIBSection(PictureHandle* picture, HDC hdc);

// A packed DIB of the picture in global memory: kept in the picture (which
// owns it) unless `fresh`, when it is the caller's. A metafile is played
// into a fresh one of its pixel size. Null on failure.
HGLOBAL GetPictureDIB(PictureHandle* picture, int fresh);
// The picture on the clipboard (opened and emptied by the caller): a
// metafile as CF_METAFILEPICT and CF_DIB, a raster picture as CF_DIB.
int PutPictureOnClipboard(HWND window, PictureHandle* picture);
// A picture from a packed DIB of another program: every size checked
// against the block, the palette and bits found by the header's own size
// and bit masks. Null for what isn't a sound uncompressed DIB.
PictureHandle* PictureFromPackedDIB(HGLOBAL block);
