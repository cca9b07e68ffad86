/*
 * Reads a metafile from a stream into a Windows handle, turning it by quarter turns and cropping
 * it on the way by editing the coordinates inside its records, then plays it to a context or a
 * bitmap, or writes it back out. ReadMetafileStream is the centre: it parses the headers, has
 * ReadMetafileRecords load the records into a global block, has TransformMetafileRecords rewrite
 * that block in place, and only then makes the handle. The window origin and extent that result
 * travel through MetafileLink to DrawMetafileFile, which maps them onto the target rectangle. All
 * record positions and sizes count 16-bit words, so byte offsets are twice as large.
 */
#include "pictures/metafile.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "base/byte_order.h"
#include "base/memory.h"
#include "base/memory_stream.h"
#include "graphics/bitmaps.h"
#include "graphics/device_context.h"
#include "graphics/gfx_arith.h"
#include "pictures/metafile_player.h"
#include "graphics/metafile_record_check.h"
#include "pictures/metafile_codec.h"
#include "pictures/picture_convert.h"
#include "pictures/picture_dib.h"
#include "pictures/picture_handle.h"

namespace {

constexpr uint16_t kSetWindowOrg = 0x020B, kSetWindowExt = 0x020C, kDibStretchBlt = 0x0B41, kStretchDib = 0x0F43;
constexpr uint16_t kEscape = 0x0626, kSelectPalette = 0x0234, kRealizePalette = 0x0035;

// Loads each field from its byte offset in the 22-byte header. The struct cannot be filled by one
// copy of its own size, since alignment pads it to 24 bytes. The checksum is stored but not
// compared here.
void ParsePlaceable(const uint8_t* b, PlaceableHeader* h) {
    h->key = LoadU32(b);
    h->handle = LoadU16(b + 4);
    h->left = LoadI16(b + 6);
    h->top = LoadI16(b + 8);
    h->right = LoadI16(b + 10);
    h->bottom = LoadI16(b + 12);
    h->inch = LoadU16(b + 14);
    h->reserved = LoadU32(b + 16);
    h->checksum = LoadU16(b + 20);
}

// The 32-bit size sits at byte 6 in the data, while alignment puts it at byte 8 of the struct, so
// the fields are loaded one by one.
void ParseHeader(const uint8_t* b, MetafileHeader* h) {
    h->type = LoadU16(b);
    h->headerSize = LoadU16(b + 2);
    h->version = LoadU16(b + 4);
    h->mtSize = LoadU32(b + 6);
    h->objects = LoadU16(b + 10);
    h->maxRecord = LoadU32(b + 12);
    h->reserved = LoadU16(b + 16);
}

// The place the rewritten window origin goes: the caller's pair or the
// parameters of the last window-origin record.
struct OriginTarget {
    int32_t* caller = nullptr;
    uint8_t* record = nullptr;  // parameters y, x
    // A record, once set, takes precedence over the caller's pair, and its values are cut to 16
    // bits.
    void Set(int32_t x, int32_t y) {
        if (record) {
            StoreU16(record, uint16_t(y));
            StoreU16(record + 2, uint16_t(x));
        } else if (caller) {
            caller[0] = x;
            caller[1] = y;
        }
    }
    // With neither target set, x and y keep what they held, so the caller must initialise them.
    void Get(int32_t* x, int32_t* y) const {
        if (record) {
            *y = LoadI16(record);
            *x = LoadI16(record + 2);
        } else if (caller) {
            *x = caller[0];
            *y = caller[1];
        }
    }
};

// Takes x and y by separate pointers because some records store y first and others x first.
void TurnWords(uint8_t* px, uint8_t* py, uint32_t q, const int32_t o[2]) {
    int16_t x = LoadI16(px), y = LoadI16(py);
    TurnPoint(&x, &y, q, o);
    StoreU16(px, uint16_t(x));
    StoreU16(py, uint16_t(y));
}

// Rectangle parameters stored bottom, right, top, left.
void TurnRectWords(uint8_t* p, uint32_t q, const int32_t o[2]) {
    int16_t bottom = LoadI16(p), right = LoadI16(p + 2), top = LoadI16(p + 4), left = LoadI16(p + 6);
    // TurnRect also sorts the corners, so the words go back with left <= right and top <= bottom
    // even if they came in reversed.
    TurnRect(&left, &top, &right, &bottom, q, o);
    StoreU16(p, uint16_t(bottom));
    StoreU16(p + 2, uint16_t(right));
    StoreU16(p + 4, uint16_t(top));
    StoreU16(p + 6, uint16_t(left));
}

}  // namespace

