// Turning a picture's bitmap by whole degrees, counter-clockwise as seen
// on the screen: quarter turns move pixels exactly; other angles map every
// destination pixel back into the source (16.16 fixed point, nearest
// neighbour) inside the turned picture's bounding box, whose uncovered
// corners take a fill colour.
#pragma once
#include <windows.h>

#include <cstdint>

struct PictureHandle;

// A fill colour 0x00BBGGRR, or 0x01000000 | index for a palette index.
constexpr uint32_t kFillPaletteIndex = 0x01000000;

// x' = x m0 + y m2, y' = x m1 + y m3.
struct Transform2D {
    double m[4];
};

int RotateImage(PictureHandle* picture, int32_t angle, uint32_t fillColour);
// Quarter turns (90, 180, 270; other multiples of 90 taken modulo 360) by
// depth: 1 bit in 8 x 8 blocks, 4 bits by nibbles, 8 bits by bytes, 16, 24
// and 32 bits by whole pixels. 0 when the new bits cannot be allocated.
int RotateQuarter1Bit(PictureHandle* picture, int32_t angle);
int RotateQuarter4Bit(PictureHandle* picture, int32_t angle);
int RotateQuarter8Bit(PictureHandle* picture, int32_t angle);
int RotateQuarterBytes(PictureHandle* picture, int32_t angle);
int RotateByAngle(PictureHandle* picture, const Transform2D& forward, const Transform2D& inverse, uint32_t fillColour,
                  const RECT* clip);
void TransformPoint2D(const Transform2D& t, double x, double y, double* outX, double* outY);
// The pixel value of a fill colour: at 8 bits or fewer the first of the
// palette's `entries` entries (at most 2^bits) equal to it, else the nearest.
uint32_t PaletteIndexForColour(const uint8_t* palette, int bitCount, uint32_t colour, uint32_t entries);
