/*
 * Opens a player over bytes held in memory and drives it through a scan, a play or single record
 * handlers. Scan comes before Play, because it fills the bounds that Play uses as its box when
 * none is given. BeginState comes before Call, whose handlers work on the DC it puts in force.
 */
#include "tests/pictures/metafile_fixture.h"

#include <gd.h>

#include <algorithm>

#include "base/memory_stream.h"
#include "pictures/mf_raster_device.h"

// data is declared before reader, so the copy exists when reader takes its address.
PlayerFixture::PlayerFixture(const std::vector<uint8_t>& bytes, uint32_t options)
    : data(bytes), reader(data.data(), int32_t(data.size())) {
    OpenMetafileReader(&player, options, &reader);
}

PlayerFixture::~PlayerFixture() {
    DestroyMetafilePlayer(player);
}

int32_t PlayerFixture::Scan() { return ScanMetafile(player, 0, bounds); }

int32_t PlayerFixture::Play(uint32_t width, uint32_t height, const float* given) {
    RasterDeviceState* device = RasterDevice(player);
    device->width = width;
    device->height = height;
    std::copy(given ? given : bounds, (given ? given : bounds) + 4, device->bounds);
    float played[4];
    // With a given box the pass gets a separate array instead of the device's bounds.
    const int32_t error = PlayMetafile(player, 0, given ? played : device->bounds);
    if (!error && device->result) {
        gdImagePtr canvas = device->result;
        image.width = canvas->sx;
        image.height = canvas->sy;
        image.pixels.assign(size_t(canvas->sx) * canvas->sy, 0);
        // The mask drops gd's alpha bits and leaves 0xRRGGBB.
        for (int y = 0; y < canvas->sy; ++y)
            for (int x = 0; x < canvas->sx; ++x) image.pixels[size_t(y) * canvas->sx + x] = canvas->tpixels[y][x] & 0xFFFFFF;
    }
    return error;
}

void PlayerFixture::BeginState(bool playing) {
    PlayerState* s = player->state;
    s->viewportExtX = s->viewportExtY = 1024;
    s->dc = CreatePlayerDC(player, nullptr);
    currentPlayerDC = s->dc;
    SetPlayerMapMode(player, player->isPlaceable ? 9 : 1);
    if (playing) s->flags |= kPlayerPlaying;
}

void PlayerFixture::Call(void (*handler)(MetafilePlayer*, const MetafileRecord&), uint16_t function,
                         const std::vector<uint16_t>& words) {
    // Two spare zero bytes keep data() pointing at storage even when there are no words.
    params.assign(words.size() * 2 + 2, 0);
    for (size_t i = 0; i < words.size(); ++i) params[2 * i] = uint8_t(words[i]), params[2 * i + 1] = uint8_t(words[i] >> 8);
    handler(player, MetafileRecord{uint32_t(words.size()), function, params.data(), 0});
}