// Turns the four corners about (0, 0) in fixed point, where 16384 stands for 1.0, and adds the
// smallest and largest results to (x, y). For w = 100, h = 50 and angle 9000 the corners become
// (0, 0), (0, 100), (-50, 100) and (-50, 0), so the bounds run from x - 50 to x and from y to y +
// 100.
void GetRotatedBoundsLocal(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t angle, RECT* out) {
    uint32_t a = angle % 36000;
    int32_t s, c;
    // Quarter turns take their factors from a table, so no floating-point rounding enters their
    // bounds.
    if (a % 9000 == 0) {
        static const int32_t kSin[4] = {0, 16384, 0, -16384}, kCos[4] = {16384, 0, -16384, 0};
        s = kSin[a / 9000];
        c = kCos[a / 9000];
    } else {
        double rad = double(a) / 100.0 * 3.14159265358979323846 / 180.0;
        s = int32_t(std::lround(std::sin(rad) * 16384));
        c = int32_t(std::lround(std::cos(rad) * 16384));
    }
    // Corners are relative to the box corner; the products below are formed in 64 bits, so a large
    // size times 16384 does not overflow, and the division truncates toward zero.
    int32_t cx[4] = {0, w, w, 0}, cy[4] = {0, 0, h, h};
    int32_t minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
    for (int i = 0; i < 4; ++i) {
        // The same sense as a quarter turn of a device context: (x, y) becomes (-y, x).
        int32_t rx = int32_t((int64_t(cx[i]) * c - int64_t(cy[i]) * s) / 16384);
        int32_t ry = int32_t((int64_t(cx[i]) * s + int64_t(cy[i]) * c) / 16384);
        if (rx < minX) minX = rx;
        if (rx > maxX) maxX = rx;
        if (ry < minY) minY = ry;
        if (ry > maxY) maxY = ry;
    }
    *out = {x + minX, y + minY, x + maxX, y + maxY};
}

// Moves the point so that the turn origin becomes (0, 0), then turns it; the origin is not added
// back. With origin (10, 20), the point (30, 25) becomes (20, 5) and for q = 1 ends as (-5, 20).
// The window origin has to be moved to match, which is what QuarterTurnOffset supplies. Results
// are kept in 16 bits.
void TurnPoint(int16_t* px, int16_t* py, uint32_t q, const int32_t o[2]) {
    int16_t x = int16_t(*px - o[0]), y = int16_t(*py - o[1]);
    switch (q) {
        case 1: *px = int16_t(-y); *py = x; break;
        case 2: *px = int16_t(-x); *py = int16_t(-y); break;
        case 3: *px = y; *py = int16_t(-x); break;
        // No turn still subtracts the origin, which is how a crop without rotation shifts the
        // records.
        default: *px = x; *py = y; break;
    }
}

// A turn changes which corner is the upper left one, so the pair is sorted afterwards. For q = 2
// and origin (0, 0), the box (0, 0)-(100, 50) turns into (0, 0)-(-100, -50) and is returned as
// (-100, -50)-(0, 0).
void TurnRect(int16_t* x1, int16_t* y1, int16_t* x2, int16_t* y2, uint32_t q, const int32_t o[2]) {
    TurnPoint(x1, y1, q, o);
    TurnPoint(x2, y2, q, o);
    if (*x2 < *x1) {
        int16_t t = *x1;
        *x1 = *x2;
        *x2 = t;
    }
    if (*y2 < *y1) {
        int16_t t = *y1;
        *y1 = *y2;
        *y2 = t;
    }
}

// Sets the point that becomes (0, 0) after the turn: the window origin moved inward by the left
// and top crop. The extent must be the uncropped one, as the crop values are shares of it: 2000
// units with a left crop of 2500 move the origin by 500. The result is computed afresh on each
// call, so it can be repeated when origin or extent changes.
void CropOffset(const MetafileCrop* crop, const int32_t extent[2], int32_t turnOrigin[2], int32_t x, int32_t y) {
    turnOrigin[0] = x;
    turnOrigin[1] = y;
    if (crop) {
        turnOrigin[0] += MulDivRound(extent[0], crop->left, 10000);
        turnOrigin[1] += MulDivRound(extent[1], crop->top, 10000);
    }
}

// Gives the upper left corner of a w x h box after TurnPoint has turned it about (0, 0). For q =
// 1, y turns into -y, so the box covers x from -h to 0 and the window must start at (-h, 0). The
// sizes are those before the turn, already cropped. For q above 3 the outputs are left as they
// were.
void QuarterTurnOffset(uint32_t q, int32_t w, int32_t h, int32_t* x, int32_t* y) {
    switch (q) {
        case 0: *x = 0; *y = 0; break;
        case 1: *x = -h; *y = 0; break;
        case 2: *x = -w; *y = -h; break;
        case 3: *x = 0; *y = -w; break;
        default: break;
    }
}

