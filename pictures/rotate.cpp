/*
 * Turns a picture's bitmap into a newly made buffer and hands that buffer to the picture in
 * exchange for the old bits. RotateImage picks the path: multiples of 90 go to the routine for the
 * depth, which TurnInto supplies with a buffer and a QuarterMove, and other angles go to
 * RotateByAngle, which walks the destination and looks up a source pixel for each place. Stored
 * rows run bottom to top while the geometry counts y downwards, hence the recurring H - 1 - y.
 * TakeBits must come last, because the loops still read the old bits, stride and size.
 */
#include "pictures/rotate.h"

#include <cmath>
#include <cstring>

#include "base/memory.h"
#include "pictures/picture_handle.h"

namespace {

// Reads and writes one pixel as a raw value: the leftmost pixel sits in the highest bits of a
// byte, and wider pixels have their low byte first. Neither method checks x, and any depth not
// listed is handled as 32 bits, so callers check the depth first.
struct PixelAccess {
    int bpp;
    uint32_t Get(const uint8_t* row, int32_t x) const {
        switch (bpp) {
        // For x = 10 this takes byte 1 and shifts by 7 - 2 = 5.
        case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
        case 4: return (x & 1) ? row[x >> 1] & 15u : uint32_t(row[x >> 1] >> 4);
        case 8: return row[x];
        case 16: return uint32_t(row[2 * x] | row[2 * x + 1] << 8);
        case 24: return uint32_t(row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16);
        // The top byte is widened before the shift; as a plain int, a value of 128 or more would
        // be shifted into the sign bit.
        default: return uint32_t(row[4 * x] | row[4 * x + 1] << 8 | row[4 * x + 2] << 16 | uint32_t(row[4 * x + 3]) << 24);
        }
    }
    void Set(uint8_t* row, int32_t x, uint32_t v) const {
        switch (bpp) {
        case 1: {
            // Only the masked bit changes, so the other seven pixels in the byte survive; x = 10
            // gives the mask 0x20.
            uint8_t m = uint8_t(0x80 >> (x & 7));
            row[x >> 3] = v ? uint8_t(row[x >> 3] | m) : uint8_t(row[x >> 3] & ~m);
            break;
        }
        case 4: {
            uint8_t& b = row[x >> 1];
            b = (x & 1) ? uint8_t((b & 0xF0) | (v & 15)) : uint8_t((b & 0x0F) | (v & 15) << 4);
            break;
        }
        case 8: row[x] = uint8_t(v); break;
        case 16: row[2 * x] = uint8_t(v), row[2 * x + 1] = uint8_t(v >> 8); break;
        case 24: row[3 * x] = uint8_t(v), row[3 * x + 1] = uint8_t(v >> 8), row[3 * x + 2] = uint8_t(v >> 16); break;
        default:
            row[4 * x] = uint8_t(v), row[4 * x + 1] = uint8_t(v >> 8), row[4 * x + 2] = uint8_t(v >> 16);
            row[4 * x + 3] = uint8_t(v >> 24);
        }
    }
};

bool KnownDepth(int bpp) { return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32; }

uint8_t* NewBits(int32_t width, int32_t height, int bpp, uint32_t* stride) {
    *stride = PictureRowStride(width, bpp);
    // The product is formed in 64 bits so that it can't wrap before it is compared with the limit.
    if (!*stride || height <= 0 || uint64_t(*stride) * uint32_t(height) > kMaxDecodedPictureBytes) return nullptr;
    // The buffer has to start as zeros, because the 4-bit turn ORs its nibbles into it; kMemNoZero
    // must not be passed here.
    return static_cast<uint8_t*>(AllocMem(*stride * uint32_t(height)));
}

// The picture takes ownership of bits and its old buffer is freed, so no pointer into the old rows
// may be used afterwards.
void TakeBits(PictureHandle* p, uint8_t* bits, int32_t width, int32_t height, uint32_t stride) {
    FreeMem(p->bits);
    p->bits = bits;
    p->header.biWidth = width;
    p->header.biHeight = height;
    p->stride = uint16_t(stride);
    p->bitsSize = int32_t(stride * uint32_t(height));
    p->header.biSizeImage = uint32_t(p->bitsSize);
}

// 16.16 fixed point, cut towards zero: 0.70710678 becomes 46340 and -0.5 becomes -32768.
int32_t Fixed(double v) { return int32_t(v * 65536.0); }

// A linear map takes a rectangle's extremes at its corners, so turning the four corners is enough.
// The first corner sets all four results, which therefore need no starting values.
void TransformedBounds(const Transform2D& t, double left, double top, double right, double bottom, double* minx, double* miny,
            double* maxx, double* maxy) {
    const double xs[4] = {left, right, right, left}, ys[4] = {top, top, bottom, bottom};
    for (int i = 0; i < 4; ++i) {
        double x, y;
        TransformPoint2D(t, xs[i], ys[i], &x, &y);
        if (i == 0 || x < *minx) *minx = x;
        if (i == 0 || x > *maxx) *maxx = x;
        if (i == 0 || y < *miny) *miny = y;
        if (i == 0 || y > *maxy) *maxy = y;
    }
}

}  // namespace

