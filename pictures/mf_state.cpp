// The drawing state of the metafile player: device contexts and their
// stack, the mapping from logical units to device units (points of 1/72
// inch at the default scale), the bounds, and the object records.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "pictures/mf_player.h"

namespace {

void PublishDC(PlayerState* s, PlayerDC* dc) {
    s->dc = dc;
    currentPlayerDC = dc;
}

}  // namespace

PlayerColour MakeColour(uint16_t first, uint16_t second) {
    return PlayerColour{uint8_t(first), uint8_t(first >> 8), uint8_t(second)};
}

void InitPlayerDefaults(MetafilePlayer* player) {
    PlayerState* s = player->state;
    s->defaultPen = PlayerPen{0, 1.0, 1.0, {0, 0, 0}};
    s->defaultBrush = PlayerBrush{1, 0, {0, 0, 0}, {0, 0, nullptr}};
    PlayerFont& f = s->defaultFont;
    // The face name of an earlier pass lives in the list until the player goes.
    f = PlayerFont{};
    f.height = 12;
    f.width = 12;
    f.faceName = PlayerStrdup(player, "Times");
    if (player->fonts && player->fonts->mapFont) player->fonts->mapFont(player, &f);
}

PlayerDC* CreatePlayerDC(MetafilePlayer* player, const PlayerDC* model) {
    auto* dc = static_cast<PlayerDC*>(PlayerAlloc(player, sizeof(PlayerDC)));
    if (!dc) return nullptr;
    *dc = PlayerDC{};
    dc->clip = static_cast<PlayerRegion*>(PlayerAlloc(player, sizeof(PlayerRegion)));
    if (!dc->clip || !InitPlayerRegion(player, dc->clip, 8)) {
        PlayerFree(player, dc->clip);
        PlayerFree(player, dc);
        return nullptr;
    }
    dc->bkColour = PlayerColour{255, 255, 255};
    dc->textColour = PlayerColour{0, 0, 0};
    dc->bkMode = 2;
    dc->polyFillMode = 1;
    dc->rop = 13;
    if (model) {
        dc->brush = model->brush;
        dc->pen = model->pen;
        dc->font = model->font;
        CopyPlayerRegion(player, dc->clip, model->clip);
        dc->windowOrgX = model->windowOrgX;
        dc->windowOrgY = model->windowOrgY;
        dc->windowExtX = model->windowExtX;
        dc->windowExtY = model->windowExtY;
        dc->pixelWidth = model->pixelWidth;
        dc->pixelHeight = model->pixelHeight;
        dc->mapMode = model->mapMode;
    } else {
        InitPlayerDefaults(player);
        PlayerState* s = player->state;
        dc->brush = &s->defaultBrush;
        dc->pen = &s->defaultPen;
        dc->font = &s->defaultFont;
        dc->windowExtX = dc->windowExtY = 1024;
        dc->pixelWidth = dc->pixelHeight = 1.0;
        dc->mapMode = 1;
    }
    return dc;
}

void FreePlayerDC(MetafilePlayer* player, PlayerDC* dc) {
    if (!dc) return;
    if (dc->clip) {
        PlayerFree(player, dc->clip->rects);
        PlayerFree(player, dc->clip);
    }
    PlayerFree(player, dc);
}

void PushPlayerDC(MetafilePlayer* player, PlayerDC* dc) {
    if (player->error) return;
    if (!dc) {
        SetPlayerError(player, kPlayerGlitch);
        return;
    }
    PlayerState* s = player->state;
    if (s->savedCount == s->savedCapacity) {
        auto* grown = static_cast<PlayerDC**>(
            PlayerRealloc(player, s->saved, uint32_t(s->savedCapacity + 8) * sizeof(PlayerDC*)));
        if (!grown) {
            SetPlayerError(player, kPlayerOutOfMemory);
            return;
        }
        s->saved = grown;
        s->savedCapacity += 8;
    }
    s->saved[s->savedCount++] = dc;
}

PlayerDC* PopPlayerDC(MetafilePlayer* player) {
    if (player->error) return nullptr;
    PlayerState* s = player->state;
    if (s->savedCount == 0) {
        SetPlayerError(player, kPlayerGlitch);
        return nullptr;
    }
    return s->saved[--s->savedCount];
}

void FreePlayerDCStack(MetafilePlayer* player) {
    PlayerState* s = player->state;
    PlayerFree(player, s->saved);
    s->saved = nullptr;
    s->savedCount = s->savedCapacity = 0;
}

void PlaySaveDC(MetafilePlayer* player, const MetafileRecord&) {
    PlayerState* s = player->state;
    PlayerDC* saved = s->dc;
    PushPlayerDC(player, saved);
    if (player->error) return;
    PlayerDC* copy = CreatePlayerDC(player, saved);
    if (!copy) {
        SetPlayerError(player, kPlayerOutOfMemory);
        return;
    }
    PublishDC(s, copy);
}