// Walks the records and rewrites coordinates in place; no record changes length, so nothing has to
// be moved. Origin and extent come in as the placeable box and go out as the window for the turned
// and cropped picture. A malformed record ends the walk, and what was rewritten before it stays.
bool TransformMetafileRecords(const PlaceableHeader& ph, uint8_t* bits, uint32_t mtSize, uint32_t q,
                              const MetafileCrop* crop, int32_t* origin, int32_t* extent) {
    int32_t turnOrigin[2] = {0, 0};
    // The window origin as it was before rewriting. It is kept apart because fillOrigin overwrites
    // the stored one, and a later extent record needs the old value to work out the turn origin
    // again.
    int32_t ox = 0, oy = 0;
    int32_t width = ph.right - ph.left, height = ph.bottom - ph.top;
    OriginTarget target;
    target.caller = origin;
    auto cropSize = [crop](int32_t w, int32_t h, int32_t* cw, int32_t* ch) {
        *cw = w;
        *ch = h;
        if (crop) {
            *cw = MulDivRound(w, 10000 - crop->left - crop->right, 10000);
            *ch = MulDivRound(h, 10000 - crop->top - crop->bottom, 10000);
        }
    };
    // Runs again after each change of origin or extent, because the offset depends on the current
    // width and height as well as on the turn.
    auto fillOrigin = [&]() {
        int32_t x = 0, y = 0;
        target.Get(&x, &y);
        QuarterTurnOffset(q, width, height, &x, &y);
        target.Set(x, y);
    };
    // The uncropped extent, the base of the crop shares; width and height hold the cropped size
    // once an extent has been handled.
    int32_t full[2] = {width, height};
    if (origin) {
        ox = origin[0];
        oy = origin[1];
        CropOffset(crop, full, turnOrigin, ox, oy);
        fillOrigin();
    }
    if (extent) {
        full[0] = extent[0];
        full[1] = extent[1];
        int32_t cw, ch;
        cropSize(full[0], full[1], &cw, &ch);
        if (crop) CropOffset(crop, full, turnOrigin, ox, oy);
        width = cw;
        height = ch;
        // An odd number of quarter turns exchanges the extents, while width and height stay
        // unturned because QuarterTurnOffset expects them so.
        extent[0] = (q & 1) ? ch : cw;
        extent[1] = (q & 1) ? cw : ch;
        if (target.caller || target.record) fillOrigin();
    }
    // The first record follows the nine words of the metafile header.
    uint32_t pos = 9;
    while (pos + 3 <= mtSize) {
        uint8_t* r = bits + size_t(pos) * 2;
        uint32_t size = LoadU32(r);
        uint16_t function = LoadU16(r + 4);
        // Three words are the least a record can have, its size and function. Comparing with the
        // words left, instead of adding size to pos, avoids overflow with a huge size; such a
        // record would otherwise be edited past the end of the block.
        if (size < 3 || size > mtSize - pos) break;
        if (function == 0) break;
        uint8_t* p = r + 6;
        uint32_t params = size - 3;  // parameter words actually present
        // Each case asks this before it touches parameters, so a record too short for its function
        // passes through unchanged.
        auto has = [params](uint32_t n) { return params >= n; };
        switch (function) {
            case kSetWindowOrg:
                if (has(2)) {
                    oy = LoadI16(p);
                    ox = LoadI16(p + 2);
                    CropOffset(crop, full, turnOrigin, ox, oy);
                    // From here on the origin is kept in this record, so an extent record that
                    // follows it corrects the origin here and not in the caller's pair.
                    target.record = p;
                    fillOrigin();
                }
                break;
            case kSetWindowExt:
                if (has(2)) {
                    full[1] = LoadI16(p);
                    full[0] = LoadI16(p + 2);
                    int32_t cw, ch;
                    cropSize(full[0], full[1], &cw, &ch);
                    // The extent may come after the origin record, so the turn origin and the
                    // stored window origin are both worked out again. For q = 1, no crop, origin
                    // (0, 0) and extent 1000 x 600, the record is rewritten to 600 x 1000 and the
                    // origin becomes (-600, 0).
                    CropOffset(crop, full, turnOrigin, ox, oy);
                    width = cw;
                    height = ch;
                    StoreU16(p, uint16_t((q & 1) ? cw : ch));
                    StoreU16(p + 2, uint16_t((q & 1) ? ch : cw));
                    fillOrigin();
                }
                break;
            case 0x0213:
            case 0x0214:
                // One point, stored y first.
                if (has(2)) TurnWords(p + 2, p, q, turnOrigin);
                break;
            case 0x02FA:
                // Only an odd turn exchanges these two words; a half turn leaves them as they are.
                if (has(3) && (q & 1)) {
                    uint16_t a = LoadU16(p + 2), b = LoadU16(p + 4);
                    StoreU16(p + 2, b);
                    StoreU16(p + 4, a);
                }
                break;
            case 0x02FB:
                // The word is replaced, not added to: it counts 900 per quarter turn in the
                // opposite sense, so q = 1 gives 2700, q = 3 gives 900 and q = 0 gives 0.
                if (has(3)) StoreU16(p + 4, uint16_t(((4 - q) % 4) * 900));
                break;
            case 0x0324:
            case 0x0325:
                if (has(1)) {
                    uint32_t n = LoadU16(p);
                    // A count followed by points stored x first. The whole list must be present,
                    // otherwise none of its points is turned.
                    if (has(1 + 2 * n))
                        for (uint32_t i = 0; i < n; ++i) TurnWords(p + 2 + 4 * i, p + 4 + 4 * i, q, turnOrigin);
                }
                break;
            case 0x0538:
                if (has(1)) {
                    // The polygon count comes first, then the point count of each polygon, then
                    // the points of all of them in one run. Two polygons of 3 and 4 points have 7
                    // points, starting at parameter word 3.
                    uint32_t polys = LoadU16(p), total = 0;
                    if (!has(1 + polys)) break;
                    for (uint32_t i = 0; i < polys; ++i) total += LoadU16(p + 2 + 2 * i);
                    if (!has(1 + polys + 2 * total)) break;
                    uint8_t* pts = p + 2 + 2 * polys;
                    for (uint32_t i = 0; i < total; ++i) TurnWords(pts + 4 * i, pts + 4 * i + 2, q, turnOrigin);
                }
                break;
            case 0x0415:
            case 0x0416:
            case 0x0418:
            case 0x041B:
                if (has(4)) TurnRectWords(p, q, turnOrigin);
                break;
            case 0x0419:
            case 0x041F:
                // Two other words precede the point, which is stored y first.
                if (has(4)) TurnWords(p + 6, p + 4, q, turnOrigin);
                break;
            case 0x0521:
                if (has(1)) {
                    // The text length is in bytes and the text is padded to whole words, with the
                    // point following it. Five bytes take three words, so y is at parameter word 4
                    // and x at word 5.
                    uint32_t words = (uint32_t(LoadU16(p)) + 1) / 2;
                    if (has(1 + words + 2)) {
                        uint8_t* pt = p + 2 + 2 * words;
                        TurnWords(pt + 2, pt, q, turnOrigin);
                    }
                }
                break;
            case 0x0548:
                // Three other words precede the point, which is stored y first.
                if (has(5)) TurnWords(p + 8, p + 6, q, turnOrigin);
                break;
            case 0x061C:
                if (has(6)) {
                    // The first two words are sizes along the axes and not positions, so an odd
                    // turn exchanges them and the turn origin does not apply.
                    if (q & 1) {
                        uint16_t a = LoadU16(p), b = LoadU16(p + 2);
                        StoreU16(p, b);
                        StoreU16(p + 2, a);
                    }
                    TurnRectWords(p + 4, q, turnOrigin);
                }
                break;
            case 0x0817:
            case 0x081A:
            case 0x0830:
                if (has(8)) {
                    // Two points, each stored y first, come before the rectangle.
                    TurnWords(p + 2, p, q, turnOrigin);
                    TurnWords(p + 6, p + 4, q, turnOrigin);
                    TurnRectWords(p + 8, q, turnOrigin);
                }
                break;
            case 0x0A32:
                if (has(4)) {
                    TurnWords(p + 2, p, q, turnOrigin);
                    uint16_t options = LoadU16(p + 6);
                    // The rectangle is present only when one of these options is set, and unlike
                    // the other rectangles here it is stored left, top, right, bottom.
                    if ((options & (ETO_OPAQUE | ETO_CLIPPED)) && has(8)) {
                        uint8_t* rc = p + 8;  // left, top, right, bottom
                        int16_t l = LoadI16(rc), t = LoadI16(rc + 2), rr = LoadI16(rc + 4), b = LoadI16(rc + 6);
                        TurnRect(&l, &t, &rr, &b, q, turnOrigin);
                        StoreU16(rc, uint16_t(l));
                        StoreU16(rc + 2, uint16_t(t));
                        StoreU16(rc + 4, uint16_t(rr));
                        StoreU16(rc + 6, uint16_t(b));
                    }
                }
                break;
            case kDibStretchBlt:
            case kStretchDib: {
                uint32_t base = function == kStretchDib ? 3 : 2;  // words before the source height
                if (!has(base + 8)) break;
                uint8_t* src = p + base * 2;  // srcH, srcW, ySrc, xSrc, dH, dW, yD, xD
                int16_t dh = LoadI16(src + 8), dw = LoadI16(src + 10), yd = LoadI16(src + 12), xd = LoadI16(src + 14);
                // The destination is a corner and a size, so it is made into two corners, turned,
                // and made into a corner and size again. For q = 1 and turn origin (0, 0), a 100 x
                // 50 box at (10, 20) has corners (10, 20) and (110, 70), which turn into (-70, 10)
                // and (-20, 110): a 50 x 100 box at (-70, 10).
                int16_t x1 = xd, y1 = yd, x2 = int16_t(xd + dw), y2 = int16_t(yd + dh);
                TurnRect(&x1, &y1, &x2, &y2, q, turnOrigin);
                StoreU16(src + 14, uint16_t(x1));
                StoreU16(src + 12, uint16_t(y1));
                StoreU16(src + 10, uint16_t(x2 - x1));
                StoreU16(src + 8, uint16_t(y2 - y1));
                // Only the source size is exchanged; the pixels in the record are not turned here.
                if (q & 1) {
                    uint16_t sh = LoadU16(src), sw = LoadU16(src + 2);
                    StoreU16(src, sw);
                    StoreU16(src + 2, sh);
                }
                break;
            }
            default: break;
        }
        pos += size;
    }
    // The caller gets the origin from the last origin record, so the window it sets up before
    // playing agrees with the one the records set.
    if (origin && target.record) target.Get(&origin[0], &origin[1]);
    return true;
}

