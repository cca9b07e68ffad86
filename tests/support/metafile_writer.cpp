/*
 * Builds Windows metafiles in memory for tests. The record methods pack their arguments into
 * 16-bit parameter words and hand them to Record, which works out the size and appends to the
 * shared word list through RawRecord. Finish adds the end record, puts the headers in front and
 * turns the words into little-endian bytes. The header holds the total and the largest size, so
 * Finish has to come after the last record.
 */
#include "tests/support/metafile_writer.h"

MetafileWriter MetafileWriter::Placeable(int16_t left, int16_t top, int16_t right, int16_t bottom, uint16_t inch) {
    MetafileWriter w;
    w.placeable = true;
    w.bounds[0] = left, w.bounds[1] = top, w.bounds[2] = right, w.bounds[3] = bottom;
    w.inch = inch;
    return w;
}

MetafileWriter MetafileWriter::Plain() { return MetafileWriter(); }

// The 32-bit size goes in low word first. It is neither checked against params nor counted in
// largestWritten.
MetafileWriter& MetafileWriter::RawRecord(uint32_t sizeWords, uint16_t function, const std::vector<uint16_t>& params) {
    words.push_back(uint16_t(sizeWords));
    words.push_back(uint16_t(sizeWords >> 16));
    words.push_back(function);
    words.insert(words.end(), params.begin(), params.end());
    return *this;
}

MetafileWriter& MetafileWriter::Record(uint16_t function, const std::vector<uint16_t>& params) {
    // The size covers the whole record in words: two for the size itself, one for the function,
    // then the parameters. Rectangle's four parameters give 7.
    const uint32_t size = uint32_t(params.size() + 3);
    if (size > largestWritten) largestWritten = size;
    return RawRecord(size, function, params);
}

MetafileWriter& MetafileWriter::Brush(uint16_t style, uint32_t rgb, uint16_t hatch) {
    // rgb is 0xRRGGBB but the file wants red in the lowest byte, so 0x112233 becomes the words
    // 0x2211 and 0x0033.
    return Record(0x02FC, {style, uint16_t((rgb >> 16 & 0xFF) | (rgb & 0xFF00)), uint16_t(rgb & 0xFF), hatch});
}

MetafileWriter& MetafileWriter::Pen(uint16_t style, uint16_t width, uint32_t rgb) {
    // The width is stored as a point, whose unused y is the 0 after it.
    return Record(0x02FA, {style, width, 0, uint16_t((rgb >> 16 & 0xFF) | (rgb & 0xFF00)), uint16_t(rgb & 0xFF)});
}

MetafileWriter& MetafileWriter::Font(int16_t height, int16_t escapement, const std::string& face, uint16_t weight,
                                     uint8_t charset) {
    // The angle is written twice, as escapement and as orientation. The charset is the high byte
    // of its word.
    std::vector<uint16_t> p = {uint16_t(height), 0, uint16_t(escapement), uint16_t(escapement), weight, 0,
                               uint16_t(charset << 8), 0, 0};
    std::string name = face;
    name.push_back('\0');
    // Keeps name[i + 1] in range below: "Symbol" with its NUL is 7 bytes and grows to 8.
    if (name.size() % 2) name.push_back('\0');
    for (size_t i = 0; i < name.size(); i += 2) p.push_back(uint16_t(uint8_t(name[i]) | uint8_t(name[i + 1]) << 8));
    return Record(0x02FB, p);
}

MetafileWriter& MetafileWriter::Rectangle(int16_t l, int16_t t, int16_t r, int16_t b) {
    // The parameters run in the reverse of the drawing call's order, bottom first.
    return Record(0x041B, {uint16_t(b), uint16_t(r), uint16_t(t), uint16_t(l)});
}

MetafileWriter& MetafileWriter::Polygon(const std::vector<int16_t>& xy) {
    std::vector<uint16_t> p = {uint16_t(xy.size() / 2)};
    for (int16_t v : xy) p.push_back(uint16_t(v));
    return Record(0x0324, p);
}

MetafileWriter& MetafileWriter::PolyPolygon(const std::vector<std::vector<int16_t>>& polygons) {
    std::vector<uint16_t> p = {uint16_t(polygons.size())};
    // The point counts of all polygons come before the first point.
    for (const auto& poly : polygons) p.push_back(uint16_t(poly.size() / 2));
    for (const auto& poly : polygons)
        for (int16_t v : poly) p.push_back(uint16_t(v));
    return Record(0x0538, p);
}

namespace {

void PushText(std::vector<uint16_t>& p, const std::string& text) {
    // An odd last byte gets a zero high byte: "abc" gives 0x6261 and 0x0063.
    for (size_t i = 0; i < text.size(); i += 2)
        p.push_back(uint16_t(uint8_t(text[i]) | (i + 1 < text.size() ? uint8_t(text[i + 1]) << 8 : 0)));
}

}  // namespace

