// Display attributes of a picture (crop, rotation, colour work,
// transparency), the derivation of the picture they ask for, and the
// drawing of picture records stretched or tiled into a device context.
#pragma once
#include <windows.h>

#include <cstdint>

struct DeviceContext;
struct PictureHandle;
class PictureRecord;

struct PictureAttributes {
    int32_t colourMode;  // 0 colour, 1 grey, 2 the two duotone colours
    int32_t rotation;    // degrees
    int32_t duotone1;    // palette entry 0 in colour mode 2
    int32_t duotone2;    // palette entry 1
    int32_t transparencyMode;  // 0 the picture's own colour, 2 the colour below, else opaque
    int32_t transparentColour;  // also fills corners uncovered by rotation
    int32_t cropLeft, cropTop, cropRight, cropBottom;  // 1/100 percent
    int32_t brightness;  // percent
    int32_t contrast;    // percent, 100 unchanged
    int32_t gamma;       // hundredths, 100 unchanged
};
static_assert(sizeof(PictureAttributes) == 52);

void InitPictureAttributes(PictureAttributes* attributes);
void ReleasePictureAttributeColours(PictureAttributes* attributes);
void SetPictureTileOrigin(int32_t x, int32_t y);

// The rectangle is in logical units of dc, right and bottom included.
// stretch 0 tiles; tile scale 1, 2, 3 makes tiles 5, 4, 3 times larger.
int DrawPictureRecord(PictureRecord* record, DeviceContext* dc, const RECT* rectangle,
                      const PictureAttributes* attributes, int stretch, int tileScale);
// The picture to draw for these attributes: the decoded one itself when
// nothing changes, else a new one (the caller's).
PictureHandle* DerivePicture(PictureHandle* decoded, DeviceContext* dc, const RECT* rectangle,
                             const PictureAttributes* attributes);
int IsDerivedSizeUsable(DeviceContext* dc, const PictureHandle* derived, const RECT* rectangle);
int DrawPictureHandleInRect(PictureHandle* picture, DeviceContext* dc, const RECT* rectangle,
                            const PictureAttributes* attributes, int stretch, int tileScale);

// A memory device context through which drawing objects cache their own
// rendering, in the same logical coordinates as dc.
struct PictureCacheBitmap {
    DeviceContext* memory;
};
int CreatePictureCacheBitmap(PictureCacheBitmap* holder, DeviceContext* dc, const RECT* rectangle);
void ReleasePictureCacheBitmap(PictureCacheBitmap* holder);
// The bitmap as a new BMP picture record (kind 1), or null.
PictureRecord* CapturePictureCacheBitmap(PictureCacheBitmap* holder);
