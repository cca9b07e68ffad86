// Test-only writer of Windows metafiles: records appended word by word,
// with or without the placeable header, the header's sizes filled in at
// the end (or set by hand for files that lie about them).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class MetafileWriter {
public:
    // A placeable file with these bounds and units per inch, or a plain one.
    static MetafileWriter Placeable(int16_t left, int16_t top, int16_t right, int16_t bottom, uint16_t inch);
    static MetafileWriter Plain();

    MetafileWriter& Record(uint16_t function, const std::vector<uint16_t>& params);
    // A record whose size word says sizeWords, whatever follows.
    MetafileWriter& RawRecord(uint32_t sizeWords, uint16_t function, const std::vector<uint16_t>& params);
    MetafileWriter& Objects(uint16_t count) {
        objects = count;
        return *this;
    }
    // Largest record in words; 0 takes the largest record written.
    MetafileWriter& LargestRecord(uint32_t words) {
        largest = words;
        return *this;
    }

    // Frequent records.
    MetafileWriter& SetMapMode(uint16_t mode) { return Record(0x0103, {mode}); }
    MetafileWriter& WindowOrg(int16_t x, int16_t y) { return Record(0x020B, {uint16_t(y), uint16_t(x)}); }
    MetafileWriter& WindowExt(int16_t x, int16_t y) { return Record(0x020C, {uint16_t(y), uint16_t(x)}); }
    MetafileWriter& ViewportExt(int16_t x, int16_t y) { return Record(0x020E, {uint16_t(y), uint16_t(x)}); }
    MetafileWriter& Brush(uint16_t style, uint32_t rgb, uint16_t hatch = 0);
    MetafileWriter& Pen(uint16_t style, uint16_t width, uint32_t rgb);
    MetafileWriter& Font(int16_t height, int16_t escapement, const std::string& face, uint16_t weight = 400,
                         uint8_t charset = 0);
    MetafileWriter& Rectangle(int16_t l, int16_t t, int16_t r, int16_t b);
    MetafileWriter& Polygon(const std::vector<int16_t>& xy);
    MetafileWriter& PolyPolygon(const std::vector<std::vector<int16_t>>& polygons);
    MetafileWriter& Text(int16_t x, int16_t y, const std::string& text);
    MetafileWriter& ExtText(int16_t x, int16_t y, const std::string& text, const std::vector<int16_t>& advances,
                               uint16_t options = 0, const int16_t* rect = nullptr);
    // A region object of scans: each scan is top, bottom and left, right pairs.
    MetafileWriter& CreateRegion(const std::vector<std::vector<int16_t>>& scans);
    MetafileWriter& StretchDib(int16_t dx, int16_t dy, int16_t dw, int16_t dh, int16_t sx, int16_t sy, int16_t sw,
                               int16_t sh, const std::vector<uint8_t>& dib, uint32_t rop = 0xCC0020);

    std::vector<uint8_t> Finish(bool endRecord = true);

    // A bottom-up 24-bit DIB (info header and bits) of width x height
    // pixels given as 0xRRGGBB, top row first.
    static std::vector<uint8_t> Dib24(int32_t width, int32_t height, const std::vector<uint32_t>& rgbTopFirst);

private:
    bool placeable = false;
    int16_t bounds[4] = {};
    uint16_t inch = 0;
    uint16_t objects = 16;
    uint32_t largest = 0;
    uint32_t largestWritten = 0;
    std::vector<uint16_t> words;
};
