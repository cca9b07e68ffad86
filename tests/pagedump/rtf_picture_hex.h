// A small test picture for RTF documents: the hex digits of a 24-bit
// device-independent bitmap (\dibitmap0) of the given size, white with its
// leftmost columns black, so that a picture of the page shows which way the
// picture stands.
#pragma once
#include <cstdint>
#include <string>

inline std::string BlackEdgedDibHex(int width, int height, int blackColumns) {
    const int stride = (width * 3 + 3) & ~3;
    const int32_t header[10] = {40, width, height, 1 | (24 << 16), 0, stride * height, 0, 0, 0, 0};
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    auto put = [&](uint8_t b) { hex += std::string{kDigits[b >> 4], kDigits[b & 15]}; };
    for (int32_t word : header)
        for (int k = 0; k < 4; ++k) put(uint8_t(uint32_t(word) >> (8 * k)));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < stride; ++x) put(x < blackColumns * 3 || x >= width * 3 ? 0 : 0xFF);
    return hex;
}
