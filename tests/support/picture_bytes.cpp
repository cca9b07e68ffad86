#include "tests/support/picture_bytes.h"

#include <cstdint>

std::string BmpFileBytes(int w, int h) {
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
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b[54 + size_t(y) * stride + size_t(x) * 3 + (x < w / 2 ? 2 : 0)] = char(0xFF);
    return b;
}

std::string BareWmfBytes() {
    std::string b;
    auto u16 = [&](int v) { b += char(v & 0xFF), b += char((v >> 8) & 0xFF); };
    auto u32 = [&](uint32_t v) { u16(int(v & 0xFFFF)), u16(int(v >> 16)); };
    u16(1), u16(9), u16(0x300), u32(9 + 7 + 3), u16(0), u32(7), u16(0);
    u32(7), u16(0x041B), u16(100), u16(200), u16(0), u16(0);
    u32(3), u16(0);
    return b;
}