void TransformPoint2D(const Transform2D& t, double x, double y, double* outX, double* outY) {
    *outX = x * t.m[0] + y * t.m[2];
    *outY = x * t.m[1] + y * t.m[3];
}

uint32_t PaletteIndexForColour(const uint8_t* palette, int bpp, uint32_t colour, uint32_t entries) {
    // A flagged index is returned as it is, at any depth and without comparing it with the number
    // of entries.
    if (colour & kFillPaletteIndex) return colour & 0xFF;
    // Red and blue change places to match palette entries, which are stored blue, green, red:
    // 0x0000FF becomes 0xFF0000.
    const uint32_t rgb = (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
    // For example, rgb 0xFF8000 at 16 bits gives 0x7C00 for red, 0x0200 for green and 0 for blue,
    // together 0x7E00.
    if (bpp > 8) {
        // At 16 bits the word holds 5-5-5 fields; at 32 bits the fourth byte is 0.
        if (bpp == 16) return (rgb >> 9 & 0x7C00) | (rgb >> 6 & 0x03E0) | (rgb >> 3 & 0x1F);
        return rgb;
    }
    if (!palette) return 0;
    // Only the entries the palette has: it may hold fewer than the depth allows.
    const uint32_t n = entries < (1u << bpp) ? entries : 1u << bpp;
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t* e = palette + 4 * i;
        if ((uint32_t(e[2]) << 16 | uint32_t(e[1]) << 8 | e[0]) == rgb) return i;
    }
    // With no entries both loops are skipped and the answer is index 0.
    uint32_t best = 0;
    int64_t bestDistance = INT64_MAX;
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t* e = palette + 4 * i;
        int dr = int(rgb >> 16) - e[2], dg = int(rgb >> 8 & 0xFF) - e[1], db = int(rgb & 0xFF) - e[0];
        int64_t d = int64_t(dr) * dr + int64_t(dg) * dg + int64_t(db) * db;
        // The strict comparison keeps the lowest index when two entries are equally near.
        if (d < bestDistance) bestDistance = d, best = i;
    }
    return best;
}

