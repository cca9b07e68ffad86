#include "pictures/crop_scale.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "base/memory.h"
#include "pictures/picture_handle.h"
#include "pictures/raster_ops.h"

TransparentScaling transparentScaling = {0, 0};

namespace {

// A block of 32-bit values from AllocMem, freed with its owner.
struct ValueBlock {
    uint32_t* values = nullptr;
    explicit ValueBlock(uint64_t count) {
        if (count && count * 4 <= kMaxDecodedPictureBytes)
            values = static_cast<uint32_t*>(AllocMem(uint32_t(count * 4), kMemNoZero));
    }
    ~ValueBlock() { FreeMem(values); }
    ValueBlock(const ValueBlock&) = delete;
    ValueBlock& operator=(const ValueBlock&) = delete;
};

// Weights of one direction, computed once for every row or column.
struct FilterWeights {
    std::vector<int32_t> first;
    std::vector<int32_t> count;
    std::vector<double> weights;  // taps per destination index
    int32_t taps = 0;
};

FilterWeights MakeWeights(int32_t n, int32_t m, bool box) {
    FilterWeights f;
    const double a = box ? 0.5 : 1.0;
    const double s = double(m) / double(n);
    const double r = s < 1 ? a / s : a;
    const double t = s < 1 ? s : 1.0;
    f.taps = 2 * int32_t(std::ceil(r)) + 1;
    f.first.resize(size_t(m));
    f.count.resize(size_t(m));
    f.weights.assign(size_t(m) * size_t(f.taps), 0.0);
    for (int32_t j = 0; j < m; ++j) {
        const double c = j / s;
        int64_t first = int64_t(std::floor(c - r));
        int64_t last = int64_t(std::ceil(c + r));
        if (first < 0) first = 0;
        if (last > n - 1) last = n - 1;
        if (last - first + 1 > f.taps) {
            if (first < n) {
                ++first;
            } else {
                --last;
            }
        }
        if (last - first + 1 > f.taps) last = first + f.taps - 1;
        double* w = &f.weights[size_t(j) * size_t(f.taps)];
        double sum = 0;
        int32_t count = last >= first ? int32_t(last - first + 1) : 0;
        for (int32_t i = 0; i < count; ++i) {
            double x = (c - double(first + i)) * t;
            double v = box ? (std::fabs(x) <= a ? t : 0.0) : (std::fabs(x) < a ? t * (a - std::fabs(x)) : 0.0);
            w[i] = v;
            sum += v;
        }
        if (sum > 0)
            for (int32_t i = 0; i < count; ++i) w[i] /= sum;
        f.first[size_t(j)] = int32_t(first);
        f.count[size_t(j)] = count;
    }
    return f;
}

// One sample from a window of values step apart; a mask sample is all ones
// when any rounded channel is non-zero.
uint32_t Sample(const uint32_t* src, size_t step, const FilterWeights& f, int32_t j, bool mask) {
    const double* w = &f.weights[size_t(j) * size_t(f.taps)];
    const uint32_t* p = src + size_t(f.first[size_t(j)]) * step;
    double ch[3] = {0, 0, 0};
    for (int32_t i = 0; i < f.count[size_t(j)]; ++i, p += step)
        for (int k = 0; k < 3; ++k) ch[k] += w[i] * double((*p >> (8 * k)) & 0xFF);
    uint32_t out = 0;
    for (int k = 0; k < 3; ++k) {
        int v = int(ch[k] + 0.5);
        v = v < 0 ? 0 : v > 255 ? 255 : v;
        out |= uint32_t(v) << (8 * k);
    }
    if (mask) return out ? 0xFFFFFFFFu : 0;
    return out;
}

// Separable resampling of sw x sh values to dw x dh; false when memory is
// short.
bool Resample(const uint32_t* src, int32_t sw, int32_t sh, uint32_t* dst, int32_t dw, int32_t dh, bool box) {
    const FilterWeights fx = MakeWeights(sw, dw, box);
    const FilterWeights fy = MakeWeights(sh, dh, box);
    ValueBlock temp(uint64_t(dw) * uint64_t(sh));
    if (!temp.values) return false;
    for (int32_t y = 0; y < sh; ++y)
        for (int32_t x = 0; x < dw; ++x)
            temp.values[size_t(y) * dw + x] = Sample(src + size_t(y) * sw, 1, fx, x, box);
    for (int32_t y = 0; y < dh; ++y)
        for (int32_t x = 0; x < dw; ++x)
            dst[size_t(y) * dw + x] = Sample(temp.values + x, size_t(dw), fy, y, box);
    return true;
}

// For each of dstCount outputs the source offset it takes (nearest
// neighbour with an integer error accumulator).
std::vector<int32_t> NearestTable(int32_t srcCount, int32_t dstCount) {
    std::vector<int32_t> table(static_cast<size_t>(dstCount));
    if (srcCount >= dstCount) {
        const int32_t q = srcCount / dstCount, r = srcCount % dstCount;
        int32_t pos = 0, acc = 0;
        for (int32_t i = 0; i < dstCount; ++i) {
            table[size_t(i)] = pos;
            acc += r;
            if (acc > dstCount) {
                pos += q + 1;
                acc -= dstCount;
            } else {
                pos += q;
            }
        }
    } else {
        const int32_t q = dstCount / srcCount, r = dstCount % srcCount;
        int32_t filled = 0, acc = 0;
        for (int32_t s = 0; s < srcCount && filled < dstCount; ++s) {
            int32_t n = q;
            acc += r;
            if (acc > srcCount) {
                ++n;
                acc -= srcCount;
            }
            // The last source pixel takes up whatever is left.
            if (s == srcCount - 1) n = dstCount - filled;
            for (int32_t k = 0; k < n && filled < dstCount; ++k) table[size_t(filled++)] = s;
        }
    }
    return table;
}

int FastScale(PictureHandle* p, const RECT& src, int32_t W, int32_t H) {
    const int bpp = p->header.biBitCount;
    const uint32_t stride = PictureRowStride(W, bpp);
    if (!stride || uint64_t(stride) * uint32_t(H) > kMaxDecodedPictureBytes) return 0;
    auto* out = static_cast<uint8_t*>(AllocMem(stride * uint32_t(H)));
    if (!out) return 0;
    const int32_t ws = src.right - src.left + 1, hs = src.bottom - src.top + 1;
    const std::vector<int32_t> cols = NearestTable(ws, W);
    const std::vector<int32_t> rows = NearestTable(hs, H);
    const int32_t h = p->header.biHeight;
    const int bytes = bpp / 8;
    // Source rows from the rectangle's bottom row upwards in storage order.
    const int32_t baseRow = h - 1 - src.bottom;
    for (int32_t j = 0; j < H; ++j) {
        const uint8_t* s = p->bits + size_t(baseRow + rows[size_t(j)]) * p->stride;
        uint8_t* d = out + size_t(j) * stride;
        if (j > 0 && rows[size_t(j)] == rows[size_t(j - 1)]) {
            std::memcpy(d, d - stride, stride);
            continue;
        }
        for (int32_t i = 0; i < W; ++i) {
            const int32_t x = src.left + cols[size_t(i)];
            if (bpp == 1) {
                if ((s[x >> 3] >> (7 - (x & 7))) & 1) d[i >> 3] = uint8_t(d[i >> 3] | (0x80 >> (i & 7)));
            } else if (bpp == 4) {
                int v = (x & 1) ? s[x >> 1] & 15 : s[x >> 1] >> 4;
                d[i >> 1] = uint8_t(d[i >> 1] | ((i & 1) ? v : v << 4));
            } else {
                std::memcpy(d + size_t(i) * bytes, s + size_t(x) * bytes, size_t(bytes));
            }
        }
    }
    FreeMem(p->bits);
    p->bits = out;
    p->header.biWidth = W;
    p->header.biHeight = H;
    p->stride = uint16_t(stride);
    p->bitsSize = int32_t(stride * uint32_t(H));
    p->header.biSizeImage = uint32_t(p->bitsSize);
    return 1;
}

// The smooth way on a 32-bit bitmap; false sends the call to the fast way.
bool SmoothScale(PictureHandle* p, const RECT& src, int32_t W, int32_t H) {
    const int32_t w = p->header.biWidth, h = p->header.biHeight;
    const int32_t ws = src.right - src.left + 1, hs = src.bottom - src.top + 1;
    const uint32_t stride = PictureRowStride(W, 24);
    if (!stride || uint64_t(stride) * uint32_t(H) > kMaxDecodedPictureBytes ||
        uint64_t(W) * uint64_t(H) * 4 > kMaxDecodedPictureBytes)
        return false;
    const uint32_t* rows = reinterpret_cast<const uint32_t*>(p->bits);
    const int32_t baseRow = h - 1 - src.bottom;
    auto pixelAt = [&](int32_t y, int32_t x) { return rows[size_t(baseRow + y) * size_t(w) + size_t(src.left + x)]; };
    // A failure while the mask is made only drops the mask.
    ValueBlock mask(transparentScaling.flag ? uint64_t(W) * uint64_t(H) : 0);
    bool masked = false;
    if (transparentScaling.flag) {
        ValueBlock srcMask(uint64_t(ws) * uint64_t(hs));
        if (mask.values && srcMask.values) {
            for (int32_t y = 0; y < hs; ++y)
                for (int32_t x = 0; x < ws; ++x)
                    srcMask.values[size_t(y) * ws + x] =
                        (pixelAt(y, x) & 0xFFFFFF) == (transparentScaling.colour & 0xFFFFFF) ? 0xFFFFFFFFu : 0;
            masked = Resample(srcMask.values, ws, hs, mask.values, W, H, true);
        }
        transparentScaling.flag = 0;
    }
    const bool whole = ws == w && hs == h;
    ValueBlock copy(whole ? 0 : uint64_t(ws) * uint64_t(hs));
    ValueBlock result(uint64_t(W) * uint64_t(H));
    if (!result.values || (!whole && !copy.values)) return false;
    if (!whole) {
        for (int32_t y = 0; y < hs; ++y)
            for (int32_t x = 0; x < ws; ++x) copy.values[size_t(y) * ws + x] = pixelAt(y, x) | 0xFF000000u;
    }
    if (!Resample(whole ? rows : copy.values, ws, hs, result.values, W, H, false)) return false;
    auto* out = static_cast<uint8_t*>(AllocMem(stride * uint32_t(H), kMemNoZero));
    if (!out) return false;
    for (int32_t y = 0; y < H; ++y) {
        uint8_t* d = out + size_t(y) * stride;
        std::memset(d + size_t(W) * 3, 0, stride - size_t(W) * 3);
        for (int32_t x = 0; x < W; ++x, d += 3) {
            uint32_t v = result.values[size_t(y) * W + x];
            if (masked && mask.values[size_t(y) * W + x] == 0xFFFFFFFFu) v = transparentScaling.colour;
            d[0] = uint8_t(v), d[1] = uint8_t(v >> 8), d[2] = uint8_t(v >> 16);
        }
    }
    FreeMem(p->bits);
    p->bits = out;
    p->header.biWidth = W;
    p->header.biHeight = H;
    p->header.biBitCount = 24;
    p->stride = uint16_t(stride);
    p->bitsSize = int32_t(stride * uint32_t(H));
    p->header.biSizeImage = uint32_t(p->bitsSize);
    return true;
}

}  // namespace

int CropAndScaleImage(PictureHandle* p, const RECT* destination, RECT* source, int32_t, int nearest) {
    const int32_t W = destination->right - destination->left + 1;
    const int32_t H = destination->bottom - destination->top + 1;
    const int32_t w = p->header.biWidth, h = p->header.biHeight;
    if (!p->bits || w <= 0 || h <= 0 || W <= 0 || H <= 0) return 0;
    if (source->right > w - 1) source->right = w - 1;
    if (source->bottom > h - 1) source->bottom = h - 1;
    if (source->left < 0) source->left = 0;
    if (source->top < 0) source->top = 0;
    if (source->left > source->right || source->top > source->bottom) return 0;
    const RECT src = *source;
    if (p->header.biBitCount >= 2 && !nearest) {
        if (!ConvertPictureTo32Bit(p, 1)) return 0;
        if (SmoothScale(p, src, W, H)) return 1;
    }
    return FastScale(p, src, W, H);
}
