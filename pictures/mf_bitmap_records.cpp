// Metafile records that fill rectangles by raster operation and draw the
// device-independent bitmaps they carry; the device decodes the bitmaps.
#include <cmath>

#include "pictures/mf_player.h"

void PlayPatBlt(MetafilePlayer* player, const MetafileRecord& r) {
    const bool dib9 = r.function == 0x0940;
    const uint32_t rop = uint32_t(GetParamU16(player, r, 1)) << 16 | GetParamU16(player, r, 0);
    const int16_t x = GetParamS16(player, r, dib9 ? 8 : 5), y = GetParamS16(player, r, dib9 ? 7 : 4);
    const int16_t w = GetParamS16(player, r, dib9 ? 6 : 3), h = GetParamS16(player, r, dib9 ? 5 : 2);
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

void PlayDibBlit(MetafilePlayer* player, const MetafileRecord& r) {
    if (r.function == 0x0940 && r.words == 9) {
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
    case 0x0B41: l = {0, 5, 4, 3, 2, 9, 8, 7, 6, 10}; break;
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
    BitmapReadArgs read{dib.position, int32_t(dib.words * 2), dib.params, word1, word2, {0, 0, nullptr}};
    if (device->ReadBitmap) device->ReadBitmap(player, &read);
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
