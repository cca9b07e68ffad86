// Playing a metafile the way the metafile codec does (lenient player,
// scan, size at 72 dpi within a pixel budget, play onto the raster device)
// and, for comparison, through the system's own playback; pictures saved
// as PNG for a person to look at.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct RgbImage {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB, top row first
    uint32_t At(int32_t x, int32_t y) const { return pixels[size_t(y) * width + x]; }
};

struct MetafileRender {
    int32_t error = 0;     // the player's, or -1 for a size that is not positive
    uint32_t records = 0;  // records up to the end record or the data's end
    float bounds[4] = {};  // scanned, device units
    int32_t sizeX = 0, sizeY = 0;  // at 72 dpi
    double ms = 0;
    double peakMB = 0;  // the player's allocation list at its largest
    RgbImage image;     // empty unless played
};

// playBounds: the device region mapped onto the canvas, in place of the
// scanned bounds.
MetafileRender RenderMetafile(const std::vector<uint8_t>& bytes, uint32_t maxPixels = 1048576,
                              int32_t forceWidth = 0, int32_t forceHeight = 0, const float* playBounds = nullptr);
// The logical region of device bounds under the mapping the file's records
// set up, and that mapping's window in device units; true when the file
// sets a window (which the system's playback then shows whatever it is told).
bool MetafileMapping(const std::vector<uint8_t>& bytes, const float* deviceBounds, double logical[4],
                     double windowDevice[4]);
// The system's playback of the same region into a DIB of the same size.
RgbImage RenderMetafileBySystem(const std::vector<uint8_t>& bytes, const MetafileRender& ours);
// Share of pixels whose channels differ by more than 64 in any channel.
double ShareOff(const RgbImage& a, const RgbImage& b);
bool SavePng(const RgbImage& image, const std::wstring& path);
