// Colour reduction of a picture's bitmap: to two colours (threshold,
// ordered dither, Burkes or Floyd-Steinberg diffusion), to grey levels, or
// to a fixed palette of 16 or up to 256 colours, optionally with
// Floyd-Steinberg diffusion. The palettes are fixed tables.
#pragma once
#include <cstdint>

struct PictureHandle;

constexpr uint32_t kQuantiseOrdered = 1;
constexpr uint32_t kQuantiseBurkes = 2;          // two colours; diffusion for palettes
constexpr uint32_t kQuantiseFloydSteinberg = 4;  // diffusion
constexpr uint32_t kQuantiseGrey = 8;

int QuantisePicture(PictureHandle* picture, uint32_t colourCount, uint32_t flags);
int ReduceToMonochrome(PictureHandle* picture, uint32_t flags);
int ConvertToGrey(PictureHandle* picture);
int ReduceToFixedPalette(PictureHandle* picture, uint32_t colourCount, uint32_t flags);
// Palette entries of 4 bytes: blue, green, red, reserved.
uint32_t FindNearestPaletteColour(int red, int green, int blue, uint32_t count, const uint8_t* palette);

// The fixed tables, for the picture layer and tests.
extern const uint8_t kToneCurve[256];
extern const uint8_t kBayerThresholds[64];
const uint8_t* FixedPalette(uint32_t colourCount);  // 4-byte entries, blue first
