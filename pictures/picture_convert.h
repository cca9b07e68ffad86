// Image operations on pictures: on a copy (turn, colour reduction, crop
// and scale) or in place on an unpacked picture (brightness, gamma,
// contrast, palette entries).
#pragma once
#include <windows.h>

#include <cstdint>

struct PictureHandle;

// CropScalePicture flags.
constexpr uint32_t kCropScaleRaster = 16;      // raster pictures are cropped and scaled
constexpr uint32_t kCropScaleAlwaysRender = 64;  // metafiles are always rendered

// New pictures (the caller frees them and the source); null on failure.
PictureHandle* RotatePicture(PictureHandle* picture, int32_t angle, uint32_t fillColour);
PictureHandle* ConvertPictureDepth(PictureHandle* picture, uint32_t colours, uint32_t flags);
// The source rectangle in picture pixels, right and bottom included (null:
// the whole picture). A metafile with nothing to do comes back itself.
PictureHandle* CropScalePicture(PictureHandle* picture, int32_t width, int32_t height, const RECT* source,
                                uint32_t flags, int scalingOption, int printing, int transparent);

int AdjustPictureBrightness(PictureHandle* picture, int32_t amount);
int AdjustPictureGamma(PictureHandle* picture, int32_t tenths);
int AdjustPictureContrast(PictureHandle* picture, int32_t percent);
// Entries of four bytes: red, green, blue, unused.
int SetPicturePaletteEntries(PictureHandle* picture, const uint8_t* entries, uint32_t first, uint32_t count);