namespace {

// Where picture pixel (x, y) of a W x H picture goes in a quarter turn
// (y down; the bits hold picture row y as stored row H - 1 - y).
struct QuarterMove {
    // The turn, which is 90, 180 or otherwise taken as 270, and the size of the picture before it.
    int32_t a, W, H;
    void To(int32_t x, int32_t y, int32_t* dx, int32_t* dy) const {
        // With W = 3 and H = 2, the top right pixel (2, 0) goes to (0, 0) at 90, to (0, 1) at 180
        // and to (1, 2) at 270.
        if (a == 90) {
            *dx = y, *dy = W - 1 - x;
        } else if (a == 180) {
            *dx = W - 1 - x, *dy = H - 1 - y;
        } else {
            *dx = H - 1 - y, *dy = x;
        }
    }
};

// The turned bits of a picture, made by `move` (new width, height, stride
// and buffer given), then handed to the picture. 0 when the buffer cannot
// be made; 1 with nothing moved for a whole turn.
template <typename Move>
int TurnInto(PictureHandle* p, int32_t angle, Move move) {
    // The remainder keeps the sign of the angle, so 360 is added before the second one: -90
    // becomes 270 and 450 becomes 90.
    const int32_t a = ((angle % 360) + 360) % 360;
    if (a == 0) return 1;
    const int32_t W = p->header.biWidth, H = p->header.biHeight;
    const int32_t nw = a == 180 ? W : H, nh = a == 180 ? H : W;
    uint32_t stride;
    uint8_t* out = NewBits(nw, nh, p->header.biBitCount, &stride);
    if (!out) return 0;
    // The header still describes the old picture during the move, so p's stride and size match the
    // rows being read.
    move(QuarterMove{a, W, H}, out, stride, nh);
    TakeBits(p, out, nw, nh, stride);
    return 1;
}

// The table is filled on the first call; 0xB0 (10110000) gives 0x0D (00001101).
uint8_t ReverseBits(uint8_t v) {
    static uint8_t table[256];
    static bool made = false;
    if (!made) {
        for (int i = 0; i < 256; ++i) {
            uint8_t r = 0;
            for (int k = 0; k < 8; ++k) r = uint8_t(r | (((i >> k) & 1) << (7 - k)));
            table[i] = r;
        }
        made = true;
    }
    return table[v];
}

// A half turn at 1 bit: every row's bytes reversed bit by bit, then moved
// left by the padding bits the reversal brought to the front.
void HalfTurn1Bit(const PictureHandle* p, uint8_t* out, uint32_t stride) {
    const int32_t W = p->header.biWidth, H = p->header.biHeight;
    // A width of 10 gives 2 bytes and a shift of 6; the outer remainder turns the 8 of a width
    // divisible by 8 into 0.
    const uint32_t bytes = uint32_t(W + 7) / 8, shift = uint32_t((8 - W % 8) % 8);
    for (int32_t s = 0; s < H; ++s) {
        const uint8_t* src = p->bits + size_t(s) * p->stride;
        uint8_t* dst = out + size_t(H - 1 - s) * stride;
        for (uint32_t i = 0; i < bytes; ++i) dst[i] = ReverseBits(src[bytes - 1 - i]);
        // At width 10 the reversed row begins with 6 padding bits, then pixels 9 to 0. Working
        // left to right, each byte takes its low bits from a following byte that has not been
        // shifted yet.
        if (shift) {
            for (uint32_t i = 0; i < bytes; ++i)
                dst[i] = uint8_t(dst[i] << shift | (i + 1 < bytes ? dst[i + 1] >> (8 - shift) : 0));
        }
    }
}

// A quarter turn (90) at 1 bit by 8 x 8 blocks: the eight bytes of one
// byte column of eight source rows, transposed, are eight bytes of one byte
// column of the turned picture. Blocks at the right and bottom edges are
// cut to their valid bits.
void QuarterTurn1Bit(const PictureHandle* p, uint8_t* out, uint32_t stride, int32_t nh) {
    const int32_t W = p->header.biWidth, H = p->header.biHeight;
    for (int32_t y0 = 0; y0 < H; y0 += 8) {
        for (int32_t x0 = 0; x0 < W; x0 += 8) {
            uint8_t block[8] = {};
            // Rows below the bottom edge are not read; their bytes stay 0 and end up as padding
            // bits in the turned row.
            for (int32_t i = 0; i < 8 && y0 + i < H; ++i) block[i] = p->bits[size_t(H - 1 - y0 - i) * p->stride + size_t(x0 / 8)];
            for (int32_t j = 0; j < 8 && x0 + j < W; ++j) {
                uint8_t t = 0;
                // Pixel j of source row i moves from bit 7 - j to bit 7 - i. As nh equals W here,
                // the stored row below works out as x0 + j.
                for (int32_t i = 0; i < 8 && y0 + i < H; ++i) t = uint8_t(t | ((block[i] >> (7 - j)) & 1) << (7 - i));
                // Turned row W - 1 - x, byte column y0 / 8.
                out[size_t(nh - 1 - (W - 1 - (x0 + j))) * stride + size_t(y0 / 8)] = t;
            }
        }
    }
}

}  // namespace

