/*
 * Assembles small picture files in strings, without touching the disk. Little-endian helpers write
 * the headers, whose sizes and offsets are worked out from the block lengths, so a change to a
 * block has to be carried into them. Only the JPEG stream comes from a library, libjpeg.
 */
#include "tests/support/picture_bytes.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

std::string BmpFileBytes(int w, int h) {
    // Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and a stride of 16.
    const int stride = (w * 3 + 3) & ~3;
    std::string b(54 + size_t(stride) * h, '\0');
    auto u32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (8 * i));
    };
    b[0] = 'B', b[1] = 'M';
    u32(2, uint32_t(b.size()));
    u32(10, 54);
    u32(14, 40);
    u32(18, uint32_t(w));
    u32(22, uint32_t(h));
    b[26] = 1;
    b[28] = 24;
    // Pixels are stored blue, green, red, so offset 2 is red and 0 is blue. The rows are alike, so
    // their bottom-up order doesn't show.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b[54 + size_t(y) * stride + size_t(x) * 3 + (x < w / 2 ? 2 : 0)] = char(0xFF);
    return b;
}

std::string BareWmfBytes() {
    std::string b;
    auto u16 = [&](int v) { b += char(v & 0xFF), b += char((v >> 8) & 0xFF); };
    auto u32 = [&](uint32_t v) { u16(int(v & 0xFFFF)), u16(int(v >> 16)); };
    // Sizes count 16-bit words: 9 for the header, 7 for the rectangle and 3 for the end record
    // make 19, and 7 is the largest record.
    u16(1), u16(9), u16(0x300), u32(9 + 7 + 3), u16(0), u32(7), u16(0);
    u32(7), u16(0x041B), u16(100), u16(200), u16(0), u16(0);
    u32(3), u16(0);
    return b;
}

std::string OldJpegTiffBytes(int w, int h, bool tiled) {
    // A tile holds whole blocks of the stream: the stream is the tile's.
    const int sw = tiled ? (w + 15) / 16 * 16 : w, sh = tiled ? (h + 15) / 16 * 16 : h;
    // The JPEG stream, in memory.
    jpeg_compress_struct c = {};
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* jpeg = nullptr;
    unsigned long jpegSize = 0;
    // libjpeg allocates the buffer; pointer and size are final only after jpeg_finish_compress,
    // and free releases it below.
    jpeg_mem_dest(&c, &jpeg, &jpegSize);
    c.image_width = JDIMENSION(sw), c.image_height = JDIMENSION(sh);
    c.input_components = 3, c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(size_t(sw) * 3);
    for (int x = 0; x < sw; ++x) row[size_t(x) * 3 + (x < w / 2 ? 0 : 2)] = 0xFF;
    for (int y = 0; y < sh; ++y) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    const std::string stream(reinterpret_cast<const char*>(jpeg), jpegSize);
    free(jpeg);

    std::string b = {'I', 'I', 42, 0, 8, 0, 0, 0};
    auto u16 = [&](uint32_t v) { b += char(v & 0xFF), b += char((v >> 8) & 0xFF); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    // Directory entries: tag, type (3 short, 4 long), count, value.
    constexpr uint32_t kEntries = 14;
    // The directory ends at 8 + 2 + 14 * 12 + 4 = 182; three 16-bit depths fill 6 bytes, so the
    // stream starts at 188.
    const uint32_t bitsAt = 8 + 2 + kEntries * 12 + 4, streamAt = bitsAt + 6;
    const uint32_t size = uint32_t(stream.size());
    const uint32_t striped[kEntries][4] = {
        {256, 4, 1, uint32_t(w)}, {257, 4, 1, uint32_t(h)}, {258, 3, 3, bitsAt}, {259, 3, 1, 6},
        {262, 3, 1, 6},           {273, 4, 1, streamAt},    {277, 3, 1, 3},      {278, 4, 1, uint32_t(h)},
        {279, 4, 1, size},        {284, 3, 1, 1},           {512, 3, 1, 1},      {513, 4, 1, streamAt},
        {514, 4, 1, size},        {530, 3, 2, 2 | 2 << 16}};
    const uint32_t tiles[kEntries][4] = {
        {256, 4, 1, uint32_t(w)},  {257, 4, 1, uint32_t(h)}, {258, 3, 3, bitsAt},       {259, 3, 1, 6},
        {262, 3, 1, 6},            {277, 3, 1, 3},           {284, 3, 1, 1},            {322, 4, 1, uint32_t(sw)},
        {323, 4, 1, uint32_t(sh)}, {324, 4, 1, streamAt},    {325, 4, 1, size},         {512, 3, 1, 1},
        {513, 4, 1, streamAt},     {514, 4, 1, size}};
    const auto& entries = tiled ? tiles : striped;
    u16(kEntries);
    for (const auto& e : entries) {
        u16(e[0]), u16(e[1]), u32(e[2]);
        // A single short sits in the low half of the 4-byte value field. Two shorts arrive packed
        // in one number; three don't fit, so tag 258 gives an offset.
        if (e[1] == 3 && e[2] == 1) u16(e[3]), u16(0);
        else u32(e[3]);
    }
    u32(0);
    u16(8), u16(8), u16(8);
    return b + stream;
}
