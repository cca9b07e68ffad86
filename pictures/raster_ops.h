// In-place operations on a picture's bitmap that the codecs and the
// picture layer share: row order and mirroring, depth conversion to 24 and
// 32 bits, red-blue exchange, row pitch, and the colour adjustments
// (brightness, gamma, contrast) of every pixel or every palette entry.
// Each returns 1 for success and 0 for failure, leaving the bitmap as it
// was on failure.
#pragma once
#include <cstdint>

struct PictureHandle;

// A colour handed to an adjustment: one channel in each of the low three
// bytes; the adjustments treat the bytes alike.
using ColourFunction = uint32_t (*)(uint32_t colour, int32_t argument);

int FlipPictureVertically(PictureHandle* picture);
int MirrorPictureHorizontally(PictureHandle* picture);
int ExpandRowsToStride(PictureHandle* picture, uint32_t oldPitch, uint32_t newPitch);
int ConvertPictureTo24Bit(PictureHandle* picture, int reallocate);
int ConvertPictureTo32Bit(PictureHandle* picture, int reallocate);
int SwapRedAndBlue(PictureHandle* picture);

uint32_t AdjustBrightnessColour(uint32_t colour, int32_t delta);
int GammaLevel(int level, int32_t gammaTenths);
uint32_t GammaColour(uint32_t colour, int32_t gammaTenths);
int ContrastLevel(int level, int32_t contrastPercent);
uint32_t ContrastColour(uint32_t colour, int32_t contrastPercent);

int ForEachImageColour(PictureHandle* picture, ColourFunction function, int32_t argument);
int ApplyBrightness(PictureHandle* picture, int32_t delta);
int ApplyGamma(PictureHandle* picture, int32_t gammaTenths);
int ApplyContrast(PictureHandle* picture, int32_t contrastPercent);
// Entries of 4 bytes: red, green, blue, unused; indexed like the palette.
int SetPaletteEntries(PictureHandle* picture, const uint8_t* entries, uint32_t first, uint32_t count);

// Red, green and blue of pixel x of a stored row, at any depth; palette
// indices beyond the palette read black, a 1-bit bitmap without palette
// reads 0 white and 1 black, an 8-bit one without palette grey.
void ReadPicturePixel(const PictureHandle* picture, const uint8_t* row, int32_t x, uint8_t rgb[3]);