// Expects the stream just behind the 18 header bytes and a size field already limited to the data,
// since the block is allocated from it. On success the caller owns the unlocked block and must
// free it; on failure the block is null. The returned size counts the words kept, which can differ
// from the header's.
MetafileBits ReadMetafileRecords(MemoryReader& stream, const MetafileHeader& h) {
    MetafileBits out = {nullptr, 0};
    uint32_t mtSize = h.mtSize;
    // The header alone takes nine words and is written into the block below.
    if (mtSize < 9) return out;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, SIZE_T(mtSize) * 2);
    if (!block) return out;
    auto* bits = static_cast<uint8_t*>(GlobalLock(block));
    StoreU16(bits, h.type);
    StoreU16(bits + 2, h.headerSize);
    StoreU16(bits + 4, h.version);
    StoreU32(bits + 6, h.mtSize);
    StoreU16(bits + 10, h.objects);
    StoreU32(bits + 12, h.maxRecord);
    StoreU16(bits + 16, h.reserved);
    uint32_t pos = 9;
    bool ended = false;
    while (pos + 3 <= mtSize) {
        uint8_t* r = bits + size_t(pos) * 2;
        if (!stream.Read(r, 6)) break;
        uint32_t size = LoadU32(r);
        if (size < 3) break;
        bool end = LoadU16(r + 4) == 0;
        if (size > 3) {
            // The size is checked against the room left before reading, so the parameters cannot
            // run past the block. A record of exactly three words has none to read.
            if (size > mtSize - pos || !stream.Read(r + 6, int32_t((size - 3) * 2))) break;
        }
        // Advances only after a whole record is in, so on any break pos marks the end of the last
        // complete one.
        pos += size;
        if (end) {
            ended = true;
            break;
        }
    }
    if (pos != mtSize && !ended) {
        // Cut short: close it with an end record where the whole records stop.
        if (size_t(pos + 3) > size_t(mtSize)) {
            // The block is unlocked first because resizing may move it, so the old pointer is
            // dropped and taken again. Example: with a size of 100 words and records ending at
            // word 98, the end record needs words 98 to 100, and the block grows to 101 words.
            GlobalUnlock(block);
            HGLOBAL grown = GlobalReAlloc(block, SIZE_T(pos + 3) * 2, GMEM_MOVEABLE | GMEM_ZEROINIT);
            // A failed resize leaves the old block allocated, so it has to be freed here.
            if (!grown) {
                GlobalFree(block);
                return out;
            }
            block = grown;
            bits = static_cast<uint8_t*>(GlobalLock(block));
        }
        uint8_t* r = bits + size_t(pos) * 2;
        // An end record is three words long with function 0.
        StoreU32(r, 3);
        StoreU16(r + 4, 0);
        mtSize = pos + 3;
    } else if (ended) {
        mtSize = pos;  // nothing after the end record is kept
    }
    // The size in the header has to agree with the words kept, as the handle is made from this
    // block.
    StoreU32(bits + 6, mtSize);
    GlobalUnlock(block);
    out.block = block;
    out.mtSize = mtSize;
    return out;
}