void SendClipToDevice(MetafilePlayer* player) {
    if (player->error || !PlayerIsPlaying(player) || !player->device->ClipRegion) return;
    PlayerDC* dc = player->state->dc;
    const PlayerRegion* clip = dc->clip;
    RegionRectsArgs args{dc, nullptr, nullptr, 0, 0, 0};
    if (clip->count) {
        args.topLeft = static_cast<DevicePoint*>(PlayerAlloc(player, clip->count * sizeof(DevicePoint)));
        args.bottomRight = static_cast<DevicePoint*>(PlayerAlloc(player, clip->count * sizeof(DevicePoint)));
        if (!args.topLeft || !args.bottomRight) return;
        for (uint32_t i = 0; i < clip->count; ++i) {
            args.topLeft[i] = DevicePoint{clip->rects[i].left, clip->rects[i].top};
            args.bottomRight[i] = DevicePoint{clip->rects[i].right, clip->rects[i].bottom};
        }
        args.count = clip->count;
    }
    player->device->ClipRegion(player, &args);
    PlayerFree(player, args.topLeft);
    PlayerFree(player, args.bottomRight);
}

void PlayRestoreDC(MetafilePlayer* player, const MetafileRecord&) {
    PlayerState* s = player->state;
    FreePlayerDC(player, s->dc);
    PublishDC(s, nullptr);
    PlayerDC* restored = PopPlayerDC(player);
    PublishDC(s, restored);
    if (!player->error && restored) SendClipToDevice(player);
}

void SetPlayerMapMode(MetafilePlayer* player, uint16_t mode) {
    PlayerDC* dc = player->state->dc;
    dc->mapMode = mode;
    static const double kFactors[7] = {0, 1.0, 72.0 / 254, 72.0 / 2540, 0.72, 0.072, 0.05};
    if (mode >= 1 && mode <= 6) {
        dc->pixelWidth = dc->pixelHeight = kFactors[mode];
    } else if (mode == 7 || mode == 8) {
        GetPixelWidth(player);
        GetPixelHeight(player);
    } else if (player->isPlaceable && player->placeable.inch) {
        dc->pixelWidth = dc->pixelHeight = 72.0 / player->placeable.inch;
    } else {
        SetPlayerError(player, kPlayerBadFormat);
    }
}

namespace {

// Mode 8: both axes take the smaller magnitude and keep their own signs. A
// window extent of 0 keeps the previous scale.
void IsotropicScale(MetafilePlayer* player) {
    PlayerDC* dc = player->state->dc;
    if (dc->windowExtX == 0 || dc->windowExtY == 0) return;
    const float sx = float(player->state->viewportExtX) / float(dc->windowExtX);
    const float sy = float(player->state->viewportExtY) / float(dc->windowExtY);
    if (std::fabs(sx) < std::fabs(sy)) {
        dc->pixelWidth = sx;
        dc->pixelHeight = std::copysign(std::fabs(double(sx)), double(sy));
    } else {
        dc->pixelHeight = sy;
        dc->pixelWidth = std::copysign(std::fabs(double(sy)), double(sx));
    }
}

}  // namespace

double GetPixelWidth(MetafilePlayer* player) {
    if (player->error) return 1.0;
    PlayerDC* dc = player->state->dc;
    switch (dc->mapMode) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 9: return dc->pixelWidth;
    case 7:
        if (dc->windowExtX != 0) dc->pixelWidth = double(player->state->viewportExtX) / dc->windowExtX;
        return dc->pixelWidth;
    case 8: IsotropicScale(player); return dc->pixelWidth;
    default: SetPlayerError(player, kPlayerGlitch); return 1.0;
    }
}

double GetPixelHeight(MetafilePlayer* player) {
    if (player->error) return 1.0;
    PlayerDC* dc = player->state->dc;
    switch (dc->mapMode) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 9: return dc->pixelHeight;
    case 8: IsotropicScale(player); return dc->pixelHeight;
    default: SetPlayerError(player, kPlayerGlitch); return 1.0;
    }
}

DevicePoint LogicalToDevice(MetafilePlayer* player, int32_t x, int32_t y) {
    PlayerState* s = player->state;
    PlayerDC* dc = s->dc;
    const double pw = GetPixelWidth(player), ph = GetPixelHeight(player);
    return DevicePoint{float((double(x) - dc->windowOrgX) * pw - s->viewportOrgX),
                       float((double(y) - dc->windowOrgY) * ph - s->viewportOrgY)};
}