int RotateQuarter1Bit(PictureHandle* p, int32_t angle) {
    const int32_t a = ((angle % 360) + 360) % 360;
    // QuarterTurn1Bit can only do 90, so 270 is made of two turns, the second run only if the
    // first succeeded.
    if (a == 270) return RotateQuarter1Bit(p, 90) && RotateQuarter1Bit(p, 180);
    return TurnInto(p, angle, [&](const QuarterMove& m, uint8_t* out, uint32_t stride, int32_t nh) {
        // Only 90 and 180 get here: TurnInto returns early for a whole turn, and 270 was split
        // above.
        if (m.a == 180) {
            HalfTurn1Bit(p, out, stride);
        } else {
            QuarterTurn1Bit(p, out, stride, nh);
        }
    });
}

int RotateQuarter4Bit(PictureHandle* p, int32_t angle) {
    return TurnInto(p, angle, [&](const QuarterMove& m, uint8_t* out, uint32_t stride, int32_t nh) {
        for (int32_t y = 0; y < m.H; ++y) {
            const uint8_t* src = p->bits + size_t(m.H - 1 - y) * p->stride;
            for (int32_t x = 0; x < m.W; ++x) {
                const uint8_t v = (x & 1) ? src[x >> 1] & 15 : src[x >> 1] >> 4;
                int32_t dx, dy;
                m.To(x, y, &dx, &dy);
                uint8_t& b = out[size_t(nh - 1 - dy) * stride + size_t(dx >> 1)];
                // An even dx is the high nibble. Two source pixels from different rows can share
                // this byte, so each is ORed in beside the other.
                b = (dx & 1) ? uint8_t(b | v) : uint8_t(b | v << 4);
            }
        }
    });
}

namespace {

// Pixels of whole bytes (1 to 4 each) moved one by one.
int TurnWholePixels(PictureHandle* p, int32_t angle, size_t n) {
    // n must be the pixel size in bytes, since it scales both the source and the destination
    // offset.
    return TurnInto(p, angle, [&](const QuarterMove& m, uint8_t* out, uint32_t stride, int32_t nh) {
        for (int32_t y = 0; y < m.H; ++y) {
            const uint8_t* src = p->bits + size_t(m.H - 1 - y) * p->stride;
            for (int32_t x = 0; x < m.W; ++x) {
                int32_t dx, dy;
                m.To(x, y, &dx, &dy);
                std::memcpy(out + size_t(nh - 1 - dy) * stride + n * size_t(dx), src + n * size_t(x), n);
            }
        }
    });
}

}  // namespace

int RotateQuarter8Bit(PictureHandle* p, int32_t angle) { return TurnWholePixels(p, angle, 1); }

int RotateQuarterBytes(PictureHandle* p, int32_t angle) { return TurnWholePixels(p, angle, size_t(p->header.biBitCount / 8)); }

