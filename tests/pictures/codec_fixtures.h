// Helpers of the codec tests: a codec chosen by name, one read timed and
// watched for memory, pixels in picture coordinates, and contact sheets of
// decoded pictures saved as PNG.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pictures/image_codec.h"

// Reads with the codec named "bmp", "gif", "jpeg", "png", "tiff", "pcx",
// "tga", "pcd", "misc" or "metafile"; on success the picture is the
// caller's (FreePictureData), else it is empty.
int DecodeWith(const std::string& codec, const void* source, uint32_t offset, uint32_t length, uint32_t flags,
               PictureHandle* out);
// Writes the picture (lent, unchanged) with the codec named; its result.
int EncodeWith(const std::string& codec, PictureHandle* picture, const void* target, uint32_t length, uint32_t flags);

struct TimedRead {
    int result = 0;
    double ms = 0;
    double peakMB = 0;  // the most the process's private bytes grew while reading
    PictureHandle picture = {};
};
TimedRead TimedDecode(const std::string& codec, const std::wstring& path);

// 0xRRGGBB of the pixel at (x, y), y counted from the top row.
uint32_t PixelAt(const PictureHandle* picture, int32_t x, int32_t y);

// A 24-bit picture of the given size (zeroed rows), freed by the caller.
PictureHandle MakeTestPicture(int32_t width, int32_t height, int bitCount, int paletteCount = 0);

// Thumbnails in a grid, saved as one PNG.
class ContactSheet {
public:
    explicit ContactSheet(int32_t cell = 128, int32_t columns = 8) : cell(cell), columns(columns) {}
    ~ContactSheet();
    // A raster picture scaled into a cell; a metafile picture played into it.
    void Add(const PictureHandle* picture);
    bool Save(const std::wstring& path);
    int Count() const { return int(cells.size()); }

private:
    int32_t cell, columns;
    std::vector<std::vector<uint8_t>> cells;  // cell x cell blue-green-red pixels, top row first
};

struct Pnm {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB, top row first
};
// A binary PNM (P4, P5, P6) as netpbm writes it; samples cut to 8 bits.
bool ParsePnm(const std::vector<uint8_t>& bytes, Pnm* out);
// The file decoded by a netpbm converter of this machine (Wine starts Unix
// programs); false when the converter is missing or fails.
bool NetpbmDecode(const char* tool, const std::wstring& file, Pnm* out);
