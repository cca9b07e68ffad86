#include "tests/support/metafile_render.h"

#include <windows.h>

#include <gd.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/memory_stream.h"
#include "pictures/metafile.h"
#include "pictures/mf_player.h"
#include "pictures/mf_raster_device.h"

namespace {

uint32_t CountRecords(const std::vector<uint8_t>& b) {
    size_t at = 0;
    if (b.size() >= 4 && (b[0] | b[1] << 8 | b[2] << 16 | uint32_t(b[3]) << 24) == kPlaceableKey) at = 22;
    at += 18;
    uint32_t n = 0;
    while (at + 6 <= b.size()) {
        const uint32_t size = b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
        const uint16_t function = uint16_t(b[at + 4] | b[at + 5] << 8);
        ++n;
        if (size < 3 || (size == 3 && function == 0)) break;
        if (uint64_t(size) * 2 > b.size() - at) break;
        at += size_t(size) * 2;
    }
    return n;
}

}  // namespace

bool MetafileMapping(const std::vector<uint8_t>& bytes, const float* deviceBounds, double logical[4],
                     double windowDevice[4]) {
    // The mapping the records set up: the last window, viewport and mapping mode seen.
    bool placeable = bytes.size() >= 22 && (bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t(bytes[3]) << 24) == kPlaceableKey;
    const uint16_t inch = placeable ? uint16_t(bytes[14] | bytes[15] << 8) : 0;
    int mode = placeable ? 9 : 1;
    bool window = false;
    double orgX = 0, orgY = 0, extX = 1024, extY = 1024, vpX = 1024, vpY = 1024;
    size_t at = (placeable ? 22 : 0) + 18;
    while (at + 6 <= bytes.size()) {
        const uint32_t size = bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
        const uint16_t function = uint16_t(bytes[at + 4] | bytes[at + 5] << 8);
        if (size < 3 || (size == 3 && function == 0) || uint64_t(size) * 2 > bytes.size() - at) break;
        auto word = [&](int i) { return double(int16_t(bytes[at + 6 + 2 * i] | bytes[at + 7 + 2 * i] << 8)); };
        if (size >= 4 && function == 0x0103) mode = int(word(0));
        if (size >= 5 && function == 0x020B) orgX = word(1), orgY = word(0);
        if (size >= 5 && function == 0x020C) extX = word(1), extY = word(0), window = true;
        if (size >= 5 && function == 0x020E) vpX = word(1), vpY = word(0);
        at += size_t(size) * 2;
    }
    double px = 1, py = 1;
    if (mode == 9) px = py = 72.0 / (inch ? inch : 72);
    if ((mode == 7 || mode == 8) && extX && extY) {
        px = vpX / extX, py = vpY / extY;
        if (mode == 8) {
            const double m = std::min(std::fabs(px), std::fabs(py));
            px = std::copysign(m, px), py = std::copysign(m, py);
        }
    }
    logical[0] = deviceBounds[0] / px + orgX, logical[2] = deviceBounds[2] / px + orgX;
    logical[1] = deviceBounds[1] / py + orgY, logical[3] = deviceBounds[3] / py + orgY;
    windowDevice[0] = std::min(0.0, extX * px), windowDevice[2] = std::max(0.0, extX * px);
    windowDevice[1] = std::min(0.0, extY * py), windowDevice[3] = std::max(0.0, extY * py);
    return window;
}

MetafileRender RenderMetafile(const std::vector<uint8_t>& bytes, uint32_t maxPixels, int32_t forceWidth,
                              int32_t forceHeight, const float* playBounds) {
    MetafileRender out;
    out.records = CountRecords(bytes);
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t0);
    MemoryReader reader(bytes.data(), int32_t(bytes.size()));
    MetafilePlayer* player = nullptr;
    out.error = OpenMetafileReader(&player, kPlayerLenient, &reader);
    if (!out.error) out.error = ScanMetafile(player, 0, out.bounds);
    if (!out.error) out.error = GetMetafileSize(player, &out.sizeX, &out.sizeY, 72, 72);
    if (!out.error && (out.sizeX <= 0 || out.sizeY <= 0) && !forceWidth) out.error = -1;
    if (!out.error) {
        double w = forceWidth ? forceWidth : out.sizeX, h = forceHeight ? forceHeight : out.sizeY;
        if (w * h > maxPixels) {
            const double k = std::sqrt(maxPixels / (w * h));
            w = std::max(1.0, std::floor(w * k));
            h = std::max(1.0, std::floor(h * k));
        }
        RasterDeviceState* device = RasterDevice(player);
        device->width = uint32_t(w);
        device->height = uint32_t(h);
        std::copy(playBounds ? playBounds : out.bounds, (playBounds ? playBounds : out.bounds) + 4, device->bounds);
        float played[4];
        out.error = PlayMetafile(player, 0, playBounds ? played : device->bounds);
        if (!out.error && device->result) {
            gdImagePtr canvas = device->result;
            out.image.width = canvas->sx;
            out.image.height = canvas->sy;
            out.image.pixels.resize(size_t(canvas->sx) * canvas->sy);
            for (int y = 0; y < canvas->sy; ++y)
                for (int x = 0; x < canvas->sx; ++x)
                    out.image.pixels[size_t(y) * canvas->sx + x] = uint32_t(canvas->tpixels[y][x]) & 0xFFFFFF;
            ReleaseRasterResult(canvas);
            device->result = nullptr;
        }
    }
    if (player) out.peakMB = double(player->list->peakBytes) / (1024.0 * 1024.0);
    DestroyMetafilePlayer(player);
    QueryPerformanceCounter(&t1);
    out.ms = double(t1.QuadPart - t0.QuadPart) * 1000.0 / double(f.QuadPart);
    return out;
}