// G must be the inverse of F: F gives the size of the turned picture, G leads from its pixels back
// to the source. The clip limits which source pixels are used; one that leaves nothing of the
// picture gives 0.
int RotateByAngle(PictureHandle* p, const Transform2D& F, const Transform2D& G, uint32_t fillColour, const RECT* clip) {
    const int bpp = p->header.biBitCount;
    if (!KnownDepth(bpp) || !p->bits) return 0;
    const int32_t W = p->header.biWidth, H = p->header.biHeight;
    RECT r = {0, 0, W, H};
    if (clip) {
        r.left = clip->left > r.left ? clip->left : r.left;
        r.top = clip->top > r.top ? clip->top : r.top;
        r.right = clip->right < r.right ? clip->right : r.right;
        r.bottom = clip->bottom < r.bottom ? clip->bottom : r.bottom;
        if (r.left >= r.right || r.top >= r.bottom) return 0;
    }
    double minx, miny, maxx, maxy;
    TransformedBounds(F, r.left, r.top, r.right, r.bottom, &minx, &miny, &maxx, &maxy);
    const int32_t nw = int32_t(maxx - minx + 0.5), nh = int32_t(maxy - miny + 0.5);
    uint32_t stride;
    uint8_t* out = NewBits(nw, nh, bpp, &stride);
    if (!out) return 0;
    // Three corners of the box taken back into the source: bottom right, bottom left and top left.
    // Their differences give the source step for one pixel to the right (ux, uy) and for one row
    // up (vx, vy), upwards because row 0 of the buffer is the bottom one.
    double ax, ay, bx, by, cx, cy;
    TransformPoint2D(G, maxx, maxy, &ax, &ay);
    TransformPoint2D(G, minx, maxy, &bx, &by);
    TransformPoint2D(G, minx, miny, &cx, &cy);
    const double ux = (ax - bx) / (maxx - minx), uy = (ay - by) / (maxx - minx);
    const double vx = (cx - bx) / (maxy - miny), vy = (cy - by) / (maxy - miny);
    const int32_t dxp = Fixed(ux), dyp = Fixed(uy), dxr = Fixed(vx), dyr = Fixed(vy);
    const double fx = int32_t(minx + 0.5) - minx, fy = int32_t(maxy + 0.5) - maxy;
    double minx2, miny2, maxx2, maxy2, qx, qy;
    // The starting point comes from a box around the pixel positions 0 to W - 1 and 0 to H - 1,
    // not around the edges that gave the size.
    TransformedBounds(F, 0, 0, W - 1, H - 1, &minx2, &miny2, &maxx2, &maxy2);
    TransformPoint2D(G, minx2, maxy2, &qx, &qy);
    const int32_t X0 = Fixed(vx * fy + qx), Y0 = Fixed(vy * fy + qy);
    // The added half pixel makes the later shift by 16 choose the nearest source pixel instead of
    // the one below.
    const int32_t ox = Fixed(ux * fx + 0.5), oy = Fixed(uy * fx + 0.5);
    // Held in 64 bits, because an edge of 32768 times 65536 no longer fits in 32.
    const int64_t limX = int64_t(r.right) * 65536, limY = int64_t(r.bottom) * 65536;
    const int64_t lowX = int64_t(r.left) * 65536, lowY = int64_t(r.top) * 65536;
    const PixelAccess px{bpp};
    uint32_t fill = PaletteIndexForColour(p->palette, bpp, fillColour, p->paletteCount > 0 ? uint32_t(p->paletteCount) : 0);
    if (bpp == 1 && fill) fill = 1;
    // This replaces the value found above, so at these depths a flagged index is read as a colour
    // by its low three bytes.
    if (bpp == 24 || bpp == 32) {
        // Blue, green, red bytes of the fill colour.
        const uint32_t c = fillColour & 0xFFFFFF;
        fill = (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
    }
    for (int32_t j = 0; j < nh; ++j) {
        uint8_t* row = out + size_t(j) * stride;
        // Each row's start is worked out from j afresh, so the additions made along one row don't
        // carry into the next.
        int64_t X = int64_t(X0) + int64_t(j) * dxr + ox, Y = int64_t(Y0) + int64_t(j) * dyr + oy;
        for (int32_t i = 0; i < nw; ++i, X += dxp, Y += dyp) {
            // Testing before the shift keeps sx and sy inside the clipped rectangle, and so inside
            // the stored rows; left and top are included, right and bottom are not.
            if (X >= lowX && X < limX && Y >= lowY && Y < limY) {
                const int32_t sx = int32_t(X >> 16), sy = int32_t(Y >> 16);
                px.Set(row, i, px.Get(p->bits + size_t(H - 1 - sy) * p->stride, sx));
            } else {
                px.Set(row, i, fill);
            }
        }
    }
    TakeBits(p, out, nw, nh, stride);
    return 1;
}

int RotateImage(PictureHandle* p, int32_t angle, uint32_t fillColour) {
    // Negative multiples of 90 also leave remainder 0 and take the exact path, where fillColour
    // isn't used.
    if (angle % 90 != 0) {
        const double t = angle / 180.0 * 3.14159265358979323846;
        const double c = std::cos(t), s = std::sin(t);
        // The point (1, 0) goes to (c, -s); as y counts downwards, a positive angle lifts it,
        // which is counter-clockwise on the screen.
        const Transform2D forward = {{c, -s, s, c}};
        // The inverse of a pure rotation is its transpose, so only the signs of s change.
        const Transform2D inverse = {{c, s, -s, c}};
        return RotateByAngle(p, forward, inverse, fillColour, nullptr);
    }
    // RotateByAngle makes this test itself, but the quarter turns read the bits without one.
    if (!p->bits) return 0;
    switch (p->header.biBitCount) {
    case 1: return RotateQuarter1Bit(p, angle);
    case 4: return RotateQuarter4Bit(p, angle);
    case 8: return RotateQuarter8Bit(p, angle);
    case 16: case 24: case 32: return RotateQuarterBytes(p, angle);
    default: return 0;
    }
}