// Accepts a metafile with or without a placeable header. The caller owns the returned handle, and
// outSize and outLink are written only on success.
HMETAFILE ReadMetafileStream(MemoryReader& stream, uint32_t offset, SIZE* outSize, uint32_t angle,
                             const MetafileCrop* crop, MetafileLink* outLink, const RECT* measuredFrame) {
    int32_t length = stream.GetPosition() + stream.Remaining();
    if (offset > uint32_t(length)) return nullptr;
    // Bytes behind the placeable header; the 22 are given back below if there is none.
    int32_t available = length - int32_t(offset) - 22;
    stream.Seek(int32_t(offset));
    uint8_t head[22];
    if (!stream.Read(head, 22)) return nullptr;
    PlaceableHeader ph;
    ParsePlaceable(head, &ph);
    if (ph.key != kPlaceableKey) {
        // Without the key, the data must begin with a metafile header of type 1 and nine words.
        if (LoadU32(head) != 0x00090001) return nullptr;
        // Its header is the box the player measures (of a damaged one, what
        // its records reach before the damage).
        RECT box = {0, 0, 0, 0};
        if (measuredFrame) {
            box = *measuredFrame;
        } else {
            PictureHandle measured;
            InitCodecPicture(&measured);
            MeasureMetafile(stream, offset, &measured, 0);
            box = {measured.metafileFrame[0], measured.metafileFrame[1], measured.metafileFrame[2],
                   measured.metafileFrame[3]};
        }
        ph = {kPlaceableKey, 0, int16_t(box.left), int16_t(box.top), int16_t(box.right), int16_t(box.bottom), 96, 0, 0};
        // The bytes just read belonged to the metafile header itself, and measuring uses the same
        // stream, so reading starts over at the offset.
        stream.Seek(int32_t(offset));
        available += 22;
    }
    int32_t origin[2] = {ph.left, ph.top};
    int32_t extent[2] = {ph.right - ph.left, ph.bottom - ph.top};
    uint8_t mh[18];
    if (!stream.Read(mh, 18)) return nullptr;
    MetafileHeader header;
    ParseHeader(mh, &header);
    // Whatever the size field says, the records cannot go past the data.
    if (available < 0) available = 0;
    // Also bounds the allocation: with 1000 bytes available, a size field of 800 words is reduced
    // to 500.
    if (header.mtSize > uint32_t(available) / 2) header.mtSize = uint32_t(available) / 2;
    MetafileBits bits = ReadMetafileRecords(stream, header);
    if (!bits.block) return nullptr;
    // Only whole quarter turns count: 4500 gives 0 and leaves the records unturned, 27000 gives 3.
    uint32_t q = (angle / 9000) & 3;
    bool cropped = crop && (crop->left || crop->top || crop->right || crop->bottom);
    auto* data = static_cast<uint8_t*>(GlobalLock(bits.block));
    // With no turn and no crop the records keep their coordinates, and origin and extent remain
    // those of the box.
    if (q != 0 || cropped) TransformMetafileRecords(ph, data, bits.mtSize, q, cropped ? crop : nullptr, origin, extent);
    HMETAFILE hmf = SetMetaFileBitsEx(bits.mtSize * 2, data);
    GlobalUnlock(bits.block);
    GlobalFree(bits.block);
    if (!hmf) return nullptr;
    // This is the size of the box before turning and cropping, while the link receives the window
    // after both.
    if (outSize) *outSize = {ph.right - ph.left, ph.bottom - ph.top};
    if (outLink) {
        outLink->windowExtX = extent[0];
        outLink->windowExtY = extent[1];
        outLink->windowOrgX = origin[0];
        outLink->windowOrgY = origin[1];
    }
    return hmf;
}

