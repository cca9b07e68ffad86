// The metafile player's raster device: it draws every primitive of a
// played metafile onto a true-colour gd image (the canvas) of a pixel size
// the caller chooses, mapping the player's device units linearly onto it.
#pragma once
#include <cstdint>

#include "pictures/mf_player.h"

typedef struct gdImageStruct* gdImagePtr;

// Mapped canvas coordinates are held within this range before they reach
// the canvas library, whose polygon fill multiplies coordinate differences
// in 32-bit integers.
constexpr int32_t kCanvasCoordLimit = 16000;
// Thick pens stamp their image at every pixel of a line: the image is held
// to this many pixels a side, so that one line costs at most its length
// times this squared.
constexpr int32_t kPenImageLimit = 128;

struct RasterImages {
    gdImagePtr canvas;
    int32_t white;
    gdImagePtr penImage;
    int32_t penWidth, penHeight;
    int32_t penTransparent;  // colour left out in transparent mode, -1 none
    gdImagePtr hatchImage;
    int32_t hatchTransparent;
    gdImagePtr patternImage;
    int32_t patternWidth, patternHeight;
};

struct RasterDeviceState {
    RasterImages* images;
    gdImagePtr result;  // the finished canvas; its rows live in the player's list
    uint32_t width, height;
    float bounds[4];  // x1, y1, x2, y2 mapped onto the canvas
};

struct DecodedDib {
    uint32_t colourCount;
    uint8_t* palette;  // colourCount entries of red, green, blue
    uint8_t* bits;     // rows, first stored row first
    uint16_t bitsPerPixel;
    uint32_t stride;
    uint16_t redMask;  // low 16 bits of a bit-field image's red mask
    uint16_t topDown;
};

void InitRasterDevice(MetafilePlayer* player);
RasterDeviceState* RasterDevice(MetafilePlayer* player);

// Canvas mapping, shared with the text slot.
void MapToCanvas(MetafilePlayer* player, float x, float y, int32_t* px, int32_t* py);
double CanvasScaleX(MetafilePlayer* player, double v);
double CanvasScaleY(MetafilePlayer* player, double v);
// Red, green, blue, alpha of a bitmap pixel; false on failure.
bool GetDibPixel(MetafilePlayer* player, const PlayerBitmap& bitmap, uint32_t x, uint32_t y, uint8_t rgba[4]);
bool SampleDibBilinear(MetafilePlayer* player, const PlayerBitmap& bitmap, float x, float y, uint8_t rgba[4]);
void RasterDrawText(MetafilePlayer* player, const TextArgs* args, int32_t* advances);

// The result canvas without its rows (they belong to the player): to be
// called once the pixels are copied out, before or after the player goes.
void ReleaseRasterResult(gdImagePtr result);