LogicalPoint DeviceToLogical(MetafilePlayer* player, float x, float y) {
    PlayerState* s = player->state;
    PlayerDC* dc = s->dc;
    const double pw = GetPixelWidth(player), ph = GetPixelHeight(player);
    auto toInt = [](double v) { return v > 2147483647.0 ? INT32_MAX : v < -2147483648.0 ? INT32_MIN : int32_t(v); };
    return LogicalPoint{toInt(std::trunc((double(x) + s->viewportOrgX) / (pw ? pw : 1.0))) + dc->windowOrgX,
                        toInt(std::trunc((double(y) + s->viewportOrgY) / (ph ? ph : 1.0))) + dc->windowOrgY};
}

void ExtendPlayerBounds(MetafilePlayer* player, float x, float y, float margin) {
    PlayerState* s = player->state;
    const float m = std::fabs(margin);
    if (!(s->flags & kPlayerBoundsStarted)) {
        s->bounds[0] = s->bounds[2] = x;
        s->bounds[1] = s->bounds[3] = y;
        s->flags |= kPlayerBoundsStarted;
    }
    if (x - m < s->bounds[0]) s->bounds[0] = x - m;
    if (y - m < s->bounds[1]) s->bounds[1] = y - m;
    if (x + m > s->bounds[2]) s->bounds[2] = x + m;
    if (y + m > s->bounds[3]) s->bounds[3] = y + m;
}

void PlayWindowViewport(MetafilePlayer* player, const MetafileRecord& r) {
    const int16_t x = GetParamS16(player, r, 1), y = GetParamS16(player, r, 0);
    PlayerState* s = player->state;
    PlayerDC* dc = s->dc;
    switch (r.function) {
    case 0x020B: dc->windowOrgX = x, dc->windowOrgY = y; break;
    case 0x020C:
        dc->windowExtX = x, dc->windowExtY = y;
        GetPixelWidth(player);
        GetPixelHeight(player);
        break;
    case 0x020D: s->viewportOrgX = float(x * dc->pixelWidth), s->viewportOrgY = float(y * dc->pixelHeight); break;
    case 0x020E:
        s->viewportExtX = x, s->viewportExtY = y;
        GetPixelWidth(player);
        GetPixelHeight(player);
        break;
    case 0x020F: dc->windowOrgX += x, dc->windowOrgY += y; break;
    case 0x0211:
        s->viewportOrgX += float(x * dc->pixelWidth);
        s->viewportOrgY += float(y * dc->pixelHeight);
        break;
    default: break;
    }
}

void PlayScaleExtent(MetafilePlayer* player, const MetafileRecord& r) {
    const int32_t xNum = GetParamS16(player, r, 3), xDen = GetParamS16(player, r, 2);
    const int32_t yNum = GetParamS16(player, r, 1), yDen = GetParamS16(player, r, 0);
    if (player->error) return;
    if (xDen == 0 || yDen == 0) {
        SetPlayerError(player, kPlayerBadFormat);
        return;
    }
    PlayerState* s = player->state;
    PlayerDC* dc = s->dc;
    int32_t* w = r.function == 0x0410 ? &dc->windowExtX : &s->viewportExtX;
    int32_t* h = r.function == 0x0410 ? &dc->windowExtY : &s->viewportExtY;
    *w = int32_t(int64_t(xNum) * *w / xDen);
    *h = int32_t(int64_t(yNum) * *h / yDen);
    GetPixelWidth(player);
    GetPixelHeight(player);
}

void PlaySetMapMode(MetafilePlayer* player, const MetafileRecord& r) {
    const uint16_t mode = GetParamU16(player, r, 0);
    if (!player->error) SetPlayerMapMode(player, mode);
}

void PlaySetDCValue(MetafilePlayer* player, const MetafileRecord& r) {
    const uint16_t v = GetParamU16(player, r, 0);
    PlayerDC* dc = player->state->dc;
    switch (r.function) {
    case 0x0102: dc->bkMode = v == 1 ? 1 : 2; break;
    case 0x0104: dc->rop = v; break;
    case 0x0106: dc->polyFillMode = v; break;
    case 0x0108: dc->charExtra = v; break;
    case 0x012E: dc->textAlign = v; break;
    case 0x020A: dc->breakExtra = v; break;
    default: break;
    }
}

void PlaySetColour(MetafilePlayer* player, const MetafileRecord& r) {
    const PlayerColour c = MakeColour(GetParamU16(player, r, 0), GetParamU16(player, r, 1));
    if (r.function == 0x0201) {
        player->state->dc->bkColour = c;
    } else {
        player->state->dc->textColour = c;
    }
}

PlayerObject* TakeFreeObject(MetafilePlayer* player) {
    PlayerState* s = player->state;
    for (uint32_t i = 0; s->objects && i < player->header.objects; ++i) {
        PlayerObject& o = s->objects[i];
        if (o.kind != kObjectFree) continue;
        // A font's old face name goes when its entry is taken again.
        if (o.font.faceName) PlayerFree(player, o.font.faceName);
        if (o.region.rects) FreePlayerRegion(player, &o.region);
        o.font.faceName = nullptr;
        return &o;
    }
    SetPlayerError(player, kPlayerBadFormat);
    return nullptr;
}

