// Metafile records that fill rectangles by raster operation and draw the
// device-independent bitmaps they carry; the device decodes the bitmaps.
#include <cmath>
#include <cstring>

#include "pictures/mf_player.h"
#include "pictures/picture_handle.h"

// A raster operation over a rectangle: PATBLT, or a blit record that
// carries no bitmap (BITBLT and DIBBITBLT of 9 words, STRETCHBLT and
// DIBSTRETCHBLT of 11), whose destination is the last four words.
void PlayPatBlt(MetafilePlayer* player, const MetafileRecord& r) {
    const bool patBlt = r.function == 0x061D;
    const uint32_t last = patBlt ? 5 : r.words - 1;
    const uint32_t rop = uint32_t(GetParamU16(player, r, 1)) << 16 | GetParamU16(player, r, 0);
    const int16_t x = GetParamS16(player, r, last), y = GetParamS16(player, r, last - 1);
    const int16_t w = GetParamS16(player, r, last - 2), h = GetParamS16(player, r, last - 3);
    if (player->error) return;
    const DevicePoint tl = LogicalToDevice(player, x, y);
    const DevicePoint br = LogicalToDevice(player, x + std::abs(int32_t(w)), y + std::abs(int32_t(h)));
    if (!PlayerIsPlaying(player)) {
        ExtendPlayerBounds(player, tl.x, tl.y, 0);
        ExtendPlayerBounds(player, br.x, br.y, 0);
        return;
    }
    PlayerDC* dc = player->state->dc;
    const RasterOpArgs args{dc, tl, br, rop, std::fabs(dc->pixelWidth), std::fabs(dc->pixelHeight)};
    if (player->device->DrawRasterOp) player->device->DrawRasterOp(player, &args);
}

namespace {

bool CarriesNoBitmap(const MetafileRecord& r) {
    return ((r.function == 0x0940 || r.function == 0x0922) && r.words == 9) ||
           ((r.function == 0x0B41 || r.function == 0x0B23) && r.words == 11);
}

void PutU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// The device-dependent bitmap of an old BITBLT or STRETCHBLT record (type,
// width, height, bytes per row, planes, bits per pixel, then the rows, top
// row first, each padded to a 16-bit word) as a top-down DIB in player
// memory: the form the device reads. A monochrome bitmap shows its 0 bits
// in the text colour and its 1 bits in the background colour, as on a
// colour device. Bitmaps of one plane and 1, 16, 24 or 32 bits only (the
// others need the palette of the device that wrote them); null otherwise,
// or when the record does not hold every row.
uint8_t* DibOfDeviceBitmap(MetafilePlayer* player, const MetafileRecord& bitmap, uint32_t* length) {
    *length = 0;
    if (bitmap.words < 5) return nullptr;
    const int16_t width = GetParamS16(player, bitmap, 1), height = GetParamS16(player, bitmap, 2);
    const uint16_t layout = GetParamU16(player, bitmap, 4);
    const uint32_t planes = layout & 0xFF, bpp = layout >> 8;
    if (player->error || width <= 0 || height <= 0 || planes != 1 || !(bpp == 1 || bpp == 16 || bpp == 24 || bpp == 32))
        return nullptr;
    // The rows as the system reads them, whatever the bytes-per-row word says.
    const uint64_t inStride = (uint64_t(width) * bpp + 15) / 16 * 2;
    const uint64_t outStride = (uint64_t(width) * bpp + 31) / 32 * 4;
    if (inStride * uint64_t(height) > uint64_t(bitmap.words - 5) * 2) return nullptr;
    const uint32_t colours = bpp == 1 ? 2 : 0;
    const uint64_t size = 40 + 4 * colours + outStride * uint64_t(height);
    if (size > kMaxDecodedPictureBytes) return nullptr;
    auto* dib = static_cast<uint8_t*>(PlayerAlloc(player, uint32_t(size)));
    if (!dib) return nullptr;
    std::memset(dib, 0, 40 + 4 * colours);
    PutU32(dib, 40);
    PutU32(dib + 4, uint32_t(width));
    PutU32(dib + 8, uint32_t(-int32_t(height)));
    dib[12] = 1;
    dib[14] = uint8_t(bpp);
    if (colours) {
        const PlayerDC* dc = player->state->dc;
        const PlayerColour entries[2] = {dc->textColour, dc->bkColour};
        for (int i = 0; i < 2; ++i) {
            dib[40 + 4 * i] = entries[i].blue;
            dib[41 + 4 * i] = entries[i].green;
            dib[42 + 4 * i] = entries[i].red;
        }
    }
    const uint8_t* rows = bitmap.params + 10;
    uint8_t* out = dib + 40 + 4 * colours;
    for (int32_t y = 0; y < height; ++y) {
        std::memcpy(out + size_t(y) * outStride, rows + size_t(y) * inStride, size_t(inStride));
        std::memset(out + size_t(y) * outStride + inStride, 0, size_t(outStride - inStride));
    }
    *length = uint32_t(size);
    return dib;
}

}  // namespace