// The DIB of a bitmap record (word 13 of a DIBSTRETCHBLT, 14 of a
// STRETCHDIB) as a picture; every size is checked against the record.
PictureHandle* DIBFromBitmapRecord(const uint8_t* record, uint32_t recordBytes) {
    const uint16_t function = LoadU16(record + 4);
    // The record head of three words plus 10 or 11 parameter words. Any function other than
    // DIBSTRETCHBLT is taken to have 11, so the caller must pass one of the two kinds.
    const uint32_t dibAt = (function == kDibStretchBlt ? 13 : 14) * 2;
    // There must be something beyond a 40-byte bitmap header, or there is no picture to make.
    if (recordBytes <= dibAt + 40) return nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, recordBytes - dibAt);
    if (!block) return nullptr;
    memcpy(GlobalLock(block), record + dibAt, recordBytes - dibAt);
    GlobalUnlock(block);
    PictureHandle* picture = PictureFromPackedDIB(block);
    GlobalFree(block);
    return picture;
}

// A new record of the same function and parameters holding the picture's
// DIB, its source rectangle the whole picture; null on failure.
uint8_t* BitmapRecordFromDIB(PictureHandle* picture, const uint8_t* record, uint32_t* outBytes) {
    const uint16_t function = LoadU16(record + 4);
    const uint32_t dibAt = (function == kDibStretchBlt ? 13 : 14) * 2;
    HGLOBAL dib = GetPictureDIB(picture, 1);
    if (!dib) return nullptr;
    const SIZE_T dibBytes = GlobalSize(dib);
    const SIZE_T total = dibAt + dibBytes;
    // Two spare bytes leave room for rounding an odd total up to whole words.
    auto* out = total < 0x7FFFFFFF ? static_cast<uint8_t*>(AllocMem(uint32_t(total + 2))) : nullptr;
    if (out) {
        memcpy(out, record, dibAt);
        // The size field counts words, rounded up: 26 bytes of parameters and 1041 of DIB make
        // 1067 bytes, or 534 words. The byte count returned is the unrounded 1067.
        StoreU32(out, uint32_t((total + 1) / 2));
        memcpy(out + dibAt, GlobalLock(dib), dibBytes);
        GlobalUnlock(dib);
        // Skips the six-byte record head and the two or three words before the source height;
        // height, width, y and x follow in that order.
        uint8_t* source = out + 6 + (function == kStretchDib ? 6 : 4);
        StoreU16(source, uint16_t(picture->header.biHeight));
        StoreU16(source + 2, uint16_t(picture->header.biWidth));
        StoreU16(source + 4, 0);
        StoreU16(source + 6, 0);
        *outBytes = uint32_t(total);
    }
    GlobalFree(dib);
    return out;
}


// Reads and rewrites the metafile anew on each call, and stores the resulting window in the link
// before using it. Returns false if it cannot be read, has nothing to map, or fails to play.
bool DrawMetafileFile(DeviceContext* dc, MemoryReader& stream, MetafileLink* link, int32_t x, int32_t y, int32_t w,
                      int32_t h, uint32_t angle) {
    HMETAFILE hmf = ReadMetafileStream(stream, link->fileOffset, nullptr, angle, &link->crop, link);
    if (!hmf) return false;
    // A picture without extent has nothing to map: it is not drawn.
    if (link->windowExtX == 0 || link->windowExtY == 0 || w == 0 || h == 0) {
        DeleteMetaFile(hmf);
        return false;
    }
    HDC hdc = dc->hdc;
    RECT clipBox;
    GetClipBox(hdc, &clipBox);
    SaveDC(hdc);
    SetTextAlign(hdc, TA_LEFT);
    RECT rect;
    GetRotatedBoundsLocal(x, y, w, h, angle, &rect);
    uint32_t turns = dc->turns;
    // The rectangle already includes the turn, so the context's own turn is set to zero while
    // points are mapped and records played; otherwise it would count twice.
    dc->turns = 0;
    int32_t p[4] = {rect.left, rect.top, rect.right, rect.bottom};
    MapPointsToDevice(dc, p, 2);
    IntersectClipRect(hdc, p[0], p[1], p[2], p[3]);
    HBRUSH background = nullptr;
    // Filled before the mapping mode changes, while the rectangle is still in the units used for
    // clipping.
    if (link->background != kTransparent) {
        background = CreateSolidBrush(link->background);
        RECT fill = {p[0], p[1], p[2], p[3]};
        FillRect(hdc, &fill, background);
    }
    SetMapMode(hdc, MM_ANISOTROPIC);
    // The viewport has to match the turned extents: at 9000 a 300 x 200 picture needs a viewport
    // of 200 x 300.
    if (angle % 9000 == 0 && ((angle / 9000) & 1)) {
        int32_t t = w;
        w = h;
        h = t;
    }
    SetViewportExtEx(hdc, LogicalToDeviceWidth(dc, w), LogicalToDeviceHeight(dc, h), nullptr);
    SetViewportOrgEx(hdc, p[0], p[1], nullptr);
    SetWindowOrgEx(hdc, link->windowOrgX, link->windowOrgY, nullptr);
    SetWindowExtEx(hdc, link->windowExtX, link->windowExtY, nullptr);
    BOOL result = PlayCheckedMetafile(hdc, hmf, angle, true);
    if (background) DeleteObject(background);
    RestoreDC(hdc, -1);
    HRGN clip = CreateRectRgnIndirect(&clipBox);
    SelectClipRgn(hdc, clip);
    DeleteObject(clip);
    DeleteMetaFile(hmf);
    // The turn put aside for drawing comes back (this also drops the selected font).
    SetDCOrientation(dc, turns * 9000);
    return result != 0;
}

