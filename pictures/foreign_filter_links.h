// Linked pictures read through foreign graphic filters: their size, the
// imported metafile turned and cropped for a frame, a rendered bitmap, and
// drawing straight into a device context.
#pragma once
#include <windows.h>

#include <cstdint>

struct DeviceContext;
struct LinkedPictureRecord;

// What an import is played through: the link, the rotation, the
// background (-1 none), the window the metafile is seen through, the
// viewport and the bitmap rendered for it (the caller's once made).
struct ForeignFrame {
    LinkedPictureRecord* link;
    int32_t rotation;  // 1/100 degree
    int32_t background;
    int32_t windowOrg[2], windowExt[2];
    int32_t viewportExt[2];
    int32_t bitmapWidth, bitmapHeight;
    HBITMAP bitmap;
};

// 0, -2 or -3: imports through the cache; sets type 3, depth 1, pixel size.
int ImportWithForeignFilter(LinkedPictureRecord* link);
// The metafile of the import (the caller deletes it), turned and cropped
// by the link's rotation and crop; the frame's window takes its box.
// Without a device context the import cache serves it.
HMETAFILE ImportForeignMetafile(ForeignFrame* frame, HDC dc);
// Charges the memory of a rendered picture (a bitmap, or a packed DIB when
// isDib) to the link's entry of the loaded-picture cache; 0, or 1 for no
// picture or a bitmap that can't be read.
int RecordRenderedPictureSize(LinkedPictureRecord* record, HANDLE rendered, int isDib);
// Renders the import into frame->bitmap of the frame's bitmap size; 1/0.
int ForeignMetafileToPicture(ForeignFrame* frame);
// Plays the import into the logical rectangle, turned by the angle.
int DrawWithForeignFilter(DeviceContext* dc, LinkedPictureRecord* link, int32_t x, int32_t y, int32_t width,
                          int32_t height, int32_t angle);