MetafileWriter& MetafileWriter::Text(int16_t x, int16_t y, const std::string& text) {
    std::vector<uint16_t> p = {uint16_t(text.size())};
    PushText(p, text);
    p.push_back(uint16_t(y));
    p.push_back(uint16_t(x));
    return Record(0x0521, p);
}

MetafileWriter& MetafileWriter::ExtText(int16_t x, int16_t y, const std::string& text,
                                           const std::vector<int16_t>& advances, uint16_t options,
                                           const int16_t* rect) {
    std::vector<uint16_t> p = {uint16_t(y), uint16_t(x), uint16_t(text.size()), options};
    // The rectangle is written when options is nonzero and rect points to four values; otherwise
    // the text follows options directly.
    if (options && rect)
        for (int i = 0; i < 4; ++i) p.push_back(uint16_t(rect[i]));
    PushText(p, text);
    for (int16_t a : advances) p.push_back(uint16_t(a));
    return Record(0x0A32, p);
}

MetafileWriter& MetafileWriter::CreateRegion(const std::vector<std::vector<int16_t>>& scans) {
    std::vector<uint16_t> p = {0, 6, 0, 0, 0, uint16_t(scans.size()), 0, 0, 0, 0, 0};
    for (const auto& scan : scans) {
        // Counts the left and right values without top and bottom, so a scan needs at least those
        // two. {0, 10, 5, 20} is stored as 2, 0, 10, 5, 20, 2.
        const uint16_t count = uint16_t(scan.size() - 2);
        p.push_back(count);
        for (int16_t v : scan) p.push_back(uint16_t(v));
        p.push_back(count);
    }
    return Record(0x06FF, p);
}

MetafileWriter& MetafileWriter::StretchDib(int16_t dx, int16_t dy, int16_t dw, int16_t dh, int16_t sx, int16_t sy,
                                           int16_t sw, int16_t sh, const std::vector<uint8_t>& dib, uint32_t rop) {
    std::vector<uint16_t> p = {uint16_t(rop), uint16_t(rop >> 16), 0,           uint16_t(sh), uint16_t(sw),
                               uint16_t(sy),  uint16_t(sx),        uint16_t(dh), uint16_t(dw), uint16_t(dy),
                               uint16_t(dx)};
    for (size_t i = 0; i < dib.size(); i += 2)
        p.push_back(uint16_t(dib[i] | (i + 1 < dib.size() ? dib[i + 1] << 8 : 0)));
    return Record(0x0F43, p);
}

std::vector<uint8_t> MetafileWriter::Dib24(int32_t width, int32_t height, const std::vector<uint32_t>& rgb) {
    // Rows are padded to four bytes: 5 pixels take 15 bytes and get a stride of 16.
    const uint32_t stride = (uint32_t(width) * 3 + 3) & ~3u;
    std::vector<uint8_t> out(40 + size_t(stride) * height, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(v >> (8 * i));
    };
    put32(0, 40);
    put32(4, uint32_t(width));
    put32(8, uint32_t(height));
    out[12] = 1;
    out[14] = 24;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t c = rgb[size_t(y) * width + x];
            // Row 0 of the input lands last in the file, and each pixel is stored blue, green,
            // red.
            uint8_t* px = &out[40 + size_t(height - 1 - y) * stride + 3 * size_t(x)];
            px[0] = uint8_t(c), px[1] = uint8_t(c >> 8), px[2] = uint8_t(c >> 16);
        }
    return out;
}

std::vector<uint8_t> MetafileWriter::Finish(bool endRecord) {
    // This changes the shared word list, so a second call with endRecord set would add another end
    // record.
    if (endRecord) RawRecord(3, 0, {});
    std::vector<uint8_t> out;
    auto put16 = [&](uint16_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    if (placeable) {
        put16(0xCDD7), put16(0x9AC6), put16(0);
        for (int16_t b : bounds) put16(uint16_t(b));
        put16(inch), put16(0), put16(0);
        uint16_t sum = 0;
        // The checksum is the XOR of the ten header words before it, so it is taken while out
        // holds nothing else.
        for (size_t i = 0; i < 20; i += 2) sum ^= uint16_t(out[i] | out[i + 1] << 8);
        put16(sum);
    }
    // The total includes the 9 header words but not the placeable header. One Rectangle and the
    // end record give 7 + 3 + 9 = 19.
    const uint32_t total = uint32_t(words.size() + 9);
    const uint32_t maxRecord = largest ? largest : largestWritten;
    put16(1), put16(9), put16(0x300);
    put16(uint16_t(total)), put16(uint16_t(total >> 16));
    put16(objects);
    put16(uint16_t(maxRecord)), put16(uint16_t(maxRecord >> 16));
    put16(0);
    for (uint16_t w : words) put16(w);
    return out;
}