// With a context it draws there and returns null even on success; without one it renders into a
// new bitmap and returns that or a packed DIB, or null on failure. A given stream replaces *hmf
// with a newly read handle, which is left to the caller; with no stream *hmf must already be set.
// The right and bottom of rect serve as width and height, its left and top only as an offset.
HANDLE ScaleMetafileIntoRect(MemoryReader* stream, uint32_t offset, HDC hdc, HMETAFILE* hmf, const RECT* rect,
                             const RECT* bounds, bool toDIB, int background) {
    HDC target = hdc;
    HBITMAP bitmap = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    if (hdc) {
        SaveDC(hdc);
        OffsetViewportOrgEx(hdc, rect->left, rect->top, nullptr);
        // The records start from a fresh context's state, as on a bitmap of
        // their own, and draw inside their rectangle only.
        IntersectClipRect(hdc, 0, 0, rect->right, rect->bottom);
        SetTextAlign(hdc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
        SetTextColor(hdc, RGB(0, 0, 0));
        SetBkColor(hdc, RGB(255, 255, 255));
        SetBkMode(hdc, OPAQUE);
        SetROP2(hdc, R2_COPYPEN);
        SetPolyFillMode(hdc, ALTERNATE);
        SetTextCharacterExtra(hdc, 0);
        SelectObject(hdc, GetStockObject(BLACK_PEN));
        SelectObject(hdc, GetStockObject(WHITE_BRUSH));
        SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    } else {
        HDC screen = GetDC(nullptr);
        target = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, rect->right, rect->bottom);
        ReleaseDC(nullptr, screen);
        // Either of the two may have failed, so the one that exists is released; *hmf has not been
        // touched yet.
        if (!target || !bitmap) {
            if (target) DeleteDC(target);
            if (bitmap) DeleteObject(bitmap);
            return nullptr;
        }
        oldBitmap = SelectObject(target, bitmap);
        SelectProgramPalette(target);
        // Saved after the bitmap is selected, so the restore below undoes the mapping but keeps
        // the bitmap in place until it is deselected explicitly.
        SaveDC(target);
    }
    // 2 leaves what is there, 0 fills with white, and other values fill with a slightly different
    // near-white.
    if (background != 2) {
        HBRUSH fill = CreateSolidBrush(background == 0 ? 0xFFFFFF : 0xFEFDFE);
        RECT all = {0, 0, rect->right, rect->bottom};
        FillRect(target, &all, fill);
        DeleteObject(fill);
    }
    SetMapMode(target, MM_ANISOTROPIC);
    SetViewportExtEx(target, rect->right, rect->bottom, nullptr);
    if (stream) *hmf = ReadMetafileStream(*stream, offset, nullptr, 0, nullptr, nullptr);
    BOOL played = FALSE;
    // An empty frame cannot serve as a window extent, so nothing is played and the bitmap is
    // discarded.
    if (*hmf && bounds->right != bounds->left && bounds->bottom != bounds->top) {
        SetWindowOrgEx(target, bounds->left, bounds->top, nullptr);
        SetWindowExtEx(target, bounds->right - bounds->left, bounds->bottom - bounds->top, nullptr);
        played = PlayMetafileFiltered(target, *hmf, 0);
    }
    RestoreDC(target, -1);
    if (hdc) return nullptr;
    // The bitmap must leave the context before it is handed out or deleted.
    SelectObject(target, oldBitmap);
    HANDLE result = nullptr;
    if (played) {
        if (toDIB) {
            result = BitmapToPackedDIB(target, bitmap);
            if (!result) DeleteObject(bitmap);
        } else {
            result = bitmap;
        }
    } else {
        DeleteObject(bitmap);
    }
    DeleteDC(target);
    return result;
}