PlayerObject* ObjectAt(MetafilePlayer* player, uint32_t index) {
    if (!player->state->objects || index >= player->header.objects) {
        SetPlayerError(player, kPlayerBadFormat);
        return nullptr;
    }
    return &player->state->objects[index];
}

void PlayCreatePenIndirect(MetafilePlayer* player, const MetafileRecord& r) {
    const uint16_t style = GetParamU16(player, r, 0);
    uint16_t w = GetParamU16(player, r, 1);
    const PlayerColour colour = MakeColour(GetParamU16(player, r, 3), GetParamU16(player, r, 4));
    if (player->error) return;
    PlayerObject* o = TakeFreeObject(player);
    if (!o) return;
    if (w == 0) w = 1;
    PlayerDC* dc = player->state->dc;
    o->kind = kObjectPen;
    o->pen = PlayerPen{uint16_t(style & 0xFF0F), w * std::fabs(dc->pixelWidth), w * std::fabs(dc->pixelHeight), colour};
    dc->pen = &o->pen;
}

void PlayCreateBrushIndirect(MetafilePlayer* player, const MetafileRecord& r) {
    const uint16_t style = GetParamU16(player, r, 0);
    const PlayerColour colour = MakeColour(GetParamU16(player, r, 1), GetParamU16(player, r, 2));
    const uint16_t hatch = GetParamU16(player, r, 3);
    if (player->error) return;
    PlayerObject* o = TakeFreeObject(player);
    if (!o) return;
    o->kind = kObjectBrush;
    o->brush = PlayerBrush{style, hatch, colour, {0, 0, nullptr}};
    player->state->dc->brush = &o->brush;
}

void PlayCreatePalette(MetafilePlayer* player, const MetafileRecord&) {
    PlayerObject* o = TakeFreeObject(player);
    if (o) o->kind = kObjectPalette;
}

void PlayCreateFontIndirect(MetafilePlayer* player, const MetafileRecord& r) {
    PlayerFont f = {};
    f.height = uint16_t(std::abs(int(GetParamS16(player, r, 0))));
    f.width = uint16_t(std::abs(int(GetParamS16(player, r, 1))));
    f.escapement = GetParamS16(player, r, 2);
    f.orientation = GetParamS16(player, r, 3);
    f.weight = GetParamU16(player, r, 4);
    uint8_t bytes[8];
    for (int i = 0; i < 4; ++i) {
        const uint16_t w = GetParamU16(player, r, uint32_t(5 + i));
        bytes[2 * i] = uint8_t(w), bytes[2 * i + 1] = uint8_t(w >> 8);
    }
    if (player->error) return;
    f.italic = bytes[0], f.underline = bytes[1], f.strikeOut = bytes[2], f.charset = bytes[3];
    f.outPrecision = bytes[4], f.clipPrecision = bytes[5], f.quality = bytes[6], f.pitchAndFamily = bytes[7];
    PlayerObject* o = TakeFreeObject(player);
    if (!o) return;
    const uint32_t nameBytes = r.words > 9 ? (r.words - 9) * 2 : 0;
    f.faceName = static_cast<char*>(PlayerAlloc(player, nameBytes + 1));
    if (!f.faceName) return;
    if (nameBytes) std::memcpy(f.faceName, r.params + 18, nameBytes);
    f.faceName[nameBytes] = 0;
    o->kind = kObjectFont;
    o->font = f;
    if (player->fonts && player->fonts->mapFont) player->fonts->mapFont(player, &o->font);
    if (!player->error) player->state->dc->font = &o->font;
}

void PlaySelectObject(MetafilePlayer* player, const MetafileRecord& r) {
    const uint16_t index = GetParamU16(player, r, 0);
    if (player->error) return;
    PlayerObject* o = ObjectAt(player, index);
    if (!o) return;
    PlayerDC* dc = player->state->dc;
    if (o->kind == kObjectPen) dc->pen = &o->pen;
    if (o->kind == kObjectBrush) dc->brush = &o->brush;
    if (o->kind == kObjectFont) dc->font = &o->font;
}

void PlayDeleteObject(MetafilePlayer* player, const MetafileRecord& r) {
    const uint16_t index = GetParamU16(player, r, 0);
    if (player->error) return;
    PlayerObject* o = ObjectAt(player, index);
    if (!o) return;
    if (o->kind == kObjectBrush && o->brush.style == 5 && PlayerIsPlaying(player) && player->device->FreeBitmap)
        player->device->FreeBitmap(player, &o->brush.pattern);
    if (o->kind == kObjectRegion) FreePlayerRegion(player, &o->region);
    o->kind = kObjectFree;
}
