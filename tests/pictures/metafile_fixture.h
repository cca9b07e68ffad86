// A metafile player over bytes the test writes, with helpers to scan,
// play onto a canvas of a chosen size, and call record handlers directly
// against a live drawing state.
#pragma once
#include <cstdint>
#include <vector>

#include "base/memory_stream.h"
#include "pictures/mf_player.h"
#include "tests/support/metafile_render.h"

class PlayerFixture {
public:
    explicit PlayerFixture(const std::vector<uint8_t>& bytes, uint32_t options = kPlayerLenient);
    ~PlayerFixture();
    PlayerFixture(const PlayerFixture&) = delete;
    PlayerFixture& operator=(const PlayerFixture&) = delete;

    int32_t Scan();
    // Plays onto a width x height canvas over the scanned bounds (or the
    // bounds given); the canvas comes back as an image.
    int32_t Play(uint32_t width, uint32_t height, const float* bounds = nullptr);
    // A default DC in force, as at the start of a pass, for calling handlers.
    void BeginState(bool playing = false);
    void Call(void (*handler)(MetafilePlayer*, const MetafileRecord&), uint16_t function,
              const std::vector<uint16_t>& params);

    MetafilePlayer* player = nullptr;
    float bounds[4] = {};
    RgbImage image;

private:
    std::vector<uint8_t> data;
    MemoryReader reader;
    std::vector<uint8_t> params;
};