// Copies from the current position of both streams in pieces of at most 32000 bytes; 70000 bytes
// go as 32000, 32000 and 6000. A failed read or write stops the loop, and pieces already written
// remain.
bool CopyFileRange(InputStream& from, OutputStream& to, uint32_t n) {
    if (n == 0) return true;
    uint32_t chunk = n < 32000 ? n : 32000;
    auto* buffer = static_cast<uint8_t*>(AllocMem(chunk, kMemNoZero));
    if (!buffer) return false;
    bool ok = true;
    while (n > 0 && ok) {
        uint32_t part = n < chunk ? n : chunk;
        ok = from.Read(buffer, int32_t(part)) && to.Write(buffer, int32_t(part));
        n -= part;
    }
    FreeMem(buffer);
    return ok;
}

// Expects a placeable header at the current position and reads it together with the metafile
// header, 22 + 18 bytes.
bool CopyMetafileFile(MemoryReader& from, OutputStream& to) {
    bool atStart = from.GetPosition() == 0;
    uint32_t available = uint32_t(from.Remaining() >= 22 ? from.Remaining() - 22 : 0);
    uint8_t head[40];
    if (!from.Read(head, 40)) return false;
    uint32_t mtSize = LoadU32(head + 22 + 6);
    uint64_t size = uint64_t(mtSize) * 2;
    // Only a source read from its very start has its size field cut to the data present. With 1022
    // bytes in the stream and a field of 800 words, 1000 bytes remain behind the placeable header,
    // so the field becomes 500 words.
    if (atStart && available < size) {
        size = available;
        mtSize = available / 2;
    }
    // The 18 header bytes are part of the size and were already read, so a smaller size would make
    // the subtraction below wrap around.
    if (size < 18) return false;
    // Changing this field does not disturb the placeable checksum, which covers only the first ten
    // words of the placeable header.
    StoreU32(head + 22 + 6, mtSize);
    if (!to.Write(head, 40)) return false;
    return CopyFileRange(from, to, uint32_t(size - 18));
}

bool WritePlaceableMetafile(OutputStream& stream, HGLOBAL metafilePict) {
    auto* pict = static_cast<METAFILEPICT*>(GlobalLock(metafilePict));
    if (!pict) return false;
    // A private memory copy lets the METAFILEPICT be unlocked at once; its own handle stays with
    // its owner.
    HMETAFILE copy = CopyMetaFileW(pict->hMF, nullptr);
    LONG xExt = pict->xExt, yExt = pict->yExt, mode = pict->mm;
    GlobalUnlock(metafilePict);
    if (!copy) return false;
    // The first call with no buffer only asks for the size.
    UINT bytes = GetMetaFileBitsEx(copy, 0, nullptr);
    auto* bits = bytes ? static_cast<uint8_t*>(AllocMem(bytes, kMemNoZero)) : nullptr;
    bool ok = bits && GetMetaFileBitsEx(copy, bytes, bits) == bytes;
    DeleteMetaFile(copy);
    if (!ok) {
        FreeMem(bits);
        return false;
    }
    uint16_t inch;
    // Units per inch follow from the mapping mode: a tenth of a millimetre gives 254, a hundredth
    // gives 2540.
    switch (mode) {
        case MM_TEXT: {
            HDC screen = GetDC(nullptr);
            inch = uint16_t(GetDeviceCaps(screen, LOGPIXELSX));
            ReleaseDC(nullptr, screen);
            break;
        }
        case MM_LOMETRIC: inch = 254; break;
        case MM_HIMETRIC: inch = 2540; break;
        case MM_LOENGLISH: inch = 100; break;
        case MM_HIENGLISH: inch = 1000; break;
        case MM_TWIPS: inch = 1440; break;
        case MM_ISOTROPIC:
        // Negative extents carry a ratio and no real size, so the width is taken as one inch: -4
        // by -3 yields a 4 x 3 box at 4 units per inch, or 1 by 0.75 inch. Positive ones are in
        // hundredths of a millimetre.
        case MM_ANISOTROPIC: inch = xExt < 0 ? uint16_t(-xExt) : 2540; break;
        default: inch = 0; break;
    }
    uint8_t h[22];
    StorePlaceableHeader(h, 0, 0, int16_t(xExt < 0 ? -xExt : xExt), int16_t(yExt < 0 ? -yExt : yExt), inch);
    uint32_t mtSize = bytes >= 10 ? LoadU32(bits + 6) : 0;
    uint64_t write = uint64_t(mtSize) * 2;
    // Writes the size the header states, but not more than was fetched.
    if (write > bytes) write = bytes;
    ok = stream.Write(h, 22) && stream.Write(bits, int32_t(write));
    FreeMem(bits);
    return ok;
}

void StorePlaceableHeader(uint8_t out[22], int16_t left, int16_t top, int16_t right, int16_t bottom, uint16_t inch) {
    StoreU32(out, kPlaceableKey);
    StoreU16(out + 4, 0);
    StoreU16(out + 6, uint16_t(left));
    StoreU16(out + 8, uint16_t(top));
    StoreU16(out + 10, uint16_t(right));
    StoreU16(out + 12, uint16_t(bottom));
    StoreU16(out + 14, inch);
    StoreU32(out + 16, 0);
    uint16_t sum = 0;
    // The checksum is the exclusive-or of the ten words before it, so they must all be stored
    // first.
    for (int i = 0; i < 10; ++i) sum ^= LoadU16(out + 2 * i);
    StoreU16(out + 20, sum);
}