RgbImage RenderMetafileBySystem(const std::vector<uint8_t>& bytes, const MetafileRender& ours) {
    RgbImage img;
    if (ours.image.width <= 0) return img;
    MemoryReader reader(bytes.data(), int32_t(bytes.size()));
    double logical[4], device[4];
    RECT bounds;
    MetafileMapping(bytes, ours.bounds, logical, device);
    bounds.left = LONG(std::lround(logical[0])), bounds.top = LONG(std::lround(logical[1]));
    bounds.right = LONG(std::lround(logical[2])), bounds.bottom = LONG(std::lround(logical[3]));
    RECT rect = {0, 0, ours.image.width, ours.image.height};
    HMETAFILE hmf = nullptr;
    HANDLE dib = ScaleMetafileIntoRect(&reader, 0, nullptr, &hmf, &rect, &bounds, true, 0);
    if (hmf) DeleteMetaFile(hmf);
    if (!dib) return img;
    const auto* bi = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
    if (bi) {
        const int32_t w = bi->biWidth, h = std::abs(bi->biHeight);
        const int bpp = bi->biBitCount;
        uint32_t paletteBytes = bi->biClrUsed ? bi->biClrUsed * 4 : (bpp <= 8 ? (4u << bpp) : 0);
        if (bi->biCompression == BI_BITFIELDS) paletteBytes = 12;
        const uint8_t* bits = reinterpret_cast<const uint8_t*>(bi) + bi->biSize + paletteBytes;
        const uint32_t stride = (uint32_t(w) * bpp + 31) / 32 * 4;
        img.width = w, img.height = h;
        img.pixels.assign(size_t(w) * h, 0);
        for (int32_t y = 0; y < h; ++y) {
            const uint8_t* row = bits + size_t(bi->biHeight > 0 ? h - 1 - y : y) * stride;
            for (int32_t x = 0; x < w; ++x) {
                uint32_t v = 0;
                if (bpp == 32) v = uint32_t(row[4 * x + 2] << 16 | row[4 * x + 1] << 8 | row[4 * x]);
                if (bpp == 24) v = uint32_t(row[3 * x + 2] << 16 | row[3 * x + 1] << 8 | row[3 * x]);
                if (bpp == 16) {
                    const uint32_t p = uint32_t(row[2 * x] | row[2 * x + 1] << 8);
                    v = ((p >> 11) & 31) << 19 | ((p >> 5) & 63) << 10 | (p & 31) << 3;
                }
                img.pixels[size_t(y) * w + x] = v;
            }
        }
        GlobalUnlock(dib);
    }
    GlobalFree(dib);
    return img;
}

double ShareOff(const RgbImage& a, const RgbImage& b) {
    if (a.width != b.width || a.height != b.height || a.pixels.empty()) return 1.0;
    size_t off = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        for (int k = 0; k < 3; ++k) {
            const int d = int((a.pixels[i] >> (8 * k)) & 0xFF) - int((b.pixels[i] >> (8 * k)) & 0xFF);
            if (d > 64 || d < -64) {
                ++off;
                break;
            }
        }
    }
    return double(off) / double(a.pixels.size());
}

bool SavePng(const RgbImage& image, const std::wstring& path) {
    if (image.width <= 0 || image.height <= 0) return false;
    std::vector<uint8_t> rgb(size_t(image.width) * image.height * 3);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        rgb[3 * i] = uint8_t(image.pixels[i] >> 16), rgb[3 * i + 1] = uint8_t(image.pixels[i] >> 8);
        rgb[3 * i + 2] = uint8_t(image.pixels[i]);
    }
    png_image png = {};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    png.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, rgb.data(), 0, nullptr)) return false;
    std::vector<uint8_t> data(size);
    if (!png_image_write_to_memory(&png, data.data(), &size, 0, rgb.data(), 0, nullptr)) return false;
    FILE* f = _wfopen(path.c_str(), L"wb");
    if (!f) return false;
    const bool ok = fwrite(data.data(), 1, size, f) == size;
    fclose(f);
    return ok;
}