void PlayDibBlit(MetafilePlayer* player, const MetafileRecord& r) {
    if (CarriesNoBitmap(r)) {
        PlayPatBlt(player, r);
        return;
    }
    // Word indices per record: raster op (or source copy), source x, y,
    // source width, height (-1: the destination's), destination x, y,
    // width, height, first word of the bitmap.
    struct Layout {
        int rop0, sx, sy, sw, sh, dx, dy, dw, dh, dib;
    };
    Layout l;
    switch (r.function) {
    case 0x0940: l = {0, 3, 2, -1, -1, 7, 6, 5, 4, 8}; break;
    case 0x0B41:
    case 0x0B23: l = {0, 5, 4, 3, 2, 9, 8, 7, 6, 10}; break;
    case 0x0922: l = {0, 3, 2, -1, -1, 7, 6, 5, 4, 8}; break;
    case 0x0D33: l = {-1, 4, 3, -1, -1, 8, 7, 6, 5, 9}; break;
    default: l = {0, 6, 5, 4, 3, 10, 9, 8, 7, 11}; break;
    }
    const uint32_t rop =
        l.rop0 < 0 ? 0xCC0020u : (uint32_t(GetParamU16(player, r, 1)) << 16 | GetParamU16(player, r, 0));
    int32_t sx = GetParamS16(player, r, uint32_t(l.sx)), sy = GetParamS16(player, r, uint32_t(l.sy));
    const int16_t dx = GetParamS16(player, r, uint32_t(l.dx)), dy = GetParamS16(player, r, uint32_t(l.dy));
    const int16_t dw = GetParamS16(player, r, uint32_t(l.dw)), dh = GetParamS16(player, r, uint32_t(l.dh));
    int32_t sw = l.sw < 0 ? dw : GetParamS16(player, r, uint32_t(l.sw));
    int32_t sh = l.sh < 0 ? dh : GetParamS16(player, r, uint32_t(l.sh));
    const uint16_t word1 = r.function == 0x0D33 ? GetParamU16(player, r, 2) : 0;
    const uint16_t word2 = r.function == 0x0D33 ? GetParamU16(player, r, 1) : 0;
    const MetafileRecord dib = SliceRecord(player, r, uint32_t(l.dib));
    if (player->error || dw == 0 || dh == 0 || int16_t(sw) == 0 || int16_t(sh) == 0) return;
    const DevicePoint tl = LogicalToDevice(player, dx, dy);
    if (!PlayerIsPlaying(player)) {
        const DevicePoint br = LogicalToDevice(player, dx + std::abs(int32_t(dw)), dy + std::abs(int32_t(dh)));
        ExtendPlayerBounds(player, tl.x, tl.y, 0);
        ExtendPlayerBounds(player, br.x, br.y, 0);
        return;
    }
    const int32_t position = player->tell(player->streamContext);
    if (position < 0) {
        SetPlayerError(player, kPlayerStreamFailure);
        return;
    }
    MetafileDeviceTable* device = player->device;
    const bool deviceBitmap = r.function == 0x0922 || r.function == 0x0B23;
    uint32_t convertedLength = 0;
    uint8_t* converted = deviceBitmap ? DibOfDeviceBitmap(player, dib, &convertedLength) : nullptr;
    if (deviceBitmap && !converted) return;  // a bitmap the device cannot show is left out
    BitmapReadArgs read{dib.position, int32_t(dib.words * 2), dib.params, word1, word2, {0, 0, nullptr}};
    if (converted) read = BitmapReadArgs{0, int32_t(convertedLength), converted, 0, 0, {0, 0, nullptr}};
    if (device->ReadBitmap) device->ReadBitmap(player, &read);
    PlayerFree(player, converted);
    if (player->error || !read.bitmap.data) return;
    if (player->seek(player->streamContext, position) == -1) {
        SetPlayerError(player, kPlayerStreamFailure);
        return;
    }
    PlayerBitmap& bm = read.bitmap;
    uint16_t cx = uint16_t(sx), cy = uint16_t(sy), cw = uint16_t(sw), ch = uint16_t(sh);
    if (cx >= bm.width) cx = 0;
    if (cy >= bm.height) cy = 0;
    if (uint32_t(cx) + cw >= bm.width) cw = uint16_t(bm.width - cx);
    if (uint32_t(cy) + ch >= bm.height) ch = uint16_t(bm.height - cy);
    PlayerDC* dc = player->state->dc;
    BitmapDrawArgs draw{dc, tl, &bm, rop, cx, cy, cw, ch,
                        cw ? std::fabs(dc->pixelWidth) * uint16_t(dw) / cw : 0.0,
                        ch ? std::fabs(dc->pixelHeight) * uint16_t(dh) / ch : 0.0};
    if (device->DrawBitmap && cw && ch) device->DrawBitmap(player, &draw);
    if (device->FreeBitmap) device->FreeBitmap(player, &bm);
}

void PlayDibCreatePatternBrush(MetafilePlayer* player, const MetafileRecord& r) {
    PlayerObject* o = TakeFreeObject(player);
    if (!o) return;
    const int32_t position = player->tell(player->streamContext);
    if (position < 0) {
        SetPlayerError(player, kPlayerStreamFailure);
        return;
    }
    const MetafileRecord dib = SliceRecord(player, r, 2);
    if (player->error) return;
    PlayerBitmap bitmap{0, 0, nullptr};
    if (PlayerIsPlaying(player) && player->device->ReadBitmap) {
        BitmapReadArgs read{dib.position, int32_t(dib.words * 2), dib.params, 0, 0, {0, 0, nullptr}};
        player->device->ReadBitmap(player, &read);
        if (player->error) return;
        bitmap = read.bitmap;
    }
    if (player->seek(player->streamContext, position) == -1) {
        SetPlayerError(player, kPlayerStreamFailure);
        return;
    }
    o->kind = kObjectBrush;
    o->brush = PlayerBrush{5, 0, {0, 0, 0}, bitmap};
    player->state->dc->brush = &o->brush;
}
